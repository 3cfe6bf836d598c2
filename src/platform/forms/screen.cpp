#include "platform/forms/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/forms/control.h"

namespace {
TScreen theScreen;

QRect primaryGeometry() {
  const QScreen* s = qApp ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry() : QRect(0, 0, 800, 600);
}
}  // namespace
TScreen* const Screen = &theScreen;

int TScreen::getWidth() const { return primaryGeometry().width(); }

int TScreen::getHeight() const { return primaryGeometry().height(); }

QCursor TScreen::CursorFor(int cursor) const {
  const auto found = Cursors.find(cursor);
  if (found != Cursors.end() && found->second) return *found->second;
  switch (cursor) {
    case crCross:
      return QCursor(Qt::CrossCursor);
    case crIBeam:
      return QCursor(Qt::IBeamCursor);
    case crDrag:
      return QCursor(Qt::DragMoveCursor);
    case crHourGlass:
      return QCursor(Qt::WaitCursor);
    case crHandPoint:
      return QCursor(Qt::PointingHandCursor);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

void TScreen::setCursor(int cursor) {
  if (cursor == cursor_ && (cursor == crDefault) != overriding_) return;
  cursor_ = cursor;
  if (!qApp) return;
  if (cursor == crDefault) {
    if (overriding_) QGuiApplication::restoreOverrideCursor();
    overriding_ = false;
  } else if (overriding_) {
    QGuiApplication::changeOverrideCursor(CursorFor(cursor));
  } else {
    QGuiApplication::setOverrideCursor(CursorFor(cursor));
    overriding_ = true;
  }
}
