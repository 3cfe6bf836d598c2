// Mouse routing over a screen's hot-spot lists. A control whose ShowHint is
// set is hidden; cursor 2 marks it clickable; a point is inside only
// strictly within its bounds; its Hint is its help text. Any list may be
// absent (null).
#pragma once

#include <vector>

#include "platform/forms/events.h"

class QUIBintArray;
class TControl;
class TLabel;

using THotSpotList = std::vector<TControl*>;

// Strictly inside the control's bounds: a point on an edge is outside.
bool insideHotSpot(const TControl* control, int x, int y);
// The first control of the list, in list order, that is shown, contains the
// point and has cursor 2; null if none (or no list).
TControl* clickableHotSpotAt(const THotSpotList* list, int x, int y);

// Mouse-up: activates at most one control, searching the extra buttons and
// the buttons (with the click sound), then the extra images and the images.
void clickHotSpotLists(const THotSpotList* buttons, const THotSpotList* images, int x, int y, bool soundOn,
                       const THotSpotList* extraButtons, const THotSpotList* extraImages, TMouseButton mouseButton);
// Mouse-move: keeps the hover states (1 inside, else 0), the help label and
// the screen cursor; true when the screen must be redrawn.
bool hoverHotSpotLists(const THotSpotList* buttons, const THotSpotList* images, QUIBintArray* buttonStates, int x,
                       int y, TLabel* helpLabel, const THotSpotList* extraButtons, const THotSpotList* extraImages,
                       QUIBintArray* extraStates, bool hoverHelpOn);
