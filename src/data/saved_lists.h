// Owned lists in saved-state text: a count followed by each entry's lines,
// or the single line "NULL" for a list that was never made.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "shared/saved_state.h"

template <typename T>
using TOptionalList = std::optional<std::vector<std::unique_ptr<T>>>;

// save(entry) writes one entry's lines.
template <typename T, typename Release, typename SaveEntry>
void saveOptionalList(TLineWriter& w, const std::optional<std::vector<std::unique_ptr<T, Release>>>& list,
                      SaveEntry save) {
  if (!list) {
    w.Null();
    return;
  }
  w.Int(static_cast<long long>(list->size()));
  for (const auto& entry : *list) save(*entry);
}

// load(reader, entry) reads one entry into a new T; "NULL" gives no list, a
// count (0 too) a list.
template <typename T, typename LoadEntry>
TOptionalList<T> loadOptionalList(TLineReader& r, int limit, LoadEntry load) {
  if (r.Null()) return std::nullopt;
  const int n = r.Count(limit);
  std::vector<std::unique_ptr<T>> list;
  for (int i = 0; i < n; ++i) {
    auto entry = std::make_unique<T>();
    load(r, *entry);
    list.push_back(std::move(entry));
  }
  return list;
}

template <typename T>
int optionalListCount(const TOptionalList<T>& list) {
  return list ? static_cast<int>(list->size()) : 0;
}

// Null outside 0..count-1.
template <typename T>
T* optionalListAt(const TOptionalList<T>& list, int index) {
  return index >= 0 && index < optionalListCount(list) ? (*list)[index].get() : nullptr;
}
