// Golden saved-state texts: written by hand, line by line, from the layouts
// the objects must keep, so that a drift in a writer or a reader shows here
// (a write-then-read test passes whatever the layout).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/strings.h"
#include "support/test_support.h"

namespace golden {

// One line per "\n"; a golden text ends with a line break.
inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline std::string Repeat(std::string_view line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) (text += line) += '\n';
  return text;
}

// A bounded integer array's block: cell count, the cells, minimum, maximum
// and the two clamping flags.
inline std::string Block(std::initializer_list<int> cells, int min, int max, int hasMin, int hasMax) {
  std::string text = std::to_string(cells.size()) + "\n";
  for (int c : cells) text += std::to_string(c) + "\n";
  for (int v : {min, max, hasMin, hasMax}) text += std::to_string(v) + "\n";
  return text;
}

// The same with n equal cells.
inline std::string Block(int n, int value, int min, int max, int hasMin, int hasMax) {
  return std::to_string(n) + "\n" + Repeat(std::to_string(value), n) + std::to_string(min) + "\n" +
         std::to_string(max) + "\n" + std::to_string(hasMin) + "\n" + std::to_string(hasMax) + "\n";
}

// The golden lines with one line before and after them: a reader must start
// where it is told and return the line after its last.
inline TStringList Framed(std::string_view text) {
  std::vector<std::string> lines{"before"};
  for (std::string& line : Lines(text)) lines.push_back(std::move(line));
  lines.push_back("after");
  return kzt_test::MakeLines(lines);
}

// Compares line by line, naming the first line that differs.
inline void ExpectSameLines(const TStrings& written, std::string_view golden) {
  const std::vector<std::string> want = Lines(golden);
  const std::vector<std::string> got = kzt_test::LinesOf(written);
  const std::size_t n = std::min(want.size(), got.size());
  for (std::size_t i = 0; i < n; ++i)
    if (got[i] != want[i]) {
      ADD_FAILURE() << "line " << i + 1 << ": wrote '" << got[i] << "', the layout has '" << want[i] << "'";
      return;
    }
  EXPECT_EQ(got.size(), want.size()) << "line counts differ";
}

}  // namespace golden
