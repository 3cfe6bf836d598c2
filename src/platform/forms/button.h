// A push button. The game's screens use buttons as invisible hot-spot records
// (bounds, hidden flag, cursor, help text, click action); they are never
// drawn by the platform. A button with a ModalResult ends its modal form.
#pragma once

#include "platform/forms/control.h"

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 75, 25); }

  int ModalResult = 0;
  bool Default = false;
  bool Cancel = false;
  // Runs OnClick, then hands ModalResult to the form.
  void Click();
};
