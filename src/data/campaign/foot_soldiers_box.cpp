/*
 * Keeps a region's foot soldiers, up to five, and recruits the next one through an Upgrade tracker
 * with threshold 5. ToggleRecruiting switches the tracker and remembers whether the recruit should
 * fundraise. AdvanceRecruiting sets the day's progress from the candidate's power, steps the
 * tracker and, on a level-up, adds a foot soldier. Morale stays in -2 .. 2 through RaiseMorale,
 * LowerMorale and Load.
 */
#include "data/campaign/foot_soldiers_box.h"

#include <algorithm>

#include "data/player/owned_items.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

FootSoldiersBox::FootSoldiersBox() : recruiting(std::make_unique<Upgrade>()) {
  recruiting->thresholds.Add("5");
  recruiting->levelValues.Add("0");
  // Shown before recruiting is first switched on.
  recruiting->threshold = 5;
}

// Counts the days still needed, capped at the turn's days, at one point each. Example: threshold
// 5, progress 2 and a 7-day turn give min(7, 3) = 3; a finished count gives 0.
int FootSoldiersBox::GetRecruitCommitment(int daysPerTurn) const {
  if (!IsRecruiting()) return 0;
  return std::max(0, std::min(daysPerTurn, GetRecruitProgressNeeded() - GetRecruitProgress()) * GetRecruitCPPerDay());
}

bool FootSoldiersBox::ToggleRecruiting(bool fundraise) {
  // The flag is stored even when this call switches recruiting off.
  autoFundraise = fundraise;
  return recruiting->Toggle();
}

bool FootSoldiersBox::AdvanceRecruiting(int power) {
  // The rate is half the power plus one, rounded, and at least 1: power 4 gives 3, and power -6
  // gives -2, raised to 1.
  recruiting->progressPerStep = std::max(1, static_cast<int>(roundTo(power * 0.5 + 1, 0)));
  // Only a level reached by this very step recruits.
  if (!recruiting->Advance() || recruiting->level < 1) return false;
  // The level goes back to 0 before the add, so a full region still uses up this level-up: no one
  // joins and the result is false.
  recruiting->level = 0;
  return AddFootSoldier(autoFundraise);
}

bool FootSoldiersBox::AddFootSoldier(bool fundraise) {
  if (!CanAddFootSoldier()) return false;
  auto soldier = std::make_unique<FootSoldier>();
  // A new recruit starts on task 0 with lastTaskIndex 1, so one cycle makes him fundraise.
  if (fundraise) soldier->CycleTask();
  footSoldiers.push_back(std::move(soldier));
  return true;
}

int FootSoldiersBox::RemoveFootSoldier(int i) {
  RemoveOwnedItem(footSoldiers, i, "FootSoldiersBox::RemoveFootSoldier");
  return GetCount();
}

void FootSoldiersBox::RemoveLastFootSoldier() {
  if (!footSoldiers.empty()) footSoldiers.pop_back();
}

std::string FootSoldiersBox::GetMoraleText(int offset) const {
  // The offset is added before clamping, so morale 1 with offset 3 still reads "Very High".
  switch (GetMoraleLevel(offset)) {
    case -2:
      return "Very Low";
    case -1:
      return "Low";
    case 0:
      return "Medium";
    case 1:
      return "High";
    case 2:
      return "Very High";
    default:
      return "Error";
  }
}

void FootSoldiersBox::RaiseMorale() { morale = std::min(kHighestMorale, morale + 1); }

void FootSoldiersBox::LowerMorale() { morale = std::max(kLowestMorale, morale - 1); }

// The per-index accessors below return 0, false or an empty string, or do nothing, when this finds
// no soldier at i.
FootSoldier* FootSoldiersBox::at(int i, const char* where) const { return OwnedItemAt(footSoldiers, i, where); }

std::string FootSoldiersBox::GetTaskText(int i) const {
  const FootSoldier* f = at(i, "FootSoldiersBox::GetTaskText");
  return f ? f->GetTaskText() : std::string();
}

bool FootSoldiersBox::IsFundraising(int i) const {
  const FootSoldier* f = at(i, "FootSoldiersBox::IsFundraising");
  return f && f->IsFundraising();
}

void FootSoldiersBox::CycleTask(int i) {
  if (FootSoldier* f = at(i, "FootSoldiersBox::CycleTask")) f->CycleTask();
}

int FootSoldiersBox::GetDaysLeft(int i) const {
  const FootSoldier* f = at(i, "FootSoldiersBox::GetDaysLeft");
  return f ? f->GetDaysLeft() : 0;
}

int FootSoldiersBox::DecrementDaysLeft(int i) {
  FootSoldier* f = at(i, "FootSoldiersBox::DecrementDaysLeft");
  return f ? f->DecrementDaysLeft() : 0;
}

int FootSoldiersBox::GetFocus(int i) const {
  const FootSoldier* f = at(i, "FootSoldiersBox::GetFocus");
  return f ? f->GetFocus() : 0;
}

void FootSoldiersBox::SetFocus(int i, int focus) {
  if (FootSoldier* f = at(i, "FootSoldiersBox::SetFocus")) f->SetFocus(focus);
}

int FootSoldiersBox::GetTargetPlayer(int i) const {
  const FootSoldier* f = at(i, "FootSoldiersBox::GetTargetPlayer");
  return f ? f->GetTargetPlayer() : 0;
}

void FootSoldiersBox::SetTargetPlayer(int i, int target) {
  if (FootSoldier* f = at(i, "FootSoldiersBox::SetTargetPlayer")) f->SetTargetPlayer(target);
}

int FootSoldiersBox::GetDailyCost(int i) const {
  const FootSoldier* f = at(i, "FootSoldiersBox::GetDailyCost");
  return f ? f->GetDailyCost() : 0;
}

void FootSoldiersBox::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(GetCount());
  for (const auto& f : footSoldiers) f->Save(list);
  recruiting->Save(list);
  w.Int(morale);
  w.Flag(autoFundraise);
}

int FootSoldiersBox::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

// Read builds a whole new box first, so a throw leaves *this untouched; only the move replaces it.
void FootSoldiersBox::Load(TLineReader& r) { *this = std::move(*Read(r)); }

std::unique_ptr<FootSoldiersBox> FootSoldiersBox::Read(TLineReader& r) {
  // The loading constructor leaves recruiting null until Upgrade::Read fills it. recruitDays is
  // not saved, so it keeps its default.
  std::unique_ptr<FootSoldiersBox> box(new FootSoldiersBox(TForLoading{}));
  // The count is capped at kMaxFootSoldiers, the same limit CanAddFootSoldier keeps.
  const int n = r.Count(kMaxFootSoldiers);
  box->footSoldiers.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto f = FootSoldier::FootSoldierForLoading();
    f->Load(r);
    box->footSoldiers.push_back(std::move(f));
  }
  box->recruiting = Upgrade::Read(r);
  box->morale = r.Int(kLowestMorale, kHighestMorale);
  box->autoFundraise = r.Flag();
  return box;
}
