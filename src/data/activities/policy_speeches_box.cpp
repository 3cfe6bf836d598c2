/*
 * Implements PolicySpeechesBox with two kFocusSlots-sized integer arrays, one counter and one
 * availability value per focus slot, plus the insight flag. Write saves the counters, then
 * availability, then the flag. Read parses all three into locals before replacing the members, so
 * a failed read keeps the old state.
 */
#include "data/activities/policy_speeches_box.h"

#include "data/int_array_block.h"
#include "shared/saved_state.h"

// Counters start at kStartCounter, and every slot starts available, attribute slots included.
PolicySpeechesBox::PolicySpeechesBox() : speechCounters(kFocusSlots), available(kFocusSlots) {
  speechCounters.setAllValues(kStartCounter);
  available.setAllValues(1);
}

void PolicySpeechesBox::ResetAvailability() { available.setAllValues(1); }

// Adds 1 to every slot's counter, attribute slots included.
void PolicySpeechesBox::IncrementCounters() { speechCounters.incrementAllValues(1); }

// Any nonzero stored value counts as available.
bool PolicySpeechesBox::IsAvailable(int focus) const { return available.getValue(focus) != 0; }

void PolicySpeechesBox::SetAvailable(int focus, int value) { available.setValue(focus, value); }

bool PolicySpeechesBox::AnyIssueAvailable() const { return GetLastAvailableIssue() != -1; }

// Scans from slot 21 down to kFirstIssue, so attribute slots 0 .. 3 never count. For example, with
// only slots 6 and 9 available it returns 9.
int PolicySpeechesBox::GetLastAvailableIssue() const {
  for (int focus = kFocusSlots - 1; focus >= kFirstIssue; --focus)
    if (IsAvailable(focus)) return focus;
  return -1;
}

void PolicySpeechesBox::Save(TStrings& list) const {
  TLineWriter w(list);
  Write(w);
}

void PolicySpeechesBox::Write(TLineWriter& w) const {
  speechCounters.save(w.Lines());
  available.save(w.Lines());
  w.Flag(insightInUse);
}

int PolicySpeechesBox::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Read(r);
  return r.Position();
}

void PolicySpeechesBox::Read(TLineReader& r) {
  // Each block must hold kFocusSlots values; the label names the block in an error.
  QUIBintArray counters = ReadIntArrayBlock(r, kFocusSlots, "speech counters");
  QUIBintArray open = ReadIntArrayBlock(r, kFocusSlots, "speech availability");
  insightInUse = r.Flag();
  speechCounters = std::move(counters);
  available = std::move(open);
}
