/*
 * Integer helpers for the spectrum graph: spectrumColumn gives each fill column's x and its colour
 * through spectrumStepColour, spectrumX places a position, and spectrumStackY stacks markers that
 * share one position.
 */
#include "screens/information/spectrum_geometry.h"

#include <algorithm>

namespace {

// Example: channel 100 with k 1 and m 4 gives 100 + 155 / 4 = 138; a k above m would pass 255, and
// min holds it there.
int steppedChannel(int value, int k, int m) { return std::min(255, value + k * (255 - value) / m); }

}  // namespace

TColor spectrumStepColour(TColor c, int k, int m) {
  if (m <= 0) return c;
  const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>((c >> 16) & 0xFF);
  return static_cast<TColor>(steppedChannel(r, k, m) | (steppedChannel(g, k, m) << 8) |
                             (steppedChannel(b, k, m) << 16));
}

TSpectrumColumn spectrumColumn(int s, int left, int boxWidth, TColor leftColour, TColor rightColour) {
  const int m = boxWidth / 2;
  // Example with boxWidth 10 and m 5: s 0 to 6 land on left+1 to left+7 with the left colour
  // stepped s/5; s 7 and 8 land on left+8 and left+7 with the right colour stepped 2/5 and 3/5.
  if (s < m + 2) return {left + 1 + s, spectrumStepColour(leftColour, s, m)};
  return {left + boxWidth + m - s, spectrumStepColour(rightColour, s - m, m)};
}

// v 1 lands on left and v n on left plus boxWidth; a of 50 and v of 3 give left + 100.
int spectrumX(double v, double a, int left) { return static_cast<int>(v * a - a + left); }

int spectrumStackY(int top, int boxHeight, int count, int j, int f) {
  const int step = f - 1;
  // Example: top 0, boxHeight 40, count 3 and f 9 give a step of 8, so j 1 to 3 land at 24, 16 and
  // 8.
  return top + boxHeight / 2 + (count * step) / 2 - j * step;
}
