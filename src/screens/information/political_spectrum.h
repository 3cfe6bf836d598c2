// The political spectrum: a graph of candidates on the left-right scale of
// one issue (or of their overall position), and the screen that shows up
// to sixteen candidates at a time on it, paging through candidates and
// issues. The platform screen reuses the graph for its small issue bars.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/gfx/color.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TCanvas;
class TGameXml;
class TImage;
class TImageList;
class TLabel;
class TLeader;
class TShape;

// Draws the spectrum of focus slot `slot` (4..21, or -1 for the candidates'
// average positions) centred in an area x area: the framed box fading from
// the left colour through white to the right colour, the title, the scale
// labels, the second marker when asked for, the white marker, and one
// arrow per candidate in his player's colour, stacked where several share a
// position. A white position below 1 draws no white marker.
void drawPoliticalSpectrum(TGameXml* game, TCanvas* canvas, int areaWidth, int areaHeight, int boxWidth, int boxHeight,
                           int steps, const std::vector<TLeader*>& leaders, int slot,
                           const std::vector<std::string>& labels, TColor titleColour, int markerSize,
                           TColor leftColour, TColor rightColour, double whitePosition, bool drawSecond,
                           double secondPosition, TColor secondColour);

class TPolSpectrumForm : public TForm {
 public:
  static constexpr int kNames = 16;
  static constexpr int kIssueRows = 18;

  TPolSpectrumForm(TComponent* owner, const TMainScreenView& view);
  ~TPolSpectrumForm() override;

  // 0..17 (focus slot row + 4), or -1 for the overall view; set by the
  // opener before showing.
  int issueRow = 0;
  int rememberedRow = 0;
  int candidateOffset = 0;

  TLabel* candidateNameTableLabel[kNames];
  TImage* PreviousPlayersButton;
  TImage* NextPlayersButton;
  TImage* PreviousIssueButton;
  TImage* NextIssueButton;
  TImage* OverallPlankPositionsButton;
  TImage* doneImage;
  TShape* Border3;
  TShape* Shape1;

  const std::vector<TLeader*>& shownCandidates() const { return shown_; }
  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  // Where the white marker stands; below 1 when none is drawn.
  double whiteMarkerPosition() const;

  void FormShow(TObject* sender);
  void PreviousPlayersButtonClick(TObject* sender);
  void NextPlayersButtonClick(TObject* sender);
  void PreviousIssueButtonClick(TObject* sender);
  void NextIssueButtonClick(TObject* sender);
  void OverallPlankPositionsButtonClick(TObject* sender);
  void doneImageClick(TObject* sender);
  void updateArrows();
  void fillCandidates();
  void drawForm();

 private:
  void refresh();

  TMainScreenView view_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TImageList> ButtonOnImageList;
  std::unique_ptr<TImageList> ButtonOffImageList;
  std::vector<TLeader*> shown_;
  THotSpotList buttons_;
  QUIBintArray hoverStates_{5};
};
