// The prediction tool: "what if" on a private copy of the current player's
// poll. The player types percentages for the parties (general election) or
// one party's candidates (primaries) and the undecided share of a region;
// Commit spreads them over the region's sub-regions after the poll,
// recomputes every region's seats and colours a copy of the map with the
// result. Nothing of the game changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/gfx/bitmap.h"
#include "screens/main/main_screen_view.h"
#include "screens/map/main_map.h"
#include "shared/hot_spots.h"
#include "shared/number_list.h"
#include "shared/quib_int_array.h"

class TEdit;
class TImage;
class TImageList;
class TLabel;
class TParty;
class TPlayer;
class TPollData;
class TPoliticalUnit;
class TShape;

class TPredictionForm : public TForm {
 public:
  static constexpr int kTableRows = 6;
  static constexpr int kEditRows = 4;

  TPredictionForm(TComponent* owner, const TMainScreenView& view);
  ~TPredictionForm() override;

  TLabel* nameLabel[kTableRows];
  TLabel* votesLabel[kTableRows];
  TLabel* percentLabel[kTableRows];
  TLabel* seatsLabel[kTableRows];
  TLabel* undecidedVotesLabel;
  TLabel* undecidedPercentLabel;
  TLabel* undecidedSeatsLabel;
  TLabel* PercentEditCandidateNameLabel[kEditRows];
  TEdit* PercentEditBox[kEditRows];
  TEdit* PercentEditBoxUndecided;
  TLabel* lblSumOfPercentages;
  TLabel* regionNameLabel;
  TLabel* populationLabel;
  TLabel* eligibleLabel;
  TLabel* partyNameLabel;
  TImage* MapImage;
  TImage* regionImage;
  TImage* TogglePrimariesButton;
  TImage* ResetButton;
  TImage* butCommitButton;
  TImage* closeButton;
  TImage* PreviousButton;
  TImage* NextButton;
  TImage* UpButton;
  TImage* DownButton;

  int pollMode() const { return pollMode_; }
  TParty* shownParty() const;
  int selectedRegion() const { return selectedRegion_; }
  int rowOffset() const { return rowOffset_; }
  const TPollData* privatePoll() const { return poll_.get(); }
  const TNumberList<double>& values() const { return values_; }
  double undecided() const { return undecided_; }
  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void PercentEditBoxKeyPress(TObject* sender, char& key);
  void PercentEditBoxKeyUp(TObject* sender, unsigned short& key, TShiftState shift);
  void TogglePrimariesButtonClick(TObject* sender);
  void ResetButtonClick(TObject* sender);
  void butCommitButtonClick(TObject* sender);
  void closeButtonClick(TObject* sender);
  void PreviousButtonClick(TObject* sender);
  void NextButtonClick(TObject* sender);
  void UpButtonClick(TObject* sender);
  void DownButtonClick(TObject* sender);
  // x, y in map coordinates.
  void mapClick(int x, int y);

 private:
  // The table's columns, the headings first and the undecided row last.
  std::vector<TLabel*> tableColumns_[4];
  // The names of the edit rows, and what stands in the boxes' column with
  // the lefts it was laid out at.
  std::vector<TLabel*> editNames_;
  std::vector<TControl*> editColumn_;
  std::vector<int> editColumnLefts_;
  // Each column starts clear of the widest text of the one before it (at
  // its designed place when that is clear), in a font small enough for the
  // last to end inside the panel; then the boxes' column clear of the
  // widest name.
  void layoutTable();
  TPlayer* player() const;
  TPoliticalUnit* region() const;
  int entryCount() const;
  void freshCopy();
  void loadValues();
  void checkCommit();
  void refreshTexts();
  void readBoxes();
  void recomputeSeats();
  void paint();
  void drawMap(TCanvas* canvas);

  TMainScreenView view_;
  int pollMode_ = 0;
  int partyIndex_ = 0;
  int selectedRegion_ = 0;
  int rowOffset_ = 0;
  double undecided_ = 0;
  TNumberList<double> values_;
  std::unique_ptr<TPollData> poll_;
  std::unique_ptr<TBitmap> backBuffer_;
  TBitmap cleanMap_;
  TMapSettings mapSettings_;
  main_map map_{&mapSettings_};
  std::unique_ptr<TImageList> onCells_;
  std::unique_ptr<TImageList> offCells_;
  THotSpotList buttons_;
  THotSpotList labels_;
  THotSpotList frames_;
  QUIBintArray hoverStates_{8};
};
