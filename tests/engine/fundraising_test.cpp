// Background fundraising, unused command points, fundraiser activities.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "data/activities/activity.h"
#include "data/ads/ad_box.h"
#include "data/ads/ad_campaign.h"
#include "data/ads/ad_types.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "data/world/issue_position.h"
#include "mini_game.h"
#include "platform/rtl/random.h"
#include "shared/xml/scenario_data.h"
#include "staged_scenario.h"

namespace {

std::vector<std::string> lines(const TStrings& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

}  // namespace

// No poll and no momentum yet, so a stream is its weighted established
// level plus the platform's appeal; money scale 1 makes the random part 0.
class Fundraising : public MiniGame {
 protected:
  // The candidate takes the place of the issue's named position n, which
  // raises that much.
  void stand(TLeader& leader, int slot, int n, int raises) {
    TIssuePosition* position = game->nation->issues->GetIssue(slot)->GetPosition(n);
    ASSERT_NE(position, nullptr);
    ASSERT_NE(position->position, 7u);
    position->fundraising = raises;
    leader.GetIssuePosition(slot)->position = static_cast<int>(position->position);
  }

  TPlayer& Prepare() {
    TGameXml& game = Build();
    game.pollHistory.clear();
    TPlayer& player = *game.getPlayer(0);
    TLeader& leader = *player.leader;
    EXPECT_EQ(game.money_coefficient, 1);
    EXPECT_EQ(game.fundraising_coefficient, 10);
    EXPECT_DOUBLE_EQ(game.getNationalMomentum(0), 0);
    leader.party->fundraisingCoefficient = 2;
    leader.establishedLevel = 4;
    leader.charisma = 5;
    leader.funds = 1000;
    // Only the stand on the first issue pays: 5.
    for (int slot = 4; slot < TLeader::kFocusSlots; ++slot) {
      TIssue* issue = game.nation->issues->GetIssue(slot);
      for (int p = 0; p < issue->GetPositionCount(); ++p) issue->GetPosition(p)->fundraising = 0;
    }
    stand(leader, 4, 0, 5);
    return player;
  }
};

TEST_F(Fundraising, ThePlatformsAppealSumsTheFundraisingValueOfEachStand) {
  TPlayer& player = Prepare();
  EXPECT_EQ(game->getPlatformFundraisingAppeal(0), 5);
  stand(*player.leader, 9, 2, -12);
  EXPECT_EQ(game->getPlatformFundraisingAppeal(0), -7);
  // A stand between the places the scenario names raises nothing.
  player.leader->GetIssuePosition(9)->position = 7;
  EXPECT_EQ(game->getPlatformFundraisingAppeal(0), 5);
  player.leader->GetIssuePosition(9)->position = game->nation->issues->GetIssue(9)->GetPosition(2)->position;
  // A negative appeal cancels the weighted part; the stream is never negative.
  EXPECT_DOUBLE_EQ(game->backgroundFundraising(0, false), 0);
}

// Background: (4 x 2 x 1 x 10 x 0.02) + 5 = 6.6. Unused points on the turn's
// last day: 10 left, a fundraiser costs 2: (12 x 0.25 x 2 x 10 x 0.01) x 5 + 5
// = 8. The two lines stand together.
TEST_F(Fundraising, UnusedCommandPointsAreRaisedOnTheLastDayOfTheTurn) {
  TPlayer& player = Prepare();
  TGameXml& game = *this->game;
  for (const auto& activity : game.leaderActivities)
    if (activity->kind == akFundraiser) activity->commandPoints = 2;
  player.hq->cpTotal = 12;
  player.hq->cpSpent = 2;
  game.daysPerTurn = 7;
  game.dayOfTurn = 6;
  game.today = game.startDate + 6;
  player.fundsRaisedTurn = 0;
  player.turnSummary.Clear();
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(1));
    game.doDailyFundraising();
  }
  EXPECT_EQ(player.leader->funds, 1000 + 6 + 8);
  EXPECT_EQ(player.fundsRaisedTurn, 14);
  EXPECT_EQ(lines(player.turnSummary), (std::vector<std::string>{"$ 6 in background fundraising.",
                                                                 "$ 8 in fundraising from unused CPs.", ""}));

  // Not on other days; and the turn's tally is reset on its first day.
  game.today = game.startDate + 7;
  game.dayOfTurn = 0;
  player.turnSummary.Clear();
  game.doDailyFundraising();
  EXPECT_EQ(player.fundsRaisedTurn, 6);
  EXPECT_EQ(lines(player.turnSummary), (std::vector<std::string>{"$ 6 in background fundraising.", ""}));

  // With the block grant taken, nothing comes in by itself.
  player.leader->raisesOwnFunds = false;
  game.today = game.startDate + 13;
  game.dayOfTurn = 6;
  const int funds = player.leader->funds;
  game.doDailyFundraising();
  EXPECT_EQ(player.leader->funds, funds);
}

// A stream past an int (a party's coefficient and the established level at
// the scenario's edges: 50,000 x 100,000,000 x 10 x 0.02) books the money
// held at the int's end, and the line tells what was booked.
TEST_F(Fundraising, AStreamPastAnIntTellsWhatWasBooked) {
  TPlayer& player = Prepare();
  player.leader->party->fundraisingCoefficient = 100'000'000;
  player.leader->establishedLevel = 50'000;
  player.leader->funds = 0;
  player.turnSummary.Clear();
  game->backgroundFundraising(0, true);
  EXPECT_EQ(player.leader->funds, std::numeric_limits<int>::max());
  EXPECT_EQ(lines(player.turnSummary),
            (std::vector<std::string>{"$ 2,147,483,647 in background fundraising.", ""}));
}

// A fundraiser: 2 x 0 + 0 + 3 x 4 + (charisma 5 - 3) = 14, x 0.2 = 2.8, + 5;
// the running mate's charisma 1 gives (12 - 2) x 0.5 x 0.2 + 5 = 6.
TEST_F(Fundraising, AFundraiserWeighsTheCharismaOfWhoeverHoldsIt) {
  TPlayer& player = Prepare();
  TGameXml& game = *this->game;
  player.SetViceLeader(player.leader->CreateViceLeader());
  player.viceLeader->lastName = "Mate";
  player.viceLeader->charisma = 1;
  // Even after taking the block grant.
  player.leader->raisesOwnFunds = false;
  struct Case {
    bool mate;
    int raised;
    std::string line;
  };
  const Case cases[] = {{false, 7, player.leader->lastName + " fundraiser brought in $ 7."},
                        {true, 6, "Mate fundraiser brought in $ 6."}};
  for (const Case& c : cases) {
    auto activity = game.copyLeaderActivity("Fundraiser");
    ASSERT_TRUE(activity);
    activity->cost = 0;
    activity->basePower = -1;
    activity->nationalNewsChance = 0;
    player.turnSummary.Clear();
    const int before = player.leader->funds;
    TScopedRandom seeded(std::make_unique<TSeededRandom>(1));
    game.doFundraiser(&player, activity.get(), 0, c.mate);
    EXPECT_EQ(player.leader->funds, before + c.raised);
    EXPECT_EQ(player.turnSummary[0], c.line);
  }
}

// The bundled Vantmark prices its campaign in plain money (money scale 1:
// a barnstorm costs 1,000, an ad 5,000 to 20,000 to make and about 2,800 a
// turn to run everywhere, a candidate starts with 50,000 to 100,000), so its
// fundraising coefficient carries the streams to that scale. Dunmere on the
// first day of the primaries, worked by hand: poll share P = 5.71808 (the
// first poll), momentum 0, established level 1, charisma 4, party
// coefficient 1.0, money scale 1 (no random part), fundraising coefficient
// 1000, platform appeal 11.
// Fundraiser: (2P + 0 + 3 x 1 + (4 - 3)) x 1.0 x 1 x 1000 x 0.01 + 11
//   = 15.43616 x 10 + 11 = 165.36, booked as 165 (at 10 it was 12).
// Background, a day: (2P + 3 x 0 + 1) x 1000 x 0.02 + 11 = 259.72.
TEST(BundledFundraising, AVantmarkFundraiserInThePrimariesRaisesThePricesScale) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  std::unique_ptr<TScenarioData> data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  TGameXml game(data.get(), false);
  game.beginGame();
  ASSERT_TRUE(game.primaries_on);
  TPlayer& player = *game.getPlayer(0);
  TLeader& dunmere = *player.leader;
  ASSERT_EQ(dunmere.lastName, "Dunmere");
  EXPECT_EQ(game.money_coefficient, 1);
  EXPECT_EQ(game.fundraising_coefficient, 1000);
  EXPECT_DOUBLE_EQ(dunmere.party->fundraisingCoefficient, 1.0);
  EXPECT_EQ(dunmere.establishedLevel, 1);
  EXPECT_EQ(dunmere.charisma, 4);
  EXPECT_DOUBLE_EQ(game.getNationalMomentum(0), 0);
  ASSERT_NEAR(game.pollHistory.back()->GetPercent(&dunmere, nullptr, 4, -1), 5.71808, 1e-5);
  EXPECT_EQ(game.getPlatformFundraisingAppeal(0), 11);

  EXPECT_NEAR(game.backgroundFundraising(0, false), 259.72, 0.01);
  auto activity = game.copyLeaderActivity("Fundraiser");
  ASSERT_TRUE(activity);
  activity->nationalNewsChance = 0;
  const int before = dunmere.funds;
  player.turnSummary.Clear();
  game.doFundraiser(&player, activity.get(), 0, false);
  EXPECT_EQ(dunmere.funds - before, 165);
  EXPECT_EQ(player.turnSummary[0], "Dunmere fundraiser brought in $ 165.");
}


// The bundled Ostria prices its campaign at money scale 10 (a barnstorm
// costs 10,000, a crusader 500 a day, a candidate starts with 50,000 to
// 175,000), so its fundraising coefficient, as Vantmark's, carries the
// streams to that scale: at 10 a whole idle turn raised about 300. Dunmere
// on the first day of the primaries, worked by hand: poll share
// P = 3.69830 (the first poll), momentum 0, established level 1, charisma 4,
// party coefficient 1.0, money scale 10, fundraising coefficient 1000,
// platform appeal 8; every draw scripted to 7, so the random part
// rand(10) is 7.
// Background, a day: (2P + 3 x 0 + 1) x 1.0 x 10 x 1000 x 0.02 + 8 + 7
//   = 8.39661 x 200 + 15 = 1,694.32 (at 10: 31.79).
// Fundraiser: (2P + 0 + 3 x 1 + (4 - 3)) x 1.0 x 10 x 1000 x 0.01 + 8 + 7
//   = 11.39661 x 100 + 15 = 1,154.66, booked as 1,154 (at 10: 26).
// Unused points on the turn's last day, all 35 of 7 days x 5 left, the
// fundraiser costing 1: (2P + 0 + 3 x 1) x 0.25 x 1.0 x 10 x 1000 x 0.01
//   x 35 / 1 + 8 + 7 = 10.39661 x 25 x 35 + 15 = 9,112.03, booked 9,112
//   (at 10: 105). An idle turn so raises about 7 x 1,690 + 9,112, some
//   21,000: two barnstorms (at 10, some 300).
TEST(BundledFundraising, AnOstriaTurnRaisesThePricesScale) {
  TStagedScenario staged(BundledScenario("ostria"), "ostria");
  std::unique_ptr<TScenarioData> data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  TGameXml game(data.get(), false);
  game.beginGame();
  ASSERT_TRUE(game.primaries_on);
  TPlayer& player = *game.getPlayer(0);
  TLeader& dunmere = *player.leader;
  ASSERT_EQ(dunmere.lastName, "Dunmere");
  EXPECT_EQ(game.money_coefficient, 10);
  EXPECT_EQ(game.fundraising_coefficient, 1000);
  EXPECT_DOUBLE_EQ(dunmere.party->fundraisingCoefficient, 1.0);
  EXPECT_EQ(dunmere.establishedLevel, 1);
  EXPECT_EQ(dunmere.charisma, 4);
  EXPECT_DOUBLE_EQ(game.getNationalMomentum(0), 0);
  ASSERT_NEAR(game.pollHistory.back()->GetPercent(&dunmere, nullptr, 4, -1), 3.69830, 1e-5);
  EXPECT_EQ(game.getPlatformFundraisingAppeal(0), 8);
  ASSERT_EQ(game.getDaysPerTurn(), 7);
  ASSERT_EQ(player.hq->cpTotal, 35);
  ASSERT_EQ(player.hq->cpSpent, 0);

  TScopedRandom sevens(std::make_unique<TScriptedRandom>(std::vector<int>{7}));
  EXPECT_NEAR(game.backgroundFundraising(0, false), 1694.32, 0.01);
  auto activity = game.copyLeaderActivity("Fundraiser");
  ASSERT_TRUE(activity);
  ASSERT_EQ(activity->commandPoints, 1);
  activity->nationalNewsChance = 0;
  int before = dunmere.funds;
  player.turnSummary.Clear();
  game.doFundraiser(&player, activity.get(), 0, false);
  EXPECT_EQ(dunmere.funds - before, 1154);
  EXPECT_EQ(player.turnSummary[0], "Dunmere fundraiser brought in $ 1,154.");

  game.today = game.startDate + 6;
  ASSERT_TRUE(game.isLastDayOfTurn());
  before = dunmere.funds;
  player.turnSummary.Clear();
  game.fundraiseFromUnusedCp();
  EXPECT_EQ(dunmere.funds - before, 9112);
  EXPECT_EQ(player.turnSummary[0], "$ 9,112 in fundraising from unused CPs.");
}

// Ostria's ads in the scale of its income. An ad's running cost for a turn
// is 0.00035 x money scale x cost coefficient per person on air. At the
// coefficients of old (television 1.0) one state cost 35,525 a turn and all
// fifty 1,470,000, while an idle turn raises some 21,000 (above): a single
// state cost more than the week brought, so a candidate with one state's
// ad on could pay it only every other week (the ad run charges nothing and
// says so while the funds do not cover the cost), and his funds swung down
// and up by turns. At a tenth of that scale, worked by hand:
//   television (0.1): 0.00035 x 10 x 0.1 = 0.00035 a person;
//     Amberland, 10,150,000 people: 3,552.5, charged 3,552;
//     the largest states, Gorse and another (15,400,000): 5,390;
//     all fifty states (420,000,000): 147,000, seven weeks' income;
//   radio (0.05): half of that, 1,776 for Amberland;
//   newspaper (0.08, nationwide by its nature): 420,000,000 x 0.00028
//     = 117,600.
// An idle week (20,972 above) so buys a week of television in five states
// the size of Amberland (17,760), or three of the largest (16,170).
TEST(BundledFundraising, AWeekOfOstriaIncomeBuysAWeekOfAFewStatesAds) {
  TStagedScenario staged(BundledScenario("ostria"), "ostria");
  std::unique_ptr<TScenarioData> data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  TGameXml game(data.get(), false);
  AdBox& box = *game.getPlayer(0)->adBox;
  ASSERT_EQ(game.money_coefficient, 10);
  ASSERT_EQ(game.getRegion(0)->description->name, "Amberland");
  int largest = 0;
  for (int r = 1; r < game.getNumRegions(); ++r)
    if (game.getRegion(r)->description->population > game.getRegion(largest)->description->population) largest = r;
  ASSERT_EQ(game.getRegion(largest)->description->population, 15400000);
  // An ad of the type, on air where `regions` says.
  auto cost = [&](const std::string& type, const std::vector<int>& regions) {
    const int t = game.adTypes->IndexOfId(type);
    EXPECT_GE(t, 0) << type;
    box.CreateAd(0, 0, type, 0, 0, 100, 2, t, game.adTypes->GetCostCoefficient(t), 5, 0, 0, -1, false, 10, 2);
    AdCampaign& ad = *box.GetAd(box.GetCount() - 1);
    for (int r : regions) ad.onAir.setValue(r, 1);
    return box.GetRunningCost(box.GetCount() - 1);
  };
  std::vector<int> every;
  for (int r = 0; r < game.getNumRegions(); ++r) every.push_back(r);
  EXPECT_EQ(cost("TV", {0}), 3552);
  EXPECT_EQ(cost("TV", {largest}), 5390);
  EXPECT_EQ(cost("TV", every), 147000);
  EXPECT_EQ(cost("RADIO", {0}), 1776);
  EXPECT_EQ(cost("PRINT", every), 117600);
}

