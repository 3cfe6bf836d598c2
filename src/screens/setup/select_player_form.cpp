/*
 * Presents one party's candidate at a time for the person to choose, painted into a back buffer
 * that FormPaint copies to the window. The constructor builds every button, icon, label and the
 * typewriter timer hidden, and the candidate logic lives in `selection`. FormShow starts that
 * selection and then either posts a close or fills the screen. Each button hands its action to
 * `selection`, and then refreshDetails reads the new details and composeScreen redraws everything.
 * The form closes through ModalResult once the selection's state becomes ok or cancelled.
 */
#include "screens/setup/select_player_form.h"

#include <algorithm>
#include <iterator>

#include "data/candidates/colour_words.h"
#include "platform/forms/button.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/load_form.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/text_pages.h"
#include "shared/xml/xml_node.h"

// Set by the constructor and cleared by the destructor only while it still points at that form.
TselectPlayerForm* selectPlayerForm = nullptr;

namespace {

constexpr TColor kFaceColour = 4194304;
constexpr TColor kTextColour = 16750125;
// The goal's lines, the smallest size it may take, and where the
// description below it ends.
constexpr int kGoalLineHeight = 15, kSmallestGoalSize = 6, kDescriptionBottom = 442;
// Posted by FormShow when the selection is already settled; the OnMessage handler turns it into
// closeWhenDone once the show has finished.
constexpr unsigned kCloseMessage = WM_USER + 2;
const std::vector<std::string> kButtonPictures = {"change-veep", "back", "cancel", "ok", "change-player", "view-veep"};
// A 75 by 87 box: composeScreen draws either the portrait or the VEEP box here.
constexpr TRect kPortrait{40, 60, 115, 147};
constexpr TPoint kLogo{510, 52};

// The screen's own icons: a plain tile with the attribute's letters.
std::unique_ptr<TImageList> drawIcons() {
  // The icons are drawn in the order of `letters`, so each icon's index in `icons` is its cell in
  // this list.
  auto list = std::make_unique<TImageList>(32, 32);
  const char* const letters[] = {"Ld", "In", "Ex", "IF", "Ch", "St", "Db", "$", "Es", "\xE2\x82\xAC", "St"};
  for (const char* text : letters) {
    TBitmap icon(32, 32);
    TCanvas* c = icon.Canvas;
    c->Brush->Color = RGB(0, 64, 176);
    c->Pen->Color = RGB(45, 150, 255);
    c->Rectangle(0, 0, 32, 32);
    c->Font->Name = "Arial";
    c->Font->Height = -13;
    c->Font->Color = clWhite;
    c->Brush->Style = bsClear;
    c->TextOut((32 - c->TextWidth(text)) / 2, (32 - c->TextHeight(text)) / 2, text);
    list->Add(&icon, nullptr);
  }
  return list;
}

// Any std::exception from LoadFromFile gives null; every caller tests for null before drawing, so
// a missing picture is simply left out.
std::unique_ptr<TBitmap> loadOrNull(const std::string& path) {
  auto bitmap = std::make_unique<TBitmap>();
  try {
    bitmap->LoadFromFile(path);
  } catch (const std::exception&) {
    return nullptr;
  }
  return bitmap;
}

}  // namespace

TselectPlayerForm::TselectPlayerForm(TComponent* owner) : TForm(owner), iconCells_(drawIcons()) {
  // The cells match the 137 by 23 buttons made below.
  spots_.makeCells(137, 23);
  selectPlayerForm = this;
  ClientWidth = 640;
  ClientHeight = 578;
  Color = kFaceColour;
  Cursor = 1;
  HelpContext = 300;

  // Every button starts hidden and only forwards its click to the member handler; `spots_` paints
  // and hit-tests them.
  auto button = [this](int l, int t, const char* hint, std::function<void(TObject*)> click) {
    TButton* b = make<TButton>();
    b->SetBounds(l, t, 137, 23);
    b->Cursor = 2;
    b->Visible = false;
    b->Hint = hint;
    b->OnClick = std::move(click);
    return b;
  };
  changeVeepButton = button(185, 470, "Change who your Veep (Vice-Presidential candidate) is.",
                            [this](TObject* s) { changeVeepButtonClick(s); });
  backButton = button(40, 505, "", [this](TObject* s) { backButtonClick(s); });
  cancelButton = button(185, 505, "", [this](TObject* s) { cancelButtonClick(s); });
  okButton = button(463, 505, "", [this](TObject* s) { okButtonClick(s); });
  loadPlayerButton =
      button(40, 470, "Change the player for this party.", [this](TObject* s) { loadPlayerButtonClick(s); });
  ViceLeaderDataButton = button(330, 470, "View currently selected Veep (Vice-Presidential candidate).",
                                [this](TObject* s) { ViceLeaderDataButtonClick(s); });
  const char* const iconHints[] = {
      "Leadership affects how many Command Points you have, and how people perceive your leadership.",
      "Integrity affects how people perceive your integrity.",
      "Experience affects how people perceive your experience.",
      "Issue Familiarity affects Interviews, Debates, and how people perceive your issue familiarity.",
      "Charisma affects Debates, Ads, and Fundraising.",
      "Stamina affects how many Energy Points your candidate gets per turn.",
      "Debating affects Debates.",
      "",
      "Determines how effective your activities in general are during the campaign.",
      "",
      ""};
  // Seven attribute icons go down the left in 34-pixel steps from 170, with their labels at x 78,
  // 10 pixels lower. Icons 7 and 9 share one place, and refreshDetails lets only one of them be
  // drawn. Icon 10 has the same letters and place as icon 5.
  const TPoint iconPlaces[] = {{40, 170}, {40, 204},  {40, 238},  {40, 272},  {40, 306}, {40, 340},
                               {40, 374}, {330, 170}, {330, 204}, {330, 170}, {40, 340}};
  for (int i = 0; i < 11; ++i) {
    icons[i] = make<TButton>();
    icons[i]->SetBounds(iconPlaces[i].x, iconPlaces[i].y, 32, 32);
    icons[i]->Cursor = 1;
    icons[i]->Visible = false;
    icons[i]->Hint = iconHints[i];
    iconHotSpots_.push_back(icons[i]);
  }
  // Here ShowHint true means composeScreen skips the icon, so these two start undrawn.
  icons[9]->ShowHint = true;   // euro funds
  icons[10]->ShowHint = true;  // German stamina

  // The `height` argument is the font height; every label's box is 15 pixels high. Labels go into
  // `spots_.labels`, but the description label does not, because typewriterText paints it.
  auto label = [this](int l, int t, int w, int height, TColor colour) {
    TLabel* x = make<TLabel>();
    x->SetBounds(l, t, w, 15);
    x->Font->Name = "Arial";
    x->Font->Height = height;
    x->Font->Color = colour;
    x->Transparent = true;
    x->Visible = false;
    spots_.labels.push_back(x);
    return x;
  };
  partyNameLabel = label(130, 52, 0, -16, clWhite);
  nameLabel = label(130, 76, 0, -14, clWhite);
  ageLabel = label(130, 100, 0, -12, kTextColour);
  homeRegionLabel = label(130, 118, 0, -12, kTextColour);
  controlLabel = label(130, 136, 0, -12, clYellow);
  for (int i = 0; i < 7; ++i) attributeLabels[i] = label(78, 180 + 34 * i, 0, -12, kTextColour);
  fundsLabel = label(368, 180, 0, -12, kTextColour);
  establishedLabel = label(368, 214, 0, -12, kTextColour);
  goalLabel = label(330, 250, 0, -12, kTextColour);
  for (int i = 0; i < 4; ++i) goalMoreLabels[i] = label(330, 250 + (i + 1) * kGoalLineHeight, 0, -12, kTextColour);
  runningMateLabel = label(330, 450, 0, -12, clWhite);
  helpLabel = label(24, 555, 0, -12, clYellow);
  descriptionLabel = make<TLabel>();
  descriptionLabel->SetBounds(330, 272, 270, 170);
  descriptionLabel->Font->Name = "Arial";
  descriptionLabel->Font->Height = -12;
  descriptionLabel->Font->Color = clWhite;
  descriptionLabel->AutoSize = false;
  descriptionLabel->WordWrap = true;
  descriptionLabel->Visible = false;
  topFrameShape = make<TShape>();
  topFrameShape->SetBounds(24, 44, 480, 112);
  topFrameShape->Visible = false;

  typewriterTimer = make<TTimer>();
  typewriterTimer->Enabled = false;
  typewriterTimer->Interval = 50;
  // Each tick shows one more character of the description on the window itself. composeScreen
  // repeats the same count into the back buffer, so a repaint keeps what has been typed so far.
  typewriterTimer->OnTimer = [this](TObject*) {
    ++typedCharacters;
    typewriterText(Canvas, descriptionLabel, typedCharacters, typewriterTimer);
  };

  spots_.buttons = {changeVeepButton, backButton, cancelButton, okButton, loadPlayerButton, ViceLeaderDataButton};
  spots_.loadCells(kButtonPictures, "select-player/");
  // Everything is composed here first, so FormPaint is a single copy.
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);

  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
  // Closing as the screen shows waits for its loop (a result set while
  // showing would be cleared).
  OnMessage = [this](TObject*, unsigned msg, intptr_t, intptr_t) {
    if (msg == kCloseMessage) closeWhenDone();
  };
}

// The timer is stopped first so that no tick can draw on a form being destroyed.
TselectPlayerForm::~TselectPlayerForm() {
  typewriterTimer->Enabled = false;
  if (selectPlayerForm == this) selectPlayerForm = nullptr;
}

void TselectPlayerForm::FormShow(TObject*) {
  // Read again at each showing, since the folder can differ between showings.
  background_ = loadOrNull(scenarioGraphicsFolder + "select-player.bmp");
  selection.start();
  // In view mode these controls get ShowHint, the flag that keeps icons out of composeScreen.
  const bool view = selection.viewMode;
  for (TControl* c : std::initializer_list<TControl*>{changeVeepButton, loadPlayerButton, cancelButton, backButton,
                                                      ViceLeaderDataButton, runningMateLabel})
    c->ShowHint = view;
  // start() may settle the selection at once. The close is posted, not done here, so the result is
  // not lost while the show is still running.
  if (selection.state != TCandidateSelection::TState::open) {
    PostMessage(kCloseMessage);
    return;
  }
  setOctagonWindowRegion(this);
  centreFormOnScreen(this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  // Hover states and the typed count start from zero at each showing, before the first compose.
  spots_.buttonStates.setAllValues(0);
  iconStates_.setAllValues(0);
  typedCharacters = 0;
  refreshDetails();
  typewriterTimer->Enabled = true;
}

// Other states leave ModalResult alone, so the form stays open.
void TselectPlayerForm::closeWhenDone() {
  if (selection.state == TCandidateSelection::TState::ok) ModalResult = mrOk;
  if (selection.state == TCandidateSelection::TState::cancelled) ModalResult = mrCancel;
}

void TselectPlayerForm::restartTypewriter() {
  typedCharacters = 0;
  typewriterTimer->Enabled = true;
}

void TselectPlayerForm::refreshDetails() {
  // Every caption below comes from this one copy of the selection's details.
  shown_ = selection.details();
  const bool mate = selection.runningMateView && selection.runningMateElement;
  // The name may run up to 5 pixels short of the frame's right edge: 24 + 480 - 5 - 130 = 369
  // pixels.
  partyNameLabel->Caption =
      fitTextToWidth(shown_.partyName, "..", topFrameShape->Left + topFrameShape->Width - 5 - partyNameLabel->Left,
                     partyNameLabel->Font->Name, partyNameLabel->Font->Size);
  nameLabel->Caption = shown_.name;
  // The name line ends inside the top frame, before the portrait.
  fitCaption(nameLabel, topFrameShape->Left + topFrameShape->Width - 5 - nameLabel->Left);
  descriptionLabel->Caption = shown_.description;
  ageLabel->Caption = shown_.age;
  // Ends 5 pixels before x 330, where the right-hand column starts: 195 pixels.
  homeRegionLabel->Caption = fitTextToWidth(shown_.homeRegion, "..", 330 - homeRegionLabel->Left - 5,
                                            homeRegionLabel->Font->Name, homeRegionLabel->Font->Size);
  for (int i = 0; i < 7; ++i)
    attributeLabels[i]->Caption = i < static_cast<int>(shown_.attributes.size()) ? shown_.attributes[i] : "";
  fundsLabel->Caption = shown_.funds;
  // Every goal a scenario may set makes a text of five lines: the
  // description starts below the goal's last line.
  TLabel* const goalLines[] = {goalLabel, goalMoreLabels[0], goalMoreLabels[1], goalMoreLabels[2],
                               goalMoreLabels[3]};
  // wrapCaption may shrink goalLabel's font for a long goal, so the size is set back first.
  // Otherwise one long goal would leave every later goal small.
  for (TLabel* line : goalLines) line->Font->Height = -12;
  const std::vector<std::string> goal =
      shown_.goal.empty() ? std::vector<std::string>{}
                          : wrapCaption(goalLabel, shown_.goal, descriptionLabel->Width,
                                        static_cast<int>(std::size(goalLines)), kSmallestGoalSize);
  for (size_t i = 0; i < std::size(goalLines); ++i) {
    goalLines[i]->Font->Size = goalLabel->Font->Size;
    goalLines[i]->Caption = i < goal.size() ? goal[i] : std::string();
  }
  // An empty goal still keeps one line. With one line the description starts at 250 + 15 + 7 = 272
  // and is 170 high; with five lines it starts at 332 and is 110 high.
  const int goalLineCount = std::max(1, static_cast<int>(goal.size()));
  descriptionLabel->Top = goalLabel->Top + goalLineCount * kGoalLineHeight + 7;
  descriptionLabel->Height = kDescriptionBottom - descriptionLabel->Top;
  controlLabel->Caption = shown_.control;
  // The running mate's view leaves the party's line as the candidate's set it.
  if (!mate) establishedLabel->Caption = shown_.established;
  // Icons 7 and 9 share one place. When funds are shown, exactly one is drawn, chosen by `euro`;
  // when funds are not shown, neither is.
  icons[7]->ShowHint = !shown_.fundsShown || shown_.euro;
  icons[9]->ShowHint = !shown_.fundsShown || !shown_.euro;
  const bool noMate = selection.runningMate < 0;
  ViceLeaderDataButton->ShowHint = selection.viewMode || noMate;
  runningMateLabel->Caption = noMate ? "" : shown_.runningMateName;
  // The running mate's name stands over his button, no wider.
  fitCaption(runningMateLabel, ViceLeaderDataButton->Width);
  runningMateLabel->ShowHint = selection.viewMode || mate;
  // Right-aligned to the button: with the button at 330 and 137 wide, the label's left edge is 467
  // minus its width.
  runningMateLabel->Left = ViceLeaderDataButton->Left + ViceLeaderDataButton->Width - runningMateLabel->Width;
  if (!selection.viewMode) backButton->ShowHint = !selection.backShown();
  // Loaded again on every refresh because the candidate, and so the pictures, may have changed; an
  // unnamed portrait leaves the box to the background.
  portrait_ = shown_.portraitFile.empty() ? nullptr : loadOrNull(shown_.portraitFile);
  logo_ = loadOrNull(shown_.logoFile);
  composeScreen();
}

// Each step paints over the earlier ones: face colour, frame, border, title, background, portrait
// or VEEP box, logo, icons, buttons and labels, then the typed part of the description.
void TselectPlayerForm::composeScreen() {
  TBitmap* b = backBuffer_.get();
  TCanvas* c = b->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = Color;
  c->FillRect(Rect(0, 0, b->Width, b->Height));
  formKit.skin().paintFrame(c, true, false, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "Select Candidate for this Party", ClientWidth);
  if (background_) c->Draw(MainGraphics::leftBand, MainGraphics::topBand, background_.get());
  if (selection.runningMateView && selection.runningMateElement) {
    // The VEEP box in the party's colour.
    const TXmlNode* colour = selection.party() ? selection.party()->getChildByName("color") : nullptr;
    const TColor partyColour = colourFromWord(colour ? colour->getText() : "", 1);
    // With the 87-pixel box, each coloured band is 87 / 4 = 21 pixels: 60 to 81 at the top and 126
    // to 147 at the bottom. The word VEEP is centred between them.
    const int h = kPortrait.Bottom - kPortrait.Top;
    c->Brush->Style = bsSolid;
    c->Brush->Color = clWhite;
    c->FillRect(kPortrait);
    c->Brush->Color = partyColour;
    c->FillRect(Rect(kPortrait.Left, kPortrait.Top, kPortrait.Right, kPortrait.Top + h / 4));
    c->FillRect(Rect(kPortrait.Left, kPortrait.Bottom - h / 4, kPortrait.Right, kPortrait.Bottom));
    c->Font->Name = "Arial";
    c->Font->Size = 14;
    c->Font->Color = partyColour;
    c->Brush->Style = bsClear;
    c->TextOut(kPortrait.Left + (kPortrait.Right - kPortrait.Left - c->TextWidth("VEEP")) / 2,
               kPortrait.Top + (h - c->TextHeight("VEEP")) / 2, "VEEP");
  } else if (portrait_) {
    c->Draw(kPortrait.Left, kPortrait.Top, portrait_.get());
  }
  if (logo_) c->Draw(kLogo.x, kLogo.y, logo_.get());
  // An icon whose ShowHint is set is left undrawn.
  for (int i = 0; i < 11; ++i)
    if (!icons[i]->ShowHint) iconCells_->Draw(c, icons[i]->Left, icons[i]->Top, i);
  spots_.compose(c);
  typewriterText(c, descriptionLabel, typedCharacters, nullptr);
}

void TselectPlayerForm::FormPaint(TObject*) { Canvas->Draw(0, 0, backBuffer_.get()); }

void TselectPlayerForm::FormKeyPress(TObject* sender, char& key) {
  if (key == ' ') okButtonClick(sender);
}

void TselectPlayerForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  formKit.startFormDrag(x, y, MainGraphics::topBand, this);
}

void TselectPlayerForm::FormMouseMove(TObject*, TShiftState, int x, int y) {
  formKit.moveFormDrag(x, y, this);
  // The screen is composed and repainted only when hovering changed a state, not on every move.
  if (hoverHotSpotLists(&spots_.buttons, nullptr, &spots_.buttonStates, x, y, helpLabel, &iconHotSpots_, nullptr,
                        &iconStates_, formKit.hoverHelpOn)) {
    composeScreen();
    Repaint();
  }
}

void TselectPlayerForm::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  formKit.endFormDrag(x, y, this);
  clickHotSpotLists(&spots_.buttons, nullptr, x, y, formKit.soundOn, nullptr, nullptr, button);
}

void TselectPlayerForm::okButtonClick(TObject*) {
  // Stopped so the typewriter cannot draw over a message box or a screen that is changing.
  typewriterTimer->Enabled = false;
  std::string refusal;
  if (!selection.confirm(refusal)) {
    showMessageBox(refusal, this);
    // After a refusal the description resumes from where it stopped, not from the start.
    typewriterTimer->Enabled = true;
    return;
  }
  // A settled selection closes the form; one still open has moved to another party, whose
  // description is typed afresh.
  if (selection.state != TCandidateSelection::TState::open) {
    closeWhenDone();
    return;
  }
  restartTypewriter();
  refreshDetails();
  Repaint();
}

void TselectPlayerForm::backButtonClick(TObject*) {
  typewriterTimer->Enabled = false;
  selection.back();
  if (selection.state != TCandidateSelection::TState::open) {
    closeWhenDone();
    return;
  }
  restartTypewriter();
  refreshDetails();
  Repaint();
}

void TselectPlayerForm::cancelButtonClick(TObject*) {
  selection.cancel();
  closeWhenDone();
}

void TselectPlayerForm::changeVeepButtonClick(TObject*) {
  // When there is no other running mate, the message names the candidate; the screen is refreshed
  // either way.
  if (!selection.nextRunningMate())
    showMessageBox("Only one Vice-Presidential candidate available for " + selection.candidateName() + "!", this);
  refreshDetails();
  Repaint();
}

void TselectPlayerForm::loadPlayerButtonClick(TObject*) {
  TStringList names;
  for (const std::string& name : selection.candidateNames()) names.Add(name);
  TloadForm dialog(this);
  dialog.setup("Select Player", "Select player for party:", &names);
  const int result = dialog.ShowModal();
  const int index = dialog.listBox->ItemIndex;
  std::string refusal;
  // The dialog returns 1 for OK. A choice of the candidate already shown does nothing, and
  // chooseCandidate is called only for a different one. The else branch repeats the same tests, so
  // it runs only when chooseCandidate accepted the choice.
  if (result == 1 && index >= 0 && index != selection.currentCandidate && !selection.chooseCandidate(index, refusal))
    showMessageBox(refusal, this);
  else if (result == 1 && index >= 0 && index != selection.currentCandidate) {
    restartTypewriter();
    refreshDetails();
    Repaint();
  }
}

void TselectPlayerForm::ViceLeaderDataButtonClick(TObject*) {
  // Switches between the candidate and the running mate. refreshDetails then shows the VEEP box
  // and keeps the party's established line as it was.
  selection.toggleRunningMateView();
  refreshDetails();
  Repaint();
}
