/*
 * Holds a foot soldier's service record: a strength drawn once at recruitment, a task cycled
 * between campaigning and fundraising, and fields saved and loaded in one fixed order.
 */
#include "data/campaign/foot_soldier.h"

#include "data/world/money_scale.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"

FootSoldier::FootSoldier() : strength(Random(5) + 1), dailyCost(GetMoneyScale()) {}

std::unique_ptr<FootSoldier> FootSoldier::FootSoldierForLoading() {
  return std::unique_ptr<FootSoldier>(new FootSoldier(ForLoading{}));
}

std::string FootSoldier::GetTaskText() const {
  switch (task) {
    case 0:
      return "Campaigning";
    case 1:
      return "Fundraising";
    default:
      return "None";
  }
}

void FootSoldier::CycleTask() {
  ++task;
  // Wraps past lastTaskIndex to 0; with the default of 1, the task goes 0, 1, 0.
  if (task > lastTaskIndex) task = 0;
}

void FootSoldier::Save(TStrings& list) const {
  TLineWriter w(list);
  for (int v : {strength, task, focus, targetPlayer, dailyCost, lastTaskIndex, daysLeft}) w.Int(v);
}

int FootSoldier::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

void FootSoldier::Load(TLineReader& r) {
  // Fields are read into a scratch copy in the order Save writes them, and they are assigned to
  // *this only at the end.
  FootSoldier f{ForLoading{}};
  f.strength = r.Int(-kSavedNumber, kSavedNumber);
  f.task = r.Int(-kSavedNumber, kSavedNumber);
  f.focus = r.Int(-kSavedNumber, kSavedNumber);
  f.targetPlayer = r.Int(-kSavedNumber, kSavedNumber);
  f.dailyCost = r.Int(-kSavedNumber, kSavedNumber);
  f.lastTaskIndex = r.Int(-kSavedNumber, kSavedNumber);
  f.daysLeft = r.Int(-kSavedNumber, kSavedNumber);
  *this = f;
}
