/*
 * A scripted HTTP server on a loopback socket for tests. A background thread accepts one
 * connection at a time and reads only the request head. It records the request target and
 * User-Agent, then asks the script for a reply. The reply is either sent with Content-Length and
 * the connection closed, or the connection is held open until the client closes it. Short poll
 * timeouts let the thread notice stop_, which the destructor sets before joining the thread.
 */
#include "support/fake_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/loopback.h"

namespace kzt_test {

FakeHttpServer::FakeHttpServer(std::function<HttpReply(const std::string&)> script) : script_(std::move(script)) {
  fd_ = ListenOnLoopback(port_);
  thread_ = std::thread([this] { serve(); });
}

FakeHttpServer::~FakeHttpServer() {
  // The accept and hold loops check stop_ every 20 ms. A half-sent request head can still delay
  // the join by up to 30 seconds.
  stop_ = true;
  thread_.join();
  ::close(fd_);
}

// Returns a copy taken under the lock, so tests can read it while the server thread is still
// appending.
std::vector<std::string> FakeHttpServer::targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

std::vector<std::string> FakeHttpServer::agents() const {
  std::lock_guard lock(mutex_);
  return agents_;
}

void FakeHttpServer::serve() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) continue;
    std::string request;
    char buf[4096];
    // Stops at the blank line after the headers, so any request body is never read.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd q{c, POLLIN, 0};
      if (::poll(&q, 1, 30000) <= 0) break;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    // In "GET /path HTTP/1.1" the target is the text between the first two spaces. With no space
    // at all the target is empty.
    auto sp1 = request.find(' ');
    auto sp2 = request.find(' ', sp1 + 1);
    std::string target = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string agent;
    if (auto ua = request.find("User-Agent: "); ua != std::string::npos)
      agent = request.substr(ua + 12, request.find("\r\n", ua) - ua - 12);
    {
      // Recorded before the script runs, so the request is visible even when its connection is
      // held.
      std::lock_guard lock(mutex_);
      targets_.push_back(target);
      agents_.push_back(agent);
    }
    HttpReply reply = script_(target);
    if (reply.hold) {
      // Until the client closes its end.
      while (!stop_) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 20) == 0) continue;
        if (::recv(c, buf, sizeof buf, 0) <= 0) break;
      }
      ::close(c);
      continue;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                       std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string all = head + reply.body;
    for (std::size_t off = 0; off < all.size();) {
      // MSG_NOSIGNAL keeps a client that has already closed from raising SIGPIPE. The loop resends
      // after partial writes.
      ssize_t n = ::send(c, all.data() + off, all.size() - off, MSG_NOSIGNAL);
      if (n <= 0) break;
      off += static_cast<std::size_t>(n);
    }
    ::close(c);
  }
}

}  // namespace kzt_test
