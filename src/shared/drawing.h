// The look every borderless screen shares: the octagon window and its
// border, the screen title, outlined and shadowed text, centring, shape
// outlines, bar widths, bitmap scaling and colour shading.
#pragma once

#include <string>

#include "platform/gfx/color.h"

class TBitmap;
class TCanvas;
class TControl;
class TForm;
class TShape;

void setOctagonWindowRegion(TForm* form);
void drawOctagonBorder(TForm* form, TCanvas* canvas);
void drawScreenTitle(TCanvas* canvas, const std::string& title, int formWidth);
// Note the order: y before x.
void drawOutlinedText(TCanvas* canvas, TColor textColour, bool shadowOnly, const std::string& text, int y, int x,
                      int fontSize, const std::string& fontName, TColor outlineColour);
void drawShadowedTextOnBitmap(TColor textColour, TColor shadowColour, int x, int y, TBitmap* bitmap,
                              const std::string& text);
void centreFormOnScreen(TForm* form);
void centreControlOnForm(TControl* control, TForm* form);
void drawShapeOnCanvas(TCanvas* canvas, TShape* shape);
// A maximum of 0 or less gives the bar of a zero value (2 pixels).
void setBarWidth(TControl* bar, TControl* reference, int maximum, int value);
// Scales the picture to the new size, growing as well as shrinking.
void resizeBitmap(TBitmap* bitmap, int width, int height);
TColor shadeColour(TColor colour, bool lighter, double amount);
