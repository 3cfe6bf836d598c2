/*
 * Keeps a candidate's hired crusaders in hiring order and runs at most one hire at a time through
 * an Upgrade tracker. StartHiring stores the recruit's name, power and days. AdvanceHiring steps
 * the tracker daily, and a step that reports a level of at least 1 makes HireCrusader turn those
 * fields into a Crusader at the end of crusaderList. RemoveCrusader cancels that hire or dismisses
 * a hired crusader by name. Save and Load share one line order, and Load checks the hire's shape
 * before it replaces the box.
 */
#include "data/campaign/crusaders_box.h"

#include <algorithm>

#include "data/player/owned_items.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

CrusadersBox::CrusadersBox(int regionCount_) : hiring(std::make_unique<Upgrade>()), regionCount(regionCount_) {
  hiring->thresholds.Add("10");
  hiring->levelValues.Add("0");
}

std::unique_ptr<CrusadersBox> CrusadersBox::CrusadersBoxForLoading() {
  return std::unique_ptr<CrusadersBox>(new CrusadersBox(ForLoading{}));
}

bool CrusadersBox::StartHiring(const std::string& name, int basePower, int days) {
  if (!CanStartHiring()) return false;
  hiring->Toggle();
  pendingName = name;
  pendingBasePower = basePower;
  pendingDays = days;
  return true;
}

// Takes the days still needed, caps them at the turn's days, multiplies by the daily rate and
// never goes below 0. Example: need 10, progress 7, a 5-day turn and rate 2 give min(5, 3) * 2 =
// 6. Progress already past the need gives a negative product and so 0.
int CrusadersBox::GetHiringCommitment(int daysPerTurn) const {
  if (!IsHiring()) return 0;
  return std::max(0, std::min(daysPerTurn, GetHiringProgressNeeded() - GetHiringProgress()) * GetHiringCPPerDay());
}

bool CrusadersBox::AdvanceHiring() {
  // Only a level reached by this very step hires: a level left standing in a
  // saved text must not hire again every day.
  if (!hiring->Advance() || hiring->level < 1) return false;
  // Resetting the level keeps the tracker in the one-level, level-0 shape that IsOneHire demands
  // of a saved text, and lets the next hire level up again.
  hiring->level = 0;
  HireCrusader();
  return true;
}

// Does not check CanHire itself: StartHiring and Load both refuse a hire that has no room. The
// pending fields are cleared once copied.
void CrusadersBox::HireCrusader() {
  auto crusader = std::make_unique<Crusader>(regionCount);
  crusader->SetName(pendingName);
  crusader->SetBasePower(pendingBasePower);
  crusader->SetDaysLeft(pendingDays);
  pendingName.clear();
  pendingBasePower = 0;
  pendingDays = 0;
  crusaderList.push_back(std::move(crusader));
}

bool CrusadersBox::RemoveCrusader(const std::string& name) {
  // An empty name cancels whatever hire is under way. pendingBasePower and pendingDays are left as
  // they are; the next StartHiring overwrites them.
  if (IsHiring() && (name.empty() || name == pendingName)) {
    hiring->Toggle();
    pendingName.clear();
    return true;
  }
  // Only the first crusader with the name is dismissed. With no hire under way, an empty name is
  // searched for like any other.
  const auto it = std::find_if(crusaderList.begin(), crusaderList.end(),
                               [&](const std::unique_ptr<Crusader>& c) { return c->GetName() == name; });
  if (it == crusaderList.end()) return false;
  crusaderList.erase(it);
  return true;
}

int CrusadersBox::CountInRegion(int region) const {
  return static_cast<int>(std::count_if(crusaderList.begin(), crusaderList.end(),
                                        [&](const std::unique_ptr<Crusader>& c) { return c->GetRegion() == region; }));
}

// Every per-index accessor below passes its own name as where. Each falls back to 0, false or an
// empty string, or does nothing, when this yields null.
Crusader* CrusadersBox::at(int i, const char* where) const { return OwnedItemAt(crusaderList, i, where); }

std::string CrusadersBox::GetName(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetName");
  return c ? c->GetName() : std::string();
}

int CrusadersBox::GetRegion(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetRegion");
  return c ? c->GetRegion() : 0;
}

void CrusadersBox::SetRegion(int i, int region) {
  if (Crusader* c = at(i, "CrusadersBox::SetRegion")) c->SetRegion(region);
}

int CrusadersBox::GetDaysLeft(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetDaysLeft");
  return c ? c->GetDaysLeft() : 0;
}

void CrusadersBox::SetDaysLeft(int i, int days) {
  if (Crusader* c = at(i, "CrusadersBox::SetDaysLeft")) c->SetDaysLeft(days);
}

int CrusadersBox::GetBasePower(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetBasePower");
  return c ? c->GetBasePower() : 0;
}

int CrusadersBox::GetEnergy(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetEnergy");
  return c ? c->GetEnergy() : 0;
}

void CrusadersBox::LoseEnergy(int i, int n) {
  if (Crusader* c = at(i, "CrusadersBox::LoseEnergy")) c->LoseEnergy(n);
}

void CrusadersBox::GainEnergy(int i, int n) {
  if (Crusader* c = at(i, "CrusadersBox::GainEnergy")) c->GainEnergy(n);
}

int CrusadersBox::GetMode(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetMode");
  return c ? c->GetMode() : 0;
}

std::string CrusadersBox::GetModeText(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetModeText");
  return c ? c->GetModeText() : std::string();
}

std::string CrusadersBox::GetStatusText(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetStatusText");
  return c ? c->GetStatusText() : std::string();
}

std::string CrusadersBox::GetStatusNumberText(int i) const {
  const Crusader* c = at(i, "CrusadersBox::GetStatusNumberText");
  return c ? IntToStr(c->GetStatus()) : std::string();
}

void CrusadersBox::ToggleStatus(int i) {
  if (Crusader* c = at(i, "CrusadersBox::ToggleStatus")) c->ToggleStatus();
}

bool CrusadersBox::IsResting(int i) const {
  const Crusader* c = at(i, "CrusadersBox::IsResting");
  return c && c->IsResting();
}

int CrusadersBox::GetRegionVisits(int i, int region) const {
  const Crusader* c = at(i, "CrusadersBox::GetRegionVisits");
  return c ? c->GetRegionVisits(region) : 0;
}

void CrusadersBox::AddRegionVisit(int i, int region) {
  if (Crusader* c = at(i, "CrusadersBox::AddRegionVisit")) c->AddRegionVisit(region);
}

void CrusadersBox::SetAllRegionVisits(int i, int value) {
  if (Crusader* c = at(i, "CrusadersBox::SetAllRegionVisits")) c->SetAllRegionVisits(value);
}

// Load reads these lines back in exactly this order, so the two must change together.
void CrusadersBox::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(GetCount());
  for (const auto& c : crusaderList) c->Save(list);
  hiring->Save(list);
  w.Int(regionCount);
  w.Int(hiringDays);
  w.Text(pendingName);
  w.Int(pendingBasePower);
  w.Int(pendingDays);
}

bool CrusadersBox::IsOneHire(const Upgrade& hiring) {
  // One level from level 0: the level-up that hires also ends the hire. Any
  // other shape would hire again every time and leave a hire with no name.
  return hiring.levelCount == 1 && hiring.level == 0;
}

int CrusadersBox::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

void CrusadersBox::Load(TLineReader& r) {
  // Every field read goes into this scratch box; only the final move touches *this, so a throw
  // partway changes nothing.
  CrusadersBox box{ForLoading{}};
  const int n = r.Count(kMaxCrusaders);
  for (int i = 0; i < n; ++i) {
    auto c = Crusader::CrusaderForLoading();
    c->Load(r);
    box.crusaderList.push_back(std::move(c));
  }
  // The loading constructor leaves hiring null, and IsHiring dereferences it, so the tracker must
  // be read before the checks that follow.
  box.hiring = Upgrade::UpgradeForLoading();
  // When levelCount is 1 the fault can only be the level, and the reported line is one past the
  // tracker's first line; otherwise the tracker's first line itself is reported.
  const int hiringLine = r.Position();
  box.hiring->Load(r);
  if (!IsOneHire(*box.hiring))
    throw ESavedStateError(hiringLine + (box.hiring->levelCount == 1 ? 1 : 0),
                           "a crusader hire stands at level " + std::to_string(box.hiring->level) + " of " +
                               std::to_string(box.hiring->levelCount) + ": a hire is one level, reached once");
  // A hire under way must have room to join the list.
  if (box.IsHiring() && !box.CanHire()) r.Fail("a crusader hire is under way with a full list");
  box.regionCount = r.Int(0, kMaxRegions);
  box.hiringDays = r.Int(-kSavedNumber, kSavedNumber);
  box.pendingName = r.Text();
  // The hire joins under this name and leaves under it: without one the
  // crusader it makes could never be dismissed.
  if (box.IsHiring() && box.pendingName.empty())
    throw ESavedStateError(r.Position() - 1, "a crusader hire is under way with no name");
  box.pendingBasePower = r.Int(-kSavedNumber, kSavedNumber);
  box.pendingDays = r.Int(-kSavedNumber, kSavedNumber);
  *this = std::move(box);
}
