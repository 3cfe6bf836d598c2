/*
 * Plans a candidate's or running mate's activities for the turn and shows them in a panel on the
 * main screen. TActivitySchedule works on the activity list of the player's leader or vice leader:
 * it dates and places entries by walking the list, adds activities from templates (charging
 * command points and taking speech focus rows), removes or swaps them, and words the info lines of
 * the selected entry. TActivtyForm holds the available-template buttons, one button per scheduled
 * entry and the info labels; every change ends in changed(), which lays the panel out again and
 * asks the host to redraw. activityPanelButtonClick destroys the panel on each click and builds a
 * new one when the click opens it.
 */
#include "screens/main/activity_panel.h"

#include <algorithm>
#include <cmath>

#include "data/activities/activity.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/datetime.h"
#include "screens/campaign/campaign_ledger.h"
#include "screens/kit/image_button.h"
#include "screens/main/main_commands.h"
#include "screens/main/main_screen_host.h"
#include "shared/chance.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

// --- the schedule ---

TActivitySchedule::TActivitySchedule(TGameXml* game, TPlayer* player, bool runningMate, TComponent* owner)
    : game_(game), player_(player), runningMate_(runningMate), owner_(owner) {}

// Each of these four reads from the vice leader when runningMate_ is set, else from the leader; a
// missing player or person gives an empty name, zero or null.
std::string TActivitySchedule::lastName() const {
  if (!player_) return "";
  if (runningMate_) return player_->viceLeader ? player_->viceLeader->lastName : "";
  return player_->leader ? player_->leader->lastName : "";
}

int TActivitySchedule::count() const {
  if (!player_) return 0;
  if (runningMate_) return player_->viceLeader ? player_->viceLeader->GetActivityCount() : 0;
  return player_->leader ? player_->leader->GetActivityCount() : 0;
}

TActivity* TActivitySchedule::at(int index) const {
  if (!player_) return nullptr;
  if (runningMate_) return player_->viceLeader ? player_->viceLeader->GetActivity(index) : nullptr;
  return player_->leader ? player_->leader->GetActivity(index) : nullptr;
}

int TActivitySchedule::location() const {
  if (!player_) return 0;
  if (runningMate_) return player_->viceLeader ? player_->viceLeader->location : 0;
  return player_->leader ? player_->leader->location : 0;
}

// With no game the schedule counts as full, so add refuses; otherwise it is full once the list has
// as many entries as the turn has days.
bool TActivitySchedule::full() const { return !game_ || count() >= game_->daysPerTurn; }

// Re-dates and re-places the list in its order. Days start the day before today, so the first
// movable entry gets today; a fixed entry resets the day to its own date. For today 100 and a list
// of movable, convention on 103, movable, the dates become 100, 103, 104. An entry that needs a
// location moves the place on; the others take the last place passed, starting from the person's
// location.
void TActivitySchedule::walk() {
  if (!game_) return;
  int where = location();
  TDateTime day = WholeDay(game_->today) - 1;
  for (int i = 0; i < count(); ++i) {
    TActivity& a = *at(i);
    if (a.requiresLocation) where = a.region;
    // A convention keeps its fixed date; the days after it follow it.
    if (a.movable) {
      day += 1;
      a.date = day;
    } else {
      day = WholeDay(a.date);
    }
    a.region = where;
  }
}

void TActivitySchedule::prepare(TActivity& activity) {
  if (runningMate_)
    player_->PrepareViceLeaderActivity(&activity, player_->playerIndex);
  else
    player_->PrepareLeaderActivity(&activity, player_->playerIndex);
}

// Puts the new activity in the first gap of consecutive days: for today 100 and dates 100, 101,
// 104, entry 2 is the first whose date is past today+2, so it goes in at 2 dated 102. With no gap
// it is appended dated today plus the count. game_, player_ and the chosen person must exist; add
// checks them.
int TActivitySchedule::insert(std::unique_ptr<TActivity> activity) {
  const int today = WholeDay(game_->today);
  TActivity* a = activity.get();
  for (int i = 0; i < count(); ++i)
    if (today + i < WholeDay(at(i)->date)) {
      a->date = today + i;
      return runningMate_ ? player_->viceLeader->InsertActivity(i, std::move(activity))
                          : player_->leader->InsertActivity(i, std::move(activity));
    }
  a->date = today + count();
  return runningMate_ ? player_->viceLeader->AddActivity(std::move(activity))
                      : player_->leader->AddActivity(std::move(activity));
}

bool TActivitySchedule::add(const TActivity& chosenTemplate) {
  if (!game_ || !player_ || !player_->hq) return false;
  if (runningMate_ && !player_->viceLeader) return false;
  const int nation = game_->getNumRegions();
  // A selected region equal to the number of regions stands for the whole nation, which a
  // location-bound activity cannot take.
  if (chosenTemplate.requiresLocation && selectedRegion == nation) {
    showMessageBox(kNeedsRegion, owner_);
    return false;
  }
  if (full()) return false;
  // Checked before the focus is chosen, so that a refusal leaves the
  // speeches and insights as they were.
  if (!player_->hq->CanSpendCP(activityCharge(chosenTemplate))) {
    showMessageBox(kNoCPs, owner_);
    return false;
  }
  // The dates are brought up to date so that insert finds the gaps in the current schedule.
  walk();
  auto activity = std::make_unique<TActivity>();
  activity->CopyFrom(chosenTemplate);
  // An activity that needs no location is placed on the whole nation.
  activity->region = activity->requiresLocation ? selectedRegion : nation;
  activity->targetPlayer = player_->playerIndex;
  // Returning here, after a cancel, leaves the command points uncharged and nothing inserted.
  if (activity->hasIssueFocus && !chooseFocusFor(*activity)) return false;
  commitCP(*player_->hq, activityCharge(*activity));
  // An activity with basePower -1 is not prepared here; one with a focus has already been prepared
  // by the chooser.
  if (activity->basePower != -1) prepare(*activity);
  insert(std::move(activity));
  // The walk after inserting fixes the dates and places of the entries behind the new one.
  walk();
  return true;
}

// Returns false with no chooser set, or on cancel. A speech whose focus has not been chosen opens
// on the last available issue instead of its stored focus.
bool TActivitySchedule::chooseFocusFor(TActivity& activity) {
  if (!chooseFocus) return false;
  const bool speech = activity.kind == akPolicySpeech;
  int row = activity.focus;
  if (speech && !activity.focusChosen) row = player_->policySpeeches->GetLastAvailableIssue();
  // The chooser changes insight marks as the player clicks; a cancel puts
  // them back, so no insight stays locked without a speech to use it.
  const TInsightState before(player_);
  const TFocusChoice choice = chooseFocus(
      {"Select Activity Focus", row, activity.targetPlayer, speech ? fmSpeech : fmTheme, 1, activity.usesInsight});
  if (choice.result == -1) {
    before.restore();
    return false;
  }
  auto isRow = [](int r) { return r >= 0 && r < PolicySpeechesBox::kFocusSlots; };
  // Only a row the speech really holds is given back.
  if (speech && activity.focusChosen && choice.row != activity.focus && isRow(activity.focus))
    player_->policySpeeches->SetAvailable(activity.focus, 1);
  activity.focus = choice.row;
  activity.targetPlayer = choice.player;
  activity.usesInsight = choice.insight;
  prepare(activity);
  if (speech && isRow(choice.row)) player_->policySpeeches->SetAvailable(choice.row, 0);
  activity.focusChosen = 1;
  return true;
}

// Only a movable entry with an issue focus is opened; a cancel leaves it as it was.
void TActivitySchedule::edit() {
  TActivity* a = at(selected);
  if (!a || !a->hasIssueFocus || !a->movable) return;
  chooseFocusFor(*a);
}

// A speech gives back its insight and its focus row; then the command points are released,
// computed from the activity before it is deleted.
bool TActivitySchedule::remove() {
  TActivity* a = at(selected);
  // A convention stays, whichever way its deletion is asked for.
  if (!a || !a->movable || !player_) return false;
  if (a->kind == akPolicySpeech) {
    // Only the speech that holds the insight gives it back.
    if (a->usesInsight && player_->policySpeeches->IsInsightInUse()) {
      player_->research->UnmarkInsightInUse(a->focus);
      player_->policySpeeches->SetInsightInUse(false);
    }
    if (a->focus >= 0 && a->focus < PolicySpeechesBox::kFocusSlots) player_->policySpeeches->SetAvailable(a->focus, 1);
  }
  releaseCP(*player_->hq, activityCharge(*a));
  if (runningMate_)
    player_->viceLeader->DeleteActivity(selected);
  else
    player_->leader->DeleteActivity(selected);
  // The selection stays on the same index if it still exists, else moves to the new last entry:
  // deleting entry 2 of 3 selects 1; an empty list selects -1.
  if (count() == 0)
    selected = -1;
  else if (selected >= count())
    selected = count() - 1;
  walk();
  return true;
}

// Both entries must exist, differ and be movable. The selection follows the moved entry to its new
// place, and the walk re-dates both to fit their new positions.
bool TActivitySchedule::exchange(int from, int to) {
  TActivity* a = at(from);
  TActivity* b = at(to);
  if (!a || !b || from == to || !a->movable || !b->movable) return false;
  if (runningMate_)
    player_->viceLeader->ExchangeActivities(from, to);
  else
    player_->leader->ExchangeActivities(from, to);
  selected = to;
  walk();
  return true;
}

bool TActivitySchedule::deleteShown() const {
  const TActivity* a = at(selected);
  return a && a->movable;
}

bool TActivitySchedule::editShown() const {
  const TActivity* a = at(selected);
  return a && a->movable && a->hasIssueFocus;
}

std::string TActivitySchedule::buttonText(int index) const {
  const TActivity* a = at(index);
  // The "ddd" format gives the weekday's short name before the activity's name; an index with no
  // activity gives an empty caption.
  return a ? "   " + FormatDateTime("ddd", a->date) + ":   " + a->name : std::string();
}

// With nothing selected, no game or no player, the default Info leaves every caption empty.
TActivitySchedule::Info TActivitySchedule::info() const {
  Info out;
  const TActivity* a = at(selected);
  if (!a || !game_ || !player_) return out;
  // The running mate names issues as his candidate does.
  const TLeader* candidate = player_->leader.get();
  auto issueName = [&](int row) -> std::string {
    const TIssue* issue = candidate && row >= 0 ? candidate->GetIssuePosition(row) : nullptr;
    return issue ? issue->name : std::string();
  };
  out.name = "Activity Name : " + a->name;
  if (a->kind == akBarnStorming) {
    const Theme* theme = player_->theme.get();
    // A barnstorming entry lists up to three used theme slots, each with its power, shown as zero
    // when negative; any other activity shows its focus on the first line only.
    for (int s = 0; s < 3 && theme; ++s) {
      if (!theme->IsSlotUsed(s)) continue;
      const int power = game_->getBarnstormPower(player_->playerIndex, theme->GetSlotIssue(s), theme->GetSlotWho(s),
                                                 runningMate_ ? 1 : 0, a->region, -1);
      out.focus[s] = issueName(theme->GetSlotIssue(s)) + " - POWER : " + std::to_string(std::max(0, power));
    }
  } else {
    out.focus[0] = issueName(a->focus);
  }
  out.commandPoints = "Command Points : " + std::to_string(a->commandPoints);
  out.energyPoints = "Energy Points : " + std::to_string(a->energyPoints);
  out.cost = "Cost : " + thousandsText(static_cast<int>(std::trunc(a->cost)));
  out.newsChance = "Chance Of News : " + std::to_string(a->GetNewsChance());
  const TPoliticalUnit* region = game_->getRegion(a->region);
  // The location shows n/a for an activity not tied to a location, and also when the region or its
  // description is missing.
  out.location = "Location : " + (a->requiresLocation && region && region->description ? region->description->name
                                                                                         : std::string("n/a"));
  return out;
}

// --- layouts ---

std::vector<TPoint> availableGrid(int areaLeft, int areaTop, int areaWidth, int count) {
  // Lays 32-pixel icons in rows 42 apart, the first 10 below the top. The column count starts at
  // width/32 and drops until the gaps are at least 5 wide. For width 200 and 3 icons, 6 columns
  // leave a gap of 1, so 5 columns are used with gap 6; fewer icons than columns respread them,
  // here 3 columns with gap 26, at x offsets 26, 84 and 142.
  std::vector<TPoint> out;
  if (count <= 0) return out;
  int n = std::max(1, areaWidth / 32);
  while (n > 1 && (areaWidth - 32 * n) / (n + 1) < 5) --n;
  int gap = (areaWidth - 32 * n) / (n + 1);
  if (count < n) {
    n = count;
    gap = (areaWidth - 32 * count) / (count + 1);
  }
  for (int k = 0; k < count; ++k)
    out.push_back({areaLeft + gap + (k % n) * (gap + 32), areaTop + 10 + (k / n) * 42});
  return out;
}

// Shares the area's height less a 1-pixel frame on each side among the entries, the first ones one
// pixel taller for the remainder: height 102 and 3 entries give 34, 33 and 33.
std::vector<TRect> scheduleRects(int areaLeft, int areaTop, int areaWidth, int areaHeight, int count) {
  std::vector<TRect> out;
  if (count <= 0) return out;
  const int room = std::max(0, areaHeight - 2);
  const int each = room / count, taller = room % count;
  int top = areaTop + 1;
  for (int i = 0; i < count; ++i) {
    const int height = each + (i < taller ? 1 : 0);
    out.push_back(Bounds(areaLeft + 1, top, areaWidth - 2, height));
    top += height;
  }
  return out;
}

// --- the panel ---

namespace {

// The edit and delete icons the panel draws for itself.
std::unique_ptr<TBitmap> drawPanelIcon(bool edit) {
  // A 32 by 32 black square with a yellow diagonal stroke for edit or a red cross for delete.
  auto icon = std::make_unique<TBitmap>(32, 32);
  TCanvas* c = icon->Canvas;
  c->Brush->Color = clBlack;
  c->FillRect(Rect(0, 0, 32, 32));
  c->Pen->Width = 3;
  c->Pen->Color = edit ? clYellow : clRed;
  if (edit) {
    c->MoveTo(8, 24);
    c->LineTo(24, 8);
  } else {
    c->MoveTo(9, 9);
    c->LineTo(23, 23);
    c->MoveTo(23, 9);
    c->LineTo(9, 23);
  }
  return icon;
}

// Every panel button is parented to the form, hovers blue and writes in white.
TImageButton* makeButton(TActivtyForm* form, TColor back) {
  auto* b = form->make<TImageButton>();
  b->Parent = form;
  b->SetBackColor(back);
  b->SetHoverColor(clBlue);
  b->SetHover(true);
  b->Font->Color = clWhite;
  return b;
}

// The schedule buttons' handlers find their own index by this lookup at the moment of the event,
// so no handler keeps a fixed position; -1 means not in the list.
int indexOf(const std::vector<TImageButton*>& list, const TObject* b) {
  const auto at = std::find(list.begin(), list.end(), b);
  return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

}  // namespace

// Only the controls and their handlers are made here; their places are set by FormResize.
TActivtyForm::TActivtyForm(TComponent* owner, TMainScreenHost* host)
    : TForm(owner), host_(host), background_(std::make_unique<TBitmap>()) {
  Color = clNavy;
  auto shape = [this]() {
    TShape* s = make<TShape>();
    s->Parent = this;
    s->Brush->Style = bsClear;
    s->Pen->Color = clBlue;
    return s;
  };
  auto label = [this]() {
    TLabel* l = make<TLabel>();
    l->Parent = this;
    l->Transparent = true;
    l->Font->Color = clWhite;
    return l;
  };
  headingShape = shape();
  availableShape = shape();
  scheduleShape = shape();
  infoShape = shape();
  titleLabel = label();
  titleLabel->Font->Size = 10;
  titleLabel->Font->Color = clYellow;
  ActivityName = label();
  for (TLabel*& l : ActivityFocus) l = label();
  CommandPoints = label();
  EnergyPoints = label();
  ActivityCostLabel = label();
  ChanceOfNews = label();
  Location = label();

  editButton = makeButton(this, clBlack);
  editButton->SetIconWidth(32);
  editButton->SetButtonIcon(drawPanelIcon(true).get());
  editButton->Visible = false;
  editButton->Hint = "Change the focus of this activity.";
  editButton->OnClick = [this](TObject*) { editClick(); };
  deleteButton = makeButton(this, clBlack);
  deleteButton->SetIconWidth(32);
  deleteButton->SetButtonIcon(drawPanelIcon(false).get());
  deleteButton->Visible = false;
  deleteButton->Hint = "Take this activity off the schedule.";
  deleteButton->OnClick = [this](TObject*) { deleteClick(); };
  closeButton = makeButton(this, clBlack);
  closeButton->Caption = "__";
  closeButton->Font->Assign(*titleLabel->Font);
  closeButton->OnClick = [this](TObject*) {
    focusOnSchedule_ = false;
    Close();
  };
  // Edit and delete get their size now because FormResize places them from their widths and
  // heights.
  for (TImageButton* b : {editButton, deleteButton})
    b->SetBounds(0, 0, 36, 36);

  OnResize = [this](TObject* s) { FormResize(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnKeyUp = [this](TObject* s, unsigned short& key, TShiftState shift) { FormKeyUp(s, key, shift); };
  // The opener places the panel before showing it.
  OnShow = [this](TObject* s) { FormResize(s); };
}

TActivtyForm::~TActivtyForm() = default;

void TActivtyForm::setLeader(TPlayer* player) { personChosen(player, false); }
void TActivtyForm::setViceLeader(TPlayer* player) { personChosen(player, true); }

// A new schedule replaces the old one and takes the panel's selected region. The focus chooser
// reads the issue images when it runs, so images set after this still reach it.
void TActivtyForm::personChosen(TPlayer* player, bool runningMate) {
  TGameXml* game = host_ ? host_->game() : nullptr;
  schedule_ = std::make_unique<TActivitySchedule>(game, player, runningMate, this);
  schedule_->selectedRegion = selectedRegion_;
  schedule_->chooseFocus = [this, game](const TFocusRequest& request) {
    TMainScreenView view;
    view.game = game;
    view.issueImages = issueImages;
    return runFocusChooser(host_ ? host_->mainForm() : nullptr, view, request);
  };
  syncScheduleButtons();
  layoutAll();
}

// Keeps the form's copy and the schedule's copy of the region the same.
void TActivtyForm::setSelectedRegion(int region) {
  selectedRegion_ = region;
  if (schedule_) schedule_->selectedRegion = region;
}

void TActivtyForm::setBackground(const TBitmap* picture) {
  background_ = std::make_unique<TBitmap>();
  if (picture) background_->Assign(picture);
}

// A null template is ignored. The button's index into templates_ equals its place in
// availableButtons and is captured by its click handler.
void TActivtyForm::addActivityButton(TActivity* chosenTemplate) {
  if (!chosenTemplate) return;
  const int index = static_cast<int>(templates_.size());
  templates_.push_back(chosenTemplate);
  TImageButton* b = makeButton(this, clNavy);
  b->SetIconWidth(32);
  if (chosenTemplate->picture) b->SetButtonIcon(chosenTemplate->picture.get());
  b->SetBounds(0, 0, 32, 32);
  b->Hint = chosenTemplate->name;
  b->Tag = index;
  b->OnClick = [this, index](TObject*) { availableClick(index); };
  availableButtons.push_back(b);
  layoutAvailableButtons();
}

// One button per activity in the list: every one is shown, so that the
// buttons and the list never part (a list longer than the turn's days only
// refuses new activities).
void TActivtyForm::syncScheduleButtons() {
  const int wanted = schedule_ ? schedule_->count() : 0;
  // Spare buttons are hidden and lose their handlers but are kept by the form.
  while (static_cast<int>(scheduleButtons.size()) > wanted) {
    TImageButton* b = scheduleButtons.back();
    scheduleButtons.pop_back();
    b->Visible = false;
    b->OnClick = nullptr;
    b->OnMouseDown = nullptr;
    b->OnMouseUp = nullptr;
  }
  while (static_cast<int>(scheduleButtons.size()) < wanted) {
    TImageButton* b = makeButton(this, clNavy);
    b->SetIconWidth(32);
    b->ShowHoverFrame = true;
    b->HoverFrameColor = clBlue;
    b->ShowFocusRect = true;
    b->FocusRectColor = clNavy;
    b->OnClick = [this](TObject* sender) { scheduleEnter(indexOf(scheduleButtons, sender)); };
    b->OnMouseDown = [this](TObject* sender, TMouseButton, TShiftState, int, int) {
      dragFrom_ = indexOf(scheduleButtons, sender);
    };
    // The release point is turned into form coordinates by adding the source button's position;
    // every other button containing it receives the drop. dragFrom_ is reset to -1 on each
    // release, and a release over the pressed button itself drops nothing.
    b->OnMouseUp = [this](TObject* sender, TMouseButton, TShiftState, int x, int y) {
      const auto* source = static_cast<const TControl*>(sender);
      const int px = source->Left + x, py = source->Top + y;
      const int from = std::exchange(dragFrom_, -1);
      for (size_t i = 0; i < scheduleButtons.size(); ++i) {
        const TControl* c = scheduleButtons[i];
        if (c != source && px >= c->Left && px < c->Left + c->Width && py >= c->Top && py < c->Top + c->Height)
          dropOn(from, static_cast<int>(i));
      }
    };
    scheduleButtons.push_back(b);
  }
}

void TActivtyForm::FormResize(TObject*) {
  // Below the heading the height is cut into thirds, the available band 40 smaller and the info
  // band 40 larger: with 300 left, 60, 100 and 140, each band overlapping the one above by a
  // pixel.
  const int w = ClientWidth, h = ClientHeight;
  headingShape->SetBounds(1, 1, w - 1, kHeading);
  const int third = (h - kHeading) / 3;
  availableShape->SetBounds(1, kHeading, w - 1, third - 40);
  scheduleShape->SetBounds(1, availableShape->Top + availableShape->Height - 1, w - 1, third);
  infoShape->SetBounds(1, scheduleShape->Top + scheduleShape->Height - 1, w - 1, third + 40);
  // Edit and delete sit in the bottom right, 5 from the edges and 2 apart.
  editButton->SetBounds(w - editButton->Width - deleteButton->Width - 5, h - editButton->Height - 5,
                        editButton->Width, editButton->Height);
  deleteButton->SetBounds(editButton->Left + editButton->Width + 2, editButton->Top, deleteButton->Width,
                          deleteButton->Height);
  closeButton->SetBounds(w - 28, 4, 24, 22);
  const int infoLeft = 8;
  int top = infoShape->Top + 6;
  // The info lines go down the info band 15 apart, starting 6 inside it.
  for (TLabel* l : {ActivityName, ActivityFocus[0], ActivityFocus[1], ActivityFocus[2], CommandPoints, EnergyPoints,
                    ActivityCostLabel, ChanceOfNews, Location}) {
    l->Left = infoLeft;
    l->Top = top;
    top += 15;
  }
  layoutAll();
}

void TActivtyForm::layoutAvailableButtons() {
  const std::vector<TPoint> at = availableGrid(availableShape->Left, availableShape->Top, availableShape->Width,
                                               static_cast<int>(availableButtons.size()));
  for (size_t k = 0; k < at.size(); ++k) availableButtons[k]->SetBounds(at[k].x, at[k].y, 32, 32);
}

void TActivtyForm::layoutSchedule() {
  if (!schedule_) return;
  // Walking first makes the captions show current dates, and syncing makes one button exist for
  // each entry before they are placed.
  schedule_->walk();
  syncScheduleButtons();
  const std::vector<TRect> at = scheduleRects(scheduleShape->Left, scheduleShape->Top, scheduleShape->Width,
                                              scheduleShape->Height, schedule_->count());
  for (size_t i = 0; i < at.size(); ++i) {
    TImageButton* b = scheduleButtons[i];
    const TActivity* a = schedule_->at(static_cast<int>(i));
    b->SetBounds(at[i].Left, at[i].Top, at[i].Width(), at[i].Height());
    b->Caption = schedule_->buttonText(static_cast<int>(i));
    b->SetButtonIcon(a->picture.get());
    b->Tag = static_cast<int>(i);
    // The selected entry stands out as the one with the input focus.
    b->SetBackColor(static_cast<int>(i) == schedule_->selected ? RGB(0, 0, 176) : clNavy);
    b->Visible = true;
  }
}

void TActivtyForm::layoutAll() {
  layoutAvailableButtons();
  layoutSchedule();
  showActivityInfo();
  Invalidate();
}

void TActivtyForm::showActivityInfo() {
  // Centred, the title keeps as clear of the left edge as of the close
  // button in the top right corner (24 wide, 4 in from the edge); a long
  // name is shortened, never the word after it.
  const std::string after = " Activity";
  // The room is the width less 32 at each side, for the close button and its margins, less the
  // width of " Activity".
  const int room = ClientWidth - 2 * (24 + 4 + 4) - titleLabel->Canvas->TextWidth(after);
  titleLabel->Caption =
      schedule_ ? fitTextOnCanvas(titleLabel->Canvas, schedule_->lastName(), "..", room) + after : std::string();
  titleLabel->Left = ClientWidth / 2 - titleLabel->Width / 2;
  titleLabel->Top = 12 - titleLabel->Height / 2 + 4;
  const TActivitySchedule::Info info = schedule_ ? schedule_->info() : TActivitySchedule::Info{};
  ActivityName->Caption = info.name;
  for (int i = 0; i < 3; ++i) ActivityFocus[i]->Caption = info.focus[i];
  CommandPoints->Caption = info.commandPoints;
  EnergyPoints->Caption = info.energyPoints;
  ActivityCostLabel->Caption = info.cost;
  ChanceOfNews->Caption = info.newsChance;
  Location->Caption = info.location;
  editButton->Visible = schedule_ && schedule_->editShown();
  deleteButton->Visible = schedule_ && schedule_->deleteShown();
}

// Every edit of the schedule ends here; the host's redraw is skipped when no host was given.
void TActivtyForm::changed() {
  layoutAll();
  if (!host_) return;
  host_->reselectRegion();
  host_->drawScreen();
  host_->repaint();
}

void TActivtyForm::FormPaint(TObject*) {
  if (background_->Empty()) return;
  Canvas->Draw(0, 0, background_.get());
}

void TActivtyForm::availableClick(int index) {
  // A click on an available activity takes the focus off the schedule even when the add is
  // refused.
  focusOnSchedule_ = false;
  if (!schedule_ || index < 0 || index >= static_cast<int>(templates_.size())) return;
  if (schedule_->add(*templates_[static_cast<size_t>(index)])) changed();
}

// Selecting an entry also selects its region, on the panel, the schedule and the host's view, so a
// later location-bound add goes to that region.
void TActivtyForm::scheduleEnter(int index) {
  if (!schedule_ || !schedule_->at(index)) return;
  focusOnSchedule_ = true;
  schedule_->selected = index;
  setSelectedRegion(schedule_->at(index)->region);
  if (host_) host_->view().selectedRegion = selectedRegion_;
  changed();
}

void TActivtyForm::dropOn(int from, int to) {
  if (schedule_ && schedule_->exchange(from, to)) changed();
}

// The panel is laid out again and the host redrawn even when the chooser was cancelled.
void TActivtyForm::editClick() {
  focusOnSchedule_ = false;
  if (!schedule_) return;
  schedule_->edit();
  changed();
}

void TActivtyForm::deleteClick() {
  if (schedule_ && schedule_->remove()) changed();
}

void TActivtyForm::FormKeyUp(TObject*, unsigned short& key, TShiftState shift) {
  if (!schedule_) return;
  const int n = schedule_->count();
  if (key == VK_TAB && n > 0) {
    // The entries are the tab stops, in their order: Tab from outside the
    // schedule takes the first and steps on to the next; from the last (or
    // Shift+Tab from the first) the focus leaves the schedule.
    const bool back = (shift & ssShift) != 0;
    const int at = schedule_->selected;
    int next = back ? n - 1 : 0;
    if (focusOnSchedule_ && at >= 0) next = at + (back ? -1 : 1);
    if (next >= 0 && next < n)
      scheduleEnter(next);
    else
      focusOnSchedule_ = false;
  } else if (key == VK_UP || key == VK_DOWN) {
    if (n > 0) {
      const int at = schedule_->selected;
      // From outside the schedule Up takes the last entry and Down the first;
      // within it the arrows step as the focus would.
      int next = key == VK_UP ? n - 1 : 0;
      if (focusOnSchedule_ && at >= 0) next = std::clamp(at + (key == VK_UP ? -1 : 1), 0, n - 1);
      scheduleEnter(next);
    }
    // The arrows and Delete are consumed here; Tab is passed on.
    key = 0;
  } else if (key == VK_DELETE) {
    deleteClick();
    key = 0;
  }
}

// --- the opener ---

void activityPanelButtonClick(TMainScreenHost& host, std::unique_ptr<TActivtyForm>& panel, bool leaderButton,
                              const TActivityPanelPlace& place) {
  // The panel is destroyed on every click; a new one is built only when the action opens it for a
  // person the player has, a running mate needing a vice leader.
  TGameXml* game = host.game();
  const bool visible = panel && panel->Visible;
  const TActivityAction action = activityButtonClick(host.view(), visible, leaderButton);
  panel.reset();
  TPlayer* player = game ? game->currentPlayer : nullptr;
  const bool runningMate = action == TActivityAction::OpenForViceLeader;
  if (action != TActivityAction::Close && player && (!runningMate || player->viceLeader)) {
    panel = std::make_unique<TActivtyForm>(host.mainForm(), &host);
    panel->Parent = host.mainForm();
    panel->SetBounds(place.area.Left, place.area.Top, place.area.Width(), place.area.Height());
    panel->setBackground(place.background);
    panel->issueImages = place.issueImages;
    panel->setSelectedRegion(host.view().selectedRegion);
    if (runningMate)
      panel->setViceLeader(player);
    else
      panel->setLeader(player);
    // The offered templates come from the game's leader or vice leader list, by the panel's
    // person.
    const int offered = runningMate ? game->getNumViceLeaderActivities() : game->getNumLeaderActivities();
    for (int i = 0; i < offered; ++i) {
      TActivity* activity = runningMate ? game->getViceLeaderActivity(i) : game->getLeaderActivity(i);
      // A candidate living on the party's grant holds no fundraisers.
      if (activity->kind == akFundraiser && !player->leader->raisesOwnFunds) continue;
      panel->addActivityButton(activity);
    }
    panel->Show();
  }
  // The host redraws whether the panel was opened or closed.
  host.reselectRegion();
  host.drawScreen();
  host.repaint();
}
