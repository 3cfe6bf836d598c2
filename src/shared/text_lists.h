// The scenario catalogue and the clean-up every plain-text data file gets.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/strings.h"

class TListBox;

// The catalogue's folders in the file's order (the first is the default),
// then every other sub-folder of "scenarios" under the current folder.
// Raises EFOpenError when the list file cannot be read (strings left empty).
void loadScenarioList(TStrings& strings, const std::string& listFileName);

// Drop lines that are empty after their leading blanks or start with "//".
void removeBlankAndCommentLines(TStringList& lines);
void removeBlankAndCommentLinesOfStrings(TStrings& strings);
// Trim every line (blank = any character up to the space).
void trimLines(TStringList& lines);
void trimStrings(TStrings& strings);
// Removal, then trimming.
void cleanTextLines(TStringList& lines);
void cleanStrings(TStrings& strings);
// Returns and deletes the first line; EListError on an empty list.
std::string popFirstLine(TStrings& lines);
// The first index after `start` whose line equals the text exactly; -1.
int indexOfStringAfter(std::string_view text, const TStrings& strings, int start);

// True when at least one item of the list box is selected, in either
// selection mode (a single-select box counts its selection as -1).
bool listBoxHasSelection(const TListBox& listBox);
