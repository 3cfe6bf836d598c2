// Floods a joined peer can send into a running game or a lobby: offers,
// answers nobody waits for, junk that is refused, chat across leaving and
// joining again, candidate requests. Real machines on the in-memory session
// (and the chat over real sockets too), time on a clock the test moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/world/offer.h"
#include "memory_transport.h"
#include "network_machines.h"
#include "platform/rtl/strings.h"
#include "quick_config.h"
#include "shared/number_list.h"
#include "staged_scenario.h"

namespace net_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::size_t framesOf(const MemoryHub& hub, DPNID sender, DPNID target, std::uint32_t type, std::size_t from = 0) {
  return static_cast<std::size_t>(
      std::count_if(hub.sent.begin() + static_cast<std::ptrdiff_t>(from), hub.sent.end(),
                    [&](const SentFrame& f) { return f.sender == sender && f.target == target && f.type == type; }));
}

class NetworkFloodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    staged = std::make_unique<TStagedScenario>(MiniScenario(), "mini");
    scenario = staged->Load();
    for (auto* m : all()) m->mp = hub.machine("m");
    ASSERT_TRUE(host.mp->transport().hostSession("Hana", "Flood game", 8, ""));
    host.mp->isHost = true;
    ASSERT_TRUE(alice.mp->transport().connectSession("Alice", "Flood game", 2302, "127.0.0.1", ""));
    ASSERT_TRUE(bob.mp->transport().connectSession("Bob", "Flood game", 2302, "127.0.0.1", ""));
    host.screen.scenario = scenario.get();
    for (auto* m : all()) m->mp->clock = [this] { return now; };
  }

  // Carl plays only where a test lets him join.
  std::vector<Machine*> all() {
    std::vector<Machine*> machines{&host, &alice, &bob};
    if (carl.mp) machines.push_back(&carl);
    return machines;
  }
  void pump() {
    std::vector<TMultiPlayer*> sessions;
    for (auto* m : all()) sessions.push_back(m->mp.get());
    pumpAll(sessions);
  }
  void openLobbies() {
    for (auto* m : all()) m->openLobby(m == &host ? scenario.get() : nullptr);
    pump();
  }
  // Alice and Bob take the red candidates (Carl, when he plays, the second
  // blue one); every lobby closes and the game half opens.
  void closeLobbies() {
    openLobbies();
    alice.mp->selectCandidate("RED1");
    bob.mp->selectCandidate("RED2");
    if (carl.mp) carl.mp->selectCandidate("BLU2");
    pump();
    host.lobby->startGame();
    pump();
    for (auto* m : all()) m->openGame();
    // The host's own scenario pictures are where it looks for them.
    host.screen.graphicsFolder = "flood-pictures/";
    for (auto* m : all()) {
      if (m == &host) continue;
      m->net->localGraphicsFolder = "graphics";
      m->net->onlineFolder = "flood-online";
    }
  }
  // The game starts on every machine.
  void startGame() {
    closeLobbies();
    for (auto* m : all()) m->net->beginStart();
    ASSERT_TRUE(runExchanges(all()));
    for (auto* m : all()) ASSERT_TRUE(m->net->gameStarted);
  }
  // That machine's candidate offers Alice's a pact: the lines an honest
  // player sends.
  net::Bytes offerFrom(Machine& m) {
    TPlayer* from = host.game()->getPlayerByName(unsignedToText(m.id()));
    TPlayer* to = host.game()->getPlayerByName(unsignedToText(alice.id()));
    TOffer offer(from->leader.get(), to->leader.get(), std::make_unique<TNumberList<int>>(), 0, true, false, false,
                 false, false, false, false, false);
    TStringList lines;
    offer.Save(lines);
    return payloadOfLines(lines);
  }

  MemoryHub hub;
  std::unique_ptr<TStagedScenario> staged;
  std::unique_ptr<TScenarioData> scenario;
  Machine host, alice, bob, carl;
  SystemBoxes boxes;
  Clock::time_point now{};
};

// 10,000 offers from one player and one from another: Alice's question box
// runs the application (and so the network) while it is up, as a real one
// does; no second box opens inside it, every offer sent while one of its
// sender's was unanswered is refused to him, and later ones are asked at a
// person's pace: three at once, then one each ten seconds.
TEST_F(NetworkFloodTest, OffersAreAskedOneAtATimeAtAPersonsPace) {
  startGame();
  const DPNID H = host.id(), A = alice.id(), B = bob.id();
  int open = 0, mostOpen = 0;
  std::vector<std::string>& asked = alice.screen.questions;
  alice.screen.whileAsking = [&] {
    ++open;
    mostOpen = std::max(mostOpen, open);
    // The box's own loop delivers the session's notifications.
    if (open == 1)
      for (int i = 0; i < 3; ++i) alice.net->onNetworkNotify();
    --open;
  };
  const net::Bytes offer = offerFrom(host);
  const std::size_t before = hub.sent.size();
  for (int i = 0; i < 10000; ++i) hub.inject(H, A, DP_USERMSG_MAKEOFFER, offer);
  hub.inject(B, A, DP_USERMSG_MAKEOFFER, offerFrom(bob));
  pump();
  EXPECT_EQ(mostOpen, 1);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(alice.mp->inboxSize(), 0u);
  // Each offer got its one answer: the asked ones accepted, the rest refused.
  EXPECT_EQ(framesOf(hub, A, H, DP_USERMSG_ACCEPTOFFER, before), 1u);
  EXPECT_EQ(framesOf(hub, A, H, DP_USERMSG_REJECTOFFER, before), 9999u);
  EXPECT_EQ(framesOf(hub, A, B, DP_USERMSG_ACCEPTOFFER, before), 1u);

  // Now one at a time, each after the answer to the last: two more are
  // asked, then none until ten seconds have passed.
  auto offerOnce = [&] {
    hub.inject(H, A, DP_USERMSG_MAKEOFFER, offer);
    pump();
  };
  for (int i = 0; i < 4; ++i) offerOnce();
  EXPECT_EQ(asked.size(), 4u);
  now += 9s;
  offerOnce();
  EXPECT_EQ(asked.size(), 4u);
  now += 1s;
  offerOnce();
  offerOnce();
  EXPECT_EQ(asked.size(), 5u);
  EXPECT_EQ(mostOpen, 1);
  EXPECT_EQ(framesOf(hub, A, H, DP_USERMSG_ACCEPTOFFER, before) + framesOf(hub, A, H, DP_USERMSG_REJECTOFFER, before),
            10000u + 7u);
}

// The edge of "sent while his last was unanswered": an offer that comes
// while Alice's question is up is refused unasked, the one that comes next
// after her answer is asked.
TEST_F(NetworkFloodTest, AnOfferIsRefusedOnlyWhenItCameBeforeTheAnswer) {
  startGame();
  const DPNID H = host.id(), A = alice.id();
  const net::Bytes offer = offerFrom(host);
  alice.screen.whileAsking = [&] {
    if (alice.screen.questions.size() == 1) hub.inject(H, A, DP_USERMSG_MAKEOFFER, offer);
  };
  const std::size_t before = hub.sent.size();
  hub.inject(H, A, DP_USERMSG_MAKEOFFER, offer);
  pump();
  EXPECT_EQ(alice.screen.questions.size(), 1u);
  EXPECT_EQ(framesOf(hub, A, H, DP_USERMSG_REJECTOFFER, before), 1u);
  hub.inject(H, A, DP_USERMSG_MAKEOFFER, offer);
  pump();
  EXPECT_EQ(alice.screen.questions.size(), 2u);
  EXPECT_EQ(framesOf(hub, A, H, DP_USERMSG_ACCEPTOFFER, before), 2u);
  EXPECT_EQ(framesOf(hub, A, H, DP_USERMSG_REJECTOFFER, before), 1u);
}

// 200 error lines from the host: a joiner's lobby shows them one box at a
// time, each box's own loop running the network while it is up as a real
// one does, and every line is shown.
TEST_F(NetworkFloodTest, ErrorLinesOpenOneBoxAtATime) {
  openLobbies();
  const DPNID H = host.id(), A = alice.id();
  int open = 0, mostOpen = 0;
  std::vector<std::string> shown;
  alice.lobby->messageBox = [&](const std::string& text, const std::string&) {
    ++open;
    mostOpen = std::max(mostOpen, open);
    shown.push_back(text);
    for (int i = 0; i < 3; ++i) alice.mp->processMessages();
    --open;
  };
  for (int i = 0; i < 200; ++i) hub.inject(H, A, DP_USERMSG_ERRORMSG, payloadOfText("error " + std::to_string(i)));
  pump();
  EXPECT_EQ(mostOpen, 1);
  ASSERT_EQ(shown.size(), 200u);
  EXPECT_EQ(shown.front(), "error 0");
  EXPECT_EQ(shown.back(), "error 199");
  EXPECT_EQ(alice.mp->inboxSize(), 0u);
}

// Frames that open a box: the session's own reports of a player leaving,
// the host moving and the session ending, the host's error lines, and a
// game or turn text that cannot be read. More of them come while a box is
// up (theirs, or one a wait opens) and its loop runs the network; they wait
// for it to close: one box at a time, each in the order they came.
enum class Who { hana, alice, bob, carl };
// Where the watcher is: in the lobby, waiting for the game text, playing.
enum class Stage { lobby, gameStart, game };

struct Happening {
  enum Kind { leaves, sessionEnds, errorLine, unreadableGame, unreadableTurn, ownError } kind;
  // Who leaves, whose session ends, or to whom the host sends the line or
  // the text.
  Who who;
};

constexpr const char* kErrorLine = "The scenario could not be read.";
constexpr const char* kOwnError = "This machine's candidate is not in the game.";

struct ReportBoxesCase {
  const char* name;
  Stage stage;
  Who watcher;
  // What happens first, then what happens while the n-th box is up.
  std::vector<std::vector<Happening>> happenings;
  // How each box's text begins, in order.
  std::vector<std::string> shown;
  friend void PrintTo(const ReportBoxesCase& c, std::ostream* os) { *os << c.name; }
};

class ReportBoxesTest : public NetworkFloodTest, public ::testing::WithParamInterface<ReportBoxesCase> {
 protected:
  void SetUp() override {
    NetworkFloodTest::SetUp();
    if (HasFatalFailure()) return;
    carl.mp = hub.machine("m");
    ASSERT_TRUE(carl.mp->transport().connectSession("Carl", "Flood game", 2302, "127.0.0.1", ""));
    carl.mp->clock = [this] { return now; };
  }
  Machine& machine(Who who) {
    switch (who) {
      case Who::alice:
        return alice;
      case Who::bob:
        return bob;
      case Who::carl:
        return carl;
      case Who::hana:
        break;
    }
    return host;
  }
  void happen(const std::vector<Happening>& happenings) {
    TStringList unreadable;
    unreadable.Add("not a number");
    for (const Happening& h : happenings) {
      Machine& m = machine(h.who);
      switch (h.kind) {
        case Happening::leaves:
          hub.leave(m.id());
          break;
        case Happening::sessionEnds:
          m.mp->onTransportSessionTerminated();
          break;
        case Happening::errorLine:
          hub.inject(host.id(), m.id(), DP_USERMSG_ERRORMSG, payloadOfText(kErrorLine));
          break;
        case Happening::unreadableGame:
          hub.inject(host.id(), m.id(), DP_USERMSG_STARTGAME, payloadOfLines(unreadable));
          break;
        case Happening::unreadableTurn:
          // A turn is read only by a machine that ended its own and awaits it.
          if (!m.net->busy) m.net->beginTurn();
          hub.inject(host.id(), m.id(), DP_USERMSG_STARTTURN, payloadOfLines(unreadable));
          break;
        case Happening::ownError:
          // As a wait shows one, outside any frame's handler.
          m.net->onErrorMessage(kOwnError);
          break;
      }
    }
  }
};

TEST_P(ReportBoxesTest, OpenOneBoxAtATimeInTheOrderTheyCame) {
  const ReportBoxesCase& c = GetParam();
  Machine& watcher = machine(c.watcher);
  switch (c.stage) {
    case Stage::lobby:
      openLobbies();
      // As the lobby's window shows them.
      watcher.lobby->messageBox = [](const std::string& text, const std::string& caption) {
        Application->MessageBox(text, caption, MB_OK);
      };
      break;
    case Stage::gameStart:
      closeLobbies();
      watcher.net->beginStart();
      break;
    case Stage::game:
      startGame();
      break;
  }
  int open = 0, mostOpen = 0;
  std::vector<std::string> shown;
  auto box = [&](const std::string& text) {
    mostOpen = std::max(mostOpen, ++open);
    shown.push_back(text);
    if (shown.size() < c.happenings.size()) happen(c.happenings[shown.size()]);
    // The box's own loop delivers the session's notifications.
    for (int i = 0; i < 3; ++i) watcher.mp->processMessages();
    --open;
  };
  watcher.screen.whileShowing = box;
  boxes.whileShowing = box;
  happen(c.happenings.front());
  pumpAll({watcher.mp.get()});
  EXPECT_EQ(mostOpen, 1);
  ASSERT_EQ(shown.size(), c.shown.size()) << ::testing::PrintToString(shown);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].rfind(c.shown[i], 0), 0u) << shown[i];
  EXPECT_EQ(watcher.mp->inboxSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    SessionReports, ReportBoxesTest,
    ::testing::Values(
        ReportBoxesCase{
            "PlayersLeaveOneAfterAnother",
            Stage::game,
            Who::hana,
            {{{Happening::leaves, Who::bob}}, {{Happening::leaves, Who::carl}}, {{Happening::leaves, Who::alice}}},
            {"Bob has left the game.", "Carl has left the game.", "Alice has left the game."}},
        // Carl's leave comes behind the host move already waiting.
        ReportBoxesCase{
            "PlayersLeaveDuringAHostMove",
            Stage::game,
            Who::alice,
            {{{Happening::leaves, Who::hana}}, {{Happening::leaves, Who::carl}}, {{Happening::leaves, Who::bob}}},
            {"Hana has left the game.", TNetworkGame::kNewHost, "Carl has left the game.", "Bob has left the game."}},
        // The line's box has no caption.
        ReportBoxesCase{"AnErrorLineDuringASessionEndInTheLobby",
                        Stage::lobby,
                        Who::alice,
                        {{{Happening::sessionEnds, Who::alice}}, {{Happening::errorLine, Who::alice}}},
                        {std::string("Error: ") + TLobby::kTerminatedText, std::string(": ") + kErrorLine}},
        ReportBoxesCase{"AnErrorLineWhileAPlayerLeavesInTheGame",
                        Stage::game,
                        Who::alice,
                        {{{Happening::leaves, Who::bob}}, {{Happening::errorLine, Who::alice}}},
                        {"Bob has left the game.", std::string("Error: ") + kErrorLine}},
        ReportBoxesCase{"APlayerLeavesWhileAWaitsOwnErrorIsShown",
                        Stage::game,
                        Who::alice,
                        {{{Happening::ownError, Who::alice}}, {{Happening::leaves, Who::bob}}},
                        {std::string("Error: ") + kOwnError, "Bob has left the game."}},
        ReportBoxesCase{"APlayerLeavesDuringASessionEnd",
                        Stage::game,
                        Who::alice,
                        {{{Happening::sessionEnds, Who::alice}}, {{Happening::leaves, Who::bob}}},
                        {std::string("Error: ") + TNetworkGame::kTerminated, "Bob has left the game."}},
        ReportBoxesCase{"APlayerLeavesWhileAnUnreadableTurnIsShown",
                        Stage::game,
                        Who::alice,
                        {{{Happening::unreadableTurn, Who::alice}}, {{Happening::leaves, Who::bob}}},
                        {"Error: The turn sent by the host cannot be read: ", "Bob has left the game."}},
        // The host goes before the game started: no candidate of his to
        // hand to the computer, the game's creation is cancelled.
        ReportBoxesCase{"TheHostLeavesWhileAnUnreadableGameIsShown",
                        Stage::gameStart,
                        Who::alice,
                        {{{Happening::unreadableGame, Who::alice}}, {{Happening::leaves, Who::hana}}},
                        {"Error: The game sent by the host cannot be read: ", TNetworkGame::kCreationCancelled}}),
    [](const ::testing::TestParamInfo<ReportBoxesCase>& info) { return std::string(info.param.name); });

// An answer is taken once per offer, from the player it went to, while a
// screen waits for it; 10,000 answers to one offer, or answers with no
// screen, leave the inbox at once.
TEST_F(NetworkFloodTest, AnswersNobodyWaitsForLeaveTheInbox) {
  startGame();
  const DPNID H = host.id(), A = alice.id();
  int answers = 0;
  host.mp->acceptOfferCallback = [&](DPNID) { ++answers; };
  host.mp->rejectOfferCallback = [&](DPNID) { ++answers; };
  TStringList lines;
  linesOfPayload(offerFrom(host), lines);
  host.mp->sendMakeOffer(A, lines);
  for (int i = 0; i < 10000; ++i) hub.inject(A, H, DP_USERMSG_ACCEPTOFFER, {});
  pump();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(host.mp->inboxSize(), 0u);

  // The players screen is closed: nobody waits, the answers go.
  host.mp->acceptOfferCallback = nullptr;
  host.mp->rejectOfferCallback = nullptr;
  host.mp->sendMakeOffer(A, lines);
  pump();
  for (int i = 0; i < 10000; ++i) hub.inject(A, H, DP_USERMSG_REJECTOFFER, {});
  pump();
  EXPECT_EQ(host.mp->inboxSize(), 0u);

  // Orders still get through: the sender's share is free again.
  TStringList orders;
  orders.Add("x");
  const std::size_t refused = host.net->refusals.size();
  alice.mp->sendEndTurn(orders);
  pump();
  EXPECT_EQ(host.net->refusals.size(), refused + 1);
}

// A player's frames kept for a screen to come go with him when he leaves.
TEST_F(NetworkFloodTest, ADepartedPlayersWaitingFramesGoWithHim) {
  // The host's lobby is not open yet: nothing takes Bob's lines or request.
  alice.openLobby(nullptr);
  bob.openLobby(nullptr);
  pumpAll({alice.mp.get(), bob.mp.get()});
  host.mp->processMessages();
  // Each one's request for the candidate list.
  EXPECT_EQ(host.mp->inboxSize(), 2u);
  for (int i = 0; i < 5; ++i) bob.mp->sendChat("line " + std::to_string(i));
  bob.mp->selectCandidate("RED1");
  host.mp->processMessages();
  EXPECT_EQ(host.mp->inboxSize(), 8u);
  hub.leave(bob.id());
  host.mp->processMessages();
  EXPECT_EQ(host.mp->inboxSize(), 1u);
  EXPECT_FALSE(host.mp->findPlayer(bob.id()));
  // Alice's lines still wait for the lobby, and reach it.
  alice.mp->sendChat("still here");
  host.openLobby(scenario.get());
  pump();
  EXPECT_NE(std::find(host.lobby->chatLines.begin(), host.lobby->chatLines.end(), "Alice: still here"),
            host.lobby->chatLines.end());
}

// A refusal list is kept as the transport keeps its log: the latest 1,000.
TEST_F(NetworkFloodTest, TheRefusalListKeepsTheLatestThousand) {
  startGame();
  const DPNID H = host.id(), A = alice.id();
  for (int i = 0; i < 1500; ++i) hub.inject(A, H, DP_USERMSG_SELECTVICELEADER, payloadOfText("X" + std::to_string(i)));
  pump();
  const std::vector<std::string>& r = host.net->refusals;
  ASSERT_EQ(r.size(), 1000u);
  EXPECT_NE(r.front().find("'X500'"), std::string::npos) << r.front();
  EXPECT_NE(r.back().find("'X1499'"), std::string::npos) << r.back();
}

// 100 times a player joins the lobby, sends six lines and leaves; the host
// takes five lines in all, as from one player who stayed.
TEST_F(NetworkFloodTest, ChatAllowanceOutlastsLeavingAndJoiningAgain) {
  openLobbies();
  const std::size_t before = host.lobby->chatLines.size();
  for (int cycle = 0; cycle < 100; ++cycle) {
    std::unique_ptr<TMultiPlayer> guest = hub.machine("m");
    ASSERT_TRUE(guest->transport().connectSession("Guest", "Flood game", 2302, "127.0.0.1", ""));
    for (int i = 0; i < 6; ++i) guest->sendChat("cycle " + std::to_string(cycle));
    host.mp->processMessages();
    guest->transport().closeSession();
    guest.reset();
    host.mp->processMessages();
  }
  EXPECT_EQ(host.lobby->chatLines.size() - before, 5u);
  // Alice stayed: her lines are hers.
  alice.lobby->sendChat("mine");
  pump();
  EXPECT_EQ(host.lobby->chatLines.back(), "Alice: mine");
}

// 9,000 candidate requests: the host takes five, then one each two seconds.
TEST_F(NetworkFloodTest, CandidateRequestsHaveARate) {
  openLobbies();
  const DPNID H = host.id(), A = alice.id();
  const std::size_t before = hub.sent.size(), dropped = host.mp->droppedFrames();
  for (int i = 0; i < 9000; ++i) hub.inject(A, H, DP_USERMSG_SELECTCANDIDATE, payloadOfText("RED1"));
  pump();
  EXPECT_EQ(host.mp->droppedFrames() - dropped, 9000u - 5u);
  // Each taken request: at most five frames (a release and a grant, each
  // rebuilding the list with the host's record, and the requester's record).
  const auto answers = std::count_if(hub.sent.begin() + static_cast<std::ptrdiff_t>(before), hub.sent.end(),
                                     [H](const SentFrame& f) { return f.sender == H; });
  EXPECT_LE(answers, 5 * 5);
  now += 1s;
  hub.inject(A, H, DP_USERMSG_SELECTCANDIDATE, payloadOfText("RED1"));
  now += 1s;
  hub.inject(A, H, DP_USERMSG_SELECTCANDIDATE, payloadOfText("RED1"));
  pump();
  EXPECT_EQ(host.mp->droppedFrames() - dropped, 9000u - 5u + 1u);
  EXPECT_EQ(host.mp->findPlayer(A)->status, kStatusReady);
}

// 100 times a player joins the lobby, asks six times for a candidate and
// leaves: the host takes five requests in all, as from one player who
// stayed, and sends no more than for 100 joins alone beside those five.
TEST_F(NetworkFloodTest, CandidateRequestsOutlastLeavingAndJoiningAgain) {
  openLobbies();
  const DPNID H = host.id();
  // The frames the host sent for 100 rounds, and the requests it dropped.
  auto rounds = [&](int requests) {
    const std::size_t before = hub.sent.size(), dropped = host.mp->droppedFrames();
    for (int round = 0; round < 100; ++round) {
      Machine guest;
      guest.mp = hub.machine("m");
      EXPECT_TRUE(guest.mp->transport().connectSession("Guest", "Flood game", 2302, "127.0.0.1", ""));
      guest.openLobby(nullptr);
      for (int i = 0; i < requests; ++i) guest.mp->selectCandidate("RED1");
      pumpAll({host.mp.get(), guest.mp.get()});
      guest.mp->transport().closeSession();
      guest.lobby.reset();
      guest.mp.reset();
      host.mp->processMessages();
    }
    const auto sent = std::count_if(hub.sent.begin() + static_cast<std::ptrdiff_t>(before), hub.sent.end(),
                                    [H](const SentFrame& f) { return f.sender == H; });
    return std::make_pair(static_cast<std::size_t>(sent), host.mp->droppedFrames() - dropped);
  };
  const auto [joins, none] = rounds(0);
  const auto [withRequests, dropped] = rounds(6);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(dropped, 100u * 6u - 5u);
  // The first guest's five: the first grant sends his record, the host's
  // and the list (3); each later one releases first, with the host's record
  // and the list again (5); his going releases once more (2).
  EXPECT_EQ(withRequests, joins + 3 + 4 * 5 + 2);
}

// Thirty-three players leave the lobby with part of their chat allowance
// spent: thirty-one with none left, one with three, one with four. The
// host keeps thirty-two of them, the fullest going; newcomers take them
// emptiest first, and once they are gone a newcomer has the whole.
TEST_F(NetworkFloodTest, NewcomersTakeTheEmptiestOfAtMostThirtyTwoKeptChatAllowances) {
  openLobbies();
  std::vector<std::unique_ptr<TMultiPlayer>> guests;
  // That many newcomers join together, then each sends its count of lines;
  // the lines the host took.
  auto arrive = [&](const std::vector<int>& lines) {
    const std::size_t first = guests.size(), before = host.lobby->chatLines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      guests.push_back(hub.machine("m"));
      EXPECT_TRUE(guests.back()->transport().connectSession("Guest", "Flood game", 2302, "127.0.0.1", ""));
    }
    host.mp->processMessages();
    for (std::size_t i = 0; i < lines.size(); ++i)
      for (int n = 0; n < lines[i]; ++n) guests[first + i]->sendChat("line");
    host.mp->processMessages();
    return host.lobby->chatLines.size() - before;
  };
  std::vector<int> spend(31, 5);
  spend.push_back(2);
  spend.push_back(1);
  EXPECT_EQ(arrive(spend), 5u * 31u + 2u + 1u);
  for (auto& g : guests) g->transport().closeSession();
  guests.clear();
  host.mp->processMessages();

  EXPECT_EQ(arrive({6}), 0u);
  EXPECT_EQ(arrive(std::vector<int>(31, 6)), 3u);
  EXPECT_EQ(arrive({6}), 5u);
}

// Over real sockets: each round a player joins, sends six lines and leaves
// before the next joins; the host takes five lines in all.
TEST(NetworkFloodLoopback, ChatAllowanceOutlastsLeavingAndJoiningAgain) {
  auto host = std::make_unique<TMultiPlayer>(std::make_unique<TDirectPlayTransport>(quickConfig(), ""));
  host->initialize();
  host->clock = [] { return Clock::time_point{}; };
  ASSERT_TRUE(host->transport().initialize(0));
  ASSERT_TRUE(host->transport().hostSession("Hana", "Loop flood", 8, "")) << host->transport().getLastErrorText();
  int lines = 0, departures = 0;
  host->chatCallback = [&](DPNID, const std::string&) { ++lines; };
  host->playerDeletedCallback = [&](const DP_PLAYERINFO_TYPE&) { ++departures; };
  const std::uint16_t port = host->transport().port();
  auto until = [&](const std::function<bool()>& done) {
    const auto end = Clock::now() + 120s;
    while (Clock::now() < end) {
      host->processMessages();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  };
  const int rounds = 100;
  for (int round = 0; round < rounds; ++round) {
    auto guest = std::make_unique<TMultiPlayer>(std::make_unique<TDirectPlayTransport>(quickConfig(), ""));
    guest->initialize();
    ASSERT_TRUE(guest->transport().initialize(0));
    ASSERT_TRUE(guest->transport().connectSession("Guest", "Loop flood", port, "127.0.0.1", ""))
        << guest->transport().getLastErrorText();
    for (int i = 0; i < 6; ++i) guest->sendChat("round " + std::to_string(round));
    guest.reset();
    ASSERT_TRUE(until([&] { return departures == round + 1; })) << round;
  }
  EXPECT_EQ(lines, 5);
}

}  // namespace
}  // namespace net_test
