// A candidate's opposition and issue research: every subject researched or
// found, in the order of starting. One research runs at a time: the first
// breakthrough being researched and not paused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/activities/breakthrough.h"
#include "platform/rtl/strings.h"
#include "shared/quib_int_array.h"

class TLineReader;
class TLineWriter;

class Research {
 public:
  static constexpr int kFocusSlots = 22;
  // More findings than a saved text may hold.
  static constexpr int kMaxLoadedBreakthroughs = 100000;

  Research();

  static int GetMaxProgress() { return Breakthrough::kMaxProgress; }
  static int GetIssueProgressStep() { return 5; }
  static int GetAttributeProgressStep() { return 1; }
  // Per cent, for the target's attribute value.
  static int GetAttributeProgressChance(int value) { return 80 - 10 * value; }

  void StartResearch(int subject, int target);
  bool IsResearching() const;
  int GetRate() const { return rate; }

  // The research under way. Without one these report; the subject is then
  // 0, the target -1, the index -1 and the others change nothing.
  Breakthrough* findBreakthroughBeingResearched() const;
  int findNumBreakthroughBeingResearched() const;
  int GetCurrentSubject() const;
  int GetCurrentTarget() const;
  // 0 when nothing is researched.
  int GetCurrentProgress() const;
  void PauseCurrent();
  void AddProgress(int n);
  void CompleteCurrent();

  // One day of research; true when it found its breakthrough (reported in
  // the lines). The attribute value slows opposition research.
  bool DoDailyResearch(TStrings& report, int attributeValue);

  // Found and not in use; the target counts for attribute subjects only.
  int CountInsights(int subject, int target) const;
  int CountScandals() const;
  // The first found breakthrough with exactly that subject and target, or -1.
  int FindInsight(int subject, int target) const;
  void DeleteInsight(int subject, int target);
  // An index outside the list is ignored.
  void DeleteBreakthrough(int i);
  // Found at once: its damage is drawn.
  void AddFoundBreakthrough(int subject, int target);
  void MarkInsightInUse(int subject);
  void UnmarkInsightInUse(int subject);
  // Scandals only.
  void ToggleLeak(int i, int where);

  // Per breakthrough index. A bad index is reported and gives false, 0 or -1.
  int GetCount() const { return static_cast<int>(breakthroughs.size()); }
  bool IsScandal(int i) const;
  bool IsBeingResearched(int i) const;
  bool IsPaused(int i) const;
  int GetSubject(int i) const;
  int GetTarget(int i) const;
  bool IsInUse(int i) const;
  int GetUsedWhere(int i) const;
  int GetDamage(int i) const;
  std::string getScandalDamageString(int i) const;

  // Candidate k left the game: findings about him go, later numbers shift.
  void RemovePlayer(int k);

  void Save(TStrings& list) const;
  void Write(TLineWriter& writer) const;
  // Returns the line after the last; a malformed text raises ESavedStateError
  // and leaves the research as it was.
  int Load(const TStrings& list, int first);
  void Read(TLineReader& reader);

  std::vector<std::unique_ptr<Breakthrough>> breakthroughs;
  QUIBintArray focusTable;
  int reserved1 = 0;
  int reserved2 = 0;
  int researchedPlayer = -1;
  QUIBintArray progressTable;
  int rate = 1;

 private:
  Breakthrough* current() const;
  void setInsightsInUse(int subject, bool inUse);
};
