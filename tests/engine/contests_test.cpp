// The contest calendar: countdowns, contests held on their day and their
// results in the polls and the news; victory goals and the campaign score.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "mini_game.h"

using Contests = MiniGame;

namespace {

bool has(const TStrings& list, const std::string& text) { return list.IndexOf(text) >= 0; }

TElectionEvent* blueContest(TGameXml& game, int region) {
  TParty* blue = game.getPlayer(0)->leader->party;
  return game.getRegion(region)->GetElectionEventForParty(blue);
}

// Every other party contest moved out of the way.
void clearCalendar(TGameXml& game) {
  for (int r = 0; r < game.getNumRegions(); ++r)
    for (int e = 0; e < game.getRegion(r)->GetElectionEventCount(); ++e)
      game.getRegion(r)->GetElectionEvent(e)->date = game.today + 100;
  game.getNation()->GetElectionEventForParty(nullptr)->date = game.today + 100;
}

// Gives Blue's candidates polls to write results into.
void takePrimaryPolls(TGameXml& game) {
  game.takePoll(nullptr);
  TParty* blue = game.getPlayer(0)->leader->party;
  blue->TakePrimaryPoll(game.pollHistory.back().get(), game.getNation(), 0);
}

}  // namespace

TEST_F(Contests, CountdownsComeInTheLastTwoWeeksToThePartysPlayersOnly) {
  TGameXml& game = Build();
  clearCalendar(game);
  blueContest(game, 0)->date = game.today + 13;
  blueContest(game, 1)->date = game.today + 14;
  game.getNation()->GetElectionEventForParty(nullptr)->date = game.today + 5;
  game.updateContestCalendar();
  const TStrings& blue = game.getPlayer(0)->turnSummary;
  const TStrings& red = game.getPlayer(2)->turnSummary;
  EXPECT_TRUE(has(blue, "Blue Party North Primary will occur in 13 days!"));
  EXPECT_FALSE(has(blue, "Blue Party South Caucuses will occur in 14 days!"));
  EXPECT_FALSE(has(red, "Blue Party North Primary will occur in 13 days!"));
  ASSERT_EQ(blue.Count(), 3);
  EXPECT_EQ(blue[1], "");
  EXPECT_EQ(blue[2], "General election is in 5 days!");
  EXPECT_EQ(red.Count(), 1);
  EXPECT_FALSE(blueContest(game, 0)->held);
}

TEST_F(Contests, AContestOnItsDayIsHeldAndItsResultReachesPollsAndNews) {
  struct Case {
    const char* name;
    int rule;
  };
  for (const Case& c :
       {Case{"proportional", TSeats::kProportional}, Case{"first past the post", TSeats::kFirstPastThePost}}) {
    SCOPED_TRACE(c.name);
    TGameXml& g = Build();
    takePrimaryPolls(g);
    clearCalendar(g);
    TElectionEvent* north = blueContest(g, 0);
    TElectionEvent* south = blueContest(g, 1);
    north->seats->allocationRule = c.rule;
    north->date = g.today;
    south->date = g.today + 3;
    g.updateContestCalendar();
    EXPECT_TRUE(north->held);
    EXPECT_FALSE(south->held);
    TLeader* winner = north->seats->GetPercentages()->GetRankedCandidate(1);
    ASSERT_NE(winner, nullptr);
    const int won = north->seats->GetSeats(winner);
    if (c.rule == TSeats::kFirstPastThePost) {
      EXPECT_EQ(won, 20);
    }
    EXPECT_GT(won, 0);
    for (const auto& p : g.players)
      EXPECT_TRUE(has(p->turnSummary, winner->lastName + " wins in North!")) << p->leader->lastName;
    // The result replaces the region's entry of the party's latest poll and
    // of every candidate's copy, and the nation sums it.
    TPollData* latest = winner->party->GetLatestPoll();
    EXPECT_EQ(latest->GetSeats(winner, north->region), won);
    int leaves = 0;
    for (int r = 0; r < g.getNumRegions(); ++r) leaves += latest->GetSeats(winner, g.getRegion(r));
    EXPECT_EQ(latest->GetSeats(winner, g.getNation()), leaves);
    EXPECT_EQ(g.getPlayer(0)->primaryPoll->GetSeats(winner, north->region), won);
    // The story, and the contests won cleared after it.
    ASSERT_EQ(g.todaysNews->GetCount(), 1);
    EXPECT_EQ(g.todaysNews->GetStory(0)->GetHeadline(), winner->lastName + " takes North!");
    EXPECT_EQ(winner->GetContestWonCount(), 0);
    // The human hears the count.
    ASSERT_EQ(g.getPlayer(0)->messages.Count(), 1);
    EXPECT_EQ(g.getPlayer(0)->messages[0].rfind(
                  winner->lastName + " wins in North! (" + winner->lastName + " " + std::to_string(won), 0),
              0u);
  }
}

// A contest is held on its day and not on the day before: two days and one
// day ahead it is counted down, on the day it is held.
TEST_F(Contests, AContestIsHeldOnItsDayNotOnItsEve) {
  struct Case {
    const char* name;
    bool general;
    const char* countdown;  // with the days in between
  };
  const Case cases[] = {
      {"general election", true, "General election is in %d days!"},
      {"party primary", false, "Blue Party North Primary will occur in %d days!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGameXml& game = Build();
    takePrimaryPolls(game);
    clearCalendar(game);
    TElectionEvent* contest = c.general ? game.getNation()->GetElectionEventForParty(nullptr) : blueContest(game, 0);
    const TDateTime day = game.today + 2;
    contest->date = day;
    for (int ahead : {2, 1, 0}) {
      SCOPED_TRACE(ahead);
      game.today = day - ahead;
      TStrings& summary = game.getPlayer(0)->turnSummary;
      summary.Clear();
      game.updateContestCalendar();
      EXPECT_EQ(contest->held, ahead == 0);
      char line[80];
      std::snprintf(line, sizeof line, c.countdown, ahead);
      EXPECT_EQ(has(summary, line), ahead > 0);
    }
  }
}

TEST_F(Contests, TwoWinsOfOneCandidateMakeOneStoryAndAnOverdueContestIsHeld) {
  TGameXml& game = Build();
  takePrimaryPolls(game);
  clearCalendar(game);
  TElectionEvent* north = blueContest(game, 0);
  TElectionEvent* south = blueContest(game, 1);
  north->date = game.today;
  south->date = game.today - 2;  // went by unheld
  // One candidate wins both: the other's voters leave the contests.
  TLeader* only = game.getPlayer(1)->leader.get();
  game.getPlayer(0)->leader->appeal = 100;
  only->appeal = 100;
  for (int c = 0; c < 4; ++c)
    game.getNation()->MoveVotes(only, game.getPlayer(0)->leader.get(), c, c, 100, nullptr, false);
  game.updateContestCalendar();
  EXPECT_TRUE(north->held);
  EXPECT_TRUE(south->held);
  const TStrings& summary = game.getPlayer(0)->turnSummary;
  EXPECT_TRUE(has(summary, "Kettering wins in North!"));
  EXPECT_TRUE(has(summary, "Kettering wins in South!"));
  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  const std::string headline = game.todaysNews->GetStory(0)->GetHeadline();
  EXPECT_TRUE(headline == "Kettering takes North and South!" || headline == "Kettering takes South and North!")
      << headline;
  for (int i = 0; i < summary.Count(); ++i) EXPECT_EQ(summary[i].find("-2 days"), std::string::npos);
}

// A winner's story: the larger of his and his party's established value,
// plus each contest's profile bonus, 2 less for every winner after the
// first, never below 1; each contest won lifts his momentum on the four
// attributes there by 1. No poll yet, so nobody has clinched.
TEST_F(Contests, WinnersStoriesAndTheAttributeMomentum) {
  TGameXml& game = Build();
  TLeader* kettering = game.getPlayer(1)->leader.get();
  TLeader* hall = game.getPlayer(0)->leader.get();
  TLeader* red = game.getPlayer(2)->leader.get();
  ASSERT_FALSE(kettering->party->GetLatestPoll());
  ASSERT_FALSE(red->party->GetLatestPoll());
  kettering->party->established = 4;
  red->party->established = 2;
  kettering->establishedLevel = 3;
  hall->establishedLevel = 1;
  red->establishedLevel = 1;
  TElectionEvent* north = blueContest(game, 0);
  TElectionEvent* south = blueContest(game, 1);
  north->profileBonus = 2;
  south->profileBonus = 0;
  kettering->AddContestWon(north);
  hall->AddContestWon(south);
  red->AddContestWon(game.getRegion(0)->GetElectionEventForParty(red->party));
  TIssue* integrity = game.getRegion(0)->issues->GetIssueByName("integrity");
  integrity->SetMomentum(1, 0);
  TNumberList<int> tally;
  tally.Add(30, kettering);
  tally.Add(20, hall);
  tally.Add(10, red);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(1));
  game.announceContestWins(tally);
  ASSERT_EQ(game.todaysNews->GetCount(), 3);
  EXPECT_EQ(game.todaysNews->GetStory(0)->GetProfile(), 6);  // 4 + 2
  EXPECT_EQ(game.todaysNews->GetStory(1)->GetProfile(), 2);  // 4 - 2
  EXPECT_EQ(game.todaysNews->GetStory(2)->GetProfile(), 1);  // 2 - 2, raised to 1
  EXPECT_EQ(integrity->GetMomentum(1), 1);
  EXPECT_EQ(kettering->GetContestWonCount(), 0);
}

TEST_F(Contests, PartyContestsEndWhenNoneIsLeftToHold) {
  TGameXml& game = Build();
  TParty* blue = game.getPlayer(0)->leader->party;
  EXPECT_FALSE(game.havePartyContestsEnded(blue));
  for (int r = 0; r < game.getNumRegions(); ++r)
    if (TElectionEvent* contest = blueContest(game, r)) contest->held = true;
  EXPECT_TRUE(game.havePartyContestsEnded(blue));
  blueContest(game, 2)->held = false;
  EXPECT_FALSE(game.havePartyContestsEnded(blue));
  game.primaries_on = false;
  EXPECT_TRUE(game.havePartyContestsEnded(blue));
}

TEST_F(Contests, CampaignScoreFromTheGeneralElectionResult) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  TLeader* candidate = player.leader.get();
  TSeats& result = *game.getNation()->GetElectionEventForParty(nullptr)->seats;
  result.totalSeats = 16;
  struct Case {
    const char* name;
    int seats;
    double pct;
    int difficulty;
    const char* seatGoal;  // nullptr: no goals at all
    int expected;
  };
  const Case cases[] = {
      // (seats x 1.2 - 8) x 100 / 16 + e, e = 10 with goals met.
      {"half the seats, goals met", 8, 40, 1, "-1", 20},
      {"above 45 %", 8, 50, 1, "-1", 30},
      {"no seats", 0, 0, 1, "-1", 0},
      {"difficulty 0 adds 20", 8, 40, 0, "-1", 40},
      {"difficulty 2 adds 20", 8, 40, 2, "-1", 40},
      {"no goals: none met", 8, 40, 1, nullptr, 10},
      {"seat goal missed", 8, 40, 1, "9", 10},
      {"seat goal met", 9, 40, 1, "9", 27},
  };
  for (const Case& c : cases) {
    result.SetSeats(c.seats, candidate);
    TPercentages& shares = *result.GetPercentages();
    shares.Clear();
    shares.AddVotes(candidate, 0, c.pct);
    shares.AddVotes(game.getPlayer(2)->leader.get(), 2, 100 - c.pct);
    game.computer_difficulty = c.difficulty;
    player.goals.clear();
    if (c.seatGoal) {
      player.AddGoal("percentage", "-1");
      player.AddGoal("seats", c.seatGoal);
    }
    EXPECT_EQ(game.getCampaignScore(&player, false), c.expected) << c.name;
  }
  // Without a computer candidate there is no bonus at any difficulty.
  for (const auto& p : game.players) p->control = 0;
  game.computer_difficulty = 0;
  EXPECT_EQ(game.getCampaignScore(&player, false), 27);
}
