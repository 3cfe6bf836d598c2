// A top-level window. Game screens are borderless and paint their whole face:
// the form fills its Color, runs OnPaint, then paints its visible graphic
// controls, all into a backing image that the window shows. Drawing on the
// Canvas outside OnPaint shows at once and lasts until the next repaint.
// ShowModal returns the plain integer ModalResult; closing gives 2.
// A form whose Parent is set lives inside that control's window (a panel
// docked in the editor, the activity panel embedded in the main screen).
#pragma once

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/win_control.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/region.h"

class QEventLoop;
class QWidget;
class TFormWidget;
class TMainMenu;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// Window messages a form can be sent from any thread (PostMessage); user
// messages start at WM_USER.
constexpr unsigned WM_USER = 0x0400;
using TMessageEvent = std::function<void(TObject* Sender, unsigned Msg, intptr_t WParam, intptr_t LParam)>;

class TForm : public TWinControl {
  QImage backing_;
  std::unique_ptr<TCanvas> canvas_;

 public:
  explicit TForm(TComponent* owner);
  // A form made at its design size: the face is made and filled once, not
  // once at the default size and again for each side set after.
  TForm(TComponent* owner, int clientWidth, int clientHeight);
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
  // The client area is the form less its menu bar.
  int getClientHeight() const { return std::max(0, Height - menuHeight_); }
  void setClientHeight(int height) { Height = height + menuHeight_; }
  TMainMenu* getMenu() const { return menu_; }
  void setMenu(TMainMenu* menu);

  // The window's title follows the caption, also while the window shows.
  void captionChanged() override;

  TProperty<int, TForm, &TForm::getModalResult, &TForm::setModalResult> ModalResult{this};
  TProperty<int, TForm, &TForm::getClientWidth, &TForm::setClientWidth> ClientWidth{this};
  TProperty<int, TForm, &TForm::getClientHeight, &TForm::setClientHeight> ClientHeight{this};
  // A main menu shown as a bar above the client area; the form keeps its
  // client height. The menu is not owned.
  TProperty<TMainMenu*, TForm, &TForm::getMenu, &TForm::setMenu> Menu{this};

  TCanvas* const Canvas = canvas_.get();
  // Border, state and cursor take effect when the form is shown (the
  // cursor also as the pointer moves over it).
  TFormBorderStyle BorderStyle = bsNone;
  TFormStyle FormStyle = fsNormal;
  TWindowState WindowState = wsNormal;
  int HelpContext = 0;
  // Keys typed into a child control reach the form's OnKeyDown and
  // OnKeyPress first; a handler that sets the key to 0 swallows it.
  bool KeyPreview = false;

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnResize;
  TCloseQueryEvent OnCloseQuery;
  // OnClose answering caNone keeps the form open (a modal one too).
  TCloseEvent OnClose;
  // Messages posted to the form, handled on the GUI thread in post order.
  TMessageEvent OnMessage;
  // The tooltip at a client point, for a form whose controls are records
  // painted by the form itself; when set it answers in place of the
  // controls' own hints.
  std::function<std::string(int x, int y)> OnTooltip;

  void Show();
  void Hide();
  // Runs a nested loop until ModalResult is set (timers keep firing) and
  // returns it. A ModalResult set before the loop starts (in OnShow) is
  // cleared, as the class library does; setting one later asks
  // OnCloseQuery and OnClose, and a refusal keeps the form up with 0. A
  // modal step queued with TApplication::ScriptModal runs first and may
  // answer at once.
  virtual int ShowModal();
  bool Modal() const { return loop_ != nullptr; }
  void Close();
  void BringToFront();
  void SetFocus();
  // Paints now, visible or not; Invalidate paints later.
  void Repaint();
  // Puts the face on the screen before returning: a window just shown is
  // up only once the window system says so, which takes a few rounds of
  // the loop (pumped here, up to the limit). True when it was painted.
  bool PaintOnScreen(int limitMilliseconds);
  // Paints that reached the screen so far.
  int PaintCount() const { return paintCount_; }
  void Update();
  void InvalidateFace() override;

  // The window's shape: outside it the window neither paints nor takes
  // clicks. An empty region restores the full rectangle.
  void SetWindowRegion(const TRegion& region);
  const TRegion& WindowRegion() const { return region_; }

  // Queues a message for OnMessage; safe from any thread.
  void PostMessage(unsigned msg, intptr_t wParam = 0, intptr_t lParam = 0);
  QWidget* ContainerWidget() const override;
  int ClientOffsetY() const override { return menuHeight_; }
  // The text a tooltip shows at a client point: OnTooltip's answer, else
  // the hint of the control under it when both the form's and the
  // control's ShowHint are set.
  std::string TooltipAt(int x, int y) const;

  // What the window shows, for tests and for copying the face.
  const QImage& Face() const { return backing_; }
  QWidget* Handle() const;
  // The window this one was opened over while it shows (a window manager
  // keeps it above that one): the nearest shown form among its owners, else
  // the innermost modal form, else the main form. Null for the main form,
  // an embedded form, or a hidden one.
  TForm* OpenedFrom() const;

  // Input as the window system delivers it (tests call these too). Mouse
  // input outside the window region is dropped, except the moves and the
  // release of a press that began inside.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // F1 asks the application's help for the form's help context.
  void KeyDown(unsigned short key, TShiftState shift, char character);
  void KeyUp(unsigned short key, TShiftState shift);

 private:
  friend class TFormWidget;
  void create(int width, int height);
  void paintCycle();
  void resizeBacking();
  void applyGeometry();
  void applyWindowStyle();
  TForm* findOpener() const;
  void standOver(TForm* opener);
  void updateCursor(int x, int y);
  bool closeQuery();
  // Asks to close a modal form; false keeps it up with ModalResult 0.
  bool closeModal();
  void parentChanged() override;

  std::unique_ptr<TFormWidget> widget_;
  TRegion region_;
  int modalResult_ = 0;
  QEventLoop* loop_ = nullptr;
  bool fullPaintPending_ = true;
  bool painting_ = false;
  int paintCount_ = 0;
  bool pressedInside_ = false;
  TMainMenu* menu_ = nullptr;
  int menuHeight_ = 0;
  TForm* opener_ = nullptr;
};

// The form a control sits on (itself for a top-level form); null if none.
TForm* GetParentForm(const TControl* control);
