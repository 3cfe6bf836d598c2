// Pictures that belong to a screen itself rather than to the graphics
// folder: paging arrows, the step buttons' minus and plus, captioned
// buttons. Drawn here so that every screen that needs one gets the same.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/color.h"

class TBitmap;
class TImageList;

enum TArrowDirection { adLeft, adRight, adUp, adDown };

// A square arrow picture; the on picture is the hovered one.
std::unique_ptr<TBitmap> drawArrowPicture(TArrowDirection direction, int size, bool on);
// Fills the list with count minus cells, count plus cells and one legend
// cell (the four importance colours), at the list's cell size.
void fillStepIcons(TImageList* list, int count);
// A rounded button with its caption centred.
std::unique_ptr<TBitmap> drawCaptionPicture(const std::string& caption, int width, int height, bool on);
