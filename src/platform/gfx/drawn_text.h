// A watch on the texts that canvases draw, for tests that measure what a
// screen shows: where each text's cell lies on its picture, the clip it was
// drawn in, and the font. A fill or a picture over a whole picture (the
// start of a compose) comes as a wipe: what was drawn on it before is gone.
// A smaller picture drawn on one comes as a picture: its cell is the bounds
// of the pixels it covered (a transparent icon's mark, not its whole cell).
#pragma once

#include <QImage>
#include <functional>
#include <string>

#include "platform/gfx/geometry.h"

// The target is only a name: it may be gone by the time a watch reads the
// record, so its size comes with it.
struct TDrawnText {
  const QImage* target = nullptr;
  int targetWidth = 0;
  int targetHeight = 0;
  bool wipe = false;
  bool picture = false;
  std::string text;
  TRect cell;
  bool clipped = false;
  TRect clip;
  std::string fontName;
  int fontHeight = 0;
};
using TDrawnTextWatch = std::function<void(const TDrawnText&)>;

// Sets the watch (empty: none) and returns the one before.
TDrawnTextWatch SetDrawnTextWatch(TDrawnTextWatch watch);
