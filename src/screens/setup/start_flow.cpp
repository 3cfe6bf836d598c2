/*
 * Runs the start screen until it produces an outcome. run shows the intro once, building the first
 * start screen during its pause, then repeats runOnce until a pass returns true. Each pass resets
 * the main screen through the host and shows the start screen modally. It gives that screen
 * callbacks that build the scenario and player screens on demand, then acts on the modal result.
 * For a new game, startNewGame builds the game from the scenario screen's data and hands it to the
 * host before the start screens are freed.
 */
#include "screens/setup/start_flow.h"

#include "engine/game_xml.h"
#include "platform/forms/application.h"
#include "screens/results/highscores_form.h"
#include "screens/setup/about_form.h"
#include "screens/setup/select_player_form.h"
#include "screens/setup/scenario_warnings.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/setup/start_form.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

TStartFlow::TStartFlow(TStartFlowHost& host) : host_(host) {}

TStartFlow::~TStartFlow() = default;

TStartFlow::TOutcome TStartFlow::run() {
  // Only a first call shows the intro: runOnce clears firstStartScreen, so a later call to run
  // goes straight to the start screen.
  if (firstStartScreen)
    host_.showIntro([this] { madeDuringIntro_ = std::make_unique<TstartForm>(host_.startFormsOwner(), true); });
  TOutcome outcome = TOutcome::exit;
  while (!runOnce(outcome)) {
  }
  return outcome;
}

bool TStartFlow::runOnce(TOutcome& outcome) {
  host_.resetForStartFlow();
  TComponent* owner = host_.startFormsOwner();
  // The scenario and player screens are made when New Game is first
  // pressed, so that the start screen shows without waiting for them; all
  // three go together after it.
  std::unique_ptr<TselectPlayerForm> players;
  std::unique_ptr<TselectScenarioForm> scenarios;
  std::unique_ptr<TstartForm> start =
      madeDuringIntro_ ? std::move(madeDuringIntro_) : std::make_unique<TstartForm>(owner, firstStartScreen);
  // Captures players and scenarios by reference; freeStartScreens resets the start form, which
  // holds this lambda, before those locals leave scope.
  start->scenarioScreen = [&] {
    if (!scenarios) {
      players = std::make_unique<TselectPlayerForm>(owner);
      scenarios = std::make_unique<TselectScenarioForm>(owner);
      scenarios->selectPlayer = players.get();
    }
    return scenarios.get();
  };
  start->loadGame = [this] { return host_.loadGame(); };
  start->showHighscores = [](TComponent* opener) {
    ThighscoresForm screen(opener);
    screen.ShowModal();
  };
  start->showAbout = [](TComponent* opener) {
    TaboutForm screen(opener);
    screen.ShowModal();
  };
  const int result = start->ShowModal();
  firstStartScreen = false;
  // The start form goes first, then the scenario screen, then the player screen it points to.
  const auto freeStartScreens = [&] {
    start.reset();
    scenarios.reset();
    players.reset();
  };

  switch (result) {
    case TstartForm::kNewGame: {
      // The scenario screen may never have been made if New Game was not pressed. startNewGame
      // takes the data by reference and the folders as references into that screen, so the screens
      // are freed only after it returns.
      const bool started =
          scenarios && scenarios->setup.scenarioData && startNewGame(scenarios->setup.scenarioData, scenarios->setup.scenarioFolder,
                                                        scenarios->scenarioGraphicsFolder);
      freeStartScreens();
      // A game that could not be built loops back to a fresh start screen.
      if (!started) return false;
      host_.beginFirstTurn();
      outcome = TOutcome::newGame;
      return true;
    }
    case TstartForm::kExit:
      freeStartScreens();
      host_.exitFromStartScreen();
      outcome = TOutcome::exit;
      return true;
    case TstartForm::kLoaded:
      freeStartScreens();
      host_.showLoadedGame();
      outcome = TOutcome::loadedGame;
      return true;
    case TstartForm::kNetwork:
      freeStartScreens();
      if (!host_.startNetworkFlow()) return false;
      outcome = TOutcome::networkGame;
      return true;
    default:
      // Without a game the main window would stay out of sight: the player
      // goes back to the start screen, or leaves.
      if (Application->MessageBox("Unknown return value from StartForm", "error", MB_OKCANCEL) == IDOK) return false;
      freeStartScreens();
      host_.exitFromStartScreen();
      outcome = TOutcome::exit;
      return true;
  }
}

bool TStartFlow::startNewGame(std::unique_ptr<TScenarioData>& data, const std::string& folder,
                              const std::string& graphicsFolder) {
  // A positive timed_game value turns on timed turns with that many seconds; zero, negative or
  // absent leaves the untimed setting from resetForStartFlow.
  if (const TXmlNode* timed = data->getScenario()->getChildByName("timed_game"); timed && timed->getInt() > 0)
    host_.setTimedGame(timed->getInt());
  host_.showStatusBox("Creating game ... Please wait.");
  // The previous game is freed before the new one is built.
  host_.freeGame();
  std::unique_ptr<TGameXml> game;
  try {
    game = std::make_unique<TGameXml>(data.get(), false);
  } catch (const std::exception& e) {
    // On failure the data was not moved, so it stays with the scenario screen and is freed with
    // it; the status box closes before the error box shows.
    host_.closeStatusBox();
    Application->MessageBox(std::string("The game cannot be built from the scenario \"") + folder + "\": " + e.what(),
                            "File Error", MB_OK);
    return false;
  }
  // The game is still reached through this pointer after the next line moves ownership to the
  // host.
  TGameXml* built = game.get();
  host_.adoptGame(std::move(game), std::move(data), folder, graphicsFolder);
  built->beginGame();
  built->endPlayerTurn(host_.selectedRegionSlot());
  host_.closeStatusBox();
  // Told once the game stands, before its first turn.
  showScenarioWarnings(folder, built->scenarioWarnings);
  return true;
}
