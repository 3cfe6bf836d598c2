/*
 * Number helpers for play and display. They cover random chances, clamped and accumulated values,
 * and picking the n-th largest cell. The rest turn integers and reals into the signed, grouped,
 * gauge and locale-separated texts shown to the player. The last three read reals from text lines
 * and swap the first "." or "," for the locale's decimal separator before StrToFloat parses them.
 */
#include "shared/chance.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/quib_int_array.h"

double clampSum(double a, double b, double low, double high) {
  double sum = a + b;
  // Written as !(sum >= low) so a NaN sum also becomes low; a plain sum < low would let it
  // through.
  if (!(sum >= low)) sum = low;
  if (sum > high) sum = high;
  return sum;
}

// Each day the value grows by rate * factor / 100 and is added to the sum. For start 10, rate 5,
// factor 20 and 2 days the step is 1, the values are 11 and 12, and the result is 10 + 11 + 12 =
// 33. With days at 0 or below the result is start.
int cumulativeProgress(int start, double rate, double factor, int days) {
  double value = start, sum = start;
  for (int i = 0; i < days; ++i) {
    value += rate * factor / 100;
    sum += value;
  }
  // Truncated toward zero, so 33.9 gives 33 and -2.5 gives -2.
  return static_cast<int>(std::trunc(sum));
}

int indexOfNthLargest(const QUIBintArray& array, int n) {
  // An n outside the cells returns 0, which cannot be told apart from an answer of position 0.
  if (!array.isNumCellWithinBounds(n, "QUIBintArray::getValue")) return 0;
  struct Entry {
    int value, position;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < array.getNumCells(); ++i) entries.push_back({array.getValue(i), i});
  // Passes over neighbouring pairs: stable, so lower positions win ties.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
      if (entries[i].value < entries[i + 1].value) {
        std::swap(entries[i], entries[i + 1]);
        swapped = true;
      }
    }
  }
  return entries[n].position;
}

// What FormatFloat("#,###") makes of a whole number: its digits grouped by
// the locale's separator, the sign ahead. Written out here, as the day's
// reports format many sums and the general pattern's road is long.
std::string formatThousands(int value) {
  if (value == 0) return "0";
  // Goes through long long so the lowest int keeps its magnitude when the sign is dropped.
  const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
  const int n = static_cast<int>(digits.size());
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0) out += '-';
  for (int i = 0; i < n; ++i) {
    // A separator goes before each digit that leaves a multiple of three digits after it. For
    // 1234567 (n 7) that is before i 1 and i 4: "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += FormatSettings.ThousandSeparator;
    out += digits[i];
  }
  return out;
}
// Both names give exactly formatThousands' text.
std::string thousandsText(int value) { return formatThousands(value); }
std::string thousandsTextTwin(int value) { return formatThousands(value); }

std::string signedNumberText(int value, bool withPrefix, std::string_view prefix) {
  if (value == 0) return "+-";
  const long long magnitude = std::llabs(static_cast<long long>(value));
  const std::string sign = value > 0 ? "+" : "-";
  // -1500 with prefix "$" gives "-$ 1,500", and without a prefix "-1500". FormatFloat groups with
  // the locale's separator.
  if (withPrefix) return sign + std::string(prefix) + " " + FormatFloat("#,###", static_cast<double>(magnitude));
  return sign + std::to_string(magnitude);
}

std::string signedRealText(double value, bool signOnly, std::string_view) {
  if (value == 0.0) return "+-";
  const std::string sign = value > 0 ? "+" : "-";
  return signOnly ? sign : sign + FloatToStr(std::fabs(value));
}

std::string formatRealThousands(double value, int decimals) {
  // "#,##0" keeps a zero as "0". With decimals 2 the pattern is "#,##0.00", so 1234.5 gives
  // "1,234.50". Decimals of 0 or below give no decimal part.
  std::string pattern = "#,##0";
  if (decimals >= 1) {
    pattern += '.';
    pattern.append(static_cast<std::size_t>(decimals), '0');
  }
  return FormatFloat(pattern, value);
}

std::string textGauge(int value, int first, int last, std::string_view symbol) {
  std::string out = "[";
  // Value 3 over 1..5 with "#" gives "[###--]". A first above last gives "[]".
  for (int i = first; i <= last; ++i) out += i <= value ? std::string(symbol) : "-";
  return out + "]";
}

std::string useLocaleDecimalSeparator(std::string_view text) {
  std::string s(text);
  auto at = s.find('.');
  if (at == std::string::npos) at = s.find(',');
  // Only one character is changed: "2.5" becomes "2,5" under a comma locale.
  if (at != std::string::npos && s[at] != FormatSettings.DecimalSeparator) s[at] = FormatSettings.DecimalSeparator;
  return s;
}

std::string getLocaleRealText(const TStrings& lines, int index) { return useLocaleDecimalSeparator(lines.Get(index)); }

double readRealLine(const TStrings& lines, int index) { return StrToFloat(getLocaleRealText(lines, index)); }
