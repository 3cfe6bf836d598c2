#include "shared/xml/scenario_data.h"

#include <filesystem>
#include <string>
#include <iterator>
#include <new>
#include <utility>

#include "platform/rtl/files.h"

namespace {

using Document = std::unique_ptr<TXmlDom> TScenarioData::*;

// Far above any real scenario file.
constexpr size_t kMaxFileBytes = 64u << 20;

struct ScenarioFile {
  const char* name;
  Document document;
};

// The scenario's folders of pictures, which the game and the editor read
// by the names the files give.
constexpr const char* kPictureFolders[] = {"party_images", "party_images/candidates", "activity_images",
                                           "region_images", "issue_images"};

// The suffix of a file written but not yet put in place.
constexpr const char* kStaged = ".saving";

}  // namespace

EScenarioError::EScenarioError(const std::string& message, std::string fileName)
    : std::runtime_error(message), fileName(std::move(fileName)) {}

TScenarioData::TScenarioData() = default;

TScenarioData::TScenarioData(std::string_view folderName, std::string_view scenariosFolder) {
  load(folderName, scenariosFolder);
}

TScenarioData::~TScenarioData() = default;

void TScenarioData::load(std::string_view folderName, std::string_view scenariosFolder) {
  if (folderName.empty()) return;
  const std::string name(folderName);
  if (!IsSafeName(name)) throw EScenarioError("\"" + name + "\" is not a scenario folder name", name);
  std::string folder = SafeJoin(scenariosFolder, name);
  if (folder.back() != '/') folder += '/';

  // The order in which the files are opened.
  static const ScenarioFile kFiles[] = {
      {"scenario.xml", &TScenarioData::scenario},
      {"activities.xml", &TScenarioData::activities},
      {"ads.xml", &TScenarioData::ads},
      {"endorsers.xml", &TScenarioData::endorsers},
      {"events.xml", &TScenarioData::events},
      {"issues.xml", &TScenarioData::issues},
      {"parties.xml", &TScenarioData::parties},
      {"percentages.xml", &TScenarioData::percentages},
      {"political_units.xml", &TScenarioData::politicalUnits},
      {"relations.xml", &TScenarioData::relations},
  };

  // Read into fresh documents first, so that a refused folder changes nothing.
  std::unique_ptr<TXmlDom> read[std::size(kFiles)];
  const std::string refused = "The scenario \"" + name + "\" cannot be opened: ";
  // The budget of elements and attributes is the whole set's: what one file
  // spends, the next cannot.
  int itemsLeft = TXmlDom::kMaxItems;
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    const std::string file = folder + kFiles[i].name;
    read[i] = std::make_unique<TXmlDom>();
    try {
      read[i]->fileName = file;
      read[i]->maxItems = itemsLeft;
      if (!read[i]->parseText(ReadContainedFile(file, folder, kMaxFileBytes)))
        throw EScenarioError(refused + read[i]->errorText +
                                 (read[i]->itemCount() > itemsLeft ? " (the scenario's files hold at most " +
                                                                         std::to_string(TXmlDom::kMaxItems) + " in all)"
                                                                   : ""),
                             file);
      itemsLeft -= read[i]->itemCount();
    } catch (const EFOpenError& e) {
      throw EScenarioError(refused + e.what(), file);
    } catch (const std::bad_alloc&) {
      // The file and its copies in memory: what the parser's own handlers
      // could not build is refused by the parse itself.
      throw EScenarioError(refused + file + ": not enough memory to read it", file);
    }
  }
  // The picture folders are read file by file later, each file inside its
  // folder: the folder itself, links followed, must be the scenario's.
  for (const char* pictures : kPictureFolders) {
    const std::string named = folder + pictures;
    if (DirectoryExists(named) && !LiesInside(named, folder))
      throw EScenarioError(refused + "the folder " + named + " lies outside the scenario", named);
  }
  std::vector<TReadWarning> warnings;
  for (size_t i = 0; i < std::size(kFiles); ++i)
    for (const std::string& text : read[i]->warnings) {
      // Named by the file's name, as every other finding in a scenario is.
      const std::string& path = read[i]->fileName;
      const bool byPath = text.compare(0, path.size(), path) == 0;
      warnings.push_back({kFiles[i].name, byPath ? kFiles[i].name + text.substr(path.size()) : text});
    }
  for (size_t i = 0; i < std::size(kFiles); ++i) this->*kFiles[i].document = std::move(read[i]);
  readWarnings = std::move(warnings);
  path = folder;
  loaded = true;
}

void TScenarioData::save() {
  if (!loaded || path.empty()) return;
  namespace fs = std::filesystem;
  // The order in which the files are written: scenario.xml, read first, last.
  static const ScenarioFile kSaveOrder[] = {
      {"activities.xml", &TScenarioData::activities},
      {"ads.xml", &TScenarioData::ads},
      {"endorsers.xml", &TScenarioData::endorsers},
      {"events.xml", &TScenarioData::events},
      {"issues.xml", &TScenarioData::issues},
      {"parties.xml", &TScenarioData::parties},
      {"percentages.xml", &TScenarioData::percentages},
      {"political_units.xml", &TScenarioData::politicalUnits},
      {"relations.xml", &TScenarioData::relations},
      {"scenario.xml", &TScenarioData::scenario},
  };

  std::string finalNames[std::size(kSaveOrder)];
  size_t staged = 0;
  auto dropStaged = [&] {
    std::error_code ec;
    for (size_t i = 0; i < staged; ++i) fs::remove(finalNames[i] + kStaged, ec);
  };
  try {
    for (; staged < std::size(kSaveOrder); ++staged) {
      const ScenarioFile& file = kSaveOrder[staged];
      // The spelling on disk, whatever its capitals.
      finalNames[staged] = ResolvePath(path + file.name);
      const TXmlDom* doc = (this->*file.document).get();
      WriteFileBytes(finalNames[staged] + kStaged, doc ? doc->getFileText() : std::string());
    }
  } catch (const std::exception&) {
    dropStaged();
    throw EFCreateError("Cannot create file " + finalNames[staged]);
  }
  for (size_t i = 0; i < std::size(kSaveOrder); ++i) {
    std::error_code ec;
    fs::rename(finalNames[i] + kStaged, finalNames[i], ec);
    if (ec) {
      // Renames on one file system do not fail for want of space; what is
      // left staged stays beside the file for the user to recover.
      throw EFCreateError("Cannot create file " + finalNames[i] + ": " + ec.message());
    }
    if (TXmlDom* doc = (this->*kSaveOrder[i].document).get()) doc->fileName = finalNames[i];
  }
  // The files are written without what their reading passed over.
  readWarnings.clear();
}
