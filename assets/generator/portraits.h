// Candidates' portraits and party logos, drawn from names and colours: a
// head and shoulders whose features come from the person's id, dressed in
// the party colour, with the initials on the large portrait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"

constexpr int kLargePortraitWidth = 75;
constexpr int kLargePortraitHeight = 87;
constexpr int kSmallPortraitSize = 32;
constexpr int kPartyLogoSize = 101;

struct PortraitLook {
  std::string id;
  std::string initials;
  TColor partyColour = clGray;
  bool female = false;
};

std::unique_ptr<TBitmap> drawPortrait(int width, int height, const PortraitLook& look);
std::unique_ptr<TBitmap> drawPartyLogo(const std::string& abbreviation, TColor colour);
