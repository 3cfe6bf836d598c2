// The candidate selection screen: a thin face over TCandidateSelection.
// In selection mode it walks the parties in play and writes each one's
// candidate and running mate into the scenario's parties document; in view
// mode it shows one candidate and closes on OK. Modal results: 1 done, 2
// cancelled.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/kit/form_kit.h"
#include "screens/setup/candidate_selection.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TButton;
class TImageList;
class TLabel;
class TShape;
class TTimer;

class TselectPlayerForm : public TForm {
 public:
  explicit TselectPlayerForm(TComponent* owner);
  ~TselectPlayerForm() override;

  TCandidateSelection selection;
  // The scenario's screen pictures ("select-player.bmp").
  std::string scenarioGraphicsFolder;
  int typedCharacters = 0;

  TButton* changeVeepButton;
  TButton* backButton;
  TButton* cancelButton;
  TButton* okButton;
  TButton* loadPlayerButton;
  TButton* ViceLeaderDataButton;
  // leadership .. debating, funds, established party, euro funds, German
  // stamina: drawn from the screen's icon list, hover help only.
  TButton* icons[11];
  TLabel* partyNameLabel;
  TLabel* nameLabel;
  TLabel* ageLabel;
  TLabel* homeRegionLabel;
  TLabel* controlLabel;
  TLabel* attributeLabels[7];
  TLabel* fundsLabel;
  TLabel* establishedLabel;
  TLabel* goalLabel;
  // The goal's further lines, under goalLabel.
  TLabel* goalMoreLabels[4] = {};
  TLabel* runningMateLabel;
  TLabel* descriptionLabel;
  TLabel* helpLabel;
  TShape* topFrameShape;
  TTimer* typewriterTimer;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormKeyPress(TObject* sender, char& key);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void okButtonClick(TObject* sender);
  void backButtonClick(TObject* sender);
  void cancelButtonClick(TObject* sender);
  void changeVeepButtonClick(TObject* sender);
  void loadPlayerButtonClick(TObject* sender);
  void ViceLeaderDataButtonClick(TObject* sender);
  void refreshDetails();
  void composeScreen();

 private:
  void closeWhenDone();
  void restartTypewriter();

  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> background_;
  std::unique_ptr<TBitmap> portrait_;
  std::unique_ptr<TBitmap> logo_;
  TScreenHotSpots spots_{6};
  std::unique_ptr<TImageList> iconCells_;
  THotSpotList iconHotSpots_;
  QUIBintArray iconStates_{11};
  TCandidateDetails shown_;
};
extern TselectPlayerForm* selectPlayerForm;
