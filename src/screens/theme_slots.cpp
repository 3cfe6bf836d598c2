/*
 * Applies a focus and target chosen for one theme slot to a Theme, and builds the slot's line and
 * bonus texts for the screen.
 */
#include "screens/theme_slots.h"

#include "data/activities/theme.h"

TThemeSlotChange changeThemeSlot(Theme& theme, int slot, int focus, int target) {
  if (focus == kFocusChooserCancelled || focus == kFocusChooserCancelledToo) return TThemeSlotChange::Cancelled;
  // A slot that keeps its focus only changes its target; a new focus must first be accepted by
  // SetSlotIssue.
  if (theme.GetSlotIssue(slot) != focus && !theme.SetSlotIssue(focus, slot)) return TThemeSlotChange::Refused;
  theme.SetSlotWho(target, slot);
  return TThemeSlotChange::Changed;
}

std::string themeSlotLine(const std::string& issueName, bool attacking, const std::string& targetLastName,
                          bool used) {
  if (!used) return "< Select an issue. >";
  return issueName + " / " + (attacking ? "Attacking " : "") + targetLastName;
}

std::string themeBonusText(const Theme& theme, int slot) { return "+" + std::to_string(theme.GetIssuePower(slot, true)); }
