// The one way campaign effects reach the voters, and the region a
// candidate's campaign aims at next.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

double TGameXml::changeSupport(SupportChange c) {
  if (c.issue == -1) c.issue = Random(TPoliticalUnitIssues::kSlots);
  // A negative actor means no one acts.
  TPlayer* actor = c.actor >= 0 ? getPlayer(c.actor) : nullptr;
  // Funds are charged before the region is checked, so the cost is paid even when the region is
  // invalid.
  if (actor) actor->leader->AddFunds(-c.cost);
  TPoliticalUnit* region = getRegion(c.region);
  if (!region) return 0;
  if (c.target == -1) c.target = c.actor;
  int direction;
  if (c.actor >= 0) {
    direction = c.target == c.actor ? 1 : -1;
  } else {
    direction = c.power > 0 ? 1 : -1;
    c.power = std::abs(c.power);
  }
  // Power is not clamped here. For a player whose control is 0, difficulty 0 adds 1 and difficulty
  // 2 takes 1 away, unless the power is 1.
  if (actor && actor->control == 0) {
    if (computer_difficulty == 0) c.power += 1;
    if (computer_difficulty == 2 && c.power != 1) c.power -= 1;
  }
  const double nationPopulation = nation->description ? nation->description->population : 0;
  double result = 0;
  do {
    if (chance(c.power * 10)) {
      // Momentum is set only for a target among the current players, and it stays within -2 and 2.
      if (TIssue* slot = region->issues->GetIssue(c.issue); slot && c.target >= 0 && c.target < getNumPlayers())
        slot->SetMomentum(c.target, std::clamp(slot->GetMomentum(c.target) + direction, -2.0, 2.0));
      if (TIssue* national = nation->issues->GetIssue(c.issue)) {
        const double share = region == nation.get() ? 1.0
                             : nationPopulation > 0 ? region->description->population / nationPopulation
                                                    : 0.0;
        national->decayDelay += 1.5 * share;
        if (national->decayDelay > 100) {
          if (national->importance >= 4) {
            national->decayDelay = 100;
          } else {
            national->decayDelay = 0;
            national->importance += 1;
          }
        }
      }
      if (actor) {
        TLeader* a = actor->leader.get();
        if (c.target == c.actor) {
          // The factor is well-known level minus 3, with 0.5 when that is 0 or less. A self-help
          // move is limited to his party during primaries.
          double f = a->wellKnownLevel - 3;
          if (f <= 0) f = 0.5;
          if (primaries_on)
            result += region->MoveVotes(a, nullptr, 1, 2, f * intra_party_coefficient, a->party, true);
          else
            result += region->MoveVotes(a, nullptr, 1, 2, f * inter_party_coefficient, nullptr, true);
        } else {
          // The kind is drawn before the target is looked up; an unknown target returns 0.
          const bool undecided = Random(2) == 1;
          TPlayer* target = getPlayer(c.target);
          if (!target) return 0;
          TLeader* t = target->leader.get();
          const double k = a->party == t->party ? intra_party_coefficient : inter_party_coefficient;
          if (undecided) {
            double f = a->wellKnownLevel - 2;
            if (f <= 0) f = 0.5;
            result += region->MoveVotes(a, t, 2, 2, f * k, nullptr, true);
          } else {
            result += region->MoveVotes(a, t, 2, 1, 1 * k, nullptr, true);
          }
        }
      }
    }
    c.power -= 10;
  } while (c.power > 0);
  return actor ? result : 0;
}

int TGameXml::pickTargetRegion(int playerNumber, int kind, int /*unused*/) {
  TPlayer* player = getPlayer(playerNumber);
  const int count = getNumRegions();
  if (!player || count == 0) return 0;
  // The walk starts at a random region and wraps around. Each region gets one roll on its visit
  // value, and the first hit wins.
  int r = Random(count);
  for (int i = 0; i < count; ++i) {
    if (chance(getRegionVisitValue(regions[r], player, kind))) return r;
    r = r + 1 >= count ? 0 : r + 1;
  }
  // When no roll hits, a targeted region from the strategy is used: the primary strategy when its
  // kind is nonzero, else the general one. Failing that, a random region is picked.
  const ElectoralStrategy* strategy =
      player->primaryStrategyKind != 0 ? player->primaryStrategy.get() : player->generalStrategy.get();
  if (const TPoliticalUnit* targeted = strategy ? strategy->GetRandomTargetedRegion() : nullptr)
    return targeted->regionNumber;
  return Random(count);
}
