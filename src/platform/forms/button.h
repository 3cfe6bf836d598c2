// A push button. One rule decides how it shows: on a form with a window
// frame (the editor, its dialogs and panels docked in it, the network
// dialogs) it is a native push button with its caption ("&" marks the
// accelerator), enabled state, focus and Tab order (creation order); on a
// frameless, skinned screen it is an invisible hot-spot record (bounds,
// hidden flag, cursor, help text, click action) over the screen's own
// picture, never drawn by the platform. The frame is that of the
// top-level form the button finally sits on, so a panel decides once it is
// docked and shown.
//
// A button with a ModalResult ends its modal form. On a form that shows
// native buttons, Enter clicks the focused button, else the visible,
// enabled Default one; Escape clicks the Cancel one (a framed modal form
// without one closes as by its close box).
#pragma once

#include <QPointer>
#include <QPushButton>

#include "platform/forms/control.h"

class TForm;

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);
  ~TButton() override;

  void setLeft(int left) override;
  void setTop(int top) override;
  void setWidth(int width) override;
  void setHeight(int height) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;

  int ModalResult = 0;
  bool Default = false;
  bool Cancel = false;
  // Runs OnClick, then hands ModalResult to the form.
  void Click();

  // True while the button shows as a native push button.
  bool Native() const { return native_; }
  bool HasOwnWindow() const override { return native_; }
  // The native button, null on a skinned screen.
  QPushButton* Handle() const { return native_ ? widget_.data() : nullptr; }
  bool Focused() const;
  void SetFocus();
  // Applies the rule and the caption, font and state to the native button
  // (forms call it when they are shown or docked).
  void Sync();

 protected:
  void parentChanged() override { Sync(); }

 private:
  void applyGeometry();

  QPointer<QPushButton> widget_;
  bool native_ = false;
};

// Re-applies the button rule to every button on a control and below it.
void SyncButtons(TWinControl* control);
// The button Enter or Escape stands for on a form (the focused native
// button for Enter first); null when none is usable.
TButton* KeyButton(TForm* form, bool escape);
