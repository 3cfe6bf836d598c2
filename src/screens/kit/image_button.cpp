/*
 * Draws a button with a flat back colour, a stretched background picture keyed on fuchsia, an icon
 * in a strip on its left or right side, and a centred caption with an optional one-pixel shadow.
 * Every property setter stores its value and invalidates. Paint renders into a private work bitmap
 * and then copies it pixel by pixel onto the owner's canvas at the button's position, keeping only
 * pixels inside the rounded region when there is one. Hover swaps the back colour for the hover
 * colour on enter and restores it on leave.
 */
#include "screens/kit/image_button.h"

#include <algorithm>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace {

std::string expandTabs(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  return out;
}

// One line centred both ways in the rectangle.
void centredLine(TCanvas* canvas, const TRect& r, const std::string& text) {
  const TPoint extent = canvas->TextExtent(text);
  canvas->TextOut(r.Left + (r.Right - r.Left - extent.x) / 2, r.Top + (r.Bottom - r.Top - extent.y) / 2, text);
}

}  // namespace

TImageButton::TImageButton(TComponent* owner)
    : TButton(owner),
      work_(std::make_unique<TBitmap>()),
      backImage_(std::make_unique<TBitmap>()),
      icon_(std::make_unique<TBitmap>()) {}

TImageButton::~TImageButton() = default;

void TImageButton::SetButtonPicture(const TBitmap* picture) {
  backImage_->Assign(picture);
  Invalidate();
}

void TImageButton::SetButtonIcon(const TBitmap* icon) {
  icon_->Assign(icon);
  Invalidate();
}

void TImageButton::SetIconWidth(int width) {
  iconWidth_ = width;
  Invalidate();
}

void TImageButton::SetBackColor(TColor colour) {
  backColor_ = colour;
  Invalidate();
}

void TImageButton::SetHoverColor(TColor colour) {
  hoverColor_ = colour;
  Invalidate();
}

void TImageButton::SetShadowText(bool shadow) {
  shadowText_ = shadow;
  Invalidate();
}

void TImageButton::SetShadowColor(TColor colour) {
  shadowColor_ = colour;
  Invalidate();
}

TCanvas* TImageButton::GetButtonCanvas() const { return work_->Canvas; }

void TImageButton::MouseEnter() {
  // With hover off, inside_ never becomes true, so the hover frame and colour swap never happen.
  if (!hover_) return;
  inside_ = true;
  // The current colour is saved before being overwritten so MouseLeave can put it back.
  savedColor_ = backColor_;
  backColor_ = hoverColor_;
  Invalidate();
}

void TImageButton::MouseLeave() {
  if (!hover_) return;
  inside_ = false;
  backColor_ = savedColor_;
  Invalidate();
}

void TImageButton::setWidth(int width) {
  TButton::setWidth(width);
  resized();
}

void TImageButton::setHeight(int height) {
  TButton::setHeight(height);
  resized();
}

void TImageButton::setEnabled(bool enabled) {
  TButton::setEnabled(enabled);
  Invalidate();
}

void TImageButton::resized() {
  // Inset by one pixel with 10-pixel corners; an empty region means the whole rectangle is copied
  // in Paint.
  region_ = Rounded ? TRegion::RoundRect(1, 1, Width - 1, Height - 1, 10, 10) : TRegion();
  Invalidate();
}

void TImageButton::DrawButton(TCanvas* canvas, TRect rect, unsigned state) {
  auto frame = [&](TColor colour) {
    canvas->Pen->Color = colour;
    canvas->Rectangle(rect);
    rect.Top += 1;
    rect.Right -= 1;
    rect.Bottom -= 1;
  };
  // Focus takes precedence, so at most one frame is drawn.
  if (ShowFocusRect && (state & (ODS_SELECTED | ODS_FOCUS)))
    frame(FocusRectColor);
  else if (ShowHoverFrame && inside_)
    frame(HoverFrameColor);

  // Brush and pen are restored at the end so the caller's canvas settings survive the drawing.
  const TColor brushColour = canvas->Brush->Color, penColour = canvas->Pen->Color;
  const TBrushStyle brushStyle = canvas->Brush->Style;
  const int penWidth = canvas->Pen->Width;

  TRect picture = rect, iconArea = rect, text = rect;
  // With width 100 and iconWidth_ 24 on the left, the picture covers 25..100, the icon 0..24 and
  // the text 24..100; on the right, the picture covers 0..75, the icon 76..100 and the text 0..76.
  if (iconWidth_ > 0) {
    if (IconAlignment == alLeft) {
      picture.Left += iconWidth_ + 1;
      iconArea.Right = iconArea.Left + iconWidth_;
      text.Left = rect.Left + iconWidth_;
    } else {
      picture.Right = rect.Right - iconWidth_ - 1;
      iconArea.Left = rect.Right - iconWidth_;
      text.Right = rect.Right - iconWidth_;
    }
  }

  canvas->Brush->Style = bsSolid;
  // Clearing any pattern bitmap makes the fill a solid back colour.
  canvas->Brush->Bitmap = nullptr;
  canvas->Brush->Color = backColor_;
  canvas->FillRect(rect);
  if (!backImage_->Empty()) {
    backImage_->Transparent = true;
    backImage_->TransparentColor = clFuchsia;
    canvas->StretchDraw(picture, backImage_.get());
  }
  if (!icon_->Empty() && iconWidth_ > 0) {
    icon_->Transparent = true;
    icon_->TransparentMode = tmAuto;
    const int w = iconArea.Right - iconArea.Left, h = iconArea.Bottom - iconArea.Top;
    // Centred within the strip: a 16-pixel icon in a 24-pixel strip sits 12 - 8 = 4 pixels in.
    canvas->Draw(iconArea.Left + (w / 2 - icon_->Width / 2), iconArea.Top + (h / 2 - icon_->Height / 2), icon_.get());
  }
  if (!Caption.empty()) {
    const std::string line = expandTabs(Caption);
    canvas->Brush->Style = bsClear;
    canvas->Font->Assign(*Font);
    // The shadow is drawn offset up-left and down-right, and the caption is then drawn in its own
    // colour over the centre.
    if (shadowText_) {
      canvas->Font->Color = shadowColor_;
      centredLine(canvas, Rect(text.Left - 1, text.Top - 1, text.Right - 1, text.Bottom - 1), line);
      centredLine(canvas, Rect(text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1), line);
      canvas->Font->Color = Font->Color;
    }
    centredLine(canvas, text, line);
  }
  canvas->Brush->Color = brushColour;
  canvas->Brush->Style = brushStyle;
  canvas->Pen->Color = penColour;
  canvas->Pen->Width = penWidth;
}

void TImageButton::Paint(TCanvas* canvas) {
  if (Width <= 0 || Height <= 0) return;
  work_->SetSize(Width, Height);
  work_->Canvas->Font->Assign(*Font);
  // State 0 means the focus frame is never drawn from here; only the hover frame can be.
  DrawButton(work_->Canvas, Rect(0, 0, Width, Height), 0);
  // Outside a rounded shape the parent's face shows through.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (region_.Empty() || region_.Contains(x, y)) canvas->SetPixel(Left + x, Top + y, work_->Canvas->GetPixel(x, y));
}
