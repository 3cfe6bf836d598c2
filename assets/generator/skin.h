// The skin of the game's screens, drawn and made here: the frame and
// background tiles, the on/off button pictures of the kit's screens, the
// ballot and padlock marks of the map, the intro splash, the two cursors
// and the click, close and drum-roll sounds.
#pragma once

#include <QImage>
#include <string>
#include <vector>

class TCanvas;

// One button picture to draw: "graphics/general/english/" + folder + name
// + "-on.bmp" / "-off.bmp", at the size of the button that shows it.
struct SkinButton {
  std::string folder;
  std::string name;
  int width;
  int height;
  bool withOff = true;
};
const std::vector<SkinButton>& skinButtons();
// The words on a button's face; empty for a face drawn as a picture (an
// arrow, a cross, a padlock, a frame) and for a name without words.
std::string skinButtonCaption(const SkinButton& button);
bool skinButtonIsPictured(const SkinButton& button);
// The bold Arial pixel size the caption is drawn in on a face of that size:
// the largest up to 14 that fits inside the rim, 7 at the least. Leaves the
// canvas's font at that size.
int skinCaptionSize(TCanvas* canvas, const std::string& caption, int width, int height);

// Mask colour of the button pictures (their top-left pixel) and of the
// marks (their bottom-left pixel).
constexpr unsigned kSkinKey = 0xFF00FF;

// 16-bit mono PCM at 22050 Hz.
std::string encodeWave(const std::vector<short>& samples);
// A Windows .cur holding one 32-bit picture; fully transparent pixels are
// see-through.
std::string encodeCursor(const QImage& picture, int hotX, int hotY);
// A RIFF "ACON" animated cursor: the frames in turn, each shown for the
// given sixtieths of a second.
std::string encodeAnimatedCursor(const std::vector<QImage>& frames, int hotX, int hotY, int jiffies);

// Writes the whole skin under gameFolder (graphics/, sounds/); files whose
// bytes did not change are left untouched.
void writeSkin(const std::string& gameFolder);
