/*
 * Implements Theme. Each theme slot holds an issue focus (or -1) and a target player. Per focus
 * slot, it keeps a theme flag, accumulated points, a level derived from the points and that
 * level's power. SetSlotIssue keeps slotIssue and isTheme paired, and AdvanceSlot adds points.
 * UpdateLevels must then run to recompute every level and power, because GetIssueLevel,
 * GetIssuePower and GetLevelProgress read the stored values. Read checks slot contents against the
 * focus range before committing.
 */
#include "data/activities/theme.h"

#include <algorithm>

#include "data/int_array_block.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"

Theme::Theme()
    : levelPower(kSlots),
      slotIssue(kSlots),
      slotTarget(kSlots),
      isTheme(kFocusSlots),
      issuePower(kFocusSlots),
      issuePoints(kFocusSlots, true, true, 0, kMaxPoints),
      issueLevel(kFocusSlots) {
  // By default level n has power n, until a load replaces the table.
  for (int i = 0; i < kSlots; ++i) levelPower.setValue(i, i);
  slotIssue.setAllValues(-1);
}

int Theme::calcIssueLevel(int focus) {
  // A level of 3 or more is reported but still returned and stored.
  const int level = issuePoints.getValue(focus) / kPointsPerLevel;
  if (level >= 3) SystemMessageBox("issue level too high", "Theme::calcIssueLevel");
  return level;
}

int Theme::powerOfLevel(int level) const {
  // The level is clamped into levelPower's cells, so asking beyond the top gives the top power,
  // and an empty table clamps to cell 0.
  return levelPower.getValue(std::clamp(level, 0, std::max(levelPower.getNumCells() - 1, 0)));
}

bool Theme::IsSlotUsed(int slot) const { return slotIssue.getValue(slot) != -1; }

bool Theme::IsThemeIssue(int focus) const { return isTheme.getValue(focus) != 0; }

int Theme::GetSlotIssue(int slot) const { return slotIssue.getValue(slot); }

bool Theme::SetSlotIssue(int focus, int slot) {
  // A bad focus or slot would break the pairing of slotIssue and isTheme.
  if (!isTheme.isNumCellWithinBounds(focus, "Theme::SetSlotIssue") ||
      !slotIssue.isNumCellWithinBounds(slot, "Theme::SetSlotIssue") || IsThemeIssue(focus))
    return false;
  const int old = slotIssue.getValue(slot);
  // Replacing a slot's issue clears the theme flag of the issue it held.
  if (old != -1) isTheme.setValue(old, 0);
  slotIssue.setValue(slot, focus);
  isTheme.setValue(focus, 1);
  return true;
}

int Theme::GetIssuePower(int x, bool bySlot) const { return issuePower.getValue(focusOf(x, bySlot)); }

int Theme::GetIssueLevel(int x, bool bySlot) const { return issueLevel.getValue(focusOf(x, bySlot)); }

int Theme::GetNextLevelPower(int x, bool bySlot) const { return powerOfLevel(GetIssueLevel(x, bySlot) + 1); }

int Theme::GetLevelProgress(int x, bool bySlot) const {
  const int focus = focusOf(x, bySlot);
  // Subtracts the points already spent on the stored level, so the result is only current after
  // UpdateLevels.
  return issuePoints.getValue(focus) - kPointsPerLevel * issueLevel.getValue(focus);
}

void Theme::AdvanceSlot(int slot) {
  const int focus = slotIssue.getValue(slot);
  // An empty slot, or an issue that is not flagged as a theme, gains nothing, and growth stops at
  // kGrowthPoints.
  if (focus != -1 && IsThemeIssue(focus) && issuePoints.getValue(focus) < kGrowthPoints)
    issuePoints.incrementValue(focus, 1);
}

void Theme::UpdateLevels() {
  for (int focus = 0; focus < kFocusSlots; ++focus) {
    const int level = calcIssueLevel(focus);
    issueLevel.setValue(focus, level);
    issuePower.setValue(focus, powerOfLevel(level));
  }
}

int Theme::GetRandomThemeIssue() const {
  const int focus = slotIssue.getValue(Random(kSlots));
  // An empty slot falls back to any of the kFocusSlots slots, attribute slots included.
  return focus == -1 ? Random(kFocusSlots) : focus;
}

void Theme::SetSlotWho(int player, int slot) { slotTarget.setValue(slot, player); }

int Theme::GetSlotWho(int slot) const { return slotTarget.getValue(slot); }

int Theme::getWhoForIssue(int focus) const {
  // Takes the target of the first slot holding that focus. With no match it reports and returns 0.
  for (int slot = 0; slot < kSlots; ++slot)
    if (slotIssue.getValue(slot) == focus) return slotTarget.getValue(slot);
  SystemMessageBox("error message", "Theme::getWhoForIssue");
  return 0;
}

void Theme::Save(TStrings& list) const {
  TLineWriter w(list);
  Write(w);
}

void Theme::Write(TLineWriter& w) const {
  // This array order is the saved format, and Read takes the arrays in the same order.
  for (const QUIBintArray* array :
       {&levelPower, &slotIssue, &slotTarget, &isTheme, &issuePower, &issuePoints, &issueLevel})
    array->save(w.Lines());
}

int Theme::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Read(r);
  return r.Position();
}

void Theme::Read(TLineReader& r) {
  Theme loaded;
  loaded.levelPower = ReadIntArrayBlock(r, kSlots, "theme level powers");
  // Remembered so that an error can name the line of the bad cell.
  const int slotsLine = r.Position();
  loaded.slotIssue = ReadIntArrayBlock(r, kSlots, "theme slots");
  for (int slot = 0; slot < kSlots; ++slot) {
    const int focus = loaded.slotIssue.getValue(slot);
    // Only -1 (an empty slot) and 0 .. 21 are accepted, so a bad value fails before it can index
    // isTheme.
    if (focus < -1 || focus >= kFocusSlots)
      TLineReader(r.Lines(), slotsLine + 1 + slot).Fail("theme slot holds no focus slot: " + std::to_string(focus));
  }
  loaded.slotTarget = ReadIntArrayBlock(r, kSlots, "theme targets");
  loaded.isTheme = ReadIntArrayBlock(r, kFocusSlots, "theme flags");
  loaded.issuePower = ReadIntArrayBlock(r, kFocusSlots, "theme powers");
  loaded.issuePoints = ReadIntArrayBlock(r, kFocusSlots, "theme points");
  loaded.issueLevel = ReadIntArrayBlock(r, kFocusSlots, "theme levels");
  *this = std::move(loaded);
}
