// A date picker: a date field with a drop-down calendar.
//
// Change event: OnChange fires only when the user changes the date, never
// when code sets Date. Filling a panel from data therefore writes nothing
// back, whatever the previous date was; a user's change is written once.
// Setting the same date again fires nothing either way, so a panel that
// refreshes itself never hears its own writes.
#pragma once

#include "platform/forms/widget_control.h"
#include "platform/rtl/datetime.h"

class QDateEdit;

class TDateTimePicker : public TWidgetControl {
 public:
  explicit TDateTimePicker(TComponent* owner);

  // Whole days; the time of day is dropped.
  TDateTime getDate() const;
  void setDate(TDateTime date);
  TProperty<TDateTime, TDateTimePicker, &TDateTimePicker::getDate, &TDateTimePicker::setDate> Date{this};
  TNotifyEvent OnChange;

  QDateEdit* DateEdit() const { return edit_; }

 private:
  QDateEdit* edit_;
};
