/*
 * Draws a line graph onto a caller's bitmap in one pass. drawGraph sizes the bitmap and points the
 * canvas member at it, then paints the background (fill, grid, tick labels, axis titles, title),
 * then every line with its shadow, and last every point's value, so labels sit above all lines.
 * Graph units become pixels through mapX and mapY, which rest on the two scales below. The canvas
 * member is set only by drawGraph, and every helper draws through it.
 */
#include "screens/kit/line_graph.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/region.h"
#include "shared/text_pages.h"

// Pixels per graph unit across the plot area; with the defaults (width 100, margins 40 and 10,
// range 0 to 10) that is 50 / 10 = 5.
double TGraphing::xScale() const { return static_cast<double>(width - leftMargin - rightMargin) / (xMax - xMin); }
// The same for height: (100 - 40 - 20) / 10 = 4 pixels per unit, and mapY subtracts it so the y
// axis points up.
double TGraphing::yScale() const { return static_cast<double>(height - topMargin - bottomMargin) / (yMax - yMin); }

void TGraphing::drawGraph(TBitmap* bitmap) {
  if (!bitmap) return;
  bitmap->Transparent = true;
  bitmap->TransparentColor = clFuchsia;
  // Set before anything draws, since every helper draws through this member.
  canvas = bitmap->Canvas;
  bitmap->SetSize(width, height);
  // Only the pen colour is put back at the end; the width keeps whatever the last line set.
  const TColor pen = canvas->Pen->Color;
  // Order matters: background first, then lines over the grid, then value labels over the lines.
  drawBackground();
  drawLines();
  drawValues();
  canvas->Pen->Color = pen;
}

void TGraphing::drawBackground() {
  TBrush brush;
  brush.Assign(*canvas->Brush);
  TPen pen;
  pen.Assign(*canvas->Pen);
  canvas->Brush->Color = backgroundColour;
  // With fsBorder the fill spreads from the top-left corner until it meets pixels already in the
  // background colour.
  canvas->FloodFill(0, 0, backgroundColour, fsBorder);
  drawAxes();
  drawTitle();
  canvas->Brush->Assign(brush);
  canvas->Pen->Assign(pen);
}

void TGraphing::makeLogFont(int escapement) {
  TFont* font = canvas->Font;
  font->Name = "Arial";
  // Shifting with >> takes strike-out out of the style set and leaves the other styles.
  font->Style = font->Style >> fsStrikeOut;
  font->Orientation = escapement;
}

void TGraphing::drawAxes() {
  canvas->Pen->Color = gridColour;
  canvas->Pen->Width = 1;
  canvas->Font->Color = clWhite;
  canvas->Font->Style = canvas->Font->Style << fsBold;
  const int bottom = height - bottomMargin;

  // Tick values count down from the maximum by the grid step, so that each
  // label sits on its own grid line whatever the minimum.
  const int yValueStep = (yMax - yMin) / yLabelCount;
  // Integer division: range 10 with 3 labels gives a step of 3, so labels 10, 7 and 4 at y = 40,
  // 52 and 64 on the defaults, yStep being 3 * 4 pixels; the minimum itself gets no label.
  for (int i = 0; i < yLabelCount; ++i) {
    const std::string text = std::to_string(yMax - yValueStep * i);
    const int y = static_cast<int>(topMargin + i * yStep());
    // Right-aligned 4 pixels left of the axis and centred on its grid line, which starts at the
    // same 4-pixel stub.
    canvas->TextOut(leftMargin - canvas->TextWidth(text) - 4, y - canvas->TextHeight(text) / 2, text);
    canvas->MoveTo(leftMargin - 4, y);
    canvas->LineTo(width - rightMargin, y);
  }
  const int xValueStep = (xMax - xMin) / xLabelCount;
  // X ticks count back from the right end of the axis, j * xStep pixels left of it, each with a
  // 4-pixel mark below the axis.
  for (int j = 0; j < xLabelCount; ++j) {
    const std::string text = std::to_string(xMax - xValueStep * j);
    const int x = static_cast<int>(width - rightMargin - j * xStep());
    canvas->TextOut(x, bottom + canvas->TextHeight(text) / 2 - 3, text);
    canvas->MoveTo(x, bottom);
    canvas->LineTo(x, bottom + 4);
  }

  // The axes go on after the grid so their wider pen covers it.
  canvas->Pen->Color = axisColour;
  canvas->Pen->Width = 2;
  canvas->MoveTo(leftMargin, topMargin);
  canvas->LineTo(leftMargin, bottom);
  canvas->LineTo(width - rightMargin, bottom);

  // The x axis title is centred in the bottom margin.
  canvas->TextOut(width / 2 - canvas->TextWidth(xAxisLabel) / 2,
                  height - bottomMargin / 2 - canvas->TextHeight(xAxisLabel) / 2, xAxisLabel);

  // The extent is taken along the text, then the text is turned upward.
  TFont saved;
  saved.Assign(*canvas->Font);
  makeLogFont(0);
  const TPoint extent = canvas->TextExtent(yAxisLabel);
  makeLogFont(900);
  // Turned upward, the text runs up from its start point, so starting half its length below the
  // middle centres it vertically.
  canvas->TextOut(leftMargin / 2 - extent.y, height / 2 + extent.x / 2, yAxisLabel);
  canvas->Font->Assign(saved);
}

void TGraphing::drawTitle() {
  TFont saved;
  saved.Assign(*canvas->Font);
  // Bold and plain, whatever the canvas holds.
  canvas->Font->Name = "MS Sans Serif";
  canvas->Font->Size = 8;
  canvas->Font->Style = TFontStyles{fsBold};
  canvas->Font->Color = clWhite;
  canvas->Font->Orientation = 0;
  // A title naming a long region is shortened at its end to the graph's
  // width rather than cut off at both.
  const std::string shown = fitTextOnCanvas(canvas, title, "..", width - 8);
  canvas->TextOut(width / 2 - canvas->TextWidth(shown) / 2, canvas->TextHeight(shown) / 2 + 1, shown);
  canvas->Font->Assign(saved);
}

void TGraphing::drawLines() {
  // Each shadow follows its own line, so it lies over that line but under later lines.
  for (const auto& line : lines) {
    drawLine(*line);
    drawLineShadow(*line);
  }
}

void TGraphing::drawLine(const TGraphLine& line) {
  canvas->Pen->Color = line.colour;
  canvas->Pen->Width = line.penWidth;
  // Every line starts at the plot's origin corner, so its first segment runs from there to the
  // first point.
  canvas->MoveTo(leftMargin + 2, height - bottomMargin - 2);
  for (const TPoint& p : line.points) canvas->LineTo(static_cast<int>(mapX(p.x)), static_cast<int>(mapY(p.y)));
}

void TGraphing::drawLineShadow(const TGraphLine& line) {
  if (line.shadowOn == 0) return;
  canvas->Pen->Color = line.shadowColour;
  canvas->Pen->Width = 1;
  // The shadow repeats the path one pixel right and one down.
  canvas->MoveTo(leftMargin + 3, height - bottomMargin - 2);
  for (const TPoint& p : line.points)
    canvas->LineTo(static_cast<int>(mapX(p.x) + 1), static_cast<int>(mapY(p.y) + 1));
}

void TGraphing::drawValues() {
  // One region for all lines, so a label also dodges the labels of earlier lines.
  TRegion occupied;
  for (const auto& line : lines) drawLineValues(*line, occupied);
}

void TGraphing::drawLineValues(const TGraphLine& line, TRegion& occupied) {
  const TFontStyles style = canvas->Font->Style;
  const TColor fontColour = canvas->Font->Color;
  const TBrushStyle brushStyle = canvas->Brush->Style;
  canvas->Font->Color = line.colour;
  canvas->Brush->Color = backgroundColour;
  for (const TPoint& p : line.points) {
    const std::string text = std::to_string(p.y);
    canvas->Font->Style = style << fsBold;
    const int textHeight = canvas->TextHeight(text);
    TRect r;
    // The label sits 4 pixels right of its point with its bottom on the point; for point (2, 5) on
    // the defaults that is left 2 * 5 + 42 + 4 = 56 and bottom 80 - 20 = 60.
    r.Left = static_cast<int>(mapX(p.x)) + 4;
    r.Top = static_cast<int>(mapY(p.y)) - textHeight;
    r.Right = r.Left + canvas->TextWidth(text);
    r.Bottom = r.Top + textHeight;
    // Each label climbs until it is clear of every label drawn before it.
    while (occupied.IntersectsRect(r)) {
      --r.Top;
      --r.Bottom;
    }
    // The final place is added so later labels keep clear of it.
    occupied = TRegion::Combine(occupied, TRegion::Rect(r.Left, r.Top, r.Right, r.Bottom), RGN_OR);
    canvas->Brush->Style = bsClear;
    // A black copy one pixel right and down, then the coloured text over it, both on a clear brush
    // so the graph shows through.
    canvas->Font->Color = clBlack;
    canvas->TextOut(r.Left + 1, r.Top + 1, text);
    canvas->Font->Color = line.colour;
    canvas->TextOut(r.Left, r.Top, text);
  }
  canvas->Font->Style = style;
  canvas->Font->Color = fontColour;
  canvas->Brush->Style = brushStyle;
}
