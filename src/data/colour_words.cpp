/*
 * Looks a colour word up in a fixed sixteen-entry table by exact match after lowercasing, then
 * returns its lightened, listed or darkened form; the word list reads the same table, so it keeps
 * the lookup order.
 */
#include "data/colour_words.h"

#include <array>

#include "platform/rtl/sysutils.h"
#include "shared/drawing.h"

namespace {

struct ColourWord {
  const char* word;
  TColor colour;
};

constexpr std::array<ColourWord, 16> kColourWords{{
    {"red", RGB(255, 0, 0)},
    {"blue", RGB(32, 32, 255)},
    {"light-blue", RGB(53, 154, 255)},
    {"dark-blue", RGB(0, 0, 204)},
    {"green", RGB(0, 255, 0)},
    {"light-green", RGB(132, 255, 132)},
    {"dark-green", RGB(0, 179, 0)},
    {"yellow", RGB(252, 202, 3)},
    {"light-yellow", RGB(255, 255, 168)},
    {"purple", RGB(128, 0, 128)},
    {"orange", RGB(255, 128, 0)},
    {"brown", RGB(164, 82, 0)},
    {"gray", RGB(180, 180, 180)},
    {"aqua", RGB(0, 128, 121)},
    {"pink", RGB(230, 0, 230)},
    {"green-alternate", RGB(128, 255, 0)},
}};

constexpr TColor kUnknownColour = RGB(128, 128, 128);

}  // namespace

TColor lightenColour(TColor colour) { return shadeColour(colour, true, 75); }

TColor colourFromWord(std::string_view word, int variant) {
  // The table's words are all lowercase, so "Dark-Blue" matches "dark-blue"; any other spelling
  // falls back to gray.
  const std::string lower = LowerCase(word);
  TColor colour = kUnknownColour;
  for (const ColourWord& entry : kColourWords)
    if (lower == entry.word) {
      colour = entry.colour;
      break;
    }
  // The fallback gray goes through this step too, so variant 0 of an unknown word is a lightened
  // gray; any variant other than 0 or 2 gives the colour as listed.
  if (variant == 0) return lightenColour(colour);
  if (variant == 2) return shadeColour(colour, false, 30);
  return colour;
}

std::vector<std::string_view> colourWordList() {
  std::vector<std::string_view> words;
  for (const ColourWord& entry : kColourWords) words.emplace_back(entry.word);
  return words;
}
