// The candidates' map flags: 17 x 25, white where the flag is transparent.
// A candidate's flag is a square banner with a stripe; a running mate's is
// a swallow-tailed pennant, so the two read apart at a glance.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"

constexpr int kMapFlagWidth = 17;
constexpr int kMapFlagHeight = 25;

std::unique_ptr<TBitmap> drawMapFlag(bool runningMate, TColor colour);
// graphics/map_icons/flag_president_<word>.bmp and flag_veep_<word>.bmp for
// every colour word, the word as written.
void writeMapFlags(const std::string& gameFolder);
