/*
 * Builds and runs the modal offers screen over a TOffersPresenter that holds the proposal and the
 * turn's offers. The constructor lays out skinned pictures, selector shapes and labels in spots_,
 * and wires each click to a presenter call followed by afterAction, which runs refresh, drawScreen
 * and Repaint in that order. refresh copies the presenter's state into captions and into the
 * ShowHint flags, which act as an off switch here: shownAt skips any control with the flag set, so
 * hover and tooltips follow them. drawScreen paints everything into backBuffer_, then the offers
 * list text on top. Without a current leader no presenter exists and every picture but done is
 * switched off.
 */
#include "screens/campaign/offers_form.h"

#include <algorithm>

#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/skinned_controls.h"
#include "screens/main/main_screen_view.h"
#include "shared/drawing.h"
#include "shared/messages.h"

namespace {

using TItem = TOffersPresenter::TItem;

constexpr TColor kWindowColour = clNavy;
// The give column sits at x 40 and the ask column at x 250; row 0 at y 196 holds the PIP pictures,
// and item row n (1 to 4) sits at 196 + 36·n, so withdrawal is at y 340.
constexpr int kGiveLeft = 40, kAskLeft = 250, kItemTop = 196, kItemPitch = 36;
// Indexed like itemImages and itemSelector: 0-3 are the give column and 4-7 the ask column, rows
// top to bottom. Both pact pictures toggle the same TItem::Pact, so both pact selectors light
// together.
const TItem kItems[8] = {TItem::Pact,          TItem::GiveViceLeader, TItem::GiveEndorsement, TItem::GiveWithdrawal,
                         TItem::Pact,          TItem::AskViceLeader,  TItem::AskEndorsement,  TItem::AskWithdrawal};

// Makes a hot-spot image at the given box and draws a plain button face with the caption into its
// bitmap; an empty hint leaves tooltipAt nothing to show for it.
TImage* picture(TForm& form, THotSpotList& list, int left, int top, int width, int height, const std::string& caption,
                const std::string& hint) {
  TImage* image = addSkinImage(form, list, left, top, width, height, hint, true);
  drawPlainButton(*image->Picture->Bitmap, width, height, caption, false);
  return image;
}

}  // namespace

TOffersForm::TOffersForm(TComponent* owner, TGameXml* game)
    : TForm(owner), game_(game), backBuffer_(std::make_unique<TBitmap>()) {
  ClientWidth = 480;
  ClientHeight = 498;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 2900;

  PreviousPartyImage = picture(*this, spots_.images, 30, 46, 20, 16, "<", "");
  NextPartyImage = picture(*this, spots_.images, 210, 46, 20, 16, ">", "");
  PreviousLeaderImage = picture(*this, spots_.images, 30, 66, 20, 16, "<", "");
  NextLeaderImage = picture(*this, spots_.images, 210, 66, 20, 16, ">", "");
  PreviousLeaderPIPImage = picture(*this, spots_.images, 30, 108, 20, 16, "^", "");
  NextLeaderPIPImage = picture(*this, spots_.images, 30, 150, 20, 16, "v", "");
  PIPOfferImage = picture(*this, spots_.images, kGiveLeft, kItemTop, 33, 33, "PIP",
                          "Offer Political Influence Points to Selected Candidate.");
  NonAggressionPactImage = picture(*this, spots_.images, kGiveLeft, kItemTop + kItemPitch, 33, 33, "NAP",
                                   "Offer a Non-Aggression Pact to Selected Candidate.");
  ViceLeadershipImage = picture(*this, spots_.images, kGiveLeft, kItemTop + 2 * kItemPitch, 33, 33, "VP",
                                "Offer a Vice-Presidential Position to Selected Candidate.");
  EndorsementImage = picture(*this, spots_.images, kGiveLeft, kItemTop + 3 * kItemPitch, 33, 33, "END",
                             "Offer to Endorse Selected Candidate, and Withdraw from the Race.");
  WithdrawalImage = picture(*this, spots_.images, kGiveLeft, kItemTop + 4 * kItemPitch, 33, 33, "WD",
                            "Offer to Withdraw from the Race.");
  RxPIPImage = picture(*this, spots_.images, kAskLeft, kItemTop, 33, 33, "PIP",
                       "Ask for Political Influence Points in Return for Current Offerings.");
  RxNonAggressionPactImage = picture(*this, spots_.images, kAskLeft, kItemTop + kItemPitch, 33, 33, "NAP",
                                     "Ask for a Non-Aggression Pact with Selected Candidate.");
  RxViceLeadershipImage = picture(*this, spots_.images, kAskLeft, kItemTop + 2 * kItemPitch, 33, 33, "VP",
                                  "Ask for a Vice-Presidential Position on the Selected Candidate's Team.");
  RxEndorsementImage = picture(*this, spots_.images, kAskLeft, kItemTop + 3 * kItemPitch, 33, 33, "END",
                               "Ask Selected Candidate to Endorse you and Withdraw from Race.");
  RxWithdrawalImage = picture(*this, spots_.images, kAskLeft, kItemTop + 4 * kItemPitch, 33, 33, "WD",
                              "Ask Selected Candidate to Withdraw from the Race.");
  OfferImage = picture(*this, spots_.images, 40, 376, 85, 23, "Offer", "");
  RemoveImage = picture(*this, spots_.images, 140, 376, 85, 23, "Remove", "");
  doneImage = addDoneImage(*this, spots_.images);
  // The scroll arrows sit 2 pixels right of the list, and the down arrow ends at the list's
  // bottom: 402 + 13·4 − 16 = 438.
  OffersUpImage = picture(*this, spots_.images, kListLeft + kListWidth + 2, kListTop, 20, 16, "^", "");
  OffersDownImage =
      picture(*this, spots_.images, kListLeft + kListWidth + 2, kListTop + kLineHeight * kListLines - 16, 20, 16, "v", "");

  // Each candidate selector outlines one row of the PIP table, 16 pixels apart from y 106, with
  // the name labels placed two pixels lower inside it.
  for (int i = 0; i < 4; ++i)
    CandidateSelector[i] = addSkinShape(*this, spots_.shapes, 54, 106 + 16 * i, 200, 16, clAqua, clNone);
  OfferedPIPsSelector = addSkinShape(*this, spots_.shapes, kGiveLeft - 2, kItemTop - 2, 37, 37, clYellow, clNone);
  RxPIPsSelector = addSkinShape(*this, spots_.shapes, kAskLeft - 2, kItemTop - 2, 37, 37, clYellow, clNone);
  // Item selector i frames item picture i with a 2-pixel margin: for i = 5 (ask vice-president)
  // that is x 248, y 196 + 36·2 − 2 = 266.
  for (int i = 0; i < 8; ++i)
    itemSelector[i] = addSkinShape(*this, spots_.shapes, (i < 4 ? kGiveLeft : kAskLeft) - 2,
                                   kItemTop + kItemPitch * (i % 4 + 1) - 2, 37, 37, clYellow, clNone);
  // A frame around the offers list and its arrows, 26 pixels wider than the list; no pointer to it
  // is kept.
  addSkinShape(*this, spots_.shapes, kListLeft - 2, kListTop - 2, kListWidth + 26, kLineHeight * kListLines + 4, clBlue,
               clNone);

  // Labels whose text never changes; only their captions are set and no pointer is kept.
  auto fixed = [this](int left, int top, const std::string& text, TColor colour) {
    addSkinLabel(*this, spots_.labels, left, top, colour)->Caption = text;
  };
  fixed(56, 34 + 4, "Offering To:", clAqua);
  fixed(58, 92, "CANDIDATE", clAqua);
  fixed(170, 92, "PIPs REMAINING", clAqua);
  fixed(kGiveLeft, kItemTop - 18, "Offering:", clAqua);
  fixed(kAskLeft, kItemTop - 18, "In Return For:", clAqua);
  const char* itemNames[4] = {"Non-Aggression Pact", "Vice-President", "Endorsement", "Withdrawal"};
  for (int i = 0; i < 4; ++i) {
    fixed(kGiveLeft + 40, kItemTop + kItemPitch * (i + 1) + 10, itemNames[i], clWhite);
    fixed(kAskLeft + 40, kItemTop + kItemPitch * (i + 1) + 10, itemNames[i], clWhite);
  }
  fixed(250, 380, "Current Offers:", clAqua);
  fixed(kListLeft, kListTop + kLineHeight * kListLines + 4, "Left Click to Select, Right Click to Release", clSilver);
  PartyOfferingToLabel = addSkinLabel(*this, spots_.labels, 56, 48, clYellow);
  CandidateOfferedToLabel = addSkinLabel(*this, spots_.labels, 56, 68, clWhite);
  OddsOfAcceptingTitleLabel = addSkinLabel(*this, spots_.labels, 260, 48, clAqua);
  OddsOfAcceptingLabel = addSkinLabel(*this, spots_.labels, 260, 66, clYellow);
  // Name labels get a fixed 190×14 box and go into spots_.images, so they take clicks and the
  // pointing cursor like pictures; a click picks a PIP source only for a row with a name, but
  // redraws either way.
  for (int i = 0; i < 4; ++i) {
    candidateNameTableLabel[i] = addSkinLabel(*this, spots_.labels, 58, 108 + 16 * i, clWhite);
    candidateNameTableLabel[i]->SetBounds(58, 108 + 16 * i, 190, 14);
    candidateNameTableLabel[i]->Cursor = 2;
    candidateNameTableLabel[i]->OnClick = [this, i](TObject*) {
      if (!candidateNameTableLabel[i]->Caption.empty()) presenter_->selectSource(i);
      afterAction();
    };
    spots_.images.push_back(candidateNameTableLabel[i]);
    candidateAmountTableLabel[i] = addSkinLabel(*this, spots_.labels, 200, 108 + 16 * i, clWhite);
  }
  TotalPIPsOfferedLabel = addSkinLabel(*this, spots_.labels, kGiveLeft + 40, kItemTop + 10, clYellow);
  TotalPIPsInReturnLabel = addSkinLabel(*this, spots_.labels, kAskLeft + 40, kItemTop + 10, clYellow);
  // The totals answer clicks as their pictures do.
  for (TLabel* total : {TotalPIPsOfferedLabel, TotalPIPsInReturnLabel}) {
    // The fixed 40×14 box gives shownAt and the click dispatch an area to test the point against.
    total->SetBounds(total->Left, total->Top, 40, 14);
    total->Cursor = 2;
    spots_.images.push_back(total);
  }

  // The presenter refuses a step or page it cannot take, so a click on a switched-off arrow
  // changes nothing but still redraws.
  PreviousPartyImage->OnClick = [this](TObject*) { presenter_->step(true, -1), afterAction(); };
  NextPartyImage->OnClick = [this](TObject*) { presenter_->step(true, 1), afterAction(); };
  PreviousLeaderImage->OnClick = [this](TObject*) { presenter_->step(false, -1), afterAction(); };
  NextLeaderImage->OnClick = [this](TObject*) { presenter_->step(false, 1), afterAction(); };
  PreviousLeaderPIPImage->OnClick = [this](TObject*) { presenter_->pagePips(-1), afterAction(); };
  NextLeaderPIPImage->OnClick = [this](TObject*) { presenter_->pagePips(1), afterAction(); };
  // left() reads lastButton_, which click sets only for the length of the hot-spot dispatch, so a
  // right click on a PIP picture or total takes one point back instead of adding one.
  PIPOfferImage->OnClick = [this](TObject*) { presenter_->givePip(left()), afterAction(); };
  RxPIPImage->OnClick = [this](TObject*) { presenter_->askPip(left()), afterAction(); };
  TotalPIPsOfferedLabel->OnClick = PIPOfferImage->OnClick;
  TotalPIPsInReturnLabel->OnClick = RxPIPImage->OnClick;
  // scrollList only moves topLine_; the refresh inside afterAction then clamps it into range.
  OffersUpImage->OnClick = [this](TObject*) { scrollList(-1); };
  OffersDownImage->OnClick = [this](TObject*) { scrollList(1); };
  TImage* itemImages[8] = {NonAggressionPactImage, ViceLeadershipImage, EndorsementImage, WithdrawalImage,
                           RxNonAggressionPactImage, RxViceLeadershipImage, RxEndorsementImage, RxWithdrawalImage};
  for (int i = 0; i < 8; ++i) itemImages[i]->OnClick = [this, i](TObject*) { toggleItem(kItems[i]); };
  // Any refusal from makeOffer is shown in a box; the selection is cleared because the list is
  // rebuilt after an offer.
  OfferImage->OnClick = [this](TObject*) {
    const std::string message = presenter_->makeOffer();
    if (!message.empty()) showMessageBox(message, this);
    selectedLine_ = -1;
    afterAction();
  };
  // The selection is checked against lines_ before use, and it is cleared whether or not an offer
  // was removed.
  RemoveImage->OnClick = [this](TObject*) {
    if (selectedLine_ >= 0 && selectedLine_ < static_cast<int>(lines_.size()))
      presenter_->removeOffer(lines_[static_cast<size_t>(selectedLine_)].offer);
    selectedLine_ = -1;
    afterAction();
  };
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };

  TFormMouse mouse;
  mouse.hover = [this](int x, int y) { return hover(x, y); };
  mouse.compose = [this] { drawScreen(); };
  mouse.click = [this](TMouseButton button, int x, int y) { click(button, x, y); };
  // Show, paint and mouse handling are routed through wireSkinnedForm, which is handed the back
  // buffer to present.
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, std::move(mouse));
  OnTooltip = [this](int x, int y) { return tooltipAt(x, y); };

  // A presenter is built only when the current player has a leader; otherwise presenter_ stays
  // empty and refresh switches off every picture but done.
  if (game_ && game_->currentPlayer && game_->currentPlayer->leader)
    presenter_ = std::make_unique<TOffersPresenter>(*game_, *game_->currentPlayer);
  // The back buffer matches the client area before the first refresh and any paint.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
  refresh();
}

TOffersForm::~TOffersForm() = default;

// Without a presenter a function-local empty vector is returned, so the reference stays valid for
// as long as the caller needs it.
const std::vector<TOffer*>& TOffersForm::networkOffers() const {
  static const std::vector<TOffer*> none;
  return presenter_ ? presenter_->networkOffers() : none;
}

// Window placement and the done image come first, then state and paint, on each showing of the
// form.
void TOffersForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  refresh();
  drawScreen();
}

void TOffersForm::refresh() {
  if (!presenter_) {
    for (TControl* c : spots_.images)
      if (c != doneImage) c->ShowHint = true;
    return;
  }
  TOffersPresenter& p = *presenter_;
  // Each arrow is switched off when canStep or canPagePips says its step would fail.
  PreviousPartyImage->ShowHint = !p.canStep(true, -1);
  NextPartyImage->ShowHint = !p.canStep(true, 1);
  PreviousLeaderImage->ShowHint = !p.canStep(false, -1);
  NextLeaderImage->ShowHint = !p.canStep(false, 1);
  PreviousLeaderPIPImage->ShowHint = !p.canPagePips(-1);
  NextLeaderPIPImage->ShowHint = !p.canPagePips(1);
  // The party name shows only while there is a target, so both labels blank together.
  PartyOfferingToLabel->Caption = p.targetParty() && p.target() ? p.targetParty()->name : "";
  CandidateOfferedToLabel->Caption = p.target() ? p.target()->lastName : "";
  // The names end before the arrows after them.
  for (TLabel* name : {PartyOfferingToLabel, CandidateOfferedToLabel})
    fitCaption(name, NextPartyImage->Left - 4 - name->Left);
  TotalPIPsOfferedLabel->Caption = std::to_string(p.pipsGiven());
  TotalPIPsInReturnLabel->Caption = std::to_string(p.pipsAsked());
  // Four rows from the current PIP page; each name is cut to end 4 pixels before its amount (200 −
  // 4 − 58 = 138 wide), and an amount shows only for a row with a source.
  const auto table = p.pipTable();
  for (int i = 0; i < 4; ++i) {
    const TPipTableRow& row = table[static_cast<size_t>(i)];
    candidateNameTableLabel[i]->Caption = row.name;
    fitCaption(candidateNameTableLabel[i], candidateAmountTableLabel[i]->Left - 4 - candidateNameTableLabel[i]->Left);
    candidateAmountTableLabel[i]->Caption = row.source ? std::to_string(row.amount) : "";
    // A row's selector is on only for the row whose source is the current source.
    CandidateSelector[i]->ShowHint = !row.source || row.source != p.source();
  }
  OfferedPIPsSelector->ShowHint = p.pipsGiven() <= 0;
  RxPIPsSelector->ShowHint = p.pipsAsked() <= 0;
  // Each item selector is on only while its item is current; with Pact chosen both index 0 and
  // index 4 match.
  for (int i = 0; i < 8; ++i) itemSelector[i]->ShowHint = p.item() != kItems[i];
  const auto [title, chance] = p.chanceTexts();
  OddsOfAcceptingTitleLabel->Caption = title;
  OddsOfAcceptingLabel->Caption = chance;
  // Rebuilt on each refresh; a selection past the new end is cleared, and topLine_ is clamped to
  // 0..count−4: with 6 lines and topLine_ 5 it becomes 2, with 3 lines it becomes 0.
  lines_ = p.offerLines();
  const int count = static_cast<int>(lines_.size());
  if (selectedLine_ >= count) selectedLine_ = -1;
  topLine_ = std::clamp(topLine_, 0, std::max(0, count - kListLines));
  // Up is off at the top, down once the last line is in view.
  OffersUpImage->ShowHint = topLine_ <= 0;
  OffersDownImage->ShowHint = topLine_ + kListLines >= count;
}

void TOffersForm::scrollList(int lines) {
  topLine_ += lines;
  afterAction();
}

// Paints in layers: cleared face, frame, octagon border, a title naming the current leader, the
// hot spots, then the list lines, so the list text lands over everything else.
void TOffersForm::drawScreen() {
  TCanvas* c = backBuffer_->Canvas;
  clearFace(backBuffer_.get(), Color);
  formKit.skin().paintFrame(c, true, false, this);
  drawOctagonBorder(this, c);
  const TLeader* own = game_ && game_->currentPlayer ? game_->currentPlayer->leader.get() : nullptr;
  drawScreenTitle(c, titleNaming("", own ? own->lastName : std::string(), "'s Political Offerings", ClientWidth),
                  ClientWidth);
  spots_.compose(c);
  c->Font->Name = "Arial";
  c->Font->Size = 8;
  // Draws at most four lines from topLine_; the selected one gets a blue fill, and text uses a
  // clear brush so the fill shows behind it, clipped to the list width.
  for (int row = 0; row < kListLines && topLine_ + row < static_cast<int>(lines_.size()); ++row) {
    const int i = topLine_ + row;
    const int top = kListTop + kLineHeight * row;
    if (i == selectedLine_) {
      c->Brush->Style = bsSolid;
      c->Brush->Color = clBlue;
      c->FillRect(Rect(kListLeft, top, kListLeft + kListWidth, top + kLineHeight));
    }
    c->Brush->Style = bsClear;
    c->Font->Color = clWhite;
    c->TextRect(Rect(kListLeft, top, kListLeft + kListWidth, top + kLineHeight), kListLeft + 2, top,
                lines_[static_cast<size_t>(i)].text);
  }
}

// A refusal or a note from toggle is shown in a box before the screen is redrawn.
void TOffersForm::toggleItem(TItem item) {
  const std::string message = presenter_->toggle(item);
  if (!message.empty()) showMessageBox(message, this);
  afterAction();
}

void TOffersForm::afterAction() {
  refresh();
  drawScreen();
  Repaint();
}

// Leaving with a proposal under way asks first: No keeps the screen open, Yes hands the given
// points back through discardProposal before mrOk ends the modal loop.
void TOffersForm::doneImageClick(TObject*) {
  if (presenter_ && presenter_->proposalInProgress()) {
    if (!askYesNo("Are you sure you wish to discard the current offer?", this)) return;
    presenter_->discardProposal();
  }
  ModalResult = mrOk;
}

namespace {

// Returns the first control in list order that is on and whose box holds the point; the right and
// bottom edges count as outside.
const TControl* shownAt(const THotSpotList& controls, int x, int y) {
  for (const TControl* c : controls)
    if (!c->ShowHint && x >= c->Left && x < c->Left + c->Width && y >= c->Top && y < c->Top + c->Height) return c;
  return nullptr;
}

}  // namespace

bool TOffersForm::hover(int x, int y) {
  Screen->Cursor = shownAt(spots_.images, x, y) ? 2 : 1;
  return false;
}

std::string TOffersForm::tooltipAt(int x, int y) const {
  const TControl* c = shownAt(spots_.images, x, y);
  return c ? c->Hint : std::string();
}

// A click in the list area picks a line: with topLine_ 1, y 430 gives 1 + (430 − 402) / 13 = 3. A
// right click, or a line past the end, clears the selection; only a redraw follows, since no
// presenter state changed.
void TOffersForm::click(TMouseButton button, int x, int y) {
  if (x >= kListLeft && x < kListLeft + kListWidth && y >= kListTop && y < kListTop + kLineHeight * kListLines) {
    const int line = topLine_ + (y - kListTop) / kLineHeight;
    selectedLine_ = button == mbRight || line >= static_cast<int>(lines_.size()) ? -1 : line;
    drawScreen();
    Repaint();
    return;
  }
  // lastButton_ is set just around the dispatch and put back to left, so left() reports the real
  // button only while a hot-spot handler runs.
  lastButton_ = button;
  formKit.clickHotSpots({}, spots_.images, x, y);
  lastButton_ = mbLeft;
}

// Without a game or current player nothing opens. The returned vector is copied from the form's
// reference before the form, and with it the presenter, is destroyed at scope end.
std::vector<TOffer*> openOffersScreen(TForm* owner, TGameXml* game) {
  if (!game || !game->currentPlayer) return {};
  TOffersForm form(owner, game);
  form.ShowModal();
  return form.networkOffers();
}
