// The turn summary screen: a thin face over TTurnSummary. Unlike the other
// skinned screens it is made of visible controls that the platform paints
// (transparent labels, shapes with a blue pen, the arrow and close pictures
// and a real list box); its paint step adds only the octagon outline. The
// close picture gives 1 with the close sound, the space key (in the form or
// the list) gives 1 silently. Owner-modal stacking keeps it above the main
// screen, so it never pulls itself to the front.
#pragma once

#include <array>

#include "platform/forms/form.h"
#include "screens/turn/turn_summary.h"

class TGameXml;
class TImage;
class TLabel;
class TListBox;
class TShape;

class TturnSummaryForm : public TForm {
 public:
  TturnSummaryForm(TComponent* owner, TGameXml* game);
  ~TturnSummaryForm() override;

  TTurnSummary summary;
  int language = 0;

  TShape* Shape1;
  TShape* messageTitleShape;
  TShape* footerShape;
  TLabel* messageTitleLabel;
  TLabel* dateLabel;
  TLabel *wherePlayer1Label, *wherePlayer2Label, *wherePlayer3Label, *wherePlayer4Label;
  TImage* upImage;
  TImage* downImage;
  TImage* doneImage;
  TLabel* helpLabel;
  TListBox* turnSummaryListBox;
  // The movement labels in display order.
  std::array<TLabel*, TTurnSummary::kLinesPerPage> whereLabels{};

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormKeyPress(TObject* sender, char& key);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void doneImageClick(TObject* sender);
  void upImageClick(TObject* sender);
  void downImageClick(TObject* sender);

  void setTexts();
  void showPage();
  void updateArrows();
};

extern TturnSummaryForm* turnSummaryForm;

class TMainScreenHost;
// The recap button: the summary of the turn again, then the panels.
void recapButtonClick(TMainScreenHost& host);
