// Translation of Qt key events into virtual key codes, shift states and the
// character a key press types (Latin-1, as the screens' key handlers take).
#pragma once

#include <QKeyEvent>

#include "platform/forms/events.h"

// The virtual key of a key event; 0 for a key that has none.
unsigned short VirtualKeyOf(const QKeyEvent& e);
// The character typed, 0 when none or outside Latin-1; Ctrl with a letter
// types its control code (Ctrl+A is 1).
char KeyCharOf(const QKeyEvent& e);
TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
