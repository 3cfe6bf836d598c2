// A track bar (slider) and an up-down (a pair of step buttons beside an
// edit).
//
// Change events:
// - TTrackBar::OnChange fires whenever Position really changes, moved by
//   the user or set by code (also when Min or Max pull it into range).
// - TUpDown has no change event of its own: a step writes the new number
//   into the associated edit, whose OnChange then fires (when the text
//   changes). The edit shows whatever text it is given, in range or not
//   ("7" in a 1 to 5 field stays "7"); only a step clamps: it reads the
//   edit's text (Position when that is not a number), adds Increment and
//   keeps the result within Min..Max.
#pragma once

#include "platform/forms/widget_control.h"

class QSlider;
class TEdit;

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TUDBtnType { btNext, btPrev };

class TTrackBar : public TWidgetControl {
 public:
  explicit TTrackBar(TComponent* owner);

  int getMin() const;
  void setMin(int min);
  int getMax() const;
  void setMax(int max);
  int getPosition() const;
  void setPosition(int position);
  TTrackBarOrientation getOrientation() const { return orientation_; }
  void setOrientation(TTrackBarOrientation orientation);

  TProperty<int, TTrackBar, &TTrackBar::getMin, &TTrackBar::setMin> Min{this};
  TProperty<int, TTrackBar, &TTrackBar::getMax, &TTrackBar::setMax> Max{this};
  // Kept within Min..Max.
  TProperty<int, TTrackBar, &TTrackBar::getPosition, &TTrackBar::setPosition> Position{this};
  TProperty<TTrackBarOrientation, TTrackBar, &TTrackBar::getOrientation, &TTrackBar::setOrientation> Orientation{this};
  TNotifyEvent OnChange;

  QSlider* Slider() const { return slider_; }

 private:
  QSlider* slider_;
  TTrackBarOrientation orientation_ = trHorizontal;
};

class TUpDown : public TWidgetControl {
 public:
  explicit TUpDown(TComponent* owner);

  TEdit* getAssociate() const { return associate_; }
  void setAssociate(TEdit* edit);
  int getPosition() const { return position_; }
  void setPosition(int position);

  // The edit the buttons step; the up-down sits at its right edge.
  TProperty<TEdit*, TUpDown, &TUpDown::getAssociate, &TUpDown::setAssociate> Associate{this};
  int Min = 0;
  int Max = 100;
  int Increment = 1;
  // Setting it (kept within Min..Max) writes the number into the edit.
  TProperty<int, TUpDown, &TUpDown::getPosition, &TUpDown::setPosition> Position{this};

  // One step, as a click on the button (btNext up, btPrev down).
  void Click(TUDBtnType button);

 private:
  TEdit* associate_ = nullptr;
  int position_ = 0;
};
