// The main screen as the start flow's host: out of sight while the start
// screens show, then taking over the game they built (or loaded) and
// opening its first turn; and the non-modal status box.
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/forms/button.h"
#include "platform/forms/label.h"
#include "screens/main/main_form.h"
#include "screens/main/activity_panel.h"
#include "screens/kit/message_form.h"
#include "screens/turn/turn_guard.h"
#include "screens/turn/turn_host.h"
#include "screens/turn/turn_timer.h"
#include "shared/xml/scenario_data.h"

TStartFlow::TOutcome TmainForm::runStartFlow() {
  TStartFlow flow(*this);
  flow.firstStartScreen = firstStartScreen;
  const TStartFlow::TOutcome outcome = flow.run();
  firstStartScreen = flow.firstStartScreen;
  return outcome;
}

void TmainForm::resetForStartFlow() {
  pollListOffset = 0;
  partyListOffset = 0;
  // However the last game ended (election night, no human left, New Game),
  // its network half goes with it: the next game is not sent to its peers.
  network.reset();
  networkGame = false;
  quitting = false;
  timedGame = false;
  secondsPerTurn = 0;
  // A game given up from its options leaves no clock running without it.
  turnHost().stopTurnTimer();
  // Out of sight, yet still the owner of the start screens.
  Width = 0;
}

void TmainForm::showStatusBox(const std::string& text) {
  closeStatusBox();
  statusBox = std::make_unique<TmessageForm>(this);
  statusBox->setMessage(text, true);
  statusBox->okButton->ShowHint = true;
  statusBox->Show();
  statusBox->BringToFront();
  statusBox->Repaint();
}

void TmainForm::closeStatusBox() {
  if (!statusBox) return;
  statusBox->Hide();
  statusBox.reset();
}

void TmainForm::setTimedGame(int seconds) {
  timedGame = true;
  secondsPerTurn = seconds;
  TimeRemainingLabel->Caption = "Time remaining : " + formatMinutesSeconds(seconds);
}

void TmainForm::closeActivityPanel() {
  // Without his panel the running mate's view would outlive what shows it:
  // his trail and every mate's flag on the map, but never after a load.
  activityForLeader = true;
  if (!activityPanel) return;
  activityPanel->Hide();
  activityPanel.reset();
}

void TmainForm::freeGame() {
  // Everything that points into the game goes with it.
  closeActivityPanel();
  selectedParty = nullptr;
  partyList.clear();
  if (mapView) mapView->game = nullptr;
  game.reset();
  scenarioData = nullptr;
  gameScenarioData.reset();
}

void TmainForm::adoptGame(std::unique_ptr<TGameXml> newGame, std::unique_ptr<TScenarioData> documents,
                          const std::string& folder, const std::string& graphicsFolder) {
  viewMode = 0;
  freeGame();
  gameScenarioData = std::move(documents);
  scenarioData = gameScenarioData.get();
  game = std::move(newGame);
  scenarioFolder = folder;
  scenarioGraphicsFolder = graphicsFolder;
  pollMode = game->primaries_on ? 1 : 0;
  loadIssueImages(scenarioData ? scenarioData->getIssues() : nullptr);
  loadRegionImages();
  loadMap();
  resetMapToggles();
  // Nothing between here and the first turn reads these, so they are set
  // before the game begins.
  gameStarted = true;
  mapMode = 0;
}

void TmainForm::beginFirstTurn() {
  if (TPlayer* player = currentPlayer(); player && player->leader) {
    selectedParty = player->leader->party;
    TParties* parties = game->getParties();
    for (int i = 0; i < parties->GetCount(); ++i)
      if (parties->GetParty(i) == selectedParty) selectedPartyIndex = i;
  }
  Width = normalWidth;
  loadCapitolImage();
  rebuildPrimaryPartyList();
  redrawAll();
  openFirstTurnOnScreen();
}

void TmainForm::openFirstTurnOnScreen() {
  if (!Visible) {
    firstTurnWaiting_ = true;
    return;
  }
  Repaint();
  turnHost().turnGuard().openFirstTurn(turnHost());
}

void TmainForm::setVisible(bool visible) {
  TForm::setVisible(visible);
  if (!visible || !firstTurnWaiting_ || !Visible) return;
  firstTurnWaiting_ = false;
  drawScreen();
  openFirstTurnOnScreen();
}

void TmainForm::showLoadedGame() {
  loadCapitolImage();
  Width = normalWidth;
  rebuildPrimaryPartyList();
  redrawAllOnRegion(selectedRegion);
  // No turn summary for a loaded game: its dialogs come at the next turn.
  startTurnTimer();
}

TMainScreenNetworkFactory TmainForm::networkFactory;

bool TmainForm::startNetworkFlow() {
  // Without a network half, or when the player backs out of joining, the
  // start screen shows again.
  if (!networkFactory) return false;
  network = networkFactory(*this);
  if (!network || !network->start()) {
    network.reset();
    return false;
  }
  networkGame = true;
  // The peers' turns start together: the host's first turn cannot wait for
  // its window.
  turnHost().turnGuard().openFirstTurn(turnHost());
  return true;
}

void TmainForm::exitFromStartScreen() { Close(); }
