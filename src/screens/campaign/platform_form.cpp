/*
 * Shows one candidate's issue platform and lets the current player step his own candidate's
 * positions. TPlatformPresenter keeps which party and candidate are shown, moves between them with
 * the arrows, and turns game data into the captions, the region and party centres and the weighted
 * averages. TplatformForm creates its labels, shapes and images hidden, fills their captions in
 * updateDisplay and paints all of them into a back buffer in drawForm, skipping any control whose
 * ShowHint is true, so ShowHint acts as a hide flag. FormShow must call presenter.start before the
 * first updateDisplay; each click then runs presenter, updateDisplay, drawForm and Repaint in that
 * order.
 */
#include "screens/campaign/platform_form.h"

#include <cmath>
#include <cstdlib>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/strings.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/goal_texts.h"
#include "screens/main/main_screen_host.h"
#include "screens/information/political_spectrum.h"
#include "screens/kit/screen_pictures.h"
#include "shared/chance.h"
#include "shared/drawing.h"
#include "shared/text_pages.h"

// --- the presenter ----------------------------------------------------------

TPlatformPresenter::TPlatformPresenter(TGameXml* game, int viewedRegion) : game_(game), region_(viewedRegion) {}

TParty* TPlatformPresenter::party() const {
  return game_ && game_->parties ? game_->parties->GetParty(partyIndex_) : nullptr;
}

TPoliticalUnit* TPlatformPresenter::region() const { return game_ ? game_->getRegion(region_) : nullptr; }

bool TPlatformPresenter::primaries() const { return game_ && game_->primaries_on; }
bool TPlatformPresenter::regionalism() const { return game_ && game_->regionalism_on; }
// True without a game as well; a region index at or past the region count means the whole nation
// is viewed.
bool TPlatformPresenter::nationViewed() const { return !game_ || region_ >= game_->getNumRegions(); }

// Drives the bracketed party-centre bonuses, the longer step hint and the gray party-centre bar.
bool TPlatformPresenter::beforeConvention() const {
  const TParty* p = party();
  return primaries() && p && !p->conventionHeld;
}

// Only the current player's own leader may be edited; step refuses every other candidate.
bool TPlatformPresenter::ownCandidate() const {
  return candidate_ && game_ && game_->currentPlayer && game_->currentPlayer->leader.get() == candidate_;
}

// -1 for a candidate with no player, which overallText and issueNameText use as "not in play".
int TPlatformPresenter::playerNumber() const {
  return candidate_ && candidate_->player ? candidate_->player->playerIndex : -1;
}

// Starts on the current player's leader; without one, candidate_ stays null and both indices stay
// 0. Each loop keeps the last matching index, or 0 when nothing matches.
void TPlatformPresenter::start() {
  candidate_ = nullptr;
  partyIndex_ = candidateIndex_ = 0;
  TPlayer* current = game_ ? game_->currentPlayer : nullptr;
  if (!current || !current->leader) return;
  candidate_ = current->leader.get();
  const TParty* own = candidate_->party;
  if (!own || !game_->parties) return;
  for (int i = 0; i < game_->parties->GetCount(); ++i)
    if (game_->parties->GetParty(i) == own) partyIndex_ = i;
  for (int i = 0; i < own->GetLeaderCount(); ++i)
    if (own->GetLeader(i) == candidate_) candidateIndex_ = i;
}

// -1 only for a missing or empty party, so any party with leaders counts for partyWithCandidate.
// It prefers the first leader with a player and falls back to 0; leaders [no player, player,
// player] give 1.
int TPlatformPresenter::firstShownCandidate(const TParty* p) const {
  if (!p || p->GetLeaderCount() == 0) return -1;
  for (int i = 0; i < p->GetLeaderCount(); ++i)
    if (const TLeader* l = p->GetLeader(i); l && l->player) return i;
  return 0;
}

// Checks parties from + direction onward, one at a time, until an end of the list; from 2 going -1
// checks 1 then 0, and gives -1 when neither has leaders.
int TPlatformPresenter::partyWithCandidate(int from, int direction) const {
  if (!game_ || !game_->parties) return -1;
  for (int i = from + direction; i >= 0 && i < game_->parties->GetCount(); i += direction)
    if (firstShownCandidate(game_->parties->GetParty(i)) >= 0) return i;
  return -1;
}

// Only a non-null leader changes the view, so a step past either end of a party leaves indices and
// candidate as they were.
void TPlatformPresenter::show(int partyIndex, int index) {
  TParty* p = game_ && game_->parties ? game_->parties->GetParty(partyIndex) : nullptr;
  TLeader* l = p ? p->GetLeader(index) : nullptr;
  if (!l) return;
  partyIndex_ = partyIndex;
  candidateIndex_ = index;
  candidate_ = l;
}

// With primaries the arrows move by index within and across parties; without them only the player
// arrows show, each jumping to the next party in that direction that has leaders, and the party
// arrows and label keep Arrows' defaults.
TPlatformPresenter::Arrows TPlatformPresenter::arrows() const {
  Arrows a;
  if (primaries()) {
    const TParty* p = party();
    a.partyLabel = true;
    a.previousParty = partyIndex_ > 0;
    // primaries() being true already guarantees game_ is set here.
    a.nextParty = game_->parties && partyIndex_ < game_->parties->GetCount() - 1;
    a.previousPlayer = candidateIndex_ > 0;
    a.nextPlayer = p && candidateIndex_ < p->GetLeaderCount() - 1;
  } else {
    a.previousPlayer = partyWithCandidate(partyIndex_, -1) >= 0;
    a.nextPlayer = partyWithCandidate(partyIndex_, +1) >= 0;
  }
  return a;
}

// With primaries an out-of-range index is simply rejected by show.
void TPlatformPresenter::previousCandidate() {
  if (primaries()) {
    show(partyIndex_, candidateIndex_ - 1);
  } else if (const int p = partyWithCandidate(partyIndex_, -1); p >= 0) {
    // A party's candidate in play, never the index kept from another party.
    show(p, firstShownCandidate(game_->parties->GetParty(p)));
  }
}

void TPlatformPresenter::nextCandidate() {
  if (primaries()) {
    show(partyIndex_, candidateIndex_ + 1);
  } else if (const int p = partyWithCandidate(partyIndex_, +1); p >= 0) {
    show(p, firstShownCandidate(game_->parties->GetParty(p)));
  }
}

// A new party always opens on its first leader.
void TPlatformPresenter::previousParty() {
  if (primaries() && partyIndex_ > 0) show(partyIndex_ - 1, 0);
}

void TPlatformPresenter::nextParty() {
  if (primaries() && game_->parties && partyIndex_ < game_->parties->GetCount() - 1) show(partyIndex_ + 1, 0);
}

// A row maps to issue slot row + kFirstIssueSlot. The position changes only for the own candidate
// and only when TPlayer::IsValidIssuePosition accepts the result, so a click at either end of the
// scale does nothing; the return value says whether anything changed.
bool TPlatformPresenter::step(int row, int delta) {
  if (!ownCandidate() || row < 0 || row >= kRows) return false;
  TIssue* stand = candidate_->GetIssuePosition(row + TPoliticalUnitIssues::kFirstIssueSlot);
  if (!stand) return false;
  const int next = stand->position + delta;
  if (!TPlayer::IsValidIssuePosition(next)) return false;
  stand->position = next;
  return true;
}

std::string TPlatformPresenter::title() const {
  return candidate_ ? candidate_->firstName + " " + candidate_->lastName + "'s Platform" : "Platform";
}

std::string TPlatformPresenter::bonusesAreFor() const {
  // Three headers: plain bonuses, a prompt to pick a region when regionalism shows the nation, or
  // bonuses and centres for the region.
  if (!regionalism()) return "Platform bonuses are for:";
  return nationViewed() ? "To view regional bonuses and issue centers," : "Platform bonuses/centres are for:";
}

std::string TPlatformPresenter::regionViewing() const {
  if (!regionalism()) {
    const TPoliticalUnit* nation = game_ ? game_->nation.get() : nullptr;
    return nation && nation->description ? nation->description->name : "";
  }
  // Completes the sentence begun by bonusesAreFor's "To view regional bonuses and issue centers,"
  // header.
  if (nationViewed()) return "click a region on the main map first.";
  const TPoliticalUnit* r = region();
  return r && r->description ? r->description->name : "";
}

// The weighted figure comes from the game's spectrum position for the candidate's player number.
// Both figures are rounded to a whole number to pick the spectrum name and printed to one decimal
// beside it.
std::string TPlatformPresenter::overallText() const {
  if (!candidate_) return "";
  const double plain = candidate_->GetAveragePosition();
  // A candidate not in play has no weighting of his own: his plain average.
  const double weighted = playerNumber() >= 0 ? game_->getSpectrumPosition(playerNumber()) : plain;
  auto whole = [](double v) { return static_cast<int>(roundTo(v, 0)); };
  return candidate_->lastName + "'s " + "Average: " + spectrumName(whole(weighted)) + "  (" +
         formatRealThousands(weighted, 1) + ")  if weighted for issue profiles, " + spectrumName(whole(plain)) +
         "  (" + formatRealThousands(plain, 1) + ")  if not weighted, " + " where 1 is Far-Left, 7 is Far-Right";
}

// When regionalism shows the whole nation the bare issue name is returned; otherwise the regional
// match bonus follows a comma, and before the convention the party match bonus follows in
// brackets.
std::string TPlatformPresenter::issueNameText(int row) const {
  const int slot = row + TPoliticalUnitIssues::kFirstIssueSlot;
  std::string text = game_ ? game_->getIssueNameOrGeneral(slot) : "";
  if (regionalism() && nationViewed()) return text;
  const int n = playerNumber();
  text += ", " + signedNumberText(game_->getIssueMatchInRegion(region(), n, slot, n), false, "");
  if (beforeConvention())
    text += " (" + signedNumberText(game_->getIssueMatchWithParty(region(), n, slot, n), false, "") + ")";
  return text;
}

std::string TPlatformPresenter::positionName(int row) const {
  const TIssue* stand = candidate_ ? candidate_->GetIssuePosition(row + TPoliticalUnitIssues::kFirstIssueSlot) : nullptr;
  return stand ? ideologyName(stand->position) : "";
}

std::string TPlatformPresenter::positionDescription(int row) const {
  const int slot = row + TPoliticalUnitIssues::kFirstIssueSlot;
  const TIssue* stand = candidate_ ? candidate_->GetIssuePosition(slot) : nullptr;
  if (!stand) return "";
  // A scenario may describe fewer than seven positions: the one nearest the
  // candidate's stands for his, the lower of two equally near.
  const TIssuePosition* best = nullptr;
  for (int i = 0; i < stand->GetPositionCount(); ++i) {
    const TIssuePosition* p = stand->GetPosition(i);
    if (!p) continue;
    const int distance = std::abs(static_cast<int>(p->position) - stand->position);
    // With described positions 1, 3, 5 and 7 and a candidate at 4, both 3 and 5 lie 1 away, and 3
    // is kept.
    if (!best || distance < std::abs(static_cast<int>(best->position) - stand->position) ||
        (distance == std::abs(static_cast<int>(best->position) - stand->position) && p->position < best->position))
      best = p;
  }
  return best ? best->description : "";
}

// Before the convention the hint also explains the white region or nation centre bar and the gray
// party centre bar, naming the region when one is viewed.
std::string TPlatformPresenter::stepHint() const {
  if (!beforeConvention()) return TplatformForm::kStepHint;
  const TPoliticalUnit* r = region();
  const std::string whose =
      nationViewed() || !r || !r->description ? std::string("the national") : r->description->name + "'s";
  return std::string(TplatformForm::kStepHint) + " " + "The white bar represents " + whose +
         " center. The gray bar during primaries represents the regional party centre.";
}

std::string TPlatformPresenter::helpText() const {
  std::string text =
      "Click on an issue icon to view all candidate positions. Position bonuses are at the end of the issue names.";
  if (beforeConvention()) text += " Party center position bonuses are in brackets.";
  return text;
}

// 0 when there is no region, no issue list or no issue in that slot.
double TPlatformPresenter::regionCentre(int row) const {
  const TPoliticalUnit* r = region();
  const TIssue* issue = r && r->issues ? r->issues->GetIssue(row + TPoliticalUnitIssues::kFirstIssueSlot) : nullptr;
  return issue ? issue->centre : 0;
}

double TPlatformPresenter::partyCentre(int row) const {
  return game_ ? game_->getPartyPositionInRegion(region(), party(), row + TPoliticalUnitIssues::kFirstIssueSlot) : 0;
}

// --- the screen -------------------------------------------------------------

namespace {

// Issue rows sit in two columns of nine, 46 pixels apart, starting at top 90.
constexpr int kTop = 90, kRowHeight = 46;
constexpr int kColumnLeft[2] = {30, 410};
constexpr int kStep = 14;          // the step buttons' size
constexpr int kBarBox = 130;       // B: room for the bar between the step buttons
constexpr int kIconLeft = 0, kTextLeft = 38;

// Rows 0 to 8 use the left column and the rest the right; rowTop wraps with row % 9, so row 10
// lands at 410, 90 + 46 = 136.
int rowLeft(int row) { return kColumnLeft[row < 9 ? 0 : 1]; }
int rowTop(int row) { return kTop + (row % 9) * kRowHeight; }

}  // namespace

// Every control is created invisible; what the user sees is drawForm's painting of these controls
// into the back buffer.
TplatformForm::TplatformForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner),
      presenter(view.game, view.selectedRegion),
      view_(view),
      backBuffer_(std::make_unique<TBitmap>()),
      frameOnImages_(std::make_unique<TImageList>(32, 32)),
      frameOffImages_(std::make_unique<TImageList>(32, 32)),
      buttonIconImageList_(std::make_unique<TImageList>(kStep, kStep)) {
  // ClientWidth must be set before the stripes below, whose width is derived from it.
  ClientWidth = 795;
  ClientHeight = 562;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 1700;

  // Registering each label in labels_ is what makes drawForm paint its caption.
  auto label = [this](int left, int top, int size, TColor colour) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 0);
    l->Font->Name = "Arial";
    l->Font->Size = size;
    l->Font->Color = colour;
    l->Transparent = true;
    l->Visible = false;
    labels_.push_back(l);
    return l;
  };
  auto image = [this](int left, int top, int width, int height, const std::string& hint) {
    TImage* i = make<TImage>();
    i->SetBounds(left, top, width, height);
    i->Cursor = 2;
    i->Hint = hint;
    i->Visible = false;
    return i;
  };

  // Nine alternating stripes, each spanning both columns from 24 to ClientWidth - 24, one per row
  // pair.
  for (int k = 0; k < 9; ++k) {
    TShape* s = make<TShape>();
    s->SetBounds(24, kTop + k * kRowHeight - 2, ClientWidth - 48, kRowHeight - 2);
    s->Pen->Color = RGB(0, 0, 64);
    s->Brush->Color = k % 2 ? RGB(0, 0, 81) : RGB(0, 0, 64);
    s->Visible = false;
    issueShape[k] = s;
  }
  for (int i = 0; i < kRows; ++i) {
    const int left = rowLeft(i), top = rowTop(i);
    issueButton[i] = image(left + kIconLeft, top + 5, 32, 32, "");
    issueButton[i]->OnClick = [this, i](TObject*) { createLargeSpectrum(i); };
    issueButtons_.push_back(issueButton[i]);
    // In the left column the decrease button sits at 68 and the increase button at 68 + 14 + 4 +
    // 130 + 4 = 220, leaving the bar room between them.
    decreasePPButton[i] = image(left + kTextLeft, top + 14, kStep, kStep, kStepHint);
    increasePPButton[i] = image(left + kTextLeft + kStep + 4 + kBarBox + 4, top + 14, kStep, kStep, kStepHint);
    // Tag carries the row number.
    decreasePPButton[i]->Tag = increasePPButton[i]->Tag = i;
    decreasePPButton[i]->OnClick = [this, i](TObject*) { stepClick(i, -1); };
    increasePPButton[i]->OnClick = [this, i](TObject*) { stepClick(i, +1); };
    issueNameLabel[i] = label(left + kTextLeft, top, 7, clWhite);
    positionLabel[i] = label(0, top + 14, 7, clWhite);
    positionDescriptionLabel[i] = label(left + kTextLeft, top + 28, 6, clSilver);
    positionDescription2Label[i] = label(left + kTextLeft, top + 36, 6, clSilver);
  }
  // drawForm draws stepButtons_[k] with icon k of buttonIconImageList_, so this order (all
  // decreases, all increases, then the legend button) must match the icon list.
  for (TImage* b : decreasePPButton) stepButtons_.push_back(b);
  for (TImage* b : increasePPButton) stepButtons_.push_back(b);
  // The legend button joins stepButtons_, but drawForm always shows it, even for another
  // candidate's platform.
  bedeutungButton = image(326, 72, kStep, kStep, kLegendHint);
  bedeutungButton->Cursor = 1;
  stepButtons_.push_back(bedeutungButton);

  previousPlayerImage = image(32, 50, 20, 20, "View the previous candidate's platform.");
  nextPlayerImage = image(56, 50, 20, 20, "View the next candidate's platform.");
  prevPartyImage = image(124, 50, 20, 20, "View the previous candidate's platform.");
  nextPartyImage = image(148, 50, 20, 20, "View the next candidate's platform.");
  previousPlayerImage->OnClick = [this](TObject*) { page(&TPlatformPresenter::previousCandidate); };
  nextPlayerImage->OnClick = [this](TObject*) { page(&TPlatformPresenter::nextCandidate); };
  prevPartyImage->OnClick = [this](TObject*) { page(&TPlatformPresenter::previousParty); };
  nextPartyImage->OnClick = [this](TObject*) { page(&TPlatformPresenter::nextParty); };
  // Index d of arrows_ selects arrowOn_[d] or arrowOff_[d], drawn for TArrowDirection d, and
  // arrowStates_ value d, so the four must stay in this order.
  arrows_ = {previousPlayerImage, nextPlayerImage, prevPartyImage, nextPartyImage};

  doneImage = image(0, 0, 17, 15, "");
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  playerImage = image(84, 44, 32, 32, "");
  playerImage->Cursor = 1;
  regionFlagImage = image(720, 44, 38, 28, "");
  regionFlagImage->Cursor = 1;
  pictures_ = {doneImage, playerImage, regionFlagImage};
  // Hover handling covers the step buttons first, then the three pictures.
  hoverImages_ = stepButtons_;
  hoverImages_.insert(hoverImages_.end(), pictures_.begin(), pictures_.end());

  partyLabel = label(174, 54, 8, clWhite);
  bonusesAreForLabel = label(350, 42, 8, clWhite);
  regionViewingLabel = label(350, 56, 8, clYellow);
  veryHighProfileLabel = label(350, 74, 7, clWhite);
  highProfileLabel = label(440, 74, 7, clWhite);
  mediumProfileLabel = label(510, 74, 7, clWhite);
  lowProfileLabel = label(590, 74, 7, clWhite);
  // Placed just below the ninth row, at 90 + 9 * 46 + 2 = 506.
  overallLabel = label(30, kTop + 9 * kRowHeight + 2, 7, clWhite);
  // One line for the longest help text.
  helpLabel = label(0, 0, 7, clYellow);
  veryHighProfileLabel->Caption = "Very High Profile";
  highProfileLabel->Caption = "High Profile";
  mediumProfileLabel->Caption = "Medium Profile";
  lowProfileLabel->Caption = "Low Profile";

  // Issue buttons and arrows click with the sound; step buttons and the
  // close picture without it.
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_,
      cellButtonMouse(issueButtons_, hoverImages_, issueStates_, helpLabel, arrows_, arrowStates_,
                      [this] { drawForm(); }));

  formKit.enterProgramFolder();
  // One "blank" frame cell per issue row, loaded in on and off states.
  const std::vector<std::string> frames(kRows, "blank");
  loadButtonCells(frameOnImages_.get(), frameOffImages_.get(), 32, 32, frames, "platform/");
  fillStepIcons(buttonIconImageList_.get(), kRows);
  for (int d = 0; d < 4; ++d) {
    arrowOn_[d] = drawArrowPicture(static_cast<TArrowDirection>(d), 20, true);
    arrowOff_[d] = drawArrowPicture(static_cast<TArrowDirection>(d), 20, false);
  }
  loadClosePicture(doneImage);
  // The back buffer covers the whole client area that drawForm repaints.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
}

TplatformForm::~TplatformForm() = default;

// With the left column's buttons: 220 - (68 + 14 + 4) - 4 + 12 = 142, which is 130 + 12.
int TplatformForm::barWidth() const {
  // B + 12, B being the room between the step buttons less 4 on each side.
  return increasePPButton[0]->Left - (decreasePPButton[0]->Left + decreasePPButton[0]->Width + 4) - 4 + 12;
}

// Starts 6 pixels before the bar room, so a bar of barWidth overhangs the room by 6 on each side:
// 80 to 222 around 86 to 216.
int TplatformForm::barLeft(int row) const {
  return decreasePPButton[row]->Left + decreasePPButton[row]->Width + 4 - 6;
}

// presenter.start runs before any caption is built, since every caption depends on the shown
// candidate.
void TplatformForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  presenter.start();

  // The header shifts right when regionalism is off.
  const int headerLeft = presenter.regionalism() ? 350 : 376;
  bonusesAreForLabel->Left = headerLeft;
  regionViewingLabel->Left = headerLeft;
  bonusesAreForLabel->Caption = presenter.bonusesAreFor();
  const std::string where = presenter.regionViewing();
  // A region name is cut with ".." so it ends 4 pixels before the flag picture.
  regionViewingLabel->Caption =
      presenter.regionalism() && !presenter.nationViewed()
          ? fitTextToWidth(where, "..", regionFlagImage->Left - headerLeft - 4, regionViewingLabel->Font->Name,
                           regionViewingLabel->Font->Size)
          : where;
  // Without regionalism no bars are drawn, and the position names move up 4 pixels.
  if (!presenter.regionalism())
    for (TLabel* l : positionLabel) l->Top = l->Top - 4;
  updateDisplay();

  // No flag is shown when regionalism is on and the nation is viewed; without regionalism the cell
  // at index getNumRegions, after the regions' own, is used.
  const bool noFlag = presenter.regionalism() && presenter.nationViewed();
  regionFlagImage->ShowHint = noFlag;
  if (!noFlag && view_.regionImages && view_.game) {
    const int picture = presenter.regionalism() ? view_.selectedRegion : view_.game->getNumRegions();
    TBitmap cell;
    if (picture >= 0 && picture < view_.regionImages->Count() && view_.regionImages->GetBitmap(picture, &cell)) {
      resizeBitmap(&cell, 38, 28);
      regionFlagImage->Picture->Bitmap->Assign(&cell);
    }
  }
  // Hover states start cleared so no arrow or frame opens highlighted.
  arrowStates_.setAllValues(0);
  issueStates_.setAllValues(0);
  drawForm();
}

void TplatformForm::setupArrows() {
  const TPlatformPresenter::Arrows a = presenter.arrows();
  // ShowHint true hides the arrow from drawForm, so each flag is the negation of the presenter's
  // permission.
  previousPlayerImage->ShowHint = !a.previousPlayer;
  nextPlayerImage->ShowHint = !a.nextPlayer;
  prevPartyImage->ShowHint = !a.previousParty;
  nextPartyImage->ShowHint = !a.nextParty;
  partyLabel->ShowHint = !a.partyLabel;
}

void TplatformForm::updateDisplay() {
  setupArrows();
  // The average is cut with ".." to end at the stripes' right edge, 24 + 747 = 771.
  const int overallRight = issueShape[8]->Left + issueShape[8]->Width;
  overallLabel->Caption = fitTextToWidth(presenter.overallText(), "..", overallRight - overallLabel->Left,
                                         overallLabel->Font->Name, overallLabel->Font->Size);
  TLabel* legend[] = {veryHighProfileLabel, highProfileLabel, mediumProfileLabel, lowProfileLabel};
  // The legend runs from importance 4 for very high down to 1 for low.
  for (int k = 0; k < 4; ++k) legend[k]->Font->Color = TGameXml::getImportanceColour(4 - k);

  // Descriptions wrap to end 7 pixels before the right column's icons: 410 - 68 - 7 = 335 in the
  // left column. Only the first two wrapped lines are shown.
  const int wrapWidth = issueButton[9]->Left - positionDescriptionLabel[0]->Left - 7;
  // Half the space between the left column's increase button and the right column; each position
  // name is centred that far past its own increase button, at 234 + 88 = 322 in the left column.
  const int gap = (issueButton[9]->Left - (increasePPButton[0]->Left + increasePPButton[0]->Width)) / 2;
  for (int i = 0; i < kRows; ++i) {
    const int slot = i + TPoliticalUnitIssues::kFirstIssueSlot;
    issueNameLabel[i]->Font->Color = view_.game ? view_.game->getIssueImportanceColour(slot) : clWhite;
    issueNameLabel[i]->Caption = presenter.issueNameText(i);
    positionLabel[i]->Caption = presenter.positionName(i);
    positionLabel[i]->Left =
        increasePPButton[i]->Left + increasePPButton[i]->Width + gap - positionLabel[i]->Width / 2;
    TStringList lines;
    wrapTextToLines(presenter.positionDescription(i), &lines, wrapWidth, positionDescriptionLabel[i]->Font->Name,
                    positionDescriptionLabel[i]->Font->Size, backBuffer_->Canvas);
    positionDescriptionLabel[i]->Caption = lines.Count() > 0 ? lines.Get(0) : "";
    positionDescription2Label[i]->Caption = lines.Count() > 1 ? lines.Get(1) : "";
    decreasePPButton[i]->Hint = increasePPButton[i]->Hint = presenter.stepHint();
  }
  // The party name is shown only with primaries, when the party arrows are in use.
  if (presenter.primaries() && presenter.party()) {
    partyLabel->Caption = presenter.party()->name;
    // The party's name ends before the region header beside it.
    fitCaption(partyLabel, regionViewingLabel->Left - 4 - partyLabel->Left);
  }

  // The portrait is cleared to black each time, so a candidate without a player shows an empty
  // square.
  TBitmap* portrait = playerImage->Picture->Bitmap;
  portrait->SetSize(32, 32);
  portrait->Canvas->Brush->Color = clBlack;
  portrait->Canvas->FillRect(Rect(0, 0, 32, 32));
  const TLeader* shown = presenter.candidate();
  if (view_.game && shown && shown->player)
    view_.game->drawPlayerGraphicPlain(2, shown->player->playerIndex, portrait, 0, 0, false);
}

// Repaints the whole back buffer from scratch on every call. The help text is set on the first
// call only, step buttons are hidden unless the own candidate is shown, and the legend button is
// always shown.
void TplatformForm::drawForm() {
  if (helpLabel->Caption.empty()) helpLabel->Caption = presenter.helpText();
  const bool own = presenter.ownCandidate();
  for (TControl* b : stepButtons_) b->ShowHint = !own;
  bedeutungButton->ShowHint = false;

  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  const TLeader* candidate = presenter.candidate();
  drawScreenTitle(c,
                  candidate ? titleNaming("", candidate->firstName + " " + candidate->lastName, "'s Platform", ClientWidth)
                            : presenter.title(),
                  ClientWidth);

  for (TShape* s : issueShape)
    if (!s->ShowHint) drawShapeOnCanvas(c, s);
  for (TControl* p : pictures_)
    if (!p->ShowHint) c->Draw(p->Left, p->Top, static_cast<TImage*>(p)->Picture->Bitmap);
  for (size_t k = 0; k < stepButtons_.size(); ++k)
    if (!stepButtons_[k]->ShowHint)
      buttonIconImageList_->Draw(c, stepButtons_[k]->Left, stepButtons_[k]->Top, static_cast<int>(k));
  for (int d = 0; d < 4; ++d) {
    const TControl* a = arrows_[static_cast<size_t>(d)];
    if (!a->ShowHint) c->Draw(a->Left, a->Top, (arrowStates_.getValue(d) == 1 ? arrowOn_ : arrowOff_)[d].get());
  }
  for (int i = 0; i < kRows; ++i) {
    // Issue icons are drawn regardless of ShowHint; only the frame over them is hidden, on when
    // the hover state is 1.
    if (view_.issueImages)
      view_.issueImages->Draw(c, issueButton[i]->Left, issueButton[i]->Top, i + TPoliticalUnitIssues::kFirstIssueSlot);
    if (!issueButton[i]->ShowHint)
      (issueStates_.getValue(i) == 1 ? frameOnImages_ : frameOffImages_)->Draw(c, issueButton[i]->Left,
                                                                              issueButton[i]->Top, i);
  }
  // A clear brush lets label text sit on the stripes without a filled background.
  c->Brush->Style = bsClear;
  for (TControl* l : labels_) {
    const TLabel* label = static_cast<TLabel*>(l);
    if (label->ShowHint || label->Caption.empty()) continue;
    c->Font->Name = label->Font->Name;
    c->Font->Size = label->Font->Size;
    c->Font->Color = label->Font->Color;
    c->TextOut(label->Left, label->Top, label->Caption);
  }
  // Bars come last, over everything else in their rows.
  if (presenter.regionalism()) drawBars(c);
}

// Each row gets a transparent bitmap the width of barWidth and 14 high, filled with fuchsia and
// keyed on it, so only the spectrum drawn for the shown candidate alone reaches the canvas at
// barLeft, level with the step buttons.
void TplatformForm::drawBars(TCanvas* c) {
  const TLeader* shown = presenter.candidate();
  if (!shown) return;
  const int w = barWidth();
  const std::vector<TLeader*> alone = {const_cast<TLeader*>(shown)};
  for (int i = 0; i < kRows; ++i) {
    TBitmap bar(w, 14);
    bar.Canvas->Brush->Color = clFuchsia;
    bar.Canvas->FillRect(Rect(0, 0, w, 14));
    bar.Transparent = true;
    bar.TransparentColor = clFuchsia;
    drawPoliticalSpectrum(view_.game, bar.Canvas, w, 14, w - 10, 10, 7, alone, i + TPoliticalUnitIssues::kFirstIssueSlot,
                          {}, 0xFFFF00, 5, 0xFF0000, 0x0000FF, presenter.regionCentre(i), presenter.beforeConvention(),
                          presenter.partyCentre(i), 0xC0C0C0);
    c->Draw(barLeft(i), decreasePPButton[i]->Top, &bar);
  }
}

// Redraws even when the step was refused, which leaves the picture unchanged.
void TplatformForm::stepClick(int row, int delta) {
  presenter.step(row, delta);
  updateDisplay();
  drawForm();
  Repaint();
}

// The presenter's navigation method is passed as a member pointer so all four arrows share one
// redraw sequence.
void TplatformForm::page(void (TPlatformPresenter::*move)()) {
  (presenter.*move)();
  updateDisplay();
  drawForm();
  Repaint();
}

// A modal spectrum window opens for the clicked issue row.
void TplatformForm::createLargeSpectrum(int row) {
  TPolSpectrumForm spectrum(this, view_);
  spectrum.issueRow = row;
  spectrum.ShowModal();
}

void TplatformForm::doneImageClick(TObject*) {
  playFormClose();
  // A nonzero ModalResult ends ShowModal.
  ModalResult = 1;
}

// The form is shown on a copy of the view carrying the host's current game and selected region;
// the inner block ends the form's life before the HUD is refreshed.
void platformButtonClick(TMainScreenHost& host, const TMainScreenView& view) {
  if (!host.game()) return;
  TMainScreenView shown = view;
  shown.game = host.game();
  shown.selectedRegion = host.view().selectedRegion;
  {
    TplatformForm form(host.mainForm(), shown);
    form.ShowModal();
    host.mainForm()->Update();
  }
  host.refreshHud();
}
