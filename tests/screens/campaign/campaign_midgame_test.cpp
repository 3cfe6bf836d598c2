// The advertising, ad strategy and spin screens in a headless game of the
// small bundled scenario: one human candidate makes and places an ad and
// spins the news each turn by script while the computer candidates play,
// the ledgers hold every day, and each screen is painted mid-game.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include "box_recorder.h"
#include "data/ads/ad_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/list_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/random.h"
#include "recorded_prompts.h"
#include "screens/campaign/ad_strategy_form.h"
#include "screens/campaign/advertising_form.h"
#include "screens/campaign/spin_meisters_form.h"
#include "screens/kit/form_kit.h"
#include "staged_scenario.h"

namespace {

class CampaignMidGame : public ::testing::Test {
 protected:
  CampaignMidGame() : staged(BundledScenario("vantmark"), "vantmark") {}
  void SetUp() override {
    formKit.programFolder = KZT_GAME_DIR;
    formKit.soundOn = false;
  }
  void TearDown() override {
    formKit.programFolder.clear();
    kzt_test::TakeReports();
  }

  TStagedScenario staged;
  BoxRecorder boxes;
};

}  // namespace

TEST_F(CampaignMidGame, AHumanAdvertisesAndSpinsEachTurnAndTheLedgersHold) {
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(2026));
  TGameXml game(data.get(), false);
  for (const auto& p : game.players) p->control = p->leader->control = 1;
  TPlayer& human = *game.getPlayer(0);
  human.control = human.leader->control = 0;
  human.leader->SetFunds(50000000);
  game.beginGame();
  int region = 0;
  ASSERT_TRUE(game.endPlayerTurn(&region));
  ASSERT_EQ(game.currentPlayer, &human);

  game.afterDay = [&](int) {
    for (const auto& p : game.players) {
      ASSERT_GE(p->hq->cpSpent, 0);
      ASSERT_LE(p->hq->cpSpent, p->hq->cpTotal);
      for (const TPlayer::SpinEntry& e : p->spinPoints) ASSERT_GT(e.points, 0);
      for (int ad = 0; ad < p->adBox->GetCount(); ++ad)
        for (int r = 0; r <= game.getNumRegions(); ++r) ASSERT_LE(p->adBox->GetAd(ad)->onAir.getValue(r), 1);
    }
  };

  RecordedPrompts prompts;
  int spun = 0, placed = 0;
  for (int turn = 0; turn < 6; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_EQ(game.currentPlayer, &human);
    TAdvertising ads(&game, false, nullptr, prompts.prompts());
    ads.show();
    ads.chooseFocus = [turn](const std::string&, int, int, int, int) { return TFocusChoice{1, 4 + turn % 5, 0}; };
    if (!ads.producing() && human.adBox->GetCount() < game.max_per_player) ads.toggleAd();
    if (ads.canCreateNow()) ads.createNow();
    // Every finished ad goes on air everywhere it may.
    for (int ad = 0; ad < human.adBox->GetCount(); ++ad) {
      if (human.adBox->GetDaysToMake(ad) > 0) continue;
      TAdStrategy strategy(&game, ad, false, nullptr, prompts.prompts());
      strategy.open();
      if (strategy.addAll() > 0) ++placed;
    }
    // One point on the first story that takes it.
    TSpinPage spin(&game, prompts.prompts());
    spin.day = spin.boxCount() - 1;
    const int before = human.GetTotalSpinPoints();
    for (int row = 0; row < spin.storyCount() && human.GetTotalSpinPoints() == before; ++row)
      if (spin.rowTexts(row).spinControls) spin.addPoint(row);
    if (human.GetTotalSpinPoints() > before) ++spun;
    ASSERT_LE(human.hq->cpSpent, human.hq->cpTotal);
    ASSERT_TRUE(game.endPlayerTurn(&region));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(placed, 0);
  EXPECT_GT(spun, 0);
  EXPECT_GT(human.adBox->GetCount(), 0);

  // Pictures of the screens as the player finds them now.
  TMainScreenView view;
  view.game = &game;
  view.selectedRegion = game.getNumRegions();
  view.graphicsFolder = "graphics/scenario-specific/vantmark/";
  {
    TadvertisingForm form(nullptr, view);
    form.Show();
    EXPECT_FALSE(form.whereButton[0]->ShowHint);
    SavePicture(*form.backBuffer(), "advertising_midgame.png");
    form.Hide();
  }
  {
    TAdStrategyForm form(nullptr, view, 0);
    form.Show();
    EXPECT_EQ(form.electoralStrategyRegionsListBox->Items->Count(), game.getNumRegions());
    // The list is a window of its own: the picture is the whole window's.
    TBitmap face;
    face.AssignImage(form.Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    SavePicture(face, "ad_strategy_midgame.png");
    form.Hide();
  }
  {
    TspinMeistersForm form(nullptr, view);
    int day = game.getNumNewsBoxes() - 1;
    while (day > 0 && game.getNewsBox(day)->GetCount() == 0) --day;
    form.setDay(day);
    form.Show();
    SavePicture(*form.backBuffer(), "spin_midgame.png");
    form.Hide();
  }
}
