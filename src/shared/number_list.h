// A small growable list of numbers, each carrying an optional pointer to the
// object it stands for. Model classes rank things with it: add each object
// with its score, keep the list sorted, read the order back.
//
// The sort is the all-pairs exchange the rankings were tuned on; its order of
// equal values (3,1,3,2,3 over a..e sorts ascending to b,d,c,a,e) decides
// ties, so it must not be replaced by std::sort. Without equal values there
// is only one sorted order, which a fast sort finds as well; it runs first
// and leaves the list alone when it meets a tie.
//
// The values and the data pointers share one block: the model holds many
// thousands of short lists (every poll holds six for each region), and a
// saved game makes and frees them all when it is read. A list may take its
// block from a caller's memory resource (ReserveIn), so that objects read
// together are made and freed together; a list that outgrows such a block
// moves to one of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T>
class TNumberList {
 public:
  // Entries a list grows by.
  static constexpr int kGrowthStep = 10;

  TNumberList() = default;
  ~TNumberList() = default;

  TNumberList(const TNumberList& other)
      : layoutVerdict_(other.layoutVerdict_),
        keptSorted_(other.keptSorted_),
        descending_(other.descending_),
        count_(other.count_),
        capacity_(other.capacity_) {
    blockFor(capacity_);
    copyEntries(other);
  }

  // Reuses this list's block when it has room: polls copy lists over and over.
  TNumberList& operator=(const TNumberList& other) {
    if (&other == this) return *this;
    blockFor(other.capacity_);
    layoutVerdict_ = other.layoutVerdict_;
    keptSorted_ = other.keptSorted_;
    descending_ = other.descending_;
    count_ = other.count_;
    capacity_ = other.capacity_;
    copyEntries(other);
    return *this;
  }

  // The other list is left empty.
  TNumberList(TNumberList&& other) noexcept { take(other); }
  TNumberList& operator=(TNumberList&& other) noexcept {
    if (&other != this) take(other);
    return *this;
  }

  // Appends; returns the position used before any re-sort, -1 when no room
  // could be made.
  int Add(T value, void* dataPointer) {
    if (!makeRoom()) return -1;
    if (!hasData_) {
      // The entries so far carry no object.
      std::fill_n(pointers(), count_, nullptr);
      hasData_ = true;
    }
    values()[count_] = value;
    pointers()[count_] = dataPointer;
    layoutChanged();
    return added();
  }

  // As Add without a data pointer; never makes the data array.
  int AddValue(T value) requires std::is_same_v<T, int> {
    if (!makeRoom()) return -1;
    values()[count_] = value;
    if (hasData_) pointers()[count_] = nullptr;
    layoutChanged();
    return added();
  }

  void Grow() {
    if (count_ != capacity_) return;
    const int newCapacity = roomFor(count_);
    // Doubling beyond what a Reserve made room for keeps long lists built
    // one entry at a time from being copied at every step. A block reserved
    // to an exact count is left only once it is full.
    if (newCapacity > room_ && count_ == room_) moveTo(std::max(newCapacity, 2 * capacity_));
    capacity_ = newCapacity;
  }

  // Room for n entries, so that adding them grows the list without moving
  // it; what the list holds and reports stays as it is.
  void Reserve(int n) {
    if (n <= capacity_) return;
    const int room = roomFor(n);
    if (room > room_) moveTo(room);
  }

  // As Reserve, with the block taken from `from`, which must outlive the
  // list's use of it: the list never returns it, and moves to a block of
  // its own when it needs more room. The block holds exactly n entries, not
  // a growth step's worth: lists read from a text mostly keep the count
  // they were read with, and most hold one or two entries.
  void ReserveIn(std::pmr::memory_resource& from, int n) {
    if (n <= capacity_ || n <= room_) return;
    moveTo(n, &from);
  }
  // Bytes ReserveIn(from, n) takes from `from` for a list without a block,
  // so that lists laid in one block can be counted before it is made.
  static std::size_t ReserveBytes(int n) { return n <= 0 ? 0 : blockSize(n); }
  // Room in `from` for a copy of the other list (operator= or Assign), and
  // the bytes that takes for a list without a block.
  void ReserveCopyIn(std::pmr::memory_resource& from, const TNumberList& other) { ReserveIn(from, other.capacity_); }
  static std::size_t CopyBytes(const TNumberList& other) { return ReserveBytes(other.capacity_); }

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

  T GetValue(int index) const { return inRange(index) ? values()[index] : T(-1); }
  void* GetData(int index) const { return inRange(index) && hasData_ ? pointers()[index] : nullptr; }

  // No re-sort, even when kept sorted.
  void SetValue(int index, T value) {
    if (inRange(index)) values()[index] = value;
  }

  void SetData(int index, void* dataPointer) requires std::is_same_v<T, int> {
    if (inRange(index) && hasData_) pointers()[index] = dataPointer;
    layoutChanged();
  }

  int IndexOfData(const void* dataPointer) const {
    if (!hasData_) return -1;
    for (int i = 0; i < count_; ++i)
      if (pointers()[i] == dataPointer) return i;
    return -1;
  }

  T Sum() const {
    T sum = 0;
    for (int i = 0; i < count_; ++i) sum += values()[i];
    return sum;
  }

  void Delete(int index) {
    if (!inRange(index)) return;
    layoutChanged();
    for (int i = index; i < count_ - 1; ++i) {
      values()[i] = values()[i + 1];
      if (hasData_) pointers()[i] = pointers()[i + 1];
    }
    --count_;
  }

  // For every object that `numberOf` numbers (0 to 63; -1 for any other),
  // the first entry carrying it goes, as Delete(IndexOfData(object)) for
  // each in turn would leave the list, in one pass. `removed` is called with
  // each value that goes, in list order.
  template <typename NumberOf, typename Removed>
  void RemoveFirstOf(NumberOf numberOf, Removed removed) {
    if (!hasData_ || count_ == 0) return;
    T* const v = values();
    void** const p = pointers();
    std::uint64_t gone = 0;
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
      const int n = numberOf(static_cast<const void*>(p[i]));
      if (n >= 0 && !(gone >> n & 1u)) {
        gone |= std::uint64_t{1} << n;
        removed(v[i]);
        continue;
      }
      v[kept] = v[i];
      p[kept] = p[i];
      ++kept;
    }
    if (kept == count_) return;
    count_ = kept;
    layoutChanged();
  }

  // Also stops keeping the list sorted; the direction stays.
  void Clear() {
    block_.reset();
    block_.get_deleter().owned = true;
    room_ = 0;
    hasData_ = false;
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
    hasData_ = false;
    count_ = 0;
    capacity_ = 0;
    keptSorted_ = false;
    layoutChanged();
    if (other.count_ == 0) return;
    blockFor(other.capacity_);
    capacity_ = other.capacity_;
    count_ = other.count_;
    keptSorted_ = other.keptSorted_;
    copyEntries(other);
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

  // Bytes of the list's block as it stands (0 without one): the room that
  // PlaceIn takes.
  std::size_t BlockBytes() const { return room_ == 0 ? 0 : blockSize(room_); }
  // Moves the entries into `place` (BlockBytes() bytes, aligned as
  // std::max_align_t), which the caller keeps for as long as the list lies
  // there, as a block from a memory resource: lists walked together are
  // laid side by side in one block of their owner's. The list leaves for a
  // block of its own when it needs more room, and never frees the place.
  void PlaceIn(std::byte* place) {
    if (room_ == 0) return;
    if (count_ > 0) {
      std::memcpy(place, values(), static_cast<std::size_t>(count_) * sizeof(T));
      if (hasData_)
        std::memcpy(place + pointersAt(room_), pointers(), static_cast<std::size_t>(count_) * sizeof(void*));
    }
    block_ = TBlock(place, TBlockRelease{false});
  }
  // The block is not the list's own (PlaceIn or ReserveIn).
  bool Placed() const { return block_ && !block_.get_deleter().owned; }

  // The first Count() values, in place: for loops over whole lists.
  const T* Values() const { return values(); }
  T* Values() { return values(); }
  // The data pointers likewise; null when the list keeps none.
  void* const* DataPointers() const { return hasData_ ? pointers() : nullptr; }

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  bool KeptSorted() const { return keptSorted_; }
  int Descending() const { return descending_; }

 private:
  bool inRange(int index) const { return index >= 0 && index < count_; }

  // Frees a block of its own; a block from a memory resource stays there.
  struct TBlockRelease {
    bool owned = true;
    void operator()(std::byte* block) const {
      if (owned) delete[] block;
    }
  };
  using TBlock = std::unique_ptr<std::byte[], TBlockRelease>;

  static int roomFor(int n) { return kGrowthStep * (n / kGrowthStep + 1); }

  // Where the data pointers start in a block of `room` entries.
  static std::size_t pointersAt(int room) {
    const std::size_t values = static_cast<std::size_t>(room) * sizeof(T);
    return (values + alignof(void*) - 1) / alignof(void*) * alignof(void*);
  }
  static std::size_t blockSize(int room) { return pointersAt(room) + static_cast<std::size_t>(room) * sizeof(void*); }
  static TBlock makeBlock(int room, std::pmr::memory_resource* from = nullptr) {
    if (from)
      return TBlock(static_cast<std::byte*>(from->allocate(blockSize(room), kBlockAlign)), TBlockRelease{false});
    return TBlock(new std::byte[blockSize(room)]);
  }
  static constexpr std::size_t kBlockAlign = std::max(alignof(T), alignof(void*));
  T* values() const { return reinterpret_cast<T*>(block_.get()); }
  void** pointers() const { return reinterpret_cast<void**>(block_.get() + pointersAt(room_)); }

  // A block of `room` entries holding the entries so far.
  void moveTo(int room, std::pmr::memory_resource* from = nullptr) {
    auto block = makeBlock(room, from);
    if (count_ > 0) {
      std::memcpy(block.get(), values(), static_cast<std::size_t>(count_) * sizeof(T));
      if (hasData_)
        std::memcpy(block.get() + pointersAt(room), pointers(), static_cast<std::size_t>(count_) * sizeof(void*));
    }
    block_ = std::move(block);
    room_ = room;
  }

  // A block of room for n entries, unless this one has it; what it held is
  // dropped.
  void blockFor(int n) {
    if (n <= room_) return;
    block_ = makeBlock(n);
    room_ = n;
  }

  // The other's entries and whether it keeps data pointers; the block has
  // room for them.
  void copyEntries(const TNumberList& other) {
    hasData_ = other.hasData_;
    if (count_ == 0) return;
    std::memcpy(values(), other.values(), static_cast<std::size_t>(count_) * sizeof(T));
    if (hasData_) std::memcpy(pointers(), other.pointers(), static_cast<std::size_t>(count_) * sizeof(void*));
  }

  void take(TNumberList& other) {
    block_ = std::move(other.block_);
    room_ = std::exchange(other.room_, 0);
    hasData_ = std::exchange(other.hasData_, false);
    layoutVerdict_ = other.layoutVerdict_;
    keptSorted_ = other.keptSorted_;
    descending_ = other.descending_;
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }

  bool makeRoom() {
    try {
      if (count_ == capacity_) Grow();
      // A block reserved to an exact count may be full below the capacity.
      if (count_ == room_ && count_ < capacity_) moveTo(capacity_);
    } catch (const std::bad_alloc&) {
      return false;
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
      if (std::any_of(values(), values() + count_, [](T v) { return v != v; })) {
        for (int i = 0; i < count_; ++i)
          for (int j = 0; j < count_; ++j)
            if (ahead(values()[i], values()[j])) swapEntries(i, j);
        return;
      }
    T* const v = values();
    for (int j = 0; j < count_; ++j)
      if (ahead(v[0], v[j])) swapEntries(0, j);
    // The entries before i stay in sorted order, so the first that entry i
    // lies ahead of is found by halving; none before it swaps.
    for (int i = 1; i < count_; ++i) {
      const T* first = std::upper_bound(v, v + i, v[i], ahead);
      for (int j = static_cast<int>(first - v); j < i; ++j)
        if (ahead(v[i], v[j])) swapEntries(i, j);
    }
  }

  // Sorts and returns true when no two values are equal; otherwise (and for
  // a NaN, which no sort can place) changes nothing and returns false.
  bool sortWithoutTies(bool descending) {
    // Below this the exchange sort costs less than setting up.
    constexpr int kFastFrom = 12;
    if (count_ < kFastFrom) return false;
    // Rankings are sorted anew after every change of their shares: lists of
    // a few dozen candidates sort on the stack.
    constexpr int kOnStack = 64;
    struct TEntry {
      T value;
      void* data;
    };
    TEntry onStack[kOnStack];
    std::vector<TEntry> onHeap;
    TEntry* entries = onStack;
    if (count_ > kOnStack) {
      onHeap.resize(count_);
      entries = onHeap.data();
    }
    for (int i = 0; i < count_; ++i) {
      if constexpr (std::is_floating_point_v<T>)
        if (values()[i] != values()[i]) return false;
      entries[i] = {values()[i], hasData_ ? pointers()[i] : nullptr};
    }
    if (descending)
      std::sort(entries, entries + count_, [](const TEntry& a, const TEntry& b) { return a.value > b.value; });
    else
      std::sort(entries, entries + count_, [](const TEntry& a, const TEntry& b) { return a.value < b.value; });
    for (int i = 1; i < count_; ++i)
      if (entries[i - 1].value == entries[i].value) return false;
    for (int i = 0; i < count_; ++i) {
      values()[i] = entries[i].value;
      if (hasData_) pointers()[i] = entries[i].data;
    }
    return true;
  }

  void layoutChanged() { layoutVerdict_.key = 0; }

  void swapEntries(int i, int j) {
    std::swap(values()[i], values()[j]);
    if (hasData_) std::swap(pointers()[i], pointers()[j]);
  }

  TBlock block_;
  // Entries the block holds: at least capacity_, or for a block reserved
  // to an exact count (ReserveIn) at least count_.
  int room_ = 0;
  // False until an entry is added with Add: lists filled by AddValue keep
  // no data pointers.
  bool hasData_ = false;
  struct TLayoutVerdict {
    std::uint64_t key = 0;
    bool holds = false;
  };
  mutable TLayoutVerdict layoutVerdict_;
  bool keptSorted_ = false;
  int descending_ = 0;
  int count_ = 0;
  int capacity_ = 0;
};
