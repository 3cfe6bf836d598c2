// A small stand-in for the running game, for the model's tests: it records
// what the model asks of it and answers with values the test sets.
#pragma once

#include <string>
#include <vector>

#include "data/game_services.h"

class TFakeGame : public TGameServices {
 public:
  // --- overrides and their recorded values (add new ones above this line) ---
};
