#include "shared/xml/scenario_data.h"

#include <iterator>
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
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    const std::string file = folder + kFiles[i].name;
    read[i] = std::make_unique<TXmlDom>();
    try {
      read[i]->fileName = file;
      if (!read[i]->parseText(ReadContainedFile(file, folder, kMaxFileBytes)))
        throw EScenarioError(refused + read[i]->errorText, file);
    } catch (const EFOpenError& e) {
      throw EScenarioError(refused + e.what(), file);
    }
  }
  for (size_t i = 0; i < std::size(kFiles); ++i) this->*kFiles[i].document = std::move(read[i]);
  path = folder;
  loaded = true;
}
