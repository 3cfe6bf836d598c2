/*
 * Builds the hidden placeholder controls of the custom-drawn screens and a few pictures those
 * screens draw for themselves. Each add function makes its control through the form, sets its
 * bounds and look, hides it and appends it to the hot-spot list, so the list order is the order of
 * the calls. The drawing helpers resize the given bitmap and paint it whole, and the picture
 * loader quietly skips a missing file but reports one that fails to load.
 */
#include "screens/kit/skinned_controls.h"

#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"

// The label is made by addPlainLabel, so it is hidden and listed as well; only its font is then
// changed.
TLabel* addSkinLabel(TForm& form, THotSpotList& list, int left, int top, TColor colour) {
  TLabel* l = addPlainLabel(form, list, left, top, colour);
  l->Font->Name = "Arial";
  l->Font->Size = 8;
  return l;
}

TLabel* addPlainLabel(TForm& form, THotSpotList& list, int left, int top, TColor colour) {
  TLabel* l = form.make<TLabel>();
  l->SetBounds(left, top, 0, 0);
  l->Font->Color = colour;
  l->Transparent = true;
  l->Visible = false;
  list.push_back(l);
  return l;
}

TShape* addSkinShape(TForm& form, THotSpotList& list, int left, int top, int width, int height, TColor pen,
                     TColor brush) {
  TShape* s = form.make<TShape>();
  s->SetBounds(left, top, width, height);
  s->Pen->Color = pen;
  // With clNone the brush colour is left as it is and only the style is set to clear.
  if (brush == clNone)
    s->Brush->Style = bsClear;
  else
    s->Brush->Color = brush;
  s->Visible = false;
  list.push_back(s);
  return s;
}

TImage* addSkinImage(TForm& form, THotSpotList& list, int left, int top, int width, int height,
                     const std::string& hint, bool clickable) {
  TImage* image = form.make<TImage>();
  image->SetBounds(left, top, width, height);
  image->Hint = hint;
  // The cursor follows the clickable flag alone; the hint is set whether or not it is empty.
  image->Cursor = clickable ? 2 : 1;
  image->Visible = false;
  list.push_back(image);
  return image;
}

TImage* addDoneImage(TForm& form, THotSpotList& list) {
  // A 17 by 15 clickable place at the form's origin, with no hint.
  TImage* done = addSkinImage(form, list, 0, 0, 17, 15, "", true);
  // The skin's pictures, this one and the frame tiles, are read from the
  // program folder.
  formKit.enterProgramFolder();
  loadMainClosePicture(done);
  return done;
}

// The bitmap is resized to size×size, filled black, then given a disc inset by 1 and a head and
// body in the figure colour; for size 32 the head spans (12,5)-(20,13) and the body
// (11,13)-(21,26).
void drawFigureIcon(TBitmap& bitmap, int size, TColor disc, TColor figure) {
  bitmap.SetSize(size, size);
  TCanvas* c = bitmap.Canvas;
  c->Brush->Color = clBlack;
  c->FillRect(Rect(0, 0, size, size));
  c->Brush->Color = disc;
  c->Pen->Color = disc;
  c->Ellipse(1, 1, size - 1, size - 1);
  c->Brush->Color = figure;
  c->Pen->Color = figure;
  const int m = size / 2;
  c->Ellipse(m - size / 8, size / 6, m + size / 8, size / 6 + size / 4);
  c->Rectangle(m - size / 6, size / 6 + size / 4, m + size / 6, size - size / 5);
}

void loadOptionalPicture(TImage* image, const std::string& folder, const std::string& name) {
  const std::string path = folder + name;
  // An empty folder returns before the file is looked for.
  if (folder.empty() || !FileExists(path)) return;
  try {
    image->Picture->LoadFromFile(path);
  } catch (const std::exception& e) {
    // After the message the image's picture is assigned from a null bitmap.
    SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
    image->Picture->Assign(static_cast<const TBitmap*>(nullptr));
  }
}

void drawPlainButton(TBitmap& bitmap, int width, int height, const std::string& caption, bool on) {
  bitmap.SetSize(width, height);
  TCanvas* c = bitmap.Canvas;
  // The on flag switches the face, the frame and the caption colour together.
  c->Brush->Color = on ? RGB(40, 90, 200) : RGB(20, 40, 120);
  c->Pen->Color = on ? clAqua : clBlue;
  c->Rectangle(0, 0, width, height);
  c->Font->Name = "Arial";
  c->Font->Size = 8;
  c->Font->Color = on ? clYellow : clWhite;
  // The clear brush keeps the caption from painting a box over the face.
  c->Brush->Style = bsClear;
  c->TextOut((width - c->TextWidth(caption)) / 2, (height - c->TextHeight(caption)) / 2, caption);
}
