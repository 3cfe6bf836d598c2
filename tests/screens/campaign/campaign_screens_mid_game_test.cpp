// The activity panel, the focus chooser and the research screen on the small
// bundled scenario two turns into a game, painted for a person to look at.
#include <gtest/gtest.h>

#include "data/activities/activity.h"
#include "data/activities/research.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "fake_main_screen.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/random.h"
#include "screens/campaign/focus_chooser.h"
#include "screens/campaign/research_form.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/image_button.h"
#include "screens/main/activity_panel.h"
#include "staged_scenario.h"

namespace {

TEST(CampaignScreensMidGame, PaintedOnTheSmallScenario) {
  TStagedScenario staged(BundledScenario("vantmark"));
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
  TGameXml game(data.get(), false);
  // The two processed turns run under the seed 11, so the game reaches the same mid-game state on
  // every run.
  game.processTurn();
  game.processTurn();
  game.currentPlayer = game.getPlayer(0);
  TPlayer& player = *game.currentPlayer;
  formKit.programFolder = KZT_GAME_DIR;
  formKit.soundOn = false;
  // The skin is read from the game folder on first use.
  formKit.enterProgramFolder();
  TMainScreenView view;
  view.game = &game;
  view.selectedRegion = 0;
  // The player's command points start at zero before the panel schedules anything, and the player
  // is given one found breakthrough.
  player.hq->cpSpent = 0;
  player.research->AddFoundBreakthrough(1, 1);

  FakeMainScreen host;
  host.running = &game;
  std::unique_ptr<TActivtyForm> panel;
  // Passing true makes the handler create the panel into `panel`, sized 260 by 520 on the skin
  // background; the assert stops the test if no panel was made.
  activityPanelButtonClick(host, panel, true, {Bounds(0, 0, 260, 520), formKit.skin().backgroundBitmap.get()});
  ASSERT_TRUE(panel);
  // A scripted focus answer lets an activity that asks for a focus be scheduled without a modal
  // chooser.
  panel->schedule()->chooseFocus = [](const TFocusRequest&) { return TFocusChoice{1, 6, 0, false}; };
  // Clicks at most four of the available activities. The schedule should then hold min(4,
  // daysPerTurn): four for a seven-day turn, three for a three-day turn.
  for (size_t i = 0; i < panel->availableButtons.size() && i < 4; ++i) Click(*panel, panel->availableButtons[i]);
  EXPECT_EQ(panel->scheduleButtons.size(), static_cast<size_t>(std::min(4, game.daysPerTurn)));
  unsigned short key = VK_DOWN;
  panel->FormKeyUp(panel.get(), key, 0);
  panel->Repaint();
  EXPECT_EQ(panel->ActivityName->Caption, "Activity Name : " + player.leader->GetActivity(0)->name);
  panel->Face().save(QString::fromStdString(kzt_test::PicturesFolder() + "/activity_panel_mid_game.png"), "PNG");
  // Recounting the HQ usage must give the same command points that the panel charged as it
  // scheduled.
  const int spent = player.hq->cpSpent;
  game.countHqUsage();
  EXPECT_EQ(player.hq->cpSpent, spent);

  TselectFocusForm chooser(nullptr, view);
  // The expected label pairs issue 6 with an attack on player 1's candidate.
  chooser.setup(6, 1, "Select Theme Focus", fmTheme, 1);
  chooser.Show();
  EXPECT_EQ(chooser.whatWhoFocusLabel->Caption,
            game.getIssueNameOrRandom(6) + " / Attacking " + game.getPlayer(1)->leader->lastName);
  SavePicture(*chooser.backBuffer(), "focus_chooser_mid_game.png");
  chooser.Hide();

  TresearchForm research(nullptr, view);
  research.presenter.chooseFocus = [](const TFocusRequest&) { return TFocusChoice{1, 9, 0, false}; };
  research.Show();
  // With the focus scripted, the begin button starts research at once.
  Click(research, research.beginResearchButton);
  EXPECT_TRUE(player.research->IsResearching());
  EXPECT_EQ(research.scandalReleaseLabel[0]->Caption, "Not used");
  SavePicture(*research.backBuffer(), "research_form_mid_game.png");
  research.Hide();
  // Each report gathered during the test becomes a failure of its own.
  for (const kzt_test::Report& report : kzt_test::TakeReports()) ADD_FAILURE() << report.text;
  formKit.programFolder.clear();
}

}  // namespace
