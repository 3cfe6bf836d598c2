/*
 * Writes the fixed pictures of the game's screens and its help pages. The high-score backdrop and
 * the emblems are drawn here, and each listed historical winner gets a portrait from drawPortrait
 * with a look derived from the winner's name. Everything goes through writePicture or
 * writeFileIfChanged, so files that are unchanged keep their time stamps.
 */
#include "generator/screen_pictures.h"

#include <algorithm>

#include "generator/picture_kit.h"
#include "generator/portraits.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "shared/help_topics.h"
#include "shared/historical_winners.h"

namespace {

// Dark blue fading to black, with a thin light rim: the table stands on it.
std::unique_ptr<TBitmap> drawHighScoreBackground() {
  auto picture = std::make_unique<TBitmap>(537, 438);
  TCanvas* c = picture->Canvas;
  for (int y = 0; y < 438; ++y) {
    // The blue channel is 80 at the top and falls to 30 on the last row. Each row is one
    // horizontal line in that shade.
    c->Pen->Color = RGB(0, 0, 30 + 50 * (438 - y) / 438);
    c->MoveTo(0, y);
    c->LineTo(537, y);
  }
  // A clear brush makes the rectangle draw only the light rim, leaving the gradient in place.
  c->Brush->Style = bsClear;
  c->Pen->Color = RGB(45, 150, 255);
  c->Rectangle(0, 0, 537, 438);
  return picture;
}

std::unique_ptr<TBitmap> drawEmblem(int width, int height, const std::string& text, TColor ground, TColor ink) {
  auto picture = std::make_unique<TBitmap>(width, height);
  TCanvas* c = picture->Canvas;
  c->Brush->Color = ground;
  c->FillRect(Rect(0, 0, width, height));
  c->Pen->Color = ink;
  c->Brush->Style = bsClear;
  c->Ellipse(4, 4, width - 4, height - 4);
  // The text height is a third of the height, capped at 18. All three emblems written below get
  // 18.
  drawCentredText(c, Rect(0, 0, width, height), text, ink, std::min(height / 3, 18));
  return picture;
}

}  // namespace

void writeScreenPictures(const std::string& gameFolder) {
  const std::string english = gameFolder + "/graphics/general/english";
  writePicture(*drawHighScoreBackground(), english + "/highscores", "highscores.bmp", "skin");
  for (const THistoricalWinner& w : kHistoricalWinners) {
    PortraitLook look;
    // The name serves as the id, so the same winner always gets the same face and colour.
    look.id = w.name;
    look.initials = initialsOf(w.name);
    look.partyColour = pastelColour(stableHash(w.name));
    look.female = w.female;
    writePicture(*drawPortrait(kHighScorePortraitWidth, kHighScorePortraitHeight, look),
                 gameFolder + "/" + kHighScorePortraitFolder, w.portrait, "skin");
  }
  writePicture(*drawEmblem(120, 80, "Veldmark", RGB(0, 0, 96), RGB(128, 255, 255)), english + "/about",
               "corporate.bmp", "skin");
  writePicture(*drawEmblem(120, 60, "KZT8", RGB(0, 64, 176), RGB(255, 255, 255)), english + "/about", "logo.bmp",
               "skin");

  // The spin screen's masthead.
  writePicture(*drawEmblem(673, 75, "The Daily Political Times", RGB(255, 255, 255), RGB(0, 0, 0)),
               english + "/spin-meisters", "daily-political-times.bmp", "skin");

  const std::string help = gameFolder + "/help";
  // The help contents page and one page for each topic are written as text. Pages that have not
  // changed are left as they are.
  writeFileIfChanged(help, "index.html", helpContentsHtml());
  for (const THelpTopic& t : helpTopics()) writeFileIfChanged(help, t.page, helpPageHtml(t));
}
