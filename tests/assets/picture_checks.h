// What the game's readers and screens will ask of a scenario folder's
// pictures, worked out from its XML independently of the generator, and a
// map check that clicks like the main screen.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/geometry.h"

namespace assets_test {

struct ExpectedPicture {
  std::string path;  // relative to the scenario folder, as the reader spells it
  int width;
  int height;
};

std::vector<ExpectedPicture> expectedScenarioPictures(const std::string& scenarioFolder);

struct RegionSeeds {
  std::string name;
  std::vector<TPoint> seeds;
};
std::vector<RegionSeeds> regionSeeds(const std::string& scenarioFolder);

// Fills from each seed point as the map click does (red up to black) and
// returns what went wrong, one line a fault; empty for a sound map. Writes
// the map as pngName under the build folder's pictures/.
std::vector<std::string> checkMap(const std::string& mapFile, const std::vector<RegionSeeds>& regions,
                                  const std::string& pngName);

// Lays the pictures side by side on one sheet, pngName under pictures/, so
// a person can look them over.
void writeContactSheet(const std::vector<std::string>& files, const std::string& pngName);

}  // namespace assets_test
