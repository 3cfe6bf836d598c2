/*
 * Builds and drives the start screen. The constructor creates every control hidden and registers
 * them in hot-spot lists. All drawing goes through composeScreen into a back buffer, which
 * FormPaint copies to the window. FormShow loads the next quotation in white and grey renderings,
 * and the timer copies a few rows of them into the strip over the background each tick. Mouse
 * events drag the window and drive the hot-spot buttons. The button handlers either call out
 * (owner callbacks, the editor process, the browser) or set a modal result that runOnce receives
 * from ShowModal.
 */
#include "screens/setup/start_form.h"

#include <cstdlib>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/help/process.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/form_kit.h"
#include "screens/setup/select_scenario_form.h"
#include "shared/drawing.h"
#include "shared/messages.h"

TstartForm* startForm = nullptr;
const char* const kProgramTitle = "Stumpwick";
const char* const kProgramVersion = "1.7.3";

namespace {

const std::vector<std::string> kButtonPictures = {"new-game",  "load-game", "highscores", "exit",  "about",
                                                  "caneditor", "help",      "networking", "update"};
const char* const kDrumRoll = "sounds/drum_roll_heavy.wav";
const char* const kBackground = "graphics/general/english/start/background.bmp";
// Deployment settings: where the product, its online help and its version
// page live. The environment may point them elsewhere.
std::string address(const char* variable, const char* fallback) {
  // An unset variable gives null and an empty one fails *value, so both fall back to the default.
  const char* value = std::getenv(variable);
  return value && *value ? value : fallback;
}
std::string productAddress() { return address("KZT_PRODUCT_URL", "https://stumpwick.example.org/"); }
std::string helpAddress() { return address("KZT_HELP_URL", "https://stumpwick.example.org/help/"); }
std::string updateAddress() { return address("KZT_UPDATE_URL", "https://stumpwick.example.org/version/"); }

constexpr TColor kMessageColour = RGB(45, 150, 255);
constexpr TColor kFadeColour = RGB(42, 42, 42);

}  // namespace

// Example: 96 dpi gives no warning, as does any later start screen; 120 gives the Large text; 100
// or 144 gives the not-Small text.
std::string largeFontWarning(int pixelsPerInch, bool firstStartScreen) {
  if (pixelsPerInch < 97 || !firstStartScreen) return "";
  if (pixelsPerInch == 120)
    return "Your system font setting is Large, and text might not display properly. See the Help file, under "
           "Troubleshooting.";
  return "Your system font setting is not Small (normal), and text might not display properly. See the Help file, "
         "under Troubleshooting.";
}

TProcess& editorProcess() {
  // A function-local static, so every start screen in the run checks and starts the same process.
  static TProcess process;
  return process;
}

TstartForm::TstartForm(TComponent* owner, bool firstStartScreen) : TForm(owner), firstStartScreen(firstStartScreen) {
  // The cell size matches the 137 by 23 that the button lambda below gives each button.
  spots_.makeCells(137, 23);
  // Points at the newest start screen; the destructor clears it only if no newer screen has
  // replaced it.
  startForm = this;
  ClientWidth = 800;
  ClientHeight = 600;
  Color = clBlack;
  Cursor = 1;
  HelpContext = 100;
  Font->Name = "MS Sans Serif";
  Font->Size = 8;

  backgroundImage = make<TImage>();
  backgroundImage->SetBounds(0, 0, 800, 600);
  scrollingTextImage = make<TImage>();
  scrollingTextImage->SetBounds(24, 121, TScrollStrip::kWidth, TScrollStrip::kHeight);
  // No control is ever made visible; composeScreen paints the screen from the hot-spot lists
  // instead.
  for (TImage* image : {backgroundImage, scrollingTextImage}) {
    image->Visible = false;
    image->Cursor = 1;
  }
  auto label = [this](int left, int top, TColor colour) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 13);
    l->AutoSize = true;
    l->Font->Name = "MS Sans Serif";
    l->Font->Size = 8;
    l->Font->Color = colour;
    l->Visible = false;
    return l;
  };
  versionLabel = label(0, 128, clWhite);
  LatestMessageLabel = label(48, 544, kMessageColour);
  userLabel = label(48, 560, clWhite);
  helpInfoLabel = label(48, 576, clWhite);

  auto button = [this](int left, int top, std::function<void(TObject*)> click) {
    TButton* b = make<TButton>();
    b->SetBounds(left, top, 137, 23);
    b->Cursor = 2;
    b->Visible = false;
    b->OnClick = std::move(click);
    return b;
  };
  newGameButton = button(48, 448, [this](TObject* s) { newGameButtonClick(s); });
  loadGameButton = button(192, 448, [this](TObject* s) { loadGameButtonClick(s); });
  highscoresButton = button(336, 448, [this](TObject* s) { highscoresButtonClick(s); });
  exitButton = button(480, 448, [this](TObject* s) { exitButtonClick(s); });
  aboutButton = button(648, 448, [this](TObject* s) { aboutButtonClick(s); });
  vexilButton = button(336, 472, [this](TObject* s) { vexilButtonClick(s); });
  helpButton = button(48, 472, [this](TObject* s) { helpButtonClick(s); });
  NetworkingButton = button(480, 472, [this](TObject* s) { NetworkingButtonClick(s); });
  UpdateButton = button(192, 472, [this](TObject* s) { UpdateButtonClick(s); });
  // These two get no click handler and are left out of spots_.buttons below, so the hot-spot
  // drawing and clicking never reach them.
  AutoUpdateButton = button(480, 552, nullptr);
  partnerButton = button(192, 496, nullptr);

  scrollingTextTimer = make<TTimer>();
  scrollingTextTimer->Enabled = false;
  scrollingTextTimer->Interval = 250;
  scrollingTextTimer->OnTimer = [this](TObject* s) { scrollingTextTimerTimer(s); };

  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };

  // The creation steps.
  NetworkingButton->ShowHint = true;
  AutoUpdateButton->ShowHint = true;
  partnerButton->ShowHint = true;
  // Must come before prepareStripAndMessage, which copies the strip's backdrop out of the
  // background bitmap.
  loadButtonPictures();
  helpInfoLabel->Caption =
      "Press the F1 key at any time for help, or click the Online Help button for the latest help.";
  warnLargeFonts();
  // Made after ClientWidth and ClientHeight are set, so it is 800 by 600.
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
  spots_.images = {backgroundImage, scrollingTextImage};
  spots_.buttons = {newGameButton, loadGameButton, highscoresButton, exitButton,  aboutButton,
                    vexilButton,   helpButton,     NetworkingButton, UpdateButton};
  spots_.labels = {versionLabel, userLabel, helpInfoLabel, LatestMessageLabel};
  spots_.buttonStates.setAllValues(0);
  prepareStripAndMessage();
}

TstartForm::~TstartForm() {
  scrollingTextTimer->Enabled = false;
  if (startForm == this) startForm = nullptr;
}

void TstartForm::loadButtonPictures() {
  spots_.loadCells(kButtonPictures, "start/");
  try {
    backgroundImage->Picture->Bitmap->LoadFromFile(kBackground);
  } catch (const std::exception& e) {
    SystemMessageBox(std::string("Cannot load the picture \"") + kBackground + "\": " + e.what(), "File Error");
    // A failed load still leaves an 800 by 600 bitmap, so the strip and timer copies have a
    // source.
    backgroundImage->Picture->Bitmap->SetSize(800, 600);
  }
}

void TstartForm::warnLargeFonts() {
  if (const std::string text = largeFontWarning(Screen->PixelsPerInch, firstStartScreen); !text.empty())
    showMessageBox(text, this);
}

void TstartForm::prepareStripAndMessage() {
  // A fresh start screen reseeds the generator, as the program does at start.
  Randomize();
  textBitmap_ = std::make_unique<TBitmap>();
  fadeTextBitmap_ = std::make_unique<TBitmap>();
  stripBitmap_ = std::make_unique<TBitmap>(TScrollStrip::kWidth, TScrollStrip::kHeight);
  const TRect under = Rect(24, 121, 24 + TScrollStrip::kWidth, 121 + TScrollStrip::kHeight);
  stripBitmap_->Canvas->Brush->Color = clBlack;
  stripBitmap_->Canvas->FillRect(Rect(0, 0, TScrollStrip::kWidth, TScrollStrip::kHeight));
  // The backdrop is the background's rectangle at 24,121, where scrollingTextImage sits, so the
  // strip matches the picture around it.
  stripBitmap_->Canvas->CopyRect(Rect(0, 0, TScrollStrip::kWidth, TScrollStrip::kHeight),
                                 backgroundImage->Picture->Bitmap->Canvas, under);
  scrollingTextImage->Picture->Bitmap->Assign(stripBitmap_.get());
  // Emptied here; the lines arrive in FormShow through loadQuotation.
  quotationLines_.Clear();
  LatestMessageLabel->Caption = latestMessage();
}

void TstartForm::FormShow(TObject*) {
  const std::string exe = Application->ExeName;
  // Keeps the trailing slash. With no slash, rfind gives npos, npos + 1 wraps to 0 and the folder
  // is empty, which vexilButtonClick replaces with the current directory.
  programFolder = exe.substr(0, exe.rfind('/') + 1);
  versionLabel->Caption = std::string(kProgramTitle) + " - Version " + kProgramVersion;
  helpInfoLabel->Font->Color = clWhite;
  userLabel->Caption = "You can go to " + productAddress() + " for updates and extras.";
  userLabel->Font->Color = clWhite;
  vexilButton->ShowHint = false;
  helpButton->ShowHint = false;
  // A screen larger than 800 by 600 gets a centred window with the octagon region; a screen of
  // that size or smaller gets the window maximized.
  if (Screen->Width > 800 || Screen->Height > 600) {
    centreFormOnScreen(this);
    setOctagonWindowRegion(this);
  } else {
    WindowState = wsMaximized;
  }
  loadQuotation();
  // Set after the caption so the auto-sized width is final; the label's right edge then sits 40
  // pixels in from the form's.
  versionLabel->Left = Width - versionLabel->Width - 40;
  spots_.buttonStates.setAllValues(0);
  composeScreen();
  drumRoll();
}

void TstartForm::loadQuotation() {
  const TQuotationLoad load = ::loadQuotation();
  // The quotation still shows when the index could not be saved.
  if (!load.indexWritten) Application->MessageBox("Cannot write file.", "", MB_OK);
  quotationLines_.Clear();
  for (const std::string& line : load.quotation.lines) quotationLines_.Add(line);
  scrollingTextTimer->Enabled = true;
  // Each showing starts the rise again from an empty strip.
  strip.restart();

  TCanvas* measure = textBitmap_->Canvas;
  measure->Font->Name = "MS Sans Serif";
  measure->Font->Size = 8;
  int textHeight = 0;
  // The height of all lines together. For example, three 13-pixel lines give 39, so each bitmap is
  // 36 + 39 = 75 rows: the text at the top and a strip's height of black below, which lets the
  // last line scroll out.
  for (int j = 0; j < quotationLines_.Count(); ++j) textHeight += measure->TextHeight(quotationLines_[j]);
  // The same text is drawn twice: white for the body and grey for the bottom band where the newest
  // rows appear.
  for (auto [bitmap, colour] : {std::pair{textBitmap_.get(), clWhite}, std::pair{fadeTextBitmap_.get(), kFadeColour}}) {
    bitmap->SetSize(TScrollStrip::kWidth, TScrollStrip::kHeight + textHeight);
    TCanvas* c = bitmap->Canvas;
    c->Brush->Style = bsSolid;
    c->Brush->Color = clBlack;
    c->FillRect(Rect(0, 0, bitmap->Width, bitmap->Height));
    c->Font->Name = "MS Sans Serif";
    c->Font->Size = 8;
    c->Font->Color = colour;
    c->Brush->Style = bsClear;
    for (int j = 0; j < quotationLines_.Count(); ++j) {
      const std::string& line = quotationLines_[j];
      c->TextOut((bitmap->Width - c->TextWidth(line)) / 2, j * c->TextHeight(line), line);
    }
  }
}

void TstartForm::scrollingTextTimerTimer(TObject*) {
  const bool more = strip.tick(textBitmap_->Height);
  TCanvas* c = stripBitmap_->Canvas;
  // Restores the clean backdrop before every frame, so text from the previous frame does not stay
  // behind.
  c->CopyRect(Rect(0, 0, TScrollStrip::kWidth, TScrollStrip::kHeight), backgroundImage->Picture->Bitmap->Canvas,
              Rect(24, 121, 24 + TScrollStrip::kWidth, 121 + TScrollStrip::kHeight));
  c->Brush->Style = bsClear;
  auto copy = [&](const TBitmap* source, TRect from, TRect to) {
    // Rows outside the text are empty; a reversed rectangle copies nothing.
    if (from.Bottom <= from.Top) return;
    // Clipping keeps source and destination the same height. With riseOffset 3 the fade source
    // spans rows -5 to 3, so it is cut to 0 to 3 and the destination top moves down by 5.
    if (from.Top < 0) {
      to.Top -= from.Top;
      from.Top = 0;
    }
    if (from.Bottom > source->Height) {
      to.Bottom -= from.Bottom - source->Height;
      from.Bottom = source->Height;
    }
    if (from.Bottom > from.Top) c->BrushCopy(to, source, from, clBlack);
  };
  copy(textBitmap_.get(), strip.textSource(), strip.textDest());
  copy(fadeTextBitmap_.get(), strip.fadeSource(), strip.fadeDest());
  scrollingTextImage->Picture->Bitmap->Assign(stripBitmap_.get());
  // The last frame is still drawn before the timer stops.
  if (!more) scrollingTextTimer->Enabled = false;
  composeScreen();
  Repaint();
}

void TstartForm::composeScreen() {
  TCanvas* c = backBuffer_->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = Color;
  c->FillRect(Rect(0, 0, backBuffer_->Width, backBuffer_->Height));
  // The pictures first, then the labels over them, then the buttons.
  composeHotSpots(c, {.images = &spots_.images, .labels = &spots_.labels});
  THotSpotFace buttons = spots_.face();
  buttons.images = buttons.labels = nullptr;
  composeHotSpots(c, buttons);
  drawOctagonBorder(this, c);
}

void TstartForm::FormPaint(TObject*) { Canvas->Draw(0, 0, backBuffer_.get()); }

void TstartForm::FormKeyPress(TObject* sender, char& key) {
  // Space acts like a click on New Game.
  if (key == ' ') newGameButtonClick(sender);
}

void TstartForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  formKit.startFormDrag(x, y, MainGraphics::topBand, this);
}

void TstartForm::FormMouseMove(TObject*, TShiftState, int x, int y) {
  formKit.moveFormDrag(x, y, this);
  // The back buffer is rebuilt and repainted only when hoverHotSpotLists returns true.
  if (hoverHotSpotLists(&spots_.buttons, &spots_.images, &spots_.buttonStates, x, y, nullptr, nullptr, nullptr, nullptr,
                        false)) {
    composeScreen();
    Repaint();
  }
}

void TstartForm::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  formKit.endFormDrag(x, y, this);
  // Clicks are found by pointer position in the hot-spot lists, since the buttons themselves are
  // hidden.
  clickHotSpotLists(&spots_.buttons, &spots_.images, x, y, formKit.soundOn, nullptr, nullptr, button);
}

void TstartForm::drumRoll() const { playSound(kDrumRoll, 9, formKit.soundOn); }

void TstartForm::newGameButtonClick(TObject*) {
  // Without a scenarioScreen callback New Game does nothing; the callback makes the scenario
  // screen on first use.
  TselectScenarioForm* scenarios = scenarioScreen ? scenarioScreen() : nullptr;
  // Any scenario-screen result but 2 ends the start screen with kNewGame; runOnce then checks that
  // scenario data exists.
  if (scenarios && scenarios->ShowModal() != 2) ModalResult = kNewGame;
}

void TstartForm::loadGameButtonClick(TObject*) {
  drumRoll();
  // The start screen closes only when the callback returns true; otherwise it stays open.
  if (loadGame && loadGame()) ModalResult = kLoaded;
}

void TstartForm::highscoresButtonClick(TObject*) {
  if (showHighscores) showHighscores(this);
  drumRoll();
}

void TstartForm::exitButtonClick(TObject*) { ModalResult = kExit; }

void TstartForm::aboutButtonClick(TObject*) {
  if (showAbout) showAbout(this);
  drumRoll();
}

void TstartForm::vexilButtonClick(TObject*) {
  TProcess& editor = editorProcess();
  if (editor.Running()) {
    showMessageBox("The Candidate Editor is already open.", this);
  } else {
    // The editor is started from the program folder, with that folder as its working directory; a
    // click while it runs only shows a message.
    const std::string folder = programFolder.empty() ? GetCurrentDir() + "/" : programFolder;
    if (!editor.Start(folder + "vexil", {}, folder))
      showMessageBox("The Candidate Editor could not be started (" + folder + "vexil).", this);
  }
  drumRoll();
}

void TstartForm::helpButtonClick(TObject*) {
  showMessageBox(std::string("You will now go to the latest online help through your default web-browser.") +
                     " You can also view the local help file by pressing F1 while in " + kProgramTitle + ".",
                 this);
  openUrlInBrowser(helpAddress());
}

void TstartForm::UpdateButtonClick(TObject*) {
  showMessageBox(std::string("You will now go to the latest Updates page through your default web-browser.") +
                     " It will display the latest program version, and allow you to download the latest install "
                     "file to update your program." +
                     " Your current version is " + kProgramTitle + " " + kProgramVersion + ".",
                 this);
  openUrlInBrowser(updateAddress());
  showMessageBox(std::string("Once you have installed a new version of ") + kProgramTitle +
                     ", you need to restart the program for the changes to take effect.",
                 this);
  drumRoll();
}

// Ends the screen with 777, on which runOnce hands over to the host's network flow.
void TstartForm::NetworkingButtonClick(TObject*) { ModalResult = kNetwork; }
