/*
 * Implements Breakthrough. The constructor decides from the subject whether it is a scandal,
 * AddProgress accumulates progress within bounds, and RollDamage marks it found and draws damage.
 * It also handles in-use marking and saving and loading of its nine integers. Write emits them in
 * a fixed order, and Read consumes that order into a temporary that is copied into *this only at
 * the end.
 */
#include "data/activities/breakthrough.h"

#include <algorithm>

#include "shared/chance.h"
#include "shared/saved_state.h"

// For example, subject 2 gives scandal 1 and keeps the target, while subject 5 gives scandal 0 and
// target -1.
Breakthrough::Breakthrough(int subject_, int target_)
    : scandal(subject_ < kFirstIssue ? 1 : 0), subject(subject_), target(subject_ < kFirstIssue ? target_ : -1) {}

std::unique_ptr<Breakthrough> Breakthrough::BreakthroughForLoading() { return std::make_unique<Breakthrough>(); }

// For example, 98 + 5 gives 100, and 3 - 10 gives 0.
void Breakthrough::AddProgress(int n) { progress = std::clamp(progress + n, 0, kMaxProgress); }

void Breakthrough::RollDamage() {
  // Clearing beingResearched marks any breakthrough as found; only scandals go on to draw damage.
  beingResearched = 0;
  if (!IsScandal()) return;
  // The second draw is independent and overrides the first. The result is high 5%, medium 0.95 x
  // 25% = 23.75% and low 71.25%.
  damage = chance(25) ? 1 : 0;
  if (chance(5)) damage = 2;
}

void Breakthrough::ToggleInUse(int where) {
  // Turning it off always resets usedWhere to -1, whatever was passed.
  if (inUse)
    SetInUse(false, -1);
  else
    SetInUse(true, where);
}

void Breakthrough::SetInUse(bool flag, int where) {
  inUse = flag ? 1 : 0;
  usedWhere = where;
}

void Breakthrough::Save(TStrings& list) const {
  TLineWriter w(list);
  Write(w);
}

void Breakthrough::Write(TLineWriter& w) const {
  // This order is the saved format, and Read takes the fields in the same order.
  for (int value : {scandal, beingResearched, progress, paused, subject, target, inUse, usedWhere, damage})
    w.Int(value);
}

int Breakthrough::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Read(r);
  return r.Position();
}

void Breakthrough::Read(TLineReader& r) {
  Breakthrough loaded;
  loaded.scandal = r.Int(-kSavedNumber, kSavedNumber);
  loaded.beingResearched = r.Int(-kSavedNumber, kSavedNumber);
  loaded.progress = r.Int(-kSavedNumber, kSavedNumber);
  loaded.paused = r.Int(-kSavedNumber, kSavedNumber);
  // Callers index 22-slot tables with the subject.
  loaded.subject = r.Int(0, 21);
  loaded.target = r.Int(-kSavedNumber, kSavedNumber);
  loaded.inUse = r.Int(-kSavedNumber, kSavedNumber);
  loaded.usedWhere = r.Int(-kSavedNumber, kSavedNumber);
  loaded.damage = r.Int(-kSavedNumber, kSavedNumber);
  *this = loaded;
}
