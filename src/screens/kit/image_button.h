// A push button that draws itself: a coloured face, an optional background
// picture stretched over it (clFuchsia see-through), an optional icon in a
// strip at its left or right end, a one-line centred caption with an
// optional shadow, a colour change while the pointer is over it, an
// optional hover or focus frame and an optional rounded shape. Its click
// and the rest of its events are the platform button's.
#pragma once

#include <memory>

#include "platform/forms/button.h"
#include "platform/gfx/region.h"

class TBitmap;
class TCanvas;

enum TImageAlign { alLeft = 0, alRight = 1 };

// Owner-draw item state bits.
constexpr unsigned ODS_SELECTED = 1, ODS_FOCUS = 16;

class TImageButton : public TButton {
 public:
  explicit TImageButton(TComponent* owner);
  ~TImageButton() override;

  // The setters copy the picture and repaint.
  TBitmap* GetButtonPicture() const { return backImage_.get(); }
  void SetButtonPicture(const TBitmap* picture);
  // Callers may also draw into the icon this returns.
  TBitmap* GetButtonIcon() const { return icon_.get(); }
  void SetButtonIcon(const TBitmap* icon);
  int GetIconWidth() const { return iconWidth_; }
  void SetIconWidth(int width);
  bool GetHover() const { return hover_; }
  // Does not repaint.
  void SetHover(bool hover) { hover_ = hover; }
  TColor GetBackColor() const { return backColor_; }
  void SetBackColor(TColor colour);
  TColor GetHoverColor() const { return hoverColor_; }
  void SetHoverColor(TColor colour);
  bool GetShadowText() const { return shadowText_; }
  void SetShadowText(bool shadow);
  TColor GetShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor colour);
  TCanvas* GetButtonCanvas() const;

  TImageAlign IconAlignment = alLeft;
  bool ShowHoverFrame = false;
  bool ShowFocusRect = false;
  TColor HoverFrameColor = clBlack;
  TColor FocusRectColor = clBlack;
  bool Rounded = false;

  bool PointerInside() const { return inside_; }
  // The button's shape: the rounded rectangle (1, 1)-(w - 1, h - 1) with
  // 10 x 10 corners while Rounded, else empty (the whole rectangle).
  const TRegion& Region() const { return region_; }

  // Paints the face into the canvas over rect, with the owner-draw state.
  void DrawButton(TCanvas* canvas, TRect rect, unsigned state);
  // The face as last drawn.
  const TBitmap* Face() const { return work_.get(); }

  void setWidth(int width) override;
  void setHeight(int height) override;
  void setEnabled(bool enabled) override;
  void Paint(TCanvas* canvas) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void resized();

  std::unique_ptr<TBitmap> work_;
  std::unique_ptr<TBitmap> backImage_;
  std::unique_ptr<TBitmap> icon_;
  int iconWidth_ = 0;
  bool hover_ = false;
  TColor backColor_ = clBtnFace;
  TColor hoverColor_ = clBtnFace;
  TColor savedColor_ = clBtnFace;
  bool shadowText_ = false;
  TColor shadowColor_ = clBlack;
  bool inside_ = false;
  TRegion region_;
};
