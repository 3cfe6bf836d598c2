// A timer on the GUI thread. It fires inside modal loops and message waits;
// an interval of 0 means no ticks while Enabled stays as it is; changing
// the interval restarts the period; a tick that comes while the handler
// still runs is dropped.
#pragma once

#include <memory>

#include "platform/forms/component.h"
#include "platform/forms/events.h"
#include "platform/gfx/property.h"

class QTimer;

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool getEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int getInterval() const { return interval_; }
  void setInterval(int interval);

  TProperty<bool, TTimer, &TTimer::getEnabled, &TTimer::setEnabled> Enabled{this};
  TProperty<int, TTimer, &TTimer::getInterval, &TTimer::setInterval> Interval{this};
  TNotifyEvent OnTimer;

  // True while the underlying timer is counting.
  bool Running() const;

 private:
  void update();
  void tick();

  std::unique_ptr<QTimer> timer_;
  bool enabled_ = true;
  int interval_ = 1000;
  bool inHandler_ = false;
};
