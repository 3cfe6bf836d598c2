/*
 * Draws the small map flags for each colour word and writes them into the game folder. drawMapFlag
 * clears a 17 x 25 bitmap to pure white, the colour the flag pictures treat as transparent, and
 * then draws either a striped banner or a notched pennant with the pole on top. Every drawn colour
 * goes through opaque, so no part of a flag can vanish into the transparent white. writeMapFlags
 * draws both kinds for each word and writes them through writePicture.
 */
#include "generator/map_flags.h"

#include "data/colour_words.h"
#include "generator/picture_kit.h"
#include "platform/gfx/canvas.h"
#include "shared/drawing.h"

namespace {

// Never pure white: that is the key colour of the flag pictures.
TColor opaque(TColor colour) { return ColorToRGB(colour) == clWhite ? RGB(254, 254, 254) : colour; }

// The pole takes columns 1 and 2 down to row 23, with a darker base over rows 22 to 24 that is
// five pixels wide and a gold top on row 0. The flag starts at x = 3, so the pole sits beside it.
void drawPole(TCanvas* canvas) {
  canvas->Brush->Color = RGB(96, 64, 32);
  canvas->FillRect(Rect(1, 0, 3, 24));
  canvas->Brush->Color = RGB(64, 64, 64);
  canvas->FillRect(Rect(0, 22, 5, 25));
  canvas->Pixels[1][0] = RGB(200, 170, 40);
  canvas->Pixels[2][0] = RGB(200, 170, 40);
}

}  // namespace

std::unique_ptr<TBitmap> drawMapFlag(bool runningMate, TColor colour) {
  auto flag = std::make_unique<TBitmap>(kMapFlagWidth, kMapFlagHeight);
  TCanvas* canvas = flag->Canvas;
  canvas->Brush->Color = clWhite;
  canvas->FillRect(Rect(0, 0, kMapFlagWidth, kMapFlagHeight));
  // The darker shade also goes through opaque, so neither the outline nor the stripe can become
  // the transparent white.
  const TColor dark = opaque(shadeColour(colour, false, 50));
  canvas->Pen->Color = dark;
  canvas->Brush->Color = opaque(colour);
  if (runningMate) {
    // A pennant with a notch cut into its fly.
    canvas->Polygon({Point(3, 2), Point(16, 2), Point(10, 7), Point(16, 12), Point(3, 12)});
  } else {
    // The pen outlines the banner and the brush fills it. The stripe then fills rows 6 to 8 inside
    // the frame.
    canvas->Rectangle(3, 1, 17, 14);
    canvas->Brush->Color = dark;
    canvas->FillRect(Rect(4, 6, 16, 9));
  }
  drawPole(canvas);
  return flag;
}

void writeMapFlags(const std::string& gameFolder) {
  const std::string folder = gameFolder + "/graphics/map_icons";
  for (const std::string_view word : colourWordList()) {
    const TColor colour = colourFromWord(word, 1);
    // Both flags take the same colour, and only the runningMate flag and the file prefix differ
    // between them.
    writePicture(*drawMapFlag(false, colour), folder, "flag_president_" + std::string(word) + ".bmp", "colour words");
    writePicture(*drawMapFlag(true, colour), folder, "flag_veep_" + std::string(word) + ".bmp", "colour words");
  }
}
