// The platform screen: a candidate's position on each of the 18 issues,
// with the position's name and description, the bonus it earns in the
// viewed region and, with regionalism, a small spectrum bar per issue. The
// current player steps his own positions one at a time; other candidates'
// platforms are only viewed. An issue icon opens the political spectrum of
// that issue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TGameXml;
class TImage;
class TImageList;
class TLabel;
class TLeader;
class TMainScreenHost;
class TParty;
class TPoliticalUnit;
class TShape;

// What the screen shows of one candidate's platform, and its paging and
// stepping rules, apart from the drawing.
class TPlatformPresenter {
 public:
  static constexpr int kRows = 18;

  TPlatformPresenter(TGameXml* game, int viewedRegion);

  // The current player's candidate, his party and his place in it.
  void start();

  TLeader* candidate() const { return candidate_; }
  int partyIndex() const { return partyIndex_; }
  int candidateIndex() const { return candidateIndex_; }
  TParty* party() const;
  TPoliticalUnit* region() const;

  bool primaries() const;
  bool regionalism() const;
  bool nationViewed() const;
  // Primaries on and the displayed party's convention still to come.
  bool beforeConvention() const;
  bool ownCandidate() const;

  // Which paging arrows show.
  struct Arrows {
    bool previousPlayer = false, nextPlayer = false, previousParty = false, nextParty = false, partyLabel = false;
  };
  Arrows arrows() const;
  void previousCandidate();
  void nextCandidate();
  void previousParty();
  void nextParty();

  // One step (-1 or +1) of the own candidate's position on row's issue;
  // false when nothing changed.
  bool step(int row, int delta);

  std::string title() const;
  // The two header lines.
  std::string bonusesAreFor() const;
  std::string regionViewing() const;
  std::string overallText() const;
  std::string issueNameText(int row) const;
  std::string positionName(int row) const;
  // The scenario's description of the candidate's position on the row.
  std::string positionDescription(int row) const;
  std::string stepHint() const;
  std::string helpText() const;
  // The region's centre of the row's issue (the white marker) and the
  // party's centre there (the grey one, before the convention).
  double regionCentre(int row) const;
  double partyCentre(int row) const;

 private:
  int playerNumber() const;
  // The party's first candidate in play, else its first; -1 when it has none.
  int firstShownCandidate(const TParty* party) const;
  // The next party in the direction that has a candidate to show; -1 if none.
  int partyWithCandidate(int from, int direction) const;
  void show(int party, int index);

  TGameXml* game_;
  int region_;
  int partyIndex_ = 0;
  int candidateIndex_ = 0;
  TLeader* candidate_ = nullptr;
};

class TplatformForm : public TForm {
 public:
  static constexpr int kRows = TPlatformPresenter::kRows;
  static constexpr const char* kStepHint = "Change your position on this issue.";
  static constexpr const char* kLegendHint = "The color indicates how important the issue is in the minds of voters.";

  TplatformForm(TComponent* owner, const TMainScreenView& view);
  ~TplatformForm() override;

  TPlatformPresenter presenter;

  TImage* doneImage;
  TImage* playerImage;
  TImage* regionFlagImage;
  TImage* previousPlayerImage;
  TImage* nextPlayerImage;
  TImage* prevPartyImage;
  TImage* nextPartyImage;
  TImage* decreasePPButton[kRows];
  TImage* increasePPButton[kRows];
  TImage* bedeutungButton;
  TImage* issueButton[kRows];
  TShape* issueShape[9];
  TLabel* issueNameLabel[kRows];
  TLabel* positionLabel[kRows];
  TLabel* positionDescriptionLabel[kRows];
  TLabel* positionDescription2Label[kRows];
  TLabel* helpLabel;
  TLabel* veryHighProfileLabel;
  TLabel* highProfileLabel;
  TLabel* mediumProfileLabel;
  TLabel* lowProfileLabel;
  TLabel* bonusesAreForLabel;
  TLabel* regionViewingLabel;
  TLabel* overallLabel;
  TLabel* partyLabel;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  // Where row i's spectrum bar is drawn, and its width (B + 12).
  int barLeft(int row) const;
  int barWidth() const;

  void FormShow(TObject* sender);
  void createLargeSpectrum(int row);
  void setupArrows();
  void updateDisplay();
  void drawForm();
  void doneImageClick(TObject* sender);

 private:
  void stepClick(int row, int delta);
  void page(void (TPlatformPresenter::*move)());
  void drawBars(TCanvas* canvas);

  TMainScreenView view_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TImageList> frameOnImages_;
  std::unique_ptr<TImageList> frameOffImages_;
  std::unique_ptr<TImageList> buttonIconImageList_;
  std::unique_ptr<TBitmap> arrowOn_[4];
  std::unique_ptr<TBitmap> arrowOff_[4];
  THotSpotList arrows_;
  THotSpotList pictures_;
  THotSpotList issueButtons_;
  THotSpotList stepButtons_;
  THotSpotList hoverImages_;
  THotSpotList labels_;
  QUIBintArray arrowStates_{4};
  QUIBintArray issueStates_{kRows};
};

// The main screen's Platform button: the screen over the selected region,
// then the panels refreshed.
void platformButtonClick(TMainScreenHost& host, const TMainScreenView& view);
