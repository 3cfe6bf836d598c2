// The ten XML documents of one scenario folder, opened together. A folder
// with a missing or broken file is refused as a whole.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/xml/xml_dom.h"

// A scenario folder that cannot be opened; the message names the file.
class EScenarioError : public std::runtime_error {
 public:
  EScenarioError(const std::string& message, std::string fileName);
  // The file (or, for a bad folder name, the name) at fault.
  std::string fileName;
};

class TScenarioData {
 public:
  // Nothing read: every getter gives null.
  TScenarioData();
  // Opens scenariosFolder/folderName; see load.
  explicit TScenarioData(std::string_view folderName, std::string_view scenariosFolder = "scenarios");
  ~TScenarioData();
  TScenarioData(const TScenarioData&) = delete;
  TScenarioData& operator=(const TScenarioData&) = delete;

  // Reads the ten files of scenariosFolder/folderName. The folder name comes
  // from the catalogue, a save or a peer, so it must be one plain name. Each
  // file must be a regular file inside the folder (links followed) of at
  // most 64 MB. A missing, refused or malformed file raises EScenarioError
  // and leaves this object as it was: the files are read into new documents
  // that replace the old ones only when all ten are read. An empty name
  // reads nothing.
  void load(std::string_view folderName, std::string_view scenariosFolder = "scenarios");

  // Writes the ten documents back to the folder they were read from, in
  // file-name order with scenario.xml last. Every file is first written
  // under a staging name and the set renamed into place only when all ten
  // are written, so a failed save leaves the old files whole; it raises
  // EFCreateError naming the file. Nothing happens unless loaded.
  void save();

  TXmlNode* getActivities() const { return rootOf(activities); }
  TXmlNode* getAds() const { return rootOf(ads); }
  TXmlNode* getEndorsers() const { return rootOf(endorsers); }
  TXmlNode* getEvents() const { return rootOf(events); }
  TXmlNode* getIssues() const { return rootOf(issues); }
  TXmlNode* getParties() const { return rootOf(parties); }
  TXmlNode* getPercentages() const { return rootOf(percentages); }
  TXmlNode* getPoliticalUnits() const { return rootOf(politicalUnits); }
  TXmlNode* getRelations() const { return rootOf(relations); }
  TXmlNode* getScenario() const { return rootOf(scenario); }

  // What reading the files passed over, by file ("events.xml") and as the
  // document tells it ("<path>, line <n>: <what>"); replaced by each load,
  // cleared by a save.
  struct TReadWarning {
    std::string file;
    std::string text;
  };
  std::vector<TReadWarning> readWarnings;

  // The scenario folder ending in "/"; empty until a load succeeded.
  std::string path;
  bool loaded = false;

 private:
  static TXmlNode* rootOf(const std::unique_ptr<TXmlDom>& doc) { return doc ? doc->root.get() : nullptr; }

  std::unique_ptr<TXmlDom> activities;
  std::unique_ptr<TXmlDom> ads;
  std::unique_ptr<TXmlDom> endorsers;
  std::unique_ptr<TXmlDom> events;
  std::unique_ptr<TXmlDom> issues;
  std::unique_ptr<TXmlDom> parties;
  std::unique_ptr<TXmlDom> percentages;
  std::unique_ptr<TXmlDom> politicalUnits;
  std::unique_ptr<TXmlDom> relations;
  std::unique_ptr<TXmlDom> scenario;
};
