// The platform, regional issues and strategy screens on a bundled scenario
// some weeks into the game, painted for a person to look at.
#include <gtest/gtest.h>

#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/random.h"
#include "screens/campaign/electoral_strategy_form.h"
#include "screens/campaign/platform_form.h"
#include "screens/information/regional_issues_form.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

// A list of plain squares, picture i in its own colour.
std::unique_ptr<TImageList> squares(int count, int width, int height, int seed) {
  // Each picture is a solid square. Its red is (seed + 40i) mod 256, its green (90 + 23i) mod 256
  // and its blue (200 + 57i) mod 256. With seed 0 and i = 6 that is (240, 228, 30).
  auto list = std::make_unique<TImageList>(width, height);
  for (int i = 0; i < count; ++i) {
    TBitmap cell(width, height);
    cell.Canvas->Brush->Color = RGB((seed + 40 * i) % 256, (90 + 23 * i) % 256, (200 + 57 * i) % 256);
    cell.Canvas->FillRect(Rect(0, 0, width, height));
    list->Add(&cell, nullptr);
  }
  return list;
}

TEST(CampaignScreens, MidGameOnTheBundledScenario) {
  TStagedScenario staged(BundledScenario("ostria"));
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
  TGameXml game(data.get(), false);
  for (int turn = 0; turn < 3; ++turn) game.processTurn();
  game.currentPlayer = game.getPlayer(0);
  formKit.programFolder = KZT_GAME_DIR;
  formKit.soundOn = false;

  const auto issues = squares(22, 32, 32, 0);
  // The region list holds one more picture than there are regions.
  const auto regions = squares(game.getNumRegions() + 1, 38, 28, 120);
  TMainScreenView view;
  view.game = &game;
  view.selectedRegion = 3;
  view.pollMode = 1;
  view.issueImages = issues.get();
  view.regionImages = regions.get();

  {
    TplatformForm form(nullptr, view);
    form.Show();
    // rfind with start 0 only matches at the front, so this checks that the caption begins with
    // the candidate's average prefix.
    EXPECT_EQ(form.overallLabel->Caption.rfind(game.currentPlayer->leader->lastName + "'s Average: ", 0), 0u);
    // The issue icon shows inside its frame.
    const TImage* icon = form.issueButton[2];
    // The centre of the 32 by 32 icon at button 2 must be square 6 of the issue list, RGB(240,
    // 228, 30).
    EXPECT_EQ(form.backBuffer()->Canvas->GetPixel(icon->Left + 16, icon->Top + 16),
              RGB((40 * 6) % 256, (90 + 23 * 6) % 256, (200 + 57 * 6) % 256));
    SavePicture(*form.backBuffer(), "platform_midgame.png");
    form.Hide();
  }
  {
    TregionalIssuesForm form(nullptr, view);
    form.Show();
    int moved = 0;
    // Counts, over four candidates and 22 issues, the labels that no longer read "+-".
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < 22; ++i) moved += form.playerLabel[c][i]->Caption != "+-";
    EXPECT_GT(moved, 0) << "three weeks leave some momentum";
    SavePicture(*form.backBuffer(), "regional_issues_midgame.png");
    form.Hide();
  }
  {
    TElectoralStrategyForm form(nullptr, view);
    form.Show();
    // Every region sits in exactly one of the two lists, so together they hold as many items as
    // there are regions.
    EXPECT_EQ(form.electoralStrategyRegionsListBox->Items->Count() + form.notElectoralStrategyRegionsListBox->Items->Count(),
              game.getNumRegions());
    // This picture is grabbed from the form's window, not taken from its back buffer.
    form.Handle()->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/strategy_midgame.png"), "PNG");
    form.Hide();
  }
  // The reports are taken and dropped, so they neither fail this test nor carry over to the next
  // one.
  kzt_test::TakeReports();
}

}  // namespace
