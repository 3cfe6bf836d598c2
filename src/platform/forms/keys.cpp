/*
 * Maps Qt key events to virtual key codes, to typed characters and to shift-state flags.
 * VirtualKeyOf tries keypad keys first, then letters, digits, function keys and named keys. After
 * those it tries punctuation by its US-layout key through keyOfCharacter, and falls back to the
 * event's text when Qt's key code names no listed character. KeyCharOf works from the event text
 * alone, and ShiftOf merges keyboard modifiers and pressed mouse buttons into one set.
 */
#include "platform/forms/keys.h"

namespace {
// Keys named by the character they type: the US layout's key for it.
unsigned short keyOfCharacter(int key) {
  // A key's plain and shifted characters give the same code, so ';' and ':' both yield VK_OEM_1.
  // Any character not listed yields 0, which VirtualKeyOf passes on as no key.
  switch (key) {
    case ';': case ':': return VK_OEM_1;
    case '=': case '+': return VK_OEM_PLUS;
    case ',': case '<': return VK_OEM_COMMA;
    case '-': case '_': return VK_OEM_MINUS;
    case '.': case '>': return VK_OEM_PERIOD;
    case '/': case '?': return VK_OEM_2;
    case '`': case '~': return VK_OEM_3;
    case '[': case '{': return VK_OEM_4;
    case '\\': case '|': return VK_OEM_5;
    case ']': case '}': return VK_OEM_6;
    case '\'': case '"': return VK_OEM_7;
    // Shifted digits: the digit's key.
    case ')': return '0';
    case '!': return '1';
    case '@': return '2';
    // The pound sign also maps to the 3 key.
    case '#': case Qt::Key_sterling: return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    default: return 0;
  }
}
}  // namespace

unsigned short VirtualKeyOf(const QKeyEvent& e) {
  const int key = e.key();
  // Only keys flagged with KeypadModifier get numpad codes, so keypad 7 gives VK_NUMPAD0 + 7. A
  // keypad key not listed here falls through to the general mapping below.
  if (e.modifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<unsigned short>(VK_NUMPAD0 + (key - Qt::Key_0));
    switch (key) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  // Qt numbers letters, digits and F1 to F24 contiguously, so each maps by offset: Qt::Key_C is
  // Qt::Key_A + 2, which gives 'A' + 2, or 'C'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned short>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<unsigned short>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<unsigned short>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
  }
  // A key that Qt reports as the punctuation character it types maps back to that character's
  // US-layout key.
  if (unsigned short k = keyOfCharacter(key)) return k;
  // A key named by another character: the one it types, when that is a key.
  const QString text = e.text();
  // Only text of exactly one character is tried; empty or longer text gives 0.
  return text.size() == 1 ? keyOfCharacter(text[0].unicode()) : 0;
}

char KeyCharOf(const QKeyEvent& e) {
  const QString text = e.text();
  // Empty or multi-character text, any code past Latin-1 and DEL (0x7F) all give 0.
  if (text.size() != 1 || text[0].unicode() >= 256 || text[0].unicode() == 0x7F) return 0;
  const char16_t c = text[0].unicode();
  // Ctrl with a letter types its control code (Ctrl+A is 1), whatever text
  // the window system attaches.
  if ((e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & Qt::AltModifier) &&
      ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
    return static_cast<char>(c & 0x1F);
  return static_cast<char>(c);
}

// With no modifier and no button held, the result is 0.
TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}
