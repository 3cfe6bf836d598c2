// The foot soldiers screen of one region: the recruiting of the next foot
// soldier (switched by its button) and the soldiers there, at most five,
// each switched between campaigning and fundraising.
#pragma once

#include <memory>

#include "platform/forms/form.h"
#include "screens/campaign/foot_soldiers_screen.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TImage;
class TLabel;
class TMainScreenHost;
class TShape;

class TFootSoldiersForm : public TForm {
 public:
  static constexpr const char* kRecruitHint =
      "Foot Soldiers are created faster if you have positive momentum in the state.";

  TFootSoldiersForm(TComponent* owner, const TMainScreenView& view);
  ~TFootSoldiersForm() override;

  // Set by the opener before showing.
  TGameXml* game = nullptr;
  TPlayer* player = nullptr;
  int regionIndex = 0;

  TImage* doneImage;
  TImage* regionFlagImage;
  TImage* fsImage[5];
  TImage* changeFSImage[5];
  TImage* createFSIconImage;
  TImage* createFSImage;
  TShape* backShape0;
  TShape* frontShape0;
  TShape* fsShape[5];
  TLabel* playerNameLabel;
  TLabel* moraleLabel;
  TLabel* toggleCreateFSLabel;
  TLabel* fsCPLeftLabel;
  TLabel* fsCPLabel;
  TLabel* fsActivityLabel[5];
  TLabel* fsPowerLabel[5];
  TLabel* DaysLeftLabel[5];
  TLabel* fsFocusLabel[5];
  TLabel* fsElectionBonusLabel;
  TLabel* governorLabel;
  TLabel* helpLabel;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  TFootSoldiersPresenter* presenter() const { return presenter_.get(); }

  void FormShow(TObject* sender);
  void createFSImageClick(TObject* sender);
  // The change buttons' click; the sender's Tag names the row.
  void fsActivityLabel0Click(TObject* sender);
  void doneImageClick(TObject* sender);
  void updateTexts();
  void drawScreen();

 private:
  TMainScreenView view_;
  std::unique_ptr<TFootSoldiersPresenter> presenter_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> fsIcon_;
  std::unique_ptr<TBitmap> changePicture_;
  std::unique_ptr<TImage> createFSOnImage_;
  std::unique_ptr<TImage> createFSOffImage_;
  TScreenHotSpots spots_{0, 1};
};

// The main screen's foot-soldiers command: refused while the nation is
// selected.
void fsButtonClick(TMainScreenHost& host);
