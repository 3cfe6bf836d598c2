// The line graph painted headless for a fixed poll history, read back on
// pixels away from the texts; texts are compared with the same text drawn
// alone in the same font.
#include "screens/kit/line_graph.h"

#include <gtest/gtest.h>

#include "picture_output.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace {

// The graphs screen's set-up: four weeks of polls, two candidates and the
// undecided voters.
TGraphing pollGraph() {
  TGraphing g;
  g.width = 400;
  g.height = 300;
  g.xMin = 0;
  g.xMax = 5;
  g.yMin = 0;
  g.yMax = 100;
  g.yLabelCount = 10;
  g.xLabelCount = 5;
  g.leftMargin = 50;
  g.bottomMargin = 50;
  g.topMargin = 50;
  g.rightMargin = 30;
  g.title = "Poll History";
  g.xAxisLabel = "Weeks";
  g.yAxisLabel = "Percentages";
  const struct {
    TColor colour;
    int values[4];
  } history[] = {{clRed, {44, 46, 47, 49}}, {clBlue, {20, 22, 21, 24}}, {clGreen, {30, 28, 26, 25}}};
  for (const auto& h : history) {
    auto line = std::make_unique<TGraphLine>();
    line->colour = h.colour;
    line->shadowColour = clGray;
    for (int week = 1; week <= 4; ++week) line->addPoint({week, h.values[week - 1]});
    g.addLine(std::move(line));
  }
  return g;
}

bool anyPixel(const TBitmap& b, const TRect& r, TColor colour) {
  for (int x = r.Left; x < r.Right; ++x)
    for (int y = r.Top; y < r.Bottom; ++y)
      if (b.Canvas->Pixels[x][y] == colour) return true;
  return false;
}

// The white ink of a tick label drawn at (x, y) matches the text drawn alone
// there in the axes' font, pixel for pixel.
void expectText(const TBitmap& graph, int x, int y, const std::string& text) {
  TBitmap alone(graph.Width, graph.Height);
  alone.Canvas->Brush->Color = clFuchsia;
  alone.Canvas->FillRect(TRect{0, 0, graph.Width, graph.Height});
  alone.Canvas->Font->Color = clWhite;
  alone.Canvas->Font->Style = TFontStyles{fsBold};
  alone.Canvas->TextOut(x, y, text);
  const TPoint extent = alone.Canvas->TextExtent(text);
  for (int px = x; px < x + extent.x; ++px)
    for (int py = y; py < y + extent.y; ++py)
      ASSERT_EQ(graph.Canvas->Pixels[px][py] == clWhite, alone.Canvas->Pixels[px][py] == clWhite)
          << "label \"" << text << "\" differs at " << px << "," << py;
}

int textWidth(const std::string& text) {
  TBitmap scratch(1, 1);
  scratch.Canvas->Font->Style = TFontStyles{fsBold};
  return scratch.Canvas->TextWidth(text);
}
int textHeight() {
  TBitmap scratch(1, 1);
  scratch.Canvas->Font->Style = TFontStyles{fsBold};
  return scratch.Canvas->TextHeight("0");
}

}  // namespace

TEST(LineGraph, ScalesGridLabelsAndPoints) {
  TGraphing g = pollGraph();
  TBitmap b;
  g.drawGraph(&b);
  SavePicture(b, "line_graph.png");

  ASSERT_EQ(b.Width, 400);
  ASSERT_EQ(b.Height, 300);
  EXPECT_TRUE(b.Transparent);
  EXPECT_EQ(b.TransparentColor, clFuchsia);
  EXPECT_DOUBLE_EQ(g.yScale(), 2.0);
  EXPECT_DOUBLE_EQ(g.xScale(), 64.0);
  EXPECT_DOUBLE_EQ(g.yStep(), 20.0);
  EXPECT_DOUBLE_EQ(g.xStep(), 64.0);
  EXPECT_EQ(b.Canvas->Pixels[5][5], clFuchsia);

  // Ten grid lines, 100 at the top down to 10; the tick left of the axis is
  // black, the space between is background, and 0 is not labelled.
  const int h = textHeight();
  for (int i = 0; i < 10; ++i) {
    const int y = 50 + 20 * i;
    EXPECT_EQ(b.Canvas->Pixels[47][y], clBlack) << "tick " << i;
    EXPECT_EQ(b.Canvas->Pixels[220][y], clBlack) << "grid " << i;
    EXPECT_EQ(b.Canvas->Pixels[47][y + 10], clFuchsia);
    const std::string value = std::to_string(100 - 10 * i);
    expectText(b, 50 - textWidth(value) - 4, y - h / 2, value);
  }
  EXPECT_FALSE(anyPixel(b, TRect{0, 250 - h / 2, 45, 250 + h / 2}, clWhite)) << "no label at 0";

  // Axes 2 px wide; x ticks at every week from the right end.
  EXPECT_EQ(b.Canvas->Pixels[50][150], clBlack);
  EXPECT_EQ(b.Canvas->Pixels[300][250], clBlack);
  for (int j = 0; j < 5; ++j) {
    const int x = 370 - 64 * j;
    EXPECT_EQ(b.Canvas->Pixels[x][252], clBlack) << "x tick " << j;
    expectText(b, x, 250 + h / 2 - 3, std::to_string(5 - j));
  }

  // Each segment starts on its mapped point, its shadow one pixel right and
  // down; every line starts at the origin corner, the last one on top.
  EXPECT_EQ(b.Canvas->Pixels[52][248], clGreen);
  for (const auto& line : g.lines) {
    for (int k = 0; k + 1 < line->Count(); ++k) {
      const TPoint p = line->getPoint(k);
      const int x = p.x * 64 + 52, y = 250 - p.y * 2;
      EXPECT_EQ(b.Canvas->Pixels[x][y], line->colour) << "point " << k;
      EXPECT_EQ(b.Canvas->Pixels[x + 1][y + 1], clGray) << "shadow " << k;
    }
  }
  // The last value of each line, in its colour, up and right of the point.
  for (const auto& line : g.lines) {
    const TPoint p = line->getPoint(line->Count() - 1);
    const int x = p.x * 64 + 52, y = 250 - p.y * 2;
    EXPECT_TRUE(anyPixel(b, TRect{x + 4, y - 3 * h, x + 4 + 20, y}, line->colour));
  }
}

TEST(LineGraph, EqualValuesStackTheirLabels) {
  TGraphing g;
  g.width = 200;
  g.height = 200;
  for (TColor colour : {clRed, clBlue}) {
    auto line = std::make_unique<TGraphLine>();
    line->colour = colour;
    line->shadowOn = 0;
    line->addPoint({5, 5});
    g.addLine(std::move(line));
  }
  TBitmap b;
  g.drawGraph(&b);
  const int h = textHeight(), w = textWidth("5");
  const int x = static_cast<int>(g.mapX(5)) + 4, y = static_cast<int>(g.mapY(5));
  EXPECT_TRUE(anyPixel(b, TRect{x, y - h, x + w, y}, clRed));
  EXPECT_FALSE(anyPixel(b, TRect{x, y - h, x + w, y}, clBlue));
  EXPECT_TRUE(anyPixel(b, TRect{x, y - 2 * h, x + w, y - h}, clBlue)) << "the second label sits on the first";
  // No shadow with shadowOn 0: nothing grey anywhere.
  EXPECT_FALSE(anyPixel(b, TRect{0, 0, 200, 200}, clGray));
}

TEST(LineGraph, LabelsFollowTheGridWithARaisedMinimum) {
  // From 50 to 100 in five steps the lines stand for 100, 90 .. 60.
  TGraphing g;
  g.width = 300;
  g.height = 240;
  g.yMin = 50;
  g.yMax = 100;
  g.yLabelCount = 5;
  TBitmap b;
  g.drawGraph(&b);
  const int h = textHeight();
  for (int i = 0; i < 5; ++i) {
    const int y = static_cast<int>(g.topMargin + i * g.yStep());
    const std::string value = std::to_string(100 - 10 * i);
    expectText(b, g.leftMargin - textWidth(value) - 4, y - h / 2, value);
  }
}

TEST(LineGraph, NullBitmapAndEmptyLine) {
  TGraphing g;
  g.drawGraph(nullptr);
  g.addLine(std::make_unique<TGraphLine>());
  g.lines.back()->colour = clRed;
  TBitmap b;
  g.drawGraph(&b);
  EXPECT_FALSE(anyPixel(b, TRect{0, 0, 100, 100}, clRed)) << "a line without points draws nothing";
}
