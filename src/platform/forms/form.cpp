/*
 * Backs each TForm with a frameless TFormWidget that shows the form's backing image below the menu
 * bar and turns Qt input, close requests, moves, tooltips and posted messages back into the form's
 * calls in client coordinates. Painting runs through paintCycle, which fills Color, runs OnPaint
 * and paints the child controls into the backing; the widget runs it lazily when fullPaintPending_
 * is set. Size changes go through resizeBacking and then applyGeometry, and showing goes through
 * setVisible, which first picks an opener and sets window flags through applyWindowStyle.
 * ShowModal nests a QEventLoop held in loop_, which setModalResult and the destructor quit, while
 * Close and closeModal decide whether a result ends it.
 */
#include "platform/forms/form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QEventLoop>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <typeinfo>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/keys.h"
#include "platform/forms/menus.h"
#include "platform/forms/screen.h"

namespace {

// Any button other than right or middle counts as left.
TMouseButton buttonOf(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// A message posted to a form.
class TPostedMessage : public QEvent {
 public:
  // The event type is registered once, on first use, and shared by every posted message.
  static QEvent::Type type() {
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
  }
  TPostedMessage(unsigned msg, intptr_t w, intptr_t l) : QEvent(type()), msg(msg), wParam(w), lParam(l) {}
  unsigned msg;
  intptr_t wParam, lParam;
};

// With KZT_STARTUP_TRACE set, each form's first painting on screen and the
// end of each modal showing are written to standard error with the wall
// clock and the process's CPU time, so that bench/startup_time.sh can time
// launch to a painted screen.
void traceForm(const char* what, const TForm& form) {
  // The variable is read once per process, so setting it after the first trace call has no effect.
  static const bool on = std::getenv("KZT_STARTUP_TRACE") != nullptr;
  if (!on) return;
  timespec wall{}, cpu{};
  clock_gettime(CLOCK_REALTIME, &wall);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  // wall_ns is seconds times 10^9 plus nanoseconds; cpu_us drops the sub-microsecond part, so 2 s
  // and 1500 ns of CPU print as 2000001.
  std::fprintf(stderr, "%s %s wall_ns %lld cpu_us %lld\n", what, typeid(form).name(),
               static_cast<long long>(wall.tv_sec) * 1000000000 + wall.tv_nsec,
               static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000);
}

}  // namespace

// The window of a form: it shows the backing image and hands input back.
class TFormWidget : public QWidget {
 public:
  // Mouse tracking delivers moves with no button held, which updateCursor and hover need; the
  // opaque attributes let Qt skip clearing, as paintEvent covers the window with the backing.
  explicit TFormWidget(TForm* form) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), form_(form) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  bool event(QEvent* e) override {
    // Posted messages are answered here, on the widget's thread, and return true so QWidget never
    // sees them.
    if (e->type() == TPostedMessage::type()) {
      auto* m = static_cast<TPostedMessage*>(e);
      if (form_->OnMessage) form_->OnMessage(form_, m->msg, m->wParam, m->lParam);
      return true;
    }
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      // Tooltip positions are widget coordinates; subtracting the menu height gives the client
      // point TooltipAt expects.
      const std::string tip = form_->TooltipAt(help->pos().x(), help->pos().y() - form_->menuHeight_);
      if (tip.empty())
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos(), QString::fromUtf8(tip.c_str()), this);
      return true;
    }
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent*) override {
    // A pending full paint (new backing, first show, InvalidateFace) is rebuilt before the copy,
    // so the window shows the current face rather than the plain fill.
    if (form_->fullPaintPending_) form_->paintCycle();
    QPainter p(this);
    // Window regions are not honoured by every platform (offscreen); the
    // form keeps to its shape itself.
    if (!form_->region_.Empty()) p.setClipRegion(form_->region_.qregion());
    // The backing holds the client area only, drawn below the menu bar.
    p.translate(0, form_->menuHeight_);
    p.drawImage(0, 0, form_->backing_);
    // PaintOnScreen watches this count change to learn that a paint reached the window.
    ++form_->paintCount_;
    if (!painted_) {
      painted_ = true;
      traceForm("first paint", *form_);
    }
  }
  // With a 22-pixel menu bar, a press at widget y 30 reaches the form as client y 8.
  QPoint clientPos(const QMouseEvent* e) const { return e->position().toPoint() - QPoint(0, form_->menuHeight_); }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = clientPos(e);
    form_->MouseDown(buttonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), at.x(), at.y());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const QPoint at = clientPos(e);
    // A double click reaches the form as a second MouseDown marked ssDouble.
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons()) | ssDouble;
    form_->MouseDown(buttonOf(e->button()), shift, at.x(), at.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = clientPos(e);
    form_->MouseMove(ShiftOf(e->modifiers(), e->buttons()), at.x(), at.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint at = clientPos(e);
    form_->MouseUp(buttonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), at.x(), at.y());
  }
  // Keys carry no mouse buttons, so only the modifiers make up the shift state.
  void keyPressEvent(QKeyEvent* e) override { form_->KeyDown(VirtualKeyOf(*e), ShiftOf(e->modifiers(), {}), KeyCharOf(*e)); }
  void keyReleaseEvent(QKeyEvent* e) override { form_->KeyUp(VirtualKeyOf(*e), ShiftOf(e->modifiers(), {})); }
  void closeEvent(QCloseEvent* e) override {
    // The form decides: a modal screen ends with 2, others may refuse.
    e->ignore();
    form_->Close();
  }
  void moveEvent(QMoveEvent*) override {
    // TControl's setters are used so that a move made by the window system records Left and Top
    // without TForm's applyGeometry moving the window again.
    form_->TControl::setLeft(x());
    form_->TControl::setTop(y());
  }

 private:
  TForm* form_;
  bool painted_ = false;
};

// canvas_ draws into backing_, which is declared before it and so exists when the canvas is made.
TForm::TForm(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TCanvas>(&backing_)), widget_(std::make_unique<TFormWidget>(this)) {
  create(320, 240);
}

TForm::TForm(TComponent* owner, int clientWidth, int clientHeight)
    : TWinControl(owner), canvas_(std::make_unique<TCanvas>(&backing_)), widget_(std::make_unique<TFormWidget>(this)) {
  // Negative design sizes clamp to 0.
  create(std::max(clientWidth, 0), std::max(clientHeight, 0));
  // The window takes the size at once, as setting a side would give it.
  applyGeometry();
}

void TForm::create(int width, int height) {
  Color = clBtnFace;
  Cursor = crDefault;
  // The form starts hidden through TControl's setter, so no window shows until Visible is set.
  TControl::setVisible(false);
  TControl::setWidth(width);
  TControl::setHeight(height);
  resizeBacking();
  // Drawing outside OnPaint shows at once, without repainting the face.
  Canvas->OnChange = [this] {
    // While paintCycle runs, drawing schedules no extra update, since paintEvent copies the
    // finished face anyway.
    if (!painting_ && widget_->isVisible()) widget_->update();
  };
  Screen->AddForm(this);
}

TForm::~TForm() {
  // A form destroyed while modal asks its nested loop to quit.
  if (loop_) loop_->quit();
  if (Application->MainForm == this) Application->MainForm = nullptr;
  Screen->RemoveForm(this);
  // Forms opened over this one drop it as their opener, so OpenedFrom and findOpener's chain walk
  // do not reach a destroyed form.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->opener_ == this) Screen->Forms(i)->opener_ = nullptr;
  // Controls with windows live inside ours: they go before it does.
  DestroyComponents();
}

QWidget* TForm::Handle() const { return widget_.get(); }

QWidget* TForm::ContainerWidget() const { return widget_.get(); }

// Climbs to the outermost control and returns it if it is a form, else null; an embedded form thus
// yields the form it sits in.
TForm* GetParentForm(const TControl* control) {
  while (control && control->Parent()) {
    if (auto* form = dynamic_cast<const TForm*>(control); form && !form->Parent()) break;
    control = control->Parent();
  }
  return const_cast<TForm*>(dynamic_cast<const TForm*>(control));
}

void TForm::setLeft(int left) {
  TControl::setLeft(left);
  applyGeometry();
}

void TForm::setTop(int top) {
  TControl::setTop(top);
  applyGeometry();
}

void TForm::setWidth(int width) {
  // Negative sides clamp to 0, and the backing is remade before the window takes the new size.
  TControl::setWidth(std::max(width, 0));
  resizeBacking();
  applyGeometry();
}

void TForm::setHeight(int height) {
  TControl::setHeight(std::max(height, 0));
  resizeBacking();
  applyGeometry();
}

void TForm::resizeBacking() {
  // The backing spans the client area: a 400x300 form with a 20-pixel menu bar gets a 400x280
  // image.
  const int w = Width, h = ClientHeight;
  if (backing_.width() == w && backing_.height() == h) return;
  // A zero side gives a null image, which paintCycle skips.
  backing_ = w > 0 && h > 0 ? QImage(w, h, QImage::Format_RGB32) : QImage();
  if (!backing_.isNull()) backing_.fill(ToQRgb(Color));
  // A new image is only filled with Color, so the next paint runs a full cycle.
  fullPaintPending_ = true;
}

void TForm::applyGeometry() {
  // A window cannot be 0 pixels wide: a form without area shows nothing.
  const bool empty = Width <= 0 || Height <= 0;
  if (empty) {
    if (widget_->isVisible()) widget_->hide();
    return;
  }
  widget_->setGeometry(Left, Top, Width, Height);
  // The menu bar spans the window whatever its width.
  if (menu_)
    if (QMenuBar* bar = menu_->Bar(widget_.get())) bar->setGeometry(0, 0, Width, menuHeight_);
  // Fixed-border styles pin the window to its size; applyWindowStyle lifts the pin for sizeable
  // and embedded forms.
  if (BorderStyle == bsSingle || BorderStyle == bsDialog || BorderStyle == bsToolWindow)
    widget_->setFixedSize(Width, Height);
  // A Visible form hidden above for having no area shows again once it has one.
  if (TControl::getVisible() && !widget_->isVisible()) widget_->show();
}

void TForm::applyWindowStyle() {
  Qt::WindowFlags flags;
  // An embedded form is a plain child widget; only top-level forms map BorderStyle to window
  // flags.
  if (Parent()) {
    flags = Qt::Widget;
  } else {
    flags = Qt::Window;
    switch (BorderStyle) {
      case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
      case bsDialog:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
      case bsToolWindow:
      case bsSizeToolWin:
        flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
      default:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint;
        // A window of fixed size offers no maximise button. The hint is
        // given before the window first shows: changing the flags of a
        // shown window unmaps and maps it again, and a window manager still
        // taking the first mapping may drop the second, so that the window
        // never appears.
        if (BorderStyle == bsSizeable)
          flags |= Qt::WindowMaximizeButtonHint;
        else
          flags |= Qt::CustomizeWindowHint;
        break;
    }
    // A window opened over another is its dialog: window managers keep it
    // above its opener, and above an opener kept above all others too.
    if (opener_ && (flags & Qt::WindowType_Mask) == Qt::Window) flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (FormStyle == fsStayOnTop || (opener_ && opener_->widget_->windowFlags() & Qt::WindowStaysOnTopHint))
      flags |= Qt::WindowStaysOnTopHint;
  }
  // Flags are set only when they differ, since setWindowFlags hides a shown widget.
  if (widget_->windowFlags() != flags) widget_->setWindowFlags(flags);
  if (BorderStyle == bsSizeable || BorderStyle == bsSizeToolWin || Parent()) {
    widget_->setMinimumSize(0, 0);
    widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  widget_->setCursor(Screen->CursorFor(Cursor));
}

TForm* TForm::findOpener() const {
  if (Parent() || Application->MainForm == this) return nullptr;
  // A candidate counts only as its top-level form, and only if that form is visible, is not this
  // form and is not embedded.
  auto shown = [this](TForm* form) {
    form = GetParentForm(form);
    return form && form != this && !form->Parent() && form->widget_->isVisible() ? form : nullptr;
  };
  TForm* opener = nullptr;
  for (TComponent* owner = Owner(); owner && !opener; owner = owner->Owner())
    if (auto* form = dynamic_cast<TForm*>(owner)) opener = shown(form);
  // Screen's forms are scanned from the last index down, taking the first modal one found.
  for (int i = Screen->FormCount() - 1; i >= 0 && !opener; --i)
    if (Screen->Forms(i)->Modal()) opener = shown(Screen->Forms(i));
  if (!opener && Application->MainForm) opener = shown(Application->MainForm);
  // Never over a window that stands over this one.
  for (const TForm* f = opener; f; f = f->opener_)
    if (f == this) return nullptr;
  return opener;
}

void TForm::standOver(TForm* opener) {
  opener_ = opener;
  applyWindowStyle();
  if (opener) {
    // winId makes the native window, so windowHandle exists and the transient parent can be set
    // before the first show.
    widget_->winId();
    if (QWindow* window = widget_->windowHandle()) window->setTransientParent(opener->widget_->windowHandle());
  } else if (QWindow* window = widget_->windowHandle()) {
    window->setTransientParent(nullptr);
  }
}

// A hidden form answers null, whatever opener_ still holds.
TForm* TForm::OpenedFrom() const { return widget_->isVisible() ? opener_ : nullptr; }

void TForm::parentChanged() {
  // host is the new parent's container, or null when the form becomes a top-level window again.
  QWidget* host = Parent() ? Parent()->ContainerWidget() : nullptr;
  const bool shown = widget_->isVisible();
  widget_->setParent(host);
  applyWindowStyle();
  applyGeometry();
  SyncButtons(this);
  // Reparenting hides a widget in Qt, so one that was shown and has area is shown again.
  if (shown && (Width > 0 && Height > 0))
    widget_->show();
  else if (host)
    // Hidden for good: a child not hidden explicitly would show with a
    // window that is shown later.
    widget_->hide();
}

void TForm::captionChanged() { widget_->setWindowTitle(QString::fromStdString(Caption)); }

void TForm::setVisible(bool visible) {
  // Setting the current visibility again does nothing, so OnShow and OnHide run once per change.
  if (visible == TControl::getVisible()) return;
  if (visible) {
    // OnShow runs before any window work, so the size or style changes it makes are applied by the
    // steps below.
    if (OnShow) OnShow(this);
    SyncButtons(this);
    // The opener and flags are settled before the first show, so the flags need not change on a
    // mapped window.
    standOver(findOpener());
    TControl::setVisible(true);
    applyGeometry();
    fullPaintPending_ = true;
    if (Width > 0 && Height > 0) {
      if (!Parent() && WindowState == wsMaximized)
        widget_->showMaximized();
      else if (!Parent() && WindowState == wsMinimized)
        widget_->showMinimized();
      else
        widget_->show();
      if (!Parent() && WindowState == wsNormal) widget_->move(Left, Top);
    }
  } else {
    TControl::setVisible(false);
    widget_->hide();
    // The opener is forgotten on hide and chosen again on the next show.
    opener_ = nullptr;
    if (OnHide) OnHide(this);
  }
}

void TForm::Show() {
  Visible = true;
  BringToFront();
}

void TForm::Hide() { Visible = false; }

void TForm::BringToFront() {
  // The headless platform has no stacking (and says so on every raise).
  if (widget_->isVisible() && QGuiApplication::platformName() != "offscreen") widget_->raise();
}

void TForm::SetFocus() {
  if (widget_->isVisible()) {
    widget_->activateWindow();
    widget_->setFocus();
  }
}

// Without an OnCloseQuery handler every close is allowed.
bool TForm::closeQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::setModalResult(int result) {
  modalResult_ = result;
  // A nonzero result quits the nested loop, and ShowModal then asks whether the form may close;
  // setting 0 leaves the loop running.
  if (loop_ && result != 0) loop_->quit();
}

// A refusing closeQuery leaves caNone without asking OnClose, and OnClose may answer caNone
// itself; either clears the result so that ShowModal re-enters its loop.
bool TForm::closeModal() {
  TCloseAction action = caNone;
  if (closeQuery()) {
    action = caHide;
    if (OnClose) OnClose(this, action);
  }
  if (action == caNone) {
    modalResult_ = 0;
    return false;
  }
  return true;
}

int TForm::ShowModal() {
  // A form that is already modal returns its current result instead of nesting a second loop.
  if (loop_) return modalResult_;
  QEventLoop loop;
  loop_ = &loop;
  Application->EnterLoop(&loop);
  widget_->setWindowModality(Qt::ApplicationModal);
  Show();
  // A modal window takes the keyboard, as window managers give it.
  if (!Parent()) widget_->activateWindow();
  // The class library clears the result after showing: one set in OnShow
  // does not end the loop.
  modalResult_ = 0;
  Application->RunModalStep(*this);
  // Example: Close sets mrCancel, setModalResult quits exec, and closeModal asks OnCloseQuery; a
  // refusal resets the result to 0 and exec runs again, while a result set before this point (by
  // the modal step) ends at once if the form may close.
  for (;;) {
    if (Application->Terminated) {
      modalResult_ = mrCancel;
      break;
    }
    if (modalResult_ != 0 && closeModal()) break;
    if (modalResult_ == 0) loop.exec();
  }
  // Hide runs with loop_ still set, so Modal() is still true during OnHide.
  Hide();
  widget_->setWindowModality(Qt::NonModal);
  Application->LeaveLoop(&loop);
  loop_ = nullptr;
  traceForm("modal end", *this);
  return modalResult_;
}

void TForm::Close() {
  // While modal, Close only sets mrCancel, unless a result is already pending, and leaves the
  // close questions to ShowModal.
  if (loop_) {
    if (modalResult_ == 0) ModalResult = mrCancel;
    return;
  }
  if (!closeQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Any action other than caNone, caFree and caMinimize included, just hides the form.
  Hide();
  // Closing the main form ends the application.
  if (Application->MainForm == this) Application->Terminate();
}

void TForm::paintCycle() {
  // With a null backing fullPaintPending_ stays set, so the face is painted once the backing has
  // area.
  if (backing_.isNull()) return;
  painting_ = true;
  fullPaintPending_ = false;
  backing_.fill(ToQRgb(Color));
  // The canvas is reset to the form's font and a solid Color brush each cycle, so state left by
  // earlier drawing does not reach OnPaint.
  Canvas->Font->Assign(*Font);
  Canvas->Brush->Color = Color;
  Canvas->Brush->Style = bsSolid;
  Canvas->Brush->Bitmap = nullptr;
  if (OnPaint) OnPaint(this);
  // Controls paint after OnPaint, so they sit on top of what it draws.
  PaintControls(Canvas);
  painting_ = false;
}

void TForm::Repaint() {
  // The face is rebuilt even while hidden; only the copy to the screen needs a visible window.
  paintCycle();
  if (widget_->isVisible()) widget_->repaint();
}

bool TForm::PaintOnScreen(int limitMilliseconds) {
  if (!widget_->isVisible()) return false;
  const int before = paintCount_;
  QElapsedTimer clock;
  clock.start();
  // Rounds go on until paintCount_ moves, the application terminates or the limit passes; with a
  // limit of 200, that is at most about 40 waits of 5 ms, and each round repaints only while the
  // window is exposed.
  while (paintCount_ == before && !Application->Terminated && clock.elapsed() < limitMilliseconds) {
    const QWindow* window = widget_->windowHandle();
    if (window && window->isExposed()) {
      paintCycle();
      widget_->repaint();
    }
    if (paintCount_ == before) Application->Delay(5);
  }
  return paintCount_ != before;
}

void TForm::Update() {
  // Pushes the current backing to the screen without running a new paint cycle.
  if (widget_->isVisible()) widget_->repaint();
}

void TForm::InvalidateFace() {
  fullPaintPending_ = true;
  if (widget_->isVisible()) widget_->update();
}

void TForm::SetWindowRegion(const TRegion& region) {
  region_ = region;
  // The mask shapes the window in the window system, while region_ also clips painting and filters
  // mouse input where masks are not honoured.
  if (region.Empty())
    widget_->clearMask();
  else
    widget_->setMask(region.qregion());
}

void TForm::PostMessage(unsigned msg, intptr_t wParam, intptr_t lParam) {
  // postEvent takes ownership of the event and may be called from any thread; delivery is on the
  // widget's thread.
  QCoreApplication::postEvent(widget_.get(), new TPostedMessage(msg, wParam, lParam));
}

std::string TForm::TooltipAt(int x, int y) const {
  // A set OnTooltip answers alone, even with an empty string.
  if (OnTooltip) return OnTooltip(x, y);
  if (!ShowHint) return {};
  const TControl* c = ControlAtPos(x, y);
  return c && c->ShowHint ? c->Hint : std::string();
}

void TForm::updateCursor(int x, int y) {
  const TControl* under = ControlAtPos(x, y);
  // A control's own cursor wins unless it is crDefault, in which case the form's cursor is used.
  const int cursor = under && under->Cursor != crDefault ? under->Cursor : Cursor;
  const QCursor shape = Screen->CursorFor(cursor);
  // setCursor is skipped for an unchanged shape; bitmap cursors all share one shape value, so they
  // are always set.
  if (widget_->cursor().shape() != shape.shape() || shape.shape() == Qt::BitmapCursor) widget_->setCursor(shape);
}

void TForm::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled) return;
  if (!region_.Empty() && !region_.Contains(x, y)) return;
  pressedInside_ = true;
  TWinControl::MouseDown(button, shift, x, y);
}

void TForm::MouseMove(TShiftState shift, int x, int y) {
  if (!Enabled) return;
  // Moves outside the region are dropped unless a press began inside, so a drag may leave the
  // shape.
  if (!pressedInside_ && !region_.Empty() && !region_.Contains(x, y)) return;
  updateCursor(x, y);
  TWinControl::MouseMove(shift, x, y);
}

void TForm::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled) return;
  // std::exchange runs first, so every release that gets past Enabled clears the flag, even one
  // that is then dropped.
  if (!std::exchange(pressedInside_, false) && !region_.Empty() && !region_.Contains(x, y)) return;
  TWinControl::MouseUp(button, shift, x, y);
}

void TForm::setMenu(TMainMenu* menu) {
  if (menu_) {
    if (QMenuBar* old = menu_->Bar(widget_.get())) old->hide();
  }
  // The client height is taken before the change so the form grows or shrinks by the bar: client
  // 300 with a 24-pixel bar gives Height 324.
  const int client = ClientHeight;
  menu_ = menu;
  menuHeight_ = 0;
  if (menu_) {
    QMenuBar* bar = menu_->Bar(widget_.get());
    menuHeight_ = bar->sizeHint().height();
    bar->setGeometry(0, 0, Width, menuHeight_);
    bar->show();
  }
  Height = client + menuHeight_;
}

void TForm::KeyDown(unsigned short key, TShiftState shift, char character) {
  if (!Enabled) return;
  // A menu shortcut that is handled consumes the key before OnKeyDown sees it.
  if (menu_ && key && menu_->DispatchShortCut(ShortCut(key, shift), nullptr)) return;
  // OnKeyDown takes the key by reference: setting it to 0 skips the Enter, Escape and F1 handling
  // below, but not OnKeyPress.
  if (OnKeyDown) OnKeyDown(this, key, shift);
  // Enter and Escape answer for the native buttons (focused, Default,
  // Cancel); a skinned screen has none.
  if ((key == VK_RETURN || key == VK_ESCAPE) && !(shift & (ssCtrl | ssAlt))) {
    // For Escape KeyButton looks for the Cancel button; for Enter it looks for the focused or
    // Default one.
    if (TButton* button = KeyButton(this, key == VK_ESCAPE)) {
      button->Click();
      return;
    }
    // A framed modal dialog without a Cancel button closes on Escape as by
    // its close box.
    if (key == VK_ESCAPE && loop_ && !Parent() && BorderStyle != bsNone) {
      Close();
      return;
    }
  }
  if (key == VK_F1 && !(shift & (ssCtrl | ssAlt))) {
    Application->HelpContext(HelpContext);
    return;
  }
  // Keys without a character, such as arrows and function keys, end here.
  if (character == 0) return;
  char c = character;
  if (OnKeyPress) OnKeyPress(this, c);
}

void TForm::KeyUp(unsigned short key, TShiftState shift) {
  // Key releases also reach OnKeyUp only while the form is Enabled.
  if (Enabled && OnKeyUp) OnKeyUp(this, key, shift);
}
