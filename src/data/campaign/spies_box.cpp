/*
 * Keeps a candidate's spies as owned Spy objects in planting order and answers every per-target
 * question by scanning that list. AddSpy caps each target at kMaxSpiesPerTarget. The infiltrated
 * count is derived as the spies on a target minus one if any of them is still trying. The index
 * accessors all go through at(), and each caller turns a null result into false, -1 or 0. Save
 * writes the count, then each spy's own lines, then the cost unit, and Load reads the same order
 * into a scratch box before moving it in.
 */
#include "data/campaign/spies_box.h"

#include <algorithm>

#include "data/player/owned_items.h"
#include "shared/saved_state.h"

// The cost unit is kept so each spy planted later gets its upkeep from it.
SpiesBox::SpiesBox(int costUnit_) : costUnit(costUnit_) {}

// Zero is only a placeholder, because Load overwrites costUnit from the text.
std::unique_ptr<SpiesBox> SpiesBox::SpiesBoxForLoading() { return std::make_unique<SpiesBox>(0); }

bool SpiesBox::AddSpy(int target) {
  if (CountSpiesOn(target) >= kMaxSpiesPerTarget) return false;
  // The new spy starts with the box's current cost unit, so spies planted at different times can
  // carry different upkeeps.
  spies.push_back(std::make_unique<Spy>(costUnit, target));
  return true;
}

void SpiesBox::RemoveSpy(int i) { RemoveOwnedItem(spies, i, "SpiesBox::RemoveSpy"); }

int SpiesBox::CountSpiesOn(int target) const {
  return static_cast<int>(std::count_if(spies.begin(), spies.end(),
                                        [&](const std::unique_ptr<Spy>& s) { return s->GetTarget() == target; }));
}

// At most one is subtracted, because HasSpyTrying only reports whether a trying spy exists: three
// spies on a target with one still trying gives 2.
int SpiesBox::CountInfiltratedOn(int target) const { return CountSpiesOn(target) - (HasSpyTrying(target) ? 1 : 0); }

int SpiesBox::FindTryingSpy(int target) const {
  // The scan runs in planting order, so the earliest planted spy that is still trying is the one
  // returned.
  for (int i = 0; i < GetCount(); ++i)
    if (spies[i]->GetTarget() == target && spies[i]->IsTrying()) return i;
  return -1;
}

std::string SpiesBox::TryInfiltrate(int i) {
  Spy* s = at(i, "SpiesBox::TryInfiltrate");
  // The && short-circuits, so a bad index rolls nothing and yields the empty text.
  return s && s->TryInfiltrate() ? "Our spy has infiltrated our opponent's headquarters!" : "";
}

// Shared by every per-index accessor, which passes its own name along for the report.
Spy* SpiesBox::at(int i, const char* where) const { return OwnedItemAt(spies, i, where); }

bool SpiesBox::IsTrying(int i) const {
  const Spy* s = at(i, "SpiesBox::IsTrying");
  return s && s->IsTrying();
}

int SpiesBox::GetSpyTarget(int i) const {
  const Spy* s = at(i, "SpiesBox::GetSpyTarget");
  return s ? s->GetTarget() : -1;
}

void SpiesBox::SetSpyTarget(int i, int target) {
  if (Spy* s = at(i, "SpiesBox::SetSpyTarget")) s->SetTarget(target);
}

int SpiesBox::GetSpyUpkeep(int i) const {
  const Spy* s = at(i, "SpiesBox::GetSpyUpkeep");
  return s ? s->GetUpkeep() : 0;
}

int SpiesBox::GetSpyChance(int i) const {
  const Spy* s = at(i, "SpiesBox::GetSpyChance");
  return s ? s->GetChance() : 0;
}

void SpiesBox::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(GetCount());
  // Each spy writes its own lines between the count and the cost unit, so Load must read them in
  // exactly this order.
  for (const auto& s : spies) s->Save(list);
  w.Int(costUnit);
}

int SpiesBox::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

void SpiesBox::Load(TLineReader& r) {
  // Reading into a local box leaves the current spies untouched until every line is read; the
  // final move replaces the spies and costUnit together.
  SpiesBox box(0);
  const int n = r.Count(kMaxSpies);
  for (int i = 0; i < n; ++i) {
    auto s = Spy::SpyForLoading();
    s->Load(r);
    box.spies.push_back(std::move(s));
  }
  box.costUnit = r.Int(-kSavedNumber, kSavedNumber);
  *this = std::move(box);
}
