// Scenario keywords: the position of a (case-folded) word in a table.
#pragma once

#include <initializer_list>
#include <string_view>

// The index of the first keyword equal to the word, -1 when none is.
inline int keywordIndex(std::string_view word, std::initializer_list<std::string_view> keywords) {
  int i = 0;
  for (std::string_view k : keywords) {
    if (k == word) return i;
    ++i;
  }
  return -1;
}
