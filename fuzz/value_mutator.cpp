#include "fuzz/value_mutator.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace kzt_fuzz {
namespace {

// Beyond every range, and at the edges of the ranges the readers keep
// (a scenario's numbers, its money), which are read and must then play.
constexpr std::array<const char*, 18> kExtremes = {
    "2147483647", "-2147483648", "2147483648", "-1", "0", "1e308", "-1e308", "99999999999999999999", "1e400",
    "nan", "4294967295", "65536", "1e-320", "100000001", "100000000", "-100000000", "10000000", "-10000000"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where each number starts and how long it is: an optional "-", digits, an
// optional fraction and exponent.
std::vector<std::pair<size_t, size_t>> numbersOf(std::string_view text) {
  std::vector<std::pair<size_t, size_t>> found;
  size_t i = 0;
  while (i < text.size()) {
    if (!isDigit(text[i])) {
      ++i;
      continue;
    }
    size_t start = i > 0 && text[i - 1] == '-' ? i - 1 : i;
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.')) ++i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      size_t j = i + 1;
      if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
      if (j < text.size() && isDigit(text[j])) {
        i = j;
        while (i < text.size() && isDigit(text[i])) ++i;
      }
    }
    found.emplace_back(start, i - start);
  }
  return found;
}

}  // namespace

std::string WithExtremeValue(const std::string& text, unsigned n, unsigned pick) {
  const auto numbers = numbersOf(text);
  if (numbers.empty()) return text;
  const auto [start, length] = numbers[n % numbers.size()];
  std::string out = text;
  out.replace(start, length, kExtremes[pick % kExtremes.size()]);
  return out;
}

bool ValueMutation(unsigned seed) {
  static const char* mode = std::getenv("KZT_FUZZ_VALUES");
  if (mode && std::strcmp(mode, "only") == 0) return true;
  if (mode && std::strcmp(mode, "off") == 0) return false;
  return seed % 3 == 0;
}

size_t MutateValue(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Two draws from one seed: which number, and which value.
  const std::string out = WithExtremeValue(text, seed / 32, seed % 32);
  if (out == text || out.size() > maxSize) return 0;
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  if (ValueMutation(seed))
    if (const size_t changed = MutateValue(data, size, maxSize, seed)) return changed;
  return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace kzt_fuzz
