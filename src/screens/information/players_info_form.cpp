/*
 * Builds the players information window and paints it: the constructor makes every label, shape,
 * picture button and icon at fixed places, all invisible, and wires each button to a presenter
 * method. A click runs the presenter method, then composeScreen copies the presenter's texts,
 * hidden flags, bars and relation rows into the controls (takeState), shrinks or wraps lines that
 * are too wide, and paints the frame, background, icons, hot spots, party logo, portrait or
 * running-mate tile, spy lines and coalition mark into the back buffer. ShowHint carries each
 * control's "hidden" state, and composeScreen draws only the icons whose ShowHint is false.
 * playersButtonClick runs the form modally and passes the running-mate costs on after it closes.
 */
#include "screens/information/players_info_form.h"

#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_commands.h"
#include "screens/main/main_screen_host.h"
#include "shared/drawing.h"

TplayersInfoForm* playersInfoForm = nullptr;

namespace {

using P = TPlayersInfoPresenter;

constexpr TColor kWindowColour = 4194304;
constexpr TColor kBarLabelColour = 16777088;
constexpr TColor kTableColour = 16750125;
// Width of every bar's back shape; takeState sets it again before each front bar is sized against
// it.
constexpr int kBarBackWidth = 65;

enum class FontKind { Detail, Bar, Table, Info };

// Where the label of one presenter text stands and which of the setFont styles it uses.
struct TLabelPlace {
  P::Text id;
  int left, top;
  FontKind font;
};
// In the labels' drawing order (the table rows follow the title).
constexpr TLabelPlace kLabelPlaces[] = {
    {P::kPartyName, 63, 58, FontKind::Detail},         {P::kIncumbent, 62, 44, FontKind::Detail},
    {P::kName, 62, 179, FontKind::Detail},             {P::kEpTitle, 62, 287, FontKind::Detail},
    {P::kEnergy, 104, 288, FontKind::Bar},             {P::kWhere, 62, 304, FontKind::Detail},
    {P::kHome, 62, 320, FontKind::Detail},             {P::kScore, 62, 352, FontKind::Detail},
    {P::kHumanComputer, 62, 336, FontKind::Detail},    {P::kLeadership, 262, 87, FontKind::Detail},
    {P::kIntegrity, 262, 123, FontKind::Detail},       {P::kExperience, 262, 159, FontKind::Detail},
    {P::kIssueFamiliarity, 262, 190, FontKind::Detail}, {P::kCharisma, 455, 87, FontKind::Detail},
    {P::kStamina, 455, 123, FontKind::Detail},         {P::kDebating, 455, 154, FontKind::Detail},
    {P::kFrenchBonus, 455, 143, FontKind::Detail},     {P::kFunds, 455, 195, FontKind::Detail},
    {P::kEstablished, 262, 227, FontKind::Detail},     {P::kEstablishedProgress, 275, 242, FontKind::Bar},
    {P::kWellKnown, 455, 227, FontKind::Detail},       {P::kWellKnownProgress, 468, 242, FontKind::Bar},
    {P::kDebatingProgress, 467, 169, FontKind::Bar},   {P::kFamiliarityProgress, 275, 205, FontKind::Bar},
    {P::kRelationsTitle, 275, 329, FontKind::Table},   {P::kPartyGoal, 224, 44, FontKind::Detail},
    {P::kOfferCoalition, 400, 337, FontKind::Detail},  {P::kInformationFor, 224, 60, FontKind::Info},
    {P::kElectability, 62, 368, FontKind::Detail},     {P::kFundsRaised, 62, 384, FontKind::Detail},
    {P::kFundsRaisedLastTurn, 62, 400, FontKind::Detail},
};

// The picture name loaded for a button and its bounds; the names are loaded in this array's order.
struct TButtonPlace {
  const char* picture;
  int left, top, width, height;
};
// In the order of P::Button.
constexpr TButtonPlace kButtonPlaces[P::kButtonCount] = {
    {"up-arrow", 145, 200, 40, 21},     {"down-arrow", 145, 259, 40, 21}, {"create-spy", 46, 436, 110, 32},
    {"coalition", 496, 357, 110, 23},   {"up-arrow", 216, 348, 24, 14},   {"down-arrow", 216, 396, 24, 14},
    {"up-arrow", 169, 79, 32, 25},      {"down-arrow", 169, 154, 32, 21}, {"offer", 366, 280, 110, 32},
    {"vice-leader", 232, 280, 110, 32}, {"change", 487, 280, 113, 33},    {"left-arrow", 214, 326, 43, 17},
    {"right-arrow", 443, 326, 43, 17},
};

// Left edges of the relations table's four columns, in the order name, level, word, pact; a name
// gets 319 - 3 - 244 = 72 pixels before the level column.
constexpr int kRowLefts[4] = {244, 319, 343, 410};
// The right-hand column of attribute icons, and the room a text keeps from
// it; the smallest size a line is drawn in.
constexpr int kRightIconLeft = 414, kIconGap = 3, kSmallestSize = 6;
// The party goal's lines.
constexpr int kGoalLineHeight = 13;
// The right edges of the candidate card and of the details panel.
constexpr int kCardRight = 209, kDetailsRight = 611;

struct TBarPlace {
  int left, top;
};
// Indexed by P::Bar; the back shape stands here and the front shape one pixel inside it.
constexpr TBarPlace kBarPlaces[P::kBarCount] = {{91, 288}, {262, 205}, {454, 169}, {262, 242}, {455, 242}};

// Indexed by icon number, matching kIconLetters and the image-list cells, since composeScreen
// draws cell i at icons[i]. Two pairs share a place; takeState gives the funds pair opposite
// hidden flags, so only one icon of that pair is drawn.
constexpr int kIconPlaces[TplayersInfoForm::kIconCount][2] = {
    {222, 79},  {222, 115}, {222, 151}, {222, 187}, {415, 79},  {415, 115},
    {415, 151}, {415, 187}, {222, 223}, {415, 187}, {415, 115}, {414, 223}};
constexpr const char* kIconLetters[TplayersInfoForm::kIconCount] = {"L", "I", "E", "F", "C", "S",
                                                                    "D", "$", "H", "\xE2\x82\xAC", "A", "K"};

// The icons are drawn here: a rounded tile with the attribute's letter.
void drawIcons(TImageList& list) {
  // Each letter adds one cell, so a cell's index equals its letter's index.
  for (const char* letter : kIconLetters) {
    TBitmap cell(32, 32);
    TCanvas* c = cell.Canvas;
    // The corners are filled with fuchsia, which AddMasked then treats as transparent, so only the
    // rounded tile shows.
    c->Brush->Color = clFuchsia;
    c->FillRect(Rect(0, 0, 32, 32));
    c->Brush->Color = clNavy;
    c->Pen->Color = clAqua;
    c->RoundRect(1, 1, 31, 31, 8, 8);
    c->Font->Name = "Arial";
    c->Font->Size = 14;
    c->Font->Color = clWhite;
    c->Brush->Style = bsClear;
    // Centres the letter on the 32-pixel tile: a letter 10 wide starts at 16 - 5 = 11.
    c->TextOut(16 - c->TextWidth(letter) / 2, 16 - c->TextHeight(letter) / 2, letter);
    list.AddMasked(&cell, clFuchsia);
  }
}

void setFont(TLabel* label, FontKind font) {
  switch (font) {
    case FontKind::Detail:
      label->Font->Name = "Arial";
      label->Font->Height = -11;
      label->Font->Color = clWhite;
      break;
    case FontKind::Bar:
      label->Font->Name = "Arial";
      label->Font->Height = -9;
      label->Font->Color = kBarLabelColour;
      break;
    case FontKind::Table:
      label->Font->Name = "Arial";
      label->Font->Height = -11;
      label->Font->Color = kTableColour;
      break;
    // Only the name and colour are set here, so this style keeps the label's default height.
    case FontKind::Info:
      label->Font->Name = "MS Sans Serif";
      label->Font->Color = clWhite;
      break;
  }
}

}  // namespace

// Every control is created invisible; what the user sees is what composeScreen paints into the
// back buffer, and clicks reach the controls through the hot-spot mouse handlers.
TplayersInfoForm::TplayersInfoForm(TComponent* owner, const TMainScreenView& view, TOfferLink* link)
    : TForm(owner),
      presenter(view.game, view.pollMode, link, this),
      view_(view),
      backBuffer_(std::make_unique<TBitmap>()),
      background_(std::make_unique<TBitmap>()),
      iconCells_(std::make_unique<TImageList>(32, 32)) {
  spots_.makeCells(125, 32);
  ClientWidth = 634;
  ClientHeight = 525;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 1800;

  // Each label made here joins spots_.labels; the spy labels are made separately and kept out of
  // that list.
  auto label = [this](int left, int top, FontKind font) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 0);
    l->Transparent = true;
    l->Visible = false;
    setFont(l, font);
    spots_.labels.push_back(l);
    return l;
  };
  auto shape = [this](int left, int top, int width, int height, TColor pen, TColor brush) {
    TShape* s = make<TShape>();
    s->SetBounds(left, top, width, height);
    s->Pen->Color = pen;
    s->Brush->Color = brush;
    s->Visible = false;
    return s;
  };

  // The front shape starts two pixels wide; takeState sets its real width from the bar's value.
  for (int b = 0; b < P::kBarCount; ++b) {
    const TBarPlace& at = kBarPlaces[b];
    backBars[b] = shape(at.left, at.top, kBarBackWidth, 12, clBlue, clBlack);
    frontBars[b] = shape(at.left + 1, at.top + 1, 2, 10, clNavy, clNavy);
  }
  // The table's back takes the window colour and no pen, so it only blanks the area under the
  // relation rows.
  TShape* tableBack = shape(212, 330, 275, 85, kWindowColour, kWindowColour);
  tableBack->Pen->Style = psClear;
  TShape* tableLines[] = {shape(212, 327, 275, 4, clNavy, clNavy), shape(212, 344, 275, 3, clNavy, clNavy),
                          shape(486, 327, 2, 89, clNavy, clNavy), shape(212, 414, 275, 2, clNavy, clNavy),
                          shape(212, 327, 2, 89, clNavy, clNavy)};
  TShape* borders[] = {shape(23, 40, 186, 376, clBlue, clBlue), shape(211, 40, 400, 376, clBlue, clBlue),
                       shape(23, 418, 588, 74, clBlue, clBlue)};
  spots_.shapes = {backBars[P::kEnergyBar], frontBars[P::kEnergyBar], tableBack};
  for (TShape* s : tableLines) spots_.shapes.push_back(s);
  for (P::Bar b : {P::kEstablishedBar, P::kWellKnownBar, P::kFamiliarityBar, P::kDebatingBar}) {
    spots_.shapes.push_back(backBars[b]);
    spots_.shapes.push_back(frontBars[b]);
  }
  // A clear brush leaves only the outline, so the borders do not cover the panels they frame.
  for (TShape* s : borders) {
    s->Brush->Style = bsClear;
    spots_.shapes.push_back(s);
  }

  // The four relation rows are made right after the title and the goal's second line right after
  // the goal, one goal line height lower, so they follow their first label in spots_.labels.
  for (const TLabelPlace& place : kLabelPlaces) {
    labels[place.id] = label(place.left, place.top, place.font);
    if (place.id == P::kRelationsTitle)
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) rowLabels[row][col] = label(kRowLefts[col], 348 + 16 * row, FontKind::Table);
    if (place.id == P::kPartyGoal) goalSecondLine = label(place.left, place.top + kGoalLineHeight, place.font);
  }
  // The spy lines are painted by composeScreen itself, and only on another candidate's page.
  for (int i = 0; i < 3; ++i) {
    spyLabels[i] = make<TLabel>();
    spyLabels[i]->SetBounds(206, 429 + 16 * i, 0, 0);
    setFont(spyLabels[i], FontKind::Detail);
    spyLabels[i]->Visible = false;
  }
  // Its real place is set by placeHelpLabel each time the form is shown.
  helpLabel = label(0, 0, FontKind::Detail);
  helpLabel->Font->Color = clYellow;

  // buttons[] is indexed by P::Button, the same order as kButtonPlaces and the picture names
  // loaded below.
  for (int b = 0; b < P::kButtonCount; ++b) {
    const TButtonPlace& at = kButtonPlaces[b];
    TImage* image = make<TImage>();
    image->SetBounds(at.left, at.top, at.width, at.height);
    image->Cursor = 2;
    image->Visible = false;
    buttons[b] = image;
    spots_.buttons.push_back(image);
  }
  // Binds a button to a presenter method through act, which redraws and repaints after the method.
  auto on = [this](P::Button b, void (TPlayersInfoPresenter::*action)()) {
    buttons[b]->OnClick = [this, action](TObject*) { act(action); };
  };
  on(P::kPreviousPlayer, &P::previousPlayer);
  on(P::kNextPlayer, &P::nextPlayer);
  on(P::kCreateSpy, &P::createSpy);
  on(P::kUp, &P::up);
  on(P::kDown, &P::down);
  on(P::kPreviousParty, &P::previousParty);
  on(P::kNextParty, &P::nextParty);
  on(P::kViceLeaderData, &P::toggleRunningMate);
  on(P::kChangeViceLeader, &P::changeViceLeader);
  on(P::kPreviousRelations, &P::previousRelationsParty);
  on(P::kNextRelations, &P::nextRelationsParty);
  // A refused coalition leaves the screen untouched; only an accepted call redraws.
  buttons[P::kCoalition]->OnClick = [this](TObject*) {
    if (presenter.offerCoalition()) composeScreen(), Repaint();
  };
  // The offers leave the screen as it is.
  buttons[P::kOffers]->OnClick = [this](TObject*) { presenter.offers(); };

  for (int i = 0; i < kIconCount; ++i) {
    TImage* icon = make<TImage>();
    icon->SetBounds(kIconPlaces[i][0], kIconPlaces[i][1], 32, 32);
    icon->Visible = false;
    icons[i] = icon;
    iconList_.push_back(icon);
  }
  // This icon starts hidden, since composeScreen draws only icons whose ShowHint is false.
  icons[kStaminaGermanIcon]->ShowHint = true;

  doneImage = make<TImage>();
  doneImage->Cursor = 2;
  doneImage->Visible = false;
  doneImage->OnClick = [this](TObject* s) { Image2Click(s); };
  candidateImage = make<TImage>();
  candidateImage->SetBounds(62, 196, 75, 87);
  candidateImage->Visible = false;
  spots_.images = {doneImage};

  // The presenter disables the form while an offer waits for its answer; the click handler below
  // checks Enabled.
  presenter.setEnabled = [this](bool enabled) { Enabled = enabled; };

  TFormMouse mouse = hotSpotMouse(spots_, helpLabel, [this] { composeScreen(); });
  // One pass over the buttons, the images and the icons: a pass of its own
  // for the icons would wipe a button's help whenever the pointer is off
  // every icon. The icons only explain; they light nothing.
  mouse.hover = [this](int x, int y) {
    const bool changed = hoverHotSpotLists(nullptr, &spots_.images, nullptr, x, y, helpLabel, &spots_.buttons,
                                           &iconList_, &spots_.buttonStates, formKit.hoverHelpOn);
    if (changed) fitHelpLine(helpLabel);
    return changed;
  };
  // Wraps the hot-spot click handler so that clicks are ignored while the form is disabled.
  mouse.click = [this, hotSpots = mouse.click](TMouseButton button, int x, int y) {
    if (Enabled) hotSpots(button, x, y);
  };
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, std::move(mouse));

  // The button pictures are loaded from a path relative to the program folder, so that folder is
  // entered first.
  formKit.enterProgramFolder();
  std::vector<std::string> names;
  // One name per button in P::Button order, so a picture used by several buttons is listed once
  // for each.
  for (const TButtonPlace& at : kButtonPlaces) names.push_back(at.picture);
  spots_.loadCells(names, "players-info/");
  drawIcons(*iconCells_);
  loadMainClosePicture(doneImage);
  setHints();
  // Sized after ClientWidth and ClientHeight are set, so the buffer covers the whole client area.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
  // The destructor clears this pointer only while it still points at this form.
  playersInfoForm = this;
}

TplayersInfoForm::~TplayersInfoForm() {
  if (playersInfoForm == this) playersInfoForm = nullptr;
}

// The party arrows reuse the player arrows' hint texts.
void TplayersInfoForm::setHints() {
  const char* const previous = "Previous player.";
  const char* const next = "Next player.";
  buttons[P::kPreviousPlayer]->Hint = previous;
  buttons[P::kNextPlayer]->Hint = next;
  buttons[P::kPreviousParty]->Hint = previous;
  buttons[P::kNextParty]->Hint = next;
  buttons[P::kCoalition]->Hint =
      "Click to offer a formal coalition or break the formal coalition you are currently in with this player.";
  buttons[P::kCreateSpy]->Hint =
      "Create a spy to infiltrate this opponent's headquarters. Spies give you information and help spinning, but "
      "can be caught.";
  buttons[P::kViceLeaderData]->Hint = "Shows your current Vice-Presidential candidate's attributes";
  buttons[P::kChangeViceLeader]->Hint = "Select a new Vice-Presidential Candidate";
  buttons[P::kOffers]->Hint = "Maker offers to other players.";
  buttons[P::kPreviousRelations]->Hint = "Relations with the previous party's candidates.";
  buttons[P::kNextRelations]->Hint = "Relations with the next party's candidates.";
  icons[kLeadershipIcon]->Hint =
      "Leadership affects how many Command Points you have, and how people perceive your leadership.";
  icons[kCharismaIcon]->Hint = "Charisma affects Debates, Ads, and Fundraising.";
  icons[kIntegrityIcon]->Hint = "Integrity affects how people perceive your integrity.";
  icons[kStaminaIcon]->Hint = "Stamina affects how many Energy Points your candidate gets per turn.";
  icons[kStaminaGermanIcon]->Hint = icons[kStaminaIcon]->Hint;
  icons[kExperienceIcon]->Hint = "Experience affects how people perceive your experience.";
  icons[kDebatingIcon]->Hint = "Debating affects Debates.";
  icons[kIssueFamiliarityIcon]->Hint =
      "Issue Familiarity affects Interviews, Debates, and how people perceive your issue familiarity.";
  icons[kEstablishedIcon]->Hint = "Determines how effective your activities in general are during the campaign.";
  icons[kWellKnownIcon]->Hint = "Affects the chance a news story will be created by your activities.";
}

// The background is reloaded on every show, and the button states are reset so no button stays lit
// from an earlier hover; presenter.show must run before composeScreen copies its state.
void TplayersInfoForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  background_ = loadScenarioPicture(view_.graphicsFolder, "players-info.bmp");
  spots_.buttonStates.setAllValues(0);
  presenter.show();
  composeScreen();
}

// Every navigation button goes through here: the presenter changes its state, and the screen is
// rebuilt and repainted from it.
void TplayersInfoForm::act(void (TPlayersInfoPresenter::*action)()) {
  (presenter.*action)();
  composeScreen();
  Repaint();
}

// Copies the presenter's state into the controls, then fits the lines that could run into what
// stands to their right.
void TplayersInfoForm::takeState() {
  for (int i = 0; i < P::kTextCount; ++i) {
    labels[i]->Caption = presenter.text[i];
    labels[i]->ShowHint = presenter.textHidden[i];
  }
  for (int b = 0; b < P::kButtonCount; ++b) buttons[b]->ShowHint = presenter.buttonHidden[b];
  for (int row = 0; row < 4; ++row) {
    const P::TRelationRow& r = presenter.rows[row];
    const std::string* cells[] = {&r.name, &r.level, &r.word, &r.pact};
    for (int col = 0; col < 4; ++col) rowLabels[row][col]->Caption = *cells[col];
    // A name ends before the level beside it.
    fitCaption(rowLabels[row][0], kRowLefts[1] - kIconGap - kRowLefts[0]);
    // An empty row keeps the table colour; a named row takes the row's own colour.
    rowLabels[row][0]->Font->Color = r.name.empty() ? kTableColour : r.colour;
  }
  for (int i = 0; i < 3; ++i) spyLabels[i]->Caption = presenter.spyLines[i];
  icons[kFundsIcon]->ShowHint = presenter.euroFunds;
  icons[kFundsEuroIcon]->ShowHint = !presenter.euroFunds;
  icons[kEstablishedIcon]->ShowHint = presenter.establishedIconHidden;
  candidateImage->ShowHint = presenter.portraitHidden;

  for (int b = 0; b < P::kBarCount; ++b) {
    const P::TBarState& bar = presenter.bars[b];
    TShape* back = backBars[b];
    TShape* front = frontBars[b];
    back->Width = kBarBackWidth;
    // The bar is scaled against a maximum of 100, and a negative value is drawn as zero.
    setBarWidth(front, back, 100, std::max(0, bar.value));
    front->Brush->Color = bar.navy ? clNavy : clRed;
    front->Pen->Color = front->Brush->Color;
    back->ShowHint = front->ShowHint = !bar.shown;
    static constexpr P::Text kBarLabels[P::kBarCount] = {P::kEnergy, P::kFamiliarityProgress, P::kDebatingProgress,
                                                         P::kEstablishedProgress, P::kWellKnownProgress};
    TLabel* l = labels[kBarLabels[b]];
    // Centres the bar's label on the front bar, but never closer than two pixels to its left end:
    // with a front bar at 92 that is 2 wide and a label 20 wide, 83 is moved to 94.
    int left = front->Left + front->Width / 2 - l->Width / 2;
    if (left <= front->Left + 1) left = front->Left + 2;
    l->Left = left;
  }
  TLabel* status = labels[P::kOfferCoalition];
  // The coalition status ends 9 pixels left of the coalition button, whatever its width.
  status->Left = buttons[P::kCoalition]->Left - status->Width - 9;
  // A line ends before what stands at its right: a left-hand attribute
  // before the icons of the right-hand column ("Issue Familiarity: (need a
  // spy)" is wider than the room), the others inside their panel (money runs
  // to ten digits). A line too wide takes a smaller size, only as much as it
  // needs.
  struct TLineEnd {
    P::Text text;
    int right;
  };
  static constexpr TLineEnd kLineEnds[] = {
      {P::kLeadership, kRightIconLeft},   {P::kIntegrity, kRightIconLeft}, {P::kExperience, kRightIconLeft},
      {P::kIssueFamiliarity, kRightIconLeft}, {P::kEstablished, kRightIconLeft}, {P::kCharisma, kDetailsRight},
      {P::kStamina, kDetailsRight},       {P::kDebating, kDetailsRight},   {P::kFunds, kDetailsRight},
      {P::kWellKnown, kDetailsRight},     {P::kScore, kCardRight},         {P::kHumanComputer, kCardRight},
      {P::kElectability, kCardRight},     {P::kFundsRaised, kCardRight},   {P::kFundsRaisedLastTurn, kCardRight}};
  for (const TLineEnd& end : kLineEnds) {
    TLabel* l = labels[end.text];
    // The height is reset on every pass, so a line shrunk for a long text gets its full size back
    // when the text gets shorter.
    l->Font->Height = -11;
    // Leadership, for example, gets 414 - 3 - 262 = 149 pixels; the loop lowers the size one point
    // at a time until the line fits or the size reaches 6.
    const int room = end.right - kIconGap - l->Left;
    for (int size = l->Font->Size - 1; size >= kSmallestSize && l->Width > room; --size) l->Font->Size = size;
  }
  // Every goal a scenario may set makes a text of two lines: the second
  // stands where the running mate's page names whose it is, empty on the
  // candidate's.
  TLabel* goal = labels[P::kPartyGoal];
  for (TLabel* line : {goal, goalSecondLine}) line->Font->Height = -11;
  // The goal is wrapped only on the candidate's page, when the "information for" line is empty; on
  // the running mate's page, or when the goal is empty, it stays one line.
  const std::vector<std::string> goalLines =
      goal->Caption.empty() || !labels[P::kInformationFor]->Caption.empty()
          ? std::vector<std::string>{goal->Caption}
          : wrapCaption(goal, goal->Caption, kDetailsRight - kIconGap - goal->Left, 2, kSmallestSize);
  goal->Caption = goalLines.front();
  // The second line takes the size wrapCaption settled on for the first, so both lines match.
  goalSecondLine->Font->Size = goal->Font->Size;
  goalSecondLine->Caption = goalLines.size() > 1 ? goalLines[1] : std::string();
  // The second line is hidden whenever the goal is.
  goalSecondLine->ShowHint = goal->ShowHint;
  // The party's name ends inside the card, even at its longest; the
  // relations' title before the arrow after it.
  fitCaption(labels[P::kPartyName], kCardRight - kIconGap - labels[P::kPartyName]->Left);
  TLabel* relations = labels[P::kRelationsTitle];
  fitCaption(relations, buttons[P::kNextRelations]->Left - kIconGap - relations->Left);
}

// Builds the whole picture in the back buffer: frame and panels first, then the background, the
// icons and the hot-spot controls, and last what depends on the viewed candidate.
void TplayersInfoForm::composeScreen() {
  takeState();
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, false, this);
  drawOctagonBorder(this, c);
  c->Brush->Style = bsClear;
  c->Pen->Color = clBlue;
  // The same panel rectangles as the border shapes, drawn straight onto the buffer.
  for (const TRect& r : {Rect(23, 40, 209, 416), Rect(211, 40, 611, 416), Rect(23, 418, 611, 492)})
    c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  drawScreenTitle(c, "Player Info", ClientWidth);
  // The background is skipped when it is empty, for example when the scenario picture could not be
  // loaded.
  if (!background_->Empty()) c->Draw(21, 38, background_.get());

  // Cell i of the image list is drawn at the place of icons[i].
  for (int i = 0; i < kIconCount; ++i)
    if (!icons[i]->ShowHint) iconCells_->Draw(c, icons[i]->Left, icons[i]->Top, i);
  spots_.compose(c);

  TGameXml* game = presenter.game;
  // The logo is chosen by the viewed party's index, and only when the game, its parties, their
  // logos and a viewed party all exist.
  if (game && game->parties && game->parties->GetLogos() && presenter.viewedParty())
    game->parties->GetLogos()->Draw(c, 61, 74, presenter.viewedPartyIndex);
  TPlayer* p = presenter.viewedPlayer();
  const TRect box = Rect(candidateImage->Left, candidateImage->Top, candidateImage->Left + candidateImage->Width,
                         candidateImage->Top + candidateImage->Height);
  if (!presenter.runningMateView) {
    // The portrait is drawn only when the game has a colour strip.
    if (p && game->colourStrip) game->drawPlayerGraphicPlain(1, p->playerIndex, bitmap, box.Left, box.Top, false);
  } else if (TParty* party = presenter.viewedParty()) {
    const TColor second = party->GetSecondColour();
    // The running mate's tile is white, with bands in the party's second colour at the top and
    // bottom, each a quarter of the box: 87 / 4 = 21 pixels.
    const int band = candidateImage->Height / 4;
    c->Brush->Style = bsSolid;
    c->Brush->Color = clWhite;
    c->FillRect(box);
    c->Brush->Color = second;
    c->FillRect(Rect(box.Left, box.Top, box.Right, box.Top + band));
    c->FillRect(Rect(box.Left, box.Bottom - band, box.Right, box.Bottom));
    c->Brush->Style = bsClear;
    c->Font->Name = "Arial";
    c->Font->Size = 14;
    c->Font->Color = second;
    c->TextOut(box.Left + (candidateImage->Width - c->TextWidth("VEEP")) / 2,
               box.Top + (candidateImage->Height - c->TextHeight("VEEP")) / 2, "VEEP");
  }
  // The spy lines are drawn in the first spy label's font, and only on another candidate's page.
  if (!presenter.ownPage()) {
    c->Brush->Style = bsClear;
    c->Font->Assign(*spyLabels[0]->Font);
    for (TLabel* l : spyLabels) c->TextOut(l->Left, l->Top, l->Caption);
  }
  if (presenter.coalitionMark) {
    const TImage* b = buttons[P::kCoalition];
    // Draws a check mark in the coalition button's last 20 pixels: with the button at 496 and 110
    // wide, it starts at x = 585.
    const int x = b->Left + b->Width - 20 - 1, y = b->Top + 4;
    c->Pen->Color = clLime;
    c->Pen->Width = 3;
    c->MoveTo(x + 3, y + 8);
    c->LineTo(x + 8, y + 13);
    c->LineTo(x + 17, y + 2);
    c->Pen->Width = 1;
  }
}

void TplayersInfoForm::Image2Click(TObject*) {
  playFormClose();
  // A nonzero ModalResult ends ShowModal in playersButtonClick.
  ModalResult = 1;
}

void playersButtonClick(TMainScreenHost& host) {
  // Nothing opens without a game and a current player.
  if (!host.game() || !host.game()->currentPlayer) return;
  int pipCost = 0, energyCost = 0;
  {
    // The form lives only inside this block, so it is destroyed, and its global pointer cleared,
    // before playersScreenClosed runs with the costs it reported.
    TplayersInfoForm form(host.mainForm(), host.screenView(), host.offerLink());
    form.ShowModal();
    pipCost = form.presenter.runningMatePipCost;
    energyCost = form.presenter.runningMateEnergyCost;
    // Redraws the main form at once, before the players screen is destroyed and the costs are
    // passed on.
    host.mainForm()->Update();
  }
  playersScreenClosed(host, pipCost, energyCost);
}
