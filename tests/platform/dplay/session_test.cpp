// Several peers on loopback: joining and refusals, ordered delivery, sender
// attribution, hostile links, departures, removal and host migration.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "fault_proxy.h"
#include "platform/dplay/net_result.h"
#include "session_testbed.h"
#include "support/loopback.h"

namespace net::testbed {
namespace {

using K = Event::Kind;

// A port nobody listens on (any more).
std::uint16_t freePort() {
  std::uint16_t port = 0;
  ::close(kzt_test::ListenOnLoopback(port));
  return port;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

bool eventually(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 60s) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(Session, JoinReportsEveryPlayerWithTheSameIdsOnEveryMachine) {
  Testbed bed;
  Peer& host = bed.host();
  ASSERT_EQ(host.rec.count(K::Created), 1u);
  EXPECT_EQ(host.rec.events()[0].flags, std::uint32_t{kLocal | kHost});
  Peer& a = bed.client(std::string(40, 'a'));
  Peer& b = bed.client("Bob");

  PlayerId h = host.id(), ia = a.id(), ib = b.id();
  EXPECT_EQ(std::set<PlayerId>({h, ia, ib}).size(), 3u);
  for (PlayerId id : {h, ia, ib}) EXPECT_NE(id, 0u);
  EXPECT_EQ(a.session->hostId(), h);
  EXPECT_EQ(b.session->hostId(), h);

  // The joiner knows the host (HOST) first and itself (LOCAL) last, before
  // join returned.
  auto be = b.rec.events();
  ASSERT_EQ(be.size(), 3u);
  EXPECT_EQ(be[0].id, h);
  EXPECT_EQ(be[0].flags, std::uint32_t{kHost});
  EXPECT_EQ(be[1].id, ia);
  EXPECT_EQ(be[1].name, std::string(32, 'a'));
  EXPECT_EQ(be[2].id, ib);
  EXPECT_EQ(be[2].flags, std::uint32_t{kLocal});

  ASSERT_TRUE(host.rec.waitFor(K::Created, ib));
  ASSERT_TRUE(a.rec.waitFor(K::Created, ib));
  for (auto* p : {&host, &a}) {
    for (auto& e : p->rec.events())
      if (e.id == ia) {
        EXPECT_EQ(e.name, std::string(32, 'a'));
      }
  }
  EXPECT_TRUE(host.session->hasRemotePlayers());
}

TEST(Session, RefusalsGiveTheJoinerTheRightCode) {
  struct Case {
    const char* name;
    int maxPlayers;
    std::string hostPassword;
    bool started;
    std::string joinPassword;
    NetResult expected;
  } cases[] = {
      {"full", 1, "", false, "", NetResult::SessionFull},
      {"started", 0, "", true, "", NetResult::HostRejectedConnection},
      {"wrong password", 0, "open sesame", false, "open sesamE", NetResult::InvalidPassword},
      {"empty password", 0, "open sesame", false, "", NetResult::InvalidPassword},
      {"right password", 0, "open sesame", false, "open sesame", NetResult::Ok},
      {"password cut to 29", 0, std::string(35, 'p'), false, std::string(29, 'p') + "xyz", NetResult::Ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Testbed bed;
    Peer& host = bed.host(c.maxPlayers, c.hostPassword);
    if (c.started) host.session->setSessionStarted(true);
    EXPECT_EQ(bed.join("Joiner", c.joinPassword), c.expected);
    bool admitted = c.expected == NetResult::Ok;
    EXPECT_EQ(bed.last()->rec.count(K::Created), admitted ? 2u : 0u);
    if (admitted) {
      EXPECT_TRUE(host.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, K::Created) == 2; }));
    } else {
      std::this_thread::sleep_for(50ms);
      EXPECT_EQ(host.rec.count(K::Created), 1u);
    }
    if (c.started) {
      EXPECT_TRUE(host.rec.logged("SessionFull"));
    }
  }

  Peer lone;
  ASSERT_EQ(lone.session->open(0), NetResult::Ok);
  EXPECT_EQ(lone.session->join("X", "g", "127.0.0.1", freePort(), ""), NetResult::NoConnection);
  EXPECT_EQ(lone.session->join("X", "g", "no-such-host.invalid", 1, ""), NetResult::InvalidHostAddress);
  EXPECT_EQ(lone.rec.count(K::Created), 0u);
}

TEST(Session, VersionAndApplicationChecksRefuseRawJoiners) {
  Testbed bed;
  Peer& host = bed.host();
  struct Case {
    const char* name;
    Bytes connectData;
  } cases[] = {
      {"1.7.2", Bytes{'1', '.', '7', '.', '2', 0}},
      {"none", Bytes{}},
      {"no terminator", Bytes{'1', '.', '7', '.', '3'}},
      {"trailing bytes", Bytes{'1', '.', '7', '.', '3', 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawPeer raw(bed.port());
    EXPECT_FALSE(raw.join("Old", c.connectData));
    EXPECT_EQ(raw.refusal, static_cast<std::uint32_t>(NetResult::HostRejectedConnection));
    EXPECT_TRUE(raw.closedByPeer());
  }
  EXPECT_TRUE(host.rec.logged("InvalidVersion"));

  TransportConfig other = fastConfig();
  other.applicationId[0] ^= 1;
  EXPECT_EQ(bed.join("Other game", "", other), NetResult::HostRejectedConnection);
  EXPECT_EQ(host.rec.count(K::Created), 1u);
}

// The network texts' layouts change with the link version: a peer of the
// version before this one is refused at the join with the version message,
// and the session goes on as it was.
TEST(Session, APeerOfTheEarlierLinkVersionIsRefusedAtTheJoin) {
  Testbed bed;
  Peer& host = bed.host();
  RawPeer old(bed.port());
  old.linkVersion = kLinkVersion - 1;
  EXPECT_FALSE(old.join("Old"));
  ASSERT_TRUE(old.refusal.has_value());
  EXPECT_EQ(*old.refusal, static_cast<std::uint32_t>(NetResult::HostRejectedConnection));
  EXPECT_EQ(netErrorText(*old.refusal),
            "The connection request was rejected. This is commonly due to different product version than host.");
  EXPECT_TRUE(old.closedByPeer());
  EXPECT_TRUE(host.rec.logged("InvalidApplication"));
  EXPECT_EQ(host.rec.count(K::Created), 1u);

  RawPeer current(bed.port());
  EXPECT_TRUE(current.join("New").has_value());
  EXPECT_TRUE(host.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, K::Created) == 2; }));
}

TEST(Session, IdsAreNeverZeroNorReused) {
  // A generator that repeats itself and offers 0.
  std::vector<PlayerId> draws = {5, 5, 0, 5, 6, 6, 5, 6, 7};
  auto cursor = std::make_shared<std::size_t>(0);
  TransportConfig config = fastConfig();
  config.idGenerator = [draws, cursor] { return draws[(*cursor)++ % draws.size()]; };
  Testbed bed;
  Peer& host = bed.host(0, "", config);
  EXPECT_EQ(host.id(), 5u);
  Peer& a = bed.client("A");
  EXPECT_EQ(a.id(), 6u);
  PlayerId gone = a.id();
  a.session.reset();
  ASSERT_TRUE(host.rec.waitFor(K::Destroyed, gone));
  Peer& b = bed.client("B");
  EXPECT_NE(b.id(), 0u);
  EXPECT_NE(b.id(), 5u);
  EXPECT_NE(b.id(), gone);
}

TEST(Session, FramesKeepTheirOrderPerSenderAndReceiver) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& a = bed.client("A");
  Peer& b = bed.client("B");
  ASSERT_TRUE(a.rec.waitFor(K::Created, b.id()));

  std::mt19937 rng(42);
  std::vector<Bytes> toHost, toAll;
  std::vector<std::size_t> sizes = {0, 10000, 10001, 30000};
  for (int i = 0; i < 1000; ++i) {
    // Every tenth frame is large enough to be deflated.
    std::size_t n = i < 4 ? sizes[i] : i % 10 == 0 ? 10001 + rng() % 20000 : rng() % 10001;
    Bytes payload(n);
    // Half compressible text, half noise, so both frame forms travel.
    for (auto& x : payload) x = static_cast<std::uint8_t>(i % 2 ? rng() : 'a' + rng() % 4);
    payload.resize(n);
    if (n >= 4) std::memcpy(payload.data(), &i, 4);
    PlayerId target = i % 2 ? host.id() : 0;
    (target ? toHost : toAll).push_back(payload);
    a.session->send(target, frameBytes(1035 + i % 20, target, a.id(), payload));
  }
  ASSERT_TRUE(host.rec.waitFrames(1000, 120s));
  ASSERT_TRUE(b.rec.waitFrames(toAll.size(), 120s));
  auto hf = host.rec.frames();
  ASSERT_EQ(hf.size(), 1000u);
  std::size_t ih = 0, ia = 0;
  for (std::size_t i = 0; i < hf.size(); ++i) {
    EXPECT_EQ(hf[i].id, a.id());
    EXPECT_EQ(hf[i].type, 1035 + i % 20) << i;
    EXPECT_EQ(hf[i].payload, i % 2 ? toHost[ih++] : toAll[ia++]) << i;
  }
  auto bf = b.rec.frames();
  ASSERT_EQ(bf.size(), toAll.size());
  for (std::size_t i = 0; i < bf.size(); ++i) {
    EXPECT_EQ(bf[i].id, a.id());
    EXPECT_EQ(bf[i].payload, toAll[i]) << i;
  }
  EXPECT_EQ(a.rec.count(K::Received), 0u);  // never back to the sender
}

TEST(Session, ClientToClientGoesThroughTheHostOnlyToItsTarget) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& a = bed.client("A");
  Peer& b = bed.client("B");
  Peer& c = bed.client("C");
  ASSERT_TRUE(a.rec.waitFor(K::Created, c.id()));
  a.session->send(c.id(), frameBytes(1054, c.id(), a.id(), text("offer")));
  a.session->send(b.id(), frameBytes(1055, b.id(), a.id(), {}));
  ASSERT_TRUE(c.rec.waitFrames(1));
  ASSERT_TRUE(b.rec.waitFrames(1));
  EXPECT_EQ(c.rec.frames()[0].payload, text("offer"));
  EXPECT_EQ(c.rec.frames()[0].id, a.id());
  EXPECT_EQ(b.rec.frames()[0].type, 1055u);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(host.rec.count(K::Received), 0u);
  EXPECT_EQ(c.rec.count(K::Received), 1u);
  EXPECT_EQ(b.rec.count(K::Received), 1u);
}

TEST(Session, TheHostStampsTheSenderWhateverAClientClaims) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& b = bed.client("B");
  RawPeer rogue(bed.port());
  auto w = rogue.join("Rogue");
  ASSERT_TRUE(w);
  PlayerId rid = w->yourId;
  ASSERT_TRUE(b.rec.waitFor(K::Created, rid));
  // Origin and frame sender both name the host or B.
  rogue.sendMessage(LinkKind::Data, encodeData(0, host.id(), frameBytes(1035, 0, b.id(), text("forged"))));
  rogue.sendMessage(LinkKind::Data, encodeData(b.id(), host.id(), frameBytes(1054, b.id(), host.id(), text("x"))));
  ASSERT_TRUE(host.rec.waitFrames(1));
  ASSERT_TRUE(b.rec.waitFrames(2));
  EXPECT_EQ(host.rec.frames()[0].id, rid);
  for (auto& f : b.rec.frames()) EXPECT_EQ(f.id, rid);
}

TEST(Session, HostileLinksAreClosedAndTheSessionGoesOn) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& b = bed.client("B");
  Bytes good = frameBytes(1035, 0, 0, text("ok"));
  Bytes badLength = good;
  badLength[20] = 9;  // stored length no longer matches
  struct Case {
    const char* name;
    Bytes wire;
  } cases[] = {
      {"length beyond the bound", Bytes{0x00, 0x00, 0x00, 0x06, 0x07, 0, 0, 0}},
      {"unknown link kind", encodeLink(static_cast<LinkKind>(0x40), Bytes(4, 0))},
      {"stored length mismatch", encodeLink(LinkKind::Data, encodeData(0, 0, badLength))},
      {"truncated frame header", encodeLink(LinkKind::Data, Bytes(8 + 20, 0))},
      {"handshake message after joining", encodeLink(LinkKind::Hello, Bytes(3, 0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawPeer rogue(bed.port());
    auto w = rogue.join("Rogue");
    ASSERT_TRUE(w);
    ASSERT_TRUE(b.rec.waitFor(K::Created, w->yourId));
    rogue.sendBytes(c.wire);
    EXPECT_TRUE(rogue.closedByPeer());
    EXPECT_TRUE(b.rec.waitFor(K::Destroyed, w->yourId));
    EXPECT_TRUE(host.rec.waitFor(K::Destroyed, w->yourId));
  }
  EXPECT_TRUE(host.rec.logged("link closed"));
  EXPECT_EQ(host.rec.count(K::Received), 0u);

  // An unknown message type is dropped but the link stays.
  RawPeer rogue(bed.port());
  auto w = rogue.join("Rogue");
  ASSERT_TRUE(w);
  rogue.sendMessage(LinkKind::Data, encodeData(0, 0, frameBytes(999, 0, 0, text("??"))));
  rogue.sendMessage(LinkKind::Data, encodeData(0, 0, frameBytes(1049, 0, 0, text("still here"))));
  ASSERT_TRUE(host.rec.waitFrames(1));
  EXPECT_EQ(host.rec.frames()[0].payload, text("still here"));
  EXPECT_TRUE(host.rec.logged("Unknown message type 999"));

  // The honest client still talks to the host.
  b.session->send(host.id(), frameBytes(1043, host.id(), b.id(), text("orders")));
  ASSERT_TRUE(host.rec.waitFrames(2));
  EXPECT_EQ(host.rec.frames()[1].id, b.id());
}

TEST(Session, ALinkCutMidFrameIsADeparture) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& b = bed.client("B");
  RawPeer rogue(bed.port());
  auto w = rogue.join("Cut");
  ASSERT_TRUE(w);
  Bytes whole = encodeLink(LinkKind::Data, encodeData(0, 0, frameBytes(1035, 0, 0, Bytes(5000, 'z'))));
  rogue.sendBytes(Bytes(whole.begin(), whole.begin() + 2000));
  rogue.close();
  EXPECT_TRUE(b.rec.waitFor(K::Destroyed, w->yourId));
  EXPECT_TRUE(host.rec.waitFor(K::Destroyed, w->yourId));
  EXPECT_EQ(host.rec.count(K::Received), 0u);
  EXPECT_EQ(b.rec.count(K::Received), 0u);
}

// Joins, then neither sends nor answers a ping: dropped once more than the
// idle time has passed since its last bytes, to the millisecond.
TEST(Session, ALinkSilentPastTheIdleTimeIsADeparture) {
  FakeClock clock;
  TransportConfig config = onClock(clock);
  Testbed bed;
  Peer& host = bed.host(0, "", config);
  RawPeer silent(bed.port());
  auto w = silent.join("Silent");
  ASSERT_TRUE(w);
  ASSERT_TRUE(host.rec.waitFor(K::Created, w->yourId));
  clock.advance(config.idleTimeout);
  host.session->checkTimes();
  EXPECT_EQ(host.rec.count(K::Destroyed), 0u);
  clock.advance(1ms);
  host.session->checkTimes();
  EXPECT_EQ(host.rec.count(K::Destroyed, w->yourId), 1u);
  EXPECT_TRUE(host.rec.logged("silent too long"));
  EXPECT_TRUE(silent.closedByPeer());
}

TEST(Session, DeparturesComeOnceAndAfterTheLeaversLastFrames) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& a = bed.client("A");
  Peer& b = bed.client("B");
  Peer& c = bed.client("C");
  ASSERT_TRUE(a.rec.waitFor(K::Created, c.id()));

  // Graceful: frames queued before leaving arrive before the departure.
  PlayerId bid = b.id();
  for (int i = 0; i < 20; ++i) b.session->send(0, frameBytes(1035, 0, bid, Bytes(100, static_cast<std::uint8_t>(i))));
  b.session.reset();
  for (Peer* p : {&host, &a, &c}) {
    ASSERT_TRUE(p->rec.waitFor(K::Destroyed, bid));
    auto es = p->rec.events();
    auto gone = std::find_if(es.begin(), es.end(), [&](auto& e) { return e.kind == K::Destroyed; });
    EXPECT_EQ(std::count_if(es.begin(), gone, [](auto& e) { return e.kind == K::Received; }), 20);
  }

  // Killed: the others notice the broken link.
  PlayerId cid = c.id();
  c.session->abort();
  ASSERT_TRUE(a.rec.waitFor(K::Destroyed, cid));
  std::this_thread::sleep_for(100ms);
  for (Peer* p : {&host, &a}) {
    EXPECT_EQ(p->rec.count(K::Destroyed, bid), 1u);
    EXPECT_EQ(p->rec.count(K::Destroyed, cid), 1u);
  }
  EXPECT_TRUE(a.session->hasRemotePlayers());
}

TEST(Session, TheHostRemovesAPlayerButNeverItself) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& a = bed.client("A");
  Peer& b = bed.client("B");
  ASSERT_TRUE(a.rec.waitFor(K::Created, b.id()));
  EXPECT_EQ(host.session->removePlayer(host.id()), NetResult::InvalidPlayer);
  EXPECT_EQ(host.session->removePlayer(12345), NetResult::InvalidPlayer);
  EXPECT_EQ(a.session->removePlayer(b.id()), NetResult::NotHost);
  PlayerId bid = b.id();
  EXPECT_EQ(host.session->removePlayer(bid), NetResult::Ok);
  ASSERT_TRUE(b.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, K::Terminated) == 1; }));
  EXPECT_EQ(b.session->lastResult(), NetResult::HostTerminatedSession);
  ASSERT_TRUE(a.rec.waitFor(K::Destroyed, bid));
  EXPECT_EQ(host.rec.count(K::Destroyed, bid), 1u);
  // The removed machine hears nothing more and does not migrate.
  host.session->send(0, frameBytes(1049, 0, host.id(), text("status")));
  ASSERT_TRUE(a.rec.waitFrames(1));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(b.rec.count(K::Received), 0u);
  EXPECT_EQ(b.rec.count(K::Migrated), 0u);
}

// A host and three clients on one fake clock; only the rejoin window runs
// out when the clock moves.
struct SessionMigration : ::testing::Test {
  static TransportConfig settings(const FakeClock& clock) {
    TransportConfig config = onClock(clock);
    config.idleTimeout = 24h;
    return config;
  }
  FakeClock clock;
  TransportConfig config = settings(clock);
  Testbed bed;
  Peer& host = bed.host(0, "", config);
  Peer& c1 = bed.client("C1", config);
  Peer& c2 = bed.client("C2", config);
  Peer& c3 = bed.client("C3", config);
};

TEST_F(SessionMigration, WhenTheHostGoesTheOldestClientTakesOver) {
  ASSERT_TRUE(c1.rec.waitFor(K::Created, c3.id()));
  ASSERT_TRUE(c2.rec.waitFor(K::Created, c3.id()));
  host.session->setSessionStarted(true);
  // Every client must have heard of the start before the host goes.
  for (Peer* p : {&c1, &c2, &c3}) ASSERT_TRUE(eventually([&] { return p->session->sessionStarted(); }));
  PlayerId old = host.id();
  host.session->abort();

  for (Peer* p : {&c1, &c2, &c3}) {
    ASSERT_TRUE(p->rec.waitFor(K::Migrated, c1.id())) << p->id();
    auto es = p->rec.events();
    auto d = std::find_if(es.begin(), es.end(), [&](auto& e) { return e.kind == K::Destroyed && e.id == old; });
    auto m = std::find_if(es.begin(), es.end(), [&](auto& e) { return e.kind == K::Migrated; });
    EXPECT_TRUE(d < m);
    EXPECT_EQ(p->rec.count(K::Migrated), 1u);
    EXPECT_EQ(p->rec.count(K::Destroyed, old), 1u);
    EXPECT_EQ(p->session->hostId(), c1.id());
  }
  // Frames flow through the new host, and its door stays shut to newcomers.
  c2.session->send(c1.id(), frameBytes(1043, c1.id(), c2.id(), text("orders")));
  c2.session->send(c3.id(), frameBytes(1054, c3.id(), c2.id(), text("offer")));
  ASSERT_TRUE(c1.rec.waitFrames(1));
  ASSERT_TRUE(c3.rec.waitFrames(1));
  EXPECT_EQ(c1.rec.frames()[0].id, c2.id());
  EXPECT_EQ(c3.rec.frames()[0].payload, text("offer"));
  EXPECT_TRUE(c1.session->sessionStarted());
  Peer late;
  ASSERT_EQ(late.session->open(0), NetResult::Ok);
  EXPECT_EQ(late.session->join("Late", "Friday game", "127.0.0.1", c1.session->port(), ""),
            NetResult::HostRejectedConnection);
  // No one was lost on the way: everyone is in when the window closes.
  clock.advance(config.rejoinWindow);
  c1.session->checkTimes();
  EXPECT_FALSE(c1.rec.logged("did not rejoin"));
  EXPECT_EQ(c1.rec.count(K::Destroyed), 1u);
  EXPECT_EQ(c3.rec.count(K::Destroyed), 1u);
}

TEST_F(SessionMigration, LosingTheNewHostDuringTheRejoinWindowNeverHangs) {
  ASSERT_TRUE(c2.rec.waitFor(K::Created, c3.id()));
  host.session->abort();
  c1.session->abort();
  // Both keep trying the dead new host until the window closes, then end.
  for (Peer* p : {&c2, &c3}) ASSERT_TRUE(p->rec.waitLogged("Lost the host")) << p->id();
  clock.advance(config.rejoinWindow);
  for (Peer* p : {&c2, &c3}) {
    ASSERT_TRUE(p->rec.waitUntil([&](auto& es) {
      return EventRecorder::countOf(es, K::Terminated) == 1 || EventRecorder::countOf(es, K::Migrated, c2.id()) == 1;
    })) << p->id();
  }
}

TEST(Session, StatisticsCountWhatWentEachWay) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& a = bed.client("A");
  std::uint64_t bytes = 0;
  for (int i = 0; i < 100; ++i) {
    Bytes f = frameBytes(1035, host.id(), a.id(), Bytes(static_cast<std::size_t>(i), 'q'));
    bytes += f.size();
    a.session->send(host.id(), std::move(f));
  }
  ASSERT_TRUE(host.rec.waitFrames(100));
  NetResult r;
  auto atHost = host.session->connectionInfo(a.id(), r).counters;
  EXPECT_EQ(r, NetResult::Ok);
  EXPECT_EQ(atHost[ConnectionInfo::PacketsReceivedGuaranteed], 100u);
  EXPECT_EQ(atHost[ConnectionInfo::MessagesReceived], 100u);
  EXPECT_EQ(atHost[ConnectionInfo::BytesReceivedGuaranteed], bytes);
  auto atClient = a.session->connectionInfo(host.id(), r).counters;
  EXPECT_EQ(atClient[ConnectionInfo::PacketsSentGuaranteed], 100u);
  EXPECT_EQ(atClient[ConnectionInfo::BytesSentGuaranteed], bytes);
  EXPECT_EQ(atClient[ConnectionInfo::BytesSentNonGuaranteed], 0u);
  auto local = host.session->connectionInfo(host.id(), r);
  EXPECT_EQ(r, NetResult::InvalidPlayer);
  for (auto v : local.counters) EXPECT_EQ(v, 0u);
}

TEST(Session, APortInUseCannotBeOpened) {
  Peer first, second;
  ASSERT_EQ(first.session->open(0), NetResult::Ok);
  EXPECT_EQ(second.session->open(first.session->port()), NetResult::Addressing);
  EXPECT_EQ(second.session->host("H", "g", 0, ""), NetResult::Uninitialized);
}

}  // namespace
}  // namespace net::testbed

namespace net::testbed {
namespace {

// On a clock only the test moves: the answer to an address after one refused
// password is held 1000 ms, each further refusal doubles the hold up to 30 s,
// and an admission clears it. Each hold is checked a millisecond short of its
// end and at its end; another address is answered at once throughout.
TEST(SessionAdmission, RefusedPasswordsHoldTheNextAnswerToThatAddress) {
  FakeClock clock;
  TransportConfig config = onClock(clock, TransportConfig{});  // the game's back-off
  config.helloTimeout = 24h;  // only the back-off decides when an answer comes
  Testbed bed;
  Peer& host = bed.host(0, "right", config);
  auto answers = [&] { return host.rec.logCount("Refused ") + host.rec.logCount("Player joined: "); };
  struct Step {
    const char* password;
    int heldMs;
  } steps[] = {{"wrong", 0},     {"wrong", 1000},  {"wrong", 2000}, {"wrong", 4000},
               {"wrong", 8000},  {"wrong", 16000}, {"wrong", 30000}, {"right", 30000},
               {"wrong", 0},     {"right", 1000},  {"right", 0}};
  std::size_t holds = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.password) + " held " + std::to_string(step.heldMs));
    const std::size_t answered = answers();
    RawPeer joiner(bed.port());
    ASSERT_TRUE(joiner.sayHello("A", Bytes(kConnectData.begin(), kConnectData.end()), step.password));
    if (step.heldMs > 0) {
      ASSERT_TRUE(host.rec.waitLogged(" held for ", ++holds));
      EXPECT_EQ(host.rec.lastLogWith(" held for "),
                "Answer to 127.0.0.1 held for " + std::to_string(step.heldMs) + " ms");
      clock.advance(std::chrono::milliseconds(step.heldMs - 1));
      host.session->checkTimes();
      EXPECT_EQ(answers(), answered);
      // Another address is not slowed.
      RawPeer other(bed.port(), INADDR_LOOPBACK + 1);
      EXPECT_TRUE(other.join("B", Bytes(kConnectData.begin(), kConnectData.end()), "right"));
      clock.advance(1ms);
      host.session->checkTimes();
    }
    auto welcome = joiner.answer();
    if (std::string(step.password) == "right") {
      EXPECT_TRUE(welcome);
    } else {
      EXPECT_EQ(joiner.refusal, static_cast<std::uint32_t>(NetResult::InvalidPassword));
    }
    EXPECT_EQ(host.rec.logCount(" held for "), holds);
  }
}

// A newcomer has the hello time from its own connection, to the millisecond,
// however long the host listened before; a silent one is closed after it.
// Sixteen silent ones (four addresses' shares) fill the door; one more makes
// room by closing the oldest.
TEST(SessionAdmission, SilentConnectionsAreCappedAndTimedOut) {
  FakeClock clock;
  TransportConfig config = onClock(clock);
  Testbed bed;
  Peer& host = bed.host(0, "", config);
  clock.advance(3 * config.helloTimeout);
  std::vector<std::unique_ptr<RawPeer>> idle;
  for (std::uint32_t i = 0; i < 16; ++i) {
    idle.push_back(std::make_unique<RawPeer>(bed.port(), INADDR_LOOPBACK + i / 4));
    ASSERT_TRUE(idle.back()->next()) << i;  // each got its challenge
  }
  auto extra = std::make_unique<RawPeer>(bed.port(), INADDR_LOOPBACK + 4);
  EXPECT_TRUE(extra->next());
  EXPECT_TRUE(idle[0]->closedByPeer());
  EXPECT_EQ(host.rec.logCount("closed to make room"), 1u);
  idle[0] = std::move(extra);
  clock.advance(config.helloTimeout);
  host.session->checkTimes();
  EXPECT_FALSE(host.rec.logged("said nothing in time"));
  EXPECT_TRUE(idle[1]->join("Slow but in time", Bytes(kConnectData.begin(), kConnectData.end()), "", false));
  clock.advance(1ms);
  host.session->checkTimes();
  EXPECT_EQ(host.rec.logCount("said nothing in time"), 15u);
  for (std::size_t i = 0; i < idle.size(); ++i) {
    if (i == 1) continue;  // the one that joined
    EXPECT_TRUE(idle[i]->closedByPeer()) << i;
  }
  EXPECT_EQ(bed.join("Late but welcome", "", config), NetResult::Ok);
  EXPECT_TRUE(host.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, Event::Created) == 3; }));
}

// Twenty addresses (127.0.0.2 to 127.0.0.21) each hold their four silent
// connections, far more than the door's sixteen, and keep coming back: each
// honest joiner makes room and is let in, on a clock that never lets a
// silent one time out.
TEST(SessionAdmission, HonestJoinsGoThroughWhileManyAddressesHoldSilentConnections) {
  FakeClock clock;
  TransportConfig config = onClock(clock);
  Testbed bed;
  Peer& host = bed.host(0, "", config);
  std::vector<std::unique_ptr<RawPeer>> idle;
  auto flood = [&](int each) {
    for (std::uint32_t a = 2; a <= 21; ++a)
      for (int i = 0; i < each; ++i) {
        auto p = std::make_unique<RawPeer>(bed.port(), INADDR_LOOPBACK - 1 + a);
        if (p->next()) idle.push_back(std::move(p));  // else its address was full
      }
  };
  flood(4);
  EXPECT_EQ(host.rec.logCount("closed to make room"), 80u - 16u);
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(bed.join("Honest " + std::to_string(j), "", config), NetResult::Ok) << j;
    flood(1);
  }
  EXPECT_TRUE(host.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, Event::Created) == 11; }));
  EXPECT_FALSE(host.rec.logged("said nothing in time"));
  EXPECT_FALSE(host.rec.logged("refused: too many waiting to join"));
}

// Silent connections from one address hold only that address's share of the
// door: however many it opens, another address joins, and the address gets
// its share back once its silent ones are closed.
TEST(SessionAdmission, OneAddressHoldsOnlyItsShareOfTheDoor) {
  FakeClock clock;
  TransportConfig config = onClock(clock);
  Testbed bed;
  Peer& host = bed.host(0, "", config);
  const std::uint32_t flooder = INADDR_LOOPBACK + 7;
  std::vector<std::unique_ptr<RawPeer>> idle;
  for (int i = 0; i < 16; ++i) idle.push_back(std::make_unique<RawPeer>(bed.port(), flooder));
  int challenged = 0, closed = 0;
  for (auto& p : idle) {
    if (p->next())
      ++challenged;
    else
      ++closed;
  }
  EXPECT_EQ(challenged, 4);
  EXPECT_EQ(closed, 12);
  EXPECT_EQ(host.rec.logCount("refused: too many waiting to join"), 12u);
  EXPECT_EQ(bed.join("Honest", "", config), NetResult::Ok);
  // The flooder's silent ones end at the hello time; then it may try again.
  clock.advance(config.helloTimeout + 1ms);
  host.session->checkTimes();
  EXPECT_EQ(host.rec.logCount("said nothing in time"), 4u);
  RawPeer again(bed.port(), flooder);
  EXPECT_TRUE(again.next());
}

// A host on a clock only the test moves: no connection times out.
class SessionDoor : public ::testing::Test {
 protected:
  FakeClock clock;
  TransportConfig config = onClock(clock);
  Testbed bed;
  Peer& host = bed.host(0, "", config);
};

// The address 127.0.0.(2 + i).
std::uint32_t floodAddress(int i) { return INADDR_LOOPBACK + 1 + static_cast<std::uint32_t>(i); }
std::string floodAddressText(int i) { return "127.0.0." + std::to_string(2 + i); }

// One connection from each of many loopback addresses, opened again the
// moment the host closes it, by a few threads as fast as they can: the door
// stays full and every newcomer closes another's connection. A silent one
// never says a word; a pinging one answers the host's challenge with a ping
// (it has spoken, as an honest joiner has) and never says hello.
class DoorFlood {
 public:
  enum class Kind { silent, pinging };
  DoorFlood(std::uint16_t port, int addresses, Kind kind, int threads = 4) : kind_(kind) {
    for (int t = 0; t < threads; ++t)
      workers_.emplace_back([this, port, addresses, threads, t] {
        std::vector<std::uint32_t> mine;
        for (int a = t; a < addresses; a += threads) mine.push_back(floodAddress(a));
        run(port, mine);
      });
  }
  ~DoorFlood() {
    stop_ = true;
    for (auto& w : workers_) w.join();
  }
  std::size_t opened() const { return opened_; }
  // No connection is opened from the return of pause() to resume().
  void pause() {
    std::unique_lock lock(gateMutex_);
    paused_ = true;
    idle_.wait(lock, [this] { return opening_ == 0; });
  }
  void resume() {
    std::lock_guard lock(gateMutex_);
    paused_ = false;
  }

 private:
  void run(std::uint16_t port, const std::vector<std::uint32_t>& addresses) {
    std::vector<pollfd> fds(addresses.size(), pollfd{-1, POLLIN, 0});
    std::vector<bool> spoke(addresses.size(), false);
    std::array<std::uint8_t, 4096> buffer{};
    const Bytes ping = encodeLink(LinkKind::Ping, Bytes(8, 0));
    while (!stop_) {
      for (std::size_t i = 0; i < fds.size(); ++i)
        if (fds[i].fd < 0) {
          fds[i].fd = openUnlessPaused(port, addresses[i]);
          spoke[i] = false;
        }
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      for (std::size_t i = 0; i < fds.size(); ++i) {
        pollfd& p = fds[i];
        if (p.fd < 0 || p.revents == 0) continue;
        // Its challenge (and pongs) are read and never answered with a
        // hello; an end or an error means the host closed it.
        ssize_t got = ::recv(p.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) {
          if (got > 0 && kind_ == Kind::pinging && !spoke[i]) {
            spoke[i] = true;
            (void)::send(p.fd, ping.data(), ping.size(), MSG_NOSIGNAL);
          }
          continue;
        }
        ::close(p.fd);
        p.fd = -1;
      }
    }
    for (auto& p : fds)
      if (p.fd >= 0) ::close(p.fd);
  }
  int open(std::uint16_t port, std::uint32_t from) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = htonl(from);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&s), sizeof s) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS)) {
      if (fd >= 0) ::close(fd);
      return -1;
    }
    ++opened_;
    return fd;
  }
  int openUnlessPaused(std::uint16_t port, std::uint32_t from) {
    {
      std::lock_guard lock(gateMutex_);
      if (paused_) return -1;
      ++opening_;
    }
    const int fd = open(port, from);
    {
      std::lock_guard lock(gateMutex_);
      --opening_;
    }
    idle_.notify_all();
    return fd;
  }
  const Kind kind_;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> opened_{0};
  std::mutex gateMutex_;
  std::condition_variable idle_;
  bool paused_ = false;
  int opening_ = 0;
  std::vector<std::thread> workers_;
};

// Sixty addresses (127.0.0.2 to 127.0.0.61) each keep one silent connection
// open and open it again the moment the door closes it, each newcomer
// closing another's. Ten honest joiners still get in, on a clock that never
// lets a silent connection time out, though each gets the host's challenge
// only after the flood has turned the door over twice (32 closed), as a
// joiner across the world would: a joiner greets the host as soon as it is
// connected, and the door makes room only by closing connections that have
// not said a word. The greeting goes with the joiner's connection: the
// flood opens nothing from the moment that connection is made until its
// greeting is sent, so however slowly a loaded machine runs the proxy, no
// sixteen of the flood's connections come between the two.
TEST_F(SessionDoor, HonestJoinsGoThroughAnEvictionFloodFromSixtyAddresses) {
  DoorFlood flood(bed.port(), 60, DoorFlood::Kind::silent);
  FaultProxy farAway(bed.port(), FaultProxy::Mode::Pass);
  farAway.holdFirstReply = [this] {
    host.rec.waitLogged("closed to make room", host.rec.logCount("closed to make room") + 32, 600s);
  };
  farAway.awaitFirstBytes = true;
  farAway.connecting = [&flood] { flood.pause(); };
  farAway.connected = [&flood] { flood.resume(); };
  // In full swing before the first joiner comes.
  ASSERT_TRUE(host.rec.waitLogged("closed to make room", 1000, 600s));
  for (int j = 0; j < 10; ++j)
    EXPECT_EQ(bed.join("Honest " + std::to_string(j), "", config, farAway.port()), NetResult::Ok) << j;
  EXPECT_TRUE(host.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, Event::Created) == 11; }));
  RecordProperty("flood_connections", std::to_string(flood.opened()));
}

// The host's log line when it closes, to make room, a connection that came
// through a proxy on 127.0.0.1 (the flood comes from 127.0.0.2 on).
const std::string kJoinerClosed = "Connection from 127.0.0.1 closed to make room";

// The same flood, and a joiner whose greeting comes late: its first
// connection has said nothing when sixteen newer ones have come, and the
// door closes it to make room. The joiner connects again and gets in.
TEST_F(SessionDoor, AJoinerWhoseGreetingComesLateConnectsAgainAndGetsIn) {
  DoorFlood flood(bed.port(), 60, DoorFlood::Kind::silent);
  FaultProxy farAway(bed.port(), FaultProxy::Mode::Pass);
  std::atomic<int> links{0};
  farAway.holdFirstRequest = [&] {
    if (++links == 1) host.rec.waitLogged(kJoinerClosed, 1, 600s);
  };
  ASSERT_TRUE(host.rec.waitLogged("closed to make room", 1000, 600s));
  EXPECT_EQ(bed.join("Late", "", config, farAway.port()), NetResult::Ok);
  EXPECT_GE(host.rec.logCount(kJoinerClosed), 1u);
  EXPECT_GE(bed.last()->rec.logCount("closed the connection with no answer; connecting again"), 1u);
  EXPECT_TRUE(host.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, Event::Created) == 2; }));
}

// Sixty addresses whose connections each answer the challenge with a ping
// and never say hello: the door, full of connections that all spoke,
// closes the oldest of them, the joiner's too once sixteen newer ones came
// before its answer. Its first four connections each get the challenge only
// once the door has closed them, one more than the three a joiner used to
// make in all; it keeps connecting, on a clock that never ends its join,
// and gets in.
TEST_F(SessionDoor, AnHonestJoinerGetsInThroughAPingingFlood) {
  DoorFlood flood(bed.port(), 60, DoorFlood::Kind::pinging);
  FaultProxy farAway(bed.port(), FaultProxy::Mode::Pass);
  farAway.awaitFirstBytes = true;
  std::atomic<int> links{0};
  farAway.holdFirstReply = [&] {
    const int link = ++links;
    if (link <= 4) host.rec.waitLogged(kJoinerClosed, static_cast<std::size_t>(link), 600s);
  };
  ASSERT_TRUE(host.rec.waitLogged("closed to make room", 1000, 600s));
  EXPECT_EQ(bed.join("Honest", "", config, farAway.port()), NetResult::Ok);
  EXPECT_GE(host.rec.logCount(kJoinerClosed), 4u);
  EXPECT_GE(bed.last()->rec.logCount("closed the connection with no answer; connecting again"), 4u);
  EXPECT_TRUE(host.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, Event::Created) == 2; }));
  RecordProperty("flood_connections", std::to_string(flood.opened()));
}

// A full door closes the connection that has waited longest without a
// word. Sixteen connections from sixteen addresses, a millisecond apart on
// the session's clock; the first has spoken (a ping). The next two
// newcomers close the second and the third, while the first and the newest
// stay open. Once every waiting connection has spoken, a newcomer closes
// the oldest of them.
TEST_F(SessionDoor, AFullDoorClosesTheOldestSilentConnection) {
  std::vector<std::unique_ptr<RawPeer>> door;
  auto arrive = [&](int i) {
    door.push_back(std::make_unique<RawPeer>(bed.port(), floodAddress(i)));
    const bool challenged = door.back()->next().has_value();  // the host has taken it in
    clock.advance(1ms);
    return challenged;
  };
  auto closedToMakeRoom = [&](int i) {
    return "Connection from " + floodAddressText(i) + " closed to make room: too many waiting to join";
  };
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(arrive(i)) << i;
  EXPECT_FALSE(host.rec.logged("closed to make room"));
  ASSERT_TRUE(door[0]->pinged());
  ASSERT_TRUE(arrive(16));
  EXPECT_EQ(host.rec.lastLogWith("closed to make room"), closedToMakeRoom(1));
  ASSERT_TRUE(arrive(17));
  EXPECT_EQ(host.rec.lastLogWith("closed to make room"), closedToMakeRoom(2));
  EXPECT_TRUE(door[1]->closedByPeer());
  EXPECT_TRUE(door[2]->closedByPeer());
  // Still open: each answers a ping.
  EXPECT_TRUE(door[0]->pinged());
  EXPECT_TRUE(door[15]->pinged());

  for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17})
    ASSERT_TRUE(door[static_cast<std::size_t>(i)]->pinged()) << i;
  ASSERT_TRUE(arrive(18));
  EXPECT_EQ(host.rec.lastLogWith("closed to make room"), closedToMakeRoom(0));
  EXPECT_TRUE(door[0]->closedByPeer());
  EXPECT_EQ(host.rec.logCount("closed to make room"), 3u);
}

// A host closes a joiner's connection with no answer only to make room at a
// full door: the joiner connects again for as long as a flood can keep the
// door full, its join time and no less than three hello times (here 3 x 30 s
// past a join time of 30 s), to the millisecond, and then gives up.
TEST(SessionAdmission, AJoinerClosedWithNoAnswerConnectsAgainForThreeHelloTimes) {
  FakeClock clock;
  const TransportConfig config = onClock(clock);
  ASSERT_LT(config.joinTimeout, 3 * config.helloTimeout);
  Testbed bed;
  Peer& host = bed.host();
  FaultProxy door(bed.port(), FaultProxy::Mode::Pass);
  door.closeFirstLinks = 2;
  ASSERT_EQ(bed.join("Third time", "", config, door.port()), NetResult::Ok);
  EXPECT_EQ(bed.last()->rec.logCount("closed the connection with no answer; connecting again"), 2u);
  EXPECT_TRUE(host.rec.waitUntil([](auto& es) { return EventRecorder::countOf(es, Event::Created) == 2; }));

  // A door that closes every connection.
  door.closeFirstLinks = 1 << 30;
  Peer joiner(config);
  ASSERT_EQ(joiner.session->open(0), NetResult::Ok);
  auto result = std::async(std::launch::async,
                           [&] { return joiner.session->join("Patient", "g", "127.0.0.1", door.port(), ""); });
  ASSERT_TRUE(joiner.rec.waitLogged("connecting again", 3));
  clock.advance(3 * config.helloTimeout - 1ms);
  const std::size_t late = joiner.rec.logCount("connecting again");
  EXPECT_TRUE(joiner.rec.waitLogged("connecting again", late + 3));
  EXPECT_FALSE(joiner.rec.logged("Join failed"));
  clock.advance(1ms);
  EXPECT_EQ(result.get(), NetResult::NoResponse);
  door.closeFirstLinks = 0;
  EXPECT_EQ(joiner.rec.count(K::Created), 0u);
}

// A joiner whose host lets it connect but never answers gives up after its
// join time, counted from the connection, to the millisecond.
TEST(SessionAdmission, AJoinerWithNoAnswerGivesUpAfterItsJoinTime) {
  SilentListener silent;
  FakeClock clock;
  TransportConfig config = onClock(clock);
  config.connectTimeout = 10 * config.joinTimeout;  // not the one that ends it
  Peer joiner(config);
  ASSERT_EQ(joiner.session->open(0), NetResult::Ok);
  auto result = std::async(std::launch::async, [&] { return joiner.session->join("X", "g", "127.0.0.1", silent.port(), ""); });
  EXPECT_TRUE(joiner.rec.waitLogged("waiting to be let in"));
  clock.advance(config.joinTimeout - 1ms);
  joiner.session->checkTimes();
  EXPECT_FALSE(joiner.rec.logged("Join failed"));
  clock.advance(1ms);
  joiner.session->checkTimes();
  EXPECT_TRUE(joiner.rec.logged("Join failed: "));
  clock.advance(24h);  // ends the join whatever went wrong above
  joiner.session->checkTimes();
  EXPECT_EQ(result.get(), NetResult::TimedOut);
  EXPECT_EQ(joiner.rec.count(K::Created), 0u);
}

TEST(SessionAdmission, AHostByMigrationRefusesNewcomersToAPasswordedSession) {
  Testbed bed;
  Peer& host = bed.host(0, "pw");
  ASSERT_EQ(bed.join("C1", "pw"), NetResult::Ok);
  Peer& c1 = *bed.last();
  ASSERT_EQ(bed.join("C2", "pw"), NetResult::Ok);
  Peer& c2 = *bed.last();
  host.session.reset();  // leaves gracefully: the others migrate
  ASSERT_TRUE(c2.rec.waitFor(Event::Migrated, c1.id()));
  Peer late;
  ASSERT_EQ(late.session->open(0), NetResult::Ok);
  EXPECT_EQ(late.session->join("Late", "Friday game", "127.0.0.1", c1.session->port(), "pw"),
            NetResult::HostRejectedConnection);
}

}  // namespace
}  // namespace net::testbed
