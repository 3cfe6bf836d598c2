// The main screen's network half installed in two main screens built
// headless, on 127.0.0.1 through the game-list service. The host goes from
// the start screen's network choice through the join, create and lobby
// screens to a running game; the client joins from inside the host's lobby
// and its start is carried on by the session's window messages alone. Then
// one network turn on both, and a client's broken orders refused.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/world/offer.h"
#include "engine/game_xml.h"
#include "fake_game_list_server.h"
#include "game_text.h"
#include "net/lobby_form.h"
#include "net/main_network.h"
#include "net/multi_player.h"
#include "net/network_dialogs.h"
#include "net/network_game.h"
#include "network_machines.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "screens/information/offer_link.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_form.h"
#include "screens/setup/start_form.h"
#include "screens/turn/turn_summary_form.h"
#include "set_up_folder.h"
#include "shared/message_dialog.h"
#include "shared/number_list.h"
#include "shared/xml/scenario_data.h"

namespace net_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::unique_ptr<TMultiPlayer> quickSession(const std::string& server) {
  auto mp = std::make_unique<TMultiPlayer>(std::make_unique<TDirectPlayTransport>(quickConfig(), ""));
  mp->gameListSettings.server = server;
  return mp;
}

// Lets the application run until done, or the time is up.
bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 120s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Application->ProcessMessages();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MainNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formKit.soundOn = false;
    oldMaker = SetMessageDialogMaker(nullptr);
    oldFactory = TmainForm::networkFactory;
    folder.CopyBuiltPictures();
    folder.Write("options/.keep", "");
    hostForm = std::make_unique<TmainForm>(nullptr, folder.Root());
    clientForm = std::make_unique<TmainForm>(nullptr, folder.Root());
    for (auto* f : {hostForm.get(), clientForm.get()}) {
      f->soundOn = 0;
      f->firstStartScreen = false;
    }
    TmainForm::networkFactory = [this](TmainForm& form) -> std::unique_ptr<TMainScreenNetwork> {
      return std::make_unique<TMainNetwork>(form, quickSession(service.server()));
    };
  }
  void TearDown() override {
    clientForm->network.reset();
    hostForm->network.reset();
    clientForm.reset();
    hostForm.reset();
    TmainForm::networkFactory = oldFactory;
    SetMessageDialogMaker(oldMaker);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
  }

  TMainNetwork& hostNet() { return dynamic_cast<TMainNetwork&>(*hostForm->network); }

  // The host: Networking on the start screen, Create on the join screen, a
  // scenario and names on the create screen; its lobby lets the client in
  // and starts once the client holds a candidate.
  void scriptHostCreatesGame(const char* secondsPerTurn = "0") {
    Application->ScriptModal([](TForm& f) { dynamic_cast<TstartForm&>(f).NetworkingButtonClick(nullptr); });
    Application->ScriptModal([](TForm& f) { dynamic_cast<TJoinGameForm&>(f).CreateGameButtonClick(nullptr); });
    Application->ScriptModal([this, secondsPerTurn](TForm& f) {
      auto& create = dynamic_cast<TCreateGameForm&>(f);
      create.chosenScenario = folder.scenario(0).Load();
      create.scenarioFolder = "vantmark";
      create.scenarioGraphicsFolder = "graphics/scenario-specific/vantmark/";
      create.scenarioChosen(create.chosenScenario.get(), 1, 9);
      create.PlayerNameEdit->Text = "Hana";
      create.GameNameEdit->Text = "Main game";
      create.TimePerTurnEdit->Text = secondsPerTurn;
      create.CreateButtonClick(nullptr);
    });
  }
  // The host's first turn opens once the game runs: its summary is read
  // through with the space key.
  void scriptHostReadsFirstSummary() {
    Application->ScriptModal([this](TForm& f) {
      auto& summary = dynamic_cast<TturnSummaryForm&>(f);
      ++hostSummaries;
      char space = ' ';
      summary.FormKeyPress(&summary, space);
    });
  }

  void startBothMachines() {
    scriptHostCreatesGame("600");
    Application->ScriptModal([this](TForm& f) {
      hostLobby = &dynamic_cast<TLobbyForm&>(f);
      clientForm->network = std::make_unique<TMainNetwork>(*clientForm, quickSession(service.server()));
      clientNet = dynamic_cast<TMainNetwork*>(clientForm->network.get());
      clientOpened = clientNet->openSession();
      if (!clientOpened) return;
      clientNet->beginGame();
      // Pictures go to a folder of the client's own, so the host's files
      // must travel.
      clientNet->networkGame()->localGraphicsFolder = "client/graphics";
      clientNet->networkGame()->onlineFolder = "client/online";
    });
    // The client: the listed game, then the first candidate offered.
    Application->ScriptModal([](TForm& f) {
      auto& join = dynamic_cast<TJoinGameForm&>(f);
      ASSERT_TRUE(pumpUntil([&] { return join.GamesListBox->Items->Count() > 0; }));
      join.GamesListBox->ItemIndex = 0;
      join.GamesListBoxClick(nullptr);
      join.PlayerNameEdit->Text = "Cleo";
      join.JoinGameButtonClick(nullptr);
    });
    Application->ScriptModal([this](TForm& f) {
      auto& lobby = dynamic_cast<TLobbyForm&>(f);
      ASSERT_TRUE(pumpUntil([&] { return lobby.CandidatesComboBox->Items->Count() > 0; }));
      requested = lobby.CandidatesComboBox->Items->Strings(0);
      lobby.CandidatesComboBox->ItemIndex = 0;
      lobby.RequestCandidateButtonClick(nullptr);
      ASSERT_TRUE(pumpUntil([&] { return static_cast<bool>(hostLobby->StartGameButton->Enabled); }));
      hostLobby->StartGameButtonClick(nullptr);
    });
    scriptHostReadsFirstSummary();
    hostForm->runStartFlow();
  }

  TSetUpFolder folder{{"vantmark"}};
  FakeGameListServer service;
  SystemBoxes boxes;
  std::unique_ptr<TmainForm> hostForm, clientForm;
  TLobbyForm* hostLobby = nullptr;
  TMainNetwork* clientNet = nullptr;
  bool clientOpened = false;
  std::string requested;
  int hostSummaries = 0;
  TMessageDialogMaker oldMaker;
  TMainScreenNetworkFactory oldFactory;
};

TEST_F(MainNetworkTest, HostAndClientStartTheGamePlayATurnAndRefuseBrokenOrders) {
  startBothMachines();
  ASSERT_TRUE(clientOpened);
  ASSERT_NE(hostForm->network, nullptr) << "the host's start went wrong";
  ASSERT_TRUE(hostForm->networkGame);
  ASSERT_TRUE(pumpUntil([&] { return !clientNet->startPending(); }));
  ASSERT_TRUE(clientNet->finishStart());
  EXPECT_EQ(boxes.seen, (std::vector<std::string>{"Message: " + std::string(TMainNetwork::kBetaNotice),
                                                   "Message: " + std::string(TMainNetwork::kBetaNotice)}))
      << "the beta notice once per machine, and nothing else";

  // Both main screens hold the game, shown at their own candidate.
  TGameXml& hostGame = *hostForm->game;
  TGameXml& clientGame = *clientForm->game;
  EXPECT_EQ(hostForm->scenarioData, hostForm->gameScenarioData.get());
  EXPECT_EQ(hostGame.scenarioData, hostForm->scenarioData) << "the game keeps the documents it links to";
  EXPECT_FALSE(hostNet().client());
  EXPECT_TRUE(clientNet->client());
  const std::string clientId = unsignedToText(clientNet->multiPlayer().getLocalPlayerId());
  ASSERT_NE(clientGame.currentPlayer, nullptr);
  EXPECT_EQ(clientGame.currentPlayer->leader->id, clientId);
  EXPECT_EQ(clientForm->LeaderNameLabel->Caption,
            clientGame.currentPlayer->leader->firstName + " " + clientGame.currentPlayer->leader->lastName);
  EXPECT_EQ(requested.find(clientGame.currentPlayer->leader->lastName) != std::string::npos, true) << requested;
  EXPECT_EQ(hostGame.getPlayerByName(clientId)->networkHuman, 1);
  EXPECT_EQ(hostSummaries, 1) << "the first turn's summary once";
  EXPECT_TRUE(hostForm->TurnTimer->Enabled) << "the first turn's clock runs";
  EXPECT_EQ(hostForm->TimeRemainingLabel->Caption, "Time remaining : 10:00");
  for (TmainForm* f : {hostForm.get(), clientForm.get()}) {
    EXPECT_TRUE(f->gameStarted);
    EXPECT_EQ(f->Width, f->normalWidth);
    EXPECT_EQ(f->statusBox, nullptr);
    EXPECT_EQ(f->selectedParty, f->game->currentPlayer->leader->party);
  }
  EXPECT_EQ(comparableGameText(clientGame, TurnSummaries::leftOut), comparableGameText(hostGame, TurnSummaries::leftOut));
  EXPECT_EQ(hostForm->currentPlayer()->turnSummary.Get(0),
            hostGame.currentPlayer->leader->firstName + " " + hostGame.currentPlayer->leader->lastName +
                ", welcome to the election.")
      << "the host's first turn opened";

  // The client's pictures are the host's: the strips cut back into as many
  // cells, the map, and the scenario files written to its own folder.
  EXPECT_EQ(clientForm->issueImages->Count(), hostForm->issueImages->Count());
  EXPECT_EQ(clientForm->regionImages->Count(), hostForm->regionImages->Count());
  const TBitmap& hostMap = hostForm->mapView->mapBitmap;
  const TBitmap& clientMap = clientForm->mapView->mapBitmap;
  EXPECT_EQ(clientForm->mapImage->Picture->Bitmap->Width, hostMap.Width) << "the map shown is the one received";
  ASSERT_EQ(clientMap.Width, hostMap.Width);
  ASSERT_EQ(clientMap.Height, hostMap.Height);
  for (int y = 0; y < hostMap.Height; y += 37)
    for (int x = 0; x < hostMap.Width; x += 41)
      ASSERT_EQ(clientMap.Canvas->GetPixel(x, y), hostMap.Canvas->GetPixel(x, y)) << x << "," << y;
  EXPECT_EQ(clientForm->scenarioGraphicsFolder, "client/online/Main_game/");
  const std::string capitol = "graphics/scenario-specific/vantmark/main-lower-left.bmp";
  EXPECT_EQ(fileBytes("client/online/Main_game/main-lower-left.bmp"), fileBytes(capitol));
  EXPECT_EQ(clientForm->capitolImage->Picture->Bitmap->Width, hostForm->capitolImage->Picture->Bitmap->Width);
  EXPECT_EQ(clientForm->scenarioFolder, "vantmark") << "a plain name a save can hold";
  SavePicture(*clientForm->screenBitmap, "main_network_client.png");

  // The players screen reaches the other machine through the main screen.
  TOfferLink* link = hostForm->host().offerLink();
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->findPlayer(clientNet->multiPlayer().getLocalPlayerId()).has_value());
  EXPECT_EQ(link->findPlayer(clientNet->multiPlayer().getLocalPlayerId())->playerName, "Cleo");

  // Orders cut short are refused whole: the host's game stays as it was.
  const auto before = comparableGameText(hostGame);
  TStringList broken;
  broken.Add("1");
  net::Frame frame;
  frame.type = DP_USERMSG_ENDTURN;
  frame.sender = clientNet->multiPlayer().getLocalPlayerId();
  frame.payload = payloadOfLines(broken);
  TNetworkGame& hostHalf = *hostNet().networkGame();
  const std::size_t refused = hostHalf.refusals.size();
  hostNet().multiPlayer().onTransportFrameReceived(frame);
  hostNet().multiPlayer().processMessages();
  EXPECT_EQ(hostHalf.refusals.size(), refused + 1);
  EXPECT_EQ(comparableGameText(hostGame), before);
  // The client is told why, in a box it answers before its turn ends.
  ASSERT_TRUE(pumpUntil([&] { return boxes.seen.size() == 3; }));
  EXPECT_NE(boxes.seen.back().find("were not taken"), std::string::npos) << boxes.seen.back();

  // One network turn: the client ends its turn and waits; the host ends
  // its own inside that wait, simulates and sends the turn.
  const int turn = hostGame.turnNumber;
  bool hostDone = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(hostNet().exchangeRunning() == false);
    hostForm->network->networkTurn();
    hostDone = true;
  });
  clientForm->network->networkTurn();
  ASSERT_TRUE(pumpUntil([&] { return hostDone; }));
  EXPECT_FALSE(clientNet->exchangeRunning());
  EXPECT_FALSE(hostNet().exchangeRunning());
  EXPECT_FALSE(clientNet->quitting());
  EXPECT_EQ(hostGame.turnNumber, turn + 1);
  EXPECT_EQ(clientGame.turnNumber, turn + 1);
  EXPECT_EQ(comparableGameText(clientGame), comparableGameText(hostGame));
  EXPECT_EQ(clientGame.currentPlayer->leader->id, clientId);
}

// The game's box as a person meets it: up until answered, the application
// running meanwhile (and so the session's notifications); Yes each time.
class CountingBox : public TMessageDialog {
 public:
  CountingBox(int& open, int& mostOpen, int& shown) : open_(open), mostOpen_(mostOpen), shown_(shown) {}
  void setMessage(const std::string&, bool) override {}
  int ShowModal() override {
    ++shown_;
    mostOpen_ = std::max(mostOpen_, ++open_);
    for (int i = 0; i < 20; ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(1ms);
    }
    --open_;
    return 6;
  }

 private:
  int &open_, &mostOpen_, &shown_;
};

// 2,000 offers from the host over the wire reach the client's main screen:
// its box is never opened inside another, every offer that came while one
// was unanswered is refused to the host, and the person is asked at most as
// often as the rate allows.
TEST_F(MainNetworkTest, AnOfferFloodOpensOneBoxAtATime) {
  startBothMachines();
  ASSERT_TRUE(clientOpened);
  ASSERT_TRUE(pumpUntil([&] { return !clientNet->startPending(); }));
  ASSERT_TRUE(clientNet->finishStart());
  // The offers' pace on a clock that stands still (nothing else that reads
  // it travels meanwhile).
  clientNet->multiPlayer().clock = [] { return std::chrono::steady_clock::time_point{}; };
  int open = 0, mostOpen = 0, shown = 0;
  SetMessageDialogMaker([&](TComponent*) { return std::make_unique<CountingBox>(open, mostOpen, shown); });
  TMultiPlayer& hostSession = hostNet().multiPlayer();
  const DPNID client = clientNet->multiPlayer().getLocalPlayerId();
  TPlayer* from = hostForm->game->getPlayerByName(unsignedToText(hostSession.getLocalPlayerId()));
  TPlayer* to = hostForm->game->getPlayerByName(unsignedToText(client));
  ASSERT_TRUE(from && to);
  TOffer offer(from->leader.get(), to->leader.get(), std::make_unique<TNumberList<int>>(), 0, true, false, false,
               false, false, false, false, false);
  TStringList lines;
  offer.Save(lines);
  const net::Bytes payload = payloadOfLines(lines);
  const std::size_t dropped = hostSession.droppedFrames();
  for (int i = 0; i < 2000; ++i) hostSession.transport().sendMessage(client, DP_USERMSG_MAKEOFFER, payload, false);
  // Every offer is answered: nothing of ours awaits them, so the host drops each.
  ASSERT_TRUE(pumpUntil([&] { return hostSession.droppedFrames() >= dropped + 2000; }));
  EXPECT_EQ(mostOpen, 1);
  EXPECT_GE(shown, 1);
  EXPECT_LE(shown, 3);
  EXPECT_EQ(clientNet->multiPlayer().inboxSize(), 0u);
}

// A client of the test in a process of its own (the test peer program),
// and what it has said so far.
struct PeerProcess {
  QProcess process;
  std::string output;

  void start(const std::string& folder, const std::string& server, const char* name, int item, int turns) {
    process.start(KZT_NETWORK_PEER, {"--folder", QString::fromStdString(folder), "--server",
                                     QString::fromStdString(server), "--name", name, "--item",
                                     QString::number(item), "--turns", QString::number(turns)});
  }
  // The first line it said that begins so; empty when none yet.
  std::string said(const std::string& start) {
    output += process.readAllStandardOutput().toStdString();
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(start, 0) == 0) return line;
    return {};
  }
  std::string turnLine(int t) { return said("turn " + std::to_string(t) + " "); }
  bool finishedWell() {
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000)) return false;
    said("");
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }
};

// A loopback game in separate processes: the test is the host, two test
// peer programs are the clients, each through its own main screen. Both
// say hello in the lobby, hire a crusader in their first turn and play two
// turns; Quin leaves and the computer plays his candidate;
// Pia and the host play a third; then the host leaves, Pia takes over and
// plays two more alone. Every machine's game text is the host's after
// each turn.
TEST_F(MainNetworkTest, HostAndTwoClientsInProcessesOfTheirOwnPlayFiveTurns) {
  PeerProcess pia, quin;
  // Nothing may wait for ever on a peer that hangs: it is ended, which the
  // host sees as a departure.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    ADD_FAILURE() << "a peer hung; Pia said:\n" << pia.output << "Quin said:\n" << quin.output;
    pia.process.kill();
    quin.process.kill();
  });
  watchdog.start(300000);

  scriptHostCreatesGame();
  Application->ScriptModal([&](TForm& f) {
    auto& lobby = dynamic_cast<TLobbyForm&>(f);
    pia.start(folder.Root(), service.server(), "Pia", 0, 5);
    quin.start(folder.Root(), service.server(), "Quin", 1, 2);
    ASSERT_TRUE(pia.process.waitForStarted(120000));
    ASSERT_TRUE(quin.process.waitForStarted(120000));
    // Start stays enabled once two hold candidates: wait for all three.
    ASSERT_TRUE(pumpUntil(
        [&] {
          return lobby.multiPlayer->getPlayerCount() == 3 && lobby.multiPlayer->allPlayersHaveStatus(kStatusReady) &&
                 lobby.StartGameButton->Enabled;
        },
        120s))
        << pia.said("") << pia.output << quin.output;
    ASSERT_TRUE(pumpUntil([&] { return lobby.MessagesMemo->Lines->Count() == 2; }, 60s));
    std::vector<std::string> chat = {lobby.MessagesMemo->Lines->Strings(0), lobby.MessagesMemo->Lines->Strings(1)};
    std::sort(chat.begin(), chat.end());
    EXPECT_EQ(chat, (std::vector<std::string>{"Pia: hello from Pia", "Quin: hello from Quin"}));
    lobby.StartGameButtonClick(nullptr);
  });
  scriptHostReadsFirstSummary();
  hostForm->runStartFlow();
  ASSERT_NE(hostForm->network, nullptr) << pia.output << quin.output;
  EXPECT_EQ(hostSummaries, 1);
  TGameXml& game = *hostForm->game;
  // Taken before the clients' first orders can arrive.
  const std::string started = "started " + gameTextChecksum(game, TurnSummaries::leftOut);
  // Only now may the clients send their first orders.
  for (PeerProcess* p : {&pia, &quin}) p->process.write("go\n");
  for (PeerProcess* p : {&pia, &quin}) {
    ASSERT_TRUE(pumpUntil([&] { return !p->said("started ").empty(); }, 120s)) << p->output;
    EXPECT_EQ(p->said("started "), started);
    EXPECT_NE(p->said("summary ").find(", welcome to the election."), std::string::npos)
        << "its first turn opened: " << p->output;
  }

  TMultiPlayer& session = hostNet().multiPlayer();
  std::vector<TPlayer*> peers;
  for (int i = 0; i < session.getPlayerCount(); ++i)
    if (session.getPlayer(i)->dpnid != session.getLocalPlayerId())
      peers.push_back(game.getPlayerByName(unsignedToText(session.getPlayer(i)->dpnid)));
  ASSERT_EQ(peers.size(), 2u);
  for (TPlayer* p : peers) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->control, 0) << "a person at another machine plays it";
  }

  auto playTurn = [&](int t, std::vector<PeerProcess*> ps) {
    hostForm->network->networkTurn();
    ASSERT_FALSE(hostForm->network->quitting());
    const std::string expected =
        "turn " + std::to_string(t) + " " + std::to_string(game.turnNumber) + " " + gameTextChecksum(game);
    for (PeerProcess* p : ps) {
      ASSERT_TRUE(pumpUntil([&] { return !p->turnLine(t).empty(); }, 120s)) << p->output;
      EXPECT_EQ(p->turnLine(t), expected);
    }
  };
  playTurn(1, {&pia, &quin});
  // Each client's orders reached the host: the crusaders they hired have
  // left the host's pool.
  for (PeerProcess* p : {&pia, &quin}) {
    const std::string hired = p->said("hired ");
    ASSERT_FALSE(hired.empty()) << p->output;
    EXPECT_LT(game.crusaderNames.IndexOf(hired.substr(6)), 0) << hired;
  }
  playTurn(2, {&pia, &quin});

  // Quin leaves after his second turn: the computer plays his candidate.
  ASSERT_TRUE(pumpUntil([&] { return session.getPlayerCount() == 2; }, 60s)) << quin.output;
  EXPECT_TRUE(quin.finishedWell()) << quin.output;
  EXPECT_FALSE(quin.said("left").empty());
  const int computerPlayed = std::count_if(peers.begin(), peers.end(), [](TPlayer* p) { return p->control == 1; });
  EXPECT_EQ(computerPlayed, 1);
  playTurn(3, {&pia});

  // The host leaves: Pia's machine takes over and plays on alone.
  const int turn = game.turnNumber;
  const std::string afterThree = gameTextChecksum(game);
  hostForm->network.reset();
  ASSERT_TRUE(pumpUntil([&] { return !pia.turnLine(5).empty() || !pia.said("quit").empty(); }, 120s))
      << pia.output;
  EXPECT_EQ(pia.turnLine(3), "turn 3 " + std::to_string(turn) + " " + afterThree);
  EXPECT_EQ(pia.turnLine(4).substr(0, 7 + std::to_string(turn + 1).size()),
            "turn 4 " + std::to_string(turn + 1));
  EXPECT_EQ(pia.turnLine(5).substr(0, 7 + std::to_string(turn + 2).size()),
            "turn 5 " + std::to_string(turn + 2));
  EXPECT_FALSE(pia.said(std::string("box Message: ") + TNetworkGame::kNewHost).empty()) << pia.output;
  EXPECT_TRUE(pia.finishedWell()) << pia.output;
  for (PeerProcess* p : {&pia, &quin}) EXPECT_TRUE(p->said("box Error").empty()) << p->output;
  watchdog.stop();
}

// Backing out of the join screen frees the network half, and the start
// screen shows again.
TEST_F(MainNetworkTest, CancelledJoinLeadsBackToTheStartScreen) {
  Application->ScriptModal([](TForm& f) { dynamic_cast<TstartForm&>(f).NetworkingButtonClick(nullptr); });
  Application->ScriptModal([](TForm& f) { dynamic_cast<TJoinGameForm&>(f).CancelClick(nullptr); });
  bool startShownAgain = false;
  Application->ScriptModal([&](TForm& f) {
    startShownAgain = true;
    dynamic_cast<TstartForm&>(f).exitButtonClick(nullptr);
  });
  hostForm->runStartFlow();
  EXPECT_TRUE(startShownAgain);
  EXPECT_EQ(hostForm->network, nullptr);
  EXPECT_FALSE(hostForm->networkGame);
  EXPECT_EQ(hostForm->game, nullptr);
}

}  // namespace
}  // namespace net_test
