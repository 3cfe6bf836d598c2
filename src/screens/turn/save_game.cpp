/*
 * Turns the main screen's header state and the game's saved-state text into save lines, and back
 * again. Writing lays down the version, sixteen header lines and the game text, then writeSaveFile
 * stores them. Reading goes through readSaveFile, which normalises the bytes, vets the version and
 * header from the leading lines alone and caps the line count. readSaveLines then checks both
 * again over all lines and builds the scenario documents, map, optional lower-left picture and
 * game into one TLoadedSave. Each refusal is an ESaveFileError carrying the path and, where known,
 * the 1-based line.
 */
#include "screens/turn/save_game.h"

#include "data/candidates/party.h"
#include "data/world/money_scale.h"
#include "engine/game_xml.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "screens/turn/turn_timer.h"
#include "shared/options_file.h"
#include "shared/saved_state.h"
#include "shared/xml/scenario_data.h"

namespace {

// Index 0 holds the version and 1 to 16 the header, so the game text starts at index 17; that is
// why loadState is handed this count.
constexpr int kHeaderLines = 17;
const char* kUnableToRead = "Unable to read from specified save game file.";
const char* kUnableToWrite = "Unable to write to specified save game file.";

// Keeps the major version: "1.7.3" gives "1". A text without a point gives an empty string, so a
// version line of just "1" does not match.
std::string beforeFirstPoint(const std::string& text) {
  const auto point = text.find('.');
  return point == std::string::npos ? std::string() : text.substr(0, point);
}

std::string at(const std::string& path, int lineIndex) {
  return path + ", line " + std::to_string(lineIndex + 1) + ": ";
}

// The header's numeric members, by line, each with its range. Switches and
// the renderer's settings keep a small number as the options file does.
struct NumberLine {
  int line;
  // A member pointer, so one loop parses and range-checks all thirteen numeric lines.
  int TSaveHeader::*member;
  int low, high;
};
constexpr int kSwitch = kMaxOptionValue;
constexpr NumberLine kNumbers[] = {
    {2, &TSaveHeader::pollMode, 0, 1},
    // The region count stands for the nation.
    {3, &TSaveHeader::selectedRegion, 0, TGameXml::kMaxRegions},
    {4, &TSaveHeader::mapMode, -kSwitch, kSwitch},
    {5, &TSaveHeader::soundOn, -kSwitch, kSwitch},
    {6, &TSaveHeader::hoverHelpOn, -kSwitch, kSwitch},
    {7, &TSaveHeader::autosave, -kSwitch, kSwitch},
    {8, &TSaveHeader::timedGame, -kSwitch, kSwitch},
    {9, &TSaveHeader::secondsPerTurn, 0, kMaxSecondsPerTurn},
    {10, &TSaveHeader::moneyCoefficient, 1, kMaxMoneyCoefficient},
    {11, &TSaveHeader::hareNiemeyer, -kSwitch, kSwitch},
    {12, &TSaveHeader::twoPartyPreferred, -kSwitch, kSwitch},
    {13, &TSaveHeader::reservedMapSetting, -kSwitch, kSwitch},
    // The primaries' list scrolls among a party's candidates.
    {15, &TSaveHeader::pollListOffset, 0, TParty::kMaxLoadedItems},
};

// Only the major parts must agree, so "1.9.0" is read; an empty list gives an empty version and
// the older-version message.
void checkVersion(const TStrings& lines, const std::string& path) {
  const std::string version = lines.Count() > 0 ? lines[0] : std::string();
  const std::string major = beforeFirstPoint(version);
  if (major == beforeFirstPoint(kSaveVersion)) return;
  // Any other version was called older; a later one is named so.
  int number = 0;
  // A major part that is not a whole number, or is not above the current one, counts as older.
  const bool newer = TryStrToInt(major, number) && number > StrToInt(beforeFirstPoint(kSaveVersion));
  throw ESaveFileError(newer ? "Save game file is from a newer version of game."
                             : "Save game file is from older version of game.",
                       at(path, 0) + "version \"" + version + "\"");
}

TSaveHeader readHeader(const TStrings& lines, const std::string& path) {
  // Checked before lines[1] to lines[16] are read below.
  if (lines.Count() < kHeaderLines)
    throw ESaveFileError(kUnableToRead, path + ": the file ends at line " + std::to_string(lines.Count()) +
                                            ", inside the " + std::to_string(kHeaderLines) + "-line header");
  TSaveHeader h;
  // The scenario screens leave a "/" after the folder's name.
  h.scenarioFolder = lines[1];
  // The size() > 1 test keeps a lone "/"; "usa/" becomes "usa".
  if (h.scenarioFolder.size() > 1 && (h.scenarioFolder.back() == '/' || h.scenarioFolder.back() == '\\'))
    h.scenarioFolder.pop_back();
  h.scenarioGraphicsFolder = lines[14];
  h.selectedPartyId = lines[16];
  for (const NumberLine& n : kNumbers) {
    if (!TryStrToInt(lines[n.line], h.*n.member))
      throw ESaveFileError(kUnableToRead, at(path, n.line) + "\"" + CutText(lines[n.line], kQuotedPieceBytes) +
                                              "\" is not a whole number");
    if (h.*n.member < n.low || h.*n.member > n.high)
      throw ESaveFileError(kUnableToRead, at(path, n.line) + std::to_string(h.*n.member) + " is outside " +
                                              std::to_string(n.low) + " .. " + std::to_string(n.high));
  }
  // Both name folders the game reads pictures and XML from: a crafted save
  // must not point them outside the game folder.
  if (!IsSafeName(h.scenarioFolder))
    throw ESaveFileError(kUnableToRead,
                         at(path, 1) + "\"" + CutText(lines[1], kQuotedPieceBytes) + "\" is not a scenario folder name");
  // An empty picture folder passes and only means no lower-left picture is loaded.
  if (!h.scenarioGraphicsFolder.empty() && !IsSafeRelativePath(h.scenarioGraphicsFolder))
    throw ESaveFileError(kUnableToRead,
                         at(path, 14) + "the picture folder \"" + CutText(h.scenarioGraphicsFolder, kQuotedPieceBytes) +
                             "\" leaves the game folder");
  return h;
}

}  // namespace

// what() joins text and detail with a space; message() separates them with a blank line.
ESaveFileError::ESaveFileError(std::string text_, std::string detail_)
    : std::runtime_error(text_ + " " + detail_), text(std::move(text_)), detail(std::move(detail_)) {}

std::string ESaveFileError::message() const { return detail.empty() ? text : text + "\n\n" + detail; }

TLoadedSave::TLoadedSave() = default;
TLoadedSave::~TLoadedSave() = default;
TLoadedSave::TLoadedSave(TLoadedSave&&) noexcept = default;
TLoadedSave& TLoadedSave::operator=(TLoadedSave&&) noexcept = default;

// The order mirrors readHeader and kNumbers: index 0 version, 1 folder, 2 to 13 the twelve
// numbers, 14 picture folder, 15 list offset, 16 party id, for 17 lines in all.
void writeSaveLines(const TSaveHeader& h, const TGameXml& game, TStrings& lines) {
  lines.Add(kSaveVersion);
  lines.Add(h.scenarioFolder);
  for (int value : {h.pollMode, h.selectedRegion, h.mapMode, h.soundOn, h.hoverHelpOn, h.autosave, h.timedGame,
                    h.secondsPerTurn, h.moneyCoefficient, h.hareNiemeyer, h.twoPartyPreferred, h.reservedMapSetting})
    lines.Add(IntToStr(value));
  lines.Add(h.scenarioGraphicsFolder);
  lines.Add(IntToStr(h.pollListOffset));
  lines.Add(h.selectedPartyId);
  game.saveState(lines);
}

void writeSaveFile(const std::string& path, const TSaveHeader& header, const TGameXml& game) {
  TLineBuffer lines;
  writeSaveLines(header, game, lines);
  // Only the write is guarded; the reason from the file layer becomes the detail.
  try {
    lines.SaveToFile(path);
  } catch (const std::exception& e) {
    throw ESaveFileError(kUnableToWrite, e.what());
  }
}

TLoadedSave readSaveFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const std::exception& e) {
    throw ESaveFileError(kUnableToRead, e.what());
  }
  // Decoding happens before splitting, so every later check sees UTF-8.
  if (!IsValidUtf8(bytes)) bytes = Cp1252ToUtf8(bytes);
  // Judged before the rest is split: the header from its own lines, then
  // the count of all, so that a file of line breaks costs no more than its
  // bytes.
  TStringList head;
  head.SetText(std::string_view(bytes).substr(0, LeadingLinesEnd(bytes, kHeaderLines)));
  checkVersion(head, path);
  // The header is parsed here only to refuse early; its result is dropped, and readSaveLines
  // parses it again from the full lines.
  readHeader(head, path);
  if (CountLines(bytes) > static_cast<size_t>(kMaxSaveLines))
    throw ESaveFileError(kUnableToRead, path + ": more than " + std::to_string(kMaxSaveLines) + " lines");
  TLineBuffer lines;
  lines.AppendText(bytes);
  return readSaveLines(lines, path);
}

TLoadedSave readSaveLines(const TStrings& lines, const std::string& path) {
  checkVersion(lines, path);
  TLoadedSave save;
  save.header = readHeader(lines, path);
  const TSaveHeader& h = save.header;

  auto data = std::make_unique<TScenarioData>();
  try {
    data->load(h.scenarioFolder);
  } catch (const std::exception& e) {
    throw ESaveFileError(kUnableToRead, at(path, 1) + "the scenario cannot be read: " + e.what());
  }
  save.scenarioData = std::move(data);

  save.map = std::make_unique<TBitmap>();
  // The path is relative to the current folder, which loadGame restores before loadGameFile runs.
  const std::string mapPath = "scenarios/" + h.scenarioFolder + "/map.bmp";
  try {
    save.map->LoadFromFile(mapPath);
  } catch (const std::exception& e) {
    throw ESaveFileError(kUnableToRead, at(path, 1) + "the map picture " + mapPath + " cannot be read");
  }
  save.capitol = std::make_unique<TBitmap>();
  const std::string capitolPath = h.scenarioGraphicsFolder + "main-lower-left.bmp";
  // A missing picture leaves capitol as an empty bitmap; only a file that exists but fails to load
  // refuses the save.
  if (!h.scenarioGraphicsFolder.empty() && FileExists(capitolPath)) {
    try {
      save.capitol->LoadFromFile(capitolPath);
    } catch (const std::exception&) {
      throw ESaveFileError(kUnableToRead, at(path, 14) + "the picture " + capitolPath + " cannot be read");
    }
  }

  auto game = std::make_unique<TGameXml>();
  // The game points into the scenario data the save owns. Moving the unique_ptr keeps that
  // address, so both must travel together in the TLoadedSave.
  game->scenarioData = save.scenarioData.get();
  try {
    game->loadState(lines, kHeaderLines);
  } catch (const ESavedStateError& e) {
    throw ESaveFileError(kUnableToRead, path + ": " + e.what());
  } catch (const std::exception& e) {
    throw ESaveFileError(kUnableToRead, path + ": " + e.what());
  }
  save.game = std::move(game);
  return save;
}
