/*
 * Checks the drawing helpers: the octagon window region and border, the screen title, outlined
 * text, centring of forms and controls, shapes, bar widths, bitmap resizing and colour shading.
 * Each test draws on a fresh bitmap, whose untouched pixels read as clWhite, then checks chosen
 * pixel colours or control geometry. Several tests also check which pen, brush and font settings a
 * helper leaves on the canvas.
 */
#include "shared/drawing.h"

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace {

// The corners are cut: (0,0) and (2,2) lie outside, while (5,5) and (10,0) lie inside. The right
// and bottom edges are exclusive, so x 800 and y 600 fall outside.
TEST(Octagon, RegionAndBorderOfAn800By600Form) {
  TForm form(nullptr);
  form.ClientWidth = 800;
  form.ClientHeight = 600;
  setOctagonWindowRegion(&form);
  const TRegion& region = form.WindowRegion();
  EXPECT_EQ(region.BoundingRect(), Rect(0, 0, 800, 600));
  for (auto [x, y] : {std::pair{400, 0}, {0, 300}, {799, 300}, {400, 599}, {789, 0}, {10, 0}, {5, 5}})
    EXPECT_TRUE(region.Contains(x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {800, 300}, {400, 600}, {2, 2}})
    EXPECT_FALSE(region.Contains(x, y)) << x << "," << y;

  // The blue border runs along the edges and the corner diagonals, from (789,0) to (799,10) at top
  // right, while the middle and the cut-off corner stay white.
  TBitmap face(800, 600);
  drawOctagonBorder(&form, face.Canvas);
  for (auto [x, y] : {std::pair{789, 0}, {799, 10}, {799, 589}, {789, 599}, {400, 0}, {0, 300}, {10, 0}})
    EXPECT_EQ(face.Canvas->Pixels[x][y], clBlue) << x << "," << y;
  EXPECT_EQ(face.Canvas->Pixels[400][300], clWhite);
  EXPECT_EQ(face.Canvas->Pixels[0][0], clWhite);
  // The settings stay on the canvas.
  EXPECT_EQ(face.Canvas->Pen->Width, 2);
  EXPECT_EQ(face.Canvas->Brush->Style, bsClear);
}

// For a width of 400, every inked pixel must fall in the box x 90..310, y 7..29. The face is
// RGB(128,255,255) over a navy shadow, and the font is left in that cyan.
TEST(ScreenTitle, DrawsNavyShadowThenLightCyanInTheBox) {
  TBitmap face(400, 60);
  drawScreenTitle(face.Canvas, "Polls", 400);
  int cyan = 0, navy = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 400; ++x) {
      const TColor c = face.Canvas->Pixels[x][y];
      if (c == clWhite) continue;
      EXPECT_TRUE(x >= 90 && x < 311 && y >= 7 && y < 30) << x << "," << y;
      cyan += c == RGB(128, 255, 255);
      navy += c == clNavy;
    }
  EXPECT_GT(cyan, 10);
  EXPECT_GT(navy, 0);
  EXPECT_EQ(face.Canvas->Font->Color, RGB(128, 255, 255));
  EXPECT_EQ(face.Canvas->Font->Name, "Arial");
  EXPECT_EQ(face.Canvas->Brush->Style, bsClear);
}

// The brush style and the font name and size are restored, but the font colour ends as the text
// colour. The black outline must give at least half as many pixels as the yellow face.
TEST(OutlinedText, RestoresBrushAndFontButKeepsTheTextColour) {
  TBitmap face(100, 40);
  TCanvas* c = face.Canvas;
  c->Brush->Style = bsSolid;
  c->Font->Name = "Times New Roman";
  c->Font->Size = 7;
  drawOutlinedText(c, clYellow, false, "Vote", 10, 20, 14, "Arial", clBlack);
  EXPECT_EQ(c->Brush->Style, bsSolid);
  EXPECT_EQ(c->Font->Name, "Times New Roman");
  EXPECT_EQ(c->Font->Size, 7);
  EXPECT_EQ(c->Font->Color, clYellow);
  int yellow = 0, black = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      yellow += c->Pixels[x][y] == clYellow;
      black += c->Pixels[x][y] == clBlack;
    }
  EXPECT_GT(yellow, 0);
  EXPECT_GT(black, yellow / 2);
  EXPECT_EQ(c->Pixels[0][0], clWhite);  // clear brush: no text cell
}

// A form larger than the screen is clamped to (0,0). A 101 by 51 form sits at Screen width / 2 -
// 50, that is half its width rounded down. A control is centred across only: (101 - 21) / 2 = 40,
// and Top keeps 7.
TEST(Centring, FormsStayOnScreenAndControlsCentreByWidth) {
  TForm big(nullptr);
  big.ClientWidth = Screen->Width + 100;
  big.ClientHeight = Screen->Height + 100;
  centreFormOnScreen(&big);
  EXPECT_EQ(big.Left, 0);
  EXPECT_EQ(big.Top, 0);
  TForm small(nullptr);
  small.ClientWidth = 101;
  small.ClientHeight = 51;
  centreFormOnScreen(&small);
  EXPECT_EQ(small.Left, Screen->Width / 2 - 50);
  EXPECT_EQ(small.Top, Screen->Height / 2 - 25);
  TShape* s = small.make<TShape>();
  s->Width = 21;
  s->Top = 7;
  centreControlOnForm(s, &small);
  EXPECT_EQ(s->Left, 40);
  EXPECT_EQ(s->Top, 7);
}

// A shape at (2,2) sized 10 by 6: with a clear brush the outline reaches x 12 and y 8 (left plus
// width); with a solid brush it ends at (11,7) and fills lime. The round rectangle leaves its
// corner (2,2) white, and stEllipse draws nothing here.
TEST(Shapes, DrawnByKindAndBrush) {
  TForm form(nullptr);
  TShape* shape = form.make<TShape>();
  shape->SetBounds(2, 2, 10, 6);
  shape->Pen->Color = clBlue;
  shape->Brush->Color = clLime;

  TBitmap outline(20, 20);
  shape->Brush->Style = bsClear;
  drawShapeOnCanvas(outline.Canvas, shape);
  EXPECT_EQ(outline.Canvas->Pixels[12][2], clBlue);  // the open line reaches L + W
  EXPECT_EQ(outline.Canvas->Pixels[12][8], clBlue);
  EXPECT_EQ(outline.Canvas->Pixels[5][5], clWhite);
  EXPECT_EQ(outline.Canvas->Brush->Style, bsClear);

  TBitmap filled(20, 20);
  shape->Brush->Style = bsSolid;
  drawShapeOnCanvas(filled.Canvas, shape);
  EXPECT_EQ(filled.Canvas->Pixels[5][5], clLime);
  EXPECT_EQ(filled.Canvas->Pixels[11][7], clBlue);
  EXPECT_EQ(filled.Canvas->Pixels[12][2], clWhite);

  TBitmap round(20, 20);
  shape->Shape = stRoundRect;
  drawShapeOnCanvas(round.Canvas, shape);
  EXPECT_EQ(round.Canvas->Pixels[7][5], clLime);
  EXPECT_EQ(round.Canvas->Pixels[2][2], clWhite);

  TBitmap none(20, 20);
  shape->Shape = stEllipse;
  drawShapeOnCanvas(none.Canvas, shape);
  EXPECT_EQ(none.Canvas->Pixels[7][5], clWhite);
}

// With a reference of 200: 50 of 100 gives 99 and 1 of 3 gives 65. A zero value, a zero maximum or
// a negative maximum all give 2 rather than a division by zero.
TEST(BarWidth, ScalesTheReferenceAndNeverDividesByZero) {
  TForm form(nullptr);
  TShape* bar = form.make<TShape>();
  TShape* reference = form.make<TShape>();
  reference->Width = 200;
  struct Case {
    int maximum, value, width;
  };
  for (const Case& c : {Case{100, 50, 99}, Case{100, 0, 2}, Case{0, 50, 2}, Case{-5, 1, 2}, Case{3, 1, 65}}) {
    setBarWidth(bar, reference, c.maximum, c.value);
    EXPECT_EQ(bar->Width, c.width) << c.maximum << " " << c.value;
  }
}

// Growing 2 by 2 to 4 by 4 turns each pixel into a 2 by 2 block, so (1,1) stays red and (3,3)
// yellow; shrinking to 2 by 1 keeps the top row's colours.
TEST(ResizeBitmap, ScalesWhenGrowingAsWellAsShrinking) {
  TBitmap b(2, 2);
  b.Canvas->Pixels[0][0] = clRed;
  b.Canvas->Pixels[1][0] = clBlue;
  b.Canvas->Pixels[0][1] = clLime;
  b.Canvas->Pixels[1][1] = clYellow;
  resizeBitmap(&b, 4, 4);
  EXPECT_EQ(b.Width, 4);
  EXPECT_EQ(b.Canvas->Pixels[1][1], clRed);
  EXPECT_EQ(b.Canvas->Pixels[3][0], clBlue);
  EXPECT_EQ(b.Canvas->Pixels[0][3], clLime);
  EXPECT_EQ(b.Canvas->Pixels[3][3], clYellow);
  resizeBitmap(&b, 2, 1);
  EXPECT_EQ(b.Height, 1);
  EXPECT_EQ(b.Canvas->Pixels[0][0], clRed);
  EXPECT_EQ(b.Canvas->Pixels[1][0], clBlue);
}

// The expected values fit channel × (255 ± amount) / 255, truncated and capped at 255. Lightening
// by 255 gives 100→200 and 200→255; darkening by 30 gives 255→225, 128→112 and 10→8.
TEST(ShadeColour, LightensAndDarkensPerChannel) {
  EXPECT_EQ(shadeColour(RGB(100, 50, 200), true, 255), RGB(200, 100, 255));
  EXPECT_EQ(shadeColour(RGB(100, 50, 200), false, 255), clBlack);
  EXPECT_EQ(shadeColour(RGB(100, 50, 200), true, 0), RGB(100, 50, 200));
  EXPECT_EQ(shadeColour(clBlack, true, 255), clBlack);
  EXPECT_EQ(shadeColour(RGB(255, 128, 10), false, 30), RGB(225, 112, 8));
}

}  // namespace
