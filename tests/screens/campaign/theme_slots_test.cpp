#include "screens/campaign/theme_slots.h"

#include <gtest/gtest.h>

#include "data/activities/theme.h"

// The theme refuses a focus another slot holds; the target is set anyway.
TEST(ThemeSlots, AChosenFocusTakenElsewhereIsRefusedButTheTargetIsSet) {
  Theme theme;
  changeThemeSlot(theme, 0, 5, 2);
  changeThemeSlot(theme, 1, 7, 3);
  struct Case {
    int row, target;
    int issue1, who1;  // slot 1 afterwards
  };
  for (const Case& c : {Case{5, 4, 7, 4},     // slot 0's focus: refused, target taken
                        Case{7, 1, 7, 1},     // its own focus again: retargeted
                        Case{-1, 0, 7, 0},    // no row: the target alone
                        Case{9, 2, 9, 2}}) {  // a free focus: both
    changeThemeSlot(theme, 1, c.row, c.target);
    EXPECT_EQ(theme.GetSlotIssue(1), c.issue1) << c.row;
    EXPECT_EQ(theme.GetSlotWho(1), c.who1) << c.row;
    EXPECT_EQ(theme.GetSlotIssue(0), 5);
  }
  // The focus slot 1 left is free for another slot.
  EXPECT_FALSE(theme.IsThemeIssue(7));
  changeThemeSlot(theme, 2, 7, 1);
  EXPECT_EQ(theme.GetSlotIssue(2), 7);
}

TEST(ThemeSlots, LineAndBonusTexts) {
  EXPECT_EQ(themeSlotLine("Taxes", false, "Hale", false), "< Select an issue. >");
  EXPECT_EQ(themeSlotLine("Taxes", false, "Hale", true), "Taxes / Hale");
  EXPECT_EQ(themeSlotLine("Taxes", true, "Hale", true), "Taxes / Attacking Hale");
  Theme theme;
  changeThemeSlot(theme, 0, 5, 0);
  theme.issuePower.setValue(5, 2);
  EXPECT_EQ(themeBonusText(theme, 0), "+" + std::to_string(theme.GetIssuePower(0, true)));
}
