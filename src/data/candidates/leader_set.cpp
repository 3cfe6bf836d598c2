#include "data/candidates/leader_set.h"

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
  if (count_ == 1) only_ = leader;
  return true;
}
