// Turn days, day counts, the poll weekday, the spending pace of computer
// candidates and the private polls.
#include <gtest/gtest.h>

#include "data/activities/activity.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "data/news_polls/poll_data.h"
#include "mini_game.h"

using TurnDays = MiniGame;

// The mini game starts on Monday 5 January 2009; its general election
// campaign starts on Monday 2 March (day 56) and ends on 6 April (day 91).
TEST_F(TurnDays, FirstAndLastDaysOfTurnAcrossTheGeneralElection) {
  TGameXml& game = Build();
  ASSERT_EQ(DayOfWeek(game.startDate), 2);
  struct Case {
    int day;
    bool turnStart;  // the driver recomputes days per turn then
    int daysPerTurn;
    bool first;
    bool last;
  };
  const Case cases[] = {
      {0, true, 7, true, false},  {6, false, 7, false, true},  {7, true, 7, true, false},
      {13, false, 7, false, true}, {3, false, 7, false, false},
      // The shortened turn before the campaign keeps counting from the game
      // start, so its first day is not a "first day".
      {53, true, 3, false, true},  {54, false, 3, true, false}, {55, false, 3, false, false},
      // From the campaign on, to its last week, a turn is one day.
      {56, true, 1, true, true},   {85, true, 1, true, true},   {90, true, 1, true, true},
  };
  for (const Case& c : cases) {
    game.today = game.startDate + c.day;
    if (c.turnStart) game.setDaysPerTurn();
    EXPECT_EQ(game.daysPerTurn, c.daysPerTurn) << c.day;
    EXPECT_EQ(game.isFirstDayOfTurn(), c.first) << c.day;
    EXPECT_EQ(game.isLastDayOfTurn(), c.last) << c.day;
  }
}

TEST_F(TurnDays, DaysToElectionAndToTheAdBan) {
  TGameXml& game = Build();
  game.today = game.electionDay - 10;
  struct Case {
    int ban;
    int toBan;
  };
  for (const Case c : {Case{3, 7}, Case{0, 10}, Case{-1, 10}, Case{-2, 10}}) {
    game.ban_days_before_election = c.ban;
    EXPECT_EQ(game.getDaysToElection(), 10);
    EXPECT_EQ(game.getDaysToAdBan(), c.toBan) << c.ban;
    EXPECT_EQ(game.getDaysToAdBanFrom(game.electionDay - 20), c.toBan + 10) << c.ban;
  }
  EXPECT_EQ(game.getDaysToElectionFrom(game.electionDay + 2), -2);
}

// Results day 0..6 (Sunday..Saturday, 7 also Sunday): the polls come out on
// the weekday numbered like the setting, the day before the results day.
TEST_F(TurnDays, PollDayForEveryResultsDaySetting) {
  TGameXml& game = Build();
  const int expectedWeekday[] = {7, 1, 2, 3, 4, 5, 6, 7};
  for (int setting = 0; setting <= 7; ++setting) {
    game.pollresults_day = setting;
    int pollDays = 0;
    for (int d = 0; d < 7; ++d) {
      game.today = game.startDate + d;
      if (!game.isPollDay()) continue;
      ++pollDays;
      EXPECT_EQ(DayOfWeek(game.today), expectedWeekday[setting]) << setting;
    }
    EXPECT_EQ(pollDays, 1) << setting;
  }
}

TEST_F(TurnDays, SetCurrentPlayerIgnoresAWithdrawnCandidate) {
  TGameXml& game = Build();
  TPlayer* red = game.getPlayer(2);
  game.setCurrentPlayer(red);
  EXPECT_EQ(game.currentPlayer, red);
  EXPECT_EQ(game.hotSeatIndex, 2);
  TPlayer* leaving = game.getPlayer(3);
  game.withdrawPlayer(leaving);
  game.setCurrentPlayer(leaving);  // freed: only its address is compared
  EXPECT_EQ(game.currentPlayer, red);
  EXPECT_EQ(game.hotSeatIndex, 2);
}

TEST_F(TurnDays, SpendingPace) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(1);
  TLeader& leader = *player.leader;
  struct KindCase {
    int kind;
    int funds;
    int change;
    int pace;
  };
  const KindCase kinds[] = {
      {1, 100, -49, 1}, {1, 100, -50, -1}, {3, 100, -49, 1}, {2, 100, -24, 1}, {2, 100, -25, -1}, {1, 0, 10, -1},
  };
  for (const KindCase& c : kinds) {
    player.generalStrategyKind = c.kind;
    leader.funds = c.funds;
    leader.fundsChangeToday = c.change;
    EXPECT_EQ(game.checkSpendingPace(1, 0), c.pace) << c.kind << " " << c.change;
  }
  // Other kinds weigh the time gone against the money gone: from the
  // campaign start 40 days before a ban 10 days away, 3/4 of the time has
  // passed; with 999 + 1 to spend and 300 left, 7/10 of the money is spent.
  player.generalStrategyKind = 0;
  leader.raisesOwnFunds = true;
  leader.startingFunds = 999;
  leader.funds = 300;
  game.ban_days_before_election = 5;
  game.generalElectionStart = game.electionDay - 45;
  game.today = game.electionDay - 15;
  EXPECT_EQ(game.checkSpendingPace(1, 0), 1);
  leader.funds = 200;  // 8/10 spent
  EXPECT_EQ(game.checkSpendingPace(1, 0), -1);
  EXPECT_EQ(game.checkSpendingPace(1, 0.1), 1);
  // Without fundraising the party's block grant is the budget.
  leader.raisesOwnFunds = false;
  leader.party->blockGrant = 1999.5;
  leader.funds = 500;  // 3/4 spent of 2000
  EXPECT_EQ(game.checkSpendingPace(1, 0), 1);
  // The ban already begun: no time to share out.
  game.today = game.electionDay - 5;
  game.generalElectionStart = game.today;
  EXPECT_EQ(game.checkSpendingPace(1, -5), 1);
}

TEST_F(TurnDays, PrivatePollsAreChargedFromTheSecondPollDay) {
  TGameXml& game = Build();
  game.pollresults_day = 0;  // Sunday results: polls on Saturdays
  game.takePoll(nullptr);
  TPlayer& player = *game.getPlayer(0);
  player.privatePollsOrdered = 1;
  const int funds = player.leader->funds;
  const TDateTime saturday = game.startDate + 5;
  ASSERT_EQ(DayOfWeek(saturday), 7);

  game.today = saturday - 2;
  player.generalPoll->pollAge = 4;
  game.processPrivatePolls();
  EXPECT_EQ(player.generalPoll->pollAge, 5);

  game.today = saturday;
  game.processPrivatePolls();
  EXPECT_EQ(player.generalPoll->pollAge, 0);
  EXPECT_EQ(player.privatePollsRunning, 1);
  EXPECT_EQ(player.privatePollTaken, 0);
  EXPECT_EQ(player.leader->funds, funds);
  // Polling every week costs command points: 3 a turn in the primaries.
  EXPECT_EQ(player.hq->cpSpent, 3 + player.hq->GetTargetingCP());

  game.today = saturday + 7;
  game.pollTakenThisTurn = false;
  game.processPrivatePolls();
  EXPECT_EQ(player.leader->funds, funds - 600 * game.money_coefficient);
  EXPECT_EQ(player.privatePollTaken, 1);
  EXPECT_EQ(player.generalPoll->pollAge, 1);
  EXPECT_TRUE(game.pollTakenThisTurn);
  EXPECT_NE(player.generalPoll->GetRegionSeats(game.getRegion(0)), nullptr);

  // Cancelled: the next poll day only clears the week's flag.
  player.privatePollsOrdered = 0;
  game.today = saturday + 14;
  game.processPrivatePolls();
  EXPECT_EQ(player.privatePollTaken, 0);
  EXPECT_EQ(player.leader->funds, funds - 600 * game.money_coefficient);
}

TEST_F(TurnDays, CommandPointsInUse) {
  TGameXml& game = Build(false);
  TPlayer& player = *game.getPlayer(0);
  auto activity = std::make_unique<TActivity>();
  activity->commandPoints = 5;
  player.leader->AddActivity(std::move(activity));
  player.privatePollsOrdered = 1;
  player.privatePollsRunning = 1;
  player.hq->AddTargetingCP(2);
  game.countHqUsage();
  EXPECT_EQ(player.hq->cpSpent, 5 + 1 + 2);
  player.outOfRace = true;
  player.hq->cpSpent = 99;
  game.countHqUsage();
  EXPECT_EQ(player.hq->cpSpent, 99);
}

// Appeal = 100 - A + B + 10 x momentum, clamped to 0..100: A from the issue
// positions' squared distance from the centre, weighted by the whole part of
// each issue's importance, over 18 issues; B from the attributes' signed
// squares, the first four weighted by their real importance, over 6.
TEST_F(TurnDays, AppealFromPositionsAttributesAndMomentum) {
  struct Case {
    const char* what;
    int slot4, slot5;  // positions, every other issue at 4
    int leadership, integrity, charisma, stamina;
    double momentum;
    int appeal;
  };
  const Case cases[] = {
      {"neutral", 4, 4, 3, 3, 3, 3, 0, 100},
      // (9 x 2 x 10 + 9 x 1 x 10) / 18 = 15
      {"two issues off the centre", 7, 1, 3, 3, 3, 3, 0, 85},
      // B = (trunc(1.5 x 4 x 10) + trunc(1.25 x -4 x 10) + 10 x 1 + 10 x -4) / 6 = -20 / 6 = -3
      {"strong and weak attributes", 7, 1, 5, 1, 4, 1, 0, 82},
      // + 10 x 0.75 = 7.5, truncated with the rest
      {"momentum", 7, 1, 3, 3, 3, 3, 0.75, 92},
      // 100 - 15 - 31 - 100: below 0
      {"far from everything", 1, 7, 1, 1, 1, 1, -10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPoliticalUnitIssues& issues = *game.getNation()->issues;
    for (int s = 0; s < issues.GetIssueCount(); ++s) issues.GetIssue(s)->importance = 1.0;
    issues.GetIssue(0)->importance = 1.5;
    issues.GetIssue(1)->importance = 1.25;
    issues.GetIssue(4)->importance = 2.7;
    TLeader& leader = *game.getPlayer(0)->leader;
    for (int s = 4; s < issues.GetIssueCount(); ++s) leader.GetIssuePosition(s)->position = 4;
    leader.GetIssuePosition(4)->position = c.slot4;
    leader.GetIssuePosition(5)->position = c.slot5;
    leader.leadership = c.leadership;
    leader.integrity = c.integrity;
    leader.experience = 3;
    leader.issueFamiliarity = 3;
    leader.charisma = c.charisma;
    leader.stamina = c.stamina;
    issues.SetWeightedMomentum(&leader, c.momentum);
    game.computeLeaderAppeal();
    EXPECT_EQ(leader.appeal, c.appeal);
  }
}
