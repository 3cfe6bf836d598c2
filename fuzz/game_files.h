// The game's own files read back from its folder (game_files_fuzz.cpp, one
// program each): the options file, the high-score table and a save.
#pragma once

#include <string>
#include <vector>

namespace kzt_fuzz {

std::vector<std::string> FileTargetNames();
// A game folder holding the engine's small scenario as a save names it
// ("mini", with its map and capitol pictures), made the working folder for
// the rest of the process. Returns its path.
const std::string& EnterGameFolder();
// The bytes our own writers put in the file: its seed corpus. Works in the
// game folder above.
std::vector<std::string> FileSeeds(const std::string& name);
// Reads the bytes as the named file, in the game folder above; false when
// the reader refused them. Traps when a refusal broke a promise.
bool RunFileTarget(const std::string& name, const std::string& bytes);

}  // namespace kzt_fuzz
