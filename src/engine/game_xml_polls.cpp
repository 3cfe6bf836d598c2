// Taking polls, and the command points a campaign has in use, which
// ordering a private poll changes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "data/activities/activity.h"
#include "data/activities/research.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"
#include "shared/number_list.h"

// Votes and seats are recalculated first, so the poll reads the current state.
void TGameXml::takePoll(TPlayer* player) {
  nation->RecalculateVotes();
  nation->RecalculateSeats();
  TPollData* poll;
  int error;
  // A player's own poll overwrites his general poll, with an error of 2. His primary poll is
  // updated from the newest public poll.
  if (player) {
    if (primaries_on)
      player->UpdatePrimaryPoll(pollHistory.empty() ? nullptr : pollHistory.back().get(), nation.get(),
                                fogofwar_on ? 2 : 0);
    poll = player->generalPoll.get();
    error = 2;
  } else {
    auto fresh = std::make_unique<TPollData>(nullptr, this);
    if (!pollHistory.empty()) fresh->CopyFrom(*pollHistory.back());
    pollHistory.push_back(std::move(fresh));
    // Example: with three polls already kept, the new index is 3, and a higher mark drops to 3.
    firstPublicPollChanged = std::min(firstPublicPollChanged, static_cast<int>(pollHistory.size()) - 1);
    poll = pollHistory.back().get();
    error = 5;
  }
  if (!poll) return;
  poll->pollAge = 1;
  pollTakenThisTurn = true;
  // Noise applies only with fog of war.
  computePoll(poll, fogofwar_on ? error : 0, true);
}

// Each region with a contest is copied, possibly noised and reallocated, and summed into the
// total, which goes last in the list. Regions without a contest are skipped, so the work index
// follows entries and leaves no gaps.
void TGameXml::computePoll(TPollData* poll, int error, bool projected) {
  TElectionEvent* nationContest = nation->GetElectionEventForParty(nullptr);
  if (!poll || !nationContest) return;
  // The regions are work entries 1 on.
  TSeats& total = pollWork.EmptyTotal(nationContest);
  std::vector<TSeats*> entries;
  entries.reserve(regions.size() + 1);
  for (TPoliticalUnit* region : regions) {
    TElectionEvent* contest = region->GetElectionEventForParty(nullptr);
    if (!contest) continue;
    TSeats& copy = pollWork.CopyOf(entries.size() + 1, contest);
    // Held contests keep their exact results.
    if (!contest->held) copy.GetPercentages()->ApplyPollError(error);
    // A region of the nation's own, projected just now from the shares the
    // copy holds without noise, holds the seats a projection would give.
    if (!projected || error > 0 || region->kind == TPoliticalUnit::kAggregate || region->parent != nation.get())
      copy.Allocate(false, -1);
    total.totalSeats += copy.totalSeats;
    total.allocatedSeats += copy.allocatedSeats;
    total.seatsLeft += copy.seatsLeft;
    for (int i = 0; i < copy.GetCandidateCount(); ++i) {
      TLeader* candidate = copy.GetCandidateAt(i);
      total.SetSeats(total.GetSeats(candidate) + copy.GetSeats(candidate), candidate);
      total.SetTooCloseSeats(total.GetTooCloseSeats(candidate) + copy.GetTooCloseSeats(candidate), candidate);
    }
    total.GetPercentages()->Add(*copy.GetPercentages());
    entries.push_back(&copy);
  }
  entries.push_back(&total);
  poll->SetNewPoll(entries);
}

// Sums the points for the turn: both candidates' activities, crusader hiring, foot soldier
// recruiting, research at its rate times days, private polls, plus targeting. chargeHqOverload
// then costs 10 energy for each point by which cpSpent exceeds cpTotal.
void TGameXml::countHqUsage() {
  std::vector<FootSoldiersBox*> boxes;
  for (const auto& player : players) {
    if (player->outOfRace) continue;
    HQ& hq = *player->hq;
    int used = 0;
    for (int i = 0; i < player->leader->GetActivityCount(); ++i) used += player->leader->GetActivity(i)->commandPoints;
    if (player->viceLeader)
      for (int i = 0; i < player->viceLeader->GetActivityCount(); ++i)
        used += player->viceLeader->GetActivity(i)->commandPoints;
    used += hq.crusaders->GetHiringCommitment(daysPerTurn);
    player->CollectFootSoldierBoxes(getNumRegions(), boxes);
    for (const FootSoldiersBox* box : boxes)
      if (box) used += box->GetRecruitCommitment(daysPerTurn);
    if (player->research->IsResearching()) used += player->research->GetRate() * daysPerTurn;
    // Counted only when polls are both ordered and running: 3 with primaries, 1 without.
    if (player->privatePollsOrdered && player->privatePollsRunning) used += primaries_on ? 3 : 1;
    hq.cpSpent = used + hq.GetTargetingCP();
  }
}

// --- the weekly poll and the strategies built from polls ---

void TGameXml::takeWeeklyPoll() {
  // takePoll(nullptr) always appends, so the history's last entry is this week's public poll.
  if (!isPollDay()) return;
  takePoll(nullptr);
  TPollData* poll = pollHistory.back().get();
  if (primaries_on) {
    for (const auto& party : parties->parties) {
      party->TakePrimaryPoll(poll, nation.get(), fogofwar_on ? 5 : 0);
      for (TLeader* leader : party->leaders) {
        TPlayer* player = leader->player;
        // A candidate who buys his own polls keeps them.
        if (!player || (player->privatePollsOrdered && player->privatePollsRunning)) continue;
        player->generalPoll->CopyFrom(*poll);
        if (party->GetLatestPoll()) player->primaryPoll->CopyFrom(*party->GetLatestPoll());
      }
    }
  } else {
    // Without primaries every player gets the copy, private polls or not.
    for (const auto& player : players) player->generalPoll->CopyFrom(*poll);
  }
  reportPollLeads();
}

namespace {

// Flags the region's number, for the strategy's SetTargetedByNumber; a
// region without a number of the table is targeted at once, and false said.
bool flagTarget(std::vector<char>& flags, TPoliticalUnit* region, ElectoralStrategy& strategy) {
  // Regions outside the table are targeted directly; the false return keeps the flag table from
  // being cached.
  const int number = region->regionNumber;
  if (number >= 0 && number < static_cast<int>(flags.size())) {
    flags[number] = 1;
    return true;
  }
  strategy.SetTargeted(region, true);
  return false;
}

int pollMajority(const TPollData* poll, const TPoliticalUnit* nation) {
  const TSeats* seats = poll ? poll->GetRegionSeats(nation) : nullptr;
  // 0 when there is no poll or it has no national seats.
  return seats ? seats->GetMajority() : 0;
}

}  // namespace

bool TGameXml::updateElectoralStrategy(int playerNumber, bool general) {
  TPlayer* player = getPlayer(playerNumber);
  if (!player) return false;
  // Only a candidate with control 1 has his targets rebuilt; every candidate has his strategy
  // kinds refreshed, and the call returns whether his party's contests are over.
  if (player->control == 1) {
    ElectoralStrategy* strategy = general ? player->generalStrategy.get() : player->primaryStrategy.get();
    TPollData* poll = general ? player->generalPoll.get() : player->primaryPoll.get();
    strategy->ClearTargets();
    if (general)
      fillStrategyFromPoll(strategy, player, pollMajority(poll, nation.get()), poll);
    else
      targetAllRegions(strategy);
  }
  return updateStrategyKind(player);
}

// Finds the record for this party and any poll sharing this poll's entries, or adds an empty one.
// It is nullptr when nothing is kept, and callers then work from scratch.
TGameXml::TPartyPollFacts* TGameXml::pollFacts(const TPollData& poll, const TParty* party) const {
  if (!keptFacts) return nullptr;
  for (TPartyPollFacts& facts : keptFacts->polls)
    if (facts.party == party && facts.poll->SharesEntriesWith(poll)) return &facts;
  TPartyPollFacts& facts = keptFacts->polls.emplace_back();
  facts.poll = &poll;
  facts.party = party;
  return &facts;
}

void TGameXml::fillStrategyFromPoll(ElectoralStrategy* strategy, TPlayer* player, int majority, TPollData* poll) {
  const TParty* party = player->leader->party;
  TPartyPollFacts* facts = pollFacts(*poll, party);
  // A cached target table is reused only for the same majority.
  if (facts && facts->targeted && facts->targetedMajority == majority) {
    strategy->SetTargetedByNumber(*facts->targeted);
    return;
  }
  const TNumberList<int>* sorted = facts && facts->margins ? &*facts->margins : nullptr;
  TNumberList<int> margins;
  if (!sorted) {
    margins.Reserve(static_cast<int>(regions.size()));
    for (TPoliticalUnit* region : regions) margins.Add(poll->GetPartyLeadMargin(party, region), region);
    margins.SortDescending();
    sorted = &margins;
    if (facts) sorted = &facts->margins.emplace(std::move(margins));
  }
  // The regions targeted, by number.
  std::vector<char> targeted(TPoliticalUnit::kMaxRegions + 1, 0);
  bool tabled = true;
  int total = 0;
  int threshold = -5;
  bool moved = false;
  // Regions go from best margin down. Each is targeted while the seats before it are below the
  // majority, or while its margin beats the threshold. Example: majority 100, margins/seats 10/60,
  // 2/50, −3/40, −8/30, −12/20, −20/10. The first two are taken (110). −3 beats −5. −8 sets the
  // threshold to −13 and is taken, −12 is taken, and −20 is not.
  for (int i = 0; i < sorted->Count(); ++i) {
    const int margin = sorted->GetValue(i);
    auto* region = static_cast<TPoliticalUnit*>(sorted->GetData(i));
    // Past the majority, the first region well behind sets how far behind
    // is still worth fighting for.
    if (total > majority && margin < threshold && !moved) {
      threshold = margin - 5;
      moved = true;
    }
    // tabled goes false once any region was targeted directly, and the table is then not cached.
    if (total < majority || margin > threshold) tabled = flagTarget(targeted, region, *strategy) && tabled;
    const TSeats* seats = poll->GetRegionSeats(region);
    total += seats ? seats->totalSeats : 0;
  }
  strategy->SetTargetedByNumber(targeted);
  // A cached table would miss directly targeted regions, so it is stored only when all went
  // through the table.
  if (facts && tabled) {
    facts->targetedMajority = majority;
    facts->targeted = std::move(targeted);
  }
}

void TGameXml::targetAllRegions(ElectoralStrategy* strategy) {
  std::vector<char> targeted(TPoliticalUnit::kMaxRegions + 1, 0);
  for (TPoliticalUnit* region : regions) flagTarget(targeted, region, *strategy);
  strategy->SetTargetedByNumber(targeted);
}

// Collects the party's held regions. over stays true if no unheld contest is found, for a null
// party, or without primaries.
TGameXml::TPartyContests TGameXml::readPartyContests(const TParty* party) const {
  TPartyContests contests{party, true, {}};
  for (const TPoliticalUnit* region : regions) {
    const TElectionEvent* contest = party ? region->GetElectionEventForParty(party) : nullptr;
    if (!contest) continue;
    if (contest->held)
      contests.held.push_back(region);
    else
      contests.over = false;
  }
  if (!primaries_on) contests.over = true;
  return contests;
}

const TGameXml::TPartyContests* TGameXml::keptPartyContests(const TParty* party) const {
  if (!keptFacts) return nullptr;
  for (const TPartyContests& contests : keptFacts->contests)
    if (contests.party == party) return &contests;
  return &keptFacts->contests.emplace_back(readPartyContests(party));
}

// Without a cache this gives the same answer as readPartyContests' over.
bool TGameXml::havePartyContestsEnded(const TParty* party) const {
  if (!primaries_on) return true;
  if (const TPartyContests* kept = keptPartyContests(party)) return kept->over;
  for (const TPoliticalUnit* region : regions) {
    const TElectionEvent* contest = party ? region->GetElectionEventForParty(party) : nullptr;
    if (contest && !contest->held) return false;
  }
  return true;
}

// Primary kind: 0 if the contests are over or the candidate is secured, or if he has no party or
// is its only candidate. Otherwise it is 1 when his projected national seats exceed the majority,
// else 2. Secured means the seats won in held contests reach the majority.
bool TGameXml::updateStrategyKind(TPlayer* player) {
  TLeader* leader = player->leader.get();
  TParty* party = leader->party;
  const bool over = havePartyContestsEnded(party);
  player->primaryStrategyKind = 0;
  bool secured = true;
  if (primaries_on) {
    const TPollData* poll = player->primaryPoll.get();
    const int majority = pollMajority(poll, nation.get());
    TPartyContests read;
    const TPartyContests* contests = keptPartyContests(party);
    if (!contests) {
      read = readPartyContests(party);
      contests = &read;
    }
    const auto heldSeats = [&](const TLeader* candidate) {
      int seats = 0;
      for (const TPoliticalUnit* region : contests->held) seats += poll->GetSeats(candidate, region);
      return seats;
    };
    // Kept, every candidate of the party is counted at once.
    TPartyPollFacts* facts = party ? pollFacts(*poll, party) : nullptr;
    const std::ptrdiff_t at =
        facts ? std::find(party->leaders.begin(), party->leaders.end(), leader) - party->leaders.begin() : -1;
    int won = 0;
    if (facts && at < std::ssize(party->leaders)) {
      if (!facts->heldSeats) {
        // Region by region: each region's entry is found once for all.
        std::vector<int>& seats = facts->heldSeats.emplace(party->leaders.size(), 0);
        for (const TPoliticalUnit* region : contests->held) {
          const TSeats* entry = poll->GetRegionSeats(region);
          if (!entry) continue;
          for (std::size_t k = 0; k < seats.size(); ++k)
            seats[k] += party->leaders[k] ? entry->GetSeats(party->leaders[k]) : entry->totalSeats;
        }
      }
      won = (*facts->heldSeats)[at];
    } else {
      won = heldSeats(leader);
    }
    const int projected = poll->GetSeats(leader, nation.get());
    secured = won >= majority;
    if (over || secured || !party || party->GetLeaderCount() == 1)
      player->primaryStrategyKind = 0;
    else
      player->primaryStrategyKind = projected > majority ? 1 : 2;
  }
  // The general kind is 0 unless the leader raises his own funds and his party's seats in lead do
  // not exceed the majority (then 1). While the nomination is open and unsecured it is 3.
  if (over || secured) {
    const TPollData& poll = *player->generalPoll;
    TPartyPollFacts* facts = pollFacts(poll, party);
    int lead = 0;
    if (facts && facts->seatsInLead)
      lead = *facts->seatsInLead;
    else
      lead = poll.GetPartySeatsInLead(party, nation.get());
    if (facts) facts->seatsInLead = lead;
    const bool safe = lead > pollMajority(&poll, nation.get());
    player->generalStrategyKind = !leader->raisesOwnFunds || safe ? 0 : 1;
  } else {
    player->generalStrategyKind = 3;
  }
  return over;
}

double TGameXml::sumSeatsByStanding(int standing, int playerNumber, bool general) const {
  const TPlayer* player = getPlayer(playerNumber);
  if (!player) return 0;
  const TPollData* poll = general ? player->generalPoll.get() : player->primaryPoll.get();
  double sum = 0;
  for (const TPoliticalUnit* region : regions)
    if (player->generalPoll->GetStanding(region) == standing) sum += poll->GetSeats(player->leader.get(), region);
  return sum;
}

namespace {

double targetedSeats(const TGameXml& game, const TPlayer& player, bool general, bool leadingOnly) {
  const ElectoralStrategy* strategy = general ? player.generalStrategy.get() : player.primaryStrategy.get();
  const TPollData* poll = general ? player.generalPoll.get() : player.primaryPoll.get();
  // The general race uses the contest without a party, the primary one uses the candidate's
  // party's contest.
  const TParty* party = general ? nullptr : player.leader->party;
  double sum = 0;
  for (const TPoliticalUnit* region : game.regions) {
    if (!strategy->IsTargeted(region)) continue;
    // Only regions with a positive lead count when leadingOnly is set.
    if (leadingOnly && poll->GetLeadMargin(player.leader.get(), region) <= 0) continue;
    const TElectionEvent* contest = region->GetElectionEventForParty(party);
    if (contest) sum += contest->seats->totalSeats;
  }
  return sum;
}

}  // namespace

double TGameXml::sumTargetedSeats(int playerNumber, bool general) const {
  const TPlayer* player = getPlayer(playerNumber);
  return player ? targetedSeats(*this, *player, general, false) : 0;
}

double TGameXml::sumTargetedSeatsWithSupport(int playerNumber, bool general) const {
  const TPlayer* player = getPlayer(playerNumber);
  return player ? targetedSeats(*this, *player, general, true) : 0;
}

// Starts at a random region and walks round once, accepting each with its visit value as a percent
// chance. Failing that, it takes a random targeted region of the strategy in use, then any random
// region.
int TGameXml::pickTargetRegion(int playerNumber, int kind, int) {
  TPlayer* player = getPlayer(playerNumber);
  const int count = getNumRegions();
  // Without regions there is nothing to draw from.
  if (!player || count == 0) return 0;
  int r = Random(count);
  for (int i = 0; i < count; ++i) {
    if (chance(getRegionVisitValue(regions[r], player, kind))) return r;
    r = r + 1 < count ? r + 1 : 0;
  }
  if (const TPoliticalUnit* targeted = getStrategyInUse(player)->GetRandomTargetedRegion())
    return targeted->regionNumber;
  return Random(count);
}

int TGameXml::pickViceLeaderRegion(int playerNumber) {
  const TPlayer* player = getPlayer(playerNumber);
  // Kind 2 is the running mate's; 0 without one.
  return player && player->viceLeader ? pickTargetRegion(playerNumber, 2) : 0;
}

// --- focus-slot texts ---

std::string TGameXml::getIssueNameOrGeneral(int slot) const {
  // A negative slot is the general focus; an unknown slot gives an empty name.
  if (slot < 0) return language == 1 ? "Allgemein" : "General";
  const TIssue* issue = nation ? nation->issues->GetIssue(slot) : nullptr;
  return issue ? issue->name : std::string();
}

TColor TGameXml::getImportanceColour(int level) {
  switch (level) {
    case 1:
      return RGB(255, 255, 0);
    case 2:
      return RGB(255, 128, 0);
    case 3:
      return RGB(255, 0, 0);
    case 4:
      return RGB(255, 0, 255);
    default:
      // Levels outside 1..4, including 0 for a missing issue, are white.
      return RGB(255, 255, 255);
  }
}

TColor TGameXml::getIssueImportanceColour(int slot) const {
  const TIssue* issue = nation ? nation->issues->GetIssue(slot) : nullptr;
  // Importance 2.7 truncates to 2, orange.
  return getImportanceColour(issue ? static_cast<int>(std::trunc(issue->importance)) : 0);
}

std::string TGameXml::getFocusTargetText(int target, int slot) const {
  std::string text = getIssueNameOrRandom(slot) + " / ";
  // The attack wording is left out for the hot-seat index; the last name is added only if the
  // target is a player.
  if (target != hotSeatIndex) text += language == 1 ? "Attacke auf " : "Attacking ";
  if (const TPlayer* player = getPlayer(target)) text += player->leader->lastName;
  return text;
}
