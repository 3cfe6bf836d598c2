// A candidate's campaign theme: three theme slots, each holding one focus
// slot and aimed at one candidate. A focus held by a theme gathers points day
// by day; every four points are a level, and the level lends power to what
// the candidate does on that focus.
#pragma once

#include "platform/rtl/strings.h"
#include "shared/quib_int_array.h"

class TLineReader;
class TLineWriter;

class Theme {
 public:
  static constexpr int kSlots = 3;
  static constexpr int kFocusSlots = 22;
  static constexpr int kPointsPerLevel = 4;
  // Daily growth stops here (the top level).
  static constexpr int kGrowthPoints = 8;
  static constexpr int kMaxPoints = 18;

  Theme();

  // Points / 4; a level past the table is reported and returned all the same.
  int calcIssueLevel(int focus);
  bool IsSlotUsed(int slot) const;
  bool IsThemeIssue(int focus) const;
  int GetSlotIssue(int slot) const;
  // False, nothing changed, when the focus is already a theme (or no focus
  // slot); otherwise the slot's old focus stops being a theme.
  bool SetSlotIssue(int focus, int slot);

  // x is a theme slot when bySlot, else a focus slot.
  int GetIssuePower(int x, bool bySlot) const;
  int GetIssueLevel(int x, bool bySlot) const;
  int GetNextLevelPower(int x, bool bySlot) const;
  int GetLevelProgress(int x, bool bySlot) const;

  // Daily growth: AdvanceSlot for the slots, then UpdateLevels.
  void AdvanceSlot(int slot);
  void UpdateLevels();
  // The focus of a random theme slot, a random focus when that slot is empty.
  int GetRandomThemeIssue() const;

  void SetSlotWho(int player, int slot);
  int GetSlotWho(int slot) const;
  // The target of the first slot holding the focus; reported and 0 when none.
  int getWhoForIssue(int focus) const;

  void Save(TStrings& list) const;
  void Write(TLineWriter& writer) const;
  // Returns the line after the last; a malformed text raises ESavedStateError
  // and leaves the theme as it was.
  int Load(const TStrings& list, int first);
  void Read(TLineReader& reader);

  QUIBintArray levelPower;
  QUIBintArray slotIssue;
  QUIBintArray slotTarget;
  QUIBintArray isTheme;
  QUIBintArray issuePower;
  QUIBintArray issuePoints;
  QUIBintArray issueLevel;

 private:
  int focusOf(int x, bool bySlot) const { return bySlot ? slotIssue.getValue(x) : x; }
  // The power of a level; a level past the table (points read from a text)
  // takes the top level's power.
  int powerOfLevel(int level) const;
};
