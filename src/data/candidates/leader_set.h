// Candidates who leave play together (every withdrawal of a turn's first
// day): a list that holds several of them loses them all in one pass,
// rather than one pass over every poll, contest and issue per candidate.
#pragma once

#include <array>
#include <cstdint>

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
  int count_ = 0;
  const void* only_ = nullptr;
  std::uint64_t serial_;
};
