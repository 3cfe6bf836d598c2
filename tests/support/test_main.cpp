// The main of every test program: a headless Qt application, the dummy audio
// driver, and an error sink that records reports instead of printing them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/leak_suppressions.h"
#include "support/test_support.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!getenv("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder; CI machines have none.
    static const std::string runtime = "/tmp/kzt-test-runtime-" + std::to_string(getuid());
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  // The game's files fall back to the user's data folder when the game
  // folder cannot take them: the tests keep their own, never the person's.
  char dataHome[] = "/tmp/kzt-test-data-XXXXXX";
  if (mkdtemp(dataHome)) setenv("XDG_DATA_HOME", dataHome, 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kzt_test::RecordingEnvironment);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(dataHome, ignored);
  return result;
}
