#include "net/network_game.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/offer.h"
#include "engine/game_xml.h"
#include "engine/start_text.h"
#include "net/multi_player.h"
#include "net/network_dialogs.h"
#include "net/orders.h"
#include "net/received_names.h"
#include "platform/forms/application.h"
#include "platform/forms/check_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/jpeg_file.h"
#include "platform/rtl/files.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "screens/setup/scenario_warnings.h"
#include "screens/turn/network_game_host.h"
#include "shared/directplay/dplayclass.h"
#include "shared/saved_state.h"

namespace {

std::string lastComponent(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  const auto cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A copy of the game to try a peer's text on first: a text refused halfway
// must not leave the running game part changed.
std::unique_ptr<TGameXml> trialCopy(const TGameXml& game) {
  TLineBuffer whole;
  game.saveState(whole);
  auto trial = std::make_unique<TGameXml>();
  trial->networked = true;
  trial->withGraphics = false;
  trial->loadState(whole, 0);
  return trial;
}

bool holdsCrusader(const TPlayer& player, const std::string& name) {
  const CrusadersBox& box = *player.hq->crusaders;
  if (box.IsHiring() && box.pendingName == name) return true;
  for (int i = 0; i < box.GetCount(); ++i)
    if (box.GetName(i) == name) return true;
  return false;
}

}  // namespace

TNetworkGame::TNetworkGame(TMultiPlayer& multiPlayer, TNetworkGameHost& host) : mp_(multiPlayer), host_(host) {
  pump = [] { Application->Delay(2); };
}

TNetworkGame::~TNetworkGame() {
  // Our callbacks must not outlive us: the window switch keeps the offer
  // and running-mate slots, which are ours.
  mp_.setNotifyWindow(nullptr);
  mp_.makeOfferCallback = nullptr;
  mp_.selectViceLeaderCallback = nullptr;
}

std::string TNetworkGame::selfText() const { return unsignedToText(mp_.getLocalPlayerId()); }

TPlayer* TNetworkGame::ownCandidate() const {
  TGameXml* game = host_.game();
  return game ? game->getPlayerByName(selfText()) : nullptr;
}

void TNetworkGame::refuse(const std::string& why) {
  if (refusals.size() >= kKeptRefusals) refusals.erase(refusals.begin(), refusals.end() - (kKeptRefusals - 1));
  refusals.push_back(CutText(why, kMostRefusalBytes));
  mp_.transport().logText("Refused: " + refusals.back());
}

void TNetworkGame::bindCallbacks() {
  mp_.setNotifyWindow(host_.networkWindow());
  mp_.startGameCallback = [this](const TStrings& l) { onStartGame(l); };
  mp_.startTurnCallback = [this](const TStrings& l) { exchangeTurnData(&l); };
  mp_.endTurnCallback = [this](DPNID s, const TStrings& l) { onEndTurn(s, l); };
  mp_.graphicCallback = [this](int id, TBitmap& b) { onGraphic(id, b); };
  mp_.fileCallback = [this](int id, const std::string& n, std::span<const std::uint8_t> b) { onFile(id, n, b); };
  mp_.statusMessageCallback = [this](const std::string& t) { onStatusMessage(t); };
  mp_.scenarioGraphicsLocationCallback = [this](const std::string& f) { onScenarioGraphicsLocation(f); };
  mp_.scenarioGraphicsCompleteCallback = [this] { onScenarioGraphicsComplete(); };
  mp_.requestScenarioGraphicsCallback = [this](DPNID r) { onRequestScenarioGraphics(r); };
  mp_.errorMessageCallback = [this](const std::string& t) { onErrorMessage(t); };
  mp_.chatCallback = [this](DPNID s, const std::string& t) { onChat(s, t); };
  mp_.makeOfferCallback = [this](const TStrings& l) { onMakeOffer(l); };
  mp_.migrateHostCallback = [this](DPNID id) { onMigrateHost(id); };
  mp_.playerDeletedCallback = [this](const DP_PLAYERINFO_TYPE& r) { onPlayerDeleted(r); };
  mp_.selectViceLeaderCallback = [this](const std::string& p, const std::string& v) { onSelectViceLeader(p, v); };
  // A session that ends while we wait would otherwise leave the wait
  // running for ever.
  mp_.sessionTerminatedCallback = [this] { onSessionTerminated(); };
}

// ---- the start ----

bool TNetworkGame::startNetworkGame() {
  beginStart();
  wait();
  return gameStarted && !quitting;
}

void TNetworkGame::beginStart() {
  stopWaiting = false;
  gameStarted = false;
  graphicsReceived.fill(false);
  heldPictures_.clear();
  filesReceived_ = 0;
  fileBytesReceived_ = 0;
  bindCallbacks();
  mp_.enterPhase(TSessionPhase::GameStart);
  host_.setGame(nullptr);
  hostRole_ = mp_.isHost;
  statusMark_ = mp_.statusMark();
  mp_.setPlayerStatus(mp_.getLocalPlayerId(), ::kStatusWaiting);
  phase_ = hostRole_ ? Phase::startAllWaiting : Phase::startGameArriving;
  mp_.processMessages();
}

void TNetworkGame::hostBuildAndSend() {
  broadcastStatus(kStatusCreating);
  std::unique_ptr<TGameXml> game;
  try {
    game = std::make_unique<TGameXml>(host_.scenarioData(), true);
  } catch (const std::exception& e) {
    onErrorMessage(e.what());
    quitting = true;
    return;
  }
  game->withGraphics = true;
  pollMode_ = game->primaries_on ? 1 : 0;
  TGameXml* g = game.get();
  host_.setGame(std::move(game));
  host_.loadScenarioPictures();
  g->beginGame();
  g->hotSeatIndex = 0;

  mp_.sendScenarioGraphicsLocation(host_.scenarioGraphicsFolder());
  broadcastStatus(kStatusGameData);
  TLineBuffer state;
  SaveStartText(*g, state);
  mp_.sendStartGame(state);
  TBitmap strip;
  auto sendPicture = [&](const char* status, int id, const TBitmap& picture) {
    broadcastStatus(status);
    // An empty picture would be refused; one pixel says "none".
    if (picture.Empty()) {
      TBitmap one(1, 1);
      mp_.sendGraphic(id, one);
    } else {
      mp_.sendGraphic(id, picture);
    }
  };
  if (g->colourStrip)
    sendPicture(kStatusPlayerGraphics, 0, *g->colourStrip);
  else
    sendPicture(kStatusPlayerGraphics, 0, strip);
  imageListToStrip(host_.issueImages(), strip);
  sendPicture(kStatusIssueImages, 1, strip);
  imageListToStrip(host_.regionImages(), strip);
  sendPicture(kStatusRegionImages, 2, strip);
  sendPicture(kStatusMap, 3, host_.mapBitmap());
  // What the scenario was read with, told on this machine once the game is
  // on its way to the others.
  if (!g->scenarioWarnings.empty())
    mp_.whileBoxOpen([&] { showScenarioWarnings(host_.scenarioFolder(), g->scenarioWarnings); });
}

void TNetworkGame::enterReadyWait() {
  if (!quitting) {
    host_.loadCapitolImage();
    TPlayer* own = ownCandidate();
    if (!own) {
      onErrorMessage("This machine's candidate is not in the game.");
      quitting = true;
    } else {
      host_.game()->setCurrentPlayer(own);
      host_.showNetworkPlayer(own, pollMode_);
      host_.showStatusBox(kWaitingForPlayers);
      mp_.setPlayerStatus(mp_.getLocalPlayerId(), kStatusReady);
    }
  }
  phase_ = Phase::startAllReady;
}

// ---- the turn ----

void TNetworkGame::networkTurn() {
  beginTurn();
  wait();
}

void TNetworkGame::beginTurn() {
  if (!busy) {
    // A new exchange; one begun again after a host change ends the same turn.
    const TGameXml* game = host_.game();
    exchangeTurn_ = game ? game->turnNumber + 1 : 0;
    hostMoved_ = false;
  }
  stopWaiting = false;
  busy = true;
  stalledSince_.reset();
  hostRole_ = mp_.isHost;
  // Every status this exchange waits for comes after this: a player seen
  // entering one since then has reached it, wherever he is by now.
  statusMark_ = mp_.statusMark();
  const DPNID self = mp_.getLocalPlayerId();
  if (hostRole_) {
    mp_.setPlayerStatus(self, kStatusTurnDone);
    phase_ = Phase::turnAllDone;
    mp_.processMessages();
    return;
  }
  TGameXml* game = host_.game();
  TPlayer* own = ownCandidate();
  if (!game || !own || own->outOfRace) {
    quitting = true;
    phase_ = Phase::turnAllReady;
    return;
  }
  TStringList ordersText;
  orders::Write(*game, *own, ordersText);
  mp_.sendEndTurn(ordersText);
  // The candidates who withdrew stay until the host's turn text no longer
  // names them: this machine may yet play the turn as host, and then drops
  // them on the turn's own day, as one machine does.
  mp_.setPlayerStatus(self, kStatusTurnDone);
  phase_ = Phase::turnAllReady;
  mp_.processMessages();
}

void TNetworkGame::sendTurn() {
  TGameXml* game = host_.game();
  if (!game) return;
  broadcastStatus(kStatusTurnData);
  TLineBuffer turn;
  game->saveTurnData(turn);
  mp_.sendStartTurn(turn);
  game->noteTurnTextShared();
  keepTurnText(turn);
}

void TNetworkGame::keepTurnText(const TStrings& lines) {
  lastTurnText_.Clear();
  lastTurnText_.AddStrings(lines);
  lastTurnTextTurn_ = host_.game()->turnNumber;
}

bool TNetworkGame::holdsExchangeTurn() const {
  const TGameXml* game = host_.game();
  return busy && game && game->turnNumber >= exchangeTurn_;
}

void TNetworkGame::exchangeTurnData(const TStrings* lines) {
  if (!lines) {
    sendTurn();
    return;
  }
  TGameXml* game = host_.game();
  if (!game) return;
  // One text a turn, read only while this machine ends that turn: a copy
  // read again would play the turn twice. A host reads one only from a
  // client who holds the turn the old host sent, which it lacks.
  if (!busy || game->turnNumber >= exchangeTurn_) {
    refuse("turn text while no turn of this machine awaits one");
    return;
  }
  if (mp_.isHost && !hostMoved_) {
    refuse("turn text from a client to the host who plays the turn");
    return;
  }
  try {
    game->loadTurnData(*lines);
  } catch (const std::exception& e) {
    // The game stays as it was; the turn cannot be played on from here.
    refuse(std::string("turn text: ") + e.what());
    onErrorMessage(std::string("The turn sent by the host cannot be read: ") + e.what());
    quitting = true;
    return;
  }
  // The turn text does not carry the turn number; each text is one turn the
  // host processed, so the count stays the host's.
  ++game->turnNumber;
  keepTurnText(*lines);
  mp_.setPlayerStatus(mp_.getLocalPlayerId(), kStatusReady);
}

bool TNetworkGame::holdsEveryClientsOrders() {
  // A client's status may say he ended the turn when his orders went to a
  // host who has since left: he sends them again, to us.
  TGameXml* game = host_.game();
  if (!game) return true;
  const DPNID self = mp_.getLocalPlayerId();
  for (int i = 0; i < mp_.getPlayerCount(); ++i) {
    const DP_PLAYERINFO_TYPE* record = mp_.getPlayer(i);
    if (record->dpnid == self || record->candidateName.empty()) continue;
    const TPlayer* player = game->getPlayerByName(unsignedToText(record->dpnid));
    if (!player || !player->networkHuman || player->control != 0 || player->outOfRace) continue;
    const auto held = ordersFor_.find(record->dpnid);
    if (held == ordersFor_.end() || held->second != game->turnNumber + 1) return false;
  }
  return true;
}

bool TNetworkGame::stalledTooLong(bool stalled) {
  if (!stalled) {
    stalledSince_.reset();
    return false;
  }
  const auto now = mp_.clock();
  if (!stalledSince_) stalledSince_ = now;
  if (now - *stalledSince_ < kLongestWait) return false;
  stalledSince_.reset();
  return true;
}

namespace {

std::string playerNameOf(TMultiPlayer& mp, DPNID id) {
  const DP_PLAYERINFO_TYPE* record = mp.findPlayer(id);
  return record && !record->playerName.empty() ? record->playerName : unsignedToText(id);
}

}  // namespace

void TNetworkGame::endStalledOrdersWait() {
  // Every player has ended the turn, but some orders never came (lost with
  // a host who left, say): the turn goes on without them.
  TGameXml* game = host_.game();
  if (!game) return;
  const std::string seconds = std::to_string(kLongestWait.count());
  std::string names;
  const DPNID self = mp_.getLocalPlayerId();
  for (int i = 0; i < mp_.getPlayerCount(); ++i) {
    const DPNID id = mp_.getPlayer(i)->dpnid;
    if (id == self || mp_.getPlayer(i)->candidateName.empty()) continue;
    const TPlayer* player = game->getPlayerByName(unsignedToText(id));
    if (!player || !player->networkHuman || player->control != 0 || player->outOfRace) continue;
    const auto held = ordersFor_.find(id);
    if (held != ordersFor_.end() && held->second == game->turnNumber + 1) continue;
    refuseOrders(id, game->turnNumber + 1, "none came in " + seconds + " seconds");
    names += (names.empty() ? "" : ", ") + playerNameOf(mp_, id);
  }
  const std::string text = "The turn goes on without the orders of " + names + ": none came in " + seconds + " seconds.";
  mp_.whileBoxOpen([&] { host_.showMessage(text); });
}

void TNetworkGame::askForStalledTurn() {
  // The host sent the turn, but it never came here: a new copy is asked
  // for with this turn's orders, which the host answers with the turn.
  TGameXml* game = host_.game();
  TPlayer* own = ownCandidate();
  if (!game || !own) return;
  const std::string text = "No turn came from " + playerNameOf(mp_, mp_.hostId()) + " in " +
                           std::to_string(kLongestWait.count()) + " seconds; it is asked for again.";
  refuse(text);
  TStringList ordersText;
  orders::Write(*game, *own, ordersText);
  mp_.sendEndTurn(ordersText);
  mp_.whileBoxOpen([&] { host_.showMessage(text); });
}

void TNetworkGame::refuseOrders(DPNID sender, int turn, const std::string& why) {
  refuse("orders from " + unsignedToText(sender) + ": " + why);
  TGameXml* game = host_.game();
  // Orders of a turn played already hold nothing up.
  if (!game || (turn > 0 && turn <= game->turnNumber)) return;
  const int toPlay = game->turnNumber + 1;
  ordersFor_[sender] = toPlay;
  mp_.sendErrorMessage(sender, "Your orders for turn " + std::to_string(toPlay) + " were not taken (" +
                                   CutText(why, kMostRefusalBytes) + "); the turn goes on without them.");
}

void TNetworkGame::endTurnExchange() {
  stalledSince_.reset();
  host_.closeStatusBox();
  if (TPlayer* own = ownCandidate()) {
    host_.game()->setCurrentPlayer(own);
    host_.game()->hotSeatIndex = own->playerIndex;
  }
  busy = false;
  phase_ = Phase::idle;
}

// ---- waits ----

bool TNetworkGame::poll() {
  // A session that is gone answers nobody: the wait ends.
  if (phase_ != Phase::idle && mp_.getLocalPlayerId() == 0) quitting = true;
  for (;;) {
    switch (phase_) {
      case Phase::idle:
        return true;
      case Phase::startAllWaiting:
        if (!quitting && !mp_.allPlayersReached(::kStatusWaiting, statusMark_)) return false;
        if (!quitting) hostBuildAndSend();
        enterReadyWait();
        continue;
      case Phase::startGameArriving: {
        bool all = std::all_of(graphicsReceived.begin(), graphicsReceived.end(), [](bool b) { return b; });
        const TGameXml* game = host_.game();
        // A machine that came into the session as the game was starting
        // holds no candidate in it: nothing more it waits for will come.
        if (!quitting && game && game->constructed && !ownCandidate()) all = true;
        if (!quitting && !(game && game->constructed && all)) return false;
        if (!quitting) pollMode_ = game->primaries_on ? 1 : 0;
        enterReadyWait();
        continue;
      }
      case Phase::startAllReady:
        if (!quitting && !mp_.allPlayersReached(kStatusReady, statusMark_)) return false;
        gameStarted = !quitting;
        // Every player holds the game: what only its start carries is
        // discarded from now on.
        if (gameStarted) mp_.enterPhase(TSessionPhase::Turns);
        host_.closeStatusBox();
        phase_ = Phase::idle;
        return true;
      case Phase::turnAllDone: {
        if (!quitting && holdsExchangeTurn()) {
          // A client handed over the turn the old host played: it is played.
          phase_ = Phase::turnAllReady;
          continue;
        }
        const bool allDone = mp_.allPlayersReached(kStatusTurnDone, statusMark_);
        const bool allOrders = allDone && holdsEveryClientsOrders();
        if (!quitting && !allOrders) {
          if (!stalledTooLong(allDone)) return false;
          endStalledOrdersWait();
        }
        if (!quitting && host_.game()) {
          broadcastStatus(kStatusProcessing);
          host_.game()->processTurn();
          exchangeTurnData(nullptr);
          mp_.setPlayerStatus(mp_.getLocalPlayerId(), kStatusReady);
        }
        phase_ = Phase::turnAllReady;
        continue;
      }
      case Phase::turnAllReady:
        if (!quitting && stopWaiting) {
          if (holdsExchangeTurn()) {
            // The turn is played here: the exchange ends once the new host
            // is known, and the next turn is this machine's person's. A new
            // host who lacks the turn gets it from us.
            if (!mp_.isHost && lastTurnTextTurn_ == exchangeTurn_) mp_.sendStartTurn(lastTurnText_, mp_.hostId());
            endTurnExchange();
            return true;
          }
          // The host changed before the turn came: the exchange starts
          // again, perhaps as host.
          beginTurn();
          continue;
        }
        // Brought to the turn by the host who took over: nobody else waits
        // for this machine in this exchange.
        if (!quitting && hostMoved_ && holdsExchangeTurn()) {
          endTurnExchange();
          return true;
        }
        if (!quitting && !mp_.allPlayersReached(kStatusReady, statusMark_)) {
          const DPNID host = mp_.hostId();
          if (stalledTooLong(!mp_.isHost && !holdsExchangeTurn() && mp_.enteredSince(host, kStatusReady, statusMark_)))
            askForStalledTurn();
          return false;
        }
        endTurnExchange();
        return true;
    }
  }
}

void TNetworkGame::wait() {
  while (!poll()) {
    mp_.processMessages();
    if (poll()) break;
    if (pump) pump();
  }
}

void TNetworkGame::onNetworkNotify() { mp_.processMessages(); }

// ---- pictures ----

void TNetworkGame::imageListToStrip(const TImageList& list, TBitmap& strip) {
  const int w = list.Width, h = list.Height, n = list.Count();
  strip.SetSize(n > 0 ? w * n : 0, n > 0 ? h : 0);
  if (n == 0 || w <= 0 || h <= 0) return;
  QPainter painter(&strip.Image());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  TBitmap cell;
  for (int i = 0; i < n; ++i)
    if (list.GetBitmap(i, &cell)) painter.drawImage(w * i, 0, cell.Image());
}

bool TNetworkGame::stripToImageList(const TBitmap& strip, int count, bool masked, TImageList& list) {
  // A strip that does not cut evenly is refused before the list changes.
  if (count <= 0 || strip.Width < count || strip.Width % count != 0) return false;
  const int w = strip.Width / count, h = strip.Height;
  // Each piece is a picture a screen draws: no larger than one from a file.
  if (w > kMaxPictureSide || h > kMaxPictureSide) return false;
  list.Masked = masked;
  list.Width = w;
  list.Height = h;
  TBitmap piece;
  for (int i = 0; i < count; ++i) {
    piece.AssignImage(strip.Image().copy(w * i, 0, w, h));
    if (masked)
      list.AddMasked(&piece, clDefault);
    else
      list.Add(&piece, nullptr);
  }
  return true;
}

void TNetworkGame::onGraphic(int id, const TBitmap& picture) {
  if (quitting || id < 0 || id > 4) return;
  TGameXml* game = host_.game();
  if (!game || !game->constructed) {
    // Held, not waited for: the game text may still be on its way.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(&picture);
    heldPictures_[id] = std::move(copy);
    return;
  }
  applyGraphic(id, picture);
}

void TNetworkGame::applyGraphic(int id, const TBitmap& picture) {
  TGameXml* game = host_.game();
  switch (id) {
    case 0:
      // The graphics of every candidate the game can hold, and no more.
      if (picture.Width > TGameXml::stripSectionStart(TGameXml::kStripSections, TGameXml::kMaxPlayers)) {
        refuse("colour strip of width " + std::to_string(picture.Width));
        break;
      }
      if (!game->colourStrip) game->colourStrip = std::make_unique<TBitmap>();
      game->colourStrip->Assign(&picture);
      break;
    case 1: {
      // As many pieces as the game has issue slots: the game text says how
      // many pictures the host laid side by side.
      const int count = game->nation && game->nation->issues ? game->nation->issues->GetIssueCount() : 0;
      if (!stripToImageList(picture, count, true, host_.issueImages()))
        refuse("issue strip of width " + std::to_string(picture.Width) + " for " + std::to_string(count) + " issues");
      break;
    }
    case 2: {
      const int count = game->getNumRegions() + 1;
      if (!stripToImageList(picture, count, false, host_.regionImages()))
        refuse("region strip of width " + std::to_string(picture.Width) + " for " + std::to_string(count) +
               " pictures");
      break;
    }
    case 3:
      host_.mapBitmap().Assign(&picture);
      break;
    case 4:
      host_.setCapitolImage(picture);
      return;
  }
  graphicsReceived[static_cast<std::size_t>(id)] = true;
}

// ---- scenario pictures ----

void TNetworkGame::onScenarioGraphicsLocation(const std::string& folder) {
  if (auto local = localScenarioFolderFor(folder, localGraphicsFolder)) {
    host_.scenarioGraphicsFolder() = *local;
    graphicsReceived[4] = true;
    return;
  }
  // Never the host's path: a folder of our own, named after the session.
  std::string own = onlineFolder;
  if (!own.empty() && own.back() != '/') own += '/';
  own += safeFolderComponent(mp_.getSessionName()) + "/";
  std::error_code ec;
  std::filesystem::create_directories(own, ec);
  host_.scenarioGraphicsFolder() = own;
  mp_.requestScenarioGraphics();
}

void TNetworkGame::onRequestScenarioGraphics(DPNID requester) {
  if (!mp_.isHost) return;
  mp_.sendStatusMessage(kStatusScenarioImages, requester);
  const std::string folder = host_.scenarioGraphicsFolder();
  for (const std::string& name : ListFolder(folder, TListKind::Files))
    if (isPlainPictureName(name)) mp_.sendFile(requester, 0, name, folder);
  mp_.sendScenarioGraphicsComplete(requester);
}

void TNetworkGame::onFile(int id, const std::string& name, std::span<const std::uint8_t> bytes) {
  if (id != 0) return;
  // Past the cap nothing more is written; said once, the game goes on.
  if (filesReceived_ >= kMaxReceivedFiles || bytes.size() > kMaxReceivedFileBytes - fileBytesReceived_) {
    if (filesReceived_ <= kMaxReceivedFiles)
      refuse("picture file " + QuotedPiece(name) + " from the host: more than " + std::to_string(kMaxReceivedFiles) +
             " files or " + std::to_string(kMaxReceivedFileBytes >> 20) + " MiB in one game; no more are kept");
    filesReceived_ = kMaxReceivedFiles + 1;
    return;
  }
  ++filesReceived_;
  fileBytesReceived_ += bytes.size();
  std::string why;
  // A picture that cannot be written is skipped; the game goes on.
  if (!saveReceivedFile(host_.scenarioGraphicsFolder(), name, bytes, &why)) refuse(why);
}

void TNetworkGame::onScenarioGraphicsComplete() { graphicsReceived[4] = true; }

// ---- the game text and the orders ----

void TNetworkGame::onStartGame(const TStrings& lines) {
  if (mp_.isHost) return;
  auto game = std::make_unique<TGameXml>();
  game->networked = true;
  game->withGraphics = false;
  try {
    // With what a save leaves to the scenario's documents, which this
    // machine does not hold: it may host the game later.
    LoadStartText(*game, lines);
  } catch (const std::exception& e) {
    refuse(std::string("game text: ") + e.what());
    onErrorMessage(std::string("The game sent by the host cannot be read: ") + e.what());
    quitting = true;
    return;
  }
  // A name of our own that a save can hold; the host's path is not ours.
  host_.scenarioFolder() = safeFolderComponent(lastComponent(game->scenariopath));
  host_.setGame(std::move(game));
  auto held = std::move(heldPictures_);
  for (auto& [id, picture] : held) applyGraphic(id, *picture);
}

void TNetworkGame::onEndTurn(DPNID sender, const TStrings& lines) {
  TGameXml* game = host_.game();
  if (!mp_.isHost || !game) return;
  TPlayer* player = game->getPlayerByName(unsignedToText(sender));
  // Orders only for a candidate a person at that machine plays.
  if (!player || !player->networkHuman || player->control != 0) {
    refuse("orders from " + unsignedToText(sender) + ", who plays no candidate here");
    return;
  }
  TStringList names;
  int turn = 0;
  try {
    turn = orders::ForTurn(lines);
    if (turn == game->turnNumber && lastTurnTextTurn_ == turn) {
      // Orders of the turn this host played, from a client who never read
      // it (the old host left as it went): he gets its text, and his turn
      // ends there. One who holds it refuses the copy.
      refuse("orders from " + unsignedToText(sender) + ": written for turn " + std::to_string(turn) +
             ", where the turn to play is " + std::to_string(turn + 1) + "; that turn's text is sent to him again");
      mp_.sendStartTurn(lastTurnText_, sender);
      return;
    }
    // Orders of a turn played already (sent to a host who has left, or
    // sent twice) would undo what that turn did.
    if (turn != game->turnNumber + 1)
      throw std::runtime_error("written for turn " + std::to_string(turn) + ", where the turn to play is " +
                               std::to_string(game->turnNumber + 1));
    names = orders::Check(*game, *player, lines);
    // Checked, the text is tried on a copy before the game: a reader that
    // applies as it goes must not leave the game half changed.
    ++ordersTrials;
    auto trial = trialCopy(*game);
    orders::Apply(*trial, *trial->getPlayer(player->playerIndex), lines);
    orders::Apply(*game, *player, lines);
  } catch (const std::exception& e) {
    refuseOrders(sender, turn, e.what());
    return;
  }
  ordersFor_[sender] = turn;
  // A name the client no longer lists was hired there; it leaves the pool
  // only when the candidate now holds that crusader (an empty list cannot
  // empty the pool).
  TStringList offered;
  game->getAvailableCrusaders(player->playerIndex, offered);
  for (int i = 0; i < offered.Count(); ++i)
    if (names.IndexOf(offered[i]) < 0 && holdsCrusader(*player, offered[i])) game->takeCrusaderName(offered[i]);
}

void TNetworkGame::onSelectViceLeader(const std::string& playerId, const std::string& viceLeaderId) {
  TGameXml* game = host_.game();
  if (!mp_.isHost || !game) return;
  // The player id is the sender's, stamped by the session.
  TPlayer* player = game->getPlayerByName(playerId);
  if (!player || !player->networkHuman || player->viceLeader || !player->leader->party) {
    refuse("running mate for " + QuotedPiece(playerId));
    return;
  }
  TParty* party = player->leader->party;
  TViceLeader* mate = party->GetViceLeaderByName(viceLeaderId);
  if (!mate) {
    refuse("running mate " + QuotedPiece(viceLeaderId) + " is not free in the party of " + QuotedPiece(playerId));
    return;
  }
  std::unique_ptr<TViceLeader> taken = party->TakeViceLeader(mate);
  const std::string mateName = taken->lastName;
  player->SetViceLeader(std::move(taken));
  player->viceLeaderChosen = true;
  game->carriedNews->AddStory(player->playerIndex, 0, player->leader->establishedLevel - 1, 1,
                              player->leader->lastName + " Chooses " + mateName + " As Vice-Presidential Candidate!", 0);
  game->applyViceLeaderBonuses(player);
}

// ---- boxes, chat, offers, departures ----

void TNetworkGame::broadcastStatus(const std::string& text) {
  host_.showStatusBox(text);
  mp_.sendStatusMessage(text, 0);
}

void TNetworkGame::onStatusMessage(const std::string& text) { host_.showStatusBox(text); }

void TNetworkGame::onErrorMessage(const std::string& text) {
  mp_.whileBoxOpen([&] { Application->MessageBox(text, "Error", MB_OK); });
}

void TNetworkGame::onChat(DPNID sender, const std::string& text) {
  if (quitting) return;
  TPublicChatForm& form = chat();
  if (!text.empty()) {
    const DP_PLAYERINFO_TYPE* r = mp_.findPlayer(sender);
    form.addMessage((r ? r->playerName + "(" + r->candidateName + ")" : std::string("()")) + ": " + text);
  }
  if (form.PopupCheckBox->Checked && sender != 0) return;
  raiseChat();
}

TPublicChatForm& TNetworkGame::chat() {
  if (!chatForm_) {
    chatForm_ = std::make_unique<TPublicChatForm>(host_.networkWindow());
    chatForm_->multiPlayer = &mp_;
  }
  return *chatForm_;
}

void TNetworkGame::raiseChat() {
  if (chat().Visible)
    chatForm_->BringToFront();
  else
    chatForm_->Show();
}

void TNetworkGame::openChat() { raiseChat(); }

void TNetworkGame::onMakeOffer(const TStrings& lines) {
  TGameXml* game = host_.game();
  if (!game) return;
  TOffer offer;
  try {
    offer.Load(lines, 0, game->parties.get());
  } catch (const std::exception& e) {
    refuse(std::string("offer: ") + e.what());
    return;
  }
  // The network object checked that the offer is the sender's and for us.
  DPNID from = 0;
  try {
    from = static_cast<DPNID>(std::stoul(offer.fromLeaderId));
  } catch (const std::exception&) {
    refuse("offer from " + QuotedPiece(offer.fromLeaderId));
    return;
  }
  const DP_PLAYERINFO_TYPE* own = mp_.findPlayer(mp_.getLocalPlayerId());
  bool accept = false;
  if (own && own->status == kStatusReady && offer.fromLeader) {
    const std::string question = offer.fromLeader->lastName + " has offered: " + offer.GetText() +
                                 (offer.givePact || offer.askPact ? " for 20 turns. " : "") +
                                 " Do you wish to Accept?";
    accept = host_.askYesNo(question);
  }
  if (accept)
    mp_.sendAcceptOffer(from);
  else
    mp_.sendRejectOffer(from);
}

void TNetworkGame::onMigrateHost(DPNID newHost) {
  if (!gameStarted) {
    host_.showMessage(kCreationCancelled);
    quitting = true;
    host_.closeMainScreen();
    return;
  }
  if (busy) hostMoved_ = true;
  if (newHost == mp_.getLocalPlayerId()) {
    if (TGameXml* game = host_.game()) game->withGraphics = true;
    host_.showMessage(kNewHost);
  }
  stopWaiting = true;
}

void TNetworkGame::onPlayerDeleted(const DP_PLAYERINFO_TYPE& record) {
  TGameXml* game = host_.game();
  TPlayer* player = game ? game->getPlayerByName(unsignedToText(record.dpnid)) : nullptr;
  if (!player) return;
  if (!player->outOfRace) host_.showMessage(record.playerName + " has left the game.");
  player->control = 1;
  player->networkHuman = 0;
  player->leader->control = 1;
  player->leader->networkHuman = false;
}

void TNetworkGame::onSessionTerminated() {
  quitting = true;
  Application->MessageBox(kTerminated, "Error", MB_OK);
}

void TNetworkGame::ConnInfoButtonClick() {
  TConnectionInfoForm info(host_.networkWindow());
  info.multiPlayer = &mp_;
  info.ShowModal();
}
