// The endorsers screen: the endorsers of the region selected on the main
// map (or the nation's), three rows at a time with every candidate's score,
// and the current candidate's offers to the endorser he selects.
#pragma once

#include <memory>
#include <vector>

#include "platform/forms/form.h"
#include "screens/campaign/endorsers_screen.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TImage;
class TImageList;
class TLabel;
class TMainScreenHost;
class TShape;

class TendorsersForm : public TForm {
 public:
  static constexpr const char* kHint =
      "Endorsement scores go up faster if the candidate's position is closer to the endorser's position.";

  TendorsersForm(TComponent* owner, const TMainScreenView& view);
  ~TendorsersForm() override;

  // The ten picture buttons in their list order.
  TImage* influenceButton[3];
  TImage* upButton;
  TImage* downButton;
  TImage* upEndorsersButton;
  TImage* downEndorsersButton;
  TImage* detailsButton[3];
  TImage* doneImage;
  TImage* PIPOfferImage;
  TImage* CPImage;
  TShape* endorserShape[3];
  TShape* CandidateSelector[4];
  TShape* OfferedPIPsSelector;
  TShape* CPSelector;
  TLabel* candidateNameTableLabel[4];
  TLabel* candidateVoteTableLabel[4];
  TLabel* CandidateStaticLabel;
  TLabel* VoteStaticLabel;
  TLabel* whichEndorserOfferingLabel;
  TLabel* TotalPIPsOfferedLabel;
  TLabel* CPLabel;
  TLabel* viewOtherEndorsersLabel;
  TLabel* viewOtherPlayersLabel;
  TLabel* endorserNameLabel[3];
  TLabel* issueLabel[3];
  TLabel* regionalPercentageBonusesLabel[3];
  TLabel* endorserScoreLabel[3][4];
  TLabel* playerPositionLabel[3][4];
  TLabel* helpLabel;
  TLabel* endorserHintLabel;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  TEndorsersPresenter* presenter() const { return presenter_.get(); }

  void FormShow(TObject* sender);
  void doneImageClick(TObject* sender);
  void refreshRows();
  void drawScreen();

 private:
  void offerClick(bool cp);
  void afterAction();
  std::string scoreText(const TEndorserColumn& column, int c) const;

  TMainScreenView view_;
  std::unique_ptr<TEndorsersPresenter> presenter_;
  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_{10};
  std::vector<std::unique_ptr<TBitmap>> portraits_;
  TMouseButton lastButton_ = mbLeft;
};

// The screen while the main screen's Endorsers command shows it.
extern TendorsersForm* endorsersForm;

// The main screen's Endorsers command.
void endorsersButtonClick(TMainScreenHost& host);
