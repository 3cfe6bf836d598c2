// Election night from the main screen: the modal screen over the finished
// game, and each result it hands back entered into the high-score table,
// which then shows.
#pragma once

#include <string>

#include "screens/results/high_score_table.h"

class TBitmap;
class TComponent;
class TGameXml;
struct TGameEndScore;

void openElectionNight(TComponent* owner, TGameXml* game, const TBitmap* cleanMap, const std::string& scenarioFolder,
                       const std::string& scenarioGraphicsFolder, bool soundOn);
// One player's result: into the table in the file, then the table shown.
void enterHighScore(TComponent* owner, const TGameEndScore& score,
                    const std::string& fileName = THighScoreTable::kFileName);
