// A list of text lines. For now the items and the measuring canvas in the
// list's font; the visible list comes with the screens that show one.
#pragma once

#include <QImage>
#include <memory>

#include "platform/forms/control.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/strings.h"

class TListBox : public TControl {
  std::unique_ptr<TStringList> items_ = std::make_unique<TStringList>();
  QImage scratch_{1, 1, QImage::Format_RGB32};
  std::unique_ptr<TCanvas> canvas_ = std::make_unique<TCanvas>(&scratch_);

 public:
  explicit TListBox(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 121, 97); }

  TCanvas* getCanvas() const {
    canvas_->Font->Assign(*Font);
    return canvas_.get();
  }

  TStrings* const Items = items_.get();
  int ItemIndex = -1;
  int ItemHeight = 13;
  TReadOnlyProperty<TCanvas*, TListBox, &TListBox::getCanvas> Canvas{this};
};
