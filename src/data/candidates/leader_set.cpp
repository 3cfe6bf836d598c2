/*
 * Adds candidates to a fixed open-addressed table and numbers a list's data pointers against it,
 * keeping the last list's numbers for reuse when a list with the same layout is asked about again.
 */
#include "data/candidates/leader_set.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::uint64_t> lastSerial{0};

}  // namespace

TLeaderSet::TLeaderSet() : serial_(++lastSerial) {}

bool TLeaderSet::Add(const TLeader* leader) {
  if (!leader || NumberOf(leader) >= 0) return true;
  if (count_ == kMaxLeaders) return false;
  unsigned s = slotOf(leader);
  while (slots_[s].leader) s = (s + 1) % kSlots;
  slots_[s] = {leader, count_++};
  // A new member can change any kept number, so the cached layout is dropped and the next Numbers
  // call rebuilds it.
  layout_.clear();
  numbers_.clear();
  anyIn_ = false;
  if (count_ == 1) only_ = leader;
  return true;
}

const std::vector<int>& TLeaderSet::Numbers(void* const* data, int count) const {
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  if (layout_.size() == n && std::equal(layout_.begin(), layout_.end(), data)) return numbers_;
  layout_.assign(data, data + n);
  numbers_.resize(n);
  anyIn_ = false;
  for (std::size_t i = 0; i < n; ++i) {
    numbers_[i] = NumberOf(data[i]);
    anyIn_ = anyIn_ || numbers_[i] >= 0;
  }
  return numbers_;
}
