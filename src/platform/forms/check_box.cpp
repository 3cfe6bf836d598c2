/*
 * Wraps a native check box as a form control, passing its toggles to OnClick and its caption and
 * Checked state to the box.
 */
#include "platform/forms/check_box.h"

#include <QCheckBox>

TCheckBox::TCheckBox(TComponent* owner) : TWidgetControl(owner, new QCheckBox), box_(static_cast<QCheckBox*>(Handle())) {
  SetBounds(0, 0, 97, 17);
  Color = clBtnFace;
  // toggled, not clicked: code that changes Checked raises OnClick too.
  QObject::connect(box_, &QCheckBox::toggled, [this] {
    if (OnClick) OnClick(this);
  });
}

bool TCheckBox::getChecked() const { return box_->isChecked(); }

void TCheckBox::setChecked(bool checked) {
  Updating guard(this);
  box_->setChecked(checked);
}

// QString::fromStdString reads the caption as UTF-8.
void TCheckBox::captionChanged() { box_->setText(QString::fromStdString(Caption)); }
