// Finding games on the game-list service, listing one's own and joining.
// Requests block for at most the client's total time-out and never let
// other user-interface work run meanwhile, so no tick or click re-enters.
#include "net/multi_player.h"
#include "platform/forms/timer.h"
#include "shared/xml/xml_dom.h"

namespace {

const char* const kNoServer = "Unable to connect to game server.";

}  // namespace

std::optional<std::string> TMultiPlayer::httpGet(const std::string& url) {
  std::string error;
  auto body = internet_.get(url, &error);
  if (!body) transport_->logText("Game list request failed: " + error);
  return body;
}

void TMultiPlayer::setGameListCallback(std::function<void()> consumer) {
  if (!consumer) {
    stopGameListTimer();
    gameListConsumer_ = nullptr;
    return;
  }
  gameListConsumer_ = std::move(consumer);
  if (gameListTimerId_ < 0) {
    if (!gameListTimer_) {
      // One timer object for our whole life: it may be stopped from inside
      // its own tick, so it is never freed there.
      gameListTimer_ = std::make_unique<TTimer>(nullptr);
      gameListTimer_->Enabled = false;
      gameListTimer_->Interval = kGameListPeriodMs;
      gameListTimer_->OnTimer = [](TObject*) {
        if (TMultiPlayer* mp = instance()) mp->fetchGameList(mp->gameListTimerId_);
      };
    }
    gameListTimerId_ = nextTimerId_++;
    gameListTimer_->Enabled = true;
  }
  fetchGameList(gameListTimerId_);
}

void TMultiPlayer::stopGameListTimer() {
  if (gameListTimer_) gameListTimer_->Enabled = false;
  gameListTimerId_ = -1;
}

void TMultiPlayer::fetchGameList(int timerId) {
  if (!gameListConsumer_) {
    stopGameListTimer();
    return;
  }
  if (timerId != gameListTimerId_) return;
  auto body = httpGet(gameListUrl(gameListSettings));
  // A reply we cannot read keeps the list we have.
  if (!body || body->empty()) {
    gameListMessage_ = "The game list could not be read: " + std::string(body ? "empty reply" : "no reply") + ".";
    return;
  }
  auto dom = std::make_unique<TXmlDom>();
  if (!parseUntrustedXml(*dom, *body)) {
    gameListMessage_ = "The game list could not be read: " + dom->errorText;
    transport_->logText(gameListMessage_);
    return;
  }
  gameListMessage_.clear();
  if (dom->root->name == "error") {
    // The service's refusal lists no games.
    gameListMessage_ = dom->root->getText();
    auto none = std::make_unique<TXmlNode>();
    none->name = "games";
    dom->root = std::move(none);
  }
  gameList_ = std::move(dom);
  auto consumer = gameListConsumer_;
  consumer();
}

bool TMultiPlayer::createGame(const std::string& player, const std::string& game, bool localNetwork,
                              int secondsPerTurn, int maxPlayers, const std::string& password) {
  if (!networkOn) initialize();
  if (!transport_->initialized() && !transport_->initialize(port)) {
    lastErrorText = transport_->getLastErrorText();
    return false;
  }
  if (!transport_->hostSession(player, game, maxPlayers, password)) {
    lastErrorText = transport_->getLastErrorText();
    return false;
  }
  port = transport_->port();
  if (secondsPerTurn > 0) {
    timedGame = true;
    this->secondsPerTurn = secondsPerTurn;
  }
  TCreateGameQuery query;
  query.localNetwork = localNetwork;
  if (localNetwork) query.machineName = computerName();
  query.gameName = game;
  query.playerName = player;
  query.port = port;
  query.maxPlayers = maxPlayers;
  query.isPrivate = !password.empty();
  query.secondsPerTurn = secondsPerTurn;
  auto body = httpGet(createGameUrl(gameListSettings, query));
  TXmlDom reply;
  std::string failure;
  if (!body || body->empty() || !parseUntrustedXml(reply, *body))
    failure = kNoServer;
  else if (reply.root->name == "error")
    failure = reply.root->getText().empty() ? kNoServer : reply.root->getText();
  if (!failure.empty()) {
    // An unlisted game nobody can find: leave it, so a retry hosts afresh.
    lastErrorText = failure;
    leaveSession();
    return false;
  }
  gameName = game;
  playerName = player;
  isHost = true;
  return true;
}

bool TMultiPlayer::joinGame(const std::string& player, const std::string& game, const std::string& password,
                            int listIndex) {
  TXmlNode* nameNode = nullptr;
  if (gameList_ && gameList_->root) {
    TXmlNode* root = gameList_->root.get();
    if (listIndex < 0) {
      nameNode = root->findNodeByText("name", game);
    } else if (listIndex < root->getChildCount()) {
      TXmlNode* entry = root->getChild(listIndex)->getChildByName("name");
      if (entry && entry->getText() == game) nameNode = entry;
    }
  }
  if (!nameNode || !nameNode->parent) {
    lastErrorText = "Game does not exist.";
    return false;
  }
  auto address = listedAddressOf(*nameNode->parent);
  if (!address) {
    // The list is plain HTTP: its address is checked before we connect.
    lastErrorText = "The listed address of this game is not valid.";
    return false;
  }
  if (!networkOn) initialize();
  if (!transport_->initialized() && !transport_->initialize(0)) {
    lastErrorText = transport_->getLastErrorText();
    return false;
  }
  if (!transport_->connectSession(player, game, static_cast<std::uint16_t>(address->port), address->host, password)) {
    lastErrorText = transport_->getLastErrorText();
    return false;
  }
  gameName = game;
  playerName = player;
  isHost = false;
  return true;
}

void TMultiPlayer::delistGame(const std::string& game) { httpGet(delistGameUrl(gameListSettings, game)); }
