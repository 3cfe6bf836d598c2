/*
 * Checks that a scenario graphics folder is accepted only as one plain folder name directly under
 * graphics/scenario-specific, and that a picture path is built only from such a folder and a file
 * that exists in it.
 */
#include "shared/scenario_graphics.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

// Either slash kind, a missing trailing separator, blanks and underscores all pass; empty,
// dot-led, nested, drive-qualified or absolute names, and roots that only begin with the right
// spelling, are refused.
TEST(ScenarioGraphics, OnlyAPlainFolderNameUnderTheRootIsAccepted) {
  const struct {
    const char* folder;
    bool accepted;
  } cases[] = {
      {"graphics/scenario-specific/vantmark/", true},
      {"graphics/scenario-specific/vantmark", true},
      {"graphics\\scenario-specific\\Friday game_2\\", true},
      {"graphics/scenario-specific/", false},
      {"graphics/scenario-specific/../../etc/", false},
      {"graphics/scenario-specific/..", false},
      {"graphics/scenario-specific/.hidden/", false},
      {"graphics/scenario-specific/a/b/", false},
      {"graphics/scenario-specific/C:evil/", false},
      {"/graphics/scenario-specific/vantmark/", false},
      {"C:\\kzt\\graphics\\scenario-specific\\vantmark\\", false},
      {"graphics/scenario-specificx/", false},
      {"graphics/general/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isScenarioGraphicsFolder(c.folder), c.accepted) << c.folder;
  // 64 bytes is the longest plain name accepted and 65 the shortest refused; a tab inside a name
  // also refuses it.
  EXPECT_FALSE(isPlainFolderName(std::string(65, 'a')));
  EXPECT_TRUE(isPlainFolderName(std::string(64, 'a')));
  EXPECT_FALSE(isPlainFolderName("tab\there"));
}

// A missing file, a folder that climbs out of the root, or a file name with ".." all give ""; a
// folder given without its slash gets one.
TEST(ScenarioGraphics, APictureIsFoundOnlyInAnAcceptedFolder) {
  kzt_test::TempDir dir;
  const std::string root = dir.Path() + "/graphics/scenario-specific/";
  dir.Write("graphics/scenario-specific/demo/ads.bmp", "BM");
  dir.Write("graphics/secret.bmp", "BM");
  EXPECT_EQ(scenarioPicturePath(root + "demo/", "ads.bmp", root), root + "demo/ads.bmp");
  EXPECT_EQ(scenarioPicturePath(root + "demo", "ads.bmp", root), root + "demo/ads.bmp");
  EXPECT_EQ(scenarioPicturePath(root + "demo/", "crusaders.bmp", root), "");  // missing
  EXPECT_EQ(scenarioPicturePath(root + "../", "secret.bmp", root), "");
  EXPECT_EQ(scenarioPicturePath(root + "demo/", "../../secret.bmp", root), "");
}
