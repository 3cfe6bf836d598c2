/*
 * Converts between calendar dates and TDateTime day numbers, formats dates by pattern and parses
 * "mm/dd/yyyy" text. Each conversion counts days from 1970-01-01 with daysFromCivil or
 * civilFromDays, then shifts by kEpoch, so TDateTime day 0 is 30 December 1899. The decoders floor
 * first, so a time of day never changes the date.
 */
#include "platform/rtl/datetime.h"

#include <cmath>
#include <ctime>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the end of its year. For 1970-01-01: y
  // becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  // Shifts to days from 0000-03-01, then floors into 400-year eras of 146097 days, so negative day
  // counts decode too.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// The day number of 1899-12-30 counted from 1970-01-01. It is subtracted on encode and added back
// on decode.
const long long kEpoch = daysFromCivil(1899, 12, 30);

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string twoDigits(int v) {
  std::string text = std::to_string(v);
  if (v < 10) text.insert(text.begin(), '0');
  return text;
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // Years are limited to 1..9999. Each day is checked against its month's length, so 29 February
  // passes only in a leap year.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
  date = static_cast<double>(daysFromCivil(year, month, day) - kEpoch);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

// Truncates toward zero, unlike DecodeDate, which floors: -0.5 gives 0 here but decodes as day -1.
int WholeDay(TDateTime date) { return static_cast<int>(std::trunc(date)); }

int DaysBetween(TDateTime from, TDateTime to) { return static_cast<int>(std::trunc(to - from)); }

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  civilFromDays(static_cast<long long>(std::floor(date)) + kEpoch, year, month, day);
}

int DayOfWeek(TDateTime date) {
  // Day 0 (30 December 1899) was a Saturday.
  const long long n = static_cast<long long>(std::floor(date));
  // Day 0 gives (6 % 7 + 7) % 7 + 1 = 7, Saturday. The extra + 7 keeps negative days in 0..6
  // before the final + 1.
  return static_cast<int>(((n + 6) % 7 + 7) % 7) + 1;
}

std::string FormatDateTime(std::string_view pattern, TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  const int wd = DayOfWeek(date) - 1;
  std::string out;
  size_t i = 0;
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c) ++n;
    return n;
  };
  while (i < pattern.size()) {
    const char c = pattern[i];
    const char lc = static_cast<char>(c | 0x20);
    if (c == '"' || c == '\'') {
      const size_t end = pattern.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? pattern.size() : end;
      out.append(pattern.substr(i + 1, stop - i - 1));
      // An unclosed quote copies the rest of the pattern.
      i = stop == pattern.size() ? stop : stop + 1;
    } else if (lc == 'd') {
      const size_t n = run('d');
      if (n == 1)
        out += std::to_string(d);
      else if (n == 2)
        out += twoDigits(d);
      else if (n == 3)
        out += kShortDays[wd];
      else
        out += kLongDays[wd];
      i += n;
    } else if (lc == 'm') {
      const size_t n = run('m');
      if (n == 1)
        out += std::to_string(m);
      else if (n == 2)
        out += twoDigits(m);
      else if (n == 3)
        out += kShortMonths[m - 1];
      else
        out += kLongMonths[m - 1];
      i += n;
    } else if (lc == 'y') {
      const size_t n = run('y');
      // One or two y give the last two digits, zero-padded; three or more give the whole year.
      out += n <= 2 ? twoDigits(y % 100) : std::to_string(y);
      i += n;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

bool TryStrToDate(std::string_view text, TDateTime& date) {
  const std::string t = Trim(text);
  int parts[3] = {0, 0, 0};
  size_t lengths[3] = {0, 0, 0};
  int k = 0;
  for (char c : t) {
    if (c == '/') {
      if (++k > 2) return false;
    } else if (c >= '0' && c <= '9') {
      // Each piece is capped at four digits, which keeps parts[k] from overflowing.
      if (++lengths[k] > 4) return false;
      parts[k] = parts[k] * 10 + (c - '0');
    } else {
      return false;
    }
  }
  if (k != 2 || lengths[0] == 0 || lengths[0] > 2 || lengths[1] == 0 || lengths[1] > 2) return false;
  int year = parts[2];
  if (lengths[2] == 2)
    year += year < 50 ? 2000 : 1900;
  else if (lengths[2] != 4)
    return false;
  // parts hold month, day and year in that order. TryEncodeDate rejects a month or day out of
  // range.
  return TryEncodeDate(year, parts[0], parts[1], date);
}

TDateTime StrToDate(std::string_view text) {
  TDateTime d = 0;
  if (!TryStrToDate(text, d)) throw EConvertError(QuotedPiece(text) + " is not a valid date");
  return d;
}

std::string DateToStr(TDateTime date) { return FormatDateTime("mm/dd/yyyy", date); }

TDateTime Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const TDateTime day = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // Adds seconds since local midnight over 86400, so 12:00:00 adds 0.5.
  return day + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

TDateTime Date() { return std::floor(Now()); }
