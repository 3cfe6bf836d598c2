// Pictures painted by the screen tests, kept under the build folder for a
// person to look at.
#pragma once

#include <filesystem>
#include <string>

#include "platform/gfx/bitmap.h"
#include "support/test_support.h"

inline void SavePicture(const TBitmap& bitmap, const std::string& pngName) {
  bitmap.Image().save(QString::fromStdString(kzt_test::PicturesFolder() + "/" + pngName), "PNG");
}
