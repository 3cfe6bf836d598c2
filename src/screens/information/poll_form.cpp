/*
 * Runs the polls screen through a presenter that turns the game and its current player into
 * caption texts and three flags, plus a form that copies them into invisible labels and paints its
 * back buffer from its hot spots. show picks the player and then refreshes; yes and no change the
 * player's private-polling flags and refresh again; the form then recomposes through takeState.
 * pollingButtonClick opens the screen modally and refreshes the main screen's panels afterwards.
 * The global pollForm is set in the constructor and cleared in the destructor.
 */
#include "screens/information/poll_form.h"

#include "data/campaign/hq.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/datetime.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_host.h"
#include "screens/main/main_screen_view.h"
#include "shared/chance.h"
#include "shared/drawing.h"
#include "shared/messages.h"

// Cleared by the destructor only while it still points at that form.
TpollForm* pollForm = nullptr;

namespace {
constexpr TColor kWindowColour = 4194304;
constexpr TColor kTextColour = 16750125;
constexpr int kPrivateAccuracy = 2;
constexpr int kPublicAccuracy = 5;
// The DayOfWeek value on which private polling can start at once.
constexpr int kMonday = 2;
const char* const kBracketNote =
    "Once the private poll is completed, you will also see percentages in brackets on the main screen. These are "
    "the public poll (and possibly inaccurate) numbers.";
}  // namespace

// --- presenter ---

TPollPresenter::TPollPresenter(TGameXml* game, TComponent* owner) : game_(game), owner_(owner) {}

void TPollPresenter::show() {
  // The player is taken from the game each time the screen is shown.
  player = game_ ? game_->currentPlayer : nullptr;
  refresh();
}

int TPollPresenter::commandPoints() const { return game_ && game_->primaries_on ? 3 : 1; }

void TPollPresenter::refresh() {
  // Without a game, the texts and flags keep their earlier values.
  if (!game_) return;
  accuracy2.clear();
  // The accuracy line gives a margin only under fog of war.
  accuracy = game_->fogofwar_on ? "Public polls are +- " + std::to_string(kPublicAccuracy) + "%"
                                : "Public polls are accurate.";
  // Shown as 0 days when the player has no general poll.
  const int age = player && player->generalPoll ? player->generalPoll->pollAge : 0;
  daysSinceLastPoll = "Days since last poll: " + std::to_string(age);
  nextPoll = "Next public poll released: " + game_->getPollResultsDayText();
  choiceShown = game_->fogofwar_on;
  // The price is 600 scaled by the game's money coefficient, followed by the points that
  // commandPoints gives per turn.
  cost = game_->currency_symbol + " " + thousandsText(600 * game_->money_coefficient) + "/poll, " +
         std::to_string(commandPoints()) + " CP/turn";
  const bool bought = player && player->privatePollsOrdered;
  // The two marks are never both set, and both are off when the choice is hidden.
  yesMarked = choiceShown && bought;
  noMarked = choiceShown && !bought;
}

bool TPollPresenter::yes() {
  // Does nothing and keeps the screen open when there is no player or polling is already ordered.
  if (!player || player->privatePollsOrdered) return false;
  const int c = commandPoints();
  const bool startsNow = DayOfWeek(game_->today) == kMonday || game_->today == game_->startDate;
  bool closes = false;
  // Off a start day, the order is taken and no points are spent yet; on a start day the points are
  // spent now and polling runs. If the HQ is missing or cannot afford the points, nothing changes.
  if (!startsNow) {
    // Begins at the next poll day, when the engine counts its points.
    player->privatePollsRunning = 0;
    showMessageBox("Private polling initiated. Private polling will begin after the next poll.", owner_);
    showMessageBox(kBracketNote, owner_);
    player->privatePollsOrdered = 1;
    closes = true;
  } else if (player->hq && player->hq->CanSpendCP(c)) {
    player->hq->SpendCP(c);
    player->privatePollsRunning = 1;
    showMessageBox("Private polling initiated. The next poll will contain accurate information (+- " +
                       std::to_string(kPrivateAccuracy) + "%).",
                   owner_);
    player->privatePollsOrdered = 1;
    showMessageBox(kBracketNote, owner_);
    closes = true;
  } else {
    showMessageBox("Not enough CPs!", owner_);
  }
  refresh();
  return closes;
}

void TPollPresenter::no() {
  if (!player || !player->privatePollsOrdered) return;
  player->privatePollsOrdered = 0;
  // Points are given back only while polling runs: only then are they
  // spent (at purchase, or counted into the turn's use from the poll day on).
  if (player->privatePollsRunning && player->hq) player->hq->RefundCP(commandPoints());
  refresh();
}

void TPollPresenter::buyNewPoll(bool on) {
  // Only sets the player's flag and refreshes the texts; no points are spent here.
  if (player) player->buyPoll = on ? 1 : 0;
  refresh();
}

// --- form ---

TpollForm::TpollForm(TComponent* owner, TGameXml* game)
    : TForm(owner), presenter(game, this), backBuffer_(std::make_unique<TBitmap>()) {
  // Only "-on" pictures exist: they serve both states.
  spots_.onCells = std::make_unique<TImageList>(85, 23);
  ClientWidth = 319;
  ClientHeight = 255;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 1900;

  // The labels are invisible and are drawn through spots_, which is why each one is registered in
  // spots_.labels.
  auto label = [this](int left, int top) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 0);
    l->Font->Name = "Arial";
    l->Font->Size = 8;
    l->Font->Color = kTextColour;
    l->Transparent = true;
    l->Visible = false;
    spots_.labels.push_back(l);
    return l;
  };
  // Both pictures sit on the same row at the size of the image cells.
  auto picture = [this](int left, std::function<void()> action) {
    TImage* image = make<TImage>();
    image->SetBounds(left, 184, 85, 23);
    image->Cursor = 2;
    image->Visible = false;
    image->OnClick = [action](TObject*) { action(); };
    spots_.buttons.push_back(image);
    return image;
  };
  // Each frame sits 2 px outside its picture and is shown or hidden through the marks.
  auto frame = [this](const TImage* around) {
    TShape* s = make<TShape>();
    s->SetBounds(around->Left - 2, around->Top - 2, around->Width + 4, around->Height + 4);
    s->Pen->Color = clBlue;
    s->Brush->Style = bsClear;
    s->Visible = false;
    spots_.shapes.push_back(s);
    return s;
  };
  daysSinceLastPollLabel = label(83, 51);
  daysUntilLabel = label(83, 67);
  publicPollPlusMinusLabel = label(83, 83);
  publicPollPlusMinusLabel2 = label(83, 99);
  Label1 = label(83, 115);
  costToBuyPollLabel = label(83, 131);
  Label5 = label(83, 155);
  // The yes picture is created first to match the cell order {"yes", "no"} loaded below.
  pollEveryDayImage = picture(69, [this] { pollEveryDayImageClick(nullptr); });
  notPollEveryDayImage = picture(165, [this] { notPollEveryDayImageClick(nullptr); });
  yesPollEveryDayShape = frame(pollEveryDayImage);
  noPollEveryDayShape = frame(notPollEveryDayImage);

  doneImage = make<TImage>();
  doneImage->Cursor = 2;
  doneImage->Visible = false;
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  spots_.images.push_back(doneImage);

  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, hotSpotMouse(spots_, nullptr, [this] { composeFace(); }));

  formKit.enterProgramFolder();
  // These captions are fixed, so they are set and centred once here; the changing ones are centred
  // in takeState.
  Label1->Caption = "Cost to do own polling:";
  Label5->Caption = "Do private polling? (+- " + std::to_string(kPrivateAccuracy) + "%)";
  centreControlOnForm(Label1, this);
  centreControlOnForm(Label5, this);
  MainGraphics::loadImageList(spots_.onCells.get(), 85, 23, {"yes", "no"}, buttonPicturePrefix("poll/"), true,
                              "-on.bmp");
  loadMainClosePicture(doneImage);
  backBuffer_->SetSize(ClientWidth, ClientHeight);
  pollForm = this;
}

TpollForm::~TpollForm() {
  if (pollForm == this) pollForm = nullptr;
}

void TpollForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  // The presenter must be refreshed before composeFace, which copies its state.
  presenter.show();
  spots_.buttonStates.setAllValues(0);
  composeFace();
}

void TpollForm::takeState() {
  const TPollPresenter& p = presenter;
  publicPollPlusMinusLabel->Caption = p.accuracy;
  publicPollPlusMinusLabel2->Caption = p.accuracy2;
  daysSinceLastPollLabel->Caption = p.daysSinceLastPoll;
  daysUntilLabel->Caption = p.nextPoll;
  costToBuyPollLabel->Caption = p.cost;
  // The choice controls get ShowHint set exactly when the choice is hidden, and each frame
  // likewise when its mark is off.
  for (TControl* c : {static_cast<TControl*>(Label1), static_cast<TControl*>(costToBuyPollLabel),
                      static_cast<TControl*>(Label5), static_cast<TControl*>(pollEveryDayImage),
                      static_cast<TControl*>(notPollEveryDayImage)})
    c->ShowHint = !p.choiceShown;
  yesPollEveryDayShape->ShowHint = !p.yesMarked;
  noPollEveryDayShape->ShowHint = !p.noMarked;
  // Centred again after each caption change, because a label's width follows its text.
  for (TLabel* l : {daysSinceLastPollLabel, daysUntilLabel, publicPollPlusMinusLabel, publicPollPlusMinusLabel2,
                    costToBuyPollLabel})
    centreControlOnForm(l, this);
}

void TpollForm::composeFace() {
  // takeState runs first so that the bitmap shows the presenter's current state.
  takeState();
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "Polls", ClientWidth);
  spots_.compose(c);
}

void TpollForm::pollEveryDayImageClick(TObject*) {
  // Closes the screen only when yes reports that it should; the face is recomposed either way.
  if (presenter.yes()) ModalResult = 1;
  composeFace();
  Repaint();
}

void TpollForm::notPollEveryDayImageClick(TObject*) {
  presenter.no();
  composeFace();
  Repaint();
}

void TpollForm::doneImageClick(TObject*) {
  playFormClose();
  ModalResult = 1;
}

void pollingButtonClick(TMainScreenHost& host) {
  if (!host.game()) return;
  {
    // The form lives in its own block, so it is destroyed, clearing pollForm, before the panels
    // refresh.
    TpollForm form(host.mainForm(), host.game());
    form.ShowModal();
    host.mainForm()->Update();
  }
  host.refreshHud();
}
