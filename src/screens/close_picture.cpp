/*
 * Loads skin pictures into images, keyed to a see-through colour.
 */
#include "screens/close_picture.h"

#include "platform/forms/image.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "screens/form_kit.h"

void loadClosePicture(TImage* image) { loadSkinPicture(image, buttonPicturePath("common/", "close", true)); }

void loadSkinPicture(TImage* image, const std::string& path) {
  // A missing file returns early and leaves the image as it was.
  if (!FileExists(path)) return;
  TBitmap* bitmap = image->Picture->Bitmap;
  bitmap->LoadFromFile(path);
  // The top-left pixel's colour becomes the see-through colour.
  bitmap->TransparentColor = bitmap->Canvas->Pixels[0][0];
  image->Transparent = true;
}
