/*
 * The presenter reads the current player's primaries or general-election strategy and poll, splits
 * the game's regions into targeted and untargeted lists ordered by key, and turns each region into
 * a tab-separated line and the totals into captions. The form owns a presenter that it makes anew
 * at every show, and fills its two multi-select list boxes and three total labels from it. Each
 * button calls the presenter and then fillLists, so the boxes always show the presenter's latest
 * sort. The row numbers a box reports index the presenter's lists directly, so sort must run
 * before the boxes are filled. strategyButtonClick shows the form modally and calls
 * strategyScreenClosed only after the form is destroyed.
 */
#include "screens/campaign/electoral_strategy_form.h"

#include <algorithm>

#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/screen_pictures.h"
#include "screens/main/main_commands.h"
#include "screens/main/main_screen_host.h"
#include "shared/chance.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/number_list.h"
#include "shared/text_pages.h"

// --- the presenter ----------------------------------------------------------

TElectoralStrategyPresenter::TElectoralStrategyPresenter(TGameXml* game, int mode)
    : game_(game), mode_(mode == 1 && game && game->primaries_on ? 1 : 0) {}

// Null when there is no game; every method below treats a null player as an empty screen.
TPlayer* TElectoralStrategyPresenter::player() const { return game_ ? game_->currentPlayer : nullptr; }

ElectoralStrategy* TElectoralStrategyPresenter::strategy() const {
  const TPlayer* p = player();
  if (!p) return nullptr;
  // Mode 1 picks the primaries pair of strategy and poll, anything else the general pair; poll()
  // below follows the same rule.
  return mode_ == 1 ? p->primaryStrategy.get() : p->generalStrategy.get();
}

TPollData* TElectoralStrategyPresenter::poll() const {
  const TPlayer* p = player();
  if (!p) return nullptr;
  return mode_ == 1 ? p->primaryPoll.get() : p->generalPoll.get();
}

std::string TElectoralStrategyPresenter::title() const {
  return mode_ == 1 ? "Primaries Strategy" : "Electoral College Strategy";
}

// In the primaries a region with a pending contest keys on its whole day, and every held or
// contestless region shares kHeldKey. In the general election the key is the leader's lead margin
// in the current poll, so the ascending sort puts the narrowest or losing regions first.
int TElectoralStrategyPresenter::key(const TPoliticalUnit* region) const {
  const TPlayer* p = player();
  const TLeader* leader = p ? p->leader.get() : nullptr;
  if (mode_ == 1) {
    // A region holding no contest for the party sorts with the held ones.
    const TElectionEvent* contest = leader ? region->GetElectionEventForParty(leader->party) : nullptr;
    return !contest || contest->held ? kHeldKey : WholeDay(contest->date);
  }
  const TPollData* general = poll();
  return general && leader ? general->GetLeadMargin(leader, region) : 0;
}

// Both lists are emptied first, so a missing strategy leaves the screen with two empty lists
// rather than stale ones.
void TElectoralStrategyPresenter::sort() {
  in_.clear();
  out_.clear();
  ElectoralStrategy* s = strategy();
  if (!s) return;
  TNumberList<int> in, out;
  for (int i = 0; i < s->GetCount(); ++i) {
    // The strategy's count bounds the region index, and a null region is skipped, so every region
    // found lands in exactly one of the two lists.
    TPoliticalUnit* region = game_->getRegion(i);
    if (!region) continue;
    (s->IsTargeted(region) ? in : out).Add(key(region), region);
  }
  // Sorted by the number list, whose own sort decides the order of equal
  // keys (regions sharing a contest day).
  for (auto [list, entries] : {std::pair{&in, &in_}, std::pair{&out, &out_}}) {
    // The number list is sorted, and its values and region pointers are then copied out in that
    // order.
    list->SetSorted(0);
    for (int i = 0; i < list->Count(); ++i)
      entries->push_back({list->GetValue(i), static_cast<TPoliticalUnit*>(list->GetData(i))});
  }
}

// The columns are seats, name, signed margin with %, the leader's visits, the vice leader's
// visits, standing, and in the primaries the contest. For example, a region with 12 seats and 3
// leader visits starts "12", tab, its name, tab, the margin, tab, "P:3", tab.
std::string TElectoralStrategyPresenter::line(const TPoliticalUnit* region) const {
  const TPlayer* p = player();
  const TLeader* leader = p ? p->leader.get() : nullptr;
  const TPollData* shown = poll();
  const TSeats* seats = GetRegionSeats(shown, region);
  const std::string tab = "\t";
  std::string text = std::to_string(seats ? seats->totalSeats : 0) + tab +
                     (region->description ? region->description->name : std::string()) + tab +
                     signedNumberText(shown && leader ? shown->GetLeadMargin(leader, region) : 0, false, "") + "%" +
                     tab + "P:" + std::to_string(leader ? leader->GetRegionVisits(region->regionNumber) : 0) + tab;
  // An empty column keeps the later ones at their stops.
  text += p && p->viceLeader ? "VP:" + std::to_string(p->viceLeader->GetRegionVisits(region->regionNumber)) + tab : tab;
  // The poll's contest; before the first poll, the region's own.
  const TElectionEvent* polled = seats && seats->electionEvent ? seats->electionEvent
                                 : leader ? region->GetElectionEventForParty(mode_ == 1 ? leader->party : nullptr)
                                          : nullptr;
  // The standing column is left out once the polled contest is held, and also when there is no
  // poll at all.
  if (!(polled && polled->held) && shown) text += shown->GetStandingText(region) + tab;
  // A pending primary adds its date as mm/dd/yyyy, the days from today to it, and C for a closed
  // or O for an open contest.
  if (mode_ == 1) {
    const TElectionEvent* contest = leader ? region->GetElectionEventForParty(leader->party) : nullptr;
    if (!contest)
      text += "No contest";
    else if (contest->held)
      text += "Completed";
    else
      text += FormatDateTime("mm/dd/yyyy", contest->date) + tab + std::to_string(DaysBetween(game_->today, contest->date)) +
              tab + (contest->closed ? "C" : "O");
  }
  return text;
}

std::vector<std::string> TElectoralStrategyPresenter::lines(const std::vector<Entry>& list) const {
  std::vector<std::string> out;
  for (const Entry& e : list) out.push_back(line(e.region));
  return out;
}

// Seats looked up with a null region give the whole-country figure; with no poll the count reads
// 0.
std::string TElectoralStrategyPresenter::neededText() const {
  const TSeats* national = GetRegionSeats(poll(), nullptr);
  return "Needed: " + std::to_string(national ? national->GetMajority() : 0);
}

std::string TElectoralStrategyPresenter::inLeadText() const {
  const TPlayer* p = player();
  // The flag passed is true in general mode, so both totals follow the screen's current mode.
  return "Total In Lead: " + FloatToStr(p ? game_->sumTargetedSeatsWithSupport(p->playerIndex, mode_ == 0) : 0);
}

std::string TElectoralStrategyPresenter::inStrategyText() const {
  const TPlayer* p = player();
  return "Total In Strategy: " + FloatToStr(p ? game_->sumTargetedSeats(p->playerIndex, mode_ == 0) : 0);
}

void TElectoralStrategyPresenter::setTargeted(const std::vector<Entry>& list, const std::vector<int>& rows,
                                              bool targeted) {
  ElectoralStrategy* s = strategy();
  if (!s) return;
  // The rows name regions of the list as it stood; copy before changing.
  std::vector<TPoliticalUnit*> regions;
  for (const int row : rows)
    if (row >= 0 && row < static_cast<int>(list.size())) regions.push_back(list[static_cast<size_t>(row)].region);
  for (TPoliticalUnit* region : regions) s->SetTargeted(region, targeted);
  // The strategy has changed, so the lists are rebuilt; the caller's list may be one of them.
  sort();
}

void TElectoralStrategyPresenter::toggleMode() {
  // Without primaries the toggle does nothing and the screen stays in general mode.
  if (!game_ || !game_->primaries_on) return;
  mode_ = mode_ == 1 ? 0 : 1;
  sort();
}

// --- the screen -------------------------------------------------------------

namespace {

// These are applied to both boxes in FormShow; fitRegionColumn measures the gap between the first
// two stops.
const std::vector<int> kTabStops = {20, 90, 115, 135, 140, 185, 220, 235, 255};
constexpr int kListLeft = 40, kListWidth = 500, kListHeight = 176;

// The image becomes a 137 by 23 caption button, with fuchsia drawn as transparent.
TImage* captionImage(TForm* form, TImage* image, const std::string& caption, int left, int top) {
  image->SetBounds(left, top, 137, 23);
  image->Picture->Bitmap->Assign(drawCaptionPicture(caption, 137, 23, false).get());
  image->Picture->Bitmap->Transparent = true;
  image->Picture->Bitmap->TransparentColor = clFuchsia;
  image->Cursor = 2;
  image->Parent = form;
  return image;
}

// The region's name, the line's second column, shortened to end a blank
// before the next stop: a longer one would push the later columns on by a
// stop and out from under their heads.
std::string fitRegionColumn(TListBox* box, const std::string& line) {
  // A line with fewer than two stops, or without a second tab, is returned unchanged. Otherwise
  // the name may take up to the width between the first two stops, less one blank.
  const std::vector<int> stops = box->TabStopPixels();
  const size_t start = line.find('\t');
  const size_t end = start == std::string::npos ? start : line.find('\t', start + 1);
  if (stops.size() < 2 || end == std::string::npos) return line;
  TCanvas* c = box->Canvas;
  const std::string name = line.substr(start + 1, end - start - 1);
  return line.substr(0, start + 1) + fitTextOnCanvas(c, name, "..", stops[1] - stops[0] - c->TextWidth(" ")) +
         line.substr(end);
}

}  // namespace

// Only controls are built here; the presenter is made in FormShow, so the paint handler must cope
// with none.
TElectoralStrategyForm::TElectoralStrategyForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner), view_(view) {
  ClientWidth = 580;
  ClientHeight = 583;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 1000;

  auto label = [this](int left, int top) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 0);
    l->Font->Name = "Arial";
    l->Font->Size = 8;
    l->Font->Color = clWhite;
    l->Transparent = true;
    l->Parent = this;
    return l;
  };
  // MultiSelect without ExtendedSelect makes each click toggle one line, which is what kHelp tells
  // the player.
  auto list = [this](int top) {
    TListBox* box = make<TListBox>();
    box->Parent = this;
    box->SetBounds(kListLeft, top, kListWidth, kListHeight);
    box->Font->Name = "Lucida Console";
    box->Font->Size = 8;
    box->ItemHeight = 11;
    box->MultiSelect = true;
    box->ExtendedSelect = false;
    return box;
  };
  inStrategyTitleLabel = label(kListLeft, 50);
  inStrategyTitleLabel->Caption = "Regions in Strategy";
  electoralStrategyRegionsListBox = list(68);
  removeFromStrategyImage = captionImage(this, make<TImage>(), "Remove", kListLeft, 250);
  notInStrategyTitleLabel = label(kListLeft, 282);
  notInStrategyTitleLabel->Caption = "Regions not in Strategy";
  notElectoralStrategyRegionsListBox = list(300);
  addToStrategyImage = captionImage(this, make<TImage>(), "Add", kListLeft, 482);
  TogglePrimariesOrGeneralImage = captionImage(this, make<TImage>(), "Primaries / General", 403, 482);
  electVotesNeededLabel = label(200, 486);
  totalVotesInLeadLabel = label(200, 252);
  totalInElectoralStrategyLabel = label(370, 252);
  helpLabel = label(0, 0);
  doneImage = make<TImage>();
  doneImage->Parent = this;
  doneImage->Cursor = 2;
  doneImage->Picture->Bitmap->Assign(drawCaptionPicture("Done", 60, 23, false).get());
  doneImage->SetBounds(0, 0, 60, 23);

  removeFromStrategyImage->OnClick = [this](TObject* s) { removeFromStrategyImageClick(s); };
  addToStrategyImage->OnClick = [this](TObject* s) { addToStrategyImageClick(s); };
  TogglePrimariesOrGeneralImage->OnClick = [this](TObject* s) { TogglePrimariesOrGeneralImageClick(s); };
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };

  // The form gets show and paint handlers and no mouse handlers of its own.
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, [this](TObject* s) { FormPaint(s); }, TFormMouse{});
  // The skin is read from the game folder.
  formKit.enterProgramFolder();
}

TElectoralStrategyForm::~TElectoralStrategyForm() = default;

void TElectoralStrategyForm::FormShow(TObject*) {
  // The stops must be set before fillLists, because fitRegionColumn reads them back from the box.
  for (TListBox* box : {electoralStrategyRegionsListBox, notElectoralStrategyRegionsListBox})
    box->SetTabStops(kTabStops);
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  helpLabel->Caption = kHelp;
  // Each show starts a new presenter in the mode the main view was polling, primaries only for
  // pollMode 1.
  presenter = std::make_unique<TElectoralStrategyPresenter>(view_.game, view_.pollMode == 1 ? 1 : 0);
  TogglePrimariesOrGeneralImage->Visible = view_.game && view_.game->primaries_on;
  presenter->sort();
  fillLists();
}

// The captions are refreshed before the boxes are refilled.
void TElectoralStrategyForm::fillLists() {
  electVotesNeededLabel->Caption = presenter->neededText();
  totalVotesInLeadLabel->Caption = presenter->inLeadText();
  totalInElectoralStrategyLabel->Caption = presenter->inStrategyText();
  auto fill = [this](TListBox* box, const std::vector<TElectoralStrategyPresenter::Entry>& list) {
    box->Items->Clear();
    for (const std::string& line : presenter->lines(list)) box->Items->Add(fitRegionColumn(box, line));
  };
  fill(electoralStrategyRegionsListBox, presenter->inList());
  fill(notElectoralStrategyRegionsListBox, presenter->outList());
  // The totals are painted on the face, which a new caption leaves as it was.
  InvalidateFace();
}

void TElectoralStrategyForm::move(TListBox* source, const std::vector<TElectoralStrategyPresenter::Entry>& list,
                                  bool targeted) {
  // A click with nothing selected only shows a message; the strategy is left unchanged.
  if (source->ItemIndex < 0) {
    showMessageBox(kNoLine, this);
    return;
  }
  std::vector<int> rows;
  // Every selected row is sent, not just ItemIndex, so one click can move several regions.
  for (int i = 0; i < source->Items->Count(); ++i)
    if (source->Selected(i)) rows.push_back(i);
  presenter->setTargeted(list, rows, targeted);
  fillLists();
}

void TElectoralStrategyForm::removeFromStrategyImageClick(TObject*) {
  // The list passed is the presenter's own, which setTargeted's sort rebuilds; the rows are read
  // from it before that happens.
  move(electoralStrategyRegionsListBox, presenter->inList(), false);
}

void TElectoralStrategyForm::addToStrategyImageClick(TObject*) {
  move(notElectoralStrategyRegionsListBox, presenter->outList(), true);
}

// Repaint is needed as well as fillLists, because the painted title changes with the mode.
void TElectoralStrategyForm::TogglePrimariesOrGeneralImageClick(TObject*) {
  presenter->toggleMode();
  fillLists();
  Repaint();
}

void TElectoralStrategyForm::doneImageClick(TObject*) {
  playFormClose();
  ModalResult = mrOk;
}

// The presenter is null before the first show, so the title is then empty.
void TElectoralStrategyForm::FormPaint(TObject*) {
  formKit.skin().paintFrame(Canvas, true, false, this);
  drawOctagonBorder(this, Canvas);
  drawScreenTitle(Canvas, presenter ? presenter->title() : "", ClientWidth);
}

// The form gets a copy of the view that carries the host's current game and poll mode.
void strategyButtonClick(TMainScreenHost& host, const TMainScreenView& view) {
  if (!host.game()) return;
  TMainScreenView shown = view;
  shown.game = host.game();
  shown.pollMode = host.view().pollMode;
  {
    TElectoralStrategyForm form(host.mainForm(), shown);
    form.ShowModal();
    // The main form is updated before strategyScreenClosed runs and while the modal form still
    // exists.
    host.mainForm()->Update();
  }
  strategyScreenClosed(host);
}
