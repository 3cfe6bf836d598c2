#include "screens/turn/turn_guard.h"

#include "screens/turn/turn_cycle.h"
#include "screens/turn/turn_host.h"

template <typename F>
bool TTurnGuard::run(TTurnHost& host, F&& step) {
  if (active()) return false;
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(depth_);
  step();
  if (closePending_) {
    closePending_ = false;
    // Outside the guard now, so the close goes through its query.
    --depth_;
    host.screen().closeMainScreen();
    ++depth_;
  }
  return true;
}

bool TTurnGuard::endTurn(TTurnHost& host) {
  return run(host, [&host] { doneButtonClick(host); });
}

bool TTurnGuard::openFirstTurn(TTurnHost& host) {
  const auto open = [&host] {
    startOfTurn(host);
    host.startTurnTimer();
  };
  // A game begun from the start flow that an ending turn ran (the game
  // before it is gone) opens under that turn's guard.
  if (active()) {
    open();
    return true;
  }
  return run(host, open);
}

bool TTurnGuard::deferClose() {
  if (!active()) return false;
  closePending_ = true;
  return true;
}
