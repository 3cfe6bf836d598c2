/*
 * Builds the game-list service's request addresses and reads its replies. fromEnvironment fills
 * the settings. Each address function starts from base, which ends in "?methodname=" plus the
 * method, then appends "&key=value" pairs through param. Only the values go through
 * TSInternetConnect::escape. listedAddressOf and parseUntrustedXml check what comes back, and
 * computerName gives the name a local-network game is listed under.
 */
#include "net/game_list.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/inet/internet_connect.h"
#include "shared/xml/xml_dom.h"
#include "shared/xml/xml_node.h"

TGameListSettings TGameListSettings::fromEnvironment() {
  TGameListSettings s;
  // An unset or empty variable keeps the default field value.
  if (const char* server = std::getenv("KZT_GAMELIST_SERVER"); server && *server) s.server = server;
  if (const char* path = std::getenv("KZT_GAMELIST_PATH"); path && *path) s.path = path;
  return s;
}

namespace {

std::string base(const TGameListSettings& s) { return s.server + s.path + "?methodname="; }

std::string param(std::string_view key, std::string_view value) {
  std::string text(1, '&');
  ((text += key) += '=') += TSInternetConnect::escape(value);
  return text;
}

}  // namespace

std::string gameListUrl(const TGameListSettings& settings) { return base(settings) + "gamelist"; }

std::string createGameUrl(const TGameListSettings& settings, const TCreateGameQuery& q) {
  std::string url = base(settings) + "creategame";
  if (q.localNetwork) url += param("machinename", q.machineName);
  url += param("gamename", q.gameName);
  url += param("username", q.playerName);
  url += param("port", std::to_string(q.port));
  url += param("maxplayers", std::to_string(q.maxPlayers));
  url += param("isprivate", q.isPrivate ? "1" : "0");
  // A zero or negative time per turn leaves timept out of the query altogether.
  if (q.secondsPerTurn > 0) url += param("timept", std::to_string(q.secondsPerTurn));
  return url;
}

// The service's "startgame" method is what takes a game off the list.
std::string delistGameUrl(const TGameListSettings& settings, std::string_view gameName) {
  return base(settings) + "startgame" + param("gamename", gameName);
}

std::optional<TListedAddress> listedAddressOf(const TXmlNode& game) {
  const TXmlNode* ip = game.getChildByName("ip");
  const TXmlNode* port = game.getChildByName("port");
  if (!ip || !port) return std::nullopt;
  TListedAddress a;
  a.host = ip->getText();
  a.port = port->getInt();
  // The port is range-checked before the host, so either failing returns nothing.
  if (a.port < 1 || a.port > 65535) return std::nullopt;
  if (a.host.empty() || a.host.size() > 253) return std::nullopt;
  const bool plain = std::all_of(a.host.begin(), a.host.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':' || c == '[' || c == ']';
  });
  // The ":" and square brackets let a bracketed address with colons through. A host starting with
  // "-" is refused even when every character is allowed.
  if (!plain || a.host.front() == '-') return std::nullopt;
  return a;
}

bool parseUntrustedXml(TXmlDom& dom, const std::string& text) {
  if (text.find("<!DOCTYPE") != std::string::npos) {
    dom.root.reset();
    dom.errorText = "a document type is not accepted";
    return false;
  }
  return dom.parseText(text);
}

std::string computerName() {
  // The buffer is zero-filled and gethostname gets one byte less than its size, so the last byte
  // always stays zero. Any failure gives "localhost".
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}
