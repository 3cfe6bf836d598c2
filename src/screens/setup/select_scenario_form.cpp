/*
 * Builds the scenario selection screen and keeps it in step with the TScenarioSetup it fronts. All
 * the widgets stay hidden: each change to the set-up runs a step on setup, refreshes the control
 * flags with updatePanels and related helpers, then composeScreen paints everything into a back
 * buffer that FormPaint copies to the window. Mouse moves and releases reach the buttons through
 * hot-spot lists rather than the widgets themselves. A scenario that fails to open on show is
 * handled by posting a private message, so the form closes only once its modal loop is running.
 */
#include "screens/setup/select_scenario_form.h"

#include <algorithm>

#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/load_form.h"
#include "screens/setup/scenario_elements.h"
#include "screens/setup/select_player_form.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/text_pages.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

TselectScenarioForm* selectScenarioForm = nullptr;

namespace {

constexpr TColor kFaceColour = 4194304;  // (0, 0, 64)
constexpr TColor kPanelBlue = RGB(0, 0, 160);
// Posted by refuse() and caught in OnMessage, so the refusal is handled only after FormShow has
// returned.
constexpr unsigned kRefuseMessage = WM_USER + 1;

// Picture i belongs to button i.
const std::vector<std::string> kButtonPictures = {"change-scenario",
                                                  "ok",
                                                  "cancel",
                                                  "primaries",
                                                  "economy",
                                                  "spies",
                                                  "fog-of-war",
                                                  "dynamism",
                                                  "regionalism",
                                                  "computer",
                                                  "human",
                                                  "off",
                                                  "human",
                                                  "left-arrow",
                                                  "right-arrow",
                                                  "difficulty-easy",
                                                  "difficulty-medium",
                                                  "difficulty-hard",
                                                  "omniscient",
                                                  "left-arrow",
                                                  "right-arrow",
                                                  "poll",
                                                  "poll",
                                                  "poll",
                                                  "poll",
                                                  "up-arrow",
                                                  "down-arrow"};

// The fuchsia fill is set as the transparent colour, so drawing the bitmap leaves only the green
// stroke from (3,7) through (8,12) to (17,2) on the back buffer.
std::unique_ptr<TBitmap> drawCheckmark() {
  auto mark = std::make_unique<TBitmap>(20, 15);
  TCanvas* c = mark->Canvas;
  c->Brush->Color = clFuchsia;
  c->FillRect(Rect(0, 0, 20, 15));
  c->Pen->Color = RGB(128, 255, 128);
  c->Pen->Width = 3;
  c->MoveTo(3, 7);
  c->LineTo(8, 12);
  c->LineTo(17, 2);
  mark->Transparent = true;
  mark->TransparentColor = clFuchsia;
  return mark;
}

}  // namespace

// ClientWidth and ClientHeight must be set before the back buffer is made further down, because
// its size is taken from them.
TselectScenarioForm::TselectScenarioForm(TComponent* owner)
    : TForm(owner),
      playerTypePictures_(std::make_unique<TImageList>(137, 32)),
      panelPictures_(std::make_unique<TImageList>(101, 101)) {
  spots_.makeCells(137, 32);
  selectScenarioForm = this;
  ClientWidth = 568;
  ClientHeight = 600;
  Color = kFaceColour;
  Cursor = 1;
  HelpContext = 200;
  Font->Name = "MS Sans Serif";
  Font->Size = 8;

  // Images, labels, shapes and buttons are all created hidden. Their bounds and captions serve as
  // layout for the back-buffer drawing and the hot spots.
  auto image = [this](int l, int t, int w, int h) {
    TImage* i = make<TImage>();
    i->SetBounds(l, t, w, h);
    i->Visible = false;
    i->Cursor = 1;
    return i;
  };
  backgroundImage = image(21, 39, 530, 530);
  scenarioImage = image(45, 57, 66, 110);
  auto label = [this](int l, int t, int w, int h) {
    TLabel* x = make<TLabel>();
    x->SetBounds(l, t, w, h);
    x->Font->Name = "Arial";
    x->Font->Height = -12;
    x->Font->Color = clWhite;
    x->Transparent = true;
    x->Visible = false;
    return x;
  };
  scenarioNameLabel = label(118, 56, 260, 15);
  scenarioBlurbLabel = label(118, 72, 201, 89);
  scenarioBlurbLabel->AutoSize = false;
  scenarioBlurbLabel->WordWrap = true;
  for (int i = 0; i < 4; ++i) partyNameLabel[i] = label(52 + 120 * i, 384, 115, 15);
  SelectedPartyLabel = label(47, 232, 200, 15);
  computerDifficultyLevelLabel = label(402, 155, 110, 15);
  helpLabel = label(24, 575, 400, 15);
  TimedGameLabel = label(389, 318, 64, 15);
  TimedGameLabel->Caption = "Timed Game:";
  TimePerTurnLabel = label(455, 318, 40, 15);
  // The two share 66 pixels before the clock.
  TimedGameLabel->Font->Height = -10;
  TimePerTurnLabel->Font->Height = -10;
  // In a font wider than the one laid out for, the clock moves right to
  // keep a space after the colon.
  TimePerTurnLabel->Left =
      std::max(TimePerTurnLabel->Left(), TimedGameLabel->Left + TimedGameLabel->Width + TimedGameLabel->Canvas->TextWidth(" "));
  auto shape = [this](int l, int t, int w, int h) {
    TShape* s = make<TShape>();
    s->SetBounds(l, t, w, h);
    s->Visible = false;
    return s;
  };
  rightOuterShape = shape(380, 208, 156, 134);
  rightInnerShape = shape(382, 210, 152, 130);
  computerDifficultyOuterShape = shape(381, 151, 153, 58);
  computerDifficultyInnerShape = shape(383, 153, 149, 54);
  computerDifficultyOuterShape->Brush->Style = bsClear;
  computerDifficultyOuterShape->Pen->Color = kPanelBlue;
  computerDifficultyOuterShape->Pen->Width = 2;
  computerDifficultyInnerShape->ShowHint = true;

  auto button = [this](int l, int t, int w, int h, const char* hint, std::function<void(TObject*)> click) {
    TButton* b = make<TButton>();
    b->SetBounds(l, t, w, h);
    b->Cursor = 2;
    b->Visible = false;
    b->Hint = hint;
    b->OnClick = std::move(click);
    return b;
  };
  // Wraps an option step so that updatePanels runs before redraw. composeScreen then sees the new
  // captions and ShowHint flags; the other order would paint the previous state.
  auto redrawAfter = [this](auto step) {
    return [this, step](TObject*) {
      step();
      updatePanels();
      redraw();
    };
  };
  loadScenarioButton =
      button(397, 54, 137, 23, "Change the scenario selected.", [this](TObject* s) { loadScenarioButtonClick(s); });
  okButton = button(424, 86, 110, 23, "", [this](TObject* s) { okButtonClick(s); });
  cancelButton = button(424, 118, 110, 23, "", [this](TObject* s) { cancelButtonClick(s); });
  // The step runs before redrawAfter refreshes the screen, so any refusal box is shown while the
  // old screen is still painted. Panel pictures are reloaded because their cell size depends on
  // primaries mode.
  primariesButton = button(389, 216, 137, 23, "Select whether you play the Primaries as well as the General Election.",
                           redrawAfter([this] {
                             setup.togglePrimaries();
                             loadPanelPictures();
                             updatePageButtons();
                             if (!setup.refusal.empty()) showMessageBox(setup.refusal, this);
                           }));
  economyButton =
      button(389, 240, 137, 23, "Select whether the economy affects the candidate from the incumbent party.",
             redrawAfter([this] { setup.economyOn = 1 - setup.economyOn; }));
  spiesButton =
      button(389, 264, 137, 23, "Select whether you can create spies to infiltrate other candidates' headquarters.",
             redrawAfter([this] { setup.spiesOn = 1 - setup.spiesOn; }));
  fogOfWarButton = button(389, 288, 137, 23, "If Fog of War is turned on, public polls are not always accurate.",
                          redrawAfter([this] { setup.fogOfWarOn = 1 - setup.fogOfWarOn; }));
  dynamismButton = button(245, 328, 137, 23, "", redrawAfter([this] { setup.dynamismOn = 1 - setup.dynamismOn; }));
  regionalismButton =
      button(245, 352, 137, 23, "", redrawAfter([this] { setup.regionalismOn = 1 - setup.regionalismOn; }));
  // Each click captures its own panel index. These clicks skip redrawAfter because cyclePlayerType
  // does its own refreshing.
  for (int i = 0; i < 4; ++i)
    playerTypeButton[i] = button(47 + 120 * i, 510, 110, 32, "Click to change the player type for this party.",
                                 [this, i](TObject*) { cyclePlayerType(i); });
  previousPartyButton = button(414, 352, 40, 20, "Click for previous parties.", redrawAfter([this] {
                                 setup.previousPage();
                                 updatePageButtons();
                               }));
  nextPartyButton = button(471, 352, 40, 20, "Click for next parties.", redrawAfter([this] {
                             setup.nextPage();
                             updatePageButtons();
                           }));
  // A single handler serves three buttons that sit on the same bounds. updateDifficultyControls
  // leaves only the current level's button in play, so the visible picture and the clickable spot
  // always match.
  auto difficulty = redrawAfter([this] { setup.cycleDifficulty(); });
  const char* difficultyHint = "Click to change the computer player difficulty level.";
  computerDifficultyEasyButton = button(402, 171, 110, 32, difficultyHint, difficulty);
  computerDifficultyMediumButton = button(402, 171, 110, 32, difficultyHint, difficulty);
  computerDifficultyHardButton = button(402, 171, 110, 32, difficultyHint, difficulty);
  omniscientButton = button(245, 304, 137, 23, "", nullptr);
  // These arrows step one party at a time and reload the panel pictures. The page arrows above
  // step a whole page and keep the same pictures.
  previousPartyPrimariesButton = button(50, 352, 40, 20, "Click for previous parties.", redrawAfter([this] {
                                          setup.previousParty();
                                          loadPanelPictures();
                                          updatePageButtons();
                                        }));
  nextPartyPrimariesButton = button(107, 352, 40, 20, "Click for next parties.", redrawAfter([this] {
                                      setup.nextParty();
                                      loadPanelPictures();
                                      updatePageButtons();
                                    }));
  for (int i = 0; i < 4; ++i)
    LeaderInfoButton[i] =
        button(130 + 120 * i, 400, 32, 32, "Click for Info.", [this, i](TObject*) { showCandidateInfo(i); });
  MoreTimeButton = button(502, 312, 24, 14, "", redrawAfter([this] { setup.moreTime(); }));
  LessTimeButton = button(501, 324, 24, 14, "", redrawAfter([this] { setup.lessTime(); }));

  // Each 50 ms tick reveals one more character of the introduction.
  scenarioBlurbTimer = make<TTimer>();
  scenarioBlurbTimer->Enabled = false;
  scenarioBlurbTimer->Interval = 50;
  scenarioBlurbTimer->OnTimer = [this](TObject* s) { scenarioBlurbTimerTimer(s); };

  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
  // A scenario that cannot be opened as the screen shows closes it once its
  // loop runs (a result set while showing would be cleared).
  OnMessage = [this](TObject*, unsigned msg, intptr_t, intptr_t) {
    if (msg != kRefuseMessage) return;
    if (!refusal_.empty()) showMessageBox(refusal_, this);
    refusal_.clear();
    // Result 2 is the cancel result. The text is cleared so a later message cannot show it a
    // second time.
    ModalResult = 2;
  };

  // Button pictures are loaded only once, here, and are not reloaded when the scenario changes.
  loadButtonPictures();
  checkmark_ = drawCheckmark();
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
  spots_.images = {backgroundImage, scenarioImage};
  spots_.shapes = {rightOuterShape, rightInnerShape, computerDifficultyOuterShape, computerDifficultyInnerShape};
  spots_.labels = {scenarioNameLabel,
                   partyNameLabel[0],
                   partyNameLabel[1],
                   partyNameLabel[2],
                   partyNameLabel[3],
                   SelectedPartyLabel,
                   computerDifficultyLevelLabel,
                   helpLabel,
                   TimedGameLabel,
                   TimePerTurnLabel};
  // This order must match kButtonPictures index for index and hold exactly 27 entries, the size
  // spots_ was built with. A button added in one place needs its picture added at the same
  // position in the other.
  spots_.buttons = {loadScenarioButton,
                    okButton,
                    cancelButton,
                    primariesButton,
                    economyButton,
                    spiesButton,
                    fogOfWarButton,
                    dynamismButton,
                    regionalismButton,
                    playerTypeButton[0],
                    playerTypeButton[1],
                    playerTypeButton[2],
                    playerTypeButton[3],
                    previousPartyButton,
                    nextPartyButton,
                    computerDifficultyEasyButton,
                    computerDifficultyMediumButton,
                    computerDifficultyHardButton,
                    omniscientButton,
                    previousPartyPrimariesButton,
                    nextPartyPrimariesButton,
                    LeaderInfoButton[0],
                    LeaderInfoButton[1],
                    LeaderInfoButton[2],
                    LeaderInfoButton[3],
                    MoreTimeButton,
                    LessTimeButton};
  // Throughout this form, ShowHint set true marks a control as out of play: composeScreen draws no
  // tick or picture for it.
  dynamismButton->ShowHint = true;
  omniscientButton->ShowHint = true;
}

// The timer is stopped so no tick can reach a form being torn down. The global is cleared only if
// it still points here.
TselectScenarioForm::~TselectScenarioForm() {
  scenarioBlurbTimer->Enabled = false;
  if (selectScenarioForm == this) selectScenarioForm = nullptr;
}

void TselectScenarioForm::loadButtonPictures() {
  const std::string prefix = buttonPicturePrefix("select-scenario/");
  spots_.loadCells(kButtonPictures, "select-scenario/");
  // Cells 0, 1 and 2 hold computer, human and off, the indices composeScreen picks by panel type.
  MainGraphics::loadImageList(playerTypePictures_.get(), 137, 32, {"computer", "human", "off"}, prefix, true,
                              "-on.bmp");
}

void TselectScenarioForm::refuse(const std::string& text) {
  refusal_ = text;
  PostMessage(kRefuseMessage);
}

// Button states and options are reset on every show. If the catalogue fails to load, the
// short-circuit skips openScenario; either failure closes the scenario and closes the form through
// refuse.
void TselectScenarioForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  spots_.buttonStates.setAllValues(0);
  setup.setDefaultOptions();
  std::string error;
  if (!setup.loadCatalogue(error) || !setup.openScenario(setup.scenarioList[0], error)) {
    setup.closeScenario();
    refuse(error);
    return;
  }
  afterScenarioOpened();
}

// blurbLength goes back to 0 so the new introduction types out from the start. The panels and
// flags are updated before composeScreen so the first paint matches the new scenario.
void TselectScenarioForm::afterScenarioOpened() {
  blurbLength = 0;
  layoutOptionsPanel();
  loadPanelPictures();
  updatePageButtons();
  updatePanels();
  scenarioGraphicsFolder = setup.scenarioGraphicsFolder();
  // With a scenario folder named "sample", the first path is "scenarios/sample/scenario.bmp". The
  // background path needs scenarioGraphicsFolder, which is set on the line above.
  for (auto [image, path] : {std::pair{scenarioImage, "scenarios/" + setup.scenarioFolder + "/scenario.bmp"},
                             std::pair{backgroundImage, scenarioGraphicsFolder + "select-scenario.bmp"}}) {
    try {
      image->Picture->Bitmap->LoadFromFile(path);
    } catch (const std::exception&) {
      // A scenario without this picture shows the face colour there.
      image->Picture->Bitmap->SetSize(0, 0);
    }
  }
  scenarioBlurbTimer->Enabled = true;
  composeScreen();
  Repaint();
}

// The list is rebuilt on every call because the cell size changes with the mode: 75×87 for
// candidates, 101×101 for parties. The files are used as given, with no prefix or suffix.
void TselectScenarioForm::loadPanelPictures() {
  const bool candidates = setup.primariesMode;
  panelPictures_ = std::make_unique<TImageList>(candidates ? 75 : 101, candidates ? 87 : 101);
  std::vector<std::string> files;
  for (int i = 0; i < setup.panelPictureFiles.Count(); ++i) files.push_back(setup.panelPictureFiles[i]);
  MainGraphics::loadImageList(panelPictures_.get(), panelPictures_->Width, panelPictures_->Height, files, "", false,
                              "");
}

// Called for each opened scenario. Regionalism is forced on and its button is taken out of play,
// so composeScreen draws no tick for it.
void TselectScenarioForm::layoutOptionsPanel() {
  setup.regionalismOn = 1;
  regionalismButton->ShowHint = true;
  rightOuterShape->SetBounds(380, 208, 156, 134);
  rightOuterShape->Brush->Color = kPanelBlue;
  rightOuterShape->Pen->Style = psClear;
  rightInnerShape->SetBounds(382, 210, 152, 130);
  rightInnerShape->Brush->Color = kFaceColour;
  rightInnerShape->Pen->Style = psClear;
}

// An arrow goes out of play when setup reports there is nothing more in its direction.
void TselectScenarioForm::updatePageButtons() {
  nextPartyPrimariesButton->ShowHint = !setup.nextPartyShown();
  previousPartyPrimariesButton->ShowHint = !setup.previousPartyShown();
  previousPartyButton->ShowHint = !setup.previousPageShown();
  nextPartyButton->ShowHint = !setup.nextPageShown();
}

void TselectScenarioForm::updateDifficultyControls() {
  const bool shown = setup.difficultyShown();
  TButton* levels[] = {computerDifficultyEasyButton, computerDifficultyMediumButton, computerDifficultyHardButton};
  // Example: with the difficulty shown and computerDifficulty 1, only the medium button stays in
  // play; easy and hard are flagged out.
  for (int i = 0; i < 3; ++i) levels[i]->ShowHint = !(shown && setup.computerDifficulty == i);
  computerDifficultyLevelLabel->ShowHint = !shown;
  computerDifficultyOuterShape->ShowHint = !shown;
  computerDifficultyInnerShape->ShowHint = true;
  computerDifficultyLevelLabel->Caption = setup.difficultyText();
  // The level label is centred on the level buttons. With the label's width of 110, 402 + 55 − 55
  // leaves it at 402; a 60-pixel caption would sit at 427.
  computerDifficultyLevelLabel->Left = computerDifficultyEasyButton->Left + computerDifficultyEasyButton->Width / 2 -
                                       computerDifficultyLevelLabel->Width / 2;
}

void TselectScenarioForm::updatePanels() {
  updateDifficultyControls();
  scenarioNameLabel->Caption = setup.scenarioName;
  // Panel i shows entry firstPanel + i. Panels past entryCount get an empty caption and an
  // out-of-play player-type button, and info buttons work only in primaries mode.
  for (int i = 0; i < 4; ++i) {
    const int entry = setup.firstPanel + i;
    const bool shown = entry < setup.entryCount();
    partyNameLabel[i]->Caption = shown ? fitTextToWidth(setup.panelNames[entry], "..", 115,
                                                        partyNameLabel[0]->Font->Name, partyNameLabel[0]->Font->Size)
                                       : "";
    playerTypeButton[i]->ShowHint = !shown;
    LeaderInfoButton[i]->ShowHint = !(setup.primariesMode && shown);
  }
  // If there is no shown party, or it has no name child, the selected party label is left empty.
  const TXmlNode* shownParty = setup.party(setup.shownPartyIndex);
  const TXmlNode* name = shownParty ? shownParty->getChildByName("name") : nullptr;
  scenarioBlurbLabel->Caption = setup.primariesMode ? setup.primariesIntroduction : setup.generalElectionIntroduction;
  SelectedPartyLabel->Caption = setup.primariesMode && name ? name->getText() : "";
  TimePerTurnLabel->Caption = TScenarioSetup::timeText(setup.secondsPerTurn);
}

void TselectScenarioForm::redraw() {
  composeScreen();
  Repaint();
}

// The painting order matters, since each step draws over the ones before: fill, frame, border,
// title, images, ticks, introduction, panels, then the logo.
void TselectScenarioForm::composeScreen() {
  TBitmap* b = backBuffer_.get();
  TCanvas* c = b->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = Color;
  c->FillRect(Rect(0, 0, b->Width, b->Height));
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "Select Scenario & Parties", ClientWidth);
  spots_.composeImagesFirst(c);
  const std::pair<TButton*, int> options[] = {
      {primariesButton, setup.primariesOn}, {economyButton, setup.economyOn},
      {spiesButton, setup.spiesOn},         {fogOfWarButton, setup.fogOfWarOn},
      {dynamismButton, setup.dynamismOn},   {regionalismButton, setup.regionalismOn}};
  for (const auto& [option, on] : options)
    if (on && !option->ShowHint) c->Draw(option->Left + 5, option->Top + 5, checkmark_.get());
  // No timer is passed here, so this only draws the introduction up to blurbLength; the timer tick
  // is what advances it.
  typewriterText(c, scenarioBlurbLabel, blurbLength, nullptr);
  for (int i = 0; i < 4; ++i) {
    const int entry = setup.firstPanel + i;
    if (entry >= setup.entryCount()) continue;
    if (!playerTypeButton[i]->ShowHint) {
      // Any type other than "computer" or "human" shows the off picture, cell 2.
      const std::string type = setup.panelType(i);
      playerTypePictures_->Draw(c, playerTypeButton[i]->Left, playerTypeButton[i]->Top,
                                type == "computer" ? 0
                                : type == "human"  ? 1
                                                   : 2);
    }
    // Pictures are indexed by entry, not panel. Example: with firstPanel 4, panel 1 draws picture
    // 5 at x 172 and y 400.
    panelPictures_->Draw(c, partyNameLabel[i]->Left, partyNameLabel[i]->Top + 16, entry);
  }
  // The logo is reloaded on each compose and drawn at y 248, just under the selected party label
  // at 232. A failed load leaves that area as painted.
  if (setup.primariesMode)
    if (const TXmlNode* party = setup.party(setup.shownPartyIndex))
      if (const std::string path = partyPicturePath(setup.scenarioFolder, childText(party, "picture"), false);
          !path.empty()) {
        TBitmap logo;
        try {
          logo.LoadFromFile(path);
          c->Draw(47, 248, &logo);
        } catch (const std::exception&) {
          // A scenario without its logo shows the face there.
        }
      }
}

// Draws straight to the window. The back buffer keeps the introduction as far as it was typed at
// the last composeScreen, until the next redraw.
void TselectScenarioForm::scenarioBlurbTimerTimer(TObject*) {
  ++blurbLength;
  typewriterText(Canvas, scenarioBlurbLabel, blurbLength, scenarioBlurbTimer);
}

void TselectScenarioForm::FormPaint(TObject*) { Canvas->Draw(0, 0, backBuffer_.get()); }

// The space key acts like OK.
void TselectScenarioForm::FormKeyPress(TObject* sender, char& key) {
  if (key == ' ') okButtonClick(sender);
}

void TselectScenarioForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  formKit.startFormDrag(x, y, MainGraphics::topBand, this);
}

// The screen is recomposed only when hoverHotSpotLists reports a change, not on every mouse move.
void TselectScenarioForm::FormMouseMove(TObject*, TShiftState, int x, int y) {
  formKit.moveFormDrag(x, y, this);
  if (hoverHotSpotLists(&spots_.buttons, &spots_.images, &spots_.buttonStates, x, y, helpLabel, nullptr, nullptr,
                        nullptr, formKit.hoverHelpOn))
    redraw();
}

// Because the buttons are hidden, clicks reach their OnClick handlers only through this hot-spot
// dispatch.
void TselectScenarioForm::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  formKit.endFormDrag(x, y, this);
  clickHotSpotLists(&spots_.buttons, &spots_.images, x, y, formKit.soundOn, nullptr, nullptr, button);
}

// Only the difficulty controls are refreshed here, not the rest of updatePanels. The message box
// comes after redraw, so the new type is already on screen when it appears.
void TselectScenarioForm::cyclePlayerType(int panel) {
  setup.cyclePlayerType(panel);
  updateDifficultyControls();
  redraw();
  // A type the game would refuse was passed over: the person is told why.
  if (!setup.refusal.empty()) showMessageBox(setup.refusal, this);
}

// Only in primaries mode, and only when a player screen exists and the panel has a candidate. View
// mode does not touch selection.choices, and the modal result is ignored.
void TselectScenarioForm::showCandidateInfo(int panel) {
  if (!setup.primariesMode || !selectPlayer) return;
  TXmlNode* candidate = setup.panelPlayer(panel);
  if (!candidate) return;
  selectPlayer->selection.viewMode = true;
  selectPlayer->selection.scenarioData = setup.scenarioData.get();
  selectPlayer->selection.scenarioFolder = setup.scenarioFolder;
  selectPlayer->selection.viewedCandidate = candidate;
  selectPlayer->scenarioGraphicsFolder = scenarioGraphicsFolder;
  selectPlayer->ShowModal();
}

void TselectScenarioForm::loadScenarioButtonClick(TObject*) {
  TloadForm dialog(this);
  dialog.setup("Load Scenario", "Select a scenario:", &setup.scenarioList);
  const int result = dialog.ShowModal();
  // The pointer left the button for the list: its hint and light go.
  helpLabel->Caption = "";
  spots_.buttonStates.setAllValues(0);
  redraw();
  const int index = dialog.listBox->ItemIndex;
  // Only result 1 with an index inside the list goes on to change the scenario.
  if (result != 1 || index < 0 || index >= setup.scenarioList.Count()) return;
  std::string error;
  // A failure with an empty error message changes nothing and shows nothing.
  if (setup.changeScenario(setup.scenarioList[index], error)) {
    afterScenarioOpened();
    if (!setup.refusal.empty()) showMessageBox(setup.refusal, this);
  } else if (!error.empty())
    showMessageBox(error, this);
}

// The introduction timer is stopped while any box or the candidate screen is up, and is restarted
// only if the form stays open.
void TselectScenarioForm::okButtonClick(TObject*) {
  scenarioBlurbTimer->Enabled = false;
  if (!setup.scenarioData) return;
  const TScenarioSetup::TCheck check = setup.checkSetUp();
  bool done = check == TScenarioSetup::TCheck::ok;
  if (!done) showMessageBox(setup.checkText(check), this);
  // Without primaries, candidates are picked next, in selection mode over choicesWithout. Only a
  // result of 2 (cancelled) keeps this form open; any other result counts as done.
  if (done && !setup.primariesMode && selectPlayer) {
    selectPlayer->selection.viewMode = false;
    selectPlayer->selection.choices = &setup.choicesWithout;
    selectPlayer->selection.scenarioData = setup.scenarioData.get();
    selectPlayer->selection.scenarioFolder = setup.scenarioFolder;
    selectPlayer->selection.viewedCandidate = nullptr;
    selectPlayer->scenarioGraphicsFolder = scenarioGraphicsFolder;
    done = selectPlayer->ShowModal() != 2;
  }
  // A set-up the game would refuse stays here, told in the game's words.
  if (done)
    if (const std::string refusal = setup.gameRefusal(); !refusal.empty()) {
      showMessageBox(refusal, this);
      done = false;
    }
  // Result 1 closes the form as OK. The scenario stays open for the caller, whereas cancel closes
  // it.
  if (done)
    ModalResult = 1;
  else
    scenarioBlurbTimer->Enabled = true;
}

// Result 2 signals cancel, and the open scenario is released.
void TselectScenarioForm::cancelButtonClick(TObject*) {
  ModalResult = 2;
  setup.closeScenario();
}
