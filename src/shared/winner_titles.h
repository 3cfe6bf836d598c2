// The epithet that grades a final score, in English (0) and German (1).
#pragma once

#include <string>

// 0 (best) .. 11.
int winnerTitleIndex(int score);
// The adjective; "Unknown" outside 0..11; "" for another language.
std::string winnerTitleWord(int index, int language);
// English: the adjective, with "the " when asked. German: the noun form
// with its article and a leading blank (sex 1 female). "Unknown" outside 0..11.
std::string winnerTitle(int index, bool withArticle, int sex, int language);
