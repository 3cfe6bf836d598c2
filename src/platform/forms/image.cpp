/*
 * Reports the control's size and draws its picture's bitmap. While a bitmap is loaded, AutoSize
 * makes Width and Height the bitmap's own.
 */
#include "platform/forms/image.h"

#include "platform/gfx/canvas.h"

int TImage::getWidth() const {
  return AutoSize && !Picture->Bitmap->Empty() ? Picture->Bitmap->Width : TControl::getWidth();
}

int TImage::getHeight() const {
  return AutoSize && !Picture->Bitmap->Empty() ? Picture->Bitmap->Height : TControl::getHeight();
}

void TImage::Paint(TCanvas* canvas) {
  TBitmap* bitmap = Picture->Bitmap;
  if (bitmap->Empty()) return;
  // The bitmap's Transparent flag is raised only for this draw and put back afterwards, so the
  // control's setting never stays on the picture.
  const bool wasTransparent = bitmap->Transparent;
  bitmap->Transparent = Transparent || wasTransparent;
  if (Stretch)
    canvas->StretchDraw(BoundsRect(), bitmap);
  else
    canvas->Draw(Left, Top, bitmap);
  bitmap->Transparent = wasTransparent;
}
