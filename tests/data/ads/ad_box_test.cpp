/*
 * Checks AdBox and its AdCampaign entries against a TFakeGame holding a money coefficient and
 * three region populations. The box has four cells: the three regions and a nation cell. Each ad
 * keeps per-cell onAir, startCountdown and stopCountdown values, which ScheduleRegion sets and
 * AdvanceRegionSchedules steps. The running cost is priced from the populations of the on-air
 * regions. The tests also drive production with scripted draws, free credits from a name table and
 * a usage log, the saved lines with their refusal of malformed text, and the list errors for bad
 * indices.
 */
#include "data/ads/ad_box.h"

#include <gtest/gtest.h>

#include <limits>

#include "fake_game.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::TakeReports;

namespace {

struct AdFixture : ::testing::Test {
  AdFixture() {
    // The populations total 20000 + 12345 + 5000 = 37345 people, the total the free-credit shares
    // are taken from.
    game.moneyCoefficient = 100;
    game.populations = {20000, 12345, 5000};
  }
  // An ad made with the given delays, produced, in a box of three regions.
  AdCampaign& ad(int turnsToStart, int turnsToCancel) {
    // Each call appends a fresh ad to the same box and returns the newest, so the rows do not
    // share state.
    box.CreateAd(0, 0, "tv", 1000, 0, 50, 2, 0, 1.0, 3, turnsToStart, turnsToCancel, -1, false, 10, 2);
    return *box.GetAd(box.GetCount() - 1);
  }
  TFakeGame game;
  AdBox box{4, 5, 1000, 0, nullptr, &game};
};

}  // namespace

// Each row: delays, the starting (on, start, stop) of region 0, the command,
// then (on, start, stop) after it and after one and two countdown steps.
TEST_F(AdFixture, ScheduleStateMachine) {
  struct State {
    int on, start, stop;
    bool operator==(const State&) const = default;
  };
  struct Row {
    const char* what;
    int turnsToStart, turnsToCancel;
    State before;
    int command;
    State after, step1, step2;
  } rows[] = {
      {"on at once", 0, 1, {0, 0, 0}, 1, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {"on after two turns", 2, 1, {0, 0, 0}, 1, {0, 2, 0}, {0, 1, 0}, {1, 0, 0}},
      {"on while starting", 2, 1, {0, 1, 0}, 1, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}},
      {"on while on", 2, 1, {1, 0, 0}, 1, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {"on while a fresh stop waits", 2, 2, {1, 0, 2}, 1, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {"on while a stop counts down", 2, 3, {1, 0, 1}, 1, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {"off at once", 1, 0, {1, 0, 0}, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"off after a turn", 1, 1, {1, 0, 0}, 0, {1, 0, 1}, {0, 0, 0}, {0, 0, 0}},
      {"off while off", 1, 1, {0, 0, 0}, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"off while a fresh start waits", 3, 1, {0, 3, 0}, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      // Switched off mid-countdown: it must not come on air later.
      {"off while a start counts down", 3, 1, {0, 2, 0}, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"off while stopping", 1, 3, {1, 0, 2}, 0, {1, 0, 2}, {1, 0, 1}, {0, 0, 0}},
  };
  // Region 0's state is set directly, then the command and two steps are checked. With no delay, a
  // command acts at once; otherwise it sets its countdown, which applies the command on reaching
  // 0. Switching on cancels a pending stop, switching off cancels a pending start, and repeating a
  // command already pending or in effect changes nothing.
  for (const auto& row : rows) {
    AdCampaign& a = ad(row.turnsToStart, row.turnsToCancel);
    a.onAir.setValue(0, row.before.on);
    a.startCountdown.setValue(0, row.before.start);
    a.stopCountdown.setValue(0, row.before.stop);
    auto state = [&] { return State{a.onAir.getValue(0), a.startCountdown.getValue(0), a.stopCountdown.getValue(0)}; };
    a.ScheduleRegion(0, row.command);
    EXPECT_TRUE(state() == row.after) << row.what;
    a.AdvanceRegionSchedules();
    EXPECT_TRUE(state() == row.step1) << row.what;
    a.AdvanceRegionSchedules();
    EXPECT_TRUE(state() == row.step2) << row.what;
  }
}

TEST_F(AdFixture, SwitchedOffMidCountdownIsNeverChargedOnAir) {
  AdCampaign& a = ad(3, 1);
  a.ScheduleRegion(0, 1);
  a.AdvanceRegionSchedules();
  a.ScheduleRegion(0, 0);
  // The start was cancelled at 2, so four more steps never put the ad on air and it costs nothing.
  for (int i = 0; i < 4; ++i) a.AdvanceRegionSchedules();
  EXPECT_EQ(a.GetRunningCost(), 0);
  EXPECT_EQ(a.GetRegionStatusText(0), "Not running");
}

TEST_F(AdFixture, StatusTextsAndHalting) {
  AdCampaign& a = ad(2, 1);
  a.ScheduleRegion(1, 1);
  // The status shows the start countdown; after two steps the ad runs.
  EXPECT_EQ(box.GetRegionStatusText(0, 1), "Starting (2)");
  box.AdvanceRegionSchedules(nullptr);
  EXPECT_EQ(box.GetRegionStatusText(0, 1), "Starting (1)");
  box.AdvanceRegionSchedules(nullptr);
  EXPECT_EQ(box.GetRegionStatusText(0, 1), "Running");
  EXPECT_EQ(box.CountAdsRunningInRegion(1), 1);
  // Halting starts the stop countdown, one turn here, and the halted ad no longer counts as
  // running in that region. Unhalting afterwards returns 0.
  EXPECT_EQ(box.SetHalted(0, 1), 4);
  EXPECT_EQ(box.GetRegionStatusText(0, 1), "Stopping (1)");
  EXPECT_EQ(box.CountAdsRunningInRegion(1), 0);  // halted ads do not count
  box.AdvanceRegionSchedules(nullptr);
  EXPECT_EQ(box.GetRegionStatusText(0, 1), "Not running");
  EXPECT_EQ(box.SetHalted(0, 0), 0);
}

TEST_F(AdFixture, CostFormulas) {
  struct Row {
    double moneyCoefficient, costCoefficient;
    std::vector<int> onAir, free;
    double perPerson;
    int running;
  } rows[] = {
      {100, 1.0, {1, 0, 0}, {0, 0, 0}, 0.035, 700},
      {100, 2.0, {1, 1, 0}, {0, 0, 0}, 0.07, 2264},
      {100, 1.0, {1, 1, 1}, {0, 1, 0}, 0.035, 875},  // free-credit regions cost nothing
      {1, 1.0, {0, 0, 0}, {0, 0, 0}, 0.00035, 0},
  };
  for (const auto& row : rows) {
    game.moneyCoefficient = row.moneyCoefficient;
    AdCampaign& a = ad(0, 0);
    a.costCoefficient = row.costCoefficient;
    for (int r = 0; r < 3; ++r) {
      a.onAir.setValue(r, row.onAir[r]);
      a.freeCredits.setValue(r, row.free[r]);
    }
    a.onAir.setValue(3, 1);  // the nation's cell is never summed
    // The rows fit 0.00035 x moneyCoefficient x costCoefficient per person. The cost is summed
    // over on-air regions without free credits: 20000 x 0.035 = 700; 0.07 x 32345 = 2264.15, read
    // as 2264; and 700 + 175 = 875.
    EXPECT_NEAR(a.GetCostPerPerson(), row.perPerson, 1e-12);
    EXPECT_EQ(a.GetRunningCost(), row.running);
  }
  // 12345 x 0.035 = 432.075 gives 432.
  EXPECT_EQ(box.GetRegionRunningCost(0, 1), 432);
  EXPECT_EQ(box.GetRegionRunningCost(0, 0), 700);
  // A save's factor at its ends prices the region past an int (3.5 x 20,000
  // x 100,000,000 / 1000): held at the int's ends, never wrapped.
  for (const int sign : {1, -1}) {
    box.GetAd(0)->regionalFactor = sign * kSavedNumber;
    EXPECT_EQ(box.GetRegionRunningCost(0, 0), sign * std::numeric_limits<int>::max());
  }
}

// A saved regional factor at the saved numbers' ends prices one region far
// past an int: the cost is held at the int's ends, not wrapped.
TEST_F(AdFixture, ARegionsCostPastAnIntIsHeldAtItsEnds) {
  // The held values are the int's maximum and its negation.
  for (const auto& [factor, held] : {std::pair{100000000, 2147483647}, std::pair{-100000000, -2147483647}}) {
    AdBox wide{4, factor, 1000, 0, nullptr, &game};
    wide.CreateAd(0, 0, "tv", 1000, 0, 50, 2, 0, 1.0, 3, 0, 0, -1, false, 10, 2);
    EXPECT_EQ(wide.GetRegionRunningCost(0, 0), held) << factor;
    // Even region 2, with 5000 people, is priced far past an int.
    EXPECT_EQ(wide.GetRegionRunningCost(0, 2), held) << factor;
  }
}

TEST_F(AdFixture, ProductionWithScriptedChances) {
  TStringList summary;
  // One-day production: the 95% draw fails, three more days, then succeeds
  // (highly successful on the second draw).
  box.CreateAd(1, 1, "tv", 1000, 1, 50, 2, 0, 1.0, 3, 0, 0, -1, false, 10, 2);
  {
    // 9600 is not below 9500, so the 95 % draw fails and production is delayed to 3 days.
    TScopedRandom script({9600});
    box.AdvanceProduction(&summary);
  }
  EXPECT_EQ(box.GetDaysToMake(0), 3);
  EXPECT_EQ(LinesOf(summary), std::vector<std::string>{"Ad production delayed."});
  EXPECT_TRUE(box.IsMakingAd());
  EXPECT_EQ(box.getNumAdMaking(), 0);
  box.AgeAds();
  // An ad still in production does not age.
  EXPECT_EQ(box.GetAd(0)->lifeCounter, 30);  // no ageing in production
  {
    TScopedRandom script({0, 4999});
    box.AdvanceProduction(&summary);
    box.AdvanceProduction(&summary);
    box.AdvanceProduction(&summary);
  }
  EXPECT_EQ(box.IsSuccessful(0), 1);
  EXPECT_EQ(box.IsHighlySuccessful(0), 1);
  // Success alone leaves the power at 0; UpdatePowers sets it.
  EXPECT_EQ(box.GetPower(0), 0);  // until the powers are updated
  EXPECT_EQ(box.UpdatePowers(), 1);
  EXPECT_EQ(box.GetPower(0), 3 + 1 + 2 + 1);
  box.AgeAds();
  // Ageing a finished ad takes 3 from its life counter.
  EXPECT_EQ(box.GetAd(0)->lifeCounter, 27);

  EXPECT_FALSE(box.IsMakingAd());
  TakeReports();
  // With nothing in production, getNumAdMaking returns -1 and files one report.
  EXPECT_EQ(box.getNumAdMaking(), -1);
  ASSERT_EQ(TakeReports().size(), 1u);

  box.SetSuccessful(0, 0);  // backfired
  box.UpdatePowers();
  // Once marked unsuccessful, the ad's power drops to 0 at the next update.
  EXPECT_EQ(box.GetPower(0), 0);
}

TEST_F(AdFixture, FreeCreditsToTheirEnd) {
  // The table is looked up by name, and the value after the next "@num_credits" line is that
  // name's credits. So "tv" has 2.5, and "radio", with no such line after it, has none.
  auto table = std::make_unique<TStringList>(TStringList{"tv", "note", "@num_credits", "2.5", "radio"});
  AdBox withTable(4, 5, 1000, 1, std::move(table), &game);
  EXPECT_EQ(box.GetFreeCreditsLeft("tv"), 0);  // no table
  EXPECT_EQ(withTable.GetFreeCreditsLeft("print"), 0);
  EXPECT_EQ(withTable.GetFreeCreditsLeft("radio"), 0);  // no credits line after it
  EXPECT_DOUBLE_EQ(withTable.GetFreeCreditsLeft("tv"), 2.5);
  withTable.RecordFreeCreditsUsed("tv", 1.0);
  // Usage is logged by name, even for a name without credits.
  withTable.RecordFreeCreditsUsed("radio", 7.0);
  EXPECT_DOUBLE_EQ(withTable.GetFreeCreditsUsed("tv"), 1.0);
  withTable.CreateAd(0, 0, "tv", 0, 0, 0, 0, 0, 1, 1, 0, 0, -1, false, 0, 0);
  withTable.SetUsesFreeCreditsInRegion(0, 2, true);  // 5000 of 37345 people
  // Credits left are 2.5, minus the 1 used, minus region 2's share (5000 of 37345 people) for the
  // ad using free credits there.
  EXPECT_NEAR(withTable.GetFreeCreditsLeft("tv"), 1.5 - 5000.0 / 37345, 1e-12);
  withTable.RecordFreeCreditsUsed("tv", 1.5 - 5000.0 / 37345 + 0.000004);
  // A remainder of -0.000004 reads as 0, but -0.500004 is returned as it is.
  EXPECT_EQ(withTable.GetFreeCreditsLeft("tv"), 0);  // a speck below 0 is 0
  withTable.RecordFreeCreditsUsed("tv", 0.5);
  EXPECT_NEAR(withTable.GetFreeCreditsLeft("tv"), -0.500004, 1e-9);
}

TEST_F(AdFixture, SavedTextRoundTrips) {
  AdCampaign& a = ad(2, 1);
  a.costCoefficient = 1.25;
  a.ScheduleRegion(1, 1);
  a.freeCredits.setValue(2, 1);
  a.name = "tv spot";
  box.RecordFreeCreditsUsed("tv spot", 0.25);
  TStringList lines;
  box.Save(lines);

  auto back = AdBox::AdBoxForLoading(&game);
  // The free-credit table is not saved. The reloaded log holds the 0.25 recorded plus region 2's
  // share, 5000/37345, for the ad using credits there.
  EXPECT_EQ(back->Load(lines, 0), lines.Count());
  TStringList again;
  back->Save(again);
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
  EXPECT_EQ(back->GetStartCountdown(0, 1), 2);
  EXPECT_EQ(back->GetName(0), "tv spot");
  EXPECT_EQ(back->GetFreeCreditTable(), nullptr);
  EXPECT_DOUBLE_EQ(back->GetFreeCreditsUsed("tv spot"), 0.25 + 5000.0 / 37345);
}

TEST_F(AdFixture, MalformedSavedTextIsRefusedAndLeavesTheBox) {
  ad(2, 1);
  TStringList lines;
  box.Save(lines);
  const int adLines = lines.Count() - 6;  // the box's tail: 4 numbers, -1 table, 0 log

  auto cut = [&](int n) {
    TStringList l;
    for (int i = 0; i < n; ++i) l.Add(lines.Get(i));
    return l;
  };
  TStringList mismatched = lines;
  mismatched.Put(adLines, "3");  // the box says 3 cells, its ad has 4
  TStringList zeroDivisor = lines;
  zeroDivisor.Put(adLines + 2, "0");
  // Four texts are each refused and leave the box empty: a cut inside the ad, a cut before the
  // box's table line, a cell count that disagrees with the ad's, and a zero divisor.
  for (const TStringList& bad : {cut(5), cut(adLines + 4), mismatched, zeroDivisor}) {
    auto b = AdBox::AdBoxForLoading(&game);
    EXPECT_THROW(b->Load(bad, 0), ESavedStateError);
    EXPECT_EQ(b->GetCount(), 0);
  }
}

TEST_F(AdFixture, BadAdIndexRaisesTheListError) {
  // GetFocus and RemoveAd throw EListError on a bad index, while GetAd returns null.
  EXPECT_THROW(box.GetFocus(0), EListError);
  EXPECT_THROW(box.RemoveAd(-1), EListError);
  EXPECT_EQ(box.GetAd(0), nullptr);
}
