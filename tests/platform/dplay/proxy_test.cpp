// Links through a faulty proxy: partial reads, slow links, silence and cuts
// never break framing or order, and never hang the session.
#include <gtest/gtest.h>

#include <random>

#include "fault_proxy.h"
#include "session_testbed.h"

namespace net::testbed {
namespace {

using K = Event::Kind;
using Mode = FaultProxy::Mode;

TEST(SessionThroughProxy, OneByteWritesAndDelaysKeepFramesWholeAndInOrder) {
  for (Mode mode : {Mode::Fragment, Mode::Delay}) {
    SCOPED_TRACE(mode == Mode::Fragment ? "fragment" : "delay");
    Testbed bed;
    Peer& host = bed.host();
    Peer& b = bed.client("B");
    FaultProxy proxy(bed.port(), mode, 0, std::chrono::milliseconds(5));
    ASSERT_EQ(bed.join("A", "", fastConfig(), proxy.port()), NetResult::Ok);
    Peer& a = *bed.last();
    std::mt19937 rng(9);
    std::vector<Bytes> sent;
    for (int i = 0; i < 150; ++i) {
      Bytes payload(rng() % 3000 + (i == 0 ? 10001 : 0));
      for (auto& x : payload) x = static_cast<std::uint8_t>('a' + rng() % 3);
      sent.push_back(payload);
      a.session->send(0, frameBytes(1035, 0, a.id(), payload));
    }
    host.session->send(a.id(), frameBytes(1042, a.id(), host.id(), Bytes(20000, 't')));
    ASSERT_TRUE(host.rec.waitFrames(sent.size(), 60s));
    ASSERT_TRUE(b.rec.waitFrames(sent.size(), 60s));
    ASSERT_TRUE(a.rec.waitFrames(1, 60s));
    auto hf = host.rec.frames(), bf = b.rec.frames();
    for (std::size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(hf[i].payload, sent[i]) << i;
      EXPECT_EQ(bf[i].payload, sent[i]) << i;
    }
    EXPECT_EQ(a.rec.frames()[0].payload, Bytes(20000, 't'));
  }
}

// Pings go out but nothing comes through: each side drops the other once
// more than the idle time has passed, not before.
TEST(SessionThroughProxy, AStalledLinkIsDroppedAfterTheIdleTime) {
  FakeClock clock;
  TransportConfig config = onClock(clock);
  Testbed bed;
  Peer& host = bed.host(0, "", config);
  FaultProxy proxy(bed.port(), Mode::Pass);
  ASSERT_EQ(bed.join("A", "", config, proxy.port()), NetResult::Ok);
  Peer& a = *bed.last();
  ASSERT_TRUE(host.rec.waitFor(K::Created, a.id()));
  proxy.setMode(Mode::Stall);
  clock.advance(config.idleTimeout);
  host.session->checkTimes();
  a.session->checkTimes();
  EXPECT_EQ(host.rec.count(K::Destroyed), 0u);
  EXPECT_EQ(a.rec.count(K::Destroyed), 0u);
  clock.advance(1ms);
  host.session->checkTimes();
  a.session->checkTimes();
  EXPECT_EQ(host.rec.count(K::Destroyed, a.id()), 1u);
  // The stalled client loses its host as well and does not hang.
  EXPECT_EQ(a.rec.count(K::Destroyed, host.id()), 1u);
}

TEST(SessionThroughProxy, ALinkCutInsideAFrameDeliversNothingOfIt) {
  Testbed bed;
  Peer& host = bed.host();
  Peer& b = bed.client("B");
  // The handshake passes; the cut falls inside the big frame that follows.
  FaultProxy proxy(bed.port(), Mode::Cut, 400 + 40000 / 2);
  ASSERT_EQ(bed.join("A", "", fastConfig(), proxy.port()), NetResult::Ok);
  Peer& a = *bed.last();
  Bytes noise(40000);
  std::mt19937 rng(1);
  for (auto& x : noise) x = static_cast<std::uint8_t>(rng());
  a.session->send(0, frameBytes(1037, 0, a.id(), noise));
  ASSERT_TRUE(host.rec.waitFor(K::Destroyed, a.id()));
  ASSERT_TRUE(b.rec.waitFor(K::Destroyed, a.id()));
  EXPECT_EQ(host.rec.count(K::Received), 0u);
  EXPECT_EQ(b.rec.count(K::Received), 0u);
}

}  // namespace
}  // namespace net::testbed
