// The one process-wide random generator. Every random decision of the
// simulation draws from it, in a fixed order; screens' animations must not.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A source of raw values in 0 .. 2^31 - 1.
class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  virtual int Next() = 0;
};

// A fast, seedable generator whose sequence is the same on every machine.
class TSeededRandom : public TRandomSource {
 public:
  explicit TSeededRandom(std::uint64_t seed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  int Next() override;

 private:
  std::uint64_t state_ = 0;
};

// Hands out the given raw values in order, then starts again: tests script
// the draws with it.
class TScriptedRandom : public TRandomSource {
 public:
  explicit TScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
  int Next() override;
  int Drawn() const { return drawn_; }

 private:
  std::vector<int> values_;
  int drawn_ = 0;
};

// The raw value; a random integer below n is the raw value modulo n, and 0
// when n is 0 or less.
int RawRandom();
int Random(int n);
// Seeds the process-wide generator.
void RandSeed(std::uint64_t seed);
// Seeds it from the clock.
void Randomize();
// Replaces the source (tests); returns the previous one.
std::unique_ptr<TRandomSource> SetRandomSource(std::unique_ptr<TRandomSource> source);

// Installs a scripted or seeded source for a scope.
class TScopedRandom {
 public:
  explicit TScopedRandom(std::unique_ptr<TRandomSource> source) : previous_(SetRandomSource(std::move(source))) {}
  explicit TScopedRandom(std::vector<int> values)
      : TScopedRandom(std::make_unique<TScriptedRandom>(std::move(values))) {}
  ~TScopedRandom() { SetRandomSource(std::move(previous_)); }
  TScopedRandom(const TScopedRandom&) = delete;
  TScopedRandom& operator=(const TScopedRandom&) = delete;

 private:
  std::unique_ptr<TRandomSource> previous_;
};
