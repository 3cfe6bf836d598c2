/*
 * Checks Theme: three slots, each holding at most one focus and a who, plus four 22-cell tables of
 * per-focus state. Each day AdvanceSlot grows the points of slot-held focuses, and UpdateLevels
 * turns points into levels whose power comes from the three-cell levelPower table. The bool on the
 * level and power getters picks whether the number is a slot or a focus. Bad slots or focuses file
 * error reports. Load restores the tables with their bounds and refuses malformed text without
 * touching the theme.
 */
#include "data/activities/theme.h"

#include <gtest/gtest.h>

#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using kzt_test::TakeReports;

namespace {

void growDays(Theme& t, int days) {
  for (int d = 0; d < days; ++d) {
    // One day: every slot advances, then the levels are recomputed from the points.
    for (int slot = 0; slot < Theme::kSlots; ++slot) t.AdvanceSlot(slot);
    t.UpdateLevels();
  }
}

// A saved theme whose points of focus 6 are `points` and whose level of
// focus 9 is `level`, as another program version or a forged text may hold.
std::vector<std::string> savedWith(int points, int level) {
  Theme t;
  t.issuePoints.setValue(6, points);
  t.issueLevel.setValue(9, level);
  TStringList lines;
  t.Save(lines);
  return LinesOf(lines);
}

}  // namespace

TEST(Theme, NewThemeHasEmptySlots) {
  Theme t;
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_FALSE(t.IsSlotUsed(slot));
    EXPECT_EQ(t.GetSlotWho(slot), 0);
    // levelPower starts as 0, 1, 2, so a level's power equals the level.
    EXPECT_EQ(t.levelPower.getValue(slot), slot);
  }
  for (int focus = 0; focus < 22; ++focus) EXPECT_FALSE(t.IsThemeIssue(focus));
  EXPECT_TRUE(TakeReports().empty());
}

TEST(Theme, AFocusIsHeldByOneSlotAtMost) {
  Theme t;
  EXPECT_TRUE(t.SetSlotIssue(5, 0));
  // Focus 5 is held by slot 0, so slot 1 is refused. Moving slot 0 to 7 then frees focus 5.
  EXPECT_FALSE(t.SetSlotIssue(5, 1));
  EXPECT_FALSE(t.IsSlotUsed(1));
  EXPECT_TRUE(t.SetSlotIssue(7, 0));
  EXPECT_FALSE(t.IsThemeIssue(5));
  EXPECT_TRUE(t.IsThemeIssue(7));
  EXPECT_EQ(t.GetSlotIssue(0), 7);

  // A focus or slot outside the tables changes nothing.
  EXPECT_FALSE(t.SetSlotIssue(22, 1));
  EXPECT_FALSE(t.SetSlotIssue(-1, 0));
  EXPECT_FALSE(t.SetSlotIssue(8, 3));
  // Each refused call files one report.
  EXPECT_EQ(TakeReports().size(), 3u);
  EXPECT_EQ(t.GetSlotIssue(0), 7);
  EXPECT_TRUE(t.IsThemeIssue(7));
  EXPECT_FALSE(t.IsSlotUsed(1));
}

TEST(Theme, ThemesGrowToTheTopLevelInEightDays) {
  Theme t;
  t.SetSlotIssue(5, 0);
  t.SetSlotIssue(2, 2);
  // Points grow by one a day: 4 points reach level 1 and 8 reach level 2, where growth stops at 8
  // points.
  const int expectedLevel[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
  for (int day = 0; day < 10; ++day) {
    growDays(t, 1);
    EXPECT_EQ(t.GetIssueLevel(0, true), expectedLevel[day]) << "day " << day + 1;
    EXPECT_EQ(t.GetIssuePower(5, false), expectedLevel[day]);
    EXPECT_EQ(t.GetIssueLevel(2, false), expectedLevel[day]);
  }
  EXPECT_EQ(t.issuePoints.getValue(5), 8);
  // At the top level no progress is left, and the next power is the top one, 2.
  EXPECT_EQ(t.GetLevelProgress(0, true), 0);
  EXPECT_EQ(t.GetNextLevelPower(0, true), 2);
  EXPECT_EQ(t.GetIssueLevel(7, false), 0);  // no theme, no growth

  // Points and levels stay when the focus stops being a theme.
  t.SetSlotIssue(9, 0);
  growDays(t, 2);
  // Focus 5 keeps its 8 points and level 2. Focus 9 has 2 points, level 0 with progress 2, so slot
  // 0's next power is 1.
  EXPECT_EQ(t.GetIssuePower(5, false), 2);
  EXPECT_EQ(t.issuePoints.getValue(9), 2);
  EXPECT_EQ(t.GetLevelProgress(9, false), 2);
  EXPECT_EQ(t.GetNextLevelPower(0, true), 1);
  EXPECT_TRUE(TakeReports().empty());
}

TEST(Theme, RandomThemeIssueDrawsASlotThenAFocus) {
  Theme t;
  {
    TScopedRandom scripted({0, 13});  // slot 0 is empty: the focus is random(22)
    // The first draw picks slot 0, which is empty, so the second draw itself is the focus.
    EXPECT_EQ(t.GetRandomThemeIssue(), 13);
  }
  t.SetSlotIssue(5, 0);
  t.SetSlotIssue(8, 1);
  t.SetSlotIssue(11, 2);
  auto source = std::make_unique<TScriptedRandom>(std::vector<int>{4, 20});
  TScriptedRandom* draws = source.get();
  TScopedRandom scripted(std::move(source));
  EXPECT_EQ(t.GetRandomThemeIssue(), 8);   // 4 % 3 = slot 1
  EXPECT_EQ(t.GetRandomThemeIssue(), 11);  // 20 % 3 = slot 2
  // With the slots filled, each call takes one draw, used as raw % 3 for the slot.
  EXPECT_EQ(draws->Drawn(), 2);
}

TEST(Theme, TargetOfAFocus) {
  Theme t;
  t.SetSlotIssue(4, 1);
  t.SetSlotWho(3, 1);
  EXPECT_EQ(t.getWhoForIssue(4), 3);
  EXPECT_TRUE(TakeReports().empty());
  // Focus 6 is in no slot, so the result is 0 with one report.
  EXPECT_EQ(t.getWhoForIssue(6), 0);
  const auto reports = TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "error message");
  EXPECT_EQ(reports[0].caption, "Theme::getWhoForIssue");
}

TEST(Theme, LevelsPastTheTableTakeTheTopPower) {
  Theme t;
  // The text is 132 lines: three 8-line blocks of 3 cells, then four 27-line blocks of 22 cells.
  // 13 points give level 3, which is past the table, so the power is the top cell.
  EXPECT_EQ(t.Load(MakeLines(savedWith(13, 7)), 0), 3 * 8 + 4 * 27);
  t.UpdateLevels();
  EXPECT_EQ(t.GetIssueLevel(6, false), 3);
  EXPECT_EQ(t.GetIssuePower(6, false), 2);
  // Only the level warning, not an index error as well.
  auto reports = TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "issue level too high");
  EXPECT_EQ(reports[0].caption, "Theme::calcIssueLevel");

  Theme u;
  u.Load(MakeLines(savedWith(0, 7)), 0);
  // Level 7 is past the table and gets the top power 2, and a negative level gets the first cell
  // 0, both without a report.
  EXPECT_EQ(u.GetNextLevelPower(9, false), 2);
  u.issueLevel.setValue(9, -4);
  EXPECT_EQ(u.GetNextLevelPower(9, false), 0);
  EXPECT_TRUE(TakeReports().empty());
}

TEST(Theme, SavedLinesRoundTrip) {
  Theme t;
  t.SetSlotIssue(4, 0);
  t.SetSlotIssue(1, 2);
  t.SetSlotWho(2, 0);
  growDays(t, 5);
  TStringList lines;
  lines.Add("head");
  t.Save(lines);
  ASSERT_EQ(lines.Count(), 1 + 3 * 8 + 4 * 27);
  // The level-power block comes first: its cell count 3, then its first cell 0.
  EXPECT_EQ(lines[1], "3");  // the level-power block first
  EXPECT_EQ(lines[2], "0");

  Theme u;
  EXPECT_EQ(u.Load(lines, 1), lines.Count());
  EXPECT_EQ(u.GetSlotIssue(0), 4);
  EXPECT_EQ(u.GetSlotIssue(2), 1);
  EXPECT_FALSE(u.IsSlotUsed(1));
  EXPECT_EQ(u.GetSlotWho(0), 2);
  EXPECT_TRUE(u.IsThemeIssue(1));
  EXPECT_EQ(u.GetIssueLevel(4, false), 1);
  EXPECT_EQ(u.GetLevelProgress(4, false), 1);
  // The table's maximum, 18, comes back with the cells, so 40 is held at 18. The daily growth
  // stops at 8 on its own.
  u.issuePoints.setValue(4, 40);  // the bounds come back too
  EXPECT_EQ(u.issuePoints.getValue(4), 18);
  TStringList again;
  again.Add("head");
  t.Save(again);
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
}

TEST(Theme, MalformedTextIsRefusedAndLeavesTheTheme) {
  const std::vector<std::string> good = savedWith(0, 0);
  std::vector<std::string> shortPowers = good;  // a level table of 2 cells
  shortPowers.erase(shortPowers.begin() + 3);
  shortPowers[0] = "2";
  std::vector<std::string> farSlot = good;  // slot 1 holding focus 30
  farSlot[8 + 2] = "30";
  std::vector<std::string> shortFlags = good;  // 21 theme flags
  shortFlags.erase(shortFlags.begin() + 3 * 8 + 1);
  shortFlags[3 * 8] = "21";
  const std::vector<std::string> truncated(good.begin(), good.end() - 1);
  // A self-consistent level table of 2 cells is still refused, as are a slot past the focuses, 21
  // theme flags and a text cut short. Each case leaves slot 1 and the table sizes as they were.
  for (const auto& text : {shortPowers, farSlot, shortFlags, truncated}) {
    Theme t;
    t.SetSlotIssue(6, 1);
    EXPECT_THROW(t.Load(MakeLines(text), 0), ESavedStateError);
    EXPECT_EQ(t.GetSlotIssue(1), 6);
    EXPECT_EQ(t.levelPower.getNumCells(), 3);
    EXPECT_EQ(t.isTheme.getNumCells(), 22);
  }
}
