// What the turn cycle (the end of a turn, the start of the next, its news
// and offers) needs of the main screen: its commands' interface, and beyond
// it the turn timer, the curtain between hot-seat players, the network half
// and the screens of other units it opens. The main screen implements it;
// the tests use a fake.
#pragma once

#include <string>

#include "screens/main/main_screen_host.h"

class TTurnGuard;

class TTurnHost {
 public:
  virtual ~TTurnHost() = default;
  // The game, the view, the owner of the boxes, refreshing, freeing the
  // game and the start flow.
  virtual TMainScreenHost& screen() = 0;
  // The one "in turn processing" guard of this main screen.
  virtual TTurnGuard& turnGuard() = 0;

  virtual void stopTurnTimer() = 0;
  virtual void startTurnTimer() = 0;
  // The activity panel, closed and freed when open.
  virtual void closeActivityForm() = 0;
  // The navy curtain that hides one hot-seat player's screen from the next.
  virtual void showCurtain(bool shown) = 0;
  // Everything painted again (the panels, the map and the face).
  virtual void redrawAll() = 0;
  // The top of a box placed just below the map.
  virtual int belowMapTop() = 0;

  // --- network play ---
  virtual bool networkGame() = 0;
  // A client's machine (not the host's).
  virtual bool networkClient() = 0;
  // The network turn in place of the engine's; may set quitting.
  virtual void networkTurn() = 0;
  // The player confirmed leaving during a network wait.
  virtual bool quitting() = 0;
  virtual void freeNetwork() = 0;
  virtual void sendViceLeaderChoice(const std::string& viceLeaderId) = 0;

  // --- screens of other units ---
  // The players screen (a running mate is picked there after a nomination).
  virtual void playersButtonClick() = 0;
  // The turn summary screen (modal), then the window repainted.
  virtual void showTurnSummary() = 0;
  // The spin screen on one of the game's news boxes.
  virtual void showSpinScreen(int newsBox) = 0;
  // Election night, modal; its results go to the high-score table.
  virtual void showElectionNight() = 0;
};
