#include "screens/kit/news_ticker.h"

#include "platform/gfx/canvas.h"

namespace {
constexpr int kInitialCapacity = 5000;
constexpr int kGrowth = 10;
}  // namespace

TBanner::TBanner(TCanvas* canvas, int width, int height, TColor backColour, TColor textColour)
    : items(3, " "), canvas(canvas), width(width), height(height), positions(kInitialCapacity, width) {
  canvas->Brush->Color = backColour;
  canvas->Brush->Style = bsSolid;
  canvas->FillRect(TRect{0, 0, width, height});
  canvas->Font->Color = textColour;
  canvas->Font->Pitch = fpFixed;
}

void TBanner::addItem(const std::string& text, int index) {
  const std::string entry = text + " ... ";
  if (index < 0 || index >= itemCount())
    items.push_back(entry);
  else
    items.insert(items.begin() + index, entry);
}

void TBanner::tick() {
  const int y = height / 2 - canvas->TextHeight(items[0]) / 2;
  if (canvas->TextWidth(items[lastStarted]) + positions[lastStarted] < width && lastStarted < itemCount() - 1)
    ++lastStarted;
  // Grown after the start, so the item that has just started has its slot.
  if (lastStarted >= getCapacity()) positions.resize(positions.size() + kGrowth, width);
  for (int i = 0; i <= lastStarted; ++i) {
    int& x = positions[i];
    --x;
    // The text cell is painted in the solid background brush, which wipes
    // the previous step's image; an item gone off the left shows nothing.
    const std::string& text = items[i];
    if (x + canvas->TextWidth(text) >= 0) canvas->TextOut(x, y, text);
  }
}
