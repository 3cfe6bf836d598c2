// The main of every test program: a headless Qt application, the dummy audio
// driver, and an error sink that records reports instead of printing them.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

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
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kzt_test::RecordingEnvironment);
  return RUN_ALL_TESTS();
}
