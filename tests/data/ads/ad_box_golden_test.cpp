#include <gtest/gtest.h>

#include <string>

#include "data/ad_box.h"
#include "data/ad_campaign.h"
#include "data/fake_game.h"
#include "data/saved_state_golden.h"
#include "shared/saved_state.h"

namespace {

using golden::ExpectSameLines;
using golden::Framed;

// An attack ad on the air in region 0 of a one-region game (two cells: the
// region and the nation). Array blocks: cell count, the cells, minimum,
// maximum and the two clamping flags.
const std::string kAdBox =
    // one ad
    "1\n"
    // successful, highly successful, focus, target, budget, days to make, total days, power
    "1\n0\n6\n1\n5000\n0\n3\n7\n"
    // reserved 100, chance of success, universal, cost coefficient
    "100\n80\n0\n1.25\n"
    // base power, backfire chance, attack bonus, turns to start, to cancel, max turns, level, reserved 0, insight
    "4\n15\n2\n1\n2\n-1\n2\n0\n1\n"
    // on air, runs, start countdown, stop countdown
    "2\n1\n0\n0\n1\n1\n1\n"
    "2\n3\n0\n0\n0\n0\n0\n"
    "2\n0\n0\n0\n0\n0\n0\n"
    "2\n2\n0\n0\n0\n0\n0\n"
    // production begun, halted, regional factor, divisor, life counter
    "1\n0\n5\n1000\n27\n"
    // name, ad type, quality, free-credit cells
    "attack_tv\n3\n2\n"
    "2\n1\n0\n0\n0\n0\n0\n"
    // production paid, backfired, power bonus
    "1\n0\n3\n"
    // the box: cell count, regional factor, divisor, regionalism
    "2\n5\n1000\n1\n"
    // no free-credit table; a log of one use (name, amount)
    "-1\n"
    "2\nattack_tv\n1500\n";

TEST(AdBoxGolden, AHandWrittenBoxReadsAndWritesBackLineForLine) {
  TFakeGame game;
  const TStringList lines = Framed(kAdBox);
  auto box = AdBox::AdBoxForLoading(&game);
  ASSERT_EQ(box->Load(lines, 1), lines.Count() - 1);

  ASSERT_EQ(box->GetCount(), 1);
  const AdCampaign& ad = *box->GetAd(0);
  EXPECT_EQ(ad.focus, 6);
  EXPECT_EQ(ad.targetPlayer, 1);
  EXPECT_EQ(ad.productionBudget, 5000);
  EXPECT_EQ(ad.totalDaysToMake, 3);
  EXPECT_EQ(ad.power, 7);
  EXPECT_DOUBLE_EQ(ad.costCoefficient, 1.25);
  EXPECT_EQ(ad.maxTurnsCanRun, -1);
  EXPECT_EQ(ad.usesInsight, 1);
  EXPECT_TRUE(box->IsRunningInRegion(0, 0));
  EXPECT_FALSE(box->IsRunningInRegion(0, 1));
  EXPECT_EQ(ad.runs.getValue(0), 3);
  EXPECT_EQ(ad.stopCountdown.getValue(0), 2);
  EXPECT_EQ(ad.freeCredits.getValue(0), 1);
  EXPECT_EQ(ad.lifeCounter, 27);
  EXPECT_EQ(ad.name, "attack_tv");
  EXPECT_EQ(ad.adType, 3);
  EXPECT_EQ(ad.quality, 2);
  EXPECT_EQ(ad.powerBonus, 3);
  EXPECT_EQ(box->GetRegionalism(), 1);
  EXPECT_EQ(box->GetFreeCreditTable(), nullptr);
  ASSERT_NE(box->GetFreeCreditLog(), nullptr);
  EXPECT_EQ(box->GetFreeCreditLog()->Get(1), "1500");

  TStringList written;
  box->Save(written);
  ExpectSameLines(written, kAdBox);
}

}  // namespace
