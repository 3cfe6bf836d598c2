// A TCP proxy on loopback between a client and the host that can pass,
// fragment into 1-byte writes, delay, stall, or cut a link after N bytes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace net::testbed {

class FaultProxy {
 public:
  enum class Mode { Pass, Fragment, Delay, Stall, Cut };
  FaultProxy(std::uint16_t targetPort, Mode mode, std::size_t cutAfter = 0,
             std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  ~FaultProxy();
  std::uint16_t port() const { return port_; }
  // Switches the mode of every link from now on (e.g. stall after joining).
  void setMode(Mode mode) { mode_ = mode; }
  // Each link's first bytes from the host wait until this returns: a link
  // whose answers come later than whatever the test waits for in it. Set
  // before the first link.
  std::function<void()> holdFirstReply;
  // Each link's first bytes from the client wait until this returns: a
  // joiner whose greeting reaches the host late. Set before the first link.
  std::function<void()> holdFirstRequest;
  // The first this many links are closed as soon as they come, unanswered.
  std::atomic<int> closeFirstLinks{0};
  // Pass mode: each link waits for the client's first bytes and sends them
  // the moment it has connected on, so the host finds them with the
  // connection. `connecting` runs before the link to the host is made and
  // `connected` once those bytes are sent (a test holds other traffic back
  // between them). Set before the first link.
  bool awaitFirstBytes = false;
  std::function<void()> connecting, connected;

 private:
  void acceptLoop();
  void pump(int from, int to, bool upstream);

  std::uint16_t target_;
  std::atomic<Mode> mode_;
  std::size_t cutAfter_;
  std::chrono::milliseconds delay_;
  int listen_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> upstreamBytes_{0};
  std::mutex mutex_;
  std::vector<int> fds_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace net::testbed
