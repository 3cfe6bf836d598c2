// The offers screen: the current candidate puts together a deal for one
// other candidate (influence points and one favour given or asked), makes
// it for two command points, and sees or takes back the offers of the turn.
// Opened by the players screen, which afterwards sends the offers made to
// human players of a networked game.
#pragma once

#include <memory>
#include <vector>

#include "platform/forms/form.h"
#include "screens/campaign/offers_screen.h"
#include "screens/kit/form_kit.h"
#include "shared/hot_spots.h"

class TBitmap;
class TGameXml;
class TImage;
class TLabel;
class TOffer;
class TShape;

class TOffersForm : public TForm {
 public:
  // The offers list: four lines in view, scrolled by the arrows at its
  // right for as many offers as the turn holds.
  static constexpr int kListLeft = 30, kListTop = 402, kListWidth = 400, kLineHeight = 13, kListLines = 4;

  TOffersForm(TComponent* owner, TGameXml* game);
  ~TOffersForm() override;

  TImage* PreviousPartyImage;
  TImage* NextPartyImage;
  TImage* PreviousLeaderImage;
  TImage* NextLeaderImage;
  TImage* PreviousLeaderPIPImage;
  TImage* NextLeaderPIPImage;
  TImage* PIPOfferImage;
  TImage* NonAggressionPactImage;
  TImage* ViceLeadershipImage;
  TImage* EndorsementImage;
  TImage* WithdrawalImage;
  TImage* RxPIPImage;
  TImage* RxNonAggressionPactImage;
  TImage* RxViceLeadershipImage;
  TImage* RxEndorsementImage;
  TImage* RxWithdrawalImage;
  TImage* OfferImage;
  TImage* RemoveImage;
  TImage* doneImage;
  TImage* OffersUpImage;
  TImage* OffersDownImage;
  TShape* CandidateSelector[4];
  TShape* OfferedPIPsSelector;
  TShape* RxPIPsSelector;
  // Pact, running mate, endorsement, withdrawal; given then asked.
  TShape* itemSelector[8];
  TLabel* PartyOfferingToLabel;
  TLabel* CandidateOfferedToLabel;
  TLabel* OddsOfAcceptingTitleLabel;
  TLabel* OddsOfAcceptingLabel;
  TLabel* candidateNameTableLabel[4];
  TLabel* candidateAmountTableLabel[4];
  TLabel* TotalPIPsOfferedLabel;
  TLabel* TotalPIPsInReturnLabel;

  TOffersPresenter* presenter() const { return presenter_.get(); }
  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  // The offers list: its lines and the selected one (-1 none).
  const std::vector<TOffersPresenter::TOfferLine>& offerLines() const { return lines_; }
  int selectedLine() const { return selectedLine_; }
  // The first line in view.
  int topLine() const { return topLine_; }
  const std::vector<TOffer*>& networkOffers() const;

  void FormShow(TObject* sender);
  void doneImageClick(TObject* sender);
  void refresh();
  void drawScreen();

 private:
  // The pointing cursor over what takes clicks; never a new face.
  bool hover(int x, int y);
  // The hint of the picture under a point, as its tooltip.
  std::string tooltipAt(int x, int y) const;
  void scrollList(int lines);
  // A line of the list is selected (a right click clears it); elsewhere the
  // images answer.
  void click(TMouseButton button, int x, int y);
  bool left() const { return lastButton_ != mbRight; }
  void toggleItem(TOffersPresenter::TItem item);
  void afterAction();

  std::unique_ptr<TOffersPresenter> presenter_;
  TGameXml* game_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::vector<TOffersPresenter::TOfferLine> lines_;
  int selectedLine_ = -1;
  int topLine_ = 0;
  TScreenHotSpots spots_;
  TMouseButton lastButton_ = mbLeft;
};

// Shows the offers screen for the game's current candidate; answers the
// offers made to human players of a networked game, which the candidate's
// offer list owns.
std::vector<TOffer*> openOffersScreen(TForm* owner, TGameXml* game);
