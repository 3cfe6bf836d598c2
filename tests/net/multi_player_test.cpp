// Every message type from its send operation to the receiver's slot, and
// the pump's rules: arrival order, frames kept until a screen registers,
// the slots that survive a change of notify window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "protocol_fixture.h"
#include "slot_recorder.h"
#include "support/test_support.h"

namespace net_test {
namespace {

using Calls = std::vector<std::string>;

class MessageTypes : public ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    h.attach(*host);
    a.attach(*alice);
    b.attach(*bob);
    H = unsignedToText(idOf(*host));
    A = unsignedToText(idOf(*alice));
    B = unsignedToText(idOf(*bob));
  }
  SlotRecorder h, a, b;
  std::string H, A, B;
};

TEST_F(MessageTypes, LobbyMessagesReachTheirSlots) {
  alice->sendChat("hello");
  alice->sendChat("");  // not sent
  alice->requestCandidates();
  host->sendCandidates(idOf(*alice), lines({"<candidates>", "</candidates>"}));
  alice->selectCandidate("17");
  host->findPlayer(idOf(*alice))->candidateName = "Ada Lovelace";
  host->sendPlayerInfo(idOf(*alice));
  bob->setPlayerStatus(idOf(*bob), kStatusReady);
  host->sendErrorMessage(idOf(*bob), "Candidate unavailable. Please request another.");
  pump();
  host->sendPrepareStart();
  pump();
  // The senders in turn, each one's frames in the order he sent them.
  EXPECT_EQ(h.take(),
            (Calls{"chat " + A + " hello", "info " + B + "  2", "requestcandidates " + A, "select " + A + " 17"}));
  EXPECT_EQ(a.take(), (Calls{"chat " + A + " hello", "candidates <candidates>|</candidates>", "info " + B + "  2",
                             "info " + A + " Ada Lovelace 0", "preparestart"}));
  EXPECT_EQ(b.take(), (Calls{"chat " + A + " hello", "info " + A + " Ada Lovelace 0", "info " + B + "  2",
                             "error Candidate unavailable. Please request another.", "preparestart"}));
  EXPECT_EQ(alice->findPlayer(idOf(*alice))->candidateName, "Ada Lovelace");
}

TEST_F(MessageTypes, AHostAnswersARequestForRecordsWithOneRecordEach) {
  bob->requestPlayersInfo();
  pump();
  EXPECT_TRUE(h.take().empty());
  EXPECT_EQ(b.take(), (Calls{"info " + H + "  0", "info " + A + "  0", "info " + B + "  0"}));
  // The answer went to the requester alone.
  EXPECT_TRUE(a.take().empty());
}

TEST_F(MessageTypes, GameMessagesReachTheirSlots) {
  enter(TSessionPhase::GameStart);
  host->sendStatusMessage("Creating game. Please wait...", 0);
  host->sendScenarioGraphicsLocation("C:\\games\\scenarios\\Demo\\");
  host->sendStartGame(lines({"1.7.3", "", "end"}));
  TBitmap picture(3, 2);
  picture.Canvas->Pixels[2][1] = 0x00123456;
  host->sendGraphic(1, picture);
  pump();
  enter(TSessionPhase::Turns);
  host->sendStartTurn(lines({"turn", "7"}));
  alice->sendEndTurn(lines({"orders", "3"}));
  alice->sendViceLeaderChoice("v4");
  pump();
  EXPECT_TRUE(tr(*host).sessionStarted());
  const Calls client = {"status Creating game. Please wait...", "location C:\\games\\scenarios\\Demo\\",
                        "startgame 1.7.3||end", "graphic 1 3x2 " + std::to_string(0x00123456) + " transparent",
                        "startturn turn|7"};
  EXPECT_EQ(a.take(), client);
  EXPECT_EQ(b.take(), client);
  EXPECT_EQ(h.take(), (Calls{"endturn " + A + " orders|3", "vice " + A + " v4"}));
}

TEST_F(MessageTypes, ScenarioPicturesTravelAsFilesOnRequest) {
  kzt_test::TempDir dir;
  const std::string folder = dir.Path() + "/";
  dir.Write("map.bmp", "BMxyz");
  dir.Write("empty.bmp", "");
  enter(TSessionPhase::GameStart);
  alice->requestScenarioGraphics();
  pump();
  host->sendFile(idOf(*alice), 0, "map.bmp", folder);
  host->sendFile(idOf(*alice), 0, "empty.bmp", folder);
  host->sendFile(idOf(*alice), 0, "missing.bmp", folder);  // skipped silently
  host->sendScenarioGraphicsComplete(idOf(*alice));
  pump();
  EXPECT_EQ(h.take(), (Calls{"requestgraphics " + A}));
  EXPECT_EQ(a.take(), (Calls{"file 0 map.bmp BMxyz", "file 0 empty.bmp ", "complete"}));
  EXPECT_TRUE(b.take().empty());
  // The empty file is 273 bytes on the wire.
  EXPECT_EQ(hub.sent[2].payload.size(), 273u);
}

TEST_F(MessageTypes, OffersAreAnsweredToTheirSender) {
  enter(TSessionPhase::Turns);
  alice->sendMakeOffer(idOf(*bob), lines({A, B, "1", "0", "0", "0"}));
  pump();
  bob->sendAcceptOffer(idOf(*alice));
  alice->sendMakeOffer(idOf(*bob), lines({A, B, "1", "0", "0", "5"}));
  pump();
  bob->sendRejectOffer(idOf(*alice));
  pump();
  EXPECT_EQ(b.take(), (Calls{"offer " + A + "|" + B + "|1|0|0|0", "offer " + A + "|" + B + "|1|0|0|5"}));
  EXPECT_EQ(a.take(), (Calls{"accept " + B, "reject " + B}));
  // Each offer takes one answer: a second one is dropped.
  bob->sendAcceptOffer(idOf(*alice));
  pump();
  EXPECT_TRUE(a.take().empty());
}

TEST_F(MessageTypes, SessionReportsBecomeLocalMessages) {
  auto carol = hub.machine("carol");
  SlotRecorder c;
  c.attach(*carol);
  ASSERT_TRUE(carol->transport().connectSession("Carol", "Friday game", 2302, "x", ""));
  pump();
  carol->processMessages();
  EXPECT_EQ(a.take(), (Calls{"created Carol"}));
  EXPECT_EQ(b.take(), (Calls{"created Carol"}));
  EXPECT_EQ(c.take(), (Calls{"created Hana", "created Alice", "created Bob", "created Carol"}));
  EXPECT_EQ(carol->getPlayerCount(), 4);
  EXPECT_TRUE(carol->getPlayer(0)->host);

  hub.leave(idOf(*carol));
  pump();
  EXPECT_EQ(b.take(), (Calls{"deleted Carol"}));
  EXPECT_EQ(a.take(), (Calls{"deleted Carol"}));
  EXPECT_EQ(bob->getPlayerCount(), 3);

  // The host goes: a departure, then the host change to the oldest player.
  hub.leave(idOf(*host));
  pumpAll({alice.get(), bob.get()});
  EXPECT_EQ(a.take(), (Calls{"deleted Hana", "migrate " + A}));
  EXPECT_EQ(b.take(), (Calls{"deleted Hana", "migrate " + A}));
  EXPECT_TRUE(alice->isHost);
  EXPECT_FALSE(bob->isHost);
  EXPECT_TRUE(bob->findPlayer(idOf(*alice))->host);

  // A second report of a player keeps the one record.
  bob->onTransportPlayerCreated(idOf(*alice), "Alice", 0);
  bob->processMessages();
  EXPECT_EQ(bob->getPlayerCount(), 2);
  EXPECT_TRUE(b.take().empty());

  bob->onTransportSessionTerminated();
  bob->processMessages();
  EXPECT_EQ(b.take(), (Calls{"terminated"}));
}

// The session's reports keep their place among the players' frames, however
// the senders take turns: a newcomer's first words come after his arrival,
// a leaver's last words before his departure.
TEST_F(MessageTypes, ReportsKeepTheirPlaceAmongTheFrames) {
  auto carol = hub.machine("carol");
  ASSERT_TRUE(carol->transport().connectSession("Carol", "Friday game", 2302, "x", ""));
  carol->processMessages();
  const std::string C = unsignedToText(idOf(*carol));
  carol->sendChat("hello");
  alice->sendChat("last words");
  hub.leave(idOf(*alice));
  bob->processMessages();
  EXPECT_EQ(b.take(), (Calls{"created Carol", "chat " + C + " hello", "chat " + A + " last words", "deleted Alice"}));
}

TEST_F(ProtocolTest, ARecordBeforeItsPlayerWaitsForIt) {
  // Alice hears of Carol late: the host's record of Carol comes first.
  auto held = tr(*alice).playerCreatedCallback;
  std::vector<std::pair<DPNID, std::string>> reports;
  tr(*alice).playerCreatedCallback = [&](DPNID id, const std::string& name, std::uint32_t) {
    reports.emplace_back(id, name);
    return true;
  };
  auto carol = hub.machine("carol");
  ASSERT_TRUE(carol->transport().connectSession("Carol", "Friday game", 2302, "x", ""));
  const DPNID c = idOf(*carol);
  host->processMessages();
  host->findPlayer(c)->candidateName = "Cy Twombly";
  host->setPlayerStatus(c, kStatusReady);
  alice->processMessages();
  EXPECT_EQ(alice->findPlayer(c), nullptr);
  EXPECT_EQ(alice->inboxSize(), 1u);

  tr(*alice).playerCreatedCallback = held;
  for (auto& [id, name] : reports) held(id, name, 0);
  alice->processMessages();
  alice->processMessages();
  ASSERT_NE(alice->findPlayer(c), nullptr);
  EXPECT_EQ(alice->findPlayer(c)->candidateName, "Cy Twombly");
  EXPECT_EQ(alice->findPlayer(c)->status, kStatusReady);
  EXPECT_EQ(alice->inboxSize(), 0u);
}

TEST_F(ProtocolTest, FramesWithoutTheirScreenWaitInArrivalOrder) {
  SlotRecorder a;
  enter(TSessionPhase::GameStart);
  host->sendStatusMessage("one", 0);
  host->sendStartGame(lines({"game"}));
  host->sendStatusMessage("two", 0);
  alice->processMessages();
  alice->processMessages();
  EXPECT_EQ(alice->inboxSize(), 3u);
  // The screen registers: the frames come in the order they were sent.
  a.attach(*alice);
  alice->processMessages();
  EXPECT_EQ(a.take(), (Calls{"status one", "startgame game", "status two"}));
  EXPECT_EQ(alice->inboxSize(), 0u);
}

TEST_F(ProtocolTest, ANestedPassTakesTheNextFrameFirst) {
  // A handler that waits pumps again inside itself; the frames after it must
  // still come in order, and the one being handled only once.
  enter(TSessionPhase::GameStart);
  std::vector<std::string> seen;
  alice->statusMessageCallback = [&](const std::string& t) {
    seen.push_back(t);
    if (t == "one") alice->processMessages();
  };
  host->sendStatusMessage("one", 0);
  host->sendStatusMessage("two", 0);
  host->sendStatusMessage("three", 0);
  alice->processMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));

  // The window's own notifications run the pump again while a pass lets the
  // application's messages through.
  TForm window(nullptr);
  window.OnMessage = [&](TObject*, unsigned, intptr_t, intptr_t) { alice->processMessages(); };
  seen.clear();
  alice->statusMessageCallback = [&](const std::string& t) { seen.push_back(t); };
  alice->setNotifyWindow(&window);
  alice->statusMessageCallback = [&](const std::string& t) { seen.push_back(t); };
  for (const char* t : {"four", "five", "six"}) host->sendStatusMessage(t, 0);
  alice->processMessages();
  Application->ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"four", "five", "six"}));
  alice->setNotifyWindow(nullptr);
}

TEST_F(ProtocolTest, AWaitBegunFromTheApplicationsMessagesDuringAPassGetsItsFrames) {
  // A timer or key handled while a pass lets the application through may
  // begin a wait of its own (the end of a turn); the frames it waits for
  // must reach it, not stay behind the outer pass.
  enter(TSessionPhase::GameStart);
  std::vector<std::string> seen;
  alice->statusMessageCallback = [&](const std::string& t) { seen.push_back(t); };
  bool waited = false, gotIt = false;
  TForm window(nullptr);
  window.OnMessage = [&](TObject*, unsigned msg, intptr_t, intptr_t) {
    if (msg != WM_USER + 77 || waited) return;
    waited = true;
    host->sendStatusMessage("awaited", 0);
    for (int i = 0; i < 500 && !gotIt; ++i) {
      alice->processMessages();
      gotIt = std::find(seen.begin(), seen.end(), "awaited") != seen.end();
    }
  };
  host->sendStatusMessage("first", 0);
  window.PostMessage(WM_USER + 77);
  alice->processMessages();
  EXPECT_TRUE(waited);
  EXPECT_TRUE(gotIt);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "awaited"}));
}

TEST_F(ProtocolTest, NotifyWindowGetsPostsAndKeepsOnlyTheOfferSlots) {
  TForm window(nullptr);
  int posts = 0;
  window.OnMessage = [&](TObject*, unsigned msg, intptr_t, intptr_t) {
    if (msg == WM_NETWORK_NOTIFY) ++posts;
  };
  SlotRecorder a;
  a.attach(*alice);
  alice->setNotifyWindow(&window);
  EXPECT_FALSE(alice->startTurnCallback);
  EXPECT_FALSE(alice->chatCallback);
  EXPECT_FALSE(alice->sessionTerminatedCallback);
  EXPECT_TRUE(alice->makeOfferCallback);
  EXPECT_TRUE(alice->acceptOfferCallback);
  EXPECT_TRUE(alice->rejectOfferCallback);
  EXPECT_TRUE(alice->selectViceLeaderCallback);
  host->sendChat("ping");
  Application->ProcessMessages();
  EXPECT_GE(posts, 1);
  // Nobody takes the chat now: the watchdog reminds the window each second.
  posts = 0;
  alice->processMessages();
  Application->Delay(1300);
  EXPECT_GE(posts, 1);
  alice->setNotifyWindow(nullptr);
}

TEST_F(ProtocolTest, StatusQueriesAndConnectionStatistics) {
  EXPECT_TRUE(alice->allPlayersHaveStatus(kStatusCreated));
  alice->setPlayerStatus(idOf(*alice), kStatusReady);
  pump();
  EXPECT_FALSE(host->allPlayersHaveStatus(kStatusReady));
  bob->setPlayerStatus(idOf(*bob), kStatusReady);
  host->setPlayerStatus(idOf(*host), kStatusReady);
  pump();
  for (auto* mp : {host.get(), alice.get(), bob.get()}) EXPECT_TRUE(mp->allPlayersHaveStatus(kStatusReady));
  host->setPlayerStatus(12345, kStatusTurnDone);  // unknown: nothing sent
  EXPECT_TRUE(hub.sent.size() == 3u);

  TStringList stats;
  EXPECT_FALSE(host->getConnectionStats(idOf(*host), &stats));  // all zero
  EXPECT_FALSE(host->getConnectionStats(idOf(*alice), nullptr));
  ASSERT_TRUE(host->getConnectionStats(idOf(*alice), &stats));
  ASSERT_EQ(stats.Count(), 22);
  EXPECT_EQ(stats[21], "210");

  TMultiPlayer empty(std::make_unique<MemoryTransport>(hub, "none"));
  EXPECT_TRUE(empty.allPlayersHaveStatus(kStatusTurnDone));
  EXPECT_EQ(empty.getLocalPlayerId(), 0u);
}

TEST_F(ProtocolTest, ASessionEndWaitsForAScreenToHearIt) {
  alice->onTransportSessionTerminated();
  alice->processMessages();
  EXPECT_EQ(alice->inboxSize(), 1u);
  bool heard = false;
  alice->sessionTerminatedCallback = [&] { heard = true; };
  alice->processMessages();
  EXPECT_TRUE(heard);
  EXPECT_EQ(alice->inboxSize(), 0u);
}

}  // namespace
}  // namespace net_test
