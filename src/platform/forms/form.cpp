#include "platform/forms/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/forms/application.h"

namespace {

TMouseButton buttonOf(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

TShiftState shiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

unsigned short virtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned short>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<unsigned short>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<unsigned short>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

}  // namespace

// The window of a form: it shows the backing image and hands input back.
class TFormWidget : public QWidget {
 public:
  explicit TFormWidget(TForm* form) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), form_(form) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (form_->fullPaintPending_) form_->paintCycle();
    QPainter p(this);
    p.drawImage(0, 0, form_->backing_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    form_->MouseDown(buttonOf(e->button()), shiftOf(e->modifiers(), e->buttons()), e->position().toPoint().x(),
                     e->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    form_->MouseMove(shiftOf(e->modifiers(), e->buttons()), e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    form_->MouseUp(buttonOf(e->button()), shiftOf(e->modifiers(), e->buttons()), e->position().toPoint().x(),
                   e->position().toPoint().y());
  }
  void keyPressEvent(QKeyEvent* e) override {
    const QString text = e->text();
    const char c = !text.isEmpty() && text[0].unicode() < 256 ? static_cast<char>(text[0].unicode()) : 0;
    form_->KeyDown(virtualKey(e->key()), shiftOf(e->modifiers(), {}), c);
  }
  void keyReleaseEvent(QKeyEvent* e) override { form_->KeyUp(virtualKey(e->key()), shiftOf(e->modifiers(), {})); }
  void closeEvent(QCloseEvent* e) override {
    // The form decides: a modal screen ends with 2, others may refuse.
    e->ignore();
    form_->Close();
  }
  void moveEvent(QMoveEvent*) override {
    form_->TControl::setLeft(x());
    form_->TControl::setTop(y());
  }

 private:
  TForm* form_;
};

TForm::TForm(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TCanvas>(&backing_)), widget_(std::make_unique<TFormWidget>(this)) {
  Color = clBtnFace;
  Cursor = crDefault;
  TControl::setVisible(false);
  TControl::setWidth(320);
  TControl::setHeight(240);
  resizeBacking();
  // Drawing outside OnPaint shows at once, without repainting the face.
  Canvas->OnChange = [this] {
    if (!painting_ && widget_->isVisible()) widget_->update();
  };
}

TForm::~TForm() {
  if (loop_) loop_->quit();
  if (Application->MainForm == this) Application->MainForm = nullptr;
}

QWidget* TForm::Handle() const { return widget_.get(); }

void TForm::setLeft(int left) {
  TControl::setLeft(left);
  applyGeometry();
}

void TForm::setTop(int top) {
  TControl::setTop(top);
  applyGeometry();
}

void TForm::setWidth(int width) {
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
  if (backing_.width() == Width && backing_.height() == Height) return;
  backing_ = Width > 0 && Height > 0 ? QImage(Width, Height, QImage::Format_RGB32) : QImage();
  if (!backing_.isNull()) backing_.fill(ToQRgb(Color));
  fullPaintPending_ = true;
}

void TForm::applyGeometry() {
  // A window cannot be 0 pixels wide; the form still reports 0.
  widget_->setGeometry(Left, Top, std::max<int>(Width, 1), std::max<int>(Height, 1));
}

void TForm::setVisible(bool visible) {
  if (visible == TControl::getVisible()) return;
  if (visible) {
    if (OnShow) OnShow(this);
    widget_->setWindowTitle(QString::fromUtf8(Caption.c_str()));
    widget_->setWindowFlag(Qt::WindowStaysOnTopHint, FormStyle == fsStayOnTop);
    applyGeometry();
    TControl::setVisible(true);
    fullPaintPending_ = true;
    widget_->show();
    widget_->move(Left, Top);
  } else {
    TControl::setVisible(false);
    widget_->hide();
    if (OnHide) OnHide(this);
  }
}

void TForm::Show() {
  Visible = true;
  BringToFront();
}

void TForm::Hide() { Visible = false; }

void TForm::BringToFront() {
  if (widget_->isVisible()) widget_->raise();
}

void TForm::SetFocus() {
  if (widget_->isVisible()) {
    widget_->activateWindow();
    widget_->setFocus();
  }
}

bool TForm::closeQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::setModalResult(int result) {
  modalResult_ = result;
  if (loop_ && result != 0) {
    if (!closeQuery()) {
      modalResult_ = 0;
      return;
    }
    loop_->quit();
  }
}

int TForm::ShowModal() {
  if (loop_) return modalResult_;
  modalResult_ = 0;
  QEventLoop loop;
  loop_ = &loop;
  Application->EnterLoop(&loop);
  widget_->setWindowModality(Qt::ApplicationModal);
  Show();
  Application->RunModalStep(*this);
  while (modalResult_ == 0) {
    if (Application->Terminated) {
      modalResult_ = mrCancel;
      break;
    }
    loop.exec();
  }
  endModal();
  Application->LeaveLoop(&loop);
  loop_ = nullptr;
  return modalResult_;
}

void TForm::endModal() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  Hide();
  widget_->setWindowModality(Qt::NonModal);
}

void TForm::Close() {
  if (loop_) {
    if (modalResult_ == 0) ModalResult = mrCancel;
    return;
  }
  if (!closeQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  Hide();
  if (Application->MainForm == this) Application->Terminate();
}

void TForm::paintCycle() {
  if (backing_.isNull()) return;
  painting_ = true;
  fullPaintPending_ = false;
  backing_.fill(ToQRgb(Color));
  Canvas->Font->Assign(*Font);
  Canvas->Brush->Color = Color;
  Canvas->Brush->Style = bsSolid;
  Canvas->Brush->Bitmap = nullptr;
  if (OnPaint) OnPaint(this);
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Visible) Controls(i)->Paint(Canvas);
  painting_ = false;
}

void TForm::Repaint() {
  paintCycle();
  if (widget_->isVisible()) widget_->repaint();
}

void TForm::Update() {
  if (widget_->isVisible()) widget_->repaint();
}

void TForm::InvalidateFace() {
  fullPaintPending_ = true;
  if (widget_->isVisible()) widget_->update();
}

void TForm::SetWindowRegion(const TRegion& region) {
  region_ = region;
  if (region.Empty())
    widget_->clearMask();
  else
    widget_->setMask(region.qregion());
}

void TForm::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled) return;
  if (!region_.Empty() && !region_.Contains(x, y)) return;
  mouseCapture_ = ControlAtPos(x, y);
  if (mouseCapture_) {
    if (mouseCapture_->OnMouseDown)
      mouseCapture_->OnMouseDown(mouseCapture_, button, shift, x - mouseCapture_->Left, y - mouseCapture_->Top);
  } else if (OnMouseDown) {
    OnMouseDown(this, button, shift, x, y);
  }
}

void TForm::MouseMove(TShiftState shift, int x, int y) {
  if (!Enabled) return;
  TControl* target = mouseCapture_ ? mouseCapture_ : ControlAtPos(x, y);
  if (target) {
    if (target->OnMouseMove) target->OnMouseMove(target, shift, x - target->Left, y - target->Top);
  } else if (OnMouseMove) {
    OnMouseMove(this, shift, x, y);
  }
}

void TForm::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled) return;
  TControl* target = std::exchange(mouseCapture_, nullptr);
  if (target) {
    const int lx = x - target->Left, ly = y - target->Top;
    if (button == mbLeft && lx >= 0 && ly >= 0 && lx < target->Width && ly < target->Height && target->OnClick)
      target->OnClick(target);
    if (target->OnMouseUp) target->OnMouseUp(target, button, shift, lx, ly);
  } else {
    if (button == mbLeft && OnClick) OnClick(this);
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  }
}

void TForm::KeyDown(unsigned short key, TShiftState shift, char character) {
  if (!Enabled) return;
  if (OnKeyDown) OnKeyDown(this, key, shift);
  if (key == 0 || character == 0) return;
  char c = character;
  if (OnKeyPress) OnKeyPress(this, c);
}

void TForm::KeyUp(unsigned short key, TShiftState shift) {
  if (Enabled && OnKeyUp) OnKeyUp(this, key, shift);
}
