/*
 * Cleans line lists in place by dropping blank and "//" lines and trimming, and builds the
 * scenario list from a catalogue file plus the folders found on disk. Each TStringList form just
 * passes its list on to the TStrings form.
 */
#include "shared/text_lists.h"

#include "platform/forms/list_box.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

void removeBlankAndCommentLinesOfStrings(TStrings& strings) {
  // Walks from the end so that a deletion never shifts a line not yet visited.
  for (int i = strings.Count() - 1; i >= 0; --i) {
    const std::string text = TrimLeft(strings.Get(i));
    if (text.empty() || text.rfind("//", 0) == 0) strings.Delete(i);
  }
}

void removeBlankAndCommentLines(TStringList& lines) { removeBlankAndCommentLinesOfStrings(lines); }

void trimStrings(TStrings& strings) {
  for (int i = strings.Count() - 1; i >= 0; --i) strings.Put(i, Trim(strings.Get(i)));
}

void trimLines(TStringList& lines) { trimStrings(lines); }

void cleanStrings(TStrings& strings) {
  removeBlankAndCommentLinesOfStrings(strings);
  trimStrings(strings);
}

void cleanTextLines(TStringList& lines) { cleanStrings(lines); }

std::string popFirstLine(TStrings& lines) {
  std::string first = lines.Get(0);
  lines.Delete(0);
  return first;
}

int indexOfStringAfter(std::string_view text, const TStrings& strings, int start) {
  for (int i = start < 0 ? 0 : start + 1; i < strings.Count(); ++i)
    if (strings.Get(i) == text) return i;
  return -1;
}

void loadScenarioList(TStrings& strings, const std::string& listFileName) {
  strings.Clear();
  strings.LoadFromFile(listFileName);
  // Cleaning comes first, so a line like " foo/ " is trimmed and its slash is then the last
  // character, removed below.
  cleanStrings(strings);
  for (int i = 0; i < strings.Count(); ++i) {
    const std::string& line = strings.Get(i);
    // A final "/" is dropped so catalogue entries are compared with the disk's folder names
    // without it.
    if (!line.empty() && line.back() == '/') strings.Put(i, line.substr(0, line.size() - 1));
  }
  // Other folders follow; the look-up ignores case, so a catalogue entry
  // spelt with other capitals than on disk is not listed twice.
  for (const std::string& folder : ListFolder(GetCurrentDir() + "/scenarios", TListKind::Folders))
    if (strings.IndexOf(folder) < 0) strings.Add(folder);
}

bool listBoxHasSelection(const TListBox& listBox) {
  for (int i = 0; i < listBox.Items->Count(); ++i)
    if (listBox.Selected(i)) return true;
  return false;
}
