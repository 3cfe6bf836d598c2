// Saving and loading from the main screen: the dialogs, the boxes and the
// hand-over of a loaded game. A refused load reports the game's message
// with the file and line at fault, and leaves the running game in play.
#pragma once

#include <string>

class TMainScreenHost;

// Not quiet: "Saving game ... Please wait." meanwhile and "Game saved."
// after. A failure is reported quiet or not; the game goes on.
bool saveGame(TMainScreenHost& host, const std::string& path, bool quiet);
// The end of turn's quiet save: "savegames/autosave.sav" below the current
// folder (made when missing), overwritten each time.
bool autosaveGame(TMainScreenHost& host);
// The save dialog in "savegames" below the current folder, proposing
// "gorvane.sav"; the current folder is the same afterwards.
bool saveGameAs(TMainScreenHost& host);
// The open dialog, then loadGameFile. False when cancelled or refused.
bool loadGame(TMainScreenHost& host);
bool loadGameFile(TMainScreenHost& host, const std::string& path);
