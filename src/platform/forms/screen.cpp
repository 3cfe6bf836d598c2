#include "platform/forms/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "platform/forms/form.h"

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

void TScreen::RemoveForm(TForm* form) { std::erase(forms_, form); }

TForm* TScreen::ActiveForm() const {
  const QWidget* active = qApp ? QApplication::activeWindow() : nullptr;
  for (TForm* f : forms_)
    if (active && f->Handle() == active) return f;
  // Modal forms come last in showing order; prefer the newest visible one.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if ((*it)->Modal()) return *it;
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if ((*it)->Visible && !(*it)->Parent()) return *it;
  return nullptr;
}
