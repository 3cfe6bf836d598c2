// Asking for memory ahead of use. A day's recalculation runs over many small
// objects that lie apart in memory and are mostly out of cache by then;
// asking for the next one while working on this one hides the wait.
#pragma once

#include <cstddef>
#include <span>

// [data, data + bytes): every cache line of it.
inline void PrefetchBytes(const void* data, std::size_t bytes) {
  constexpr std::size_t kLine = 64;
  const char* at = static_cast<const char*>(data);
  if (bytes == 0) return;
  for (std::size_t offset = 0; offset < bytes; offset += kLine) __builtin_prefetch(at + offset);
  // The last line, when the start is not on a line's edge.
  __builtin_prefetch(at + bytes - 1);
}

template <typename T>
void PrefetchSpan(std::span<const T> items) {
  PrefetchBytes(items.data(), items.size_bytes());
}
