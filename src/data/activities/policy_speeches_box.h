// Which issues a candidate may still give a policy speech on (one speech per
// issue until his nomination or a scenario event replenishes them), whether a
// research insight goes into the speech being scheduled, and a daily counter
// per focus slot.
#pragma once

#include "platform/rtl/strings.h"
#include "shared/quib_int_array.h"

class TLineReader;
class TLineWriter;

class PolicySpeechesBox {
 public:
  static constexpr int kFocusSlots = 22;
  // Focus slots below this are attributes, not issues.
  static constexpr int kFirstIssue = 4;
  static constexpr int kStartCounter = 14;

  PolicySpeechesBox();

  void ResetAvailability();
  void IncrementCounters();
  void SetInsightInUse(bool value) { insightInUse = value; }
  bool IsInsightInUse() const { return insightInUse; }
  bool IsAvailable(int focus) const;
  void SetAvailable(int focus, int value);
  bool AnyIssueAvailable() const;
  // The highest available issue slot, -1 when none.
  int GetLastAvailableIssue() const;

  void Save(TStrings& list) const;
  void Write(TLineWriter& writer) const;
  // Returns the line after the last; a malformed text raises ESavedStateError
  // and leaves the box as it was.
  int Load(const TStrings& list, int first);
  void Read(TLineReader& reader);

  QUIBintArray speechCounters;
  QUIBintArray available;
  bool insightInUse = false;
};
