/*
 * Loads close-button, skin and scenario pictures into images and bitmaps; each loader has its own
 * way of handling a missing or unreadable file.
 */
#include "screens/kit/close_picture.h"

#include "platform/forms/image.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "screens/kit/form_kit.h"

void loadClosePicture(TImage* image) { loadSkinPicture(image, buttonPicturePath("common/", "close", true)); }

void loadSkinPicture(TImage* image, const std::string& path) {
  // A missing file returns before the image is touched, leaving it as it was.
  if (!FileExists(path)) return;
  TBitmap* bitmap = image->Picture->Bitmap;
  bitmap->LoadFromFile(path);
  // The colour of the top-left pixel becomes the see-through colour.
  bitmap->TransparentColor = bitmap->Canvas->Pixels[0][0];
  image->Transparent = true;
}

void loadMainClosePicture(TImage* image) {
  try {
    image->Picture->Bitmap->LoadFromFile(buttonPicturePath("main/", "close-button", true));
    image->SetBounds(image->Left, image->Top, image->Picture->Bitmap->Width, image->Picture->Bitmap->Height);
  } catch (const std::exception&) {
    // A failed read keeps the image's position and leaves a 17 x 15 area.
    image->SetBounds(image->Left, image->Top, 17, 15);
  }
}

std::unique_ptr<TBitmap> loadScenarioPicture(const std::string& graphicsFolder, const std::string& name) {
  auto picture = std::make_unique<TBitmap>();
  const std::string path = graphicsFolder + name;
  // An empty folder is checked first, so a bare name is never looked up.
  if (graphicsFolder.empty() || !FileExists(path)) return picture;
  try {
    picture->LoadFromFile(path);
  } catch (const std::exception& e) {
    SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
    // A fresh bitmap replaces one that may hold a partial load.
    picture = std::make_unique<TBitmap>();
  }
  return picture;
}
