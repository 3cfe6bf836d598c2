// A text label. With AutoSize (the default) its Width and Height follow the
// caption in its font at every read, and a right-justified label keeps its
// right edge.
#pragma once

#include <QImage>
#include <memory>

#include "platform/forms/control.h"
#include "platform/gfx/canvas.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
  QImage scratch_{1, 1, QImage::Format_RGB32};
  std::unique_ptr<TCanvas> canvas_ = std::make_unique<TCanvas>(&scratch_);

 public:
  explicit TLabel(TComponent* owner);

  int getLeft() const override;
  void setLeft(int left) override;
  int getWidth() const override;
  void setWidth(int width) override;
  int getHeight() const override;
  // A canvas in the label's font, for measuring.
  TCanvas* getCanvas() const;

  bool AutoSize = true;
  TAlignment Alignment = taLeftJustify;
  bool Transparent = false;
  bool WordWrap = false;
  TReadOnlyProperty<TCanvas*, TLabel, &TLabel::getCanvas> Canvas{this};

  void Paint(TCanvas* canvas) override;

 private:
  bool autoSized() const { return AutoSize && !WordWrap; }
  TPoint captionExtent() const;
  int right_ = 0;
};
