// How every game begins: the start screen, and what its result leads to. The
// flow creates the three start screens, shows the start screen modally and
// either builds a new game and opens its first turn, takes over a game the
// start screen loaded, or ends. It reaches the main screen only through
// TStartFlowHost, so the main screen's first showing (and the end of a
// game) just calls run().
#pragma once

#include <functional>
#include <memory>
#include <string>

class TComponent;
class TstartForm;
class TGameXml;
class TScenarioData;

// What the flow needs of the main screen.
class TStartFlowHost {
 public:
  virtual ~TStartFlowHost() = default;
  // The owner of the start screens (and of their dialogs).
  virtual TComponent* startFormsOwner() = 0;
  // The splash, shown before the first start screen of a run. It runs
  // duringPause while it waits out of sight before closing.
  virtual void showIntro(const std::function<void()>& duringPause) = 0;
  // View offsets 0, no network game, not quitting, untimed turns, the
  // network object freed; the main window out of sight while the start
  // screens show, yet still able to own modal dialogs.
  virtual void resetForStartFlow() = 0;
  // The start screen's Load Game: true when a saved game now runs.
  virtual bool loadGame() = 0;
  virtual void showStatusBox(const std::string& text) = 0;
  virtual void closeStatusBox() = 0;
  // "Time remaining : " and the clock of the seconds; timed turns on.
  virtual void setTimedGame(int secondsPerTurn) = 0;
  // Frees the game running before, if any.
  virtual void freeGame() = 0;
  // The new game is the main screen's from now on, with the scenario's
  // documents it was built from (the game keeps a link to them): its
  // pictures (issues, regions, map) are loaded and the poll mode set; the
  // game has not begun.
  virtual void adoptGame(std::unique_ptr<TGameXml> game, std::unique_ptr<TScenarioData> scenarioData,
                         const std::string& scenarioFolder, const std::string& scenarioGraphicsFolder) = 0;
  // Where endPlayerTurn puts the selected region.
  virtual int* selectedRegionSlot() = 0;
  // After the first player's turn is open: the selected party, the window
  // back at its size, the capitol picture, the party list, the whole
  // screen, the start of the turn and the turn timer.
  virtual void beginFirstTurn() = 0;
  // Result 4: the loaded game on screen, without a turn summary.
  virtual void showLoadedGame() = 0;
  // Network play; true when a network game now runs, false to show the
  // start screen again.
  virtual bool startNetworkFlow() = 0;
  // Exit: the main screen closes and the program ends.
  virtual void exitFromStartScreen() = 0;
};

class TStartFlow {
 public:
  enum class TOutcome { newGame, loadedGame, networkGame, exit };

  explicit TStartFlow(TStartFlowHost& host);
  ~TStartFlow();

  // Runs until a game runs or the player leaves.
  TOutcome run();
  // One pass: the start screen and its result. No outcome yet (the start
  // screen again) after a game that could not be built or an unknown
  // result the player chose not to leave on.
  bool runOnce(TOutcome& outcome);

  bool firstStartScreen = true;

 private:
  // Builds the game from the chosen scenario and opens the first turn;
  // false (reported) when the scenario cannot be played.
  bool startNewGame(std::unique_ptr<TScenarioData>& data, const std::string& folder, const std::string& graphicsFolder);

  TStartFlowHost& host_;
  // The first start screen, made while the intro waits out of sight.
  std::unique_ptr<TstartForm> madeDuringIntro_;
};
