/*
 * Drives saving and loading from the main screen: the file dialogs, the status and message boxes,
 * and handing a fully read save to the host. Saves go through writeSaveFile and report only the
 * error's text. Loads go through readSaveFile, report both text and detail, and adopt the game
 * only after the whole read has succeeded.
 */
#include "screens/turn/save_load_flow.h"

#include <filesystem>

#include "engine/game_xml.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/rtl/files.h"
#include "screens/main/main_screen_host.h"
#include "screens/turn/save_game.h"
#include "shared/messages.h"

namespace {

// The dialogs may move the current folder; the game's files are found
// relative to it.
class TKeepCurrentFolder {
 public:
  // Captures the folder on construction and restores it on destruction; a failure to restore is
  // ignored through the error_code.
  TKeepCurrentFolder() : folder_(GetCurrentDir()) {}
  ~TKeepCurrentFolder() {
    std::error_code ec;
    std::filesystem::current_path(folder_, ec);
  }

 private:
  std::string folder_;
};

void fileError(const ESaveFileError& e, int buttons) {
  Application->MessageBox(e.message(), "File Error", buttons);
}

}  // namespace

bool saveGame(TMainScreenHost& host, const std::string& path, bool quiet) {
  TGameXml* game = host.game();
  // With no game there is nothing to save, and no box is shown.
  if (!game) return false;
  if (!quiet) host.showStatusBox("Saving game ... Please wait.");
  try {
    writeSaveFile(path, host.saveHeader(), *game);
  } catch (const ESaveFileError& e) {
    if (!quiet) host.closeStatusBox();
    // The game's own box, for the autosave as well; the game goes on.
    showMessageBox(e.text, host.mainForm());
    return false;
  }
  if (!quiet) {
    host.closeStatusBox();
    showMessageBox("Game saved.", host.mainForm());
  }
  return true;
}

bool autosaveGame(TMainScreenHost& host) {
  ForceDirectories(kSaveFolder);
  return saveGame(host, std::string(kSaveFolder) + "/" + kAutosaveFile, true);
}

bool saveGameAs(TMainScreenHost& host) {
  TKeepCurrentFolder keep;
  const std::string folder = GetCurrentDir() + "/" + kSaveFolder;
  ForceDirectories(folder);
  TSaveDialog dialog(nullptr);
  dialog.Title = "Save Game As";
  dialog.Filter = kSaveFilter;
  dialog.DefaultExt = "sav";
  dialog.InitialDir = folder;
  dialog.FileName = folder + "/" + kDefaultSaveFile;
  if (!dialog.Execute()) return false;
  return saveGame(host, dialog.FileName, false);
}

bool loadGame(TMainScreenHost& host) {
  std::string path;
  {
    // The scope ends before loadGameFile runs, so the folder is restored before the scenario and
    // map are read by relative paths.
    TKeepCurrentFolder keep;
    TOpenDialog dialog(nullptr);
    dialog.Title = "Load Game";
    dialog.Filter = kSaveFilter;
    dialog.DefaultExt = "sav";
    if (!dialog.Execute()) {
      host.closeStatusBox();
      return false;
    }
    path = dialog.FileName;
  }
  return loadGameFile(host, path);
}

bool loadGameFile(TMainScreenHost& host, const std::string& path) {
  TLoadedSave save;
  host.showStatusBox("Loading game ... Please wait.");
  try {
    save = readSaveFile(path);
  } catch (const ESaveFileError& e) {
    host.closeStatusBox();
    // Version refusals get an OK box and other refusals OK and Cancel; the button pressed is not
    // used.
    fileError(e, e.text.find("version") != std::string::npos ? MB_OK : MB_OKCANCEL);
    return false;
  }
  // Only a game read whole replaces the running one.
  host.adoptLoadedGame(std::move(save));
  host.closeStatusBox();
  return true;
}
