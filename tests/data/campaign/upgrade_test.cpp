/*
 * Tests one upgrade track. Toggle switches it on with the threshold from the current level's entry
 * and a step of one. Advance adds the step while the track is on; at the threshold it gains one
 * level, clears progress and takes that level's value, then stops or goes on as continueAfterLevel
 * and the top level allow. Save writes every field and list, Load reads them back and ends past
 * the last line, and malformed text throws before any field changes.
 */
#include "data/campaign/upgrade.h"

#include <gtest/gtest.h>

#include "data/regions/region_info.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::TakeReports;

namespace {

// A one-level upgrade as the recruiting owner makes it.
Upgrade oneLevel(const char* threshold) {
  // One threshold entry and one level value; the load test refuses a saved level of 2 for this
  // upgrade.
  Upgrade u;
  u.thresholds.Add(threshold);
  u.levelValues.Add("0");
  return u;
}

// The largest progress and step a text may hold still add up within an int.
TEST(Upgrade, ProgressAtTheLoadedBoundsAdvancesWithoutOverflow) {
  Upgrade u = oneLevel("5");
  // Saving and loading runs these values through Load's range checks. Progress kMaxProgress - 1
  // plus a step of kMaxProgress crosses the threshold and levels up once, with progress back to 0.
  u.progress = Upgrade::kMaxProgress - 1;
  u.threshold = Upgrade::kMaxProgress;
  u.progressPerStep = Upgrade::kMaxProgress;
  u.active = 1;
  TStringList saved;
  u.Save(saved);
  Upgrade loaded;
  loaded.Load(saved, 0);
  EXPECT_TRUE(loaded.Advance());
  EXPECT_EQ(loaded.level, 1);
  EXPECT_EQ(loaded.progress, 0);
}

}  // namespace

TEST(Upgrade, ToggleSetsThresholdAndStepAndKeepsProgressWhenSwitchedOff) {
  Upgrade u = oneLevel("5");
  u.progressPerStep = 4;
  // The threshold 5 comes from the first entry, and the step is reset to 1 over the 4 set before.
  EXPECT_TRUE(u.Toggle());
  EXPECT_EQ(u.active, 1);
  EXPECT_EQ(u.threshold, 5);
  EXPECT_EQ(u.progressPerStep, 1);
  u.Advance();
  u.Advance();
  // Two steps of one leave progress 2, which switching off keeps.
  EXPECT_FALSE(u.Toggle());
  EXPECT_EQ(u.active, 0);
  EXPECT_EQ(u.progress, 2);
  EXPECT_EQ(u.level, 0);
}

TEST(Upgrade, CampaignCommandAtItsTopLevelStaysOff) {
  RegionInfo info;
  Upgrade& command = *info.campaignCommand;
  command.level = 4;
  // Level 4 is the top of the campaign command, whose level names end with "Headquarters" at index
  // 4, so the command cannot be switched on there. At level 3 it can, with threshold 3.
  EXPECT_FALSE(command.Toggle());
  EXPECT_EQ(command.active, 0);
  EXPECT_FALSE(command.IsBelowTopLevel());
  command.level = 3;
  EXPECT_TRUE(command.Toggle());
  EXPECT_EQ(command.threshold, 3);
}

TEST(Upgrade, AdvanceDoesNothingWhileInactive) {
  Upgrade u = oneLevel("5");
  // While the track is off, a step adds nothing.
  EXPECT_FALSE(u.Advance());
  EXPECT_EQ(u.progress, 0);
  EXPECT_EQ(u.level, 0);
}

// The worked example: threshold 5, two a step, the third step levels up.
TEST(Upgrade, RecruitingExampleLevelsUpOnTheThirdStepAndStops) {
  Upgrade u = oneLevel("5");
  u.Toggle();
  u.progressPerStep = 2;
  EXPECT_FALSE(u.Advance());
  EXPECT_FALSE(u.Advance());
  EXPECT_EQ(u.progress, 4);
  EXPECT_TRUE(u.Advance());
  EXPECT_EQ(u.level, 1);
  // The excess is not kept: 4 + 2 = 6 passes 5, and progress becomes 0.
  EXPECT_EQ(u.progress, 0);
  // The one-level upgrade is now at its top, so it switches off even though continueAfterLevel is
  // 1.
  EXPECT_EQ(u.active, 0);
  EXPECT_EQ(u.continueAfterLevel, 1);
  EXPECT_FALSE(u.Advance());
}

TEST(Upgrade, AJumpPastTheThresholdGainsExactlyOneLevel) {
  RegionInfo info;
  Upgrade& command = *info.campaignCommand;
  command.Toggle();
  command.progressPerStep = 20;
  EXPECT_TRUE(command.Advance());
  EXPECT_EQ(command.level, 1);
  // A step of 20 still gains one level, with progress back to 0. The command stays on and the next
  // step gains level 2. levelValue follows its level's entry: 0 at level 1, 1 at level 2.
  EXPECT_EQ(command.progress, 0);
  EXPECT_EQ(command.levelValue, 0);
  EXPECT_EQ(command.active, 1);
  EXPECT_TRUE(command.Advance());
  EXPECT_EQ(command.level, 2);
  EXPECT_EQ(command.levelValue, 1);
}

TEST(Upgrade, StopsAfterEachLevelWhenItMayNotContinue) {
  RegionInfo info;
  Upgrade& command = *info.campaignCommand;
  command.continueAfterLevel = 0;
  command.Toggle();
  command.progressPerStep = 3;
  EXPECT_TRUE(command.Advance());
  // With continueAfterLevel 0, the level gained by a step of 3 switches the command off.
  EXPECT_EQ(command.active, 0);
  EXPECT_EQ(command.level, 1);
}

// Entry k of the thresholds is the step from level k: after the first level
// the second entry holds.
TEST(Upgrade, NextThresholdIsTheNextStepsOwnEntry) {
  Upgrade u;
  u.levelCount = 3;
  for (const char* t : {"2", "5", "7"}) u.thresholds.Add(t);
  for (const char* v : {"10", "20", "30"}) u.levelValues.Add(v);
  u.Toggle();
  EXPECT_EQ(u.threshold, 2);
  u.Advance();
  // Two steps of one reach threshold 2. Progress restarts at 0, so four steps fail and the fifth
  // reaches 5, while levelValue takes the first and then the second value, 10 and 20.
  EXPECT_TRUE(u.Advance());
  EXPECT_EQ(u.threshold, 5);
  EXPECT_EQ(u.levelValue, 10);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(u.Advance());
  EXPECT_TRUE(u.Advance());
  EXPECT_EQ(u.threshold, 7);
  EXPECT_EQ(u.levelValue, 20);
}

TEST(Upgrade, AMissingListEntryIsReportedNotRead) {
  Upgrade u;
  TakeReports();
  EXPECT_TRUE(u.Toggle());
  // With no thresholds entry, Toggle files one report and uses a threshold of 10.
  EXPECT_EQ(u.threshold, 10);
  EXPECT_EQ(TakeReports().size(), 1u);
}

TEST(Upgrade, SaveAndLoadRestoreEveryFieldAndEndPastTheLastValue) {
  RegionInfo info;
  Upgrade& u = *info.campaignCommand;
  u.level = 2;
  u.levelValue = 1;
  u.progress = 1;
  u.active = 1;
  u.reserved1 = 7;
  u.reserved2 = 8;
  TStringList lines;
  lines.Add("before");
  u.Save(lines);
  // One leading line plus the 26 that Save writes for the campaign command.
  EXPECT_EQ(lines.Count(), 1 + 10 + 6 + 5 + 5);
  lines.Add("after");

  auto loaded = Upgrade::UpgradeForLoading();
  EXPECT_EQ(loaded->Load(lines, 1), lines.Count() - 1);
  TStringList again;
  again.Add("before");
  loaded->Save(again);
  again.Add("after");
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
  EXPECT_EQ(loaded->levelNames[4], "Headquarters");
}

TEST(Upgrade, MalformedTextIsRefusedAndLeavesTheUpgradeAsItWas) {
  Upgrade u = oneLevel("5");
  TStringList good;
  u.Save(good);
  struct Row {
    int line;
    const char* text;
  } rows[] = {{1, "2"} /* level above the level count */,
              {10, "101"},
              {12, "x"},
              {4, ""},
              // Progress, threshold and step beyond what a day's step may add.
              {3, "2147483647"},
              {4, "-1"},
              {5, "2147483647"},
              {5, "-5"},
              // A threshold entry becomes the threshold when the upgrade is
              // switched on: the threshold's own range.
              {12, "-1"}};
  for (const Row& row : rows) {
    TStringList bad;
    bad.Assign(good);
    bad.Put(row.line, row.text);
    Upgrade target;
    // Setting progress first shows that a refused load leaves it at 3 and adds no thresholds.
    target.progress = 3;
    EXPECT_THROW(target.Load(bad, 0), ESavedStateError) << row.line;
    EXPECT_EQ(target.progress, 3);
    EXPECT_EQ(target.thresholds.Count(), 0);
  }
}
