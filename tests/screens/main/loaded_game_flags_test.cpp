// A hot-seat game of each bundled scenario played as a player plays it: the
// start screens, the candidate and running mate picked on the selection
// screen, turns ended by the done button, a save through the options menu
// and its dialog, and the save loaded again in each way a player can load
// it. The map (and the running mates' flags on it) must come back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "click.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "screens/main/activity_panel.h"
#include "screens/kit/form_kit.h"
#include "screens/setup/help_launcher.h"
#include "screens/setup/intro_form.h"
#include "screens/main/main_form.h"
#include "screens/kit/message_form.h"
#include "screens/setup/options_form.h"
#include "screens/setup/select_player_form.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/campaign/spin_meisters_form.h"
#include "screens/setup/start_form.h"
#include "screens/turn/turn_summary_form.h"
#include "modal_steps.h"
#include "set_up_folder.h"
#include "shared/drawing.h"
#include "shared/xml/xml_node.h"

namespace {

using screen_test::mouseAt;
constexpr auto clickOn = screen_test::clickByEvents;

// What the map shows of one game state: the picture as the player left it
// and in the running mate's view (his panel open), and in each picture
// whether each region's running-mate flag stands.
struct TMapFace {
  std::unique_ptr<TBitmap> normal;
  std::unique_ptr<TBitmap> mates;
  std::vector<std::string> flags;
};

class LoadedGameFlags : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    formKit.soundOn = false;
    savedSleep = formKit.sleep;
    formKit.sleep = [](int) {};
    folder.emplace(std::vector<std::string>{GetParam()});
    folder->CopyBuiltPictures();
    folder->Write("options/options.kzt", "0\n1\n0\n0\n0\n");
    boxes.emplace();
    kzt_test::TakeReports();
  }
  void TearDown() override {
    stopAnswering();
    form.reset();
    boxes.reset();
    formKit.sleep = savedSleep;
    EXPECT_EQ(Application->PendingModalSteps(), 0);
    for (const auto& r : kzt_test::TakeReports()) ADD_FAILURE() << r.text;
    folder.reset();
  }

  // Every modal screen answered as the step in hand asks; the answer queues
  // the next before it acts, since the screen it opens comes first.
  void answerScreens() {
    Application->ScriptModal([this](TForm& f) {
      if (answering) answerScreens();
      char space = ' ';
      if (dynamic_cast<TintroForm*>(&f)) {
        f.ModalResult = 1;
      } else if (auto* start = dynamic_cast<TstartForm*>(&f)) {
        clickOn(*start, startChoice == "load" ? start->loadGameButton
                        : startChoice == "new" ? start->newGameButton
                                               : start->exitButton);
        startChoice = "exit";
      } else if (auto* screen = dynamic_cast<TselectScenarioForm*>(&f)) {
        // Primaries off: each party's candidate and running mate are
        // chosen now. The second party is played by a second human.
        clickOn(*screen, screen->primariesButton);
        clickOn(*screen, screen->playerTypeButton[1]);
        clickOn(*screen, screen->playerTypeButton[1]);
        EXPECT_EQ(screen->setup.humanCount, 2);
        RandSeed(23);
        clickOn(*screen, screen->okButton);
      } else if (auto* players = dynamic_cast<TselectPlayerForm*>(&f)) {
        // A human takes the next running mate on offer; a computer party
        // keeps the one proposed.
        for (int guard = 0; guard < 10 && players->ModalResult == 0; ++guard) {
          if (childText(players->selection.party(), "status") == "human")
            clickOn(*players, players->changeVeepButton);
          clickOn(*players, players->okButton);
        }
      } else if (auto* summary = dynamic_cast<TturnSummaryForm*>(&f)) {
        summary->FormKeyPress(summary, space);
      } else if (auto* spin = dynamic_cast<TspinMeistersForm*>(&f)) {
        spin->FormKeyPress(spin, space);
      } else if (auto* options = dynamic_cast<ToptionsForm*>(&f)) {
        ASSERT_NE(optionsChoice, nullptr);
        clickOn(*options, (options->*optionsChoice));
        optionsChoice = nullptr;
      } else if (auto* box = dynamic_cast<TmessageForm*>(&f)) {
        box->ModalResult = box->yesButton->ShowHint ? 1 : 6;
      } else if (f.ModalResult == 0) {
        f.ModalResult = 1;
      }
    });
  }
  void stopAnswering() {
    if (!answering) return;
    answering = false;
    DropQueuedModalSteps();
  }
  static std::string childText(const TXmlNode* node, const char* name) {
    const TXmlNode* child = node ? node->getChildByName(name) : nullptr;
    return child ? child->getText() : std::string();
  }

  // A program run: the main screen shown, the intro and the start screen
  // answered by startChoice.
  void run(const std::string& choice) {
    form = std::make_unique<TmainForm>(nullptr, folder->Root());
    form->soundOn = 0;
    startChoice = choice;
    answering = true;
    answerScreens();
    form->Show();
  }
  void options(TButton* ToptionsForm::*button) {
    optionsChoice = button;
    clickOn(*form, form->optionsButton);
    EXPECT_EQ(optionsChoice, nullptr) << "the options menu did not open";
  }

  // In each region where running mates stand, the one whose flag is drawn
  // last (it covers the others).
  std::vector<const TPlayer*> lastMates() {
    TGameXml& game = *form->game;
    std::map<int, const TPlayer*> last;
    for (int p = 0; p < game.getNumPlayers(); ++p)
      if (const TPlayer* player = game.getPlayer(p); player->viceLeader) last[player->viceLeader->location] = player;
    std::vector<const TPlayer*> mates;
    for (const auto& [region, player] : last) mates.push_back(player);
    return mates;
  }
  // Whether each of those flags stands on the picture: its outline, in his
  // colour darkened by 100, at his region's first seed + (13, 6).
  std::vector<std::string> mateFlags(const TBitmap& map) {
    std::vector<std::string> seen;
    for (const TPlayer* player : lastMates()) {
      const TPoint seed = form->game->getRegion(player->viceLeader->location)->description->GetFillPosition(0);
      const bool shown = map.Canvas->GetPixel(seed.x + 13, seed.y + 6) == shadeColour(player->GetColour(), false, 100);
      seen.push_back(player->viceLeader->lastName + (shown ? " flag" : " no flag"));
    }
    return seen;
  }

  // The map as the player left it, then in his running mate's view (the
  // mate's panel opened and closed by his button).
  TMapFace face(const std::string& name) {
    TMapFace f;
    f.normal = std::make_unique<TBitmap>();
    f.normal->Assign(form->mapImage->Picture->Bitmap);
    SavePicture(*f.normal, name + "_map.png");
    f.flags = mateFlags(*f.normal);
    clickOn(*form, form->ViceLeaderActivityButton);
    EXPECT_TRUE(form->activityPanel) << name;
    f.mates = std::make_unique<TBitmap>();
    f.mates->Assign(form->mapImage->Picture->Bitmap);
    SavePicture(*f.mates, name + "_mates.png");
    for (const std::string& flag : mateFlags(*f.mates)) f.flags.push_back("mate's view: " + flag);
    clickOn(*form, form->ViceLeaderActivityButton);
    EXPECT_FALSE(form->activityPanel) << name;
    return f;
  }
  static std::string differences(const TBitmap& a, const TBitmap& b) {
    if (a.Width != b.Width || a.Height != b.Height) return "sizes differ";
    int n = 0, left = a.Width, top = a.Height, right = -1, bottom = -1;
    for (int y = 0; y < a.Height; ++y)
      for (int x = 0; x < a.Width; ++x)
        if (a.Canvas->GetPixel(x, y) != b.Canvas->GetPixel(x, y)) {
          ++n;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (n == 0) return "";
    return std::to_string(n) + " pixels in " + std::to_string(left) + "," + std::to_string(top) + " - " +
           std::to_string(right) + "," + std::to_string(bottom);
  }
  void expectSame(const TMapFace& before, const TMapFace& after, const std::string& how) {
    SCOPED_TRACE(how);
    EXPECT_EQ(after.flags, before.flags);
    EXPECT_EQ(differences(*before.normal, *after.normal), "");
    EXPECT_EQ(differences(*before.mates, *after.mates), "");
  }

  std::optional<TSetUpFolder> folder;
  std::optional<BoxRecorder> boxes;
  std::unique_ptr<TmainForm> form;
  std::function<void(int)> savedSleep;
  bool answering = true;
  std::string startChoice = "exit";
  TButton* ToptionsForm::*optionsChoice = nullptr;
};

// A running mate's flags stand on the map while his panel is open. A
// turn ended with the panel open closes it, and the map is the
// candidate's again: the same before a save and after each way of loading
// it (the way the panel was left is not saved).
TEST_P(LoadedGameFlags, TheMapOfATurnThreeSaveComesBackInEveryWayOfLoading) {
  const std::string scenario = GetParam();
  run("new");
  ASSERT_NE(form->game, nullptr);
  ASSERT_EQ(form->game->getNumHumanPlayers(), 2);
  const std::string first = form->currentPlayer()->leader->lastName;
  // The first human looks at his running mate's schedule and ends the turn
  // with the panel open; then each human ends one more turn.
  clickOn(*form, form->ViceLeaderActivityButton);
  ASSERT_TRUE(form->activityPanel);
  const auto noFlags = [&] {
    std::vector<std::string> none;
    for (const TPlayer* p : lastMates()) none.push_back(p->viceLeader->lastName + " no flag");
    return none;
  };
  clickOn(*form, form->doneButton);
  ASSERT_NE(form->game, nullptr);
  EXPECT_FALSE(form->activityPanel) << "the panel went with the turn";
  EXPECT_NE(form->currentPlayer()->leader->lastName, first);
  EXPECT_EQ(mateFlags(*form->mapImage->Picture->Bitmap), noFlags()) << "the second human's map is his candidate's";
  for (int done = 0; done < 3; ++done) clickOn(*form, form->doneButton);
  ASSERT_NE(form->game, nullptr);
  EXPECT_EQ(form->game->turnNumber, 2) << "the third turn";
  EXPECT_EQ(form->currentPlayer()->leader->lastName, first);

  const TMapFace before = face(scenario + "_turn3");
  std::vector<std::string> expected = noFlags();
  for (const TPlayer* p : lastMates()) expected.push_back("mate's view: " + p->viceLeader->lastName + " flag");
  ASSERT_GE(expected.size(), 4u) << "two regions with running mates at least";
  EXPECT_EQ(before.flags, expected);

  const std::string path = folder->Root() + "/savegames/turn3.sav";
  const TDialogHook old = Application->SetDialogHook([&](const TDialogRequest& request, std::string& chosen) {
    EXPECT_EQ(request.caption, request.kind == "save" ? "Save Game As" : "Load Game");
    chosen = path;
    return true;
  });
  options(&ToptionsForm::saveGameButton);
  ASSERT_TRUE(FileExists(path));

  options(&ToptionsForm::loadGameButton);
  expectSame(before, face(scenario + "_options_load"), "loaded from the options menu");
  // Loaded again with the running mate's panel open: the panel goes with
  // the game it showed, and his view with it.
  clickOn(*form, form->ViceLeaderActivityButton);
  ASSERT_TRUE(form->activityPanel);
  options(&ToptionsForm::loadGameButton);
  EXPECT_FALSE(form->activityPanel);
  EXPECT_EQ(mateFlags(*form->mapImage->Picture->Bitmap), noFlags());

  // Options > New Game gives the game up; the start screen's Load Game.
  startChoice = "load";
  options(&ToptionsForm::newGameButton);
  ASSERT_NE(form->game, nullptr);
  expectSame(before, face(scenario + "_start_load"), "loaded from the start screen");

  // A new run of the program, loading from its first start screen.
  stopAnswering();
  form.reset();
  run("load");
  ASSERT_NE(form->game, nullptr);
  expectSame(before, face(scenario + "_fresh_load"), "loaded in a new run");
  Application->SetDialogHook(old);
  EXPECT_EQ(boxes->system, std::vector<std::string>{});
}

// The buttons over the map's rectangle pass their click on to the map: a
// viewing-mode button sets its mode and also selects what lies under it (a
// region, or the whole country on the sea), and "?" opens the help and
// selects the region under it.
TEST_P(LoadedGameFlags, AClickOnAButtonOverTheMapAlsoSelectsWhatLiesUnderIt) {
  const std::string scenario = GetParam();
  const std::string viewer = helpLauncher.viewer;
  helpLauncher.viewer = "/bin/true";
  run("new");
  ASSERT_NE(form->game, nullptr);
  TGameXml& g = *form->game;
  const int nation = g.getNumRegions();
  const TImage* map = form->mapImage;
  const auto pickRegion = [&](int region) {
    const TPoint seed = g.getRegion(region)->description->GetFillPosition(0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      mouseAt(*form, type, map->Left + seed.x, map->Top + seed.y);
    ASSERT_EQ(form->selectedRegion, region);
  };
  struct Case {
    TButton* button;
    int mode;
  };
  for (const Case& c : {Case{form->momentumViewingModeButton, 4}, Case{form->ballotViewingModeButton, 5},
                        Case{form->MainViewModeButton, 0}}) {
    SCOPED_TRACE(c.button->Hint);
    pickRegion(1);
    clickOn(*form, c.button);
    EXPECT_EQ(form->viewMode, c.mode);
    TBitmap clean;
    clean.Assign(&form->mapView->mapBitmap);
    EXPECT_EQ(form->selectedRegion,
              regionAtRedFill(&g, clean, c.button->Left + c.button->Width / 2 - map->Left,
                              c.button->Top + c.button->Height / 2 - map->Top, false));
    // The map was rebuilt in the new mode for that selection.
    const QImage shown = map->Picture->Bitmap->Image().copy();
    form->reselectRegion();
    EXPECT_TRUE(shown == map->Picture->Bitmap->Image());
  }

  pickRegion(1);
  const TControl* help = form->helpButton;
  ASSERT_GT(help->Left, map->Left);
  ASSERT_GT(help->Top, map->Top);
  clickOn(*form, help);
  ASSERT_LT(form->selectedRegion, nation);
  EXPECT_EQ(g.getRegion(form->selectedRegion)->description->abbreviation, scenario == "vantmark" ? "ALD" : "AM");
  helpLauncher.viewer = viewer;
}

INSTANTIATE_TEST_SUITE_P(BundledScenarios, LoadedGameFlags, ::testing::Values("vantmark", "ostria"));

}  // namespace
