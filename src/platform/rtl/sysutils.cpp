/*
 * Number and text conversions that ignore the system locale, ASCII-only case handling, a UTF-8
 * check with a Windows-1252 fallback, and a quit flag a signal handler can set. Reals are written
 * with FormatSettings' separators but read with either "." or ",". A text that fails to convert is
 * quoted through QuotedPiece, so error messages stay short. FloatToStr and FormatFloat both build
 * their digits with snprintf and then rework the digit string by hand.
 */
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/text_pieces.h"

TFormatSettings FormatSettings;

namespace {

// The unsigned cast makes bytes 0x80 and above non-blank, so UTF-8 sequences are never trimmed,
// while every control character and the space are.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view trimView(std::string_view t) {
  while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Texts that do not convert come from outside: a short piece of each.
std::string quoted(std::string_view t) { return QuotedPiece(t); }

// Groups the digits of an integer text by three.
std::string groupThousands(const std::string& digits, char separator) {
  // For n = 7, "1234567" gets a separator before i = 1 and i = 4, giving "1,234,567". The text
  // must be bare digits: FormatFloat adds the sign only afterwards.
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string IntToStr(long long value) { return std::to_string(value); }

bool TryStrToInt(std::string_view text, int& value) {
  std::string_view t = trimView(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  // The accumulator is wider than int and stops once it passes 2147483648, so a long digit run
  // cannot overflow it.
  long long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // 2147483648 is still allowed here because "-2147483648" needs it. The positive case is
    // rejected after the sign is applied.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  // "2147483648" ends here at 2147483648 and is refused, while "-2147483648" has already become
  // -2147483648 and passes.
  if (v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view text) {
  int v = 0;
  if (!TryStrToInt(text, v)) throw EConvertError(quoted(text) + " is not a valid integer value");
  return v;
}

int StrToIntDef(std::string_view text, int fallback) {
  int v = 0;
  return TryStrToInt(text, v) ? v : fallback;
}

bool TryStrToFloat(std::string_view text, double& value) {
  std::string_view t = trimView(text);
  if (t.empty()) return false;
  // Saved games hold hundreds of thousands of reals: a decimal comma is put
  // right in a copy, every other text is read where it stands.
  std::string withPoint;
  const auto comma = t.find(',');
  if (comma != std::string_view::npos) {
    // A text holding both "," and "." is refused outright, so a grouped number such as "1,234.5"
    // never converts.
    if (t.find('.') != std::string_view::npos) return false;
    withPoint.assign(t);
    // Only the first comma becomes a point. In "1,5,6" the second comma remains, from_chars stops
    // there, and the ptr != last test refuses the text.
    withPoint[comma] = '.';
    t = withPoint;
  }
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (*first == '+') ++first;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last) return false;
  // from_chars reads "inf" and "nan", but those are refused here, and a value out of double's
  // range already failed through ec.
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

double StrToFloat(std::string_view text) {
  double v = 0;
  if (!TryStrToFloat(text, v)) throw EConvertError(quoted(text) + " is not a valid floating point value");
  return v;
}

std::string FloatToStr(double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15E", value);
  // buf holds d.dddddddddddddddE[+-]xx: decide the form from the exponent.
  const int exponent = std::atoi(std::strchr(buf, 'E') + 1);
  std::string out;
  // 1e15 has exponent 15 and takes this branch: "1.00000000000000E+15" trims to mantissa "1" and
  // becomes "1E15". 1e-6 becomes "1E-6", while 0.00001 (exponent -5) stays fixed as "0.00001".
  if (exponent < -5 || exponent >= 15) {
    std::snprintf(buf, sizeof buf, "%.14E", value);
    std::string s(buf);
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    const int exp = std::atoi(s.c_str() + e + 1);
    // The exponent is rewritten without a plus sign or leading zeros, so "E-06" becomes "E-6".
    out = mantissa + "E" + (exp < 0 ? "-" : "") + std::to_string(std::abs(exp));
  } else {
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exponent), value);
    out = buf;
    if (out.find('.') != std::string::npos) {
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
    }
  }
  // The point is swapped only at the end, because snprintf and the trimming above both look for
  // ".".
  for (char& c : out)
    if (c == '.') c = FormatSettings.DecimalSeparator;
  return out;
}

std::string FormatFloat(std::string_view pattern, double value) {
  const auto dot = pattern.find('.');
  const std::string_view intPart = pattern.substr(0, dot);
  int minDecimals = 0, maxDecimals = 0;
  if (dot != std::string_view::npos) {
    // "0" places after the point are always shown and "#" places only when they are not zero.
    // "0.0#" gives minDecimals 1 and maxDecimals 2.
    for (char c : pattern.substr(dot + 1)) {
      if (c == '0')
        ++minDecimals, ++maxDecimals;
      else if (c == '#')
        ++maxDecimals;
    }
  }
  const bool grouping = intPart.find(',') != std::string_view::npos;
  int minIntDigits = 0;
  for (char c : intPart)
    if (c == '0') ++minIntDigits;

  // Like the platform, round the 15-significant-digit decimal form half away
  // from zero, so 0.125 and 1000.005 round up as they read.
  char buf[64];
  // sig holds 15 digits with the point removed. For 1234.5 it is "123450000000000" with exponent
  // 3.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string sig;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p != '.') sig += *p;
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  // digits[k] has weight 10^(exponent - k); keep those down to 10^-maxDecimals.
  const int keep = exponent + 1 + maxDecimals;
  std::string all;  // integer digits followed by maxDecimals decimals
  if (keep <= 0) {
    // When nothing is kept, only keep == 0 can round up. With "0.00", 0.005 gives "1", padded
    // below to "001", which prints as "0.01"; 0.004 gives "0".
    all.assign(1, (keep == 0 && sig[0] >= '5') ? '1' : '0');
  } else {
    all = sig.substr(0, std::min<size_t>(keep, sig.size()));
    if (static_cast<int>(all.size()) < keep) all.append(keep - all.size(), '0');
    if (keep < static_cast<int>(sig.size()) && sig[keep] >= '5') {
      int i = static_cast<int>(all.size()) - 1;
      while (i >= 0 && all[i] == '9') all[i--] = '0';
      if (i < 0)
        all.insert(all.begin(), '1');
      else
        ++all[i];
    }
  }
  // The integer part is padded to at least one digit, so the substr calls below never split inside
  // the decimals.
  if (static_cast<int>(all.size()) <= maxDecimals) all.insert(0, maxDecimals + 1 - all.size(), '0');
  std::string integer = all.substr(0, all.size() - maxDecimals);
  std::string decimals = all.substr(all.size() - maxDecimals);
  // A value that rounds to zero gets no minus sign, so -0.001 with "0.00" prints as "0.00".
  const bool isZero = all.find_first_not_of('0') == std::string::npos;
  while (static_cast<int>(decimals.size()) > minDecimals && decimals.back() == '0') decimals.pop_back();
  while (integer.size() > 1 && integer.front() == '0') integer.erase(0, 1);
  // "#.##" leaves no integer digit for values under one: 0.5 prints as ".5".
  if (integer == "0" && minIntDigits == 0) integer.clear();
  while (static_cast<int>(integer.size()) < minIntDigits) integer.insert(integer.begin(), '0');
  if (grouping && !integer.empty()) integer = groupThousands(integer, FormatSettings.ThousandSeparator);
  std::string out = integer;
  if (!decimals.empty()) out += FormatSettings.DecimalSeparator + decimals;
  if (value < 0 && !isZero) out.insert(out.begin(), '-');
  return out;
}

std::string RealToText(double value) {
  char buf[64];
  // 64 bytes hold any shortest round-trip form of a double, so ec is ignored.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return std::string(buf, ptr);
}

std::string Trim(std::string_view text) { return std::string(trimView(text)); }

std::string TrimLeft(std::string_view t) {
  while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
  return std::string(t);
}

std::string TrimRight(std::string_view t) {
  while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
  return std::string(t);
}

std::string UpperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string LowerCase(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Bytes are compared unsigned after ASCII letters are upper-cased, so non-ASCII bytes sort above
// every letter. When one text is a prefix of the other, the shorter text sorts first.
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

std::string StringReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match at every position and the loop below would never advance, so the
  // text is returned as it is.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // The search resumes after each match, so matches never overlap: "aaa" with "aa" is replaced
    // once.
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // Saved games are plain ASCII, megabytes of it: eight bytes at a time.
    while (s.size() - i >= 8) {
      uint64_t word = 0;
      std::memcpy(&word, s.data() + i, sizeof word);
      // Any byte with its top bit set stops the fast scan, and that byte is then decoded one at a
      // time below.
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i == s.size()) break;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    unsigned min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000;
    } else {
      // Continuation bytes 0x80 to 0xBF used as a lead byte, and bytes 0xF8 and above, land here.
      return false;
    }
    // A sequence cut short by the end of the text is invalid.
    if (i + extra >= s.size()) return false;
    // 0x3F >> extra keeps the payload bits of the lead byte: 5 bits for two-byte forms, 4 for
    // three, 3 for four.
    unsigned cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms (below min), values past U+10FFFF and surrogate halves are all refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  // 0x80..0x9F differ from Latin-1; unassigned ones map to themselves.
  static constexpr std::array<unsigned, 32> high = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  // The output grows because every byte of 0x80 and above becomes two or three UTF-8 bytes. The
  // reserve covers an extra quarter.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    unsigned cp = c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string ToUtf8(std::string_view bytes) { return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes); }

namespace {
// volatile sig_atomic_t is the type a signal handler may store to, which is why NoteQuitRequest
// only writes 1.
volatile std::sig_atomic_t quitRequest = 0;
}

void NoteQuitRequest() { quitRequest = 1; }

bool QuitRequested() { return quitRequest != 0; }

void ClearQuitRequest() { quitRequest = 0; }
