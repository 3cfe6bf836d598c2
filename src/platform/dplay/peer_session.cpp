/*
 * Runs a game session over TCP with one machine as host. The host accepts connections, checks each
 * joiner's hello, admits it to the roster and relays DATA frames between clients, setting the
 * sender from the link. All sockets, timers and state live on one asio thread, and public calls
 * either post to it or wait on it through onIo. Each Link pairs a socket with a decoder and an
 * ordered write queue, and its role picks the handler for what it reads. A tick and per-link
 * timers run checkTimes for deadlines, pings and the rejoin window of host migration.
 */
#include "platform/dplay/peer_session.h"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "platform/dplay/join_proof.h"

namespace net {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

std::string idText(PlayerId id) { return std::to_string(id); }

// A ping carries when it left; the round trip is measured on the steady
// clock whatever the session's.
Bytes pingBody() {
  Bytes body;
  // The peer echoes this body unchanged in its Pong, so the value is only ever compared with this
  // machine's own clock.
  ByteWriter(body).u64(static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count()));
  return body;
}

// Per remote player: what went each way, the round trip of the link that
// carries it, and throughput over a two-second window.
struct Stats {
  // "Sent" counts frame bytes this side wrote toward the player and "received" counts those that
  // came from it. Neither includes link or DATA headers.
  std::uint64_t bytesSent = 0, framesSent = 0, bytesReceived = 0, framesReceived = 0;
  Clock::time_point windowStart = Clock::now();
  std::uint64_t windowBytes = 0;
  // throughput is bytes per second over the last closed window, and peak is the highest throughput
  // seen so far.
  std::uint32_t throughput = 0, peak = 0;

  void add(std::size_t bytes) {
    // Rolling first closes a window that is already 2 s old, so these bytes go into the window
    // that is open when they pass.
    roll();
    windowBytes += bytes;
  }
  void roll() {
    auto now = Clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - windowStart).count();
    // The window closes only when add or connectionInfo calls roll. Until then throughput keeps
    // its old value.
    if (ms < 2000) return;
    // Example: 5000 bytes over 2500 ms gives 5000*1000/2500 = 2000 B/s. A window that lasted 10 s
    // with 1000 bytes gives 100 B/s.
    throughput = static_cast<std::uint32_t>(std::min<std::uint64_t>(windowBytes * 1000 / ms, UINT32_MAX));
    peak = std::max(peak, throughput);
    windowBytes = 0;
    windowStart = now;
  }
};

}  // namespace

// A TCP link to one other machine, with its own FIFO write queue and at most
// one write in flight, so what is queued goes out in order.
struct Link : std::enable_shared_from_this<Link> {
  // Incoming links are accepted by a host. Joining is a client's attempt before its Welcome.
  // ToHost is the welcomed link, and also the link after a RejoinOk. Rejoining is a client
  // reaching a new host after migration.
  enum class Role { Incoming, ToHost, Joining, Rejoining };

  // All three clocks start at construction. onAccepted restarts them for an incoming link, whose
  // object was made before its connection came.
  Link(asio::io_context& io, Role r, std::size_t maxMessage, Clock::time_point now)
      : socket(io), role(r), decoder(maxMessage), lastReceived(now), created(now), lastPing(now) {}

  tcp::socket socket;
  Role role;
  LinkDecoder decoder;
  // Each read takes at most 64 KiB; the decoder joins reads into whole messages.
  std::array<std::uint8_t, 64 * 1024> readBuffer{};
  std::deque<Bytes> queue;
  // The sum of the sizes in queue, compared with maxQueuedBytes on every write.
  std::size_t queuedBytes = 0;
  // True while one async_write is in flight; write starts a new one only when this is false.
  bool writing = false;
  // When the queue next empties, closeGracefully ends the link instead of leaving it open.
  bool closeWhenFlushed = false;
  // Set once, by closeLink. Every completion handler tests it first and drops late results.
  bool closed = false;
  // Set when the queue passed its limit; later writes are dropped until the posted linkFailed
  // runs.
  bool overflowed = false;
  bool writeBroken = false;  // sends dropped; the read side reports the end
  bool draining = false;     // our side finished; reading until the peer closes
  // Updated on every read that brings bytes, before they are decoded; the idle timeout measures
  // from here.
  Clock::time_point lastReceived;
  Clock::time_point created;
  Clock::time_point lastPing;
  // The player is set back to 0 when its departure has already been reported, so the link's later
  // failure reports nothing.
  PlayerId player = 0;  // the player this link carries, once known
  bool joined = false;  // past the handshake
  // Sent a whole message: a joiner greets the host as soon as it is
  // connected, so a full door tells it from a connection that never speaks.
  bool spoke = false;
  // A fresh random value for each accepted connection, sent in its Challenge. A proof made for
  // another connection's nonce does not match here.
  Nonce nonce{};
  // For an incoming link this is the peer's IP text, or empty when it could not be read. It holds
  // the host name for a join and the target's address for a rejoin. Per-address limits and
  // password backoff are keyed on it.
  std::string address;
  // Set from each Pong, in whole milliseconds and capped at 60000.
  std::uint32_t rttMs = 0;
  // When the step under way must end, on the session's clock: connecting,
  // joining, or the answer held back after refused passwords.
  std::optional<Clock::time_point> deadline;
  // Set by the first hello; later hellos on this connection get no answer.
  bool helloSeen = false;
  std::optional<Hello> held;  // answered at the deadline
  std::unique_ptr<asio::steady_timer> timer;  // wakes the session at the deadline
};

// roster_, links_ and join_ are used from handlers on the io thread, and by the destructor only
// after that thread has stopped. The atomics below are also read by PeerSession's getters on the
// caller's thread, and sessionStarted_ is also written there.
class PeerSession::Impl {
 public:
  Impl(SessionEvents& events, TransportConfig config)
      : events_(events), config_(std::move(config)), acceptor_(io_), tick_(io_), rejoinTimer_(io_), work_(io_.get_executor()) {
    // work_ keeps run() from returning while nothing is pending, so the thread lives until the
    // destructor resets it.
    thread_ = std::thread([this] { io_.run(); });
  }

  ~Impl() {
    // Teardown has two bounded phases: a shutdown that sends Goodbye and waits up to closeFlush
    // plus 200 ms for the flush, then a hard close with up to 1 s.
    auto flushed = std::make_shared<std::promise<void>>();
    auto done = flushed->get_future();
    asio::post(io_, [this, flushed] { shutdown(std::move(*flushed)); });
    // The second phase follows whether or not the flush finished. The promises are shared, so a
    // handler that runs late still has its promise.
    done.wait_for(config_.closeFlush + std::chrono::milliseconds(200));
    auto closed = std::make_shared<std::promise<void>>();
    auto closedDone = closed->get_future();
    asio::post(io_, [this, closed] {
      closeEverything();
      closed->set_value();
    });
    closedDone.wait_for(std::chrono::seconds(1));
    // The guard is dropped before stop so that run returns, and the thread is joined before the
    // containers are cleared, so no handler touches them afterwards.
    work_.reset();
    io_.stop();
    thread_.join();
    links_.clear();
    roster_.clear();
    hostLink_.reset();
    join_.reset();
  }

  // Runs f on the network thread and returns its result; inline when already
  // there (an event handler calling back into the session).
  template <class F>
  auto onIo(F f) -> decltype(f()) {
    // Posting and then waiting from the io thread itself would block the only thread that could
    // run the task, so the call runs inline.
    if (io_.get_executor().running_in_this_thread()) return f();
    // The task lives on the caller's stack and the posted handler holds it by reference. The
    // caller stays in get() until it has run, and get() also rethrows anything f threw.
    std::packaged_task<decltype(f())()> task(std::move(f));
    auto result = task.get_future();
    asio::post(io_, [&task] { task(); });
    return result.get();
  }

  // ---- public operations ------------------------------------------------

  NetResult open(std::uint16_t port) {
    return onIo([&] {
      if (acceptor_.is_open()) return NetResult::AlreadyInitialized;
      asio::error_code ec;
      tcp::endpoint ep(tcp::v4(), port);
      acceptor_.open(ep.protocol(), ec);
      // reuse_address lets the listener bind again to a port whose old connections are still in
      // TIME_WAIT.
      if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
      if (!ec) acceptor_.bind(ep, ec);
      if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
      // Any failed step closes the acceptor, so is_open stays false and a later open may try
      // again.
      if (ec) {
        log("Listen on port " + std::to_string(port) + " failed: " + ec.message());
        acceptor_.close(ec);
        return NetResult::Addressing;
      }
      // Reading the port back gives the real number when port 0 asked the system to choose one.
      port_ = acceptor_.local_endpoint().port();
      // The accept loop and the tick start only after a successful listen. The tick serves a
      // client as well as a host.
      accept();
      startTick();
      return NetResult::Ok;
    });
  }

  NetResult host(std::string name, std::string session, int maxPlayers, std::string password) {
    return onIo([&] {
      if (!acceptor_.is_open()) return NetResult::Uninitialized;
      if (role_ != Role::None) return NetResult::AlreadyConnected;
      role_ = Role::Host;
      sessionName_ = session;
      // Stored already cut. proofMatches cuts it again through joinProof, which leaves it
      // unchanged.
      password_ = std::string(cutPassword(password));
      // A negative limit becomes 0, which admit reads as no limit. The top value is 65535 so that
      // it fits the u16 in Welcome.
      maxPlayers_ = maxPlayers < 0 ? 0 : std::min(maxPlayers, 65535);
      // The session token goes to each joiner in its Welcome; handleRejoin accepts a rejoin only
      // with this token.
      secureRandom(token_);
      PlayerId self = newId();
      ownId_ = self;
      hostId_ = self;
      Member m;
      // The host's joinSeq is 0, so it sorts first in the roster. nextJoinSeq_ hands out 1 and up
      // to joiners. The standby port is the host's own listening port.
      m.entry = RosterEntry{self, 0, kHostFlag, cleanPlayerName(name), "", port_.load()};
      roster_[self] = std::move(m);
      nextJoinSeq_ = 1;
      log("Hosting session on port " + std::to_string(port_.load()));
      emitCreated(self, roster_[self].entry.name, kLocal | kHost);
      return NetResult::Ok;
    });
  }

  NetResult join(std::string name, std::string session, std::string hostName, std::uint16_t port,
                 std::string password) {
    auto promise = std::make_shared<std::promise<NetResult>>();
    auto result = promise->get_future();
    // [=, this] copies the name, session, host name, password and the shared promise into the
    // handler, which is mutable so it can move them on into startJoin.
    asio::post(io_, [=, this]() mutable {
      if (!acceptor_.is_open()) return promise->set_value(NetResult::Uninitialized);
      // Testing join_ refuses a second join while an attempt is still under way.
      if (role_ != Role::None || join_) return promise->set_value(NetResult::AlreadyConnected);
      startJoin(std::move(name), std::move(session), std::move(hostName), port, std::move(password),
                std::move(*promise));
    });
    // The network thread bounds every step; this wait only guards against a
    // stopped thread. An owner's clock may stand still as long as it likes.
    auto limit = config_.connectTimeout + config_.joinTimeout + std::chrono::seconds(5);
    // Example without an owner clock: with a connectTimeout of 5 s and a joinTimeout of 10 s, the
    // caller waits at most 20 s.
    if (config_.clock)
      result.wait();
    else if (result.wait_for(limit) != std::future_status::ready)
      return NetResult::TimedOut;
    return result.get();
  }

  void send(PlayerId target, Bytes frame) {
    // Nothing is returned; route drops the frame with a log line when it cannot go.
    asio::post(io_, [this, target, frame = std::move(frame)]() mutable { route(target, std::move(frame)); });
  }

  NetResult removePlayer(PlayerId id) {
    return onIo([&] {
      if (role_ != Role::Host) return NetResult::NotHost;
      auto it = roster_.find(id);
      if (id == ownId_ || it == roster_.end()) return NetResult::InvalidPlayer;
      auto link = it->second.link;
      if (link) {
        link->player = 0;  // its close is not a second departure
        // Removed has an empty body. flushOrClose closes at once only when nothing is queued or in
        // flight; otherwise the write chain closes the link when the queue drains.
        write(link, encodeLink(LinkKind::Removed, {}));
        link->closeWhenFlushed = true;
        flushOrClose(link);
      }
      // Erases the entry, tells the remaining clients with reason Removed, and reports the
      // destruction.
      playerGone(id, LeftReason::Removed);
      return NetResult::Ok;
    });
  }

  void setSessionStarted(bool started) {
    asio::post(io_, [this, started] {
      // The host broadcasts a one-byte SessionState to every joined link. A client only stores the
      // value. Once started, admit turns newcomers away.
      sessionStarted_ = started;
      if (role_ != Role::Host) return;
      Bytes body{static_cast<std::uint8_t>(started ? 1 : 0)};
      for (auto& [id, m] : roster_)
        if (m.link && m.link->joined) write(m.link, encodeLink(LinkKind::SessionState, body));
    });
  }

  ConnectionInfo connectionInfo(PlayerId id, NetResult& result) {
    return onIo([&] {
      ConnectionInfo info;
      auto it = roster_.find(id);
      // The own id and unknown ids both give InvalidPlayer and an empty info.
      if (id == ownId_ || it == roster_.end()) {
        result = NetResult::InvalidPlayer;
        return info;
      }
      Member& m = it->second;
      // Rolling first closes a window that ended with no traffic since, so throughput is not
      // stale.
      m.stats.roll();
      auto clamp = [](std::uint64_t v) { return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, UINT32_MAX)); };
      auto& c = info.counters;
      // The host measures the link to that player. A client sends everything through the host
      // link, so its round trip is reported for every player.
      std::shared_ptr<Link> carrier = role_ == Role::Host ? m.link : hostLink_;
      c[ConnectionInfo::RoundTripLatencyMS] = carrier ? carrier->rttMs : 0;
      c[ConnectionInfo::ThroughputBPS] = m.stats.throughput;
      c[ConnectionInfo::PeakThroughputBPS] = m.stats.peak;
      c[ConnectionInfo::BytesSentGuaranteed] = clamp(m.stats.bytesSent);
      c[ConnectionInfo::PacketsSentGuaranteed] = clamp(m.stats.framesSent);
      // The same frame count fills both the packet and the message counters.
      c[ConnectionInfo::MessagesTransmittedNormalPriority] = clamp(m.stats.framesSent);
      c[ConnectionInfo::BytesReceivedGuaranteed] = clamp(m.stats.bytesReceived);
      c[ConnectionInfo::PacketsReceivedGuaranteed] = clamp(m.stats.framesReceived);
      c[ConnectionInfo::MessagesReceived] = clamp(m.stats.framesReceived);
      result = NetResult::Ok;
      return info;
    });
  }

  void abort() {
    onIo([this] {
      // ended_ is set first so no events are reported. No Goodbye is sent, so peers only see the
      // connection close.
      ended_ = true;
      closeEverything();
    });
  }

  void checkTimesNow() {
    // Lets an owner that drives its own clock run the checks after moving it.
    onIo([this] { checkTimes(); });
  }

  // These are written on the io thread and read by the PeerSession getters without a hop to that
  // thread.
  std::atomic<PlayerId> ownId_{0};
  std::atomic<PlayerId> hostId_{0};
  std::atomic<std::uint16_t> port_{0};
  std::atomic<bool> sessionStarted_{false};
  std::atomic<int> remotePlayers_{0};
  std::atomic<NetResult> lastResult_{NetResult::Ok};

 private:
  // None lasts until host succeeds or a join is welcomed; it does not change back to None.
  enum class Role { None, Host, Client };

  // rejoined matters only while a migration's window is open. link is null for the host's own
  // entry and for every entry on a client.
  struct Member {
    RosterEntry entry;
    std::shared_ptr<Link> link;  // host side: the client's link
    Stats stats;
    bool rejoined = false;
  };

  // One join in progress. It lives in join_ until failJoin or a Welcome moves it out and sets its
  // promise.
  struct JoinAttempt {
    std::shared_ptr<Link> link;
    std::string name, session, password;
    std::promise<NetResult> promise;
    // Set by checkTimes when a deadline passes, so the linkFailed that follows reports TimedOut
    // and does not connect again.
    bool timedOut = false;
    bool refused = false;
    std::string hostName;
    // Resolved once; every reconnection tries the same endpoints.
    tcp::resolver::results_type endpoints;
    // When the first connection began, on the session's clock.
    Clock::time_point started;
    // Kept for the proof of each connection, wiped when the join ends.
    ~JoinAttempt() { std::fill(password.begin(), password.end(), '\0'); }
  };
  // A host closes a joiner's connection with no answer only to make room at
  // a full door, or past an address's share of it (any other refusal says
  // why). A flood keeps the door that full for as long as it opens
  // connections: each newcomer of its closes another waiting one, the
  // joiner's too once sixteen newer ones came while it waited (sooner while
  // its greeting is unread: the door closes silent ones first), and its own
  // are closed no later than the hello time (3 s), then opened again. So
  // no count of connections outlasts a flood, and the joiner connects again
  // for a time instead: its join time, and no less than this many hello
  // times, so that every place the flood holds when the joiner comes (its
  // address's share among them) has been given up and taken anew that often
  // while it keeps trying.
  static constexpr int kHelloTimesOutlasted = 3;
  Clock::duration joinRetryTime() const {
    // Example: with a joinTimeout of 10 s and a helloTimeout of 3 s, this gives max(10 s, 9 s) =
    // 10 s.
    return std::max<Clock::duration>(config_.joinTimeout, kHelloTimesOutlasted * config_.helloTimeout);
  }

  // ---- helpers ----------------------------------------------------------

  void log(const std::string& line) { events_.log(line); }

  // An owner's clock replaces the steady clock for every deadline. The asio timers still run on
  // the steady clock, which is why setDeadline converts.
  Clock::time_point now() const { return config_.clock ? config_.clock() : Clock::now(); }

  // The step under way on the link must end at `at` on the session's clock;
  // the wake-up runs the checks then (an owner's clock may have moved
  // otherwise). Set before anything is reported, so that an owner who moves
  // its clock on a report finds the deadline in place.
  void setDeadline(const std::shared_ptr<Link>& link, Clock::time_point at) {
    link->deadline = at;
    if (!link->timer) link->timer = std::make_unique<asio::steady_timer>(io_);
    // The time left on the session's clock becomes a steady-clock delay; a negative delay expires
    // at once. expires_after cancels any earlier wait, whose handler gets an error and does
    // nothing.
    link->timer->expires_after(at - now());
    link->timer->async_wait([this, link](asio::error_code ec) {
      // checkTimes tests every link against the session's clock, so a wake-up on an owner clock
      // that has not moved finds nothing due.
      if (!ec && !link->closed) checkTimes();
    });
  }

  void clearDeadline(const std::shared_ptr<Link>& link) {
    link->deadline.reset();
    // Destroying the timer cancels its pending wait.
    link->timer.reset();
  }

  void emitCreated(PlayerId id, const std::string& name, std::uint32_t flags) {
    // The remote count changes before the event, so a handler that asks hasRemotePlayers sees the
    // new value. After ended_ no events are reported.
    updateRemoteCount();
    if (!ended_) events_.playerCreated(id, name, flags);
  }
  void emitDestroyed(PlayerId id) {
    updateRemoteCount();
    if (!ended_) events_.playerDestroyed(id);
  }
  void updateRemoteCount() {
    // Example: a roster of the host and two clients gives 2. The count is 0 while no own id is
    // known.
    remotePlayers_ = ownId_ == 0 ? 0 : static_cast<int>(roster_.size()) - (roster_.count(ownId_) ? 1 : 0);
  }

  PlayerId newId() {
    // Random ids fall in 0x10000000..0xFFFFFFFE. usedIds_ keeps every id handed out or learnt, so
    // a departed player's id is not used again. An owner's idGenerator replaces the random source.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      PlayerId id;
      if (config_.idGenerator) {
        id = config_.idGenerator();
      } else {
        std::array<std::uint8_t, 4> r{};
        secureRandom(r);
        id = 0x10000000u + readU32(r.data()) % (0xFFFFFFFEu - 0x10000000u + 1);
      }
      // Zero is never handed out: a target of 0 means everyone, and player 0 means no player.
      if (id != 0 && usedIds_.insert(id).second) return id;
    }
    // A generator that keeps repeating itself: take the next free value.
    PlayerId id = usedIds_.empty() ? 0x10000000u : *usedIds_.rbegin() + 1;
    while (id == 0 || usedIds_.count(id)) ++id;
    // The fallback starts one past the largest id in use and steps over 0 and any taken value. For
    // example, with 0xFFFFFFFF in use, the +1 wraps to 0 and is stepped over.
    usedIds_.insert(id);
    return id;
  }

  std::vector<RosterEntry> rosterInJoinOrder() const {
    std::vector<RosterEntry> out;
    // roster_ is ordered by id, so the rows are sorted by joinSeq afterwards. The flags are
    // recomputed so that only the current host carries kHostFlag after a migration.
    for (const auto& [id, m] : roster_) {
      RosterEntry e = m.entry;
      e.flags = id == hostId_ ? kHostFlag : 0;
      out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.joinSeq < b.joinSeq; });
    return out;
  }

  void startTick() {
    // Example: with a pingInterval of 1 s and an idleTimeout of 15 s, the period is 1 s. An
    // idleTimeout of 20 ms gives 6 ms, which is raised to 10 ms.
    auto period = std::min(config_.pingInterval, config_.idleTimeout / 3);
    if (period < std::chrono::milliseconds(10)) period = std::chrono::milliseconds(10);
    tick_.expires_after(period);
    tick_.async_wait([this](asio::error_code ec) {
      // An error here means the timer was cancelled by shutdown or closeEverything, which ends the
      // loop.
      if (ec) return;
      checkTimes();
      startTick();
    });
  }

  void checkTimes() {
    auto t = now();
    std::vector<std::shared_ptr<Link>> lost;
    // The walk goes over a copy, because admit and closeLink change links_.
    for (auto& link : std::vector(links_)) {
      if (link->closed) continue;
      if (link->deadline && t >= *link->deadline) {
        link->deadline.reset();
        // A held hello whose backoff has passed is answered now rather than dropped.
        if (link->held) {
          Hello h = std::move(*link->held);
          link->held.reset();
          admit(link, h);
          continue;
        }
        // Marks the join so that linkFailed reports TimedOut and does not connect again.
        if (join_ && join_->link == link) join_->timedOut = true;
        lost.push_back(link);
        continue;
      }
      // An incoming link that has not joined is closed helloTimeout after it was accepted, whether
      // or not it has spoken.
      if (!link->joined && link->role == Link::Role::Incoming && t - link->created > config_.helloTimeout) {
        log("Connection from " + link->address + " said nothing in time; closed");
        lost.push_back(link);
        continue;
      }
      // Any received bytes count as activity, so answered pings keep a link alive.
      if (link->joined && t - link->lastReceived > config_.idleTimeout) {
        log("Link to player " + idText(link->player) + " silent too long");
        lost.push_back(link);
        continue;
      }
      if (link->joined && t - link->lastPing >= config_.pingInterval) {
        link->lastPing = t;
        write(link, encodeLink(LinkKind::Ping, pingBody()));
      }
    }
    // Failures are handled after the walk. linkFailed may report departures, connect again or
    // start a migration.
    for (auto& l : lost) linkFailed(l);
    // When a new host's rejoin window ends, every member not marked rejoined is reported Lost.
    // becomeHost marked its own entry, so the host stays.
    if (!ended_ && role_ == Role::Host && migratingFrom_ != 0 && t >= rejoinDeadline_) {
      std::vector<PlayerId> missing;
      for (auto& [id, m] : roster_)
        if (!m.rejoined) missing.push_back(id);
      for (PlayerId id : missing) {
        log("Player " + idText(id) + " did not rejoin");
        playerGone(id, LeftReason::Lost);
      }
      migratingFrom_ = 0;
    }
  }

  // ---- link plumbing ----------------------------------------------------

  void accept() {
    // The link is made before its connection arrives, so its clocks are restarted in onAccepted.
    auto link = std::make_shared<Link>(io_, Link::Role::Incoming, config_.maxLinkMessage, now());
    acceptor_.async_accept(link->socket, [this, link](asio::error_code ec) {
      // A closed acceptor ends the loop. Any other error only skips this connection before the
      // next accept.
      if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
      if (!ec) onAccepted(link);
      accept();
    });
  }

  void onAccepted(const std::shared_ptr<Link>& link) {
    asio::error_code ec;
    auto ep = link->socket.remote_endpoint(ec);
    // Addresses that cannot be read share one empty key, and so one per-address share.
    link->address = ec ? "" : ep.address().to_string();
    std::vector<std::shared_ptr<Link>> pending;
    std::map<std::string, std::size_t> perAddress;
    // Pending links are incoming links not yet joined, counted per address. Example: with
    // maxPendingLinksPerAddress of 4, a fifth waiting connection from one address is closed at
    // once. After ended_, every connection is closed.
    for (const auto& l : links_)
      if (!l->joined && l->role == Link::Role::Incoming) {
        pending.push_back(l);
        ++perAddress[l->address];
      }
    // One address gets only its share of the door: connections that say
    // nothing from there cannot keep everyone else out.
    if (ended_ || perAddress[link->address] >= config_.maxPendingLinksPerAddress) {
      if (!ended_) log("Connection from " + link->address + " refused: too many waiting to join");
      link->socket.close(ec);
      return;
    }
    // A full door makes room rather than turn the newcomer away: the oldest
    // connection that has not said a word goes, of the address that holds
    // the most, so neither connections that say nothing from many addresses
    // nor those from one lock out a joiner, nor close one mid-handshake.
    // Only a door of connections that all spoke closes one of those.
    if (!pending.empty() && pending.size() >= config_.maxPendingLinks) {
      // Silent links go before those that spoke, then links of the address with the most pending,
      // then the oldest. Example: X1 silent and X2 spoke from X, Y1 silent from Y: X1 goes, since
      // it is silent and X holds two.
      auto first = [&](const auto& a, const auto& b) {
        if (a->spoke != b->spoke) return !a->spoke;
        const std::size_t na = perAddress[a->address], nb = perAddress[b->address];
        return na != nb ? na > nb : a->created < b->created;
      };
      const auto evicted = *std::min_element(pending.begin(), pending.end(), first);
      log("Connection from " + evicted->address + " closed to make room: too many waiting to join");
      // The evicted joiner sees a close with no answer, and its linkFailed connects again while
      // its retry time lasts.
      closeLink(evicted);
    }
    // The link object waited for this connection since the previous accept;
    // its clocks start now.
    link->created = link->lastReceived = link->lastPing = now();
    // Option errors are ignored. no_delay keeps small frames from waiting on Nagle's algorithm.
    tune(link);
    links_.push_back(link);
    // A new nonce for each connection, written into the Challenge before reading starts.
    secureRandom(link->nonce);
    // A non-host still sends a challenge, and admit then refuses with HostRejectedConnection. A
    // password is asked for only by a host that has one.
    Challenge c{link->nonce, role_ == Role::Host && !password_.empty()};
    write(link, encodeLink(LinkKind::Challenge, encodeChallenge(c)));
    read(link);
  }

  void tune(const std::shared_ptr<Link>& link) {
    asio::error_code ec;
    link->socket.set_option(tcp::no_delay(true), ec);
    link->socket.set_option(asio::socket_base::keep_alive(true), ec);
  }

  void read(const std::shared_ptr<Link>& link) {
    link->socket.async_read_some(asio::buffer(link->readBuffer), [this, link](asio::error_code ec, std::size_t n) {
      if (link->closed) return;
      // A draining link ignores its input and reads until the peer closes or errors, then closes.
      // That close may be the last one a shutdown waits for.
      if (link->draining) {
        if (ec) {
          closeLink(link);
          if (shutdownPromise_ && allFlushed()) finishShutdown();
        } else {
          read(link);
        }
        return;
      }
      if (ec) {
        linkFailed(link);
        return;
      }
      link->lastReceived = now();
      std::vector<LinkMessage> messages;
      std::string error;
      bool ok = link->decoder.feed(std::span(link->readBuffer.data(), n), messages, &error);
      // spoke is set once a whole message has been decoded, not on raw bytes.
      if (!messages.empty()) link->spoke = true;
      for (auto& m : messages) {
        // A handler may close the link, by a refusal or a protocol error, and then the messages
        // after it are dropped.
        if (link->closed) return;
        handle(link, m);
      }
      if (link->closed) return;
      // Messages decoded before the bad data have been handled; only then is the link failed.
      if (!ok) {
        log("Bad data from " + describe(link) + ": " + error + "; link closed");
        linkFailed(link);
        return;
      }
      // The next read starts only after handling, so each link has one read outstanding.
      read(link);
    });
  }

  std::string describe(const std::shared_ptr<Link>& link) const {
    return link->player ? "player " + idText(link->player) : "connection " + link->address;
  }

  void write(const std::shared_ptr<Link>& link, Bytes bytes) {
    // In these states the message is dropped without a word.
    if (link->closed || link->overflowed || link->writeBroken || link->draining) return;
    link->queuedBytes += bytes.size();
    link->queue.push_back(std::move(bytes));
    // The new message counts toward the limit. Example: with a 1 MiB limit and 900 KiB queued, a
    // 200 KiB message overflows the link.
    if (link->queuedBytes > config_.maxQueuedBytes) {
      // Callers may be walking the roster; drop the link from a fresh turn.
      log("Send queue to " + describe(link) + " over its limit; link dropped");
      link->overflowed = true;
      asio::post(io_, [this, link] { linkFailed(link); });
      return;
    }
    // Starts the chain only when no write is in flight; otherwise the running chain reaches this
    // message in order.
    if (!link->writing) writeNext(link);
  }

  void writeNext(const std::shared_ptr<Link>& link) {
    if (link->queue.empty() || link->closed) return;
    link->writing = true;
    // The front buffer stays in the deque until its write completes. push_back on a deque keeps
    // references to existing elements valid, so later writes do not move it.
    asio::async_write(link->socket, asio::buffer(link->queue.front()), [this, link](asio::error_code ec, std::size_t) {
      link->writing = false;
      if (link->closed) return;
      if (ec) {
        // A peer that left after its last frames may still have them unread
        // here: stop sending and let the read side drain them and report the end.
        link->writeBroken = true;
        link->queue.clear();
        link->queuedBytes = 0;
        if (link->closeWhenFlushed) closeLink(link);
        if (shutdownPromise_ && allFlushed()) finishShutdown();
        return;
      }
      // The front is popped only on success; its size leaves queuedBytes at the same moment.
      link->queuedBytes -= link->queue.front().size();
      link->queue.pop_front();
      if (link->queue.empty()) {
        // After the final queued message, a link marked to close begins its graceful close, and a
        // shutdown may then be complete.
        if (link->closeWhenFlushed) closeGracefully(link);
        if (shutdownPromise_ && allFlushed()) finishShutdown();
        return;
      }
      writeNext(link);
    });
  }

  void flushOrClose(const std::shared_ptr<Link>& link) {
    // When a write is in flight or queued, the completion in writeNext does the close later.
    if (!link->writing && link->queue.empty()) closeGracefully(link);
  }

  // Closing a socket with unread input resets the connection, and a reset
  // drops what the kernel has not sent yet: our last frames. So send the end
  // of our stream and keep reading until the peer closes.
  void closeGracefully(const std::shared_ptr<Link>& link) {
    if (link->closed || link->draining) return;
    link->draining = true;
    asio::error_code ec;
    // shutdown_send ends our stream and the read loop drains until the peer closes. If it fails,
    // the socket is closed at once.
    link->socket.shutdown(tcp::socket::shutdown_send, ec);
    if (ec) closeLink(link);
  }

  // Closes the socket without any report.
  void closeLink(const std::shared_ptr<Link>& link) {
    // Closing a second time does nothing. Removing the link from links_ takes it out of allFlushed
    // and checkTimes. The caller reports whatever the link carried.
    if (link->closed) return;
    link->closed = true;
    asio::error_code ec;
    link->socket.shutdown(tcp::socket::shutdown_both, ec);
    link->socket.close(ec);
    if (link->timer) link->timer->cancel();
    link->queue.clear();
    link->queuedBytes = 0;
    std::erase(links_, link);
  }

  // A link ended unexpectedly (error, silence, bad data): close it and report
  // what it carried.
  void linkFailed(const std::shared_ptr<Link>& link) {
    if (link->closed) return;
    // These values are taken before closeLink, which clears the link's state.
    bool wasJoined = link->joined;
    PlayerId player = link->player;
    Link::Role role = link->role;
    closeLink(link);
    if (join_ && join_->link == link) {
      // The client connects again only while the join did not time out, the host sent no bad data,
      // and joinRetryTime has not passed. Example with 10 s: a silent close at 4 s connects again;
      // at 11 s the join fails with NoResponse.
      if (!join_->timedOut && !link->decoder.failed() && now() - join_->started < joinRetryTime()) {
        log("The host closed the connection with no answer; connecting again");
        return connectJoin();
      }
      return failJoin(join_->timedOut ? NetResult::TimedOut : NetResult::NoResponse);
    }
    // A failed rejoin link is tried again until the window closes.
    if (role == Link::Role::Rejoining && rejoinLink_ == link) return rejoinFailed();
    if (ended_) return;
    if (role == Link::Role::ToHost && link == hostLink_) return hostLost();
    // A player id of 0 means the departure was already reported by removePlayer, Goodbye or
    // playerGone.
    if (role_ == Role::Host && wasJoined && player && roster_.count(player)) playerGone(player, LeftReason::Lost);
  }

  void send(const std::shared_ptr<Link>& link, LinkKind kind, const Bytes& body) { write(link, encodeLink(kind, body)); }

  void refuse(const std::shared_ptr<Link>& link, NetResult code) {
    Bytes body;
    // The body is the code as a u32; the link closes once it is flushed.
    ByteWriter(body).u32(static_cast<std::uint32_t>(code));
    send(link, LinkKind::Refuse, body);
    link->closeWhenFlushed = true;
    flushOrClose(link);
  }

  // ---- message dispatch -------------------------------------------------

  void handle(const std::shared_ptr<Link>& link, LinkMessage& m) {
    // Ping and Pong are answered on any link in any state before the role dispatch; greet depends
    // on this.
    switch (m.kind) {
      case LinkKind::Ping: {
        send(link, LinkKind::Pong, m.body);
        return;
      }
      case LinkKind::Pong: {
        ByteReader r(m.body);
        auto sent = r.u64();
        if (!r.atEnd()) return protocolError(link, "bad pong");
        auto now = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
        // An echo newer than our clock is ignored. Example: sent at 1000000 µs and received at
        // 1045500 µs gives 45 ms.
        if (sent <= now) link->rttMs = static_cast<std::uint32_t>(std::min<std::uint64_t>((now - sent) / 1000, 60000));
        return;
      }
      default:
        break;
    }
    // The join attempt is checked first, because its link has the Joining role until the Welcome.
    if (join_ && join_->link == link) return handleJoining(link, m);
    if (link->role == Link::Role::Rejoining) return handleRejoining(link, m);
    if (link->role == Link::Role::ToHost) return handleFromHost(link, m);
    if (!link->joined) return handleNewcomer(link, m);
    return handleFromClient(link, m);
  }

  void protocolError(const std::shared_ptr<Link>& link, const std::string& what) {
    log("Protocol error from " + describe(link) + ": " + what + "; link closed");
    linkFailed(link);
  }

  // Host side: a connection that has not joined yet.
  void handleNewcomer(const std::shared_ptr<Link>& link, LinkMessage& m) {
    // A former client of a migrated session may rejoin on a fresh connection, so Rejoin is taken
    // before any hello.
    if (m.kind == LinkKind::Rejoin) return handleRejoin(link, m);
    if (m.kind != LinkKind::Hello) return protocolError(link, "expected hello");
    auto hello = parseHello(m.body);
    if (!hello) return protocolError(link, "malformed hello");
    // A second hello is dropped without an answer, and the answer to the first still stands.
    if (link->helloSeen) return;  // one hello per connection
    link->helloSeen = true;
    auto t = now();
    auto it = backoff_.find(link->address);
    // With no backoff, or an expired one, admit runs in a later handler, and only if the link is
    // still open by then.
    if (it == backoff_.end() || it->second.until <= t) {
      asio::post(io_, [this, link, h = std::move(*hello)] {
        if (!link->closed) admit(link, h);
      });
      return;
    }
    link->held = std::move(*hello);
    // The answer is given at the backoff's end through checkTimes.
    setDeadline(link, it->second.until);
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(it->second.until - t);
    log("Answer to " + link->address + " held for " + std::to_string(wait.count()) + " ms");
  }

  void admit(const std::shared_ptr<Link>& link, const Hello& h) {
    auto refuseWith = [&](NetResult code, const std::string& why) {
      log("Refused " + link->address + " (" + cleanPlayerName(h.name) + "): " + why);
      refuse(link, code);
    };
    // A client, or a machine that hosts nothing, turns every hello away.
    if (role_ != Role::Host) return refuseWith(NetResult::HostRejectedConnection, "NotHost");
    // A host by migration never learnt the password, so it cannot check one.
    if (passwordUnknown_) return refuseWith(NetResult::HostRejectedConnection, "PasswordUnknownAfterMigration");
    // The order of checks matters: application and version, then the session state and room, then
    // the password. A wrong proof raises the backoff only when the join would otherwise have gone
    // through.
    if (!h.magicOk || h.linkVersion != kLinkVersion || h.appId != config_.applicationId)
      return refuseWith(NetResult::HostRejectedConnection, "InvalidApplication");
    if (!std::equal(h.connectData.begin(), h.connectData.end(), kConnectData.begin(), kConnectData.end()))
      return refuseWith(NetResult::HostRejectedConnection, "InvalidVersion");
    if (sessionStarted_) return refuseWith(NetResult::HostRejectedConnection, "SessionFull");
    // The roster includes the host. With maxPlayers 4, the host and three clients fill it.
    if (maxPlayers_ > 0 && roster_.size() >= static_cast<std::size_t>(maxPlayers_))
      return refuseWith(NetResult::SessionFull, "SessionFull");
    if (!password_.empty() && !proofMatches(password_, link->nonce, h.proof)) {
      auto& b = backoff_[link->address];
      // The delay starts at passwordBackoff and doubles per wrong proof from this address, up to
      // passwordBackoffCap. Example with 500 ms: 500, 1000, 2000 and so on.
      b.delay = b.delay.count() == 0 ? config_.passwordBackoff : std::min(b.delay * 2, config_.passwordBackoffCap);
      b.until = now() + b.delay;
      return refuseWith(NetResult::InvalidPassword, "InvalidPassword");
    }
    // A correct proof clears the address's backoff.
    backoff_.erase(link->address);
    // A different session name is only logged.
    if (h.sessionName != sessionName_)
      log("Joiner asked for session \"" + cleanPlayerName(h.sessionName) + "\"; admitted to this one");

    PlayerId id = newId();
    Member m;
    // The name was already cleaned by parseHello. The address comes from the socket, not from the
    // joiner.
    m.entry = RosterEntry{id, nextJoinSeq_++, 0, h.name, link->address, h.standbyPort};
    m.link = link;
    link->player = id;
    link->joined = true;
    roster_[id] = std::move(m);

    // The roster in the Welcome already holds the new player's entry.
    Welcome w{id, ownId_, token_, sessionStarted_, static_cast<std::uint16_t>(maxPlayers_), rosterInJoinOrder()};
    send(link, LinkKind::Welcome, encodeWelcome(w));
    // The other joined clients learn of the newcomer; its own link is left out.
    Bytes entry = encodeEntry(roster_[id].entry);
    for (auto& [pid, other] : roster_)
      if (pid != id && other.link && other.link->joined) send(other.link, LinkKind::PlayerJoined, entry);
    log("Player joined: " + roster_[id].entry.name + " Id: " + idText(id));
    emitCreated(id, roster_[id].entry.name, 0);
  }

  // Host side: a message from a joined client.
  void handleFromClient(const std::shared_ptr<Link>& link, LinkMessage& m) {
    PlayerId from = link->player;
    switch (m.kind) {
      case LinkKind::Data:
        return relay(link, from, m.body);
      case LinkKind::Goodbye:
        // The player is zeroed before the close, so the departure is reported once, as Left.
        link->player = 0;
        closeLink(link);
        if (roster_.count(from)) playerGone(from, LeftReason::Left);
        return;
      default:
        // Any other kind, a second Hello included, closes the link and reports the player Lost.
        return protocolError(link, "unexpected message");
    }
  }

  void relay(const std::shared_ptr<Link>& link, PlayerId from, const Bytes& body) {
    auto header = parseDataHeader(body);
    std::string error;
    // The frame follows the 8-byte header. The min keeps subspan in range on short bodies, which
    // the header check then refuses.
    auto frameBytes = std::span(body).subspan(std::min<std::size_t>(8, body.size()));
    auto fh = header ? checkFrameHeader(frameBytes, config_.maxPayload, &error) : std::nullopt;
    // A short body or a frame header that fails the check closes the sender's link. An unknown
    // type or a payload over its type's cap only drops the frame.
    if (!fh) return protocolError(link, header ? error : "data shorter than a frame");
    if (fh->type < kFirstMessageType || fh->type > kLastMessageType) {
      log("Unknown message type " + std::to_string(fh->type) + " from player " + idText(from) + "; dropped");
      return;
    }
    if (config_.payloadCap && fh->uncompressedLength > config_.payloadCap(fh->type)) {
      log("Frame from player " + idText(from) + " dropped: payload length above the limit of its message type");
      return;
    }
    // Only the target is taken from the header. The origin used from here on is the link's own
    // player.
    PlayerId target = header->target;
    auto& stats = roster_[from].stats;
    stats.bytesReceived += frameBytes.size();
    stats.framesReceived += 1;
    stats.add(frameBytes.size());
    // A broadcast is handed up locally and forwarded to every other joined client, the sender
    // excluded.
    if (target == 0) {
      deliver(frameBytes, from);
      for (auto& [pid, other] : roster_)
        if (pid != from && pid != ownId_ && other.link && other.link->joined) forward(other, frameBytes, 0, from);
      return;
    }
    if (target == ownId_) return deliver(frameBytes, from);
    auto it = roster_.find(target);
    // A target equal to the sender, an unknown target, or one without a link is dropped. The
    // host's own id was handled above.
    if (target == from || it == roster_.end() || !it->second.link) {
      log("Frame from player " + idText(from) + " for unknown player " + idText(target) + "; dropped");
      return;
    }
    forward(it->second, frameBytes, target, from);
  }

  void forward(Member& to, std::span<const std::uint8_t> frame, PlayerId target, PlayerId origin) {
    to.stats.bytesSent += frame.size();
    to.stats.framesSent += 1;
    to.stats.add(frame.size());
    write(to.link, dataMessage(target, origin, frame));
  }

  // Builds the same bytes as encodeLink over encodeData in one buffer. The length is 1 kind byte +
  // 8 header bytes + the frame, so the total is the frame plus 13.
  static Bytes dataMessage(PlayerId target, PlayerId origin, std::span<const std::uint8_t> frame) {
    Bytes out;
    out.reserve(frame.size() + 13);
    ByteWriter w(out);
    w.u32(static_cast<std::uint32_t>(frame.size() + 9));
    w.u8(static_cast<std::uint8_t>(LinkKind::Data));
    w.u32(target);
    w.u32(origin);
    w.bytes(frame);
    return out;
  }

  // Decodes a frame and hands it up with the sender the link vouches for.
  void deliver(std::span<const std::uint8_t> bytes, PlayerId sender) {
    std::string error;
    // A full decode with the per-type payload caps; a failure drops only this frame.
    auto frame = decodeFrame(bytes, config_.maxPayload, &error, config_.payloadCap);
    if (!frame) {
      log("Frame from player " + idText(sender) + " dropped: " + error);
      return;
    }
    if (frame->type < kFirstMessageType || frame->type > kLastMessageType) {
      log("Unknown message type " + std::to_string(frame->type) + " from player " + idText(sender) + "; dropped");
      return;
    }
    // The sender is set from the id the caller vouches for, whatever the frame itself claims.
    frame->sender = sender;
    if (!ended_) events_.frameReceived(*frame);
  }

  // Local sends.
  void route(PlayerId target, Bytes frame) {
    // Before an own id exists or after the end, frames are dropped.
    if (ended_ || ownId_ == 0) return;
    if (target == ownId_) {
      log("Frame to self not sent");
      return;
    }
    // The host forwards straight to each client's link.
    if (role_ == Role::Host) {
      if (target == 0) {
        for (auto& [pid, m] : roster_)
          if (pid != ownId_ && m.link && m.link->joined) forward(m, frame, 0, ownId_);
        return;
      }
      auto it = roster_.find(target);
      if (it == roster_.end() || !it->second.link) {
        log("Frame to unknown player " + idText(target) + " not sent");
        return;
      }
      return forward(it->second, frame, target, ownId_);
    }
    if (!hostLink_ || hostLink_->closed) {
      log("No link to the host; frame not sent");
      return;
    }
    // A client counts the frame once per intended recipient, every other player for a broadcast,
    // and then sends one DATA to the host, which sets the origin itself.
    for (auto& [pid, m] : roster_) {
      if (pid == ownId_ || (target != 0 && pid != target)) continue;
      m.stats.bytesSent += frame.size();
      m.stats.framesSent += 1;
      m.stats.add(frame.size());
    }
    write(hostLink_, dataMessage(target, ownId_, frame));
  }

  // Host side: a player is gone; tell everyone once.
  void playerGone(PlayerId id, LeftReason reason) {
    auto it = roster_.find(id);
    if (it == roster_.end()) return;
    // The link's player is zeroed, so its later close reports nothing a second time.
    if (it->second.link) it->second.link->player = 0;
    roster_.erase(it);
    Bytes body;
    ByteWriter w(body);
    w.u32(id);
    w.u8(static_cast<std::uint8_t>(reason));
    for (auto& [pid, m] : roster_)
      if (m.link && m.link->joined) send(m.link, LinkKind::PlayerLeft, body);
    log("Player left: " + idText(id));
    emitDestroyed(id);
  }

  // ---- joining (client side) ---------------------------------------------

  void startJoin(std::string name, std::string session, std::string hostName, std::uint16_t port,
                 std::string password, std::promise<NetResult> promise) {
    join_ = std::make_unique<JoinAttempt>();
    join_->name = std::move(name);
    join_->session = std::move(session);
    join_->password = std::move(password);
    join_->promise = std::move(promise);
    // An empty host name means localhost. 253 is the longest a DNS name may be.
    if (hostName.empty()) hostName = "localhost";
    if (hostName.size() > 253) return failJoin(NetResult::InvalidHostAddress);
    asio::error_code ec;
    // Resolution runs synchronously here, on the io thread.
    join_->endpoints = tcp::resolver(io_).resolve(hostName, std::to_string(port), ec);
    if (ec || join_->endpoints.empty()) return failJoin(NetResult::InvalidHostAddress);
    join_->hostName = std::move(hostName);
    // The retry time counts from the first connection, not from each new one.
    join_->started = now();
    connectJoin();
  }

  void connectJoin() {
    // Each attempt makes a fresh Link. Its deadline is the connect time, then the join time once
    // connected.
    auto link = std::make_shared<Link>(io_, Link::Role::Joining, config_.maxLinkMessage, now());
    join_->link = link;
    links_.push_back(link);
    link->address = join_->hostName;
    setDeadline(link, now() + config_.connectTimeout);
    asio::async_connect(link->socket, join_->endpoints, [this, link](asio::error_code e, const tcp::endpoint&) {
      // Completions for a closed or replaced link are ignored.
      if (link->closed || !join_ || join_->link != link) return;
      if (e) {
        closeLink(link);
        // A failed connect ends the join; only a silent close after connecting is tried again.
        return failJoin(join_->timedOut ? NetResult::TimedOut : NetResult::NoConnection);
      }
      tune(link);
      setDeadline(link, now() + config_.joinTimeout);
      log("Connected to " + link->address + "; waiting to be let in");
      greet(link);
      read(link);
    });
  }

  // Speaks at once, before the host's challenge arrives, so that a host's
  // full door does not take this connection for one that never speaks. A
  // ping: every host of this link version answers it at any point.
  void greet(const std::shared_ptr<Link>& link) { send(link, LinkKind::Ping, pingBody()); }

  void failJoin(NetResult code) {
    // Without an attempt there is nothing to fail, so a late second call does nothing.
    if (!join_) return;
    if (join_->link) closeLink(join_->link);
    log("Join failed: " + netResultName(code));
    lastResult_ = code;
    // join_ is emptied before the promise is set. The attempt is destroyed at the end of this
    // scope, which wipes the password.
    auto attempt = std::move(join_);
    attempt->promise.set_value(code);
  }

  void handleJoining(const std::shared_ptr<Link>& link, LinkMessage& m) {
    switch (m.kind) {
      case LinkKind::Challenge: {
        auto c = parseChallenge(m.body);
        if (!c) return failJoin(NetResult::NoResponse);
        Hello h;
        h.appId = config_.applicationId;
        h.connectData.assign(kConnectData.begin(), kConnectData.end());
        h.name = join_->name;
        // No proof is sent when no password was given, even if one is required; the host then
        // refuses with InvalidPassword.
        if (c->passwordRequired && !join_->password.empty()) h.proof = joinProof(join_->password, c->nonce);
        // Remembered so that, if this machine later hosts by migration, admit refuses every
        // joiner.
        passwordUnknown_ = c->passwordRequired;
        // Our listening port becomes the standby port that rejoiners reach after a migration.
        h.standbyPort = port_;
        h.sessionName = join_->session;
        send(link, LinkKind::Hello, encodeHello(h));
        return;
      }
      case LinkKind::Refuse: {
        ByteReader r(m.body);
        std::uint32_t code = r.u32();
        // A malformed code, one past the table, or Ok becomes Generic.
        if (!r.atEnd() || code >= kNetResultCount || code == 0) code = static_cast<std::uint32_t>(NetResult::Generic);
        return failJoin(static_cast<NetResult>(code));
      }
      case LinkKind::Welcome: {
        auto w = parseWelcome(m.body);
        if (!w || !std::any_of(w->roster.begin(), w->roster.end(), [&](auto& e) { return e.id == w->yourId; }) ||
            !std::any_of(w->roster.begin(), w->roster.end(), [&](auto& e) { return e.id == w->hostId; }) ||
            w->yourId == w->hostId)
          return failJoin(NetResult::NoResponse);
        // The deadline ends here; from now on the idle timeout guards the link.
        clearDeadline(link);
        link->role = Link::Role::ToHost;
        link->joined = true;
        link->player = w->hostId;
        hostLink_ = link;
        role_ = Role::Client;
        ownId_ = w->yourId;
        hostId_ = w->hostId;
        token_ = w->token;
        sessionStarted_ = w->sessionStarted;
        maxPlayers_ = w->maxPlayers;
        sessionName_ = join_->session;
        // The whole roster is stored before any playerCreated is reported. usedIds_ and
        // nextJoinSeq_ learn every entry, so ids and join order stay distinct if this machine
        // hosts later.
        for (auto& e : w->roster) {
          usedIds_.insert(e.id);
          nextJoinSeq_ = std::max(nextJoinSeq_, e.joinSeq + 1);
          roster_[e.id].entry = e;
        }
        for (auto& e : w->roster) {
          std::uint32_t flags = (e.id == w->hostId ? std::uint32_t{kHost} : 0u) | (e.id == w->yourId ? std::uint32_t{kLocal} : 0u);
          emitCreated(e.id, e.name, flags);
        }
        log("Joined session; own id " + idText(ownId_) + ", host " + idText(hostId_));
        lastResult_ = NetResult::Ok;
        auto attempt = std::move(join_);
        attempt->promise.set_value(NetResult::Ok);
        return;
      }
      default:
        log("Unexpected message while joining");
        return failJoin(NetResult::NoResponse);
    }
  }

  // Client side: a message from the host.
  void handleFromHost(const std::shared_ptr<Link>& link, LinkMessage& m) {
    switch (m.kind) {
      case LinkKind::Data: {
        auto header = parseDataHeader(m.body);
        if (!header) return log("Data from the host shorter than a frame; dropped");
        PlayerId origin = header->origin;
        // The origin must be another known player, and the target must be everyone or us.
        if (origin == ownId_ || !roster_.count(origin) || (header->target != 0 && header->target != ownId_))
          return log("Frame from unknown player " + idText(origin) + "; dropped");
        // parseDataHeader guarantees at least 8 bytes, so the subspan is in range.
        auto bytes = std::span(m.body).subspan(8);
        auto& stats = roster_[origin].stats;
        stats.bytesReceived += bytes.size();
        stats.framesReceived += 1;
        stats.add(bytes.size());
        return deliver(bytes, origin);
      }
      case LinkKind::PlayerJoined: {
        auto e = parseEntry(m.body);
        // An entry for ourselves or for a known id is ignored rather than replacing the one held.
        if (!e || e->id == ownId_ || roster_.count(e->id)) return log("Bad player report from the host; ignored");
        usedIds_.insert(e->id);
        nextJoinSeq_ = std::max(nextJoinSeq_, e->joinSeq + 1);
        // Only the host carries a flag, and it joined earlier.
        e->flags = 0;
        roster_[e->id].entry = *e;
        return emitCreated(e->id, e->name, 0);
      }
      case LinkKind::PlayerLeft: {
        ByteReader r(m.body);
        PlayerId id = r.u32();
        // The reason byte is read only to check the body's length.
        r.u8();
        // Departures of ourselves or of the host are not taken from this message.
        if (!r.atEnd() || id == ownId_ || id == hostId_ || !roster_.count(id)) return;
        roster_.erase(id);
        return emitDestroyed(id);
      }
      case LinkKind::SessionState: {
        // A body of any other size leaves the state unchanged.
        if (m.body.size() == 1) sessionStarted_ = m.body[0] != 0;
        return;
      }
      case LinkKind::Removed: {
        log("Removed from the session by the host");
        lastResult_ = NetResult::HostTerminatedSession;
        return terminate();
      }
      case LinkKind::Goodbye: {
        // A host's Goodbye starts a migration, just as a lost link does.
        closeLink(link);
        return hostLost();
      }
      default:
        // Unlike the host side, a client ignores unexpected kinds and keeps the link.
        log("Unexpected message from the host; ignored");
        return;
    }
  }

  void terminate() {
    if (ended_) return;
    log("Session terminated");
    // A more specific result set earlier is kept.
    if (lastResult_ == NetResult::Ok) lastResult_ = NetResult::HostTerminatedSession;
    // The event goes out before ended_ is set; the events sent after that are suppressed.
    events_.sessionTerminated();
    ended_ = true;
    closeEverything();
  }

  // ---- host migration ---------------------------------------------------

  void hostLost() {
    if (ended_) return;
    PlayerId oldHost = hostId_;
    hostLink_.reset();
    // The window opens before the report: an owner may move its clock on it.
    rejoinDeadline_ = now() + config_.rejoinWindow;
    // rejoinDeadline_ was set just above.
    log("Lost the host " + idText(oldHost));
    if (!config_.hostMigration) return terminate();
    // Every client picks the same successor from the same roster: the lowest joinSeq apart from
    // the old host, ourselves included. Example: host 0, A 1, B 2 makes A host, and B rejoins A.
    const RosterEntry* next = nullptr;
    for (auto& [id, m] : roster_)
      if (id != oldHost && (!next || m.entry.joinSeq < next->joinSeq)) next = &m.entry;
    if (!next) return terminate();
    migratingFrom_ = oldHost;
    if (next->id == ownId_) return becomeHost(oldHost);
    rejoinTarget_ = *next;
    tryRejoin();
  }

  void becomeHost(PlayerId oldHost) {
    // The password stays empty here, and passwordUnknown_ keeps admit refusing joiners.
    role_ = Role::Host;
    hostId_ = ownId_.load();
    roster_.erase(oldHost);
    // Every member but ourselves must rejoin before the window ends.
    for (auto& [id, m] : roster_) m.rejoined = id == ownId_;
    log("Taking over as host");
    emitDestroyed(oldHost);
    if (!ended_) events_.hostMigrated(ownId_);
    // Those who have not rejoined by the window's end are gone (checkTimes).
    rejoinTimer_.expires_after(rejoinDeadline_ - now());
    // At the window's end checkTimes reports those who have not rejoined as Lost.
    rejoinTimer_.async_wait([this](asio::error_code ec) {
      if (!ec) checkTimes();
    });
  }

  // New host side: a former client asks back in.
  void handleRejoin(const std::shared_ptr<Link>& link, LinkMessage& m) {
    // The link stays a newcomer until the checks pass.
    auto j = parseRejoin(m.body);
    if (!j) return protocolError(link, "malformed rejoin");
    auto it = roster_.find(j->id);
    bool valid = role_ == Role::Host && migratingFrom_ != 0 && j->newHostId == ownId_ && j->token == token_ &&
                 it != roster_.end() && j->id != ownId_ && !it->second.rejoined;
    if (!valid) {
      // Any failed condition is answered with NotHost: wrong host, wrong token, an unknown id, an
      // id already rejoined, or no migration under way.
      refuse(link, NetResult::NotHost);
      return;
    }
    it->second.rejoined = true;
    it->second.link = link;
    link->player = j->id;
    link->joined = true;
    // RejoinOk carries a Welcome body with the current roster.
    Welcome w{j->id, ownId_, token_, sessionStarted_, static_cast<std::uint16_t>(maxPlayers_), rosterInJoinOrder()};
    send(link, LinkKind::RejoinOk, encodeWelcome(w));
    log("Player " + idText(j->id) + " rejoined");
  }

  void tryRejoin() {
    if (ended_) return;
    auto link = std::make_shared<Link>(io_, Link::Role::Rejoining, config_.maxLinkMessage, now());
    rejoinLink_ = link;
    links_.push_back(link);
    link->address = rejoinTarget_.address;
    asio::error_code ec;
    // The address must be literal IP text, as onAccepted stored it. Text that does not parse
    // counts as a failed attempt and is retried.
    auto address = asio::ip::make_address(rejoinTarget_.address, ec);
    if (ec) return rejoinFailed();
    // The deadline is not moved on connecting, so the whole exchange up to RejoinOk must fit in
    // the connect time.
    setDeadline(link, now() + config_.connectTimeout);
    link->socket.async_connect(tcp::endpoint(address, rejoinTarget_.standbyPort), [this, link](asio::error_code e) {
      if (link->closed) return;
      if (e) return linkFailed(link);
      tune(link);
      greet(link);
      read(link);
    });
  }

  void rejoinFailed() {
    rejoinLink_.reset();
    if (ended_) return;
    // The client gives up when a retry would not start before the window ends. Example: 800 ms
    // left with a rejoinRetry of 1 s ends the session.
    if (now() + config_.rejoinRetry >= rejoinDeadline_) {
      log("Could not reach the new host");
      lastResult_ = NetResult::HostTerminatedSession;
      return terminate();
    }
    rejoinTimer_.expires_after(config_.rejoinRetry);
    rejoinTimer_.async_wait([this](asio::error_code ec) {
      if (!ec) tryRejoin();
    });
  }

  void handleRejoining(const std::shared_ptr<Link>& link, LinkMessage& m) {
    switch (m.kind) {
      case LinkKind::Challenge:
        // The nonce is not used here; the token proves membership.
        send(link, LinkKind::Rejoin, encodeRejoin(Rejoin{ownId_, rejoinTarget_.id, token_}));
        return;
      case LinkKind::RejoinOk: {
        auto w = parseWelcome(m.body);
        // The answer must name us and the host we chose. Anything else fails the link, and it is
        // tried again.
        if (!w || w->yourId != ownId_ || w->hostId != rejoinTarget_.id) return linkFailed(link);
        clearDeadline(link);
        link->role = Link::Role::ToHost;
        link->joined = true;
        link->player = w->hostId;
        rejoinLink_.reset();
        hostLink_ = link;
        hostId_ = w->hostId;
        // The session counts as started if either side says so.
        sessionStarted_ = w->sessionStarted || sessionStarted_;
        PlayerId oldHost = migratingFrom_;
        migratingFrom_ = 0;
        // The old host leaves the roster only now; until then hostLost had kept it.
        roster_.erase(oldHost);
        log("Rejoined; new host " + idText(hostId_));
        emitDestroyed(oldHost);
        if (!ended_) events_.hostMigrated(hostId_);
        return;
      }
      case LinkKind::Refuse:
        return linkFailed(link);
      default:
        return linkFailed(link);
    }
  }

  // ---- shutdown ---------------------------------------------------------

  void shutdown(std::promise<void> flushed) {
    // ended_ keeps events from going out. A join under way fails with Aborted, so the caller
    // waiting in join() is released.
    ended_ = true;
    tick_.cancel();
    rejoinTimer_.cancel();
    if (join_) failJoin(NetResult::Aborted);
    asio::error_code ec;
    acceptor_.close(ec);
    Bytes bye{static_cast<std::uint8_t>(LeftReason::Left)};
    for (auto& link : std::vector(links_)) {
      // Links that never joined are closed at once. Joined ones get a Goodbye, with the Left
      // reason as its body, and close gracefully once it is flushed.
      if (!link->joined) {
        closeLink(link);
        continue;
      }
      send(link, LinkKind::Goodbye, bye);
      link->closeWhenFlushed = true;
    }
    shutdownPromise_.emplace(std::move(flushed));
    // With nothing left open the promise is set at once. Otherwise the last write or drain
    // completion sets it.
    if (allFlushed()) finishShutdown();
  }

  bool allFlushed() const {
    // Closed links have left links_, so only links still open are waited for.
    return std::all_of(links_.begin(), links_.end(), [](const auto& l) { return l->queue.empty() && !l->draining; });
  }

  void finishShutdown() {
    // The promise is taken out before it is set, so later checks find no shutdown pending.
    auto p = std::move(*shutdownPromise_);
    shutdownPromise_.reset();
    p.set_value();
  }

  void closeEverything() {
    asio::error_code ec;
    acceptor_.close(ec);
    tick_.cancel();
    rejoinTimer_.cancel();
    for (auto& link : std::vector(links_)) closeLink(link);
    hostLink_.reset();
    rejoinLink_.reset();
    // Roster entries stay, but they lose their links.
    for (auto& [id, m] : roster_) m.link.reset();
  }

  // Per address. until is the time before which answers to that address are held, and delay is the
  // last step, doubled on each refusal.
  struct Backoff {
    std::chrono::milliseconds delay{0};
    Clock::time_point until;
  };

  SessionEvents& events_;
  TransportConfig config_;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  asio::steady_timer tick_;
  asio::steady_timer rejoinTimer_;
  // Optional so the destructor can let run() return.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::thread thread_;

  Role role_ = Role::None;
  // Once true it stays true. It stops event reports, routing and migration.
  bool ended_ = false;
  // Every open link. closeLink removes a link from here, and no other code does.
  std::vector<std::shared_ptr<Link>> links_;
  // Includes our own entry. On the host, each client's entry carries its link.
  std::map<PlayerId, Member> roster_;
  std::set<PlayerId> usedIds_;
  std::shared_ptr<Link> hostLink_;
  std::unique_ptr<JoinAttempt> join_;
  std::string sessionName_;
  std::string password_;
  int maxPlayers_ = 0;
  bool passwordUnknown_ = false;  // joined a session with a password
  Token token_{};
  // The next joinSeq to hand out. A client keeps it above every entry seen, in case it hosts
  // later.
  std::uint32_t nextJoinSeq_ = 0;
  std::map<std::string, Backoff> backoff_;
  // Non-zero from the loss of a host until the new host's rejoin window closes, or until our
  // rejoin succeeds.
  PlayerId migratingFrom_ = 0;
  Clock::time_point rejoinDeadline_;
  // The successor's entry; its address and standbyPort are where the rejoin goes.
  RosterEntry rejoinTarget_;
  std::shared_ptr<Link> rejoinLink_;
  std::optional<std::promise<void>> shutdownPromise_;
};

PeerSession::PeerSession(SessionEvents& events, TransportConfig config)
    : impl_(std::make_unique<Impl>(events, std::move(config))) {}
PeerSession::~PeerSession() = default;

NetResult PeerSession::open(std::uint16_t port) { return impl_->open(port); }
NetResult PeerSession::host(std::string_view playerName, std::string_view sessionName, int maxPlayers,
                            std::string_view password) {
  return impl_->host(std::string(playerName), std::string(sessionName), maxPlayers, std::string(password));
}
NetResult PeerSession::join(std::string_view playerName, std::string_view sessionName, std::string_view hostName,
                            std::uint16_t port, std::string_view password) {
  return impl_->join(std::string(playerName), std::string(sessionName), std::string(hostName), port,
                     std::string(password));
}
void PeerSession::send(PlayerId target, Bytes frame) { impl_->send(target, std::move(frame)); }
NetResult PeerSession::removePlayer(PlayerId id) { return impl_->removePlayer(id); }
// The flag is stored at once on the caller's thread, so sessionStarted() reflects it before the
// posted broadcast runs.
void PeerSession::setSessionStarted(bool started) {
  impl_->sessionStarted_ = started;
  impl_->setSessionStarted(started);
}
ConnectionInfo PeerSession::connectionInfo(PlayerId id, NetResult& result) { return impl_->connectionInfo(id, result); }
void PeerSession::abort() { impl_->abort(); }
void PeerSession::checkTimes() { impl_->checkTimesNow(); }
// The getters read atomics directly, with no hop to the network thread.
PlayerId PeerSession::ownId() const { return impl_->ownId_; }
PlayerId PeerSession::hostId() const { return impl_->hostId_; }
std::uint16_t PeerSession::port() const { return impl_->port_; }
bool PeerSession::sessionStarted() const { return impl_->sessionStarted_; }
bool PeerSession::hasRemotePlayers() const { return impl_->remotePlayers_ > 0; }
NetResult PeerSession::lastResult() const { return impl_->lastResult_; }

}  // namespace net
