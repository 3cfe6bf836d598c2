// Invisible placeholder controls of the custom-drawn campaign screens: each
// is made owned by the form, hidden from the widget layer (the screen paints
// it), and appended to the hot-spot list that draws or dispatches it.
#pragma once

#include <string>

#include "platform/gfx/color.h"
#include "shared/hot_spots.h"

class TBitmap;
class TForm;
class TImage;
class TLabel;
class TShape;

// Arial 8 in the colour, at the place.
TLabel* addSkinLabel(TForm& form, THotSpotList& list, int left, int top, TColor colour);
// The same in the form's own font.
TLabel* addPlainLabel(TForm& form, THotSpotList& list, int left, int top, TColor colour);
// A frame or bar; a brush of clNone is clear.
TShape* addSkinShape(TForm& form, THotSpotList& list, int left, int top, int width, int height, TColor pen,
                     TColor brush);
// A picture place; clickable (cursor 2) when a hint is given.
TImage* addSkinImage(TForm& form, THotSpotList& list, int left, int top, int width, int height,
                     const std::string& hint = "", bool clickable = false);
// The close picture of the main screen's skin, or a plain place when the
// picture cannot be read.
TImage* addDoneImage(TForm& form, THotSpotList& list);
// A plain picture of the size, drawn by the given colours: the small icons
// the screens keep with themselves (a figure on a disc).
void drawFigureIcon(TBitmap& bitmap, int size, TColor disc, TColor figure);
// Loads the scenario's optional background: nothing when the folder is
// empty or the file is missing; a file that cannot be read is reported.
void loadOptionalPicture(TImage* image, const std::string& folder, const std::string& name);
// A plain button picture: the caption centred on a bevelled face, brighter
// when hovered.
void drawPlainButton(TBitmap& bitmap, int width, int height, const std::string& caption, bool on);
