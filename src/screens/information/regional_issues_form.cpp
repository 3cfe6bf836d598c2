/*
 * Shows, for one region or the whole country, each candidate's momentum on every issue slot, his
 * total and the country's profile progress, four candidates a page. TRegionalIssuesPresenter keeps
 * only a page start and a party index and recomputes every text from the game on each call.
 * TregionalIssuesForm builds its skinned labels and shapes once, then on show and after each arrow
 * click asks the presenter for arrows and texts, composes them into a back buffer and repaints
 * from it. Arrow clicks go through page(), which moves the presenter before the refresh so the
 * display always follows its state.
 */
#include "screens/information/regional_issues_form.h"

#include <cmath>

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
#include "platform/rtl/sysutils.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/screen_pictures.h"
#include "screens/kit/skinned_controls.h"
#include "screens/main/main_screen_host.h"
#include "shared/chance.h"
#include "shared/drawing.h"

// --- the presenter ----------------------------------------------------------

std::string momentumCellText(double weighted, double momentum, double importance, bool inRegion) {
  // Example: weighted 3, momentum 1.5 and importance 2 give the weighted text followed by "  (",
  // the momentum text, " x 2)"; importance 1 or a zero value leaves the weighted text alone.
  std::string text = signedRealText(weighted, false);
  if (importance > 1 && momentum != 0 && weighted != 0)
    text += "  (" + signedRealText(momentum, false) + " x " + FloatToStr(importance) + ")";
  // The comparison is exact, so it matches only a momentum that reaches 2.0 after the caller's
  // roundTo; the nation view never gets the marker.
  if (momentum == 2.0 && inRegion) text += " max";
  return text;
}

TRegionalIssuesPresenter::TRegionalIssuesPresenter(TGameXml* game, int regionIndex)
    : game_(game), region_(regionIndex) {}

bool TRegionalIssuesPresenter::primaries() const { return game_ && game_->primaries_on; }
// A null game, or any index at or past the region count, counts as the whole country.
bool TRegionalIssuesPresenter::nationViewed() const { return !game_ || region_ >= game_->getNumRegions(); }
TPoliticalUnit* TRegionalIssuesPresenter::region() const { return game_ ? game_->getRegion(region_) : nullptr; }

// Null without a game or without a party list; otherwise whatever GetParty returns for the index.
TParty* TRegionalIssuesPresenter::party() const {
  return game_ && game_->parties ? game_->parties->GetParty(partyIndex_) : nullptr;
}

// Resets to the first page and party 0, then looks for the current player's leader's party. With
// no player, leader, party or party list, or a party missing from the list, the index stays 0.
void TRegionalIssuesPresenter::start() {
  pageStart_ = 0;
  partyIndex_ = 0;
  const TPlayer* current = game_ ? game_->currentPlayer : nullptr;
  const TParty* own = current && current->leader ? current->leader->party : nullptr;
  if (!own || !game_->parties) return;
  for (int i = 0; i < game_->parties->GetCount(); ++i)
    if (game_->parties->GetParty(i) == own) partyIndex_ = i;
}

// Rebuilt on every call, so column(), arrows() and paging always see the game as it is now;
// without primaries the party index plays no part.
std::vector<TLeader*> TRegionalIssuesPresenter::candidates() const {
  std::vector<TLeader*> out;
  if (!game_) return out;
  if (primaries()) {
    // A scenario candidate not in play has no momentum and no colour.
    if (const TParty* p = party())
      for (TLeader* l : p->leaders)
        if (l && l->player) out.push_back(l);
  } else {
    for (int i = 0; i < game_->getNumPlayers(); ++i)
      if (TPlayer* p = game_->getPlayer(i); p && p->leader) out.push_back(p->leader.get());
  }
  return out;
}

// Example: pageStart 4 and c 1 pick list[5]; with only five candidates that column is null. A
// negative c, or a c of kColumns or more, is null too.
TLeader* TRegionalIssuesPresenter::column(int c) const {
  const std::vector<TLeader*> list = candidates();
  const int i = pageStart_ + c;
  return c >= 0 && c < kColumns && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

// Page arrows follow the candidate count; without primaries all three party flags stay false, so
// the party picture and its arrows are hidden.
TRegionalIssuesPresenter::Arrows TRegionalIssuesPresenter::arrows() const {
  Arrows a;
  const int count = static_cast<int>(candidates().size());
  a.previousPage = pageStart_ > 0;
  a.nextPage = pageStart_ + kColumns < count;
  if (primaries()) {
    a.party = true;
    a.previousParty = partyIndex_ > 0;
    // An empty party list gives -1 here, so partyIndex_ 0 has no next party.
    a.nextParty = game_->parties && partyIndex_ < game_->parties->GetCount() - 1;
  }
  return a;
}

// Steps back a whole page; page starts are always multiples of kColumns, so this lands exactly on
// 0.
void TRegionalIssuesPresenter::previousPage() {
  if (pageStart_ > 0) pageStart_ -= kColumns;
}

void TRegionalIssuesPresenter::nextPage() {
  // With nine candidates pages start at 0, 4 and 8; from 8 the test 12 < 9 fails and the page
  // stays.
  if (pageStart_ + kColumns < static_cast<int>(candidates().size())) pageStart_ += kColumns;
}

// Changing party goes back to the first page, because the new party's list may be shorter than the
// old page start.
void TRegionalIssuesPresenter::previousParty() {
  if (!primaries() || partyIndex_ <= 0) return;
  --partyIndex_;
  pageStart_ = 0;
}

void TRegionalIssuesPresenter::nextParty() {
  if (!primaries() || !game_->parties || partyIndex_ >= game_->parties->GetCount() - 1) return;
  ++partyIndex_;
  pageStart_ = 0;
}

std::string TRegionalIssuesPresenter::title() const {
  const TPoliticalUnit* r = region();
  // A region without a description gives an empty name after the dash.
  const std::string name = r && r->description ? r->description->name : "";
  return nationViewed() ? "Momentum - " + name : "Regional Momentum - " + name;
}

// Read from the nation's issues whatever region is shown: a decayDelay of 37.9 gives 37, and a
// missing nation or issue gives 0.
int TRegionalIssuesPresenter::progress(int slot) const {
  const TPoliticalUnit* nation = game_ ? game_->nation.get() : nullptr;
  const TIssue* issue = nation && nation->issues ? nation->issues->GetIssue(slot) : nullptr;
  return issue ? static_cast<int>(std::trunc(issue->decayDelay)) : 0;
}

// Empty when the column has no candidate or the region has no such issue. Both values pass through
// roundTo before formatting, so the max test in momentumCellText sees the rounded momentum.
std::string TRegionalIssuesPresenter::cellText(int slot, int c) const {
  const TLeader* l = column(c);
  const TPoliticalUnit* r = region();
  const TIssue* issue = l && r && r->issues ? r->issues->GetIssue(slot) : nullptr;
  if (!issue) return "";
  return momentumCellText(roundTo(issue->GetWeightedMomentumByLeader(l), 1), roundTo(issue->GetMomentumByLeader(l), 1),
                          issue->importance, !nationViewed());
}

// The region's total weighted momentum for the column's candidate, with no per-issue breakdown.
std::string TRegionalIssuesPresenter::totalText(int c) const {
  const TLeader* l = column(c);
  const TPoliticalUnit* r = region();
  if (!l || !r || !r->issues) return "";
  return signedRealText(roundTo(r->issues->GetWeightedMomentumByLeader(l), 1), false);
}

// --- the screen -------------------------------------------------------------

namespace {

// Rows start at y 116 and are 16 apart, so slot 21 starts at 116 + 21 * 16 = 452, above the totals
// line at 484.
constexpr int kRowTop = 116, kRowHeight = 16, kShapeLeft = 104;
// Left edge of each candidate column's text; updateTexts also uses the next column's edge to limit
// a name's width.
constexpr int kCellLeft[TRegionalIssuesPresenter::kColumns] = {288, 376, 472, 568};
constexpr int kProgressLabelLeft = 662, kBarLeft = 719;

}  // namespace

// Each control is made once here, and later only its text, colour and size change. Labels, shapes
// and pictures go into spots_, so compose() paints them into the back buffer.
TregionalIssuesForm::TregionalIssuesForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner), presenter(view.game, view.selectedRegion), view_(view), backBuffer_(std::make_unique<TBitmap>()) {
  ClientWidth = 800;
  ClientHeight = 545;
  Color = clNavy;
  // Cursor 1 is the slot that loadCursors fills with the normal arrow.
  Cursor = 1;
  HelpContext = 2000;

  auto label = [this](int left, int top, TColor colour) {
    TLabel* l = addSkinLabel(*this, spots_.labels, left, top, colour);
    l->Font->Size = 7;
    return l;
  };
  auto shape = [this](int left, int top, int width, int height, TColor pen, TColor brush) {
    return addSkinShape(*this, spots_.shapes, left, top, width, height, pen, brush);
  };
  auto picture = [this](int left, int top, int width, int height, bool clickable) {
    return addSkinImage(*this, spots_.images, left, top, width, height, "", clickable);
  };

  regionFlagShape = shape(719, 44, 42, 32, clBlue, clBlack);
  // Rows alternate between two dark blues; even rows use one colour for both pen and brush.
  for (int i = 0; i < kSlots; ++i) {
    const int top = kRowTop + i * kRowHeight;
    const bool even = i % 2 == 0;
    issueShape[i] =
        shape(kShapeLeft, top, 600, 16, even ? RGB(0, 0, 64) : clNavy, even ? RGB(0, 0, 64) : RGB(0, 0, 81));
  }
  // A light back bar, so that the navy progress shows on it; every bar
  // drawn before any progress.
  for (int i = 0; i < kSlots; ++i)
    ProfileProgressBackShape[i] = shape(kBarLeft, kRowTop + i * kRowHeight + 3, 45, 10, clWhite, clSilver);
  for (int i = 0; i < kSlots; ++i)
    ProfileProgressFrontShape[i] = shape(kBarLeft, kRowTop + i * kRowHeight + 3, 2, 10, clNavy, clNavy);

  issueTextLabel = label(112, 98, clWhite);
  for (int c = 0; c < kColumns; ++c) {
    playerNameLabel[c] = label(kCellLeft[c], 98, clWhite);
    playerNameLabel[c]->Font->Size = 8;
  }
  IssueProfileLabel0 = label(kProgressLabelLeft, 98, clWhite);
  IssueProfileLabel1 = label(kBarLeft, 98, clWhite);
  for (int i = 0; i < kSlots; ++i) {
    const int top = kRowTop + i * kRowHeight + 2;
    // The issue icons are not in spots_ and stay invisible; drawScreen uses only their bounds to
    // place each issue picture, even rows at x 64 and odd rows at x 32.
    issueButton[i] = make<TImage>();
    issueButton[i]->SetBounds(i % 2 ? 32 : 64, kRowTop + i * kRowHeight - 8, 32, 32);
    issueButton[i]->Visible = false;
    issueAttribNameLabel[i] = label(112, top, clWhite);
    for (int c = 0; c < kColumns; ++c) playerLabel[c][i] = label(kCellLeft[c], top, clWhite);
    ProfileProgressLabel[i] = label(kProgressLabelLeft, top, clWhite);
  }
  totalMomentumPointsTextLabel = label(112, 484, clWhite);
  for (int c = 0; c < kColumns; ++c) playerAPLabel[c] = label(kCellLeft[c], 484, clWhite);
  veryHighProfileLabel = label(112, 506, clWhite);
  highProfileLabel = label(232, 506, clWhite);
  mediumProfileLabel = label(332, 506, clWhite);
  lowProfileLabel = label(452, 506, clWhite);

  doneImage = picture(0, 0, 24, 24, true);
  regionFlagImage = picture(721, 46, 38, 28, false);
  previousImage = picture(250, 70, 20, 20, true);
  nextImage = picture(680, 70, 20, 20, true);
  prevPartyImage = picture(104, 70, 20, 20, true);
  nextPartyImage = picture(128, 70, 20, 20, true);
  // Like the icons, the party picture is only a rectangle for drawScreen, and its ShowHint records
  // whether a party is shown.
  partyImage = make<TImage>();
  partyImage->SetBounds(32, 44, 65, 65);
  partyImage->Visible = false;
  // Each arrow goes through page(), so a click both moves the presenter and redraws.
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  previousImage->OnClick = [this](TObject*) { page(&TRegionalIssuesPresenter::previousPage); };
  nextImage->OnClick = [this](TObject*) { page(&TRegionalIssuesPresenter::nextPage); };
  prevPartyImage->OnClick = [this](TObject*) { page(&TRegionalIssuesPresenter::previousParty); };
  nextPartyImage->OnClick = [this](TObject*) { page(&TRegionalIssuesPresenter::nextParty); };

  // Only pictures are hot here, and they click without the click sound.
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, hotSpotMouse(spots_, nullptr, [this] { drawScreen(); }));

  // The picture paths are relative, so the program folder must be current before the close picture
  // loads.
  formKit.enterProgramFolder();
  loadClosePicture(doneImage);
  previousImage->Picture->Bitmap->Assign(drawArrowPicture(adLeft, 20, false).get());
  nextImage->Picture->Bitmap->Assign(drawArrowPicture(adRight, 20, false).get());
  prevPartyImage->Picture->Bitmap->Assign(drawArrowPicture(adUp, 20, false).get());
  nextPartyImage->Picture->Bitmap->Assign(drawArrowPicture(adDown, 20, false).get());
  for (TImage* arrow : {previousImage, nextImage, prevPartyImage, nextPartyImage}) {
    arrow->Picture->Bitmap->Transparent = true;
    arrow->Picture->Bitmap->TransparentColor = clFuchsia;
  }
  setLabelTexts();
  // Sized after ClientWidth and ClientHeight are set, so the buffer covers the whole client area.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
}

TregionalIssuesForm::~TregionalIssuesForm() = default;

void TregionalIssuesForm::setLabelTexts() {
  issueTextLabel->Caption = "Issue";
  totalMomentumPointsTextLabel->Caption = "Total Momentum Points:";
  IssueProfileLabel0->Caption = "Profile";
  IssueProfileLabel1->Caption = "Progress";
  veryHighProfileLabel->Caption = "Very High Profile";
  highProfileLabel->Caption = "High Profile";
  mediumProfileLabel->Caption = "Medium Profile";
  lowProfileLabel->Caption = "Low Profile";
}

// Runs on every show: presenter.start() resets the page and party, then the arrows and texts are
// rebuilt before the first compose.
void TregionalIssuesForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  presenter.start();
  TBitmap* flag = regionFlagImage->Picture->Bitmap;
  if (view_.regionImages && view_.game) {
    // Past the region pictures stands the whole country's.
    const int picture = std::min(view_.selectedRegion, view_.game->getNumRegions());
    // A negative selection passes min unchanged and fails the range check, so the flag picture
    // stays as it was; a failed GetBitmap also skips the resize to 38 x 28.
    if (picture >= 0 && picture < view_.regionImages->Count() && view_.regionImages->GetBitmap(picture, flag))
      resizeBitmap(flag, 38, 28);
  }
  updateArrows();
  updateTexts();
  // Clears hover states left over from an earlier show.
  spots_.buttonStates.setAllValues(0);
  drawScreen();
}

void TregionalIssuesForm::updateArrows() {
  const TRegionalIssuesPresenter::Arrows a = presenter.arrows();
  // ShowHint is the hot spot kit's hidden flag, so an arrow that cannot move is neither drawn nor
  // hot.
  partyImage->ShowHint = !a.party;
  prevPartyImage->ShowHint = !a.previousParty;
  nextPartyImage->ShowHint = !a.nextParty;
  previousImage->ShowHint = !a.previousPage;
  nextImage->ShowHint = !a.nextPage;
}

void TregionalIssuesForm::updateTexts() {
  TGameXml* game = view_.game;
  TLabel* legend[] = {veryHighProfileLabel, highProfileLabel, mediumProfileLabel, lowProfileLabel};
  // Legend colours run from importance 4 for very high down to 1 for low.
  for (int k = 0; k < 4; ++k) legend[k]->Font->Color = TGameXml::getImportanceColour(4 - k);
  for (int i = 0; i < kSlots; ++i) {
    const TColor importance = game ? game->getIssueImportanceColour(i) : clWhite;
    const int v = presenter.progress(i);
    ProfileProgressLabel[i]->Caption = std::to_string(v) + "/100";
    // Progress of 9 or less is drawn in red and anything higher in navy; the pen follows the brush
    // so no border shows.
    ProfileProgressFrontShape[i]->Brush->Color = v > 9 ? clNavy : clRed;
    ProfileProgressFrontShape[i]->Pen->Color = ProfileProgressFrontShape[i]->Brush->Color;
    ProfileProgressBackShape[i]->Pen->Color = importance;
    ProfileProgressBackShape[i]->Width = 45;
    setBarWidth(ProfileProgressFrontShape[i], ProfileProgressBackShape[i], 100, v);
    issueAttribNameLabel[i]->Caption = game ? game->getIssueNameOrRandom(i) : "";
    issueAttribNameLabel[i]->Font->Color = importance;
    for (int c = 0; c < kColumns; ++c) {
      // A column without a candidate gets empty text, which blanks the whole column.
      playerLabel[c][i]->Caption = presenter.cellText(i, c);
      playerLabel[c][i]->Font->Color = importance;
    }
  }
  for (int c = 0; c < kColumns; ++c) {
    const TLeader* l = presenter.column(c);
    playerNameLabel[c]->Caption = l ? l->lastName : "";
    // A name ends before the next column, the last before the profile.
    const int next = c + 1 < kColumns ? kCellLeft[c + 1] : kProgressLabelLeft;
    // Example: column 0 gets 376 - 4 - 288 = 84 pixels and the last column 662 - 4 - 568 = 90.
    fitCaption(playerNameLabel[c], next - 4 - kCellLeft[c]);
    // A candidate without a player keeps whatever colour the label had before.
    if (l && l->player) playerNameLabel[c]->Font->Color = l->player->GetColour();
    playerAPLabel[c]->Caption = presenter.totalText(c);
  }
}

// Paints only the back buffer, which the form copies out on its next paint. The order is face,
// frame, border, title, hot spots, and then the issue icons and party logo on top.
void TregionalIssuesForm::drawScreen() {
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, false, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, presenter.title(), ClientWidth);
  spots_.compose(c);
  if (view_.issueImages)
    for (int i = 0; i < kSlots; ++i) view_.issueImages->Draw(c, issueButton[i]->Left, issueButton[i]->Top, i);
  const TParty* p = presenter.party();
  // Drawn only when a party is shown and its logo holds a picture, stretched to the 65 x 65 box.
  if (!partyImage->ShowHint && p && p->logo && !p->logo->Empty())
    c->StretchDraw(Rect(partyImage->Left, partyImage->Top, partyImage->Left + partyImage->Width,
                        partyImage->Top + partyImage->Height),
                   p->logo.get());
}

// Calls the presenter move through the member pointer, rebuilds arrows and texts and recomposes,
// then calls Repaint, because drawScreen alone leaves the window unchanged.
void TregionalIssuesForm::page(void (TRegionalIssuesPresenter::*move)()) {
  (presenter.*move)();
  updateArrows();
  updateTexts();
  drawScreen();
  Repaint();
}

void TregionalIssuesForm::doneImageClick(TObject*) {
  playFormClose();
  // A non-zero ModalResult ends the ShowModal in regionalMomentumButtonClick.
  ModalResult = 1;
}

// Does nothing without a game. The view is copied and takes its game and selected region from the
// host, so the screen shows the host's current selection; the main form is updated once the modal
// screen closes.
void regionalMomentumButtonClick(TMainScreenHost& host, const TMainScreenView& view) {
  if (!host.game()) return;
  TMainScreenView shown = view;
  shown.game = host.game();
  shown.selectedRegion = host.view().selectedRegion;
  TregionalIssuesForm form(host.mainForm(), shown);
  form.ShowModal();
  host.mainForm()->Update();
}
