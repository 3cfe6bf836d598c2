// A line graph on a bitmap: title, grid with tick labels, axis titles, any
// number of lines with an optional one-pixel shadow, and the value of every
// point written beside it, the labels of all lines kept from overlapping.
// The background is fuchsia, the bitmap's transparent colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"

class TBitmap;
class TCanvas;
class TRegion;

class TGraphLine {
 public:
  void addPoint(TPoint point) { points.push_back(point); }
  TPoint getPoint(int index) const { return points.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(points.size()); }

  // In graph units, counted from 0 at the axes.
  std::vector<TPoint> points;
  TColor colour = clBlack;
  TColor shadowColour = clBlack;
  int shadowOn = 1;
  int penWidth = 1;
};

class TGraphing {
 public:
  // The graph owns the line from now on.
  void addLine(std::unique_ptr<TGraphLine> line) { lines.push_back(std::move(line)); }
  // Sizes the bitmap and draws everything; nothing for a null bitmap. The
  // caller keeps max > min on both axes and both label counts above 0.
  void drawGraph(TBitmap* bitmap);

  // Where a point lands on the bitmap, before truncation.
  double mapX(double x) const { return x * xScale() + leftMargin + 2; }
  double mapY(double y) const { return (height - bottomMargin) - y * yScale(); }
  double xScale() const;
  double yScale() const;
  double xStep() const { return ((xMax - xMin) / xLabelCount) * xScale(); }
  double yStep() const { return ((yMax - yMin) / yLabelCount) * yScale(); }

  std::vector<std::unique_ptr<TGraphLine>> lines;
  std::string title = "Graph Title";
  std::string xAxisLabel = "X Axis";
  std::string yAxisLabel = "Y Axis";
  int xMin = 0, xMax = 10, yMin = 0, yMax = 10;
  int width = 100, height = 100;
  int xLabelCount = 1, yLabelCount = 1;
  int topMargin = 40, leftMargin = 40, bottomMargin = 20, rightMargin = 10;
  TColor backgroundColour = clFuchsia;
  TColor gridColour = clBlack;
  TColor axisColour = clBlack;

 private:
  void drawBackground();
  void drawAxes();
  // Turns the canvas font into Arial at the escapement (tenths of a degree).
  void makeLogFont(int escapement);
  void drawTitle();
  void drawLines();
  void drawLine(const TGraphLine& line);
  void drawLineShadow(const TGraphLine& line);
  void drawValues();
  void drawLineValues(const TGraphLine& line, TRegion& occupied);

  TCanvas* canvas = nullptr;
};
