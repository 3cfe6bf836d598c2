// The close picture in the top right corner of the skinned screens that
// keep it as a picture of their own (options, about, high scores).
#pragma once

#include <memory>
#include <string>

class TBitmap;
class TImage;

// "graphics/general/english/common/close-on.bmp", see-through where it is
// masked; a missing file leaves the image empty (still clickable).
void loadClosePicture(TImage* image);
// The same for any such picture of the skin.
void loadSkinPicture(TImage* image, const std::string& path);

// The main screen's close picture ("main/close-button"), the image sized to
// it; a picture that cannot be read leaves a 17 x 15 hot spot.
void loadMainClosePicture(TImage* image);

// A screen's optional picture from the scenario's graphics folder: empty
// when the folder is not known or the file is not there; one that cannot
// be read is reported ("File Error") and left empty.
std::unique_ptr<TBitmap> loadScenarioPicture(const std::string& graphicsFolder, const std::string& name);
