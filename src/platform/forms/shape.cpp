/*
 * Paints the shape with its own pen and brush, placed at Left and Top and fitted inside its
 * bounds.
 */
#include "platform/forms/shape.h"

#include <algorithm>

#include "platform/gfx/canvas.h"

void TShape::Paint(TCanvas* canvas) {
  canvas->Pen->Assign(*Pen);
  canvas->Brush->Assign(*Brush);
  // The outline sits inside the bounds whatever the pen width.
  const int inset = Pen->Width / 2;
  // Pen width 3 on a 65-pixel control gives inset 1 and w = 63; a width-0 pen gives w = 65.
  int w = Width - Pen->Width + 1, h = Height - Pen->Width + 1;
  if (Pen->Width == 0) {
    --w;
    --h;
  }
  int x = Left + inset, y = Top + inset;
  if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
    const int s = std::min(w, h);
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (Shape) {
    case stRectangle:
    case stSquare:
      canvas->Rectangle(x, y, x + w, y + h);
      break;
    case stRoundRect:
    case stRoundSquare: {
      // Corners are a quarter of the shorter side.
      const int corner = std::min(w, h) / 4;
      canvas->RoundRect(x, y, x + w, y + h, corner, corner);
      break;
    }
    default:
      canvas->Ellipse(x, y, x + w, y + h);
      break;
  }
}
