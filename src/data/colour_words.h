// The scenario's colour words: sixteen fixed colours, each with a lightened
// and a darkened variant, for candidates, parties and screens.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gfx/color.h"

// Variant 0 lightened, 1 as listed, 2 darkened; case is ignored and an
// unknown word gives gray 128, 128, 128.
TColor colourFromWord(std::string_view word, int variant);
// Each channel c becomes c + c * 75 / 255, at most 255.
TColor lightenColour(TColor colour);
// The sixteen words in their fixed order, as scenarios write them.
std::vector<std::string_view> colourWordList();
