/*
 * Backs the single global Screen. Sizes come from the primary display. The screen cursor is one
 * application-wide override cursor that later changes replace rather than stack, so a single
 * restore ends it. A loaded cursor with more than one frame is animated by a single-shot timer
 * rearmed with each frame's delay. Forms register themselves in creation order for ActiveForm to
 * search.
 */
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
  // Before a QApplication exists, or with no primary screen, the size is 800 x 600.
  const QScreen* s = qApp ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry() : QRect(0, 0, 800, 600);
}
}  // namespace
TScreen* const Screen = &theScreen;

int TScreen::getWidth() const { return primaryGeometry().width(); }

int TScreen::getHeight() const { return primaryGeometry().height(); }

QCursor TScreen::CursorFor(int cursor) const {
  const auto found = Cursors.find(cursor);
  // A loaded, non-null entry wins; other numbers fall back to a platform shape, and unknown ones
  // to the arrow.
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

TScreen::~TScreen() = default;

void TScreen::animate() {
  if (!animated_ || animated_->Frames.empty() || !overriding_) return;
  // Wraps around: with 4 frames, frame 3 is followed by frame 0.
  frame_ = (frame_ + 1) % animated_->Frames.size();
  QGuiApplication::changeOverrideCursor(animated_->Frames[frame_]);
  animation_->start(std::max(animated_->Delays[frame_], 1));
}

void TScreen::setCursor(int cursor) {
  // Nothing to do when the cursor is unchanged and the override state already matches it:
  // crDefault with no override, or another cursor with one.
  if (cursor == cursor_ && (cursor == crDefault) != overriding_) return;
  cursor_ = cursor;
  // The number is kept even with no application, so getCursor still reports it.
  if (!qApp) return;
  const auto found = Cursors.find(cursor);
  animated_ = found != Cursors.end() && found->second && found->second->Frames.size() > 1 ? found->second : nullptr;
  frame_ = 0;
  if (animated_) {
    if (!animation_) {
      animation_ = std::make_unique<QTimer>();
      animation_->setSingleShot(true);
      QObject::connect(animation_.get(), &QTimer::timeout, [this] { animate(); });
      // The timer must go before the application does.
      qAddPostRoutine([] { Screen->animation_.reset(); });
    }
    animation_->start(std::max(animated_->Delays[0], 1));
  } else if (animation_) {
    animation_->stop();
  }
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
