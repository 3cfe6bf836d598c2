// A control with a window of its own: the parent of graphic controls, which
// it paints and hit-tests in creation order, and the target of keys and
// focus. Standard controls (edits, lists, ...) derive from it through
// TWidgetControl and live in their parent's Qt window.
#pragma once

#include <vector>

#include "platform/forms/control.h"

class QWidget;

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;
  bool HasOwnWindow() const override { return true; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
  // The topmost visible, enabled graphic child under a client point; null
  // if none. Children with windows take their own input and are skipped.
  TControl* ControlAtPos(int x, int y) const;
  // The graphic child under the point, or this control.
  TControl* ControlUnder(int x, int y) const;
  virtual void InvalidateFace() {}
  // The Qt window that children with windows of their own live in.
  virtual QWidget* ContainerWidget() const { return nullptr; }
  // Where the client area starts in that window (below a form's menu bar).
  virtual int ClientOffsetY() const { return 0; }
  // Paints the visible graphic children in creation order.
  void PaintControls(TCanvas* canvas);

  // Mouse input in client coordinates, as the window system delivers it
  // (tests call these too): routed to the graphic child under the pointer,
  // which keeps the moves and the release once pressed. A double click is a
  // press with ssDouble that first raises OnDblClick.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DblClick(TMouseButton button, TShiftState shift, int x, int y);

  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  // The child that took the mouse press; it gets the moves and the release.
  TControl* mouseCapture_ = nullptr;
  // The graphic child the pointer is over, told when the pointer leaves it.
  TControl* pointerOver_ = nullptr;

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};
