// A small growable list of numbers, each carrying an optional pointer to the
// object it stands for. Model classes rank things with it: add each object
// with its score, keep the list sorted, read the order back.
//
// The sort is the all-pairs exchange the rankings were tuned on; its order of
// equal values (3,1,3,2,3 over a..e sorts ascending to b,d,c,a,e) decides
// ties, so it must not be replaced by std::sort. Without equal values there
// is only one sorted order, which a fast sort finds as well; it runs first
// and leaves the list alone when it meets a tie.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T>
class TNumberList {
 public:
  TNumberList() = default;

  // Appends; returns the position used before any re-sort, -1 when no room
  // could be made.
  int Add(T value, void* dataPointer) {
    if (!makeRoom()) return -1;
    if (data_.empty()) {
      try {
        data_.assign(capacity_, nullptr);
      } catch (const std::bad_alloc&) {
        return -1;
      }
    }
    values_[count_] = value;
    data_[count_] = dataPointer;
    layoutChanged();
    return added();
  }

  // As Add without a data pointer; never makes the data array.
  int AddValue(T value) requires std::is_same_v<T, int> {
    if (!makeRoom()) return -1;
    values_[count_] = value;
    if (!data_.empty()) data_[count_] = nullptr;
    layoutChanged();
    return added();
  }

  void Grow() {
    if (count_ != capacity_) return;
    const int newCapacity = growthStep_ * (count_ / growthStep_ + 1);
    values_.resize(newCapacity);
    if (!data_.empty()) data_.resize(newCapacity, nullptr);
    capacity_ = newCapacity;
  }

  // Room for n entries, so that adding them grows the list without moving
  // it; what the list holds and reports stays as it is.
  void Reserve(int n) {
    if (n <= capacity_) return;
    const std::size_t room = static_cast<std::size_t>(growthStep_) * (n / growthStep_ + 1);
    values_.reserve(room);
    data_.reserve(room);
  }

  void SetSorted(int direction) {
    keptSorted_ = true;
    descending_ = direction;
    sortKept();
  }

  void SortAscending() {
    layoutChanged();
    if (sortWithoutTies(false)) return;
    exchange([](T a, T b) { return a < b; });
  }

  void SortDescending() {
    layoutChanged();
    if (sortWithoutTies(true)) return;
    exchange([](T a, T b) { return a > b; });
  }

  T GetValue(int index) const { return inRange(index) ? values_[index] : T(-1); }
  void* GetData(int index) const { return inRange(index) && !data_.empty() ? data_[index] : nullptr; }

  // No re-sort, even when kept sorted.
  void SetValue(int index, T value) {
    if (inRange(index)) values_[index] = value;
  }

  void SetData(int index, void* dataPointer) requires std::is_same_v<T, int> {
    if (inRange(index) && !data_.empty()) data_[index] = dataPointer;
    layoutChanged();
  }

  int IndexOfData(const void* dataPointer) const {
    if (data_.empty()) return -1;
    for (int i = 0; i < count_; ++i)
      if (data_[i] == dataPointer) return i;
    return -1;
  }

  T Sum() const {
    T sum = 0;
    for (int i = 0; i < count_; ++i) sum += values_[i];
    return sum;
  }

  void Delete(int index) {
    if (!inRange(index)) return;
    layoutChanged();
    for (int i = index; i < count_ - 1; ++i) {
      values_[i] = values_[i + 1];
      if (!data_.empty()) data_[i] = data_[i + 1];
    }
    --count_;
  }

  // Also stops keeping the list sorted; the direction stays.
  void Clear() {
    values_.clear();
    data_.clear();
    values_.shrink_to_fit();
    data_.shrink_to_fit();
    count_ = 0;
    capacity_ = 0;
    keptSorted_ = false;
    layoutChanged();
  }

  // As Clear, but keeps the arrays for the entries that follow: for lists
  // rebuilt over and over.
  void RemoveAll() {
    count_ = 0;
    keptSorted_ = false;
    layoutChanged();
  }

  // Takes the other's entries and its kept-sorted flag, but keeps this
  // list's own direction.
  // The arrays are reused where they have room: polls copy seat lists over
  // and over.
  void Assign(const TNumberList& other) requires std::is_same_v<T, int> {
    if (&other == this) return;
    values_.clear();
    data_.clear();
    count_ = 0;
    capacity_ = 0;
    keptSorted_ = false;
    layoutChanged();
    if (other.count_ == 0) return;
    capacity_ = other.capacity_;
    count_ = other.count_;
    keptSorted_ = other.keptSorted_;
    values_ = other.values_;
    data_ = other.data_;
    layoutVerdict_ = other.layoutVerdict_;
  }

  // A caller's finding about the layout (the count and the data pointers,
  // not the values), kept until the layout next changes: every operation
  // that may move a data pointer or change the count drops it. `key` names
  // what the layout was checked against (never 0); another key finds
  // nothing. A copy carries the finding with the layout it describes.
  std::optional<bool> LayoutVerdict(std::uint64_t key) const {
    if (key == 0 || layoutVerdict_.key != key) return std::nullopt;
    return layoutVerdict_.holds;
  }
  void SetLayoutVerdict(std::uint64_t key, bool holds) const { layoutVerdict_ = {key, holds}; }

  // The first Count() values, in place: for loops over whole lists.
  const T* Values() const { return values_.data(); }
  T* Values() { return values_.data(); }
  // The data pointers likewise; null when the list keeps none.
  void* const* DataPointers() const { return data_.empty() ? nullptr : data_.data(); }

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  bool KeptSorted() const { return keptSorted_; }
  int Descending() const { return descending_; }

 private:
  bool inRange(int index) const { return index >= 0 && index < count_; }

  bool makeRoom() {
    if (count_ == capacity_) {
      try {
        Grow();
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    return count_ < capacity_;
  }

  int added() {
    const int index = count_++;
    if (keptSorted_) sortKept();
    return index;
  }

  void sortKept() {
    if (descending_ != 0)
      SortDescending();
    else
      SortAscending();
  }

  // The all-pairs exchange: for every i, for every j, entries i and j swap
  // when i's value lies ahead of j's. The first pass leaves the value that
  // sorts last at entry 0; from then on pass i carries along entry i only
  // values that sort later, so it ends holding that last value, which lies
  // ahead of no later entry: the passes after the first stop at j = i.
  // A NaN lies ahead of nothing and breaks that chain: with one, every pass
  // runs whole.
  template <typename Ahead>
  void exchange(Ahead ahead) {
    if constexpr (std::is_floating_point_v<T>)
      if (std::any_of(values_.begin(), values_.begin() + count_, [](T v) { return v != v; })) {
        for (int i = 0; i < count_; ++i)
          for (int j = 0; j < count_; ++j)
            if (ahead(values_[i], values_[j])) swapEntries(i, j);
        return;
      }
    for (int j = 0; j < count_; ++j)
      if (ahead(values_[0], values_[j])) swapEntries(0, j);
    // The entries before i stay in sorted order, so the first that entry i
    // lies ahead of is found by halving; none before it swaps.
    for (int i = 1; i < count_; ++i) {
      const T* first = std::upper_bound(values_.data(), values_.data() + i, values_[i], ahead);
      for (int j = static_cast<int>(first - values_.data()); j < i; ++j)
        if (ahead(values_[i], values_[j])) swapEntries(i, j);
    }
  }

  // Sorts and returns true when no two values are equal; otherwise (and for
  // a NaN, which no sort can place) changes nothing and returns false.
  bool sortWithoutTies(bool descending) {
    // Below this the exchange sort costs less than setting up.
    constexpr int kFastFrom = 12;
    if (count_ < kFastFrom) return false;
    std::vector<std::pair<T, void*>> entries(count_);
    for (int i = 0; i < count_; ++i) {
      if constexpr (std::is_floating_point_v<T>)
        if (values_[i] != values_[i]) return false;
      entries[i] = {values_[i], data_.empty() ? nullptr : data_[i]};
    }
    if (descending)
      std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    else
      std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 1; i < count_; ++i)
      if (entries[i - 1].first == entries[i].first) return false;
    for (int i = 0; i < count_; ++i) {
      values_[i] = entries[i].first;
      if (!data_.empty()) data_[i] = entries[i].second;
    }
    return true;
  }

  void layoutChanged() { layoutVerdict_.key = 0; }

  void swapEntries(int i, int j) {
    std::swap(values_[i], values_[j]);
    if (!data_.empty()) std::swap(data_[i], data_[j]);
  }

  std::vector<T> values_;
  std::vector<void*> data_;
  struct TLayoutVerdict {
    std::uint64_t key = 0;
    bool holds = false;
  };
  mutable TLayoutVerdict layoutVerdict_;
  bool keptSorted_ = false;
  int descending_ = 0;
  int count_ = 0;
  int capacity_ = 0;
  int growthStep_ = 10;
};
