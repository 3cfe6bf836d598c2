// The advertising screen: the current player's ads, the one in production
// at the top and the finished ones four to a page below, drawn over the
// scenario's "ads.bmp". A thin form over TAdvertising: its picture buttons
// call the presenter, then the texts, the hidden marks and the face are
// redone. "Where" opens the ad strategy screen for the row's ad.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/campaign/advertising.h"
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

class TadvertisingForm : public TForm {
 public:
  static constexpr int kButtons = 22;

  TadvertisingForm(TComponent* owner, const TMainScreenView& view);
  ~TadvertisingForm() override;

  TAdvertising& presenter() { return *presenter_; }
  // Handed on to the presenter before every action; the main screen wires
  // the focus chooser.
  TFocusChooser chooseFocus;

  TImage* backgroundImage;
  TImage* doneImage;
  TImage* newAdIconImage;
  TImage* newAdIssueImage;
  TImage* newAdPlayerImage;
  TShape* Shape5;
  TShape* viewAdsShape;
  TShape* adShape[4];
  TLabel* newIssuePersonLabel;
  TLabel* productionBudgetLabel0;
  TLabel* daysToMakeLabel0;
  TLabel* chanceSuccessfulLabel;
  TLabel* adProducingTypeLabel;
  TLabel* numAdsCanCreateNowLabel;
  TLabel* adBlurbLabel;
  TLabel* adInfoLabel;
  TLabel* adInfoProductionCostLabel;
  TLabel* adInfoRunningCostPerPersonLabel;
  TLabel* adInfoPowerSelectedPerRunningCostLabel;
  TLabel* adInfoPowerPerRunningCostLabel;
  TLabel* adInfoTurnsToStartLabel;
  TLabel* adInfoTurnsToStopLabel;
  TLabel* helpLabel;
  TImage* adImage[4];
  TImage* issueImage[4];
  TImage* personImage[4];
  TLabel* issuePersonLabel[4];
  TLabel* powerLabel[4];
  TLabel* broadcastBudgetLabel[4];
  TLabel* intensityLabel[4];
  TLabel* adStatusLabel[4];
  TLabel* adType[4];
  TImage* newAdButton;
  TImage* changeBudgetButton;
  TImage* changeAdTypeButton;
  TImage* createNowButton;
  TImage* adUpButton;
  TImage* adDownButton;
  TImage* runHaltButton[4];
  TImage* whereButton[4];
  TImage* deleteButton[4];
  TImage* adInfoButton[4];

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  const QUIBintArray& hoverStates() const { return spots_.buttonStates; }

  void FormShow(TObject* sender);
  void newAdButtonClick(TObject*) { act([this] { presenter_->toggleAd(); }); }
  void changeBudgetButtonClick(TObject*) { act([this] { presenter_->changeBudget(); }); }
  void changeAdTypeButtonClick(TObject*) { act([this] { presenter_->changeType(); }); }
  void createNowButtonClick(TObject*) { act([this] { presenter_->createNow(); }); }
  void adUpButtonClick(TObject*) { act([this] { presenter_->pageUp(); }); }
  void adDownButtonClick(TObject*) { act([this] { presenter_->pageDown(); }); }
  void whereAdBroadcastLabel0Click(TObject* sender);
  void deleteLabel0Click(TObject* sender);
  void adInfoButtonClick(TObject* sender);
  void doneImageClick(TObject* sender);

  void updateTexts();
  void drawScreen();
  // The info panel for a row's ad.
  void showAdInfo(int row);
  // Tenths of an ad's power, weighted by the seats of the regions it is on
  // air in (regionalism games).
  int getAveragePower(int ad) const;
  void updatePageArrows();

 private:
  void act(const std::function<void()>& action);
  void buildControls();
  void loadButtonImages();

  TMainScreenView view_;
  std::unique_ptr<TAdvertising> presenter_;
  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_{kButtons};
};

// The main screen's Ads command: the screen for the current player, then
// the main screen redrawn (panels and map: ads change both).
void adsButtonClick(TMainScreenHost& host, const TMainScreenView& view, const TFocusChooser& chooseFocus);
