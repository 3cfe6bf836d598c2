// Draws every picture the engine loads for a scenario folder as a plain
// bitmap of the right size, each in its own colour, so tests and benchmarks
// need no picture generator.
#pragma once

#include <filesystem>
#include <string>

void DrawScenarioPictures(const std::string& scenarioFolder, const std::string& flagsFolder);

// A game folder in a temporary place: one scenario's files copied into
// scenarios/<name>, its pictures drawn, and the folder made the working
// folder while this lives, as the game has it. For programs without the
// test support (benchmarks, fuzz targets).
class TScenarioGameFolder {
 public:
  TScenarioGameFolder(const std::string& source, const std::string& name);
  ~TScenarioGameFolder();
  TScenarioGameFolder(const TScenarioGameFolder&) = delete;
  TScenarioGameFolder& operator=(const TScenarioGameFolder&) = delete;

 private:
  std::filesystem::path root, previous;
};
