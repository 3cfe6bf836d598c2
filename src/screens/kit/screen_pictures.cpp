/*
 * Draws the screens' own pictures on bitmaps whose fuchsia background is marked transparent, so
 * only the drawn shapes show when the picture is placed: paging arrows, minus, plus and legend
 * cells for an image list, and rounded captioned buttons. Each drawing function picks its ink and
 * body colours by its on flag.
 */
#include "screens/kit/screen_pictures.h"

#include "engine/game_xml.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"

namespace {

constexpr TColor kOnBody = 0xC08040, kOffBody = 0x602000, kOnInk = clWhite, kOffInk = 0xFFFF80;

// Every picture starts from this: filled with clFuchsia and told to treat that colour as
// transparent.
std::unique_ptr<TBitmap> blank(int width, int height) {
  auto picture = std::make_unique<TBitmap>(width, height);
  picture->Canvas->Brush->Color = clFuchsia;
  picture->Canvas->FillRect(Rect(0, 0, width, height));
  picture->Transparent = true;
  picture->TransparentColor = clFuchsia;
  return picture;
}

}  // namespace

std::unique_ptr<TBitmap> drawArrowPicture(TArrowDirection direction, int size, bool on) {
  auto picture = blank(size, size);
  TCanvas* c = picture->Canvas;
  c->Pen->Color = on ? kOnInk : kOffInk;
  c->Brush->Color = on ? kOnBody : kOffBody;
  // The shape keeps a margin of 2 at the top and left and 3 at the bottom and right; for size 16,
  // lo is 2, hi is 13 and mid is 8, so the left arrow runs (13,2), (13,13), (2,8).
  const int lo = 2, hi = size - 3, mid = size / 2;
  switch (direction) {
    case adLeft:
      c->Polygon({{hi, lo}, {hi, hi}, {lo, mid}});
      break;
    case adRight:
      c->Polygon({{lo, lo}, {lo, hi}, {hi, mid}});
      break;
    case adUp:
      c->Polygon({{lo, hi}, {hi, hi}, {mid, lo}});
      break;
    case adDown:
      c->Polygon({{lo, lo}, {hi, lo}, {mid, hi}});
      break;
  }
  return picture;
}

// Cells are added in order, so minus cells take indices 0 to count-1, plus cells count to
// 2·count-1, and the legend takes index 2·count.
void fillStepIcons(TImageList* list, int count) {
  const int w = list->Width, h = list->Height;
  auto cell = [&](int kind) {
    auto picture = blank(w, h);
    TCanvas* c = picture->Canvas;
    if (kind == 2) {
      for (int k = 0; k < 4; ++k) {
        // Importance 4 fills the leftmost quarter and importance 1 the rightmost; for w 16 the
        // strips span 0-4, 4-8, 8-12 and 12-16.
        c->Brush->Color = TGameXml::getImportanceColour(4 - k);
        c->FillRect(Rect(k * w / 4, 0, (k + 1) * w / 4, h));
      }
    } else {
      c->Pen->Color = kOffInk;
      c->Brush->Color = kOffBody;
      c->Rectangle(0, 0, w, h);
      c->Brush->Color = kOnInk;
      // A bar 2 pixels tall across the middle, 3 in from each side; the plus adds the same bar
      // upright.
      c->FillRect(Rect(3, h / 2 - 1, w - 3, h / 2 + 1));
      if (kind == 1) c->FillRect(Rect(w / 2 - 1, 3, w / 2 + 1, h - 3));
    }
    list->AddMasked(picture.get(), clFuchsia);
  };
  for (int i = 0; i < count; ++i) cell(0);
  for (int i = 0; i < count; ++i) cell(1);
  cell(2);
}

std::unique_ptr<TBitmap> drawCaptionPicture(const std::string& caption, int width, int height, bool on) {
  auto picture = blank(width, height);
  TCanvas* c = picture->Canvas;
  c->Pen->Color = on ? kOnInk : kOffInk;
  c->Brush->Color = on ? kOnBody : kOffBody;
  c->RoundRect(0, 0, width, height, 8, 8);
  c->Brush->Style = bsClear;
  c->Font->Name = "Arial";
  c->Font->Size = 8;
  c->Font->Color = on ? kOnInk : kOffInk;
  c->TextOut((width - c->TextWidth(caption)) / 2, (height - c->TextHeight(caption)) / 2, caption);
  return picture;
}
