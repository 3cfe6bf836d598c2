#include "platform/forms/control.h"

#include <algorithm>

#include "platform/forms/win_control.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() { setParent(nullptr); }

void TControl::setParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (parent_->mouseCapture_ == this) parent_->mouseCapture_ = nullptr;
    parent_->InvalidateFace();
  }
  parent_ = parent;
  if (parent_) {
    parent_->controls_.push_back(this);
    parent_->InvalidateFace();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

TRect TControl::BoundsRect() const { return Bounds(Left, Top, Width, Height); }

void TControl::Invalidate() {
  if (parent_) parent_->InvalidateFace();
}

TWinControl::~TWinControl() {
  for (TControl* c : controls_) c->parent_ = nullptr;
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->Visible && c->Enabled && x >= c->Left && x < c->Left + c->Width && y >= c->Top && y < c->Top + c->Height)
      return c;
  }
  return nullptr;
}
