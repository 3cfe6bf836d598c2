#include "shared/saved_state.h"

#include <cmath>

#include "platform/rtl/sysutils.h"

ESavedStateError::ESavedStateError(int line, const std::string& what)
    : std::runtime_error("saved state line " + std::to_string(line + 1) + ": " + what), line_(line) {}

void TLineWriter::Int(long long value) { lines_.Add(IntToStr(value)); }

void TLineWriter::Flag(bool value) { lines_.Add(value ? "1" : "0"); }

void TLineWriter::Real(double value) { lines_.Add(RealToText(value)); }

void TLineWriter::Text(std::string_view value) {
  std::string s(value);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  lines_.Add(s);
}

void TLineWriter::Date(TDateTime value) { Int(WholeDay(value)); }

void TLineWriter::Null() { lines_.Add("NULL"); }

void TLineReader::Fail(const std::string& what) const { throw ESavedStateError(pos_, what); }

const std::string& TLineReader::next(const char* what) {
  if (pos_ < 0 || pos_ >= lines_.Count()) Fail(std::string("missing line, expected ") + what);
  return lines_.Get(pos_++);
}

int TLineReader::Int() {
  const std::string& line = next("an integer");
  int v = 0;
  if (!TryStrToInt(line, v)) {
    --pos_;
    Fail("'" + line + "' is not an integer");
  }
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
  const std::string& line = next("a number");
  double v = 0;
  if (!TryStrToFloat(line, v)) {
    --pos_;
    Fail("'" + line + "' is not a number");
  }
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

bool TLineReader::PeekNull() const {
  if (pos_ < 0 || pos_ >= lines_.Count()) return false;
  const std::string& line = lines_.Get(pos_);
  return line == "NULL" || line == "NULL\r";
}

bool TLineReader::Null() {
  if (!PeekNull()) return false;
  ++pos_;
  return true;
}

void TLineReader::Skip(int lines) {
  if (lines < 0 || pos_ + lines > lines_.Count()) Fail("missing line");
  pos_ += lines;
}

void TLineReader::MoveTo(int next) {
  if (next < pos_ || next > lines_.Count()) Fail("a reader returned line " + std::to_string(next + 1));
  pos_ = next;
}
