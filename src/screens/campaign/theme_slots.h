// What the campaign theme screen does with one slot: a new focus and target
// chosen for it, and the texts of its line.
#pragma once

#include <string>

class Theme;

// Results of the focus chooser that mean the player backed out.
constexpr int kFocusChooserCancelled = -1;
constexpr int kFocusChooserCancelledToo = -2;
constexpr int kThemeBarMaximum = 3;

// The row (-1: none) and target chosen for a slot: the row becomes its
// focus unless another slot holds it already (the theme refuses it
// silently), and the target becomes its target either way.
void changeThemeSlot(Theme& theme, int slot, int row, int target);

// "<issue> / [Attacking ]<target's last name>", or the prompt when empty.
std::string themeSlotLine(const std::string& issueName, bool attacking, const std::string& targetLastName,
                          bool used);
std::string themeBonusText(const Theme& theme, int slot);
