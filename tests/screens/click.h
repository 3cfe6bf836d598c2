// A player's click on a control: a press and a release inside its face,
// through the form's own mouse handling.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace screen_test {

inline void click(TForm& form, const TControl* c) {
  form.MouseDown(mbLeft, 0, c->Left + 5, c->Top + 5);
  form.MouseUp(mbLeft, 0, c->Left + 5, c->Top + 5);
}

// A left-button press or release at a point of the form's client area, as
// the window system hands it to the form's window.
inline void mouseAt(TForm& form, QEvent::Type type, int x, int y) {
  QWidget* window = form.ContainerWidget();
  const QPointF at(x, y);
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(window, &event);
}

// A click on a control as a player gives it: a press and a release at its
// centre, handed to the form's window as the window system hands them.
inline void clickByEvents(TForm& form, const TControl* c) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    mouseAt(form, type, c->Left + c->Width / 2, c->Top + c->Height / 2);
}

}  // namespace screen_test
