// A shape: a rectangle, a rounded rectangle or an ellipse in its bounds,
// outlined with its pen and filled with its brush.
#pragma once

#include <memory>

#include "platform/forms/control.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/pen.h"

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TControl {
  std::unique_ptr<TBrush> brush_ = std::make_unique<TBrush>();
  std::unique_ptr<TPen> pen_ = std::make_unique<TPen>();

 public:
  explicit TShape(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 65, 65); }

  TShapeType Shape = stRectangle;
  TBrush* const Brush = brush_.get();
  TPen* const Pen = pen_.get();

  void Paint(TCanvas* canvas) override;
};
