#include "platform/gfx/canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

#include "platform/gfx/image_list.h"
#include "support/test_support.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/drawn_text.h"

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
      {"Pixel copied from another pixel",
       [](TCanvas* c) {
         c->Pixels[3][4] = RGB(1, 2, 3);
         c->Pixels[6][7] = c->Pixels[3][4];
         c->Pixels[3][4] = clBlack;
       },
       {{{6, 7}, RGB(1, 2, 3)}, {{3, 4}, clBlack}}},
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

// A picture drawn at its own size past any edge keeps its pixels where
// they land; drawn onto itself it reads what it held before.
TEST(Canvas, DrawClipsAtEveryEdgeAndOntoItself) {
  TBitmap picture(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) picture.Canvas->Pixels[x][y] = RGB(10 * x, 10 * y, 1);
  struct Case {
    int left, top;
  };
  for (const Case c : {Case{-1, -2}, Case{3, 3}, Case{-2, 3}, Case{4, -1}, Case{-3, 0}, Case{5, 5}}) {
    TBitmap b(5, 5);
    b.Canvas->Draw(c.left, c.top, &picture);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y) {
        const int sx = x - c.left, sy = y - c.top;
        const bool covered = sx >= 0 && sx < 3 && sy >= 0 && sy < 3;
        EXPECT_EQ(b.Canvas->Pixels[x][y], covered ? RGB(10 * sx, 10 * sy, 1) : clWhite)
            << c.left << "," << c.top << " at " << x << "," << y;
      }
  }
  picture.Canvas->Draw(1, 1, &picture);
  EXPECT_EQ(picture.Canvas->Pixels[2][2], RGB(10, 10, 1));
  EXPECT_EQ(picture.Canvas->Pixels[1][1], RGB(0, 0, 1));
  EXPECT_EQ(picture.Canvas->Pixels[0][0], RGB(0, 0, 1));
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

// Shrinking reuses the picture's memory; growing again, drawing, copies
// held elsewhere and the picture's end must not notice.
TEST(Bitmap, ShrinkingKeepsTheTopLeftInTheSameMemory) {
  auto b = std::make_unique<TBitmap>(6, 5);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 5; ++y) b->Canvas->Pixels[x][y] = RGB(10 * x, 10 * y, 7);
  const uchar* memory = b->Image().constBits();
  b->SetSize(4, 3);
  EXPECT_EQ(b->Image().constBits(), memory);
  ASSERT_EQ(b->Image().width(), 4);
  ASSERT_EQ(b->Image().height(), 3);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(b->Canvas->Pixels[x][y], RGB(10 * x, 10 * y, 7)) << x << "," << y;
  EXPECT_EQ(b->Canvas->Pixels[4][0], -1);
  EXPECT_EQ(b->Canvas->Pixels[0][3], -1);

  // A copy taken now keeps its pixels through later drawing and shrinking,
  // and outlives the bitmap.
  QImage held = b->Image();
  b->Canvas->Brush->Color = kRed;
  b->Canvas->FillRect(Rect(0, 0, 4, 3));
  b->SetSize(2, 2);
  b->SetSize(1, 1);
  EXPECT_EQ(b->Canvas->Pixels[0][0], kRed);
  b.reset();
  ASSERT_EQ(held.width(), 4);
  EXPECT_EQ(held.pixel(3, 2) & 0xFFFFFF, 0x1E1407u);

  // Growing after shrinking: the kept corner, and the brush elsewhere.
  TBitmap c(5, 5);
  c.Canvas->Brush->Color = kRed;
  c.Canvas->FillRect(Rect(0, 0, 5, 5));
  c.SetSize(2, 2);
  c.Canvas->Brush->Color = clBlue;
  c.SetSize(6, 3);
  EXPECT_EQ(c.Canvas->Pixels[1][1], kRed);
  EXPECT_EQ(c.Canvas->Pixels[2][0], clBlue);
  EXPECT_EQ(c.Canvas->Pixels[5][2], clBlue);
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

namespace {

// Every row: between its first and last painted pixel nothing is left white.
void expectNoGapsInRows(const TBitmap& b, const char* what) {
  for (int y = 0; y < b.Height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < b.Width; ++x)
      if (b.Canvas->Pixels[x][y] != clWhite) {
        if (first < 0) first = x;
        last = x;
      }
    for (int x = first; first >= 0 && x <= last; ++x)
      ASSERT_NE(b.Canvas->Pixels[x][y], clWhite) << what << " gap at " << x << "," << y;
  }
}

TEST(RoundRect, OutlineReachesTheLastPixelSymmetricAndHoldsTheBrush) {
  TBitmap b(24, 20);
  b.Canvas->Pen->Color = kRed;
  b.Canvas->Brush->Color = clLime;
  b.Canvas->RoundRect(2, 3, 20, 17, 10, 10);
  // Outline on the rectangle's last column and row, not beyond.
  EXPECT_EQ(b.Canvas->Pixels[19][10], kRed);
  EXPECT_EQ(b.Canvas->Pixels[20][10], clWhite);
  EXPECT_EQ(b.Canvas->Pixels[10][16], kRed);
  EXPECT_EQ(b.Canvas->Pixels[10][17], clWhite);
  EXPECT_EQ(b.Canvas->Pixels[10][10], clLime);
  // The four corners mirror each other, and the brush never shows outside
  // the outline: the first and last pixel of every row are pen.
  for (int y = 3; y < 17; ++y) {
    int first = -1, last = -1;
    for (int x = 2; x < 20; ++x) {
      EXPECT_EQ(b.Canvas->Pixels[x][y], b.Canvas->Pixels[2 + 19 - x][y]) << x << "," << y;
      EXPECT_EQ(b.Canvas->Pixels[x][y], b.Canvas->Pixels[x][3 + 16 - y]) << x << "," << y;
      if (b.Canvas->Pixels[x][y] != clWhite) {
        if (first < 0) first = x;
        last = x;
      }
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ(b.Canvas->Pixels[first][y], kRed);
    EXPECT_EQ(b.Canvas->Pixels[last][y], kRed);
  }
  expectNoGapsInRows(b, "round rect");
}

TEST(Polygon, FillMeetsASlantedOutlineSoAFillUpToThePenLeavesNothing) {
  // A pennant with slanted edges, as the running mate's flag is drawn.
  TBitmap b(40, 32);
  b.Canvas->Pen->Color = kRed;
  b.Canvas->Brush->Color = clLime;
  b.Canvas->Polygon({{2, 2}, {37, 9}, {11, 29}, {5, 17}});
  expectNoGapsInRows(b, "polygon");
  // Refilling the inside up to the pen colour reaches every inner pixel.
  b.Canvas->Brush->Color = clBlue;
  b.Canvas->FloodFill(12, 12, kRed, fsBorder);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_NE(b.Canvas->Pixels[x][y], clLime) << x << "," << y;
  EXPECT_EQ(b.Canvas->Pixels[0][0], clWhite);
}

// A reference fill: plain 4-connected search, pixel by pixel.
std::vector<bool> referenceArea(const TBitmap& b, int x, int y, TColor color, TFillStyle style) {
  const int w = b.Width, h = b.Height;
  auto inside = [&](int px, int py) {
    const TColor c = b.Canvas->Pixels[px][py];
    return style == fsBorder ? c != color : c == color;
  };
  std::vector<bool> area(static_cast<size_t>(w * h), false);
  if (!inside(x, y)) return area;
  std::vector<std::pair<int, int>> todo{{x, y}};
  area[static_cast<size_t>(y * w + x)] = true;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = px + dx, ny = py + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || area[static_cast<size_t>(ny * w + nx)] || !inside(nx, ny)) continue;
      area[static_cast<size_t>(ny * w + nx)] = true;
      todo.emplace_back(nx, ny);
    }
  }
  return area;
}

TEST(FloodFill, EveryWayOfFillingMatchesAPlainSearch) {
  // Blobs of three colours; the fast path (paint as it goes) and the
  // careful one (a colour that still counts as inside, or a hatch) must
  // cover the same area.
  TBitmap maze(61, 47);
  uint32_t seed = 12345;
  const TColor palette[3] = {clWhite, clBlack, kRed};
  for (int y = 0; y < 47; ++y)
    for (int x = 0; x < 61; ++x) {
      seed = seed * 1103515245u + 12345u;
      maze.Canvas->Pixels[x][y] = palette[(seed >> 16) % 5 < 3 ? 0 : (seed >> 16) % 5 - 2];
    }
  struct Case {
    TFillStyle style;
    TColor key;
    TColor fill;
    TBrushStyle brush;
  } cases[] = {
      {fsSurface, clWhite, clBlue, bsSolid},  {fsSurface, clWhite, clWhite, bsSolid},
      {fsBorder, clBlack, clBlue, bsSolid},   {fsBorder, clBlack, clWhite, bsSolid},
      {fsBorder, clBlack, clBlack, bsSolid},  {fsSurface, clWhite, clBlue, bsCross},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.fill) + " " + std::to_string(c.brush));
    for (auto [sx, sy] : {std::pair{0, 0}, {30, 23}, {60, 46}}) {
      TBitmap b;
      b.Assign(&maze);
      const auto expected = referenceArea(b, sx, sy, c.key, c.style);
      b.Canvas->Brush->Color = c.fill;
      b.Canvas->Brush->Style = c.brush;
      b.Canvas->FloodFill(sx, sy, c.key, c.style);
      TBitmap painted;
      painted.Assign(&maze);
      painted.Canvas->Brush->Color = c.fill;
      painted.Canvas->Brush->Style = c.brush;
      for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x)
          if (expected[static_cast<size_t>(y * 61 + x)]) painted.Canvas->FillRect(Rect(x, y, x + 1, y + 1));
      for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x)
          ASSERT_EQ(b.Canvas->Pixels[x][y], painted.Canvas->Pixels[x][y]) << x << "," << y << " from " << sx << "," << sy;
    }
  }
}

// A map of regions as the screens colour them: black borders; a ring with an
// island that has a hole of its own; two regions that touch along a border
// and at a corner; a region open to every edge of the picture; a blue patch
// that a later fill paints over.
void drawRegionMap(TBitmap& b) {
  const int w = b.Width, h = b.Height;
  TCanvas* c = b.Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;
  c->FillRect(Rect(0, 0, w, h));
  c->Pen->Color = clBlack;
  c->Brush->Style = bsClear;
  c->Ellipse(w / 8, h / 8, w / 2, h / 2);
  c->Brush->Style = bsSolid;
  c->Brush->Color = kRed;
  c->Rectangle(w / 4 - 3, h / 4 - 3, w / 4 + 4, h / 4 + 4);
  c->Pixels[w / 4][h / 4] = clWhite;
  c->MoveTo(w / 2, h / 2);
  c->LineTo(w / 2, h);
  c->MoveTo(w / 2, h * 3 / 4);
  c->LineTo(w, h * 3 / 4);
  c->Brush->Color = clBlue;
  c->FillRect(Rect(w * 3 / 4, h * 3 / 4 + 1, w * 3 / 4 + 3, h));
}

struct FillStep {
  int x, y;
  TColor key;
  TFillStyle style;
  TColor fill;
  TBrushStyle brush;
};

// Fills the picture in place and checks it against the plain search's area
// painted pixel by pixel on a copy.
void expectFillAsSearched(TBitmap& b, const FillStep& s) {
  const auto expected = referenceArea(b, s.x, s.y, s.key, s.style);
  TBitmap painted;
  painted.Assign(&b);
  painted.Canvas->Brush->Color = s.fill;
  painted.Canvas->Brush->Style = s.brush;
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      if (expected[static_cast<size_t>(y * b.Width + x)]) painted.Canvas->FillRect(Rect(x, y, x + 1, y + 1));
  b.Canvas->Brush->Color = s.fill;
  b.Canvas->Brush->Style = s.brush;
  b.Canvas->FloodFill(s.x, s.y, s.key, s.style);
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      ASSERT_EQ(b.Canvas->Pixels[x][y], painted.Canvas->Pixels[x][y]) << x << "," << y;
}

TEST(FloodFill, FillAfterFillOnPicturesOfOtherSizesMatchesAPlainSearch) {
  // Each fill must find the area whole whatever the fills before it marked,
  // on a picture wider, narrower or taller than theirs.
  const std::pair<int, int> sizes[] = {{80, 60}, {41, 90}, {120, 40}, {80, 60}, {24, 24}, {200, 150}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    TBitmap b(w, h);
    drawRegionMap(b);
    const FillStep steps[] = {
        {w - 1, h - 1, clBlack, fsBorder, clLime, bsSolid},       // the corner region, with the blue patch
        {w - 1, h - 1, clBlack, fsBorder, clYellow, bsFDiagonal},  // hatched over it
        {w / 4, h / 4, clBlack, fsBorder, clGreen, bsSolid},      // the island's hole, walled by red
        {w / 4 - 5, h / 4, clBlack, fsBorder, clNavy, bsSolid},   // the ring round the island
        {0, 0, clBlack, fsBorder, clBlack, bsSolid},              // the colour of the border itself
        {w / 4 + 3, h / 4, kRed, fsSurface, clWhite, bsSolid},    // the island's red
        {w / 2 + 1, h - 1, clBlack, fsBorder, clWhite, bsSolid},  // a white region painted white
        {0, h - 1, clBlack, fsBorder, clBlue, bsCross},
    };
    for (const FillStep& s : steps) {
      SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y) + " style " + std::to_string(s.style));
      expectFillAsSearched(b, s);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(Text, OnlyASolidBrushPaintsTheTextCell) {
  for (auto [style, expected] : {std::pair{bsSolid, clGray}, {bsCross, clWhite}, {bsClear, clWhite}}) {
    TBitmap b(30, 20);
    b.Canvas->Brush->Color = clGray;
    b.Canvas->Brush->Style = style;
    b.Canvas->TextOut(0, 0, "  ");
    EXPECT_EQ(b.Canvas->Pixels[1][1], expected) << style;
  }
}

// Text as the painter draws it, glyph by glyph on whole pixels: the pictures
// the screens' tests were made with.
QImage paintedText(const QImage& before, const TFont& f, const TBrush& brush, int x, int y, const QString& s,
                   const QRect* clip) {
  QImage image = before.copy();
  const QFont font = f.toQFont();
  const QFontMetrics fm(font);
  const QFontMetricsF fmf(font);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (clip) p.setClipRect(*clip);
  p.setFont(font);
  p.translate(x, y);
  int width = 0;
  for (QChar c : s) width += qRound(fmf.horizontalAdvance(QString(c)));
  if (brush.Style == bsSolid) p.fillRect(QRect(0, 0, width, fm.height()), QColor(ToQRgb(brush.Color)));
  p.setPen(QColor(ToQRgb(f.Color)));
  int gx = 0;
  for (QChar c : s) {
    p.drawText(gx, fm.ascent(), QString(c));
    gx += qRound(fmf.horizontalAdvance(QString(c)));
  }
  return image;
}

// Glyphs are drawn once per font and then copied: every copy must be the
// painter's own pixels, in every font, size and style the screens use, with
// either brush, clipped, across the picture's edges and drawn again from the
// cache.
TEST(Text, CopiedGlyphsAreThePaintersPixels) {
  const std::string text = "Hållo, Wörld! 1,234 $ gjpq%&@ ÆØ";
  struct Place {
    int x, y;
    bool clipped;
  };
  const Place places[] = {{3, 4, false}, {-7, -5, false}, {150, 30, false}, {5, 6, true}, {40, 2, true}};
  const TFontStyles styles[] = {{}, {fsBold}, {fsItalic}, {fsBold, fsItalic}, {fsUnderline}, {fsStrikeOut}};
  // Stripes behind the text, so a clear brush shows what it leaves.
  TBitmap stripes(200, 44);
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 200; ++x) stripes.Canvas->Pixels[x][y] = (x / 3 + y) % 2 ? clWhite : RGB(0, 90, 0);
  const QRect clipRect(20, 8, 90, 20);
  for (const char* name : {"MS Sans Serif", "Arial", "Times New Roman", "Courier New"})
    for (int size : {8, 10, 16})
      for (size_t styleIndex = 0; styleIndex < std::size(styles); ++styleIndex)
        for (TBrushStyle brushStyle : {bsClear, bsSolid})
          for (const Place& place : places) {
            QImage expected;
            for (int pass = 0; pass < 2; ++pass) {
              TBitmap b;
              b.Assign(&stripes);
              TCanvas* c = b.Canvas;
              c->Font->Name = name;
              c->Font->Size = size;
              c->Font->Style = styles[styleIndex];
              c->Font->Color = RGB(200, 30, 60);
              c->Brush->Color = RGB(10, 20, 240);
              c->Brush->Style = brushStyle;
              // The painter's picture is the same on both passes.
              if (pass == 0)
                expected = paintedText(b.Image(), *c->Font, *c->Brush, place.x, place.y,
                                       QString::fromUtf8(text.c_str()), place.clipped ? &clipRect : nullptr);
              if (place.clipped)
                c->TextRect(Rect(20, 8, 110, 28), place.x, place.y, text);
              else
                c->TextOut(place.x, place.y, text);
              ASSERT_TRUE(b.Image() == expected) << name << " " << size << " style " << styleIndex << " brush "
                                                   << brushStyle << " at " << place.x << "," << place.y << " pass "
                                                   << pass;
            }
          }
}

TEST(Text, WingdingsTickIsATickGlyph) {
  auto draw = [](const char* font, const std::string& text) {
    auto b = std::make_unique<TBitmap>(30, 30);
    b->Canvas->Font->Name = font;
    b->Canvas->Font->Size = 14;
    b->Canvas->Brush->Style = bsClear;
    b->Canvas->TextOut(2, 2, text);
    return b;
  };
  // Character 252 as the game writes it (Latin-1) and as UTF-8 "ü".
  auto tickLatin = draw("Wingdings", "\xFC");
  auto tickUtf8 = draw("Wingdings", "\xC3\xBC");
  auto plain = draw("Arial", "\xC3\xBC");
  auto reference = draw("Arial", "\xE2\x9C\x94");  // U+2714
  int differs = 0, ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      EXPECT_EQ(tickLatin->Canvas->Pixels[x][y], reference->Canvas->Pixels[x][y]);
      EXPECT_EQ(tickUtf8->Canvas->Pixels[x][y], reference->Canvas->Pixels[x][y]);
      differs += tickUtf8->Canvas->Pixels[x][y] != plain->Canvas->Pixels[x][y];
      ink += tickUtf8->Canvas->Pixels[x][y] != clWhite;
    }
  EXPECT_GT(ink, 10);
  EXPECT_GT(differs, 10);
  EXPECT_EQ(tickLatin->Canvas->TextWidth("\xFC"), reference->Canvas->TextWidth("\xE2\x9C\x94"));
}

// Widths measured with this layer's fonts, pinned: they feed text fitting,
// wrapping, right alignment and message pages, so a drift anywhere (a font
// package, a hinting setting) must fail here.
std::vector<int> measuredWidths() {
  struct {
    const char* name;
    int size;
    bool bold;
  } fonts[] = {{"Arial", 12, false}, {"Arial", 8, false}, {"Arial", 10, true}, {"Times New Roman", 10, false},
               {"Courier New", 10, false}};
  std::vector<int> widths;
  for (const auto& f : fonts) {
    TBitmap b(1, 1);
    b.Canvas->Font->Name = f.name;
    b.Canvas->Font->Size = f.size;
    if (f.bold) b.Canvas->Font->Style = TFontStyles{fsBold};
    widths.push_back(b.Canvas->TextWidth("The quick brown fox jumps over the lazy dog"));
  }
  return widths;
}

TEST(Fonts, WidthsArePinnedAndIgnoreTheMachinesHinting) {
  const std::vector<int> widths = measuredWidths();
  if (getenv("KZT_FONT_PROBE")) {
    std::printf("widths:");
    for (int w : widths) std::printf(" %d", w);
    std::printf("\n");
    return;
  }
  EXPECT_EQ(widths, (std::vector<int>{358, 249, 330, 292, 344}));
  // Whole-pixel advances: a text is exactly as wide as its pieces, wherever
  // it is cut (text wrapping measures words and lines separately).
  TBitmap b(1, 1);
  b.Canvas->Font->Name = "Arial";
  b.Canvas->Font->Size = 10;
  const std::string pangram = "The quick brown fox jumps over the lazy dog";
  for (size_t cut = 0; cut <= pangram.size(); ++cut)
    ASSERT_EQ(b.Canvas->TextWidth(pangram),
              b.Canvas->TextWidth(pangram.substr(0, cut)) + b.Canvas->TextWidth(pangram.substr(cut)))
        << cut;
  // The same measurements in a process whose font configuration turns full
  // autohinting on.
  kzt_test::TempDir dir;
  const std::string conf = dir.Write("fonts.conf",
                                     "<?xml version=\"1.0\"?><fontconfig>"
                                     "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                                     "<match target=\"font\">"
                                     "<edit name=\"autohint\" mode=\"assign\"><bool>true</bool></edit>"
                                     "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
                                     "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>"
                                     "</match></fontconfig>");
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  // The child runs this one test whichever shard of the program its parent is.
  const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX FONTCONFIG_FILE='" + conf +
                              "' KZT_FONT_PROBE=1 '" + self +
                              "' --gtest_filter=Fonts.WidthsArePinnedAndIgnoreTheMachinesHinting 2>/dev/null";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, child)) out += buffer;
  pclose(child);
  const size_t at = out.find("widths:");
  ASSERT_NE(at, std::string::npos) << out;
  std::vector<int> there;
  std::istringstream in(out.substr(at + 7));
  for (int w; there.size() < widths.size() && in >> w;) there.push_back(w);
  EXPECT_EQ(there, widths);
}

}  // namespace

namespace {
TEST(ImageList, AStripWiderThanACellIsSplitIntoCells) {
  TImageList list(4, 3);
  TBitmap strip(12, 3);
  const TColor colours[3] = {kRed, clLime, clBlue};
  for (int cell = 0; cell < 3; ++cell) {
    strip.Canvas->Brush->Color = colours[cell];
    strip.Canvas->FillRect(Rect(cell * 4, 0, cell * 4 + 4, 3));
  }
  TBitmap single(4, 3);
  EXPECT_EQ(list.Add(&single, nullptr), 0);
  EXPECT_EQ(list.Add(&strip, nullptr), 1);
  ASSERT_EQ(list.Count(), 4);
  for (int cell = 0; cell < 3; ++cell) {
    TBitmap out;
    ASSERT_TRUE(list.GetBitmap(1 + cell, &out));
    EXPECT_EQ(out.Width, 4);
    EXPECT_EQ(out.Canvas->Pixels[0][0], colours[cell]);
    EXPECT_EQ(out.Canvas->Pixels[3][2], colours[cell]);
  }
}

// Every pixel lands at its own place in its cell; a picture short of the
// cell's size is padded with the key colour.
TEST(ImageList, CellsKeepEachPixelInPlaceAndPadWithTheKey) {
  TImageList list(3, 3);
  TBitmap strip(5, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) strip.Canvas->Pixels[x][y] = static_cast<TColor>(0x010203 * (1 + x + 5 * y));
  ASSERT_EQ(list.AddMasked(&strip, clWhite), 0);
  ASSERT_EQ(list.Count(), 1);
  TBitmap out;
  ASSERT_TRUE(list.GetBitmap(0, &out));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(out.Canvas->Pixels[x][y], y < 2 ? static_cast<TColor>(0x010203 * (1 + x + 5 * y)) : clWhite)
          << x << "," << y;
}
}  // namespace

namespace {
TEST(Canvas, BrushCopyPaintsTheKeyColourInTheBrush) {
  TBitmap source(4, 2);
  source.Canvas->Brush->Color = clFuchsia;
  source.Canvas->FillRect(Rect(0, 0, 4, 2));
  source.Canvas->Pixels[1][0] = kRed;
  TBitmap b(10, 10);
  b.Canvas->Brush->Color = clBlue;
  b.Canvas->BrushCopy(Rect(2, 2, 10, 6), &source, Rect(0, 0, 4, 2), clFuchsia);  // scaled 2x
  EXPECT_EQ(b.Canvas->Pixels[4][2], kRed);
  EXPECT_EQ(b.Canvas->Pixels[5][3], kRed);
  EXPECT_EQ(b.Canvas->Pixels[2][2], clBlue);
  EXPECT_EQ(b.Canvas->Pixels[9][5], clBlue);
  EXPECT_EQ(b.Canvas->Pixels[1][1], clWhite);
  b.Canvas->Brush->Style = bsClear;
  b.Canvas->Pixels[2][2] = clLime;
  b.Canvas->BrushCopy(Rect(2, 2, 10, 6), &source, Rect(0, 0, 4, 2), clFuchsia);
  EXPECT_EQ(b.Canvas->Pixels[2][2], clLime);
}

// The text watch tells of a picture by the pixels it changed: a keyed
// icon's transparent margin and a margin of the colour already under it
// cover nothing; a picture over the whole target is a wipe.
TEST(Canvas, TheTextWatchBoundsAPictureByThePixelsItChanges) {
  TBitmap face(20, 20);
  std::vector<TDrawnText> told;
  const TDrawnTextWatch old = SetDrawnTextWatch([&](const TDrawnText& d) {
    if (d.target == &face.Image()) told.push_back(d);
  });
  TBitmap icon(8, 8);  // white, a red mark at 2..4 x 3..5 on a fuchsia key
  icon.Canvas->Brush->Color = clFuchsia;
  icon.Canvas->FillRect(Rect(0, 0, 8, 8));
  icon.Canvas->Brush->Color = kRed;
  icon.Canvas->FillRect(Rect(2, 3, 5, 6));
  icon.Transparent = true;
  icon.TransparentColor = clFuchsia;
  face.Canvas->Draw(10, 4, &icon);
  // Opaque: the fuchsia is drawn, but a white margin on white is not seen.
  icon.Canvas->Brush->Color = clWhite;
  icon.Canvas->FillRect(Rect(0, 0, 8, 2));
  icon.Transparent = false;
  face.Canvas->Draw(1, 1, &icon);
  TBitmap whole(20, 20);
  face.Canvas->Draw(0, 0, &whole);
  SetDrawnTextWatch(old);

  ASSERT_EQ(told.size(), 3u);
  EXPECT_TRUE(told[0].picture);
  EXPECT_EQ(told[0].cell, Rect(12, 7, 15, 10));
  EXPECT_TRUE(told[1].picture);
  EXPECT_EQ(told[1].cell, Rect(1, 3, 9, 9));
  EXPECT_TRUE(told[2].wipe);
  EXPECT_FALSE(told[2].picture);
}
}  // namespace
