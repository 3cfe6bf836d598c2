// What the editor checks before it writes a scenario: the game's own
// validator, run on the documents as they would be written and read back,
// set up as the game's start screens set them up, once with the primaries
// and once without (what only a game without them refuses is a warning
// when the scenario plays with them); and the editor's own warnings (empty and duplicate
// names, a running mate no candidate's list names, a chosen running mate
// off the candidate's list, a party that cannot take part in the general
// election).
#pragma once

#include <string>
#include <vector>

#include "shared/xml/scenario_data.h"

struct TScenarioCheck {
  // Each "<file>: <element and id>: <what>"; an error means the game would
  // refuse the folder.
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// programFolder: the game's folder, whose "graphics" the game reads as it
// builds a game (the check runs there); empty for the current folder.
TScenarioCheck checkScenario(const TScenarioData& data, const std::string& programFolder = {});

// The game's default set-up of a freshly opened scenario, as its start
// screens make it before the game is built (setUpByDefault): which
// candidates play, each party's count of them and, without primaries, each
// party's candidate and running mate, each a choice the game plays.
void setUpAsTheGame(TScenarioData& data, bool primaries);

// A warning of reading a file as the Save list and the window tell it:
// "events.xml: line 2: ...", the file by its name, not its path.
std::string readWarningLine(const TScenarioData::TReadWarning& warning);
