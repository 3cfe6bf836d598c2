#include "shared/real_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string shortest(double value) {
  char text[kShortestRealRoom];
  return std::string(text, WriteShortestReal(text, value));
}

std::string standard(double value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

TEST(ShortestReal, EachFormAndWhereOneGivesWayToTheOther) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1205544.472932522, "1205544.472932522"},
      {79.30433119715394, "79.30433119715394"},
      {123456789.0, "123456789"},
      {0.001, "0.001"},        // "0.001" against "1e-03": the plain form
      {0.0001, "1e-04"},       // "0.0001" is one longer
      {0.00012, "0.00012"},    // a tie: the plain form
      {0.000123, "0.000123"},  // shorter than "1.23e-04"
      {0.0000123, "1.23e-05"},
      {1e-100, "1e-100"},
      {4.9406564584124654e-324, "5e-324"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {1e21, "1e+21"},
      {120000.0, "120000"},
      {1152921504606846976.0, "1152921504606846976"},  // every digit, not zeros
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortest(c.value), c.text) << c.text;
}

// The saved texts must not change by a character: whatever the value, the
// text is the standard library's.
TEST(ShortestReal, SameTextAsTheStandardLibraryForAnyReal) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> unit(0, 1);
  int differences = 0;
  const auto check = [&](double value) {
    const std::string expected = standard(value);
    const std::string actual = shortest(value);
    if (actual != expected && ++differences <= 10) ADD_FAILURE() << expected << " written as " << actual;
  };
  for (int i = 0; i < 100000; ++i) {
    const uint64_t bits = random();
    double any = 0;
    std::memcpy(&any, &bits, sizeof any);
    check(any);
    const double fraction = unit(random);
    // Shares and vote counts as the game makes them, and every scale.
    for (double scale : {1.0, 100.0, 1e6, -1e7, 1e-4, 1e-6, 1e15, 1e17})
      check(fraction * scale);
    check(std::round(fraction * 1e7) / 1000);
    check(std::ldexp(1.0, static_cast<int>(random() % 2100) - 1075));
  }
  EXPECT_EQ(differences, 0);
}

// Integers as the standard library writes them: the short forms, each digit
// count's edges, the sign, and the extremes that take the general path.
TEST(IntegerText, SameTextAsTheStandardLibrary) {
  const auto text = [](long long value) {
    char room[kIntegerRoom];
    return std::string(room, WriteInteger(room, value));
  };
  const auto expected = [](long long value) {
    char room[32];
    return std::string(room, std::to_chars(room, room + sizeof room, value).ptr);
  };
  EXPECT_EQ(text(0), "0");
  EXPECT_EQ(text(7), "7");
  EXPECT_EQ(text(42), "42");
  EXPECT_EQ(text(-5), "-5");
  EXPECT_EQ(text(99999999), "99999999");
  EXPECT_EQ(text(100000000), "100000000");
  EXPECT_EQ(text(-100000000), "-100000000");
  EXPECT_EQ(text(std::numeric_limits<long long>::min()), "-9223372036854775808");
  // Each power of ten up to 10^18, the largest below the type's limit.
  for (long long power = 1;; power *= 10) {
    for (const long long v : {power - 1, power, power + 1, 3 * power})
      for (const long long signed_ : {v, -v}) ASSERT_EQ(text(signed_), expected(signed_)) << signed_;
    if (power == 1'000'000'000'000'000'000LL) break;
  }
  std::mt19937_64 random(61);
  for (int i = 0; i < 200000; ++i) {
    const long long any = static_cast<long long>(random());
    // Every width: the draw cut down to 1 .. 19 digits.
    const long long cut = any % static_cast<long long>(std::pow(10.0, 1 + i % 18));
    ASSERT_EQ(text(any), expected(any));
    ASSERT_EQ(text(cut), expected(cut));
  }
}
