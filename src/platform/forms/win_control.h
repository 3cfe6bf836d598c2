// A control with a window of its own, parent of graphic controls that it
// paints and hit-tests in creation order.
#pragma once

#include <vector>

#include "platform/forms/control.h"

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
  // The topmost visible, enabled child under a client point; null if none.
  TControl* ControlAtPos(int x, int y) const;
  virtual void InvalidateFace() {}

 protected:
  // The child that took the mouse press; it gets the moves and the release.
  TControl* mouseCapture_ = nullptr;

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};
