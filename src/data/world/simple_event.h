// A simple issue event: news headlines attached to one issue of the nation.
// Each use takes a headline away.
#pragma once

#include <string>

#include "data/world/issue.h"
#include "platform/rtl/strings.h"

class TLineReader;

class TSSimpleEvent {
 public:
  // Returns the new headline's index.
  int AddText(const std::string& text) { return headlines.Add(text); }
  // Empty outside 0..count-1.
  std::string GetText(int index) const;
  // Ignored outside 0..count-1.
  void DeleteText(int index);
  int GetTextCount() const { return headlines.Count(); }

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, const TIssueLookup& nationIssues);
  void Load(TLineReader& reader, const TIssueLookup& nationIssues);

  // One of the nation's issue slots; not owned.
  TIssue* issue = nullptr;
  TStringList headlines;
};
