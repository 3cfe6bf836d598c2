/*
 * Tests FootSoldiersBox, a region's group of foot soldiers, and RegionInfo, which holds such boxes
 * alongside a campaign command. Morale is clamped to five levels, a recruit arrives once daily
 * progress set by momentum reaches five, tasks alternate between campaigning and fundraising, and
 * a box holds at most five soldiers counting the recruit under way. Save and Load round-trip a
 * region without drawing random numbers and refuse counts beyond the slots.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/world/money_scale.h"
#include "data/regions/region_info.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::TakeReports;

// A new box has morale 0, which reads Medium; it needs five progress at one CP a day, and
// recruitDays is 5.
TEST(FootSoldiersBox, ANewBoxIsEmptyAndCalm) {
  FootSoldiersBox box;
  EXPECT_EQ(box.GetMoraleText(0), "Medium");
  EXPECT_EQ(box.GetCount(), 0);
  EXPECT_FALSE(box.IsRecruiting());
  EXPECT_EQ(box.GetRecruitProgressNeeded(), 5);
  EXPECT_EQ(box.GetRecruitCPPerDay(), 1);
  EXPECT_EQ(box.recruitDays, 5);
  EXPECT_TRUE(box.CanAddFootSoldier());
}

TEST(FootSoldiersBox, MoraleStaysWithinVeryLowAndVeryHigh) {
  struct Row {
    int morale, offset;
    const char* text;
  } rows[] = {{0, 3, "Very High"}, {1, -5, "Very Low"}, {-1, 0, "Low"}, {0, 1, "High"}, {2, -2, "Medium"}};
  for (const Row& row : rows) {
    FootSoldiersBox box;
    box.morale = row.morale;
    EXPECT_EQ(box.GetMoraleText(row.offset), row.text) << row.morale << " " << row.offset;
  }
  FootSoldiersBox box;
  // Raising and lowering stop at 2 and -2, and so does the level for a far-out offset.
  for (int i = 0; i < 3; ++i) box.RaiseMorale();
  EXPECT_EQ(box.morale, 2);
  for (int i = 0; i < 5; ++i) box.LowerMorale();
  EXPECT_EQ(box.morale, -2);
  EXPECT_EQ(box.GetMoraleLevel(-1000000), -2);
}

TEST(FootSoldiersBox, ARecruitArrivesOnTheFifthDayAtNoMomentum) {
  SetMoneyScale(70);
  FootSoldiersBox box;
  // ToggleRecruiting(true) counts the recruit at once and makes it a fundraiser when it arrives;
  // with false it arrives campaigning.
  EXPECT_TRUE(box.ToggleRecruiting(true));
  EXPECT_EQ(box.GetCountWithRecruit(), 1);
  // The scripted draw of 12 gives a strength of 12 % 5 + 1 = 3.
  TScopedRandom random({12});
  for (int day = 1; day < 5; ++day) EXPECT_FALSE(box.AdvanceRecruiting(0)) << day;
  EXPECT_TRUE(box.AdvanceRecruiting(0));
  EXPECT_FALSE(box.IsRecruiting());
  EXPECT_EQ(box.recruiting->level, 0);
  ASSERT_EQ(box.GetCount(), 1);
  EXPECT_EQ(box.GetTaskText(0), "Fundraising");
  EXPECT_TRUE(box.IsFundraising(0));
  EXPECT_EQ(box.footSoldiers[0]->strength, 12 % 5 + 1);
  // At money scale 70 the daily cost is 70; the scale is reset to 1 at the end.
  EXPECT_EQ(box.GetDailyCost(0), 70);
  EXPECT_EQ(box.GetDaysLeft(0), 30);
  EXPECT_FALSE(box.AdvanceRecruiting(0));
  EXPECT_EQ(box.GetCount(), 1);
  SetMoneyScale(1);
}

TEST(FootSoldiersBox, OnlyALevelReachedTodayRecruits) {
  FootSoldiersBox box;
  // As with crusaders, a level set directly with no progress reaching it recruits nobody.
  box.recruiting->level = 1;
  EXPECT_FALSE(box.AdvanceRecruiting(3));
  EXPECT_EQ(box.GetCount(), 0);
}

// Progress a day: power x 0.5 + 1, rounded half up toward zero, at least 1.
TEST(FootSoldiersBox, RecruitingSpeedFollowsMomentum) {
  struct Row {
    int power, step, days;
  } rows[] = {{0, 1, 5}, {1, 2, 3}, {4, 3, 2}, {5, 4, 2}, {8, 5, 1}, {20, 11, 1}, {-1, 1, 5}, {-9, 1, 5}};
  for (const Row& row : rows) {
    FootSoldiersBox box;
    box.ToggleRecruiting(false);
    int days = 1;
    while (!box.AdvanceRecruiting(row.power) && days < 10) ++days;
    EXPECT_EQ(box.recruiting->progressPerStep, row.step) << row.power;
    EXPECT_EQ(days, row.days) << row.power;
    EXPECT_EQ(box.GetTaskText(0), "Campaigning");
  }
}

TEST(FootSoldiersBox, TasksCycleAndSoldiersLeave) {
  FootSoldiersBox box;
  for (int i = 0; i < 3; ++i) box.AddFootSoldier(false);
  box.CycleTask(1);
  EXPECT_EQ(box.GetTaskText(1), "Fundraising");
  box.CycleTask(1);
  EXPECT_EQ(box.GetTaskText(1), "Campaigning");
  // Task 4 is outside the known tasks.
  box.footSoldiers[2]->task = 4;
  EXPECT_EQ(box.GetTaskText(2), "None");
  box.SetFocus(0, 7);
  box.SetTargetPlayer(0, 2);
  // DecrementDaysLeft returns the new count, 30 - 1 = 29.
  EXPECT_EQ(box.DecrementDaysLeft(0), 29);
  EXPECT_EQ(box.GetFocus(0), 7);
  EXPECT_EQ(box.GetTargetPlayer(0), 2);
  // Removing index 1 returns the two soldiers left, and the former index 2, with task 4, now sits
  // at index 1. The third RemoveLastFootSoldier finds the box empty.
  EXPECT_EQ(box.RemoveFootSoldier(1), 2);
  EXPECT_EQ(box.GetTaskText(1), "None");
  box.RemoveLastFootSoldier();
  box.RemoveLastFootSoldier();
  box.RemoveLastFootSoldier();
  EXPECT_EQ(box.GetCount(), 0);
}

TEST(FootSoldiersBox, ARegionHoldsAtMostFiveAndBadIndicesAreReported) {
  FootSoldiersBox box;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(box.AddFootSoldier(false));
  EXPECT_TRUE(box.CanAddFootSoldier());
  box.ToggleRecruiting(false);
  EXPECT_TRUE(box.AddFootSoldier(false));  // an endorsement brings the fifth
  EXPECT_FALSE(box.CanAddFootSoldier());
  // With all five places taken, the fifth day's advance adds no one and the count stays at 5.
  for (int day = 0; day < 4; ++day) box.AdvanceRecruiting(0);
  EXPECT_FALSE(box.AdvanceRecruiting(0));
  EXPECT_EQ(box.GetCount(), 5);
  EXPECT_FALSE(box.AddFootSoldier(true));
  EXPECT_EQ(box.GetCount(), 5);

  TakeReports();
  // Indices 5, -1 and 9 each report once, and the failed removal returns the unchanged count of 5.
  EXPECT_EQ(box.GetDaysLeft(5), 0);
  box.CycleTask(-1);
  EXPECT_EQ(box.RemoveFootSoldier(9), 5);
  EXPECT_EQ(TakeReports().size(), 3u);
}

TEST(RegionInfo, FootSoldiersAreKeptPerRegion) {
  RegionInfo first, second;
  EXPECT_EQ(first.campaignCommand->levelCount, 4);
  EXPECT_EQ(first.campaignCommand->levelNames.Count(), 5);
  EXPECT_EQ(first.campaignCommand->levelNames[2], "War-room");
  EXPECT_EQ(first.campaignCommand->thresholds.Count(), 4);
  EXPECT_EQ(first.campaignCommand->levelValues[3], "3");
  EXPECT_EQ(first.footSoldierBoxes[1], nullptr);
  first.GetFootSoldiersBox()->ToggleRecruiting(false);
  // Momentum 8 gives a step of 5, so the recruit started in first arrives in one day, while second
  // has nothing to advance.
  EXPECT_TRUE(first.AdvanceRecruiting(8));
  EXPECT_FALSE(second.AdvanceRecruiting(8));
  EXPECT_EQ(first.GetFootSoldierCount(), 1);
  EXPECT_EQ(second.GetFootSoldierCount(), 0);
}

TEST(RegionInfo, SaveAndLoadRestoreSoldiersMoraleRecruitingAndTheFlag) {
  RegionInfo info;
  FootSoldiersBox& box = *info.GetFootSoldiersBox();
  box.AddFootSoldier(true);
  box.AddFootSoldier(false);
  box.SetFocus(1, 9);
  box.LowerMorale();
  box.ToggleRecruiting(true);
  box.AdvanceRecruiting(2);
  // recruitDays is not kept in the text: the loaded box has 5 although 8 was set, and the texts
  // still match.
  box.recruitDays = 8;
  info.campaignCommand->Toggle();

  TStringList lines;
  info.Save(lines);
  // The command's 26 lines, three "0", the box count "1", then the box.
  ASSERT_EQ(lines[26], "0");
  ASSERT_EQ(lines[29], "1");
  lines.Add("next");

  // A reference to the scripted source is kept before ownership moves into TScopedRandom, so the
  // draws can be counted after Load.
  auto source = std::make_unique<TScriptedRandom>(std::vector<int>{3});
  TScriptedRandom& draws = *source;
  TScopedRandom random(std::move(source));
  RegionInfo loaded;
  EXPECT_EQ(loaded.Load(lines, 0), lines.Count() - 1);
  // Loading draws no random numbers.
  EXPECT_EQ(draws.Drawn(), 0);
  TStringList again;
  loaded.Save(again);
  again.Add("next");
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
  const FootSoldiersBox& back = *loaded.GetFootSoldiersBox();
  EXPECT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetTaskText(0), "Fundraising");
  EXPECT_EQ(back.GetFocus(1), 9);
  EXPECT_EQ(back.morale, -1);
  EXPECT_TRUE(back.IsRecruiting());
  EXPECT_EQ(back.GetRecruitProgress(), 2);
  EXPECT_TRUE(back.autoFundraise);
  EXPECT_EQ(back.recruitDays, 5);
  EXPECT_EQ(loaded.campaignCommand->active, 1);
}

// Each reader, given where its lines start, returns the line after its last.
TEST(FootSoldiersBox, ReadersReturnTheLineAfterTheirLast) {
  FootSoldiersBox box;
  box.AddFootSoldier(true);
  box.RaiseMorale();
  TStringList lines;
  lines.Add("before");
  box.Save(lines);
  // The lines are the one before, the box's count line, a seven-line soldier, then fifteen and two
  // more lines.
  ASSERT_EQ(lines.Count(), 1 + 1 + 7 + 15 + 2);
  lines.Add("after");
  FootSoldiersBox loaded;
  EXPECT_EQ(loaded.Load(lines, 1), lines.Count() - 1);
  EXPECT_EQ(loaded.GetTaskText(0), "Fundraising");
  EXPECT_EQ(loaded.morale, 1);
  auto soldier = FootSoldier::FootSoldierForLoading();
  EXPECT_EQ(soldier->Load(lines, 2), 9);
  EXPECT_EQ(soldier->task, 1);
}

TEST(RegionInfo, LoadRefusesBoxCountsAndSoldierCountsBeyondTheSlots) {
  RegionInfo info;
  for (int i = 0; i < 5; ++i) info.GetFootSoldiersBox()->AddFootSoldier(false);
  TStringList lines;
  info.Save(lines);
  struct Row {
    int line;
    const char* text;
  } rows[] = {{29, "0"}, {29, "5"}, {30, "6"}, {lines.Count() - 2, "3"}};
  for (const Row& row : rows) {
    TStringList bad;
    bad.Assign(lines);
    bad.Put(row.line, row.text);
    RegionInfo target;
    EXPECT_THROW(target.Load(bad, 0), ESavedStateError) << row.line;
    // Each refusal leaves the region with no soldiers.
    EXPECT_EQ(target.GetFootSoldierCount(), 0);
  }
}
