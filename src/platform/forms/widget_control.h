// The base of the standard controls (edit, memo, lists, bars, tree, ...): a
// control with a Qt widget of its own, placed at Left/Top in its parent's
// window and shown while it and its parent are visible. It adds focus
// (SetFocus, Focused, TabOrder, TabStop, OnEnter, OnExit), key events with
// the form's KeyPreview first (a handler that sets the key or character to
// 0 swallows it; a changed character is what the control receives), the
// form's main-menu shortcuts, F1 help (the control's HelpContext, else its
// form's) and, on a form whose ShowHint is set, Hint as a tooltip.
//
// Font and Color are applied when the control is shown and by ApplyLook().
// Change events follow one rule across the controls: an event fires only
// when the value really changes; each control's header says whether a
// change made by code fires it too.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/forms/win_control.h"
#include "platform/gfx/property.h"

class QWidget;
class QEvent;
class TForm;

class TWidgetControl : public TWinControl {
 public:
  ~TWidgetControl() override;

  void setLeft(int left) override;
  void setTop(int top) override;
  void setWidth(int width) override;
  void setHeight(int height) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  int getTabOrder() const { return tabOrder_; }
  void setTabOrder(int order);
  bool getTabStop() const { return tabStop_; }
  void setTabStop(bool stop);

  // Position among the focusable siblings (Tab moves up it, from 0).
  TProperty<int, TWidgetControl, &TWidgetControl::getTabOrder, &TWidgetControl::setTabOrder> TabOrder{this};
  TProperty<bool, TWidgetControl, &TWidgetControl::getTabStop, &TWidgetControl::setTabStop> TabStop{this};
  int HelpContext = 0;

  void SetFocus();
  bool Focused() const;
  bool CanFocus() const;
  void ApplyLook();
  // True for a shortcut the control uses itself (an edit's Ctrl+X), which
  // then does not reach the form's menu.
  virtual bool WantsShortCut(int) const { return false; }

  QWidget* Handle() const { return widget_; }
  QWidget* ContainerWidget() const override;
  // A container (panel, group box, page) paints its graphic children: a
  // child's new caption or picture shows at the next paint.
  void InvalidateFace() override;

 protected:
  // Takes the widget; subclasses make it and keep a typed pointer. A null
  // widget makes a container that paints with paintFace.
  TWidgetControl(TComponent* owner, QWidget* widget, bool container = false);
  void parentChanged() override;
  // Sees every event of the control's widgets first; true swallows it.
  virtual bool widgetEvent(QObject*, QEvent*) { return false; }
  // Hands the events of an inner widget (a combo's edit) to the control.
  void watch(QWidget* inner);
  // Font and colours into the widget; subclasses add their own parts.
  virtual void applyLook();
  // Paints the face of a container (panel, group box, page): its Color,
  // then the graphic children.
  virtual void paintFace(TCanvas* canvas);
  // True while code (not the user) changes the widget's value.
  bool updating_ = false;
  struct Updating {
    explicit Updating(TWidgetControl* c) : c_(c), was_(c->updating_) { c->updating_ = true; }
    ~Updating() { c_->updating_ = was_; }
    TWidgetControl* c_;
    bool was_;
  };

 private:
  friend class TWidgetBridge;
  friend class TContainerWidget;
  bool filter(QObject* watched, QEvent* event);
  bool routeKeyPress(QEvent* event);
  void applyGeometry();
  void reorderTabs();

  QPointer<QWidget> widget_;
  std::unique_ptr<QObject> bridge_;
  bool container_;
  int tabOrder_ = -1;
  bool tabStop_ = true;
};

// The QWidget of a container control: paints its owner's face and hands the
// mouse to its graphic children.
class TContainerWidget;
