// Pictures painted by the screen tests, kept under the build folder for a
// person to look at.
#pragma once

#include <filesystem>
#include <string>

#include "platform/gfx/bitmap.h"

inline void SavePicture(const TBitmap& bitmap, const std::string& pngName) {
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  bitmap.Image().save(QString::fromStdString((folder / pngName).string()), "PNG");
}
