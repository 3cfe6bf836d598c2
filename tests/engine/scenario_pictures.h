// Draws every picture the engine loads for a scenario folder as a plain
// bitmap of the right size, each in its own colour, so tests and benchmarks
// need no picture generator.
#pragma once

#include <string>

void DrawScenarioPictures(const std::string& scenarioFolder, const std::string& flagsFolder);
