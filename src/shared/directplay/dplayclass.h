// The game's network session object: hosts or joins one session, keeps the
// list of players the transport reports, turns each outgoing game message
// into a frame, unpacks incoming ones, reports session events through five
// callbacks, and writes a debug log. One instance per network game, owned by
// the game's network object.
//
// Callbacks run on the transport's network thread, one at a time (and the
// frame callback also on the sender's thread for loopback); the owner must
// not touch user-interface objects there, only queue copies. Set them before
// initialize.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dplay/frame.h"
#include "platform/dplay/net_result.h"
#include "platform/dplay/peer_session.h"
#include "shared/directplay/dplay_log.h"

using DPNID = std::uint32_t;
inline constexpr std::uint32_t DPNPLAYER_LOCAL = net::kLocal;
inline constexpr std::uint32_t DPNPLAYER_HOST = net::kHost;

// One entry of the player list; entry 0 is {0, "Everyone"}.
struct DP_PLAYER_TYPE {
  DPNID dpnid = 0;
  std::string name;  // at most 32 bytes
  std::uint32_t flags = 0;
};

class TDirectPlayInterface {
 public:
  // The application id setting comes from KZT_NET_APPLICATION_ID when set.
  explicit TDirectPlayInterface(net::TransportConfig config = defaultConfig(),
                                std::string logFolder = TDplayLog::defaultFolder());
  // Closes the session (the others see this machine leave, or migrate when
  // it was the host); no callback runs after this returns.
  ~TDirectPlayInterface();
  TDirectPlayInterface(const TDirectPlayInterface&) = delete;
  TDirectPlayInterface& operator=(const TDirectPlayInterface&) = delete;

  // The result is the player's context: false means none, and frames from
  // that player are then dropped.
  std::function<bool(DPNID, const std::string& name, std::uint32_t flags)> playerCreatedCallback;
  std::function<void(DPNID)> playerDestroyedCallback;
  std::function<void()> sessionTerminatedCallback;
  std::function<void(DPNID)> hostMigratedCallback;
  // The frame is valid during the call only.
  std::function<void(const net::Frame&)> frameReceivedCallback;

  // Already initialised: true at once. Port 0 lets the system choose.
  bool initialize(std::uint16_t port);
  bool hostSession(std::string_view playerName, std::string_view gameName, int maxPlayers, std::string_view password);
  // Blocks until joined or refused (bounded).
  bool connectSession(std::string_view playerName, std::string_view gameName, std::uint16_t port,
                      std::string_view hostName, std::string_view password);
  bool destroyPeer(DPNID id);
  // With no other player and no loopback nothing is sent; false only for a
  // payload larger than any peer accepts.
  bool sendMessage(DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload, bool loopback,
                   int levelChoice = 1);
  bool sendMessageToAll(std::uint32_t type, std::span<const std::uint8_t> payload, bool loopback,
                        int levelChoice = 1);
  // All zero (and the last result set) for the local player or an unknown one.
  net::ConnectionInfo getConnectionInfo(DPNID id);
  // A copy: the entry may leave the list at any time.
  std::optional<DP_PLAYER_TYPE> findPlayerEntry(DPNID id) const;
  std::vector<DP_PLAYER_TYPE> players() const;
  std::string getLastErrorText() const;
  bool isHost() const;
  void logText(const std::string& text);
  void logFrame(const net::Frame& frame);

  bool initialized() const { return initialized_; }
  DPNID ownId() const { return session_ ? session_->ownId() : 0; }
  DPNID hostId() const { return session_ ? session_->hostId() : 0; }
  std::string gameName() const;
  std::uint16_t port() const { return port_; }
  net::NetResult lastResult() const { return lastResult_; }
  void setSessionStarted(bool started);
  bool sessionStarted() const { return session_ && session_->sessionStarted(); }
  const TDplayLog& log() const { return log_; }

  static net::TransportConfig defaultConfig();

 private:
  class Events;
  void deliverFrame(const net::Frame& frame);
  void onPlayerCreated(DPNID id, const std::string& name, std::uint32_t flags);
  void onPlayerDestroyed(DPNID id);
  void onFrameReceived(const net::Frame& frame);
  std::string entryName(DPNID id) const;

  net::TransportConfig config_;
  TDplayLog log_;
  std::atomic<bool> initialized_{false};
  std::atomic<std::uint16_t> port_{0};
  std::atomic<net::NetResult> lastResult_{net::NetResult::Ok};
  mutable std::mutex mutex_;  // players, contexts and texts
  std::vector<DP_PLAYER_TYPE> players_;
  std::set<DPNID> withContext_;
  std::string gameName_, playerName_, hostName_;
  bool hasPassword_ = false;
  std::unique_ptr<Events> events_;
  std::unique_ptr<net::PeerSession> session_;
};

// The one way a player id becomes the game's id text ("%lu" of the 32 bits).
std::string unsignedToText(std::uint32_t value);
// "DP_USERMSG_CHAT" and so on for 1035 to 1061; any other number in decimal.
std::string messageTypeName(std::uint32_t type);
std::string directPlayErrorText(net::NetResult result);
// 32 hex digits, with or without braces and dashes.
std::optional<net::AppId> applicationIdFromText(std::string_view text);
