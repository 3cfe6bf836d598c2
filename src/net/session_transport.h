// What the game's message protocol needs of a network session: host or
// join, send a message, the roster and the host, and five reports. The game
// runs it over DirectPlay-style peer sessions (TDirectPlayTransport); tests
// run it in memory.
//
// Reports come on the transport's own thread; a frame's sender is the real
// sender as the session knows it, never a field a peer wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/dplay/frame.h"
#include "platform/dplay/peer_session.h"
#include "shared/directplay/dplayclass.h"

class TSessionTransport {
 public:
  virtual ~TSessionTransport() = default;

  // The answer is the player's context: false drops the player's frames.
  std::function<bool(DPNID, const std::string& name, std::uint32_t flags)> playerCreatedCallback;
  std::function<void(DPNID)> playerDestroyedCallback;
  std::function<void()> sessionTerminatedCallback;
  std::function<void(DPNID)> hostMigratedCallback;
  std::function<void(const net::Frame&)> frameReceivedCallback;

  virtual bool initialized() const = 0;
  virtual bool initialize(std::uint16_t port) = 0;
  virtual bool hostSession(std::string_view playerName, std::string_view gameName, int maxPlayers,
                           std::string_view password) = 0;
  virtual bool connectSession(std::string_view playerName, std::string_view gameName, std::uint16_t port,
                              std::string_view hostName, std::string_view password) = 0;
  // Leaves the session (others see this machine go); the transport may then
  // be initialised and host or join again. No report comes after it.
  virtual void closeSession() = 0;
  virtual bool destroyPeer(DPNID id) = 0;
  // Target 0 is everyone; loopback delivers to this machine too.
  virtual bool sendMessage(DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload,
                           bool loopback) = 0;
  virtual net::ConnectionInfo getConnectionInfo(DPNID id) = 0;
  // Whether the session knows this player now.
  virtual bool isSessionPlayer(DPNID id) const = 0;
  virtual std::string getLastErrorText() const = 0;
  virtual bool isHost() const = 0;
  virtual DPNID ownId() const = 0;
  virtual DPNID hostId() const = 0;
  virtual std::string gameName() const = 0;
  virtual std::uint16_t port() const = 0;
  virtual void setSessionStarted(bool started) = 0;
  virtual void logText(const std::string& text) = 0;
  virtual void logFrame(const net::Frame& frame) = 0;
};

// The session over TDirectPlayInterface.
class TDirectPlayTransport : public TSessionTransport {
 public:
  explicit TDirectPlayTransport(net::TransportConfig config = TDirectPlayInterface::defaultConfig(),
                                std::string logFolder = TDplayLog::defaultFolder());
  ~TDirectPlayTransport() override;

  bool initialized() const override { return dp_->initialized(); }
  bool initialize(std::uint16_t port) override { return dp_->initialize(port); }
  bool hostSession(std::string_view playerName, std::string_view gameName, int maxPlayers,
                   std::string_view password) override {
    return dp_->hostSession(playerName, gameName, maxPlayers, password);
  }
  bool connectSession(std::string_view playerName, std::string_view gameName, std::uint16_t port,
                      std::string_view hostName, std::string_view password) override {
    return dp_->connectSession(playerName, gameName, port, hostName, password);
  }
  void closeSession() override;
  bool destroyPeer(DPNID id) override { return dp_->destroyPeer(id); }
  bool sendMessage(DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload, bool loopback) override {
    return dp_->sendMessage(target, type, payload, loopback);
  }
  net::ConnectionInfo getConnectionInfo(DPNID id) override { return dp_->getConnectionInfo(id); }
  bool isSessionPlayer(DPNID id) const override { return id != 0 && dp_->findPlayerEntry(id).has_value(); }
  std::string getLastErrorText() const override { return dp_->getLastErrorText(); }
  bool isHost() const override { return dp_->isHost(); }
  DPNID ownId() const override { return dp_->ownId(); }
  DPNID hostId() const override { return dp_->hostId(); }
  std::string gameName() const override { return dp_->gameName(); }
  std::uint16_t port() const override { return dp_->port(); }
  void setSessionStarted(bool started) override { dp_->setSessionStarted(started); }
  void logText(const std::string& text) override { dp_->logText(text); }
  void logFrame(const net::Frame& frame) override { dp_->logFrame(frame); }

  TDirectPlayInterface& directPlay() { return *dp_; }

 private:
  void bind();

  net::TransportConfig config_;
  std::string logFolder_;
  std::unique_ptr<TDirectPlayInterface> dp_;
};
