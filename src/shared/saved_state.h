// The one checked reader and writer of saved-state text: one value a line,
// "NULL" for an absent object, a count before each list. The same text serves
// saved games and network synchronisation, so a malformed text (a file or a
// peer) raises ESavedStateError naming the line, never a crash.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/strings.h"
#include "shared/real_text.h"

// Ranges of saved numbers that many readers share.
// A number with no narrower rule: the scenario reader's bound, so that the
// sums and products the game forms of a few such numbers stay in an int.
constexpr int kSavedNumber = 100'000'000;
// Money held, paid or raised: any int, since play forms every sum of money
// wider and holds it at the int's bounds.
constexpr int kSavedMoney = 2'147'483'647;
// A percentage or a chance in percent.
constexpr int kSavedPercent = 100;

class ESavedStateError : public std::runtime_error {
 public:
  // What a refusal says past the line number: a few quoted pieces
  // (kQuotedPieceBytes each) and the words around them fit well inside.
  static constexpr std::size_t kMostMessageBytes = 400;
  ESavedStateError(int line, const std::string& what);
  int Line() const { return line_; }

 private:
  int line_;
};

// For a reader that applies as it reads, so that a refused text changes
// nothing: save writes the object's lines before read runs; when read
// refuses, restore reads those lines back and the refusal passes on.
template <typename Save, typename Read, typename Restore>
void ReadOrRestore(Save save, Read read, Restore restore) {
  TStringList before;
  save(before);
  try {
    read();
  } catch (const ESavedStateError&) {
    restore(static_cast<const TStrings&>(before));
    throw;
  }
}

namespace saved_state_detail {

// Whether any byte of the word is a CR or an LF (the classic test for a zero
// byte, on the word xor each).
inline bool holdsBreak(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  const uint64_t cr = word ^ (kOnes * '\r');
  const uint64_t lf = word ^ (kOnes * '\n');
  return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

}  // namespace saved_state_detail

// The usual lines (room left in a line buffer's block, a single digit, a
// text of 4 to 16 characters) are written inline; the rest out of line.
class TLineWriter {
 public:
  explicit TLineWriter(TStrings& lines) : lines_(lines), buffer_(AsLineBuffer(lines)) {}

  void Int(long long value) {
    if (buffer_)
      if (char* out = buffer_->LineRoom()) {
        // Half the integers of a saved game: flags, counts, empty cells.
        if (static_cast<unsigned long long>(value) < 10) {
          *out = static_cast<char>('0' + value);
          buffer_->EndLine(out + 1);
        } else {
          buffer_->EndLine(WriteInteger(out, value));
        }
        return;
      }
    intOther(value);
  }
  void Flag(bool value);
  // Exact round trip, always with ".".
  void Real(double value);
  // A text on one line; line breaks in it become blanks.
  void Text(std::string_view value) {
    // Ids and names of 4 to 16 characters are copied as two words each way
    // (which may overlap), once no line break is found in them.
    using saved_state_detail::holdsBreak;
    const size_t size = value.size();
    if (size >= 4 && size <= 16 && buffer_)
      if (char* out = buffer_->LineRoom()) {
        const char* in = value.data();
        if (size >= 8) {
          uint64_t head = 0;
          uint64_t tail = 0;
          std::memcpy(&head, in, 8);
          std::memcpy(&tail, in + size - 8, 8);
          if (!holdsBreak(head) && !holdsBreak(tail)) {
            std::memcpy(out, &head, 8);
            std::memcpy(out + size - 8, &tail, 8);
            buffer_->EndLine(out + size);
            return;
          }
        } else {
          uint32_t first = 0;
          uint32_t last = 0;
          std::memcpy(&first, in, 4);
          std::memcpy(&last, in + size - 4, 4);
          if (!holdsBreak(first | static_cast<uint64_t>(last) << 32)) {
            std::memcpy(out, &first, 4);
            std::memcpy(out + size - 4, &last, 4);
            buffer_->EndLine(out + size);
            return;
          }
        }
      }
    textOther(value);
  }
  // The whole day number.
  void Date(TDateTime value);
  void Null();
  TStrings& Lines() { return lines_; }

 private:
  void add(std::string_view line) {
    if (buffer_)
      buffer_->Append(line);
    else
      lines_.Add(line);
  }
  template <typename Write>
  void inPlace(Write write);
  void intOther(long long value);
  void textOther(std::string_view value);

  TStrings& lines_;
  // The same list when it is a line buffer: appended to directly.
  TLineBuffer* buffer_;
};

namespace saved_state_detail {

// Most integers of a saved text are a few plain digits, read here without
// the general conversion's trimming and signs; false sends anything else to
// it, so the forms accepted are the same.
inline bool plainInt(std::string_view line, int& value) {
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

}  // namespace saved_state_detail

// The usual lines of a line buffer (plain numbers, values in range) are read
// inline; everything else, and other lists, goes through the general paths.
class TLineReader {
 public:
  // Reads from the line `start` on.
  TLineReader(const TStrings& lines, int start) : lines_(lines), buffer_(AsLineBuffer(lines)), pos_(start) {}

  int Int() {
    int v = 0;
    if (inBuffer() && saved_state_detail::plainInt(buffer_->ViewInRange(pos_), v)) {
      ++pos_;
      return v;
    }
    return intOther();
  }
  // Within low .. high, else the typed error.
  int Int(int low, int high) {
    const int v = Int();
    if (v < low || v > high) outside(v, low, high);
    return v;
  }
  // Any non-zero number reads as set.
  bool Flag() { return Int() != 0; }
  // "." or ",".
  double Real();
  // A finite number within low .. high, else the typed error.
  double Real(double low, double high) {
    const double v = Real();
    if (!std::isfinite(v) || v < low || v > high) outside(v, low, high);
    return v;
  }
  std::string Text();
  // The same line without a copy; valid while the list is unchanged.
  std::string_view View() {
    std::string_view s = inBuffer() ? buffer_->ViewInRange(pos_) : nextOther("a text");
    ++pos_;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
  }
  TDateTime Date();
  // A count of list entries in 0 .. limit.
  int Count(int limit) {
    const int v = Int();
    if (v < 0 || v > limit) badCount(v, limit);
    return v;
  }
  // Consumes the line and returns true when it is "NULL"; otherwise leaves it.
  bool Null();
  // True when the next line is "NULL" (nothing consumed).
  bool PeekNull() const;
  // True when the next line is the text (nothing consumed).
  bool PeekIs(std::string_view text) const;
  void Skip(int lines = 1);
  // Continues at the line a sub-object's own reader returned (Load(list,
  // first) -> next line), which must lie between here and the end.
  void MoveTo(int next);
  bool AtEnd() const { return pos_ >= count(); }

  // The line after the last one read.
  int Position() const { return pos_; }
  const TStrings& Lines() const { return lines_; }
  // Raises ESavedStateError at the current line.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  int count() const { return buffer_ ? buffer_->Count() : lines_.Count(); }
  // The next line is in a line buffer, to be read in place.
  bool inBuffer() const { return buffer_ && pos_ >= 0 && pos_ < buffer_->Count(); }
  // The next line, not consumed; the typed error when there is none.
  std::string_view next(const char* what) const { return inBuffer() ? buffer_->ViewInRange(pos_) : nextOther(what); }
  std::string_view nextOther(const char* what) const;
  int intOther();
  // The typed error at the line just read, which is given back.
  [[noreturn]] void outside(int v, int low, int high);
  [[noreturn]] void outside(double v, double low, double high);
  [[noreturn]] void badCount(int v, int limit);

  const TStrings& lines_;
  // The same list when it is a line buffer: its lines are read in place.
  const TLineBuffer* buffer_;
  int pos_;
};
