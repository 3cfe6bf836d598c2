/*
 * Turns a colour word into a drawing colour through the shared name table, using grey for an
 * unknown word. Variant 0 is lightened, variant 2 darkened, and any other value returns the base
 * colour. colourWordList gives the table's words in table order.
 */
#include "data/candidates/colour_words.h"

#include "shared/colour_names.h"
#include "shared/drawing.h"

namespace {

constexpr TColor kUnknownColour = RGB(128, 128, 128);

}  // namespace

TColor lightenColour(TColor colour) { return shadeColour(colour, true, 75); }

TColor colourFromWord(std::string_view word, int variant) {
  const TColourName* entry = findColourName(word);
  const TColor colour = entry ? entry->colour : kUnknownColour;
  if (variant == 0) return lightenColour(colour);
  if (variant == 2) return shadeColour(colour, false, 30);
  return colour;
}

std::vector<std::string_view> colourWordList() {
  std::vector<std::string_view> words;
  for (const TColourName& entry : colourNames()) words.emplace_back(entry.word);
  return words;
}
