/*
 * Holds the fixed table of sixteen colour words and their RGB colours, in one order. A lookup
 * lower-cases the word before scanning, so "Red" and "RED" both find the "red" entry. A hit
 * returns a pointer into the static table, which stays valid for the whole run.
 */
#include "shared/colour_names.h"

#include "platform/rtl/sysutils.h"

namespace {

constexpr std::array<TColourName, 16> kColourNames{{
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

}  // namespace

const std::array<TColourName, 16>& colourNames() { return kColourNames; }

const TColourName* findColourName(std::string_view word) {
  const std::string lower = LowerCase(word);
  for (const TColourName& entry : kColourNames)
    if (lower == entry.word) return &entry;
  return nullptr;
}
