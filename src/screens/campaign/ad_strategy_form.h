// The ad strategy screen: every region in a list, and the ad of the current
// player switched on or off in the selected regions, in all of them, on
// free credits or in the regions of his electoral strategy. Real controls
// on a navy window; a thin form over TAdStrategy.
#pragma once

#include <memory>
#include <vector>

#include "platform/forms/form.h"
#include "screens/campaign/ad_strategy.h"
#include "screens/main/main_screen_view.h"

class TImage;
class TImageList;
class TLabel;
class TListBox;
class TPanel;
class TShape;

class TAdStrategyForm : public TForm {
 public:
  TAdStrategyForm(TComponent* owner, const TMainScreenView& view, int adIndex);
  ~TAdStrategyForm() override;

  TAdStrategy& presenter() { return *presenter_; }

  TPanel* Panel1;
  TListBox* electoralStrategyRegionsListBox;
  TImage* addToAdImage0;
  TImage* removeFromAdImage0;
  TImage* addAllToAdImage;
  TImage* removeAllImage;
  TImage* freeCreditsImage;
  TImage* checkmarkImage;
  TLabel* freeCreditsLabel;
  TImage* StrategyImage;
  TImage* StrategyModeImage;
  TShape* StrategyModeShape;
  TLabel* hintLabel;
  TImage* doneImage;

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void addToAdImage0Click(TObject* sender);
  void removeFromAdImage0Click(TObject* sender);
  void addAllToAdImageClick(TObject*) { act([this] { presenter_->addAll(); }); }
  void removeAllImageClick(TObject*) { act([this] { presenter_->removeAll(); }); }
  void freeCreditsImageClick(TObject*) { act([this] { presenter_->toggleFreeCredits(); }); }
  void StrategyImageClick(TObject* sender);
  void StrategyModeImageClick(TObject* sender);
  void doneImageClick(TObject* sender);

  // The list's selection in list order.
  std::vector<int> selectedLines() const;

 private:
  void act(const std::function<void()>& action);
  // The lines and free-credit marks from the presenter; the selection goes.
  void showLines();
  void loadButtonImages();

  TMainScreenView view_;
  std::unique_ptr<TAdStrategy> presenter_;
  std::unique_ptr<TImageList> pictures_;
};
