// A game folder in a temporary place for the benchmarks: a bundled
// scenario's XML, its pictures drawn plain, and the folder made the working
// folder as the game has it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "../tests/engine/scenario_pictures.h"

class GameFolder {
 public:
  explicit GameFolder(const std::string& scenario = "ostria") {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "kzt-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    const fs::path source = fs::path(KZT_SCENARIOS) / scenario;
    const fs::path target = root / "scenarios" / scenario;
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(source))
      fs::copy_file(entry.path(), target / entry.path().filename());
    DrawScenarioPictures(target.string(), (root / "graphics/map_icons").string());
    previous = fs::current_path();
    fs::current_path(root);
  }
  ~GameFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

 private:
  std::filesystem::path root, previous;
};
