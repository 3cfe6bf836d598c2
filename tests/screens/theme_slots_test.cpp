#include "screens/theme_slots.h"

#include <gtest/gtest.h>

#include "data/activities/theme.h"

TEST(ThemeSlots, ChangeRefusesDuplicateAndKeepsTarget) {
  Theme theme;
  EXPECT_EQ(changeThemeSlot(theme, 0, 5, 2), TThemeSlotChange::Changed);
  EXPECT_EQ(changeThemeSlot(theme, 1, 7, 3), TThemeSlotChange::Changed);

  // Focus 5 already drives slot 0: slot 1 keeps focus 7 and target 3.
  EXPECT_EQ(changeThemeSlot(theme, 1, 5, 4), TThemeSlotChange::Refused);
  EXPECT_EQ(theme.GetSlotIssue(1), 7);
  EXPECT_EQ(theme.GetSlotWho(1), 3);

  // The same focus again only retargets the slot.
  EXPECT_EQ(changeThemeSlot(theme, 1, 7, 4), TThemeSlotChange::Changed);
  EXPECT_EQ(theme.GetSlotWho(1), 4);

  // Both cancel results leave the slot alone.
  EXPECT_EQ(changeThemeSlot(theme, 1, -1, 1), TThemeSlotChange::Cancelled);
  EXPECT_EQ(changeThemeSlot(theme, 1, -2, 1), TThemeSlotChange::Cancelled);
  EXPECT_EQ(theme.GetSlotIssue(1), 7);
  EXPECT_EQ(theme.GetSlotWho(1), 4);

  // A moved focus frees the old one for another slot.
  EXPECT_EQ(changeThemeSlot(theme, 0, 9, 2), TThemeSlotChange::Changed);
  EXPECT_FALSE(theme.IsThemeIssue(5));
  EXPECT_EQ(changeThemeSlot(theme, 2, 5, 1), TThemeSlotChange::Changed);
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
