// The pictures of the screens before the first turn: the start screen's
// background, and per scenario graphics folder the backgrounds of the
// scenario and candidate selection screens (with the "ads.bmp" whose
// presence marks a folder as complete), plus the start screen's latest
// message.
#pragma once

#include <string>
#include <vector>

// The stock folder a scenario without its own graphics falls back to.
constexpr const char* kStockGraphicsFolder = "united-states-2008";

// backgroundFolders: the "background_images" names of the scenarios; the
// stock folder is always drawn.
void writeSetUpScreens(const std::string& gameFolder, const std::vector<std::string>& backgroundFolders);
