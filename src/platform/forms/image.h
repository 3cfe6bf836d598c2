// An image control: its picture at its own size at Left, Top (scaled to the
// bounds with Stretch), leaving out the key colour when Transparent.
#pragma once

#include <memory>

#include "platform/forms/control.h"
#include "platform/gfx/picture.h"

class TImage : public TControl {
  std::unique_ptr<TPicture> picture_ = std::make_unique<TPicture>();

 public:
  explicit TImage(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 105, 105); }

  TPicture* const Picture = picture_.get();
  bool Transparent = false;
  bool AutoSize = false;
  bool Stretch = false;

  int getWidth() const override;
  int getHeight() const override;
  void Paint(TCanvas* canvas) override;
};
