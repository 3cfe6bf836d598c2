// Where TGameXml::drawPlayerGraphic puts paint, for layers drawn after it
// that must keep off a candidate's flag.
#pragma once

#include <vector>

#include "platform/gfx/geometry.h"

// A painted flag's cloth and pole (kinds 0 and 4), else the whole cell,
// drawn with its top-left corner at (x, y).
std::vector<TRect> playerGraphicInk(int kind, int x, int y, bool painted, bool reduced);
