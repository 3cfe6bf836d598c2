// Frames a well-behaved peer never sends: each is dropped before any slot
// sees it, leaves every record as it was, and does not stay in the inbox.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "net/net_messages.h"
#include "protocol_fixture.h"
#include "slot_recorder.h"
#include "support/test_support.h"

namespace net_test {
namespace {

enum Who { kHost, kAlice, kBob };

struct Hostile {
  const char* what;
  Who from, to;
  std::uint32_t type;
  // The payload, given the three ids (host, alice, bob).
  std::function<net::Bytes(DPNID, DPNID, DPNID)> payload;
  // Sent where the message belongs, so that its own checks refuse it.
  TSessionPhase phase = TSessionPhase::GameStart;
};

constexpr TSessionPhase kLobby = TSessionPhase::Lobby;

net::Bytes text(const std::string& t) { return payloadOfText(t); }

net::Bytes record(DPNID id, std::int32_t status, bool host = false) {
  DP_PLAYERINFO_TYPE r;
  r.dpnid = id;
  r.host = host;
  r.status = status;
  return r.encode();
}

net::Bytes picture(std::int32_t w, std::int32_t h, std::size_t pixels, std::int32_t id = 0) {
  net::Bytes out;
  net::ByteWriter wr(out);
  wr.u32(static_cast<std::uint32_t>(id));
  wr.u32(static_cast<std::uint32_t>(w));
  wr.u32(static_cast<std::uint32_t>(h));
  wr.zeros(4 * pixels + 4);
  return out;
}

net::Bytes file(const std::string& name, int id = 0) {
  const std::string body = "BM";
  return encodeFile(id, name, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

std::string idText(DPNID id) { return unsignedToText(id); }

const Hostile kHostile[] = {
    // Who may send it.
    {"a record of another player", kBob, kHost, DP_USERMSG_PLAYERINFOCHANGED,
     [](DPNID, DPNID a, DPNID) { return record(a, kStatusTurnDone); }},
    {"a game from a client", kBob, kAlice, DP_USERMSG_STARTGAME, [](DPNID, DPNID, DPNID) { return text("x\r\n"); }},
    {"turn data from a client", kBob, kAlice, DP_USERMSG_STARTTURN, [](DPNID, DPNID, DPNID) { return text("x"); }},
    {"candidates from a client", kBob, kAlice, DP_USERMSG_CANDIDATESCHANGED,
     [](DPNID, DPNID, DPNID) { return text("<c/>"); }, kLobby},
    {"an error text from a client", kBob, kAlice, DP_USERMSG_ERRORMSG, [](DPNID, DPNID, DPNID) { return text("x"); },
     kLobby},
    {"a status text from a client", kBob, kAlice, DP_USERMSG_STATUSMSG, [](DPNID, DPNID, DPNID) { return text("x"); }},
    {"a start from a client", kBob, kAlice, DP_USERMSG_PREPARESTART, [](DPNID, DPNID, DPNID) { return net::Bytes{}; },
     kLobby},
    {"a picture from a client", kBob, kAlice, DP_USERMSG_GRAPHIC, [](DPNID, DPNID, DPNID) { return picture(1, 1, 1); }},
    {"a folder from a client", kBob, kAlice, DP_USERMSG_SCENARIOGRAPHICSLOCATION,
     [](DPNID, DPNID, DPNID) { return text("C:\\x\\"); }},
    {"pictures complete from a client", kBob, kAlice, DP_USERMSG_SCENARIOGRAPHICSCOMPLETE,
     [](DPNID, DPNID, DPNID) { return net::Bytes{}; }},
    {"a request to a client", kBob, kAlice, DP_USERMSG_REQUESTCANDIDATES,
     [](DPNID, DPNID, DPNID) { return net::Bytes{}; }, kLobby},
    {"orders to a client", kBob, kAlice, DP_USERMSG_ENDTURN, [](DPNID, DPNID, DPNID) { return text("x"); }},
    {"a choice to a client", kBob, kAlice, DP_USERMSG_SELECTCANDIDATE, [](DPNID, DPNID, DPNID) { return text("1"); },
     kLobby},
    {"a running mate to a client", kBob, kAlice, DP_USERMSG_SELECTVICELEADER,
     [](DPNID, DPNID, DPNID) { return text("1"); }},
    // Local reports forged from the network.
    {"a forged player created", kBob, kHost, DP_USERMSG_PLAYERCREATED,
     [](DPNID, DPNID, DPNID) { return record(77, 0); }},
    {"a forged departure", kBob, kHost, DP_USERMSG_PLAYERDELETED, [](DPNID, DPNID a, DPNID) { return payloadOfId(a); }},
    {"a forged session end", kBob, kHost, DP_USERMSG_TERMINATESESSION,
     [](DPNID, DPNID, DPNID) { return net::Bytes{}; }},
    {"a forged host change", kBob, kAlice, DP_USERMSG_MIGRATEHOST,
     [](DPNID, DPNID, DPNID b) { return payloadOfId(b); }},
    // Sizes and counts.
    {"a short record", kBob, kHost, DP_USERMSG_PLAYERINFOCHANGED,
     [](DPNID, DPNID, DPNID b) {
       auto r = record(b, 1);
       r.pop_back();
       return r;
     }},
    {"a picture wider than allowed", kHost, kAlice, DP_USERMSG_GRAPHIC,
     [](DPNID, DPNID, DPNID) { return picture(70000, 1, 70000); }},
    {"a picture whose size overflows 32 bits", kHost, kAlice, DP_USERMSG_GRAPHIC,
     [](DPNID, DPNID, DPNID) { return picture(65536, 65536, 0); }},
    {"a picture longer than its sides", kHost, kAlice, DP_USERMSG_GRAPHIC,
     [](DPNID, DPNID, DPNID) { return picture(2, 2, 5); }},
    {"a picture with a negative side", kHost, kAlice, DP_USERMSG_GRAPHIC,
     [](DPNID, DPNID, DPNID) { return picture(-1, 4, 0); }},
    {"a picture of an unknown id", kHost, kAlice, DP_USERMSG_GRAPHIC,
     [](DPNID, DPNID, DPNID) { return picture(1, 1, 1, 9); }},
    {"a chat of 5000 bytes", kBob, kAlice, DP_USERMSG_CHAT,
     [](DPNID, DPNID, DPNID) { return text(std::string(5000, 'x')); }},
    {"a candidate id of 100 bytes", kBob, kHost, DP_USERMSG_SELECTCANDIDATE,
     [](DPNID, DPNID, DPNID) { return text(std::string(100, '1')); }, kLobby},
    // Within the bytes allowed, but each line costs far more than its byte.
    {"orders of 16 MiB of line breaks", kBob, kHost, DP_USERMSG_ENDTURN,
     [](DPNID, DPNID, DPNID) { return text(std::string((16 << 20) - 1, '\n')); }},
    {"a request with a payload", kBob, kHost, DP_USERMSG_PLAYERSINFOREQUEST,
     [](DPNID, DPNID, DPNID) { return text("x"); }, kLobby},
    {"a file whose size field lies", kHost, kAlice, DP_USERMSG_FILE,
     [](DPNID, DPNID, DPNID) {
       auto f = file("map.bmp");
       f[264] = 200;
       return f;
     }},
    // Names that leave their folder.
    {"a file name going up", kHost, kAlice, DP_USERMSG_FILE, [](DPNID, DPNID, DPNID) { return file("../map.bmp"); }},
    {"a file name with a backslash", kHost, kAlice, DP_USERMSG_FILE,
     [](DPNID, DPNID, DPNID) { return file("..\\..\\autoexec.bmp"); }},
    {"an absolute file name", kHost, kAlice, DP_USERMSG_FILE, [](DPNID, DPNID, DPNID) { return file("/tmp/x.bmp"); }},
    {"a drive file name", kHost, kAlice, DP_USERMSG_FILE, [](DPNID, DPNID, DPNID) { return file("C:x.bmp"); }},
    {"a hidden file name", kHost, kAlice, DP_USERMSG_FILE, [](DPNID, DPNID, DPNID) { return file(".profile.bmp"); }},
    {"a file that is no picture", kHost, kAlice, DP_USERMSG_FILE, [](DPNID, DPNID, DPNID) { return file("run.sh"); }},
    {"a file of an unknown id", kHost, kAlice, DP_USERMSG_FILE, [](DPNID, DPNID, DPNID) { return file("a.bmp", 3); }},
    // Ids nobody knows.
    {"a record of an unknown player", kHost, kAlice, DP_USERMSG_PLAYERINFOCHANGED,
     [](DPNID, DPNID, DPNID) { return record(4242, kStatusReady); }},
    {"an offer from another candidate", kBob, kAlice, DP_USERMSG_MAKEOFFER,
     [](DPNID h, DPNID a, DPNID) { return text(idText(h) + "\r\n" + idText(a) + "\r\n1\r\n"); }},
    {"an offer to another candidate", kBob, kAlice, DP_USERMSG_MAKEOFFER,
     [](DPNID h, DPNID, DPNID b) { return text(idText(b) + "\r\n" + idText(h) + "\r\n1\r\n"); }},
    {"an answer to no offer", kBob, kAlice, DP_USERMSG_ACCEPTOFFER, [](DPNID, DPNID, DPNID) { return net::Bytes{}; }},
    // Types nobody sends.
    {"a group chat", kBob, kAlice, DP_USERMSG_CHAT_GROUP, [](DPNID, DPNID, DPNID) { return text("x"); }},
    {"a resend request", kBob, kHost, DP_USERMSG_RESENDPACKETS, [](DPNID, DPNID, DPNID) { return net::Bytes{}; }},
    {"a version number", kBob, kHost, DP_USERMSG_VERSIONNUMBER, [](DPNID, DPNID, DPNID) { return net::Bytes{}; }},
    {"an unknown type", kBob, kHost, 4711, [](DPNID, DPNID, DPNID) { return net::Bytes{}; }},
};

class HostileMessages : public ProtocolTest {
 protected:
  TMultiPlayer& machine(Who w) { return w == kHost ? *host : w == kAlice ? *alice : *bob; }
  // Every record on every machine, as bytes.
  std::vector<net::Bytes> records() {
    std::vector<net::Bytes> out;
    for (auto* mp : {host.get(), alice.get(), bob.get()})
      for (int i = 0; i < mp->getPlayerCount(); ++i) out.push_back(mp->getPlayer(i)->encode());
    return out;
  }
};

TEST_F(HostileMessages, AreDroppedWithNothingChanged) {
  SlotRecorder h, a, b;
  h.attach(*host);
  a.attach(*alice);
  b.attach(*bob);
  const DPNID ids[] = {idOf(*host), idOf(*alice), idOf(*bob)};
  // The lobby's cases, then the game's.
  std::vector<const Hostile*> cases;
  for (const Hostile& c : kHostile)
    if (c.phase == kLobby) cases.push_back(&c);
  for (const Hostile& c : kHostile)
    if (c.phase != kLobby) cases.push_back(&c);
  for (const Hostile* hostile : cases) {
    const Hostile& c = *hostile;
    SCOPED_TRACE(c.what);
    if (c.phase != host->phase()) {
      // Alice has asked for the scenario pictures, so only the name and
      // size checks stand between a file and her folder.
      enter(c.phase);
      alice->requestScenarioGraphics();
      pump();
      h.calls.clear();
    }
    TMultiPlayer& to = machine(c.to);
    const auto before = records();
    const std::size_t dropped = to.droppedFrames();
    hub.inject(ids[c.from], ids[c.to], c.type, c.payload(ids[0], ids[1], ids[2]));
    pump();
    EXPECT_EQ(to.droppedFrames(), dropped + 1);
    EXPECT_EQ(to.inboxSize(), 0u);
    EXPECT_EQ(records(), before);
    EXPECT_TRUE(h.calls.empty() && a.calls.empty() && b.calls.empty())
        << (h.calls.empty() ? a.calls.empty() ? b.calls.front() : a.calls.front() : h.calls.front());
    h.calls.clear();
    a.calls.clear();
    b.calls.clear();
    EXPECT_TRUE(tr(to).logged("Dropped " + messageTypeName(c.type) + " from Id: " + unsignedToText(ids[c.from])));
  }
}

TEST_F(HostileMessages, APlayerChangesOnlyItsOwnStatusAndVersion) {
  const DPNID b = idOf(*bob);
  host->findPlayer(b)->candidateName = "Bea Bright";
  DP_PLAYERINFO_TYPE forged;
  forged.dpnid = b;
  forged.host = true;
  forged.playerName = "Host";
  forged.candidateName = "Someone Else";
  forged.version = "1.7.3";
  forged.status = kStatusTurnDone;
  hub.inject(b, 0, DP_USERMSG_PLAYERINFOCHANGED, forged.encode());
  pump();
  const DP_PLAYERINFO_TYPE* seen = host->findPlayer(b);
  EXPECT_EQ(seen->status, kStatusTurnDone);
  EXPECT_EQ(seen->version, "1.7.3");
  EXPECT_EQ(seen->candidateName, "Bea Bright");
  EXPECT_EQ(seen->playerName, "Bob");
  EXPECT_FALSE(seen->host);
  EXPECT_FALSE(alice->findPlayer(b)->host);
}

TEST_F(HostileMessages, RequestsAreLimitedToOneASecondPerPlayer) {
  auto now = std::chrono::steady_clock::time_point{};
  host->clock = [&] { return now; };
  int asked = 0;
  host->requestCandidatesCallback = [&](DPNID) { ++asked; };
  bob->requestCandidates();
  bob->requestCandidates();
  alice->requestCandidates();
  pump();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(host->droppedFrames(), 1u);
  now += std::chrono::milliseconds(1001);
  bob->requestCandidates();
  pump();
  EXPECT_EQ(asked, 3);
}

TEST_F(HostileMessages, FilesAreTakenOnlyWhileAsked) {
  enter(TSessionPhase::GameStart);
  std::vector<std::string> names;
  alice->fileCallback = [&](int, const std::string& name, std::span<const std::uint8_t>) { names.push_back(name); };
  alice->scenarioGraphicsCompleteCallback = [] {};
  const DPNID a = idOf(*alice);
  hub.inject(idOf(*host), a, DP_USERMSG_FILE, file("early.bmp"));
  pump();
  alice->requestScenarioGraphics();
  hub.inject(idOf(*host), a, DP_USERMSG_FILE, file("asked.bmp"));
  host->sendScenarioGraphicsComplete(a);
  hub.inject(idOf(*host), a, DP_USERMSG_FILE, file("late.bmp"));
  pump();
  EXPECT_EQ(names, (std::vector<std::string>{"asked.bmp"}));
  EXPECT_EQ(alice->droppedFrames(), 2u);
}

TEST_F(HostileMessages, ARefusedFileNameIsQuotedByItsFirstBytes) {
  enter(TSessionPhase::GameStart);
  alice->requestScenarioGraphics();
  // As long as the name field holds: quoted whole, the line would run past 260 bytes.
  const std::string name = std::string(TFilePayload::kNameSize - 9, 'a') + "/map.bmp";
  hub.inject(idOf(*host), idOf(*alice), DP_USERMSG_FILE, file(name));
  pump();
  EXPECT_EQ(alice->droppedFrames(), 1u);
  EXPECT_TRUE(tr(*alice).logged("refused file name '" + std::string(40, 'a') + "...' (" +
                                std::to_string(name.size()) + " bytes)"));
  for (const std::string& line : tr(*alice).log) EXPECT_LT(line.size(), 200u) << line;
}

TEST_F(HostileMessages, TheGameComesOnceAndNeverToTheHost) {
  enter(TSessionPhase::GameStart);
  int games = 0;
  alice->startGameCallback = [&](const TStrings&) { ++games; };
  host->startGameCallback = [&](const TStrings&) { ++games; };
  host->sendStartGame(lines({"game"}));
  host->sendStartGame(lines({"again"}));
  net::Frame toSelf;
  toSelf.type = DP_USERMSG_STARTGAME;
  toSelf.sender = idOf(*host);
  toSelf.payload = payloadOfText("self");
  host->onTransportFrameReceived(toSelf);
  pump();
  EXPECT_EQ(games, 1);
  EXPECT_EQ(alice->droppedFrames(), 1u);
  EXPECT_EQ(host->droppedFrames(), 1u);
}

TEST_F(HostileMessages, AFloodOfFramesNobodyTakesIsCapped) {
  bob->maxInboxFrames = 5;
  for (int i = 0; i < 8; ++i) host->sendStatusMessage("s" + std::to_string(i), idOf(*bob));
  EXPECT_EQ(bob->inboxSize(), 5u);
  EXPECT_EQ(bob->droppedFrames(), 3u);
  // The session's own reports still get in.
  bob->onTransportSessionTerminated();
  EXPECT_EQ(bob->inboxSize(), 6u);
}

// Players other than the host share one total beside their own shares: a
// flood fills it, and past it only a sender holding less than an equal part
// (a 32nd) gets in, up to twice the total. The host is held to its share
// alone: the game it sends must get through.
TEST_F(HostileMessages, TheInboxHasATotalBoundBesideEachSendersShare) {
  struct Case {
    const char* what;
    std::size_t totalFrames, totalBytes;
    std::size_t floodSize, honestSize;
    std::size_t floodHeld, honestHeld;
  };
  const Case cases[] = {
      // 64 frames: the flood's first 64; an equal part is 2 frames.
      {"frames", 64, 512u << 20, 10, 10, 64, 2},
      // 64 000 bytes: sixteen 4000-byte lines; an equal part is 2000 bytes.
      {"bytes", 20000, 64000, 4000, 1000, 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryHub hub;
    auto host = hub.machine("host"), alice = hub.machine("alice"), bob = hub.machine("bob");
    ASSERT_TRUE(host->transport().hostSession("Hana", "g", 4, ""));
    ASSERT_TRUE(alice->transport().connectSession("Alice", "g", 2302, "x", ""));
    ASSERT_TRUE(bob->transport().connectSession("Bob", "g", 2302, "x", ""));
    pumpAll({host.get(), alice.get(), bob.get()});
    host->maxInboxTotalFrames = c.totalFrames;
    host->maxInboxTotalBytes = c.totalBytes;
    // The host's pump does not run meanwhile, as in a long turn. Offers are
    // taken in the game.
    host->enterPhase(TSessionPhase::GameStart);
    const DPNID H = idOf(*host);
    for (int i = 0; i < 100; ++i) hub.inject(idOf(*alice), H, DP_USERMSG_MAKEOFFER, net::Bytes(c.floodSize, 'a'));
    EXPECT_EQ(host->inboxSize(), c.floodHeld);
    for (int i = 0; i < 5; ++i) hub.inject(idOf(*bob), H, DP_USERMSG_MAKEOFFER, net::Bytes(c.honestSize, 'b'));
    EXPECT_EQ(host->inboxSize(), c.floodHeld + c.honestHeld);
    EXPECT_EQ(host->droppedFrames(), 100 - c.floodHeld + 5 - c.honestHeld);

    // The host's own frames are not held to the total.
    alice->maxInboxTotalFrames = c.totalFrames;
    alice->maxInboxTotalBytes = c.totalBytes;
    for (int i = 0; i < 100; ++i) host->sendStatusMessage(std::string(c.floodSize, 'h'), idOf(*alice));
    EXPECT_EQ(alice->inboxSize(), 100u);
  }
}

// A player sends his orders once a turn; a frozen clock leaves him two
// end-of-turn frames, and each turn the host sends gives him two again.
TEST_F(HostileMessages, TheEndOfTurnAllowanceIsWholeAgainAtEachTurn) {
  enter(TSessionPhase::Turns);
  const auto now = std::chrono::steady_clock::time_point{};
  host->clock = [&] { return now; };
  int orders = 0;
  host->endTurnCallback = [&](DPNID, const TStrings&) { ++orders; };
  const auto threeOrders = [&] {
    for (int i = 0; i < 3; ++i) alice->sendEndTurn(lines({"orders", std::to_string(i)}));
    pump();
  };
  threeOrders();
  EXPECT_EQ(orders, 2);
  EXPECT_EQ(host->droppedFrames(), 1u);
  host->sendStartTurn(lines({"turn", "2"}));
  threeOrders();
  EXPECT_EQ(orders, 4);
  EXPECT_EQ(host->droppedFrames(), 2u);
}

// Past the total, senders holding less than an equal part (a 32nd) still
// get in, but never past twice the total: a crowd of senders cannot hold
// more between them.
TEST_F(HostileMessages, ACrowdOfSendersStopsAtTwiceTheTotal) {
  // A total of 32 frames: an equal part is 1 frame, twice the total 64.
  host->maxInboxTotalFrames = 32;
  // Offers are taken in the game.
  host->enterPhase(TSessionPhase::GameStart);
  const DPNID H = idOf(*host);
  for (int i = 0; i < 40; ++i) hub.inject(idOf(*alice), H, DP_USERMSG_MAKEOFFER, net::Bytes(10, 'a'));
  EXPECT_EQ(host->inboxSize(), 32u);
  // Forty more senders of one frame each: the first 32 fill it to 64.
  for (DPNID sender = 9000; sender < 9040; ++sender) hub.inject(sender, H, DP_USERMSG_MAKEOFFER, net::Bytes(10, 'c'));
  EXPECT_EQ(host->inboxSize(), 64u);
  EXPECT_EQ(host->droppedFrames(), 8u + 8u);
}

}  // namespace
}  // namespace net_test
