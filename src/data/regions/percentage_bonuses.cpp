/*
 * Stores a bonus per region in a number list, with the region as each entry's data, next to a
 * vector of region ids kept in step with it. Read fills the ids and leaves the regions null.
 * Resolve then binds each id to a region of the nation, so it must run after Read and before Get
 * is trusted for regions.
 */
#include "data/regions/percentage_bonuses.h"

#include "data/regions/political_unit.h"
#include "shared/saved_state.h"

std::pair<TPoliticalUnit*, int> TPercentageBonuses::Get(int index) const {
  if (index < 0 || index >= Count()) return {nullptr, 0};
  return {static_cast<TPoliticalUnit*>(bonuses.GetData(index)), bonuses.GetValue(index)};
}

int TPercentageBonuses::Add(int bonus, TPoliticalUnit* region) {
  if (!region) return -1;
  const int index = bonuses.Add(bonus, region);
  // An added entry already has its region, so its pending id stays empty.
  if (index >= 0) pendingIds.emplace_back();
  return index;
}

void TPercentageBonuses::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  bonuses.Delete(index);
  // Removing the same index keeps the ids aligned with the bonuses.
  pendingIds.erase(pendingIds.begin() + index);
}

void TPercentageBonuses::Resolve(TPoliticalUnit* nation) {
  if (!nation) return;
  // The index moves on only when an entry stays, because Delete slides the next entry into place
  // i.
  for (int i = 0; i < Count();) {
    if (bonuses.GetData(i)) {
      ++i;
      continue;
    }
    TPoliticalUnit* region = nation->GetChildById(pendingIds[i]);
    if (!region) {
      // The region is gone from the scenario: the bonus has nowhere to apply.
      Delete(i);
      continue;
    }
    bonuses.SetData(i, region);
    // Cleared so that PendingId reports an empty id once the entry is bound.
    pendingIds[i].clear();
    ++i;
  }
}

const std::string& TPercentageBonuses::PendingId(int index) const {
  // The static empty string lets an out-of-range index still return a reference.
  static const std::string none;
  return index >= 0 && index < Count() ? pendingIds[index] : none;
}

void TPercentageBonuses::Write(TLineWriter& w) const {
  w.Int(Count());
  for (int i = 0; i < Count(); ++i) {
    w.Int(bonuses.GetValue(i));
    const auto* region = static_cast<const TPoliticalUnit*>(bonuses.GetData(i));
    // An unbound entry writes its waiting id, so saving before Resolve keeps the entry.
    w.Text(region ? region->id : pendingIds[i]);
  }
}

void TPercentageBonuses::Read(TLineReader& r) {
  const int count = r.Count(kMaxLoaded);
  TNumberList<int> read;
  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) {
    const int bonus = r.Int(-kSavedNumber, kSavedNumber);
    std::string id = r.Text();
    if (read.Add(bonus, nullptr) < 0) r.Fail("no room for a percentage bonus");
    ids.push_back(std::move(id));
  }
  // Entries are read into locals first and replace the members only after every one is read.
  bonuses = read;
  pendingIds = std::move(ids);
}
