// The lobby on three machines in one memory session: the candidate list,
// grants and releases, the host's documents, Start, Remove and the chat
// input of its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "fake_game_list_server.h"
#include "memory_transport.h"
#include "net/lobby_form.h"
#include "net/net_messages.h"
#include "network_machines.h"
#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/list_box.h"
#include "shared/directplay/dplayclass.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"

namespace net_test {
namespace {

std::string idText(DPNID id) { return unsignedToText(id); }

class LobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    staged = std::make_unique<TStagedScenario>(MiniScenario(), "mini");
    // A condition that names the same candidate twice: every mention must
    // follow the candidate.
    staged->Replace("events.xml", "<condition type=\"who\"><leader id=\"RED1\"/></condition>",
                    "<condition type=\"who\"><leader id=\"RED1\"/><and><leader id=\"RED1\"/></and></condition>");
    scenario = staged->Load();
    for (auto* m : {&host, &alice, &bob}) m->mp = hub.machine("m");
    ASSERT_TRUE(host.mp->transport().hostSession("Hana", "Lobby game", 4, ""));
    host.mp->isHost = true;
    ASSERT_TRUE(alice.mp->transport().connectSession("Alice", "Lobby game", 2302, "127.0.0.1", ""));
  }
  void open(Machine& m) {
    m.openLobby(&m == &host ? scenario.get() : nullptr);
    pump();
  }
  void joinBob() {
    ASSERT_TRUE(bob.mp->transport().connectSession("Bob", "Lobby game", 2302, "127.0.0.1", ""));
    open(bob);
  }
  // The host's lobby window, shown over the host's session.
  void showHostWindow(TLobbyForm& form) {
    form.multiPlayer = host.mp.get();
    form.scenarioData = scenario.get();
    form.FormShow(&form);
    pump();
  }
  void pump() {
    std::vector<TMultiPlayer*> mps;
    for (auto* m : {&host, &alice, &bob})
      if (m->mp->getLocalPlayerId()) mps.push_back(m->mp.get());
    pumpAll(mps);
  }
  void take(Machine& m, const std::string& leader) {
    const auto& ids = m.lobby->candidateIds();
    const auto it = std::find(ids.begin(), ids.end(), leader);
    ASSERT_NE(it, ids.end()) << leader;
    m.lobby->requestCandidate(static_cast<int>(it - ids.begin()));
    pump();
  }
  int mentions(TXmlNode* root, const std::string& id) {
    int n = 0;
    std::vector<TXmlNode*> stack{root};
    while (!stack.empty()) {
      TXmlNode* x = stack.back();
      stack.pop_back();
      for (int i = 0; i < x->getAttributeCount(); ++i) n += x->getAttribute(i)->value == id;
      for (int i = 0; i < x->getChildCount(); ++i) stack.push_back(x->getChild(i));
    }
    return n;
  }
  int mentionsEverywhere(const std::string& id) {
    return mentions(scenario->getEndorsers(), id) + mentions(scenario->getEvents(), id) +
           mentions(scenario->getPercentages(), id) + mentions(scenario->getRelations(), id);
  }

  MemoryHub hub;
  std::unique_ptr<TStagedScenario> staged;
  std::unique_ptr<TScenarioData> scenario;
  Machine host, alice, bob;
  SystemBoxes boxes;
};

TEST_F(LobbyTest, ATakenCandidateFollowsThePlayerAndComesBackWhenHeLeaves) {
  open(host);
  open(alice);
  const int redMentions = mentionsEverywhere("RED1");
  ASSERT_GE(redMentions, 4);
  take(alice, "RED1");
  const std::string a = idText(alice.id());
  EXPECT_EQ(mentionsEverywhere("RED1"), 0);
  EXPECT_EQ(mentionsEverywhere(a), redMentions);
  TXmlNode* leader = scenario->getParties()->findNodeByAttribute("leader", "id", a);
  ASSERT_TRUE(leader);
  EXPECT_EQ(leader->getChildByName("status")->getText(), "remote");
  EXPECT_EQ(leader->getAttributeByName("old_id")->value, "RED1");
  EXPECT_EQ(alice.lobby->candidateIds(), (std::vector<std::string>{"BLU2", "RED2"}));
  EXPECT_FALSE(alice.lobby->candidateChoiceVisible);

  // A second choice gives the first back.
  alice.mp->selectCandidate("RED2");
  pump();
  EXPECT_EQ(alice.lobby->candidateIds(), (std::vector<std::string>{"BLU2", "RED1"}));
  EXPECT_EQ(mentionsEverywhere("RED1"), redMentions);

  // Alice leaves: her candidate is the computer's again, under its own id.
  joinBob();
  const auto before = bob.lobby->candidateIds();
  hub.leave(alice.id());
  pump();
  EXPECT_EQ(mentionsEverywhere(a), 0);
  EXPECT_TRUE(scenario->getParties()->findNodeByAttribute("leader", "id", "RED2"));
  EXPECT_FALSE(scenario->getParties()->findNodeByAttribute("leader", "id", "RED2")->getAttributeByName("old_id"));
  EXPECT_EQ(bob.lobby->candidateIds(), (std::vector<std::string>{"BLU2", "RED1", "RED2"}));
  EXPECT_NE(before, bob.lobby->candidateIds());
  EXPECT_EQ(host.lobby->playerLines.size(), 2u);
}

TEST_F(LobbyTest, StartNeedsEveryoneReadyAndRemoveSparesTheHost) {
  open(host);
  EXPECT_TRUE(host.lobby->startVisible);
  EXPECT_FALSE(host.lobby->startEnabled);  // the host alone, though ready
  open(alice);
  EXPECT_FALSE(host.lobby->startEnabled);
  take(alice, "RED1");
  EXPECT_TRUE(host.lobby->startEnabled);
  EXPECT_EQ(host.lobby->playerLines[1], "Alice: " + host.mp->findPlayer(alice.id())->candidateName);
  EXPECT_EQ(host.lobby->playerLines[0].substr(host.lobby->playerLines[0].size() - 7), " (Host)");

  // A newcomer: Start is disabled, and does nothing, until he is ready.
  joinBob();
  EXPECT_FALSE(host.lobby->startEnabled);
  EXPECT_EQ(host.lobby->playerLines[2], std::string("Bob: ") + TLobby::kWaitingText);
  host.lobby->startGame();
  pump();
  EXPECT_EQ(host.lobbyResult, 0);
  EXPECT_EQ(alice.lobbyResult, 0);

  // Remove on the host's own line does nothing; on Bob's it removes him.
  host.lobby->removePlayer(0);
  pump();
  EXPECT_EQ(host.mp->getPlayerCount(), 3);
  host.lobby->removePlayer(2);
  pump();
  EXPECT_EQ(host.mp->getPlayerCount(), 2);
  EXPECT_TRUE(host.lobby->startEnabled);
  host.lobby->startGame();
  pump();
  EXPECT_EQ(host.lobbyResult, mrOk);
  EXPECT_EQ(alice.lobbyResult, mrOk);
}

// Start Game waits for a second player: the host alone, though his own
// record is ready, cannot start; one more player ready enables it.
TEST_F(LobbyTest, StartGameIsNotEnabledWithTheHostAlone) {
  hub.leave(alice.id());
  TLobbyForm form(nullptr);
  form.multiPlayer = host.mp.get();
  form.scenarioData = scenario.get();
  form.FormShow(&form);
  pump();
  ASSERT_EQ(host.mp->getPlayerCount(), 1);
  EXPECT_EQ(host.mp->findPlayer(host.id())->status, kStatusReady);
  EXPECT_TRUE(form.StartGameButton->Visible);
  EXPECT_FALSE(form.StartGameButton->Enabled);

  joinBob();
  EXPECT_FALSE(form.StartGameButton->Enabled) << "Bob has no candidate yet";
  take(bob, "RED1");
  ASSERT_EQ(host.mp->getPlayerCount(), 2);
  EXPECT_TRUE(form.StartGameButton->Enabled);

  // A newcomer disables it again until he holds a candidate.
  Machine carol;
  carol.mp = hub.machine("carol");
  ASSERT_TRUE(carol.mp->transport().connectSession("Carol", "Lobby game", 2302, "127.0.0.1", ""));
  pump();
  EXPECT_FALSE(form.StartGameButton->Enabled) << "Carol has no candidate yet";
  hub.leave(carol.id());
  pump();
  EXPECT_TRUE(form.StartGameButton->Enabled);
}

TEST_F(LobbyTest, CandidateTextsWithAndWithoutPrimaries) {
  TStagedScenario::SetSetting(*scenario, "primaries_on", "0");
  open(host);
  open(alice);
  EXPECT_EQ(alice.lobby->candidateItems, (std::vector<std::string>{"Blue Party", "Red Party", "Red Party"}));
  TStagedScenario::SetSetting(*scenario, "primaries_on", "1");
  host.lobby->buildCandidates();
  host.lobby->onCandidatesRequested(0);
  pump();
  ASSERT_EQ(alice.lobby->candidateItems.size(), 3u);
  EXPECT_EQ(alice.lobby->candidateItems[0].rfind("Blue Party: ", 0), 0u);
  // A list that does not parse keeps the one shown.
  alice.lobby->onCandidatesChanged(TStringList{"<candidates><candidate>"});
  EXPECT_EQ(alice.lobby->candidateItems.size(), 3u);
}

TEST_F(LobbyTest, AScenarioWithoutAHumanCandidateSaysWhy) {
  TXmlNode* human = scenario->getParties()->findNodeByText("status", "human");
  ASSERT_TRUE(human);
  human->setText("computer");
  open(host);
  EXPECT_EQ(host.lobbyBoxes, (std::vector<std::string>{std::string("Error: ") + TLobby::kNoHumanText}));
}

TEST_F(LobbyTest, TheWindowSendsChatOnEnterAndShowsTheLobby) {
  open(host);
  TLobbyForm form(nullptr);
  form.multiPlayer = alice.mp.get();
  form.FormShow(&form);
  pump();
  EXPECT_TRUE(form.CandidatesComboBox->Visible);
  EXPECT_FALSE(form.StartGameButton->Visible);
  EXPECT_EQ(form.CandidatesComboBox->Items->Count(), 3);
  EXPECT_EQ(form.PlayersListBox->Items->Count(), 2);

  form.NewMessageMemo->Text = "good luck";
  char key = '\r';
  form.NewMessageMemoKeyPress(form.NewMessageMemo, key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(std::string(form.NewMessageMemo->Text), "");
  pump();
  EXPECT_EQ(form.MessagesMemo->Lines->Count(), 1);
  EXPECT_EQ(form.MessagesMemo->Lines->Strings(0), "Alice: good luck");
  EXPECT_TRUE(std::find(host.lobby->chatLines.begin(), host.lobby->chatLines.end(), "Alice: good luck") !=
              host.lobby->chatLines.end());

  // Request with the second item chosen; the combo then hides.
  form.CandidatesComboBox->ItemIndex = 1;
  form.RequestCandidateButtonClick(nullptr);
  pump();
  EXPECT_FALSE(form.CandidatesComboBox->Visible);
  EXPECT_EQ(host.mp->findPlayer(alice.id())->status, kStatusReady);
}

// A busy lobby: the window keeps the last 500 lines, and each
// line is added to its memo by itself, never by writing the memo again.
TEST_F(LobbyTest, ChatLinesAreCappedAndAddedOneByOne) {
  TLobbyForm form(nullptr);
  showHostWindow(form);
  open(alice);
  pump();
  MemoIntake intake(*form.MessagesMemo);
  // Lines as fast as a player may send them.
  auto now = std::chrono::steady_clock::time_point{};
  host.mp->clock = [&] { return now; };
  const int sent = 600;
  long long lineChars = 0;
  for (int i = 0; i < sent; ++i) {
    const std::string text = "line " + std::to_string(i) + std::string(60, '.');
    now += TMultiPlayer::kChatLineEvery;
    alice.mp->sendChat(text);
    lineChars += static_cast<long long>(std::string("Alice: ").size() + text.size() + 1);
    // A pump now and then, as the window's notifications would run it.
    if (i % 50 == 49) pump();
  }
  pump();
  EXPECT_EQ(form.MessagesMemo->LineCount(), 500);
  EXPECT_EQ(form.lobby()->chatLines.size(), 500u);
  EXPECT_EQ(form.MessagesMemo->Lines->Strings(0).rfind("Alice: line 100.", 0), 0u);
  EXPECT_EQ(form.MessagesMemo->Lines->Strings(499).rfind("Alice: line " + std::to_string(sent - 1), 0), 0u);
  EXPECT_LE(intake.chars, lineChars);
}

TEST_F(LobbyTest, TheHostsSelectionFollowsItsPlayerWhenOneAboveLeaves) {
  TLobbyForm form(nullptr);
  showHostWindow(form);
  open(alice);
  joinBob();
  ASSERT_EQ(form.PlayersListBox->Items->Count(), 3);
  form.PlayersListBox->ItemIndex = 2;  // Bob
  hub.leave(alice.id());
  pump();
  ASSERT_EQ(form.PlayersListBox->Items->Count(), 2);
  EXPECT_EQ(form.PlayersListBox->ItemIndex, 1);
  EXPECT_EQ(form.PlayersListBox->Items->Strings(1), std::string("Bob: ") + TLobby::kWaitingText);
  // The host's own candidate work is reachable from the window.
  const int blue = mentionsEverywhere("BLU2");
  ASSERT_GT(blue, 0);
  form.replaceLeaderId("BLU2", "x");
  EXPECT_EQ(mentionsEverywhere("x"), blue);
  form.replaceLeaderId("x", "BLU2");

  // The one who left takes his selection with him.
  form.PlayersListBox->ItemIndex = 0;
  form.RemovePlayerButton->Click();
  pump();
  EXPECT_EQ(host.mp->getPlayerCount(), 2);
  form.PlayersListBox->ItemIndex = 1;
  form.RemovePlayerButton->Click();
  pump();
  EXPECT_EQ(host.mp->getPlayerCount(), 1);
  EXPECT_EQ(form.PlayersListBox->ItemIndex, -1);
}

TEST_F(LobbyTest, EveryWayOutCancelsAndTheHostsCancelDelistsTheGame) {
  FakeGameListServer service;
  host.mp->gameListSettings.server = service.server();
  open(host);
  open(alice);
  joinBob();
  alice.lobby->onSessionTerminated();
  EXPECT_EQ(alice.lobbyResult, mrCancel);
  EXPECT_EQ(alice.lobbyBoxes, (std::vector<std::string>{"Error: Game has been terminated by host."}));
  bob.lobby->onHostMigrated(bob.id());
  EXPECT_EQ(bob.lobbyResult, mrCancel);
  EXPECT_TRUE(bob.lobbyBoxes.empty());
  EXPECT_TRUE(service.queries().empty());
  host.lobby->cancel();
  EXPECT_EQ(host.lobbyResult, mrCancel);
  ASSERT_EQ(service.queries().size(), 1u);
  EXPECT_EQ(service.queries()[0], (Query{{"methodname", "startgame"}, {"gamename", "Lobby game"}}));
}

// Three machines on 127.0.0.1 with the real session transport: the ends
// of a session reach the lobbies as the session reports them.
TEST(LobbyOnLoopback, ARemovedPlayerIsToldTheHostEndedItAndTheHostsGoingClosesTheRest) {
  using namespace std::chrono_literals;
  FakeGameListServer service;
  TStagedScenario staged(MiniScenario(), "mini");
  auto scenario = staged.Load();
  Machine host, alice, bob;
  for (Machine* m : {&host, &alice, &bob}) {
    m->mp = std::make_unique<TMultiPlayer>(std::make_unique<TDirectPlayTransport>(quickConfig(), ""));
    m->mp->initialize();
    m->mp->gameListSettings.server = service.server();
  }
  ASSERT_TRUE(host.mp->createGame("Hana", "Loop lobby", false, 0, 4, "")) << host.mp->lastErrorText;
  // Each joiner reads the list (a consumer fetches it at once), then joins.
  for (auto [m, name] : {std::pair{&alice, "Alice"}, std::pair{&bob, "Bob"}}) {
    m->mp->setGameListCallback([] {});
    m->mp->setGameListCallback(nullptr);
    ASSERT_TRUE(m->mp->joinGame(name, "Loop lobby", "", 0)) << m->mp->lastErrorText;
  }
  SystemBoxes boxes;
  const auto until = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < end) {
      for (Machine* m : {&host, &alice, &bob}) m->mp->processMessages();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  };
  ASSERT_TRUE(until([&] {
    return host.mp->getPlayerCount() == 3 && alice.mp->getPlayerCount() == 3 && bob.mp->getPlayerCount() == 3;
  }));
  host.openLobby(scenario.get());
  alice.openLobby(nullptr);
  bob.openLobby(nullptr);

  // The host removes Bob: his session ends, his lobby says so and closes.
  int line = -1;
  for (int i = 0; i < host.mp->getPlayerCount(); ++i)
    if (host.mp->getPlayer(i)->dpnid == bob.id()) line = i;
  ASSERT_GE(line, 0);
  host.lobby->removePlayer(line);
  ASSERT_TRUE(until([&] { return bob.lobbyResult != 0; }));
  EXPECT_EQ(bob.lobbyResult, mrCancel);
  EXPECT_EQ(bob.lobbyBoxes, (std::vector<std::string>{"Error: Game has been terminated by host."}));
  EXPECT_EQ(alice.lobbyResult, 0);

  // The host goes: the session moves to Alice, and her lobby closes
  // without a word.
  host.lobby->cancel();
  host.mp->transport().closeSession();
  ASSERT_TRUE(until([&] { return alice.lobbyResult != 0; }));
  EXPECT_EQ(alice.lobbyResult, mrCancel);
  EXPECT_TRUE(alice.lobbyBoxes.empty());
  EXPECT_TRUE(alice.mp->isHost);
  EXPECT_TRUE(boxes.seen.empty());
}

}  // namespace
}  // namespace net_test
