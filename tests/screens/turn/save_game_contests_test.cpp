// Scenarios as an author may write them, with a region holding more than one
// contest of a kind: a game of each is played some turns, saved after every
// turn as Save Game writes it and read back as Load Game reads it; every
// save reads, and a game read back mid-way plays on to a save that reads too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_xml.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/line_buffer.h"
#include "played_game.h"
#include "screens/turn/save_game.h"
#include "staged_scenario.h"

namespace {

using kzt_test::ComputerGame;
using kzt_test::ExpectSameText;
using kzt_test::GameText;

// A text replacement for one file of the staged scenario, handed as it stands to
// TStagedScenario::Replace: the text in from gives way to the text in to.
struct TEdit {
  std::string file;
  std::string from;
  std::string to;
};

// One parameter of the suite. Each failure message begins with what. Scenario names the bundled
// scenario that is staged. The edits run in order before the scenario data is read. Primaries
// chooses whether the computer game plays with primaries, and it also sets the header's poll mode
// to 1 or 0.
struct TContestCase {
  std::string what;
  std::string scenario;
  std::vector<TEdit> edits;
  bool primaries;
  // How many turns to play; 0 plays to election night.
  int turns;
};

// Brackmoor's caucus of Blue, 16 seats on 17 February.
const std::string kBrackmoorCaucus =
    "<election_event><type>CAUCUS</type><party id=\"BLU\"/><date>02/17/2031</date><open_closed>CLOSED</open_closed>"
    "<seat><type>PR</type><number>16</number></seat><profile_bonus>1</profile_bonus></election_event>";
// The first state's primary of the Federals, 32 seats on 19 January.
const std::string kFirstFederalPrimary =
    "<party id=\"FED\"/><date>01/19/2032</date><open_closed>OPEN</open_closed><seat><type>PR</type><number>32</number>"
    "<cut_off>15</cut_off></seat><profile_bonus>0</profile_bonus></election_event>";

// Builds an edit that keeps the anchor and puts the added text right after it, so the new contest
// follows the anchor in the file. For example, after(kUnits, kBrackmoorCaucus, X) replaces the
// caucus element with the caucus followed by X.
TEdit after(const std::string& file, const std::string& anchor, const std::string& added) {
  return {file, anchor, anchor + added};
}

// The file every case edits; it holds the contests as election_event elements.
const std::string kUnits = "political_units.xml";

// The cases with turns 0 play until the game is over. The others stop after 12 or 14 turns, and
// then the game read back from the last save plays one turn more. The second case writes its
// primary before the caucus by replacing the caucus with primary plus caucus, not through after.
// In the misspelt CAUCUSES case the game must still play, and every save must still read back.
const std::vector<TContestCase> kCases = {
    {"Vantmark, a primary of Blue beside its caucus in Brackmoor",
     "vantmark",
     {after(kUnits, kBrackmoorCaucus,
            "<election_event><type>PRIMARY</type><party id=\"BLU\"/><date>03/24/2031</date>"
            "<open_closed>OPEN</open_closed><seat><type>PR</type><number>6</number></seat></election_event>")},
     true,
     0},
    {"Vantmark, a primary of Blue of more seats before its caucus in Brackmoor",
     "vantmark",
     {{kUnits, kBrackmoorCaucus,
       "<election_event><type>PRIMARY</type><party id=\"BLU\"/><date>02/10/2031</date>"
       "<open_closed>OPEN</open_closed><seat><type>PR</type><number>40</number><cut_off>10</cut_off></seat>"
       "</election_event>" +
           kBrackmoorCaucus}},
     true,
     14},
    {"Vantmark, two general elections of different seats in Brackmoor",
     "vantmark",
     {after(kUnits, kBrackmoorCaucus,
            "<election_event><type>GENERAL</type><seat><type>PR</type><number>5</number><cut_off>10</cut_off></seat>"
            "<ballot><party id=\"BLU\"/><party id=\"RED\"/></ballot></election_event>")},
     true,
     0},
    {"Vantmark without the primaries, two general elections of different seats in Brackmoor",
     "vantmark",
     {after(kUnits, kBrackmoorCaucus,
            "<election_event><type>GENERAL</type><seat><type>PR</type><number>5</number><cut_off>10</cut_off></seat>"
            "<ballot><party id=\"BLU\"/><party id=\"RED\"/></ballot></election_event>")},
     false,
     0},
    {"Vantmark, a contest type misspelt as CAUCUSES in Brackmoor",
     "vantmark",
     {after(kUnits, kBrackmoorCaucus,
            "<election_event><type>CAUCUSES</type><party id=\"BLU\"/><date>03/24/2031</date>"
            "<open_closed>OPEN</open_closed><seat><type>PR</type><number>6</number></seat></election_event>")},
     true,
     14},
    {"Ostria, a caucus of the Federals after the first state's primary",
     "ostria",
     {after(kUnits, kFirstFederalPrimary,
            "<election_event><type>CAUCUS</type><party id=\"FED\"/><date>02/09/2032</date>"
            "<open_closed>CLOSED</open_closed><seat><type>PR</type><number>8</number></seat></election_event>")},
     true,
     12},
};

// Parameterised fixture with no state of its own; each instance reads one TContestCase through
// GetParam.
class SavedContests : public ::testing::TestWithParam<TContestCase> {};

TEST_P(SavedContests, EverySaveOfAPlayedGameLoadsAndPlaysOnToASaveThatLoads) {
  const TContestCase& c = GetParam();
  // Stages a copy of the bundled scenario under the scenario's name with "2" appended, so the
  // edits change the copy and leave the bundled files alone.
  TStagedScenario staged(BundledScenario(c.scenario), c.scenario + "2");
  for (const TEdit& edit : c.edits) staged.Replace(edit.file, edit.from, edit.to);
  // Reading a save needs map.bmp in the scenario folder (a save is refused when it cannot be
  // read), so a 12 by 9 picture is written before any save.
  TBitmap(12, 9).SaveToFile(staged.File("map.bmp"));
  // Only the last part of the staged path is kept; that same name feeds the scenario data and the
  // save header.
  const std::string folder = std::filesystem::path(staged.Folder()).filename().string();
  auto data = std::make_unique<TScenarioData>(folder);
  auto game = ComputerGame(data.get(), c.primaries, 17);

  TSaveHeader header;
  header.scenarioFolder = folder;
  // The header's poll mode follows the case: 1 with primaries, 0 without.
  header.pollMode = c.primaries ? 1 : 0;
  const std::string path = "contests.sav";
  // Writes the header and the played game to one file, reads it back and compares the game text of
  // both. An ESaveFileError becomes a recorded failure and an empty TLoadedSave, whose null game
  // tells the caller to stop.
  const auto saveAndLoad = [&](const TGameXml& played, const std::string& what) {
    writeSaveFile(path, header, played);
    try {
      TLoadedSave loaded = readSaveFile(path);
      ExpectSameText(GameText(*loaded.game), GameText(played), what);
      return loaded;
    } catch (const ESaveFileError& refused) {
      ADD_FAILURE() << what << ": " << refused.message();
      return TLoadedSave();
    }
  };

  TLoadedSave last;
  // With turns 0 the loop runs until isGameOver; otherwise it runs exactly turns times. The
  // assertion ends a run that never reaches an end.
  for (int turn = 1; c.turns == 0 ? !game->isGameOver() : turn <= c.turns; ++turn) {
    ASSERT_LT(turn, 1000) << "the game does not come to an end";
    // Each turn has its own seed, 1000 plus the turn number, so every turn's random draws repeat
    // from run to run.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(1000 + turn));
    game->processTurn();
    last = saveAndLoad(*game, c.what + ", the save after turn " + std::to_string(turn));
    // A refused save ends the test; saveAndLoad has already recorded the failure.
    if (!last.game) return;
  }
  // A game played to its end is not played on after loading.
  if (c.turns == 0) return;
  // The game read back from the last save, not the game in memory, plays one more turn under its
  // own seed, and its save must read back too.
  TScopedRandom seeded(std::make_unique<TSeededRandom>(99));
  last.game->processTurn();
  saveAndLoad(*last.game, c.what + ", the save of the game loaded and played a turn more");
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SavedContests, ::testing::ValuesIn(kCases));

}  // namespace
