/*
 * Draws the pictures shown before the first turn with the platform canvas and saves each one
 * through writePicture. writeSetUpScreens draws the start background once. It then walks the stock
 * folder followed by the scenarios' folders and writes five pictures into each. The three drawn
 * backgrounds share paintSky's vertical gradient, and the panels and the capitol picture carry the
 * folder's name as their caption.
 */
#include "generator/setup_screens.h"

#include "generator/picture_kit.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"

namespace {

// A night sky fading to deep blue, with a thin rule for the eye.
void paintSky(TCanvas* c, int width, int height, TColor top, TColor bottom) {
  // Each row is one horizontal line whose colour is blended channel by channel from top to bottom;
  // RGB keeps red in the low byte, so shifts 0, 8 and 16 pick red, green and blue. On the start
  // screen, row 299 of 600 gets green 24 * 299 / 599 = 11 and blue 24 + 72 * 299 / 599 = 59. The
  // max(1, ...) keeps a one-row picture from dividing by zero, and the last row lands exactly on
  // the bottom colour.
  for (int y = 0; y < height; ++y) {
    auto mix = [&](int shift) {
      const int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      return a + (b - a) * y / std::max(1, height - 1);
    };
    c->Pen->Color = RGB(mix(0), mix(8), mix(16));
    c->Pen->Width = 1;
    c->MoveTo(0, y);
    c->LineTo(width, y);
  }
}

std::unique_ptr<TBitmap> drawStartBackground() {
  auto b = std::make_unique<TBitmap>(800, 600);
  TCanvas* c = b->Canvas;
  paintSky(c, 800, 600, RGB(0, 0, 24), RGB(0, 24, 96));
  drawCentredText(c, Rect(0, 40, 800, 100), "Stumpwick", RGB(128, 255, 255), 48);
  drawCentredText(c, Rect(0, 96, 800, 116), "the campaign trail", RGB(45, 150, 255), 14, false);
  // The strip where the quotation rises stays dark so the text reads.
  c->Brush->Style = bsSolid;
  c->Brush->Color = RGB(0, 0, 40);
  c->Pen->Color = RGB(45, 150, 255);
  c->Rectangle(22, 119, 395, 159);
  // A row of ballot boxes along the bottom of the picture.
  for (int i = 0; i < 6; ++i) {
    // Six boxes 56 pixels apart from x 440, so the last spans 720 to 760, the right end of the
    // rule drawn below; each gets a navy slot near its top.
    const int x = 440 + i * 56;
    c->Brush->Color = RGB(200, 210, 230);
    c->Pen->Color = clWhite;
    c->Rectangle(x, 300, x + 40, 340);
    c->Brush->Color = clNavy;
    c->Rectangle(x + 10, 304, x + 30, 308);
  }
  c->Pen->Color = RGB(30, 60, 170);
  c->MoveTo(40, 430);
  c->LineTo(760, 430);
  return b;
}

std::unique_ptr<TBitmap> drawPanelBackground(int width, int height, const std::string& caption) {
  auto b = std::make_unique<TBitmap>(width, height);
  TCanvas* c = b->Canvas;
  paintSky(c, width, height, RGB(0, 0, 64), RGB(0, 16, 72));
  c->Pen->Color = RGB(30, 60, 170);
  // A clear brush makes the frame an outline over the gradient; the caption sits in a 20-pixel
  // band 4 pixels above the bottom edge.
  c->Brush->Style = bsClear;
  c->Rectangle(0, 0, width, height);
  drawCentredText(c, Rect(0, height - 24, width, height - 4), caption, RGB(30, 60, 170), 12, false);
  return b;
}

// The main screen's lower-left picture: a domed hall of government under
// the night sky, the scenario's name below.
std::unique_ptr<TBitmap> drawCapitol(const std::string& caption) {
  auto b = std::make_unique<TBitmap>(227, 108);
  TCanvas* c = b->Canvas;
  paintSky(c, 227, 108, RGB(0, 0, 40), RGB(0, 24, 96));
  const TColor stone = RGB(214, 218, 230), shade = RGB(150, 160, 190);
  c->Pen->Color = shade;
  c->Brush->Style = bsSolid;
  c->Brush->Color = stone;
  c->Ellipse(88, 14, 140, 58);               // dome
  c->Rectangle(84, 34, 144, 44);             // drum
  c->Rectangle(112, 6, 116, 16);             // lantern
  c->Rectangle(40, 44, 188, 50);             // pediment ledge
  c->Rectangle(44, 74, 184, 82);             // steps
  c->Rectangle(36, 82, 192, 88);
  c->Brush->Color = shade;
  for (int x = 50; x < 180; x += 13) c->Rectangle(x, 50, x + 6, 74);  // columns
  drawCentredText(c, Rect(0, 88, 227, 106), caption, RGB(45, 150, 255), 12, false);
  return b;
}

}  // namespace

void writeSetUpScreens(const std::string& gameFolder, const std::vector<std::string>& backgroundFolders) {
  writePicture(*drawStartBackground(), gameFolder + "/graphics/general/english/start", "background.bmp", "skin");
  std::vector<std::string> folders{kStockGraphicsFolder};
  // The stock folder always comes first; a scenario name is added only when IsSafeName accepts it,
  // and a name listed twice is drawn twice with the same result.
  for (const std::string& f : backgroundFolders)
    if (IsSafeName(f)) folders.push_back(f);
  for (const std::string& name : folders) {
    const std::string folder = gameFolder + "/graphics/scenario-specific/" + name;
    writePicture(*drawPanelBackground(530, 530, name), folder, "select-scenario.bmp", "skin");
    writePicture(*drawPanelBackground(600, 511, name), folder, "select-player.bmp", "skin");
    // The advertising screen's background, under its production area and rows.
    writePicture(*makeStandIn(745, 395, "", RGB(0, 24, 72)), folder, "ads.bmp", "skin");
    writePicture(*drawCapitol(name), folder, "main-lower-left.bmp", "skin");
    writePicture(*makeStandIn(100, 100, "Winner", RGB(176, 140, 0)), folder, "winner.bmp", "skin");
  }
  // The start screen's message ends with a CRLF line break.
  writeFileIfChanged(gameFolder, "message.kzt", "Welcome to the campaign trail. Good luck on election night!\r\n");
}
