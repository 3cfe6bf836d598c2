// The one way campaign effects reach the voters (changeSupport), national
// momentum, and where a campaigner goes next.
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

namespace {

// Importance progress beyond this raises the issue's national importance.
constexpr double kImportanceProgressLimit = 100.0;
// Once national importance reaches this, progress past kImportanceProgressLimit no longer raises
// it; the decay delay is held at that limit instead of going back to 0.
constexpr double kTopImportance = 4.0;

}  // namespace

// Funds are charged first, so the cost is paid even when the region or the nation is missing and 0
// comes back. An issue of -1 takes a random focus slot, and a target of -1 means the actor
// himself. A player actor pushes up when he backs himself and down against another. A negative
// actor takes the direction from power's sign and works with its size, so power -3 pulls down at
// strength 3.
double TGameXml::changeSupport(SupportChange change) {
  const int issueSlot = change.issue == -1 ? Random(TLeader::kFocusSlots) : change.issue;
  TPlayer* actor = getPlayer(change.actor);
  if (actor) actor->leader->AddFunds(-change.cost);
  TPoliticalUnit* region = getRegion(change.region);
  if (!region || !nation) return 0;
  const int target = change.target == -1 ? change.actor : change.target;
  int power = change.power;
  int direction;
  if (change.actor >= 0) {
    direction = target == change.actor ? 1 : -1;
  } else {
    direction = power > 0 ? 1 : -1;
    power = std::abs(power);
  }
  // The difficulty setting handicaps or helps the people, not the computer.
  if (actor && actor->control == 0) {
    // Level 0 adds one, and level 2 takes one away unless the power is exactly 1. So power 5 at
    // level 2 becomes 4, and power 1 stays 1.
    if (computer_difficulty == 0) power += 1;
    if (computer_difficulty == 2 && power != 1) power -= 1;
  }
  TIssue* local = region->issues->GetIssue(issueSlot);
  TIssue* national = nation->issues->GetIssue(issueSlot);
  if (!local || !national) return 0;
  const double nationPopulation = nation->description ? nation->description->population : 0;
  const double regionPopulation = region->description ? region->description->population : 0;
  double result = 0;
  // Each pass rolls chance(power * 10) and then spends 10 power. The loop runs at least once, and
  // power 25 rolls three times, at 250, 150 and 50.
  do {
    if (chance(power * 10)) {
      local->SetMomentum(target, std::clamp(local->GetMomentum(target) + direction, -2.0, 2.0));
      // The nation itself adds 1.5. A region adds 1.5 times its share of the nation's population,
      // e.g. 0.15 for a tenth, and nothing when the nation has no population.
      national->decayDelay +=
          region == nation.get() ? 1.5 : (nationPopulation > 0 ? 1.5 * regionPopulation / nationPopulation : 0);
      if (national->decayDelay > kImportanceProgressLimit) {
        if (national->importance >= kTopImportance) {
          national->decayDelay = kImportanceProgressLimit;
        } else {
          national->decayDelay = 0;
          national->importance += 1;
        }
      }
      if (actor) {
        TLeader* a = actor->leader.get();
        if (target == change.actor) {
          // Well-known level 5 gives weight 2, and level 3 or below gives 0.5. With primaries on,
          // the move stays within the actor's party under the intra-party coefficient.
          double f = a->wellKnownLevel - 3;
          if (f <= 0) f = 0.5;
          if (primaries_on)
            result += region->MoveVotes(a, nullptr, 1, 2, f * intra_party_coefficient, a->party, true);
          else
            result += region->MoveVotes(a, nullptr, 1, 2, f * inter_party_coefficient, nullptr, true);
        } else {
          // One of two attack forms is drawn at random. Way 1 scales the coefficient by the
          // well-known level less 2 (level 4 gives 2); the other uses the coefficient alone.
          const int way = Random(2);
          TPlayer* targetPlayer = getPlayer(target);
          if (!targetPlayer) return 0;
          TLeader* t = targetPlayer->leader.get();
          const double k = a->party == t->party ? intra_party_coefficient : inter_party_coefficient;
          if (way == 1) {
            double f = a->wellKnownLevel - 2;
            if (f <= 0) f = 0.5;
            result += region->MoveVotes(a, t, 2, 2, f * k, nullptr, true);
          } else {
            result += region->MoveVotes(a, t, 2, 1, k, nullptr, true);
          }
        }
      }
    }
    power -= 10;
  } while (power > 0);
  return result;
}

// A population-weighted mean over the regions, divided by the nation's own population. Regions of
// 300 and 100 people at 1 and -1, in a nation of 400, give 0.5. A missing nation, or a population
// of 0 or less, gives 0.
double TGameXml::getNationalMomentum(int playerNumber) const {
  const double nationPopulation = nation && nation->description ? nation->description->population : 0;
  if (nationPopulation <= 0) return 0;
  double sum = 0;
  for (const TPoliticalUnit* region : regions)
    sum += region->issues->GetWeightedMomentum(playerNumber) * region->description->population;
  return sum / nationPopulation;
}

// Starts at a random region and walks around all of them once, keeping each with chance(its visit
// value). If none is kept, it takes a region the current strategy targets, else any random one. A
// missing player or no regions gives 0.
int TGameXml::pickTargetRegion(int playerNumber, int kind, int) {
  TPlayer* player = getPlayer(playerNumber);
  const int count = getNumRegions();
  if (!player || count == 0) return 0;
  int r = Random(count);
  for (int tries = 0; tries < count; ++tries) {
    if (chance(getRegionVisitValue(getRegion(r), player, kind))) return r;
    r = (r + 1) % count;
  }
  const ElectoralStrategy* strategy =
      player->primaryStrategyKind != 0 ? player->primaryStrategy.get() : player->generalStrategy.get();
  if (const TPoliticalUnit* targeted = strategy ? strategy->GetRandomTargetedRegion() : nullptr)
    return targeted->regionNumber;
  return Random(count);
}

int TGameXml::pickViceLeaderRegion(int playerNumber) {
  const TPlayer* player = getPlayer(playerNumber);
  // Only a player with a vice leader gets a pick, made as kind 2; any other gets region 0.
  return player && player->viceLeader ? pickTargetRegion(playerNumber, 2, 0) : 0;
}
