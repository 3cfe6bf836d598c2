// The start screen: the ways into a game (New Game, Load Game), the high
// scores, the about box, online help and updates, the editor program, a
// rising quotation, the version and the latest message. Modal results: 1
// new game configured, 2 exit, 4 a game loaded, 777 network play (its
// button is hidden and never shown).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/rtl/strings.h"
#include "screens/kit/form_kit.h"
#include "screens/setup/start_texts.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TButton;
class TImage;
class TImageList;
class TLabel;
class TProcess;
class TTimer;
class TselectScenarioForm;

class TstartForm : public TForm {
 public:
  static constexpr int kNewGame = 1, kExit = 2, kLoaded = 4, kNetwork = 777;

  // firstStartScreen: no start screen has been shown yet in this run; the
  // large-font warning comes only then, while the screen is created.
  explicit TstartForm(TComponent* owner, bool firstStartScreen = true);
  ~TstartForm() override;

  const bool firstStartScreen;
  // The scenario selection screen; made when New Game is first pressed.
  std::function<TselectScenarioForm*()> scenarioScreen;
  std::function<bool()> loadGame;
  // The high-score and about screens come with their own screens; until a
  // runner is set their buttons only roll the drum.
  std::function<void(TComponent* owner)> showHighscores;
  std::function<void(TComponent* owner)> showAbout;

  TImage* backgroundImage;
  TImage* scrollingTextImage;
  TLabel* versionLabel;
  TLabel* LatestMessageLabel;
  TLabel* userLabel;
  TLabel* helpInfoLabel;
  TTimer* scrollingTextTimer;
  TButton* newGameButton;
  TButton* loadGameButton;
  TButton* highscoresButton;
  TButton* exitButton;
  TButton* aboutButton;
  TButton* vexilButton;
  TButton* helpButton;
  TButton* NetworkingButton;
  TButton* UpdateButton;
  TButton* AutoUpdateButton;
  TButton* partnerButton;
  std::string programFolder;
  TScrollStrip strip;

  const TStringList& quotationLines() const { return quotationLines_; }
  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  const TBitmap* textBitmap() const { return textBitmap_.get(); }
  const QUIBintArray& buttonStates() const { return spots_.buttonStates; }
  const THotSpotList& buttonHotSpots() const { return spots_.buttons; }

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormKeyPress(TObject* sender, char& key);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void newGameButtonClick(TObject* sender);
  void loadGameButtonClick(TObject* sender);
  void highscoresButtonClick(TObject* sender);
  void exitButtonClick(TObject* sender);
  void aboutButtonClick(TObject* sender);
  void vexilButtonClick(TObject* sender);
  void helpButtonClick(TObject* sender);
  void UpdateButtonClick(TObject* sender);
  void NetworkingButtonClick(TObject* sender);
  void scrollingTextTimerTimer(TObject* sender);
  void composeScreen();

 private:
  void loadButtonPictures();
  void warnLargeFonts();
  void prepareStripAndMessage();
  void loadQuotation();
  void drumRoll() const;

  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> textBitmap_;
  std::unique_ptr<TBitmap> fadeTextBitmap_;
  std::unique_ptr<TBitmap> stripBitmap_;
  TScreenHotSpots spots_{9};
  TStringList quotationLines_;
};
extern TstartForm* startForm;

// The warning for a large system font on the first start screen of a run;
// "" when none is due.
std::string largeFontWarning(int pixelsPerInch, bool firstStartScreen);
// The editor program, one instance a run, shared by every start screen.
TProcess& editorProcess();
// The program and version on the start screen.
extern const char* const kProgramTitle;
extern const char* const kProgramVersion;
