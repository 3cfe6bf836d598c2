// Chance, random numbers and the number texts shown to the player.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/rtl/random.h"
#include "platform/rtl/strings.h"

class QUIBintArray;

// True when percent x 100 is greater than a random integer below 10000.
inline bool chance(double percent) { return percent * 100 > Random(10000); }
// a + b, raised to low, then lowered to high.
double clampSum(double a, double b, double low, double high);
// (x * 10^decimals + 0.5) cut toward zero, divided back: negatives are cut,
// not rounded (-2.7 gives -2), as the values depending on it expect. Inline:
// the computer players round every candidate's shares in every region.
inline double roundTo(double x, int decimals) {
  double f = 1;
  for (int i = 0; i < decimals; ++i) f *= 10;
  // Beyond the 32-bit range the cut saturates instead of overflowing.
  const double cut = std::trunc(x * f + 0.5);
  // Compared in place rather than through fmin and fmax, which are calls;
  // as fmin gives it, a cut that is not a number goes to the top.
  constexpr double kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
  const double high = cut <= kHighest ? cut : kHighest;
  return static_cast<double>(static_cast<int>(high >= kLowest ? high : kLowest)) / f;
}
// start plus each day's value of a daily value growing by rate * factor / 100.
int cumulativeProgress(int start, double rate, double factor, int days);
// The position of the n-th largest cell (n from 0); equal values keep their order.
int indexOfNthLargest(const QUIBintArray& array, int n);

// "+-" for 0; else the sign and, with a prefix, "prefix " and the grouped
// value, without it the plain value.
std::string signedNumberText(int value, bool withPrefix, std::string_view prefix);
// "+-" for 0.0; else the sign and, unless signOnly, the general real text.
std::string signedRealText(double value, bool signOnly, std::string_view unused = {});
std::string thousandsText(int value);
std::string thousandsTextTwin(int value);
// "0" for 0, else grouped by thousands.
std::string formatThousands(int value);
// Grouped by thousands with exactly `decimals` decimals.
std::string formatRealThousands(double value, int decimals);
// "[###--]": the symbol for each step first..last up to value, "-" after.
std::string textGauge(int value, int first, int last, std::string_view symbol);

// The first "." (else ",") of the text replaced by the decimal separator.
std::string useLocaleDecimalSeparator(std::string_view text);
std::string getLocaleRealText(const TStrings& lines, int index);
// Raises EConvertError on a line that is not a number, EListError outside.
double readRealLine(const TStrings& lines, int index);
