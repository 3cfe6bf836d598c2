/*
 * Gives a TButton a native push button only when it sits on a framed form, and keeps that widget's
 * text, font, state and geometry in step with the control. It also finds the button that Enter or
 * Escape should press. Sync creates, reparents or hides the widget, and the position and size
 * setters move it through applyGeometry. Click hands the button's ModalResult to the nearest
 * enclosing form.
 */
#include "platform/forms/button.h"

#include <QPushButton>

#include "platform/forms/form.h"
#include "platform/forms/win_control.h"

namespace {

// A push button that shows its owner's caption as it stands when painted:
// screens set Caption as a plain field.
class TPushWidget : public QPushButton {
 public:
  explicit TPushWidget(TButton* owner) : owner_(owner) {
    // Enter on a focused button clicks it, as on any native form.
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, [this] { owner_->Click(); });
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const QString caption = QString::fromUtf8(owner_->Caption.c_str());
    // Caption is a plain field, so it is compared at each paint, and setText runs only when it
    // changed.
    if (text() != caption) setText(caption);
    QPushButton::paintEvent(e);
  }

 private:
  TButton* owner_;
};

// True only for a control below some form other than itself whose border style is not bsNone.
bool framedForm(const TControl* control) {
  const TForm* top = GetParentForm(control);
  return top && top != control && top->BorderStyle != bsNone;
}

}  // namespace

TButton::TButton(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 75, 25); }

TButton::~TButton() {
  // The parent's window may have freed the widget already.
  delete widget_.data();
}

void TButton::Click() {
  if (OnClick) OnClick(this);
  // A ModalResult of 0 leaves the form open; only a nonzero value reaches the first TForm up the
  // parent chain.
  if (ModalResult == 0) return;
  // The nearest form: a dialog's button ends the dialog.
  for (TWinControl* p = Parent(); p; p = p->Parent())
    if (auto* form = dynamic_cast<TForm*>(p)) {
      form->ModalResult = ModalResult;
      break;
    }
}

void TButton::Sync() {
  QWidget* host = Parent() && framedForm(this) ? Parent()->ContainerWidget() : nullptr;
  native_ = host != nullptr;
  if (!native_) {
    if (widget_) widget_->hide();
    return;
  }
  // The widget is made once, then reused across syncs; it is reparented only when the host
  // container changed.
  if (!widget_) widget_ = new TPushWidget(this);
  if (widget_->parentWidget() != host) widget_->setParent(host);
  widget_->setText(QString::fromUtf8(Caption.c_str()));
  widget_->setFont(Font->toQFont());
  widget_->setEnabled(Enabled);
  widget_->setDefault(Default);
  applyGeometry();
}

void TButton::applyGeometry() {
  if (!native_ || !widget_) return;
  // Top is shifted by the parent's client offset, and a negative size is clamped, so a Width of -5
  // gives a 0-wide widget.
  const int dy = Parent() ? Parent()->ClientOffsetY() : 0;
  widget_->setGeometry(Left, Top + dy, std::max<int>(Width, 0), std::max<int>(Height, 0));
  widget_->setVisible(TControl::getVisible());
}

void TButton::setLeft(int left) {
  TControl::setLeft(left);
  applyGeometry();
}

void TButton::setTop(int top) {
  TControl::setTop(top);
  applyGeometry();
}

void TButton::setWidth(int width) {
  TControl::setWidth(width);
  applyGeometry();
}

void TButton::setHeight(int height) {
  TControl::setHeight(height);
  applyGeometry();
}

void TButton::setVisible(bool visible) {
  TControl::setVisible(visible);
  applyGeometry();
}

void TButton::setEnabled(bool enabled) {
  TControl::setEnabled(enabled);
  if (widget_) widget_->setEnabled(enabled);
}

bool TButton::Focused() const { return native_ && widget_ && widget_->hasFocus(); }

void TButton::SetFocus() {
  if (native_ && widget_) widget_->setFocus(Qt::OtherFocusReason);
}

void SyncButtons(TWinControl* control) {
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* c = control->Controls(i);
    if (auto* button = dynamic_cast<TButton*>(c))
      button->Sync();
    else if (auto* win = dynamic_cast<TWinControl*>(c))
      SyncButtons(win);
  }
}

namespace {

// A button that can take a click now: shown (with every parent) and
// enabled.
bool usable(const TButton* b) {
  if (!b->Native() || !b->Enabled) return false;
  // The walk starts at the button itself, so its own Visible and Enabled count along with every
  // ancestor's.
  for (const TControl* c = b; c; c = c->Parent())
    if (!c->Visible || !c->Enabled) return false;
  return true;
}

TButton* findButton(TWinControl* control, bool escape, bool focused) {
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* c = control->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c)) {
      // In focused mode only focus matters; otherwise escape looks for Cancel and Enter for
      // Default. The first usable match in control order wins, nested children before later
      // siblings.
      const bool wanted = focused ? b->Focused() : escape ? b->Cancel : b->Default;
      if (wanted && usable(b)) return b;
    } else if (auto* win = dynamic_cast<TWinControl*>(c)) {
      if (TButton* b = findButton(win, escape, focused)) return b;
    }
  }
  return nullptr;
}

}  // namespace

TButton* KeyButton(TForm* form, bool escape) {
  // Enter prefers a focused usable button and falls back to the Default one; Escape looks only for
  // a Cancel button.
  if (!escape)
    if (TButton* b = findButton(form, false, true)) return b;
  return findButton(form, escape, false);
}
