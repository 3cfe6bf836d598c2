// The pictures of the game folder: the map flags of every colour word, and
// for each scenario the logos, portraits, activity, issue and region
// pictures its files name, the map and the lower-left scenario picture, at
// the sizes the game's readers and screens take them.
#pragma once

#include <string>

constexpr int kActivityPictureSize = 32;
constexpr int kIssuePictureSize = 32;
constexpr int kRegionPictureWidth = 38;
constexpr int kRegionPictureHeight = 28;
constexpr int kScenarioPictureWidth = 66;
constexpr int kScenarioPictureHeight = 110;

#include <vector>

// Draws the scenario scenariosFolder/folderName into outFolder (made when
// missing). A scenario that cannot be read or drawn raises EGeneratorError
// naming its file; what could be drawn around is returned as warnings.
std::vector<std::string> writeScenarioPictures(const std::string& scenariosFolder, const std::string& folderName,
                                               const std::string& outFolder);

struct GamePictures {
  int scenarios = 0;
  std::vector<std::string> warnings;
};
// The skin and the flags into gameFolder, and every folder of sourceScenarios
// that holds a scenario.xml into gameFolder/scenarios/<folder>.
GamePictures writeGamePictures(const std::string& sourceScenarios, const std::string& gameFolder);
