// The crusaders screen: the hire of a crusader under way (started and
// cancelled by its one button) and the hired crusaders, at most five.
#pragma once

#include <memory>

#include "platform/forms/form.h"
#include "screens/campaign/crusaders_screen.h"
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

class TcrusaderForm : public TForm {
 public:
  TcrusaderForm(TComponent* owner, const TMainScreenView& view);
  ~TcrusaderForm() override;

  // The pick list; the screen's own TloadForm unless a test sets another.
  TCrusadersPresenter::TPicker pick;

  TImage* backgroundImage;
  TImage* doneImage;
  TImage* crusaderImage[5];
  TImage* createCrusaderIconImage;
  TImage* createCrusaderImage;
  TShape* backShape0;
  TShape* frontShape0;
  TShape* crusaderShape[5];
  TLabel* createCrusaderLabel;
  TLabel* crusadersCPLeftLabel;
  TLabel* crusadersCPLabel;
  TLabel* PipCostLabel;
  TLabel* LastsForLabel;
  TLabel* crusaderActivityLabel[5];
  TLabel* crusaderNameLabel[5];
  TLabel* DaysLeft[5];
  TLabel* crusaderPowerLabel[5];

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  TCrusadersPresenter* presenter() const { return presenter_.get(); }

  void FormShow(TObject* sender);
  void createCrusaderImageClick(TObject* sender);
  void doneImageClick(TObject* sender);
  void updateTexts();
  void drawScreen();

 private:
  TMainScreenView view_;
  std::unique_ptr<TCrusadersPresenter> presenter_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> crusaderIcon_;
  TScreenHotSpots spots_{1};
};

// The main screen's Crusaders command.
void crusadersButtonClick(TMainScreenHost& host);
