/*
 * Turns a focus-chooser result into slot changes, and builds a slot's line and bonus texts.
 */
#include "screens/campaign/theme_slots.h"

#include "data/activities/theme.h"

void changeThemeSlot(Theme& theme, int slot, int row, int target) {
  // A row of -1 leaves the issue alone, while the target is set either way.
  if (row >= 0) theme.SetSlotIssue(row, slot);
  theme.SetSlotWho(target, slot);
}

std::string themeSlotLine(const std::string& issueName, bool attacking, const std::string& targetLastName,
                          bool used) {
  if (!used) return "< Select an issue. >";
  return issueName + " / " + (attacking ? "Attacking " : "") + targetLastName;
}

std::string themeBonusText(const Theme& theme, int slot) {
  std::string text(1, '+');
  // Example: an issue power of 2 gives "+2".
  return text += std::to_string(theme.GetIssuePower(slot, true));
}
