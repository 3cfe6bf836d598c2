/*
 * Holds one StrategyEntry per campaign region, owned by storage and referenced from entries, a
 * number list whose value is the priority and whose data is the entry. Every lookup by region goes
 * through IndexOfRegion, which uses placeOf as a cache from region number to list position and
 * rebuilds it when a sort has made it stale. SetPriority only marks the list for sorting, while
 * GetPriority and GetPriorities sort it before reading, so indices and the order
 * GetRandomTargetedRegion walks can shift after any read. Load reads all saved entries first, then
 * rebuilds the list from the nation's children by id.
 */
#include "data/candidates/electoral_strategy.h"

#include "data/regions/political_unit.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"

// A null nation gives an empty strategy, because AddChildRegions returns at once.
ElectoralStrategy::ElectoralStrategy(TPoliticalUnit* nation) { AddChildRegions(nation); }

ElectoralStrategy::ElectoralStrategy() = default;

ElectoralStrategy::~ElectoralStrategy() = default;

void ElectoralStrategy::AddChildRegions(TPoliticalUnit* nation) {
  if (!nation) return;
  for (int i = 0; i < nation->GetChildCount(); ++i) AddEntry(nation->GetChild(i), 0, false);
}

int ElectoralStrategy::AddEntry(TPoliticalUnit* region, int priority, bool targeted) {
  auto entry = std::make_unique<StrategyEntry>();
  entry->region = region;
  entry->targeted = targeted;
  // Storage takes ownership only when the list accepted the entry; otherwise the unique_ptr frees
  // it when the method returns.
  const int index = entries.Add(priority, entry.get());
  if (index >= 0) storage.push_back(std::move(entry));
  return index;
}

StrategyEntry* ElectoralStrategy::EntryAt(int index) const {
  return static_cast<StrategyEntry*>(entries.GetData(index));
}

int ElectoralStrategy::IndexOfRegion(const TPoliticalUnit* region) const {
  // Entries never repeat a region, so a remembered place that still holds
  // him is his only one; a sort moves them all, and one walk finds them all
  // again. The walk alone serves a region outside the table.
  const int number = region ? region->regionNumber : -1;
  // Numbers 0 .. kMaxRegions fit the placeOf table, which is sized kMaxRegions + 1.
  const bool tabled = number >= 0 && number <= TPoliticalUnit::kMaxRegions;
  const auto remembered = [&]() {
    // placeOf starts empty, so the first lookup of a tabled region goes to the rebuild below.
    const int i = number < static_cast<int>(placeOf.size()) ? placeOf[number] : -1;
    // Checking that the cached slot still holds this region catches any slot that a sort or a
    // reload has moved.
    return i >= 0 && i < entries.Count() && EntryAt(i)->region == region ? i : -1;
  };
  if (tabled) {
    if (const int i = remembered(); i >= 0) return i;
    placeOf.assign(TPoliticalUnit::kMaxRegions + 1, -1);
    for (int i = 0; i < entries.Count(); ++i) {
      const TPoliticalUnit* held = EntryAt(i)->region;
      const int n = held ? held->regionNumber : -1;
      // The placeOf[n] < 0 test keeps the first position when two held regions share a number.
      if (n >= 0 && n <= TPoliticalUnit::kMaxRegions && placeOf[n] < 0) placeOf[n] = i;
    }
    if (const int i = remembered(); i >= 0) return i;
  }
  // This walk serves a null region, a number outside the table, or a region still not found after
  // the rebuild, in which case it returns -1.
  for (int i = 0; i < entries.Count(); ++i)
    if (EntryAt(i)->region == region) return i;
  return -1;
}

StrategyEntry* ElectoralStrategy::EntryOf(const TPoliticalUnit* region) const {
  const int index = IndexOfRegion(region);
  return index >= 0 ? EntryAt(index) : nullptr;
}

TPoliticalUnit* ElectoralStrategy::GetRegion(int index) const {
  const StrategyEntry* entry = EntryAt(index);
  return entry ? entry->region : nullptr;
}

bool ElectoralStrategy::IsTargeted(const TPoliticalUnit* region) const {
  const StrategyEntry* entry = EntryOf(region);
  return entry && entry->targeted;
}

void ElectoralStrategy::SetTargeted(const TPoliticalUnit* region, bool targeted) {
  if (StrategyEntry* entry = EntryOf(region)) entry->targeted = targeted;
}

int ElectoralStrategy::GetTargetedCount() const {
  int count = 0;
  for (int i = 0; i < entries.Count(); ++i)
    if (EntryAt(i)->targeted) ++count;
  return count;
}

// storage holds the same entries as the list, in another order at most.
void ElectoralStrategy::ClearTargets() {
  for (const auto& entry : storage) entry->targeted = false;
}

void ElectoralStrategy::SetTargetedByNumber(const std::vector<char>& flags) {
  for (const auto& entry : storage) {
    const int number = entry->region ? entry->region->regionNumber : -1;
    // Flags only ever set targets: with 10 flags, a region numbered 12 is untouched, and an
    // already targeted region with a clear flag stays targeted.
    if (number >= 0 && number < static_cast<int>(flags.size()) && flags[number]) entry->targeted = true;
  }
}

TPoliticalUnit* ElectoralStrategy::GetRandomTargetedRegion() const {
  std::vector<TPoliticalUnit*> targeted;
  for (int i = 0; i < entries.Count(); ++i)
    if (EntryAt(i)->targeted) targeted.push_back(EntryAt(i)->region);
  if (targeted.empty()) return nullptr;
  // The candidates follow the current entry order, which depends on whether a sort has happened
  // since the last priority change.
  return targeted[Random(static_cast<int>(targeted.size()))];
}

void ElectoralStrategy::SetPriority(const TPoliticalUnit* region, int value) {
  const int index = IndexOfRegion(region);
  if (index >= 0) entries.SetValue(index, value);
  // The flag is set even when the region has no entry, so the next read sorts anyway.
  needsSort = true;
}

int ElectoralStrategy::GetPriority(const TPoliticalUnit* region) {
  if (needsSort) {
    // The sort comes before the lookup because it moves entries, and the index has to come from
    // the sorted order.
    entries.SetSorted(1);
    needsSort = false;
  }
  const int index = IndexOfRegion(region);
  return index >= 0 ? entries.GetValue(index) : 0;
}

void ElectoralStrategy::GetPriorities(const std::vector<TPoliticalUnit*>& regions, std::vector<int>& priorities) {
  // The output always matches the input length, even when the input is empty.
  priorities.resize(regions.size());
  // No read, no sort.
  if (regions.empty()) return;
  if (needsSort) {
    entries.SetSorted(1);
    needsSort = false;
  }
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const int index = IndexOfRegion(regions[r]);
    priorities[r] = index >= 0 ? entries.GetValue(index) : 0;
  }
}

void ElectoralStrategy::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(entries.Count());
  for (int i = 0; i < entries.Count(); ++i) {
    w.Int(entries.GetValue(i));
    // A null region is saved as an empty id, which Load cannot match, so such an entry is dropped
    // on reload.
    w.Text(EntryAt(i)->region ? EntryAt(i)->region->id : std::string());
    w.Flag(EntryAt(i)->targeted);
  }
}

int ElectoralStrategy::Load(const TStrings& list, int index, TPoliticalUnit* nation) {
  TLineReader r(list, index);
  const int count = r.Count(kMaxLoadedEntries);
  struct Saved {
    int priority;
    std::string id;
    bool targeted;
  };
  std::vector<Saved> saved;
  // The whole block is read before entries and storage are cleared, so the reader's position is
  // past it before any rebuild starts.
  for (int i = 0; i < count; ++i) {
    Saved entry;
    // Priorities are read within 0 .. kMaxPriority.
    entry.priority = r.Int(0, kMaxPriority);
    entry.id = r.Text();
    entry.targeted = r.Flag();
    saved.push_back(std::move(entry));
  }
  // The list is cleared before storage so it never holds pointers to entries that storage has
  // already freed.
  entries.Clear();
  storage.clear();
  for (const Saved& entry : saved) {
    TPoliticalUnit* region = nation ? nation->GetChildById(entry.id) : nullptr;
    // A region the nation does not hold (or holds already) is skipped.
    if (region && IndexOfRegion(region) < 0) AddEntry(region, entry.priority, entry.targeted);
  }
  // The saved order is not taken as sorted, so the next priority read sorts; a stale placeOf is
  // caught by its region check.
  needsSort = true;
  return r.Position();
}
