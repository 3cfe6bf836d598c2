/*
 * Opens the election-night screen modally over the finished game, and sends each result it reports
 * into the high-score table, which then shows over that screen.
 */
#include "screens/results/election_night_opener.h"

#include "screens/results/election_form.h"
#include "screens/results/highscores_form.h"

void openElectionNight(TComponent* owner, TGameXml* game, const TBitmap* cleanMap, const std::string& scenarioFolder,
                       const std::string& scenarioGraphicsFolder, bool soundOn) {
  TelectionForm screen(owner, game, cleanMap, scenarioFolder, scenarioGraphicsFolder);
  screen.soundOn = soundOn;
  // The table's screen belongs to election night, above it.
  screen.onGameEnded = [&screen](const TGameEndScore& score) { enterHighScore(&screen, score); };
  // The callback holds screen by reference, so it stays valid only until this function returns.
  screen.ShowModal();
}

void enterHighScore(TComponent* owner, const TGameEndScore& score, const std::string& fileName) {
  ThighscoresForm table(owner, fileName);
  table.insertScore(score.score, score.name, score.totalElectoralVotes, score.female, score.popularPercent,
                    score.electoralVotesWon, score.portraitPath);
  // The table shows whether or not the score took a row.
  table.ShowModal();
}
