#include "data/campaign/upgrade.h"

#include <string>

#include "platform/rtl/errors.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// The integer at the index; a missing entry (only a foreign saved text can
// ask for one) is reported and gives the fallback.
int entryAt(const TStringList& list, int index, int fallback, const char* where) {
  if (index >= 0 && index < list.Count()) return StrToIntDef(list[index], fallback);
  SystemMessageBox("Error in " + std::string(where) + ": no entry " + std::to_string(index), "error");
  return fallback;
}

void saveList(TLineWriter& w, const TStringList& list) {
  w.Int(list.Count());
  for (int i = 0; i < list.Count(); ++i) w.Text(list[i]);
}

// Numbers from `low`: a threshold entry becomes the upgrade's threshold,
// and must read back as one.
TStringList loadList(TLineReader& r, bool numbers, int low = -Upgrade::kMaxProgress) {
  TStringList list;
  const int n = r.Count(Upgrade::kMaxLevels);
  for (int i = 0; i < n; ++i) list.Add(numbers ? IntToStr(r.Int(low, Upgrade::kMaxProgress)) : r.Text());
  return list;
}

}  // namespace

std::unique_ptr<Upgrade> Upgrade::UpgradeForLoading() { return std::make_unique<Upgrade>(); }

bool Upgrade::Toggle() {
  active = active ? 0 : 1;
  if (levelNames.Count() - 1 == level) {
    active = 0;
    return false;
  }
  if (!active) return false;
  threshold = entryAt(thresholds, level, threshold, "Upgrade::Toggle");
  progressPerStep = 1;
  return true;
}

bool Upgrade::Advance() {
  if (!active) return false;
  progress += progressPerStep;
  if (progress < threshold) return false;
  ++level;
  progress = 0;
  if (continueAfterLevel == 0) active = 0;
  if (level == levelCount)
    active = 0;
  else
    // The next step's own entry: entry k is the step from level k.
    threshold = entryAt(thresholds, level, threshold, "Upgrade::Advance");
  levelValue = entryAt(levelValues, level - 1, levelValue, "Upgrade::Advance");
  return true;
}

void Upgrade::Save(TStrings& list) const {
  TLineWriter w(list);
  for (int v : {levelCount, level, levelValue, progress, threshold, progressPerStep, active, reserved1,
                continueAfterLevel, reserved2})
    w.Int(v);
  saveList(w, levelNames);
  saveList(w, thresholds);
  saveList(w, levelValues);
}

int Upgrade::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

void Upgrade::Load(TLineReader& r) {
  Upgrade u;
  readInto(u, r);
  *this = std::move(u);
}

std::unique_ptr<Upgrade> Upgrade::Read(TLineReader& r) {
  auto u = std::make_unique<Upgrade>();
  readInto(*u, r);
  return u;
}

void Upgrade::readInto(Upgrade& u, TLineReader& r) {
  u.levelCount = r.Int(0, kMaxLevels);
  u.level = r.Int(0, u.levelCount);
  u.levelValue = r.Int(-kSavedNumber, kSavedNumber);
  // Bounded so that a day's step can never overflow the progress.
  u.progress = r.Int(0, kMaxProgress);
  u.threshold = r.Int(0, kMaxProgress);
  u.progressPerStep = r.Int(0, kMaxProgress);
  u.active = r.Int(-kSavedNumber, kSavedNumber);
  u.reserved1 = r.Int(-kSavedNumber, kSavedNumber);
  u.continueAfterLevel = r.Int(-kSavedNumber, kSavedNumber);
  u.reserved2 = r.Int(-kSavedNumber, kSavedNumber);
  u.levelNames = loadList(r, false);
  u.thresholds = loadList(r, true, 0);
  u.levelValues = loadList(r, true);
}
