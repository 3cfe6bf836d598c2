// The regional issues screen: for one region or the whole country, each
// candidate's momentum on the 22 focus slots, his total there, and the
// country's profile of every slot with its progress. Four candidates a
// page; with primaries, the candidates of one party at a time. It changes
// nothing in the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TGameXml;
class TImage;
class TLabel;
class TLeader;
class TMainScreenHost;
class TParty;
class TPoliticalUnit;
class TShape;

class TRegionalIssuesPresenter {
 public:
  static constexpr int kSlots = 22;
  static constexpr int kColumns = 4;

  TRegionalIssuesPresenter(TGameXml* game, int regionIndex);

  // The current candidate's party, first page.
  void start();

  int pageStart() const { return pageStart_; }
  int partyIndex() const { return partyIndex_; }
  TParty* party() const;
  bool primaries() const;
  bool nationViewed() const;
  TPoliticalUnit* region() const;

  // With primaries the shown party's candidates in play, in the party's
  // order; otherwise every player's candidate in player order.
  std::vector<TLeader*> candidates() const;
  // Column c's candidate, null past the end of the list.
  TLeader* column(int c) const;

  struct Arrows {
    bool previousPage = false, nextPage = false, previousParty = false, nextParty = false, party = false;
  };
  Arrows arrows() const;
  void previousPage();
  void nextPage();
  void previousParty();
  void nextParty();

  std::string title() const;
  // The country's profile progress of the slot, truncated.
  int progress(int slot) const;
  std::string cellText(int slot, int c) const;
  std::string totalText(int c) const;

 private:
  TGameXml* game_;
  int region_;
  int pageStart_ = 0;
  int partyIndex_ = 0;
};

// The text of one cell: the weighted momentum w, and with an importance
// above 1 and both values non-zero "(m x importance)"; " max" when the
// momentum m is exactly 2.0 in a region.
std::string momentumCellText(double weighted, double momentum, double importance, bool inRegion);

class TregionalIssuesForm : public TForm {
 public:
  static constexpr int kSlots = TRegionalIssuesPresenter::kSlots;
  static constexpr int kColumns = TRegionalIssuesPresenter::kColumns;

  TregionalIssuesForm(TComponent* owner, const TMainScreenView& view);
  ~TregionalIssuesForm() override;

  TRegionalIssuesPresenter presenter;

  TShape* issueShape[kSlots];
  TImage* issueButton[kSlots];
  TLabel* issueAttribNameLabel[kSlots];
  TLabel* playerNameLabel[kColumns];
  TLabel* playerLabel[kColumns][kSlots];
  TLabel* playerAPLabel[kColumns];
  TLabel* totalMomentumPointsTextLabel;
  TShape* ProfileProgressBackShape[kSlots];
  TShape* ProfileProgressFrontShape[kSlots];
  TLabel* ProfileProgressLabel[kSlots];
  TLabel* IssueProfileLabel0;
  TLabel* IssueProfileLabel1;
  TLabel* veryHighProfileLabel;
  TLabel* highProfileLabel;
  TLabel* mediumProfileLabel;
  TLabel* lowProfileLabel;
  TLabel* issueTextLabel;
  TShape* regionFlagShape;
  TImage* regionFlagImage;
  TImage* partyImage;
  TImage* prevPartyImage;
  TImage* nextPartyImage;
  TImage* previousImage;
  TImage* nextImage;
  TImage* doneImage;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void doneImageClick(TObject* sender);
  void updateArrows();
  void updateTexts();
  void drawScreen();
  void setLabelTexts();

 private:
  void page(void (TRegionalIssuesPresenter::*move)());

  TMainScreenView view_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> arrowPictures_[4];
  TScreenHotSpots spots_{1};
};

// The main screen's regional momentum button: the screen over the selected
// region (the whole country when none is).
void regionalMomentumButtonClick(TMainScreenHost& host, const TMainScreenView& view);
