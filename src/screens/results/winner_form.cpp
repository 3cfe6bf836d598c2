/*
 * Builds and runs the end-of-game result screen for a human candidate. The constructor creates
 * every label and image hidden and registers it in spots_, and composeScreen paints those spots
 * into the back buffer over the frame, border and title. setup has to run before the form is
 * shown: it records won and gradeIndex and writes the outcome sentences. FormShow then loads the
 * scenario's winner picture, places it, and draws the ring behind the achieved grade on the
 * panel's bitmap.
 */
#include "screens/results/winner_form.h"

#include <exception>

#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "screens/kit/form_kit.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/text_pages.h"
#include "shared/winner_titles.h"

namespace {
constexpr TColor kFormColour = clBlack;
constexpr int kPanelLeft = 226;
constexpr int kPanelTop = 168;
constexpr int kPanelWidth = 200;
constexpr int kPanelHeight = 260;
constexpr int kGradeStep = 21;
}  // namespace

TwinnerForm::TwinnerForm(TComponent* owner, TGameXml* game, const std::string& scenarioGraphicsFolder)
    : TForm(owner), game_(game), graphicsFolder_(scenarioGraphicsFolder) {
  ClientWidth = 652;
  ClientHeight = 511;
  Color = kFormColour;
  Cursor = 1;
  HelpContext = 2800;
  // Each label is added to spots_ as soon as it is made; the negative Font->Height gives the
  // character height in pixels rather than the cell height.
  auto label = [this](int left, int top, int height, TColor colour) {
    TLabel* l = make<TLabel>();
    l->Left = left;
    l->Top = top;
    l->Font->Name = "Arial";
    l->Font->Height = -height;
    l->Font->Color = colour;
    l->Transparent = true;
    l->Visible = false;
    spots_.labels.push_back(l);
    return l;
  };
  firstLineLabel = label(0, 92, 14, clWhite);
  secondLineLabel = label(0, 114, 14, clWhite);
  historiansLabel = label(0, 142, 12, RGB(128, 255, 255));
  historiansLabel->Caption =
      "Future historians, when looking back upon your performance in this election, judged it to be ...";
  // Centred only once its caption is set, because its Width follows that text.
  historiansLabel->Left = ClientWidth / 2 - historiansLabel->Width / 2;

  gradePanel = make<TImage>();
  gradePanel->SetBounds(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
  gradePanel->Visible = false;
  // The panel's bitmap is given the panel's size so that FormShow can fill it and draw the ring in
  // panel coordinates.
  gradePanel->Picture->Bitmap->SetSize(kPanelWidth, kPanelHeight);
  winnerImage = make<TImage>();
  winnerImage->SetBounds(40, kPanelTop, 100, 100);
  winnerImage->Visible = false;
  spots_.images = {gradePanel, winnerImage};
  // The grades sit on the panel; their positions are the panel's plus theirs.
  for (int i = 0; i < kGrades; ++i) {
    // Grade i sits 21 pixels below grade i-1, so grade 0 is at 172 and grade 11 at 403, inside the
    // panel's span from 168 to 428; each grade is centred on the panel's middle at 326.
    TLabel* l = label(0, kPanelTop + 4 + kGradeStep * i, 16, clNavy);
    l->Caption = winnerTitleWord(i, language);
    l->Left = kPanelLeft + kPanelWidth / 2 - l->Width / 2;
    // Every grade starts with the flag set; FormShow clears it on the grades that are listed.
    l->ShowHint = true;
    gradeLabels[i] = l;
  }
  doneImage = make<TImage>();
  doneImage->SetBounds(0, 0, 17, 15);
  doneImage->Cursor = 2;
  doneImage->Visible = false;
  MainGraphics::placeDoneImage(doneImage, this);
  try {
    doneImage->Picture->LoadFromFile(buttonPicturePath("main/", "close-button", false));
  } catch (const std::exception&) {
    // If the picture cannot be loaded, the close spot keeps a blank bitmap of its own 17 by 15
    // size.
    doneImage->Picture->Bitmap->SetSize(17, 15);
  }
  doneImage->OnClick = [this](TObject* s) { Image2Click(s); };
  spots_.images.push_back(doneImage);
  spots_.buttons = {doneImage};

  TFormMouse mouse;
  // The close picture answers without the click sound.
  mouse.click = [this](TMouseButton, int x, int y) {
    // The click goes to the OnClick of the button hot spot under the pointer, and doneImage is the
    // only button registered.
    if (TControl* button = clickableHotSpotAt(&spots_.buttons, x, y)) button->OnClick(button);
  };
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, std::move(mouse));
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
}

TwinnerForm::~TwinnerForm() = default;

void TwinnerForm::setup(int score, bool female, const std::string& name, bool wonGame, bool coalitionPartner,
                        bool officialOpposition) {
  won = wonGame;
  // FormShow indexes gradeLabels with this value, so it must lie between 0 and kGrades-1.
  gradeIndex = winnerTitleIndex(score);
  title = won ? "Victory!" : "";
  const std::string honorific = female ? "Ms." : "Mr.";
  const TPoliticalUnit* nation = game_->getNation();
  // A missing nation or a nation without a description leaves an empty name in the sentence.
  const std::string country = nation && nation->description ? nation->description->name : "";
  std::string rest;
  if (won) {
    rest = ", you are the next " + game_->position + " of " + country + ".";
    secondLineLabel->Caption = "Rule well, " + honorific + " " + game_->position + ".";
  } else {
    if (coalitionPartner)
      rest = ", we have formed part of the next government.";
    else if (officialOpposition)
      rest = ", you are the next leader of the Official Opposition.";
    else
      rest = ", your party will not be a part of the next government.";
    secondLineLabel->Caption = "";
  }
  // A long name is cut short so that the line stays inside the window's
  // frame bands.
  TCanvas* line = firstLineLabel->Canvas;
  // The name gets the width between the frame bands, less 8 pixels and less the width of the rest
  // of the sentence in the label's font; fitTextOnCanvas shortens it to that room and ends it with
  // "..".
  const int room = ClientWidth - MainGraphics::leftBand - MainGraphics::rightBand - 8 - line->TextWidth(rest);
  firstLineLabel->Caption = fitTextOnCanvas(line, name, "..", room) + rest;
  // Both lines are re-centred after their captions change, since each width follows its text.
  for (TLabel* l : {firstLineLabel, secondLineLabel}) l->Left = ClientWidth / 2 - l->Width / 2;
}

void TwinnerForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  try {
    winnerImage->Picture->LoadFromFile(graphicsFolder_ + "winner.bmp");
    winnerImage->Width = winnerImage->Picture->Width();
    winnerImage->Height = winnerImage->Picture->Height();
  } catch (const std::exception&) {
    // A scenario without the picture shows none.
    winnerImage->Picture->Bitmap->SetSize(0, 0);
  }
  const int a = historiansLabel->Top + historiansLabel->Height;
  // The picture is centred vertically between the historians' line and 30 pixels above the bottom.
  // With a at 160, a Height of 540 and a picture 100 high, Top is 160 + 175 - 50 = 285.
  winnerImage->Top = a + (Height - a - 30) / 2 - winnerImage->Height / 2;
  // The picture's slot is 100 wide from left 40; a wider picture moves left by half the excess to
  // keep the same centre, so one 140 wide gets Left 20.
  if (winnerImage->Width > 100) winnerImage->Left = winnerImage->Left - (winnerImage->Width - 100) / 2;

  TCanvas* panel = gradePanel->Picture->Bitmap->Canvas;
  panel->Brush->Style = bsSolid;
  panel->Brush->Color = kFormColour;
  // The panel is cleared to the form colour so that a ring from an earlier showing does not
  // remain.
  panel->FillRect(TRect{0, 0, kPanelWidth, kPanelHeight});
  for (int i = 0; i < kGrades; ++i) gradeLabels[i]->ShowHint = true;
  // From the last grade down to gradeIndex the flag is cleared. The achieved grade turns aqua so
  // it stands out on the navy ring, and the others stay navy.
  for (int i = kGrades - 1; i >= gradeIndex; --i) {
    TLabel* l = gradeLabels[i];
    l->ShowHint = false;
    l->Font->Color = i == gradeIndex ? clAqua : clNavy;
  }
  const TLabel* achieved = gradeLabels[gradeIndex];
  // Label positions are in form coordinates, so the panel's origin is subtracted before drawing
  // into its bitmap.
  const int left = achieved->Left - kPanelLeft, top = achieved->Top - kPanelTop;
  panel->Brush->Color = clNavy;
  panel->Pen->Color = clNavy;
  // The ring reaches 44 pixels past each side of the text and 2 above and below it, with corners
  // 40 wide and as tall as the ring itself.
  panel->RoundRect(left - 44, top - 2, left + achieved->Width + 44, top + achieved->Height + 2, 40,
                   achieved->Height + 4);
  centreFormOnScreen(this);
  if (won) playSound("sounds/cheer.wav", 1, soundOn);
  composeScreen();
}

void TwinnerForm::composeScreen() {
  TCanvas* canvas = backBuffer_->Canvas;
  clearFace(backBuffer_.get(), kFormColour);
  formKit.skin().paintFrame(canvas, true, false, this);
  drawOctagonBorder(this, canvas);
  // The title is empty unless setup recorded a win.
  drawScreenTitle(canvas, title, ClientWidth);
  spots_.compose(canvas);
}

void TwinnerForm::Image2Click(TObject*) {
  playSound("sounds/form_close.wav", 1, soundOn);
  ModalResult = mrOk;
}
