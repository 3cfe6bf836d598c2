// Dates in words, messages and questions to the player, sounds and web
// pages.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

class TComponent;

// Weekday 1 (Sunday) .. 7 (Saturday); any other value leaves it out.
std::string longDateText(int weekday, TDateTime date, bool english, bool german);
void showMessageBox(const std::string& text, TComponent* owner);
// The OK box with its window's top at the given screen position.
void showMessageBoxAt(const std::string& text, TComponent* owner, int top);
// True only for Yes (6).
bool askYesNo(const std::string& text, TComponent* owner);
// Flags: 0 synchronous, 1 in the background, 9 looping in the background.
void playSound(const std::string& path, unsigned flags, bool soundOn);
// The desktop's opener gets the address as one argument; nothing is
// reported when it cannot.
void openUrlInBrowser(const std::string& url);
