/*
 * Checks the set-up screen backgrounds that `writeSetUpScreens` draws into a temporary game folder
 * for the scenario names it is given. It passes one ordinary name and one that climbs out with
 * `..`. The test confirms the stock background, the per-scenario pictures at their sizes and the
 * `ads.bmp` marker, including for `united-states-2008`, which is not in the list passed. It also
 * checks that the escaping name left no folder behind.
 */
#include "generator/setup_screens.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "support/test_support.h"

namespace {

TEST(SetUpScreens, BackgroundsForEveryScenarioFolderAndTheStockOne) {
  kzt_test::TempDir game;
  writeSetUpScreens(game.Path(), {"vantmark", "../escape"});
  struct Expected {
    std::string file;
    int width, height;
  };
  const std::string specific = game.Path() + "/graphics/scenario-specific/";
  // Each expected file must load as a picture at exactly the width and height listed.
  for (const Expected& e : {Expected{game.Path() + "/graphics/general/english/start/background.bmp", 800, 600},
                            Expected{specific + "vantmark/select-scenario.bmp", 530, 530},
                            Expected{specific + "vantmark/select-player.bmp", 600, 511},
                            Expected{specific + "united-states-2008/select-scenario.bmp", 530, 530},
                            Expected{specific + "vantmark/winner.bmp", 100, 100}}) {
    SCOPED_TRACE(e.file);
    TBitmap picture;
    ASSERT_NO_THROW(picture.LoadFromFile(e.file));
    EXPECT_EQ(picture.Width, e.width);
    EXPECT_EQ(picture.Height, e.height);
  }
  // ads.bmp marks a folder as complete for the scenario screen.
  EXPECT_TRUE(FileExists(specific + "vantmark/ads.bmp"));
  EXPECT_TRUE(FileExists(specific + "united-states-2008/ads.bmp"));
  // A name that would leave the folder is not drawn.
  EXPECT_FALSE(FileExists(game.Path() + "/graphics/escape"));
  // `message.kzt` must contain at least one CRLF line ending.
  EXPECT_EQ(ReadFileBytes(game.Path() + "/message.kzt").find("\r\n") != std::string::npos, true);
}

}  // namespace
