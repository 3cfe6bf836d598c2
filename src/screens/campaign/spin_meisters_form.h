// The spin screen: one day of the news as a newspaper's front page, torn
// along the bottom below its last story, with spin points put on the most
// recent day's stories. A thin form over TSpinPage. It cannot be dragged;
// the space key closes it.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/campaign/spin_page.h"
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
class TTimer;

class TspinMeistersForm : public TForm {
 public:
  TspinMeistersForm(TComponent* owner, const TMainScreenView& view);
  ~TspinMeistersForm() override;

  TSpinPage& page() { return *page_; }
  // The news box shown; set before showing.
  void setDay(int day) { page_->day = day; }

  TImage* bannerImage;
  TImage* doneImage;
  TLabel* dateLabel;
  TLabel* volumeNumberLabel;
  TLabel* headlineLabel[3];
  TShape* HUDShape[3];
  TImage* playerImage[3];
  TImage* issueButton[3];
  TLabel* whoAboutLabel[3];
  TLabel* profileTextLabel[3];
  TLabel* profileLabel[3];
  TLabel* spinTextLabel[3];
  TLabel* spinLabel[3];
  TLabel* powerTextLabel[3];
  TLabel* powerLabel[3];
  TLabel* issueFocusLabel[3];
  TLabel* CPLabel[3];
  TImage* CPIconButton[3];
  TImage* decreaseCPButton[3];
  TImage* increaseCPButton[3];
  TImage* NextNewsBoxButton;
  TImage* PreviousNewsBoxButton;
  TTimer* bringToFrontTimer;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  // The outline the window was last cut to.
  const std::vector<TPoint>& outline() const { return outline_; }

  void FormShow(TObject* sender);
  void FormKeyPress(TObject* sender, char& key);
  void increaseCPLabel0Click(TObject* sender);
  void decreaseCPLabel0Click(TObject* sender);
  void NextNewsBoxButtonClick(TObject* sender);
  void PreviousNewsBoxButtonClick(TObject* sender);
  void doneImageClick(TObject* sender);

  void preparePage();
  void updateTexts();
  void updateDayButtons();
  void drawScreen();

 private:
  struct HeadlineLayout {
    int size;
    int top;
    int height;
  };
  void buildControls();
  void setCaptionTexts();
  void fitHeadlines();
  void shapeWindow();
  void refresh();
  // Every message of the screen is shown with the timer stopped.
  void tell(const std::string& text);

  TMainScreenView view_;
  std::unique_ptr<TSpinPage> page_;
  std::unique_ptr<TBitmap> backBuffer_;
  HeadlineLayout layout_[3];
  std::vector<TPoint> outline_;
  TScreenHotSpots spots_{11};
};

// The main screen's spin command: the screen on day 0, then the panels.
void spinButtonClick(TMainScreenHost& host, const TMainScreenView& view);
// At the start of a turn: the screen on the first day that holds a story,
// when any does; false when there is no news to show.
bool showTurnNews(TMainScreenHost& host, const TMainScreenView& view);
