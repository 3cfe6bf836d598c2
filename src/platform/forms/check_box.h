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
  std::string getCaption() const { return TControl::Caption; }
  void setCaption(std::string caption);

  TProperty<bool, TCheckBox, &TCheckBox::getChecked, &TCheckBox::setChecked> Checked{this};
  // Shown beside the box; set it through the check box.
  TProperty<std::string, TCheckBox, &TCheckBox::getCaption, &TCheckBox::setCaption> Caption{this};

  QCheckBox* Box() const { return box_; }

 private:
  QCheckBox* box_;
};
