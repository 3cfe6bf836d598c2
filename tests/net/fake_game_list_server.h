// A game-list service on 127.0.0.1 for the tests: it keeps the games
// created on it, lists them, delists on "startgame", and records every
// query it receives with its values decoded. A test may answer a method its
// own way (an error, an empty or broken body, a slow reply).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_http_server.h"

namespace net_test {

using Query = std::map<std::string, std::string>;

struct ListedGame {
  std::string name, createdBy, ip = "127.0.0.1";
  int maxPlayers = 4, port = 2302, secondsPerTurn = 0;
  bool isPrivate = false;
};

class FakeGameListServer {
 public:
  FakeGameListServer();
  std::string server() const { return http_->url(); }

  void add(const ListedGame& game);
  // Answers the method ("gamelist", "creategame", "startgame") this way
  // instead; none restores the service.
  void answer(const std::string& method, std::optional<kzt_test::HttpReply> reply);

  std::vector<Query> queries() const;
  // The raw request targets, as sent.
  std::vector<std::string> targets() const { return http_->targets(); }
  std::vector<ListedGame> games() const;

  static std::string listXml(const std::vector<ListedGame>& games);

 private:
  kzt_test::HttpReply serve(const std::string& target);

  mutable std::mutex mutex_;
  std::vector<ListedGame> games_;
  std::vector<Query> queries_;
  std::map<std::string, kzt_test::HttpReply> answers_;
  std::unique_ptr<kzt_test::FakeHttpServer> http_;
};

}  // namespace net_test
