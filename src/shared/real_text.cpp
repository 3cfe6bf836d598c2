#include "shared/real_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kPowersOf10[20] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int digitCount(uint64_t v) {
  // log10(2) ~ 1233 / 4096: the count, or one less, from the bit length.
  const int guess = ((64 - __builtin_clzll(v | 1)) * 1233) >> 12;
  return guess + (v >= kPowersOf10[guess] ? 1 : 0);
}

// The 8 digits of v < 10^8, leading zeros included, first digit in the
// lowest byte: split into two halves of four digits, each half into two
// pairs, each pair into two digits, the lanes of one 64-bit word at a time
// (each lane's product stays within it).
uint64_t digits8(uint32_t v) {
  const uint64_t high = v / 10000;
  const uint64_t fours = high | (static_cast<uint64_t>(v - high * 10000) << 32);
  const uint64_t hundreds = ((fours * 0x147b) >> 19) & 0x0000007f0000007full;
  const uint64_t pairs = hundreds | ((fours - 100 * hundreds) << 16);
  const uint64_t tens = ((pairs * 0x67) >> 10) & 0x000f000f000f000full;
  const uint64_t digits = tens | ((pairs - 10 * tens) << 8);
  return digits + 0x3030303030303030ull;
}

void write8(char* out, uint32_t v) {
  const uint64_t text = digits8(v);
  std::memcpy(out, &text, 8);
}

// The 17 digits of v < 10^17, leading zeros included.
void write17(char* out, uint64_t v) {
  const uint64_t first = v / 10000000000000000ull;
  const uint64_t rest = v - first * 10000000000000000ull;
  out[0] = static_cast<char>('0' + first);
  write8(out + 1, static_cast<uint32_t>(rest / 100000000));
  write8(out + 9, static_cast<uint32_t>(rest % 100000000));
}

char* general(char* out, double value) { return std::to_chars(out, out + kShortestRealRoom, value).ptr; }

}  // namespace

char* WriteInteger(char* out, long long value) {
  if (value < 0) {
    *out++ = '-';
    // Negated as unsigned: the most negative value has no positive twin.
    const unsigned long long magnitude = 0ull - static_cast<unsigned long long>(value);
    if (magnitude >= 100000000) return std::to_chars(out, out + kIntegerRoom - 1, magnitude).ptr;
    value = static_cast<long long>(magnitude);
  } else if (value < 100) {
    // Most of a saved text's integers: counts, flags, small values.
    if (value < 10) {
      *out = static_cast<char>('0' + value);
      return out + 1;
    }
    std::memcpy(out, kDigitPairs + 2 * value, 2);
    return out + 2;
  } else if (value >= 100000000) {
    return std::to_chars(out, out + kIntegerRoom, value).ptr;
  }
  // Below 10^8: the eight digits in one word, the leading zeros shifted out,
  // stored in one move (the room runs past the text's end).
  const auto v = static_cast<uint64_t>(value);
  // v | 1 has v's digits (a power of ten is even) and gives 0 its one digit.
  const int n = digitCount(v | 1);
  const uint64_t text = digits8(static_cast<uint32_t>(v)) >> (8 * (8 - n));
  std::memcpy(out, &text, 8);
  return out + n;
}

// Dragonbox gives the shortest digits that read back as the value, the
// nearest of them to it, ties to even: the digits Ryu gives the standard
// library. The layout follows the standard's: plain digits with a point
// ("0.000ddd" included) unless "d.ddde-XX" is shorter, a tie to the plain
// form. A whole number whose digits end in zeros is left to the standard
// library, which writes a large one's digits in full, not as zeros.
char* WriteShortestReal(char* out, double value) {
  if (value == 0) {
    if (std::signbit(value)) *out++ = '-';
    *out = '0';
    return out + 1;
  }
  if (!std::isfinite(value)) return general(out, value);
  const auto decimal = fmt::detail::dragonbox::to_decimal(value);
  const int exponent = decimal.exponent;
  if (exponent > 0) return general(out, value);
  const uint64_t significand = decimal.significand;
  const int n = digitCount(significand);
  // The digits at tmp[17 - n .. 17); the pieces below copy 20 bytes at a
  // time, so the array runs on, zeroed, past any piece's end.
  char tmp[40] = {};
  write17(tmp, significand);
  const char* digits = tmp + 17 - n;
  if (std::signbit(value)) *out++ = '-';
  if (exponent == 0) {
    std::memcpy(out, digits, 20);
    return out + n;
  }
  if (n > -exponent) {
    const int before = n + exponent;
    std::memcpy(out, digits, 20);
    std::memcpy(out + before + 1, digits + before, 20);
    out[before] = '.';
    return out + n + 1;
  }
  const int scientificExponent = exponent + n - 1;
  const int magnitude = -scientificExponent;
  const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
  if (2 - exponent <= scientificLength) {
    // At most three zeros after the point: any more and the other form wins.
    std::memcpy(out, "0.000", 5);
    std::memcpy(out + 2 - exponent - n, digits, 20);
    return out + 2 - exponent;
  }
  out[0] = digits[0];
  char* p = out + 1;
  if (n > 1) {
    *p = '.';
    std::memcpy(p + 1, digits + 1, 20);
    p += n;
  }
  *p++ = 'e';
  *p++ = '-';
  if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
  std::memcpy(p, kDigitPairs + 2 * (magnitude % 100), 2);
  return p + 2;
}
