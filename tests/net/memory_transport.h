// A session in memory for the protocol tests: several machines in one
// process, frames delivered at once on the sending thread, the sender
// stamped by the hub as the real transport does. Every frame sent is kept
// in order, and a test can send as any machine what a well-behaved one
// never would.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/multi_player.h"
#include "net/session_transport.h"

namespace net_test {

class MemoryHub;

class MemoryTransport : public TSessionTransport {
 public:
  MemoryTransport(MemoryHub& hub, std::string machine) : hub_(hub), machine_(std::move(machine)) {}

  bool initialized() const override { return initialized_; }
  bool initialize(std::uint16_t port) override {
    initialized_ = true;
    port_ = port ? port : 2302;
    return true;
  }
  bool hostSession(std::string_view playerName, std::string_view gameName, int maxPlayers,
                   std::string_view password) override;
  bool connectSession(std::string_view playerName, std::string_view gameName, std::uint16_t port,
                      std::string_view hostName, std::string_view password) override;
  void closeSession() override;
  bool destroyPeer(DPNID id) override;
  bool sendMessage(DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload, bool loopback) override;
  net::ConnectionInfo getConnectionInfo(DPNID id) override;
  bool isSessionPlayer(DPNID id) const override;
  std::string getLastErrorText() const override { return lastError_; }
  bool isHost() const override;
  DPNID ownId() const override { return id_; }
  DPNID hostId() const override;
  std::string gameName() const override { return gameName_; }
  std::uint16_t port() const override { return port_; }
  void setSessionStarted(bool started) override { sessionStarted_ = started; }
  void logText(const std::string& text) override { log.push_back(text); }
  void logFrame(const net::Frame&) override {}

  bool sessionStarted() const { return sessionStarted_; }
  bool logged(const std::string& part) const;
  std::vector<std::string> log;
  std::string failWith;  // the next host or connect fails with this text
  std::string connectedHost;  // where the last connect went
  std::uint16_t connectedPort = 0;

 private:
  friend class MemoryHub;
  MemoryHub& hub_;
  std::string machine_;
  DPNID id_ = 0;
  bool initialized_ = false;
  bool sessionStarted_ = false;
  std::uint16_t port_ = 0;
  std::string gameName_, playerName_, lastError_;
};

struct SentFrame {
  DPNID sender = 0;
  DPNID target = 0;
  std::uint32_t type = 0;
  net::Bytes payload;
};

class MemoryHub {
 public:
  // A machine: its TMultiPlayer over a transport of this hub, initialised.
  std::unique_ptr<TMultiPlayer> machine(const std::string& name);
  MemoryTransport& transportOf(TMultiPlayer& mp) { return static_cast<MemoryTransport&>(mp.transport()); }

  // Sends as that machine's session would, with its stamp: the payload may
  // say anything.
  void inject(DPNID sender, DPNID target, std::uint32_t type, const net::Bytes& payload);
  // The machine drops out (as a crash would); a host's going migrates the
  // session to the oldest remaining player.
  void leave(DPNID id);

  DPNID host() const { return host_; }
  // Runs for each copy of a frame on its way to a machine: it may change
  // the copy, or lose it (false), as a line that breaks would.
  std::function<bool(DPNID to, net::Frame& frame)> onTheWay;
  // Frames sent so far (loopback copies not included), in order.
  std::vector<SentFrame> sent;
  std::vector<std::uint32_t> typesSent() const;

 private:
  friend class MemoryTransport;
  struct Member {
    MemoryTransport* transport;
    std::string name;
  };
  MemoryTransport* hostTransport() const;
  void deliver(DPNID sender, DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload, bool loopback);
  DPNID admit(MemoryTransport& t, const std::string& name, bool asHost);

  std::vector<std::pair<DPNID, Member>> members_;  // in order of joining
  DPNID host_ = 0;
  DPNID nextId_ = 0x10001;
};

// Pumps every machine until a round dispatches nothing new.
void pumpAll(const std::vector<TMultiPlayer*>& machines, int rounds = 20);

}  // namespace net_test
