// Containers and frames: panels and group boxes hold other controls (with
// windows or graphic) at positions inside them; a bevel is a drawn frame or
// line. Containers paint their Color, their frame and caption, then their
// graphic children, all with the canvas rules.
#pragma once

#include <string>

#include "platform/forms/widget_control.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWidgetControl {
 public:
  explicit TPanel(TComponent* owner);

  // Centred in the panel; set it through the panel.
  std::string getCaption() const { return TControl::Caption; }
  void setCaption(std::string caption);
  TProperty<std::string, TPanel, &TPanel::getCaption, &TPanel::setCaption> Caption{this};
  TPanelBevel BevelOuter = bvRaised;
  TPanelBevel BevelInner = bvNone;

 protected:
  void paintFace(TCanvas* canvas) override;
};

class TGroupBox : public TWidgetControl {
 public:
  explicit TGroupBox(TComponent* owner);

  // Shown in the frame's top edge; set it through the group box.
  std::string getCaption() const { return TControl::Caption; }
  void setCaption(std::string caption);
  TProperty<std::string, TGroupBox, &TGroupBox::getCaption, &TGroupBox::setCaption> Caption{this};

 protected:
  void paintFace(TCanvas* canvas) override;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl {
 public:
  explicit TBevel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 50, 50); }

  TBevelShape Shape = bsBox;
  TBevelStyle Style = bsLowered;

  void Paint(TCanvas* canvas) override;
};

// A raised or lowered frame: the light edge top and left, the dark one
// bottom and right (swapped for lowered). Used by the containers too.
void DrawBevelFrame(TCanvas* canvas, const TRect& box, bool raised);
