// Candidates who leave play together (every withdrawal of a turn's first
// day): a list that holds several of them loses them all in one pass,
// rather than one pass over every poll, contest and issue per candidate.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "shared/number_list.h"

class TLeader;

class TLeaderSet {
 public:
  static constexpr int kMaxLeaders = 64;

  // Each set has a serial of its own, never reused in the process: what
  // several owners share (a poll's entries) is told apart by it.
  TLeaderSet();

  // False when the set is full; a null or a candidate held already changes
  // nothing and is taken.
  bool Add(const TLeader* leader);
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // NumberOf of each of a list's data pointers, in list order. The lists a
  // withdrawal walks mostly name the same candidates in the same order (a
  // poll's entries, one region after another), so the numbers of the last
  // layout asked about are kept and given again for a list laid out alike.
  const std::vector<int>& Numbers(void* const* data, int count) const;
  // Whether any of those numbers is 0 or more.
  bool AnyIn(const std::vector<int>& numbers) const { return &numbers == &numbers_ && anyIn_; }
  std::uint64_t Serial() const { return serial_; }

  // The candidate's number in the set (0 up, in the order added), -1 for
  // one not in it and for null.
  int NumberOf(const void* leader) const {
    if (!leader) return -1;
    // One candidate alone is the usual withdrawal.
    if (count_ == 1) return leader == only_ ? 0 : -1;
    for (unsigned s = slotOf(leader);; s = (s + 1) % kSlots) {
      if (slots_[s].leader == leader) return slots_[s].number;
      if (!slots_[s].leader) return -1;
    }
  }

 private:
  static constexpr int kSlots = 2 * kMaxLeaders;
  struct TSlot {
    const void* leader = nullptr;
    int number = -1;
  };
  static unsigned slotOf(const void* leader) {
    // Fibonacci hashing of the address; its low bits are alike.
    const std::uint64_t h =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(leader)) * 0x9E3779B97F4A7C15ull;
    return static_cast<unsigned>(h >> 57);
  }

  std::array<TSlot, kSlots> slots_{};
  mutable std::vector<const void*> layout_;
  mutable std::vector<int> numbers_;
  mutable bool anyIn_ = false;
  int count_ = 0;
  const void* only_ = nullptr;
  std::uint64_t serial_;
};

// As list.RemoveFirstOf with the set's NumberOf, numbering each layout once.
template <typename T, typename Removed>
void RemoveFirstOfSet(TNumberList<T>& list, const TLeaderSet& leaving, Removed removed) {
  void* const* data = list.DataPointers();
  if (!data || list.Count() == 0) return;
  const std::vector<int>& numbers = leaving.Numbers(data, list.Count());
  if (!leaving.AnyIn(numbers)) return;
  // RemoveFirstOf numbers each entry once, in list order.
  std::size_t i = 0;
  list.RemoveFirstOf([&numbers, &i](const void*) { return numbers[i++]; }, removed);
}
