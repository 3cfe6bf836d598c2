// One machine's side of a network session over TCP: hosting, joining with
// the version and password checks, the roster with 32-bit player ids that
// are the same on every machine and never reused, ordered guaranteed
// delivery of game frames, departures, liveness and host migration.
//
// Topology: every client keeps one link, to the host; the host relays frames
// between clients in the order it reads them and stamps the sender, so per
// sender and receiver frames arrive in the order they were queued. Each
// machine also listens on a standby port so that, when the host goes, the
// oldest remaining player can take over and the others rejoin it.
//
// All socket work and every event run on one network thread owned by the
// session; events come one at a time, never after the destructor returns.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dplay/frame.h"
#include "platform/dplay/link_codec.h"
#include "platform/dplay/net_result.h"

namespace net {

enum PlayerFlags : std::uint32_t { kLocal = 2, kHost = 4 };

// The game's fixed application identifier, checked on joining; a setting
// (TransportConfig::applicationId) with this value as its default.
inline constexpr AppId kDefaultApplicationId = {0x5B, 0xFD, 0xB0, 0x60, 0x06, 0xA4, 0x11, 0xD0,
                                                0x9C, 0x4F, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E};

struct TransportConfig {
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds joinTimeout{10000};  // challenge to welcome
  std::chrono::milliseconds helloTimeout{3000};  // host side: a newcomer must say hello
  std::chrono::milliseconds pingInterval{1000};
  std::chrono::milliseconds idleTimeout{15000};  // no bytes at all for this long: link lost
  std::chrono::milliseconds rejoinWindow{10000};
  std::chrono::milliseconds rejoinRetry{200};
  std::chrono::milliseconds closeFlush{1000};
  std::chrono::milliseconds passwordBackoff{1000};  // doubles per refused password, per address
  std::chrono::milliseconds passwordBackoffCap{30000};
  std::size_t maxLinkMessage = kMaxLinkMessage;
  std::size_t maxPayload = kMaxPayload;
  // Per message type, below maxPayload; empty: maxPayload for every type.
  PayloadCap payloadCap;
  std::size_t maxQueuedBytes = 256u << 20;  // per link; beyond it the link is dropped
  // Connections not yet past the handshake; when they are all taken, a
  // newcomer closes the oldest that has not said a word (of the address
  // that holds the most), or the oldest of all when every one has spoken.
  std::size_t maxPendingLinks = 16;
  std::size_t maxPendingLinksPerAddress = 4;  // of those, from one address; more are refused
  bool hostMigration = true;
  AppId applicationId = kDefaultApplicationId;
  // Draws candidate player ids; empty means secure random. The session still
  // refuses 0 and every id it has seen.
  std::function<PlayerId()> idGenerator;
  // The clock of every time-out, back-off and rejoin window above; empty
  // means the steady clock. A clock the owner moves acts at the session's
  // next tick, or at once through PeerSession::checkTimes.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

// What the session reports; every call comes on the network thread.
class SessionEvents {
 public:
  virtual ~SessionEvents() = default;
  virtual void playerCreated(PlayerId id, const std::string& name, std::uint32_t flags) = 0;
  virtual void playerDestroyed(PlayerId id) = 0;
  virtual void sessionTerminated() = 0;
  virtual void hostMigrated(PlayerId newHost) = 0;
  // The frame is valid for the call only; its sender is the real sender.
  virtual void frameReceived(const Frame& frame) = 0;
  virtual void log(const std::string& line) = 0;
};

// The 22 counters of a connection, in the platform's order.
struct ConnectionInfo {
  enum Counter {
    RoundTripLatencyMS,
    ThroughputBPS,
    PeakThroughputBPS,
    BytesSentGuaranteed,
    PacketsSentGuaranteed,
    BytesSentNonGuaranteed,
    PacketsSentNonGuaranteed,
    BytesRetried,
    PacketsRetried,
    BytesDropped,
    PacketsDropped,
    MessagesTransmittedHighPriority,
    MessagesTimedOutHighPriority,
    MessagesTransmittedNormalPriority,
    MessagesTimedOutNormalPriority,
    MessagesTransmittedLowPriority,
    MessagesTimedOutLowPriority,
    BytesReceivedGuaranteed,
    PacketsReceivedGuaranteed,
    BytesReceivedNonGuaranteed,
    PacketsReceivedNonGuaranteed,
    MessagesReceived,
    kCount
  };
  std::array<std::uint32_t, kCount> counters{};
};

class PeerSession {
 public:
  explicit PeerSession(SessionEvents& events, TransportConfig config = {});
  // Says goodbye on every link (a host leaving makes the others migrate),
  // flushes for a bounded time, stops the network thread.
  ~PeerSession();
  PeerSession(const PeerSession&) = delete;
  PeerSession& operator=(const PeerSession&) = delete;

  // Binds the listener (port 0: the system chooses): the session port of a
  // host, the standby port of a client. A port in use gives Addressing.
  NetResult open(std::uint16_t port);
  // Reports the local player (LOCAL|HOST) before returning.
  NetResult host(std::string_view playerName, std::string_view sessionName, int maxPlayers,
                 std::string_view password);
  // Blocks until joined or refused, within the configured timeouts; a
  // connection the host closes with no answer (a full door) is made again
  // for the join time, and no less than three hello times. On success
  // every player, this one last with LOCAL, has been reported.
  NetResult join(std::string_view playerName, std::string_view sessionName, std::string_view hostName,
                 std::uint16_t port, std::string_view password);
  // Queues an encoded frame for the target (0 = every other player). Never
  // blocks; frames to one receiver keep their order.
  void send(PlayerId target, Bytes frame);
  // Host only: removes a player from the session.
  NetResult removePlayer(PlayerId id);
  // Set by the host when the game is sent: newcomers are refused from then
  // on, on every machine that may become host.
  void setSessionStarted(bool started);
  ConnectionInfo connectionInfo(PlayerId id, NetResult& result);
  // Closes every socket at once with no goodbye, as a crash would.
  void abort();
  // Acts now on every time-out, held answer and rejoin window whose time has
  // come on the configured clock, rather than at the next tick.
  void checkTimes();

  PlayerId ownId() const;
  PlayerId hostId() const;
  std::uint16_t port() const;
  bool sessionStarted() const;
  bool hasRemotePlayers() const;
  NetResult lastResult() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace net
