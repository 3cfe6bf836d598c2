#include "platform/gfx/canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/gfx/bitmap.h"

namespace {

constexpr TColor kRed = RGB(255, 0, 0);

// A white bitmap with a one-pixel diagonal black wall through x + y = 10.
std::unique_ptr<TBitmap> walledBitmap() {
  auto b = std::make_unique<TBitmap>(20, 20);
  for (int x = 0; x <= 10; ++x) b->Canvas->Pixels[x][10 - x] = clBlack;
  return b;
}

TEST(FloodFill, BorderFillStopsAtADiagonalWall) {
  auto b = walledBitmap();
  b->Canvas->Brush->Color = kRed;
  b->Canvas->FloodFill(0, 0, clBlack, fsBorder);
  EXPECT_EQ(b->Canvas->Pixels[0][0], kRed);
  EXPECT_EQ(b->Canvas->Pixels[5][4], kRed);
  EXPECT_EQ(b->Canvas->Pixels[5][5], clBlack);
  // 4-connected: the diagonal gaps do not let the fill through.
  EXPECT_EQ(b->Canvas->Pixels[6][5], clWhite);
  EXPECT_EQ(b->Canvas->Pixels[19][19], clWhite);
}

TEST(FloodFill, SurfaceFillReplacesOnlyTheConnectedColour) {
  auto b = walledBitmap();
  b->Canvas->Brush->Color = clBlue;
  b->Canvas->FloodFill(19, 19, clWhite, fsSurface);
  EXPECT_EQ(b->Canvas->Pixels[6][5], clBlue);
  EXPECT_EQ(b->Canvas->Pixels[0][0], clWhite);
  EXPECT_EQ(b->Canvas->Pixels[5][5], clBlack);
}

TEST(FloodFill, StartPixelOutsideTheAreaFillsNothing) {
  auto b = walledBitmap();
  b->Canvas->Brush->Color = kRed;
  b->Canvas->FloodFill(5, 5, clBlack, fsBorder);   // the start is the border colour
  b->Canvas->FloodFill(0, 0, clBlack, fsSurface);  // the start is not the surface colour
  b->Canvas->FloodFill(-1, 0, clBlack, fsBorder);
  EXPECT_EQ(b->Canvas->Pixels[0][0], clWhite);
  EXPECT_EQ(b->Canvas->Pixels[5][5], clBlack);
}

TEST(FloodFill, FillColourEqualToTheBorderEnds) {
  TBitmap b(10, 10);
  b.Canvas->Brush->Color = clFuchsia;
  b.Canvas->FloodFill(0, 0, clFuchsia, fsBorder);
  EXPECT_EQ(b.Canvas->Pixels[9][9], clFuchsia);
}

struct PixelCase {
  const char* name;
  std::function<void(TCanvas*)> draw;
  std::vector<std::pair<TPoint, TColor>> expected;
};

TEST(Canvas, ExactPixelsAfterEachDrawingCall) {
  const std::vector<PixelCase> cases = {
      {"FillRect leaves out right and bottom",
       [](TCanvas* c) {
         c->Brush->Color = kRed;
         c->FillRect(Rect(2, 2, 6, 6));
       },
       {{{2, 2}, kRed}, {{5, 5}, kRed}, {{6, 5}, clWhite}, {{5, 6}, clWhite}}},
      {"Rectangle: pen outline, brush inside",
       [](TCanvas* c) {
         c->Pen->Color = kRed;
         c->Brush->Color = clLime;
         c->Rectangle(2, 2, 7, 7);
       },
       {{{2, 2}, kRed}, {{6, 6}, kRed}, {{4, 4}, clLime}, {{7, 7}, clWhite}, {{6, 4}, kRed}}},
      {"Rectangle without pen stops one short",
       [](TCanvas* c) {
         c->Pen->Style = psClear;
         c->Brush->Color = clLime;
         c->Rectangle(2, 2, 7, 7);
       },
       {{{2, 2}, clLime}, {{5, 5}, clLime}, {{6, 6}, clWhite}}},
      {"LineTo leaves out its end point",
       [](TCanvas* c) {
         c->Pen->Color = clBlue;
         c->MoveTo(1, 3);
         c->LineTo(6, 3);
       },
       {{{1, 3}, clBlue}, {{5, 3}, clBlue}, {{6, 3}, clWhite}}},
      {"Polyline draws every segment",
       [](TCanvas* c) {
         c->Polyline({{0, 0}, {4, 0}, {4, 4}});
       },
       {{{0, 0}, clBlack}, {{4, 0}, clBlack}, {{4, 3}, clBlack}, {{4, 4}, clWhite}}},
      {"Polygon is closed and filled",
       [](TCanvas* c) {
         c->Brush->Color = clYellow;
         c->Polygon({{1, 1}, {8, 1}, {8, 8}, {1, 8}});
       },
       {{{1, 1}, clBlack}, {{8, 8}, clBlack}, {{1, 5}, clBlack}, {{4, 4}, clYellow}, {{9, 9}, clWhite}}},
      {"FrameRect uses the brush colour",
       [](TCanvas* c) {
         c->Brush->Color = clNavy;
         c->FrameRect(Rect(1, 1, 5, 5));
       },
       {{{1, 1}, clNavy}, {{4, 4}, clNavy}, {{2, 2}, clWhite}, {{5, 5}, clWhite}}},
      {"Ellipse fills its middle",
       [](TCanvas* c) {
         c->Brush->Color = clBlue;
         c->Pen->Color = kRed;
         c->Ellipse(0, 0, 10, 10);
       },
       {{{5, 5}, clBlue}, {{0, 0}, clWhite}, {{9, 9}, clWhite}}},
      {"Pixels write", [](TCanvas* c) { c->Pixels[3][4] = RGB(1, 2, 3); }, {{{3, 4}, RGB(1, 2, 3)}, {{4, 3}, clWhite}}},
      {"Forward diagonal hatch keeps the gaps",
       [](TCanvas* c) {
         c->Brush->Style = bsFDiagonal;
         c->Brush->Color = kRed;
         c->FillRect(Rect(0, 0, 10, 10));
       },
       {{{0, 0}, kRed}, {{3, 3}, kRed}, {{9, 1}, kRed}, {{1, 0}, clWhite}, {{0, 1}, clWhite}}},
      {"Opaque text paints its cell in the brush colour",
       [](TCanvas* c) {
         c->Brush->Color = clGray;
         c->TextOut(0, 0, "  ");
       },
       {{{1, 1}, clGray}, {{19, 19}, clWhite}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TBitmap b(20, 20);
    test.draw(b.Canvas);
    for (const auto& [p, colour] : test.expected) EXPECT_EQ(b.Canvas->Pixels[p.x][p.y], colour) << p.x << "," << p.y;
  }
  TBitmap b(4, 4);
  EXPECT_EQ(b.Canvas->Pixels[4][0], -1);
}

TEST(Canvas, PatternBrushIsAnchoredAtTheOrigin) {
  TBitmap tile(2, 2);
  tile.Canvas->Pixels[0][0] = kRed;
  tile.Canvas->Pixels[1][1] = clBlue;
  TBitmap b(6, 6);
  b.Canvas->Brush->Bitmap = &tile;
  b.Canvas->FillRect(Rect(1, 1, 4, 4));
  EXPECT_EQ(b.Canvas->Pixels[1][1], clBlue);
  EXPECT_EQ(b.Canvas->Pixels[2][2], kRed);
  EXPECT_EQ(b.Canvas->Pixels[0][0], clWhite);
}

TEST(Canvas, TransparentDrawSkipsTheKeyColour) {
  TBitmap picture(3, 3);
  picture.Canvas->Brush->Color = clFuchsia;
  picture.Canvas->FillRect(Rect(0, 0, 3, 3));
  picture.Canvas->Pixels[1][1] = kRed;
  picture.Canvas->Pixels[0][2] = clLime;  // bottom-left

  TBitmap fixed(5, 5);
  picture.Transparent = true;
  picture.TransparentColor = clFuchsia;
  fixed.Canvas->Draw(1, 1, &picture);
  EXPECT_EQ(fixed.Canvas->Pixels[2][2], kRed);
  EXPECT_EQ(fixed.Canvas->Pixels[1][1], clWhite);
  EXPECT_EQ(fixed.Canvas->Pixels[1][3], clLime);

  TBitmap automatic(5, 5);
  picture.TransparentMode = tmAuto;
  EXPECT_EQ(picture.TransparentColor, clLime);
  automatic.Canvas->Draw(1, 1, &picture);
  EXPECT_EQ(automatic.Canvas->Pixels[1][1], clFuchsia);
  EXPECT_EQ(automatic.Canvas->Pixels[1][3], clWhite);

  TBitmap opaque(5, 5);
  picture.Transparent = false;
  opaque.Canvas->Draw(1, 1, &picture);
  EXPECT_EQ(opaque.Canvas->Pixels[1][1], clFuchsia);
}

TEST(Canvas, StretchDrawScalesByNearestPixel) {
  TBitmap picture(2, 1);
  picture.Canvas->Pixels[0][0] = kRed;
  picture.Canvas->Pixels[1][0] = clBlue;
  TBitmap b(8, 2);
  b.Canvas->StretchDraw(Rect(0, 0, 4, 2), &picture);
  EXPECT_EQ(b.Canvas->Pixels[1][1], kRed);
  EXPECT_EQ(b.Canvas->Pixels[2][0], clBlue);
  EXPECT_EQ(b.Canvas->Pixels[4][0], clWhite);
}

TEST(Bitmap, GrowingKeepsTheTopLeftAndFillsWithTheBrush) {
  TBitmap b(4, 4);
  b.Canvas->Brush->Color = kRed;
  b.Canvas->FillRect(Rect(0, 0, 4, 4));
  b.Canvas->Brush->Color = clWhite;
  b.Width = 8;
  b.Height = 6;
  EXPECT_EQ(b.Canvas->Pixels[3][3], kRed);
  EXPECT_EQ(b.Canvas->Pixels[6][1], clWhite);
  EXPECT_EQ(b.Canvas->Pixels[1][5], clWhite);
  // The image-list loader then gives the margin the picture's own colour.
  b.Canvas->Brush->Color = b.Canvas->Pixels[0][0];
  b.Canvas->FloodFill(7, 5, b.Canvas->Pixels[7][5], fsSurface);
  EXPECT_EQ(b.Canvas->Pixels[7][5], kRed);
  EXPECT_EQ(b.Canvas->Pixels[6][1], kRed);
  b.Width = 2;
  EXPECT_EQ(b.Width, 2);
  EXPECT_EQ(b.Canvas->Pixels[2][0], -1);
  b.Height = 0;
  EXPECT_TRUE(b.Empty());
}

TEST(Fonts, NamesMapToInstalledFamiliesWithStableWidths) {
  for (const char* name : {"MS Sans Serif", "Arial", "Times New Roman", "Lucida Console"}) {
    TFont f;
    f.Name = name;
    f.Size = 8;
    EXPECT_EQ(f.Height, -11);
    EXPECT_EQ(QFontInfo(f.toQFont()).family().toStdString(), MappedFontFamily(name, fpDefault)) << name;
  }
  TBitmap a(1, 1), b(1, 1);
  b.Canvas->Font->Name = a.Canvas->Font->Name = "Arial";
  b.Canvas->Font->Size = a.Canvas->Font->Size = 12;
  const int w = a.Canvas->TextWidth("Stumpwick message text");
  EXPECT_GT(w, 100);
  EXPECT_EQ(b.Canvas->TextWidth("Stumpwick message text"), w);
  // No kerning: a text measures as the sum of its parts.
  EXPECT_EQ(a.Canvas->TextWidth("AV"), a.Canvas->TextWidth("A") + a.Canvas->TextWidth("V"));
  EXPECT_EQ(a.Canvas->TextHeight("A"), a.Canvas->TextHeight("g"));
}

}  // namespace
