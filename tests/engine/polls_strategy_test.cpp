// The weekly poll's weekday and the electoral strategies filled from polls.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "mini_game.h"

using PollsAndStrategies = MiniGame;

// The mini game starts on a Monday.
TEST_F(PollsAndStrategies, TheWeeklyPollComesOutTheDayBeforeTheResultsDay) {
  TGameXml& game = Build();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(1));
  game.beginGame();
  struct Case {
    int resultsDay;  // 0 Sunday .. 6 Saturday
    int pollDay;     // days after the Monday start
  };
  for (const Case c : {Case{5, 3}, Case{0, 5}, Case{1, 6}, Case{2, 0}}) {
    game.pollresults_day = c.resultsDay;
    for (int day = 0; day < 7; ++day) {
      game.today = game.startDate + day;
      const size_t polls = game.pollHistory.size();
      game.takeWeeklyPoll();
      EXPECT_EQ(game.pollHistory.size() - polls, day == c.pollDay ? 1u : 0u) << c.resultsDay << " " << day;
    }
  }
  // Everyone's polls follow the public one, but a candidate who buys his
  // own keeps them.
  TPlayer* buyer = game.getPlayer(1);
  buyer->privatePollsOrdered = 1;
  buyer->privatePollsRunning = 1;
  const int age = buyer->generalPoll->pollAge = 9;
  game.today = game.startDate + 7;
  game.pollresults_day = 2;
  game.takeWeeklyPoll();
  EXPECT_EQ(buyer->generalPoll->pollAge, age);
  EXPECT_EQ(game.getPlayer(0)->generalPoll->pollAge, 1);
}

namespace {

// A poll of the general election with this lead of the first party's
// candidate over the second party's, region by region.
std::vector<std::unique_ptr<TSeats>> pollWithMargins(TGameXml& game, TLeader* own, TLeader* rival,
                                                     const std::vector<int>& margins) {
  std::vector<std::unique_ptr<TSeats>> seats;
  for (int r = 0; r <= game.getNumRegions(); ++r) {
    TElectionEvent* contest = game.getRegion(r)->GetElectionEventForParty(nullptr);
    auto copy = std::make_unique<TSeats>(contest);
    copy->Assign(*contest->GetSeats());
    TPercentages& tally = *copy->GetPercentages();
    tally.Clear();
    const int m = r < game.getNumRegions() ? margins[r] : 0;
    tally.AddVotes(own, 0, (100.0 + m) / 2);
    tally.AddVotes(rival, 0, (100.0 - m) / 2);
    seats.push_back(std::move(copy));
  }
  return seats;
}

}  // namespace

TEST(PollStrategies, TargetsTheBestRegionsToTheMajorityThenTheCloseOnes) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
  TGameXml game(data.get(), false);
  ASSERT_EQ(game.getNumRegions(), 8);
  TPlayer* player = game.getPlayer(0);
  TLeader* rival = nullptr;
  for (const auto& p : game.players)
    if (p->leader->party != player->leader->party) rival = p->leader.get();
  ASSERT_TRUE(rival);
  // Regions in an order of their own, so the sort by margin matters.
  const std::vector<int> margins = {-9, 20, -14, 2, -7, 10, -3, -40};
  auto seats = pollWithMargins(game, player->leader.get(), rival, margins);
  std::vector<TSeats*> list;
  for (const auto& s : seats) list.push_back(s.get());
  TPollData poll(player, &game);
  poll.SetNewPoll(list);
  // Shares rounded in the poll may cut a margin by one; no case sits on a line.
  for (int r = 0; r < 8; ++r)
    ASSERT_NEAR(poll.GetPartyLeadMargin(player->leader->party, game.getRegion(r)), margins[r], 1);
  // Reached after the two best regions (margins 20 and 10).
  const int best2 =
      poll.GetRegionSeats(game.getRegion(1))->totalSeats + poll.GetRegionSeats(game.getRegion(5))->totalSeats;
  ASSERT_GT(poll.GetRegionSeats(game.getRegion(5))->totalSeats, 1);
  ElectoralStrategy strategy(game.nation.get());
  game.fillStrategyFromPoll(&strategy, player, best2 - 1, &poll);
  // 20, 10, 2, -3 to the majority and above -5; -7 moves the line to -12,
  // so -9 too, but not -14.
  const bool targeted[] = {true, true, false, true, true, true, true, false};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(strategy.IsTargeted(game.getRegion(r)), targeted[r]) << margins[r];
  kzt_test::TakeReports();
}

TEST(PollStrategies, StrategyKindsFollowTheStateOfTheContests) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
  TGameXml game(data.get(), false);
  for (const auto& p : game.players) p->control = 1;
  game.beginGame();
  for (int i = 0; i < game.getNumPlayers(); ++i) {
    TPlayer& player = *game.getPlayer(i);
    EXPECT_FALSE(game.updateElectoralStrategy(i, false));
    // Every region is in play in the primaries.
    EXPECT_EQ(player.primaryStrategy->GetTargetedCount(), game.getNumRegions());
    if (player.leader->party->GetLeaderCount() == 1) {
      EXPECT_EQ(player.primaryStrategyKind, 0) << player.leader->lastName;
    } else {
      EXPECT_NE(player.primaryStrategyKind, 0) << player.leader->lastName;
      EXPECT_EQ(player.generalStrategyKind, 3) << player.leader->lastName;
    }
  }
  // Once every contest of the party is held, the race is for the general
  // election alone.
  game.primaries_on = false;
  EXPECT_TRUE(game.updateStrategyKind(game.getPlayer(0)));
  EXPECT_EQ(game.getPlayer(0)->primaryStrategyKind, 0);
  EXPECT_NE(game.getPlayer(0)->generalStrategyKind, 3);
  kzt_test::TakeReports();
}

TEST_F(PollsAndStrategies, FocusTextsAndTargetRegions) {
  TGameXml& game = Build();
  game.hotSeatIndex = 1;
  const std::string issue = game.getIssueNameOrRandom(6);
  EXPECT_EQ(game.getFocusTargetText(1, 6), issue + " / " + game.getPlayer(1)->leader->lastName);
  EXPECT_EQ(game.getFocusTargetText(2, 6), issue + " / Attacking " + game.getPlayer(2)->leader->lastName);
  EXPECT_EQ(game.getFocusTargetText(-1, -1), "Random / Attacking ");
  EXPECT_EQ(game.getIssueNameOrGeneral(-1), "General");

  // With nothing worth a visit and nothing targeted, any region will do.
  TPlayer& player = *game.getPlayer(0);
  player.primaryStrategyKind = 0;
  player.generalStrategy->ClearTargets();
  for (int r = 0; r < game.getNumRegions(); ++r) player.generalStrategy->SetPriority(game.getRegion(r), 0);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(8));
  for (int i = 0; i < 20; ++i) {
    const int r = game.pickTargetRegion(0, 3);
    EXPECT_TRUE(r >= 0 && r < game.getNumRegions());
  }
  // A region worth 100 is taken at once wherever the walk starts.
  player.generalStrategy->SetPriority(game.getRegion(2), 100);
  player.generalStrategy->SetTargeted(game.getRegion(1), true);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(game.pickTargetRegion(0, 2), 2);
}
