// Input as a person gives it, through Qt's test input (events marked as
// coming from the window system, so a click also moves the focus): mouse
// presses and releases at a point of a window, delivered to the widget
// drawn there, and key presses to the focused widget. Tests drive windows
// through these, never through handlers.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

namespace kzt_test {

// The widget a person would hit at a point of a window (the window itself
// where no child is drawn).
inline QWidget* WidgetAt(QWidget* window, QPoint at) {
  QWidget* w = window->childAt(at);
  return w ? w : window;
}

// A click on a window makes it the active one, as a window manager does
// (the headless platform has none).
inline void Activate(QWidget* window) {
  if (window->window()->isActiveWindow()) return;
  window->window()->activateWindow();
  QApplication::processEvents();
}

// A left click (press and release) at a point of the window.
inline void ClickAt(QWidget* window, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Activate(window);
  QWidget* w = WidgetAt(window, at);
  QTest::mouseClick(w, Qt::LeftButton, mods, w->mapFrom(window, at));
}

inline void DoubleClickAt(QWidget* window, QPoint at) {
  Activate(window);
  QWidget* w = WidgetAt(window, at);
  QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFrom(window, at));
}

// The centre of a widget in its window's coordinates.
inline QPoint CentreIn(QWidget* window, const QWidget* w) { return w->mapTo(window, w->rect().center()); }

// Where keys go: the application's focus widget, else the one the window
// would give the focus to, else the window.
inline QWidget* KeyTarget(QWidget* window) {
  if (QWidget* f = QApplication::focusWidget(); f && f->window() == window->window()) return f;
  if (QWidget* f = window->focusWidget()) return f;
  return window;
}

inline void PressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(KeyTarget(window), key, mods);
}

// Types each character as a key press to the focused widget.
inline void TypeText(QWidget* window, const std::string& text) {
  QTest::keyClicks(KeyTarget(window), QString::fromUtf8(text.c_str()));
}

}  // namespace kzt_test
