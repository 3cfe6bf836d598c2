/*
 * Simulates an election night's vote count for the game's nation. Each region's final result is
 * copied into a pool of votes still to report, and every tick moves random portions of it into the
 * region's reported tally and into the national tally. The clock starts at the earliest poll time;
 * a region begins reporting once the clock reaches its own poll time. Every fourth tick, and once
 * at the end, refresh recomputes each player's projected and called electoral votes, calls or
 * withdraws region and national calls, and fires the refreshed hook. If the count ends with no
 * national call, runContingentElection picks the winner. Messages, ticker items and cheers pass
 * through optional hooks and are dropped or fall back when those hooks are unset.
 */
#include "screens/results/election_night.h"

#include <algorithm>
#include <cmath>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/news_ticker.h"
#include "shared/chance.h"
#include "shared/messages.h"
#include "shared/number_list.h"

namespace {

constexpr int kDaySeconds = 24 * 3600;

// "poll_open_time" is hhmm.
int pollSeconds(const TPoliticalUnit* region) {
  // A region without a description counts as opening at midnight. For example, 1930 gives 19 *
  // 3600 + 30 * 60 = 70200 seconds.
  const int hhmm = region->description ? region->description->poll_open_time : 0;
  return (hhmm / 100) * 3600 + (hhmm % 100) * 60;
}

// A null candidate yields an empty name, so call and winner texts still build.
std::string upperLastName(const TLeader* candidate) { return candidate ? UpperCase(candidate->lastName) : ""; }

// A copy of the contest's seats with the tally cleared, bound to the same
// contest so that its status rules are the contest's.
std::unique_ptr<TSeats> clearedCopy(const TSeats& seats) {
  // The copy is bound to the source's election event rather than left unbound, so status codes and
  // allocation follow that contest's rules.
  auto copy = std::make_unique<TSeats>(seats.electionEvent);
  copy->Assign(seats);
  copy->GetPercentages()->Clear();
  copy->Reset();
  return copy;
}

}  // namespace

TElectionNight::TElectionNight(TGameXml* game, TRandomSource* random)
    : game(game), rng(random), nation(game->getNation()) {
  buildTallies();
}

TElectionNight::~TElectionNight() = default;

void TElectionNight::buildTallies() {
  TElectionEvent* contest = nation->GetElectionEventForParty(nullptr);
  // A nation with no general contest still gets an unbound, empty tally, so later code never meets
  // a null nationalSeats.
  nationalSeats = contest ? clearedCopy(*contest->GetSeats()) : std::make_unique<TSeats>(nullptr);
  for (int i = 0; i < nation->GetChildCount(); ++i) {
    TPoliticalUnit* unit = nation->GetChild(i);
    TRegionCount count;
    count.region = unit;
    count.pollTime = pollSeconds(unit);
    TElectionEvent* regional = unit->GetElectionEventForParty(nullptr);
    if (regional) {
      const TSeats& final = *regional->GetSeats();
      // The remaining pool starts as the region's whole final tally. revealRegion drains it into
      // reportedSeats, which starts empty.
      count.remainingVotes = std::make_unique<TPercentages>(regional->GetSeats());
      count.remainingVotes->Assign(*final.GetPercentages());
      // regionVotes keeps the final total as the denominator for percentReported. It stays at its
      // default for regions without a contest.
      count.regionVotes = static_cast<int>(final.GetPercentages()->grandTotal);
      count.reportedSeats = clearedCopy(final);
    } else {
      // A region without a general election has nothing to count.
      count.remainingVotes = std::make_unique<TPercentages>();
      count.reportedSeats = std::make_unique<TSeats>(nullptr);
    }
    regions.push_back(std::move(count));
  }
  // Both vectors are indexed by playerIndex and sized once here, so players added later are not
  // covered.
  projectedVotes.assign(static_cast<size_t>(game->getNumPlayers()), 0);
  calledVotes = projectedVotes;
}

void TElectionNight::resetNight() {
  tickCount = 0;
  // The earliest poll time across all regions is where the clock starts. It is 0 when there are no
  // regions.
  firstPollTime = regions.empty() ? 0 : regions[0].pollTime;
  for (const TRegionCount& count : regions) firstPollTime = std::min(firstPollTime, count.pollTime);
  clock = lastUpdated = firstPollTime;
  // Kept in saved games; no scenario sets it.
  timeZoneText = game->spareText1;
  // The majority needed for a national call is taken from the nation's tally, which is unbound
  // when the nation has no contest.
  votesNeeded = nationalSeats->GetMajority();
}

void TElectionNight::computeClockStep(int intervalMs) {
  // latestRegion ends as the first region with the latest poll time, or -1 when there are no
  // regions.
  latestRegion = regions.empty() ? -1 : 0;
  for (int i = 1; i < regionCount(); ++i)
    if (regions[i].pollTime > regions[latestRegion].pollTime) latestRegion = i;
  lastPollTime = latestRegion < 0 ? clock : regions[latestRegion].pollTime;
  if (intervalMs <= 0) intervalMs = kDesignedInterval;
  // The quotient in extended precision: 2499 at 200 ms, so the
  // clock spans the evening in about 2499 ticks.
  const double seconds = intervalMs * 0.001;
  const int divisor = std::max(1, static_cast<int>(std::trunc(500.0L / static_cast<long double>(seconds))));
  // The spread is measured from the current clock, which resetNight sets to the first poll time.
  // For example, 6:00 PM to 9:00 PM is 10800 seconds, and at 200 ms that gives 10800 / 2499 = 4
  // seconds per tick.
  const int spread = lastPollTime - clock;
  int step = spread / divisor;
  // A spread shorter than the divisor would give a clock that never moves,
  // later regions that never open and a night that never ends.
  if (spread > 0 && step == 0) step = 1;
  // The step is stored in 16 bits, so any step beyond 65535 seconds is clamped.
  clockStep = static_cast<std::uint16_t>(std::clamp(step, 0, 65535));
}

// The clock stops at 11:59:59 PM and never wraps past midnight.
void TElectionNight::advanceClock() { clock = std::min(clock + clockStep, kDaySeconds - 1); }

void TElectionNight::revealRegion(TRegionCount& count) {
  TPercentages& remaining = *count.remainingVotes;
  TPercentages& reported = *count.reportedSeats->GetPercentages();
  TPercentages& national = *nationalSeats->GetPercentages();
  // This check comes before the poll-time test, so the announcement depends only on the step
  // counter, not on the clock.
  if (count.stepsLeft == kSteps - 1)
    addTicker(UpperCase(count.region->description ? count.region->description->name : count.region->id) +
                  "'S POLLS REPORTING",
              -1);
  if (clock < count.pollTime) return;
  // stepsLeft keeps falling on every tick after the poll time. Once it is below zero, no votes
  // move and the region stays finished.
  const int s = --count.stepsLeft;
  std::vector<TLeader*> candidates;
  for (int c = 0; c < remaining.GetCount(4); ++c) candidates.push_back(remaining.GetCandidateAt(c, 4));
  for (TLeader* candidate : candidates) {
    // The last step moves the rest, so the remainder becomes exactly 0.
    const double f = s == 0 ? 1.0 : (random(10)) * 0.1;
    if (s < 0) continue;
    for (int k = 0; k < 3; ++k) {
      const double left = remaining.GetVotes(candidate, k);
      const double a = s == 0 ? left : left * f / s;
      remaining.AddVotes(candidate, k, -a);
      reported.AddVotes(candidate, k, a);
      national.AddVotes(candidate, k, a);
    }
  }
  if (s != 0) return;
  // Seats are allocated only once, on the step that empties the pool. Until then the region's
  // reported seats stay at their cleared state.
  count.reportedSeats->Allocate(false, -1);
  // Named after the last portion is in, so a close region names its real
  // winner; a region nobody stood in names nobody.
  TLeader* leader = reported.GetRankedCandidate(1);
  if (leader && ticker)
    addTicker(upperLastName(leader) + " WINNER IN " +
                  UpperCase(count.region->description ? count.region->description->name : count.region->id),
              ticker->getLastStarted() + 1);
}

void TElectionNight::IncrementNumberOfVotesPerRelevantPoliticalUnit() {
  // Every region is visited each tick, including those not yet open and those already finished;
  // revealRegion itself decides whether anything moves.
  for (TRegionCount& count : regions) revealRegion(count);
  rebuildNationalSeats();
}

void TElectionNight::rebuildNationalSeats() {
  TSeats& national = *nationalSeats;
  // totalSeats, allocatedSeats and seatsLeft below sum only the regions still counting. Once every
  // region has reported, they are all zero.
  national.Reset();
  national.totalSeats = national.allocatedSeats = national.seatsLeft = 0;
  TElectionEvent* contest = nation->GetElectionEventForParty(nullptr);
  TBallot* ballot = contest ? contest->GetBallot() : nullptr;
  for (TRegionCount& count : regions) {
    TSeats& seats = *count.reportedSeats;
    if (count.stepsLeft > 0) {
      national.totalSeats += seats.totalSeats;
      national.allocatedSeats += seats.allocatedSeats;
      national.seatsLeft += seats.seatsLeft;
    } else if (TLeader* leader = seats.GetPercentages()->GetRankedCandidate(1)) {
      // A finished region's whole seat count goes to its leader, re-applied on every rebuild. A
      // region where nobody stood gives its seats to no one.
      seats.SetSeats(seats.totalSeats, leader);
    }
    // Without the nation's ballot, the per-candidate seat sums are skipped and only the totals
    // above are rebuilt.
    if (!ballot) continue;
    for (int b = 0; b < ballot->GetCount(); ++b) {
      const TParty* party = ballot->GetPartyOnBallot(b)->party;
      if (!party) continue;
      for (TLeader* candidate : party->leaders) {
        // Each candidate's national seats are the sum of that candidate's seats over all regions,
        // starting from the reset above.
        national.SetSeats(national.GetSeats(candidate) + seats.GetSeats(candidate), candidate);
        national.SetTooCloseSeats(national.GetTooCloseSeats(candidate) + seats.GetTooCloseSeats(candidate), candidate);
      }
    }
  }
}

void TElectionNight::tick(int intervalMs) {
  // inTick blocks a tick re-entered from within a hook, such as a message box that pumps timer
  // events. finished stops all counting after the night ends.
  if (finished || inTick) return;
  inTick = true;
  // The step is fixed on the first tick from that tick's interval. Later changes of the timer
  // interval, such as fast forward, do not resize it.
  if (++tickCount == 1) computeClockStep(intervalMs);
  advanceClock();
  IncrementNumberOfVotesPerRelevantPoliticalUnit();
  // Calls and displays are refreshed only every fourth tick. lastUpdated records the clock at each
  // such refresh for the side panel.
  if (tickCount % 4 == 0) {
    lastUpdated = clock;
    refresh();
  }
  if (nationFullyReported()) {
    finished = true;
    lastUpdated = clock;
    refresh();
    if (!electionCalled) {
      // This runs at most once, because finished stops later ticks. A contingent winner leaves
      // electionCalled false, which keeps checkNationalCall from reversing it.
      runContingentElection();
      // The nation's line names the one elected, not the vote leader.
      if (refreshed) refreshed();
    }
    message("Election night is now over. Click the close button to quit.", TMessageKind::AfterCount);
  }
  inTick = false;
}

// --- calls ---

TLeader* TElectionNight::regionLeader(int i) const {
  return region(i).reportedSeats->GetPercentages()->GetRankedCandidate(1);
}

int TElectionNight::regionStatus(int i) const { return region(i).reportedSeats->GetPercentages()->GetStatusCode(); }

double TElectionNight::percentReported(int i) const {
  const TRegionCount& count = region(i);
  // The result -1 marks a region with no votes. shouldCallRegion treats it as callable only when
  // the region is done.
  if (count.regionVotes <= 0) return -1;
  const double reported = std::trunc(count.reportedSeats->GetPercentages()->grandTotal);
  // The truncated reported total is compared with the final total as a percentage and rounded to a
  // whole number. For example, 12345 of 50000 gives 24.69 before rounding.
  return roundTo(reported / count.regionVotes * 100, 0);
}

TPlayer* TElectionNight::playerOf(const TLeader* candidate) const {
  // A candidate with no player, or a null candidate, maps to null. projectedFor and calledFor then
  // return -1.
  return candidate ? game->getPlayer(game->getPlayerNumber(candidate)) : nullptr;
}

int TElectionNight::projectedFor(const TLeader* candidate) const {
  const TPlayer* player = playerOf(candidate);
  return player ? projectedVotes.at(static_cast<size_t>(player->playerIndex)) : -1;
}

int TElectionNight::calledFor(const TLeader* candidate) const {
  const TPlayer* player = playerOf(candidate);
  return player ? calledVotes.at(static_cast<size_t>(player->playerIndex)) : -1;
}

bool TElectionNight::shouldCallRegion(int i) {
  const bool done = fullyReported(i);
  const int status = regionStatus(i);
  // A region still counting is callable only while its status code is 2, 3 or 4. A fully reported
  // region always passes this test.
  if (!done && (status < 2 || status > 4)) return false;
  const double p = percentReported(i);
  // A region without votes has no share reported: called only when done.
  if (p < 0) return done;
  // These thresholds are in percent, so status 4 is called once more than a quarter of one percent
  // is in. Status 3 has a 10% chance and status 2 a 2% chance on each refresh, after 0.5% and 1%
  // respectively.
  if (status == 4 && p > 0.25) return true;
  if (status == 3 && p > 0.5 && chance(10)) return true;
  if (status == 2 && p > 1 && chance(2)) return true;
  return done;
}

void TElectionNight::refreshCalls() {
  std::fill(projectedVotes.begin(), projectedVotes.end(), 0);
  std::fill(calledVotes.begin(), calledVotes.end(), 0);
  votesUpInTheAir = 0;
  for (int i = 0; i < regionCount(); ++i) {
    TRegionCount& count = regions[i];
    TLeader* leader = regionLeader(i);
    const TPlayer* player = playerOf(leader);
    const int status = regionStatus(i);
    const bool done = fullyReported(i);
    const int ev = count.reportedSeats->totalSeats;
    // A region's electoral votes count toward its leader's projection only when pollsOpen(i) is
    // false and the region has a nonzero status or is done. Otherwise they are added to
    // votesUpInTheAir.
    if (!pollsOpen(i) && (status != 0 || done) && player)
      projectedVotes[player->playerIndex] += ev;
    else
      votesUpInTheAir += ev;
    // A call is withdrawn silently when the status falls back to 0 before the count ends. The
    // region can then be called again, with a second message.
    if (count.called && status == 0 && !done) count.called = false;
    if (shouldCallRegion(i) && !count.called) {
      count.called = true;
      if (showCallMessages) {
        const std::string name = count.region->description ? count.region->description->name : count.region->id;
        message("We are calling " + name + " for " + upperLastName(leader) + "!" + " (" + std::to_string(ev) +
                    " Electoral Votes)",
                TMessageKind::RegionCall);
      }
    }
    // Called votes are summed only over regions whose call stands after this refresh, under the
    // current leader's player.
    if (count.called && player) calledVotes[player->playerIndex] += ev;
  }
}

std::vector<TLeader*> TElectionNight::ranking() const {
  std::vector<TLeader*> list;
  TParties* parties = game->getParties();
  // Parties are visited in their list order, and each contributes at most one candidate.
  for (int p = 0; parties && p < parties->GetCount(); ++p) {
    // The party's first candidate still in play: a party whose candidates
    // have all left has no entry.
    for (TLeader* candidate : parties->GetParty(p)->leaders)
      if (playerOf(candidate)) {
        list.push_back(candidate);
        break;
      }
  }
  // The number list's own sort: its order of equal totals is the panels'.
  TNumberList<int> order;
  for (TLeader* candidate : list) order.Add(projectedFor(candidate), candidate);
  order.SortDescending();
  // The sorted order overwrites the list in place. Every entry has a player, so none of the
  // projected totals is -1.
  for (int i = 0; i < order.Count(); ++i) list[static_cast<size_t>(i)] = static_cast<TLeader*>(order.GetData(i));
  return list;
}

std::string TElectionNight::officeTitle() const {
  return game->position.empty() ? std::string("PRESIDENT") : UpperCase(game->position);
}

std::string TElectionNight::announcement(const TLeader* candidate) const {
  const std::string nationName = nation->description ? nation->description->name : nation->id;
  return upperLastName(candidate) + " IS THE NEXT PRESIDENT OF THE " + UpperCase(nationName) + "!";
}

void TElectionNight::callElection(TLeader* top) {
  electionCalled = true;
  winner = playerOf(top);
  addTicker("THIS JUST IN", -1);
  message("We are going to call the election ...");
  const std::string text = announcement(top);
  addTicker(text, -1);
  cheerFor(winner);
  message(text);
}

void TElectionNight::checkNationalCall() {
  // Taking a call back evaluates again at once; two passes suffice.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<TLeader*> list = ranking();
    TLeader* top = list.empty() ? nullptr : list.front();
    if (!top) return;
    TPlayer* topPlayer = playerOf(top);
    if (!winner) {
      // A call needs the top candidate's called votes, not the projected ones, to reach the
      // majority.
      if (calledFor(top) >= votesNeeded) callElection(top);
      return;
    }
    // The chamber's choice is no call to reverse: a refresh after the count
    // (a click on the map) must not take it back.
    if (!electionCalled) return;
    // The call is re-examined when the winner's called votes fall below the majority, or when
    // someone else leads the ranking.
    const bool reverse = calledVotes[winner->playerIndex] < votesNeeded || topPlayer != winner;
    if (!reverse) return;
    // If even the top candidate's projection falls short, the call is withdrawn and the next pass
    // evaluates it afresh.
    if (projectedFor(top) < votesNeeded) {
      message("We are taking back our call ...");
      message("The election is currently too close to call ...");
      electionCalled = false;
      winner = nullptr;
      continue;
    }
    // The standing winner short of called votes but still projected to a
    // majority is "reversed" to himself, on every pass until his called
    // votes reach the majority again.
    message("We are reversing our call ...");
    const std::string text = announcement(top);
    message(text);
    cheerFor(topPlayer);
    electionCalled = true;
    winner = topPlayer;
    return;
  }
}

void TElectionNight::runContingentElection() {
  const std::string nationName = nation->description ? nation->description->name : nation->id;
  const std::string body = game->appointed_by;
  message("No one has an absolute majority of Electoral Votes as required by the Constitution!",
          TMessageKind::AfterCount);
  message(body + " must decide who is the next president of " + nationName + " ...", TMessageKind::AfterCount);
  winner = nullptr;
  std::vector<std::pair<TPlayer*, int>> list;
  for (int p = 0; p < game->getNumPlayers(); ++p) list.emplace_back(game->getPlayer(p), projectedVotes[p]);
  // The sort is stable, so players with equal projected votes keep their player order.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (list.empty()) return;
  // Only players with at least the third-placed player's votes, and at least 1, stay in the
  // running. For example, 250, 240, 48 and 0 give a threshold of 48 and three in the running. With
  // two players, the threshold is 1.
  const int threshold = std::max(1, list.size() > 2 ? list[2].second : 0);
  const std::string majorityParty = nation->description ? nation->description->party_with_existing_majority : "";
  const auto elects = [&](TPlayer* player) {
    const TLeader& c = *player->leader;
    return body + " elects " + c.firstName + " " + c.lastName + " as the next " + officeTitle() + " OF " +
           UpperCase(nationName) + "!!!";
  };
  int inRunning = 0;
  for (const auto& [player, votes] : list) {
    if (votes < threshold) break;
    ++inRunning;
    const TParty* party = player->leader ? player->leader->party : nullptr;
    // The first contender in vote order whose party id matches the nation's existing majority
    // party is elected outright.
    if (party && !majorityParty.empty() && party->id == majorityParty) {
      cheerFor(player);
      message(body + " is dominated by the " + party->name + " party, and so " + elects(player),
              TMessageKind::AfterCount);
      winner = player;
      return;
    }
  }
  // The pick is uniform among the contenders. With nobody in the running, random(0) returns 0, so
  // the first-ranked player is chosen.
  TPlayer* chosen = list[static_cast<size_t>(random(inRunning))].first;
  const TParty* party = chosen->leader ? chosen->leader->party : nullptr;
  cheerFor(chosen);
  message("There is a fierce battle to gain votes in the " + body + " ...", TMessageKind::AfterCount);
  message("The " + (party ? party->name : std::string()) + " party prevails! " + elects(chosen),
          TMessageKind::AfterCount);
  winner = chosen;
}

void TElectionNight::refresh() {
  refreshCalls();
  checkNationalCall();
  if (refreshed) refreshed();
}

int TElectionNight::popularPercent(const TLeader* candidate) const {
  const TPercentages& tally = *nationalSeats->GetPercentages();
  // The popular percentage is the sum of the candidate's shares in two categories of the national
  // tally, rounded to a whole number.
  return static_cast<int>(roundTo(tally.GetPercentage(candidate, 4, 1) + tally.GetPercentage(candidate, 2, 1), 0));
}

std::string TElectionNight::timeText(int seconds, bool withSeconds) {
  // The seconds are normalised into one day first, so -60 reads as 11:59 PM. For example, 45296
  // gives 12:34:56 PM and 0 gives 12:00 AM.
  seconds = ((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds;
  const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  char buffer[32];
  if (withSeconds)
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", h12, m, s, h < 12 ? "AM" : "PM");
  else
    std::snprintf(buffer, sizeof buffer, "%d:%02d %s", h12, m, h < 12 ? "AM" : "PM");
  return buffer;
}

// --- helpers ---

void TElectionNight::addTicker(const std::string& text, int index) {
  if (ticker) ticker->addItem(text, index);
}

void TElectionNight::message(const std::string& text, TMessageKind kind) {
  // With no showMessage hook, the text goes to a plain message box and the kind is ignored.
  if (showMessage)
    showMessage(text, kind);
  else
    showMessageBox(text, nullptr);
}

void TElectionNight::cheerFor(const TPlayer* player) {
  // The cheer plays only for a player whose control is 0, and only when the cheer hook is set.
  if (player && player->control == 0 && cheer) cheer();
}

// Without a random source, every draw is 0. chance then succeeds for any positive percent, so
// status 2 and 3 regions are called at their thresholds.
int TElectionNight::random(int n) { return n <= 0 || !rng ? 0 : rng->Next() % n; }

// percent is scaled to hundredths against a draw of 0 to 9999. For example, chance(10) succeeds
// when the draw is below 1000, which is 10% of the time.
bool TElectionNight::chance(double percent) { return percent * 100 > random(10000); }
