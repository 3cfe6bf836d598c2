/*
 * Tests where a game file is read from and written to. A copy under kzt in the XDG_DATA_HOME
 * folder is preferred for both reading and writing; without one, the file is written into the
 * current game folder, creating its folders, and read from there. The fixture points both places
 * at temporary folders and puts the current folder and the variable back afterwards.
 */
#include "shared/game_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/rtl/files.h"
#include "support/test_support.h"

namespace {

// The game folder as the current folder, and a user data folder of the
// test's own.
struct GameFiles : ::testing::Test {
  GameFiles() {
    cwd = GetCurrentDir();
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) oldXdg = xdg;
    setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
    EXPECT_EQ(chdir(game.Path().c_str()), 0);
  }
  ~GameFiles() override {
    EXPECT_EQ(chdir(cwd.c_str()), 0);
    setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  }
  std::string cwd, oldXdg;
  kzt_test::TempDir game, user;
};

TEST_F(GameFiles, AFileGoesIntoTheGameFolderMakingItsFolderAndIsReadFromThere) {
  // The backslash in the given name comes back as a slash in the returned path.
  EXPECT_EQ(writeGameFile("options\\options.kzt", "1\n"), "options/options.kzt");
  EXPECT_EQ(ReadFileBytes(game.Path() + "/options/options.kzt"), "1\n");
  EXPECT_FALSE(FileExists(user.Path() + "/kzt/options/options.kzt")) << "the user's folder stays untouched";
  EXPECT_EQ(gameFileToRead("options/options.kzt"), "options/options.kzt");
}

TEST_F(GameFiles, AUserCopyIsReadFirstAndWrittenOver) {
  const std::string copy = user.Path() + "/kzt/options/options.kzt";
  ForceDirectories(user.Path() + "/kzt/options");
  WriteFileBytes(copy, "0\n");
  EXPECT_EQ(gameFileToRead("options/options.kzt"), copy);
  EXPECT_EQ(writeGameFile("options/options.kzt", "1\n"), copy);
  EXPECT_EQ(ReadFileBytes(copy), "1\n");
  EXPECT_FALSE(FileExists(game.Path() + "/options/options.kzt"));
}

}  // namespace
