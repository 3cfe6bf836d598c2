// A game folder for the set-up screens: bundled scenarios staged with their
// pictures, the catalogue naming them, and the skin and sounds the build
// drew. It is the working folder while it lives.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "staged_scenario.h"

class TSetUpFolder {
 public:
  // The first scenario is the catalogue's default.
  explicit TSetUpFolder(const std::vector<std::string>& scenarios = {"vantmark", "ostria"});
  ~TSetUpFolder();
  const TStagedScenario& scenario(size_t i = 0) const { return *staged_[i]; }
  std::string Root() const { return root_; }
  void Write(const std::string& relative, const std::string& bytes) const;
  // The pictures the build drew for each staged scenario (the staged
  // folders hold its texts only).
  void CopyBuiltPictures() const;

 private:
  std::vector<std::unique_ptr<TStagedScenario>> staged_;
  std::string root_;
  std::filesystem::path previous_;
};
