#include "platform/rtl/random.h"

#include <chrono>

namespace {
std::unique_ptr<TRandomSource> source = std::make_unique<TSeededRandom>(1);
}

void TSeededRandom::Seed(std::uint64_t seed) { state_ = seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL; }

int TSeededRandom::Next() {
  // splitmix64: small, fast and well spread.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<int>(z >> 33);
}

int TScriptedRandom::Next() {
  if (values_.empty()) return 0;
  const int v = values_[static_cast<size_t>(drawn_) % values_.size()];
  ++drawn_;
  return v;
}

int RawRandom() { return source->Next(); }

int Random(int n) { return n <= 0 ? 0 : RawRandom() % n; }

void RandSeed(std::uint64_t seed) { source = std::make_unique<TSeededRandom>(seed); }

void Randomize() { RandSeed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())); }

std::unique_ptr<TRandomSource> SetRandomSource(std::unique_ptr<TRandomSource> s) {
  auto previous = std::move(source);
  source = s ? std::move(s) : std::make_unique<TSeededRandom>(1);
  return previous;
}
