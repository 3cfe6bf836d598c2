// kzt_assets: draws every picture of the game folder at build time.
//   kzt_assets <source scenarios folder> <game folder>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "generator/scenario_pictures.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kzt_assets <source scenarios folder> <game folder>\n");
    return 2;
  }
  // Text is drawn through Qt's font machinery, which needs an application
  // object but no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  try {
    const GamePictures done = writeGamePictures(argv[1], argv[2]);
    for (const std::string& warning : done.warnings) std::fprintf(stderr, "kzt_assets: warning: %s\n", warning.c_str());
    std::printf("kzt_assets: pictures of the game and %d scenario(s) in %s\n", done.scenarios, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kzt_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
