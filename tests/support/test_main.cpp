// The main of every test program: a headless Qt application, the dummy audio
// driver, and an error sink that records reports instead of printing them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "support/test_support.h"

// Leak reports from system libraries we do not own; our own code stays checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6Core\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Widgets\n"
         "leak:libqoffscreen\n"
         "leak:libglib\n"
         "leak:libSDL2\n"
         "leak:libdbus\n";
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!getenv("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder; CI machines have none.
    static const std::string runtime = "/tmp/kzt-test-runtime-" + std::to_string(getuid());
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kzt_test::RecordingEnvironment);
  return RUN_ALL_TESTS();
}
