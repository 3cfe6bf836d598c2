/*
 * Builds and runs the prediction window: the constructor lays out hidden labels, edit boxes,
 * skinned buttons and frames at fixed coordinates, wires their events, then picks the player's
 * party, the starting region index and the poll mode. On show and on Reset, freshCopy copies the
 * player's general or primary poll into the private poll_, loadValues reads the selected region's
 * percentages into values_ and undecided_, and refreshTexts fills the table and edit rows before
 * paint redraws the back buffer. Typing updates values_ through readBoxes, and Commit hands them
 * to commitPrediction, then recomputes seats and reloads. Map clicks, arrows and scroll buttons
 * change the region, party or row offset and then refresh in the same order.
 */
#include "screens/information/prediction_form.h"

#include <cmath>
#include <exception>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/shape.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/sysutils.h"
#include "screens/information/prediction_tool.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/skinned_controls.h"
#include "screens/map/map_view.h"
#include "shared/chance.h"
#include "shared/drawing.h"
#include "shared/text_pages.h"

namespace {

constexpr TColor kWindowColour = 4194304;
constexpr TColor kHeadColour = 0xFFFF80;
// The map rectangle is shared by the click test and drawMap, so changing it moves both the drawn
// map and the area that takes clicks.
constexpr int kMapLeft = 23, kMapTop = 40, kMapWidth = 501, kMapHeight = 381;
// layoutTable keeps the table's last column ending at or before kPanelRight - 2.
constexpr int kPanelLeft = 532, kPanelRight = 773;
// The designed lefts of the four table columns; layoutTable only ever moves a column right of its
// designed place.
constexpr int kNameX = 540, kVotesX = 628, kPercentX = 692, kSeatsX = 735;
constexpr int kTableTop = 106, kTableStep = 14;
// Edit rows start at kEditTop, one every kEditStep pixels; kBoxX is where the boxes sit before
// layoutTable shifts them right by up to 30 pixels.
constexpr int kEditTop = 246, kEditStep = 20, kBoxX = 620;
// paint draws image cell i for the i-th button added to buttons_, so these names follow the order
// in which the constructor creates the buttons.
const std::vector<std::string> kButtonNames = {"toggle-primaries", "reset",       "commit",   "close-button",
                                               "left-arrow",       "right-arrow", "up-arrow", "down-arrow"};

// Rounds to a whole number before truncating, so 1234.6 votes shows as 1235, not 1234.
std::string votesText(double votes) { return thousandsText(static_cast<int>(std::trunc(roundTo(votes, 0)))); }

}  // namespace

TPredictionForm::TPredictionForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner),
      view_(view),
      backBuffer_(std::make_unique<TBitmap>()),
      onCells_(std::make_unique<TImageList>(137, 32)),
      offCells_(std::make_unique<TImageList>(137, 32)) {
  ClientWidth = 793;
  ClientHeight = 491;
  Color = kWindowColour;
  Cursor = 1;
  formKit.enterProgramFolder();

  // Every label is created hidden and recorded in labels_; paint draws the captions onto the back
  // buffer itself, so only Caption, position and font matter, never Visible.
  auto text = [this](int left, int top, TColor colour, const std::string& caption = "") {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 0);
    l->Font->Color = colour;
    l->Caption = caption;
    l->Visible = false;
    labels_.push_back(l);
    return l;
  };
  text(kMapLeft, 424 + 36, clYellow, "Modify National Percentages to Predict Regional Political Impact");
  text(kPanelLeft, 12, kHeadColour, "Stumpwick - Prediction Tool");
  // These start empty; refreshTexts fills them.
  regionNameLabel = text(606, 42, clWhite);
  populationLabel = text(606, 57, clWhite);
  eligibleLabel = text(606, 72, clWhite);
  // Each heading goes first in its column list so that layoutTable measures and moves it with the
  // rows beneath it.
  tableColumns_[0].push_back(text(kNameX, kTableTop - 16, kHeadColour, "CANDIDATE"));
  tableColumns_[1].push_back(text(kVotesX, kTableTop - 16, kHeadColour, "VOTE"));
  tableColumns_[2].push_back(text(kPercentX, kTableTop - 16, kHeadColour, "%"));
  tableColumns_[3].push_back(text(kSeatsX, kTableTop - 16, kHeadColour, "Seats"));
  for (int i = 0; i < kTableRows; ++i) {
    const int top = kTableTop + i * kTableStep;
    nameLabel[i] = text(kNameX, top, clWhite);
    votesLabel[i] = text(kVotesX, top, clWhite);
    percentLabel[i] = text(kPercentX, top, clWhite);
    seatsLabel[i] = text(kSeatsX, top, clWhite);
    TLabel* const row[4] = {nameLabel[i], votesLabel[i], percentLabel[i], seatsLabel[i]};
    for (int column = 0; column < 4; ++column) tableColumns_[column].push_back(row[column]);
  }
  // The undecided row sits one step under the last row: 106 + 6 × 14 = 190.
  const int undecidedTop = kTableTop + kTableRows * kTableStep;
  tableColumns_[0].push_back(text(kNameX, undecidedTop, clSilver, "Undecided"));
  undecidedVotesLabel = text(kVotesX, undecidedTop, clSilver);
  undecidedPercentLabel = text(kPercentX, undecidedTop, clSilver);
  undecidedSeatsLabel = text(kSeatsX, undecidedTop, clSilver);
  tableColumns_[1].push_back(undecidedVotesLabel);
  tableColumns_[2].push_back(undecidedPercentLabel);
  tableColumns_[3].push_back(undecidedSeatsLabel);
  // The party name sits in line with the Previous and Next arrows at 202; refreshTexts recentres
  // it between them.
  partyNameLabel = text(kNameX, 205, clWhite);
  text(kNameX, kEditTop - 16, kHeadColour, "CANDIDATE");
  // The "%" and "..." headings go in editColumn_ so that they shift with the boxes.
  editColumn_.push_back(text(kBoxX, kEditTop - 16, kHeadColour, "%"));
  editColumn_.push_back(text(kBoxX + 30, kEditTop - 16, kHeadColour, "..."));
  // Unlike the labels, each box is a real child control. Key presses are filtered, and every key
  // release rereads all the boxes.
  auto box = [this](int top) {
    TEdit* e = make<TEdit>();
    e->SetBounds(kBoxX, top, 50, 18);
    e->MaxLength = kPredictionBoxLength;
    e->Cursor = crIBeam;
    e->Parent = this;
    // The handler captures e, so the filter checks the text of the box that was typed in.
    e->OnKeyPress = [this, e](TObject*, char& key) { PercentEditBoxKeyPress(e, key); };
    e->OnKeyUp = [this](TObject* s, unsigned short& key, TShiftState shift) { PercentEditBoxKeyUp(s, key, shift); };
    return e;
  };
  for (int i = 0; i < kEditRows; ++i) {
    // Each name sits 2 pixels lower than its box so that the two texts line up.
    PercentEditCandidateNameLabel[i] = text(kNameX, kEditTop + i * kEditStep + 2, clWhite);
    PercentEditBox[i] = box(kEditTop + i * kEditStep);
    editNames_.push_back(PercentEditCandidateNameLabel[i]);
    editColumn_.push_back(PercentEditBox[i]);
  }
  // Set after box() has applied kPredictionBoxLength, so this value overrides it.
  PercentEditBox[0]->MaxLength = 0;  // the first box has no limit
  // With four rows: 246 + 4 × 20 + 2 = 328.
  const int undecidedEditTop = kEditTop + kEditRows * kEditStep + 2;
  editNames_.push_back(text(kNameX, undecidedEditTop + 2, clSilver, "Undecided"));
  PercentEditBoxUndecided = box(undecidedEditTop);
  // The trailing spaces widen the underline, which then runs under the undecided box as a sum line
  // above the total.
  TLabel* plus = text(kBoxX - 12, undecidedEditTop + 20, clWhite, "+          ");
  plus->Font->Style = TFontStyles{fsUnderline};
  lblSumOfPercentages = text(kBoxX, undecidedEditTop + 34, clWhite);
  // These are added after the rows so that they shift with the boxes too.
  for (TControl* c : {static_cast<TControl*>(PercentEditBoxUndecided), static_cast<TControl*>(plus),
                      static_cast<TControl*>(lblSumOfPercentages)})
    editColumn_.push_back(c);
  // Records each control's starting left, so layoutTable adds its shift to the original position
  // each time instead of piling up shifts.
  for (const TControl* c : editColumn_) editColumnLefts_.push_back(c->Left);

  // MapImage stays hidden; drawMap paints the map straight onto the back buffer at the same place.
  MapImage = make<TImage>();
  MapImage->SetBounds(kMapLeft, kMapTop, kMapWidth, kMapHeight);
  MapImage->Visible = false;
  regionImage = make<TImage>();
  regionImage->SetBounds(kNameX, 42, 60, 42);
  regionImage->Visible = false;

  // The arrows' pictures fill the top-left corner of their cells.
  auto button = [this](int left, int top, int width = 137, int height = 32) {
    // Each call appends to buttons_, and that order is the index used for hoverStates_ and the
    // image cells.
    return addSkinImage(*this, buttons_, left, top, width, height, "", true);
  };
  TogglePrimariesButton = button(kMapLeft, 424);
  ResetButton = button(kMapLeft + 137, 424);
  butCommitButton = button(kMapLeft + 2 * 137, 424);
  // The close button is placed 20 pixels in from the right edge: 793 − 137 − 20 = 636.
  closeButton = button(ClientWidth - 137 - 20, 424);
  // The arrows sit under the undecided row, inside the panel's frame.
  PreviousButton = button(kNameX, 202, 40, 21);
  // kPanelRight − 44 = 729, so this arrow's right edge is at 769, inside the panel.
  NextButton = button(kPanelRight - 44, 202, 40, 21);
  UpButton = button(kBoxX + 80, kEditTop, 40, 21);
  // The Down arrow sits three edit rows below the Up arrow: 246 + 60 = 306.
  DownButton = button(kBoxX + 80, kEditTop + 3 * kEditStep, 40, 21);
  TogglePrimariesButton->OnClick = [this](TObject* s) { TogglePrimariesButtonClick(s); };
  ResetButton->OnClick = [this](TObject* s) { ResetButtonClick(s); };
  butCommitButton->OnClick = [this](TObject* s) { butCommitButtonClick(s); };
  closeButton->OnClick = [this](TObject* s) { closeButtonClick(s); };
  PreviousButton->OnClick = [this](TObject* s) { PreviousButtonClick(s); };
  NextButton->OnClick = [this](TObject* s) { NextButtonClick(s); };
  UpButton->OnClick = [this](TObject* s) { UpButtonClick(s); };
  DownButton->OnClick = [this](TObject* s) { DownButtonClick(s); };

  auto frame = [this](int left, int top, int width, int height) {
    addSkinShape(*this, frames_, left, top, width, height, clBlue, clNone);
  };
  // Each frame sits 1 pixel outside the map on every side.
  frame(kMapLeft - 1, kMapTop - 1, kMapWidth + 2, kMapHeight + 2);
  frame(kPanelLeft, 38, kPanelRight - kPanelLeft, 186);
  frame(kPanelLeft, 226, kPanelRight - kPanelLeft, 148);
  frame(regionImage->Left - 1, regionImage->Top - 1, regionImage->Width + 2, regionImage->Height + 2);

  // Hovering over a button updates hoverStates_ and repaints the form.
  TFormMouse mouse = plainButtonMouse(this, buttons_, hoverStates_, [this] { paint(); });
  // When the pointer is over no button, this restores the form's own cursor on the screen.
  mouse.hover = [this, hotSpots = mouse.hover](int x, int y) {
    if (hotSpots(x, y)) return true;
    Screen->Cursor = Cursor;
    return false;
  };
  // The map takes its clicks before the buttons.
  mouse.click = [this, hotSpots = mouse.click](TMouseButton button, int x, int y) {
    // The comparisons are strict, so clicks on the map's edge pixels go to the buttons. The map
    // gets coordinates relative to its own top-left corner.
    if (x > kMapLeft && x < kMapLeft + kMapWidth && y > kMapTop && y < kMapTop + kMapHeight)
      mapClick(x - kMapLeft, y - kMapTop);
    else
      hotSpots(button, x, y);
  };
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, std::move(mouse));

  // The creation step.
  loadButtonCells(onCells_.get(), offCells_.get(), 137, 32, kButtonNames, "prediction/");
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  // The back buffer matches the client area, because paint draws everything into it.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
  TGameXml* game = view_.game;
  // own->index is a first guess. The search below replaces it with the position where the party's
  // pointer is found in the list, and partyIndex_ stays 0 when there is no party.
  TParty* own = player() && player()->leader ? player()->leader->party : nullptr;
  partyIndex_ = own ? own->index : 0;
  if (game && game->parties)
    for (int i = 0; i < game->parties->GetCount(); ++i)
      if (game->parties->GetParty(i) == own) partyIndex_ = i;
  // The region index starts at the region count. freshCopy sets the same value again, so every
  // show, Reset or party change returns to it.
  selectedRegion_ = game ? game->getNumRegions() : 0;
  const bool primaries = game && game->primaries_on;
  // Without primaries, the mode is forced to general and the toggle is hidden; paint skips any
  // button whose ShowHint is set.
  pollMode_ = primaries ? view_.pollMode : 0;
  TogglePrimariesButton->ShowHint = !primaries;
  // cleanMap_ is the unpainted map that is copied for each draw and each click; if the view has
  // none, drawMap and mapClick do nothing.
  if (view_.cleanMap) cleanMap_.Assign(view_.cleanMap);
}

TPredictionForm::~TPredictionForm() = default;

TPlayer* TPredictionForm::player() const { return view_.game ? view_.game->currentPlayer : nullptr; }

// partyIndex_ is passed as it stands; Previous and Next keep it between 0 and the party count
// minus 1.
TParty* TPredictionForm::shownParty() const {
  return view_.game && view_.game->parties ? view_.game->parties->GetParty(partyIndex_) : nullptr;
}

TPoliticalUnit* TPredictionForm::region() const {
  return view_.game ? view_.game->getRegion(selectedRegion_) : nullptr;
}

int TPredictionForm::entryCount() const { return values_.Count(); }

// freshCopy must come first, because checkCommit and refreshTexts read the values it loads.
void TPredictionForm::FormShow(TObject*) {
  freshCopy();
  checkCommit();
  refreshTexts();
  paint();
}

void TPredictionForm::freshCopy() {
  TPlayer* p = player();
  // A fresh poll for the player and game; it stays as constructed when there is no source poll to
  // copy.
  poll_ = std::make_unique<TPollData>(p, view_.game);
  // The player's own primary poll whichever party is shown: another
  // party's race reads what that poll holds of it.
  const TPollData* source = !p ? nullptr : pollMode_ == 1 ? p->primaryPoll.get() : p->generalPoll.get();
  if (source) poll_->CopyFrom(*source);
  // Resets the region as well, so every fresh copy starts at the starting region index again.
  selectedRegion_ = view_.game ? view_.game->getNumRegions() : 0;
  loadValues();
}

// values_ gets one entry per candidate of the shown party (mode 1) or per party (any other mode),
// with the percentage rounded to one decimal and the leader or party as its data pointer.
// refreshTexts and the Commit handler cast that pointer back according to pollMode_, so values_
// must be reloaded whenever the mode changes.
void TPredictionForm::loadValues() {
  values_.Clear();
  const TPercentages* shares = poll_ ? poll_->GetRegionPercentages(region()) : nullptr;
  TGameXml* game = view_.game;
  if (pollMode_ == 1) {
    if (TParty* party = shownParty())
      for (TLeader* candidate : party->leaders)
        values_.Add(roundTo(shares ? shares->GetPercentage(candidate, VoteCategory::kTotal, -1) : 0, 1), candidate);
  } else if (game && game->parties) {
    for (int i = 0; i < game->parties->GetCount(); ++i) {
      TParty* party = game->parties->GetParty(i);
      values_.Add(roundTo(shares ? shares->GetPartyPercentage(party, VoteCategory::kTotal, -1) : 0, 1), party);
    }
  }
  undecided_ = poll_ ? poll_->GetUndecidedPercent(region(), 1) : 0;
}

// Commit is hidden unless the values plus undecided round to exactly 100.0; for example, 45.5 + 40
// + 14.5 passes.
void TPredictionForm::checkCommit() {
  std::vector<double> values;
  for (int i = 0; i < values_.Count(); ++i) values.push_back(values_.GetValue(i));
  butCommitButton->ShowHint = !predictionCommitShown(values, undecided_);
}

void TPredictionForm::refreshTexts() {
  const TPoliticalUnit* r = region();
  const TPoliticalUnitDescription* d = r ? r->description.get() : nullptr;
  // The region name is cut to fit between the label's left edge and 5 pixels inside the panel: 773
  // − 5 − 606 = 162 pixels.
  regionNameLabel->Caption = fitTextToWidth(d ? d->name : "", "..", kPanelRight - 5 - regionNameLabel->Left,
                                            regionNameLabel->Font->Name, regionNameLabel->Font->Size);
  populationLabel->Caption = "Population:" + thousandsText(d ? d->population : 0);
  eligibleLabel->Caption = "Eligible Voters: " + thousandsText(d ? d->eligible_voters : 0);
  lblSumOfPercentages->Caption = FloatToStr(values_.Sum() + undecided_) + "%";

  // The table reads the region's seat record and its percentages, while the boxes read the poll's
  // region percentages through loadValues.
  const TSeats* seats = poll_ ? poll_->GetRegionSeats(r) : nullptr;
  const TPercentages* shares = seats ? seats->GetPercentages() : nullptr;
  TGameXml* game = view_.game;
  TParty* party = shownParty();
  partyNameLabel->Caption = pollMode_ == 1 && party ? party->name : "";
  // Centred between the arrows, and no wider than the room between them.
  fitCaption(partyNameLabel, NextButton->Left - PreviousButton->Left - PreviousButton->Width - 8);
  // With Previous at 540 and Next ending at 769, the centre is 654; the fitted width allowed is
  // 729 − 540 − 40 − 8 = 141 pixels.
  partyNameLabel->Left = (PreviousButton->Left + NextButton->Left + NextButton->Width) / 2 - partyNameLabel->Width / 2;
  // Adds up the seats of the listed rows so that the undecided row can show the rest of
  // totalSeats.
  int seatsShown = 0;
  for (int i = 0; i < kTableRows; ++i) {
    std::string name, votes, percent, seatText;
    TColor colour = clWhite;
    // Only the first kTableRows candidates or parties appear in the table; rows past the end get
    // blank captions.
    if (pollMode_ == 1 && party && i < party->GetLeaderCount()) {
      TLeader* candidate = party->leaders[static_cast<size_t>(i)];
      name = candidate->lastName;
      colour = candidate->player ? candidate->player->GetColour() : clWhite;
      const int won = seats ? seats->GetSeats(candidate) : 0;
      seatsShown += won;
      votes = votesText(shares ? shares->GetVotes(candidate, VoteCategory::kTotal) : 0);
      percent = FloatToStr(roundTo(shares ? shares->GetPercentage(candidate, VoteCategory::kTotal, -1) : 0, 1));
      seatText = std::to_string(won);
    } else if (pollMode_ == 0 && game && game->parties && i < game->parties->GetCount()) {
      TParty* p = game->parties->GetParty(i);
      name = p->name;
      colour = p->GetSecondColour();
      // In general mode, seats come from GetPartySeatsInLead, not from the seat record.
      const int won = poll_->GetPartySeatsInLead(p, r);
      seatsShown += won;
      votes = votesText(shares ? shares->GetPartyVotes(p, VoteCategory::kTotal) : 0);
      percent = FloatToStr(roundTo(shares ? shares->GetPartyPercentage(p, VoteCategory::kTotal, -1) : 0, 1));
      seatText = std::to_string(won);
    }
    nameLabel[i]->Caption = name;
    nameLabel[i]->Font->Color = colour;
    votesLabel[i]->Caption = votes;
    percentLabel[i]->Caption = percent;
    seatsLabel[i]->Caption = seatText;
  }

  // The edit rows show entries rowOffset_ to rowOffset_ + 3; a row past the last entry hides its
  // box and blanks its name.
  for (int row = 0; row < kEditRows; ++row) {
    const int entry = row + rowOffset_;
    TLabel* label = PercentEditCandidateNameLabel[row];
    TEdit* box = PercentEditBox[row];
    if (entry < entryCount()) {
      if (pollMode_ == 1) {
        auto* candidate = static_cast<TLeader*>(values_.GetData(entry));
        label->Caption = candidate->lastName;
        label->Font->Color = candidate->player ? candidate->player->GetColour() : clWhite;
      } else {
        auto* p = static_cast<TParty*>(values_.GetData(entry));
        label->Caption = p->name;
        label->Font->Color = p->GetSecondColour();
      }
      // This overwrites whatever was typed with the stored value, so refreshing while typing would
      // reset the box.
      box->Text = FloatToStr(values_.GetValue(entry));
      box->Visible = true;
    } else {
      label->Caption = "";
      box->Visible = false;
    }
  }

  PercentEditBoxUndecided->Text = FloatToStr(undecided_);
  undecidedVotesLabel->Caption = votesText(poll_ ? poll_->GetUndecidedTotal(r) : 0);
  undecidedPercentLabel->Caption = FloatToStr(poll_ ? poll_->GetUndecidedPercent(r, 1) : 0);
  // For example, 10 seats in total with 7 listed shows 3 here.
  undecidedSeatsLabel->Caption = std::to_string((seats ? seats->totalSeats : 0) - seatsShown);

  layoutTable();
  const int count = entryCount();
  // With 6 entries and an offset of 4, Down is hidden because 4 + 4 ≥ 6.
  UpButton->ShowHint = rowOffset_ <= 0;
  DownButton->ShowHint = rowOffset_ + kEditRows >= count;
  const int parties = game && game->parties ? game->parties->GetCount() : 0;
  // The party arrows are hidden in general mode and at either end of the party list.
  PreviousButton->ShowHint = pollMode_ == 0 || partyIndex_ <= 0;
  NextButton->ShowHint = pollMode_ == 0 || partyIndex_ >= parties - 1;
}

void TPredictionForm::layoutTable() {
  constexpr int kGap = 6;
  const int designed[4] = {kNameX, kVotesX, kPercentX, kSeatsX};
  int widest[4] = {};
  // Each column at its designed place or a gap after the one before,
  // whichever is further right; gives the last column's left.
  const auto placeColumns = [&](const int (&widths)[4]) {
    int left = kNameX;
    for (int column = 0; column < 4; ++column) {
      // For example, if the widest name is 100 pixels, the votes column goes to max(628, 540 + 100
      // + 6) = 646.
      if (column > 0) left = std::max(designed[column], left + widths[column - 1] + kGap);
      for (TLabel* l : tableColumns_[column]) l->Left = left;
    }
    return left;
  };
  // Sized in points, as the labels are drawn: a size in pixels would be
  // rounded to points when drawn and could come out wider than measured.
  for (int size = 8; size >= 6; --size) {
    for (int column = 0; column < 4; ++column) {
      widest[column] = 0;
      for (TLabel* l : tableColumns_[column]) {
        l->Font->Size = size;
        widest[column] = std::max(widest[column], static_cast<int>(l->Width));
      }
    }
    // Stops at the first size where the last column fits. If none fits, widest keeps the
    // measurements taken at size 6.
    if (placeColumns(widest) + widest[3] <= kPanelRight - 2) break;
  }
  // Names too wide even at the smallest size are cut short, so that the
  // figures after them end inside the panel.
  if (placeColumns(widest) + widest[3] > kPanelRight - 2) {
    // The names get what the panel has left after the other three columns and their three gaps.
    const int room = kPanelRight - 2 - kNameX - (widest[1] + widest[2] + widest[3] + 3 * kGap);
    widest[0] = 0;
    for (TLabel* l : tableColumns_[0]) {
      fitCaption(l, room);
      widest[0] = std::max(widest[0], static_cast<int>(l->Width));
    }
    placeColumns(widest);
  }
  // The boxes move right for a long name, as far as the arrows beside them
  // allow; a name wider still takes a smaller size, and is cut short only
  // when even the smallest does not fit.
  constexpr int kMostShift = 30;
  // 620 + 30 − 6 − 540 = 104 pixels are left for a name.
  const int room = kBoxX + kMostShift - kGap - kNameX;
  int widestName = 0;
  for (TLabel* l : editNames_) {
    l->Font->Size = 8;
    // Tries size 8, then 7, then 6, stopping at the first one that fits.
    for (int size = 7; size >= 6 && l->Width > room; --size) l->Font->Size = size;
    if (l->Width > room) l->Caption = fitTextToWidth(l->Caption, "..", room, l->Font->Name, l->Font->Size);
    widestName = std::max(widestName, static_cast<int>(l->Width));
  }
  // A 90-pixel name gives 540 + 90 + 6 − 620 = 16 pixels of shift; the result is held between 0
  // and 30.
  const int shift = std::clamp(kNameX + widestName + kGap - kBoxX, 0, kMostShift);
  for (size_t i = 0; i < editColumn_.size(); ++i) editColumn_[i]->Left = editColumnLefts_[i] + shift;
}

void TPredictionForm::PercentEditBoxKeyPress(TObject* sender, char& key) {
  auto* box = dynamic_cast<TEdit*>(sender);
  // Setting key to 0 makes the box drop the keystroke.
  if (box && !acceptPredictionKey(box->Text, key)) key = 0;
}

// Reading on key release sees the box's text after the key has taken effect.
void TPredictionForm::PercentEditBoxKeyUp(TObject*, unsigned short&, TShiftState) { readBoxes(); }

// Only visible rows are read; entries scrolled out of view keep their stored values.
void TPredictionForm::readBoxes() {
  for (int row = 0; row < kEditRows; ++row) {
    const int entry = row + rowOffset_;
    if (entry < entryCount()) values_.SetValue(entry, readPredictionBox(PercentEditBox[row]->Text));
  }
  undecided_ = readPredictionBox(PercentEditBoxUndecided->Text);
  checkCommit();
  // The sum is updated here rather than through refreshTexts, which would rewrite the boxes under
  // the typing.
  lblSumOfPercentages->Caption = FloatToStr(values_.Sum() + undecided_) + "%";
  paint();
  Repaint();
}

// In primaries each entry is one candidate. In general mode it is a party's whole leader list,
// which commitPrediction splits evenly among them.
void TPredictionForm::butCommitButtonClick(TObject*) {
  TGameXml* game = view_.game;
  if (!game || !poll_) return;
  std::vector<TPredictionEntry> entries;
  for (int i = 0; i < entryCount(); ++i) {
    TPredictionEntry entry;
    entry.percent = values_.GetValue(i);
    if (pollMode_ == 1)
      entry.candidates.push_back(static_cast<TLeader*>(values_.GetData(i)));
    else
      entry.candidates = static_cast<TParty*>(values_.GetData(i))->leaders;
    entries.push_back(std::move(entry));
  }
  commitPrediction(*poll_, region(), entries, undecided_);
  // The commit changes only the leaf votes, so seats are recomputed and summed up the tree before
  // loadValues rereads the region.
  recomputeSeats();
  loadValues();
  refreshTexts();
  paint();
  Repaint();
}

void TPredictionForm::recomputeSeats() {
  // Leaves allocate their seats first; then sumPollUpTree fills in every aggregate from the nation
  // down.
  TPoliticalUnit* nation = view_.game->nation.get();
  if (!nation) return;
  allocatePredictionLeaves(*poll_, nation);
  view_.game->sumPollUpTree(poll_.get(), nation);
}

// Works on a copy, so cleanMap_ stays unpainted for drawing.
void TPredictionForm::mapClick(int x, int y) {
  if (cleanMap_.Empty()) return;
  TBitmap work;
  work.Assign(&cleanMap_);
  // Unlike freshCopy, this keeps poll_, so committed predictions survive a change of region.
  selectedRegion_ = regionAtRedFill(view_.game, work, x, y, true);
  loadValues();
  checkCommit();
  refreshTexts();
  paint();
  Repaint();
}

void TPredictionForm::TogglePrimariesButtonClick(TObject*) {
  // Switching mode goes through Reset, because values_ holds leaders in one mode and parties in
  // the other.
  pollMode_ = pollMode_ == 1 ? 0 : 1;
  ResetButtonClick(this);
}

void TPredictionForm::ResetButtonClick(TObject*) {
  // Copies the player's poll again, which discards any committed predictions.
  freshCopy();
  checkCommit();
  refreshTexts();
  paint();
  Repaint();
}

void TPredictionForm::PreviousButtonClick(TObject*) {
  // A party change also makes a fresh copy, which discards any commits.
  if (partyIndex_ > 0) --partyIndex_;
  freshCopy();
  refreshTexts();
  paint();
  Repaint();
}

void TPredictionForm::NextButtonClick(TObject*) {
  const int parties = view_.game && view_.game->parties ? view_.game->parties->GetCount() : 0;
  if (partyIndex_ < parties - 1) ++partyIndex_;
  freshCopy();
  refreshTexts();
  paint();
  Repaint();
}

void TPredictionForm::UpButtonClick(TObject*) {
  // Pages back by a whole screen of edit rows, stopping at 0.
  rowOffset_ = std::max(0, rowOffset_ - kEditRows);
  refreshTexts();
  paint();
  Repaint();
}

void TPredictionForm::DownButtonClick(TObject*) {
  rowOffset_ += kEditRows;
  refreshTexts();
  paint();
  Repaint();
}

void TPredictionForm::closeButtonClick(TObject*) { ModalResult = mrOk; }

// The copy is coloured from the private poll on every paint, so the map always shows the latest
// commit.
void TPredictionForm::drawMap(TCanvas* canvas) {
  if (cleanMap_.Empty() || !view_.game) return;
  TBitmap work;
  work.Assign(&cleanMap_);
  // map_ was built with the address of mapSettings_, so the settings are filled in before
  // colouring.
  mapSettings_.pollMode = pollMode_;
  mapSettings_.selectedParty = shownParty();
  mapSettings_.shownPoll = poll_.get();
  mapSettings_.pollListOffset = rowOffset_;
  map_.colourRegions(&work, view_.game, main_map::kViewNormal, poll_.get(), pollMode_, view_.fiveColourMap);
  map_.drawLayers(&work, selectedRegion_, view_.game, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
                  main_map::kViewNormal, view_.fiveColourMap, rowOffset_);
  canvas->Draw(kMapLeft, kMapTop, &work);
}

// Draw order: the face and skin frame, the region picture, the label texts, the buttons, the map,
// the blue frames and finally the octagon border.
void TPredictionForm::paint() {
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  if (view_.regionImages) {
    TBitmap picture;
    if (view_.regionImages->GetBitmap(selectedRegion_, &picture)) c->StretchDraw(regionImage->BoundsRect(), &picture);
  }
  for (TControl* label : labels_)
    if (!label->Caption.empty()) {
      // In the label's own style, as it was measured: not in what the canvas
      // was last set to.
      c->Font->Style = label->Font->Style;
      drawOutlinedText(c, label->Font->Color, false, label->Caption, label->Top, label->Left, label->Font->Size,
                       label->Font->Name, clBlack);
    }
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const TControl* b = buttons_[i];
    // A set ShowHint marks a hidden button.
    if (b->ShowHint) continue;
    // Hover state 1 picks the highlighted cells; any other state picks the plain ones.
    const TImageList* cells = hoverStates_.getValue(static_cast<int>(i)) == 1 ? onCells_.get() : offCells_.get();
    cells->Draw(c, b->Left, b->Top, static_cast<int>(i));
  }
  drawMap(c);
  // The frames are drawn after the map so that it cannot cover the frame around it.
  for (TControl* shape : frames_) drawShapeOnCanvas(c, static_cast<TShape*>(shape));
  drawOctagonBorder(this, c);
}
