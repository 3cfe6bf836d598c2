// The network game over the real session transport on 127.0.0.1: a host
// and two clients in one process, each with its own transport and threads,
// found through the fake game-list service. The lobby, the start, five
// turns with a client and then the host leaving; the games stay equal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/player/player.h"
#include "fake_game_list_server.h"
#include "fault_proxy.h"
#include "network_machines.h"
#include "shared/directplay/dplayclass.h"
#include "staged_scenario.h"

namespace net_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool until(const std::vector<Machine*>& ms, const std::function<bool()>& done, std::chrono::milliseconds t = 120s) {
  const auto end = std::chrono::steady_clock::now() + t;
  while (std::chrono::steady_clock::now() < end) {
    for (auto* m : ms) m->mp->processMessages();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

void playTurn(const std::vector<Machine*>& ms, const std::string& when) {
  for (auto* m : ms) m->net->beginTurn();
  ASSERT_TRUE(runExchangesFor(ms, 120s)) << when;
  expectSameGames(ms, when);
}

// A host and two clients through the lobby and the start, on real sockets.
// Bob's line to the host may run through a proxy that slows it.
class LoopbackNetworkGame : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario = staged.Load();
    for (auto* m : all) {
      m->mp = std::make_unique<TMultiPlayer>(std::make_unique<TDirectPlayTransport>(quickConfig(), ""));
      m->mp->initialize();
      m->mp->gameListSettings.server = service.server();
    }
  }

  // Bob joins through `bobsPort` when given, else as Alice does.
  void lobbyAndStart(const std::function<std::uint16_t(std::uint16_t hostPort)>& bobsPort = {}) {
    ASSERT_TRUE(host.mp->createGame("Hana", "Loop game", false, 0, 4, "")) << host.mp->lastErrorText;
    for (auto* m : {&alice, &bob}) {
      if (m == &bob && bobsPort) {
        ASSERT_TRUE(bob.mp->transport().initialize(0));
        ASSERT_TRUE(bob.mp->transport().connectSession("Bob", "Loop game", bobsPort(host.mp->port), "127.0.0.1", ""))
            << bob.mp->transport().getLastErrorText();
        continue;
      }
      m->mp->setGameListCallback([] {});
      m->mp->setGameListCallback(nullptr);
      ASSERT_TRUE(m->mp->joinGame(m == &alice ? "Alice" : "Bob", "Loop game", "", 0)) << m->mp->lastErrorText;
    }
    ASSERT_TRUE(until(all, [&] {
      return host.mp->getPlayerCount() == 3 && alice.mp->getPlayerCount() == 3 && bob.mp->getPlayerCount() == 3;
    }));

    // The lobby.
    host.screen.scenario = scenario.get();
    host.screen.folder = "mini";
    host.screen.graphicsFolder = "graphics/scenario-specific/minibg/";
    fs::create_directories(host.screen.graphicsFolder);
    std::ofstream(host.screen.graphicsFolder + "ads.bmp") << "BMads";
    for (auto* m : all) m->openLobby(m == &host ? scenario.get() : nullptr);
    ASSERT_TRUE(
        until(all, [&] { return alice.lobby->candidateIds().size() == 3 && bob.lobby->candidateIds().size() == 3; }));
    alice.mp->selectCandidate("RED1");
    ASSERT_TRUE(until(all, [&] { return bob.lobby->candidateIds().size() == 2; }));
    bob.mp->selectCandidate("RED2");
    bob.lobby->sendChat("ready");
    ASSERT_TRUE(until(all, [&] {
      return host.lobby->startEnabled && alice.lobby->chatLines.size() == 1 && host.lobby->chatLines.size() == 1;
    }));
    EXPECT_EQ(alice.lobby->chatLines[0], "Bob: ready");
    host.lobby->startGame();
    ASSERT_TRUE(until(all, [&] { return alice.lobbyResult == mrOk && bob.lobbyResult == mrOk; }));

    // The start.
    for (auto* m : all) m->openGame();
    alice.net->localGraphicsFolder = "alice/graphics";
    alice.net->onlineFolder = "alice/online";
    bob.net->localGraphicsFolder = "bob/graphics";
    bob.net->onlineFolder = "bob/online";
    for (auto* m : all) m->net->beginStart();
    ASSERT_TRUE(runExchangesFor(all, 120s));
    for (auto* m : all) ASSERT_TRUE(m->net->gameStarted);
    expectSameGames(all, "after the start");
    EXPECT_TRUE(fs::exists("bob/online/Loop_game/ads.bmp"));
  }

  FakeGameListServer service;
  TStagedScenario staged{MiniScenario(), "mini"};
  std::unique_ptr<TScenarioData> scenario;
  SystemBoxes boxes;
  Machine host, alice, bob;
  std::vector<Machine*> all = {&host, &alice, &bob};
};

TEST_F(LoopbackNetworkGame, ThreeMachinesPlayFiveTurns) {
  lobbyAndStart();
  if (HasFatalFailure()) return;

  playTurn(all, "turn 1");
  playTurn(all, "turn 2");

  // Bob's program ends; the computer plays his candidate from turn 3.
  const std::string bobId = unsignedToText(bob.id());
  bob.net.reset();
  bob.mp.reset();
  ASSERT_TRUE(until({&host, &alice}, [&] { return host.mp->getPlayerCount() == 2 && alice.mp->getPlayerCount() == 2; }));
  EXPECT_EQ(host.game()->getPlayerByName(bobId)->control, 1);
  playTurn({&host, &alice}, "turn 3");

  // The host's program ends in turn 4 after Alice sent her orders.
  const int turn = alice.game()->turnNumber;
  alice.net->beginTurn();
  host.net.reset();
  host.mp.reset();
  ASSERT_TRUE(runExchangesFor({&alice}, 120s));
  EXPECT_TRUE(alice.mp->isHost);
  EXPECT_EQ(alice.game()->turnNumber, turn + 1);
  playTurn({&alice}, "turn 5");
  EXPECT_EQ(alice.game()->turnNumber, turn + 2);
}

// The host's program ends just after he sent a turn, while Bob's copy still
// comes down a slow line: Bob takes it, as it came from the host, though the
// session names Alice host by the time he reads it; the game moves to Alice
// and both play on in step.
TEST_F(LoopbackNetworkGame, TheHostClosesWhileHisTurnStillComesDownASlowLine) {
  std::unique_ptr<net::testbed::FaultProxy> line;
  lobbyAndStart([&](std::uint16_t hostPort) {
    line = std::make_unique<net::testbed::FaultProxy>(hostPort, net::testbed::FaultProxy::Mode::Pass, 0, 1500ms);
    return line->port();
  });
  if (HasFatalFailure()) return;
  playTurn(all, "turn 1");

  // Every read on Bob's line now waits 1.5 s before it goes on.
  line->setMode(net::testbed::FaultProxy::Mode::Delay);
  const int turn = host.game()->turnNumber + 1;
  for (auto* m : all) m->net->beginTurn();
  ASSERT_TRUE(until({&host}, [&] {
    host.net->poll();
    return host.game()->turnNumber == turn;
  })) << "the host never played the turn";
  host.net.reset();
  host.mp.reset();
  const DPNID aliceId = alice.id();
  // Bob reads nothing until the session names Alice host on his machine.
  ASSERT_TRUE(until({&alice}, [&] { return bob.mp->transport().hostId() == aliceId; }));
  ASSERT_TRUE(runExchangesFor({&alice, &bob}, 120s));
  EXPECT_TRUE(alice.mp->isHost);
  for (auto* m : {&alice, &bob}) {
    EXPECT_EQ(m->game()->turnNumber, turn);
    EXPECT_FALSE(m->net->busy);
    EXPECT_FALSE(m->net->quitting);
  }
  // He read the old host's own text, and needed no copy from Alice.
  std::string dropped;
  for (const auto& l : static_cast<TDirectPlayTransport&>(bob.mp->transport()).directPlay().log().lines())
    if (l.rfind("Dropped DP_USERMSG_STARTTURN", 0) == 0) dropped += l;
  EXPECT_EQ(dropped, "");
  for (const auto& why : alice.net->refusals) EXPECT_EQ(why.find("sent to him again"), std::string::npos) << why;
  expectSameGames({&alice, &bob}, "the turn the old host sent");
  playTurn({&alice, &bob}, "the turn after");
  EXPECT_EQ(alice.game()->turnNumber, turn + 1);
}

}  // namespace
}  // namespace net_test
