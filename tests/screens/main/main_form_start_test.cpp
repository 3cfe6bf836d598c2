// The main screen's first showing: the intro, the start screens answered
// through their own handlers, and the game they build taken over by the
// main screen and painted on its first turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "click.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "screens/kit/form_kit.h"
#include "screens/setup/intro_form.h"
#include "screens/kit/load_form.h"
#include "screens/main/main_form.h"
#include "screens/kit/message_form.h"
#include "screens/turn/save_load_flow.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/setup/start_form.h"
#include "screens/turn/turn_summary_form.h"
#include "set_up_folder.h"
#include "shared/message_dialog.h"
#include "shared/xml/scenario_data.h"

namespace {

using screen_test::click;

class MainScreenStart : public ::testing::Test {
 protected:
  void SetUp() override {
    formKit.soundOn = false;
    oldMaker = SetMessageDialogMaker(nullptr);
    registerMessageForm();
    oldHook = Application->SetMessageBoxHook([this](const std::string& text, const std::string& caption, int) {
      boxes.push_back(caption + ": " + text);
      return IDOK;
    });
    folder.CopyBuiltPictures();
    // The game folder's own options folder takes the options file.
    folder.Write("options/.keep", "");
    form = std::make_unique<TmainForm>(nullptr, folder.Root());
    form->soundOn = 0;
    kzt_test::TakeReports();
  }
  void TearDown() override {
    form.reset();
    Application->SetMessageBoxHook(oldHook);
    SetMessageDialogMaker(oldMaker);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
    kzt_test::TakeReports();
  }

  // The start screen's New Game, then the scenario screen's OK after the
  // given changes; each screen checks that the main screen is out of sight
  // and owns it.
  void answerNewGame(std::function<void(TselectScenarioForm&)> change = {}) {
    Application->ScriptModal([this](TForm& f) {
      auto& start = dynamic_cast<TstartForm&>(f);
      EXPECT_EQ(form->Width, 0);
      EXPECT_EQ(start.Owner(), form.get());
      click(start, start.newGameButton);
    });
    Application->ScriptModal([change](TForm& f) {
      auto& screen = dynamic_cast<TselectScenarioForm&>(f);
      if (change) change(screen);
      click(screen, screen.okButton);
    });
    // The first turn opens with its summary, over the main screen shown
    // again.
    Application->ScriptModal([this](TForm& f) {
      auto& summary = dynamic_cast<TturnSummaryForm&>(f);
      EXPECT_EQ(form->Width, form->normalWidth);
      char key = ' ';
      summary.FormKeyPress(&summary, key);
    });
  }
  TColor pixel(int x, int y) const { return form->screenBitmap->Canvas->GetPixel(x, y); }

  TSetUpFolder folder;
  std::unique_ptr<TmainForm> form;
  TMessageDialogMaker oldMaker;
  TMessageBoxHook oldHook;
  std::vector<std::string> boxes;
};

TEST_F(MainScreenStart, FirstShowingRunsTheIntroAndStartsTheChosenGameOnItsFirstTurn) {
  bool introShown = false;
  Application->ScriptModal([&introShown](TForm& f) {
    introShown = dynamic_cast<TintroForm*>(&f) != nullptr;
    f.ModalResult = 1;
  });
  // A timed game of 30 seconds.
  answerNewGame([](TselectScenarioForm& screen) {
    click(screen, screen.MoreTimeButton);
    click(screen, screen.MoreTimeButton);
  });
  form->Show();

  EXPECT_TRUE(introShown);
  EXPECT_FALSE(form->firstStartScreen);
  EXPECT_EQ(startForm, nullptr);
  EXPECT_EQ(form->statusBox, nullptr) << "the status box went once the game was built";
  EXPECT_EQ(boxes, std::vector<std::string>{});
  for (const auto& r : kzt_test::TakeReports()) ADD_FAILURE() << r.text;

  // The game, with the documents it links to kept by the main screen.
  ASSERT_NE(form->game, nullptr);
  TGameXml& g = *form->game;
  ASSERT_NE(form->scenarioData, nullptr);
  EXPECT_EQ(form->scenarioData, form->gameScenarioData.get());
  EXPECT_EQ(g.scenarioData, form->scenarioData);
  EXPECT_EQ(form->scenarioFolder, "vantmark");
  EXPECT_TRUE(form->gameStarted);
  EXPECT_EQ(form->pollMode, 1) << "a game with primaries shows its party's race";

  // Its first turn: the human's, over the whole country.
  TPlayer* player = form->currentPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->control, 0);
  EXPECT_EQ(form->selectedRegion, g.getNumRegions());
  EXPECT_EQ(form->selectedParty, player->leader->party);
  EXPECT_FALSE(form->partyList.empty());
  EXPECT_EQ(form->partyList[form->selectedPartyIndex], form->selectedParty);
  EXPECT_TRUE(form->timedGame);
  EXPECT_EQ(form->secondsPerTurn, 30);

  // The window back at its size, painted with that game.
  EXPECT_EQ(form->Width, form->normalWidth);
  EXPECT_EQ(form->LeaderNameLabel->Caption, player->leader->firstName + " " + player->leader->lastName);
  EXPECT_EQ(form->TimeRemainingLabel->Caption, "Time remaining : 00:30");
  const TBitmap& face = *form->screenBitmap;
  SavePicture(face, "main_after_start.png");
  const TImage* map = form->mapImage;
  ASSERT_EQ(map->Picture->Bitmap->Width, 501);
  for (int y = 40; y < 340; y += 60)
    EXPECT_EQ(pixel(map->Left + 300, map->Top + y), map->Picture->Bitmap->Canvas->GetPixel(300, y)) << y;
  const TImage* capitol = form->capitolImage;
  ASSERT_EQ(capitol->Picture->Bitmap->Width, 227);
  ASSERT_EQ(capitol->Picture->Bitmap->Height, 108);
  for (int x = 20; x < 227; x += 50)
    EXPECT_EQ(pixel(capitol->Left + x, capitol->Top + 30), capitol->Picture->Bitmap->Canvas->GetPixel(x, 30)) << x;
}

// The options are read before the intro; the start screen's Load Game puts
// a saved game in play with the options it was saved with.
TEST_F(MainScreenStart, OptionsAreReadBeforeTheIntroAndLoadGameOnTheStartScreenPutsASaveInPlay) {
  // Four values (no autosave line), comments and blank lines among them,
  // and a hover value of 2 that stays 2.
  folder.Write("options/options.kzt", "// sound\r\n\r\n0\r\n  // help\r\n2\r\n1\r\n0\r\n");
  form->autosave = true;
  std::vector<int> atIntro;
  Application->ScriptModal([&](TForm& f) {
    atIntro = {form->soundOn, form->hoverHelpOn, form->fiveColourMap, form->showPercentageChanges, form->autosave};
    f.ModalResult = 1;
  });
  answerNewGame();
  form->Show();
  EXPECT_EQ(atIntro, (std::vector<int>{0, 2, 1, 0, 0}));
  EXPECT_EQ(boxes, std::vector<std::string>{});
  ASSERT_NE(form->game, nullptr);

  // The player picks the second region on the map before saving.
  const TPoint seed = form->game->getRegion(1)->description->GetFillPosition(0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    screen_test::mouseAt(*form, type, form->mapImage->Left + seed.x, form->mapImage->Top + seed.y);
  ASSERT_EQ(form->selectedRegion, 1);
  const std::string regionTitle = form->regionLabel->Caption;
  ForceDirectories(folder.Root() + "/savegames");
  const std::string path = folder.Root() + "/savegames/start.sav";
  ASSERT_TRUE(saveGame(form->host(), path, true));
  TStringList saved;
  form->game->saveState(saved);

  // A new start screen, after the game is given up; its Load Game opens
  // the dialog and the game comes back whole.
  form->freeGame();
  form->soundOn = 1;
  form->hoverHelpOn = 0;
  const TDialogHook old = Application->SetDialogHook([&](const TDialogRequest& request, std::string& chosen) {
    EXPECT_EQ(request.caption, "Load Game");
    chosen = path;
    return true;
  });
  Application->ScriptModal([this](TForm& f) {
    auto& start = dynamic_cast<TstartForm&>(f);
    EXPECT_EQ(form->Width, 0);
    click(start, start.loadGameButton);
  });
  form->runStartFlow();
  Application->SetDialogHook(old);

  ASSERT_NE(form->game, nullptr);
  TStringList loaded;
  form->game->saveState(loaded);
  EXPECT_TRUE(loaded.Text() == saved.Text()) << "the game text read back differs";
  EXPECT_EQ(startForm, nullptr);
  EXPECT_EQ(form->Width, form->normalWidth);
  EXPECT_EQ(form->soundOn, 0) << "the options saved with the game";
  EXPECT_EQ(form->hoverHelpOn, 2);
  EXPECT_EQ(form->fiveColourMap, 1) << "not in the save: as it was";
  EXPECT_TRUE(form->timedGame == false && form->secondsPerTurn == 0);
  TPlayer* player = form->currentPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(form->LeaderNameLabel->Caption, player->leader->firstName + " " + player->leader->lastName);
  EXPECT_EQ(form->selectedParty, player->leader->party);
  EXPECT_EQ(form->selectedRegion, 1) << "the region the game was saved on";
  EXPECT_EQ(form->regionLabel->Caption, regionTitle);
  EXPECT_EQ(boxes, std::vector<std::string>{});
}

// A broken options file is reported, naming it and the line, and the
// defaults take its place in the screen and on disk.
TEST_F(MainScreenStart, ABrokenOptionsFileGivesTheDefaultsAndIsRewritten) {
  folder.Write("options/options.kzt", "// sound\n0\n0\nx\n1\n");
  form->soundOn = 0;
  form->readOptionsFile();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("File Error: options/options.kzt, line 4"), std::string::npos) << boxes[0];
  EXPECT_EQ(form->soundOn, 1);
  EXPECT_EQ(form->hoverHelpOn, 1);
  EXPECT_EQ(form->fiveColourMap, 0);
  TStringList written;
  written.LoadFromFile(folder.Root() + "/options/options.kzt");
  EXPECT_EQ(written.Text(), (TStringList{"// sound", "1", "1", "0", "0", "0"}.Text()));
}

}  // namespace
