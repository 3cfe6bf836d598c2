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

  // The caption is centred in the panel.
  void captionChanged() override;
  TPanelBevel BevelOuter = bvRaised;
  TPanelBevel BevelInner = bvNone;

 protected:
  void paintFace(TCanvas* canvas) override;
};

class TGroupBox : public TWidgetControl {
 public:
  explicit TGroupBox(TComponent* owner);

  // The caption is shown in the frame's top edge.
  void captionChanged() override;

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
