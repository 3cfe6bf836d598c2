/*
 * Runs the main screen's network side: it opens a session through the join screen and the lobby,
 * then creates a TNetworkGame that drives the game and reaches back through the TNetworkGameHost
 * methods, which hand it the main form's game, folders, pictures and boxes. Start runs either in
 * one call, start(), or in steps: openSession, then beginGame, with onNotify's polls ending in
 * finishStart. startPending_ makes sure finishStart settles the start only once. scenario_ holds
 * the host's created scenario until setGame moves it into the form.
 */
#include "net/main_network.h"

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "net/lobby_form.h"
#include "net/multi_player.h"
#include "net/multi_player_offer_link.h"
#include "net/network_dialogs.h"
#include "net/network_game.h"
#include "platform/forms/image.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "screens/main/main_form.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/message_form.h"
#include "screens/turn/network_notify.h"
#include "shared/messages.h"
#include "shared/xml/scenario_data.h"

static_assert(kNetworkNotifyMessage == WM_NETWORK_NOTIFY,
              "the main screen passes on the session's own message");

TMainNetwork::TMainNetwork(TmainForm& form, std::unique_ptr<TMultiPlayer> multiPlayer)
    : form_(form), mp_(multiPlayer ? std::move(multiPlayer) : std::make_unique<TMultiPlayer>()) {}

TMainNetwork::~TMainNetwork() {
  offerLink_.reset();
  // The game half unbinds its callbacks before the session goes.
  net_.reset();
  // Clears the notify window and the two offer-answer slots; setNotifyWindow clears many callbacks
  // but leaves these two, so they are cleared here.
  mp_->setNotifyWindow(nullptr);
  mp_->acceptOfferCallback = nullptr;
  mp_->rejectOfferCallback = nullptr;
}

// ---- the start ----

bool TMainNetwork::start() {
  if (!openSession()) return false;
  // Set before the game half exists so that a finishStart reached from a nested onNotify during
  // startNetworkGame settles the start; the finishStart below then only returns the cached
  // started_.
  startPending_ = true;
  net_ = std::make_unique<TNetworkGame>(*mp_, *this);
  net_->startNetworkGame();
  return finishStart();
}

bool TMainNetwork::openSession() {
  showMessageBox(kBetaNotice, &form_);
  mp_->initialize();
  {
    TJoinGameForm join(&form_);
    join.multiPlayer = mp_.get();
    // Any result but mrOk, including a cancel, returns false with no game half created.
    if (join.ShowModal() != mrOk) return false;
    if (mp_->isHost) {
      scenario_ = std::move(join.createdScenario);
      form_.scenarioFolder = join.createdScenarioFolder;
      form_.scenarioGraphicsFolder = join.createdGraphicsFolder;
      // Only a host reaches this check, since a client receives its scenario from the host
      // instead.
      if (!scenario_) {
        SystemMessageBox("The game was created without a scenario.", "Error");
        return false;
      }
    } else {
      // A name below "scenarios", never a full path: a client's save must
      // name its scenario as a host's does.
      form_.scenarioFolder = kOnlineFolder;
      ForceDirectories(std::string("scenarios/") + kOnlineFolder);
    }
  }
  TLobbyForm lobby(&form_);
  lobby.multiPlayer = mp_.get();
  lobby.scenarioData = scenario_.get();
  if (lobby.ShowModal() != mrOk) return false;
  // A timed game with zero or negative seconds per turn runs untimed.
  if (mp_->timedGame && mp_->secondsPerTurn > 0) form_.setTimedGame(mp_->secondsPerTurn);
  return true;
}

void TMainNetwork::beginGame() {
  startPending_ = true;
  net_ = std::make_unique<TNetworkGame>(*mp_, *this);
  net_->beginStart();
}

bool TMainNetwork::finishStart() {
  if (!startPending_) return started_;
  startPending_ = false;
  // The start counts only if the game half exists, reports the game started, is not quitting, and
  // the form holds a game; a missing part sends the start down the teardown path.
  started_ = net_ && net_->gameStarted && !net_->quitting && form_.game;
  if (!started_) {
    // A failed start closes the status box and frees any partly built game, so the main screen is
    // left without one.
    form_.closeStatusBox();
    form_.freeGame();
    return false;
  }
  form_.gameStarted = true;
  // A client's map came as a picture; the host read it from the scenario.
  if (client()) form_.mapImage->Picture->Bitmap->Assign(&form_.mapView->mapBitmap);
  form_.Width = form_.normalWidth;
  form_.rebuildPrimaryPartyList();
  form_.redrawAll();
  return true;
}

// ---- what the main screen calls ----

bool TMainNetwork::client() const { return !mp_->isHost; }

void TMainNetwork::networkTurn() {
  if (net_) net_->networkTurn();
}

bool TMainNetwork::quitting() const { return net_ && net_->quitting; }

void TMainNetwork::quit() {
  if (net_) net_->quitting = true;
}

bool TMainNetwork::exchangeRunning() const { return net_ && net_->exchangeRunning(); }

void TMainNetwork::sendViceLeaderChoice(const std::string& viceLeaderId) { mp_->sendViceLeaderChoice(viceLeaderId); }

void TMainNetwork::onNotify() {
  // Before the lobby closes there is no game half, so notifications only pump the session's inbox
  // for the join and lobby screens.
  if (!net_) {
    mp_->processMessages();
    return;
  }
  net_->onNetworkNotify();
  // A poll already under way further down the stack moves on by itself.
  if (polling_ || !net_->exchangeRunning()) return;
  // poll can pump window messages and re-enter here; while polling_ is set, those nested calls
  // only deliver the notification and do not start a second poll.
  polling_ = true;
  const bool through = net_->poll();
  polling_ = false;
  // This is where the beginGame path ends: the first poll that reports the exchange through
  // finishes the start.
  if (through && startPending_) finishStart();
}

void TMainNetwork::openChat() {
  if (net_) net_->openChat();
}

TOfferLink* TMainNetwork::offerLink() {
  // Created on first use and kept until the destructor releases it.
  if (!offerLink_) offerLink_ = std::make_unique<TMultiPlayerOfferLink>(*mp_);
  return offerLink_.get();
}

// ---- the main screen as the game half's host ----

TForm* TMainNetwork::networkWindow() { return &form_; }

TGameXml* TMainNetwork::game() { return form_.game.get(); }

void TMainNetwork::setGame(std::unique_ptr<TGameXml> game) {
  // The old game is freed even when the new one is null, leaving the form without a game.
  form_.freeGame();
  if (!game) return;
  // The documents the host's game was built from go with it.
  if (scenario_) {
    form_.gameScenarioData = std::move(scenario_);
    form_.scenarioData = form_.gameScenarioData.get();
  }
  form_.game = std::move(game);
}

// Returns the held scenario until setGame moves it into the form, and the form's own scenario
// after that.
TScenarioData* TMainNetwork::scenarioData() { return scenario_ ? scenario_.get() : form_.scenarioData; }

std::string& TMainNetwork::scenarioFolder() { return form_.scenarioFolder; }

std::string& TMainNetwork::scenarioGraphicsFolder() { return form_.scenarioGraphicsFolder; }

void TMainNetwork::loadScenarioPictures() {
  TScenarioData* documents = scenarioData();
  form_.loadIssueImages(documents ? documents->getIssues() : nullptr);
  form_.loadRegionImages();
  form_.loadMap();
  form_.resetMapToggles();
}

TImageList& TMainNetwork::issueImages() {
  if (!form_.issueImages) form_.issueImages = std::make_unique<TImageList>();
  return *form_.issueImages;
}

TImageList& TMainNetwork::regionImages() {
  if (!form_.regionImages) {
    form_.regionImages = std::make_unique<TImageList>();
    // A new region list is also handed to the graphics object if one exists, so both read the same
    // images.
    if (form_.graphics) form_.graphics->regionImages = form_.regionImages.get();
  }
  return *form_.regionImages;
}

TBitmap& TMainNetwork::mapBitmap() { return form_.mapView->mapBitmap; }

void TMainNetwork::loadCapitolImage() { form_.loadCapitolImage(); }

void TMainNetwork::setCapitolImage(const TBitmap& picture) { form_.capitolImage->Picture->Bitmap->Assign(&picture); }

void TMainNetwork::showNetworkPlayer(TPlayer* player, int pollMode) {
  form_.pollMode = pollMode;
  form_.mapMode = 0;
  // With no player or no leader, no party is selected.
  form_.selectedParty = player && player->leader ? player->leader->party : nullptr;
  TParties* parties = form_.game ? form_.game->getParties() : nullptr;
  // If the selected party is not found in the list, selectedPartyIndex keeps its earlier value.
  for (int i = 0; parties && i < parties->GetCount(); ++i)
    if (parties->GetParty(i) == form_.selectedParty) form_.selectedPartyIndex = i;
}

void TMainNetwork::showStatusBox(const std::string& text) { form_.showStatusBox(text); }

void TMainNetwork::closeStatusBox() { form_.closeStatusBox(); }

void TMainNetwork::showMessage(const std::string& text) { showMessageBox(text, &form_); }

bool TMainNetwork::askYesNo(const std::string& text) { return ::askYesNo(text, &form_); }

void TMainNetwork::closeMainScreen() { form_.Close(); }

TMainScreenNetworkFactory mainNetworkFactory() {
  return [](TmainForm& form) -> std::unique_ptr<TMainScreenNetwork> { return std::make_unique<TMainNetwork>(form); };
}
