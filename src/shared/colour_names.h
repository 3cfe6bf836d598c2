// The sixteen colour words of the scenario files and the colours they name.
// The game and the editor light, darken and fall back differently; the
// words and base colours are the same.
#pragma once

#include <array>
#include <string_view>

#include "platform/gfx/color.h"

struct TColourName {
  // Lower case, as the files hold it.
  const char* word;
  TColor colour;
};

const std::array<TColourName, 16>& colourNames();
// The entry of the word, letter case ignored; null for any other word.
const TColourName* findColourName(std::string_view word);
