/*
 * Answers the fake game-list service's HTTP requests and holds its state. Each request target is
 * split into a map of percent-decoded query values and recorded. The request is then answered by a
 * reply a test set for its "methodname", or else by the built-in behaviour: listing the stored
 * games as XML, adding one on "creategame", or removing one on "startgame". The public methods and
 * serve share games_, queries_ and answers_, and each takes mutex_ first.
 */
#include "fake_game_list_server.h"

#include <algorithm>

#include "shared/xml/xml_escape.h"

namespace net_test {
namespace {

// Returns -1 for a non-hex character, so decoded keeps a malformed escape as literal text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Percent-decoding as a PHP service does ("+" too).
std::string decoded(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // An escape needs two hex digits after '%': "%41" becomes 'A', while "%4" or "%zz" is copied
    // unchanged.
    if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

Query parseQuery(const std::string& target) {
  Query q;
  const auto mark = target.find('?');
  if (mark == std::string::npos) return q;
  std::string rest = target.substr(mark + 1);
  std::size_t start = 0;
  // Using <= lets a trailing '&' add one more empty pair, so "a=1&" records both "a" and an empty
  // key.
  while (start <= rest.size()) {
    auto amp = rest.find('&', start);
    std::string pair = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    auto eq = pair.find('=');
    std::string key = decoded(pair.substr(0, eq));
    // A repeated key is recorded apart, so an injected one shows.
    while (q.count(key)) key += "+";
    // A pair with no '=' keeps its key with an empty value.
    q[key] = eq == std::string::npos ? "" : decoded(pair.substr(eq + 1));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return q;
}

}  // namespace

FakeGameListServer::FakeGameListServer()
    : http_(std::make_unique<kzt_test::FakeHttpServer>([this](const std::string& t) { return serve(t); })) {}

void FakeGameListServer::add(const ListedGame& game) {
  std::lock_guard lock(mutex_);
  games_.push_back(game);
}

void FakeGameListServer::answer(const std::string& method, std::optional<kzt_test::HttpReply> reply) {
  std::lock_guard lock(mutex_);
  if (reply)
    answers_[method] = *reply;
  else
    answers_.erase(method);
}

std::vector<Query> FakeGameListServer::queries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

std::vector<ListedGame> FakeGameListServer::games() const {
  std::lock_guard lock(mutex_);
  return games_;
}

std::string FakeGameListServer::listXml(const std::vector<ListedGame>& games) {
  std::string xml = "<games>\n";
  for (const auto& g : games) {
    xml += "   <game>\n      <name private=\"" + std::string(g.isPrivate ? "1" : "0") + "\">" + xmlEscape(g.name) +
           "</name>\n      <createdby>" + xmlEscape(g.createdBy) + "</createdby>\n      <maxplayers>" +
           std::to_string(g.maxPlayers) + "</maxplayers>\n      <ip>" + xmlEscape(g.ip) + "</ip>\n      <port>" +
           std::to_string(g.port) + "</port>\n      <timeperturn>" + std::to_string(g.secondsPerTurn) +
           "</timeperturn>\n   </game>\n";
  }
  return xml + "</games>\n";
}

kzt_test::HttpReply FakeGameListServer::serve(const std::string& target) {
  std::lock_guard lock(mutex_);
  Query q = parseQuery(target);
  queries_.push_back(q);
  const std::string method = q["methodname"];
  // A reply set by the test is returned before the path is checked.
  if (auto it = answers_.find(method); it != answers_.end()) return it->second;
  // rfind at position 0 is a prefix test.
  if (target.rfind("/online_test/gameconnect.php5?", 0) != 0) return {404, "", {}};
  if (method == "gamelist") return {200, listXml(games_), {}};
  if (method == "creategame") {
    ListedGame g;
    g.name = q["gamename"];
    g.createdBy = q["username"];
    // Without "machinename" the game keeps ListedGame's default ip.
    if (q.count("machinename")) g.ip = q["machinename"];
    // atoi gives 0 for a missing or non-numeric value. Reading a missing key inserts it only into
    // this local copy, after the query was already recorded.
    g.port = std::atoi(q["port"].c_str());
    g.maxPlayers = std::atoi(q["maxplayers"].c_str());
    g.isPrivate = q["isprivate"] == "1";
    g.secondsPerTurn = std::atoi(q["timept"].c_str());
    games_.push_back(g);
    return {200, "<ok/>", {}};
  }
  if (method == "startgame") {
    // Removes every game with that name, and none if no name matches.
    std::erase_if(games_, [&](const ListedGame& g) { return g.name == q["gamename"]; });
    return {200, "<ok/>", {}};
  }
  return {200, "<error>Unknown method</error>", {}};
}

}  // namespace net_test
