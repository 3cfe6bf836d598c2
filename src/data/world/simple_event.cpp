/*
 * Keeps a headline list for one issue, with index-checked reads and deletions. It saves the
 * issue's id, the headline count and each headline, and on load finds the issue again by that id
 * in the nation's issues.
 */
#include "data/world/simple_event.h"

#include "shared/saved_state.h"

namespace {
// An event has a few headlines; more is a broken text.
constexpr int kMaxLoadedHeadlines = 10000;
}  // namespace

std::string TSSimpleEvent::GetText(int index) const {
  return index >= 0 && index < headlines.Count() ? headlines[index] : std::string();
}

void TSSimpleEvent::DeleteText(int index) {
  if (index >= 0 && index < headlines.Count()) headlines.Delete(index);
}

void TSSimpleEvent::Save(TStrings& list) const {
  TLineWriter w(list);
  // An event with no issue saves an empty id.
  w.Text(issue ? issue->id : std::string());
  w.Int(headlines.Count());
  for (int i = 0; i < headlines.Count(); ++i) w.Text(headlines[i]);
}

int TSSimpleEvent::Load(const TStrings& list, int index, const TIssueLookup& nationIssues) {
  TLineReader r(list, index);
  Load(r, nationIssues);
  return r.Position();
}

void TSSimpleEvent::Load(TLineReader& r, const TIssueLookup& nationIssues) {
  const std::string issueId = r.Text();
  issue = lookupIssue(nationIssues, issueId);
  // Cleared first, so a load replaces the headlines rather than adding to them.
  headlines.Clear();
  // The count is capped at kMaxLoadedHeadlines.
  const int n = r.Count(kMaxLoadedHeadlines);
  for (int i = 0; i < n; ++i) headlines.Add(r.Text());
}
