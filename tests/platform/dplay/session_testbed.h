// Several session peers in one process on 127.0.0.1, each with its own
// network thread and an event recorder, plus a raw-socket peer that speaks
// the link protocol by hand to send what a well-behaved peer never would.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <netinet/in.h>

#include "platform/dplay/link_codec.h"
#include "platform/dplay/peer_session.h"

namespace net::testbed {

using namespace std::chrono_literals;

struct Event {
  enum Kind { Created, Destroyed, Terminated, Migrated, Received } kind = Created;
  PlayerId id = 0;  // player, new host, or frame sender
  std::uint32_t flags = 0;
  std::string name;
  std::uint32_t type = 0;
  PlayerId target = 0;
  Bytes payload;
};

class EventRecorder : public SessionEvents {
 public:
  void playerCreated(PlayerId id, const std::string& name, std::uint32_t flags) override {
    Event e = make(Event::Created, id);
    e.flags = flags;
    e.name = name;
    push(std::move(e));
  }
  void playerDestroyed(PlayerId id) override { push(make(Event::Destroyed, id)); }
  void sessionTerminated() override { push(make(Event::Terminated, 0)); }
  void hostMigrated(PlayerId id) override { push(make(Event::Migrated, id)); }
  void frameReceived(const Frame& f) override {
    Event e = make(Event::Received, f.sender);
    e.type = f.type;
    e.target = f.target;
    e.payload = f.payload;
    push(std::move(e));
  }
  void log(const std::string& line) override {
    {
      std::lock_guard lock(mutex_);
      logs_.push_back(line);
    }
    cv_.notify_all();
  }

  // Waits until the predicate over all events holds; false on timeout.
  bool waitUntil(const std::function<bool(const std::vector<Event>&)>& pred,
                 std::chrono::milliseconds timeout = 60s) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return pred(events_); });
  }
  bool waitFor(Event::Kind kind, PlayerId id, std::chrono::milliseconds timeout = 60s) {
    return waitUntil([&](const auto& es) { return countOf(es, kind, id) > 0; }, timeout);
  }
  bool waitFrames(std::size_t n, std::chrono::milliseconds timeout = 60s) {
    return waitUntil([&](const auto& es) { return countOf(es, Event::Received) >= n; }, timeout);
  }
  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<Event> frames() const {
    std::vector<Event> out;
    for (auto& e : events())
      if (e.kind == Event::Received) out.push_back(e);
    return out;
  }
  std::size_t count(Event::Kind kind, std::optional<PlayerId> id = {}) const { return countOf(events(), kind, id); }
  bool logged(const std::string& part) const { return logCount(part) > 0; }
  std::size_t logCount(const std::string& part) const {
    std::lock_guard lock(mutex_);
    return linesWith(part);
  }
  // Waits until `times` lines hold the text; false on timeout.
  bool waitLogged(const std::string& part, std::size_t times = 1, std::chrono::milliseconds timeout = 30s) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return linesWith(part) >= times; });
  }
  std::string lastLogWith(const std::string& part) const {
    std::lock_guard lock(mutex_);
    for (auto l = logs_.rbegin(); l != logs_.rend(); ++l)
      if (l->find(part) != std::string::npos) return *l;
    return "";
  }
  static std::size_t countOf(const std::vector<Event>& es, Event::Kind kind, std::optional<PlayerId> id = {}) {
    std::size_t n = 0;
    for (auto& e : es)
      if (e.kind == kind && (!id || e.id == *id)) ++n;
    return n;
  }

 private:
  static Event make(Event::Kind kind, PlayerId id) {
    Event e;
    e.kind = kind;
    e.id = id;
    return e;
  }
  std::size_t linesWith(const std::string& part) const {
    std::size_t n = 0;
    for (auto& l : logs_) n += l.find(part) != std::string::npos;
    return n;
  }
  void push(Event e) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(e));
    }
    cv_.notify_all();
  }
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Event> events_;
  std::vector<std::string> logs_;
};

// Time-outs only a hang reaches, whatever the load; pings every 100 ms.
TransportConfig fastConfig();

// A clock that stands still until the test moves it, for the session's time
// rules: checked to the millisecond, with no sleep and whatever the load.
class FakeClock {
 public:
  std::function<std::chrono::steady_clock::time_point()> function() const {
    return [now = now_] { return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(now->load())); };
  }
  void advance(std::chrono::nanoseconds by) { *now_ += by.count(); }

 private:
  std::shared_ptr<std::atomic<std::int64_t>> now_ =
      std::make_shared<std::atomic<std::int64_t>>(std::chrono::nanoseconds(24h).count());
};

// The given settings on the fake clock.
TransportConfig onClock(const FakeClock& clock, TransportConfig config = fastConfig());

struct Peer {
  explicit Peer(TransportConfig config = fastConfig()) : session(std::make_unique<PeerSession>(rec, config)) {}
  EventRecorder rec;
  std::unique_ptr<PeerSession> session;
  PlayerId id() const { return session->ownId(); }
};

// A host and its clients on loopback, every listener on an ephemeral port.
class Testbed {
 public:
  Peer& host(int maxPlayers = 0, const std::string& password = "", TransportConfig config = fastConfig());
  // Joins the host; the result says whether it was admitted.
  // Joins the host (or through a proxy on `via`); the result says whether it was admitted.
  NetResult join(const std::string& name, const std::string& password = "", TransportConfig config = fastConfig(),
                 std::uint16_t via = 0);
  Peer& client(const std::string& name, TransportConfig config = fastConfig());  // joins and expects success
  Peer& peer(std::size_t i) { return *peers_.at(i); }
  std::uint16_t port() const { return port_; }
  Peer* last() { return peers_.back().get(); }

 private:
  std::vector<std::unique_ptr<Peer>> peers_;
  std::uint16_t port_ = 0;
};

// A hand-driven link: a blocking socket with a receive timeout.
class RawPeer {
 public:
  // From 127.0.0.1, or another loopback address (host byte order).
  explicit RawPeer(std::uint16_t port, std::uint32_t from = INADDR_LOOPBACK);
  ~RawPeer();
  void sendBytes(const Bytes& bytes);
  void sendMessage(LinkKind kind, const Bytes& body) { sendBytes(encodeLink(kind, body)); }
  // The next message, skipping pings (answered) and pongs; none on timeout or close.
  std::optional<LinkMessage> next(std::chrono::milliseconds timeout = 30s);
  // True when the other side closed the link within the time.
  bool closedByPeer(std::chrono::milliseconds timeout = 30s);
  // Sends a ping and reads up to its pong; a challenge on the way is kept.
  bool pinged();
  // Completes the handshake as a well-behaved joiner would; `readChallenge`
  // false when the test has read it already.
  std::optional<Welcome> join(const std::string& name, Bytes connectData = Bytes(kConnectData.begin(), kConnectData.end()),
                              const std::string& password = "", bool readChallenge = true);
  // The two halves of join: the challenge read and the hello sent, then the
  // host's answer read.
  bool sayHello(const std::string& name, Bytes connectData = Bytes(kConnectData.begin(), kConnectData.end()),
                const std::string& password = "", bool readChallenge = true);
  std::optional<Welcome> answer(std::chrono::milliseconds timeout = 30s);
  std::optional<std::uint32_t> refusal;  // the code of a REFUSE seen by join
  Challenge challenge;
  std::uint16_t linkVersion = kLinkVersion;  // the version the hello states
  void close();

 private:
  bool readExact(std::uint8_t* p, std::size_t n, std::chrono::milliseconds timeout);
  int fd_ = -1;
};

// A listener that accepts and then says nothing.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

Bytes frameBytes(std::uint32_t type, PlayerId target, PlayerId sender, const Bytes& payload);

}  // namespace net::testbed
