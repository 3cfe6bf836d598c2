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
class TSeededRandom final : public TRandomSource {
 public:
  explicit TSeededRandom(std::uint64_t seed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  int Next() override { return Draw(); }
  // Next without the virtual call: the simulation's hot loops draw through
  // it.
  int Draw() { return ValueAt(state_ += kStep); }

  // For loops that draw only for some of their items and want no jump on
  // whether they do: the value the next draw gives from a state is
  // ValueAt(state + kStep), and taking that draw makes the state
  // state + kStep. Such a loop keeps the state in hand and gives it back
  // when done.
  static constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ULL;
  static int ValueAt(std::uint64_t z) {
    // splitmix64: small, fast and well spread.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<int>(z >> 33);
  }
  std::uint64_t State() const { return state_; }
  void SetState(std::uint64_t state) { state_ = state; }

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

namespace random_detail {
// The installed source when it is the seeded generator, else null; kept
// with the source by RandSeed and SetRandomSource.
extern TSeededRandom* seeded;
int SourceNext();
}  // namespace random_detail

// The raw value; a random integer below n is the raw value modulo n, and 0
// when n is 0 or less. Inline, so that loops drawing many values call
// nothing for the seeded generator.
inline int RawRandom() {
  TSeededRandom* seeded = random_detail::seeded;
  return seeded ? seeded->Draw() : random_detail::SourceNext();
}
inline int Random(int n) { return n <= 0 ? 0 : RawRandom() % n; }
// The installed source when it is the seeded generator, else null (a
// scripted source): loops drawing many values may step it themselves.
inline TSeededRandom* SeededSource() { return random_detail::seeded; }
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
