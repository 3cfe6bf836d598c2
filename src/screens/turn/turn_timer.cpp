/*
 * Runs the countdown of a timed game's turn and ends the turn when it runs out. start() loads the
 * full turn and shows it, and the main screen's timer calls tick() once a second. Each tick takes
 * a second off and redraws the label. A tick that finds zero ends the turn through the host's done
 * button, but only when checkNoGameWindowOpen finds no blocking form. Otherwise the next tick
 * tries again.
 */
#include "screens/turn/turn_timer.h"

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/timer.h"
#include "screens/main/main_screen_host.h"
#include "shared/messages.h"

namespace {
// Pads 0 to 9 with a leading zero, so 5 gives "05"; 10 and above stay as they are.
std::string twoDigits(int n) {
  std::string text = std::to_string(n);
  if (n <= 9) text.insert(text.begin(), '0');
  return text;
}
}  // namespace

// Minutes are not wrapped into hours: 3725 gives 62 and 5, so "62:05".
std::string formatMinutesSeconds(int seconds) { return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60); }

bool isOwnedGameWindow(const TComponent* mainScreen, const TComponent* c,
                       const std::vector<const TComponent*>& exempt) {
  // Walks up the owner chain. c ends as the component owned directly by the main screen, and that
  // is the one the exempt list is checked against.
  for (; c && c->Owner(); c = c->Owner())
    if (c->Owner() == mainScreen) {
      for (const TComponent* e : exempt)
        if (e == c) return false;
      return true;
    }
  return false;
}

bool checkNoGameWindowOpen(const TComponent* mainScreen, const std::vector<const TComponent*>& exempt) {
  // Looks at every form the screen knows, visible or not; a single owned, non-exempt form is
  // enough to block.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (isOwnedGameWindow(mainScreen, Screen->Forms(i), exempt)) return false;
  return true;
}

TTurnTimer::TTurnTimer(TMainScreenHost& host) : host_(host) {}

std::string TTurnTimer::labelText() const { return "Time remaining : " + formatMinutesSeconds(secondsLeft); }

void TTurnTimer::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (timer) timer->Enabled = enabled;
}

void TTurnTimer::start() {
  if (!timedGame) {
    setEnabled(false);
    return;
  }
  // With secondsPerTurn 90 the label shows "01:30" at once, before the first tick.
  secondsLeft = secondsPerTurn;
  if (label) label->Caption = labelText();
  setEnabled(true);
}

void TTurnTimer::stop() { setEnabled(false); }

void TTurnTimer::tick() {
  if (quitting || !enabled_) return;
  // The tick that brings secondsLeft to 0 only shows "00:00"; the turn ends on a later tick. So a
  // 60-second turn ends on the 61st tick at the earliest.
  if (secondsLeft != 0) {
    --secondsLeft;
    if (label) {
      label->Caption = labelText();
      host_.drawScreen();
      label->Invalidate();
    }
    return;
  }
  // While a game window is open the timer stays enabled and at zero, so each further tick checks
  // again.
  if (!checkNoGameWindowOpen(host_.mainForm(), exemptWindows)) return;
  playSound("sounds/mouse_click.wav", 0, soundOn);
  // Disabled before doneButtonClick, so any tick that arrives while the turn is ending returns at
  // the enabled_ test.
  setEnabled(false);
  host_.doneButtonClick();
}
