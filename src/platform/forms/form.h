// A top-level window. Game screens are borderless and paint their whole face:
// the form fills its Color, runs OnPaint, then paints its visible graphic
// controls, all into a backing image that the window shows. Drawing on the
// Canvas outside OnPaint shows at once and lasts until the next repaint.
// ShowModal returns the plain integer ModalResult; closing gives 2.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "platform/forms/win_control.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/region.h"

class QEventLoop;
class QWidget;
class TFormWidget;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public TWinControl {
  QImage backing_;
  std::unique_ptr<TCanvas> canvas_;

 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  void setLeft(int left) override;
  void setTop(int top) override;
  void setWidth(int width) override;
  void setHeight(int height) override;
  void setVisible(bool visible) override;
  int getModalResult() const { return modalResult_; }
  void setModalResult(int result);
  int getClientWidth() const { return Width; }
  void setClientWidth(int width) { Width = width; }
  int getClientHeight() const { return Height; }
  void setClientHeight(int height) { Height = height; }

  TProperty<int, TForm, &TForm::getModalResult, &TForm::setModalResult> ModalResult{this};
  TProperty<int, TForm, &TForm::getClientWidth, &TForm::setClientWidth> ClientWidth{this};
  TProperty<int, TForm, &TForm::getClientHeight, &TForm::setClientHeight> ClientHeight{this};

  TCanvas* const Canvas = canvas_.get();
  TFormBorderStyle BorderStyle = bsNone;
  TFormStyle FormStyle = fsNormal;
  TWindowState WindowState = wsNormal;
  int HelpContext = 0;
  bool KeyPreview = true;

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnResize;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

  void Show();
  void Hide();
  // Runs a nested loop until ModalResult is set (timers keep firing) and
  // returns it. A modal step queued with TApplication::ScriptModal runs
  // first and may answer at once.
  int ShowModal();
  bool Modal() const { return loop_ != nullptr; }
  void Close();
  void BringToFront();
  void SetFocus();
  // Paints now, visible or not; Invalidate paints later.
  void Repaint();
  void Update();
  void InvalidateFace() override;

  // The window's shape: outside it the window neither paints nor takes
  // clicks. An empty region restores the full rectangle.
  void SetWindowRegion(const TRegion& region);
  const TRegion& WindowRegion() const { return region_; }

  // What the window shows, for tests and for copying the face.
  const QImage& Face() const { return backing_; }
  QWidget* Handle() const;

  // Input as the window system delivers it (tests call these too).
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void KeyDown(unsigned short key, TShiftState shift, char character);
  void KeyUp(unsigned short key, TShiftState shift);

 private:
  friend class TFormWidget;
  void paintCycle();
  void resizeBacking();
  void applyGeometry();
  bool closeQuery();
  void endModal();

  std::unique_ptr<TFormWidget> widget_;
  TRegion region_;
  int modalResult_ = 0;
  QEventLoop* loop_ = nullptr;
  bool fullPaintPending_ = true;
  bool painting_ = false;
};
