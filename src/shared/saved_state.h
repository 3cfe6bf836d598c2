// The one checked reader and writer of saved-state text: one value a line,
// "NULL" for an absent object, a count before each list. The same text serves
// saved games and network synchronisation, so a malformed text (a file or a
// peer) raises ESavedStateError naming the line, never a crash.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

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
  explicit TLineWriter(TStrings& lines) : lines_(lines) {}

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
  TStrings& lines_;
};

class TLineReader {
 public:
  // Reads from the line `start` on.
  TLineReader(const TStrings& lines, int start) : lines_(lines), pos_(start) {}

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
  void Skip(int lines = 1);
  // Continues at the line a sub-object's own reader returned (Load(list,
  // first) -> next line), which must lie between here and the end.
  void MoveTo(int next);
  bool AtEnd() const { return pos_ >= lines_.Count(); }

  // The line after the last one read.
  int Position() const { return pos_; }
  const TStrings& Lines() const { return lines_; }
  // Raises ESavedStateError at the current line.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  const TStrings& lines_;
  int pos_;
};
