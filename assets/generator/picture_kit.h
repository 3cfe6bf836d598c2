// What every picture of the generator shares: stable look-ups from names,
// labelled stand-ins, centred text, and writing a picture as BMP or JPEG.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

class TCanvas;

// A source the generator cannot draw from; the message names the file.
class EGeneratorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// FNV-1a: the same name gives the same look on every machine and run.
uint32_t stableHash(std::string_view text);
// A soft colour picked by the hash, never black, white or pure red (the map
// uses those three as border, key and click marks).
TColor pastelColour(uint32_t hash);
// Black or white, whichever reads better on the background.
TColor textColourOn(TColor background);
// Up to two initials of the words of a name ("Union Party" -> "UP").
std::string initialsOf(std::string_view name);

// Text centred in the rectangle, in a plain sans font of the given pixel
// height, without a background.
void drawCentredText(TCanvas* canvas, const TRect& box, const std::string& text, TColor colour, int pixelHeight,
                     bool bold = true);
// A tile of the size: a frame in the darker shade, the colour inside and
// the label centred, shrunk until it fits.
std::unique_ptr<TBitmap> makeStandIn(int width, int height, const std::string& label, TColor colour);

// Writes the picture to folder/name as JPEG when the name ends in .jpg or
// .jpeg, else as BMP. A file that already holds the same bytes is left
// untouched, so an unchanged build changes no time stamp. A name that would
// leave its folder raises EGeneratorError naming the source file.
// Writes the bytes to folder/name (made when missing) unless the file
// already holds them.
void writeFileIfChanged(const std::string& folder, const std::string& name, const std::string& bytes);
void writePicture(const TBitmap& picture, const std::string& folder, const std::string& name,
                  const std::string& sourceFile);
