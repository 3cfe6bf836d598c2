/*
 * Builds a test harness for session peers. fastConfig and onClock produce transport settings,
 * Testbed opens a host on an ephemeral port and joins clients to it by that port, and RawPeer
 * speaks the link protocol over a bare socket. Testbed keeps each Peer in peers_ through a
 * unique_ptr, so the references it returns stay valid as more peers are added. RawPeer reads each
 * message as a 4-byte length covering the kind byte and body, then the kind byte, then the body.
 */
#include "session_testbed.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/dplay/join_proof.h"
#include "support/loopback.h"

namespace net::testbed {

TransportConfig fastConfig() {
  // Time-outs only a hang reaches on the steady clock, however loaded the
  // machine; the tests of the time rules move a fake clock past them.
  TransportConfig c;
  c.connectTimeout = 30s;
  c.joinTimeout = 30s;
  c.helloTimeout = 30s;
  c.pingInterval = 100ms;
  c.idleTimeout = 30s;
  c.rejoinWindow = 30s;
  c.rejoinRetry = 50ms;
  c.closeFlush = 5s;
  c.passwordBackoff = 20ms;
  c.passwordBackoffCap = 80ms;
  return c;
}

// The config is taken by value, so the caller's copy keeps its clock; only the clock function is
// replaced.
TransportConfig onClock(const FakeClock& clock, TransportConfig config) {
  config.clock = clock.function();
  return config;
}

// Opening on port 0 takes an ephemeral port, which is stored in port_ so later joins find this
// host; EXPECT lets the test go on after a failure.
Peer& Testbed::host(int maxPlayers, const std::string& password, TransportConfig config) {
  auto p = std::make_unique<Peer>(config);
  EXPECT_EQ(p->session->open(0), NetResult::Ok);
  EXPECT_EQ(p->session->host("Host", "Friday game", maxPlayers, password), NetResult::Ok);
  port_ = p->session->port();
  peers_.push_back(std::move(p));
  return *peers_.back();
}

NetResult Testbed::join(const std::string& name, const std::string& password, TransportConfig config,
                        std::uint16_t via) {
  auto p = std::make_unique<Peer>(config);
  EXPECT_EQ(p->session->open(0), NetResult::Ok);
  // A via of 0 means the host's own port, which is still 0 when no host has been made yet.
  NetResult r = p->session->join(name, "Friday game", "127.0.0.1", via ? via : port_, password);
  peers_.push_back(std::move(p));
  return r;
}

Peer& Testbed::client(const std::string& name, TransportConfig config) {
  // join pushes the peer whatever the result, so back() is this peer even when the join failed.
  EXPECT_EQ(join(name, "", std::move(config)), NetResult::Ok) << name;
  return *peers_.back();
}

Bytes frameBytes(std::uint32_t type, PlayerId target, PlayerId sender, const Bytes& payload) {
  return encodeFrame(Frame{type, target, sender, payload});
}

RawPeer::RawPeer(std::uint16_t port, std::uint32_t from) : fd_(kzt_test::ConnectToLoopback(port, from)) {}

RawPeer::~RawPeer() { close(); }

void RawPeer::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RawPeer::sendBytes(const Bytes& bytes) {
  std::size_t off = 0;
  while (fd_ >= 0 && off < bytes.size()) {
    // MSG_NOSIGNAL keeps a send on a closed link from raising SIGPIPE; a failed or zero send stops
    // quietly with part of the bytes sent.
    ssize_t n = ::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return;
    off += static_cast<std::size_t>(n);
  }
}

// One deadline covers the whole read: with a 30 s timeout and 10 s already spent, the next poll
// waits only 20 s. False on timeout, close or error, and any bytes already read are consumed.
bool RawPeer::readExact(std::uint8_t* p, std::size_t n, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (n > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (fd_ < 0 || left.count() <= 0) return false;
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
    ssize_t got = ::recv(fd_, p, n, 0);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<LinkMessage> RawPeer::next(std::chrono::milliseconds timeout) {
  for (;;) {
    std::uint8_t head[5];
    if (!readExact(head, 5, timeout)) return std::nullopt;
    std::uint32_t len = readU32(head);
    // The length counts the kind byte, so the body is one byte shorter.
    Bytes body(len - 1);
    if (!readExact(body.data(), body.size(), timeout)) return std::nullopt;
    auto kind = static_cast<LinkKind>(head[4]);
    if (kind == LinkKind::Ping) {
      // The ping's own body is echoed back as the pong.
      sendMessage(LinkKind::Pong, body);
      continue;
    }
    if (kind == LinkKind::Pong) continue;
    return LinkMessage{kind, std::move(body)};
  }
}

// Polls in 50 ms slices and throws away any data that arrives; a zero or failed recv counts as
// closed.
bool RawPeer::closedByPeer(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::uint8_t buf[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, 50) <= 0) continue;
    ssize_t got = ::recv(fd_, buf, sizeof buf, 0);
    if (got <= 0) return true;
  }
  return false;
}

bool RawPeer::pinged() {
  sendMessage(LinkKind::Ping, Bytes(8, 0));
  for (;;) {
    std::uint8_t head[5];
    if (!readExact(head, 5, 30s)) return false;
    Bytes body(readU32(head) - 1);
    if (!readExact(body.data(), body.size(), 30s)) return false;
    const auto kind = static_cast<LinkKind>(head[4]);
    if (kind == LinkKind::Pong) return true;
    // Any other kind is skipped, but a challenge replaces the stored one so a later sayHello can
    // prove a password against its nonce.
    if (kind == LinkKind::Challenge) challenge = *parseChallenge(body);
  }
}

std::optional<Welcome> RawPeer::join(const std::string& name, Bytes connectData, const std::string& password,
                                     bool readChallenge) {
  if (!sayHello(name, std::move(connectData), password, readChallenge)) return std::nullopt;
  return answer();
}

bool RawPeer::sayHello(const std::string& name, Bytes connectData, const std::string& password, bool readChallenge) {
  if (readChallenge) {
    auto c = next();
    if (!c || c->kind != LinkKind::Challenge) return false;
    challenge = *parseChallenge(c->body);
  }
  Hello h;
  h.appId = kDefaultApplicationId;
  h.linkVersion = linkVersion;
  h.connectData = std::move(connectData);
  h.name = name;
  // The proof depends on the challenge nonce, so with a password the challenge must have been read
  // first, here or by pinged.
  if (!password.empty()) h.proof = joinProof(password, challenge.nonce);
  h.sessionName = "Friday game";
  sendMessage(LinkKind::Hello, encodeHello(h));
  return true;
}

std::optional<Welcome> RawPeer::answer(std::chrono::milliseconds timeout) {
  auto answer = next(timeout);
  if (!answer) return std::nullopt;
  if (answer->kind == LinkKind::Refuse) {
    // The refusal code is the first four bytes of the body. A message of any other kind returns
    // nothing and leaves refusal unset.
    refusal = readU32(answer->body.data());
    return std::nullopt;
  }
  if (answer->kind != LinkKind::Welcome) return std::nullopt;
  return parseWelcome(answer->body);
}

SilentListener::SilentListener() { fd_ = kzt_test::ListenOnLoopback(port_, 4); }

SilentListener::~SilentListener() { ::close(fd_); }

}  // namespace net::testbed
