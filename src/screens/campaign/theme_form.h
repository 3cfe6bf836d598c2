// The campaign theme screen: the current player's three theme slots, each
// with its issue and target, bonus and progress towards the next level; a
// slot is changed through the focus chooser, and a list shows every
// player's theme. Changes go straight into the player's Theme.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/campaign/focus_chooser.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TImage;
class TImageList;
class TLabel;
class TPlayer;
class TShape;
class TStringList;
class Theme;

class TthemeForm : public TForm {
 public:
  static constexpr const char* kStandingHelp =
      "Theme Bonus progress increases randomly over time. Maximum Theme Bonus is +2 for an issue.";
  static constexpr const char* kChangeHint = "Change which issue is in your theme.";
  static constexpr const char* kAllHint = "Click to view all players' theme issues.";

  TthemeForm(TComponent* owner, const TMainScreenView& view);
  ~TthemeForm() override;

  // The focus chooser (the real one unless a test sets another).
  TFocusChooser chooseFocus;

  TImage* doneImage;
  TImage* changeIssueImage0;
  TImage* changeIssueImage1;
  TImage* changeIssueImage2;
  TImage* AllImage;
  TLabel* helpLabel;
  TLabel* issueTitleLabel;
  TLabel* bonusTitleLabel;
  TLabel* progressTitleLabel;
  TLabel* issueLabel[3];
  TLabel* bonusLabel[3];
  TShape* backBar[3];
  TShape* frontBar[3];
  TShape* frameShape;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  const QUIBintArray& hoverStates() const { return spots_.buttonStates; }
  // The lines of the last list of every player's theme.
  const TStringList* allThemesLines() const { return allLines_.get(); }

  void FormShow(TObject* sender);
  void changeIssueImage0Click(TObject*) { changeSlot(0); }
  void changeIssueImage1Click(TObject*) { changeSlot(1); }
  void changeIssueImage2Click(TObject*) { changeSlot(2); }
  void AllButtonClick(TObject* sender);
  void doneImageClick(TObject* sender);
  void composeFace();

 private:
  TPlayer* player() const;
  Theme* theme() const;
  std::string targetName(int who) const;
  void fillRows();
  void changeSlot(int slot);

  TMainScreenView view_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> background_;
  TScreenHotSpots spots_{4};
  std::unique_ptr<TStringList> allLines_;
};
