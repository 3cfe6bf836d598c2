/*
 * Holds the single process-wide random source, made on first use as a generator seeded with 1.
 * Install keeps random_detail::seeded pointing at it when it is a TSeededRandom, and null
 * otherwise, so inline draws can skip the virtual call.
 */
#include "platform/rtl/random.h"

#include <chrono>

namespace {
std::unique_ptr<TRandomSource> source;

void install(std::unique_ptr<TRandomSource> s) {
  source = std::move(s);
  random_detail::seeded = dynamic_cast<TSeededRandom*>(source.get());
}

// Installed before any draw: the first draw may come from another file's
// start-up, so the source is made on first use.
TRandomSource& current() {
  if (!source) install(std::make_unique<TSeededRandom>(1));
  return *source;
}
}  // namespace

TSeededRandom* random_detail::seeded = nullptr;

int random_detail::SourceNext() { return current().Next(); }

void TSeededRandom::Seed(std::uint64_t seed) { state_ = seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL; }

int TScriptedRandom::Next() {
  if (values_.empty()) return 0;
  // drawn_ modulo the count restarts the script; with {3, 7}, the third draw gives 3 again.
  const int v = values_[static_cast<size_t>(drawn_) % values_.size()];
  ++drawn_;
  return v;
}

void RandSeed(std::uint64_t seed) { install(std::make_unique<TSeededRandom>(seed)); }

void Randomize() { RandSeed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())); }

std::unique_ptr<TRandomSource> SetRandomSource(std::unique_ptr<TRandomSource> s) {
  // Called first so that a generator never drawn from is still made and returned as the previous
  // source rather than null; a null source installs seed 1.
  current();
  auto previous = std::move(source);
  install(s ? std::move(s) : std::make_unique<TSeededRandom>(1));
  return previous;
}
