/*
 * Tests the turn timer: minutes-and-seconds text, a per-tick countdown against a fake main screen
 * that logs what it is asked to do, and the end of the turn, seen as "done" in that log. The
 * fixture makes a timed 90-second turn with sound off and hangs the label and the timer on the
 * fake screen's form. That timer starts disabled, so only explicit `tick()` calls move the count.
 * Other cases cover open windows that hold the end back, untimed games and quitting.
 */
#include "screens/turn/turn_timer.h"

#include <gtest/gtest.h>

#include "fake_main_screen.h"
#include "platform/forms/label.h"
#include "platform/forms/timer.h"

namespace {

TEST(TurnTimer, FormatsMinutesAndSeconds) {
  // Minutes are not capped at two digits: 6000 seconds gives "100:00".
  for (auto [seconds, text] : {std::pair{75, "01:15"}, {600, "10:00"}, {6000, "100:00"}, {0, "00:00"}, {9, "00:09"}})
    EXPECT_EQ(formatMinutesSeconds(seconds), text);
}

struct TimedTurn : ::testing::Test {
  TimedTurn() : timer(host) {
    timer.timedGame = true;
    timer.secondsPerTurn = 90;
    timer.soundOn = false;
    timer.label = host.form->make<TLabel>();
    timer.timer = host.form->make<TTimer>();
    timer.timer->Enabled = false;
  }
  // Ticks until the turn ends or the limit; the ticks taken.
  int ticksToDone(int limit) {
    for (int i = 1; i <= limit; ++i) {
      timer.tick();
      // This gives the number of the tick whose last logged entry was "done", or -1 if the limit
      // passes without one.
      if (!host.log.empty() && host.log.back() == "done") return i;
    }
    return -1;
  }
  FakeMainScreen host;
  TTurnTimer timer;
};

TEST_F(TimedTurn, CountsDownAndEndsTheTurnOnTheTickAfterZero) {
  timer.start();
  EXPECT_EQ(timer.label->Caption, "Time remaining : 01:30");
  EXPECT_TRUE(timer.timer->Enabled);
  // All 90 ticks reach "00:00", each logging a redraw; the turn ends only on the 91st.
  for (int i = 0; i < 90; ++i) timer.tick();
  EXPECT_EQ(timer.label->Caption, "Time remaining : 00:00");
  EXPECT_EQ(host.log.size(), 90u);  // a compose per tick, no end yet
  EXPECT_EQ(host.log.back(), "drawScreen");
  EXPECT_EQ(ticksToDone(1), 1);
  EXPECT_FALSE(timer.timer->Enabled);
  EXPECT_FALSE(timer.enabled());
  host.log.clear();
  timer.tick();  // stopped: nothing more
  EXPECT_TRUE(host.log.empty());
}

TEST_F(TimedTurn, AnOwnedWindowHoldsTheEndUntilTheTickAfterItCloses) {
  // With no seconds, the first tick ends the turn unless an open window holds it.
  timer.secondsPerTurn = 0;
  struct Case {
    const char* what;
    bool blocks;
  };
  for (const Case& c : {Case{"screen", true}, Case{"box over a screen", true}, Case{"hidden screen", true},
                        Case{"activity panel", false}, Case{"chat window", false}, Case{"unowned", false}}) {
    host.log.clear();
    const std::string what = c.what;
    // The "unowned" case makes a form with no owner, and it never blocks the end.
    auto screen = std::make_unique<TForm>(what == "unowned" ? nullptr : host.form.get());
    std::unique_ptr<TForm> box;
    if (what == "box over a screen") box = std::make_unique<TForm>(screen.get());
    if (what != "hidden screen") screen->Show();
    timer.exemptWindows.clear();
    // Windows in the exempt list do not hold the end even when owned and shown.
    if (what == "activity panel" || what == "chat window") timer.exemptWindows = {screen.get()};
    timer.start();
    if (!c.blocks) {
      EXPECT_EQ(ticksToDone(1), 1) << what;
      continue;
    }
    // While blocked, the timer stays enabled through every tick and never logs "done".
    EXPECT_EQ(ticksToDone(5), -1) << what;
    EXPECT_TRUE(timer.enabled());
    box.reset();
    screen.reset();
    EXPECT_EQ(ticksToDone(1), 1) << what;
  }
}

TEST_F(TimedTurn, AnUntimedGameNeverCountsAndQuittingStopsTheTicks) {
  timer.timedGame = false;
  timer.start();
  EXPECT_FALSE(timer.timer->Enabled);
  EXPECT_EQ(ticksToDone(3), -1);
  timer.timedGame = true;
  timer.secondsPerTurn = 1;
  timer.start();
  timer.quitting = true;
  EXPECT_EQ(ticksToDone(3), -1);
  // Once quitting is set, ticks do not count: one second stays left.
  EXPECT_EQ(timer.secondsLeft, 1);
}

}  // namespace
