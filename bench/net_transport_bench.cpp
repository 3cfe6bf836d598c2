// Messages per second and round trip between two peers on loopback.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

#include "platform/dplay/peer_session.h"

namespace {

// Counts frames and, on request, echoes each back to its sender.
class Counter : public net::SessionEvents {
 public:
  // When set, each received frame is sent back to its sender through this session; left null,
  // frames are only counted.
  net::PeerSession* echoVia = nullptr;
  void playerCreated(net::PlayerId, const std::string&, std::uint32_t) override {}
  void playerDestroyed(net::PlayerId) override {}
  void sessionTerminated() override {}
  void hostMigrated(net::PlayerId) override {}
  void log(const std::string&) override {}
  void frameReceived(const net::Frame& f) override {
    // The echo goes out before the lock is taken and keeps the received frame's type and payload.
    if (echoVia) echoVia->send(f.sender, net::encodeFrame(net::Frame{f.type, f.sender, 0, f.payload}));
    std::lock_guard lock(m_);
    // The count only grows, and every waiter is woken to check it under the same mutex.
    ++count_;
    cv_.notify_all();
  }
  void waitFor(std::uint64_t n) {
    std::unique_lock lock(m_);
    // The predicate makes spurious wakeups harmless; it returns once the running total reaches n.
    cv_.wait(lock, [&] { return count_ >= n; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::uint64_t count_ = 0;
};

struct Pair {
  Counter hostEvents, clientEvents;
  net::PeerSession host{hostEvents}, client{clientEvents};
  // The host is opened and hosting before the client joins it on loopback at the host's port.
  Pair() {
    host.open(0);
    host.host("Host", "bench", 0, "");
    client.open(0);
    client.join("Client", "bench", "127.0.0.1", host.port(), "");
  }
};

void BM_MessagesPerSecond(benchmark::State& state) {
  Pair pair;
  net::Bytes payload(static_cast<std::size_t>(state.range(0)), 'p');
  net::Bytes frame = net::encodeFrame(net::Frame{1035, pair.host.ownId(), pair.client.ownId(), payload});
  std::uint64_t sent = 0;
  for (auto _ : state) {
    // Each run sends 1000 frames, then waits until the host's running total reaches all frames
    // sent so far; on the third run that is 3000.
    for (int i = 0; i < 1000; ++i) pair.client.send(pair.host.ownId(), frame);
    sent += 1000;
    pair.hostEvents.waitFor(sent);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(sent));
  // Bytes are counted from the encoded frame, not the payload alone.
  state.SetBytesProcessed(static_cast<std::int64_t>(sent * frame.size()));
}
BENCHMARK(BM_MessagesPerSecond)->Arg(0)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RoundTrip(benchmark::State& state) {
  Pair pair;
  pair.hostEvents.echoVia = &pair.host;
  net::Bytes frame = net::encodeFrame(net::Frame{1035, pair.host.ownId(), pair.client.ownId(), net::Bytes(64, 'r')});
  std::uint64_t n = 0;
  for (auto _ : state) {
    pair.client.send(pair.host.ownId(), frame);
    // Only one frame is in flight at a time: the next is sent only after echo n has reached the
    // client.
    pair.clientEvents.waitFor(++n);
  }
}
BENCHMARK(BM_RoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The encoder's share: a large game text deflated and framed.
void BM_EncodeLargeFrame(benchmark::State& state) {
  std::string text;
  // Lines are added until the text holds at least 1,000,000 bytes.
  for (int i = 0; text.size() < 1000000; ++i) text += "line " + std::to_string(i) + " of the saved game\r\n";
  net::Frame f{1037, 0, 1, net::Bytes(text.begin(), text.end())};
  for (auto _ : state) benchmark::DoNotOptimize(net::encodeFrame(f));
  // Throughput is measured on the raw text size, not the encoded output.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EncodeLargeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
