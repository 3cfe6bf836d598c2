/*
 * Wraps a precise QTimer. Every change to Enabled or Interval runs update, which stops the timer
 * and, when it is enabled with a positive interval, starts it again, so the period begins anew.
 */
#include "platform/forms/timer.h"

#include <QTimer>

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>()) {
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { tick(); });
  update();
}

TTimer::~TTimer() { timer_->stop(); }

void TTimer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  update();
}

void TTimer::setInterval(int interval) {
  if (interval == interval_) return;
  interval_ = interval;
  update();
}

void TTimer::update() {
  timer_->stop();
  if (enabled_ && interval_ > 0) timer_->start(interval_);
}

bool TTimer::Running() const { return timer_->isActive(); }

void TTimer::tick() {
  // A handler that runs a nested event loop would otherwise re-enter itself on the next tick.
  if (inHandler_ || !OnTimer) return;
  inHandler_ = true;
  OnTimer(this);
  inHandler_ = false;
}
