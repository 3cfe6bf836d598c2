// The contest calendar: countdowns, the contests held on their day, their
// results written into the polls and the news of the day's winners; and the
// goals and score the results screens show.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/activities/theme.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/rtl/sysutils.h"

namespace {

// Committed and leaning together.
constexpr int kCommittedAndLeaning = 4;

// Hands back a reference to a function-local static empty string when the contest has no region or
// the region has no description, so the caller always gets a reference that stays valid.
const std::string& contestRegionName(const TElectionEvent& contest) {
  static const std::string none;
  return contest.region && contest.region->description ? contest.region->description->name : none;
}

}  // namespace

// Each party's unheld primaries and caucuses that have seats are either counted down for that
// party's player candidates or collected and held. The general election is dealt with after every
// party.
void TGameXml::updateContestCalendar() {
  std::vector<TElectionEvent*> todays;
  for (const auto& party : parties->parties) {
    bool counted = false;
    for (TPoliticalUnit* region : regions) {
      TElectionEvent* contest = region->GetElectionEventForParty(party.get());
      if (!contest || contest->electionType == TElectionEvent::kGeneral || contest->held || !contest->seats ||
          contest->seats->totalSeats <= 0)
        continue;
      // The gap is truncated toward zero. For example, a date of 10.0 with today at 3.75 gives
      // 6.25 and so 6 days, while today at 9.5 gives 0.5, which becomes 0, and the contest is held
      // today.
      const int d = static_cast<int>(std::trunc(contest->date - today));
      // A contest whose day went by unheld (a game saved or built past it)
      // is held now rather than counted down below zero for ever.
      if (d <= 0) {
        todays.push_back(contest);
        continue;
      }
      // Countdowns are sent only for contests 1 to 13 days away; contests further off get no
      // message.
      if (d >= 14) continue;
      const std::string text = party->name + " " + contestRegionName(*contest) + " " +
                               (contest->electionType == TElectionEvent::kPrimary ? "Primary" : "Caucuses") +
                               " will occur in " + std::to_string(d) + " days!";
      // Only candidates with a player receive the countdown, and they receive one line per
      // counted-down region of their own party.
      for (TLeader* candidate : party->leaders)
        if (candidate->player) addPlayerMessage(candidate->player->playerIndex, text, true);
      counted = true;
    }
    // A blank line closes the party's block of countdowns. It is sent only if at least one
    // countdown went out for that party.
    if (counted)
      for (TLeader* candidate : party->leaders)
        if (candidate->player) addPlayerMessage(candidate->player->playerIndex, "", true);
    // The party's due contests are held right after its own regions are scanned, before the next
    // party is looked at. Clearing the list gives the next party, and the general-election check,
    // an empty start.
    if (!todays.empty()) {
      holdContests(todays);
      todays.clear();
    }
  }
  // Passing a null party asks the nation for the general election.
  TElectionEvent* general = nation->GetElectionEventForParty(nullptr);
  if (!general) return;
  const int d = static_cast<int>(std::trunc(general->date - today));
  // The general election is held only when the truncated gap is exactly 0. A negative gap is
  // neither announced nor held here.
  if (d == 0)
    todays.push_back(general);
  else if (d > 0 && d < 14)
    addPlayerMessage(-1, "General election is in " + std::to_string(d) + " days!", false);
  if (!todays.empty()) holdContests(todays);
}

// The day's contests are held and written into the polls one at a time. The first-ranked candidate
// in each is announced and credited with its seats, and the party-wide poll sums and the combined
// win stories come after the whole list.
void TGameXml::holdContests(const std::vector<TElectionEvent*>& contests) {
  TNumberList<int> tally;
  std::vector<TParty*> recorded;
  for (TElectionEvent* contest : contests) {
    contest->Hold();
    recordContestResult(contest);
    // Each party is recorded once, however many of its contests were held, so its poll sums are
    // rebuilt only once.
    if (contest->held && contest->party && std::find(recorded.begin(), recorded.end(), contest->party) == recorded.end())
      recorded.push_back(contest->party);
    TSeats& seats = *contest->seats;
    TLeader* winner = seats.GetPercentages()->GetRankedCandidate(1);
    if (!winner) continue;
    const int s = seats.GetSeats(winner);
    const std::string text = winner->lastName + " wins in " + contestRegionName(*contest) + "!";
    addPlayerMessage(-1, text, false);
    // The tally is keyed by the winning leader, so a candidate who wins two contests with 10 and 6
    // seats ends with one entry of 16.
    const int at = tally.IndexOfData(winner);
    if (at >= 0)
      tally.SetValue(at, tally.GetValue(at) + s);
    else
      tally.Add(s, winner);
    winner->AddContestWon(contest);
    // The detail line has the form "A wins in X! (A 20, B 5)". Other candidates follow in ranking
    // order, and anyone with no seats is left out.
    std::string detail = text + " (" + winner->lastName + " " + std::to_string(s);
    const TNumberList<int> ranking = seats.GetRanking();
    for (int i = 0; i < ranking.Count(); ++i) {
      const auto* other = static_cast<const TLeader*>(ranking.GetData(i));
      if (!other || other == winner || seats.GetSeats(other) <= 0) continue;
      detail += ", " + other->lastName + " " + std::to_string(seats.GetSeats(other));
    }
    messageHumanPlayers(detail + ")");
  }
  for (TParty* party : recorded) finishContestResults(*party);
  // After sorting, only the first tally entry escapes the later profile cut given to every other
  // entry.
  tally.SetSorted(1);
  announceContestWins(tally);
  if (tally.Count() > 0) addPlayerMessage(-1, "", false);
}

// The poll's entry for the contest's region is overwritten with the contest's actual result: the
// votes in three categories for the party's candidates, then each candidate's seats.
void TGameXml::replaceRegionResult(TPollData* poll, TElectionEvent* contest) {
  TSeats* entry = poll ? poll->OwnRegionSeats(contest->region) : nullptr;
  if (!entry) return;
  entry->Reset();
  const TSeats& result = *contest->seats;
  const std::vector<TLeader*>& candidates = contest->party->leaders;
  std::vector<double> votes[3];
  for (int c = 0; c < 3; ++c) result.GetPercentages()->GetVotes(candidates, c, votes[c]);
  entry->GetPercentages()->SetVotes(candidates, votes[0], votes[1], votes[2]);
  for (TLeader* candidate : candidates) {
    const int won = result.GetSeats(candidate);
    entry->SetSeats(won, candidate);
    // Each candidate's seats are added to the allocated count and taken off the seats left, so the
    // total won moves from left to allocated.
    entry->allocatedSeats += won;
    entry->seatsLeft -= won;
  }
}

// Only the contest's own region changes here; the sums over the regions
// and the candidates' copies of the party's poll follow once the day's
// contests are all held (finishContestResults), which gives the same polls
// as doing both after every contest.
void TGameXml::recordContestResult(TElectionEvent* contest) {
  if (!contest || !contest->held || !contest->party) return;
  TParty& party = *contest->party;
  if (TPollData* latest = party.GetLatestPoll()) {
    replaceRegionResult(latest, contest);
    // The change is noted against the index of the latest poll, which is the count minus one.
    party.NotePollChanged(party.GetPollCount() - 1);
  }
  for (TLeader* candidate : party.leaders) {
    TPlayer* player = candidate->player;
    // Only players whose private polls are both ordered and running get the result written into
    // their own primary poll. Every other player's poll is replaced by a copy of the party's poll
    // in finishContestResults.
    if (!player || !player->primaryPoll || !(player->privatePollsOrdered && player->privatePollsRunning)) continue;
    replaceRegionResult(player->primaryPoll.get(), contest);
    if (TSeats* entry = player->primaryPoll->OwnRegionSeats(contest->region)) entry->Allocate(false, 0);
  }
}

// The party's latest poll is summed first, so the copies handed to players without private polling
// already carry the new national totals.
void TGameXml::finishContestResults(TParty& party) {
  TPollData* latest = party.GetLatestPoll();
  sumPollUpTree(latest, nation.get());
  for (TLeader* candidate : party.leaders) {
    TPlayer* player = candidate->player;
    if (!player || !player->primaryPoll) continue;
    if (!(player->privatePollsOrdered && player->privatePollsRunning)) {
      // When the party has no latest poll, the player's poll is left as it was.
      if (latest) player->primaryPoll->CopyFrom(*latest);
      continue;
    }
    sumPollUpTree(player->primaryPoll.get(), nation.get());
  }
}

// Each region that has children is rebuilt bottom-up from the entries of its children. A region
// with no children returns at once, since its entry is the source data.
void TGameXml::sumPollUpTree(TPollData* poll, TPoliticalUnit* region) {
  if (!poll || !region || region->children.empty()) return;
  TSeats* sum = poll->OwnRegionSeats(region);
  if (!sum) return;
  sum->Reset();
  sum->allocatedSeats = 0;
  sum->seatsLeft = 0;
  sum->totalSeats = 0;
  sum->GetPercentages()->Clear();
  for (const auto& child : region->children) {
    // The child is summed before it is read, so a grandparent never adds stale totals from an
    // intermediate region.
    if (!child->children.empty()) sumPollUpTree(poll, child.get());
    const TSeats* part = poll->GetRegionSeats(child.get());
    // A child that has no entry in this poll adds nothing to the sum.
    if (!part) continue;
    sum->GetPercentages()->Add(*part->GetPercentages());
    sum->totalSeats += part->totalSeats;
    sum->allocatedSeats += part->allocatedSeats;
    sum->seatsLeft += part->seatsLeft;
    for (int i = 0; i < part->GetCandidateCount(); ++i) {
      TLeader* candidate = part->GetCandidateAt(i);
      sum->SetSeats(sum->GetSeats(candidate) + part->GetSeats(candidate), candidate);
    }
    // A race too close to call holds its seats apart from the seats won:
    // its candidates need not have won anything.
    for (int i = 0; i < part->tooCloseSeats.Count(); ++i) {
      TLeader* candidate = static_cast<TLeader*>(part->tooCloseSeats.GetData(i));
      sum->SetTooCloseSeats(sum->GetTooCloseSeats(candidate) + part->GetTooCloseSeats(candidate), candidate);
    }
  }
}

// Each tally winner who has a player gets one news story. The story names every contest won, and
// its profile starts from the higher of the winner's and the party's established level and is then
// adjusted.
void TGameXml::announceContestWins(TNumberList<int>& tally) {
  static const char* const kAttributes[] = {"leadership", "integrity", "experience", "issue_familiarity"};
  for (int i = 0; i < tally.Count(); ++i) {
    TLeader* winner = static_cast<TLeader*>(tally.GetData(i));
    TPlayer* player = winner ? winner->player : nullptr;
    if (!player) continue;
    TParty* party = winner->party;
    int profile = std::max(winner->establishedLevel, party ? party->established : 0);
    std::string headline = winner->lastName + " takes ";
    const int won = winner->GetContestWonCount();
    for (int k = 0; k < won; ++k) {
      TElectionEvent* contest = winner->GetContestWon(k);
      // The separators run ", ", then " and ", then "!". With three wins the headline reads "X, Y
      // and Z!", and with a single win it reads "X!".
      headline += contestRegionName(*contest) + (k == won - 1 ? "!" : k == won - 2 ? " and " : ", ");
      for (const char* attribute : kAttributes) {
        TIssue* slot = contest->region ? contest->region->issues->GetIssueByName(attribute) : nullptr;
        if (slot) slot->SetMomentum(player->playerIndex, slot->GetMomentum(player->playerIndex) + 1);
      }
      profile += contest->profileBonus;
    }
    TPollData* poll = primaries_on && party ? party->GetLatestPoll() : getLatestPublicPoll();
    const TSeats* seats = poll ? poll->GetRegionSeats(nation.get()) : nullptr;
    const TLeader* leader = seats ? seats->GetRankedCandidate(1) : nullptr;
    // The national leader in the poll decides whether the race is clinched, even when that leader
    // is not today's winner.
    const bool clinched = leader && poll->GetTotalSeats(leader, nullptr) >= seats->GetMajority();
    const bool runaway =
        leader && leader == winner && poll->GetPercent(leader, nation.get(), kCommittedAndLeaning, -1) >= 95;
    if ((party && party->GetLeaderCount() == 1) || runaway)
      profile -= 3;
    else if (clinched)
      profile -= 2;
    // For example, a start of 5 plus a bonus of 2 gives 7. A clinched race takes off 2, leaving 5,
    // and being a later entry takes off another 2, leaving 3. The result is never allowed below 1.
    if (i > 0) profile -= 2;
    profile = std::max(profile, 1);
    todaysNews->AddStory(player->playerIndex, player->theme->GetRandomThemeIssue(), profile, 1, headline, 0);
    // The list of contests won is emptied so the next day's headline lists only that day's wins.
    winner->ClearContestsWon();
  }
}

// The player's goals are checked against their primary poll, their general poll, or, when no poll
// is asked for, the general election result. Goals valued "-1" and goals with unknown keys are
// skipped, so if every goal is skipped the function returns true.
bool TGameXml::hasMetGoals(TPlayer* player, bool usePoll, bool primaryPoll) {
  if (!player || player->goals.empty()) return false;
  const TLeader* candidate = player->leader.get();
  const TPollData* poll = primaryPoll ? player->primaryPoll.get() : usePoll ? player->generalPoll.get() : nullptr;
  const TElectionEvent* general = nation->GetElectionEventForParty(nullptr);
  const TSeats* result = general ? general->seats.get() : nullptr;
  bool met = true;
  for (const PlayerGoal& goal : player->goals) {
    if (goal.value == "-1") continue;
    // A value that is not a number reads as 0, which any count meets.
    const double wanted = StrToIntDef(goal.value, 0);
    double have = 0;
    if (goal.key == "percentage") {
      // With neither a poll nor a result, the value held is 0, so any goal above zero fails.
      have = poll     ? poll->GetPercent(candidate, nation.get(), kCommittedAndLeaning, -1)
             : result ? result->GetPercentages()->GetPercentage(candidate, kCommittedAndLeaning, -1)
                      : 0;
    } else if (goal.key == "seats") {
      have = poll ? poll->GetSeats(candidate, nation.get()) : result ? result->GetSeats(candidate) : 0;
    } else {
      continue;
    }
    if (have < wanted) met = false;
  }
  return met;
}

// The score adds a seat term to a term for met goals and vote share, plus a difficulty bonus, and
// is never below 0.
int TGameXml::getCampaignScore(TPlayer* player, bool fromPoll) {
  if (!player) return 0;
  const TLeader* candidate = player->leader.get();
  const bool met = hasMetGoals(player, fromPoll, false);
  const TElectionEvent* general = nation->GetElectionEventForParty(nullptr);
  const TSeats* result = general ? general->seats.get() : nullptr;
  double seats = 0;
  double pct = 0;
  // The poll path uses the party's share, while the result path uses the candidate's own share.
  if (fromPoll && player->generalPoll) {
    seats = player->generalPoll->GetSeats(candidate, nation.get());
    pct = player->generalPoll->GetPartyPercent(candidate->party, nation.get(), kCommittedAndLeaning, -1);
  } else if (result) {
    seats = result->GetSeats(candidate);
    pct = result->GetPercentages()->GetPercentage(candidate, kCommittedAndLeaning, -1);
  }
  double e = met ? 10 : 0;
  // Each point above 45 adds 2, and the sum is truncated. For example, met goals with 52.3 percent
  // give 10 + 14.6 = 24.6, which truncates to 24.
  if (pct > 45) e = std::trunc(e + (pct - 45) * 2);
  // The seat count always comes from the general result, even when the candidate's seats are read
  // from the poll.
  const int n = result ? result->totalSeats : 0;
  // Without seats to win the seat term has no meaning; it counts 0.
  // In extended precision: exactly half the seats must give a
  // seat term of 10, which double precision cuts to 9.
  const long double seatTerm = n > 0 ? (seats * 1.2L - n / 2) * 100 / n : 0;
  // With n = 100, 50 seats give (60 - 50) * 100 / 100 = 10 and 40 seats give -2. Note that n / 2
  // is integer division, so n = 101 uses 50.
  int score = static_cast<int>(std::trunc(seatTerm + e));
  // Difficulty 1 gets no bonus: the computer's middle level is the one the
  // scores are tuned to.
  if (hasComputerPlayer() && (computer_difficulty == 0 || computer_difficulty == 2)) score += 20;
  return std::max(score, 0);
}
