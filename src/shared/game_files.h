// Where the files the game writes live: the start screen's quotation index,
// the options, the high scores and the saves. They belong in the game folder
// (the current folder), as the game has always kept them; an installed copy
// cannot write there, so they then go to the user's data folder
// ($XDG_DATA_HOME/kzt, else ~/.local/share/kzt), which is read first.
#pragma once

#include <string>
#include <string_view>

// The user's data folder; empty when neither XDG_DATA_HOME nor HOME is set.
std::string userDataFolder();
// The copy to read: the user's when one exists, else the game folder's.
// The relative path may be written with "\".
std::string gameFileToRead(std::string_view relative);
// Writes the file where gameFileToRead will find it: over the user's copy
// when one exists, else into the game folder, else (that folder cannot be
// written) into the user's data folder, made when missing. Returns the path
// written; raises EFCreateError naming the file when no place takes it.
std::string writeGameFile(std::string_view relative, std::string_view bytes);
