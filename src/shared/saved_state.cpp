#include "shared/saved_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "platform/rtl/line_buffer.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/real_text.h"

namespace {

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

// A line of at most kLineRoom - 2 characters that write(out) makes, using
// up to kLineRoom bytes of room: in a line buffer, straight into its text;
// otherwise on the stack, from where the list makes its string.
template <typename Write>
void TLineWriter::inPlace(Write write) {
  if (buffer_)
    if (char* out = buffer_->LineRoom()) {
      buffer_->EndLine(write(out));
      return;
    }
  char text[TLineBuffer::kLineRoom];
  add(std::string_view(text, static_cast<size_t>(write(text) - text)));
}

// Readers quote outside lines by a short piece; the cut here holds for any
// text a message carries besides (ids, names), whatever their length.
ESavedStateError::ESavedStateError(int line, const std::string& what)
    : std::runtime_error("saved state line " + std::to_string(line + 1) + ": " + CutText(what, kMostMessageBytes)),
      line_(line) {}

void TLineWriter::intOther(long long value) {
  static_assert(kIntegerRoom <= TLineBuffer::kLineRoom);
  inPlace([value](char* out) { return WriteInteger(out, value); });
}

void TLineWriter::Flag(bool value) {
  inPlace([value](char* out) {
    *out = value ? '1' : '0';
    return out + 1;
  });
}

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
      Int(whole);
      return;
    }
  }
  static_assert(kShortestRealRoom <= TLineBuffer::kLineRoom);
  inPlace([value](char* out) { return WriteShortestReal(out, value); });
}

void TLineWriter::textOther(std::string_view value) {
  // An empty view may hold no pointer at all: never one to copy from.
  if (value.empty()) value = std::string_view("", 0);
  // Texts of 1 to 3 characters are copied byte by byte in place.
  const size_t size = value.size();
  if (size >= 1 && size < 4 && buffer_)
    if (char* out = buffer_->LineRoom()) {
      const char* in = value.data();
      for (size_t k = 0; k < size; ++k) out[k] = in[k] == '\r' || in[k] == '\n' ? ' ' : in[k];
      buffer_->EndLine(out + size);
      return;
    }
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

void TLineWriter::Null() {
  inPlace([](char* out) {
    std::memcpy(out, "NULL", 4);
    return out + 4;
  });
}

void TLineReader::Fail(const std::string& what) const { throw ESavedStateError(pos_, what); }

// Lists other than a line buffer hand out their own strings.
std::string_view TLineReader::nextOther(const char* what) const {
  if (pos_ < 0 || pos_ >= count()) Fail(std::string("missing line, expected ") + what);
  return buffer_ ? buffer_->ViewInRange(pos_) : std::string_view(lines_.Get(pos_));
}

int TLineReader::intOther() {
  const std::string_view line = next("an integer");
  int v = 0;
  if (!saved_state_detail::plainInt(line, v) && !TryStrToInt(line, v))
    Fail(QuotedPiece(line) + " is not an integer");
  ++pos_;
  return v;
}

void TLineReader::outside(int v, int low, int high) {
  --pos_;
  Fail(std::to_string(v) + " is outside " + std::to_string(low) + " .. " + std::to_string(high));
}

void TLineReader::outside(double v, double low, double high) {
  --pos_;
  Fail(RealToText(v) + " is outside " + RealToText(low) + " .. " + RealToText(high));
}

void TLineReader::badCount(int v, int limit) {
  --pos_;
  Fail("count " + std::to_string(v) + " is outside 0 .. " + std::to_string(limit));
}

double TLineReader::Real() {
  const std::string_view line = next("a number");
  double v = 0;
  if (!plainReal(line, v) && !TryStrToFloat(line, v)) Fail(QuotedPiece(line) + " is not a number");
  ++pos_;
  return v;
}

std::string TLineReader::Text() { return std::string(View()); }

TDateTime TLineReader::Date() {
  // Day numbers beyond the year 9999 are no dates.
  return Int(-693593, 2958465);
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
