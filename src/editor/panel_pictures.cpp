/*
 * Shows, creates and stores the bitmaps of the party and candidate panels inside a scenario's
 * picture folders. Each routine that draws first sizes the bitmap to the target and fills it
 * white, so an early return still leaves a blank picture of the right size. Stored names must pass
 * IsSafeName before any path is built from them, and paths go through ResolvePath before files are
 * checked or compared. Errors from reading a chosen file leave storeChosenPicture for
 * reportPictureError to word.
 */
#include "editor/panel_pictures.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/forms/application.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

namespace fs = std::filesystem;

namespace {

void fillWhite(TBitmap& shown, int width, int height) {
  shown.SetSize(width, height);
  shown.Canvas->Brush->Color = clWhite;
  shown.Canvas->FillRect(TRect{0, 0, width, height});
}

// A missing file makes equivalent fail with an error, so a target not yet written never counts as
// the chosen file.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(fs::path(a), fs::path(b), error) && !error;
}

}  // namespace

std::string partyPicturesFolder(const std::string& scenarioFolder) {
  return ResolvePath(scenarioFolder + "party_images");
}

std::string candidatePicturesFolder(const std::string& scenarioFolder) {
  return ResolvePath(scenarioFolder + "party_images/Candidates");
}

bool showStoredPicture(TBitmap& shown, const std::string& folder, const std::string& name, int width, int height) {
  // Filled before any check, so every false return shows white.
  fillWhite(shown, width, height);
  if (!IsSafeName(name)) return false;
  const std::string path = ResolvePath(folder + "/" + name);
  if (!FileExists(path)) return false;
  try {
    TBitmap stored;
    stored.LoadFromFile(path);
    shown.Canvas->StretchDraw(TRect{0, 0, width, height}, &stored);
    return true;
  } catch (const std::exception&) {
    // A picture the editor cannot read (the game reads more kinds) leaves
    // the rest of the panel to fill.
    return false;
  }
}

void makeBlankPicture(TBitmap& shown, const std::string& folder, const std::string& name, int width, int height) {
  fillWhite(shown, width, height);
  // Only a plain name inside the folder: a stored "..\x.bmp" would write
  // elsewhere.
  if (!IsSafeName(name)) return;
  const std::string path = ResolvePath(folder + "/" + name);
  if (FileExists(path)) return;
  try {
    ForceDirectories(folder);
    shown.SaveToFile(folder + "/" + name);
  } catch (const std::exception&) {
    // A folder we cannot write: the picture just shows blank.
  }
}

std::string storeChosenPicture(TBitmap& shown, const std::string& chosenPath, const std::string& folder,
                               const std::string& wanted, int width, int height) {
  TBitmap chosen;
  chosen.LoadFromFile(chosenPath);
  shown.SetSize(width, height);
  shown.Canvas->StretchDraw(TRect{0, 0, width, height}, &chosen);

  const fs::path name(wanted);
  std::string stored = wanted;
  // Example: wanted "flag.bmp" is taken by another file and "flag_2.bmp" is free, so "flag_2.bmp"
  // is stored; a target that is the chosen file itself returns before anything is written.
  for (int n = 2;; ++n) {
    const std::string target = ResolvePath(folder + "/" + stored);
    if (sameFile(chosenPath, target)) return stored;
    if (!FileExists(target)) break;
    stored = name.stem().string() + "_" + std::to_string(n) + name.extension().string();
  }
  ForceDirectories(folder);
  shown.SaveToFile(folder + "/" + stored);
  return stored;
}

std::string suffixedPictureName(const std::string& fileName, const std::string& suffix) {
  const fs::path name(fileName);
  std::string stem = name.stem().string();
  std::string extension = name.extension().string();
  if (extension.empty()) extension = ".bmp";
  // The stem's tail is lowered before comparing, so the suffix matches only when given in lower
  // case: "Mayor_LARGE" stays, "mayor" becomes "mayor_large.bmp".
  if (stem.size() < suffix.size() || LowerCase(stem.substr(stem.size() - suffix.size())) != suffix) stem += suffix;
  return stem + extension;
}

void reportPictureError(const std::exception& error) {
  // Both read failures get one fixed text; any other error shows its own message.
  const bool unreadable = dynamic_cast<const EInvalidGraphic*>(&error) || dynamic_cast<const EFOpenError*>(&error);
  Application->MessageBox(unreadable ? "Bitmap image is not valid" : error.what(), "Error", MB_OK | MB_ICONERROR);
}
