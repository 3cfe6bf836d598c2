/*
 * Binds each control to a Qt widget, either one handed in by a subclass or a painted
 * TContainerWidget when none is given. The constructor puts a TWidgetBridge event filter on the
 * widget, and on a scroll area's viewport too, so every event reaches filter(). There widgetEvent
 * gets the first look, key presses go through routeKeyPress, and focus, tooltip and show events
 * raise the control's handlers. The position and visibility setters all end in applyGeometry,
 * which places the widget in the parent's container window.
 */
#include "platform/forms/widget_control.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/menus.h"
#include "platform/forms/screen.h"
#include "platform/gfx/canvas.h"

// Watches a control's widgets and hands their events to the control.
class TWidgetBridge : public QObject {
 public:
  explicit TWidgetBridge(TWidgetControl* control) : control_(control) {}
  // Returning true stops Qt from delivering the event to the watched widget.
  bool eventFilter(QObject* watched, QEvent* event) override { return control_->filter(watched, event); }

 private:
  TWidgetControl* control_;
};

namespace {
TMouseButton buttonOf(Qt::MouseButton b) {
  // Any button other than right or middle, such as a side button, is reported as mbLeft.
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}
}  // namespace

class TContainerWidget : public QWidget {
 public:
  explicit TContainerWidget(TWidgetControl* owner) : owner_(owner) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Painting goes to an off-screen image filled with Color first, and WA_OpaquePaintEvent tells
    // Qt not to clear the background, so every pixel comes from this image.
    QImage face(size(), QImage::Format_RGB32);
    face.fill(ToQRgb(owner_->Color));
    TCanvas canvas(&face);
    canvas.Font->Assign(*owner_->Font);
    canvas.Brush->Color = owner_->Color;
    owner_->paintFace(&canvas);
    QPainter p(this);
    p.drawImage(0, 0, face);
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    owner_->MouseDown(buttonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), at.x(), at.y());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    owner_->DblClick(buttonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), at.x(), at.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    owner_->MouseMove(ShiftOf(e->modifiers(), e->buttons()), at.x(), at.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    owner_->MouseUp(buttonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), at.x(), at.y());
  }

 private:
  TWidgetControl* owner_;
};

// A null widget always makes a container; the widget stays hidden until applyGeometry finds a host
// for it.
TWidgetControl::TWidgetControl(TComponent* owner, QWidget* widget, bool container)
    : TWinControl(owner),
      widget_(widget ? widget : new TContainerWidget(this)),
      bridge_(std::make_unique<TWidgetBridge>(this)),
      container_(container || !widget) {
  Color = clWindow;
  widget_->hide();
  widget_->installEventFilter(bridge_.get());
  // A scroll area's mouse events arrive at its viewport, not at the area itself, so the viewport
  // is watched too.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data())) area->viewport()->installEventFilter(bridge_.get());
}

TWidgetControl::~TWidgetControl() {
  // Qt may have freed the widget with its parent window already.
  if (widget_) {
    // The filter comes off first, so events sent while the widget is deleted don't reach filter()
    // of a control that is already in its destructor.
    widget_->removeEventFilter(bridge_.get());
    delete widget_.data();
  }
}

void TWidgetControl::watch(QWidget* inner) { inner->installEventFilter(bridge_.get()); }

QWidget* TWidgetControl::ContainerWidget() const { return container_ ? widget_.data() : nullptr; }

void TWidgetControl::paintFace(TCanvas* canvas) { PaintControls(canvas); }

void TWidgetControl::InvalidateFace() {
  if (container_ && widget_ && widget_->isVisible()) widget_->update();
}

void TWidgetControl::applyGeometry() {
  if (!widget_) return;
  // Parent offset example: Top 10 under a parent whose ClientOffsetY is 20 puts the widget at y
  // 30; a negative Width or Height becomes 0.
  const int dy = Parent() ? Parent()->ClientOffsetY() : 0;
  widget_->setGeometry(Left, Top + dy, std::max<int>(Width, 0), std::max<int>(Height, 0));
  const bool host = Parent() && Parent()->ContainerWidget();
  // Without a parent that has a container window, the widget stays hidden whatever Visible says.
  widget_->setVisible(host && TControl::getVisible());
}

void TWidgetControl::parentChanged() {
  if (!widget_) return;
  QWidget* host = Parent() ? Parent()->ContainerWidget() : nullptr;
  // Qt hides a widget when it is reparented, so applyGeometry must run afterwards to show it
  // again.
  widget_->setParent(host);
  applyLook();
  applyGeometry();
  reorderTabs();
}

void TWidgetControl::setLeft(int left) {
  TControl::setLeft(left);
  applyGeometry();
}

void TWidgetControl::setTop(int top) {
  TControl::setTop(top);
  applyGeometry();
}

void TWidgetControl::setWidth(int width) {
  TControl::setWidth(width);
  applyGeometry();
}

void TWidgetControl::setHeight(int height) {
  TControl::setHeight(height);
  applyGeometry();
}

void TWidgetControl::setVisible(bool visible) {
  TControl::setVisible(visible);
  applyGeometry();
}

void TWidgetControl::setEnabled(bool enabled) {
  TControl::setEnabled(enabled);
  if (widget_) widget_->setEnabled(enabled);
}

void TWidgetControl::setTabOrder(int order) {
  tabOrder_ = order;
  reorderTabs();
}

void TWidgetControl::setTabStop(bool stop) {
  tabStop_ = stop;
  // With ClickFocus the widget still takes focus on a click but is skipped by Tab.
  if (widget_) widget_->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Chains the focusable siblings by TabOrder (creation order breaks ties and
// places controls that never got one).
void TWidgetControl::reorderTabs() {
  if (!Parent()) return;
  std::vector<TWidgetControl*> siblings;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWidgetControl*>(Parent()->Controls(i)); w && w->widget_) siblings.push_back(w);
  std::stable_sort(siblings.begin(), siblings.end(), [](const TWidgetControl* a, const TWidgetControl* b) {
    // An unset order (-1) sorts as 1 << 30, after every set one; stable_sort keeps creation order
    // among equal keys. For example, orders 2, -1, 0 chain as 0, 2, -1.
    const int oa = a->tabOrder_ < 0 ? 1 << 30 : a->tabOrder_, ob = b->tabOrder_ < 0 ? 1 << 30 : b->tabOrder_;
    return oa < ob;
  });
  for (size_t i = 0; i + 1 < siblings.size(); ++i) QWidget::setTabOrder(siblings[i]->widget_, siblings[i + 1]->widget_);
}

void TWidgetControl::SetFocus() {
  if (!widget_) return;
  // The window is activated first, so that focus lands in a window that is actually active.
  if (QWidget* window = widget_->window(); window && window->isVisible()) window->activateWindow();
  widget_->setFocus(Qt::OtherFocusReason);
}

bool TWidgetControl::Focused() const { return widget_ && widget_->hasFocus(); }

// Depends on the widget's own visibility, so this stays false until the control is shown under a
// host.
bool TWidgetControl::CanFocus() const { return widget_ && widget_->isVisible() && widget_->isEnabled(); }

void TWidgetControl::ApplyLook() { applyLook(); }

void TWidgetControl::applyLook() {
  if (!widget_) return;
  widget_->setFont(Font->toQFont());
  QPalette palette = widget_->palette();
  const QColor text(ToQRgb(Font->Color)), back(ToQRgb(Color));
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Base, back);
  widget_->setPalette(palette);
  if (Cursor != crDefault) widget_->setCursor(Screen->CursorFor(Cursor));
}

bool TWidgetControl::routeKeyPress(QEvent* event) {
  auto* e = static_cast<QKeyEvent*>(event);
  TForm* form = GetParentForm(this);
  unsigned short key = VirtualKeyOf(*e);
  const TShiftState shift = ShiftOf(e->modifiers(), {});
  // A shortcut the main menu handles is consumed before any key handler sees it; an unknown key
  // (0) skips the menu.
  if (form && form->getMenu() && key && form->getMenu()->DispatchShortCut(ShortCut(key, shift), this)) return true;
  if (form && form->KeyPreview && form->OnKeyDown) {
    form->OnKeyDown(form, key, shift);
    // Handlers receive key by reference; setting it to 0 swallows the press.
    if (key == 0) return true;
  }
  if (OnKeyDown) {
    OnKeyDown(this, key, shift);
    if (key == 0) return true;
  }
  if (key == VK_F1 && !(shift & (ssCtrl | ssAlt))) {
    // The control's HelpContext when non-zero, else the form's, else 0.
    Application->HelpContext(HelpContext ? HelpContext : form ? form->HelpContext : 0);
    return true;
  }
  char c = KeyCharOf(*e);
  // A key with no character, such as an arrow, ends here and reaches the widget unchanged.
  if (c == 0) return false;
  const char typed = c;
  if (form && form->KeyPreview && form->OnKeyPress) {
    form->OnKeyPress(form, c);
    if (c == 0) return true;
  }
  if (OnKeyPress) {
    OnKeyPress(this, c);
    if (c == 0) return true;
  }
  // An unchanged character lets the original event through to the widget.
  if (c == typed) return false;
  // The handler changed the character: the control types the new one.
  QKeyEvent changed(QEvent::KeyPress, 0, e->modifiers(), QString(QChar(static_cast<uchar>(c))));
  // The filter is off while the new event is sent, so it is not routed back through routeKeyPress
  // and its handlers do not run twice.
  widget_->removeEventFilter(bridge_.get());
  QCoreApplication::sendEvent(widget_, &changed);
  widget_->installEventFilter(bridge_.get());
  return true;
}

bool TWidgetControl::filter(QObject* watched, QEvent* event) {
  // widgetEvent gets every event first; true skips all routing below.
  if (widgetEvent(watched, event)) return true;
  switch (event->type()) {
    case QEvent::KeyPress:
      return routeKeyPress(event);
    case QEvent::KeyRelease:
      if (OnKeyUp) {
        auto* e = static_cast<QKeyEvent*>(event);
        unsigned short key = VirtualKeyOf(*e);
        OnKeyUp(this, key, ShiftOf(e->modifiers(), {}));
        // A key release is swallowed only when the handler set key to 0.
        return key == 0;
      }
      return false;
    case QEvent::FocusIn:
      if (OnEnter) OnEnter(this);
      return false;
    case QEvent::FocusOut:
      if (OnExit) OnExit(this);
      return false;
    case QEvent::ToolTip: {
      const TForm* form = GetParentForm(this);
      auto* help = static_cast<QHelpEvent*>(event);
      if (form && form->ShowHint && ShowHint && !Hint.empty())
        QToolTip::showText(help->globalPos(), QString::fromUtf8(Hint.c_str()), widget_);
      else
        QToolTip::hideText();
      // The tooltip event is always consumed, and any old tip is hidden when no hint applies.
      return true;
    }
    case QEvent::Show:
      // Showing reapplies Font and Color, so changes made while hidden appear on display.
      applyLook();
      return false;
    default:
      return false;
  }
}
