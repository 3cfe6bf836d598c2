// The line settings of a canvas.
#pragma once

#include "platform/gfx/color.h"
#include "platform/gfx/object.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

class TPen : public TObject {
 public:
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;

  // Copies the three settings one by one. TObject forbids copying, so this is how one pen takes
  // another's settings.
  void Assign(const TPen& other) {
    Color = other.Color;
    Width = other.Width;
    Style = other.Style;
  }
};
