// What the model needs of the running game. The engine's TGameXml implements
// it; the model's tests use a small fake. Operations keep the names TGameXml
// gives them.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

class TGameServices {
 public:
  virtual ~TGameServices() = default;

  // --- operations (add new ones above this line, each with a short comment) ---
};
