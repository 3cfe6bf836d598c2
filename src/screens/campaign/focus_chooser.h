// The focus chooser: the modal dialog in which the player picks what a
// campaign effort is about, one of the 22 focus rows (four attributes, then
// the scenario's 18 issues) and a target candidate, and may spend a research
// insight on a policy speech or on the ad in production. It changes only
// the model's insight state; the caller applies the row and the target.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/gfx/color.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TGameXml;
class TImage;
class TImageList;
class TLabel;
class TLeader;
class TPlayer;
class TShape;

// What the chooser answers: its modal result (-1 cancel), the chosen row
// (negative: none) and target player, and the insight flag it leaves.
struct TFocusChoice {
  int result = -1;
  int row = -1;
  int player = 0;
  bool insight = false;
};
// Opens the chooser: title, the slot's focus and target, mode and flag.
using TFocusChooser = std::function<TFocusChoice(const std::string& title, int focus, int target, int mode, int flag)>;

enum TFocusMode { fmTheme = 0, fmSpeech = 1, fmResearch = 2, fmAd = 3 };

struct TFocusRequest {
  std::string title;
  int row = -1;
  int player = -1;  // -1: the current player himself
  int mode = fmTheme;
  int flag = 1;
  bool insight = false;
};
// How the activity panel and the research screen ask (tests script it).
using TFocusAsk = std::function<TFocusChoice(const TFocusRequest&)>;

// The chooser's state, rules and texts, over the game and its current player.
class TFocusPresenter {
 public:
  static constexpr int kRows = 22;
  static constexpr int kLines = 4;
  static constexpr const char* kBulbHint = "Click to use this Insight.";

  TFocusPresenter(TGameXml* game, TPlayer* player);

  // A player of -1 stands for the current player; row, mode and title are
  // taken whatever the player.
  void setup(int row, int player, const std::string& title, int mode, int flag);
  // The candidate list and the texts, as the dialog shows them.
  void show();

  // Clicks; each answers the message to show ("" for none).
  std::string clickRow(int row);
  std::string clickPlayer(int line);
  std::string clickBulb(int row);
  void listUp();
  void listDown();
  void previousParty();
  void nextParty();

  int mode = fmTheme;
  int chosenRow = -1;
  int chosenPlayer = 0;
  bool playersShown = true;
  bool insightFlag = false;
  std::string title;
  int partyIndex = 0;
  int listOffset = 0;
  std::vector<TLeader*> candidates;

  // Texts and what is shown, set by updateTexts.
  std::string whatWho;
  std::array<std::string, kRows> rowText;
  std::array<TColor, kRows> rowColour{};
  std::array<bool, kRows> iconShown{};
  std::array<std::string, kRows> infoText;
  std::array<bool, kRows> bulbShown{};
  std::array<bool, kRows> bulbLit{};
  std::array<std::string, kLines> playerText;
  bool upShown = false, downShown = false, partyShown = false, previousPartyShown = false, nextPartyShown = false;

  void fillCandidateList();
  void updateTexts();
  void updateArrows();

 private:
  TLeader* ownCandidate() const;
  int partyCount() const;
  bool ownLoneParty(int index) const;
  int adMaking() const;
  bool insightFree(int row) const;
  bool speechAvailable(int row) const;

  TGameXml* game_;
  TPlayer* player_;
};

class TselectFocusForm : public TForm {
 public:
  static constexpr int kRowTop = 164, kRowStep = 16;

  TselectFocusForm(TComponent* owner, const TMainScreenView& view);
  ~TselectFocusForm() override;

  TFocusPresenter presenter;

  void setup(int row, int player, const std::string& title, int mode, int flag) {
    presenter.setup(row, player, title, mode, flag);
  }

  TImage *okButton, *cancelButton, *upButton, *downButton, *previousPartyButton, *nextPartyButton;
  TImage *partyImage;
  std::array<TImage*, TFocusPresenter::kRows> insightImage{};
  std::array<TShape*, TFocusPresenter::kRows> issueShape{};
  std::array<TShape*, TFocusPresenter::kLines> playerShape{};
  std::array<TLabel*, TFocusPresenter::kRows> rowLabel{};
  std::array<TLabel*, TFocusPresenter::kRows> issueInfoLabel{};
  std::array<TLabel*, TFocusPresenter::kLines> playerLabel{};
  TLabel *whatWhoFocusLabel, *helpLabel;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void drawForm();

 private:
  void refresh();
  void say(const std::string& message);
  // The candidate and issue lines: lit under the mouse (true when one
  // changed), and clicked (true when one took the click).
  bool highlightLines(int x, int y);
  bool clickLine(int x, int y);
  void placeTexts();

  TMainScreenView view_;
  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_{6};
  std::unique_ptr<TBitmap> bulbOff_;
  std::unique_ptr<TBitmap> bulbOn_;
  THotSpotList images_;
};

// Runs the chooser modally over the owner and answers what it chose.
TFocusChoice runFocusChooser(TComponent* owner, const TMainScreenView& view, const TFocusRequest& request);
// The same, in the form the theme screen takes.
TFocusChooser focusChooserFor(TComponent* owner, const TMainScreenView& view);
