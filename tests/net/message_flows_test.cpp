// The flows of a network game in the order the machines exchange them: the
// screens' parts are played here by small handlers doing what the lobby and
// the main screen do, and the test checks the frames on the wire.
#include <gtest/gtest.h>

#include "protocol_fixture.h"
#include "slot_recorder.h"
#include "support/test_support.h"

namespace net_test {
namespace {

using Calls = std::vector<std::string>;

// A sent frame reduced to its type and target, so a whole flow compares as one vector. In the
// expectations, target 0 is what a send addressed to everyone puts on the wire.
struct Wire {
  std::uint32_t type;
  DPNID target;
  bool operator==(const Wire&) const = default;
};

// Prints a Wire as type->target, so a failing EXPECT_EQ shows which frame of the flow differs.
std::ostream& operator<<(std::ostream& os, const Wire& w) { return os << w.type << "->" << w.target; }

class MessageFlows : public ProtocolTest {
 protected:
  // hub.sent keeps every frame in order, without loopback copies. Taking hub.sent.size() before a
  // step and passing it here leaves only the frames that step caused.
  std::vector<Wire> wire(std::size_t from = 0) {
    std::vector<Wire> out;
    for (std::size_t i = from; i < hub.sent.size(); ++i) out.push_back({hub.sent[i].type, hub.sent[i].target});
    return out;
  }
  // Each lobby writes the version into its own record and sends it.
  void writeVersion(TMultiPlayer& mp) {
    // findPlayer must already hold this machine's own record. sendPlayerInfo then spreads it, and
    // it shows up as a PLAYERINFOCHANGED frame with target 0.
    mp.findPlayer(idOf(mp))->version = "1.7.3";
    mp.sendPlayerInfo(idOf(mp));
  }
  // Plays the host lobby's part. A candidate request is answered to its requester alone. Only "L1"
  // can be chosen; any other id gets an error sent to the chooser alone, and nothing is broadcast.
  void hostLobby() {
    host->requestCandidatesCallback = [this](DPNID who) { host->sendCandidates(who, lines({"<candidates/>"})); };
    host->selectCandidateCallback = [this](DPNID who, const std::string& id) {
      if (id != "L1") {
        host->sendErrorMessage(who, "Candidate unavailable. Please request another.");
        return;
      }
      // On acceptance, three frames leave in this order: the selection that arrived, the chooser's
      // updated record to all, and a fresh candidate list to all.
      DP_PLAYERINFO_TYPE* r = host->findPlayer(who);
      r->candidateName = "Ada Lovelace";
      r->status = kStatusReady;
      host->sendPlayerInfo(who);
      host->sendCandidates(0, lines({"<candidates/>"}));
    };
  }
};

TEST_F(MessageFlows, AClientJoiningTheLobby) {
  hostLobby();
  writeVersion(*host);
  writeVersion(*alice);
  writeVersion(*bob);
  // The three versions are spread before Carol joins, so the host's records already hold them when
  // it answers her request.
  pump();
  auto carol = hub.machine("carol");
  SlotRecorder c;
  c.attach(*carol);
  ASSERT_TRUE(carol->transport().connectSession("Carol", "Friday game", 2302, "x", ""));
  // Carol handles her session reports first, so her own record exists for writeVersion to fill.
  carol->processMessages();
  const std::size_t start = hub.sent.size();
  writeVersion(*carol);
  carol->requestCandidates();
  carol->requestPlayersInfo();
  // The host's answers go out only when the host pumps, so every machine is run until nothing new
  // is dispatched.
  pumpAll({host.get(), alice.get(), bob.get(), carol.get()});
  const DPNID C = idOf(*carol);
  EXPECT_EQ(wire(start), (std::vector<Wire>{{DP_USERMSG_PLAYERINFOCHANGED, 0},
                                            {DP_USERMSG_REQUESTCANDIDATES, idOf(*host)},
                                            {DP_USERMSG_PLAYERSINFOREQUEST, idOf(*host)},
                                            {DP_USERMSG_CANDIDATESCHANGED, C},
                                            {DP_USERMSG_PLAYERINFOCHANGED, C},
                                            {DP_USERMSG_PLAYERINFOCHANGED, C},
                                            {DP_USERMSG_PLAYERINFOCHANGED, C},
                                            {DP_USERMSG_PLAYERINFOCHANGED, C}}));
  // There are four records: the host, Alice, Bob and Carol. Each version comes from one of the
  // four PLAYERINFOCHANGED answers the host sent to Carol.
  ASSERT_EQ(carol->getPlayerCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(carol->getPlayer(i)->version, "1.7.3");
  // Alice has Carol's version from Carol's own broadcast, the first frame of the trace.
  EXPECT_EQ(alice->findPlayer(C)->version, "1.7.3");
}

TEST_F(MessageFlows, ChoosingACandidateAndStarting) {
  hostLobby();
  SlotRecorder b;
  b.attach(*bob);
  // "L1" is the one candidate hostLobby accepts, so Alice's record becomes ready and all machines
  // hear of it.
  alice->selectCandidate("L1");
  pump();
  const DPNID A = idOf(*alice);
  EXPECT_EQ(wire(), (std::vector<Wire>{{DP_USERMSG_SELECTCANDIDATE, idOf(*host)},
                                       {DP_USERMSG_PLAYERINFOCHANGED, 0},
                                       {DP_USERMSG_CANDIDATESCHANGED, 0}}));
  EXPECT_EQ(bob->findPlayer(A)->candidateName, "Ada Lovelace");
  EXPECT_EQ(alice->findPlayer(A)->status, kStatusReady);

  const std::size_t refused = hub.sent.size();
  // "L9" is refused: only the selection and an error to Bob go on the wire, with no record and no
  // candidate list.
  bob->selectCandidate("L9");
  pump();
  EXPECT_EQ(wire(refused), (std::vector<Wire>{{DP_USERMSG_SELECTCANDIDATE, idOf(*host)},
                                              {DP_USERMSG_ERRORMSG, idOf(*bob)}}));
  EXPECT_EQ(b.calls.back(), "error Candidate unavailable. Please request another.");

  // Every record at 2, more than one: the host starts.
  bob->setPlayerStatus(idOf(*bob), kStatusReady);
  // Alice is already ready from her accepted choice, so these two calls bring every record to
  // ready.
  host->setPlayerStatus(idOf(*host), kStatusReady);
  pump();
  ASSERT_TRUE(host->allPlayersHaveStatus(kStatusReady));
  const std::size_t start = hub.sent.size();
  host->sendPrepareStart();
  pump();
  EXPECT_EQ(wire(start), (std::vector<Wire>{{DP_USERMSG_PREPARESTART, 0}}));
  EXPECT_EQ(b.calls.back(), "preparestart");
}

TEST_F(MessageFlows, GameStartWithPicturesAndAClientWithoutTheFolder) {
  // The host's side: wait for everyone at 1, then the game and pictures.
  SlotRecorder a, b;
  a.attach(*alice);
  b.attach(*bob);
  // Alice lacks the scenario's folder and asks for the pictures.
  alice->scenarioGraphicsLocationCallback = [&](const std::string& folder) {
    // The location is logged in Alice's recorder before she asks, so her log keeps the arrival
    // order.
    a.add("location " + folder);
    alice->requestScenarioGraphics();
  };
  kzt_test::TempDir dir;
  dir.Write("scenario.bmp", "BM1");
  dir.Write("map.bmp", "BM22");
  host->requestScenarioGraphicsCallback = [&](DPNID who) {
    host->sendStatusMessage("Synchronizing scenario images. Please wait...", who);
    // Files are read from the folder and sent in this order, map first, to the requester only.
    for (const char* name : {"map.bmp", "scenario.bmp"}) host->sendFile(who, 0, name, dir.Path() + "/");
    host->sendScenarioGraphicsComplete(who);
  };
  enter(TSessionPhase::GameStart);
  for (auto* mp : {host.get(), alice.get(), bob.get()}) mp->setPlayerStatus(idOf(*mp), kStatusWaiting);
  pump();
  ASSERT_TRUE(host->allPlayersHaveStatus(kStatusWaiting));
  // take() empties the logs, so the comparisons below cover only the start sequence.
  a.take();
  b.take();

  TBitmap strip(4, 1);
  host->sendStatusMessage("Creating game. Please wait...", 0);
  host->sendScenarioGraphicsLocation("C:\\kzt\\scenarios\\Demo\\");
  host->sendStatusMessage("Synchronizing game data. Please wait...", 0);
  host->sendStartGame(lines({"state"}));
  const char* steps[] = {"Synchronizing player graphics. Please wait...", "Synchronizing issue images. Please wait...",
                         "Synchronizing region images. Please wait...", "Synchronizing map data. Please wait..."};
  // Each picture id from 0 to 3 is preceded by its own status text.
  for (int id = 0; id < 4; ++id) {
    host->sendStatusMessage(steps[id], 0);
    host->sendGraphic(id, strip);
  }
  pump();
  const Calls common = {"status Creating game. Please wait...",
                        "location C:\\kzt\\scenarios\\Demo\\",
                        "status Synchronizing game data. Please wait...",
                        "startgame state",
                        "status Synchronizing player graphics. Please wait...",
                        "graphic 0 4x1 16777215 transparent",
                        "status Synchronizing issue images. Please wait...",
                        "graphic 1 4x1 16777215 transparent",
                        "status Synchronizing region images. Please wait...",
                        "graphic 2 4x1 16777215 transparent",
                        "status Synchronizing map data. Please wait...",
                        "graphic 3 4x1 16777215 transparent"};
  EXPECT_EQ(b.take(), common);
  // Alice's extra frames come after everything in common. Her request is answered only when the
  // host pumps, and by then the whole broadcast is already waiting in her inbox.
  Calls withFiles = common;
  withFiles.insert(withFiles.end(), {"status Synchronizing scenario images. Please wait...", "file 0 map.bmp BM22",
                                     "file 0 scenario.bmp BM1", "complete"});
  EXPECT_EQ(a.take(), withFiles);

  // Each machine must see all three records ready, which shows the status frames reached everyone.
  for (auto* mp : {host.get(), alice.get(), bob.get()}) mp->setPlayerStatus(idOf(*mp), kStatusReady);
  pump();
  for (auto* mp : {host.get(), alice.get(), bob.get()}) EXPECT_TRUE(mp->allPlayersHaveStatus(kStatusReady));
}

TEST_F(MessageFlows, ATurn) {
  enter(TSessionPhase::Turns);
  for (auto* mp : {host.get(), alice.get(), bob.get()}) mp->setPlayerStatus(idOf(*mp), kStatusReady);
  pump();
  std::vector<std::string> hostSaw;
  // A status of 2 means the sender's record still reads ready when its orders arrive, so the
  // orders are handled before its TurnDone status.
  host->endTurnCallback = [&](DPNID who, const TStrings& orders) {
    // The orders come before their sender's "turn done".
    hostSaw.push_back("orders " + unsignedToText(who) + " with status " +
                      std::to_string(host->findPlayer(who)->status));
    EXPECT_EQ(orders[0], "orders");
  };
  for (auto* client : {alice.get(), bob.get()}) {
    client->startTurnCallback = [client, this](const TStrings& data) {
      EXPECT_EQ(data[0], "turn 2");
      client->setPlayerStatus(idOf(*client), kStatusReady);
    };
    // Orders are sent before the TurnDone status. The start-turn handler installed above sets the
    // client back to ready once the next turn arrives.
    client->sendEndTurn(lines({"orders"}));
    client->setPlayerStatus(idOf(*client), kStatusTurnDone);
  }
  host->setPlayerStatus(idOf(*host), kStatusTurnDone);
  pump();
  ASSERT_TRUE(host->allPlayersHaveStatus(kStatusTurnDone));
  EXPECT_EQ(hostSaw, (std::vector<std::string>{"orders " + unsignedToText(idOf(*alice)) + " with status 2",
                                               "orders " + unsignedToText(idOf(*bob)) + " with status 2"}));
  host->sendStatusMessage("Processing turn data. Please wait...", 0);
  host->sendStatusMessage("Synchronizing turn data. Please wait...", 0);
  // Each client's handler checks "turn 2" and answers with ready. The host sets its own ready, so
  // all three records end up ready.
  host->sendStartTurn(lines({"turn 2"}));
  host->setPlayerStatus(idOf(*host), kStatusReady);
  pump();
  for (auto* mp : {host.get(), alice.get(), bob.get()}) EXPECT_TRUE(mp->allPlayersHaveStatus(kStatusReady));
}

}  // namespace
}  // namespace net_test
