// The faces of the screens before the first turn, painted headless.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "box_recorder.h"
#include "click.h"
#include "picture_output.h"
#include "text_fit.h"
#include "widest_scenario.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/screen.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/help/process.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/load_form.h"
#include "screens/setup/select_player_form.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/setup/start_form.h"
#include "set_up_folder.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

TColor pixel(const TBitmap* b, int x, int y) { return b->Canvas->GetPixel(x, y); }

// True when the two bitmaps differ anywhere inside the rectangle.
bool differIn(const TBitmap& a, const TBitmap& b, const TRect& r) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (pixel(&a, x, y) != pixel(&b, x, y)) return true;
  return false;
}

std::unique_ptr<TBitmap> copyOf(const TBitmap* b) {
  auto out = std::make_unique<TBitmap>();
  out->Assign(b);
  return out;
}

struct SetUpScreens : ::testing::Test {
  void SetUp() override {
    formKit.soundOn = false;
    folder.Write("scenarios/start_text.kzt", "Every vote counts.\r\n- a clerk\r\n@\r\n");
    folder.Write("message.kzt", "Polls open at seven.\r\n");
  }
  TSetUpFolder folder;
};

TEST_F(SetUpScreens, StartScreenPaintsItsButtonsAndRisesTheQuotation) {
  TstartForm start(nullptr);
  start.Show();
  const TBitmap* face = start.backBuffer();
  TBitmap off, on, background;
  off.LoadFromFile(buttonPicturePath("start/", "new-game", false));
  on.LoadFromFile(buttonPicturePath("start/", "new-game", true));
  background.LoadFromFile("graphics/general/english/start/background.bmp");
  const int x = start.newGameButton->Left, y = start.newGameButton->Top;
  EXPECT_EQ(pixel(face, x + 20, y + 11), pixel(&off, 20, 11));
  // The hidden Networking button leaves the background there.
  const TControl* net = start.NetworkingButton;
  EXPECT_EQ(pixel(face, net->Left + 20, net->Top + 11), pixel(&background, net->Left + 20, net->Top + 11));
  EXPECT_EQ(start.LatestMessageLabel->Caption, "Polls open at seven.");
  EXPECT_EQ(start.versionLabel->Caption, "Stumpwick - Version 1.7.3");
  EXPECT_EQ(start.versionLabel->Left, 800 - start.versionLabel->Width - 40);

  start.FormMouseMove(&start, 0, x + 20, y + 11);
  EXPECT_EQ(start.buttonStates().getValue(0), 1);
  EXPECT_EQ(pixel(start.backBuffer(), x + 20, y + 11), pixel(&on, 20, 11));
  // Over the hidden button nothing lights up.
  start.FormMouseMove(&start, 0, net->Left + 20, net->Top + 11);
  EXPECT_EQ(start.buttonStates().getValue(7), 0);

  // The quotation rises into the strip: white text over the background.
  const auto before = copyOf(start.backBuffer());
  for (int i = 0; i < 30; ++i) start.scrollingTextTimerTimer(&start);
  const TRect strip = Rect(24, 121, 24 + TScrollStrip::kWidth, 121 + TScrollStrip::kHeight);
  EXPECT_TRUE(differIn(*before, *start.backBuffer(), strip));
  bool white = false;
  for (int yy = strip.Top; yy < strip.Bottom; ++yy)
    for (int xx = strip.Left; xx < strip.Right; ++xx) white |= pixel(start.backBuffer(), xx, yy) == clWhite;
  EXPECT_TRUE(white);
  EXPECT_FALSE(differIn(*before, *start.backBuffer(), Rect(0, 0, 800, 120)));
  SavePicture(*start.backBuffer(), "start_screen.png");
  // The timer stops once the text has gone by.
  for (int i = 0; i < 200 && start.scrollingTextTimer->Enabled; ++i) start.scrollingTextTimerTimer(&start);
  EXPECT_FALSE(start.scrollingTextTimer->Enabled);
  start.Hide();
}

TEST(StartScreen, WarnsOfLargeFontsOnlyOnTheFirstScreen) {
  EXPECT_EQ(largeFontWarning(96, true), "");
  EXPECT_EQ(largeFontWarning(120, false), "");
  EXPECT_EQ(largeFontWarning(120, true).rfind("Your system font setting is Large,", 0), 0u);
  EXPECT_EQ(largeFontWarning(144, true).rfind("Your system font setting is not Small (normal),", 0), 0u);
  EXPECT_EQ(largeFontWarning(97, true), largeFontWarning(144, true));
}

// The warning comes while the first start screen of a run is created,
// before it is shown, and never on a later one.
TEST_F(SetUpScreens, TheLargeFontWarningComesWhileTheFirstStartScreenIsCreated) {
  struct Restore {
    ~Restore() { Screen->PixelsPerInch = 96; }
  } restore;
  struct Case {
    int pixelsPerInch;
    bool first;
    std::vector<std::string> boxes;
  };
  const std::string large =
      "Your system font setting is Large, and text might not display properly. See the Help file, under "
      "Troubleshooting. [OK]";
  const std::string notSmall =
      "Your system font setting is not Small (normal), and text might not display properly. See the Help file, "
      "under Troubleshooting. [OK]";
  for (const Case& c : {Case{96, true, {}}, Case{97, true, {notSmall}}, Case{120, true, {large}},
                        Case{144, true, {notSmall}}, Case{120, false, {}}}) {
    Screen->PixelsPerInch = c.pixelsPerInch;
    BoxRecorder boxes;
    TstartForm start(nullptr, c.first);
    EXPECT_EQ(boxes.game, c.boxes) << c.pixelsPerInch << " " << c.first;
    start.Show();
    EXPECT_EQ(boxes.game, c.boxes) << "showing the screen warns no more";
    start.Hide();
  }
}

TEST_F(SetUpScreens, TheEditorRunsOnceAtATime) {
  std::vector<std::string> boxes;
  const TMessageBoxHook previous =
      Application->SetMessageBoxHook([&](const std::string& text, const std::string&, int) {
        boxes.push_back(text);
        return IDOK;
      });
  kzt_test::TempDir program;
  // exec: stopping the editor stops the sleep too, so nothing outlives the
  // test holding its output open (the test runner waits for that).
  const std::string editor = program.Write("vexil", "#!/bin/sh\nexec sleep 30\n");
  chmod(editor.c_str(), 0755);
  {
    TstartForm start(nullptr);
    start.Show();
    start.programFolder = program.Path() + "/";
    start.vexilButtonClick(nullptr);
    EXPECT_TRUE(editorProcess().Running());
    EXPECT_TRUE(boxes.empty());
    // A later start screen sees the same editor.
    TstartForm later(nullptr);
    later.Show();
    later.programFolder = start.programFolder;
    later.vexilButtonClick(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"The Candidate Editor is already open."});
    editorProcess().Terminate();
    later.vexilButtonClick(nullptr);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(editorProcess().Running());
    editorProcess().Terminate();
    // No editor there: the reason, and nothing runs.
    later.programFolder = program.Path() + "/missing/";
    later.vexilButtonClick(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("could not be started"), std::string::npos);
    EXPECT_FALSE(editorProcess().Running());
  }
  Application->SetMessageBoxHook(previous);
}

TEST_F(SetUpScreens, ScenarioScreenShowsOptionsAndPlayerTypes) {
  TselectScenarioForm screen(nullptr);
  screen.Show();
  ASSERT_NE(screen.setup.scenarioData, nullptr);
  EXPECT_EQ(screen.scenarioNameLabel->Caption, "Vantmark");
  EXPECT_EQ(screen.partyNameLabel[0]->Caption, "Ada Dunmere");
  SavePicture(*screen.backBuffer(), "select_scenario.png");

  // The economy's check mark goes when the option goes off.
  const auto withMark = copyOf(screen.backBuffer());
  const TControl* economy = screen.economyButton;
  const TRect mark = Rect(economy->Left + 5, economy->Top + 5, economy->Left + 25, economy->Top + 20);
  economy->OnClick(nullptr);
  EXPECT_EQ(screen.setup.economyOn, 0);
  EXPECT_TRUE(differIn(*withMark, *screen.backBuffer(), mark));

  // Panel 0 shows its player's type: human, then computer.
  const auto human = copyOf(screen.backBuffer());
  const TControl* type0 = screen.playerTypeButton[0];
  screen.cyclePlayerType(0);
  EXPECT_TRUE(differIn(*human, *screen.backBuffer(),
                       Rect(type0->Left, type0->Top, type0->Left + type0->Width, type0->Top + type0->Height)));

  // No computer player: no difficulty controls.
  EXPECT_FALSE(screen.computerDifficultyMediumButton->ShowHint);
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < 3; ++i)
      while (screen.setup.panelType(i) == "computer") screen.cyclePlayerType(i);
    screen.nextPartyPrimariesButton->OnClick(nullptr);
  }
  EXPECT_EQ(screen.setup.computerCount, 0);
  EXPECT_TRUE(screen.computerDifficultyMediumButton->ShowHint);
  EXPECT_TRUE(screen.computerDifficultyLevelLabel->ShowHint);
  // The timed-game label follows the arrows.
  screen.LessTimeButton->OnClick(nullptr);
  EXPECT_EQ(screen.TimePerTurnLabel->Caption, "60:00");
  screen.cancelButtonClick(nullptr);
  EXPECT_EQ(screen.setup.scenarioData, nullptr);
  screen.Hide();
}

// Without the primaries a party with no candidate shows Off, and clicks on
// its player-type button leave it off and its picture as it was.
TEST_F(SetUpScreens, APartyWithoutACandidateShowsOffAndStaysOff) {
  TselectScenarioForm screen(nullptr);
  screen.Show();
  TXmlNode* green = screen.setup.party(2)->getChildByName("leaders");
  while (green->getChildCount() > 0) green->removeChild(green->getChild(0));
  screen_test::click(screen, screen.primariesButton);
  ASSERT_EQ(screen.partyNameLabel[2]->Caption, screen.setup.party(2)->getChildByName("name")->getText());
  EXPECT_EQ(screen.setup.panelType(2), "off");
  const TControl* type2 = screen.playerTypeButton[2];
  const TRect button = Rect(type2->Left, type2->Top, type2->Left + type2->Width, type2->Top + type2->Height);
  const auto before = copyOf(screen.backBuffer());
  SavePicture(*screen.backBuffer(), "select_scenario_party_without_candidate.png");
  for (int click = 0; click < 3; ++click) {
    screen_test::click(screen, screen.playerTypeButton[2]);
    EXPECT_EQ(screen.setup.panelType(2), "off") << click;
  }
  EXPECT_FALSE(differIn(*before, *screen.backBuffer(), button));
  // The party beside it still cycles.
  screen_test::click(screen, screen.playerTypeButton[1]);
  EXPECT_EQ(screen.setup.panelType(1), "off");
  EXPECT_EQ(screen.setup.partiesSelected, 1);
  screen.Hide();
}

// The primaries off and on again: the party shown before is shown again,
// its candidates with their types started anew.
TEST_F(SetUpScreens, PrimariesOffAndOnKeepTheShownParty) {
  TselectScenarioForm screen(nullptr);
  screen.Show();
  screen_test::click(screen, screen.nextPartyPrimariesButton);
  const TXmlNode* second = screen.setup.party(1);
  const std::string name = second->getChildByName("name")->getText();
  ASSERT_EQ(screen.SelectedPartyLabel->Caption, name);
  const TXmlNode* first = second->getChildByName("leaders")->getChild(0);
  const std::string candidate =
      first->getChildByName("firstname")->getText() + " " + first->getChildByName("lastname")->getText();
  screen_test::click(screen, screen.primariesButton);
  EXPECT_EQ(screen.SelectedPartyLabel->Caption, "");
  EXPECT_TRUE(screen.nextPartyPrimariesButton->ShowHint);
  screen_test::click(screen, screen.primariesButton);
  EXPECT_EQ(screen.setup.shownPartyIndex, 1);
  EXPECT_EQ(screen.SelectedPartyLabel->Caption, name);
  EXPECT_EQ(screen.partyNameLabel[0]->Caption, candidate);
  EXPECT_FALSE(screen.previousPartyPrimariesButton->ShowHint);
  EXPECT_EQ(screen.setup.panelType(0), "computer") << "the types start again from the scenario's defaults";
  screen.Hide();
}

TEST_F(SetUpScreens, ScenarioScreenChangesScenarioAndShowsCandidateInfo) {
  TselectScenarioForm screen(nullptr);
  TselectPlayerForm players(nullptr);
  screen.selectPlayer = &players;
  screen.Show();
  // The candidate information: view mode, only OK offered, nothing written.
  Application->ScriptModal([](TForm& f) {
    auto& view = dynamic_cast<TselectPlayerForm&>(f);
    EXPECT_TRUE(view.selection.viewMode);
    EXPECT_EQ(view.nameLabel->Caption, "Mayor Bram Kettering");
    EXPECT_EQ(view.descriptionLabel->Caption, "Bram Kettering seeks the nomination.");
    for (const TControl* hidden :
         {static_cast<TControl*>(view.cancelButton), static_cast<TControl*>(view.backButton),
          static_cast<TControl*>(view.changeVeepButton), static_cast<TControl*>(view.loadPlayerButton)})
      EXPECT_TRUE(hidden->ShowHint);
    view.okButtonClick(nullptr);
  });
  screen.LeaderInfoButton[1]->OnClick(nullptr);
  EXPECT_EQ(Application->PendingModalSteps(), 0);

  // Change Scenario through the pick list: the second entry opens.
  Application->ScriptModal([](TForm& f) {
    auto& list = dynamic_cast<TloadForm&>(f);
    EXPECT_EQ(list.title(), "Load Scenario");
    list.listBox->ItemIndex = 1;
    list.okOnImageClick(nullptr);
  });
  screen.loadScenarioButtonClick(nullptr);
  EXPECT_EQ(screen.setup.scenarioFolder, "ostria");
  EXPECT_EQ(screen.scenarioNameLabel->Caption, "Federation of Ostria");
  EXPECT_EQ(screen.blurbLength, 0);
  EXPECT_FALSE(screen.nextPartyButton->ShowHint);  // six candidates: a second page
  screen.Hide();
}

// The screens before the first turn, for each bundled scenario with and
// without primaries, as a person sees them: every text fits its box and its
// picture, none on another or in a button.
TEST_F(SetUpScreens, EveryTextFitsOnTheSetUpScreens) {
  // Every name at its length limit.
  for (size_t i = 0; i < 2; ++i) {
    const std::unique_ptr<TScenarioData> data = folder.scenario(i).Load();
    screen_test::WidenNames(data->getParties());
    screen_test::WidenGoals(data->getParties());
    screen_test::WidenRegionNames(*data);
    data->save();
  }
  screen_test::TextFit fit;
  auto check = [&](const std::string& name, const TForm& f, const TBitmap* face) {
    for (const std::string& problem : fit.Problems(f, &face->Image())) ADD_FAILURE() << name << ": " << problem;
    EXPECT_GT(fit.Count(&face->Image()), 0) << name;
    SavePicture(*face, "texts_" + name + ".png");
    fit.Forget();
  };
  {
    TstartForm start(nullptr);
    start.Show();
    check("start", start, start.backBuffer());
    start.Hide();
  }
  TselectScenarioForm screen(nullptr);
  TselectPlayerForm page(nullptr);
  screen.selectPlayer = &page;
  screen.Show();
  for (const int entry : {0, 1}) {
    Application->ScriptModal([entry](TForm& f) {
      auto& list = dynamic_cast<TloadForm&>(f);
      list.listBox->ItemIndex = entry;
      list.okOnImageClick(nullptr);
    });
    // The pointer on Change Scenario shows its hint; the list opened and
    // closed, the pointer is elsewhere and the hint gone.
    const TControl* change = screen.loadScenarioButton;
    screen.FormMouseMove(&screen, 0, change->Left + 5, change->Top + 5);
    EXPECT_EQ(screen.helpLabel->Caption, "Change the scenario selected.");
    screen_test::click(screen, change);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
    EXPECT_EQ(screen.helpLabel->Caption, "");
    for (int primaries = 0; primaries < 2; ++primaries) {
      fit.Forget();
      screen.primariesButton->OnClick(nullptr);
      check("select_scenario_" + screen.setup.scenarioFolder + "_" + std::to_string(primaries), screen,
            screen.backBuffer());
    }
    // A candidate's page, from his information button with the primaries on.
    if (screen.LeaderInfoButton[0]->ShowHint) screen.primariesButton->OnClick(nullptr);
    ASSERT_FALSE(screen.LeaderInfoButton[0]->ShowHint);
    bool paged = false;
    Application->ScriptModal([&](TForm& f) {
      auto& shown = dynamic_cast<TselectPlayerForm&>(f);
      EXPECT_TRUE(shown.selection.viewMode);
      check("candidate_page_" + screen.setup.scenarioFolder, shown, shown.backBuffer());
      paged = true;
      shown.okButtonClick(nullptr);
    });
    fit.Forget();
    screen_test::click(screen, screen.LeaderInfoButton[0]);
    EXPECT_TRUE(paged);
    // "Timed Game:" keeps a space before its clock.
    EXPECT_GT(screen.TimePerTurnLabel->Left, screen.TimedGameLabel->Left + screen.TimedGameLabel->Width);
    // The candidate screen of the first party, and its running mate.
    TselectPlayerForm candidate(nullptr);
    candidate.selection.scenarioData = screen.setup.scenarioData.get();
    candidate.selection.scenarioFolder = screen.setup.scenarioFolder;
    candidate.scenarioGraphicsFolder = screen.setup.scenarioGraphicsFolder();
    fit.Forget();
    candidate.Show();
    check("select_player_" + screen.setup.scenarioFolder, candidate, candidate.backBuffer());
    screen_test::click(candidate, candidate.ViceLeaderDataButton);
    check("select_player_veep_" + screen.setup.scenarioFolder, candidate, candidate.backBuffer());
    candidate.Hide();
  }
  screen.Hide();
}

TEST_F(SetUpScreens, CandidateScreenShowsTheCandidateAndTheVeepBox) {
  TScenarioSetup setup;
  std::string error;
  ASSERT_TRUE(setup.openScenario("vantmark", error)) << error;
  setup.togglePrimaries();
  TselectPlayerForm screen(nullptr);
  screen.selection.scenarioData = setup.scenarioData.get();
  screen.selection.scenarioFolder = "vantmark";
  screen.scenarioGraphicsFolder = setup.scenarioGraphicsFolder();
  screen.Show();
  EXPECT_EQ(screen.nameLabel->Caption, "Senator Ada Dunmere");
  EXPECT_FALSE(screen.ViceLeaderDataButton->ShowHint);
  EXPECT_TRUE(screen.backButton->ShowHint);  // no party in play before the first
  EXPECT_EQ(screen.runningMateLabel->Left + screen.runningMateLabel->Width,
            screen.ViceLeaderDataButton->Left + screen.ViceLeaderDataButton->Width);
  SavePicture(*screen.backBuffer(), "select_player.png");

  const std::string established = screen.establishedLabel->Caption;
  EXPECT_EQ(established, "How Established Party: 4");
  screen_test::click(screen, screen.ViceLeaderDataButton);
  EXPECT_EQ(screen.nameLabel->Caption.rfind("Vice-Presidential candidate ", 0), 0u);
  // The party's line stays as the candidate's view set it, and is drawn.
  EXPECT_EQ(screen.establishedLabel->Caption, established);
  EXPECT_FALSE(screen.establishedLabel->ShowHint);
  // The VEEP box: white in the middle band, the party colour above.
  EXPECT_EQ(pixel(screen.backBuffer(), 42, 62 + 87 / 2 - 20), clWhite);
  EXPECT_NE(pixel(screen.backBuffer(), 42, 62), clWhite);
  SavePicture(*screen.backBuffer(), "select_player_veep.png");
  screen.Hide();

  // A candidate without a title: the name line starts with the blank that
  // would have followed it.
  setup.party(0)->getChildByName("leaders")->getChild(0)->getChildByName("title")->setText("none");
  screen.Show();
  EXPECT_EQ(screen.nameLabel->Caption, " Ada Dunmere");
  screen.Hide();
}

}  // namespace
