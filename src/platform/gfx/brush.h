// The fill settings of a canvas. A pattern bitmap, when set, is tiled from
// the canvas origin and wins over the colour and style; the brush does not
// own it.
#pragma once

#include "platform/gfx/color.h"
#include "platform/gfx/object.h"

class TBitmap;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TObject {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  TBitmap* Bitmap = nullptr;

  void Assign(const TBrush& other) {
    Color = other.Color;
    Style = other.Style;
    Bitmap = other.Bitmap;
  }
};
