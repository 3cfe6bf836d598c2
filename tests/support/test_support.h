// Helpers shared by the test programs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/strings.h"

namespace kzt_test {

// Installs an error sink that records every report; tests read and clear it.
class RecordingEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
};

struct Report {
  std::string text;
  std::string caption;
};

// The reports made since the last call, cleared.
std::vector<Report> TakeReports();

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }
  // Writes a file below the folder (sub-folders made) and returns its path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

// A file or folder below tests/fixtures, by its path relative to that folder.
std::string FixturePath(const std::string& relative);

// The build folder's pictures/ (made when missing), where tests leave what
// they paint for a person to look at.
std::string PicturesFolder();

// The lines of a string list as a vector, for comparisons.
std::vector<std::string> LinesOf(const TStrings& lines);
TStringList MakeLines(const std::vector<std::string>& lines);

}  // namespace kzt_test
