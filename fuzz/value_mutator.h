// The value-mutating mode of the targets that play after they read: one
// number of the input replaced by an extreme one (the ends of an int, reals
// no int holds, digits past 64 bits, infinities), so that every numeric
// field and line meets the values a hostile file or peer can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kzt_fuzz {

// The text with its n-th number (counted modulo the numbers it holds) put to
// the pick-th extreme value; the text itself when it holds no number.
std::string WithExtremeValue(const std::string& text, unsigned n, unsigned pick);
// Whether this mutation puts in an extreme value: KZT_FUZZ_VALUES=only for
// every one, =off for none, else one in three.
bool ValueMutation(unsigned seed);
// For LLVMFuzzerCustomMutator: the new size, 0 when it did not fit.
size_t MutateValue(uint8_t* data, size_t size, size_t maxSize, unsigned seed);
// The whole custom mutation: an extreme value when ValueMutation says so
// and the text holds a number, else libFuzzer's own.
size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

}  // namespace kzt_fuzz
