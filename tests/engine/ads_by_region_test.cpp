// Ads switched per map region (every region under one display name), and
// the ad ban's first day and reach.
#include <gtest/gtest.h>

#include "data/ads/ad_box.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "mini_game.h"

using AdsByRegion = MiniGame;

namespace {

// An ad made and ready; turnsToStart delays its going on air.
int makeAd(AdBox& box, const std::string& name, int turnsToStart) {
  box.CreateAd(-1, 0, name, 100, 0, 50, 1, 0, 1.0, 1, turnsToStart, 0, -1, false, 0, 0);
  return box.GetCount() - 1;
}

}  // namespace

TEST_F(AdsByRegion, RegionsSharingADisplayNameSwitchTogether) {
  TGameXml& game = Build();
  // East is shown on the map as part of North.
  game.getRegion(2)->description->displayName = "North";
  TStringList names;
  EXPECT_EQ(game.collectRegionsByDisplayName("North", &names), 2);
  EXPECT_EQ(kzt_test::LinesOf(names), (std::vector<std::string>{"North", "East"}));
  EXPECT_EQ(game.collectRegionsByDisplayName("North", nullptr), 0);

  AdBox& box = *game.getPlayer(0)->adBox;
  const int ad = makeAd(box, "Spot", 0);
  game.setAdInRegion(0, ad, 2, 1, false);
  EXPECT_TRUE(box.IsRunningInRegion(ad, 0));
  EXPECT_FALSE(box.IsRunningInRegion(ad, 1));
  EXPECT_TRUE(box.IsRunningInRegion(ad, 2));
  game.setAdInRegion(0, ad, 0, 0, false);
  EXPECT_FALSE(box.IsRunningInRegion(ad, 0));
  EXPECT_FALSE(box.IsRunningInRegion(ad, 2));
  // A bad region or ad changes nothing.
  game.setAdInRegion(0, ad, -1, 1, false);
  game.setAdInRegion(0, ad, 3, 1, false);
  game.setAdInRegion(0, 7, 0, 1, false);
  for (int r = 0; r <= 3; ++r) EXPECT_FALSE(box.IsRunningInRegion(ad, r)) << r;
}

// Regions are taken by their number: a name that differs only in case is
// another region, and the order of the nation's children does not matter.
TEST_F(AdsByRegion, OnlyTheRegionsOfThatNameByNumber) {
  TGameXml& game = Build();
  AdBox& box = *game.getPlayer(0)->adBox;
  const int ad = makeAd(box, "Spot", 0);
  const auto running = [&] {
    return std::vector<bool>{box.IsRunningInRegion(ad, 0), box.IsRunningInRegion(ad, 1), box.IsRunningInRegion(ad, 2)};
  };
  game.getRegion(1)->description->name = "NORTH";
  game.setAdInRegion(0, ad, 1, 1, false);
  EXPECT_EQ(running(), (std::vector<bool>{false, true, false}));
  game.setAdInRegion(0, ad, 1, 0, false);
  // Where a region sits below the nation does not change its number.
  std::swap(game.nation->children[0], game.nation->children[2]);
  game.setAdInRegion(0, ad, 2, 1, false);
  EXPECT_EQ(running(), (std::vector<bool>{false, false, true}));
  std::swap(game.nation->children[0], game.nation->children[2]);
}

TEST_F(AdsByRegion, SwitchingOffAWaitingAdStopsItAtOnce) {
  TGameXml& game = Build();
  AdBox& box = *game.getPlayer(0)->adBox;
  const int ad = makeAd(box, "Slow", 2);
  game.setAdInRegion(0, ad, 0, 1, true);
  EXPECT_FALSE(box.IsRunningInRegion(ad, 0));
  EXPECT_EQ(box.GetStartCountdown(ad, 0), 2);
  EXPECT_TRUE(box.UsesFreeCreditsInRegion(ad, 0));
  box.SetStopCountdown(ad, 0, 1);
  game.setAdInRegion(0, ad, 0, 0, false);
  EXPECT_EQ(box.GetStartCountdown(ad, 0), 0);
  EXPECT_EQ(box.GetStopCountdown(ad, 0), 0);
  EXPECT_FALSE(box.UsesFreeCreditsInRegion(ad, 0));
  // Switched on without the flag, the free-credit use stays as it was.
  box.SetUsesFreeCreditsInRegion(ad, 1, true);
  game.setAdInRegion(0, ad, 1, 1, false);
  EXPECT_TRUE(box.UsesFreeCreditsInRegion(ad, 1));
}

TEST_F(AdsByRegion, FreeCreditsOverspentAreNotUsed) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  auto table = std::make_unique<TStringList>();
  for (const char* line : {"Spot", "@num_credits", "1"}) table->Add(line);
  player.adBox = std::make_unique<AdBox>(game.getNumRegions() + 1, 5, 1000, 1, std::move(table), &game);
  AdBox& box = *player.adBox;
  const int ad = makeAd(box, "Spot", 0);
  game.setAdInRegion(0, ad, 0, 1, true);
  EXPECT_TRUE(box.UsesFreeCreditsInRegion(ad, 0));
  box.RecordFreeCreditsUsed("Spot", 2);
  ASSERT_LT(box.GetFreeCreditsLeft("Spot"), 0);
  game.setAdInRegion(0, ad, 0, 1, true);
  EXPECT_FALSE(box.UsesFreeCreditsInRegion(ad, 0));
  EXPECT_TRUE(box.IsRunningInRegion(ad, 0));
}

TEST_F(AdsByRegion, AdBan) {
  TGameXml& game = Build();
  struct Case {
    int ban;
    int daysToElection;
    bool startDay;
    bool allowed;
  };
  const Case cases[] = {
      {0, 1, false, true},   {0, 0, true, false},   {3, 4, false, true},  {3, 3, true, false},
      {3, 1, false, false},  {-1, 0, false, true},  {-1, 60, false, true},
  };
  for (const Case& c : cases) {
    game.ban_days_before_election = c.ban;
    game.today = game.electionDay - c.daysToElection;
    EXPECT_EQ(game.isAdBanStartDay(), c.startDay) << c.ban << " " << c.daysToElection;
    EXPECT_EQ(game.areAdsAllowed(), c.allowed) << c.ban << " " << c.daysToElection;
  }
  // Banned from the start: the notice comes on the first day only.
  game.ban_days_before_election = -2;
  for (int day = 0; day < 3; ++day) {
    game.today = game.startDate + day;
    EXPECT_EQ(game.isAdBanStartDay(), day == 0) << day;
    EXPECT_FALSE(game.areAdsAllowed()) << day;
  }
}
