// Scenario keywords: the position of a (case-folded) word in a table.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rtl/sysutils.h"

// The index of the first keyword equal to the word, -1 when none is.
inline int keywordIndex(std::string_view word, std::initializer_list<std::string_view> keywords) {
  int i = 0;
  for (std::string_view k : keywords) {
    if (k == word) return i;
    ++i;
  }
  return -1;
}

// A keyword as the readers compare it: the blanks an indented file puts
// around it passed over (as the editor writes it), then case-folded.
inline std::string KeywordUpper(std::string_view word) { return UpperCase(Trim(word)); }
inline std::string KeywordLower(std::string_view word) { return LowerCase(Trim(word)); }
