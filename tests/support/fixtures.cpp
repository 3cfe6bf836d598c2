/*
 * Builds paths to test input files below the fixtures folder fixed at build time, and makes the
 * build's pictures folder for painted output.
 */
#include <filesystem>

#include "support/test_support.h"

namespace kzt_test {

std::string FixturePath(const std::string& relative) { return std::string(KZT_FIXTURES_DIR) + "/" + relative; }

std::string PicturesFolder() {
  // The test programs sit in <build>/tests.
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace kzt_test
