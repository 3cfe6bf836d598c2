// The clock of a timed game. Each tick takes a second off the turn and shows
// "Time remaining : mm:ss"; at zero the turn ends as the done button ends
// it, but only once no other window of the game is open: every form owned,
// directly or through other screens, by the main screen blocks it (hidden
// ones too), except the activity panel and the chat window. The main
// screen's 1000 ms timer calls tick().
#pragma once

#include <string>
#include <vector>

class TComponent;
class TForm;
class TLabel;
class TMainScreenHost;
class TTimer;

// The longest turn a game takes: a day. The scenario chooser offers up to an
// hour; a longer figure from a scenario, a listed game or a save is cut to
// this or refused.
constexpr int kMaxSecondsPerTurn = 24 * 60 * 60;

// 75 -> "01:15", 600 -> "10:00", 6000 -> "100:00".
std::string formatMinutesSeconds(int seconds);

// True when the owner chain of c reaches the main screen, unless c (the
// component whose owner is the main screen) is one of the exempt windows.
bool isOwnedGameWindow(const TComponent* mainScreen, const TComponent* c, const std::vector<const TComponent*>& exempt);
// True when no existing form is an owned game window.
bool checkNoGameWindowOpen(const TComponent* mainScreen, const std::vector<const TComponent*>& exempt);

class TTurnTimer {
 public:
  explicit TTurnTimer(TMainScreenHost& host);

  bool timedGame = false;
  int secondsPerTurn = 0;
  int secondsLeft = 0;
  // Set while the program closes: ticks do nothing.
  bool quitting = false;
  bool soundOn = true;
  // The label that shows the time, and the timer that drives tick(); both
  // optional.
  TLabel* label = nullptr;
  TTimer* timer = nullptr;
  // The activity panel and the chat window while they exist.
  std::vector<const TComponent*> exemptWindows;

  bool enabled() const { return enabled_; }
  // At the start of a game or a turn: the full time, counting when timed.
  void start();
  void stop();
  void tick();
  std::string labelText() const;

 private:
  void setEnabled(bool enabled);

  TMainScreenHost& host_;
  bool enabled_ = false;
};
