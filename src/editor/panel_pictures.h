// The pictures the party and candidate panels show and store. A picture
// lives in the scenario's own picture folder under a plain file name; one
// chosen from elsewhere is copied in, scaled to the size the game shows.
#pragma once

#include <exception>
#include <string>

class TBitmap;

// A scenario's folders of party pictures and of candidate pictures
// ("party_images", "party_images/Candidates"): as the folder is spelt on
// disk when it exists in any letter case (the game finds it so), else as
// the bundled scenarios spell it. `scenarioFolder` ends with a separator.
std::string partyPicturesFolder(const std::string& scenarioFolder);
std::string candidatePicturesFolder(const std::string& scenarioFolder);

// The stored picture `name` of `folder` stretched into width x height;
// false (the bitmap left blank white) when it is missing or unreadable.
bool showStoredPicture(TBitmap& shown, const std::string& folder, const std::string& name, int width, int height);

// A blank white picture of the size, written under `name` in `folder` when
// no such file exists yet and the name is a plain file name.
void makeBlankPicture(TBitmap& shown, const std::string& folder, const std::string& name, int width, int height);

// Reads the chosen file and stretches it into width x height (raises
// EInvalidGraphic or EFOpenError when it cannot be read). The name it is
// stored under in `folder` is `wanted` when the chosen file is that very
// file or the name is free; otherwise the first free "<stem>_<n><ext>", so
// another picture is never overwritten. Writes the scaled picture there
// unless the chosen file is that file, and returns the name.
std::string storeChosenPicture(TBitmap& shown, const std::string& chosenPath, const std::string& folder,
                               const std::string& wanted, int width, int height);

// The name of a chosen candidate picture: its stem gains `suffix`
// ("_large", "_small") unless it ends in it already (letter case ignored);
// the extension (from the last "." on) is kept, ".bmp" when there is none.
std::string suffixedPictureName(const std::string& fileName, const std::string& suffix);

// Shows why a chosen picture was refused: the platform's box for a picture
// that cannot be read, else the error itself (a folder we cannot write).
void reportPictureError(const std::exception& error);
