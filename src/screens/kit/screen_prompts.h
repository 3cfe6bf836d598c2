// How a screen's presenter speaks to the player: OK messages and Yes/No
// questions. The form passes the game's message box owned by itself; a form
// that must do something around every box (the spin screen stops its timer)
// wraps these.
#pragma once

#include <functional>
#include <string>

#include "shared/messages.h"

class TComponent;

struct TScreenPrompts {
  std::function<void(const std::string&)> tell;
  // True only for Yes.
  std::function<bool(const std::string&)> ask;

  static TScreenPrompts boxesOf(TComponent* owner) {
    return {[owner](const std::string& text) { showMessageBox(text, owner); },
            [owner](const std::string& text) { return askYesNo(text, owner); }};
  }
};
