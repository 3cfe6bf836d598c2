// The in-game menu the options button opens: six commands it returns as its
// modal result for the main screen to carry out (2 quit, 3 new game, 4 load,
// 5 save, 6 help, 7 online help), and the player's options, written to the
// options file and handed back only when it is closed with its done
// picture (result 1). The form is a thin face over TOptionsPresenter.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/kit/form_kit.h"
#include "shared/hot_spots.h"
#include "shared/options_file.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TButton;
class TCheckBox;
class TImage;
class TImageList;
class TLabel;

// What the menu decides, without a window.
class TOptionsPresenter {
 public:
  enum Result { Done = 1, Quit = 2, NewGame = 3, Load = 4, Save = 5, Help = 6, OnlineHelp = 7 };

  // The options as the main screen holds them; the hidden five-colour
  // option is written back as it came.
  explicit TOptionsPresenter(const TGameOptions& options, std::string optionsFile = kOptionsFile);

  // The boxes' states, as the screen shows them.
  bool sound = false;
  bool hoverHelp = false;
  bool fiveColourMap = false;
  bool showPercentageChanges = false;
  bool autosave = false;

  // 0 when the player answers No (the menu stays open).
  int quit(TComponent* owner) const;
  int newGame(TComponent* owner) const;
  // The "+-" box was clicked: ticking it explains what it shows.
  void showPercentageChangesClicked(bool nowTicked, TComponent* owner) const;
  // Writes the file ("Error writing to file." when it cannot, the options
  // taking effect all the same) and gives the options to apply.
  TGameOptions done(TComponent* owner) const;

 private:
  std::string optionsFile_;
};

class ToptionsForm : public TForm {
 public:
  ToptionsForm(TComponent* owner, const TGameOptions& options, std::string optionsFile = kOptionsFile);
  ~ToptionsForm() override;

  TOptionsPresenter presenter;
  // After result 1: the options to apply to the main screen.
  TGameOptions applied;

  TImage* doneImage;
  TButton* quitButton;
  TButton* newGameButton;
  TButton* loadGameButton;
  TButton* saveGameButton;
  TButton* helpButton;
  TButton* onlineHelpButton;
  TCheckBox* soundCheckBox;
  TCheckBox* showPercentageChangesCheckBox;
  TCheckBox* hoverHelpCheckBox;
  TCheckBox* colourModeCheckBox;
  TCheckBox* AutoSaveCheckBox;
  TLabel* helpLabel;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  const QUIBintArray& buttonStates() const { return spots_.buttonStates; }

  void FormShow(TObject* sender);
  void doneImageClick(TObject* sender);
  void drawBuffer();

 private:
  void loadButtonPictures();
  void setCaptions();

  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_{6};
  bool showing_ = false;
};

extern ToptionsForm* optionsForm;
