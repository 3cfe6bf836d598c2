// The folder of one scenario's pictures: one plain folder name under the
// scenario graphics root. The folder may be named from outside (the host's
// folder or the session's in network play, a saved game's header), and it
// ends up in the paths the screens read their backgrounds from; a screen
// takes a picture from it only through scenarioPicturePath, so no name can
// make it read outside the root.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kScenarioGraphicsRoot = "graphics/scenario-specific/";

// One folder name: 1 to 64 of [A-Za-z0-9 _.-], not starting with "." (so
// never "." or ".."); no separator, drive colon or control character.
bool isPlainFolderName(std::string_view name);
// root + a plain folder name, with or without a final separator; "\" counts
// as "/". Anything else (absolute, "..", deeper, another root) is refused.
bool isScenarioGraphicsFolder(std::string_view folder, std::string_view root = kScenarioGraphicsRoot);
// folder + file when the folder is a scenario graphics folder and the file
// (a plain name) exists there; empty otherwise, so a refused folder and a
// missing picture both leave the screen without a background.
std::string scenarioPicturePath(std::string_view folder, std::string_view file,
                                std::string_view root = kScenarioGraphicsRoot);
