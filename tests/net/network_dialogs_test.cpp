// The plain network dialogs driven through their handlers: the game list
// and joining, creating a game, the chat window and the connection window.
#include <gtest/gtest.h>

#include "fake_game_list_server.h"
#include "memory_transport.h"
#include "net/network_dialogs.h"
#include "network_machines.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/track_bar.h"
#include "shared/xml/scenario_data.h"
#include "staged_scenario.h"

namespace net_test {
namespace {

// Answers the password box and counts how often it was asked.
struct PasswordAnswer {
  // Installs a dialog hook that records every request it gets and fills the answer with the stored
  // string; the hook it replaces is kept so the destructor can put it back. The lambda captures
  // this, so the object must stay where it is until it is destroyed.
  explicit PasswordAnswer(std::string answer) : answer_(std::move(answer)) {
    old_ = Application->SetDialogHook([this](const TDialogRequest& r, std::string& out) {
      requests.push_back(r);
      out = answer_;
      return true;
    });
  }
  // Restoring the earlier hook limits the canned answer to this object's scope; the join test
  // relies on that so its later join of the open game goes past no password hook.
  ~PasswordAnswer() { Application->SetDialogHook(old_); }
  std::vector<TDialogRequest> requests;

 private:
  std::string answer_;
  TDialogHook old_;
};

// Before each test, gives the joiner machine the fake game-list server as its list source and
// wires a fresh join form to that machine.
class JoinGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mp = hub.machine("joiner");
    mp->gameListSettings.server = service.server();
    form = std::make_unique<TJoinGameForm>(nullptr);
    form->multiPlayer = mp.get();
  }
  // Sets the list's selection by the game's name and then calls the click handler, as a user's
  // click would, so the handler copies that game's fields into the edits.
  void select(const std::string& name) {
    form->GamesListBox->ItemIndex = form->GamesListBox->Items->IndexOf(name);
    form->GamesListBoxClick(nullptr);
  }

  // Members are destroyed in reverse order, so the form goes before the machine it points at, and
  // the machine before the hub that made it.
  FakeGameListServer service;
  MemoryHub hub;
  std::unique_ptr<TMultiPlayer> mp;
  std::unique_ptr<TJoinGameForm> form;
  // Collects the text of each system message box into boxes.seen, so error boxes can be checked
  // without a real window.
  SystemBoxes boxes;
};

TEST_F(JoinGameTest, TheListKeepsTheChosenGameByName) {
  form->FormShow(nullptr);
  EXPECT_EQ(form->NumGamesLabel->Caption, "0 Games Listed");
  service.add({"Alpha", "Ann"});
  service.add({"Beta", "Ben", "10.0.0.7", 6, 4000, 120, true});
  service.add({"Gamma", "Gus"});
  // Calling the fetch with the form's timer id acts as one tick of the list timer, refreshing the
  // form from the fake server.
  mp->fetchGameList(mp->gameListTimerId());
  EXPECT_EQ(form->NumGamesLabel->Caption, "3 Games Listed");
  // Three games are listed but none is chosen yet, so Join stays disabled.
  EXPECT_FALSE(form->JoinGameButton->Enabled);
  select("Beta");
  EXPECT_EQ(std::string(form->CreatedByEdit->Text), "Ben");
  EXPECT_EQ(std::string(form->IPEdit->Text), "10.0.0.7");
  EXPECT_EQ(std::string(form->PortEdit->Text), "4000");
  EXPECT_EQ(std::string(form->MaxPlayersEdit->Text), "6");
  EXPECT_EQ(std::string(form->TimePerTurnEdit->Text), "120");
  EXPECT_TRUE(form->PrivateCheckBox->Checked);
  EXPECT_TRUE(form->JoinGameButton->Enabled);

  // A refresh with the game moved keeps it chosen; without it, nothing is.
  service.answer("gamelist", kzt_test::HttpReply{200, FakeGameListServer::listXml({{"Gamma", "Gus"}, {"Beta", "Ben"}})});
  // The list was Alpha, Beta, Gamma and is now Gamma, Beta; the selection follows the name Beta to
  // index 1.
  mp->fetchGameList(mp->gameListTimerId());
  EXPECT_EQ(form->GamesListBox->ItemIndex, 1);
  EXPECT_TRUE(form->JoinGameButton->Enabled);
  service.answer("gamelist", kzt_test::HttpReply{200, FakeGameListServer::listXml({{"Gamma", "Gus"}})});
  mp->fetchGameList(mp->gameListTimerId());
  // Beta is gone from the list, so no game is selected and Join turns off.
  EXPECT_EQ(form->GamesListBox->ItemIndex, -1);
  EXPECT_FALSE(form->JoinGameButton->Enabled);
  form->FormDestroy(nullptr);
  // Destroying the form stops the list timer, which a timer id of -1 shows.
  EXPECT_EQ(mp->gameListTimerId(), -1);
}

TEST_F(JoinGameTest, JoiningAsksWhatItNeedsFirst) {
  // Host a session in the hub the listed game points at.
  auto hostMp = hub.machine("host");
  ASSERT_TRUE(hostMp->transport().hostSession("Hana", "Open", 4, ""));
  service.add({"Private", "Ann", "127.0.0.1", 4, 2302, 0, true});
  service.add({"Open", "Ben", "127.0.0.1", 4, 2302, 90});
  form->FormShow(nullptr);

  select("Open");
  // The player name is empty, so joining shows one error box and leaves ModalResult at 0, which
  // keeps the dialog open.
  form->JoinGameButtonClick(nullptr);
  EXPECT_EQ(boxes.seen, (std::vector<std::string>{"Error: Please enter your player name."}));
  EXPECT_EQ(form->ModalResult, 0);

  // A private game with an empty password answer contacts nobody.
  form->PlayerNameEdit->Text = "Cleo";
  select("Private");
  {
    // The private game asks for its password through the dialog hook; an empty answer stops the
    // join before any connection.
    PasswordAnswer empty("");
    form->JoinGameButtonClick(nullptr);
    ASSERT_EQ(empty.requests.size(), 1u);
    EXPECT_EQ(empty.requests[0].kind, "password");
    EXPECT_EQ(empty.requests[0].caption, "Game Password");
  }
  // A connected port of 0 shows the joiner never reached the host.
  EXPECT_EQ(hub.transportOf(*mp).connectedPort, 0);

  select("Open");
  form->JoinGameButtonClick(nullptr);
  // The open game is listed with 90 seconds a turn, so the join marks the game as timed with 90
  // seconds.
  EXPECT_EQ(form->ModalResult, mrOk);
  EXPECT_TRUE(mp->timedGame);
  EXPECT_EQ(mp->secondsPerTurn, 90);
}

TEST(NetworkDialogs, CreateChecksItsFieldsAndNumbers) {
  SystemBoxes boxes;
  MemoryHub hub;
  auto mp = hub.machine("host");
  mp->port = 2400;
  TCreateGameForm form(nullptr);
  form.multiPlayer = mp.get();
  // Showing the form copies the machine's port (2400) and sets 90 seconds, stepped by 30. Create
  // stays disabled until a scenario is chosen, and the password is masked.
  form.FormShow(nullptr);
  EXPECT_EQ(std::string(form.PortEdit->Text), "2400");
  EXPECT_EQ(std::string(form.TimePerTurnEdit->Text), "90");
  EXPECT_EQ(form.TimePerTurnUpDown->Increment, 30);
  EXPECT_FALSE(form.CreateButton->Enabled);
  EXPECT_TRUE(form.PasswordEdit->Masked());

  TScenarioData scenario;
  // An empty scenario with 1 human and 3 computers enables Create, and because the scenario sets
  // no time the form clears the time per turn to 0.
  form.scenarioChosen(&scenario, 1, 3);
  EXPECT_TRUE(form.CreateButton->Enabled);
  EXPECT_EQ(std::string(form.TimePerTurnEdit->Text), "0");  // the scenario sets no time: untimed
  EXPECT_FALSE(form.validate());
  form.PlayerNameEdit->Text = "Hana";
  form.GameNameEdit->Text = "Friday";
  EXPECT_TRUE(form.validate());
  // Ticking private makes an empty password fail validation until one is typed.
  form.PrivateCheckBox->Checked = true;
  form.PrivateCheckBoxClick(nullptr);
  EXPECT_FALSE(form.validate());
  form.PasswordEdit->Text = "secret";
  EXPECT_TRUE(form.validate());
  form.PrivateCheckBox->Checked = false;
  form.PrivateCheckBoxClick(nullptr);
  EXPECT_EQ(std::string(form.PasswordEdit->Text), "");
  EXPECT_FALSE(form.PasswordEdit->Enabled);

  // Numbers that are not numbers are said so; nothing is created.
  for (const char* port : {"x", "70000", "-1"}) {
    form.PortEdit->Text = port;
    form.CreateButtonClick(nullptr);
    EXPECT_EQ(form.ModalResult, 0) << port;
  }
  EXPECT_EQ(boxes.seen.size(), 3u);
  EXPECT_EQ(boxes.seen[0], "Error: The port must be a whole number from 0 to 65535.");
  // Port 0 is in range, so the next error comes from the time field, where "9O" ends in a letter.
  form.PortEdit->Text = "0";
  form.TimePerTurnEdit->Text = "9O";
  form.CreateButtonClick(nullptr);
  EXPECT_EQ(boxes.seen.back(), "Error: The time per turn must be a whole number of seconds from 0 to 86400.");
  // A host of 0 means no session was ever hosted.
  EXPECT_EQ(hub.host(), 0u);
}

TEST(NetworkDialogs, CreateKeepsTheScenariosTimeAndCountsEveryCandidate) {
  // The chooser offers up to an hour a turn: twenty minutes stay twenty.
  // Room for every candidate: humans plus computers (1 + 3, 2 + 5).
  const struct {
    const char* timed;
    bool timedGame;
    int humans, computers, maxPlayers;
  } cases[] = {{"1200", true, 1, 3, 4}, {"0", false, 2, 5, 7}};
  // The scenario's timed_game value goes straight into the time edit. Max players is humans plus
  // computers: 1 + 3 = 4 and 2 + 5 = 7.
  for (const auto& [timed, timedGame, humans, computers, maxPlayers] : cases) {
    SystemBoxes boxes;
    FakeGameListServer service;
    MemoryHub hub;
    auto mp = hub.machine("host");
    mp->gameListSettings.server = service.server();
    TStagedScenario staged(MiniScenario(), "mini");
    auto data = staged.Load();
    TStagedScenario::SetSetting(*data, "timed_game", timed);
    TCreateGameForm form(nullptr);
    form.multiPlayer = mp.get();
    form.FormShow(nullptr);
    form.scenarioChosen(data.get(), humans, computers);
    EXPECT_EQ(std::string(form.TimePerTurnEdit->Text), timed);
    form.PlayerNameEdit->Text = "Hana";
    form.GameNameEdit->Text = "Long turns";
    // Goes through the button's Click rather than calling the handler directly.
    form.CreateButton->Click();
    EXPECT_EQ(form.ModalResult, mrOk) << timed;
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(mp->timedGame, timedGame);
    EXPECT_EQ(mp->secondsPerTurn, timedGame ? 1200 : 0);
    ASSERT_EQ(service.games().size(), 1u);
    EXPECT_EQ(service.games()[0].maxPlayers, maxPlayers);
    EXPECT_EQ(service.games()[0].secondsPerTurn, timedGame ? 1200 : 0);
    // This machine's own player now hosts the hub's session.
    EXPECT_EQ(hub.host(), mp->getLocalPlayerId());
  }
}

// Any listed time above 0 makes the game timed. The smallest (1) is kept as it is, and 100000
// becomes 86400 on the joiner.
TEST(NetworkDialogs, JoiningTimesTheGameForAnyTimeAboveZero) {
  // Listed time per turn, then the joiner's timed flag and seconds.
  const struct {
    int listed;
    bool timed;
    int seconds;
  } cases[] = {{0, false, 0}, {1, true, 1}, {3600, true, 3600}, {100000, true, 86400}};
  for (const auto& c : cases) {
    SystemBoxes boxes;
    FakeGameListServer service;
    MemoryHub hub;
    auto hostMp = hub.machine("host");
    ASSERT_TRUE(hostMp->transport().hostSession("Hana", "Open", 4, ""));
    service.add({"Open", "Hana", "127.0.0.1", 4, 2302, c.listed});
    auto mp = hub.machine("joiner");
    mp->gameListSettings.server = service.server();
    TJoinGameForm form(nullptr);
    form.multiPlayer = mp.get();
    form.FormShow(nullptr);
    // Index 0 is the only game listed.
    form.GamesListBox->ItemIndex = 0;
    form.GamesListBoxClick(nullptr);
    form.PlayerNameEdit->Text = "Cleo";
    form.JoinGameButton->Click();
    EXPECT_EQ(form.ModalResult, mrOk) << c.listed;
    EXPECT_EQ(mp->timedGame, c.timed) << c.listed;
    EXPECT_EQ(mp->secondsPerTurn, c.seconds) << c.listed;
    // Stops the list timer before the machine and the hub leave scope at the end of the iteration.
    form.FormDestroy(nullptr);
  }
}

TEST(NetworkDialogs, AGameWithoutANameIsListedToo) {
  FakeGameListServer service;
  MemoryHub hub;
  auto mp = hub.machine("joiner");
  mp->gameListSettings.server = service.server();
  // The raw reply's first game has no name element, yet it still counts and shows as an empty
  // line.
  service.answer("gamelist", kzt_test::HttpReply{200,
                                                 "<games><game><createdby>Nobody</createdby></game>"
                                                 "<game><name private=\"0\">Beta</name><createdby>Ben</createdby>"
                                                 "</game></games>",
                                                 {}});
  TJoinGameForm form(nullptr);
  form.multiPlayer = mp.get();
  form.FormShow(nullptr);
  EXPECT_EQ(form.NumGamesLabel->Caption, "2 Games Listed");
  ASSERT_EQ(form.GamesListBox->Items->Count(), 2);
  EXPECT_EQ(form.GamesListBox->Items->Strings(0), "");
  form.GamesListBox->ItemIndex = 1;
  form.GamesListBoxClick(nullptr);
  EXPECT_EQ(std::string(form.CreatedByEdit->Text), "Ben");
  form.FormDestroy(nullptr);
}

TEST(NetworkDialogs, ChatRecipientsAndSending) {
  MemoryHub hub;
  auto host = hub.machine("h"), alice = hub.machine("a"), bob = hub.machine("b");
  ASSERT_TRUE(host->transport().hostSession("Hana", "G", 4, ""));
  ASSERT_TRUE(alice->transport().connectSession("Alice", "G", 2302, "127.0.0.1", ""));
  ASSERT_TRUE(bob->transport().connectSession("Bob", "G", 2302, "127.0.0.1", ""));
  std::vector<std::string> heardByBob, heardByHost;
  // Delivers the pending joins, so each machine knows the other players before the form reads
  // Alice's player table.
  pumpAll({host.get(), alice.get(), bob.get()});
  bob->chatCallback = [&](DPNID, const std::string& t) { heardByBob.push_back(t); };
  host->chatCallback = [&](DPNID, const std::string& t) { heardByHost.push_back(t); };
  const DPNID B = bob->getLocalPlayerId();
  // The chat form reads statuses from Alice's table; ready is shown as "Playing Turn" and turn
  // done as "Done Turn".
  alice->findPlayer(host->getLocalPlayerId())->status = kStatusReady;
  alice->findPlayer(B)->status = kStatusTurnDone;

  TPublicChatForm chat(nullptr);
  chat.multiPlayer = alice.get();
  // A line added before the form is shown still appears in the history.
  chat.addMessage("earlier line");
  chat.FormShow(nullptr);
  EXPECT_EQ(chat.MessageHistoryMemo->Lines->Count(), 1);
  // The list starts with "All", followed by every other player; Alice herself is not listed.
  ASSERT_EQ(chat.PlayersListBox->Items->Count(), 3);
  EXPECT_EQ(chat.PlayersListBox->Items->Strings(0), "All");
  EXPECT_EQ(chat.PlayersListBox->Items->Strings(1), "Hana : Playing Turn");
  EXPECT_EQ(chat.PlayersListBox->Items->Strings(2), "Bob : Done Turn");
  DP_PLAYERINFO_TYPE r;
  for (auto [status, text] : {std::pair{0, "Joining"}, {1, "Waiting"}, {2, "Playing Turn"}, {3, "Done Turn"}}) {
    r.status = status;
    EXPECT_EQ(TPublicChatForm::recipientText(r), std::string(" : ") + text);
  }

  // To Bob only, by Enter; then, Bob gone, his line sends nothing.
  chat.PlayersListBox->ItemIndex = 2;
  chat.MessageMemo->Text = "psst";
  char key = '\r';
  // Enter sends the message, clears the memo and consumes the key by setting it to 0.
  chat.MessageMemoKeyPress(nullptr, key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(std::string(chat.MessageMemo->Text), "");
  pumpAll({host.get(), alice.get(), bob.get()});
  EXPECT_EQ(heardByBob, (std::vector<std::string>{"psst"}));
  EXPECT_TRUE(heardByHost.empty());
  // Bob's line stays selected after he leaves, yet sending to it reaches nobody, not even the
  // host.
  hub.leave(B);
  pumpAll({host.get(), alice.get()});
  chat.MessageMemo->Text = "still there?";
  chat.SendButtonClick(nullptr);
  pumpAll({host.get(), alice.get()});
  EXPECT_EQ(heardByBob.size(), 1u);
  EXPECT_TRUE(heardByHost.empty());
}

TEST(NetworkDialogs, ConnectionInformationPerPlayer) {
  MemoryHub hub;
  auto host = hub.machine("h"), alice = hub.machine("a");
  ASSERT_TRUE(host->transport().hostSession("Hana", "G", 4, ""));
  ASSERT_TRUE(alice->transport().connectSession("Alice", "G", 2302, "127.0.0.1", ""));
  pumpAll({host.get(), alice.get()});
  host->findPlayer(host->getLocalPlayerId())->version = "1.7.3";
  host->findPlayer(alice->getLocalPlayerId())->version = "1.7.2";

  TConnectionInfoForm info(nullptr);
  info.multiPlayer = host.get();
  // The 22 statistics edits exist from construction, before the form is shown.
  ASSERT_EQ(info.edits.size(), 22u);
  info.FormShow(nullptr);
  ASSERT_EQ(info.PlayersListBox->Items->Count(), 2);
  // Index 1 is Alice. Her statistics come from the memory transport, and her version from the
  // host's table.
  info.PlayersListBox->ItemIndex = 1;
  info.PlayersListBoxClick(nullptr);
  EXPECT_EQ(std::string(info.edits[0]->Text), "0");
  EXPECT_EQ(std::string(info.edits[21]->Text), "210");
  EXPECT_EQ(std::string(info.VersionEdit->Text), "1.7.2");
  // The local player has no statistics: only the version changes.
  info.PlayersListBox->ItemIndex = 0;
  info.PlayersListBoxClick(nullptr);
  // The edits keep Alice's statistics, because choosing the local player changes only the version.
  EXPECT_EQ(std::string(info.edits[21]->Text), "210");
  EXPECT_EQ(std::string(info.VersionEdit->Text), "1.7.3");
}

}  // namespace
}  // namespace net_test
