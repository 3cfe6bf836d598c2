// The game-list service's requests and replies. Every value put into a
// query is percent-encoded, so a name cannot add or change a parameter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TXmlDom;
class TXmlNode;

// Where the service is: a deployment setting. The server (scheme and host)
// comes from KZT_GAMELIST_SERVER and the path from KZT_GAMELIST_PATH when
// they are set.
struct TGameListSettings {
  std::string server;
  std::string path = "/online_test/gameconnect.php5";
  static TGameListSettings fromEnvironment();
};

struct TCreateGameQuery {
  std::string machineName;  // only for a game on the local network
  bool localNetwork = false;
  std::string gameName, playerName;
  int port = 0;
  int maxPlayers = 0;
  bool isPrivate = false;
  int secondsPerTurn = 0;  // sent only when above 0
};

std::string gameListUrl(const TGameListSettings& settings);
std::string createGameUrl(const TGameListSettings& settings, const TCreateGameQuery& query);
std::string delistGameUrl(const TGameListSettings& settings, std::string_view gameName);

// Where a listed game says its host is; none when the "port" is not 1 to
// 65535 or the "ip" is not a host name or address (at most 253 characters
// of letters, digits, ".", "-", ":", "[", "]").
struct TListedAddress {
  std::string host;
  int port = 0;
};
std::optional<TListedAddress> listedAddressOf(const TXmlNode& game);

// Parses a document from outside (a service reply, a peer's list). A
// document type is refused: with none, no entity can be declared, so none
// can expand. False with the dom's errorText on refusal.
bool parseUntrustedXml(TXmlDom& dom, const std::string& text);

// This machine's name as the network knows it (not cut short).
std::string computerName();
