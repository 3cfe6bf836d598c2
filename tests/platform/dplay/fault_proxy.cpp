/*
 * The proxy listens on loopback and runs an accepting thread. Each accepted client gets a new
 * connection to the target port and two pump threads, each copying bytes in one direction and
 * applying the mode current at that moment. The destructor stops both kinds of loop and shuts
 * every socket down so blocked threads wake. It joins them all and only then closes the
 * descriptors.
 */
#include "fault_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "support/loopback.h"

namespace net::testbed {

FaultProxy::FaultProxy(std::uint16_t targetPort, Mode mode, std::size_t cutAfter, std::chrono::milliseconds delay)
    : target_(targetPort), mode_(mode), cutAfter_(cutAfter), delay_(delay) {
  listen_ = kzt_test::ListenOnLoopback(port_);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

FaultProxy::~FaultProxy() {
  // stop_ ends every loop within one 20 ms poll. The acceptor is joined first, so no link is added
  // while the sockets and threads are walked.
  stop_ = true;
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    // shutdown, unlike close, wakes a pump blocked in recv or send while its descriptor stays
    // valid until that thread has been joined.
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& t : threads_) t.join();
  for (int fd : fds_) ::close(fd);
  ::close(listen_);
}

void FaultProxy::acceptLoop() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    int client = ::accept(listen_, nullptr, nullptr);
    if (client < 0) continue;
    if (closeFirstLinks > 0) {
      --closeFirstLinks;
      ::close(client);
      continue;
    }
    if (mode_ == Mode::Pass && awaitFirstBytes) {
      pollfd c{client, POLLIN, 0};
      ::poll(&c, 1, 600000);  // only a hang waits that long
    }
    if (connecting) connecting();
    int server = kzt_test::ConnectToLoopback(target_);
    if (server < 0) {
      if (connected) connected();
      ::close(client);
      continue;
    }
    // A passing link: what the client said on connecting goes with the
    // connection, as it would without a proxy between.
    std::uint8_t said[4096];
    // This applies only in Pass mode with no request hold. It reads, without blocking, whatever
    // the client has already sent and forwards it before connected runs. With holdFirstRequest
    // set, those bytes go through the upstream pump instead, so the hold still applies to them.
    const ssize_t n = mode_ == Mode::Pass && !holdFirstRequest ? ::recv(client, said, sizeof said, MSG_DONTWAIT) : 0;
    if (n > 0) ::send(server, said, static_cast<std::size_t>(n), MSG_NOSIGNAL);
    if (connected) connected();
    std::lock_guard lock(mutex_);
    fds_.push_back(client);
    fds_.push_back(server);
    threads_.emplace_back([this, client, server] { pump(client, server, true); });
    threads_.emplace_back([this, client, server] { pump(server, client, false); });
  }
}

void FaultProxy::pump(int from, int to, bool upstream) {
  std::uint8_t buf[16384];
  bool first = true;
  while (!stop_) {
    pollfd p{from, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    // Stall leaves the bytes unread in the socket, so the sender's buffers fill while the
    // connection stays open.
    if (mode_ == Mode::Stall) {  // hold the bytes back, keep the link open
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    ssize_t n = ::recv(from, buf, sizeof buf, 0);
    if (n <= 0) break;
    std::size_t len = static_cast<std::size_t>(n);
    if (!upstream && first && holdFirstReply) holdFirstReply();
    if (upstream && first && holdFirstRequest) holdFirstRequest();
    first = false;
    if (mode_ == Mode::Cut && upstream) {
      // The count is shared by every link, and fetch_add returns the total from before this chunk.
      // With cutAfter_ 100, 90 already sent and 30 read, 90+30 reaches 100, so 10 bytes go on,
      // exactly 100 reach the host, and both sockets are shut down.
      std::size_t sent = upstreamBytes_.fetch_add(len);
      if (sent + len >= cutAfter_) {
        std::size_t keep = cutAfter_ > sent ? cutAfter_ - sent : 0;
        if (keep) ::send(to, buf, keep, MSG_NOSIGNAL);
        break;
      }
    }
    if (mode_ == Mode::Delay) std::this_thread::sleep_for(delay_);
    // Fragment sends each byte in its own call. A failed send returns at once, without the
    // shutdowns below.
    std::size_t step = mode_ == Mode::Fragment ? 1 : len;
    for (std::size_t off = 0; off < len; off += step)
      if (::send(to, buf + off, std::min(step, len - off), MSG_NOSIGNAL) <= 0) return;
  }
  // One side ended or was cut: end both.
  ::shutdown(from, SHUT_RDWR);
  ::shutdown(to, SHUT_RDWR);
}

}  // namespace net::testbed
