/*
 * Keeps the parent-child links between controls and routes a form's mouse input to its windowless
 * child controls. Mouse down captures the topmost hit child, so later moves and the release go to
 * it with coordinates relative to its corner. Where no child is hit, the form itself gets the
 * events.
 */
#include "platform/forms/control.h"

#include <algorithm>
#include <utility>

#include "platform/forms/win_control.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Leaving the parent keeps its controls_ list and its capture and hover pointers from pointing at
// a freed control.
TControl::~TControl() { setParent(nullptr); }

void TControl::setParent(TWinControl* parent) {
  // Setting the same parent again does nothing and does not re-run parentChanged.
  if (parent == parent_) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (parent_->mouseCapture_ == this) parent_->mouseCapture_ = nullptr;
    if (parent_->pointerOver_ == this) parent_->pointerOver_ = nullptr;
    parent_->InvalidateFace();
  }
  parent_ = parent;
  if (parent_) {
    parent_->controls_.push_back(this);
    parent_->InvalidateFace();
  }
  parentChanged();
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
  // Children are only orphaned here, so their own destructors skip the freed parent's list.
  for (TControl* c : controls_) c->parent_ = nullptr;
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
  // Walks from the newest control back, so the last added wins where controls overlap; right and
  // bottom edges are exclusive: Left 10 and Width 5 cover x 10 to 14.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    // Controls with a window of their own take their input from Qt.
    if (c->HasOwnWindow()) continue;
    if (c->Visible && c->Enabled && x >= c->Left && x < c->Left + c->Width && y >= c->Top && y < c->Top + c->Height)
      return c;
  }
  return nullptr;
}

void TWinControl::PaintControls(TCanvas* canvas) {
  for (TControl* c : controls_)
    if (c->Visible && !c->HasOwnWindow()) c->Paint(canvas);
}

void TWinControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled) return;
  // Capture is reset on every down, to null when nothing is hit, and held until MouseUp.
  mouseCapture_ = ControlAtPos(x, y);
  TControl* target = mouseCapture_ ? mouseCapture_ : this;
  const int ox = mouseCapture_ ? mouseCapture_->Left : 0, oy = mouseCapture_ ? mouseCapture_->Top : 0;
  // A double click arrives as a down carrying ssDouble (see DblClick), so OnDblClick fires before
  // OnMouseDown.
  if ((shift & ssDouble) && target->OnDblClick) target->OnDblClick(target);
  if (target->OnMouseDown) target->OnMouseDown(target, button, shift, x - ox, y - oy);
}

void TWinControl::MouseMove(TShiftState shift, int x, int y) {
  if (!Enabled) return;
  if (TControl* over = ControlAtPos(x, y); over != pointerOver_) {
    if (TControl* left = std::exchange(pointerOver_, over)) left->MouseLeave();
    if (over) over->MouseEnter();
  }
  // While captured, moves go to the captured control even outside it, so its coordinates may be
  // negative.
  TControl* target = mouseCapture_ ? mouseCapture_ : ControlAtPos(x, y);
  if (!target) target = this;
  const int ox = target == this ? 0 : target->Left, oy = target == this ? 0 : target->Top;
  if (target->OnMouseMove) target->OnMouseMove(target, shift, x - ox, y - oy);
}

void TWinControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled) return;
  TControl* target = std::exchange(mouseCapture_, nullptr);
  if (target) {
    const int lx = x - target->Left, ly = y - target->Top;
    // Clicks only on a left release still inside the captured control: a control at Left 10 with
    // Width 20, released at x 35, gives lx 25 and no click.
    if (button == mbLeft && lx >= 0 && ly >= 0 && lx < target->Width && ly < target->Height && target->OnClick)
      target->OnClick(target);
    if (target->OnMouseUp) target->OnMouseUp(target, button, shift, lx, ly);
  } else {
    if (button == mbLeft && OnClick) OnClick(this);
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  }
}

void TWinControl::DblClick(TMouseButton button, TShiftState shift, int x, int y) {
  MouseDown(button, shift | ssDouble, x, y);
}

TControl* TWinControl::ControlUnder(int x, int y) const {
  TControl* c = ControlAtPos(x, y);
  return c ? c : const_cast<TWinControl*>(this);
}
