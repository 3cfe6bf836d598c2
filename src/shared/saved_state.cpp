#include "shared/saved_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <typeinfo>

#include "platform/rtl/line_buffer.h"
#include "platform/rtl/sysutils.h"
#include "shared/real_text.h"

namespace {

// Most integers of a saved text are a few plain digits: read here without
// the general conversion's trimming and signs. Anything else goes to it, so
// the forms accepted are the same.
bool plainInt(std::string_view line, int& value) {
  const char* p = line.data();
  const char* end = p + line.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Nine digits always fit an int.
  if (p == end || end - p > 9) return false;
  int v = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - '0';
    if (digit > 9) return false;
    v = v * 10 + static_cast<int>(digit);
  }
  value = negative ? -v : v;
  return true;
}

// Up to 15 digits after an optional "-", nothing else; the digits' value.
bool plainWhole(std::string_view line, long long& value) {
  const char* p = line.data();
  const char* end = p + line.size();
  if (p != end && *p == '-') ++p;
  if (p == end || end - p > 15) return false;
  long long v = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - '0';
    if (digit > 9) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}

// Reals as the writer writes them: a digit or "-" first, a digit last (so
// nothing to trim and no "+"), read whole with a point (a comma stops the
// reading short). Anything else goes to the general conversion, which reads
// these the same way.
bool plainReal(std::string_view line, double& value) {
  if (line.size() < 2 && (line.empty() || line[0] == '-')) return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!(digit(line.front()) || line.front() == '-') || !digit(line.back())) return false;
  // Whole numbers (most vote counts) of up to 15 digits are exact doubles.
  if (long long whole = 0; plainWhole(line, whole)) {
    value = line.front() == '-' ? -static_cast<double>(whole) : static_cast<double>(whole);
    return true;
  }
  double v = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
  if (ec != std::errc() || end != line.data() + line.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

// Numbers are formatted on the stack and the line appended from there: a
// line buffer copies it into its text, a list of strings makes its string.
template <typename T>
void TLineWriter::number(T value) {
  char text[TLineBuffer::kShortRoom];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  (void)ec;  // 32 characters hold any long long
  addShort(text, static_cast<size_t>(end - text));
}

ESavedStateError::ESavedStateError(int line, const std::string& what)
    : std::runtime_error("saved state line " + std::to_string(line + 1) + ": " + what), line_(line) {}

void TLineWriter::Int(long long value) { number(value); }

void TLineWriter::Flag(bool value) { number(value ? 1 : 0); }

// The same shortest round-trip form as RealToText. A whole number below
// 10^15 is its digits in that form as long as it ends in at most four
// zeros: no shorter digit string reads back as it, and the exponent form
// ("5e+04", "1.2e+05") is no shorter until a fifth zero (ties go to the
// plain form). Such values, most vote counts, skip the general formatting;
// 0 itself (and -0) takes it.
void TLineWriter::Real(double value) {
  constexpr double kWholeLimit = 1e15;
  if (value > -kWholeLimit && value < kWholeLimit) {
    const auto whole = static_cast<long long>(value);
    if (static_cast<double>(whole) == value && whole % 100000 != 0) {
      number(whole);
      return;
    }
  }
  char text[kShortestRealRoom];
  static_assert(kShortestRealRoom >= TLineBuffer::kShortRoom);
  addShort(text, static_cast<size_t>(WriteShortestReal(text, value) - text));
}

void TLineWriter::Text(std::string_view value) {
  // One pass over the text (find_first_of searches the set for each character).
  if (std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; })) {
    add(value);
    return;
  }
  std::string s(value);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  add(s);
}

void TLineWriter::Date(TDateTime value) { Int(WholeDay(value)); }

void TLineWriter::Null() { add("NULL"); }

void TLineReader::Fail(const std::string& what) const { throw ESavedStateError(pos_, what); }

// Lists other than a line buffer hand out their own strings.
std::string_view TLineReader::nextOther(const char* what) const {
  if (pos_ < 0 || pos_ >= count()) Fail(std::string("missing line, expected ") + what);
  return buffer_ ? buffer_->ViewInRange(pos_) : std::string_view(lines_.Get(pos_));
}

int TLineReader::Int() {
  const std::string_view line = next("an integer");
  int v = 0;
  if (!plainInt(line, v) && !TryStrToInt(line, v)) Fail("'" + std::string(line) + "' is not an integer");
  ++pos_;
  return v;
}

int TLineReader::Int(int low, int high) {
  const int v = Int();
  if (v < low || v > high) {
    --pos_;
    Fail(std::to_string(v) + " is outside " + std::to_string(low) + " .. " + std::to_string(high));
  }
  return v;
}

bool TLineReader::Flag() { return Int() != 0; }

double TLineReader::Real() {
  const std::string_view line = next("a number");
  double v = 0;
  if (!plainReal(line, v) && !TryStrToFloat(line, v)) Fail("'" + std::string(line) + "' is not a number");
  ++pos_;
  return v;
}

double TLineReader::Real(double low, double high) {
  const double v = Real();
  if (!std::isfinite(v) || v < low || v > high) {
    --pos_;
    Fail(RealToText(v) + " is outside " + RealToText(low) + " .. " + RealToText(high));
  }
  return v;
}

std::string TLineReader::Text() { return std::string(View()); }

std::string_view TLineReader::View() {
  std::string_view s = next("a text");
  ++pos_;
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

TDateTime TLineReader::Date() {
  // Day numbers beyond the year 9999 are no dates.
  return Int(-693593, 2958465);
}

int TLineReader::Count(int limit) {
  const int v = Int();
  if (v < 0 || v > limit) {
    --pos_;
    Fail("count " + std::to_string(v) + " is outside 0 .. " + std::to_string(limit));
  }
  return v;
}

bool TLineReader::PeekNull() const { return PeekIs("NULL"); }

bool TLineReader::PeekIs(std::string_view text) const {
  if (pos_ < 0 || pos_ >= count()) return false;
  std::string_view line = buffer_ ? buffer_->ViewInRange(pos_) : std::string_view(lines_.Get(pos_));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line == text;
}

bool TLineReader::Null() {
  if (!PeekNull()) return false;
  ++pos_;
  return true;
}

void TLineReader::Skip(int lines) {
  if (lines < 0 || pos_ + lines > count()) Fail("missing line");
  pos_ += lines;
}

void TLineReader::MoveTo(int next) {
  if (next < pos_ || next > count()) Fail("a reader returned line " + std::to_string(next + 1));
  pos_ = next;
}
