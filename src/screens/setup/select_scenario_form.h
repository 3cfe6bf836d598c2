// The scenario selection screen with its options panel: a thin face over
// TScenarioSetup. It opens a scenario from the catalogue, shows its picture,
// name and typed-out introduction, lets the player set who plays each
// party (or candidate) and the game options, and on OK checks the set-up and
// writes it into the scenario's documents, handing over to the candidate
// selection screen when the primaries are off. Modal results: 1 OK, 2
// Cancel (the scenario let go).
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/kit/form_kit.h"
#include "screens/setup/scenario_setup.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TButton;
class TImage;
class TImageList;
class TLabel;
class TShape;
class TTimer;
class TselectPlayerForm;

class TselectScenarioForm : public TForm {
 public:
  explicit TselectScenarioForm(TComponent* owner);
  ~TselectScenarioForm() override;

  TScenarioSetup setup;
  // The candidate selection screen the start flow made; may be null.
  TselectPlayerForm* selectPlayer = nullptr;
  // Set when a scenario opens: where its screens' pictures come from.
  std::string scenarioGraphicsFolder;
  int blurbLength = 0;

  TImage* backgroundImage;
  TImage* scenarioImage;
  TLabel* scenarioNameLabel;
  TLabel* scenarioBlurbLabel;
  TLabel* partyNameLabel[4];
  TLabel* SelectedPartyLabel;
  TLabel* computerDifficultyLevelLabel;
  TLabel* helpLabel;
  TLabel* TimedGameLabel;
  TLabel* TimePerTurnLabel;
  TShape* rightOuterShape;
  TShape* rightInnerShape;
  TShape* computerDifficultyOuterShape;
  TShape* computerDifficultyInnerShape;
  TTimer* scenarioBlurbTimer;
  // The 27 button hot spots, in their search and drawing order.
  TButton* loadScenarioButton;
  TButton* okButton;
  TButton* cancelButton;
  TButton* primariesButton;
  TButton* economyButton;
  TButton* spiesButton;
  TButton* fogOfWarButton;
  TButton* dynamismButton;
  TButton* regionalismButton;
  TButton* playerTypeButton[4];
  TButton* previousPartyButton;
  TButton* nextPartyButton;
  TButton* computerDifficultyEasyButton;
  TButton* computerDifficultyMediumButton;
  TButton* computerDifficultyHardButton;
  TButton* omniscientButton;
  TButton* previousPartyPrimariesButton;
  TButton* nextPartyPrimariesButton;
  TButton* LeaderInfoButton[4];
  TButton* MoreTimeButton;
  TButton* LessTimeButton;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  const THotSpotList& buttonHotSpots() const { return spots_.buttons; }

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormKeyPress(TObject* sender, char& key);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void loadScenarioButtonClick(TObject* sender);
  void okButtonClick(TObject* sender);
  void cancelButtonClick(TObject* sender);
  void cyclePlayerType(int panel);
  void showCandidateInfo(int panel);
  void scenarioBlurbTimerTimer(TObject* sender);
  void updatePanels();
  void composeScreen();

 private:
  void loadButtonPictures();
  void afterScenarioOpened();
  void loadPanelPictures();
  void updatePageButtons();
  void updateDifficultyControls();
  void layoutOptionsPanel();
  void redraw();
  void refuse(const std::string& text);

  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> checkmark_;
  TScreenHotSpots spots_{27};
  std::unique_ptr<TImageList> playerTypePictures_;
  std::unique_ptr<TImageList> panelPictures_;
  std::string refusal_;
};
extern TselectScenarioForm* selectScenarioForm;
