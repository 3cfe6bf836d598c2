// A control of a form. Most game screens keep their controls invisible and
// use them as records: bounds, hidden flag (ShowHint), help text (Hint),
// cursor number and click action. Visible graphic controls are painted by
// their form after its OnPaint. Hint never makes a tooltip.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/component.h"
#include "platform/forms/events.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/property.h"

class TCanvas;
class TWinControl;

// Screen cursor numbers of the platform; the game registers 1 and 2.
constexpr int crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crDrag = -12, crHourGlass = -11,
              crHandPoint = -21;

class TControl : public TComponent {
  std::unique_ptr<TFont> font_ = std::make_unique<TFont>();

 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  virtual int getLeft() const { return left_; }
  virtual void setLeft(int left) { left_ = left; }
  virtual int getTop() const { return top_; }
  virtual void setTop(int top) { top_ = top; }
  virtual int getWidth() const { return width_; }
  virtual void setWidth(int width) { width_ = width; }
  virtual int getHeight() const { return height_; }
  virtual void setHeight(int height) { height_ = height; }
  virtual bool getVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }
  TWinControl* getParent() const { return parent_; }
  void setParent(TWinControl* parent);

  TProperty<int, TControl, &TControl::getLeft, &TControl::setLeft> Left{this};
  TProperty<int, TControl, &TControl::getTop, &TControl::setTop> Top{this};
  TProperty<int, TControl, &TControl::getWidth, &TControl::setWidth> Width{this};
  TProperty<int, TControl, &TControl::getHeight, &TControl::setHeight> Height{this};
  TProperty<bool, TControl, &TControl::getVisible, &TControl::setVisible> Visible{this};
  // Setting a parent puts a graphic control on that form's face.
  TProperty<TWinControl*, TControl, &TControl::getParent, &TControl::setParent> Parent{this};

  bool Enabled = true;
  std::string Hint;
  bool ShowHint = false;
  int Cursor = crDefault;
  std::string Caption;
  TColor Color = clBtnFace;
  TFont* const Font = font_.get();

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const;
  // Asks the parent form to paint again.
  void Invalidate();
  // Paints the control onto its parent's canvas (graphic controls only).
  virtual void Paint(TCanvas*) {}

 private:
  friend class TWinControl;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  TWinControl* parent_ = nullptr;
};
