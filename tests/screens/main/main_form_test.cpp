// The main screen on games built from the bundled scenarios: its tables of
// hot spots, the mouse and keys through its own handlers, the panels after
// a refresh, and the composed face.
#include "screens/main/main_form.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "data/activities/activity.h"
#include "data/activities/research.h"
#include "data/ads/ad_box.h"
#include "data/ads/ad_campaign.h"
#include "data/ads/ad_types.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/world/relations.h"
#include "data/campaign/spies_box.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "box_recorder.h"
#include "click.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/region_info.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "picture_output.h"
#include "text_fit.h"
#include "widest_scenario.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/drawn_text.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "screens/main/activity_panel.h"
#include "screens/campaign/advertising_form.h"
#include "screens/campaign/offers_form.h"
#include "screens/results/election_form.h"
#include "screens/results/election_night_opener.h"
#include "screens/campaign/electoral_strategy_form.h"
#include "screens/campaign/endorsers_form.h"
#include "screens/kit/form_kit.h"
#include "screens/information/graphs_form.h"
#include "screens/campaign/hq_form.h"
#include "screens/setup/help_launcher.h"
#include "screens/main/information_openers.h"
#include "data/candidates/vice_leader.h"
#include "screens/kit/load_form.h"
#include "screens/main/main_commands.h"
#include "screens/kit/news_ticker.h"
#include "screens/kit/message_form.h"
#include "screens/setup/options_form.h"
#include "screens/campaign/platform_form.h"
#include "screens/information/players_info.h"
#include "screens/information/players_info_form.h"
#include "screens/information/poll_form.h"
#include "screens/information/prediction_form.h"
#include "screens/information/regional_issues_form.h"
#include "screens/campaign/focus_chooser.h"
#include "screens/campaign/research_form.h"
#include "screens/campaign/spin_meisters_form.h"
#include "screens/campaign/theme_form.h"
#include "screens/turn/turn_summary_form.h"
#include "screens/map/poll_change_votes.h"
#include "shared/message_dialog.h"
#include "shared/saved_state.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"

namespace {

// A person's click on the map at `at` (map picture coordinates): a press and
// a release handed to the form's window.
void ClickMap(TmainForm& form, TPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    screen_test::mouseAt(form, type, form.mapImage->Left + at.x, form.mapImage->Top + at.y);
}

class MainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd = GetCurrentDir();
    formKit.soundOn = false;
    oldMaker = SetMessageDialogMaker(nullptr);
    registerMessageForm();
    form = std::make_unique<TmainForm>(nullptr, KZT_GAME_DIR);
    form->soundOn = 0;
  }
  void TearDown() override {
    form.reset();
    data.reset();
    kzt_test::TakeReports();
    SetMessageDialogMaker(oldMaker);
    EXPECT_EQ(chdir(cwd.c_str()), 0);
  }

  // A bundled scenario's game on the screen, as a new game shows it.
  // `edit` changes the scenario's documents before the game is built.
  TGameXml& Show(const std::string& scenario, bool primaries,
                 const std::function<void(TScenarioData&)>& edit = nullptr) {
    // A game folder of the scenario as shipped: its texts, the pictures the
    // build drew and the game's own graphics.
    namespace fs = std::filesystem;
    const fs::path root = folder.Path();
    fs::create_directories(root / "scenarios");
    fs::copy(fs::path(KZT_GAME_DIR) / "scenarios" / scenario, root / "scenarios" / scenario,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(BundledScenario(scenario)))
      if (entry.path().extension() == ".xml")
        fs::copy_file(entry.path(), root / "scenarios" / scenario / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    if (!fs::exists(root / "graphics")) fs::create_directory_symlink(fs::path(KZT_GAME_DIR) / "graphics", root / "graphics");
    fs::current_path(root);
    // The game folder is the program's, as in play: screens that return to
    // it (message boxes, information screens) find the game's files there.
    formKit.programFolder = root.string();
    data = std::make_unique<TScenarioData>(scenario, "scenarios");
    TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
    if (edit) edit(*data);
    {
      TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
      form->game = std::make_unique<TGameXml>(data.get(), false);
      // Two weekly polls, the parties' races among them: the game began a
      // week before, or a save of it would hold more polls than its days.
      TGameXml& g = *form->game;
      g.startDate -= 7;
      for (int week = 0; week < 2; ++week) {
        g.takePoll(nullptr);
        TPollData* poll = g.pollHistory.back().get();
        for (int i = 0; primaries && i < g.getParties()->GetCount(); ++i)
          g.getParties()->GetParty(i)->TakePrimaryPoll(poll, g.nation.get(), 0);
        for (int i = 0; i < g.getNumPlayers(); ++i) {
          TPlayer* p = g.getPlayer(i);
          p->generalPoll->CopyFrom(*poll);
          if (primaries && p->leader->party->GetLatestPoll())
            p->primaryPoll->CopyFrom(*p->leader->party->GetLatestPoll());
        }
      }
    }
    TGameXml& g = *form->game;
    g.currentPlayer = g.getPlayer(0);
    form->gameStarted = true;
    form->scenarioFolder = scenario;
    form->loadIssueImages(data->getIssues());
    form->loadMap();
    form->loadRegionImages();
    form->rebuildPrimaryPartyList();
    form->selectedParty = g.currentPlayer->leader->party;
    form->pollMode = primaries && !form->partyList.empty() ? 1 : 0;
    form->selectedRegion = g.getNumRegions();
    form->redrawAll();
    return g;
  }
  TPlayer& player() { return *form->game->currentPlayer; }
  // The file dialogs of `kind` ("save", "open") choose `path`; returns the
  // hook before.
  TDialogHook AnswerFileDialogs(const std::string& kind, const std::string& path) {
    return Application->SetDialogHook([=](const TDialogRequest& request, std::string& chosen) {
      EXPECT_EQ(request.kind, kind);
      chosen = path;
      return true;
    });
  }
  // A button of the menu the options button opens, clicked.
  void ChooseInOptionsMenu(TButton* ToptionsForm::*button) {
    Application->ScriptModal([button](TForm& f) {
      auto& menu = dynamic_cast<ToptionsForm&>(f);
      f.MouseDown(mbLeft, 0, (menu.*button)->Left + 5, (menu.*button)->Top + 5);
      f.MouseUp(mbLeft, 0, (menu.*button)->Left + 5, (menu.*button)->Top + 5);
    });
    click(form->optionsButton);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
  }
  TColor pixel(int x, int y) { return form->screenBitmap->Canvas->GetPixel(x, y); }
  void moveTo(const TControl* c) { form->FormMouseMove(form.get(), 0, c->Left + 3, c->Top + 3); }
  void click(const TControl* c) { form->FormMouseUp(form.get(), mbLeft, 0, c->Left + 3, c->Top + 3); }

  std::string cwd;
  TMessageDialogMaker oldMaker;
  kzt_test::TempDir folder;
  std::unique_ptr<TScenarioData> data;
  std::unique_ptr<TmainForm> form;
};

TEST_F(MainScreen, TablesGiveEveryButtonItsCellAndEverySpotAPlaceOnTheScreen) {
  ASSERT_EQ(form->buttonHotSpots.size(), 34u);
  ASSERT_EQ(form->iconHotSpots.size(), 17u);
  EXPECT_EQ(form->buttonOnImages->Count(), 34);
  EXPECT_EQ(form->buttonOffImages->Count(), 34);
  EXPECT_EQ(form->buttonIconImageList->Count(), 17);
  EXPECT_TRUE(kzt_test::TakeReports().empty()) << "every button picture was read";
  // Cell i is button i's picture: the repeated arrows and the padlock.
  struct Case {
    TButton* button;
    const char* picture;
  };
  for (const Case& c : {Case{form->percentagesUpButton, "up-arrow"}, Case{form->previousPartyButton, "up-arrow"},
                        Case{form->LockedSeatsButton, "lock"}, Case{form->adsButton, "ads"}}) {
    const auto& list = form->buttonHotSpots;
    const int index = static_cast<int>(std::find(list.begin(), list.end(), c.button) - list.begin());
    TBitmap cell, file;
    ASSERT_TRUE(form->buttonOffImages->GetBitmap(index, &cell));
    file.LoadFromFile(buttonPicturePath("main/", c.picture, false));
    const int x = std::min<int>(file.Width, 125) / 2, y = std::min<int>(file.Height, 32) / 2;
    EXPECT_EQ(cell.Canvas->GetPixel(x, y), file.Canvas->GetPixel(x, y)) << c.picture;
  }
  for (const THotSpotList* list : {&form->buttonHotSpots, &form->iconHotSpots, &form->images, &form->shapes,
                                   &form->labels})
    for (const TControl* c : *list) {
      EXPECT_GE(c->Left, 0);
      EXPECT_GE(c->Top, 0);
      EXPECT_LE(c->Left + c->Width, 800) << c->Hint;
      EXPECT_LE(c->Top + c->Height, 600) << c->Hint;
    }
  EXPECT_TRUE(form->fsButton->ShowHint) << "hidden at creation";
  EXPECT_FALSE(form->MainViewModeButton->ShowHint);
  EXPECT_EQ(form->closeButton->Left, 800 - 17 - 20);
  EXPECT_EQ(form->doneButton->Width, 110);
  EXPECT_EQ(form->NamePercentageUndecidedLabel->Caption, "Undecided:");
  // The map reads a hover over a button from the help text, so no two
  // buttons may share one.
  EXPECT_NE(form->LockedSeatsButton->Hint, form->ballotViewingModeButton->Hint);
}

TEST_F(MainScreen, LayoutFollowsTheScreenSize) {
  form->setLayout(800, 600);
  EXPECT_EQ(form->WindowState, wsMaximized);
  form->setLayout(1024, 768);
  EXPECT_EQ(form->WindowState, wsNormal);
  EXPECT_EQ(form->Left, 112);
  EXPECT_EQ(form->Top, 84);
  EXPECT_FALSE(form->WindowRegion().Contains(1, 1)) << "the octagon cuts the corners";
  EXPECT_TRUE(form->WindowRegion().Contains(400, 300));
  EXPECT_TRUE(form->checkScreenSize(800, 600));
  EXPECT_FALSE(form->checkScreenSize(800, 599));
  EXPECT_FALSE(form->checkScreenSize(799, 600));

  // During a game the border follows the octagon unless the window is
  // maximised.
  Show("vantmark", false);
  form->WindowState = wsNormal;
  const TColor border = RGB(0, 0, 255);
  auto borderPixels = [&] {
    int n = 0;
    for (int y = 0; y < 3; ++y) n += pixel(400, y) == border;
    return n;
  };
  form->drawScreen();
  EXPECT_GT(borderPixels(), 0);
  form->WindowState = wsMaximized;
  form->drawScreen();
  EXPECT_EQ(borderPixels(), 0);
}

TEST_F(MainScreen, HoverShowsHelpAndTheOnPictureHiddenButtonsStayDark) {
  form->hoverHelpOn = 1;
  moveTo(form->adsButton);
  EXPECT_EQ(form->helpLabel->Caption, form->adsButton->Hint);
  EXPECT_EQ(form->displayHelpLabel->Caption, form->adsButton->Hint) << "the move recomposed the screen";
  // The hovered button shows its "on" cell.
  TBitmap on;
  form->buttonOnImages->GetBitmap(0, &on);
  EXPECT_EQ(pixel(form->adsButton->Left + 60, form->adsButton->Top + 16), on.Canvas->GetPixel(60, 16));

  moveTo(form->fsButton);  // hidden: the backdrop's help shows instead
  EXPECT_EQ(form->helpLabel->Caption, form->backgroundImage->Hint);
  EXPECT_EQ(form->buttonStates.getValue(2), 0);

  // Without help the line shows only the morale text, without a dash.
  form->hoverHelpOn = 0;
  moveTo(form->graphsButton);
  EXPECT_NE(form->helpLabel->Caption, form->graphsButton->Hint);
  form->FormMouseMove(form.get(), 0, 300, 592);
  EXPECT_EQ(form->helpLabel->Caption, "") << "leaving a button clears the help even with help off";
  form->moraleLabel->Caption = "HQ Morale: +2 to CP";
  form->drawScreen();
  EXPECT_EQ(form->displayHelpLabel->Caption, "HQ Morale: +2 to CP");
  form->helpLabel->Caption = "Game options.";
  form->drawScreen();
  EXPECT_EQ(form->displayHelpLabel->Caption, "HQ Morale: +2 to CP - Game options.");
}

TEST_F(MainScreen, ClosingAsksOnlyDuringAGameAndTheKeysAreGuarded) {
  int ends = 0;
  form->doneButton->OnClick = [&](TObject*) { ++ends; };
  char key = ' ';
  form->FormKeyPress(form.get(), key);
  EXPECT_EQ(ends, 0) << "no game, no turn to end";
  EXPECT_TRUE(form->FormCloseQuery(form.get())) << "between games nothing is asked";
  EXPECT_EQ(Application->PendingModalSteps(), 0);

  Show("vantmark", true);
  // Space ends the turn as the done picture does, asking nothing.
  form->FormKeyPress(form.get(), key);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  Application->ScriptModal([](TForm& box) { box.ModalResult = 7; });
  key = 'q';
  form->FormKeyPress(form.get(), key);
  EXPECT_TRUE(form->game) << "'q' asks first; No keeps the game";
  EXPECT_FALSE(form->quitting);
  key = 'Q';
  form->FormKeyPress(form.get(), key);
  EXPECT_EQ(Application->PendingModalSteps(), 0) << "'Q' asks nothing";
  Application->ScriptModal([](TForm& box) { box.ModalResult = 6; });
  click(form->closeButton);
  EXPECT_TRUE(form->quitting);
  EXPECT_TRUE(form->game) << "the game is freed by its owner, not by a key";
}

TEST_F(MainScreen, CandidateMoneyAndTimePanels) {
  TGameXml& g = Show("vantmark", true);
  TLeader& leader = *player().leader;
  EXPECT_EQ(form->LeaderNameLabel->Caption, leader.firstName + " " + leader.lastName);
  EXPECT_EQ(form->LeaderActivityButton->Hint,
            "Click for " + leader.lastName + "'s activity. " + leader.lastName + " has 100/100 EPs.");
  EXPECT_EQ(form->portraitImage->Hint, "Go get 'em, " + g.position + "-To-Be!");

  leader.energy = 49;
  leader.SetFunds(1234567);
  leader.fundsChangeToday = 250000;
  player().hq->cpTotal = 5;
  player().hq->cpSpent = 6;
  player().hq->SetMorale(-1);
  g.today = g.electionDay - 8;
  g.economy_on = false;
  g.currency_symbol = "\xE2\x82\xAC";
  form->refreshHud();
  form->drawScreen();
  EXPECT_EQ(form->epInnerShape->Brush->Color, clRed);
  EXPECT_EQ(form->epInnerShape->Width, 30);
  EXPECT_EQ(form->energyPerTurnLabel->Caption, "49/100");
  EXPECT_EQ(form->moneyLabel->Caption, "\xE2\x82\xAC 1,234,567");
  EXPECT_EQ(form->moneyChangeLabel->Caption, "(+\xE2\x82\xAC 250,000)");
  EXPECT_TRUE(form->moneyIconButton->ShowHint);
  EXPECT_TRUE(form->moneyPoundIconButton->ShowHint);
  EXPECT_FALSE(form->moneyEuroIconButton->ShowHint);
  EXPECT_EQ(form->cpLabel->Caption, "6/5 *losing EPs");
  EXPECT_EQ(form->cpLabel->Font->Color, clRed);
  EXPECT_EQ(form->daysLeftLabel->Caption, "1 week, 1 day left.");
  EXPECT_EQ(form->displayHelpLabel->Caption.rfind("HQ Morale: -1 to CP", 0), 0u) << form->displayHelpLabel->Caption;
  EXPECT_EQ(form->WhereLeaderLabel->Caption.rfind("... is in ", 0), 0u);
  // With the economy off its line and button are gone and take no clicks.
  for (const TControl* c : {static_cast<const TControl*>(form->economyLabel),
                            static_cast<const TControl*>(form->economy_TSh),
                            static_cast<const TControl*>(form->economyButton)})
    EXPECT_TRUE(c->ShowHint);
  EXPECT_EQ(clickableHotSpotAt(&form->iconHotSpots, form->economyButton->Left + 5, form->economyButton->Top + 5),
            nullptr);

  g.economy_on = true;
  form->refreshHud();
  EXPECT_EQ(form->economyLabel->Caption.rfind("Economic Indicators: ", 0), 0u);
  EXPECT_FALSE(form->economyButton->ShowHint);
}

// Research under way: its figure in blue Times New Roman at the icon's
// Left + Width - 10, Top + Height - 12.
TEST_F(MainScreen, TheResearchFigureStandsInItsIconsCorner) {
  Show("vantmark", true);
  Research& research = *player().research;
  research.StartResearch(0, 1);
  ASSERT_TRUE(research.IsResearching());
  const std::string figure = std::to_string(research.GetCurrentProgress()) + "%";
  std::vector<TDrawnText> drawn;
  const TDrawnTextWatch before = SetDrawnTextWatch([&](const TDrawnText& d) {
    if (d.text == figure && d.targetWidth == form->screenBitmap->Width) drawn.push_back(d);
  });
  form->redrawAll();
  SetDrawnTextWatch(before);
  SavePicture(*form->screenBitmap, "main_research_figure.png");
  const TControl* icon = form->researchHUDIconButton;
  ASSERT_FALSE(icon->ShowHint);
  ASSERT_FALSE(drawn.empty()) << figure;
  for (const TDrawnText& d : drawn) {
    EXPECT_EQ(d.cell.Left, icon->Left + icon->Width - 10);
    EXPECT_EQ(d.cell.Top, icon->Top + icon->Height - 12);
    EXPECT_EQ(d.fontName, "Times New Roman");
  }
}

TEST_F(MainScreen, ARunningMateAddsHisButtonNameAndIcon) {
  TGameXml& g = Show("vantmark", true);
  ASSERT_EQ(player().viceLeader, nullptr) << "the mate is chosen after the nomination";
  EXPECT_TRUE(form->ViceLeaderActivityButton->ShowHint);
  EXPECT_EQ(form->ViceLeaderNameLabel->Caption, "");
  EXPECT_EQ(form->ViceLeaderActivityButton->Hint, "");
  EXPECT_EQ(form->WhereViceLeaderLabel->Caption, "");
  // Under the hidden button only the backdrop shows.
  const TControl* mate = form->ViceLeaderActivityButton;
  TBitmap plain;
  plain.Assign(form->backgroundImage->Picture->Bitmap);
  EXPECT_EQ(pixel(mate->Left + 20, mate->Top + 16), plain.Canvas->GetPixel(mate->Left + 20, mate->Top + 16));
  (void)g;
}

// Five candidates page as four rows and one.
TEST_F(MainScreen, PollPanelPagesTheCandidatesAndRightAlignsThePercentages) {
  TGameXml& g = Show("ostria", true);
  TParty* party = nullptr;
  for (int i = 0; i < g.getNumPlayers(); ++i)
    if (g.getPlayer(i)->leader->party->GetLeaderCount() >= 5) {
      g.currentPlayer = g.getPlayer(i);
      party = g.currentPlayer->leader->party;
    }
  ASSERT_NE(party, nullptr) << "a party with five candidates";
  ASSERT_NE(party->GetLatestPoll(), nullptr);
  // The race of one party shown four rows at a time.
  party->leaders.resize(5);
  form->pollMode = 1;
  form->partyList = {party};
  form->selectedParty = party;
  form->pollListOffset = 0;
  form->refreshHud();
  EXPECT_EQ(form->partyNameLabel->Caption.rfind(party->name, 0), 0u);
  for (int j = 0; j < 4; ++j) {
    EXPECT_FALSE(form->namePercentageLabels[j]->Caption.empty()) << j;
    EXPECT_FALSE(form->regionalPercentageShapes[j]->ShowHint) << j;
    TLabel* percent = form->regionalPercentageLabels[j];
    ASSERT_FALSE(percent->Caption.empty());
    EXPECT_EQ(percent->Caption.back(), '%');
    EXPECT_EQ(percent->Left + percent->Width, 697) << percent->Caption;
  }
  EXPECT_TRUE(form->percentagesUpButton->ShowHint);
  EXPECT_FALSE(form->percentagesDownButton->ShowHint);

  form->pollListOffset = 4;
  form->refreshHud();
  EXPECT_NE(form->namePercentageLabels[0]->Caption, "");
  EXPECT_EQ(party->leaders[4]->lastName.rfind(form->namePercentageLabels[0]->Caption.substr(0, 3), 0), 0u);
  for (int j = 1; j < 4; ++j) {
    EXPECT_EQ(form->namePercentageLabels[j]->Caption, "") << j;
    EXPECT_EQ(form->regionalPercentageLabels[j]->Caption, "") << j;
    EXPECT_TRUE(form->regionalPercentageShapes[j]->ShowHint) << j;
    EXPECT_EQ(form->momentumLabels[j]->Caption, "") << j;
  }
  EXPECT_FALSE(form->percentagesUpButton->ShowHint);
  EXPECT_TRUE(form->percentagesDownButton->ShowHint);
  EXPECT_EQ(form->partyNameLabel->Caption, party->name + " Primaries");
  EXPECT_EQ(form->electoralVotesTextLabel->Caption, "Est. Delegates");
  EXPECT_FALSE(form->LockedSeatsButton->ShowHint);
}

TEST_F(MainScreen, ThePrimariesHeaderNamesTheContestOfTheSelectedRegion) {
  TGameXml& g = Show("vantmark", true);
  TParty* party = g.currentPlayer->leader->party;
  party->name = "P";
  form->pollMode = 1;
  form->partyList = {party};
  form->selectedParty = party;
  form->selectedRegion = 0;
  TElectionEvent* contest = g.getRegion(0)->GetElectionEventForParty(party);
  ASSERT_NE(contest, nullptr);
  contest->date = EncodeDate(2008, 3, 4);
  const struct {
    int type;
    bool closed, held;
    const char* header;
  } cases[] = {
      {TElectionEvent::kPrimary, true, false, "P \"Closed\" Primary - 03/04/2008"},
      {TElectionEvent::kPrimary, false, false, "P \"Open\" Primary - 03/04/2008"},
      {TElectionEvent::kPrimary + 1, true, false, "P Caucuses - 03/04/2008"},
      {TElectionEvent::kPrimary, false, true, "P Primary Finished!"},
      {TElectionEvent::kPrimary + 1, false, true, "P Caucuses Finished!"},
  };
  for (const auto& c : cases) {
    contest->electionType = c.type;
    contest->closed = c.closed;
    contest->held = c.held;
    form->refreshHud();
    EXPECT_EQ(form->partyNameLabel->Caption, c.header);
  }
  // The form's label font: Arial, light green, not bold.
  EXPECT_EQ(form->partyNameLabel->Font->Name, "Arial");
  EXPECT_EQ(form->partyNameLabel->Font->Color, RGB(128, 255, 128));
  EXPECT_FALSE(form->partyNameLabel->Font->Style.Contains(fsBold));
}

TEST_F(MainScreen, GeneralViewNamesPartiesAndShowsPublicFiguresOnlyWithAPrivatePoll) {
  TGameXml& g = Show("vantmark", false);
  ASSERT_EQ(form->pollMode, 0);
  EXPECT_EQ(form->partyNameLabel->Caption, "General Election");
  EXPECT_TRUE(form->PollModeButton->ShowHint) << "no primaries running";
  EXPECT_TRUE(form->LockedSeatsButton->ShowHint);
  EXPECT_EQ(form->electoralVotesTextLabel->Caption, "Est. E.V.s");
  TParty* first = g.getParties()->GetParty(0);
  ASSERT_GT(first->GetLeaderCount(), 1);
  EXPECT_EQ(form->NamePercentage0Label->Caption.substr(0, 3), first->name.substr(0, 3));
  EXPECT_EQ(form->mmtLabel0->Caption, "") << "a party still choosing shows no campaign";
  EXPECT_EQ(form->publicPollPercentagesLabel0->Caption, "");
  EXPECT_EQ(form->publicPollUndecidedPercentageLabel->Caption, "");

  first->leaders.resize(1);
  player().privatePollTaken = 1;
  form->refreshHud();
  EXPECT_EQ(form->NamePercentage0Label->Caption.substr(0, 3), first->leaders[0]->lastName.substr(0, 3));
  EXPECT_FALSE(form->mmtLabel0->Caption.empty()) << "one candidate: his campaign row";
  const std::string& figure = form->publicPollPercentagesLabel0->Caption;
  ASSERT_GE(figure.size(), 4u);
  EXPECT_EQ(figure.front(), '(');
  EXPECT_EQ(figure.substr(figure.size() - 2), "%)");
  EXPECT_EQ(form->publicPollUndecidedPercentageLabel->Caption.front(), '(');
}

TEST_F(MainScreen, SeatsPanelCountsTooCloseSeatsAndMarksAMajority) {
  TGameXml& g = Show("ostria", false);
  for (int region : {g.getNumRegions(), 0}) {
    form->selectedRegion = region;
    form->refreshHud();
    TPollData* poll = form->shownPoll();
    ASSERT_NE(poll, nullptr);
    TPoliticalUnit* unit = form->selectedUnit();
    const int total = poll->GetSeats(nullptr, unit);
    const int majority = total / 2 + 1;
    int rows = 0;
    for (int j = 0; j < 4; ++j) {
      const std::string& text = form->electVotesLabels[j]->Caption;
      ASSERT_FALSE(text.empty()) << j;
      const int n = std::stoi(text);
      rows += n;
      EXPECT_EQ(text.find(" *") != std::string::npos, n >= majority) << text << " of " << total;
    }
    EXPECT_EQ(std::stoi(form->numElectVotesTooCloseLabel->Caption), total - rows);
    EXPECT_EQ(form->numElectVotesTooCloseLabel->Font->Color, clWhite);
    EXPECT_EQ(form->numConstituenciesTotalLabel->Caption, std::to_string(total) + " total");
  }
  // The bar beside the panel spans the 154 pixels, white where too close.
  form->selectedRegion = g.getNumRegions();
  form->refreshHud();
  form->drawScreen();
  const int x = form->evButton->Left - 5 + 1;
  const int top = form->evButton->Top + form->evButton->Height / 2 - 77;
  TBitmap plain;
  plain.Assign(form->backgroundImage->Picture->Bitmap);
  int painted = 0;
  for (int y = top + 3; y < top + 151; ++y)
    if (pixel(x, y) != plain.Canvas->GetPixel(x, y)) ++painted;
  EXPECT_EQ(painted, 148) << "no gap between the segments";
}

TEST_F(MainScreen, CampaignRowsOfARegionAndOfTheNation) {
  TGameXml& g = Show("vantmark", true);
  ASSERT_EQ(form->pollMode, 1);
  TPlayer& p = player();
  int row = -1;
  for (int j = 0; j < 4; ++j)
    if (form->selectedParty->GetLeader(j) == p.leader.get()) row = j;
  ASSERT_GE(row, 0);
  // Recruiting with no foot soldier yet; one ad on air in three regions.
  p.GetRegionInfo(0)->GetFootSoldiersBox()->ToggleRecruiting(false);
  p.adBox->CreateAd(-1, 0, "Spot", 1000, 0, 100, 1, 0, 1.0, 7, 0, 0, 10, false, 0, 0);
  for (int r : {0, 1, 2}) p.adBox->GetAd(0)->onAir.setValue(r, 1);
  p.adBox->GetAd(0)->power = 7;

  form->selectedRegion = 0;
  form->refreshHud();
  EXPECT_EQ(form->footSoldierLabels[row]->Caption, "(+1)");
  EXPECT_EQ(form->adsLabels[row]->Caption, "7") << "the power of the ads in the region";
  EXPECT_EQ(form->footSoldierLabels[row]->Font->Color, p.GetColour());
  const TControl* icon = form->regionalFSIconButton;
  EXPECT_EQ(form->footSoldierLabels[row]->Left,
            icon->Left + icon->Width / 2 - form->footSoldierLabels[row]->Width / 2 + 2);

  form->selectedRegion = g.getNumRegions();
  form->refreshHud();
  EXPECT_EQ(form->adsLabels[row]->Caption, "3") << "one ad on air in three regions";
  EXPECT_EQ(form->footSoldierLabels[row]->Caption, "(+1)");
  EXPECT_EQ(form->crusaderLabels[row]->Caption, "");
}

TEST_F(MainScreen, IssuesWithoutPicturesAreNamedByPosition) {
  // The staged game folder becomes the current one.
  TStagedScenario staged(MiniScenario(), "mini");
  auto mini = staged.Load();
  TXmlNode* issues = mini->getIssues();
  ASSERT_GT(issues->getChildCount(), 1);
  for (int i = 0; i < issues->getChildCount(); ++i) {
    TBitmap picture;
    picture.SetSize(8, 8);
    ForceDirectories(staged.File("issue_images"));
    picture.SaveToFile(staged.File("issue_images/issue" + std::to_string(i) + ".bmp"));
  }
  form->scenarioFolder = "mini";
  form->loadIssueImages(issues);
  for (int i = 0; i < issues->getChildCount(); ++i) {
    const TXmlNode* picture = issues->getChild(i)->getChildByName("picture");
    ASSERT_NE(picture, nullptr) << i;
    EXPECT_EQ(picture->getText(), "issue" + std::to_string(i) + ".bmp");
  }
  EXPECT_EQ(form->issueImages->Count(), issues->getChildCount());
  EXPECT_TRUE(kzt_test::TakeReports().empty()) << "the pictures of those names were read";
}

// A missing issue picture keeps its slot with a blank: the platform screen
// shows every other issue's own picture in its row.
TEST_F(MainScreen, AMissingIssuePictureKeepsItsSlot) {
  Show("vantmark", false);
  // The platform screen's face, opened from its button.
  std::vector<TPoint> icons;  // where the rows' issue pictures are drawn
  const auto platformFace = [&] {
    TBitmap face;
    Application->ScriptModal([&](TForm& f) {
      auto& platform = dynamic_cast<TplatformForm&>(f);
      face.Assign(platform.backBuffer());
      icons.clear();
      for (const TControl* b : platform.issueButton) icons.push_back({b->Left, b->Top});
      f.ModalResult = 1;
    });
    click(form->platformButton);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
    return QImage(face.Image());
  };
  const QImage whole = platformFace();
  const int issues = data->getIssues()->getChildCount();
  // Slot 4 (row 0 of the platform: the first issue after the four
  // attributes) loses its picture.
  ASSERT_TRUE(DeleteFile("scenarios/vantmark/issue_images/issue4.bmp"));
  kzt_test::TakeReports();
  form->loadIssueImages(data->getIssues());
  EXPECT_EQ(kzt_test::TakeReports().size(), 1u) << "the missing file is reported";
  EXPECT_EQ(form->issueImages->Count(), issues);
  const QImage missing = platformFace();
  ASSERT_EQ(icons.size(), 18u);
  const auto icon = [&](const QImage& face, int row) {
    return face.copy(icons[static_cast<size_t>(row)].x, icons[static_cast<size_t>(row)].y, 32, 32);
  };
  EXPECT_NE(icon(missing, 0), icon(whole, 0)) << "row 0 shows a blank";
  for (int row = 1; row < 18; ++row) EXPECT_EQ(icon(missing, row), icon(whole, row)) << row;
}

// The help viewer the game opened ends with the main screen.
TEST_F(MainScreen, TheHelpViewerEndsWithTheMainScreen) {
  Show("vantmark", false);
  const std::string viewer = folder.Path() + "/viewer";
  WriteFileBytes(viewer, "#!/bin/sh\nexec sleep 30\n");
  ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);
  struct Restore {
    std::string viewer = helpLauncher.viewer;
    ~Restore() { helpLauncher.viewer = viewer; }
  } restore;
  helpLauncher.viewer = viewer;
  click(form->helpButton);
  const pid_t pid = helpLauncher.viewerPid();
  ASSERT_GT(pid, 0);
  form.reset();
  EXPECT_EQ(helpLauncher.viewerPid(), 0);
  const bool gone = kill(pid, 0) == -1;
  EXPECT_TRUE(gone) << "the viewer still runs";
  if (!gone) {
    kill(pid, SIGKILL);
    helpLauncher.endViewer();
  }
}

// --- the buttons wired to their commands ----------------------------------------

// The whole game as saved-state text, in one buffer rather than a string
// a line (tens of thousands of allocations under the address checker).
TLineBuffer gameText(const TGameXml& g) {
  TLineBuffer lines;
  g.saveState(lines);
  return lines;
}

// Empty when the texts agree; else the first line that differs (a diff of
// texts this long would swamp the report).
std::string firstDifference(const TLineBuffer& a, const TLineBuffer& b) {
  for (int i = 0; i < std::min(a.Count(), b.Count()); ++i)
    if (a.View(i) != b.View(i))
      return "line " + std::to_string(i) + ": \"" + std::string(a.View(i)) + "\" against \"" + std::string(b.View(i)) +
             "\"";
  if (a.Count() != b.Count()) return std::to_string(a.Count()) + " lines against " + std::to_string(b.Count());
  return {};
}

TEST_F(MainScreen, AViewingModeClickRebuildsTheMapInThatMode) {
  Show("vantmark", false);
  struct Case {
    TButton* button;
    int mode;
  };
  std::vector<QImage> shown;
  for (const Case& c : {Case{form->ballotViewingModeButton, 5}, Case{form->ballotViewingModeButton, 0},
                        Case{form->momentumViewingModeButton, 4}, Case{form->MainViewModeButton, 0}}) {
    ASSERT_FALSE(c.button->ShowHint);
    click(c.button);
    EXPECT_EQ(form->viewMode, c.mode);
    // The click lands on the map too, which is rebuilt at once in the new
    // mode: the same picture a later rebuild gives, and on the screen.
    shown.push_back(form->mapImage->Picture->Bitmap->Image().copy());
    const TImage* map = form->mapImage;
    EXPECT_EQ(pixel(map->Left + 250, map->Top + 190), map->Picture->Bitmap->Canvas->GetPixel(250, 190));
    if (c.mode == 5) SavePicture(*form->screenBitmap, "main_ballot_view.png");
    form->reselectRegion();
    EXPECT_TRUE(shown.back() == form->mapImage->Picture->Bitmap->Image()) << c.mode;
  }
  EXPECT_FALSE(shown[0] == shown[1]) << "the ballot view is drawn apart from the normal one";
}

TEST_F(MainScreen, PollPanelTargetingAndDelegateButtonsRunTheirCommands) {
  TGameXml& g = Show("ostria", true);
  ASSERT_EQ(form->pollMode, 1);
  BoxRecorder boxes;
  // The targeting arrows: a command point in, then out again.
  HQ& hq = *player().hq;
  hq.cpTotal = 5;
  hq.cpSpent = 0;
  const int cp = hq.GetTargetingCP();
  click(form->moreTargetingPointsButton);
  EXPECT_EQ(hq.GetTargetingCP(), cp + 1);
  EXPECT_EQ(form->targetingPointsLabel->Caption, targetingPointsText(hq));
  click(form->lessTargetingPointsButton);
  EXPECT_EQ(hq.GetTargetingCP(), cp);
  click(form->lessTargetingPointsButton);
  EXPECT_EQ(boxes.game, std::vector<std::string>{"Already using 0 CPs for targeting! [OK]"});

  // The delegates of the primaries, from the seats panel and the padlock.
  for (TButton* button : {form->evButton, form->LockedSeatsButton}) {
    std::string title;
    Application->ScriptModal([&](TForm& f) {
      auto& list = dynamic_cast<TloadForm&>(f);
      EXPECT_EQ(list.Owner(), form.get());
      title = list.title();
      f.ModalResult = 1;
    });
    click(button);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
    EXPECT_EQ(title, "Confirmed Delegates For " + form->selectedParty->name + " Primaries.");
  }

  // The poll mode button turns the panel to the general election.
  click(form->PollModeButton);
  EXPECT_EQ(form->pollMode, 0);
  EXPECT_EQ(form->partyNameLabel->Caption, "General Election");
  EXPECT_TRUE(form->LockedSeatsButton->ShowHint);
  click(form->evButton);
  EXPECT_EQ(Application->PendingModalSteps(), 0) << "no list outside the primaries";
  (void)g;
}

// Two of the Blue Alliance's contests held (Alderby, 24 delegates, and
// Brackmoor, 16, of the party's 156): each candidate's confirmed
// delegates are his sums over those two, largest first, ties in the order
// the number list's sort leaves them; the rest are still available.
TEST_F(MainScreen, TheDelegatesListSumsTheContestsAlreadyHeld) {
  TGameXml& g = Show("vantmark", true);
  TParty* party = player().leader->party;
  ASSERT_EQ(party->leaders.size(), 3u);
  TLeader* a = party->leaders[0];
  TLeader* b = party->leaders[1];
  TLeader* c = party->leaders[2];
  TPollData& poll = *player().primaryPoll;
  auto region = [&](const std::string& name) {
    for (int i = 0; i < g.getNumRegions(); ++i)
      if (g.getRegion(i)->description->name == name) return g.getRegion(i);
    return static_cast<TPoliticalUnit*>(nullptr);
  };
  struct Held {
    const char* region;
    int a, b, c;
  };
  for (const Held& h : {Held{"Alderby", 10, 9, 5}, Held{"Brackmoor", 2, 3, 11}}) {
    TPoliticalUnit* r = region(h.region);
    ASSERT_NE(r, nullptr) << h.region;
    TElectionEvent* contest = r->GetElectionEventForParty(party);
    ASSERT_EQ(poll.GetRegionSeats(r)->electionEvent, contest) << h.region;
    contest->held = true;
    TSeats* seats = poll.OwnRegionSeats(r);
    seats->SetSeats(h.a, a);
    seats->SetSeats(h.b, b);
    seats->SetSeats(h.c, c);
  }
  // The nation's estimate, shown beside each.
  TSeats* national = poll.OwnRegionSeats(g.nation.get());
  ASSERT_EQ(national->totalSeats, 156);
  national->SetSeats(70, a);
  national->SetSeats(50, b);
  national->SetSeats(36, c);

  std::vector<std::string> lines;
  std::string caption;
  Application->ScriptModal([&](TForm& f) {
    auto& list = dynamic_cast<TloadForm&>(f);
    for (int i = 0; i < list.listBox->Items->Count(); ++i) lines.push_back(list.listBox->Items->Get(i));
    caption = list.blurbLabel->Caption;
    f.ModalResult = 1;
  });
  click(form->evButton);
  ASSERT_EQ(Application->PendingModalSteps(), 0);
  // a 10 + 2 = 12, b 9 + 3 = 12, c 5 + 11 = 16: c first, then the tie of
  // b and a as the all-pairs exchange leaves it.
  EXPECT_EQ(lines, (std::vector<std::string>{c->lastName + " - 16 (Est.: 36)", b->lastName + " - 12 (Est.: 50)",
                                             a->lastName + " - 12 (Est.: 70)"}));
  // Majority 156 / 2 + 1; available 156 - 40.
  EXPECT_EQ(caption, "79 Delegates Needed For Majority. (Available: 116)");
}

TEST_F(MainScreen, TheOptionsMenuSavesAGameThatLoadsBackAsTheSameGame) {
  TGameXml& g = Show("vantmark", true);
  ForceDirectories(folder.Path() + "/options");
  // The player picks the third region on the map.
  ClickMap(*form, g.getRegion(2)->description->GetFillPosition(0));
  ASSERT_EQ(form->selectedRegion, 2);
  const std::string regionTitle = form->regionLabel->Caption;
  g.hotSeatIndex = 0;  // the first player's turn, as the first turn opens it
  const TLineBuffer saved = gameText(g);
  const std::string path = folder.Path() + "/savegames/mine.sav";

  BoxRecorder boxes;
  TDialogHook old = AnswerFileDialogs("save", path);
  ChooseInOptionsMenu(&ToptionsForm::saveGameButton);
  EXPECT_EQ(boxes.game, std::vector<std::string>{"Game saved. [OK]"});
  EXPECT_EQ(GetCurrentDir(), folder.Path()) << "the folder the dialog left is restored";
  ASSERT_TRUE(FileExists(path));

  // Play on, then load the save over the changed game.
  ClickMap(*form, g.getRegion(0)->description->GetFillPosition(0));
  ASSERT_EQ(form->selectedRegion, 0);
  player().hq->cpSpent += 1;
  ASSERT_NE(firstDifference(gameText(g), saved), "");
  AnswerFileDialogs("open", path);
  ChooseInOptionsMenu(&ToptionsForm::loadGameButton);
  ASSERT_NE(form->game.get(), &g) << ::testing::PrintToString(boxes.system);
  EXPECT_EQ(firstDifference(gameText(*form->game), saved), "");
  EXPECT_EQ(form->selectedRegion, 2) << "the region the game was saved on";
  EXPECT_EQ(form->regionLabel->Caption, regionTitle);
  SavePicture(*form->screenBitmap, "main_loaded_on_a_region.png");
  EXPECT_EQ(form->pollMode, 1);
  EXPECT_EQ(form->selectedParty, form->currentPlayer()->leader->party);
  EXPECT_EQ(form->partyList[form->selectedPartyIndex], form->selectedParty);
  EXPECT_EQ(form->LeaderNameLabel->Caption,
            form->currentPlayer()->leader->firstName + " " + form->currentPlayer()->leader->lastName);

  // A save that cannot be read leaves the game in play.
  TGameXml* running = form->game.get();
  WriteFileBytes(path, "1.7.3\r\nvantmark\r\n");
  ChooseInOptionsMenu(&ToptionsForm::loadGameButton);
  EXPECT_EQ(form->game.get(), running);
  ASSERT_EQ(boxes.system.size(), 1u);
  EXPECT_EQ(boxes.system[0].rfind("File Error: Unable to read from specified save game file.", 0), 0u);
  Application->SetDialogHook(old);
}

// An offer made on the offers screen, saved with the game, loaded back and
// taken back, all in one turn, gives back its 2 CPs and its PIP: every
// take-back refunds what the offer cost.
TEST_F(MainScreen, AnOfferSavedLoadedAndTakenBackInOneTurnGivesItsPointsBack) {
  TGameXml& g = Show("vantmark", true);
  ForceDirectories(folder.Path() + "/options");
  g.hotSeatIndex = 0;
  player().hq->cpTotal = 10;
  player().hq->cpSpent = 3;
  TLeader& me = *player().leader;
  const int ownPips = me.relations->GetPIPs(&me);
  ASSERT_GE(ownPips, 1);
  // The players button, the Offers button on the players screen, and on
  // the offers screen what `act` does; then both screens closed.
  const auto onOffersScreen = [&](const std::function<void(TOffersForm&)>& act) {
    bool reached = false;
    Application->ScriptModal([&](TForm& f) {
      auto& players = dynamic_cast<TplayersInfoForm&>(f);
      Application->ScriptModal([&](TForm& o) {
        reached = true;
        act(dynamic_cast<TOffersForm&>(o));
        screen_test::click(o, dynamic_cast<TOffersForm&>(o).doneImage);
      });
      ASSERT_FALSE(players.buttons[TPlayersInfoPresenter::kOffers]->ShowHint);
      screen_test::click(players, players.buttons[TPlayersInfoPresenter::kOffers]);
      screen_test::click(players, players.doneImage);
    });
    click(form->playersButton);
    EXPECT_TRUE(reached);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
  };
  BoxRecorder boxes;
  onOffersScreen([](TOffersForm& offers) {
    screen_test::click(offers, offers.PIPOfferImage);
    screen_test::click(offers, offers.OfferImage);
  });
  ASSERT_EQ(me.relations->offers.size(), 1u);
  EXPECT_EQ(player().hq->cpSpent, 5);
  EXPECT_EQ(me.relations->GetPIPs(&me), ownPips - 1);

  const std::string path = folder.Path() + "/savegames/offer.sav";
  const TDialogHook old = AnswerFileDialogs("save", path);
  ChooseInOptionsMenu(&ToptionsForm::saveGameButton);
  AnswerFileDialogs("open", path);
  ChooseInOptionsMenu(&ToptionsForm::loadGameButton);
  Application->SetDialogHook(old);
  ASSERT_NE(form->game.get(), &g) << ::testing::PrintToString(boxes.system);
  TLeader& loaded = *player().leader;
  ASSERT_EQ(loaded.relations->offers.size(), 1u);
  EXPECT_EQ(player().hq->cpSpent, 5);

  onOffersScreen([](TOffersForm& offers) {
    ASSERT_EQ(offers.offerLines().size(), 1u);
    offers.MouseDown(mbLeft, 0, TOffersForm::kListLeft + 10, TOffersForm::kListTop + 3);
    offers.MouseUp(mbLeft, 0, TOffersForm::kListLeft + 10, TOffersForm::kListTop + 3);
    ASSERT_EQ(offers.selectedLine(), 0);
    screen_test::click(offers, offers.RemoveImage);
  });
  EXPECT_TRUE(loaded.relations->offers.empty());
  EXPECT_EQ(player().hq->cpSpent, 3) << "the offer's 2 CPs back";
  EXPECT_EQ(loaded.relations->GetPIPs(&loaded), ownPips) << "and its PIP";
}

// The face the window shows is what the panels now say: composed afresh it
// comes out the same.
::testing::AssertionResult FaceIsCurrent(TmainForm& form) {
  const QImage shown = form.Face().copy();
  form.drawScreen();
  form.Repaint();
  if (shown == form.Face()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the face shows what it showed before the screen closed";
}

// The texts composed on the main screen's face while `act` runs.
std::vector<std::string> TextsComposedOn(TmainForm& form, const std::function<void()>& act) {
  std::vector<std::string> texts;
  const QImage* face = &form.screenBitmap->Image();
  const TDrawnTextWatch before = SetDrawnTextWatch([&](const TDrawnText& d) {
    if (d.target == face && !d.wipe && !d.picture) texts.push_back(d.text);
  });
  act();
  SetDrawnTextWatch(before);
  return texts;
}

// An offer made on the players screen: its 2 points show on the face as the
// screen closes, with no other screen and no move of the pointer between.
TEST_F(MainScreen, AnOfferMadeOnThePlayersScreenShowsItsPointsAsTheScreenCloses) {
  Show("vantmark", true);
  player().hq->cpTotal = 10;
  player().hq->cpSpent = 3;
  form->refreshHud();
  form->drawScreen();
  form->Repaint();
  ASSERT_EQ(form->cpLabel->Caption, "3/10 used");
  bool offered = false;
  Application->ScriptModal([&](TForm& f) {
    auto& players = dynamic_cast<TplayersInfoForm&>(f);
    Application->ScriptModal([&](TForm& o) {
      auto& offers = dynamic_cast<TOffersForm&>(o);
      screen_test::clickByEvents(o, offers.PIPOfferImage);
      screen_test::clickByEvents(o, offers.OfferImage);
      offered = player().leader->relations->offers.size() == 1;
      screen_test::clickByEvents(o, offers.doneImage);
    });
    screen_test::clickByEvents(players, players.buttons[TPlayersInfoPresenter::kOffers]);
    screen_test::clickByEvents(players, players.doneImage);
  });
  const std::vector<std::string> composed =
      TextsComposedOn(*form, [&] { screen_test::clickByEvents(*form, form->playersButton); });
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  ASSERT_TRUE(offered);
  EXPECT_EQ(player().hq->cpSpent, 5);
  EXPECT_EQ(form->cpLabel->Caption, "5/10 used");
  ASSERT_FALSE(composed.empty()) << "nothing composed as the screen closed";
  const auto last = std::find_if(composed.rbegin(), composed.rend(),
                                 [](const std::string& t) { return t.find("/10 used") != std::string::npos; });
  ASSERT_NE(last, composed.rend());
  EXPECT_EQ(*last, "5/10 used");
  EXPECT_TRUE(FaceIsCurrent(*form));
  SavePicture(*form->screenBitmap, "main_after_players_screen.png");
}

// Research started on its screen shows its work icon (with its figure) as
// the screen closes: the icon follows the research under way, and the face
// is composed again.
TEST_F(MainScreen, ResearchStartedOnItsScreenShowsItsIconAsTheScreenCloses) {
  Show("vantmark", true);
  ASSERT_FALSE(player().research->IsResearching());
  ASSERT_TRUE(form->researchHUDIconButton->ShowHint);
  player().hq->cpTotal = 30;
  player().hq->cpSpent = 0;
  Application->ScriptModal([&](TForm& f) {
    auto& screen = dynamic_cast<TresearchForm&>(f);
    // The chooser: the issue of row 8, then OK.
    Application->ScriptModal([](TForm& dialog) {
      auto& chooser = dynamic_cast<TselectFocusForm&>(dialog);
      screen_test::clickByEvents(chooser, chooser.issueShape[8]);
      screen_test::clickByEvents(chooser, chooser.okButton);
    });
    screen_test::clickByEvents(screen, screen.beginResearchButton);
    EXPECT_TRUE(player().research->IsResearching());
    screen_test::clickByEvents(screen, screen.doneImage);
  });
  const std::vector<std::string> composed =
      TextsComposedOn(*form, [&] { screen_test::clickByEvents(*form, form->researchButton); });
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  ASSERT_TRUE(player().research->IsResearching());
  EXPECT_EQ(player().research->GetCurrentSubject(), 8);
  EXPECT_FALSE(form->researchHUDIconButton->ShowHint);
  const std::string figure = std::to_string(player().research->GetCurrentProgress()) + "%";
  EXPECT_NE(std::find(composed.begin(), composed.end(), figure), composed.end())
      << "the research figure is not on the face: " << ::testing::PrintToString(composed);
  // The icon's own picture stands at its place on the face.
  TBitmap icon;
  form->buttonIconImageList->GetBitmap(8, &icon);
  const TControl* at = form->researchHUDIconButton;
  EXPECT_EQ(pixel(at->Left + 16, at->Top + 10), icon.Canvas->GetPixel(16, 10));
  EXPECT_TRUE(FaceIsCurrent(*form));
  SavePicture(*form->screenBitmap, "main_after_research_screen.png");
}

// Ostria's two westmost regions, their names near the map's west edge: a
// fall of the candidate's share in one and a rise in the other (and inland).
// Each change is drawn whole inside the map, its sign included.
TEST_F(MainScreen, PollChangesAtTheMapsWestEdgeAreDrawnWholeWithTheirSigns) {
  TGameXml& g = Show("ostria", false);
  form->showPercentageChanges = 1;
  TLeader* leader = player().leader.get();
  TPollData& poll = *player().generalPoll;
  std::vector<int> west(static_cast<size_t>(g.getNumRegions()));
  for (int r = 0; r < g.getNumRegions(); ++r) west[static_cast<size_t>(r)] = r;
  std::sort(west.begin(), west.end(), [&](int a, int b) {
    return g.getRegion(a)->description->abbreviation_position.x < g.getRegion(b)->description->abbreviation_position.x;
  });
  const int fall = west[0], rise = west[1], inland = west[west.size() / 2];
  auto change = [&](int r) {
    const TPoliticalUnit* region = g.getRegion(r);
    return poll.GetPercent(leader, region, VoteCategory::kTotal, -1) -
           poll.GetPreviousPercent(leader, region, VoteCategory::kTotal, -1);
  };
  for (int k = 0; k < 1000 && change(fall) > -12; ++k)
    poll.OwnPreviousRegionPercentages(g.getRegion(fall))->AddVotes(leader, 0, 100000);
  for (int r : {rise, inland})
    for (int k = 0; k < 1000 && change(r) < 12; ++k)
      poll.OwnRegionPercentages(g.getRegion(r))->AddVotes(leader, 0, 100000);
  ASSERT_LE(change(fall), -12);
  ASSERT_GE(change(rise), 12);

  const TImage* map = form->mapImage;
  std::vector<TDrawnText> changes;
  const TDrawnTextWatch before = SetDrawnTextWatch([&](const TDrawnText& d) {
    if (d.targetWidth == map->Width && d.targetHeight == map->Height && !d.text.empty() &&
        (d.text[0] == '+' || d.text.rfind("\xE2\x88\x92", 0) == 0))
      changes.push_back(d);
  });
  form->refreshMap();
  SetDrawnTextWatch(before);
  SavePicture(*form->screenBitmap, "main_ostria_west_poll_changes.png");
  TBitmap edge;
  edge.SetSize(140, map->Height);
  edge.Canvas->CopyRect(TRect(0, 0, 140, map->Height), map->Picture->Bitmap->Canvas, TRect(0, 0, 140, map->Height));
  SavePicture(edge, "map_ostria_west_edge.png");

  // The changes drawn at a region's name: the text in white and its black
  // outline a pixel around it, beside the name, under or over it.
  auto near = [&](int r) {
    const TPoint label = g.getRegion(r)->description->abbreviation_position;
    std::vector<TDrawnText> out;
    for (const TDrawnText& d : changes)
      if (std::abs(d.cell.Top - label.y) <= 20 && std::abs(d.cell.Left - label.x) <= 60) out.push_back(d);
    return out;
  };
  for (const auto& [r, sign] : {std::pair{fall, std::string("\xE2\x88\x92")}, std::pair{rise, std::string("+")},
                                std::pair{inland, std::string("+")}}) {
    const std::vector<TDrawnText> drawn = near(r);
    ASSERT_EQ(drawn.size(), 5u) << g.getRegion(r)->description->name;
    for (const TDrawnText& d : drawn) {
      EXPECT_EQ(d.text.substr(0, sign.size()), sign);
      EXPECT_GE(d.text.size(), 3u) << d.text;
      EXPECT_GE(d.cell.Left, 0) << d.text << " of " << g.getRegion(r)->description->name;
      EXPECT_LE(d.cell.Right, map->Width) << d.text;
      EXPECT_FALSE(d.clipped && d.clip.Left > d.cell.Left) << d.text;
    }
  }
}

// The current candidate's share in region r of his general-election poll
// moves by `points` since the poll before, against player 1's candidate (a
// fall a tenth more, as falls round toward nothing).
void SetPollChange(TGameXml& g, int r, int points) {
  ::SetPollChange(*g.currentPlayer->generalPoll, g.getRegion(r), g.currentPlayer->leader.get(),
                g.getPlayer(1)->leader.get(), points);
}

// How many pixels of `ink` lie outside the region's areas (its seeds'
// areas filled on a copy of the clean map).
int PixelsOutsideRegion(const TBitmap& clean, const TPoliticalUnit& region, const TRect& ink) {
  TBitmap area;
  area.Assign(&clean);
  area.Canvas->Brush->Style = bsSolid;
  area.Canvas->Brush->Color = RGB(255, 0, 0);
  for (const TPoint& seed : region.description->fill_positions) area.Canvas->FloodFill(seed.x, seed.y, clBlack, fsBorder);
  int outside = 0;
  for (int y = ink.Top; y < ink.Bottom; ++y)
    for (int x = ink.Left; x < ink.Right; ++x)
      if (area.Canvas->GetPixel(x, y) != RGB(255, 0, 0)) ++outside;
  return outside;
}

// Ostria's third row runs under the targeting buttons and their line, and
// GO, JA and VE have inner border lines beside their names; AM stands at the
// west edge under the "?" button with a border under it and BR's name east
// of it. The main screen drawn as a person sees it, with poll changes there
// (and, in the last two rounds, in every region, one region selected): each
// change is drawn whole with its sign, on the map's land, with a clear pixel
// between its ink and any border line, any other text, any flag or pole,
// the selection disc and anything the screen draws over the map.
TEST_F(MainScreen, PollChangesStandClearOfTheControlsOverTheMapAndOfBorderLines) {
  TGameXml& g = Show("ostria", false);
  form->showPercentageChanges = 1;
  const TImage* mapImage = form->mapImage;
  TBitmap clean;
  clean.Assign(&form->mapView->mapBitmap);
  ASSERT_EQ(clean.Width, mapImage->Width);
  for (const TControl* c : {static_cast<const TControl*>(form->lessTargetingPointsButton),
                            static_cast<const TControl*>(form->moreTargetingPointsButton),
                            static_cast<const TControl*>(form->targetingPointsLabel)})
    ASSERT_FALSE(c->ShowHint) << "the targeting controls are shown over the map";
  auto region = [&](const std::string& abbreviation) {
    for (int r = 0; r < g.getNumRegions(); ++r)
      if (g.getRegion(r)->description->abbreviation == abbreviation) return r;
    ADD_FAILURE() << abbreviation;
    return 0;
  };
  auto setChange = [&](int r, int points) { SetPollChange(g, r, points); };
  const std::string minus = "\xE2\x88\x92";
  auto text = [&](int points) { return points > 0 ? "+" + std::to_string(points) : minus + std::to_string(-points); };
  const std::vector<std::string> named = {"UL", "WE", "YE", "GO", "JA", "VE"};
  const std::vector<std::string> roomy = {"WE", "YE", "GO", "JA", "VE"};
  struct Round {
    const char* name;
    std::vector<int> changes;  // of the named regions
    int everywhere;            // in every other region
    std::string selected;      // empty: the whole country
  };
  const int nation = g.getNumRegions();
  for (const Round& round : {Round{"a", {2, -2, 2, -1, -2, -3}, 0, ""}, Round{"b", {-2, 12, -12, 1, -4, -4}, 0, "GO"},
                             Round{"c", {-2, 2, -2, -1, -2, -2}, -3, "VE"}, Round{"d", {1, 1, 1, 1, 1, 1}, 1, "LU"}}) {
    SCOPED_TRACE(std::string("round ") + round.name);
    // What the layers under the names drew there (flags and their poles,
    // the selection disc): the map without changes, less the same with a
    // viewing-mode button hovered (no flags) and no region selected.
    form->showPercentageChanges = 0;
    form->selectedRegion = nation;
    const std::string help = form->helpLabel->Caption;
    form->helpLabel->Caption = form->fsViewingModeButton->Hint;
    form->refreshMap();
    TBitmap bare;
    bare.Assign(mapImage->Picture->Bitmap);
    form->helpLabel->Caption = help;
    if (round.selected.empty()) {
      form->selectedRegion = nation;
      form->refreshMap();
    } else {
      ClickMap(*form, g.getRegion(region(round.selected))->description->GetFillPosition(0));
      ASSERT_EQ(form->selectedRegion, region(round.selected));
    }
    TBitmap marked;
    marked.Assign(mapImage->Picture->Bitmap);
    form->showPercentageChanges = 1;
    std::map<int, std::string> expected;
    for (int r = 0; r < g.getNumRegions(); ++r) {
      setChange(r, round.everywhere);
      if (round.everywhere != 0) expected[r] = text(round.everywhere);
    }
    for (size_t i = 0; i < named.size(); ++i) {
      setChange(region(named[i]), round.changes[i]);
      expected[region(named[i])] = text(round.changes[i]);
    }
    // Every text drawn on the map: the outline's four draws, then the text.
    std::vector<TDrawnText> drawn;
    const TDrawnTextWatch before = SetDrawnTextWatch([&](const TDrawnText& d) {
      if (!d.picture && !d.wipe && d.targetWidth == mapImage->Width && d.targetHeight == mapImage->Height)
        drawn.push_back(d);
    });
    form->refreshMap();
    SetDrawnTextWatch(before);
    SavePicture(*form->screenBitmap, std::string("main_ostria_changes_clear_") + round.name + ".png");
    const TBitmap& map = *mapImage->Picture->Bitmap;
    struct Ink {
      std::string text;
      TRect ink;
    };
    std::vector<Ink> inks;
    for (size_t i = 0; i + 4 < drawn.size(); i += 5) {
      TRect ink = drawn[i + 4].cell;
      for (size_t k = 0; k < 4; ++k) {
        ink.Left = std::min(ink.Left, drawn[i + k].cell.Left);
        ink.Top = std::min(ink.Top, drawn[i + k].cell.Top);
        ink.Right = std::max(ink.Right, drawn[i + k].cell.Right);
        ink.Bottom = std::max(ink.Bottom, drawn[i + k].cell.Bottom);
        ASSERT_EQ(drawn[i + k].text, drawn[i + 4].text);
      }
      inks.push_back({drawn[i + 4].text, ink});
    }
    // Names and changes alternate in region order, a change after its name.
    std::map<int, size_t> changeOf, nameOf;
    int r = -1;
    for (size_t i = 0; i < inks.size(); ++i) {
      if (r + 1 < g.getNumRegions() && inks[i].text == g.getRegion(r + 1)->description->abbreviation) {
        nameOf[++r] = i;
        continue;
      }
      ASSERT_GE(r, 0);
      changeOf[r] = i;
    }
    ASSERT_EQ(changeOf.size(), expected.size());
    for (const auto& [region, want] : expected) {
      const std::string what = g.getRegion(region)->description->abbreviation;
      ASSERT_TRUE(changeOf.count(region)) << what;
      const Ink& change = inks[changeOf[region]];
      EXPECT_EQ(change.text, want) << what;
      const TRect ring{change.ink.Left - 1, change.ink.Top - 1, change.ink.Right + 1, change.ink.Bottom + 1};
      ASSERT_GE(ring.Left, 0) << what;
      ASSERT_GE(ring.Top, 0) << what;
      ASSERT_LE(ring.Right, map.Width) << what;
      ASSERT_LE(ring.Bottom, map.Height) << what;
      int covered = 0, border = 0, sea = 0, marks = 0;
      for (int y = ring.Top; y < ring.Bottom; ++y)
        for (int x = ring.Left; x < ring.Right; ++x) {
          // What the screen shows there is the map's own pixel.
          if (pixel(mapImage->Left + x, mapImage->Top + y) != map.Canvas->GetPixel(x, y)) ++covered;
          if (clean.Canvas->GetPixel(x, y) == clBlack) ++border;
          // The sea keeps the picture's colour at its corner.
          if (map.Canvas->GetPixel(x, y) == clean.Canvas->GetPixel(0, 0)) ++sea;
          if (marked.Canvas->GetPixel(x, y) != bare.Canvas->GetPixel(x, y)) ++marks;
        }
      EXPECT_EQ(covered, 0) << what << ": pixels of the screen over the change or next to it";
      // Where the region has room, a clear pixel from its lines; AM (its
      // room the "?" button's and its own name's) and UL (its flag's and the
      // targeting button's) have none, and keep a smaller gap.
      if (std::find(roomy.begin(), roomy.end(), what) != roomy.end()) {
        EXPECT_EQ(border, 0) << what << ": border pixels on the change or next to it";
      }
      EXPECT_EQ(sea, 0) << what << ": off the map";
      EXPECT_EQ(marks, 0) << what << ": a flag, a pole or the selection disc on the change or next to it";
      for (size_t i = 0; i < inks.size(); ++i) {
        const TRect& o = inks[i].ink;
        const bool touches =
            o.Left <= change.ink.Right && change.ink.Left <= o.Right && o.Top <= change.ink.Bottom && change.ink.Top <= o.Bottom;
        if (i != changeOf[region] && touches) ADD_FAILURE() << what << "'s change touches " << inks[i].text;
      }
      // Read as its region's: nearer its name than any other, or inside
      // the region (its seeds' areas filled on a clean copy).
      const auto gap = [&](const TRect& a, const TRect& b) {
        return std::max({b.Left - a.Right, a.Left - b.Right, b.Top - a.Bottom, a.Top - b.Bottom});
      };
      bool nearest = true;
      for (const auto& [other, at] : nameOf)
        if (other != region && gap(change.ink, inks[at].ink) <= gap(change.ink, inks[nameOf[region]].ink)) nearest = false;
      if (!nearest) {
        EXPECT_EQ(PixelsOutsideRegion(clean, *g.getRegion(region), change.ink), 0)
            << what << "'s change stands nearer another name, outside its region";
      }
    }
    // The places at 1:1, for a person to read.
    std::vector<std::string> shown = named;
    shown.insert(shown.end(), {"AM", "BR"});
    for (const std::string& name : shown) {
      const TPoint at = g.getRegion(region(name))->description->abbreviation_position;
      TBitmap crop;
      crop.SetSize(110, 60);
      const int left = std::max(0, mapImage->Left + at.x - 45), top = mapImage->Top + at.y - 22;
      crop.Canvas->CopyRect(TRect(0, 0, 110, 60), form->screenBitmap->Canvas, TRect(left, top, left + 110, top + 60));
      SavePicture(crop, "main_ostria_change_" + std::string(round.name) + "_" + name + ".png");
    }
  }
}

// The region whose areas hold each pixel of the clean map, -1 for none: the
// regions' seeds' areas filled, each in a colour of its own, on a copy that
// keeps only the border lines.
std::vector<int> RegionOfEachPixel(const TBitmap& clean, TGameXml& g) {
  TBitmap areas;
  areas.SetSize(clean.Width, clean.Height);
  for (int y = 0; y < clean.Height; ++y)
    for (int x = 0; x < clean.Width; ++x)
      areas.Canvas->SetPixel(x, y, clean.Canvas->GetPixel(x, y) == clBlack ? clBlack : clWhite);
  areas.Canvas->Brush->Style = bsSolid;
  for (int r = 0; r < g.getNumRegions(); ++r) {
    areas.Canvas->Brush->Color = RGB(1 + r, 0, 0);
    for (const TPoint& seed : g.getRegion(r)->description->fill_positions)
      if (seed.x >= 0) areas.Canvas->FloodFill(seed.x, seed.y, clBlack, fsBorder);
  }
  std::vector<int> out(static_cast<size_t>(clean.Width) * static_cast<size_t>(clean.Height), -1);
  for (int y = 0; y < clean.Height; ++y)
    for (int x = 0; x < clean.Width; ++x) {
      const TColor c = areas.Canvas->GetPixel(x, y);
      if (c != clBlack && c != clWhite) out[static_cast<size_t>(y * clean.Width + x)] = GetRValue(c) - 1;
    }
  return out;
}

// Regions whose change may touch what the map draws under the names where
// the region has no room clear of it.
struct TCrowded {
  std::set<std::string> flags;  // a flag or a pole
  std::set<std::string> disc;   // the selection disc on their own name
};

// The map as the person sees it after clicking `selected` (a press and a
// release at its first seed), with its poll changes, written to `picture`
// (none when empty): each change drawn stands whole in the map, touches no
// other text, lies under nothing the screen draws over the map, and is read
// as its region's (inside the region, or nearer its name than any other and
// on no pixel of another region's land); it touches no flag or pole and not
// the selection disc, but as `crowded` allows. Answers how many changes it
// checked; `changed`, when given, which regions'.
int CheckedPollChanges(TmainForm& form, int selected, const std::string& picture, std::set<int>* changed = nullptr,
                       const TCrowded& crowded = {}) {
  TGameXml& g = *form.game;
  const TImage* mapImage = form.mapImage;
  TBitmap clean;
  clean.Assign(&form.mapView->mapBitmap);
  const TPoint seed = g.getRegion(selected)->description->GetFillPosition(0);
  // What the layers under the names drew: the map without changes with a
  // viewing-mode button hovered (no flags), with the flags, then with the
  // flags and the disc.
  const int shown = form.showPercentageChanges;
  const std::string help = form.helpLabel->Caption;
  form.showPercentageChanges = 0;
  form.selectedRegion = g.getNumRegions();
  form.helpLabel->Caption = form.fsViewingModeButton->Hint;
  form.refreshMap();
  TBitmap bare, flagged, marked;
  bare.Assign(mapImage->Picture->Bitmap);
  form.helpLabel->Caption = help;
  form.refreshMap();
  flagged.Assign(mapImage->Picture->Bitmap);
  ClickMap(form, seed);
  EXPECT_EQ(form.selectedRegion, selected) << "the click at the region's first seed selects it";
  marked.Assign(mapImage->Picture->Bitmap);
  int disc = 0;
  for (int y = 0; y < marked.Height; ++y)
    for (int x = 0; x < marked.Width; ++x)
      if (marked.Canvas->GetPixel(x, y) == RGB(0, 0, 255)) ++disc;
  EXPECT_GT(disc, 200) << "the selection disc is drawn";
  form.showPercentageChanges = shown;
  std::vector<TDrawnText> drawn;
  const TDrawnTextWatch before = SetDrawnTextWatch([&](const TDrawnText& d) {
    if (!d.picture && !d.wipe && d.targetWidth == mapImage->Width && d.targetHeight == mapImage->Height)
      drawn.push_back(d);
  });
  ClickMap(form, seed);
  SetDrawnTextWatch(before);
  if (!picture.empty()) SavePicture(*form.screenBitmap, picture);
  // Inks of the names and changes in drawing order: a name (its strategy
  // mark too), then its region's change if any.
  std::vector<std::pair<TRect, int>> names, changes;  // ink, region
  int r = -1;
  for (size_t i = 0; i + 4 < drawn.size(); i += 5) {
    TRect ink = drawn[i + 4].cell;
    for (size_t k = 0; k < 4; ++k)
      ink = TRect{std::min(ink.Left, drawn[i + k].cell.Left), std::min(ink.Top, drawn[i + k].cell.Top),
                  std::max(ink.Right, drawn[i + k].cell.Right), std::max(ink.Bottom, drawn[i + k].cell.Bottom)};
    const std::string& text = drawn[i + 4].text;
    const bool change = text[0] == '+' || text.rfind("\xE2\x88\x92", 0) == 0;
    if (change) {
      changes.push_back({ink, r});
      if (changed) changed->insert(r);
    } else {
      names.push_back({ink, ++r});
      EXPECT_NE(text.find(g.getRegion(r)->description->abbreviation), std::string::npos) << text;
    }
  }
  const auto touching = [](const TRect& a, const TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
  };
  const auto gap = [](const TRect& a, const TRect& b) {
    return std::max({b.Left - a.Right, a.Left - b.Right, b.Top - a.Bottom, a.Top - b.Bottom});
  };
  std::vector<int> regionOf;
  const TBitmap& map = *mapImage->Picture->Bitmap;
  for (const auto& [ink, region] : changes) {
    const std::string what = g.getRegion(region)->description->abbreviation;
    const TRect ring{ink.Left - 1, ink.Top - 1, ink.Right + 1, ink.Bottom + 1};
    EXPECT_TRUE(ring.Left >= 0 && ring.Top >= 0 && ring.Right <= map.Width && ring.Bottom <= map.Height) << what;
    int covered = 0, flags = 0, onDisc = 0;
    for (int y = std::max(0, ring.Top); y < std::min<int>(map.Height, ring.Bottom); ++y)
      for (int x = std::max(0, ring.Left); x < std::min<int>(map.Width, ring.Right); ++x) {
        if (form.screenBitmap->Canvas->GetPixel(mapImage->Left + x, mapImage->Top + y) != map.Canvas->GetPixel(x, y))
          ++covered;
        if (flagged.Canvas->GetPixel(x, y) != bare.Canvas->GetPixel(x, y)) ++flags;
        if (marked.Canvas->GetPixel(x, y) != flagged.Canvas->GetPixel(x, y)) ++onDisc;
      }
    EXPECT_EQ(covered, 0) << what << ": under something the screen draws over the map";
    if (!crowded.flags.count(what)) {
      EXPECT_EQ(flags, 0) << what << ": on or beside a flag or a pole";
    }
    if (!crowded.disc.count(what) || region != selected) {
      EXPECT_EQ(onDisc, 0) << what << ": on or beside the selection disc";
    }
    for (const auto& [other, of] : names)
      if (touching(ink, other)) ADD_FAILURE() << what << "'s change touches the name of " << of;
    for (const auto& [other, of] : changes)
      if (&other != &ink && touching(ink, other)) ADD_FAILURE() << what << "'s change touches that of " << of;
    if (PixelsOutsideRegion(clean, *g.getRegion(region), ink) == 0) continue;
    bool nearest = true;
    for (const auto& [other, of] : names)
      if (of != region && gap(ink, other) <= gap(ink, names[static_cast<size_t>(region)].first)) nearest = false;
    EXPECT_TRUE(nearest) << what << "'s change stands nearer another name, outside its region";
    if (regionOf.empty()) regionOf = RegionOfEachPixel(clean, g);
    int others = 0;
    for (int y = std::max(0, ink.Top); y < std::min<int>(clean.Height, ink.Bottom); ++y)
      for (int x = std::max(0, ink.Left); x < std::min<int>(clean.Width, ink.Right); ++x) {
        const int of = regionOf[static_cast<size_t>(y * clean.Width + x)];
        if (of >= 0 && of != region) ++others;
      }
    EXPECT_EQ(others, 0) << what << "'s change stands on another region's land";
  }
  return static_cast<int>(changes.size());
}

// Ostria played on with "Show +- On Map", the candidate's home region
// selected: five weekly polls of his party's primaries, then five of a
// general election; every change of every week checked and its screen
// written.
TEST_F(MainScreen, PollChangesOfPlayedTurnsStandClearAndReadAsTheirRegions) {
  for (const bool primaries : {true, false}) {
    SCOPED_TRACE(primaries ? "primaries" : "general election");
    // The weeks' draws are the test's own, whatever ran before it.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(primaries ? 23 : 29));
    TGameXml& g = Show("ostria", primaries);
    form->showPercentageChanges = 1;
    if (primaries) {
      form->pollMode = 1;
      form->selectedParty = player().leader->party;
    }
    int checked = 0;
    for (int turn = 0; turn < 5; ++turn) {
      SCOPED_TRACE("turn " + std::to_string(turn));
      // The home region is AM, whose room the "?" button and the disc take.
      checked += CheckedPollChanges(*form, player().leader->location,
                                    std::string("main_ostria_walk_") + (primaries ? "primaries_" : "general_") +
                                        std::to_string(turn) + ".png",
                                    nullptr, TCrowded{{}, {"AM"}});
      // A week of days: the next weekly poll.
      for (int day = 0; day < 7; ++day) g.processTurn();
    }
    EXPECT_GT(checked, 0) << "changes shown";
  }
}

// Ostria's regions clicked in turn with "Show +- On Map": the clicked
// region's change alone (one, two and three characters), then a change in
// every region. The disc takes the place left of the clicked name; the
// change moves, and stays clear and read as its region's: WE's and BA's
// nearest places clear of the disc lie in GR's and KI's land, nearer their
// own names than any other. The regions whose names stand by the targeting
// controls (UL, VE, ZA) or under KE's flag at the west edge have no room
// clear of their flags for every change; AM's, under the "?" button, none
// clear of its disc: there the change touches them rather than hide under
// a control or stand in a neighbour's land.
TEST_F(MainScreen, TheClickedRegionsPollChangeStaysItsOwnBesideTheDisc) {
  TScopedRandom seeded(std::make_unique<TSeededRandom>(31));
  TGameXml& g = Show("ostria", false);
  form->showPercentageChanges = 1;
  const int count = g.getNumRegions();
  std::vector<std::string> names;
  for (int r = 0; r < count; ++r) names.push_back(g.getRegion(r)->description->abbreviation);
  for (const std::string row : {"WE", "BA"})
    ASSERT_NE(std::find(names.begin(), names.end(), row), names.end()) << row;
  const int mixed[] = {3, -2, 16, -12, 1};
  const TCrowded crowded{{"KE", "UL", "VE", "ZA"}, {"AM"}};
  for (const int alone : {3, -2, 16, 0}) {
    for (int selected = 0; selected < count; ++selected) {
      const std::string row = (alone != 0 ? std::to_string(alone) + "_alone" : std::string("everywhere")) + "_" +
                              names[static_cast<size_t>(selected)];
      SCOPED_TRACE(row);
      std::set<int> expected, drawn;
      for (int r = 0; r < count; ++r) {
        const int points = alone != 0 ? (r == selected ? alone : 0) : mixed[(r + selected) % 5];
        SetPollChange(g, r, points);
        if (points != 0) expected.insert(r);
      }
      const bool written = names[static_cast<size_t>(selected)] == "WE" || names[static_cast<size_t>(selected)] == "BA";
      CheckedPollChanges(*form, selected, written ? "main_ostria_clicked_" + row + ".png" : "", &drawn, crowded);
      EXPECT_EQ(drawn, expected);
    }
  }
}

TEST_F(MainScreen, TheOptionsMenuAppliesItsBoxesAndItsQuitEndsTheGameUnasked) {
  Show("vantmark", false);
  ForceDirectories(folder.Path() + "/options");
  Application->ScriptModal([](TForm& f) {
    auto& menu = dynamic_cast<ToptionsForm&>(f);
    menu.soundCheckBox->Checked = false;
    menu.AutoSaveCheckBox->Checked = true;
    menu.doneImageClick(&menu);
  });
  form->soundOn = 1;
  form->autosave = false;
  click(form->optionsButton);
  EXPECT_EQ(form->soundOn, 0);
  EXPECT_TRUE(form->autosave);
  EXPECT_FALSE(formKit.soundOn) << "the other screens hear it too";
  EXPECT_EQ(ReadFileBytes(folder.Path() + "/options/options.kzt"), "// sound\r\n0\r\n1\r\n0\r\n0\r\n1\r\n");

  // Quit: the game goes first, so closing asks nothing more.
  BoxRecorder boxes;
  Application->ScriptModal([](TForm& f) { f.ModalResult = TOptionsPresenter::Quit; });
  click(form->optionsButton);
  EXPECT_EQ(form->game, nullptr);
  EXPECT_TRUE(boxes.game.empty());
  EXPECT_EQ(Application->PendingModalSteps(), 0);
}

// In the running mate's view every running mate's flag stands on the map at
// his region; a game saved and loaded again shows them as before.
TEST_F(MainScreen, TheRunningMatesFlagsStandOnTheMapOfALoadedGame) {
  Show("vantmark", false);
  ForceDirectories(folder.Path() + "/options");
  // The colour inside each flag (at its region's first seed + (1, 1), filled
  // from 8, 8 within).
  const auto flags = [&] {
    std::vector<std::string> seen;
    TGameXml& game = *form->game;
    for (int p = 0; p < game.getNumPlayers(); ++p) {
      const TPlayer* player = game.getPlayer(p);
      if (!player->viceLeader) continue;
      const TPoint seed = game.getRegion(player->viceLeader->location)->description->GetFillPosition(0);
      const TColor inside = form->mapImage->Picture->Bitmap->Canvas->GetPixel(seed.x + 9, seed.y + 9);
      seen.push_back(player->viceLeader->lastName + (inside == player->GetColour() ? " flag" : " no flag"));
    }
    return seen;
  };
  click(form->ViceLeaderActivityButton);
  ASSERT_TRUE(form->activityPanel);
  const std::vector<std::string> before = flags();
  ASSERT_GE(before.size(), 2u);
  // Two mates in one region: the later flag covers the earlier.
  EXPECT_GE(std::count_if(before.begin(), before.end(), [](const std::string& m) { return !m.ends_with("no flag"); }),
            2)
      << ::testing::PrintToString(before);
  click(form->ViceLeaderActivityButton);
  ASSERT_FALSE(form->activityPanel);

  const std::string path = folder.Path() + "/savegames/mates.sav";
  TDialogHook old = Application->SetDialogHook([&](const TDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  });
  BoxRecorder boxes;
  for (TButton* ToptionsForm::*button : {&ToptionsForm::saveGameButton, &ToptionsForm::loadGameButton}) {
    Application->ScriptModal([button](TForm& f) {
      auto& menu = dynamic_cast<ToptionsForm&>(f);
      f.MouseDown(mbLeft, 0, (menu.*button)->Left + 5, (menu.*button)->Top + 5);
      f.MouseUp(mbLeft, 0, (menu.*button)->Left + 5, (menu.*button)->Top + 5);
    });
    click(form->optionsButton);
  }
  Application->SetDialogHook(old);
  ASSERT_TRUE(FileExists(path));
  click(form->ViceLeaderActivityButton);
  ASSERT_TRUE(form->activityPanel);
  EXPECT_EQ(flags(), before);
  SavePicture(*form->screenBitmap, "main_loaded_running_mates.png");
  click(form->ViceLeaderActivityButton);
}

// The activity button opens the panel in the upper right, without
// modality; a second click closes it.
TEST_F(MainScreen, ActivityButtonsOpenAndCloseTheSchedulePanel) {
  Show("vantmark", true);
  click(form->LeaderActivityButton);
  ASSERT_TRUE(form->activityPanel);
  const TActivtyForm& panel = *form->activityPanel;
  EXPECT_TRUE(panel.Visible);
  EXPECT_EQ(panel.Parent, form.get());
  EXPECT_EQ(panel.Left, form->upperRightLeft_TSh->Left);
  EXPECT_EQ(panel.Top, form->upperRightTop_TSh->Top);
  EXPECT_EQ(panel.Width, form->upperRightRight_TSh->Left + form->upperRightRight_TSh->Width + 1 - panel.Left);
  EXPECT_EQ(panel.Top + panel.Height, form->applicationFooterShape->Top - 4);
  EXPECT_TRUE(form->activityForLeader);
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  const size_t offered = panel.availableButtons.size();

  click(form->LeaderActivityButton);
  EXPECT_FALSE(form->activityPanel);

  // A candidate living on the party's grant is offered no fundraiser.
  int fundraisers = 0;
  for (int i = 0; i < form->game->getNumLeaderActivities(); ++i)
    fundraisers += form->game->getLeaderActivity(i)->kind == akFundraiser;
  ASSERT_GT(fundraisers, 0);
  form->game->currentPlayer->leader->raisesOwnFunds = false;
  click(form->LeaderActivityButton);
  ASSERT_TRUE(form->activityPanel);
  EXPECT_EQ(form->activityPanel->availableButtons.size(), offered - static_cast<size_t>(fundraisers));
  form->freeGame();
  EXPECT_FALSE(form->activityPanel) << "the panel goes with the game it points into";
}

TEST_F(MainScreen, HelpAndTheInformationScreensOpenFromTheirButtons) {
  Show("vantmark", true);
  // A viewer that writes down its arguments: the help button asks for the
  // main screen's page.
  const std::string viewer = folder.Path() + "/viewer";
  WriteFileBytes(viewer, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
  ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);
  const std::string ours = helpLauncher.viewer;
  helpLauncher.viewer = viewer;
  click(form->helpButton);
  for (int i = 0; i < 6000 && !FileExists(viewer + ".out"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  helpLauncher.viewer = ours;
  EXPECT_EQ(FileExists(viewer + ".out") ? ReadFileBytes(viewer + ".out") : "(no viewer)",
            "-mapid\n400\nhelp/index.html\n");

  // Each screen is owned by the main screen and known by its global
  // pointer while open, and gone after.
  struct Case {
    TButton* button;
    std::function<bool(TForm&)> isScreen;
    std::function<TForm*()> global;  // null: the screen has none
  };
  const std::vector<Case> cases = {
      {form->themeButton, [](TForm& f) { return dynamic_cast<TthemeForm*>(&f) != nullptr; },
       [] { return static_cast<TForm*>(themeForm); }},
      {form->graphsButton, [](TForm& f) { return dynamic_cast<TgraphsForm*>(&f) != nullptr; },
       [] { return static_cast<TForm*>(graphsForm); }},
      {form->PredictionToolButton, [](TForm& f) { return dynamic_cast<TPredictionForm*>(&f) != nullptr; }, {}},
      {form->playersButton, [](TForm& f) { return dynamic_cast<TplayersInfoForm*>(&f) != nullptr; }, {}},
      {form->pollingButton, [](TForm& f) { return dynamic_cast<TpollForm*>(&f) != nullptr; }, {}},
      {form->recapButton, [](TForm& f) { return dynamic_cast<TturnSummaryForm*>(&f) != nullptr; }, {}},
      {form->crusadersButton, [](TForm& f) { return dynamic_cast<TcrusaderForm*>(&f) != nullptr; }, {}},
      {form->endorsersButton, [](TForm& f) { return dynamic_cast<TendorsersForm*>(&f) != nullptr; }, {}},
      {form->researchButton, [](TForm& f) { return dynamic_cast<TresearchForm*>(&f) != nullptr; }, {}},
      {form->platformButton, [](TForm& f) { return dynamic_cast<TplatformForm*>(&f) != nullptr; }, {}},
      {form->regionalMomentumButton, [](TForm& f) { return dynamic_cast<TregionalIssuesForm*>(&f) != nullptr; }, {}},
      {form->strategyButton, [](TForm& f) { return dynamic_cast<TElectoralStrategyForm*>(&f) != nullptr; }, {}},
      {form->spinButton, [](TForm& f) { return dynamic_cast<TspinMeistersForm*>(&f) != nullptr; }, {}},
      {form->adsButton, [](TForm& f) { return dynamic_cast<TadvertisingForm*>(&f) != nullptr; }, {}},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.button->ShowHint) << c.button->Hint;
    bool shown = false;
    Application->ScriptModal([&](TForm& f) {
      shown = c.isScreen(f);
      EXPECT_EQ(f.Owner(), form.get());
      if (c.global) {
        EXPECT_EQ(c.global(), &f);
      }
      f.ModalResult = 2;
    });
    click(c.button);
    EXPECT_TRUE(shown) << c.button->Hint;
    EXPECT_EQ(Application->PendingModalSteps(), 0);
    if (c.global) {
      EXPECT_EQ(c.global(), nullptr);
    }
  }
}

// Each bundled scenario painted in the primaries and in the general
// election, for a person to look at.
class MainScreenPictures : public MainScreen, public ::testing::WithParamInterface<std::string> {};

TEST_P(MainScreenPictures, PaintsTheWholeFace) {
  for (bool primaries : {true, false}) {
    Show(GetParam(), primaries);
    EXPECT_TRUE(kzt_test::TakeReports().empty()) << "every picture read";
    const TBitmap& face = *form->screenBitmap;
    SavePicture(face, "main_" + GetParam() + (primaries ? "_primaries" : "_general") + ".png");
    // The map (clear of the buttons over it), the done button's picture and
    // the region picture are drawn.
    const TImage* map = form->mapImage;
    for (int y = 40; y < 340; y += 37)
      EXPECT_EQ(pixel(map->Left + 300, map->Top + y), map->Picture->Bitmap->Canvas->GetPixel(300, y)) << y;
    TBitmap done;
    form->buttonOffImages->GetBitmap(9, &done);
    EXPECT_EQ(pixel(form->doneButton->Left + 50, form->doneButton->Top + 11), done.Canvas->GetPixel(50, 11));
    ASSERT_FALSE(form->regionImage->Empty());
    EXPECT_EQ(pixel(form->regionFlagButton->Left + 19, form->regionFlagButton->Top + 14),
              form->regionImage->Canvas->GetPixel(19, 14));
    EXPECT_EQ(form->applicationTitleLabel->Caption.rfind("Stumpwick - Version 1.7.3 - ", 0), 0u);
    form->game.reset();
  }
  // Between games only the static face: no seat bar.
  form->drawScreen();
  TBitmap plain;
  plain.Assign(form->backgroundImage->Picture->Bitmap);
  const int x = form->evButton->Left - 4;
  EXPECT_EQ(pixel(x, form->evButton->Top + 60), plain.Canvas->GetPixel(x, form->evButton->Top + 60));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, MainScreenPictures, ::testing::Values("vantmark", "ostria"));

// Every game screen on a bundled scenario a few turns into the game, as a
// person sees it at the widest values a game holds (names at their length
// limits, the people scaled to the reader's bound, money at its range, every
// row of the lists filled): each text drawn fits its box and its picture,
// none stands on another or runs into a button or an icon. Each screen's
// picture is kept.
class ScreenTexts : public MainScreen, public ::testing::WithParamInterface<std::string> {
 protected:
  // Money at the ends of its saved range, which is the int's: funds, a
  // turn's change of them (held at the int's bounds) and the game's tallies
  // of money raised.
  static void WidenMoney(TGameXml& g) {
    for (int i = 0; i < g.getNumPlayers(); ++i) {
      TPlayer* p = g.getPlayer(i);
      p->leader->SetFunds(-kSavedMoney);
      p->leader->fundsChangeToday = -kSavedMoney;
      p->fundsRaisedTotal = INT_MAX;
      p->fundsRaisedTurn = kSavedMoney;
    }
  }
  // Every ad a player may hold, each of the widest text: an attack on the
  // rival whose focus text is longest, of the type with the longest name,
  // on air everywhere; the last still in production.
  static void WidestAds(TGameXml& g, TPlayer* p) {
    while (p->adBox->GetCount() > 0) p->adBox->RemoveAd(0);
    int target = -1, focus = 0, type = 0;
    for (int i = 0; i < g.getNumPlayers(); ++i)
      for (int slot = 0; slot < 22 && g.getPlayer(i) != p; ++slot)
        if (target < 0 || g.getFocusTargetText(i, slot).size() > g.getFocusTargetText(target, focus).size()) {
          target = i;
          focus = slot;
        }
    for (int t = 1; t < g.adTypes->GetCount(); ++t)
      if (g.adTypes->GetType(t)->name.size() > g.adTypes->GetType(type)->name.size()) type = t;
    for (int a = 0; a < g.max_per_player; ++a) {
      const bool making = a == g.max_per_player - 1;
      p->adBox->CreateAd(target, 0, g.adTypes->GetId(type), kSavedMoney, making ? 5 : 0, 100, 2, type, 1.0, 7, 0, 0,
                         10, false, 10, 2);
      AdCampaign& ad = *p->adBox->GetAd(a);
      ad.focus = focus;
      if (making) continue;
      ad.FinishProduction();
      for (int r = 0; r < g.getNumRegions(); ++r) ad.onAir.setValue(r, 1);
    }
  }
  // Every row of the campaign lists filled: four crusaders and a fifth being
  // hired, five foot soldiers and a recruit in the region with the longest
  // name (selected, for the foot soldiers' screen), spies on every rival.
  void FullLists(TGameXml& g, TPlayer* p) {
    const int own = g.getPlayerNumber(p->leader.get());
    TLeader& leader = *p->leader;
    leader.relations->AddPIPs(&leader, 20);
    CrusadersBox& crusaders = *p->hq->crusaders;
    TStringList names;
    g.getAvailableCrusaders(own, names);
    for (int i = 0; i < names.Count() && crusaders.CanStartHiring(); ++i) {
      ASSERT_TRUE(g.hireCrusader(own, names[i])) << names[i];
      const bool last = crusaders.GetCount() == CrusadersBox::kMaxCrusaders - 1;
      for (int day = 0; day < 100 && crusaders.IsHiring() && !(last && crusaders.GetHiringProgress() >= 3); ++day)
        crusaders.AdvanceHiring();
    }
    ASSERT_EQ(crusaders.GetCount(), CrusadersBox::kMaxCrusaders - 1);
    ASSERT_TRUE(crusaders.IsHiring());
    int region = 0;
    for (int r = 1; r < g.getNumRegions(); ++r)
      if (g.getRegion(r)->description->name.size() > g.getRegion(region)->description->name.size()) region = r;
    FootSoldiersBox& soldiers = *p->GetRegionInfo(region)->GetFootSoldiersBox();
    while (soldiers.CanAddFootSoldier()) soldiers.AddFootSoldier(soldiers.GetCount() % 2 == 1);
    if (!soldiers.IsRecruiting()) soldiers.ToggleRecruiting(false);
    fsRegion = region;
    // Three spies on each rival, two of them inside; the second rival the
    // players' screen shows has one spy, still trying, so his page says
    // what needs one.
    while (p->spies->GetCount() > 0) p->spies->RemoveSpy(0);
    const int lone = own + 2 < g.getNumPlayers() ? own + 2 : own - 2;
    for (int i = 0; i < g.getNumPlayers(); ++i)
      while (g.getPlayer(i) != p && p->spies->CountSpiesOn(i) < (i == lone ? 1 : SpiesBox::kMaxSpiesPerTarget))
        p->spies->AddSpy(i);
  }
  TGameXml& MidGame() {
    TGameXml& g = Show(GetParam(), true, screen_test::Widen);
    // The first player plays his weeks as the computer does, so that his
    // screens hold ads, crusaders and the rest; then he is a person again.
    TPlayer* first = g.getPlayer(0);
    const int control = first->control;
    first->control = first->leader->control = 1;
    {
      TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
      for (int turn = 0; turn < 4; ++turn) g.processTurn();
    }
    first->control = first->leader->control = control;
    WidestAds(g, first);
    WidenMoney(g);
    FullLists(g, first);
    g.currentPlayer = first;
    form->redrawAll();
    fit.Forget();
    return g;
  }
  // The game played to its end by the computer: the primaries and the
  // conventions are over and the general election is held.
  TGameXml& PlayedGame() {
    TGameXml& g = Show(GetParam(), true, screen_test::Widen);
    for (const auto& p : g.players) p->control = p->leader->control = 1;
    g.beginGame();
    for (int turn = 0; !g.isGameOver() && turn < 1000; ++turn) {
      TScopedRandom seeded(std::make_unique<TSeededRandom>(100 + turn));
      g.processTurn();
    }
    EXPECT_TRUE(g.isGameOver());
    for (const auto& party : g.parties->parties) EXPECT_TRUE(party->conventionHeld) << party->name;
    EXPECT_TRUE(g.getRegion(0)->GetElectionEventForParty(nullptr)->held);
    g.currentPlayer = g.getPlayer(0);
    form->pollMode = 0;
    form->redrawAll();
    fit.Forget();
    return g;
  }
  // The screen's face is the picture of its client size drawn on last: its
  // back buffer, or the window's own face when it paints there.
  void Check(const std::string& name, TForm& f) {
    f.Repaint();
    const QImage* face = fit.PictureOfSize(f.ClientWidth, f.ClientHeight);
    EXPECT_NE(face, nullptr) << name << ": no text drawn on its face";
    f.Face().save(QString::fromStdString(kzt_test::PicturesFolder() + "/seen_" + GetParam() + "_" + name + ".png"),
                  "PNG");
    std::set<std::string> seen;
    // The research figure is drawn over its icon's corner.
    std::string figure = "\x01";
    if (&f == form.get() && form->currentPlayer() && form->currentPlayer()->research->IsResearching())
      figure = "into a picture: \"" + std::to_string(form->currentPlayer()->research->GetCurrentProgress()) + "%\"";
    for (const std::string& problem : fit.Problems(f, face))
      if (problem.rfind(figure, 0) != 0 && seen.insert(problem).second) ADD_FAILURE() << name << ": " << problem;
    fit.Forget();
    // The pointer on each control that has a help text shows it on the
    // face (the help line, or the map's hint); what it shows must fit too.
    for (int k = 0; k < f.ComponentCount(); ++k) {
      const auto* c = dynamic_cast<const TControl*>(f.Components(k));
      if (!c || c->Hint.empty() || c->ShowHint || c->Width <= 0 || c->Height <= 0) continue;
      f.MouseMove(0, c->Left + c->Width / 2, c->Top + c->Height / 2);
      f.Repaint();
      if (const QImage* hovered = fit.PictureOfSize(f.ClientWidth, f.ClientHeight))
        for (const std::string& problem : fit.Problems(f, hovered))
          if (problem.rfind(figure, 0) != 0 && seen.insert(problem).second)
            ADD_FAILURE() << name << " (pointer on \"" << c->Hint << "\"): " << problem;
      fit.Forget();
    }
    f.MouseMove(0, 0, 0);
    fit.Forget();
  }
  void CheckMain(const std::string& name) {
    fit.Forget();
    // The map drawn afresh, so that its labels are measured in every view.
    form->refreshMap();
    form->redrawAll();
    // The map keeps its land to itself: a text of the screen drawn over the
    // map lies on its sea or is outlined, and none of the map's own labels
    // lies under a button drawn over it.
    const TImage* map = form->mapImage;
    const TRect mapArea = Bounds(map->Left, map->Top, map->Width, map->Height);
    const auto letters = [](const TRect& r) { return TRect{r.Left + 1, r.Top + 2, r.Right - 1, r.Bottom - 2}; };
    const auto meet = [](const TRect& a, const TRect& b) {
      return std::min(a.Right, b.Right) > std::max(a.Left, b.Left) && std::min(a.Bottom, b.Bottom) > std::max(a.Top, b.Top);
    };
    const TCanvas* mapPixels = map->Picture->Bitmap->Canvas;
    const TColor sea = mapPixels->GetPixel(0, 0);
    const std::vector<TDrawnText> faceTexts = fit.Texts(&form->screenBitmap->Image());
    // An outlined text is drawn a pixel left, right, above and below its
    // place, then on it.
    const auto steps = [](const TDrawnText& a, const TDrawnText& b) {
      return a.text == b.text ? std::abs(a.cell.Left - b.cell.Left) + std::abs(a.cell.Top - b.cell.Top) : 99;
    };
    const auto outlineCentre = [&](const TDrawnText& t) {
      return std::count_if(faceTexts.begin(), faceTexts.end(), [&](const TDrawnText& o) { return steps(o, t) == 1; }) >= 4;
    };
    const auto outlined = [&](const TDrawnText& t) {
      return std::any_of(faceTexts.begin(), faceTexts.end(),
                         [&](const TDrawnText& o) { return steps(o, t) <= 1 && outlineCentre(o); });
    };
    for (const TDrawnText& t : faceTexts) {
      const TRect l = letters(t.cell);
      if (!meet(l, mapArea) || outlined(t)) continue;
      int land = 0;
      for (int y = std::max(l.Top, mapArea.Top); y < std::min(l.Bottom, mapArea.Bottom); ++y)
        for (int x = std::max(l.Left, mapArea.Left); x < std::min(l.Right, mapArea.Right); ++x)
          land += mapPixels->GetPixel(x - map->Left, y - map->Top) != sea;
      if (land > 0)
        ADD_FAILURE() << "main_" << name << ": \"" << t.text << "\" is drawn over the map's land (" << land
                      << " pixels)";
    }
    // (Only the normal view writes the regions' names.) Nor does a text
    // of the screen stand over one of them.
    const QImage* drawnMap = fit.PictureOfSize(map->Width, map->Height);
    for (const TDrawnText& t : fit.Texts(drawnMap)) {
      const TRect cell = letters(t.cell);
      const TRect onFace{cell.Left + map->Left, cell.Top + map->Top, cell.Right + map->Left, cell.Bottom + map->Top};
      for (const TDrawnText& over : fit.Texts(&form->screenBitmap->Image()))
        if (over.text.find_first_not_of(' ') != std::string::npos && meet(onFace, letters(over.cell)))
          ADD_FAILURE() << "main_" << name << ": the map's \"" << t.text << "\" lies under \"" << over.text << "\"";
      // Nor under a button, poll changes included.
      for (int k = 0; k < form->ComponentCount(); ++k) {
        const auto* c = dynamic_cast<const TControl*>(form->Components(k));
        if (c && c != map && c->Cursor == 2 && !c->ShowHint && meet(onFace, c->BoundsRect()) &&
            meet(c->BoundsRect(), mapArea))
          ADD_FAILURE() << "main_" << name << ": the map's \"" << t.text << "\" lies under the button "
                        << (c->Hint.empty() ? c->Name : c->Hint);
      }
    }
    Check("main_" + name, *form);
  }
  screen_test::TextFit fit;
  int fsRegion = 0;
};

TEST_P(ScreenTexts, TheMainScreenInEveryView) {
  TGameXml& g = MidGame();
  // The work icons with their progress: research under way. (The poll
  // changes stand left of the names as designed, at the map's edge too.)
  TPlayer& own = *g.getPlayer(0);
  if (!own.research->IsResearching()) own.research->StartResearch(0, 1);
  ASSERT_TRUE(own.research->IsResearching());
  form->redrawAll();
  CheckMain("nation");
  // The confirmed delegates of the primaries, from the seats button.
  ASSERT_EQ(form->pollMode, 1);
  bool listed = false;
  Application->ScriptModal([&](TForm& f) {
    listed = true;
    Check("delegates", f);
    f.ModalResult = 1;
  });
  click(form->evButton);
  EXPECT_TRUE(listed);
  for (const auto& [name, button] : std::initializer_list<std::pair<const char*, TButton*>>{
           {"fs", form->fsViewingModeButton},
           {"ads", form->adViewingModeButton},
           {"momentum", form->momentumViewingModeButton},
           {"ballot", form->ballotViewingModeButton},
           {"targeted", form->MainViewModeButton},
           {"poll_mode", form->PollModeButton}}) {
    ASSERT_FALSE(button->ShowHint) << name;
    click(button);
    CheckMain(name);
  }
  form->selectedRegion = 0;
  CheckMain("region");
  // The curtain between hot-seat players (its pixels are checked where the
  // hot-seat turns are played).
  form->selectedRegion = g.getNumRegions();
  form->nextPlayerShape->ShowHint = false;
  CheckMain("curtain");
  form->nextPlayerShape->ShowHint = true;
}

// The general election: the candidate and his running mate at their
// longest names, both in the region with the longest name, a crusader being
// hired, an ad in production and research under way. The names, the
// whereabouts and the work icons with their progress stand clear of one
// another and of the buttons.
TEST_P(ScreenTexts, TheMainScreenInTheGeneralElection) {
  TGameXml& g = Show(GetParam(), false, screen_test::Widen);
  TPlayer* first = g.getPlayer(0);
  ASSERT_NE(first->viceLeader, nullptr);
  WidestAds(g, first);
  WidenMoney(g);
  FullLists(g, first);
  if (HasFatalFailure()) return;
  if (!first->research->IsResearching()) first->research->StartResearch(0, 1);
  first->leader->location = first->viceLeader->location = fsRegion;
  // The widest date beside the work icons: a Wednesday of late September.
  for (TDateTime day = g.today; day < g.electionDay; day += 1) {
    int year = 0, month = 0, date = 0;
    DecodeDate(day, year, month, date);
    if (month == 9 && date >= 20 && DayOfWeek(day) == 4) {
      g.today = day;
      break;
    }
  }
  form->redrawAll();
  for (const TButton* shown : {form->crusadersHUDIconButton, form->adsHUDIconButton, form->researchHUDIconButton,
                               form->ViceLeaderActivityButton})
    EXPECT_FALSE(shown->ShowHint) << shown->Hint;
  EXPECT_NE(form->ViceLeaderNameLabel->Caption, "");
  EXPECT_NE(form->WhereViceLeaderLabel->Caption.find(" is in "), std::string::npos);
  CheckMain("general");
}

TEST_P(ScreenTexts, EveryCampaignAndInformationScreen) {
  MidGame();
  // The screens whose titles name the selected region, at the longest name.
  form->selectedRegion = fsRegion;
  form->refreshMap();
  for (const auto& [name, button] : std::initializer_list<std::pair<const char*, TButton*>>{
           {"graphs_region", form->graphsButton}, {"endorsers_region", form->endorsersButton}}) {
    bool shown = false;
    Application->ScriptModal([&, name = std::string(name)](TForm& f) {
      shown = true;
      Check(name, f);
      f.ModalResult = 2;
    });
    fit.Forget();
    click(button);
    EXPECT_TRUE(shown) << name;
  }
  // The activity panel beside the map, titled with the candidate's name.
  form->selectedRegion = form->game->getNumRegions();
  click(form->LeaderActivityButton);
  ASSERT_TRUE(form->activityPanel);
  fit.Forget();
  Check("activity", *form->activityPanel);
  click(form->LeaderActivityButton);
  for (const auto& [name, button] : std::initializer_list<std::pair<const char*, TButton*>>{
           {"theme", form->themeButton},
           {"graphs", form->graphsButton},
           {"prediction", form->PredictionToolButton},
           {"players", form->playersButton},
           {"polling", form->pollingButton},
           {"recap", form->recapButton},
           {"crusaders", form->crusadersButton},
           {"endorsers", form->endorsersButton},
           {"research", form->researchButton},
           {"platform", form->platformButton},
           {"momentum", form->regionalMomentumButton},
           {"strategy", form->strategyButton},
           {"ads", form->adsButton},
           {"fs", form->fsButton},
           {"spin", form->spinButton},
           {"options", form->optionsButton}}) {
    bool shown = false;
    Application->ScriptModal([&, name = std::string(name)](TForm& f) {
      shown = true;
      Check(name, f);
      // The prediction tool's general election too: the parties' rows.
      if (auto* prediction = dynamic_cast<TPredictionForm*>(&f)) {
        ASSERT_FALSE(prediction->TogglePrimariesButton->ShowHint);
        screen_test::click(f, prediction->TogglePrimariesButton);
        Check(name + "_general", f);
      }
      // The political spectrum of an issue, opened from its row.
      if (auto* platform = dynamic_cast<TplatformForm*>(&f)) {
        bool spectrum = false;
        Application->ScriptModal([&](TForm& large) {
          spectrum = true;
          Check("spectrum", large);
          large.ModalResult = 1;
        });
        screen_test::clickByEvents(f, platform->issueButton[0]);
        EXPECT_TRUE(spectrum);
      }
      // A rival's page too, where the spies' lines and hidden values show.
      if (auto* players = dynamic_cast<TplayersInfoForm*>(&f)) {
        const TControl* after = players->buttons[TplayersInfoForm::P::kNextPlayer];
        const TControl* next = after->ShowHint ? players->buttons[TplayersInfoForm::P::kPreviousPlayer] : after;
        ASSERT_FALSE(next->ShowHint);
        screen_test::click(f, next);
        Check(name + "_rival", f);
        screen_test::click(f, next);
        Check(name + "_rival_unspied", f);
        bool offered = false;
        Application->ScriptModal([&](TForm& offers) {
          offered = true;
          Check("offers", offers);
          offers.ModalResult = 2;
        });
        screen_test::click(f, players->buttons[TplayersInfoForm::P::kOffers]);
        EXPECT_TRUE(offered);
      }
      f.ModalResult = 2;
    });
    // The foot soldiers work in one region: the one whose rows are full.
    form->selectedRegion = button == form->fsButton ? fsRegion : form->game->getNumRegions();
    form->refreshMap();
    fit.Forget();
    click(button);
    EXPECT_TRUE(shown) << name;
    EXPECT_EQ(Application->PendingModalSteps(), 0) << name;
  }
}

// The research screen at the widest names: research under way on the
// attribute with the longest name against a rival at his longest name, and
// three found scandals of the widest texts. The focus line stays in the
// frame of the research under way, clear of the window's edge.
TEST_P(ScreenTexts, TheResearchScreenAtTheWidestNames) {
  TGameXml& g = MidGame();
  TPlayer& own = *g.getPlayer(0);
  Research& research = *own.research;
  research.breakthroughs.clear();
  int rival = own.playerIndex == 0 ? 1 : 0, subject = 0;
  for (int slot = 1; slot < 4; ++slot)
    if (g.getIssueNameOrRandom(slot).size() > g.getIssueNameOrRandom(subject).size()) subject = slot;
  for (int k = 0; k < 3; ++k) {
    research.AddFoundBreakthrough(subject, rival);
    research.breakthroughs.back()->damage = 1;
  }
  research.StartResearch(subject, rival);
  own.hq->cpTotal = 60;
  form->redrawAll();
  const std::string focus = g.getIssueNameOrRandom(subject) + "/" + g.getPlayer(rival)->leader->lastName;
  bool shown = false;
  Application->ScriptModal([&](TForm& f) {
    shown = true;
    auto& screen = dynamic_cast<TresearchForm&>(f);
    f.Repaint();
    const TShape* frame = screen.beginShape;
    const TLabel* line = screen.issueWhoResearchingLabel;
    // The line ends inside its frame, its last letters cut to "..".
    bool drawn = false;
    for (const TDrawnText& t : fit.Texts(&screen.backBuffer()->Image()))
      if (t.cell.Left == line->Left && t.cell.Top == line->Top) {
        drawn = true;
        EXPECT_LE(t.cell.Right, frame->Left + frame->Width - 1) << t.text;
        EXPECT_EQ(t.text.substr(0, 2), focus.substr(0, 2));
        EXPECT_EQ(t.text.substr(t.text.size() - 2), "..") << t.text << " of " << focus;
      }
    EXPECT_TRUE(drawn) << "no focus line drawn";
    f.Face().save(QString::fromStdString(kzt_test::PicturesFolder() + "/research_widest_" + GetParam() + ".png"),
                  "PNG");
    Check("research_widest", f);
    screen_test::clickByEvents(f, screen.doneImage);
  });
  fit.Forget();
  screen_test::clickByEvents(*form, form->researchButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Application->PendingModalSteps(), 0);
}

// Election night of a game played to its end, as it counts and when it is
// over, then the winner and the high scores.
TEST_P(ScreenTexts, ElectionNightTheWinnerAndTheHighScores) {
  TGameXml& g = PlayedGame();
  BoxRecorder boxes;
  int checked = 0;
  Application->ScriptModal([&](TForm& f) {
    auto& night = dynamic_cast<TelectionForm&>(f);
    fit.Scrolls(&night.BannerImage->Picture->Bitmap->Image());
    // The count goes on as it does on the screen; the screen is redrawn
    // from it only at the end of each stretch (a redraw draws it whole).
    const auto countOn = [&night](int ticks) {
      const auto redraw = night.night().refreshed;
      night.night().refreshed = nullptr;
      for (int tick = 0; tick < ticks && !night.night().finished; ++tick) night.graphicalTimerTick(nullptr);
      night.night().refreshed = redraw;
      redraw();
    };
    countOn(40);
    // The ticker has run a while: its texts reach the strip's right end.
    for (int step = 1; step < 400; ++step) night.ticker()->tick();
    night.BannerTimerTimer(nullptr);
    Check("election_night", f);
    ++checked;
    countOn(100000);
    night.BannerTimerTimer(nullptr);
    Check("election_night_end", f);
    ++checked;
    ASSERT_NE(night.night().winner, nullptr);
    // The winner, played by a person, sees his screen and enters the table.
    for (int i = 0; i < g.getNumPlayers(); ++i)
      g.getPlayer(i)->control = g.getPlayer(i) == night.night().winner ? 0 : 1;
    for (const char* name : {"winner", "highscores"})
      Application->ScriptModal([&, name](TForm& screen) {
        Check(name, screen);
        ++checked;
        screen.ModalResult = 1;
      });
    screen_test::click(f, night.continueImage);
  });
  openElectionNight(form.get(), &g, &form->mapView->mapBitmap, GetParam(), form->scenarioGraphicsFolder, false);
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  EXPECT_EQ(checked, 4) << "the night, its end, the winner and the high scores";
}

// Named by scenario: the walks run as entries of their own, picked by name.
INSTANTIATE_TEST_SUITE_P(Scenarios, ScreenTexts, ::testing::Values("vantmark", "ostria"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
