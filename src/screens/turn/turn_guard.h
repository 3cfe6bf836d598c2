// The one guard against re-entering the turn cycle. Ending a turn opens
// modal screens and boxes whose loops let the turn timer, key presses and
// window closes through; any of them could end the turn again or free the
// game while the outer frames still hold it. While the guard is up a new end
// of turn is refused and a close of the main window waits for the turn's
// end.
#pragma once

class TTurnHost;

class TTurnGuard {
 public:
  // True while a turn is being ended or opened.
  bool active() const { return depth_ > 0; }

  // The done button, the space key and the timer: runs the end of turn,
  // unless one is running; false when refused.
  bool endTurn(TTurnHost& host);
  // The start of a new game's first turn, under the same guard (or the
  // running one's, when a turn that ended the last game started it).
  bool openFirstTurn(TTurnHost& host);

  // A close asked for while the turn runs: true when it must wait (it is
  // carried out once the turn is over); false when it may go ahead now.
  bool deferClose();
  // A close waits for the turn's end: the program ends then.
  bool closePending() const { return closePending_; }

 private:
  template <typename F>
  bool run(TTurnHost& host, F&& step);

  int depth_ = 0;
  bool closePending_ = false;
};
