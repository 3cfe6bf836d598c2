// A network game played through by a host and two clients in one process,
// over the in-memory session: the lobby, the start with every picture and
// the scenario files, five turns with orders from every machine, a client
// leaving and the host leaving. After each turn every machine's game text
// is the host's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "data/world/offer.h"
#include "engine/start_text.h"
#include "memory_transport.h"
#include "net/network_dialogs.h"
#include "net/orders.h"
#include "network_machines.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text_pieces.h"
#include "shared/directplay/dplayclass.h"
#include "shared/number_list.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"

namespace net_test {
namespace {

namespace fs = std::filesystem;

std::string idText(DPNID id) { return unsignedToText(id); }

template <class Lines>
bool contains(const Lines& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class NetworkGameTest : public ::testing::Test {
 protected:
  // Every game of the fixture plays the same, run alone or after others.
  TScopedRandom seeded{std::make_unique<TSeededRandom>(kSeed)};
  static constexpr std::uint64_t kSeed = 1;

  void SetUp() override {
    staged = std::make_unique<TStagedScenario>(MiniScenario(), "mini");
    scenario = staged->Load();
    for (auto* m : {&host, &alice, &bob}) m->mp = hub.machine("m");
    ASSERT_TRUE(host.mp->transport().hostSession("Hana", "Friday game", 4, ""));
    host.mp->isHost = true;
    ASSERT_TRUE(alice.mp->transport().connectSession("Alice", "Friday game", 2302, "127.0.0.1", ""));
    ASSERT_TRUE(bob.mp->transport().connectSession("Bob", "Friday game", 2302, "127.0.0.1", ""));
    host.screen.scenario = scenario.get();
    host.screen.folder = "mini";
    // The host's picture folder holds two pictures the clients lack.
    host.screen.graphicsFolder = "graphics/scenario-specific/minibg/";
    fs::create_directories(host.screen.graphicsFolder);
    std::ofstream(host.screen.graphicsFolder + "ads.bmp") << "BMads";
    std::ofstream(host.screen.graphicsFolder + "main-lower-left.bmp") << "BMcapitol";
  }

  std::vector<Machine*> all() { return {&host, &alice, &bob}; }
  void pump(const std::vector<Machine*>& ms) {
    std::vector<TMultiPlayer*> mps;
    for (auto* m : ms) mps.push_back(m->mp.get());
    pumpAll(mps);
  }
  int itemOf(Machine& m, const std::string& leaderId) {
    const auto& ids = m.lobby->candidateIds();
    auto it = std::find(ids.begin(), ids.end(), leaderId);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  }

  // The lobby through to the start: Alice takes RED1, Bob asks for it too
  // and is refused, then takes RED2; a chat line reaches everyone.
  void playLobby() {
    readyLobby();
    host.lobby->startGame();
    pump(all());
    for (auto* m : all()) EXPECT_EQ(m->lobbyResult, mrOk);
  }

  // The lobby up to the host's Start, every player holding a candidate.
  void readyLobby() {
    for (auto* m : all())
      if (!m->lobby) m->openLobby(m == &host ? scenario.get() : nullptr);
    pump(all());
    ASSERT_EQ(alice.lobby->candidateIds(), (std::vector<std::string>{"BLU2", "RED1", "RED2"}));
    // Primaries are on: party and name.
    EXPECT_EQ(alice.lobby->candidateItems[1].rfind("Red Party: ", 0), 0u) << alice.lobby->candidateItems[1];
    EXPECT_FALSE(host.lobby->startEnabled);

    alice.lobby->requestCandidate(itemOf(alice, "RED1"));
    pump(all());
    // A list that still showed RED1 asks for an id that is gone; the id a
    // taken candidate now carries is held by another player.
    bob.mp->selectCandidate("RED1");
    pump(all());
    bob.mp->selectCandidate(idText(alice.id()));
    pump(all());
    EXPECT_EQ(bob.lobbyBoxes, (std::vector<std::string>{std::string(": ") + TLobby::kUnavailableText,
                                                        std::string(": ") + TLobby::kTakenText}));
    ASSERT_EQ(bob.lobby->candidateIds(), (std::vector<std::string>{"BLU2", "RED2"}));
    bob.lobby->requestCandidate(itemOf(bob, "RED2"));
    pump(all());

    alice.lobby->sendChat("hello all");
    pump(all());
    for (auto* m : all()) EXPECT_TRUE(contains(m->lobby->chatLines, "Alice: hello all"));

    const DPNID A = alice.id(), B = bob.id();
    for (auto* m : all()) {
      EXPECT_EQ(m->mp->findPlayer(A)->status, kStatusReady);
      EXPECT_EQ(m->mp->findPlayer(A)->candidateName, host.mp->findPlayer(A)->candidateName);
    }
    EXPECT_TRUE(host.lobby->startEnabled);
    EXPECT_EQ(host.lobby->playerLines[0].find(" (Host)") != std::string::npos, true) << host.lobby->playerLines[0];
    // Every document names the players' candidates by their network ids.
    TXmlNode* parties = scenario->getParties();
    EXPECT_TRUE(parties->findNodeByAttribute("leader", "id", idText(A)));
    EXPECT_TRUE(parties->findNodeByAttribute("leader", "id", idText(B)));
    EXPECT_FALSE(scenario->getEvents()->findNodeByAttribute("leader", "id", "RED1"));
    EXPECT_FALSE(scenario->getPercentages()->findNodeByAttribute("leader", "id", "RED1"));
    EXPECT_FALSE(scenario->getPercentages()->findNodeByAttribute("leader", "id", "BLU1"));
  }

  void startGame() {
    beginStarts();
    ASSERT_TRUE(runExchanges(all()));
    for (auto* m : all()) {
      ASSERT_TRUE(m->net->gameStarted) << m->screen.messages.size();
      ASSERT_TRUE(m->game());
    }
  }

  // The main screens open and every machine begins its start.
  void beginStarts() {
    // The clients keep pictures in folders of their own.
    alice.openGame();
    bob.openGame();
    host.openGame();
    alice.net->localGraphicsFolder = "alice/graphics";
    alice.net->onlineFolder = "alice/online";
    bob.net->localGraphicsFolder = "bob/graphics";
    bob.net->onlineFolder = "bob/online";
    for (auto* m : all()) m->net->beginStart();
  }

  // Takes and polls on these machines alone, the others being busy, until
  // the condition holds; false when it does not after that many rounds.
  bool runUntil(const std::vector<Machine*>& ms, const std::function<bool()>& done, int rounds = 400) {
    for (int r = 0; r < rounds && !done(); ++r)
      for (auto* m : ms) {
        m->mp->processMessages();
        m->net->poll();
      }
    return done();
  }
  // A player's status as that machine holds it.
  static std::int32_t status(Machine& on, DPNID who) { return on.mp->findPlayer(who)->status; }

  void playTurn(const std::vector<Machine*>& ms, const std::string& when) {
    for (auto* m : ms) m->net->beginTurn();
    ASSERT_TRUE(runExchanges(ms)) << when;
    for (auto* m : ms) EXPECT_FALSE(m->net->busy) << when;
    expectSameGames(ms, when);
  }

  MemoryHub hub;
  std::unique_ptr<TStagedScenario> staged;
  std::unique_ptr<TScenarioData> scenario;
  Machine host, alice, bob;
  SystemBoxes boxes;
};

TEST_F(NetworkGameTest, LobbyStartFiveTurnsAClientLeavesTheHostLeaves) {
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id(), B = bob.id();

  // Game start: the whole game, every picture, the scenario files.
  expectSameGames(all(), "after the start");
  for (auto* m : {&alice, &bob}) {
    EXPECT_EQ(m->screen.issueImages().Count(), host.screen.issueImages().Count());
    EXPECT_EQ(m->screen.regionImages().Count(), host.screen.regionImages().Count());
    EXPECT_TRUE(m->screen.mapBitmap().Image() == host.screen.mapBitmap().Image());
    EXPECT_TRUE(m->game()->colourStrip->Image() == host.game()->colourStrip->Image());
    EXPECT_EQ(m->screen.graphicsFolder, (m == &alice ? "alice" : "bob") + std::string("/online/Friday_game/"));
    EXPECT_TRUE(fs::exists(m->screen.graphicsFolder + "ads.bmp"));
    EXPECT_TRUE(fs::exists(m->screen.graphicsFolder + "main-lower-left.bmp"));
    EXPECT_EQ(m->screen.folder, "mini");
    EXPECT_TRUE(contains(m->screen.statusTexts, TNetworkGame::kStatusMap));
  }
  // A cell cut from the strip is the host's cell, pixel for pixel.
  TBitmap mine, theirs;
  ASSERT_TRUE(alice.screen.issueImages().GetBitmap(3, &mine));
  ASSERT_TRUE(host.screen.issueImages().GetBitmap(3, &theirs));
  EXPECT_TRUE(mine.Image() == theirs.Image());
  EXPECT_EQ(alice.screen.shownPlayer, alice.game()->getPlayerByName(idText(A)));
  EXPECT_EQ(alice.screen.shownPollMode, 1);

  // Turns 1 and 2: orders from every machine. Alice hires a crusader on
  // her own machine; the host's pool loses the name with her orders.
  TPlayer* aliceOwn = alice.game()->getPlayerByName(idText(A));
  TStringList offered;
  alice.game()->getAvailableCrusaders(aliceOwn->playerIndex, offered);
  ASSERT_GT(offered.Count(), 0);
  const std::string hired = offered[0];
  ASSERT_TRUE(alice.game()->hireCrusader(aliceOwn->playerIndex, hired));
  playTurn(all(), "turn 1");
  EXPECT_LT(host.game()->crusaderNames.IndexOf(hired), 0);
  EXPECT_EQ(host.game()->turnNumber, alice.game()->turnNumber);
  const int firstTurn = host.game()->turnNumber;
  playTurn(all(), "turn 2");
  EXPECT_EQ(host.game()->turnNumber, firstTurn + 1);

  // Turn 3: Bob leaves before he ends it; the computer takes his candidate.
  hub.leave(B);
  pump({&host, &alice});
  for (auto* m : {&host, &alice}) {
    EXPECT_TRUE(contains(m->screen.messages, "Bob has left the game."));
    TPlayer* his = m->game()->getPlayerByName(idText(B));
    EXPECT_EQ(his->control, 1);
    EXPECT_EQ(his->networkHuman, 0);
  }
  playTurn({&host, &alice}, "turn 3");

  // Turn 4: Alice has sent her orders when the host goes; she becomes the
  // host, runs the turn again as host and carries on alone.
  alice.net->beginTurn();
  host.net->beginTurn();
  pump({&host, &alice});
  hub.leave(H);
  ASSERT_TRUE(runExchanges({&alice}));
  EXPECT_TRUE(alice.mp->isHost);
  EXPECT_TRUE(contains(alice.screen.messages, TNetworkGame::kNewHost));
  EXPECT_EQ(alice.game()->getPlayerByName(idText(H))->control, 1);
  EXPECT_EQ(alice.game()->turnNumber, firstTurn + 3);

  // Turn 5 on the new host.
  playTurn({&alice}, "turn 5");
  EXPECT_EQ(alice.game()->turnNumber, firstTurn + 4);
  EXPECT_FALSE(alice.net->quitting);
}

}  // namespace
}  // namespace net_test

namespace net_test {
namespace {

net::Bytes bigPicture(std::int32_t w, std::int32_t h) {
  net::Bytes out;
  net::ByteWriter wr(out);
  wr.u32(3);
  wr.u32(static_cast<std::uint32_t>(w));
  wr.u32(static_cast<std::uint32_t>(h));
  wr.zeros(8);
  return out;
}

// Honest play through the party conventions and on past them. A client
// whose candidate left the race quits and leaves the session, as the main
// screen does; the candidates who withdrew stay flagged until the next
// turn's first day, and then every machine has dropped them, so the orders
// that follow carry the places the host gives. Who loses is the fixture's
// seed's; whichever client's machine quits is let go.
TEST_F(NetworkGameTest, HonestTurnsPastTheConventionsDropTheWithdrawnAlike) {
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id(), B = bob.id();
  auto candidates = [](Machine& m) {
    std::vector<std::string> out;
    for (const auto& p : m.game()->players) out.push_back(p->leader->id + (p->outOfRace ? " (out)" : ""));
    return out;
  };
  auto anyOut = [](Machine& m) {
    return std::any_of(m.game()->players.begin(), m.game()->players.end(), [](const auto& p) { return p->outOfRace; });
  };
  std::vector<Machine*> playing = all();
  const int firstTurn = host.game()->turnNumber;
  std::vector<std::string> atConventions;
  std::vector<Machine*> left;
  for (int turn = 1; turn <= 10; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    for (auto* m : playing) m->net->beginTurn();
    // A client whose candidate lost his party's convention: his machine
    // quits, and the others go on without it.
    for (Machine* client : {&alice, &bob})
      if (client->net->quitting && std::find(left.begin(), left.end(), client) == left.end()) {
        hub.leave(client->id());
        playing.erase(std::find(playing.begin(), playing.end(), client));
        left.push_back(client);
      }
    ASSERT_TRUE(runExchanges(playing));
    EXPECT_EQ(host.game()->turnNumber, firstTurn + turn);
    for (auto* m : playing) {
      EXPECT_EQ(candidates(*m), candidates(host)) << m->id();
      EXPECT_EQ(m->game()->today, host.game()->today);
    }
    EXPECT_EQ(host.net->refusals, std::vector<std::string>{});
    if (atConventions.empty() && anyOut(host)) atConventions = candidates(host);
  }
  // With the fixture's seed the host's candidate loses to the computer's
  // BLU2 and Bob's to Alice's.
  EXPECT_EQ(atConventions, (std::vector<std::string>{idText(H) + " (out)", "BLU2", idText(A), idText(B) + " (out)"}));
  EXPECT_EQ(left, std::vector<Machine*>{&bob});
  EXPECT_EQ(candidates(host), (std::vector<std::string>{"BLU2", idText(A)}));
}

TEST_F(NetworkGameTest, HostilePeersAreRefusedWithNothingChanged) {
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id(), B = bob.id();
  const auto hostBefore = host.stateLines();
  const auto aliceBefore = alice.stateLines();
  const QImage mapBefore = alice.screen.mapBitmap().Image();
  const std::size_t dropped = alice.mp->droppedFrames();

  // A picture far too large for its sides, and a turn text from a client.
  hub.inject(H, A, DP_USERMSG_GRAPHIC, bigPicture(70000, 70000));
  hub.inject(B, A, DP_USERMSG_STARTTURN, payloadOfLines(TStringList{"1", "2"}));
  pump(all());
  EXPECT_EQ(alice.mp->droppedFrames(), dropped + 2);
  EXPECT_TRUE(alice.screen.mapBitmap().Image() == mapBefore);
  EXPECT_EQ(alice.stateLines(), aliceBefore);

  // A strip that does not cut into the game's issue pictures.
  const int issues = alice.screen.issueImages().Count();
  TBitmap odd(issues * 12 + 5, 10);
  alice.net->onGraphic(1, odd);
  EXPECT_EQ(alice.screen.issueImages().Count(), issues);

  // File names that would leave the client's picture folder.
  const std::string folder = alice.screen.graphicsFolder;
  const std::uint8_t bytes[] = {'B', 'M'};
  for (const char* name : {"../escape.bmp", "sub/x.bmp", "C:x.bmp", ".hidden.bmp", "x.exe", "..\\x.bmp"}) {
    const auto refused = alice.net->refusals.size();
    alice.net->onFile(0, name, bytes);
    EXPECT_EQ(alice.net->refusals.size(), refused + 1) << name;
  }
  EXPECT_FALSE(fs::exists("alice/online/escape.bmp"));
  EXPECT_FALSE(fs::exists(folder + "sub"));

  // Orders that do not read, and orders from a machine whose candidate the
  // computer now plays: neither changes the host's game.
  hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(TStringList{"garbage"}));
  pump(all());
  EXPECT_EQ(host.stateLines(), hostBefore);
  TPlayer* bobs = host.game()->getPlayerByName(idText(B));
  bobs->control = 1;
  bobs->networkHuman = 0;
  const auto withComputerBob = host.stateLines();
  TStringList orders;
  orders.Add(std::to_string(host.game()->turnNumber + 1));
  bobs->leader->SaveTurnData(orders);
  bobs->SaveTurnData(orders);
  orders.Add("0");
  hub.inject(B, H, DP_USERMSG_ENDTURN, payloadOfLines(orders));
  pump(all());
  EXPECT_EQ(host.stateLines(), withComputerBob);
  EXPECT_EQ(host.net->refusals.size(), 2u);

  // A running mate of the other party is not Alice's to take; one of her
  // own party's is.
  TPlayer* alices = host.game()->getPlayerByName(idText(A));
  hub.inject(A, H, DP_USERMSG_SELECTVICELEADER, payloadOfText("BLUV1"));
  pump(all());
  EXPECT_EQ(alices->viceLeader, nullptr);
  EXPECT_EQ(host.stateLines(), withComputerBob);
  alice.mp->sendViceLeaderChoice("REDV1");
  pump(all());
  ASSERT_NE(alices->viceLeader, nullptr);
  EXPECT_EQ(alices->viceLeader->id, "REDV1");
  // And only once.
  alice.mp->sendViceLeaderChoice("REDV2");
  pump(all());
  EXPECT_EQ(alices->viceLeader->id, "REDV1");
}

// The host read its scenario with a warning (a running mate's small
// portrait is missing): once the game is on its way it is told so, in one
// box naming the folder as the host holds it and listing the finding; the
// clients, who never read the scenario's files, are told nothing of it.
TEST_F(NetworkGameTest, TheHostIsToldWhatItsScenarioWasReadWith) {
  staged->Remove("scenarios/mini/party_images/candidates/blu2_small.bmp");
  playLobby();
  startGame();
  std::vector<std::string> warnings;
  for (const std::string& box : boxes.seen)
    if (box.rfind("warning: ", 0) == 0) warnings.push_back(box);
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(boxes.seen);
  EXPECT_EQ(warnings[0].rfind("warning: The scenario \"mini\" was read with 1 warning:\n\n", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("missing picture file"), std::string::npos) << warnings[0];
  EXPECT_EQ(host.game()->scenarioWarnings.size(), 1u);
  for (Machine* client : {&alice, &bob}) EXPECT_TRUE(client->game()->scenarioWarnings.empty());
  // The game goes on after the box.
  playTurn(all(), "the first turn");
}

TEST_F(NetworkGameTest, PicturesBeforeTheGameAreHeldThenApplied) {
  playLobby();
  startGame();
  TStringList state;
  SaveStartText(*host.game(), state);

  Machine late;
  late.mp = hub.machine("late");
  late.openGame();
  TBitmap map(7, 5);
  map.Canvas->Pixels[3][2] = 0x00123456;
  late.net->onGraphic(3, map);
  EXPECT_FALSE(late.net->graphicsReceived[3]);
  EXPECT_TRUE(late.screen.mapBitmap().Empty());
  late.net->onStartGame(state);
  ASSERT_TRUE(late.game());
  EXPECT_TRUE(late.net->graphicsReceived[3]);
  EXPECT_EQ(late.screen.mapBitmap().Canvas->Pixels[3][2], 0x00123456);

  // A game text that does not read leaves no game and says why.
  Machine broken;
  broken.mp = hub.machine("broken");
  broken.openGame();
  TStringList cut;
  for (int i = 0; i < 100; ++i) cut.Add(state[i]);
  broken.net->onStartGame(cut);
  EXPECT_EQ(broken.game(), nullptr);
  EXPECT_TRUE(broken.net->quitting);
  ASSERT_FALSE(boxes.seen.empty());
  EXPECT_EQ(boxes.seen.back().rfind("Error: The game sent by the host cannot be read", 0), 0u) << boxes.seen.back();
}

}  // namespace
}  // namespace net_test

namespace net_test {
namespace {

// Bob's screen is busy while Alice ends her start and, at once, her first
// turn: his machine takes her 2 and her 3 in one pass. His start still
// completes and the turn is played. Then a turn the host and Bob have read
// while Alice is busy: she reads it and ends the next one at once, and
// both take her 2 and 3 together; their waits end all the same.
TEST_F(NetworkGameTest, AStatusAPlayerHasPassedEndsTheWaitForIt) {
  playLobby();
  beginStarts();
  const DPNID H = host.id(), A = alice.id(), B = bob.id();
  ASSERT_TRUE(runUntil({&host, &bob}, [&] { return status(bob, B) == kStatusReady; }));
  ASSERT_TRUE(runUntil({&host, &alice}, [&] { return alice.net->gameStarted && host.net->gameStarted; }));
  alice.net->beginTurn();
  EXPECT_EQ(status(bob, A), kStatusWaiting);
  bob.mp->processMessages();
  ASSERT_EQ(status(bob, A), kStatusTurnDone);
  ASSERT_TRUE(runUntil({&bob}, [&] { return bob.net->gameStarted; })) << "Bob's start waits for ever";
  const int turn = host.game()->turnNumber;
  host.net->beginTurn();
  bob.net->beginTurn();
  ASSERT_TRUE(runExchanges(all()));
  EXPECT_EQ(host.game()->turnNumber, turn + 1);
  expectSameGames(all(), "the first turn");

  for (auto* m : all()) m->net->beginTurn();
  ASSERT_TRUE(runUntil({&host, &bob}, [&] { return status(host, H) == kStatusReady && status(bob, B) == kStatusReady; }));
  ASSERT_TRUE(runUntil({&alice}, [&] { return !alice.net->exchangeRunning(); }));
  alice.net->beginTurn();
  // Her own earlier statuses coming back to her are no news.
  alice.mp->processMessages();
  EXPECT_FALSE(alice.net->poll()) << "Alice's turn ends before the host has it";
  for (auto* m : {&host, &bob}) {
    m->mp->processMessages();
    ASSERT_EQ(status(*m, A), kStatusTurnDone);
  }
  ASSERT_TRUE(runUntil({&host, &bob}, [&] { return !host.net->exchangeRunning() && !bob.net->exchangeRunning(); }))
      << "the host and Bob wait for ever";
  host.net->beginTurn();
  bob.net->beginTurn();
  ASSERT_TRUE(runExchanges(all()));
  EXPECT_EQ(host.game()->turnNumber, turn + 3);
  expectSameGames(all(), "the third turn");
}

// Nell's join is admitted as the host presses Start, before his lobby has
// heard of her; she holds no candidate. Late tries after the Start.
class NewcomerAtTheStart : public NetworkGameTest {
 protected:
  void startWithNell() {
    readyLobby();
    nell.mp = hub.machine("nell");
    ASSERT_TRUE(nell.mp->transport().connectSession("Nell", "Friday game", 2302, "127.0.0.1", ""));
    host.lobby->startGame();
    ASSERT_EQ(host.lobbyResult, mrOk);
    late.mp = hub.machine("late");
    lateJoined = late.mp->transport().connectSession("Late", "Friday game", 2302, "127.0.0.1", "");
    pump(all());
  }
  Machine nell, late;
  bool lateJoined = false;
};

// The session is closed from the Start: Late is refused. Nell, admitted
// just before it, is waited for by nobody: the start completes and the
// game plays its turns.
TEST_F(NewcomerAtTheStart, IsRefusedOrLeftOutOfTheWaits) {
  startWithNell();
  EXPECT_FALSE(lateJoined);
  EXPECT_EQ(late.id(), 0u);
  startGame();
  if (HasFatalFailure()) return;
  for (auto* m : all()) {
    ASSERT_TRUE(m->mp->findPlayer(nell.id()));
    EXPECT_EQ(status(*m, nell.id()), kStatusCreated);
  }
  playTurn(all(), "turn 1");
  playTurn(all(), "turn 2");
}

// Nell's machine takes its messages before her lobby is up: the host's
// Start waits for a screen, and the game text behind it, early for her
// lobby, waits too rather than being dropped. Her lobby closes with the
// Start, her start takes the game, and she is told her candidate is not in
// it, while the others play on.
TEST_F(NewcomerAtTheStart, TakesTheGameTextThatCameBeforeHerLobby) {
  startWithNell();
  startGame();
  if (HasFatalFailure()) return;
  nell.mp->processMessages();
  nell.openLobby(nullptr);
  EXPECT_EQ(nell.lobbyResult, mrOk);
  nell.openGame();
  nell.net->localGraphicsFolder = "nell/graphics";
  nell.net->onlineFolder = "nell/online";
  nell.net->beginStart();
  ASSERT_TRUE(runUntil({&nell}, [&] { return !nell.net->exchangeRunning(); }));
  ASSERT_TRUE(nell.game()) << "the game text was dropped";
  EXPECT_TRUE(nell.game()->constructed);
  EXPECT_TRUE(nell.net->quitting);
  EXPECT_FALSE(nell.net->gameStarted);
  EXPECT_TRUE(contains(boxes.seen, "Error: This machine's candidate is not in the game."));
  playTurn(all(), "turn 1");
}

}  // namespace
}  // namespace net_test


namespace net_test {
namespace {

TEST_F(NetworkGameTest, OffersChatAndHostChangesDuringTheGame) {
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id();

  // An offer from the host's candidate to Alice's: asked while she plays
  // her turn, refused unasked once she is done with it.
  TPlayer* from = host.game()->getPlayerByName(unsignedToText(H));
  TPlayer* to = host.game()->getPlayerByName(unsignedToText(A));
  TOffer offer(from->leader.get(), to->leader.get(), std::make_unique<TNumberList<int>>(), 0, true, false, false,
               false, false, false, false, false);
  TStringList lines;
  offer.Save(lines);
  int accepted = 0, rejected = 0;
  host.mp->acceptOfferCallback = [&](DPNID) { ++accepted; };
  host.mp->rejectOfferCallback = [&](DPNID) { ++rejected; };
  host.mp->sendMakeOffer(A, lines);
  pump(all());
  ASSERT_EQ(alice.screen.questions.size(), 1u);
  EXPECT_EQ(alice.screen.questions[0].rfind(from->leader->lastName + " has offered: ", 0), 0u);
  EXPECT_NE(alice.screen.questions[0].find(" for 20 turns. "), std::string::npos);
  EXPECT_EQ(accepted, 1);
  alice.mp->setPlayerStatus(A, kStatusTurnDone);
  host.mp->sendMakeOffer(A, lines);
  pump(all());
  EXPECT_EQ(alice.screen.questions.size(), 1u);
  EXPECT_EQ(rejected, 1);

  // Chat: the line names player and candidate; an empty text still brings
  // the window up; "don't pop up" keeps it down for others' lines.
  alice.mp->sendChat("hi");
  pump(all());
  TPublicChatForm* chat = bob.net->chatForm();
  ASSERT_TRUE(chat);
  EXPECT_TRUE(chat->Visible);
  EXPECT_EQ(chat->MessageHistoryMemo->Lines->Strings(0),
            "Alice(" + bob.mp->findPlayer(A)->candidateName + "): hi");
  chat->Hide();
  bob.net->onChat(0, "");
  EXPECT_TRUE(chat->Visible);
  EXPECT_EQ(chat->MessageHistoryMemo->Lines->Count(), 1);
  chat->Hide();
  chat->PopupCheckBox->Checked = true;
  alice.mp->sendChat("again");
  pump(all());
  EXPECT_FALSE(chat->Visible);
  EXPECT_EQ(chat->MessageHistoryMemo->Lines->Count(), 2);

  // A session that ends under a wait ends the wait.
  alice.net->beginTurn();
  EXPECT_FALSE(alice.net->poll());
  alice.net->onSessionTerminated();
  EXPECT_TRUE(alice.net->poll());
  EXPECT_TRUE(alice.net->quitting);
  EXPECT_FALSE(alice.net->exchangeRunning());
}

TEST(NetworkGameParts, AHostChangeBeforeTheStartEndsTheGame) {
  MemoryHub hub;
  Machine m;
  m.mp = hub.machine("m");
  m.openGame();
  m.net->onMigrateHost(5);
  EXPECT_EQ(m.screen.messages, (std::vector<std::string>{TNetworkGame::kCreationCancelled}));
  EXPECT_TRUE(m.net->quitting);
  EXPECT_TRUE(m.screen.closed);
}

TEST(NetworkGameParts, StripsCutIntoTheCountTheGameHolds) {
  TImageList list;
  FakeMainScreen::fillList(list, 5, 6, 4, 0x000203);
  TBitmap strip;
  TNetworkGame::imageListToStrip(list, strip);
  EXPECT_EQ(strip.Width, 30);
  EXPECT_EQ(strip.Height, 4);
  TImageList back;
  ASSERT_TRUE(TNetworkGame::stripToImageList(strip, 5, true, back));
  ASSERT_EQ(back.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    TBitmap a, b;
    list.GetBitmap(i, &a);
    back.GetBitmap(i, &b);
    EXPECT_TRUE(a.Image() == b.Image()) << i;
  }
  // Not 22 pieces whatever the strip: a count that does not divide it is
  // refused and the list stays.
  EXPECT_FALSE(TNetworkGame::stripToImageList(strip, 22, true, back));
  EXPECT_FALSE(TNetworkGame::stripToImageList(strip, 0, true, back));
  // Each piece no larger than a picture read from a file.
  EXPECT_TRUE(TNetworkGame::stripToImageList(TBitmap(2 * 4096, 2), 2, false, back));
  EXPECT_FALSE(TNetworkGame::stripToImageList(TBitmap(2 * 4097, 2), 2, false, back));
  EXPECT_FALSE(TNetworkGame::stripToImageList(TBitmap(3, 4097), 1, false, back));
  EXPECT_EQ(back.Count(), 2);
}

// One line of a joined player's orders, the crusaders' hire switched on with
// nobody named: the host refuses the orders, names the player, and the game
// plays on.
TEST_F(NetworkGameTest, OrdersWithANamelessHireAreRefusedAndTheGamePlaysOn) {
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id();
  TPlayer& own = *alice.game()->getPlayerByName(idText(A));
  CrusadersBox& box = *own.hq->crusaders;
  ASSERT_FALSE(box.IsHiring());
  box.hiring->active = 1;
  TStringList orders;
  orders.Add(std::to_string(alice.game()->turnNumber + 1));
  own.leader->SaveTurnData(orders);
  own.SaveTurnData(orders);
  orders.Add("0");
  box.hiring->active = 0;
  const auto before = host.stateLines();
  hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(orders));
  pump(all());
  EXPECT_EQ(host.stateLines(), before);
  ASSERT_EQ(host.net->refusals.size(), 1u);
  const std::string& why = host.net->refusals[0];
  EXPECT_EQ(why.rfind("orders from " + idText(A) + ": ", 0), 0u) << why;
  EXPECT_NE(why.find("a crusader hire is under way with no name"), std::string::npos) << why;
  const int turn = host.game()->turnNumber;
  playTurn(all(), "after the refused orders");
  EXPECT_EQ(host.game()->turnNumber, turn + 1);
}

// A megabyte line where a number belongs, in a joined player's orders and in
// the host's turn text: each is refused quoting 40 bytes of it, marked as
// cut, and what the machine keeps of the refusal is short.
TEST_F(NetworkGameTest, AMegabyteLineIsRefusedQuotingAShortPiece) {
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id();
  const std::string mega(1 << 20, 'x');
  const std::string piece = "'" + std::string(kQuotedPieceBytes, 'x') + "...' (1048576 bytes)";
  TPlayer& own = *alice.game()->getPlayerByName(idText(A));
  TStringList orders;
  orders.Add(std::to_string(host.game()->turnNumber + 1));
  own.leader->SaveTurnData(orders);
  own.SaveTurnData(orders);
  orders.Add("0");
  orders.Put(1, mega);
  const auto hostBefore = host.stateLines();
  hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(orders));
  pump(all());
  EXPECT_EQ(host.stateLines(), hostBefore);
  ASSERT_EQ(host.net->refusals.size(), 1u);
  EXPECT_NE(host.net->refusals[0].find(piece), std::string::npos) << host.net->refusals[0].substr(0, 200);
  EXPECT_LT(host.net->refusals[0].size(), 200u);

  TStringList turn;
  host.game()->saveTurnData(turn);
  turn.Put(0, mega);
  const auto aliceBefore = alice.stateLines();
  // Alice ends her turn and awaits the host's.
  alice.net->beginTurn();
  alice.net->exchangeTurnData(&turn);
  EXPECT_EQ(alice.stateLines(), aliceBefore);
  ASSERT_EQ(alice.net->refusals.size(), 1u);
  EXPECT_NE(alice.net->refusals[0].find(piece), std::string::npos) << alice.net->refusals[0].substr(0, 200);
  EXPECT_LT(alice.net->refusals[0].size(), 200u);
}

// Alice's orders as her machine writes them, with one thing said of herself
// that is not hers to say: the host refuses them naming her, keeps its game,
// and two more turns of everyone's honest orders play through.
struct SaidOfHimself {
  const char* what;
  std::function<void(TPlayer&)> change;
  const char* why;
};

// A hire under way with a name, as the seeds of a real hire have it.
void hiring(TPlayer& p) {
  p.hq->crusaders->hiring->active = 1;
  p.hq->crusaders->pendingName = "Hired Hand";
}

const SaidOfHimself kSaidOfHimself[] = {
    {"his number -1", [](TPlayer& p) { p.playerIndex = -1; }, "player number -1 is not this candidate's"},
    {"another's number", [](TPlayer& p) { p.playerIndex = p.playerIndex == 0 ? 1 : 0; }, "is not this candidate's"},
    {"withdrawing", [](TPlayer& p) { p.outOfRace = true; }, "withdrawing is not an order"},
    {"a hire of no levels",
     [](TPlayer& p) {
       hiring(p);
       p.hq->crusaders->hiring->levelCount = 0;
     },
     "a crusader hire stands at level 0 of 0"},
    {"a hire at its last level",
     [](TPlayer& p) {
       hiring(p);
       p.hq->crusaders->hiring->level = 1;
     },
     "a crusader hire stands at level 1 of 1"},
    {"a hire of two levels",
     [](TPlayer& p) {
       hiring(p);
       p.hq->crusaders->hiring->levelCount = 2;
     },
     "a crusader hire stands at level 0 of 2"},
};

void PrintTo(const SaidOfHimself& c, std::ostream* os) { *os << c.what; }

class OrdersSaidOfHimself : public NetworkGameTest, public ::testing::WithParamInterface<SaidOfHimself> {};

TEST_P(OrdersSaidOfHimself, AreRefusedNamingTheSenderAndTheGamePlaysOn) {
  const SaidOfHimself& c = GetParam();
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id();
  // Written from a copy of Alice's game, so hers stays honest.
  TLineBuffer whole;
  alice.game()->saveState(whole);
  TGameXml copy;
  copy.networked = true;
  copy.withGraphics = false;
  copy.loadState(whole, 0);
  TPlayer& own = *copy.getPlayerByName(idText(A));
  c.change(own);
  TStringList sent;
  orders::Write(copy, own, sent);
  const auto before = host.stateLines();
  hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(sent));
  pump(all());
  EXPECT_EQ(host.stateLines(), before);
  ASSERT_EQ(host.net->refusals.size(), 1u);
  const std::string& why = host.net->refusals.back();
  EXPECT_EQ(why.rfind("orders from " + idText(A) + ": ", 0), 0u) << why;
  EXPECT_NE(why.find(c.why), std::string::npos) << why;
  // A second orders message (the honest one of the next turn), the turn
  // text read by every client, and once more.
  const int turn = host.game()->turnNumber;
  playTurn(all(), std::string("after ") + c.what);
  playTurn(all(), std::string("two turns after ") + c.what);
  EXPECT_EQ(host.game()->turnNumber, turn + 2);
  for (auto* m : all()) EXPECT_FALSE(m->net->quitting);
  EXPECT_EQ(host.net->refusals.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrdersSaidOfHimself, ::testing::ValuesIn(kSaidOfHimself), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.what; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

// The game's chat window keeps the last 500 lines, each added by itself,
// however many a player sends; what it keeps to show again is those 500.
TEST_F(NetworkGameTest, GameChatIsCappedAndAddedOneByOne) {
  playLobby();
  startGame();
  // Lines as fast as a player may send them.
  auto now = std::chrono::steady_clock::time_point{};
  alice.mp->clock = [&] { return now; };
  bob.mp->sendChat("first");
  pump(all());
  ASSERT_TRUE(alice.net->chatForm());
  TMemo& memo = *alice.net->chatForm()->MessageHistoryMemo;
  long long lineChars = 0;
  std::vector<long long> eachLine;
  const int sent = 550;
  {
    MemoIntake intake(memo);
    for (int i = 0; i < sent; ++i) {
      const std::string text = std::to_string(i) + std::string(200, 'x');
      now += TMultiPlayer::kChatLineEvery;
      bob.mp->sendChat(text);
      const DP_PLAYERINFO_TYPE* r = alice.mp->findPlayer(bob.id());
      eachLine.push_back(static_cast<long long>(r->playerName.size() + r->candidateName.size() + 4 + text.size() + 1));
      lineChars += eachLine.back();
      if (i % 100 == 99) pump(all());
    }
    pump(all());
    EXPECT_EQ(memo.LineCount(), 500);
    EXPECT_LE(intake.chars, lineChars);
  }
  // Shown again, the window holds the same last lines, and takes in no more
  // than those: the history it keeps is trimmed as the memo is.
  MemoIntake refill(memo);
  alice.net->chatForm()->FormShow(nullptr);
  EXPECT_EQ(memo.LineCount(), 500);
  EXPECT_NE(memo.Lines->Strings(0).find(": 50x"), std::string::npos) << memo.Lines->Strings(0);
  long long lastChars = 0;
  for (int i = sent - 500; i < sent; ++i) lastChars += eachLine[static_cast<std::size_t>(i)];
  EXPECT_LE(refill.chars, lastChars);
}

// Orders are read and checked before the host copies its game to try them;
// a player may send two end-of-turn frames a turn, and one more each second
// (on a clock the test moves).
TEST_F(NetworkGameTest, OrdersAreCheckedBeforeTheTrialCopyAndLimitedInRate) {
  playLobby();
  startGame();
  auto now = std::chrono::steady_clock::time_point{};
  host.mp->clock = [&] { return now; };
  const DPNID H = host.id(), A = alice.id();
  hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(TStringList{"garbage"}));
  pump(all());
  EXPECT_EQ(host.net->refusals.size(), 1u);
  EXPECT_EQ(host.net->ordersTrials, 0);

  TStringList honest;
  orders::Write(*alice.game(), *alice.game()->getPlayerByName(idText(A)), honest);
  // The garbage used one of the two.
  const std::size_t dropped = host.mp->droppedFrames();
  for (int i = 0; i < 3; ++i) hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(honest));
  pump(all());
  EXPECT_EQ(host.net->ordersTrials, 1);
  EXPECT_EQ(host.mp->droppedFrames(), dropped + 2);
  // Bob has his own allowance.
  bob.mp->sendEndTurn(honest);
  pump(all());
  EXPECT_EQ(host.mp->droppedFrames(), dropped + 2);
  now += std::chrono::seconds(1);
  hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(honest));
  pump(all());
  EXPECT_EQ(host.net->ordersTrials, 2);
  EXPECT_EQ(host.mp->droppedFrames(), dropped + 2);
}

// Orders name the turn they were written for. The host refuses, without
// applying them, orders of a turn it has played; and it plays a turn only
// on every client's orders for it, whatever a client's status says (his
// orders may have gone to a host who has since left).
TEST_F(NetworkGameTest, OrdersOfAPlayedTurnAreRefusedAndTheHostWaitsForEveryClientsOrders) {
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id();
  const int first = host.game()->turnNumber + 1;
  TStringList stale;
  orders::Write(*alice.game(), *alice.game()->getPlayerByName(idText(A)), stale);
  EXPECT_EQ(stale[0], std::to_string(first));
  playTurn(all(), "the first turn");
  const auto before = host.stateLines();
  const std::size_t refused = host.net->refusals.size();
  hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(stale));
  pump(all());
  EXPECT_EQ(host.stateLines(), before);
  ASSERT_EQ(host.net->refusals.size(), refused + 1);
  EXPECT_NE(host.net->refusals.back().find("written for turn " + std::to_string(first) +
                                           ", where the turn to play is " + std::to_string(first + 1)),
            std::string::npos)
      << host.net->refusals.back();
  // The turn's text sent to her again finds her holding it.
  ASSERT_FALSE(alice.net->refusals.empty());
  EXPECT_EQ(alice.net->refusals.back(), "turn text while no turn of this machine awaits one");

  // Alice ends the turn, but her orders never come.
  hub.onTheWay = [&](DPNID, net::Frame& f) { return !(f.type == DP_USERMSG_ENDTURN && f.sender == A); };
  for (auto* m : all()) m->net->beginTurn();
  hub.onTheWay = nullptr;
  EXPECT_FALSE(runExchanges(all(), 50));
  EXPECT_EQ(host.game()->turnNumber, first);
  TStringList fresh;
  orders::Write(*alice.game(), *alice.game()->getPlayerByName(idText(A)), fresh);
  alice.mp->sendEndTurn(fresh);
  ASSERT_TRUE(runExchanges(all()));
  EXPECT_EQ(host.game()->turnNumber, first + 1);
  expectSameGames(all(), "the second turn");
}

// Alice's orders, changed on their way to the host, are refused: the turn
// goes on without them, every machine plays it alike, and Alice is told why.
struct RefusedOrders {
  const char* name;
  // Changes the orders; the turn to play is given.
  std::function<void(TStringList& orders, int turn)> change;
  // What Alice is told, for the turn to play.
  std::function<std::string(int turn)> told;
};

const RefusedOrders kRefusedOrders[] = {
    {"laterTurn", [](TStringList& o, int turn) { o.Put(0, std::to_string(turn + 1)); },
     [](int turn) {
       return "Error: Your orders for turn " + std::to_string(turn) + " were not taken (written for turn " +
              std::to_string(turn + 1) + ", where the turn to play is " + std::to_string(turn) +
              "); the turn goes on without them.";
     }},
    {"noTurn", [](TStringList& o, int) { o.Put(0, "eleven"); },
     [](int turn) {
       return "Error: Your orders for turn " + std::to_string(turn) +
              " were not taken (saved state line 1: the orders name no turn); the turn goes on without them.";
     }},
};

class OrdersRefused : public NetworkGameTest, public ::testing::WithParamInterface<RefusedOrders> {};

TEST_P(OrdersRefused, TheTurnGoesOnWithoutThemAndTheSenderIsTold) {
  const RefusedOrders& c = GetParam();
  playLobby();
  startGame();
  const DPNID A = alice.id();
  const int turn = host.game()->turnNumber + 1;
  hub.onTheWay = [&](DPNID, net::Frame& f) {
    if (f.type != DP_USERMSG_ENDTURN || f.sender != A) return true;
    TStringList orders;
    linesOfPayload(f.payload, orders);
    c.change(orders, turn);
    f.payload = payloadOfLines(orders);
    f.storedLength = static_cast<std::uint32_t>(f.payload.size());
    return true;
  };
  for (auto* m : all()) m->net->beginTurn();
  ASSERT_TRUE(runExchanges(all())) << "the turn waits for the refused orders";
  hub.onTheWay = nullptr;
  for (auto* m : all()) EXPECT_EQ(m->game()->turnNumber, turn);
  expectSameGames(all(), "the refused turn");
  EXPECT_TRUE(contains(boxes.seen, c.told(turn))) << (boxes.seen.empty() ? "(no box)" : boxes.seen.back());
  // Her next orders are taken.
  playTurn(all(), "the turn after");
  EXPECT_EQ(host.game()->turnNumber, turn + 1);
  EXPECT_EQ(host.net->refusals.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrdersRefused, ::testing::ValuesIn(kRefusedOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// Orders or a turn text lost on the way: the wait that the statuses say is
// over ends on the session's clock, not before, with a word naming whom it
// waited for; the turn goes on, or is sent again, and the games stay alike.
TEST_F(NetworkGameTest, AWaitForOrdersOrATurnThatNeverComeEndsNamingWhom) {
  playLobby();
  startGame();
  auto now = std::chrono::steady_clock::now();
  for (auto* m : all()) m->mp->clock = [&now] { return now; };
  const DPNID B = bob.id();
  const int turn = host.game()->turnNumber + 1;
  const std::string seconds = std::to_string(TNetworkGame::kLongestWait.count());

  // Bob's orders never reach the host.
  hub.onTheWay = [&](DPNID, net::Frame& f) { return !(f.type == DP_USERMSG_ENDTURN && f.sender == B); };
  for (auto* m : all()) m->net->beginTurn();
  EXPECT_FALSE(runExchanges(all(), 50));
  now += TNetworkGame::kLongestWait - std::chrono::seconds(1);
  EXPECT_FALSE(runExchanges(all(), 50));
  EXPECT_EQ(host.game()->turnNumber, turn - 1);
  now += std::chrono::seconds(1);
  ASSERT_TRUE(runExchanges(all()));
  hub.onTheWay = nullptr;
  EXPECT_EQ(host.game()->turnNumber, turn);
  expectSameGames(all(), "the turn without Bob's orders");
  EXPECT_TRUE(contains(host.screen.messages,
                       "The turn goes on without the orders of Bob: none came in " + seconds + " seconds."));
  EXPECT_TRUE(contains(boxes.seen, "Error: Your orders for turn " + std::to_string(turn) + " were not taken (none came in " +
                                       seconds + " seconds); the turn goes on without them."));

  // The host's turn never reaches Bob: he asks for it again once the wait
  // is long enough, and the host sends it to him.
  hub.onTheWay = [&](DPNID to, net::Frame& f) { return !(f.type == DP_USERMSG_STARTTURN && to == B); };
  for (auto* m : all()) m->net->beginTurn();
  EXPECT_FALSE(runExchanges(all(), 50));
  EXPECT_EQ(bob.game()->turnNumber, turn);
  hub.onTheWay = nullptr;
  now += TNetworkGame::kLongestWait - std::chrono::seconds(1);
  EXPECT_FALSE(runExchanges(all(), 50));
  now += std::chrono::seconds(1);
  ASSERT_TRUE(runExchanges(all()));
  for (auto* m : all()) EXPECT_EQ(m->game()->turnNumber, turn + 1);
  expectSameGames(all(), "the turn sent again");
  EXPECT_TRUE(contains(bob.screen.messages,
                       "No turn came from Hana in " + seconds + " seconds; it is asked for again."));
  playTurn(all(), "the turn after");
}

// In the lobby no screen takes orders, offers or a running mate: they are
// discarded, not kept, and a flood of them leaves room for everyone else.
TEST_F(NetworkGameTest, GameFramesInTheLobbyAreDiscarded) {
  for (auto* m : all()) m->openLobby(m == &host ? scenario.get() : nullptr);
  pump(all());
  const DPNID H = host.id(), A = alice.id();
  const std::size_t dropped = host.mp->droppedFrames();
  for (int i = 0; i < 300; ++i) hub.inject(A, H, DP_USERMSG_ENDTURN, payloadOfLines(TStringList{"", ""}));
  hub.inject(A, H, DP_USERMSG_SELECTVICELEADER, payloadOfText("REDV1"));
  pump(all());
  EXPECT_EQ(host.mp->inboxSize(), 0u);
  EXPECT_EQ(host.mp->droppedFrames(), dropped + 301);
  bob.lobby->sendChat("still here");
  pump(all());
  EXPECT_TRUE(contains(host.lobby->chatLines, "Bob: still here"));
}

// One sender filling the inbox fills only its own share: another's frames
// still get in and are handled.
TEST_F(NetworkGameTest, AFullShareOfTheInboxDropsOnlyItsSendersFrames) {
  for (auto* m : all()) m->openLobby(m == &host ? scenario.get() : nullptr);
  pump(all());
  host.mp->maxInboxFrames = 50;
  const std::size_t dropped = host.mp->droppedFrames();
  // The host's pump does not run meanwhile, as when it sits in a long event.
  const DPNID H = host.id(), A = alice.id();
  const net::Bytes record = alice.mp->findPlayer(A)->encode();
  int alicesRecords = 0;
  const auto lobbys = host.mp->playerInfoCallback;
  host.mp->playerInfoCallback = [&](const DP_PLAYERINFO_TYPE& r) {
    if (r.dpnid == A) ++alicesRecords;
    lobbys(r);
  };
  for (int i = 0; i < 200; ++i) hub.inject(A, H, DP_USERMSG_PLAYERINFOCHANGED, record);
  bob.mp->sendChat("my turn");
  EXPECT_EQ(host.mp->droppedFrames(), dropped + 150);
  pump(all());
  // Her share's worth is handled, and Bob's line beside it.
  EXPECT_EQ(alicesRecords, 50);
  EXPECT_TRUE(contains(host.lobby->chatLines, "Bob: my turn"));
}

// A client alone, its picture folders below a folder of its own.
struct LoneClient {
  kzt_test::TempDir dir;
  MemoryHub hub;
  Machine m;
  LoneClient() {
    m.mp = hub.machine("m");
    m.openGame();
    m.net->localGraphicsFolder = dir.Path() + "/graphics";
    m.net->onlineFolder = dir.Path() + "/online";
  }
};

TEST(NetworkGameParts, AClientWithTheHostsPictureFolderAsksForNothing) {
  LoneClient client;
  const kzt_test::TempDir& dir = client.dir;
  Machine& m = client.m;
  MemoryHub& hub = client.hub;
  fs::create_directories(dir.Path() + "/graphics/campaign");
  m.net->onScenarioGraphicsLocation("C:\\Games\\kzt\\graphics\\scenario-specific\\campaign\\");
  EXPECT_TRUE(m.net->graphicsReceived[4]);
  EXPECT_EQ(m.screen.graphicsFolder, dir.Path() + "/graphics/campaign/");
  EXPECT_TRUE(hub.sent.empty());
  // A folder that names no plain folder of ours is asked for, into our own.
  m.net->onScenarioGraphicsLocation("..\\..\\etc");
  EXPECT_EQ(m.screen.graphicsFolder.rfind(dir.Path() + "/online/", 0), 0u);
}

// A host that sends picture files without end: a client keeps them up to
// a count and a total a game, says so once, and writes no more.
TEST(NetworkGameParts, PictureFilesFromTheHostAreCappedInCountAndBytes) {
  struct Case {
    const char* name;
    std::vector<std::size_t> sizes;
    std::size_t kept;
  };
  const std::size_t half = TNetworkGame::kMaxReceivedFileBytes / 2;
  const Case cases[] = {
      // 64 files a game.
      {"count", std::vector<std::size_t>(67, 2), 64},
      {"bytes", {half + 1, half}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoneClient client;
    Machine& m = client.m;
    m.net->onScenarioGraphicsLocation("elsewhere");
    const std::string folder = m.screen.graphicsFolder;
    fs::create_directories(folder);
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      const std::vector<std::uint8_t> bytes(c.sizes[i], 'B');
      m.net->onFile(0, "p" + std::to_string(i) + ".bmp", bytes);
    }
    std::size_t files = 0, bytesOnDisk = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      ++files;
      bytesOnDisk += fs::file_size(entry.path());
    }
    EXPECT_EQ(files, c.kept);
    EXPECT_LE(bytesOnDisk, TNetworkGame::kMaxReceivedFileBytes);
    ASSERT_EQ(m.net->refusals.size(), 1u);
    EXPECT_NE(m.net->refusals[0].find("no more are kept"), std::string::npos) << m.net->refusals[0];
  }
}

}  // namespace
}  // namespace net_test

namespace net_test {
namespace {

std::size_t countWithPrefix(const std::deque<std::string>& lines, const std::string& prefix) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// A joined player sends 10,000 lobby messages during the game: each is
// discarded as it comes, none waits in the host's inbox, and the turn
// completes with his orders.
TEST_F(NetworkGameTest, TheTurnCompletesWithTenThousandStrayLobbyMessages) {
  playLobby();
  startGame();
  const DPNID H = host.id(), A = alice.id();
  const int turn = host.game()->turnNumber;
  const std::size_t dropped = host.mp->droppedFrames();
  for (int i = 0; i < 10000; ++i) hub.inject(A, H, DP_USERMSG_SELECTCANDIDATE, payloadOfText("RED2"));
  EXPECT_EQ(host.mp->inboxSize(), 0u);
  playTurn(all(), "with 10,000 stray lobby messages");
  EXPECT_EQ(host.game()->turnNumber, turn + 1);
  EXPECT_EQ(host.mp->droppedFrames(), dropped + 10000);
  EXPECT_EQ(host.net->refusals, std::vector<std::string>{});
}

// A player asks for the scenario pictures once a second through the lobby
// and again in the game: the host sends its folder to each player who lacks
// it once, at the start, and no more.
TEST_F(NetworkGameTest, TheHostSendsOnePictureFolderPerPlayerPerGame) {
  const DPNID H = host.id(), A = alice.id(), B = bob.id();
  auto now = std::chrono::steady_clock::time_point{};
  host.mp->clock = [&] { return now; };
  for (auto* m : all()) m->openLobby(m == &host ? scenario.get() : nullptr);
  for (int i = 0; i < 20; ++i) {
    hub.inject(A, H, DP_USERMSG_REQUESTSCENARIOGRAPHICS, {});
    pump(all());
    now += std::chrono::seconds(1);
  }
  playLobby();
  // The start as startGame() runs it, with three more requests from Alice
  // while it runs.
  for (auto* m : all()) m->openGame();
  for (auto* m : {&alice, &bob}) {
    const std::string own = m == &alice ? "alice" : "bob";
    m->net->localGraphicsFolder = own + "/graphics";
    m->net->onlineFolder = own + "/online";
  }
  for (auto* m : all()) m->net->beginStart();
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(runExchanges(all(), 1));
    now += std::chrono::seconds(1);
    hub.inject(A, H, DP_USERMSG_REQUESTSCENARIOGRAPHICS, {});
  }
  ASSERT_TRUE(runExchanges(all()));
  for (auto* m : all()) ASSERT_TRUE(m->net->gameStarted);
  auto sentTo = [&](DPNID who, std::uint32_t type) {
    std::vector<std::string> out;
    for (const SentFrame& f : hub.sent)
      if (f.target == who && f.type == type) out.push_back(type == DP_USERMSG_FILE ? decodeFile(f.payload)->name : "");
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> folder{"ads.bmp", "main-lower-left.bmp"};
  for (DPNID who : {A, B}) {
    EXPECT_EQ(sentTo(who, DP_USERMSG_FILE), folder) << who;
    EXPECT_EQ(sentTo(who, DP_USERMSG_SCENARIOGRAPHICSCOMPLETE).size(), 1u) << who;
  }
  // In the game, asked again a second later.
  now += std::chrono::seconds(1);
  hub.inject(A, H, DP_USERMSG_REQUESTSCENARIOGRAPHICS, {});
  playTurn(all(), "after a request in the game");
  EXPECT_EQ(sentTo(A, DP_USERMSG_FILE), folder);
  EXPECT_EQ(host.mp->inboxSize(), 0u);
}

// A chat flood of 10,000 lines of 4 KB: past the allowance each line is
// dropped as it comes, on every machine, the flooder's own window too, so he
// sees what the others see; one more line comes back every two seconds.
// The allowance and its pace are written out: a change to either must show.
TEST_F(NetworkGameTest, ChatHasARatePerPlayer) {
  for (auto* m : all()) m->openLobby(m == &host ? scenario.get() : nullptr);
  pump(all());
  auto now = std::chrono::steady_clock::time_point{};
  for (auto* m : all()) m->mp->clock = [&] { return now; };
  const std::size_t dropped = host.mp->droppedFrames();
  // Nobody's pump runs meanwhile.
  for (int i = 0; i < 10000; ++i) alice.lobby->sendChat(std::to_string(i) + std::string(4000, 'a'));
  for (auto* m : all()) EXPECT_EQ(m->mp->inboxSize(), 5u) << m->id();
  EXPECT_EQ(host.mp->droppedFrames(), dropped + 10000 - 5);
  bob.lobby->sendChat("my turn");
  pump(all());
  for (auto* m : all()) {
    EXPECT_EQ(countWithPrefix(m->lobby->chatLines, "Alice: "), 5u) << m->id();
    EXPECT_TRUE(contains(m->lobby->chatLines, "Bob: my turn")) << m->id();
  }
  now += std::chrono::seconds(1);
  alice.lobby->sendChat("too soon");
  now += std::chrono::seconds(1);
  alice.lobby->sendChat("later");
  pump(all());
  for (auto* m : all()) {
    EXPECT_FALSE(contains(m->lobby->chatLines, "Alice: too soon")) << m->id();
    EXPECT_TRUE(contains(m->lobby->chatLines, "Alice: later")) << m->id();
  }
}

// A flood of 10,000 frames the host takes (a player's record sent again
// and again) waits in the host's inbox: its next pass takes an honest
// player's chat line second, after one of the flood's.
TEST_F(NetworkGameTest, AnHonestChatComesInTurnDuringAFlood) {
  for (auto* m : all()) m->openLobby(m == &host ? scenario.get() : nullptr);
  pump(all());
  const DPNID H = host.id(), A = alice.id();
  const net::Bytes record = alice.mp->findPlayer(A)->encode();
  // The host's pump does not run meanwhile.
  for (int i = 0; i < 10000; ++i) hub.inject(A, H, DP_USERMSG_PLAYERINFOCHANGED, record);
  bob.lobby->sendChat("my turn");
  EXPECT_EQ(host.mp->inboxSize(), 10001u);
  int handled = 0, bobsPlace = 0;
  host.lobby->changed = [&] {
    ++handled;
    if (!bobsPlace && !host.lobby->chatLines.empty() && host.lobby->chatLines.back() == "Bob: my turn")
      bobsPlace = handled;
  };
  host.mp->processMessages();
  EXPECT_EQ(bobsPlace, 2);
  EXPECT_EQ(handled, 10001);
  EXPECT_EQ(host.mp->inboxSize(), 0u);
}

}  // namespace
}  // namespace net_test
