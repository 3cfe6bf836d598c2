// A one-line news ticker: texts scroll right to left across a strip of a
// canvas, one pixel per step, each entering at the right edge once the one
// before has fully entered. Texts are only ever added.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/color.h"

class TCanvas;

class TBanner {
 public:
  // Fills the strip (0, 0)-(width, height) and starts with three blank items.
  TBanner(TCanvas* canvas, int width, int height, TColor backColour, TColor textColour);

  // The text followed by " ... ", appended for index -1 (or one past the
  // list), else inserted there; positions stay with their places, not with the texts.
  void addItem(const std::string& text, int index);
  // One step to the left; starts the next item when there is room for it.
  void tick();

  int itemCount() const { return static_cast<int>(items.size()); }
  const std::string& item(int index) const { return items.at(static_cast<size_t>(index)); }
  int position(int index) const { return positions.at(static_cast<size_t>(index)); }
  int getLastStarted() const { return lastStarted; }
  int getCapacity() const { return static_cast<int>(positions.size()); }

 private:
  std::vector<std::string> items;
  TCanvas* canvas;  // not owned
  int width;
  int height;
  // Left edge of each item; an item not yet started waits at `width`.
  std::vector<int> positions;
  int lastStarted = 0;
};
