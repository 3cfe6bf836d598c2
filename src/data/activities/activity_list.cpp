/*
 * Implements TActivityList as a vector of owned activities with bounds-checked access, editing and
 * a count-prefixed save format. Out-of-range indexes are ignored, give null, or in Insert append.
 * Read builds the new list aside and replaces the items only after every activity has parsed.
 */
#include "data/activities/activity_list.h"

#include "data/activities/activity.h"
#include "shared/saved_state.h"

TActivityList::TActivityList() = default;
TActivityList::~TActivityList() = default;
TActivityList::TActivityList(TActivityList&&) noexcept = default;
TActivityList& TActivityList::operator=(TActivityList&&) noexcept = default;

// The pointer is non-owning and becomes dangling once Delete, Clear or Read removes that activity.
TActivity* TActivityList::Get(int index) const { return index >= 0 && index < Count() ? items[index].get() : nullptr; }

// Returns the new last index, which equals Count() - 1 after the push.
int TActivityList::Add(std::unique_ptr<TActivity> activity) {
  items.push_back(std::move(activity));
  return Count() - 1;
}

int TActivityList::Insert(int index, std::unique_ptr<TActivity> activity) {
  // Both a negative index and Count() or more append. For example, Insert(-1, a) on three items
  // returns 3.
  if (index < 0 || index >= Count()) return Add(std::move(activity));
  items.insert(items.begin() + index, std::move(activity));
  return index;
}

void TActivityList::Exchange(int i, int j) {
  // Swaps the owning pointers, so pointers from Get still reach the same activities, now at the
  // exchanged indexes.
  if (i >= 0 && i < Count() && j >= 0 && j < Count()) std::swap(items[i], items[j]);
}

void TActivityList::Delete(int index) {
  if (index >= 0 && index < Count()) items.erase(items.begin() + index);
}

void TActivityList::Clear() { items.clear(); }

void TActivityList::Write(TLineWriter& w) const {
  // The count goes first so that Read knows how many activities follow.
  w.Int(Count());
  for (const auto& activity : items) activity->Write(w);
}

void TActivityList::Read(TLineReader& r) {
  // The count is bounded by kMaxLoaded before any activity is allocated.
  const int count = r.Count(kMaxLoaded);
  std::vector<std::unique_ptr<TActivity>> read;
  for (int i = 0; i < count; ++i) {
    auto activity = std::make_unique<TActivity>();
    activity->Read(r);
    read.push_back(std::move(activity));
  }
  // Reached only if every activity read without throwing, so a failed read keeps the old list.
  items = std::move(read);
}
