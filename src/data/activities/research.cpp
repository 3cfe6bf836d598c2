/*
 * Keeps a candidate's research as an ordered vector of owned Breakthrough objects, plus two tables
 * and a few integers saved with them. The current research is not stored; each call searches for
 * the first breakthrough being researched and not paused. Index-based accessors go through
 * OwnedItemAt and return a fallback on a bad index. RemovePlayer renumbers targets when a
 * candidate leaves. Read assembles every field in locals before committing any of them.
 */
#include "data/activities/research.h"

#include <algorithm>

#include "data/int_array_block.h"
#include "data/player/owned_items.h"
#include "platform/rtl/errors.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

namespace {
// Issue breakthroughs store target -1 from their constructor, so lookups normalise the target the
// same way. For example, subject 7 with target 2 gives -1.
int effectiveTarget(int subject, int target) { return subject < Breakthrough::kFirstIssue ? target : -1; }

// f of breakthrough i; a bad index is reported and gives the fallback.
template <typename R, typename F>
R readItem(const std::vector<std::unique_ptr<Breakthrough>>& list, int i, const char* where, R fallback, F f) {
  // OwnedItemAt reports a bad index under the where label and gives null, which selects the
  // fallback.
  const Breakthrough* b = OwnedItemAt(list, i, where);
  return b ? f(*b) : fallback;
}
}  // namespace

Research::Research() : focusTable(kFocusSlots), progressTable(kFocusSlots, false, true, 0, GetMaxProgress()) {
  // Every cell of progressTable starts at 1.
  progressTable.setAllValues(1);
}

void Research::StartResearch(int subject, int target) {
  // The new breakthrough is appended. If an earlier one is still under way, that earlier one stays
  // current.
  breakthroughs.push_back(std::make_unique<Breakthrough>(subject, target));
  rate = 1;
}

Breakthrough* Research::current() const {
  // The first breakthrough under way in starting order wins; paused and found ones are skipped.
  for (const auto& b : breakthroughs)
    if (b->IsUnderWay()) return b.get();
  return nullptr;
}

bool Research::IsResearching() const { return current() != nullptr; }

Breakthrough* Research::findBreakthroughBeingResearched() const {
  Breakthrough* b = current();
  if (!b) SystemMessageBox("error in Research::findBreakthroughBeingResearched", "error");
  return b;
}

int Research::findNumBreakthroughBeingResearched() const {
  for (int i = 0; i < GetCount(); ++i)
    if (breakthroughs[i]->IsUnderWay()) return i;
  SystemMessageBox("error in Research::findNumBreakthroughBeingResearched", "error");
  // Not 0: that names a real breakthrough, which the caller would then delete.
  return -1;
}

int Research::GetCurrentSubject() const {
  const Breakthrough* b = findBreakthroughBeingResearched();
  return b ? b->subject : 0;
}

int Research::GetCurrentTarget() const {
  const Breakthrough* b = findBreakthroughBeingResearched();
  return b ? b->target : -1;
}

int Research::GetCurrentProgress() const {
  // Uses current() directly, so having no research gives 0 without the report.
  const Breakthrough* b = current();
  return b ? b->progress : 0;
}

void Research::PauseCurrent() {
  if (Breakthrough* b = findBreakthroughBeingResearched()) b->paused = 1;
}

void Research::AddProgress(int n) {
  if (Breakthrough* b = findBreakthroughBeingResearched()) b->AddProgress(n);
}

void Research::CompleteCurrent() {
  if (Breakthrough* b = findBreakthroughBeingResearched()) b->RollDamage();
}

bool Research::DoDailyResearch(TStrings& report, int attributeValue) {
  Breakthrough* b = current();
  if (!b) return false;
  // The breakthrough is found with a chance equal to its progress. For example, progress 30 gives
  // 30% each day, and the day it is found its progress does not grow.
  if (chance(b->progress)) {
    b->RollDamage();
    report.Add("Research breakthrough!");
    return true;
  }
  // Issue subjects gain 5 every day. Attribute subjects gain 1 only with chance 80 - 10 x value,
  // so an attribute value of 3 gives 50%.
  if (b->subject >= Breakthrough::kFirstIssue)
    b->AddProgress(GetIssueProgressStep());
  else if (chance(GetAttributeProgressChance(attributeValue)))
    b->AddProgress(GetAttributeProgressStep());
  return false;
}

int Research::CountInsights(int subject, int target) const {
  // Both sides use the normalised target, so issue insights match whatever target the caller
  // passes.
  const int who = effectiveTarget(subject, target);
  return static_cast<int>(std::count_if(breakthroughs.begin(), breakthroughs.end(), [&](const auto& b) {
    return b->IsFound() && !b->inUse && b->subject == subject && b->target == who;
  }));
}

int Research::CountScandals() const {
  return static_cast<int>(std::count_if(breakthroughs.begin(), breakthroughs.end(),
                                        [](const auto& b) { return b->IsFound() && b->IsScandal(); }));
}

int Research::FindInsight(int subject, int target) const {
  for (int i = 0; i < GetCount(); ++i) {
    const Breakthrough& b = *breakthroughs[i];
    // The raw target is compared, so for an issue the caller must pass -1; DeleteInsight
    // normalises it first.
    if (b.IsFound() && b.subject == subject && b.target == target) return i;
  }
  return -1;
}

void Research::DeleteInsight(int subject, int target) {
  // When nothing matches, FindInsight gives -1, which DeleteBreakthrough ignores.
  DeleteBreakthrough(FindInsight(subject, effectiveTarget(subject, target)));
}

void Research::DeleteBreakthrough(int i) {
  if (i >= 0 && i < GetCount()) breakthroughs.erase(breakthroughs.begin() + i);
}

void Research::AddFoundBreakthrough(int subject, int target) {
  breakthroughs.push_back(std::make_unique<Breakthrough>(subject, target));
  // It is found at once; a scandal gets its damage drawn here.
  breakthroughs.back()->RollDamage();
}

void Research::setInsightsInUse(int subject, bool inUse) {
  for (const auto& b : breakthroughs)
    if (b->IsFound() && b->subject == subject) b->SetInUse(inUse, -1);
}

void Research::MarkInsightInUse(int subject) { setInsightsInUse(subject, true); }

void Research::UnmarkInsightInUse(int subject) { setInsightsInUse(subject, false); }

void Research::ToggleLeak(int i, int where) {
  // Non-scandals and bad indexes are left unchanged.
  if (Breakthrough* b = OwnedItemAt(breakthroughs, i, "Research::ToggleLeak"); b && b->IsScandal())
    b->ToggleInUse(where);
}

bool Research::IsScandal(int i) const {
  return readItem(breakthroughs, i, "Research::IsScandal", false, [](auto& b) { return b.IsScandal(); });
}

bool Research::IsBeingResearched(int i) const {
  return readItem(breakthroughs, i, "Research::IsBeingResearched", false, [](auto& b) { return b.IsUnderWay(); });
}

bool Research::IsPaused(int i) const {
  return readItem(breakthroughs, i, "Research::IsPaused", false, [](auto& b) { return b.paused != 0; });
}

int Research::GetSubject(int i) const {
  return readItem(breakthroughs, i, "Research::GetSubject", -1, [](auto& b) { return b.subject; });
}

int Research::GetTarget(int i) const {
  return readItem(breakthroughs, i, "Research::GetTarget", -1, [](auto& b) { return b.target; });
}

bool Research::IsInUse(int i) const {
  return readItem(breakthroughs, i, "Research::IsInUse", false, [](auto& b) { return b.inUse != 0; });
}

int Research::GetUsedWhere(int i) const {
  return readItem(breakthroughs, i, "Research::GetUsedWhere", -1, [](auto& b) { return b.usedWhere; });
}

int Research::GetDamage(int i) const {
  return readItem(breakthroughs, i, "Research::GetDamage", 0, [](auto& b) { return b.damage; });
}

std::string Research::getScandalDamageString(int i) const {
  // The -1 fallback for a bad index, and any loaded damage outside 0 .. 2, fall to the default
  // text.
  switch (readItem(breakthroughs, i, "Research::getScandalDamageString", -1, [](auto& b) { return b.damage; })) {
    case 0:
      return "Low";
    case 1:
      return "Medium";
    case 2:
      return "High";
    default:
      return "error in Research::getScandalDamageString ()";
  }
}

void Research::RemovePlayer(int k) {
  // Erasing must come before shifting, or a target of k + 1 shifted down to k would be erased too.
  // For example, with k = 1, targets of 1 go, 2 becomes 1, 3 becomes 2, and issue targets of -1
  // stay.
  std::erase_if(breakthroughs, [k](const auto& b) { return b->target == k; });
  for (const auto& b : breakthroughs)
    if (b->target > k) --b->target;
  // researchedPlayer follows the same rule, with -1 instead of erasure.
  if (researchedPlayer == k)
    researchedPlayer = -1;
  else if (researchedPlayer > k)
    --researchedPlayer;
}

void Research::Save(TStrings& list) const {
  TLineWriter w(list);
  Write(w);
}

void Research::Write(TLineWriter& w) const {
  // The breakthroughs are saved count-first, then the tables and integers in the order Read
  // expects.
  w.Int(GetCount());
  for (const auto& b : breakthroughs) b->Write(w);
  focusTable.save(w.Lines());
  w.Int(reserved1);
  w.Int(reserved2);
  w.Int(researchedPlayer);
  progressTable.save(w.Lines());
  w.Int(rate);
}

int Research::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Read(r);
  return r.Position();
}

void Research::Read(TLineReader& r) {
  std::vector<std::unique_ptr<Breakthrough>> found;
  // The count is bounded by kMaxLoadedBreakthroughs before anything is allocated.
  for (int n = r.Count(kMaxLoadedBreakthroughs); n > 0; --n) {
    found.push_back(Breakthrough::BreakthroughForLoading());
    found.back()->Read(r);
  }
  QUIBintArray newFocusTable = ReadIntArrayBlock(r);
  const int newReserved1 = r.Int(-kSavedNumber, kSavedNumber);
  const int newReserved2 = r.Int(-kSavedNumber, kSavedNumber);
  const int newResearchedPlayer = r.Int(-kSavedNumber, kSavedNumber);
  QUIBintArray newProgressTable = ReadIntArrayBlock(r);
  const int newRate = r.Int(-kSavedNumber, kSavedNumber);
  // Nothing is assigned until every part has parsed, so a throw leaves the research as it was.
  breakthroughs = std::move(found);
  focusTable = std::move(newFocusTable);
  reserved1 = newReserved1;
  reserved2 = newReserved2;
  researchedPlayer = newResearchedPlayer;
  progressTable = std::move(newProgressTable);
  rate = newRate;
}
