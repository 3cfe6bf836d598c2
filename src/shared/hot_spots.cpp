/*
 * Routes mouse clicks and movement over a screen's hot spots, which are plain controls kept in
 * lists. A click fires at most one handler, searching the lists in a fixed priority. Movement
 * records a hover state for each control in a QUIBintArray indexed like its list, updates the help
 * label's caption and sets the screen cursor. A control counts as hidden when its ShowHint is set,
 * and as clickable only when its Cursor equals kClickable.
 */
#include "shared/hot_spots.h"

#include "platform/forms/control.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "shared/messages.h"
#include "shared/quib_int_array.h"

namespace {

constexpr int kClickable = 2;

bool inside(const TControl* c, int x, int y) { return insideHotSpot(c, x, y); }

bool hidden(const TControl* c) { return c->ShowHint; }

TControl* clickable(const THotSpotList* list, int x, int y) { return clickableHotSpotAt(list, x, y); }

}  // namespace

bool insideHotSpot(const TControl* c, int x, int y) {
  // The comparisons are strict. For example, a control at Left 10 with Width 20 takes x from 11 to
  // 29, so x of 10 or 30 is outside.
  return c->Left < x && x < c->Left + c->Width && c->Top < y && y < c->Top + c->Height;
}

TControl* clickableHotSpotAt(const THotSpotList* list, int x, int y) {
  if (!list) return nullptr;
  for (TControl* c : *list)
    if (!hidden(c) && inside(c, x, y) && c->Cursor == kClickable) return c;
  return nullptr;
}

void clickHotSpotLists(const THotSpotList* buttons, const THotSpotList* images, int x, int y, bool soundOn,
                       const THotSpotList* extraButtons, const THotSpotList* extraImages, TMouseButton mouseButton) {
  // Extra buttons are checked before the regular buttons. A hit in either plays the click sound
  // even when the control has no OnClick, and ends the search.
  for (const THotSpotList* list : {extraButtons, buttons}) {
    if (TControl* c = clickable(list, x, y)) {
      playSound("sounds/mouse_click.wav", 0, soundOn);
      if (c->OnClick) c->OnClick(c);
      return;
    }
  }
  // Images play no click sound.
  if (TControl* c = clickable(extraImages, x, y)) {
    if (c->OnClick) c->OnClick(c);
    return;
  }
  if (TControl* c = clickable(images, x, y)) {
    // Regular images fall back to OnMouseDown, then to OnMouseUp, passing zeros for the shift
    // state and position. Only the first handler present is called.
    if (c->OnClick)
      c->OnClick(c);
    else if (c->OnMouseDown)
      c->OnMouseDown(c, mouseButton, 0, 0, 0);
    else if (c->OnMouseUp)
      c->OnMouseUp(c, mouseButton, 0, 0, 0);
  }
}

bool hoverHotSpotLists(const THotSpotList* buttons, const THotSpotList* images, QUIBintArray* buttonStates, int x,
                       int y, TLabel* helpLabel, const THotSpotList* extraButtons, const THotSpotList* extraImages,
                       QUIBintArray* extraStates, bool hoverHelpOn) {
  bool changed = false;
  bool labelSet = false;

  // Entering shows the help text; leaving clears it unless another button
  // set it in this pass.
  auto follow = [&](const THotSpotList* list, QUIBintArray* states) {
    if (!list || !states) return;
    // The states are indexed by the control's position in its list, so each state array must line
    // up with its list.
    for (size_t i = 0; i < list->size(); ++i) {
      const TControl* c = (*list)[i];
      if (hidden(c)) continue;
      const int index = static_cast<int>(i);
      if (inside(c, x, y)) {
        if (states->getValue(index) != 1) {
          states->setValue(index, 1);
          changed = true;
          if (hoverHelpOn && helpLabel) {
            helpLabel->Caption = c->Hint;
            labelSet = true;
          }
        }
      } else if (states->getValue(index) != 0) {
        states->setValue(index, 0);
        changed = true;
        // labelSet stops a control left in this pass from blanking a caption that a control
        // entered earlier in the same pass.
        if (!labelSet && helpLabel) helpLabel->Caption = "";
      }
    }
  };
  follow(extraButtons, extraStates);
  follow(buttons, buttonStates);

  if (buttons) {
    int cursor = 0;
    bool over = false;
    // The last shown button under the pointer gives the cursor, and the images are then not
    // examined at all.
    for (const TControl* c : *buttons)
      if (!hidden(c) && inside(c, x, y)) {
        cursor = c->Cursor;
        over = true;
      }
    if (over) {
      Screen->Cursor = cursor;
      return changed || labelSet;
    }
  }

  // Otherwise the cursor defaults to 1 unless an extra button or an image under the pointer gives
  // its own. Later matches override earlier ones, and the extra images come last.
  int cursor = 1;
  bool under = false;
  bool overExtraButton = false;
  if (extraButtons)
    for (const TControl* c : *extraButtons)
      if (!hidden(c) && inside(c, x, y)) {
        cursor = c->Cursor;
        under = true;
        overExtraButton = true;
      }
  auto searchImages = [&](const THotSpotList* list) {
    if (!list) return;
    for (const TControl* c : *list)
      if (!hidden(c) && inside(c, x, y)) {
        cursor = c->Cursor;
        under = true;
        if (helpLabel && hoverHelpOn && helpLabel->Caption != c->Hint) {
          helpLabel->Caption = c->Hint;
          labelSet = true;
        }
      }
  };
  // The images are searched only on a screen that gives an extra-button list,
  // and then only when no extra button is under the pointer.
  if (extraButtons && !overExtraButton) searchImages(images);
  searchImages(extraImages);
  Screen->Cursor = cursor;
  // When nothing is under the pointer, a non-empty help caption is cleared, and that counts as a
  // change.
  if (!under && helpLabel && hoverHelpOn && !helpLabel->Caption.empty()) {
    helpLabel->Caption = "";
    labelSet = true;
  }
  // Being over an extra button always asks for a redraw, even when no state changed.
  return changed || overExtraButton || labelSet;
}
