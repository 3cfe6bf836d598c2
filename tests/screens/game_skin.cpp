// The kit keeps one skin for a process, loaded from the folder that is
// current at the first paint. Loaded here from the staged game folder before
// any test runs, so every screen paints the skin a player sees whichever
// test happens to paint first.
#include <gtest/gtest.h>

#include <filesystem>

#include "screens/kit/form_kit.h"

namespace {

class GameSkin : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(KZT_GAME_DIR);
    formKit.skin();
    std::filesystem::current_path(cwd);
  }
};

::testing::Environment* const gameSkin = ::testing::AddGlobalTestEnvironment(new GameSkin);

}  // namespace
