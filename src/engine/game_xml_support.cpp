// How support moves: the one support change every campaign effect goes
// through, the scenario's percentage bonuses, platform changes, news and
// national momentum, and the daily drift of theme bonuses and skills.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/activities/theme.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/vote_categories.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

double TGameXml::changeSupport(SupportChange c) {
  // An issue of -1 means any slot, drawn at random.
  if (c.issue == -1) c.issue = Random(TPoliticalUnitIssues::kSlots);
  TPlayer* actor = getPlayer(c.actor);
  TPoliticalUnit* region = getRegion(c.region);
  // A caller's slip must not reach the model with a bad region or actor.
  if (!region || (c.actor >= 0 && !actor)) return 0;
  // The cost is charged before any roll, so it is paid even when nothing moves.
  if (actor) actor->leader->AddFunds(-c.cost);
  // A target of -1 means the actor helps himself; for a change with no actor this leaves the
  // target at -1.
  if (c.target == -1) c.target = c.actor;
  c.power = std::clamp(c.power, -kMaxSupportPower, kMaxSupportPower);
  int direction;
  if (actor) {
    // With an actor, helping himself pushes up and hitting anyone else pushes down. Without one,
    // the sign of power gives the direction and its size the strength, which the clamp above has
    // already bounded.
    direction = c.target == c.actor ? 1 : -1;
  } else {
    direction = c.power > 0 ? 1 : -1;
    c.power = std::abs(c.power);
  }
  // A player whose control is 0 gains 1 power at difficulty 0. At difficulty 2 he loses 1, unless
  // the power is exactly 1.
  if (actor && actor->control == 0) {
    if (computer_difficulty == 0)
      c.power += 1;
    else if (computer_difficulty == 2 && c.power != 1)
      c.power -= 1;
  }

  TIssue* slot = region->issues->GetIssue(c.issue);
  TIssue* national = nation->issues->GetIssue(c.issue);
  const double nationPopulation = nation->description->population;
  // The nation's own population gives the full 1.5; a nation without
  // people gives nothing rather than a division by zero.
  const double share = region == nation.get() ? 1.0
                       : nationPopulation > 0 ? region->description->population / nationPopulation
                                              : 0.0;
  double moved = 0;
  // Each pass rolls power × 10 and then drops power by 10. For example, power 25 rolls 250, 150
  // and 50, giving three passes. The do-while makes a power of 0 or less still run one pass, with
  // no chance.
  do {
    if (chance(c.power * 10)) {
      if (slot && c.target >= 0 && c.target < slot->GetMomentumCount())
        slot->SetMomentum(c.target, std::clamp(slot->GetMomentum(c.target) + direction, -2.0, 2.0));
      // The importance progress is the field the decay step counts down.
      if (national) {
        // For example, a region holding 10% of the people adds 0.15 per success. Past 100,
        // importance rises by one and the delay restarts at 0. At importance 4 it stops growing
        // and the delay holds at 100.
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
          // The factor is well-known level minus 3, with 0.5 when that is 0 or less; level 5 gives
          // 2. In primaries the move is limited to the actor's own party.
          const double f = a->wellKnownLevel - 3 > 0 ? a->wellKnownLevel - 3 : 0.5;
          if (primaries_on)
            moved += region->MoveVotes(a, nullptr, VoteCategory::kLeaning, VoteCategory::kUndecided,
                                       f * intra_party_coefficient, a->party, true);
          else
            moved += region->MoveVotes(a, nullptr, VoteCategory::kLeaning, VoteCategory::kUndecided,
                                       f * inter_party_coefficient, nullptr, true);
        } else {
          // The kind is drawn before the target is checked. An invalid target makes the whole call
          // return 0.
          const int kind = Random(2);
          if (c.target < 0 || c.target >= getNumPlayers()) return 0;
          TLeader* t = players[c.target]->leader.get();
          // Same-party rivals use the intra-party coefficient; all others use the inter-party one.
          const double k = a->party == t->party ? intra_party_coefficient : inter_party_coefficient;
          if (kind == 1) {
            const double f = a->wellKnownLevel - 2 > 0 ? a->wellKnownLevel - 2 : 0.5;
            moved += region->MoveVotes(a, t, VoteCategory::kUndecided, VoteCategory::kUndecided, f * k, nullptr, true);
          } else {
            moved += region->MoveVotes(a, t, VoteCategory::kUndecided, VoteCategory::kLeaning, k, nullptr, true);
          }
        }
      }
    }
    c.power -= 10;
  } while (c.power > 0);
  // A change with no actor moves only momentum and importance, never votes, so it reports 0.
  return actor ? moved : 0;
}

namespace {

// The bonus moves of one (region, bonus) pair toward `to`, from every other
// player's candidate, withdrawn ones included.
void moveBonus(TGameXml& game, TLeader* to, TPoliticalUnit* region, int bonus) {
  if (!region) return;
  for (const auto& other : game.players) {
    TLeader* from = other->leader.get();
    // Every other player gives up votes, including those out of the race, in all three categories.
    if (from == to) continue;
    for (const int category : {VoteCategory::kUndecided, VoteCategory::kLeaning, VoteCategory::kCommitted})
      region->MoveVotes(to, from, category, category, bonus, nullptr, false);
  }
}

}  // namespace

void TGameXml::applyLeaderBonuses(TPlayer* player) {
  TLeader* leader = player->leader.get();
  for (int i = 0; i < leader->GetPercentageBonusCount(); ++i) {
    const auto [region, bonus] = leader->GetPercentageBonus(i);
    moveBonus(*this, leader, region, bonus);
  }
}

void TGameXml::applyViceLeaderBonuses(TPlayer* player) {
  if (!player->viceLeader) return;
  for (int i = 0; i < player->viceLeader->GetPercentageBonusCount(); ++i) {
    const auto [region, bonus] = player->viceLeader->GetPercentageBonus(i);
    // A vice leader's bonuses are credited to the leader.
    moveBonus(*this, player->leader.get(), region, bonus);
  }
}

int TGameXml::findFarthestCandidate(int playerNumber) const {
  const TPlayer* player = getPlayer(playerNumber);
  if (!player) return -1;
  int farthest = -1;
  int best = -1;
  // The comparison is strict, so the earliest player wins a tie. best starts at -1, so a distance
  // of 0 still picks someone. Out-of-race players are not skipped.
  for (int i = 0; i < getNumPlayersConst(); ++i) {
    if (i == playerNumber) continue;
    const int d = getIssueDistance(player->leader.get(), players[i]->leader.get());
    if (d > best) {
      best = d;
      farthest = i;
    }
  }
  return farthest;
}

void TGameXml::applyPlatformChanges() {
  for (int p = 0; p < getNumPlayers(); ++p) {
    TPlayer& player = *players[p];
    if (player.outOfRace) continue;
    TLeader* leader = player.leader.get();
    for (int s = TPoliticalUnitIssues::kFirstIssueSlot; s < TPoliticalUnitIssues::kSlots; ++s) {
      TIssue* stand = leader->GetIssuePosition(s);
      if (!stand || stand->position == stand->previousPosition) continue;
      // g is the size of the move. The alienation chance is g × 20, so a move of 2 gives 40.
      const int g = std::abs(stand->position - stand->previousPosition);
      const std::string issueName = getIssueNameOrGeneral(s);
      if (chance(g * 20)) {
        addPlayerMessage(p, "Your plank position change has alienated some of your supporters!", true);
        addPlayerMessage(p, "(Lose national percentage, negative news story.)", true);
        todaysNews->AddStory(
            p, 1, 2, -1, leader->lastName + " Loses Base Support On " + issueName + " Issue Due To Position Switch!",
            0);
        const int f = findFarthestCandidate(p);
        // Alone in the game, nobody can take the voters he loses.
        TLeader* farthest = f >= 0 ? players[f]->leader.get() : nullptr;
        const double k =
            farthest && farthest->party == leader->party ? intra_party_coefficient : inter_party_coefficient;
        for (TPoliticalUnit* region : regions) {
          if (!farthest) break;
          TElectionEvent* contest = region->GetElectionEventForParty(nullptr);
          if (!contest) continue;
          const TPercentages& shares = *contest->seats->GetPercentages();
          // The committed share is used, unless it is below 2 and the leaning share is larger.
          double v = shares.GetPercentage(leader, VoteCategory::kCommitted, -1);
          int source = VoteCategory::kCommitted;
          const double leaning = shares.GetPercentage(leader, VoteCategory::kLeaning, -1);
          if (v < 2 && leaning > v) {
            v = leaning;
            source = VoteCategory::kLeaning;
          }
          // For v at least 2 this is 2, for example 5.5 gives 5 - 3; below 2 it is the whole part
          // of v. The next step then takes one off anything not a multiple of 3, so 2 becomes 1
          // and 1 becomes 0.
          int u =
              std::abs(static_cast<int>(std::trunc(v)) - static_cast<int>(std::trunc(std::clamp(v - 2, 0.0, 100.0))));
          if (u % 3 != 0) u -= 1;
          const int q1 = 3 - Random(3);
          // The quotients are integer divisions. For example, u = 1 gives 1 to the farthest
          // candidate when q1 is 1, and 0 when q1 is 2 or 3. Whatever r remains goes on to
          // undecided, and then to alienated.
          region->MoveVotes(farthest, leader, VoteCategory::kLeaning, source, (u / q1) * k, nullptr, true);
          int r = 3 - q1;
          if (r > 0) {
            const int q2 = r - Random(r);
            region->MoveVotes(farthest, leader, VoteCategory::kUndecided, source, (u / q2) * k, nullptr, true);
            r -= q2;
          }
          // The r > 0 guard keeps the divisor from being zero.
          if (r > 0)
            region->MoveVotes(leader, leader, VoteCategory::kAlienated, source, (u / r) * intra_party_coefficient,
                              nullptr, true);
        }
      } else {
        const TIssue* national = nation->issues->GetIssue(s);
        // A slot with no national issue counts as importance 0, so that change always goes
        // unpunished.
        if (chance((national ? national->importance : 0) * g * 20)) {
          addPlayerMessage(p, "Your plank position change has caused a negative news story.", true);
          todaysNews->AddStory(p, 1, 3, -1, leader->lastName + " Flip-Flops On " + issueName + " Issue!", 0);
        } else {
          addPlayerMessage(p, "We have gotten away with changing our " + issueName + " plank position!", true);
        }
      }
      // Resetting the previous position means each change is judged only once.
      stand->previousPosition = stand->position;
    }
  }
}

void TGameXml::applyHomeRegionBonus() {
  // The home-region bonus applies only outside primaries.
  if (primaries_on) return;
  for (int p = 0; p < getNumPlayers(); ++p) {
    TPlayer& player = *players[p];
    if (player.outOfRace) continue;
    // The leader's spareText is never filled, so this matches the regions
    // without a governor's party; kept as the rules have it.
    for (int i = 0; i < getNumRegions(); ++i) {
      if (regions[i]->description->party_with_governor != player.leader->spareText) continue;
      const int issue = player.theme->GetRandomThemeIssue();
      int target = player.theme->getWhoForIssue(issue);
      // A theme target past the player list falls back to the player himself.
      if (target >= getNumPlayers()) target = p;
      // This gives power 1, at no cost, to each matching region.
      changeSupport({i, 1, issue, p, target, 0});
    }
  }
}

void TGameXml::popConcert() {
  for (int p = 0; p < getNumPlayers(); ++p) {
    // Each player rolls 1 every day. The roll comes before the out-of-race check.
    if (!chance(1) || players[p]->outOfRace) continue;
    const int issue = Random(TPoliticalUnitIssues::kSlots);
    todaysNews->AddStory(p, issue, 1, 1, "Pop Artists Have Concert For " + players[p]->leader->lastName + "!", 0);
    addPlayerMessage(p, "Pop artists have held a concert for our campaign!", true);
  }
}

double TGameXml::getNationalMomentum(int playerNumber) const {
  const double nationPopulation = nation->description->population;
  // A nation with no people gives 0 rather than a division by zero.
  if (nationPopulation <= 0) return 0;
  const int n = static_cast<int>(players.size());
  // An index outside the players is computed fresh on every call and never kept.
  if (playerNumber < 0 || playerNumber >= n) {
    double sum = 0;
    for (const TPoliticalUnit* region : regions)
      sum += region->issues->GetWeightedMomentum(playerNumber) * region->description->population;
    return sum / nationPopulation;
  }
  // Asked for many times between two weighings: every player's sum is
  // taken at once and kept until a region's totals change. A player past a
  // region's list adds 0 there, which leaves a sum as it is (a sum is never
  // -0), so only the entries a list holds are added, region by region.
  TNationalMomentum& kept = nationalMomentum;
  const std::uint64_t version = TPoliticalUnitIssues::TotalsVersion();
  // The kept sums are rebuilt when the totals version, the nation, the region count or the player
  // count changes.
  if (kept.version != version || kept.nation != nation.get() || kept.regions != regions.size() ||
      kept.sums.size() != static_cast<std::size_t>(n)) {
    kept.sums.assign(static_cast<std::size_t>(n), 0.0);
    for (const TPoliticalUnit* region : regions) {
      const TNumberList<double>& totals = region->issues->WeightedTotals();
      const double population = region->description->population;
      const double* values = totals.Values();
      const int held = std::min(n, totals.Count());
      for (int i = 0; i < held; ++i) kept.sums[i] += values[i] * population;
    }
    kept.version = version;
    kept.nation = nation.get();
    kept.regions = regions.size();
  }
  return kept.sums[playerNumber] / nationPopulation;
}

void TGameXml::checkBigMo() {
  for (int p = 0; p < getNumPlayers(); ++p) {
    TPlayer& player = *players[p];
    // bigMoAnnounced makes this happen once per player, at national momentum 10 or more.
    if (player.outOfRace || player.bigMoAnnounced != 0 || getNationalMomentum(p) < 10) continue;
    player.bigMoAnnounced = 1;
    offerInterview(p);
    const std::string& last = player.leader->lastName;
    todaysNews->AddStory(p, 0, 5, 1, last + " has the Big Mo'!", 0);
    // Every player gets told, including those out of the race.
    for (int q = 0; q < getNumPlayers(); ++q)
      addPlayerMessage(
          q, q == p ? "We have the Big Mo' (Big Momentum)!" : last + " has achieved Big Mo' (Big Momentum).", true);
  }
}

void TGameXml::applyNewsStories() {
  for (int s = 0; s < todaysNews->GetCount(); ++s) {
    const TNewsStory& story = *todaysNews->GetStory(s);
    // Stories with no subject or no issue are skipped.
    if (story.whoAbout == -1 || story.issueFocus == -1) continue;
    for (int i = 0; i < getNumRegions(); ++i)
      changeSupport({i, story.profile * story.spin, story.issueFocus, -1, story.whoAbout, 0});
  }
}

void TGameXml::applyNewsToLeaders() {
  for (int s = 0; s < todaysNews->GetCount(); ++s) {
    const TNewsStory& story = *todaysNews->GetStory(s);
    TPlayer* subject = getPlayer(story.whoAbout);
    // Only a positive product of spin and profile adds well-known points.
    if (subject && story.spin * story.profile > 0) subject->leader->AddWellKnownPoints(story.spin * story.profile);
  }
}

void TGameXml::growThemeBonuses() {
  for (int p = 0; p < getNumPlayers(); ++p) {
    TPlayer& player = *players[p];
    if (player.outOfRace) continue;
    Theme& theme = *player.theme;
    int before[3];
    for (int j = 0; j < 3; ++j) {
      before[j] = theme.GetIssueLevel(j, true);
      // The daily chance is 50 divided by the days per turn, so 5 days give 10. The max guards
      // against a zero. A slot stops advancing at level 3.
      if (chance(50.0 / std::max(daysPerTurn, 1)) && before[j] < 3) theme.AdvanceSlot(j);
    }
    theme.UpdateLevels();
    bool any = false;
    for (int j = 0; j < 3; ++j) {
      // Levels are compared after UpdateLevels, so only a real rise is reported. A blank line is
      // added before and after the list.
      if (theme.GetIssueLevel(j, true) == before[j]) continue;
      if (!any) addPlayerMessage(p, "", true);
      any = true;
      addPlayerMessage(p, "Theme " + getIssueNameOrRandom(theme.GetSlotIssue(j)) + " bonus increased.", true);
    }
    if (any) addPlayerMessage(p, "", true);
  }
}

namespace {

struct SkillTexts {
  std::string decreased;
  std::string losing;
  std::string increased;
};

// One day of a skill that fades without practice: the progress falls by
// `drop`; below 0 a level is lost, at 100 one is gained.
void driftSkill(TGameXml& game, int p, int& level, int& progress, int drop, const SkillTexts& texts) {
  progress -= drop;
  // Progress falls below 0 and resets to 90 even at level 0, where the level cannot drop. For
  // example, progress 0 with drop 1 becomes 90, and level 3 becomes 2.
  if (progress < 0) {
    progress = 90;
    if (level - 1 >= 0) {
      level -= 1;
      game.addPlayerMessage(p, texts.decreased, true);
    }
  } else if (progress < 5) {
    game.addPlayerMessage(p, texts.losing, true);
  }
  // A drop only lowers progress, so reaching 100 depends on gains made elsewhere. Level 5 is the
  // ceiling, held with progress 100.
  if (progress >= 100) {
    if (level >= 5) {
      level = 5;
      progress = 100;
    } else {
      level += 1;
      progress = 10;
      game.addPlayerMessage(p, texts.increased, true);
    }
  }
}

}  // namespace

void TGameXml::updateIssueFamiliarity() {
  static const SkillTexts texts{"Your Issue Familiarity has decreased.",
                                "You are becoming out of touch with the issues. You should do Issue Knowledge soon.",
                                "Your Issue Familiarity has increased!"};
  for (int p = 0; p < getNumPlayers(); ++p) {
    if (players[p]->outOfRace) continue;
    TLeader& leader = *players[p]->leader;
    driftSkill(*this, p, leader.issueFamiliarity, leader.issueFamiliarityProgress, 1, texts);
  }
}

void TGameXml::updateDebatingSkill() {
  static const SkillTexts texts{"Your Debating Skill has decreased.",
                                "You are losing your debating skill. You should do Debating Skill soon.",
                                "Your Debating Skill has increased!"};
  for (int p = 0; p < getNumPlayers(); ++p) {
    if (players[p]->outOfRace) continue;
    TLeader& leader = *players[p]->leader;
    driftSkill(*this, p, leader.debating, leader.debatingProgress, 1, texts);
  }
}

void TGameXml::updateViceLeaderDebatingSkill() {
  for (int p = 0; p < getNumPlayers(); ++p) {
    if (players[p]->outOfRace || !players[p]->viceLeader) continue;
    TViceLeader& mate = *players[p]->viceLeader;
    const std::string& n = mate.lastName;
    // The texts carry the vice leader's name, so they are built on each call.
    const SkillTexts texts{n + " Debating Skill has decreased.",
                           n + " losing Debating Skill. " + n + " should do Debating Skill soon.",
                           n + " Debating Skill has increased!"};
    // A drop of 2 makes the vice leader's skill fade twice as fast as the leader's.
    driftSkill(*this, p, mate.debating, mate.debatingProgress, 2, texts);
  }
}
