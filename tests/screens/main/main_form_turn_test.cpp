// The turn cycle on the real main screen: games begun from the start screen
// through its own buttons and played by the done button and the space key,
// with every message box answered by the recorder (or, where its picture is
// wanted, shown for real) and every other modal screen closed through its
// own keys.
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <typeinfo>

#include "box_recorder.h"
#include "data/campaign/crusader.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "click.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/elections/convention.h"
#include "data/regions/political_unit.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "game_invariants.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "screens/main/activity_panel.h"
#include "screens/results/election_form.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_form.h"
#include "screens/kit/message_form.h"
#include "screens/setup/options_form.h"
#include "screens/setup/scenario_warnings.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/campaign/spin_meisters_form.h"
#include "screens/setup/start_form.h"
#include "screens/turn/turn_guard.h"
#include "screens/turn/turn_host.h"
#include "screens/turn/save_load_flow.h"
#include "screens/turn/turn_summary_form.h"
#include "modal_steps.h"
#include "set_up_folder.h"
#include "shared/message_dialog.h"

namespace {

using screen_test::click;

class MainScreenTurns : public ::testing::Test {
 protected:
  void SetUp() override {
    formKit.soundOn = false;
    savedSleep = formKit.sleep;
    formKit.sleep = [](int) {};
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KZT_GAME_DIR) / "scenarios" / "vantmark"))
      if (entry.is_regular_file() && entry.path().extension() != ".xml") {
        const fs::path to = fs::path(folder.Root()) / "scenarios" / "vantmark" /
                            fs::relative(entry.path(), fs::path(KZT_GAME_DIR) / "scenarios" / "vantmark");
        fs::create_directories(to.parent_path());
        fs::copy_file(entry.path(), to, fs::copy_options::skip_existing);
      }
    // Autosave on: every end of turn writes the save.
    folder.Write("options/options.kzt", "1\n1\n0\n0\n1\n");
    boxes.emplace();
    form = std::make_unique<TmainForm>(nullptr, folder.Root());
    form->soundOn = 0;
    kzt_test::TakeReports();
  }
  void TearDown() override {
    stopAnswering();
    form.reset();
    boxes.reset();
    formKit.sleep = savedSleep;
    EXPECT_EQ(Application->PendingModalSteps(), 0);
    for (const auto& r : kzt_test::TakeReports()) ADD_FAILURE() << r.text;
  }

  // The intro, then the start screen's New Game and the scenario screen's
  // OK after the given changes; the game's draws seeded there.
  void newGame(std::function<void(TselectScenarioForm&)> change) {
    Application->ScriptModal([](TForm& f) { f.ModalResult = 1; });
    Application->ScriptModal([](TForm& f) { click(f, dynamic_cast<TstartForm&>(f).newGameButton); });
    Application->ScriptModal([change](TForm& f) {
      auto& screen = dynamic_cast<TselectScenarioForm&>(f);
      if (change) change(screen);
      RandSeed(23);
      click(screen, screen.okButton);
    });
    answerScreens();
    form->Show();
    ASSERT_NE(form->game, nullptr);
  }
  // As newGame with no changes, the buttons clicked by mouse events at the
  // points where they are drawn.
  void newGameByEvents() {
    Application->ScriptModal([](TForm& f) { f.ModalResult = 1; });
    Application->ScriptModal(
        [](TForm& f) { screen_test::clickByEvents(f, dynamic_cast<TstartForm&>(f).newGameButton); });
    Application->ScriptModal([](TForm& f) {
      auto& screen = dynamic_cast<TselectScenarioForm&>(f);
      RandSeed(23);
      screen_test::clickByEvents(screen, screen.okButton);
    });
    answerScreens();
    form->Show();
    ASSERT_NE(form->game, nullptr);
  }
  // events.xml naming a document type kept in another file, and the first
  // candidate's age left empty: two things the reading passes over.
  void readWithTwoWarnings() const {
    folder.scenario(0).Replace("events.xml", "<events>",
                               "<?xml version=\"1.0\"?>\n<!DOCTYPE events SYSTEM \"events.dtd\">\n<events>");
    folder.scenario(0).Replace("parties.xml", "<age>52</age>", "<age></age>");
  }
  // Every later modal screen closed through its own keys and counted by
  // kind; a message box shown for real (no recorder) is answered OK/Yes.
  void answerScreens() {
    Application->ScriptModal([this](TForm& f) {
      if (answering) answerScreens();
      if (inTurnSummary) inTurnSummary(f);
      char space = ' ';
      if (auto* summary = dynamic_cast<TturnSummaryForm*>(&f)) {
        ++screens["summary"];
        summary->FormKeyPress(summary, space);
      } else if (auto* spin = dynamic_cast<TspinMeistersForm*>(&f)) {
        ++screens["spin"];
        spin->FormKeyPress(spin, space);
      } else if (auto* start = dynamic_cast<TstartForm*>(&f)) {
        ++screens["start"];
        EXPECT_EQ(form->game, nullptr) << "the game went before the start screen came back";
        click(*start, start->exitButton);
      } else if (auto* box = dynamic_cast<TmessageForm*>(&f)) {
        if (onBox) onBox(*box);
        box->ModalResult = box->yesButton->ShowHint ? 1 : 6;
      } else {
        ++screens[typeid(f).name()];
        // Unless the hook chose already.
        if (f.ModalResult == 0) f.ModalResult = 1;
      }
    });
  }
  void stopAnswering() {
    if (!answering) return;
    answering = false;
    DropQueuedModalSteps();
  }
  // The options menu's Load, the file chosen in its dialog.
  void loadThroughOptions(const std::string& path) {
    const TDialogHook old = Application->SetDialogHook([&](const TDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    });
    inTurnSummary = [](TForm& f) {
      if (auto* menu = dynamic_cast<ToptionsForm*>(&f)) click(f, menu->loadGameButton);
    };
    click(*form, form->optionsButton);
    inTurnSummary = nullptr;
    Application->SetDialogHook(old);
  }
  TGameXml& game() { return *form->game; }
  std::string currentName() { return form->currentPlayer()->leader->lastName; }
  // Game boxes that start with the text.
  int count(const std::string& start) {
    int n = 0;
    for (const std::string& b : boxes->game) n += b.rfind(start, 0) == 0;
    return n;
  }
  bool curtainPainted() { return form->screenBitmap->Canvas->GetPixel(400, 300) == clNavy; }
  // Pixels under the curtain (below the title bar, inside the octagon's
  // rim) that show anything but the curtain.
  std::vector<std::string> throughCurtain() {
    std::vector<std::string> seen;
    TCanvas* c = form->screenBitmap->Canvas;
    for (int y = 23; y < form->ClientHeight - 11; ++y)
      for (int x = 3; x < form->ClientWidth - 3; ++x)
        if (c->GetPixel(x, y) != clNavy && seen.size() < 5)
          seen.push_back(std::to_string(x) + "," + std::to_string(y));
    return seen;
  }

  TSetUpFolder folder{{"vantmark"}};
  std::optional<BoxRecorder> boxes;
  std::unique_ptr<TmainForm> form;
  std::map<std::string, int> screens;
  bool answering = true;
  std::function<void(TForm&)> inTurnSummary;
  std::function<void(TmessageForm&)> onBox;
  std::function<void(int)> savedSleep;
  // Set when a fake network half is freed (it may outlive a test's body).
  bool networkGone = false;
};

// BLU1 (the default human) and RED1, made human on the scenario screen.
void twoHumans(TselectScenarioForm& screen) {
  click(screen, screen.nextPartyPrimariesButton);
  click(screen, screen.playerTypeButton[0]);
  click(screen, screen.playerTypeButton[0]);
  ASSERT_EQ(screen.setup.humanCount, 2);
}

TEST_F(MainScreenTurns, TwoHumansPlayTenTurnsFromTheStartScreen) {
  newGame(twoHumans);
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  ASSERT_EQ(g.getNumHumanPlayers(), 2);
  EXPECT_EQ(screens["summary"], 1) << "the first turn opens with its summary";
  const std::string first = currentName();
  const std::string firstLeader = form->currentPlayer()->leader->id;
  TInvariants invariants(g);

  for (int turn = 1; turn <= 10; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const int day = WholeDay(g.today);
    const size_t boxesBefore = boxes->game.size();
    // The first human hands over with the done button: no prompt, no
    // processing, the same day.
    click(*form, form->doneButton);
    ASSERT_EQ(form->game.get(), &g) << "the game goes on";
    const std::string second = currentName();
    EXPECT_NE(second, first);
    EXPECT_EQ(WholeDay(g.today), day);
    // He is called to the machine before his screen comes up.
    EXPECT_EQ(count("Click 'OK' for " + second + "'s turn [OK]"), turn);
    EXPECT_EQ(count("Click 'OK' for "), 2 * turn - 1);
    // The second ends the turn with the space key: the engine's turn runs
    // and the first is called back.
    char key = ' ';
    form->FormKeyPress(form.get(), key);
    ASSERT_EQ(form->game.get(), &g);
    EXPECT_GT(WholeDay(g.today), day);
    EXPECT_EQ(currentName(), first);
    EXPECT_EQ(count("Click 'OK' for " + first + "'s turn [OK]"), turn);
    EXPECT_FALSE(curtainPainted()) << "the curtain is off again";
    EXPECT_TRUE(form->nextPlayerShape->ShowHint);
    EXPECT_EQ(form->statusBox, nullptr) << "\"Processing turn ...\" went with the turn";
    EXPECT_EQ(screens["summary"], 1 + 2 * turn) << "each player's turn opens with his summary";
    EXPECT_FALSE(form->turnHost().turnGuard().active());
    for (size_t i = boxesBefore; i < boxes->game.size(); ++i)
      EXPECT_EQ(boxes->game[i].find("Unable to write"), std::string::npos) << boxes->game[i];
    invariants.Check();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(form->currentPlayer()->leader->id, firstLeader);
  EXPECT_TRUE(FileExists(folder.Root() + "/savegames/autosave.sav"));
  EXPECT_EQ(boxes->system, std::vector<std::string>{});
  for (const auto& [kind, n] : screens)
    EXPECT_TRUE(kind == "summary" || kind == "spin") << "unexpected screen " << kind << " x" << n;
  form->redrawAll();
  SavePicture(*form->screenBitmap, "main_after_ten_turns.png");
}

// The curtain covers the screen while the turn passes and the first human
// is called back; that box, shown for real, is placed over it.
TEST_F(MainScreenTurns, TheCurtainHidesTheScreenUntilTheFirstHumanIsCalledBack) {
  boxes.reset();
  const TMessageDialogMaker old = SetMessageDialogMaker(nullptr);
  registerMessageForm();
  newGame(twoHumans);
  if (HasFatalFailure()) return;
  const std::string first = currentName();
  EXPECT_FALSE(curtainPainted());
  click(*form, form->doneButton);

  std::vector<std::string> seen;
  bool curtainUnderPrompt = false;
  onBox = [&](TmessageForm& box) {
    std::string text;
    for (int i = 0; i < box.messageLines()->Count(); ++i) text += (text.empty() ? "" : " ") + box.messageLines()->Get(i);
    seen.push_back(text);
    if (text == "Click 'OK' for " + first + "'s turn") {
      // Nothing of the last player's screen, his region's badge among it.
      EXPECT_EQ(throughCurtain(), std::vector<std::string>{});
      curtainUnderPrompt = curtainPainted();
      SavePicture(*box.backBuffer(), "hot_seat_prompt.png");
      SavePicture(*form->screenBitmap, "main_under_curtain.png");
    }
  };
  char key = ' ';
  form->FormKeyPress(form.get(), key);
  EXPECT_TRUE(curtainUnderPrompt) << ::testing::PrintToString(seen);
  EXPECT_FALSE(curtainPainted());
  onBox = nullptr;
  stopAnswering();
  SetMessageDialogMaker(old);
}

// From the first human to the second (his done button clicked as the window
// system hands the click over) the curtain is on the window while the turn
// passes and stays until the second human answers the box that calls him;
// only then do his summary and his screen come up.
TEST_F(MainScreenTurns, TheCurtainStaysFromTheFirstHumanToTheSecondUntilHeAnswers) {
  boxes.reset();
  const TMessageDialogMaker old = SetMessageDialogMaker(nullptr);
  registerMessageForm();
  newGame(twoHumans);
  if (HasFatalFailure()) return;
  const std::string first = currentName();
  std::vector<bool> curtain;
  std::vector<std::string> through, seen;
  // Every face the window is given.
  const TNotifyEvent paint = form->OnPaint;
  form->OnPaint = [&](TObject* sender) {
    paint(sender);
    curtain.push_back(curtainPainted());
    if (curtain.back() && through.empty()) through = throughCurtain();
  };
  bool curtainUnderPrompt = false;
  int summariesAtPrompt = -1;
  const int summaries = screens["summary"];
  onBox = [&](TmessageForm& box) {
    std::string text;
    for (int i = 0; i < box.messageLines()->Count(); ++i) text += (text.empty() ? "" : " ") + box.messageLines()->Get(i);
    seen.push_back(text);
    if (text.rfind("Click 'OK' for ", 0) != 0) return;
    curtainUnderPrompt = curtainPainted();
    if (through.empty()) through = throughCurtain();
    summariesAtPrompt = screens["summary"];
    SavePicture(*box.backBuffer(), "hand_over_prompt.png");
    SavePicture(*form->screenBitmap, "main_under_curtain_at_hand_over.png");
  };
  screen_test::clickByEvents(*form, form->doneButton);
  form->OnPaint = paint;
  const std::string second = currentName();
  EXPECT_NE(second, first);
  ASSERT_FALSE(seen.empty()) << "nobody was called";
  EXPECT_EQ(seen.front(), "Click 'OK' for " + second + "'s turn") << "nothing of his comes before the call";
  EXPECT_TRUE(curtainUnderPrompt) << "the curtain stands until he answers";
  EXPECT_EQ(through, std::vector<std::string>{}) << "the first player's screen showed through";
  EXPECT_EQ(summariesAtPrompt, summaries) << "his summary waits for his answer";
  EXPECT_EQ(screens["summary"], summaries + 1);
  ASSERT_FALSE(curtain.empty()) << "nothing was painted";
  EXPECT_FALSE(curtain.back()) << "the second player's screen is up";
  EXPECT_FALSE(curtainPainted());
  onBox = nullptr;
  stopAnswering();
  SetMessageDialogMaker(old);
}

// A new game's first questions (the block grant, without primaries) and its
// summary stand over the main screen: the window is up and painted with the
// new game's face, not still on its way to the screen.
TEST_F(MainScreenTurns, TheFirstTurnsQuestionsStandOverThePaintedMainScreen) {
  boxes.reset();
  const TMessageDialogMaker old = SetMessageDialogMaker(nullptr);
  registerMessageForm();
  std::vector<std::string> seen;
  auto behind = [&](const std::string& what) {
    seen.push_back(what);
    EXPECT_TRUE(form->Visible) << what;
    ASSERT_NE(form->game, nullptr);
    // The face holds the done button's picture and the player's name.
    TBitmap done;
    form->buttonOffImages->GetBitmap(9, &done);
    const TControl* button = form->doneButton;
    EXPECT_EQ(form->screenBitmap->Canvas->GetPixel(button->Left + 50, button->Top + 11), done.Canvas->GetPixel(50, 11))
        << what;
    EXPECT_NE(form->screenBitmap->Canvas->GetPixel(400, 300), clBlack) << what;
    SavePicture(*form->screenBitmap, "main_behind_first_" + what + ".png");
  };
  onBox = [&](TmessageForm&) {
    if (seen.empty()) behind("question");
  };
  inTurnSummary = [&](TForm& f) {
    if (dynamic_cast<TturnSummaryForm*>(&f)) behind("summary");
  };
  newGame([](TselectScenarioForm& screen) { click(screen, screen.primariesButton); });
  if (HasFatalFailure()) return;
  EXPECT_FALSE(game().primaries_on);
  EXPECT_EQ(seen, (std::vector<std::string>{"question", "summary"}));
  onBox = nullptr;
  inTurnSummary = nullptr;
  stopAnswering();
  SetMessageDialogMaker(old);
}

// The human's party holds its convention on the second day of this turn,
// and a computer rival of his party has all of his primary voters by then.
TLeader& loseNextConvention(TGameXml& g, TLeader& human) {
  TParty& party = *human.party;
  TLeader* rival = nullptr;
  for (TLeader* c : party.leaders)
    if (c != &human && c->player && c->player->control == 1) rival = c;
  EXPECT_NE(rival, nullptr);
  party.convention->startDate = g.today;
  party.convention->endDate = g.today + 1;
  for (int category = 0; category <= 3; ++category)
    g.getNation()->MoveVotes(rival, &human, category, category, 100, &party, false);
  return *rival;
}

// Beaten at his convention by a computer candidate, the human is asked
// whether to play on as the nominee: Yes, and the next turn is the
// nominee's, played at this machine. From a save made before that turn's
// end the same question comes again; No thanks him and ends the game.
TEST_F(MainScreenTurns, AHumanBeatenAtHisConventionMayPlayOnAsTheNominee) {
  newGame(nullptr);
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  ASSERT_TRUE(g.primaries_on);
  TLeader& human = *form->currentPlayer()->leader;
  TLeader& rival = loseNextConvention(g, human);
  const std::string rivalName = rival.firstName + " " + rival.lastName, humanName = human.lastName;
  const std::string question =
      "You have lost the primaries election and will be deleted from the game. Would you like to continue playing "
      "as " + rivalName + "? [Yes/No]";
  ForceDirectories(folder.Root() + "/savegames");
  const std::string path = folder.Root() + "/savegames/convention.sav";
  ASSERT_TRUE(saveGame(form->host(), path, true));

  screen_test::clickByEvents(*form, form->doneButton);
  EXPECT_EQ(count(question), 1) << ::testing::PrintToString(boxes->game);
  EXPECT_EQ(count("Thanks for playing!"), 0);
  ASSERT_EQ(form->game.get(), &g) << "Yes plays on";
  ASSERT_TRUE(human.party->conventionHeld);
  EXPECT_TRUE(rival.nominee);
  EXPECT_EQ(form->currentPlayer()->leader.get(), &rival);
  EXPECT_EQ(form->currentPlayer()->control, 0);
  EXPECT_EQ(screens["start"], 0);
  const int day = WholeDay(g.today);
  click(*form, form->doneButton);
  ASSERT_EQ(form->game.get(), &g);
  EXPECT_GT(WholeDay(g.today), day) << "the nominee's turns go on";
  EXPECT_EQ(form->currentPlayer()->leader->id, rival.id);
  EXPECT_EQ(count(question), 1) << "asked once";

  // The save of the convention turn, loaded through the options menu.
  loadThroughOptions(path);
  ASSERT_NE(form->game, nullptr);
  ASSERT_NE(form->game.get(), &g);
  EXPECT_EQ(currentName(), humanName);
  boxes->answers = {7};
  click(*form, form->doneButton);
  EXPECT_EQ(count(question), 2);
  EXPECT_EQ(count("Thanks for playing! [OK]"), 1);
  EXPECT_EQ(form->game, nullptr) << "No: nobody is left at this machine";
  EXPECT_EQ(screens["start"], 1);
}

// After Yes the nominee's turn is on the general election, the map as much
// as the panels (not the primaries of a party that has held its
// convention), and his party's row names him. The autosave made as the
// beaten candidate's turn passed on opens the nominee's turn again.
TEST_F(MainScreenTurns, TheNomineeTakenOverSeesTheGeneralElectionAndHisAutosaveIsHisTurn) {
  newGame(nullptr);
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  TLeader& human = *form->currentPlayer()->leader;
  TLeader& rival = loseNextConvention(g, human);
  const std::string rivalId = rival.id, rivalName = rival.lastName, partyName = human.party->name;
  screen_test::clickByEvents(*form, form->doneButton);
  ASSERT_EQ(form->game.get(), &g);
  ASSERT_EQ(form->currentPlayer()->leader.get(), &rival);
  const int day = WholeDay(g.today);
  SavePicture(*form->screenBitmap, "convention_taken_over.png");

  EXPECT_EQ(form->pollMode, 0);
  const QImage shown = form->mapImage->Picture->Bitmap->Image().copy();
  form->refreshMap();
  EXPECT_TRUE(shown == form->mapImage->Picture->Bitmap->Image()) << "the map still shows the primaries";
  // His party's list still holds the convention's losers this turn: its row
  // names the party and shows no campaign, as the map's columns leave it
  // out; once the losers have left the list, the row names him.
  const auto rows = [&] {
    std::vector<std::string> names;
    for (const TLabel* name : form->namePercentageLabels) names.push_back(name->Caption);
    return names;
  };
  const std::vector<std::string> first = rows();
  const auto party = std::find(first.begin(), first.end(), partyName);
  ASSERT_NE(party, first.end()) << ::testing::PrintToString(first);
  EXPECT_EQ(std::find(first.begin(), first.end(), rivalName), first.end()) << ::testing::PrintToString(first);
  EXPECT_EQ(form->momentumLabels[static_cast<size_t>(party - first.begin())]->Caption, "");

  loadThroughOptions(folder.Root() + "/savegames/autosave.sav");
  ASSERT_NE(form->game, nullptr);
  ASSERT_NE(form->game.get(), &g);
  EXPECT_EQ(form->currentPlayer()->leader->id, rivalId);
  EXPECT_FALSE(form->currentPlayer()->outOfRace);
  EXPECT_EQ(WholeDay(form->game->today), day);
  const size_t asked = boxes->game.size();
  click(*form, form->doneButton);
  ASSERT_NE(form->game, nullptr);
  EXPECT_EQ(form->currentPlayer()->leader->id, rivalId);
  EXPECT_GT(WholeDay(form->game->today), day) << "his Done ends his own turn";
  const std::vector<std::string> next = rows();
  EXPECT_NE(std::find(next.begin(), next.end(), rivalName), next.end()) << ::testing::PrintToString(next);
  EXPECT_EQ(count("You have lost"), 1) << ::testing::PrintToString(
      std::vector<std::string>(boxes->game.begin() + static_cast<long>(asked), boxes->game.end()));
}

// The space key on the main screen ends the turn at once, as a click on
// the done picture does: every question answered No, the turn still ends.
TEST_F(MainScreenTurns, TheSpaceKeyEndsTheTurnAsTheDoneButtonDoes) {
  newGame(nullptr);
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  auto pressSpace = [&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(form->ContainerWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(form->ContainerWidget(), &release);
  };
  for (const char* how : {"space", "done", "space"}) {
    SCOPED_TRACE(how);
    const int day = WholeDay(g.today);
    const int summaries = screens["summary"];
    boxes->answers.assign(20, 7);
    if (std::string(how) == "space")
      pressSpace();
    else
      click(*form, form->doneButton);
    EXPECT_GT(WholeDay(g.today), day) << "the turn has ended";
    EXPECT_EQ(screens["summary"], summaries + 1) << "and the next has opened";
  }
}

// A turn that is running refuses the done button and the space key, and a
// close asked for meanwhile waits for the end of the turn, then asks.
TEST_F(MainScreenTurns, ADoneClickDuringATurnIsRefusedAndACloseWaitsForItsEnd) {
  newGame(nullptr);
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  const int day = WholeDay(g.today);
  TPlayer* player = form->currentPlayer();
  int nestedSummaries = -1;
  bool insideChecked = false;
  inTurnSummary = [&](TForm& f) {
    if (!dynamic_cast<TturnSummaryForm*>(&f) || insideChecked) return;
    insideChecked = true;
    const int summaries = screens["summary"];
    click(*form, form->doneButton);
    char key = ' ';
    form->FormKeyPress(form.get(), key);
    nestedSummaries = screens["summary"] - summaries;
    EXPECT_TRUE(form->turnHost().turnGuard().active());
    form->Close();
    EXPECT_EQ(count("Are you sure you want to exit?"), 0) << "the close waits";
    EXPECT_EQ(form->game.get(), &g);
  };
  boxes->answers = {7, 7, 7, 7, 7, 7, 7, 7};
  click(*form, form->doneButton);
  EXPECT_TRUE(insideChecked);
  EXPECT_EQ(nestedSummaries, 0) << "no second end of turn ran inside the first";
  EXPECT_GT(WholeDay(g.today), day);
  EXPECT_EQ(form->currentPlayer(), player);
  EXPECT_EQ(count("Are you sure you want to exit? [Yes/No]"), 1) << "asked once the turn was over";
  EXPECT_EQ(form->game.get(), &g) << "No keeps the game";
  EXPECT_FALSE(form->quitting);
}

// A timed turn counts down on the label and ends itself the tick after
// zero; the activity panel does not hold it up and closes with the turn.
TEST_F(MainScreenTurns, ATimedTurnEndsWhenItsTimeRunsOut) {
  newGame([](TselectScenarioForm& screen) {
    click(screen, screen.MoreTimeButton);
    click(screen, screen.MoreTimeButton);
  });
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  // Ticks come from the test, not the clock.
  form->TurnTimer->Interval = 0;
  EXPECT_TRUE(form->TurnTimer->Enabled) << "the first turn's clock runs";
  EXPECT_EQ(form->TimeRemainingLabel->Caption, "Time remaining : 00:30");
  click(*form, form->LeaderActivityButton);
  ASSERT_NE(form->activityPanel, nullptr);
  const int day = WholeDay(g.today);
  for (int i = 0; i < 30; ++i) form->TurnTimer->OnTimer(form->TurnTimer);
  EXPECT_EQ(form->TimeRemainingLabel->Caption, "Time remaining : 00:00");
  EXPECT_EQ(form->secondsLeft, 0);
  EXPECT_EQ(WholeDay(g.today), day) << "the turn ends on the tick after zero";
  const int summaries = screens["summary"];
  form->TurnTimer->OnTimer(form->TurnTimer);
  EXPECT_GT(WholeDay(g.today), day);
  EXPECT_EQ(screens["summary"], summaries + 1);
  EXPECT_EQ(form->activityPanel, nullptr) << "the panel closed with the turn";
  EXPECT_TRUE(form->TurnTimer->Enabled) << "the next turn's clock runs";
  EXPECT_EQ(form->TimeRemainingLabel->Caption, "Time remaining : 00:30");
  EXPECT_EQ(form->secondsLeft, 30);
  // A game given up for the start screens stops the clock with it.
  form->resetForStartFlow();
  EXPECT_FALSE(form->TurnTimer->Enabled);
}

// The end of the turn that passes election day opens election night, then
// the game goes and the start screen comes back; its Exit closes the main
// screen once the turn that ran it is over.
TEST_F(MainScreenTurns, ElectionNightEndsTheGameAndTheStartScreenComesBack) {
  newGame([](TselectScenarioForm& screen) { click(screen, screen.primariesButton); });
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  ASSERT_FALSE(g.primaries_on);
  ASSERT_TRUE(form->Visible);
  // The engine runs the campaign up to the last turn before the vote.
  while (WholeDay(g.today) + g.daysPerTurn <= WholeDay(g.electionDay)) g.processTurn();
  EXPECT_EQ(screens.count(typeid(TelectionForm).name()), 0u);
  click(*form, form->doneButton);
  EXPECT_EQ(screens[typeid(TelectionForm).name()], 1);
  EXPECT_EQ(screens["start"], 1);
  EXPECT_EQ(form->game, nullptr);
  EXPECT_FALSE(form->turnHost().turnGuard().active());
  EXPECT_FALSE(form->Visible) << "Exit on the start screen closed the main screen after the turn";
  EXPECT_EQ(boxes->system, std::vector<std::string>{});
}

// The network half as the main screen calls it. Its turn exchange runs
// duringTurn as the wait for the other machines, which lets the
// application's events through.
class FakeNetwork : public TMainScreenNetwork {
 public:
  ~FakeNetwork() override {
    if (gone) *gone = true;
  }
  bool start() override { return true; }
  bool client() const override { return true; }
  void networkTurn() override {
    ++turns;
    exchanging = true;
    if (duringTurn) duringTurn();
    exchanging = false;
    over = over || quitAfterTurn;
  }
  bool quitting() const override { return over; }
  void quit() override { over = true; }
  bool exchangeRunning() const override { return exchanging; }
  void sendViceLeaderChoice(const std::string&) override {}
  void onNotify() override {}
  void openChat() override { ++chats; }
  int turns = 0, chats = 0;
  bool over = false, quitAfterTurn = false, exchanging = false;
  std::function<void()> duringTurn;
  bool* gone = nullptr;
};

// The fake in place, as the start of a network game leaves it.
FakeNetwork& installNetwork(TmainForm& form) {
  auto owned = std::make_unique<FakeNetwork>();
  FakeNetwork& net = *owned;
  form.network = std::move(owned);
  form.networkGame = true;
  return net;
}

// While the other machines are waited for, keys and ticks do nothing;
// Enter opens the chat; the network's turn replaces the engine's,
// and when it ends the game here the network half goes and the start
// screen returns.
TEST_F(MainScreenTurns, InANetworkGameTheNetworkHalfTakesTheTurnAndTheChat) {
  newGame([](TselectScenarioForm& screen) { click(screen, screen.primariesButton); });
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  FakeNetwork& net = installNetwork(*form);
  const int day = WholeDay(g.today);

  char key = '\r';
  form->FormKeyPress(form.get(), key);
  EXPECT_EQ(net.chats, 1);
  EXPECT_EQ(key, 0) << "Enter is taken by the chat";

  net.exchanging = true;
  const size_t boxesBefore = boxes->game.size();
  const int summaries = screens["summary"];
  key = ' ';
  form->FormKeyPress(form.get(), key);
  key = '\r';
  form->FormKeyPress(form.get(), key);
  form->timedGame = true;
  form->secondsPerTurn = 0;
  form->startTurnTimer();
  form->TurnTimer->Interval = 0;
  form->TurnTimer->OnTimer(form->TurnTimer);
  form->timedGame = false;
  EXPECT_EQ(net.turns, 0) << "neither the space key nor the timer ended the turn";
  EXPECT_EQ(net.chats, 1);
  EXPECT_EQ(boxes->game.size(), boxesBefore) << "nothing was asked";
  EXPECT_EQ(screens["summary"], summaries);

  net.exchanging = false;
  click(*form, form->doneButton);
  EXPECT_EQ(net.turns, 1);
  EXPECT_EQ(WholeDay(g.today), day) << "the engine's turn is the host's";
  EXPECT_EQ(form->network.get(), &net);
  EXPECT_FALSE(FileExists(folder.Root() + "/savegames/autosave.sav")) << "no autosave in a network game";

  net.quitAfterTurn = true;
  click(*form, form->doneButton);
  EXPECT_EQ(form->network, nullptr);
  EXPECT_FALSE(form->networkGame);
  EXPECT_EQ(screens["start"], 1);
  EXPECT_TRUE(form->nextPlayerShape->ShowHint) << "no curtain left for the next game";
}

// While the other machines are waited for, the mouse does nothing: the
// pointer over Options shows no help and a click on it opens nothing (its
// Quit would free the game under the turn). The turn then goes on with its
// game, and afterwards the mouse works again.
TEST_F(MainScreenTurns, TheMouseWaitsWhileANetworkTurnIsExchanged) {
  newGame(nullptr);
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  FakeNetwork& net = installNetwork(*form);
  const TControl* options = form->optionsButton;
  const std::string optionsScreen = typeid(ToptionsForm).name();
  // An options screen opened during the wait is answered with its Quit.
  inTurnSummary = [&](TForm& f) {
    auto* menu = dynamic_cast<ToptionsForm*>(&f);
    if (menu && net.exchanging) click(f, menu->quitButton);
  };
  bool waited = false;
  net.duringTurn = [&] {
    waited = true;
    EXPECT_TRUE(form->busy);
    form->MouseMove(0, options->Left + 5, options->Top + 5);
    EXPECT_NE(form->helpLabel->Caption, options->Hint) << "no hover during the wait";
    click(*form, options);
    EXPECT_EQ(screens[optionsScreen], 0);
    EXPECT_EQ(form->game.get(), &g);
  };
  click(*form, form->doneButton);
  EXPECT_TRUE(waited);
  EXPECT_EQ(screens[optionsScreen], 0) << "the click during the wait opened nothing";
  ASSERT_EQ(form->game.get(), &g) << "the game outlives the wait";
  EXPECT_FALSE(form->busy);
  EXPECT_FALSE(form->turnHost().turnGuard().active());
  EXPECT_TRUE(form->Visible);

  form->MouseMove(0, options->Left + 5, options->Top + 5);
  EXPECT_EQ(form->helpLabel->Caption, options->Hint) << "the pointer shows the button's help again";
  click(*form, options);
  EXPECT_EQ(screens[optionsScreen], 1) << "after the wait a click opens the options";
  EXPECT_EQ(form->game.get(), &g);
  inTurnSummary = nullptr;
}

// The other machines may never end their turns: a close during their wait
// asks at once. No: the wait goes on. Yes: the wait ends, and once the turn
// has let go of the game the main screen closes as Exit closes it, with no
// start screen in between.
TEST_F(MainScreenTurns, ACloseDuringANetworkWaitEndsTheProgramAsExitDoes) {
  newGame(nullptr);
  if (HasFatalFailure()) return;
  TGameXml& g = game();
  FakeNetwork& net = installNetwork(*form);
  net.gone = &networkGone;
  const int starts = screens["start"];
  // As the window system asks a window to close.
  auto closeWindow = [&] {
    QCloseEvent event;
    QApplication::sendEvent(form->ContainerWidget(), &event);
  };
  bool endedWait = true;
  net.duringTurn = [&] {
    closeWindow();
    endedWait = net.over;
    EXPECT_EQ(form->game.get(), &g) << "the turn still holds the game";
    EXPECT_TRUE(form->Visible);
  };

  boxes->answers = {7};
  click(*form, form->doneButton);
  EXPECT_EQ(count("Are you sure you want to exit? [Yes/No]"), 1);
  EXPECT_FALSE(endedWait) << "No keeps the wait";
  EXPECT_EQ(form->game.get(), &g);
  EXPECT_FALSE(form->quitting);
  EXPECT_TRUE(form->Visible);

  click(*form, form->doneButton);
  EXPECT_EQ(count("Are you sure you want to exit? [Yes/No]"), 2) << "asked once more, not again at the close";
  EXPECT_TRUE(endedWait) << "Yes ended the wait";
  EXPECT_TRUE(networkGone);
  EXPECT_EQ(form->network, nullptr);
  EXPECT_EQ(form->game, nullptr);
  EXPECT_EQ(screens["start"], starts) << "no start screen";
  EXPECT_FALSE(form->Visible) << "the main screen closed";
  EXPECT_FALSE(form->turnHost().turnGuard().active());
}

// The network half goes with the game it served: after a network game
// given up through Options > New Game, the next game at this machine is the
// engine's own and its turn advances the date.
TEST_F(MainScreenTurns, ASingleMachineGameAfterANetworkGameAdvancesItsDate) {
  newGame(nullptr);
  if (HasFatalFailure()) return;
  installNetwork(*form).gone = &networkGone;

  stopAnswering();
  Application->ScriptModal([](TForm& f) { click(f, dynamic_cast<ToptionsForm&>(f).newGameButton); });
  Application->ScriptModal([](TForm& f) { click(f, dynamic_cast<TstartForm&>(f).newGameButton); });
  Application->ScriptModal([](TForm& f) {
    auto& screen = dynamic_cast<TselectScenarioForm&>(f);
    RandSeed(23);
    click(screen, screen.okButton);
  });
  answering = true;
  answerScreens();
  click(*form, form->optionsButton);
  ASSERT_NE(form->game, nullptr);
  EXPECT_TRUE(networkGone) << "the network half went with the network game";
  EXPECT_EQ(form->network, nullptr);
  EXPECT_FALSE(form->networkGame);

  const int day = WholeDay(game().today);
  click(*form, form->doneButton);
  EXPECT_GT(WholeDay(game().today), day);
}

// What a scenario's reading passed over comes in one box, after the game is
// built and before its first turn, listing each warning (file, place, what
// was read); a scenario read cleanly shows no box.
TEST_F(MainScreenTurns, AScenarioReadWithWarningsTellsThemInOneBoxBeforeTheFirstTurn) {
  readWithTwoWarnings();
  std::vector<std::size_t> boxesAtSummary;
  inTurnSummary = [&](TForm& f) {
    if (dynamic_cast<TturnSummaryForm*>(&f)) boxesAtSummary.push_back(boxes->system.size());
  };
  newGameByEvents();
  if (HasFatalFailure()) return;
  inTurnSummary = nullptr;
  ASSERT_EQ(boxes->system.size(), 1u) << ::testing::PrintToString(boxes->system);
  const std::string& box = boxes->system[0];
  const std::string head = "warning: The scenario \"vantmark\" was read with 2 warnings:\n\n";
  ASSERT_EQ(box.substr(0, head.size()), head) << box;
  const std::string list = box.substr(head.size());
  const std::size_t end = list.find('\n');
  ASSERT_NE(end, std::string::npos) << list;
  const std::string first = list.substr(0, end), second = list.substr(end + 1);
  EXPECT_EQ(first.rfind("events.xml, line 2: ", 0), 0u) << first;
  EXPECT_NE(first.find("\"events.dtd\""), std::string::npos) << first;
  EXPECT_EQ(second.rfind("parties.xml", 0), 0u) << second;
  EXPECT_NE(second.find("<age>"), std::string::npos) << second;
  EXPECT_NE(second.find("reads as 0"), std::string::npos) << second;
  EXPECT_EQ(boxesAtSummary, std::vector<std::size_t>{1}) << "the box comes before the first turn's summary";

  // The game plays on, with no box more.
  const int day = WholeDay(game().today);
  screen_test::clickByEvents(*form, form->doneButton);
  EXPECT_GT(WholeDay(game().today), day);
  EXPECT_EQ(boxes->system.size(), 1u);
}

TEST_F(MainScreenTurns, AScenarioReadCleanlyShowsNoBox) {
  newGameByEvents();
  if (HasFatalFailure()) return;
  EXPECT_EQ(game().scenarioWarnings, std::vector<std::string>{});
  EXPECT_EQ(boxes->system, std::vector<std::string>{});
}

// An inconsistency the turn meets (two crusaders in a mode the daily moves
// do not know) is told in the game's sink: one box, though the week's
// moves meet it for each crusader every day, and the game goes on to the
// next turn and the one after, where it is met again and not shown again.
TEST_F(MainScreenTurns, AnInternalErrorOfTheTurnShowsOneBoxAndTheGameGoesOn) {
  newGameByEvents();
  if (HasFatalFailure()) return;
  const TErrorSink recording = Application->InstallErrorSink();
  CrusadersBox& crusaders = *form->currentPlayer()->hq->crusaders;
  for (const char* name : {"Ann Ray", "Bo Ray"}) {
    auto crusader = std::make_unique<Crusader>(game().getNumRegions());
    crusader->SetName(name);
    crusader->SetDaysLeft(60);
    crusader->SetMode(Crusader::kStrategyMode + 1);
    crusaders.crusaderList.push_back(std::move(crusader));
  }
  const int summaries = screens["summary"];
  const int day = WholeDay(game().today);
  screen_test::clickByEvents(*form, form->doneButton);
  // Back in the message loop, where reports that wait would show.
  Application->ProcessMessages();
  EXPECT_EQ(boxes->system, std::vector<std::string>{"error: Error in TGameXML::moveCrusaders"});
  const int nextDay = WholeDay(game().today);
  EXPECT_GT(nextDay, day);
  EXPECT_EQ(screens["summary"], summaries + 1) << "the next turn opened";
  screen_test::clickByEvents(*form, form->doneButton);
  Application->ProcessMessages();
  EXPECT_GT(WholeDay(game().today), nextDay);
  EXPECT_EQ(boxes->system.size(), 1u);
  SetErrorSink(recording);
  // The crusaders are still there to meet it.
  EXPECT_EQ(crusaders.GetCount(), 2);
}

// A system box shown for real while it lives (no recorder): its picture kept
// under the build folder's pictures/, what it says and whether it stands
// inside the screen noted, then its OK button clicked.
class RealBoxes {
 public:
  explicit RealBoxes(std::string picture) : picture_(std::move(picture)) {
    Application->ShowBoxesHeadless = true;
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start(10);
  }
  ~RealBoxes() {
    timer_.stop();
    Application->ShowBoxesHeadless = false;
  }
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;

  std::vector<std::string> said;
  // The lines of the last box's scrolling list, as it holds them.
  int listLines = 0;
  // Frames of the boxes outside the screen's room for windows.
  std::vector<std::string> offScreen;

 private:
  void answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    const std::string list = box->detailedText().toStdString();
    for (QTextEdit* shown : box->findChildren<QTextEdit*>())
      listLines = shown->document()->blockCount();
    said.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString() +
                   (list.empty() ? "" : "\n\n" + list));
    const QRect room = box->screen()->availableGeometry(), frame = box->frameGeometry();
    if (!room.contains(frame))
      offScreen.push_back(std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " at " +
                          std::to_string(frame.x()) + "," + std::to_string(frame.y()));
    box->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/" + picture_), "PNG");
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    // A press and a release at the button's centre, as the window system
    // hands them over.
    const QPointF at = ok->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, ok->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(ok, &event);
    }
  }

  std::string picture_;
  QTimer timer_;
};

// The box as a person sees it: for two warnings, and for a list far longer
// than a screen, every warning listed whole in its scrolling list, the box
// inside the screen.
TEST_F(MainScreenTurns, TheWarningsBoxStaysOnTheScreenAndReadable) {
  boxes.reset();
  const TMessageDialogMaker old = SetMessageDialogMaker(nullptr);
  registerMessageForm();
  readWithTwoWarnings();
  {
    RealBoxes real("scenario_warnings_box.png");
    newGameByEvents();
    ASSERT_EQ(real.said.size(), 1u);
    EXPECT_EQ(real.said[0].rfind("warning: The scenario \"vantmark\" was read with 2 warnings:\n\n", 0), 0u)
        << real.said[0];
    EXPECT_EQ(real.offScreen, std::vector<std::string>{});
  }
  std::vector<std::string> many;
  for (int i = 1; i <= 300; ++i)
    many.push_back("parties.xml, party \"BLU\", leader \"BLU" + std::to_string(i) + "\", <age>: '' reads as 0; " +
                   std::string(300, 'x'));
  RealBoxes real("scenario_warnings_box_long.png");
  showScenarioWarnings("vantmark", many);
  ASSERT_EQ(real.said.size(), 1u);
  const std::string& said = real.said[0];
  EXPECT_EQ(said.rfind("warning: The scenario \"vantmark\" was read with 300 warnings:\n\n", 0), 0u);
  // Each warning on a line of its own, whole, in order.
  std::string listed;
  for (const std::string& w : many) listed += "\n" + w;
  EXPECT_EQ(said, "warning: The scenario \"vantmark\" was read with 300 warnings:\n" + listed);
  EXPECT_EQ(said.find("... and"), std::string::npos);
  EXPECT_EQ(real.offScreen, std::vector<std::string>{});
  EXPECT_EQ(real.listLines, 300);
  SetMessageDialogMaker(old);
}

}  // namespace
