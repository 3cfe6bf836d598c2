/*
 * Builds the options menu in code. Six buttons run commands that return a result, and the click
 * handler copies that result to ModalResult when it is not 0. Check boxes are bound by reference
 * to the presenter's fields. FormShow loads the boxes from the presenter with showing_ raised, so
 * the +- explanation stays quiet, and then paints the back buffer. Only the done picture calls
 * presenter.done, which fills applied before result 1.
 */
#include "screens/setup/options_form.h"

#include <QCheckBox>
#include <algorithm>

#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "shared/drawing.h"
#include "shared/messages.h"

ToptionsForm* optionsForm = nullptr;

namespace {
const std::vector<std::string> kButtonPictures = {"quit-game", "new-game", "load-game",
                                                  "save-game", "help",     "online-help"};
constexpr TColor kBoxColour = 64 << 16;  // blue 64, green 0, red 0
}  // namespace

// --- presenter ---

TOptionsPresenter::TOptionsPresenter(const TGameOptions& options, std::string optionsFile)
    : sound(options.soundOn != 0),
      hoverHelp(options.hoverHelpOn != 0),
      fiveColourMap(options.fiveColourMap != 0),
      showPercentageChanges(options.showPercentageChanges != 0),
      autosave(options.autosave),
      optionsFile_(std::move(optionsFile)) {}

int TOptionsPresenter::quit(TComponent* owner) const {
  // Returning 0 on No keeps the menu open, because the button handler sets ModalResult only for a
  // nonzero result.
  return askYesNo("Are you sure you want to quit?", owner) ? Quit : 0;
}

int TOptionsPresenter::newGame(TComponent* owner) const {
  return askYesNo("Are you sure you want to start a new game?", owner) ? NewGame : 0;
}

void TOptionsPresenter::showPercentageChangesClicked(bool nowTicked, TComponent* owner) const {
  // Unticking the box shows nothing.
  if (nowTicked)
    showMessageBox(
        "Your change in percentage will be displayed on the regions on the main map. Note these will only be "
        "displayed after the second poll in the game has been taken.",
        owner);
}

TGameOptions TOptionsPresenter::done(TComponent* owner) const {
  TGameOptions o;
  o.soundOn = sound ? 1 : 0;
  o.hoverHelpOn = hoverHelp ? 1 : 0;
  o.fiveColourMap = fiveColourMap ? 1 : 0;
  o.showPercentageChanges = showPercentageChanges ? 1 : 0;
  o.autosave = autosave;
  if (!writeOptionsFile(o, optionsFile_)) showMessageBox("Error writing to file.", owner);
  return o;
}

// --- form ---

ToptionsForm::ToptionsForm(TComponent* owner, const TGameOptions& options, std::string optionsFile)
    : TForm(owner), presenter(options, std::move(optionsFile)) {
  // spots_ gets six cells of 137 by 23, the same size as the buttons, for the button pictures.
  spots_.makeCells(137, 23);
  ClientWidth = 276;
  ClientHeight = 373;
  Color = clBlue;
  Cursor = 1;
  HelpContext = 1600;
  Font->Name = "MS Sans Serif";
  Font->Size = 8;

  doneImage = make<TImage>();
  doneImage->SetBounds(0, 0, 24, 24);
  doneImage->Cursor = 2;
  doneImage->Visible = false;
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  loadClosePicture(doneImage);

  // Each button is made hidden. Its command gives the result to close with, and a result of 0
  // leaves the form open.
  auto button = [this](int top, std::function<int()> command) {
    TButton* b = make<TButton>();
    b->SetBounds(72, top, 137, 23);
    b->Cursor = 2;
    b->Visible = false;
    b->OnClick = [this, command](TObject*) {
      if (const int result = command()) ModalResult = result;
    };
    return b;
  };
  quitButton = button(64, [this] { return presenter.quit(this); });
  newGameButton = button(96, [this] { return presenter.newGame(this); });
  loadGameButton = button(128, [] { return TOptionsPresenter::Load; });
  saveGameButton = button(160, [] { return TOptionsPresenter::Save; });
  helpButton = button(192, [] { return TOptionsPresenter::Help; });
  onlineHelpButton = button(224, [] { return TOptionsPresenter::OnlineHelp; });
  quitButton->Caption = "Quit Game";
  newGameButton->Caption = "New Game";
  loadGameButton->Caption = "Load Game";
  saveGameButton->Caption = "Save Game";
  helpButton->Caption = "Help";
  onlineHelpButton->Caption = "Online Help";

  // box binds a check box to a presenter field by reference, so each click writes that field at
  // once.
  auto box = [this](int left, int top, int width, bool& value) {
    TCheckBox* b = make<TCheckBox>();
    b->SetBounds(left, top, width, 17);
    b->Color = kBoxColour;
    b->Font->Color = clWhite;
    b->Cursor = 2;
    b->Parent = this;
    b->OnClick = [this, b, &value](TObject*) { value = b->Checked; };
    return b;
  };
  soundCheckBox = box(31, 272, 103, presenter.sound);
  showPercentageChangesCheckBox = box(143, 272, 103, presenter.showPercentageChanges);
  hoverHelpCheckBox = box(31, 296, 103, presenter.hoverHelp);
  colourModeCheckBox = box(143, 296, 103, presenter.fiveColourMap);
  colourModeCheckBox->Caption = "5 Color Mode";
  // The five-colour box is never shown, so its field keeps the value the presenter was built with.
  colourModeCheckBox->Visible = false;
  AutoSaveCheckBox = box(31, 320, 130, presenter.autosave);
  // Replaces the handler that box installed. It writes the field the same way and adds the
  // explanation, which is skipped while showing_ is raised.
  showPercentageChangesCheckBox->OnClick = [this](TObject*) {
    presenter.showPercentageChanges = showPercentageChangesCheckBox->Checked;
    if (!showing_) presenter.showPercentageChangesClicked(presenter.showPercentageChanges, this);
  };

  helpLabel = make<TLabel>();
  helpLabel->SetBounds(40, 344, 0, 0);
  helpLabel->Visible = false;

  spots_.images = {doneImage};
  spots_.buttons = {quitButton, newGameButton, loadGameButton, saveGameButton, helpButton, onlineHelpButton};

  // The cell-button mouse handler shows hover text in helpLabel and redraws through drawBuffer.
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_,
      cellButtonMouse(spots_, helpLabel, [this] { drawBuffer(); }));

  loadButtonPictures();
  setCaptions();
  // The back buffer is made after setCaptions, at the client size of 276 by 373.
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
  // The global points at the newest form. The destructor clears it only if it still points at this
  // one.
  optionsForm = this;
}

ToptionsForm::~ToptionsForm() {
  if (optionsForm == this) optionsForm = nullptr;
}

void ToptionsForm::loadButtonPictures() { spots_.loadCells(kButtonPictures, "options/"); }

void ToptionsForm::setCaptions() {
  soundCheckBox->Caption = "Sound";
  showPercentageChangesCheckBox->Caption = "Show +- On Map";
  hoverHelpCheckBox->Caption = "Hover Help";
  AutoSaveCheckBox->Caption = "Autosave Each Turn";
  // Each box as wide as its caption needs in the form's font, kept clear
  // of the right frame band: a caption is never cut.
  for (TCheckBox* b : {soundCheckBox, showPercentageChangesCheckBox, hoverHelpCheckBox, AutoSaveCheckBox}) {
    // The width only grows: a box already wider than its caption needs keeps its width.
    b->Width = std::max(b->Width(), b->Box()->sizeHint().width());
    // Left only moves leftwards, to at most ClientWidth - rightBand - Width, so the box's right
    // edge stops at the frame band.
    b->Left = std::min(b->Left(), ClientWidth - MainGraphics::rightBand - b->Width());
  }
}

void ToptionsForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  // Setting the boxes is no click of the player's.
  showing_ = true;
  // The two arrays pair by position, five entries each. Reordering one without the other would
  // tick the wrong boxes.
  const bool values[] = {presenter.autosave, presenter.sound, presenter.hoverHelp, presenter.fiveColourMap,
                         presenter.showPercentageChanges};
  TCheckBox* boxes[] = {AutoSaveCheckBox, soundCheckBox, hoverHelpCheckBox, colourModeCheckBox,
                        showPercentageChangesCheckBox};
  for (int i = 0; i < 5; ++i) boxes[i]->Checked = values[i];
  showing_ = false;
  // All six button states go back to 0 before the first paint.
  spots_.buttonStates.setAllValues(0);
  drawBuffer();
}

void ToptionsForm::drawBuffer() {
  // Paints in this order: the cleared face, the skin frame, the octagon border, the title, then
  // the button cells on top.
  clearFace(backBuffer_.get(), Color);
  TCanvas* c = backBuffer_->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "Game Options", ClientWidth);
  spots_.compose(c);
}

void ToptionsForm::doneImageClick(TObject*) {
  playSound("sounds/form_close.wav", 1, formKit.soundOn);
  // applied is filled before ModalResult is set, so the opener can read it once the modal loop
  // returns 1.
  applied = presenter.done(this);
  ModalResult = TOptionsPresenter::Done;
}
