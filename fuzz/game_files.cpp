#include "fuzz/game_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "data/world/money_scale.h"
#include "engine/game_xml.h"
#include "engine/scenario_pictures.h"
#include "fuzz/readers.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "screens/results/high_score_table.h"
#include "screens/turn/save_game.h"
#include "shared/options_file.h"

namespace kzt_fuzz {
namespace {

constexpr const char* kScenario = "mini";
constexpr const char* kGraphicsFolder = "graphics/scenario-specific/mini/";

std::vector<std::string> optionsSeeds() {
  TGameOptions changed;
  changed.soundOn = 0;
  changed.hoverHelpOn = 0;
  changed.fiveColourMap = 1;
  changed.showPercentageChanges = 1;
  changed.autosave = true;
  std::vector<std::string> seeds;
  for (const TGameOptions& options : {TGameOptions{}, changed}) {
    if (!writeOptionsFile(options, "seed.kzt")) return {};
    seeds.push_back(ReadFileBytes("seed.kzt"));
  }
  return seeds;
}

std::vector<std::string> highScoreSeeds() {
  // The table a new game folder gets, and one with a few results entered.
  THighScoreTable past("seed-past.kzt");
  past.writeDefaultTable(true);
  THighScoreTable few("seed-few.kzt");
  few.write();
  few.insertScore(120, "Ada Brook", 538, true, 52, 300, "graphics/portraits/ada.bmp");
  few.insertScore(75, "Cyril Dane", 538, false, 44, 270, "graphics/portraits/cyril.bmp");
  few.insertScore(75, "Edith Fane", 538, true, 39, 210, "");
  return {ReadFileBytes("seed-past.kzt"), ReadFileBytes("seed-few.kzt")};
}

std::vector<std::string> saveSeeds() {
  // Primaries with the picture folder, and a timed general election without.
  TSaveHeader primaries;
  primaries.scenarioFolder = kScenario;
  primaries.pollMode = 1;
  primaries.selectedRegion = 2;
  primaries.moneyCoefficient = 1;
  primaries.scenarioGraphicsFolder = kGraphicsFolder;
  primaries.pollListOffset = 1;
  TSaveHeader general = primaries;
  general.pollMode = 0;
  general.mapMode = 1;
  general.soundOn = 0;
  general.autosave = 1;
  general.timedGame = 1;
  general.secondsPerTurn = 90;
  general.hareNiemeyer = 1;
  general.twoPartyPreferred = 1;
  general.scenarioGraphicsFolder = "";
  std::vector<std::string> seeds;
  for (const TSaveHeader& header : {primaries, general}) {
    writeSaveFile("seed.sav", header, FixtureGame());
    seeds.push_back(ReadFileBytes("seed.sav"));
  }
  return seeds;
}

bool readOptions(const std::string& bytes) {
  WriteFileBytes("input", bytes);
  const TOptionsReading reading = readOptionsFile("input");
  const TOptionsReading again = readOptionsFile("input");
  // A refused file was replaced by the defaults, which read back; a read
  // one was left as it was.
  if (!again.problem.empty()) __builtin_trap();
  if (reading.problem.empty() && ReadFileBytes("input") != bytes) __builtin_trap();
  return reading.problem.empty();
}

bool readHighScores(const std::string& bytes) {
  WriteFileBytes("input", bytes);
  THighScoreTable table("input");
  if (table.read()) {
    // A refused file keeps the rows read before its fault, the same ones on
    // every reading, and is never written back.
    THighScoreTable again("input");
    again.read();
    TStringList kept, keptAgain;
    table.toLines(kept);
    again.toLines(keptAgain);
    if (kept.Text() != keptAgain.Text()) __builtin_trap();
    table.insertScore(50, "Fuzz", 538, false, 50, 300, "x.bmp");
    if (ReadFileBytes("input") != bytes) __builtin_trap();
    return false;
  }
  table.insertScore(50, "Fuzz", 538, false, 50, 300, "x.bmp");
  return true;
}

bool readSave(const std::string& bytes, bool play) {
  // Every input starts from the same process-wide state, so that a finding
  // replays alone.
  RandSeed(1);
  SetMoneyScale(1);
  TStringList lines;
  lines.SetText(ToUtf8(bytes));
  TLoadedSave save;
  try {
    save = readSaveLines(lines, "input.sav");
  } catch (const ESaveFileError&) {
    return false;
  }
  // What was read writes itself.
  TStringList written;
  writeSaveLines(save.header, *save.game, written);
  // And plays: a value read is only safe once the game has used it.
  for (int turn = 0; play && turn < 2 && !save.game->isGameOver(); ++turn) save.game->processTurn();
  return true;
}

}  // namespace

std::vector<std::string> FileTargetNames() { return {"options", "highscores", "save", "save_play"}; }

const std::string& EnterGameFolder() {
  static const std::string path = [] {
    static TScenarioGameFolder folder(KZT_FIXTURES "/engine/mini", kScenario);
    // The pictures a save's load reads besides the scenario's own.
    TBitmap(12, 9).SaveToFile(std::string("scenarios/") + kScenario + "/map.bmp");
    std::filesystem::create_directories(kGraphicsFolder);
    TBitmap(8, 6).SaveToFile(std::string(kGraphicsFolder) + "main-lower-left.bmp");
    const std::string root = std::filesystem::current_path().string();
    // Files the game writes go here too, never to the user's own folder.
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    SetErrorSink([](const std::string&, const std::string&) {});
    return root;
  }();
  return path;
}

std::vector<std::string> FileSeeds(const std::string& name) {
  EnterGameFolder();
  if (name == "options") return optionsSeeds();
  if (name == "highscores") return highScoreSeeds();
  if (name == "save" || name == "save_play") return saveSeeds();
  return {};
}

bool RunFileTarget(const std::string& name, const std::string& bytes) {
  EnterGameFolder();
  if (name == "options") return readOptions(bytes);
  if (name == "highscores") return readHighScores(bytes);
  if (name == "save") return readSave(bytes, false);
  if (name == "save_play") return readSave(bytes, true);
  std::fprintf(stderr, "fuzz target %s: no such target\n", name.c_str());
  std::abort();
}

}  // namespace kzt_fuzz
