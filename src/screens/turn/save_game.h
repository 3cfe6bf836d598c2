// Saved games: a header of 17 lines written from the main screen's state,
// then the game's saved-state text. A save is written through a temporary
// file and renamed, so a failed save loses nothing; a load reads the whole
// file, the scenario and the map into new objects first, so a refused file
// leaves the running game as it was.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

class TBitmap;
class TGameXml;
class TScenarioData;
class TStrings;

constexpr const char* kSaveVersion = "1.7.3";
// A save is the game text a network game carries, after its header: no
// more lines than that text may have (8 Mi, the game text's cap on the
// network), whatever the file's bytes would make.
constexpr int kMaxSaveLines = 8 << 20;
constexpr const char* kSaveFolder = "savegames";
constexpr const char* kAutosaveFile = "autosave.sav";
constexpr const char* kDefaultSaveFile = "gorvane.sav";
constexpr const char* kSaveFilter = "Stumpwick Save Game|*.sav";

// Lines 1 to 16 of the header, in their order.
struct TSaveHeader {
  std::string scenarioFolder;  // the folder's name below "scenarios"
  int pollMode = 0;            // 1 primaries, 0 general election
  int selectedRegion = 0;      // the region count stands for the nation
  int mapMode = 0;
  int soundOn = 1;
  int hoverHelpOn = 1;
  int autosave = 0;
  int timedGame = 0;
  int secondsPerTurn = 0;
  int moneyCoefficient = 1;
  int hareNiemeyer = 0;
  int twoPartyPreferred = 0;
  int reservedMapSetting = 0;
  std::string scenarioGraphicsFolder;  // ends in "/"
  int pollListOffset = 0;
  std::string selectedPartyId;
};

// A refused save: `text` is the game's message (for the system box
// captioned "File Error"), `detail` names the file and the line at fault.
class ESaveFileError : public std::runtime_error {
 public:
  ESaveFileError(std::string text, std::string detail);
  const std::string text;
  const std::string detail;
  // text, a blank line, then the detail.
  std::string message() const;
};

// A save read whole, not yet in play.
struct TLoadedSave {
  TLoadedSave();
  ~TLoadedSave();
  TLoadedSave(TLoadedSave&&) noexcept;
  TLoadedSave& operator=(TLoadedSave&&) noexcept;

  TSaveHeader header;
  std::unique_ptr<TScenarioData> scenarioData;
  std::unique_ptr<TGameXml> game;
  // "scenarios/<folder>/map.bmp".
  std::unique_ptr<TBitmap> map;
  // header.scenarioGraphicsFolder + "main-lower-left.bmp"; empty when the
  // scenario has none.
  std::unique_ptr<TBitmap> capitol;
};

// The 17 header lines, then the game text.
void writeSaveLines(const TSaveHeader& header, const TGameXml& game, TStrings& lines);
// Raises ESaveFileError ("Unable to write to specified save game file.").
void writeSaveFile(const std::string& path, const TSaveHeader& header, const TGameXml& game);

// Reads the lines of a save (either line ending; text that is not UTF-8 as
// Windows-1252). Refusals raise ESaveFileError: an unreadable file, another
// major version, a header number that is not a whole number, a scenario or
// picture folder that would leave the game folder, a scenario or map that
// cannot be read, a malformed game text.
TLoadedSave readSaveFile(const std::string& path);
// The same over lines already read; `path` only names the file in messages.
TLoadedSave readSaveLines(const TStrings& lines, const std::string& path);
