// A control of a form. Most game screens keep their controls invisible and
// use them as records: bounds, hidden flag (ShowHint), help text (Hint),
// cursor number and click action. Visible graphic controls are painted by
// their form after its OnPaint. Hint is data: it shows as a tooltip only on
// a form whose own ShowHint is set (the editor's and dialogs' plain
// windows), for a control whose ShowHint is set too; the game's skinned
// screens never set it on the form, and their controls' ShowHint means
// hidden.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/component.h"
#include "platform/forms/events.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/property.h"

class TCanvas;
class TControl;
class TWinControl;

// A control's caption: a text like any other, whose assignment (and
// clear, +=) tells its control, so that a caption set through any pointer,
// a form's through a plain control pointer too, reaches what shows it.
class TCaption : public std::string {
 public:
  explicit TCaption(TControl* owner) : owner_(owner) {}
  TCaption(const TCaption&) = delete;
  TCaption& operator=(const TCaption& other) { return *this = static_cast<const std::string&>(other); }
  TCaption& operator=(std::string text);
  TCaption& operator=(const char* text) { return *this = std::string(text); }
  TCaption& operator+=(std::string_view more);
  void clear() { *this = std::string(); }
  // Read as the other properties are (`label->Caption()`).
  const std::string& operator()() const { return *this; }

 private:
  TControl* owner_;
};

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
  virtual bool getEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  TWinControl* getParent() const { return parent_; }
  void setParent(TWinControl* parent);

  TProperty<int, TControl, &TControl::getLeft, &TControl::setLeft> Left{this};
  TProperty<int, TControl, &TControl::getTop, &TControl::setTop> Top{this};
  TProperty<int, TControl, &TControl::getWidth, &TControl::setWidth> Width{this};
  TProperty<int, TControl, &TControl::getHeight, &TControl::setHeight> Height{this};
  TProperty<bool, TControl, &TControl::getVisible, &TControl::setVisible> Visible{this};
  TProperty<bool, TControl, &TControl::getEnabled, &TControl::setEnabled> Enabled{this};
  // Setting a parent puts a graphic control on that form's face.
  TProperty<TWinControl*, TControl, &TControl::getParent, &TControl::setParent> Parent{this};

  std::string Hint;
  bool ShowHint = false;
  int Cursor = crDefault;
  TCaption Caption{this};
  TColor Color = clBtnFace;
  TFont* const Font = font_.get();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const;
  // Asks the parent form to paint again.
  void Invalidate();
  // Paints the control onto its parent's canvas (graphic controls only).
  virtual void Paint(TCanvas*) {}
  // The pointer came onto or left the control (graphic controls, as their
  // parent sees the moves).
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // True for a control that paints and takes its input through a window of
  // its own; its parent neither paints it nor routes the mouse to it.
  virtual bool HasOwnWindow() const { return false; }

  // After Caption changed: a control that shows it puts it on screen.
  virtual void captionChanged() {}

 protected:
  // After Parent changed (controls with a window move into the new one).
  virtual void parentChanged() {}

 private:
  friend class TWinControl;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TWinControl* parent_ = nullptr;
};

inline TCaption& TCaption::operator=(std::string text) {
  std::string::operator=(std::move(text));
  owner_->captionChanged();
  return *this;
}

inline TCaption& TCaption::operator+=(std::string_view more) {
  append(more);
  owner_->captionChanged();
  return *this;
}
