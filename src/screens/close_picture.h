// The close picture in the top right corner of the skinned screens that
// keep it as a picture of their own (options, about, high scores).
#pragma once

#include <string>

class TImage;

// "graphics/general/english/common/close-on.bmp", see-through where it is
// masked; a missing file leaves the image empty (still clickable).
void loadClosePicture(TImage* image);
// The same for any such picture of the skin.
void loadSkinPicture(TImage* image, const std::string& path);
