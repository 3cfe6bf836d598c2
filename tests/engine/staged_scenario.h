// A scenario folder copied into a temporary game folder, with every picture
// the engine loads drawn there as a small plain bitmap (the picture generator
// is not needed), and the game folder made the working folder, as it is when
// the game runs. Tests may edit a file of the copy before loading it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "shared/xml/scenario_data.h"
#include "support/test_support.h"

class TStagedScenario {
 public:
  // source: a scenario folder; name: the folder name in the game folder.
  explicit TStagedScenario(const std::string& source, const std::string& name = "");
  ~TStagedScenario();
  TStagedScenario(const TStagedScenario&) = delete;
  TStagedScenario& operator=(const TStagedScenario&) = delete;

  // The copied folder and one of its files.
  std::string Folder() const { return folder_; }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }
  // Replaces the first occurrence of `from` in the file; fails the test when
  // the text is not there.
  void Replace(const std::string& file, const std::string& from, const std::string& to) const;
  // Replaces the whole first element that starts with `openTag`.
  void ReplaceElement(const std::string& file, const std::string& openTag, const std::string& element) const;
  void Remove(const std::string& relative) const;
  // Reads the ten files (through the folder name, as the game does).
  std::unique_ptr<TScenarioData> Load() const;
  // Sets a scenario.xml setting in loaded data, as the set-up screens do.
  static void SetSetting(TScenarioData& data, const std::string& element, const std::string& value);

 private:
  void drawPictures() const;

  kzt_test::TempDir dir_;
  std::filesystem::path previous_;
  std::string name_;
  std::string folder_;
};

// The engine's mini scenario, and the two the game ships.
std::string MiniScenario();
std::string BundledScenario(const std::string& name);

// Vantmark's parties.xml as an author may write it with rivals for running
// mates: each candidate's list names, after his party's three mates, his two
// rivals; Blue holds a bare entry under each candidate's id, Red a full one
// named "Entry Of <id>".
void GiveVantmarkRivalRunningMates(const std::string& partiesFile);
