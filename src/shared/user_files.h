// Files the game writes (options, saves, high scores) live in the game's
// folder. An installed game folder may be read-only, so each such file falls
// back to the user's data folder, and a copy there is read first.
#pragma once

#include <string>
#include <string_view>

// $XDG_DATA_HOME/kzt, or ~/.local/share/kzt; empty when neither is known.
std::string userDataFolder();
// Where to read a game file given relative to the game folder: the user's
// copy when one exists, else the game folder's.
std::string gameFileToRead(std::string_view relativePath);
// Writes the bytes to the game folder's file (through a temporary file, so
// a failed write leaves the old one); when that fails, to the user's copy.
// Raises EFCreateError when neither can be written. Returns the path written.
std::string writeGameFile(std::string_view relativePath, std::string_view bytes);
