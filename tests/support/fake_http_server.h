// A scripted HTTP server on 127.0.0.1 for the game-list tests: records every
// request target and answers with what the test says.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kzt_test {

struct HttpReply {
  int status = 200;
  std::string body;
  // Never answers: the connection stays open, unanswered, until the client
  // gives up, so a client's time-out is shown by order, not by speed.
  bool hold = false;
};

class FakeHttpServer {
 public:
  explicit FakeHttpServer(std::function<HttpReply(const std::string& target)> script);
  ~FakeHttpServer();
  std::uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Request targets (path and raw query) and User-Agent values, in order.
  std::vector<std::string> targets() const;
  std::vector<std::string> agents() const;

 private:
  void serve();

  std::function<HttpReply(const std::string&)> script_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> targets_, agents_;
  std::thread thread_;
};

}  // namespace kzt_test
