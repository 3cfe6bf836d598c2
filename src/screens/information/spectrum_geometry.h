// The integer geometry of the political spectrum graph: the fill's column
// colours, where a position lands and how shared positions stack.
#pragma once

#include "platform/gfx/color.h"

// The colour c stepped k/m of the way to white, each channel on its own: a
// channel past white stays white instead of carrying into the next.
TColor spectrumStepColour(TColor c, int k, int m);

// A fill column: where it stands and its colour, for s = 0 .. boxWidth-2.
// Columns are drawn in s order; the left half runs one column past the
// middle, which the right half then draws over.
struct TSpectrumColumn {
  int x;
  TColor colour;
};
TSpectrumColumn spectrumColumn(int s, int left, int boxWidth, TColor leftColour, TColor rightColour);

// The x of position v on the 1..n scale, A being boxWidth / (n - 1).
int spectrumX(double v, double a, int left);
// The y of the j-th (from 1) of N markers of size f at one position.
int spectrumStackY(int top, int boxHeight, int count, int j, int f);
