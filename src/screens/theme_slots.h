// What the campaign theme screen does with one slot: a new focus and target
// chosen for it, and the texts of its line.
#pragma once

#include <string>

class Theme;

// Results of the focus chooser that mean the player backed out.
constexpr int kFocusChooserCancelled = -1;
constexpr int kFocusChooserCancelledToo = -2;
constexpr int kThemeBarMaximum = 3;

enum class TThemeSlotChange { Cancelled, Changed, Refused };

// The focus and target chosen for a slot. A focus already held by another
// slot is refused and the slot keeps both its focus and its target: a new
// target on the old focus would aim a theme the player never chose.
TThemeSlotChange changeThemeSlot(Theme& theme, int slot, int focus, int target);

// "<issue> / [Attacking ]<target's last name>", or the prompt when empty.
std::string themeSlotLine(const std::string& issueName, bool attacking, const std::string& targetLastName,
                          bool used);
std::string themeBonusText(const Theme& theme, int slot);
