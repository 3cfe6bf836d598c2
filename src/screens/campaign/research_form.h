// The research screen: the current player starts or stops his opposition
// research (a scandal on another candidate's attribute) or issue research
// (an insight), and leaks or withdraws the scandals it has found.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/campaign/focus_chooser.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TGameXml;
class TImage;
class TImageList;
class TLabel;
class TMainScreenHost;
class TPlayer;
class TShape;

class TResearchPresenter {
 public:
  static constexpr int kRows = 3;
  static constexpr const char* kStopQuestion =
      "Are you sure you want to stop this research and start researching something else?";
  static constexpr const char* kNoCPs = "Not enough CPs to do research.";
  static constexpr const char* kNobodyElse = "There is no other candidate to research.";
  static constexpr const char* kUsedByAd = "That scandal is being used by an ad. Take it out of the ad first.";

  // Messages and questions go to the owner's boxes.
  TResearchPresenter(TGameXml* game, TPlayer* player, TComponent* owner);

  // The focus chooser; the screen runs the real one.
  TFocusAsk chooseFocus;
  // The last sound asked for, as played when sound is on.
  std::string lastSound;

  void updateTexts();
  void beginResearch();
  void leak(int breakthrough);

  bool researching = false;
  int subject = 0;
  int target = -1;
  std::string researchText, subjectText, chanceText, rateText;
  struct Row {
    int breakthrough = -1;  // -1: an empty row
    int subject = 0;
    int target = -1;
    std::string whoIssue, damage, release;
  };
  std::array<Row, kRows> rows;

 private:
  TGameXml* game_;
  TPlayer* player_;
  TComponent* owner_;
};

class TresearchForm : public TForm {
 public:
  TresearchForm(TComponent* owner, const TMainScreenView& view);
  ~TresearchForm() override;

  TResearchPresenter presenter;

  TImage *doneImage, *beginResearchButton;
  std::array<TImage*, TResearchPresenter::kRows> leakButton{};
  TLabel *researchLabel, *issueWhoResearchingLabel, *chanceResearchLabel, *CPLabel, *scandalsLabel, *helpLabel;
  std::array<TLabel*, TResearchPresenter::kRows> scandalWhoIssueLabel{}, scandalDamageLabel{}, scandalReleaseLabel{};
  TShape *beginShape, *scandalsShape;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void drawScreen();

 private:
  void refresh();
  void placeTexts();

  TMainScreenView view_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> background_;
  TScreenHotSpots spots_{4};
};

// The main screen's research command: the screen, modally, then the panels.
void researchButtonClick(TMainScreenHost& host, const TMainScreenView& view);
