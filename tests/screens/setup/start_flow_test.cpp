#include "screens/setup/start_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "click.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/gfx/bitmap.h"
#include "played_game.h"
#include "platform/rtl/random.h"
#include "screens/kit/form_kit.h"
#include "screens/setup/select_player_form.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/setup/start_form.h"
#include "set_up_folder.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "support/test_support.h"

namespace {

using screen_test::click;

// The main screen as the flow sees it: it records what it is asked to do.
struct FakeMainScreen : TStartFlowHost {
  std::vector<std::string> calls;
  std::unique_ptr<TGameXml> game;
  std::unique_ptr<TScenarioData> data;
  std::string folder, graphics;
  int region = -1;
  int timed = 0;
  bool loadAnswer = false;
  bool networkAnswer = false;

  TComponent* startFormsOwner() override { return nullptr; }
  // As the intro does: the pause's work runs before it closes.
  void showIntro(const std::function<void()>& duringPause) override {
    calls.push_back("intro");
    if (duringPause) duringPause();
  }
  void resetForStartFlow() override {
    calls.push_back("reset");
    timed = 0;
  }
  bool loadGame() override {
    calls.push_back("load");
    return loadAnswer;
  }
  void showStatusBox(const std::string& text) override { calls.push_back("status " + text); }
  void closeStatusBox() override { calls.push_back("close status"); }
  void setTimedGame(int seconds) override { timed = seconds; }
  void freeGame() override {
    calls.push_back("free game");
    game.reset();
  }
  void adoptGame(std::unique_ptr<TGameXml> g, std::unique_ptr<TScenarioData> d, const std::string& f,
                 const std::string& gf) override {
    calls.push_back("adopt");
    game = std::move(g);
    data = std::move(d);
    folder = f;
    graphics = gf;
  }
  int* selectedRegionSlot() override { return &region; }
  void beginFirstTurn() override { calls.push_back("first turn"); }
  void showLoadedGame() override { calls.push_back("loaded"); }
  bool startNetworkFlow() override {
    calls.push_back("network");
    return networkAnswer;
  }
  void exitFromStartScreen() override { calls.push_back("exit"); }
};

struct StartFlow : ::testing::Test {
  void SetUp() override {
    formKit.soundOn = false;
    previousHook = Application->SetMessageBoxHook([this](const std::string& text, const std::string& caption, int) {
      boxes.push_back(caption + ": " + text);
      return boxAnswer;
    });
  }
  void TearDown() override {
    Application->SetMessageBoxHook(previousHook);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
  }
  // The start screen answers with this result.
  static void answer(int result) {
    Application->ScriptModal([result](TForm& f) { f.ModalResult = result; });
  }
  // New Game on the start screen.
  static void newGame() {
    Application->ScriptModal([](TForm& f) {
      auto& start = dynamic_cast<TstartForm&>(f);
      click(start, start.newGameButton);
    });
  }
  // New Game, and the default scenario taken without the primaries.
  static void newGameWithoutPrimaries() {
    newGame();
    Application->ScriptModal([](TForm& f) {
      auto& screen = dynamic_cast<TselectScenarioForm&>(f);
      click(screen, screen.primariesButton);
      click(screen, screen.okButton);
    });
  }
  int players(bool human) const {
    int n = 0;
    for (int i = 0; i < host.game->getNumPlayers(); ++i) n += (host.game->getPlayer(i)->control == 0) == human;
    return n;
  }

  TSetUpFolder folder;
  FakeMainScreen host;
  TMessageBoxHook previousHook;
  std::vector<std::string> boxes;
  int boxAnswer = IDOK;
};

TEST_F(StartFlow, DispatchesOnEveryResult) {
  struct Case {
    std::vector<int> results;
    bool loaded;
    bool network;
    int boxAnswer;
    TStartFlow::TOutcome outcome;
    const char* last;
  };
  using O = TStartFlow::TOutcome;
  const Case cases[] = {
      {{2}, false, false, IDOK, O::exit, "exit"},
      {{4}, true, false, IDOK, O::loadedGame, "loaded"},
      {{777}, false, true, IDOK, O::networkGame, "network"},
      // A network game given up, then exit.
      {{777, 2}, false, false, IDOK, O::exit, "exit"},
      // Unknown: OK goes back to the start screen, Cancel leaves.
      {{99, 2}, false, false, IDOK, O::exit, "exit"},
      {{99}, false, false, IDCANCEL, O::exit, "exit"},
  };
  for (const Case& c : cases) {
    host = FakeMainScreen();
    host.networkAnswer = c.network;
    boxAnswer = c.boxAnswer;
    boxes.clear();
    for (int r : c.results) answer(r);
    TStartFlow flow(host);
    EXPECT_EQ(flow.run(), c.outcome) << c.results[0];
    EXPECT_EQ(host.calls.front(), "intro");
    EXPECT_EQ(host.calls.back(), c.last) << c.results[0];
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "reset"), static_cast<long>(c.results.size()));
    EXPECT_FALSE(flow.firstStartScreen);
    EXPECT_EQ(startForm, nullptr);
    if (c.results[0] == 99) {
      EXPECT_EQ(boxes, std::vector<std::string>{"error: Unknown return value from StartForm"});
    }
  }
}

TEST_F(StartFlow, LoadGameEndsTheStartScreenOnlyWhenAGameWasLoaded) {
  Application->ScriptModal([this](TForm& f) {
    auto& start = dynamic_cast<TstartForm&>(f);
    click(start, start.loadGameButton);  // cancelled: the screen stays
    EXPECT_EQ(start.ModalResult, 0);
    host.loadAnswer = true;
    click(start, start.loadGameButton);
  });
  TStartFlow flow(host);
  EXPECT_EQ(flow.run(), TStartFlow::TOutcome::loadedGame);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "load"), 2);
  EXPECT_EQ(host.calls.back(), "loaded");
}

TEST_F(StartFlow, OnlyTheFirstStartScreenOfARunIsTheFirst) {
  std::vector<bool> seen;
  for (int r : {99, 2})
    Application->ScriptModal([&seen, r](TForm& f) {
      seen.push_back(dynamic_cast<TstartForm&>(f).firstStartScreen);
      f.ModalResult = r;
    });
  TStartFlow flow(host);
  flow.run();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "intro"), 1);
}

TEST_F(StartFlow, NewGameWithPrimariesReachesTheFirstTurn) {
  Application->ScriptModal([](TForm& f) {
    auto& start = dynamic_cast<TstartForm&>(f);
    EXPECT_TRUE(start.NetworkingButton->ShowHint);
    click(start, start.newGameButton);
  });
  Application->ScriptModal([](TForm& f) {
    auto& screen = dynamic_cast<TselectScenarioForm&>(f);
    EXPECT_EQ(screen.setup.scenarioFolder, "vantmark");
    // One human (the default), the rest computers; a timed game of 30 s.
    EXPECT_EQ(screen.setup.humanCount, 1);
    click(screen, screen.MoreTimeButton);
    click(screen, screen.MoreTimeButton);
    click(screen, screen.okButton);
  });
  TStartFlow flow(host);
  EXPECT_EQ(flow.run(), TStartFlow::TOutcome::newGame);
  ASSERT_NE(host.game, nullptr);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"intro", "reset", "status Creating game ... Please wait.",
                                                  "free game", "adopt", "close status", "first turn"}));
  EXPECT_EQ(host.timed, 30);
  EXPECT_EQ(host.folder, "vantmark");
  EXPECT_EQ(host.graphics, "graphics/scenario-specific/vantmark/");
  // The game keeps its scenario's documents, which the main screen holds.
  EXPECT_EQ(host.game->scenarioData, host.data.get());
  EXPECT_TRUE(host.game->primaries_on);
  EXPECT_EQ(host.game->getNumPlayers(), 7);
  EXPECT_EQ(players(true), 1);
  // The first turn is the human's, over the whole country.
  ASSERT_NE(host.game->currentPlayer, nullptr);
  EXPECT_EQ(host.game->currentPlayer->control, 0);
  EXPECT_EQ(host.game->currentPlayer->leader->lastName, "Dunmere");
  EXPECT_EQ(host.region, host.game->getNumRegions());
  EXPECT_EQ(selectScenarioForm, nullptr);
  EXPECT_EQ(selectPlayerForm, nullptr);
}

TEST_F(StartFlow, WithoutPrimariesEachPartyChoosesItsCandidate) {
  Application->ScriptModal([](TForm& f) {
    auto& start = dynamic_cast<TstartForm&>(f);
    char space = ' ';
    start.FormKeyPress(&start, space);
  });
  Application->ScriptModal([](TForm& f) {
    auto& screen = dynamic_cast<TselectScenarioForm&>(f);
    click(screen, screen.primariesButton);
    EXPECT_FALSE(screen.setup.primariesMode);
    // Cancelling the candidates keeps the scenario screen; OK again goes on.
    click(screen, screen.okButton);
    EXPECT_EQ(screen.ModalResult, 0);
    click(screen, screen.okButton);
  });
  Application->ScriptModal([](TForm& f) {
    auto& players = dynamic_cast<TselectPlayerForm&>(f);
    click(players, players.cancelButton);
  });
  Application->ScriptModal([](TForm& f) {
    auto& players = dynamic_cast<TselectPlayerForm&>(f);
    EXPECT_EQ(players.selection.currentParty, 0);
    players.selection.selectCandidate(1);  // Blue: Bram Kettering
    char space = ' ';
    for (int party = 0; party < 3; ++party) players.FormKeyPress(&players, space);
  });
  TStartFlow flow(host);
  EXPECT_EQ(flow.run(), TStartFlow::TOutcome::newGame);
  ASSERT_NE(host.game, nullptr);
  EXPECT_FALSE(host.game->primaries_on);
  EXPECT_EQ(host.game->getNumPlayers(), 3);
  EXPECT_EQ(players(true), 1);
  EXPECT_EQ(host.game->currentPlayer->leader->lastName, "Kettering");
  EXPECT_EQ(host.game->currentPlayer->leader->selectedViceLeaderId, "BLUV1");
  EXPECT_EQ(host.timed, 0);
}

// Without the primaries a party's entry under the id of a candidate who is
// off is a running mate of its own: the selection offers it (here Bram
// Kettering's, first on Ada Dunmere's list), and the game takes and plays it.
TEST_F(StartFlow, WithoutPrimariesARivalWhoIsOffIsTheRunningMateAndPlays) {
  const TStagedScenario& vantmark = folder.scenario(0);
  vantmark.Replace("parties.xml", "<viceleaders><viceleader id=\"BLUV1\"/>",
                   "<viceleaders><viceleader id=\"BLU2\"/><viceleader id=\"BLUV1\"/>");
  vantmark.Replace("parties.xml", "      </viceleaders>",
                   "<viceleader id=\"BLU2\"><firstname>Bram</firstname><lastname>Kettering</lastname><sex>male</sex>"
                   "<home_political_unit id=\"GLN\"/><age>58</age><language_bonus>0</language_bonus>"
                   "<how_well_known>LOW</how_well_known><political_points_cost>2</political_points_cost><attributes>"
                   "<leadership>3</leadership><integrity>3</integrity><experience>4</experience><issue_familiarity>3"
                   "</issue_familiarity><charisma>3</charisma><stamina>4</stamina><debating>3</debating></attributes>"
                   "</viceleader></viceleaders>");
  newGameWithoutPrimaries();
  Application->ScriptModal([](TForm& f) {
    auto& players = dynamic_cast<TselectPlayerForm&>(f);
    EXPECT_EQ(players.selection.candidateName(), "Ada Dunmere");
    EXPECT_EQ(players.selection.details().runningMateName, "Bram Kettering");
    click(players, players.okButton);
    click(players, players.okButton);
    click(players, players.okButton);
  });
  TStartFlow flow(host);
  EXPECT_EQ(flow.run(), TStartFlow::TOutcome::newGame);
  // Refused nowhere (what the reading passed over comes in its own box).
  for (const std::string& box : boxes) {
    if (box.rfind("warning: ", 0) != 0) {
      EXPECT_EQ(box.find("BLU2"), std::string::npos) << box;
    }
  }
  ASSERT_NE(host.game, nullptr);
  TPlayer* ada = host.game->getPlayer(0);
  EXPECT_EQ(ada->leader->lastName, "Dunmere");
  ASSERT_NE(ada->viceLeader, nullptr);
  EXPECT_EQ(ada->viceLeader->id, "BLU2");
  EXPECT_EQ(ada->viceLeader->lastName, "Kettering");

  for (const auto& player : host.game->players) {
    player->control = 1;
    player->leader->control = 1;
  }
  kzt_test::PlayToTheEnd(*host.game, 31);
  if (HasFatalFailure()) return;
  kzt_test::ExpectAWinner(*host.game);
  EXPECT_EQ(ada->viceLeader->id, "BLU2");
}

// Every candidate given a stand-in: an entry with no fields under his id in
// his party's running mates, and one under each of his party's candidates'
// ids at the head of every candidate's own list.
void giveEveryCandidateAStandIn(const TStagedScenario& vantmark) {
  const struct {
    const char* party;
    int candidates;
  } parties[] = {{"BLU", 3}, {"RED", 3}, {"GRN", 1}};
  for (const auto& [party, candidates] : parties) {
    const std::string first = std::string(party) + "V1";
    std::string standIns;
    for (int c = 1; c <= candidates; ++c)
      standIns += "<viceleader id=\"" + std::string(party) + std::to_string(c) + "\"/>";
    vantmark.Replace("parties.xml", "<viceleaders>\n         <viceleader id=\"" + first + "\">",
                     "<viceleaders>" + standIns + "\n         <viceleader id=\"" + first + "\">");
    for (int c = 0; c < candidates; ++c)
      vantmark.Replace("parties.xml", "<viceleaders><viceleader id=\"" + first + "\"/>",
                       "<viceleaders>" + standIns + "<viceleader id=\"" + first + "\"/>");
  }
}

// A few turns with every candidate on the computer.
void playAFewTurns(TGameXml& game) {
  for (const auto& player : game.players) {
    player->control = 1;
    player->leader->control = 1;
  }
  TInvariants invariants(game);
  game.afterDay = [&](int) { invariants.Check(); };
  for (int turn = 0; turn < 4 && !game.isGameOver() && !::testing::Test::HasFatalFailure(); ++turn) {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(7 + turn));
    game.processTurn();
  }
  game.afterDay = nullptr;
}

// Without the primaries a stand-in is never offered: whichever candidate is
// chosen, Change goes round his party's real running mates only, OK is
// taken, and the game starts and plays.
TEST_F(StartFlow, WithoutPrimariesStandInsAreNeverOfferedAndEveryChoicePlays) {
  giveEveryCandidateAStandIn(folder.scenario(0));
  const std::vector<std::set<std::string>> realMates = {{"Dell Zennor", "Edda Gillan", "Fenn Nettlefield"},
                                                        {"Jory Quarry", "Kesta Yarrow", "Lorn Farrow"},
                                                        {"Nils Thistle"}};
  for (int chosen = 0; chosen < 3; ++chosen) {
    SCOPED_TRACE("candidate " + std::to_string(chosen + 1) + " of each party");
    host = FakeMainScreen();
    boxes.clear();
    newGameWithoutPrimaries();
    std::vector<std::string> candidates;
    Application->ScriptModal([&](TForm& f) {
      auto& players = dynamic_cast<TselectPlayerForm&>(f);
      for (int party = 0; party < 3; ++party) {
        players.selection.selectCandidate(std::min(chosen, players.selection.candidateCount() - 1));
        candidates.push_back(players.selection.candidateName());
        // Change goes round the offers and back to the first.
        std::set<std::string> offered;
        for (int change = 0; change < 4; ++change) {
          offered.insert(players.selection.details().runningMateName);
          click(players, players.changeVeepButton);
        }
        EXPECT_EQ(offered, realMates[party]) << candidates.back();
        click(players, players.okButton);
      }
    });
    TStartFlow flow(host);
    EXPECT_EQ(flow.run(), TStartFlow::TOutcome::newGame);
    for (const auto& report : kzt_test::TakeReports())
      EXPECT_EQ(report.text.find("missing"), std::string::npos) << report.text;
    // Only Green's one running mate is told as the only one; the warnings
    // of the reading, in their own box, name nothing missing.
    for (const std::string& box : boxes) {
      if (box.rfind("warning: ", 0) == 0) {
        EXPECT_EQ(box.find("missing"), std::string::npos) << box;
      } else {
        EXPECT_NE(box.find("Only one Vice-Presidential candidate available for Mira Marrow!"), std::string::npos)
            << box;
      }
    }
    ASSERT_NE(host.game, nullptr);
    ASSERT_EQ(host.game->getNumPlayers(), 3);
    for (int p = 0; p < 3; ++p) {
      const TPlayer* player = host.game->getPlayer(p);
      EXPECT_EQ(player->leader->firstName + " " + player->leader->lastName, candidates[p]);
      ASSERT_NE(player->viceLeader, nullptr);
      EXPECT_EQ(realMates[p].count(player->viceLeader->firstName + " " + player->viceLeader->lastName), 1u);
    }
    playAFewTurns(*host.game);
    if (HasFatalFailure()) return;
    EXPECT_GT(host.game->turnNumber, 1);
  }
}

// With the primaries, a candidate switched off on the set-up panel leaves
// his stand-in behind: it is no running mate, and the game starts and plays.
TEST_F(StartFlow, WithPrimariesEachCandidateSwitchedOffLeavesAGameThatPlays) {
  giveEveryCandidateAStandIn(folder.scenario(0));
  const std::vector<std::string> ids = {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3", "GRN1"};
  for (std::size_t k = 0; k < ids.size(); ++k) {
    SCOPED_TRACE(ids[k] + " off");
    host = FakeMainScreen();
    boxes.clear();
    const int party = static_cast<int>(k / 3), panel = static_cast<int>(k % 3);
    newGame();
    Application->ScriptModal([&](TForm& f) {
      auto& screen = dynamic_cast<TselectScenarioForm&>(f);
      for (int next = 0; next < party; ++next) click(screen, screen.nextPartyPrimariesButton);
      // Ada Dunmere is the person's: Bram Kettering takes her place first.
      if (k == 0) {
        click(screen, screen.playerTypeButton[1]);
        click(screen, screen.playerTypeButton[1]);
        ASSERT_EQ(screen.setup.panelType(1), "human");
      }
      while (screen.setup.panelType(panel) != "off") click(screen, screen.playerTypeButton[panel]);
      click(screen, screen.okButton);
      EXPECT_EQ(screen.ModalResult, 1);
    });
    TStartFlow flow(host);
    EXPECT_EQ(flow.run(), TStartFlow::TOutcome::newGame);
    // Warned at most of a list naming a stand-in, in one box; nothing is
    // missing.
    EXPECT_LE(boxes.size(), 1u);
    for (const std::string& box : boxes) {
      EXPECT_EQ(box.rfind("warning: The scenario \"vantmark\" was read with ", 0), 0u) << box;
      EXPECT_EQ(box.find("missing"), std::string::npos) << box;
    }
    for (const auto& report : kzt_test::TakeReports()) ADD_FAILURE() << report.caption << ": " << report.text;
    ASSERT_NE(host.game, nullptr);
    EXPECT_EQ(host.game->getNumPlayers(), 6);
    EXPECT_EQ(host.game->parties->GetLeaderByName(ids[k]), nullptr);
    for (const auto& p : host.game->parties->parties) {
      EXPECT_EQ(p->GetViceLeaderByName(ids[k]), nullptr) << p->id;
      EXPECT_EQ(p->GetViceLeaderCount(), p->id == "GRN" ? 1 : 3) << p->id;
    }
    playAFewTurns(*host.game);
    if (HasFatalFailure()) return;
    EXPECT_GT(host.game->turnNumber, 1);
  }
}

TEST_F(StartFlow, WithoutAnyScenarioNewGameSaysSoAndTheStartScreenStays) {
  std::filesystem::remove(folder.Root() + "/scenarios/ostria");
  std::filesystem::remove_all(folder.Root() + "/scenarios/vantmark");
  folder.Write("scenarios/scenarios.txt", "// none left\r\n");
  Application->ScriptModal([](TForm& f) {
    auto& start = dynamic_cast<TstartForm&>(f);
    click(start, start.newGameButton);
    EXPECT_EQ(start.ModalResult, 0);
    click(start, start.exitButton);
  });
  TStartFlow flow(host);
  EXPECT_EQ(flow.run(), TStartFlow::TOutcome::exit);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("No scenario was found"), std::string::npos) << boxes[0];
}

// A set-up the game would refuse is told at the scenario choice, in the
// validator's words, and the screen stays for the player to change it or
// leave.
TEST_F(StartFlow, ASetUpTheGameWouldRefuseIsToldAtTheScenarioChoice) {
  // A candidate without a first name cannot be played.
  Application->ScriptModal([](TForm& f) {
    auto& start = dynamic_cast<TstartForm&>(f);
    click(start, start.newGameButton);
    click(start, start.exitButton);
  });
  Application->ScriptModal([this](TForm& f) {
    auto& screen = dynamic_cast<TselectScenarioForm&>(f);
    TXmlNode* first = screen.setup.party(0)->getChildByName("leaders")->getChild(0);
    first->removeChild(first->getChildByName("firstname"));
    click(screen, screen.okButton);
    EXPECT_EQ(screen.ModalResult, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("parties.xml: party \"BLU\", leader \"BLU1\": missing element <firstname>"),
              std::string::npos)
        << boxes[0];
    click(screen, screen.cancelButton);
  });
  TStartFlow flow(host);
  EXPECT_EQ(flow.run(), TStartFlow::TOutcome::exit);
  EXPECT_EQ(host.game, nullptr);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "status Creating game ... Please wait."), 0);
}

}  // namespace
