/*
 * Sits between the game and the peer transport, one PeerSession per instance. initialize() opens
 * the session, then hostSession() or connectSession() enters a game. Transport events come back
 * through the private Events class into on... handlers. These update the player list and the set
 * of players with a context under mutex_, log, and then call the owner's callbacks outside that
 * lock. Outgoing messages become frames that are logged, optionally delivered back locally, and
 * encoded for peers. Incoming frames pass only from senders that have a context. lastResult_
 * records the outcome of the latest failing or checked call for getLastErrorText().
 */
#include "shared/directplay/dplayclass.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/dplay/link_codec.h"

// Forwards each transport event to the owner. Session termination and host migration only log and
// call the matching callback, so they change no list.
class TDirectPlayInterface::Events : public net::SessionEvents {
 public:
  explicit Events(TDirectPlayInterface& owner) : owner_(owner) {}
  void playerCreated(net::PlayerId id, const std::string& name, std::uint32_t flags) override {
    owner_.onPlayerCreated(id, name, flags);
  }
  void playerDestroyed(net::PlayerId id) override { owner_.onPlayerDestroyed(id); }
  void sessionTerminated() override {
    owner_.logText("Session terminated");
    if (owner_.sessionTerminatedCallback) owner_.sessionTerminatedCallback();
  }
  void hostMigrated(net::PlayerId id) override {
    owner_.logText("Host migrated to Id: " + unsignedToText(id));
    if (owner_.hostMigratedCallback) owner_.hostMigratedCallback(id);
  }
  void frameReceived(const net::Frame& frame) override { owner_.onFrameReceived(frame); }
  void log(const std::string& line) override { owner_.logText(line); }

 private:
  TDirectPlayInterface& owner_;
};

std::string unsignedToText(std::uint32_t value) { return std::to_string(value); }

std::string messageTypeName(std::uint32_t type) {
  static const std::array<const char*, 27> kNames = {
      "DP_USERMSG_CHAT",
      "DP_USERMSG_CHAT_GROUP",
      "DP_USERMSG_STARTGAME",
      "DP_USERMSG_REQUESTCANDIDATES",
      "DP_USERMSG_CANDIDATESCHANGED",
      "DP_USERMSG_SELECTCANDIDATE",
      "DP_USERMSG_PLAYERINFOCHANGED",
      "DP_USERMSG_STARTTURN",
      "DP_USERMSG_ENDTURN",
      "DP_USERMSG_PLAYERSINFOREQUEST",
      "DP_USERMSG_ERRORMSG",
      "DP_USERMSG_PREPARESTART",
      "DP_USERMSG_GRAPHIC",
      "DP_USERMSG_FILE",
      "DP_USERMSG_STATUSMSG",
      "DP_USERMSG_SCENARIOGRAPHICSLOCATION",
      "DP_USERMSG_REQUESTSCENARIOGRAPHICS",
      "DP_USERMSG_SCENARIOGRAPHICSCOMPLETE",
      "DP_USERMSG_RESENDPACKETS",
      "DP_USERMSG_MAKEOFFER",
      "DP_USERMSG_ACCEPTOFFER",
      "DP_USERMSG_REJECTOFFER",
      "DP_USERMSG_PLAYERCREATED",
      "DP_USERMSG_PLAYERDELETED",
      "DP_USERMSG_TERMINATESESSION",
      "DP_USERMSG_MIGRATEHOST",
      "DP_USERMSG_VERSIONNUMBER",
  };
  // Ids 1035 to 1061 are the 27 names in order, so 1035 gives "DP_USERMSG_CHAT" and 1043 gives
  // "DP_USERMSG_ENDTURN".
  if (type >= 1035 && type <= 1061) return kNames[type - 1035];
  return std::to_string(type);
}

std::string directPlayErrorText(net::NetResult result) { return net::netErrorText(result); }

std::optional<net::AppId> applicationIdFromText(std::string_view text) {
  net::AppId id{};
  std::size_t digits = 0;
  for (char c : text) {
    // Braces and dashes are skipped wherever they stand, so their position is not checked.
    if (c == '{' || c == '}' || c == '-') continue;
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0 || digits >= 32) return std::nullopt;
    // Two hex digits fill one byte, high digit first: "0A" makes byte 0 equal 0x0A. A 33rd digit
    // or any other character refuses the whole text.
    id[digits / 2] = static_cast<std::uint8_t>(id[digits / 2] << 4 | v);
    ++digits;
  }
  if (digits != 32) return std::nullopt;
  return id;
}

net::TransportConfig TDirectPlayInterface::defaultConfig() {
  net::TransportConfig config;
  if (const char* text = std::getenv("KZT_NET_APPLICATION_ID"))
    if (auto id = applicationIdFromText(text)) config.applicationId = *id;
  return config;
}

TDirectPlayInterface::TDirectPlayInterface(net::TransportConfig config, std::string logFolder)
    : config_(std::move(config)), log_(std::move(logFolder)), events_(std::make_unique<Events>(*this)) {
  // Entry 0 stands for everyone, with id 0, the target sendMessageToAll uses. onPlayerDestroyed
  // never removes it.
  players_.push_back({0, "Everyone", 0});
}

TDirectPlayInterface::~TDirectPlayInterface() {
  // The session goes first: its thread is joined, so no callback outlives us.
  session_.reset();
}

std::string TDirectPlayInterface::gameName() const {
  std::lock_guard lock(mutex_);
  return gameName_;
}

bool TDirectPlayInterface::initialize(std::uint16_t port) {
  if (initialized_) return true;
  lastResult_ = net::NetResult::Ok;
  port_ = port;
  // A failed open drops the new session and leaves initialized_ false, so initialize can be tried
  // again.
  auto session = std::make_unique<net::PeerSession>(*events_, config_);
  net::NetResult r = session->open(port);
  lastResult_ = r;
  if (r != net::NetResult::Ok) return false;
  // Replaces the requested port with the one actually bound, which matters when 0 asked the system
  // to choose.
  port_ = session->port();
  session_ = std::move(session);
  initialized_ = true;
  return true;
}

bool TDirectPlayInterface::hostSession(std::string_view playerName, std::string_view gameName, int maxPlayers,
                                       std::string_view password) {
  if (!initialized_) {
    lastResult_ = net::NetResult::Uninitialized;
    return false;
  }
  {
    // The texts are stored under mutex_, as gameName() reads them from other threads.
    std::lock_guard lock(mutex_);
    gameName_ = gameName;
    playerName_ = net::cleanPlayerName(playerName);
    hasPassword_ = !password.empty();
  }
  logText("Hosting game: " + std::string(gameName) + (password.empty() ? "" : " (password required)"));
  net::NetResult r = session_->host(playerName, gameName, maxPlayers, password);
  lastResult_ = r;
  if (r != net::NetResult::Ok) return false;
  // Hosting can bind a port, so port_ is read again from the session.
  port_ = session_->port();
  return true;
}

bool TDirectPlayInterface::connectSession(std::string_view playerName, std::string_view gameName, std::uint16_t port,
                                          std::string_view hostName, std::string_view password) {
  if (!initialized_) {
    lastResult_ = net::NetResult::Uninitialized;
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    gameName_ = gameName;
    playerName_ = net::cleanPlayerName(playerName);
    hostName_ = hostName;
  }
  logText("Connecting to " + std::string(hostName) + ":" + std::to_string(port));
  net::NetResult r = session_->join(playerName, gameName, hostName, port, password);
  lastResult_ = r;
  if (r != net::NetResult::Ok) {
    logText("Connect failed: " + directPlayErrorText(r));
    return false;
  }
  return true;
}

// Tests session_ rather than initialized_; both are set together in initialize.
bool TDirectPlayInterface::destroyPeer(DPNID id) {
  if (!session_) {
    lastResult_ = net::NetResult::Uninitialized;
    return false;
  }
  net::NetResult r = session_->removePlayer(id);
  lastResult_ = r;
  return r == net::NetResult::Ok;
}

bool TDirectPlayInterface::sendMessage(DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload,
                                       bool loopback, int levelChoice) {
  // Remote is decided once, so a peer that joins during the call does not receive this frame.
  bool remote = session_ && session_->hasRemotePlayers();
  // Returns true without touching lastResult_: with nobody to receive the frame, that is not a
  // failure.
  if (!remote && !loopback) return true;
  if (payload.size() > net::kMaxPayload) {
    // No peer would accept it; say so rather than report a send.
    lastResult_ = net::NetResult::DataTooLarge;
    logText("Message too large to send: " + std::to_string(payload.size()) + " bytes");
    return false;
  }
  net::Frame frame;
  frame.type = type;
  frame.target = target;
  frame.sender = ownId();
  frame.payload.assign(payload.begin(), payload.end());
  net::Bytes wire;
  if (remote) {
    wire = net::encodeFrame(frame, levelChoice);
    // For a remote send storedLength is the encoded length less the frame overhead, and for
    // loopback the raw payload length. The log line shows both next to OriginalLen.
    frame.storedLength = static_cast<std::uint32_t>(wire.size() - net::kFrameOverhead);
  } else {
    frame.storedLength = static_cast<std::uint32_t>(frame.payload.size());
  }
  logText("Creating Message For Send");
  logFrame(frame);
  // Loopback delivery runs on the caller's thread and before the peers are sent the frame.
  if (loopback) deliverFrame(frame);
  // The encoded bytes are moved into the session and are not used here afterwards.
  if (remote) session_->send(target, std::move(wire));
  return true;
}

bool TDirectPlayInterface::sendMessageToAll(std::uint32_t type, std::span<const std::uint8_t> payload, bool loopback,
                                            int levelChoice) {
  return sendMessage(0, type, payload, loopback, levelChoice);
}

net::ConnectionInfo TDirectPlayInterface::getConnectionInfo(DPNID id) {
  if (!session_) {
    lastResult_ = net::NetResult::Uninitialized;
    return {};
  }
  net::NetResult r = net::NetResult::Ok;
  auto info = session_->connectionInfo(id, r);
  // Only a failure overwrites lastResult_; a success leaves the previous result.
  if (r != net::NetResult::Ok) lastResult_ = r;
  return info;
}

std::optional<DP_PLAYER_TYPE> TDirectPlayInterface::findPlayerEntry(DPNID id) const {
  std::lock_guard lock(mutex_);
  for (const auto& p : players_)
    if (p.dpnid == id) return p;
  return std::nullopt;
}

std::vector<DP_PLAYER_TYPE> TDirectPlayInterface::players() const {
  std::lock_guard lock(mutex_);
  return players_;
}

std::string TDirectPlayInterface::getLastErrorText() const { return directPlayErrorText(lastResult_); }

bool TDirectPlayInterface::isHost() const {
  DPNID own = ownId();
  // Without a session both ids are 0, and the own != 0 test makes that false.
  return own != 0 && own == hostId();
}

void TDirectPlayInterface::setSessionStarted(bool started) {
  if (session_) session_->setSessionStarted(started);
}

void TDirectPlayInterface::logText(const std::string& text) { log_.add(text); }

std::string TDirectPlayInterface::entryName(DPNID id) const {
  // Takes no lock: it is called only from logFrame while mutex_ is held. An unknown id gives an
  // empty name.
  for (const auto& p : players_)
    if (p.dpnid == id) return p.name;
  return {};
}

void TDirectPlayInterface::logFrame(const net::Frame& frame) {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    auto has = [&](DPNID id) {
      return std::any_of(players_.begin(), players_.end(), [id](const auto& p) { return p.dpnid == id; });
    };
    // A frame to everyone has target 0, which entry 0 always matches.
    bool known = has(frame.sender) && has(frame.target);
    std::string lengths = " Message: " + messageTypeName(frame.type) + " OriginalLen: " +
                          std::to_string(frame.payload.size()) + " ActualLen: " + std::to_string(frame.storedLength);
    if (known)
      line = "From: " + entryName(frame.sender) + " To: " + entryName(frame.target) + lengths;
    else
      // Still delivered: the line says so instead of claiming a discard.
      line = "Unknown player in frame. From Id: " + unsignedToText(frame.sender) + " To Id: " +
             unsignedToText(frame.target) + lengths;
  }
  // Written after mutex_ is released; the log has its own mutex.
  logText(line);
}

void TDirectPlayInterface::deliverFrame(const net::Frame& frame) {
  if (frameReceivedCallback) frameReceivedCallback(frame);
}

void TDirectPlayInterface::onPlayerCreated(DPNID id, const std::string& name, std::uint32_t flags) {
  {
    std::lock_guard lock(mutex_);
    // Added without checking for an existing id.
    players_.push_back({id, name, flags});
  }
  if (flags & DPNPLAYER_LOCAL) {
    // The first local player renames the log file and replays the kept lines into it.
    log_.setOwnName(name);
    logText("I am Name: " + name + " Id: " + unsignedToText(id));
  }
  if (flags & DPNPLAYER_HOST) logText("Host is Name: " + name + " Id: " + unsignedToText(id));
  // The callback runs outside mutex_, so it can call players() or findPlayerEntry without locking
  // mutex_ twice. A missing callback means no context.
  bool context = playerCreatedCallback && playerCreatedCallback(id, name, flags);
  if (context) {
    std::lock_guard lock(mutex_);
    withContext_.insert(id);
  }
}

void TDirectPlayInterface::onPlayerDestroyed(DPNID id) {
  // Called before the entry is removed, so the callback can still look the player up.
  if (playerDestroyedCallback) playerDestroyedCallback(id);
  std::lock_guard lock(mutex_);
  withContext_.erase(id);
  // Starts after entry 0 and removes only the first entry with the id.
  for (auto it = players_.begin() + 1; it != players_.end(); ++it)
    if (it->dpnid == id) {
      players_.erase(it);
      break;
    }
}

void TDirectPlayInterface::onFrameReceived(const net::Frame& frame) {
  {
    std::lock_guard lock(mutex_);
    if (!withContext_.count(frame.sender)) {
      // The owner gave this player no context: its frames are not wanted.
      log_.add("Frame from Id: " + unsignedToText(frame.sender) + " without context dropped");
      return;
    }
  }
  // Outside the lock, as logFrame locks mutex_ itself and the callback must not run under it.
  logFrame(frame);
  deliverFrame(frame);
}
