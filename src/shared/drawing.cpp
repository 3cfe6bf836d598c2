/*
 * Shared drawing and layout helpers for the borderless screens. setOctagonWindowRegion cuts the
 * window into an octagon, and drawOctagonBorder traces that same shape in paint code, using the
 * same 10-pixel corner cut so the border follows the region's edge. The text helpers first draw a
 * copy offset by one pixel in a second colour, then the text itself on top. The rest centre forms
 * and controls, copy a TShape's look onto a canvas, size a bar, rescale a bitmap and shade a
 * colour channel by channel.
 */
#include "shared/drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/region.h"

// Each corner is cut 10 pixels along both edges. For example, a 200x100 form gets the vertices
// (0,10), (10,0), (190,0), (200,10) and so on round the form.
void setOctagonWindowRegion(TForm* form) {
  const int w = form->Width, h = form->Height;
  form->SetWindowRegion(TRegion::Polygon(
      {{0, 10}, {10, 0}, {w - 10, 0}, {w, 10}, {w, h - 10}, {w - 10, h}, {10, h}, {0, h - 10}}, ALTERNATE));
  form->InvalidateFace();
}

void drawOctagonBorder(TForm* form, TCanvas* canvas) {
  const int w = form->Width, h = form->Height;
  canvas->Pen->Style = psSolid;
  canvas->Pen->Color = RGB(0, 0, 255);
  canvas->Pen->Width = 2;
  // A clear brush makes Polygon draw only the outline, so the form's face stays visible inside it.
  canvas->Brush->Style = bsClear;
  // The right and bottom coordinates use w-1 and h-1, one pixel in from the region's edges, so the
  // 2-pixel pen stays on the visible face. The last point, (1, h-11), sits one pixel right of the
  // closing vertex.
  canvas->Polygon({{0, 10},
                   {10, 0},
                   {w - 11, 0},
                   {w - 1, 10},
                   {w - 1, h - 11},
                   {w - 11, h - 1},
                   {10, h - 1},
                   {0, h - 11},
                   {1, h - 11}});
}

void drawScreenTitle(TCanvas* canvas, const std::string& title, int formWidth) {
  // The title is centred in a 220-pixel box that starts at formWidth/2 - 110, so x comes to
  // formWidth/2 - textWidth/2. For example, a width of 640 and a text width of 100 give left 210
  // and x 270, and y centres the text on a 22-pixel band starting at 7.
  const int left = formWidth / 2 - 110;
  const int top = 7;
  canvas->Pen->Color = clNavy;
  canvas->Brush->Color = RGB(0, 107, 215);
  canvas->Brush->Style = bsClear;
  canvas->Font->Name = "Arial";
  canvas->Font->Size = 12;
  // The font is set before TextWidth and TextHeight, so the text is measured in Arial 12.
  const int x = left + 110 - canvas->TextWidth(title) / 2;
  const int y = top + 11 - canvas->TextHeight(title) / 2;
  canvas->Font->Color = clNavy;
  // The navy copy drawn one pixel down and right lies under the light text drawn next, so only its
  // edge shows.
  canvas->TextOut(x + 1, y + 1, title);
  canvas->Font->Color = RGB(128, 255, 255);
  canvas->TextOut(x, y, title);
}

// The brush style, font name and font size are saved and then restored at the end. The font colour
// is left at textColour.
void drawOutlinedText(TCanvas* canvas, TColor textColour, bool shadowOnly, const std::string& text, int y, int x,
                      int fontSize, const std::string& fontName, TColor outlineColour) {
  const TBrushStyle oldStyle = canvas->Brush->Style;
  const std::string oldName = canvas->Font->Name;
  const int oldSize = canvas->Font->Size;
  canvas->Brush->Style = bsClear;
  canvas->Font->Name = fontName;
  canvas->Font->Size = fontSize;
  canvas->Font->Color = outlineColour;
  // shadowOnly draws a single down-right copy. Otherwise four copies, one pixel left, right, up
  // and down, form an outline round the glyphs.
  if (shadowOnly) {
    canvas->TextOut(x + 1, y + 1, text);
  } else {
    canvas->TextOut(x + 1, y, text);
    canvas->TextOut(x - 1, y, text);
    canvas->TextOut(x, y + 1, text);
    canvas->TextOut(x, y - 1, text);
  }
  canvas->Font->Color = textColour;
  canvas->TextOut(x, y, text);
  canvas->Brush->Style = oldStyle;
  canvas->Font->Name = oldName;
  canvas->Font->Size = oldSize;
}

void drawShadowedTextOnBitmap(TColor textColour, TColor shadowColour, int x, int y, TBitmap* bitmap,
                              const std::string& text) {
  // Uses whatever font the bitmap's canvas already has, and leaves its colour at textColour.
  TCanvas* canvas = bitmap->Canvas;
  canvas->Font->Color = shadowColour;
  canvas->TextOut(x + 1, y + 1, text);
  canvas->Font->Color = textColour;
  canvas->TextOut(x, y, text);
}

void centreFormOnScreen(TForm* form) {
  // Clamped at 0 so a form larger than the screen keeps its top-left corner on screen. For
  // example, a 900-high form on a 768-high screen gives 384 - 450, which clamps to 0.
  form->Top = std::max(0, Screen->Height / 2 - form->Height / 2);
  form->Left = std::max(0, Screen->Width / 2 - form->Width / 2);
}

// Only Left changes, with no clamp, so a control wider than the form gets a negative Left.
void centreControlOnForm(TControl* control, TForm* form) { control->Left = form->Width / 2 - control->Width / 2; }

// The shape's brush and pen stay set on the canvas afterwards. Only rectangles and rounded
// rectangles are drawn; other shape kinds draw nothing.
void drawShapeOnCanvas(TCanvas* canvas, TShape* shape) {
  canvas->Brush->Style = shape->Brush->Style;
  canvas->Brush->Color = shape->Brush->Color;
  canvas->Pen->Width = shape->Pen->Width;
  canvas->Pen->Style = shape->Pen->Style;
  canvas->Pen->Color = shape->Pen->Color;
  const int l = shape->Left, t = shape->Top, w = shape->Width, h = shape->Height;
  if (shape->Shape == stRectangle) {
    // With a clear brush the outline is a closed polyline through the four corners. Otherwise
    // Rectangle fills the shape and outlines it.
    if (shape->Brush->Style == bsClear)
      canvas->Polyline({{l, t}, {l + w, t}, {l + w, t + h}, {l, t + h}, {l, t}});
    else
      canvas->Rectangle(l, t, l + w, t + h);
  } else if (shape->Shape == stRoundRect) {
    // The corner rounding is fixed at 10 by 10, whatever the shape's size.
    canvas->RoundRect(l, t, l + w, t + h, 10, 10);
  }
}

void setBarWidth(TControl* bar, TControl* reference, int maximum, int value) {
  // A zero value or a maximum of 0 or less gives a 2-pixel stub, and this also keeps the division
  // below from dividing by zero.
  if (value == 0 || maximum <= 0) {
    bar->Width = 2;
    return;
  }
  // The sum is done in double, then truncated toward zero. For example, a reference width of 200
  // with maximum 50 and value 20 gives 200/50*20 - 1 = 79.
  bar->Width = static_cast<int>(std::trunc(static_cast<double>(reference->Width) / maximum * value - 1));
}

void resizeBitmap(TBitmap* bitmap, int width, int height) {
  TBitmap original;
  // The picture is copied out first, so StretchDraw can scale the old content into the bitmap's
  // new size.
  original.Assign(bitmap);
  original.Transparent = false;
  bitmap->SetSize(width, height);
  bitmap->Canvas->StretchDraw(Rect(0, 0, width, height), &original);
}

TColor shadeColour(TColor colour, bool lighter, double amount) {
  auto shade = [&](int c) {
    // Each channel moves by amount/255 of its own value, not by a fixed step. With amount 51,
    // lighter turns 100 into 120 and darker turns it into 80; a channel of 0 never changes.
    const double v = lighter ? c + c * amount / 255 : c - c * amount / 255;
    return static_cast<int>(std::trunc(std::clamp(v, 0.0, 255.0)));
  };
  return RGB(shade(GetRValue(colour)), shade(GetGValue(colour)), shade(GetBValue(colour)));
}
