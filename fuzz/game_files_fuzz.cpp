// The files the game reads back from its own folder, which a player may have
// edited or a download may have broken: the options file, the high-score
// table and a save (KZT_FUZZ_FILE picks which). Each must refuse or fall
// back, never crash.
#include <cstdint>
#include <string>

#include "fuzz/game_files.h"
#include "fuzz/value_mutator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Staged before the first input, so that it is timed like every other.
  kzt_fuzz::EnterGameFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kzt_fuzz::RunFileTarget(KZT_FUZZ_FILE, std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}

#ifdef KZT_FUZZ_VALUES_MUTATOR
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return kzt_fuzz::Mutate(data, size, maxSize, seed);
}
#endif
