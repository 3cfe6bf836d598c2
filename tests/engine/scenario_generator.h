// Writes scenario folders of our own, made from a seed: a nation of a few to
// 150 regions, one to four parties of one to three candidates, money from
// the smallest to the largest the readers take, open and closed contests,
// ballots with their parties wrapped or not, and every optional element
// present in some and absent in others. The pictures are drawn when the
// folder is staged (TStagedScenario).
#pragma once

#include <cstdint>
#include <string>

struct TScenarioShape {
  std::uint64_t seed = 0;
  int regions = 3;
  int parties = 2;
  int moneyCoefficient = 1;
  int fundraisingCoefficient = 1;
  // Money at the readers' edge (funds, grants, starting funds, a financial
  // effect, an endorser's bonus), else amounts of a real campaign.
  bool moneyAtTheEdge = false;
  // Every optional element written, or none of them.
  bool optionals = true;
  bool primaries = true;
};

// A shape drawn from the seed, with the given region count.
TScenarioShape ShapeOf(std::uint64_t seed, int regions);

// The ten files into folder (created when missing).
void WriteScenario(const std::string& folder, const TScenarioShape& shape);
