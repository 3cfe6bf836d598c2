/*
 * Checks how a game is saved and loaded. writeSaveLines puts a 17-line header before the game's
 * saveState lines, and writeSaveFile, readSaveFile and readSaveLines carry those lines through a
 * file or a list. loadGameFile, saveGame, autosaveGame and saveGameAs run against a
 * FakeMainScreen: its log shows the status text and any adoption, and BoxRecorder holds the game
 * and system boxes. The SaveGame fixture builds the mini game some way into play and gives most
 * header fields a value of their own, so each can be found at its place in the saved lines. A
 * refused load must leave the running game in place and show exactly one system box.
 */
#include "screens/turn/save_game.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "box_recorder.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/player/player.h"
#include "fake_main_screen.h"
#include "mini_game.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "screens/turn/save_load_flow.h"
#include "support/test_support.h"

namespace {

using kzt_test::LinesOf;

// Fixture over the mini game; folder, header and the game built here are shared by every test
// below.
struct SaveGame : MiniGame {
  void SetUp() override {
    // Through the folder name below the current folder, as the game opens it.
    folder = std::filesystem::path(staged.Folder()).filename().string();
    data = std::make_unique<TScenarioData>(folder);
    // Primaries are switched on in the scenario settings before the game is built from the data.
    TStagedScenario::SetSetting(*data, "primaries_on", "1");
    // Building the game draws random numbers; the seeded scope fixes them until the end of SetUp.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
    game = std::make_unique<TGameXml>(data.get(), false);
    // A 12 by 9 map picture, later checked through the loaded save's map width; one corruption
    // case deletes it to get a refused load.
    TBitmap(12, 9).SaveToFile(staged.File("map.bmp"));
    // The set values show where each field sits in the header: pollMode is the third line,
    // selectedRegion the fourth, soundOn the sixth, after a fifth line that is written as 0,
    // secondsPerTurn the tenth, moneyCoefficient the eleventh and pollListOffset the sixteenth.
    header.scenarioFolder = folder;
    header.pollMode = 1;
    header.selectedRegion = 3;
    header.soundOn = 0;
    header.hoverHelpOn = 1;
    header.autosave = 1;
    header.timedGame = 1;
    header.secondsPerTurn = 90;
    header.moneyCoefficient = 2;
    header.scenarioGraphicsFolder = "graphics/scenario-specific/mini/";
    header.pollListOffset = 4;
    header.selectedPartyId = "blue";
    // Some way into play, at the second candidate's turn.
    game->takePoll(nullptr);
    game->hotSeatIndex = 1;
    game->currentPlayer = game->players[1].get();
    game->today += 3;
    game->turnNumber = 2;
  }

  // The game's own saveState lines, which is the part of a save that follows the header; the tests
  // use them as the expected game text.
  std::vector<std::string> gameLines() const {
    TStringList lines;
    game->saveState(lines);
    return LinesOf(lines);
  }

  std::string folder;
  TSaveHeader header;
};

TEST_F(SaveGame, HeaderHasSeventeenLinesInTheirOrderThenTheGame) {
  TStringList lines;
  // The first 17 lines are compared in their written order. The version comes first, and the
  // header lines that are not set here are written as 0. Everything after the header must equal
  // saveState line for line.
  writeSaveLines(header, *game, lines);
  const std::vector<std::string> all = LinesOf(lines);
  const std::vector<std::string> head(all.begin(), all.begin() + 17);
  EXPECT_EQ(head, (std::vector<std::string>{"1.7.3", folder, "1", "3", "0", "0", "1", "1", "1", "90", "2", "0", "0",
                                            "0", "graphics/scenario-specific/mini/", "4", "blue"}));
  EXPECT_EQ(std::vector<std::string>(all.begin() + 17, all.end()), gameLines());
}

TEST_F(SaveGame, AMidGameReadsBackWithTheSameHeaderAndGameText) {
  // Either line ending, and a name in Windows-1252 (0xA3 is the pound sign).
  const std::string path = staged.Folder() + "/../../mid.sav";
  // The name is given in UTF-8 here; the third byte form below swaps it for the single-byte pound.
  game->name = "Tally \xC2\xA3";
  writeSaveFile(path, header, *game);
  const std::string crlf = ReadFileBytes(path);
  // Saves are written with CRLF line endings; the LF and single-byte copies are made from that.
  ASSERT_NE(crlf.find("1.7.3\r\n"), std::string::npos);
  std::string lf = StringReplaceAll(crlf, "\r\n", "\n");
  std::string cp1252 = StringReplaceAll(crlf, "\xC2\xA3", "\xA3");
  // Each byte form is written over the file and must read to the same header fields and the same
  // game lines.
  for (const std::string& bytes : {crlf, lf, cp1252}) {
    WriteFileBytes(path, bytes);
    const TLoadedSave save = readSaveFile(path);
    EXPECT_EQ(save.header.scenarioFolder, folder);
    EXPECT_EQ(save.header.secondsPerTurn, 90);
    EXPECT_EQ(save.header.selectedPartyId, "blue");
    EXPECT_EQ(save.header.scenarioGraphicsFolder, "graphics/scenario-specific/mini/");
    EXPECT_EQ(save.header.pollListOffset, 4);
    EXPECT_EQ(save.map->Width, 12);
    TStringList reread;
    save.game->saveState(reread);
    EXPECT_EQ(LinesOf(reread), gameLines());
    // The loaded game points at the scenario data owned by the loaded save, not at the fixture's
    // data.
    EXPECT_EQ(save.game->scenarioData, save.scenarioData.get());
  }
}

TEST_F(SaveGame, CorruptedSavesAreRefusedAndTheRunningGameStays) {
  const std::string path = "broken.sav";
  TStringList good;
  writeSaveLines(header, *game, good);
  auto with = [&](int line, const std::string& text) {
    TStringList lines;
    lines.Assign(good);
    lines.Put(line, text);
    return lines.Text();
  };
  struct Case {
    std::string bytes;
    std::string box;  // the system box's text, up to its detail
  };
  // The start of every read error box; each case adds its detail after it.
  const std::string read = "File Error: Unable to read from specified save game file.\n\nbroken.sav";
  // The first candidate's crusader hire switched on with nobody named: its
  // crusader could never be dismissed. Refused at the pending name's line,
  // eleven after the switch.
  TStringList hiring;
  // The flag is on only for this one write and is switched off again, so the fixture's game stays
  // as it was.
  game->players[0]->hq->crusaders->hiring->active = 1;
  writeSaveLines(header, *game, hiring);
  game->players[0]->hq->crusaders->hiring->active = 0;
  int switchLine = 0;
  while (switchLine < good.Count() && good[switchLine] == hiring[switchLine]) ++switchLine;
  ASSERT_LT(switchLine, good.Count());
  // The same hire named but of no levels: it would hire and stay on with
  // nobody named, and the game's next save would not load.
  TStringList noLevels;
  // The hire is named but has zero levels, and the three fields go back to their good values right
  // after the write.
  CrusadersBox& crusaders = *game->players[0]->hq->crusaders;
  crusaders.hiring->active = 1;
  crusaders.pendingName = "Hired Hand";
  crusaders.hiring->levelCount = 0;
  writeSaveLines(header, *game, noLevels);
  crusaders.hiring->active = 0;
  crusaders.pendingName.clear();
  crusaders.hiring->levelCount = 1;
  int countLine = 0;
  while (countLine < good.Count() && good[countLine] == noLevels[countLine]) ++countLine;
  std::string truncated = good.Text();
  // Cut to half its bytes. Only the prefix "saved state line " is expected, because the reported
  // line depends on where the cut falls.
  truncated.resize(truncated.size() / 2);
  // Each box is compared only up to the length of the expected text. Among the inputs, 8 MiB of
  // bare line breaks is refused for its empty version on the first line, and the last case is one
  // line past kMaxSaveLines.
  const std::vector<Case> cases = {
      {with(0, "2.0"),
       "File Error: Save game file is from a newer version of game.\n\nbroken.sav, line 1: version \"2.0\""},
      {with(0, "17"),
       "File Error: Save game file is from older version of game.\n\nbroken.sav, line 1: version \"17\""},
      {with(5, "on"), read + ", line 6: \"on\" is not a whole number"},
      {with(15, ""), read + ", line 16: \"\" is not a whole number"},
      // Each header number within what the screens compute with.
      {with(2, "2147483647"), read + ", line 3: 2147483647 is outside 0 .. 1"},
      {with(3, "151"), read + ", line 4: 151 is outside 0 .. 150"},
      {with(3, "-1"), read + ", line 4: -1 is outside 0 .. 150"},
      {with(5, "10"), read + ", line 6: 10 is outside -9 .. 9"},
      {with(9, "86401"), read + ", line 10: 86401 is outside 0 .. 86400"},
      {with(10, "0"), read + ", line 11: 0 is outside 1 .. 1000"},
      {with(10, "1001"), read + ", line 11: 1001 is outside 1 .. 1000"},
      {with(15, "-4"), read + ", line 16: -4 is outside 0 .. 10000"},
      {with(1, "../" + folder), read + ", line 2: \"../" + folder + "\" is not a scenario folder name"},
      {with(14, "/etc/"), read + ", line 15: the picture folder \"/etc/\" leaves the game folder"},
      {with(1, "nowhere"), read + ", line 2: the scenario cannot be read"},
      {"1.7.3\r\n" + folder + "\r\n1\r\n", read + ": the file ends at line 3, inside the 17-line header"},
      {truncated, read + ": saved state line "},
      {hiring.Text(), read + ": saved state line " + std::to_string(switchLine + 11 + 1) +
                          ": a crusader hire is under way with no name"},
      {noLevels.Text(),
       read + ": saved state line " + std::to_string(countLine + 1) + ": a crusader hire stands at level 0 of 0"},
      {good.Text(), read + ", line 2: the map picture scenarios/" + folder + "/map.bmp cannot be read"},
      // Line breaks: judged at the first line, and past the most lines a
      // game text has, before any is split.
      {std::string(8 << 20, '\n'),
       "File Error: Save game file is from older version of game.\n\nbroken.sav, line 1: version \"\""},
      {good.Text() + std::string(kMaxSaveLines - good.Count() + 1, '\n'),
       read + ": more than " + std::to_string(kMaxSaveLines) + " lines"},
  };
  // Each case gets a fresh host and recorder. The running game must stay, nothing is adopted, the
  // status opens and closes, and there is exactly one system box.
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    // Only the map picture case loses map.bmp; the picture is written again after the loop.
    if (c.box.find("map picture") != std::string::npos) DeleteFile(staged.File("map.bmp"));
    FakeMainScreen host;
    host.running = game.get();
    BoxRecorder boxes;
    EXPECT_FALSE(loadGameFile(host, path)) << c.box;
    EXPECT_EQ(host.running, game.get());
    EXPECT_FALSE(host.adopted);
    EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"status Loading game ... Please wait.", "close status"}));
    ASSERT_EQ(boxes.system.size(), 1u) << c.box;
    EXPECT_EQ(boxes.system[0].substr(0, c.box.size()), c.box);
  }
  // The scenario screens leave a "/" after the folder: it loads, and the
  // folder is read without it.
  TBitmap(12, 9).SaveToFile(staged.File("map.bmp"));
  {
    // A trailing "/" is accepted and stripped, while the forms in the loop below, which are empty,
    // doubled or climb out, throw.
    WriteFileBytes(path, with(1, folder + "/"));
    const TLoadedSave save = readSaveFile(path);
    EXPECT_EQ(save.header.scenarioFolder, folder);
    for (const std::string& away : {std::string("../"), std::string("/"), folder + "//", "../" + folder + "/"}) {
      WriteFileBytes(path, with(1, away));
      EXPECT_THROW(readSaveFile(path), ESaveFileError) << away;
    }
  }
  // The edges of the header's ranges are read.
  TBitmap(12, 9).SaveToFile(staged.File("map.bmp"));
  {
    // The highest value of each range, and the lowest for soundOn, are put into one copy. It goes
    // to readSaveLines straight from the list, with the path given for messages.
    TStringList edges;
    edges.Assign(good);
    for (auto [line, text] :
         std::vector<std::pair<int, std::string>>{{3, "150"}, {5, "-9"}, {9, "86400"}, {10, "1000"}, {15, "10000"}})
      edges.Put(line, text);
    const TLoadedSave save = readSaveLines(edges, path);
    EXPECT_EQ(save.header.selectedRegion, 150);
    EXPECT_EQ(save.header.soundOn, -9);
    EXPECT_EQ(save.header.secondsPerTurn, 86400);
    EXPECT_EQ(save.header.moneyCoefficient, 1000);
    EXPECT_EQ(save.header.pollListOffset, 10000);
  }
  // A version 1.9 loads and is handed over.
  TBitmap(12, 9).SaveToFile(staged.File("map.bmp"));
  // Version 1.9 is above the written 1.7.3 yet below the refused 2.0, and it loads.
  WriteFileBytes(path, with(0, "1.9"));
  FakeMainScreen host;
  host.running = game.get();
  BoxRecorder boxes;
  // A load that succeeds adopts between the status and its close, and the host's running game
  // becomes the adopted one.
  EXPECT_TRUE(loadGameFile(host, path));
  ASSERT_TRUE(host.adopted);
  EXPECT_EQ(host.running, host.adopted->game.get());
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"status Loading game ... Please wait.", "adopt", "close status"}));
  EXPECT_TRUE(boxes.system.empty());
}

TEST_F(SaveGame, SavingReportsAndAFailedSaveKeepsTheOldFile) {
  FakeMainScreen host;
  host.running = game.get();
  host.header = header;
  BoxRecorder boxes;
  // The autosave writes without a status line and without a box.
  ASSERT_TRUE(autosaveGame(host));
  EXPECT_TRUE(host.takeLog().empty());
  EXPECT_TRUE(boxes.game.empty());
  // The bytes of the autosave. Saving the unchanged game again writes the same bytes.
  const std::string before = ReadFileBytes("savegames/autosave.sav");
  ASSERT_TRUE(saveGame(host, "savegames/autosave.sav", false));
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"status Saving game ... Please wait.", "close status"}));
  EXPECT_EQ(boxes.game, std::vector<std::string>{"Game saved. [OK]"});
  EXPECT_EQ(ReadFileBytes("savegames/autosave.sav"), before);
  // A folder in the way of the temporary file: the write fails, quiet or not, and the save stays.
  std::filesystem::create_directory("savegames/autosave.sav.tmp");
  // The turn number changes, so a write that got through would change the file; comparing with
  // before shows that nothing replaced it.
  game->turnNumber = 9;
  host.takeLog();
  for (bool quiet : {true, false}) EXPECT_FALSE(saveGame(host, "savegames/autosave.sav", quiet));
  // The game's own OK box, the autosave's too; no system box.
  EXPECT_TRUE(boxes.system.empty());
  EXPECT_EQ(boxes.game, (std::vector<std::string>{"Game saved. [OK]", "Unable to write to specified save game file. [OK]",
                                                  "Unable to write to specified save game file. [OK]"}));
  // Only one status pair for the two failed saves: the quiet call shows no status, yet it still
  // shows its failure box.
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"status Saving game ... Please wait.", "close status"}));
  EXPECT_EQ(ReadFileBytes("savegames/autosave.sav"), before);
}

TEST_F(SaveGame, SaveAsProposesTheDefaultFileAndKeepsTheCurrentFolder) {
  FakeMainScreen host;
  host.running = game.get();
  host.header = header;
  BoxRecorder boxes;
  const std::string cwd = GetCurrentDir();
  std::vector<TDialogRequest> asked;
  std::string chosen;
  // The hook records each request, moves the current folder to "/", answers with chosen and treats
  // an empty chosen as a cancel.
  auto old = Application->SetDialogHook([&](const TDialogRequest& r, std::string& answer) {
    asked.push_back(r);
    std::filesystem::current_path("/");  // as a platform dialog may do
    answer = chosen;
    return !chosen.empty();
  });
  // A cancelled dialog saves nothing and returns false.
  EXPECT_FALSE(saveGameAs(host));
  chosen = cwd + "/savegames/mine.sav";
  EXPECT_TRUE(saveGameAs(host));
  Application->SetDialogHook(old);
  // The current folder is the same after the dialog, even though the hook moved it.
  EXPECT_EQ(GetCurrentDir(), cwd);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, "save");
  EXPECT_EQ(asked[0].caption, "Save Game As");
  EXPECT_EQ(asked[0].initial, cwd + "/savegames");
  EXPECT_EQ(asked[0].fileName, cwd + "/savegames/gorvane.sav");
  // The file is written where the answer points, not at the default name that was proposed.
  EXPECT_TRUE(FileExists(chosen));
  EXPECT_FALSE(FileExists("savegames/gorvane.sav"));
}

}  // namespace
