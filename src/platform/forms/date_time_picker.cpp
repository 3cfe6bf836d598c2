/*
 * Wraps a native date field with a calendar pop-up, converting its dates to and from TDateTime and
 * raising OnChange only for edits not made by code.
 */
#include "platform/forms/date_time_picker.h"

#include <QDateEdit>

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TWidgetControl(owner, new QDateEdit), edit_(static_cast<QDateEdit*>(Handle())) {
  SetBounds(0, 0, 186, 21);
  edit_->setCalendarPopup(true);
  edit_->setMinimumDate(QDate(1753, 1, 1));
  edit_->setDisplayFormat("MM/dd/yyyy");
  QObject::connect(edit_, &QDateEdit::dateChanged, [this] {
    // updating_ is checked here, so dates set under an Updating guard raise no OnChange.
    if (!updating_ && OnChange) OnChange(this);
  });
  setDate(::Date());
}

TDateTime TDateTimePicker::getDate() const {
  const QDate d = edit_->date();
  // Only year, month and day are kept, so the value is a whole day.
  return EncodeDate(d.year(), d.month(), d.day());
}

void TDateTimePicker::setDate(TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  Updating guard(this);
  edit_->setDate(QDate(y, m, d));
}
