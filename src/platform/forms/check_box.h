// A check box. OnClick fires whenever Checked really changes: a click, the
// space key, or code setting Checked (the class library's rule, which the
// editor's filling relies on); setting the same value fires nothing.
#pragma once

#include <string>

#include "platform/forms/widget_control.h"

class QCheckBox;

class TCheckBox : public TWidgetControl {
 public:
  explicit TCheckBox(TComponent* owner);

  bool getChecked() const;
  void setChecked(bool checked);
  TProperty<bool, TCheckBox, &TCheckBox::getChecked, &TCheckBox::setChecked> Checked{this};
  // The caption is shown beside the box.
  void captionChanged() override;

  QCheckBox* Box() const { return box_; }

 private:
  QCheckBox* box_;
};
