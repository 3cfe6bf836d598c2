// The one checked reader and writer of saved-state text: one value a line,
// "NULL" for an absent object, a count before each list. The same text serves
// saved games and network synchronisation, so a malformed text (a file or a
// peer) raises ESavedStateError naming the line, never a crash.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/strings.h"

// Ranges of saved numbers that many readers share.
// A number with no narrower rule: the scenario reader's bound, so that the
// sums and products the game forms of a few such numbers stay in an int.
constexpr int kSavedNumber = 100'000'000;
// Money held, paid or raised: the game weighs 100 x funds in an int.
constexpr int kSavedMoney = 20'000'000;
// A percentage or a chance in percent.
constexpr int kSavedPercent = 100;

class ESavedStateError : public std::runtime_error {
 public:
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

class TLineWriter {
 public:
  explicit TLineWriter(TStrings& lines) : lines_(lines), buffer_(AsLineBuffer(lines)) {}

  void Int(long long value);
  void Flag(bool value);
  // Exact round trip, always with ".".
  void Real(double value);
  // A text on one line; line breaks in it become blanks.
  void Text(std::string_view value);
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
  // A line in a buffer with TLineBuffer::kShortRoom readable bytes.
  void addShort(const char* text, size_t size) {
    if (buffer_)
      buffer_->AppendShort(text, size);
    else
      lines_.Add(std::string_view(text, size));
  }
  template <typename T>
  void number(T value);

  TStrings& lines_;
  // The same list when it is a line buffer: appended to directly.
  TLineBuffer* buffer_;
};

class TLineReader {
 public:
  // Reads from the line `start` on.
  TLineReader(const TStrings& lines, int start) : lines_(lines), buffer_(AsLineBuffer(lines)), pos_(start) {}

  int Int();
  // Within low .. high, else the typed error.
  int Int(int low, int high);
  // Any non-zero number reads as set.
  bool Flag();
  // "." or ",".
  double Real();
  // A finite number within low .. high, else the typed error.
  double Real(double low, double high);
  std::string Text();
  // The same line without a copy; valid while the list is unchanged.
  std::string_view View();
  TDateTime Date();
  // A count of list entries in 0 .. limit.
  int Count(int limit);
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
  // The next line, not consumed; the typed error when there is none.
  std::string_view next(const char* what) const {
    if (pos_ >= 0 && buffer_ && pos_ < buffer_->Count()) return buffer_->ViewInRange(pos_);
    return nextOther(what);
  }
  std::string_view nextOther(const char* what) const;

  const TStrings& lines_;
  // The same list when it is a line buffer: its lines are read in place.
  const TLineBuffer* buffer_;
  int pos_;
};
