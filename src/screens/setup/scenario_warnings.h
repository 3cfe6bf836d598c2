// What reading a scenario passed over, told to the person in one system box
// when a game is built from it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The box's text above its list: the folder and how many warnings.
std::string scenarioWarningsText(const std::string& folder, std::size_t count);
// One box listing every warning (file, place, what was read) whole in its
// scrolling list; no box when there are none.
void showScenarioWarnings(const std::string& folder, const std::vector<std::string>& warnings);
