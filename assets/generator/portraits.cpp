/*
 * Draws portraits and party logos from data alone. drawPortrait reads skin, hair, face width,
 * glasses and a hair parting from separate bit fields of the id's stable hash, so each id always
 * gets the same face. It then paints back to front: backdrop, long hair, shoulders, neck, collar,
 * head, hair cap, eyes, mouth, a badge on large sizes and the frame. Later shapes cover earlier
 * ones, so the drawing order is part of the picture. drawPartyLogo draws a ring with the party's
 * letters, shrinking the font until the letters fit.
 */
#include "generator/portraits.h"

#include <algorithm>
#include <array>

#include "generator/picture_kit.h"
#include "platform/gfx/canvas.h"
#include "shared/drawing.h"

namespace {

constexpr std::array<TColor, 5> kSkin{RGB(250, 214, 180), RGB(236, 188, 150), RGB(198, 140, 100), RGB(150, 100, 70),
                                      RGB(104, 70, 50)};
constexpr std::array<TColor, 6> kHair{RGB(30, 24, 20),    RGB(90, 60, 30),    RGB(170, 120, 60),
                                      RGB(200, 170, 110), RGB(150, 150, 150), RGB(120, 40, 20)};

// The division truncates, so scaled(32, 14) gives 4.
int scaled(int size, int per100) { return size * per100 / 100; }

// The colour taken most of the way to white, for a pale backdrop.
TColor pale(TColor colour) {
  // Each channel moves 65 percent of the way to 255. For example, 100 becomes 100 + 155 * 65 / 100
  // = 200.
  auto towardWhite = [](int c) { return c + (255 - c) * 65 / 100; };
  return RGB(towardWhite(GetRValue(colour)), towardWhite(GetGValue(colour)), towardWhite(GetBValue(colour)));
}

}  // namespace

std::unique_ptr<TBitmap> drawPortrait(int width, int height, const PortraitLook& look) {
  const uint32_t hash = stableHash(look.id);
  // The skin colour comes from the low bits and the hair from bits 4 and up, so two ids that share
  // a skin colour can still differ in hair.
  const TColor skin = kSkin[hash % kSkin.size()];
  const TColor hair = kHair[(hash >> 4) % kHair.size()];
  const int faceWidth = 40 + static_cast<int>((hash >> 8) % 8);  // percent of the width
  // Glasses appear when bits 12 and 13 are both zero, which is one hash in four.
  const bool glasses = ((hash >> 12) & 3) == 0;
  const bool parting = ((hash >> 14) & 1) != 0;

  auto picture = std::make_unique<TBitmap>(width, height);
  TCanvas* canvas = picture->Canvas;
  const int w = width, h = height;
  canvas->Brush->Color = pale(look.partyColour);
  canvas->FillRect(Rect(0, 0, w, h));
  canvas->Pen->Color = shadeColour(look.partyColour, false, 40);

  const int cx = w / 2;
  // For w = 75 and a face width of 40 percent, the head spans x = 22 to 52 around cx = 37. On an
  // 87-high picture it runs from y = 12 to 53.
  const int headLeft = cx - scaled(w, faceWidth) / 2, headRight = cx + scaled(w, faceWidth) / 2;
  const int headTop = scaled(h, 14), headBottom = scaled(h, 62);

  if (look.female) {  // long hair falls behind the shoulders
    canvas->Pen->Color = hair;
    canvas->Brush->Color = hair;
    // This hair is drawn first, so the shoulders and head cover its middle and it shows only
    // around them, down to 80 percent of the height.
    canvas->Ellipse(headLeft - scaled(w, 8), headTop - scaled(h, 3), headRight + scaled(w, 8), scaled(h, 80));
  }
  // Shoulders in the party colour, an open collar.
  canvas->Pen->Color = shadeColour(look.partyColour, false, 40);
  canvas->Brush->Color = look.partyColour;
  // The ellipse runs past the bottom edge, so only its upper arc shows, and that arc forms the
  // shoulders.
  canvas->Ellipse(scaled(w, 6), scaled(h, 70), w - scaled(w, 6), h + scaled(h, 40));
  canvas->Brush->Color = skin;
  // The pen matches the skin, so the neck has no outline.
  canvas->Pen->Color = skin;
  canvas->Rectangle(cx - scaled(w, 8), scaled(h, 55), cx + scaled(w, 8), scaled(h, 74));
  canvas->Pen->Color = RGB(240, 240, 240);
  canvas->Brush->Color = RGB(240, 240, 240);
  canvas->Polygon(
      {Point(cx - scaled(w, 12), scaled(h, 72)), Point(cx, scaled(h, 84)), Point(cx + scaled(w, 12), scaled(h, 72))});
  // Head, hair on top.
  canvas->Pen->Color = shadeColour(skin, false, 25);
  canvas->Brush->Color = skin;
  canvas->Ellipse(headLeft, headTop, headRight, headBottom);
  canvas->Pen->Color = hair;
  canvas->Brush->Color = hair;
  // The cap reaches 4 percent above the head and one pixel wider on each side. It is drawn after
  // the head so that it covers the head's top.
  canvas->Ellipse(headLeft - 1, headTop - scaled(h, 4), headRight + 1, headTop + scaled(h, 14));
  // The parting is a strip of hair colour down the left side of the head.
  if (parting) canvas->FillRect(Rect(headLeft, headTop, headLeft + scaled(w, 6), headTop + scaled(h, 20)));
  // Eyes, brows and mouth.
  const int eyeY = headTop + (headBottom - headTop) * 45 / 100;
  // The minimums keep the eyes visible on the 32-pixel portrait, where scaled(32, 3) would be 0.
  const int eyeDx = std::max(2, scaled(w, 8));
  const int eye = std::max(1, scaled(w, 3));
  canvas->Brush->Color = RGB(40, 40, 60);
  canvas->FillRect(Rect(cx - eyeDx - eye / 2, eyeY, cx - eyeDx + eye / 2 + 1, eyeY + eye));
  canvas->FillRect(Rect(cx + eyeDx - eye / 2, eyeY, cx + eyeDx + eye / 2 + 1, eyeY + eye));
  if (glasses) {
    canvas->Pen->Color = RGB(40, 40, 40);
    // A clear brush draws the frames of the glasses without covering the eyes. The solid style is
    // restored afterwards because the badge fill depends on it.
    canvas->Brush->Style = bsClear;
    canvas->Rectangle(cx - eyeDx - eye - 1, eyeY - eye, cx - eyeDx + eye + 2, eyeY + 2 * eye);
    canvas->Rectangle(cx + eyeDx - eye - 1, eyeY - eye, cx + eyeDx + eye + 2, eyeY + 2 * eye);
    canvas->Brush->Style = bsSolid;
  }
  const int mouthY = headTop + (headBottom - headTop) * 75 / 100;
  canvas->Pen->Color = RGB(150, 60, 60);
  canvas->MoveTo(cx - scaled(w, 6), mouthY);
  // LineTo stops one pixel short of its end, so the +1 makes the mouth symmetric about cx.
  canvas->LineTo(cx + scaled(w, 6) + 1, mouthY);

  // The 75 x 87 portrait passes this test and the 32 x 32 one does not.
  if (h >= 60) {  // only the large portrait has room for the initials
    const TColor badge = shadeColour(look.partyColour, false, 30);
    canvas->Brush->Color = badge;
    canvas->Pen->Color = textColourOn(badge);
    // The badge is a 22 x 15 box in the lower-left corner, with its outline in the same colour as
    // its text.
    canvas->Rectangle(2, h - 17, 24, h - 2);
    drawCentredText(canvas, Rect(2, h - 17, 24, h - 2), look.initials, textColourOn(badge), 11);
  }
  // The frame is drawn last with a clear brush, so it outlines everything without refilling the
  // picture.
  canvas->Brush->Style = bsClear;
  canvas->Pen->Color = shadeColour(look.partyColour, false, 50);
  canvas->Rectangle(0, 0, w, h);
  canvas->Brush->Style = bsSolid;
  return picture;
}

std::unique_ptr<TBitmap> drawPartyLogo(const std::string& abbreviation, TColor colour) {
  const int s = kPartyLogoSize;
  auto logo = std::make_unique<TBitmap>(s, s);
  TCanvas* canvas = logo->Canvas;
  canvas->Brush->Color = RGB(248, 246, 240);
  canvas->FillRect(Rect(0, 0, s, s));
  const TColor dark = shadeColour(colour, false, 45);
  canvas->Pen->Color = dark;
  canvas->Brush->Color = dark;
  // For s = 101 the dark disc spans 4 to 97 and the coloured disc spans 10 to 91, which leaves a
  // dark ring 6 pixels wide.
  canvas->Ellipse(4, 4, s - 4, s - 4);
  canvas->Pen->Color = colour;
  canvas->Brush->Color = colour;
  canvas->Ellipse(10, 10, s - 10, s - 10);
  // A star-like rosette band under the letters.
  canvas->Brush->Color = pale(colour);
  canvas->Pen->Color = pale(colour);
  // The two pale triangles point at each other from the top and bottom of the coloured disc: the
  // upper apex is at y = 16 and the lower one at y = 85.
  canvas->Polygon({Point(s / 2, 16), Point(s / 2 + 8, 30), Point(s / 2 - 8, 30)});
  canvas->Polygon({Point(s / 2, s - 16), Point(s / 2 + 8, s - 30), Point(s / 2 - 8, s - 30)});
  const std::string text = abbreviation.empty() ? "?" : abbreviation;
  int size = 34;
  // The size tries 34, 32 and so on down to 12, stopping at the first that fits within 71 pixels.
  // If none fits, the loop ends at 10 without measuring that size.
  for (; size > 10; size -= 2) {
    canvas->Font->Name = "Arial";
    canvas->Font->Style = TFontStyles{fsBold};
    canvas->Font->Height = -size;
    if (canvas->TextWidth(text) <= s - 30) break;
  }
  drawCentredText(canvas, Rect(10, 10, s - 10, s - 10), text, textColourOn(colour), size);
  return logo;
}
