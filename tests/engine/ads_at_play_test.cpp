// Ads at play: the run once a turn (its order of switch, charge and
// removal, the ban, backfires), production and PAC ads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ads/ad_box.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/relations.h"
#include "mini_game.h"

using AdsAtPlay = MiniGame;

namespace {

// A finished ad about the target, on air at once in the given regions.
int airAd(TGameXml& game, int player, int target, int maxRuns, int turnsToCancel, int backfire,
          const std::vector<int>& regions) {
  AdBox& box = *game.getPlayer(player)->adBox;
  box.CreateAd(target, 0, "Spot" + std::to_string(box.GetCount()), 100, 0, 50, 1, 0, 1.0, 1, 0, turnsToCancel, maxRuns,
               false, backfire, 0);
  const int ad = box.GetCount() - 1;
  box.FinishProduction(ad);
  box.SetFocus(ad, 5);
  for (int r : regions) game.setAdInRegion(player, ad, r, 1, false);
  return ad;
}

bool anyLine(const TStrings& lines, const std::string& start) {
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i].rfind(start, 0) == 0) return true;
  return false;
}

}  // namespace

TEST_F(AdsAtPlay, RunLimitSwitchesOffThenChargesThenRemovesAComputersAd) {
  for (const int owner : {0, 1}) {  // human, computer
    SCOPED_TRACE(owner == 0 ? "human" : "computer");
    TGameXml& game = Build();
    game.daysPerTurn = 7;
    game.ban_days_before_election = -1;
    TLeader& leader = *game.getPlayer(owner)->leader;
    leader.funds = 1000000;
    AdBox& box = *game.getPlayer(owner)->adBox;
    const int limited = airAd(game, owner, owner, 1, 0, 0, {0, 1});
    const int free = airAd(game, owner, owner, -1, 0, 0, {2});
    const std::string freeName = box.GetName(free);
    const int freeCost = box.GetRunningCost(free);
    ASSERT_GT(box.GetRunningCost(limited), 0);

    game.today = game.startDate + 1;  // not the turn's first day
    game.runAdCampaigns();
    EXPECT_EQ(box.GetRunsInRegion(limited, 0), 0);
    EXPECT_EQ(leader.funds, 1000000);

    game.today = game.startDate;
    game.runAdCampaigns();
    // The limited ad ran once in each region, was switched off there and so
    // cost nothing; the other ran on and was charged.
    EXPECT_EQ(leader.funds, 1000000 - freeCost);
    if (owner == 1) {
      ASSERT_EQ(box.GetCount(), 1);
      EXPECT_EQ(box.GetName(0), freeName);
      EXPECT_EQ(box.GetRunsInRegion(0, 2), 1);
    } else {
      ASSERT_EQ(box.GetCount(), 2);
      EXPECT_EQ(box.GetRunsInRegion(limited, 0), 1);
      EXPECT_EQ(box.GetRunsInRegion(limited, 1), 1);
      EXPECT_FALSE(box.IsRunningInRegion(limited, 0));
      EXPECT_FALSE(box.IsRunningInRegion(limited, 1));
      EXPECT_EQ(box.GetRunsInRegion(free, 2), 1);
    }
  }
}

TEST_F(AdsAtPlay, UnderTheBanAnAdGetsNoRunsButIsChargedWhileItWindsDown) {
  TGameXml& game = Build();
  game.daysPerTurn = 1;
  game.ban_days_before_election = 10;
  game.today = game.electionDay - 5;
  ASSERT_FALSE(game.areAdsAllowed());
  TLeader& leader = *game.getPlayer(0)->leader;
  leader.funds = 1000000;
  AdBox& box = *game.getPlayer(0)->adBox;
  const int ad = airAd(game, 0, 0, -1, 1, 0, {0, 1});
  const int cost = box.GetRunningCost(ad);
  game.runAdCampaigns();
  EXPECT_EQ(box.GetRunsInRegion(ad, 0), 0);
  EXPECT_EQ(box.GetRunsInRegion(ad, 1), 0);
  // Switched off with a turn's delay: still on air, still paid for.
  EXPECT_EQ(box.GetStopCountdown(ad, 0), 1);
  EXPECT_EQ(leader.funds, 1000000 - cost);

  // Not enough money: not charged, not switched, told.
  leader.funds = cost - 1;
  game.runAdCampaigns();
  EXPECT_EQ(leader.funds, cost - 1);
  EXPECT_TRUE(anyLine(game.getPlayer(0)->turnSummary, "Could not run ad this turn"));
}

TEST_F(AdsAtPlay, AnAttackAdBackfiresOnlyBeforeItsFirstRun) {
  TGameXml& game = Build();
  game.daysPerTurn = 1;
  game.ban_days_before_election = -1;
  game.getPlayer(0)->leader->funds = 1000000;
  AdBox& box = *game.getPlayer(0)->adBox;
  const int sure = airAd(game, 0, 2, -1, 1, 100, {0, 1});
  game.runAdCampaigns();
  EXPECT_TRUE(box.HasBackfired(sure));
  EXPECT_TRUE(box.IsHalted(sure));
  EXPECT_EQ(box.GetAttackPowerBonus(sure), 0);
  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  EXPECT_EQ(game.todaysNews->GetStory(0)->GetHeadline(), "Dunmere Attack Ad Backfires!");
  EXPECT_TRUE(anyLine(game.getPlayer(3)->turnSummary, "Dunmere's attack ad has backfired."));
  // Halting waits for the turn's delay: this turn it still runs where it
  // is on air.
  EXPECT_EQ(box.GetRunsInRegion(sure, 0), 1);
  EXPECT_EQ(box.GetRunsInRegion(sure, 1), 1);

  // An ad that has run rolls no more: a backfire chance of 100 does nothing.
  TGameXml& again = Build();
  again.daysPerTurn = 1;
  again.ban_days_before_election = -1;
  again.getPlayer(0)->leader->funds = 1000000;
  AdBox& other = *again.getPlayer(0)->adBox;
  const int ran = airAd(again, 0, 2, -1, 0, 100, {0});
  other.AddRunInRegion(ran, 2);
  again.runAdCampaigns();
  EXPECT_FALSE(other.HasBackfired(ran));
  EXPECT_EQ(again.todaysNews->GetCount(), 0);
}

TEST_F(AdsAtPlay, ProductionIsChargedOnceAndTheFinishedAdAnnounced) {
  TGameXml& game = Build();
  game.currency_symbol = "$";
  TLeader& leader = *game.getPlayer(0)->leader;
  leader.funds = 100000;
  AdBox& box = *game.getPlayer(0)->adBox;
  box.CreateAd(2, 0, "Spot", 12500, 3, 100, 1, 0, 1.0, 1, 0, 0, -1, false, 0, 0);
  box.SetFocus(0, 5);
  const std::string about = "Gillan/" + game.getIssueNameOrRandom(5) + ".";
  TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
  for (int day = 0; day < 20 && !anyLine(game.getPlayer(0)->turnSummary, "Ad completed on "); ++day) game.produceAds();
  EXPECT_EQ(leader.funds, 100000 - 12500);
  EXPECT_EQ(game.getPlayer(0)->turnSummary[0], "Started ad production, cost $ 12,500.");
  EXPECT_TRUE(anyLine(game.getPlayer(0)->turnSummary, "Ad completed on " + about));
  EXPECT_TRUE(anyLine(game.getPlayer(1)->turnSummary, "Dunmere completed an ad on " + about));
  EXPECT_FALSE(anyLine(game.getPlayer(0)->turnSummary, "Dunmere completed"));
  EXPECT_EQ(box.GetDaysToMake(0), 0);
}

TEST_F(AdsAtPlay, PacAdsByChanceOfPopulationAndStanding) {
  TGameXml& game = Build();
  game.daysPerTurn = 7;
  game.pac = 1;
  for (int i = 1; i < game.getNumPlayers(); ++i) game.getPlayer(i)->outOfRace = true;
  game.getNation()->description->population = 300000000;
  game.getPlayer(0)->leader->establishedLevel = 4;
  // 15 x 4 - 30 = 30 percent a turn, 30 / 7 = 4.29 a day: a draw of 428
  // succeeds, 429 fails.
  {
    auto source = std::make_unique<TScriptedRandom>(std::vector<int>{429});
    TScriptedRandom* draws = source.get();
    TScopedRandom scripted(std::move(source));
    game.runPacAds(true);
    EXPECT_EQ(draws->Drawn(), 1);
  }
  EXPECT_EQ(game.getPlayer(0)->turnSummary.Count(), 0);
  {
    std::vector<int> draws(400, 0);
    draws[0] = 428;
    TScopedRandom scripted(draws);
    game.runPacAds(true);
  }
  EXPECT_TRUE(anyLine(game.getPlayer(0)->turnSummary, "A PAC ran highly successful ads"));
  EXPECT_TRUE(anyLine(game.getPlayer(2)->turnSummary, "A PAC ran highly successful ads"));

  // No committee, or nobody to reach: no draw at all.
  for (const auto& [pac, population] : {std::pair{0, 300000000.0}, std::pair{1, 0.0}}) {
    game.pac = pac;
    game.getNation()->description->population = population;
    auto source = std::make_unique<TScriptedRandom>(std::vector<int>{0});
    TScriptedRandom* draws = source.get();
    TScopedRandom scripted(std::move(source));
    game.runPacAds(true);
    EXPECT_EQ(draws->Drawn(), 0) << pac << " " << population;
  }
}

namespace {

// An ad about the target that has run before (no backfire roll), on air at
// once in the given regions, in a game with a nation of 2,000,000 people
// (North 1,000,000, South 600,000, East 400,000).
int ranAd(TGameXml& game, int target, const std::vector<int>& regions) {
  game.daysPerTurn = 1;
  game.ban_days_before_election = -1;
  game.getNation()->description->population = 2000000;
  game.getPlayer(0)->leader->funds = 1000000;
  const int ad = airAd(game, 0, target, -1, 0, 0, regions);
  game.getPlayer(0)->adBox->AddRunInRegion(ad, game.getNumRegions());
  return ad;
}

}  // namespace

// An attack ad sours the target on its maker with a chance of the share of
// the nation it reached; a positive ad never does.
TEST_F(AdsAtPlay, TheReachOfAnAttackAdIsTheChanceOfAFallingOut) {
  struct Case {
    int target;
    std::vector<int> regions;
    int draw;  // every draw of the run
    int loss;
  };
  const Case cases[] = {
      {2, {0}, 4999, 1},     // North: 1,000,000 of 2,000,000, 50 %
      {2, {0}, 5000, 0},
      {2, {0, 1}, 7999, 1},  // North and South: 80 %
      {2, {0, 1}, 8000, 0},
      {2, {2}, 1999, 1},     // East: 20 %
      {2, {2}, 2000, 0},
      {0, {0, 1, 2}, 0, 0},  // about himself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "regions " << c.regions.size() << " draw " << c.draw);
    TGameXml& game = Build();
    TLeader& maker = *game.getPlayer(0)->leader;
    TLeader& aimedAt = *game.getPlayer(2)->leader;
    game.setRelationBothWays(&maker, &aimedAt, 50);
    ranAd(game, c.target, c.regions);
    const int ownLevel = maker.relations->GetRelationLevel(0);
    TScopedRandom scripted(std::vector<int>{c.draw});
    game.runAdCampaigns();
    EXPECT_EQ(maker.relations->GetRelationLevel(0), ownLevel);
    EXPECT_EQ(maker.relations->GetRelationLevel(2), 50 - c.loss);
    EXPECT_EQ(aimedAt.relations->GetRelationLevel(0), 50 - c.loss);
  }
}

// Before its first run an attack ad that does not backfire (chance b) may
// still make the news about its target (chance 2 x b).
TEST_F(AdsAtPlay, AnAttackAdThatDoesNotBackfireMayStillBeControversial) {
  struct Case {
    int backfire;
    int draw;
    bool backfired;
    bool controversial;
  };
  const Case cases[] = {
      {10, 999, true, false},    // 10 %: backfires
      {10, 1000, false, true},   // 20 %: controversial
      {10, 1999, false, true},
      {10, 2000, false, false},
      {30, 5999, false, true},
      {0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.backfire << " " << c.draw);
    TGameXml& game = Build();
    game.daysPerTurn = 1;
    game.ban_days_before_election = -1;
    game.getPlayer(0)->leader->funds = 1000000;
    const int ad = airAd(game, 0, 2, -1, 1, c.backfire, {1});
    TScopedRandom scripted(std::vector<int>{c.draw});
    game.runAdCampaigns();
    AdBox& box = *game.getPlayer(0)->adBox;
    EXPECT_EQ(box.HasBackfired(ad) != 0, c.backfired);
    EXPECT_EQ(box.IsHalted(ad) != 0, c.backfired);
    ASSERT_EQ(game.todaysNews->GetCount(), c.backfired || c.controversial ? 1 : 0);
    if (c.controversial) {
      const TNewsStory& story = *game.todaysNews->GetStory(0);
      EXPECT_EQ(story.headline, "Dunmere Releases Controversial Attack Ad On Gillan");
      EXPECT_EQ(story.whoAbout, 2);
      EXPECT_EQ(story.issueFocus, 5);
      EXPECT_EQ(story.profile, 3);
      EXPECT_EQ(story.spin, 0);
      EXPECT_EQ(story.kind, 0);
    }
  }
}

// Free credits spent past their grant: the ad is taken off them from the
// last region backwards until the credits left are 0 or more. The run uses
// each region's share of the nation, and the ad's share on credits counts
// as used as well.
TEST_F(AdsAtPlay, OverspentFreeCreditsSwitchRegionsOffFromTheLast) {
  struct Case {
    const char* credits;
    std::vector<bool> onAir;  // North, South, East after the run
    bool told;
  };
  // Used: 0.5 + 0.3 + 0.2 logged by the run, plus the share still on
  // credits (1.0, 0.8 after East, 0.5 after South).
  const Case cases[] = {
      {"2.0", {true, true, true}, false},
      {"1.8", {true, true, false}, true},   // 1.8 - 1.8 = 0: stop
      {"1.5", {true, false, false}, true},  // -0.3 after East, 0 after South
      {"0.1", {false, false, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.credits);
    TGameXml& game = Build();
    TPlayer& player = *game.getPlayer(0);
    auto table = std::make_unique<TStringList>();
    for (const char* line : {"Spot0", "@num_credits", c.credits}) table->Add(line);
    player.adBox = std::make_unique<AdBox>(game.getNumRegions() + 1, 5, 1000, 1, std::move(table), &game);
    const int ad = ranAd(game, 0, {});
    AdBox& box = *player.adBox;
    ASSERT_EQ(box.GetName(ad), "Spot0");
    for (int r = 0; r < game.getNumRegions(); ++r) {
      box.ScheduleRegion(ad, r, 1);
      box.SetUsesFreeCreditsInRegion(ad, r, true);
    }
    player.turnSummary.Clear();
    TScopedRandom seeded(std::make_unique<TSeededRandom>(7));
    game.runAdCampaigns();
    for (int r = 0; r < game.getNumRegions(); ++r) EXPECT_EQ(box.IsRunningInRegion(ad, r), c.onAir[r]) << r;
    int told = 0;
    for (int i = 0; i < player.turnSummary.Count(); ++i)
      told += player.turnSummary[i] ==
              "Some ad campaigns running in some regions have been turned off due to lack of free credits.";
    EXPECT_EQ(told, c.told ? 1 : 0);
  }
}
