/*
 * Draws the two-colour bevels shared by the containers and TBevel. TPanel stacks an outer and an
 * inner bevel under a centred caption, TGroupBox draws an etched frame broken by its caption, and
 * TBevel picks a frame or a two-pixel line by Shape. Both containers finish with PaintControls, so
 * their graphic children draw over the frame.
 */
#include "platform/forms/panels.h"

#include <QWidget>

#include "platform/gfx/canvas.h"

namespace {
constexpr TColor kLight = RGB(255, 255, 255), kShadow = RGB(128, 128, 128);

void line(TCanvas* c, TColor colour, int x0, int y0, int x1, int y1) {
  c->Pen->Color = colour;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->MoveTo(x0, y0);
  c->LineTo(x1, y1);
}
}  // namespace

void DrawBevelFrame(TCanvas* canvas, const TRect& box, bool raised) {
  // A box under 2 pixels in either direction has no room for two edges, so nothing is drawn.
  if (box.Width() < 2 || box.Height() < 2) return;
  const TColor topLeft = raised ? kLight : kShadow, bottomRight = raised ? kShadow : kLight;
  line(canvas, topLeft, box.Left, box.Bottom - 1, box.Left, box.Top);
  line(canvas, topLeft, box.Left, box.Top, box.Right - 1, box.Top);
  // Right and Bottom lie just outside the box, so the dark edges run on Right - 1 and Bottom - 1.
  line(canvas, bottomRight, box.Right - 1, box.Top, box.Right - 1, box.Bottom - 1);
  line(canvas, bottomRight, box.Right - 1, box.Bottom - 1, box.Left - 1, box.Bottom - 1);
}

TPanel::TPanel(TComponent* owner) : TWidgetControl(owner, nullptr) {
  SetBounds(0, 0, 185, 41);
  Color = clBtnFace;
}

void TPanel::captionChanged() {
  if (Handle()) Handle()->update();
}

void TPanel::paintFace(TCanvas* canvas) {
  TRect box = Rect(0, 0, Width, Height);
  if (BevelOuter == bvRaised || BevelOuter == bvLowered) {
    DrawBevelFrame(canvas, box, BevelOuter == bvRaised);
    box = Rect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
  }
  if (BevelInner == bvRaised || BevelInner == bvLowered) DrawBevelFrame(canvas, box, BevelInner == bvRaised);
  const std::string caption = Caption;
  if (!caption.empty()) {
    canvas->Brush->Style = bsClear;
    canvas->Font->Assign(*Font);
    // Centred in the panel: a 45-pixel-wide caption in a 185-wide panel starts at x = 70; the
    // clear brush leaves the face behind the text as already painted.
    canvas->TextOut((Width - canvas->TextWidth(caption)) / 2, (Height - canvas->TextHeight(caption)) / 2, caption);
  }
  PaintControls(canvas);
}

TGroupBox::TGroupBox(TComponent* owner) : TWidgetControl(owner, nullptr) {
  SetBounds(0, 0, 185, 105);
  Color = clBtnFace;
}

void TGroupBox::captionChanged() {
  if (Handle()) Handle()->update();
}

void TGroupBox::paintFace(TCanvas* canvas) {
  canvas->Font->Assign(*Font);
  const std::string caption = Caption;
  const int textHeight = canvas->TextHeight("A");
  // An etched frame from the middle of the caption's line down.
  const TRect frame = Rect(0, textHeight / 2, Width, Height);
  DrawBevelFrame(canvas, frame, false);
  // A lowered frame, then a raised one shifted a pixel down and right, draws the etched groove.
  DrawBevelFrame(canvas, Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom), true);
  if (!caption.empty()) {
    canvas->Brush->Style = bsSolid;
    canvas->Brush->Color = Color;
    // The solid brush in the box's Color blanks the frame line behind the caption, and the padding
    // spaces leave a gap on either side.
    canvas->TextOut(8, 0, " " + caption + " ");
  }
  PaintControls(canvas);
}

void TBevel::Paint(TCanvas* canvas) {
  const TRect b = BoundsRect();
  const bool raised = Style == bsRaised;
  const TColor first = raised ? kLight : kShadow, second = raised ? kShadow : kLight;
  switch (Shape) {
    case bsBox:
      DrawBevelFrame(canvas, b, raised);
      break;
    case bsFrame:
      // A frame is a box of the opposite style around a box of this style, one pixel apart.
      DrawBevelFrame(canvas, b, !raised);
      DrawBevelFrame(canvas, Rect(b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1), raised);
      break;
    case bsTopLine:
      // Each line is two pixels thick, first colour then second, so a lowered top line is shadow
      // above light.
      line(canvas, first, b.Left, b.Top, b.Right, b.Top);
      line(canvas, second, b.Left, b.Top + 1, b.Right, b.Top + 1);
      break;
    case bsBottomLine:
      line(canvas, first, b.Left, b.Bottom - 2, b.Right, b.Bottom - 2);
      line(canvas, second, b.Left, b.Bottom - 1, b.Right, b.Bottom - 1);
      break;
    case bsLeftLine:
      line(canvas, first, b.Left, b.Top, b.Left, b.Bottom);
      line(canvas, second, b.Left + 1, b.Top, b.Left + 1, b.Bottom);
      break;
    case bsRightLine:
      line(canvas, first, b.Right - 2, b.Top, b.Right - 2, b.Bottom);
      line(canvas, second, b.Right - 1, b.Top, b.Right - 1, b.Bottom);
      break;
    case bsSpacer:
      break;
  }
}
