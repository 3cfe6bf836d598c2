/*
 * Builds the endorsers screen. It shows three scrolling endorser rows, each with influence and
 * details buttons and four player columns of score, position and portrait. Above them are a
 * four-line candidate PIP table and PIP and CP offer coins. All figures come from a presenter,
 * which is made once at the first show and only when the current player has endorser offers. Every
 * action calls the presenter, then afterAction, which reloads captions and flags in refreshRows
 * and then redraws everything into the back buffer in drawScreen. Controls take their ShowHint
 * from the presenter's hidden or empty states. The offer coins also read which mouse button was
 * used from lastButton_.
 */
#include "screens/campaign/endorsers_form.h"

#include "data/ads/endorsers.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/skinned_controls.h"
#include "screens/main/main_screen_host.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

namespace {

// With these constants, row r starts at y 196 + 112r (196, 308, 420). Column c puts its score at x
// 78 + 152c and its portrait at x 36 + 152c.
constexpr int kRowTop = 196, kRowPitch = 112;
constexpr int kBandLeft = 24, kBandWidth = 618;
constexpr int kScoreLeft = 78, kPortraitLeft = 36, kColumnPitch = 152;
// This is the pen colour of the frame around the row holding the selected endorser.
constexpr TColor kSelectedPen = 16750125;

// Draws a 33 by 33 coin on black with its text centred. For example, text 20 pixels wide starts at
// x (33 - 20) / 2 = 6.
void drawCoin(TBitmap& bitmap, TColor colour, const std::string& text) {
  bitmap.SetSize(33, 33);
  TCanvas* c = bitmap.Canvas;
  c->Brush->Color = clBlack;
  c->FillRect(Rect(0, 0, 33, 33));
  c->Brush->Color = colour;
  c->Pen->Color = clWhite;
  c->Ellipse(1, 1, 32, 32);
  c->Font->Name = "Arial";
  c->Font->Size = 8;
  c->Font->Color = clBlack;
  c->Brush->Style = bsClear;
  c->TextOut((33 - c->TextWidth(text)) / 2, (33 - c->TextHeight(text)) / 2, text);
}

}  // namespace

TendorsersForm::TendorsersForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner), view_(view), backBuffer_(std::make_unique<TBitmap>()) {
  // Cells of 110 by 23 match the size of every skinned button added below.
  spots_.makeCells(110, 23);
  ClientWidth = 665;
  ClientHeight = 574;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 1100;

  const char* influenceHint = "Try to influence this endorser. The first candidate who has 100 gets the endorsement.";
  for (int r = 0; r < 3; ++r) {
    // The influence buttons sit at x 414, six pixels below each row's top. A non-empty message
    // from the presenter is shown before the redraw.
    influenceButton[r] =
        addSkinImage(*this, spots_.buttons, 414, kRowTop + kRowPitch * r + 6, 110, 23, influenceHint, true);
    influenceButton[r]->OnClick = [this, r](TObject*) {
      const std::string message = presenter_ ? presenter_->influence(r) : "";
      if (!message.empty()) showMessageBox(message, this);
      afterAction();
    };
  }
  upButton = addSkinImage(*this, spots_.buttons, 414, 116, 110, 23, "", true);
  downButton = addSkinImage(*this, spots_.buttons, 528, 116, 110, 23, "", true);
  upEndorsersButton = addSkinImage(*this, spots_.buttons, 414, 64, 110, 23, "", true);
  downEndorsersButton = addSkinImage(*this, spots_.buttons, 528, 64, 110, 23, "", true);
  // The comma operator scrolls first and then refreshes and redraws.
  upButton->OnClick = [this](TObject*) { presenter_->scrollPlayers(-1), afterAction(); };
  downButton->OnClick = [this](TObject*) { presenter_->scrollPlayers(1), afterAction(); };
  upEndorsersButton->OnClick = [this](TObject*) { presenter_->scrollEndorsers(-1), afterAction(); };
  downEndorsersButton->OnClick = [this](TObject*) { presenter_->scrollEndorsers(1), afterAction(); };
  for (int r = 0; r < 3; ++r) {
    detailsButton[r] = addSkinImage(*this, spots_.buttons, 528, kRowTop + kRowPitch * r + 6, 110, 23,
                                    "View details on this endorser.", true);
    detailsButton[r]->OnClick = [this, r](TObject*) {
      // An empty row gives endorser -1, so its details button shows nothing.
      const int e = presenter_ ? presenter_->row(r).endorser : -1;
      if (e >= 0) showMessageBox(view_.game->endorsers->GetDescription(e), this);
    };
  }

  doneImage = addDoneImage(*this, spots_.images);
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  PIPOfferImage = addSkinImage(*this, spots_.images, 300, 80, 33, 33,
                               "Offer Political Influence Points to selected endorser.", true);
  CPImage = addSkinImage(*this, spots_.images, 352, 80, 33, 33, "Offer Command Points to selected endorser.", true);
  PIPOfferImage->OnClick = [this](TObject*) { offerClick(false); };
  CPImage->OnClick = [this](TObject*) { offerClick(true); };
  // The coin faces are painted into the images' own bitmaps once, here.
  drawCoin(*PIPOfferImage->Picture->Bitmap, RGB(250, 200, 40), "PIP");
  drawCoin(*CPImage->Picture->Bitmap, RGB(120, 220, 120), "CP");

  // Each band is 108 high, pitch less 4, leaving a gap between rows.
  for (int r = 0; r < 3; ++r)
    endorserShape[r] = addSkinShape(*this, spots_.shapes, kBandLeft, kRowTop + kRowPitch * r, kBandWidth, kRowPitch - 4,
                                    clBlue, clNone);
  for (int i = 0; i < 4; ++i)
    CandidateSelector[i] = addSkinShape(*this, spots_.shapes, 68, 86 + 16 * i, 200, 16, clAqua, clNone);
  OfferedPIPsSelector = addSkinShape(*this, spots_.shapes, 298, 78, 37, 37, clYellow, clNone);
  CPSelector = addSkinShape(*this, spots_.shapes, 350, 78, 37, 37, clYellow, clNone);

  whichEndorserOfferingLabel = addSkinLabel(*this, spots_.labels, 72, 50, clYellow);
  CandidateStaticLabel = addSkinLabel(*this, spots_.labels, 72, 72, clAqua);
  VoteStaticLabel = addSkinLabel(*this, spots_.labels, 190, 72, clAqua);
  CandidateStaticLabel->Caption = "CANDIDATE";
  VoteStaticLabel->Caption = "PIPs REMAINING";
  for (int i = 0; i < 4; ++i) {
    candidateNameTableLabel[i] = addSkinLabel(*this, spots_.labels, 72, 88 + 16 * i, clWhite);
    candidateNameTableLabel[i]->Cursor = 2;
    candidateNameTableLabel[i]->SetBounds(72, 88 + 16 * i, 190, 14);
    // Clicking a blank line selects nothing, but the screen still refreshes.
    candidateNameTableLabel[i]->OnClick = [this, i](TObject*) {
      if (!candidateNameTableLabel[i]->Caption.empty()) presenter_->selectSource(i);
      afterAction();
    };
    // The name labels join spots_.images alongside the skinned images.
    spots_.images.push_back(candidateNameTableLabel[i]);
    candidateVoteTableLabel[i] = addSkinLabel(*this, spots_.labels, 230, 88 + 16 * i, clWhite);
  }
  TotalPIPsOfferedLabel = addSkinLabel(*this, spots_.labels, 312, 116, clWhite);
  CPLabel = addSkinLabel(*this, spots_.labels, 364, 116, clWhite);
  viewOtherEndorsersLabel = addSkinLabel(*this, spots_.labels, 414, 50, clAqua);
  viewOtherPlayersLabel = addSkinLabel(*this, spots_.labels, 414, 102, clAqua);
  viewOtherEndorsersLabel->Caption = "View endorsers:";
  viewOtherPlayersLabel->Caption = "View players:";
  for (int r = 0; r < 3; ++r) {
    const int top = kRowTop + kRowPitch * r;
    endorserNameLabel[r] = addSkinLabel(*this, spots_.labels, 72, top + 6, clYellow);
    issueLabel[r] = addSkinLabel(*this, spots_.labels, 72, top + 20, clWhite);
    regionalPercentageBonusesLabel[r] = addSkinLabel(*this, spots_.labels, 72, top + 34, clAqua);
    for (int c = 0; c < 4; ++c) {
      endorserScoreLabel[r][c] = addSkinLabel(*this, spots_.labels, kScoreLeft + kColumnPitch * c, top + 58, clWhite);
      playerPositionLabel[r][c] = addSkinLabel(*this, spots_.labels, kScoreLeft + kColumnPitch * c, top + 74, clSilver);
    }
  }
  helpLabel = addSkinLabel(*this, spots_.labels, 0, 0, clYellow);
  endorserHintLabel = addSkinLabel(*this, spots_.labels, 0, 0, clYellow);
  endorserHintLabel->Caption = kHint;

  // Hot spot hovering redraws the screen through this callback.
  TFormMouse mouse = hotSpotMouse(spots_, helpLabel, [this] { drawScreen(); });
  // Two buttons in the same state may still have different help.
  mouse.hover = [this, hotSpots = mouse.hover](int x, int y) {
    const std::string before = helpLabel->Caption;
    return hotSpots(x, y) || before != helpLabel->Caption;
  };
  // The offers read which mouse button clicked them.
  mouse.click = [this, hotSpots = mouse.click](TMouseButton button, int x, int y) {
    // The button is stored only for the length of the click, so offerClick reads it there.
    // Afterwards it is reset to mbLeft, so any other call counts as a left click.
    lastButton_ = button;
    hotSpots(button, x, y);
    lastButton_ = mbLeft;
  };
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, std::move(mouse));

  formKit.enterProgramFolder();
  // The names follow the order in which buttons were added to spots_.buttons: three influence,
  // players up and down, endorsers up and down, then three details.
  const std::vector<std::string> names = {"influence", "influence",  "influence", "up-arrow", "down-arrow",
                                          "up-arrow",  "down-arrow", "details",   "details",  "details"};
  spots_.loadCells(names, "endorsers/");
  // The back buffer covers the whole client area; drawScreen paints it all.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
}

TendorsersForm::~TendorsersForm() = default;

void TendorsersForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  // The hint label takes the help label's place and colour.
  endorserHintLabel->SetBounds(helpLabel->Left, helpLabel->Top, helpLabel->Width, helpLabel->Height);
  endorserHintLabel->Font->Color = helpLabel->Font->Color;
  TGameXml* game = view_.game;
  TPlayer* player = game ? game->currentPlayer : nullptr;
  // A presenter that already exists is kept across shows. None is made without endorsers or
  // offers, and the screen then stays empty.
  if (!presenter_ && player && game->endorsers && player->endorserOffers)
    presenter_ = std::make_unique<TEndorsersPresenter>(*game, *player, view_.selectedRegion);
  portraits_.clear();
  // The portraits are rebuilt at every show, one 32 by 32 bitmap per player index. drawScreen
  // skips any column whose player index falls outside them.
  for (int i = 0; game && i < game->getNumPlayers(); ++i) {
    auto portrait = std::make_unique<TBitmap>(32, 32);
    game->drawPlayerGraphicPlain(2, i, portrait.get(), 0, 0, false);
    portraits_.push_back(std::move(portrait));
  }
  refreshRows();
  spots_.buttonStates.setAllValues(0);
  drawScreen();
}

// The name is shortened so name and score end 8 pixels before the next portrait or the band's
// edge. For example, with c = 0, label left 78 and a 20-pixel tail, right = 36 + 152 = 188 and
// room = 188 - 78 - 20 - 8 = 82.
std::string TendorsersForm::scoreText(const TEndorserColumn& column, int c) const {
  const std::string tail = ": " + std::to_string(column.score);
  TLabel* label = endorserScoreLabel[0][c];
  TCanvas* canvas = backBuffer_->Canvas;
  canvas->Font->Assign(*label->Font);
  const int right = c < 3 ? kPortraitLeft + kColumnPitch * (c + 1) : kBandLeft + kBandWidth;
  const int room = right - label->Left - canvas->TextWidth(tail) - 8;
  return fitTextToWidth(column.name, ".. ", room, label->Font->Name, label->Font->Size) + tail;
}

void TendorsersForm::refreshRows() {
  // With no presenter or no shown endorsers, every scroll button and table line gets the flag.
  const bool none = !presenter_ || presenter_->shown().empty();
  upButton->ShowHint = none || presenter_->playersUpHidden();
  downButton->ShowHint = none || presenter_->playersDownHidden();
  viewOtherPlayersLabel->ShowHint = upButton->ShowHint && downButton->ShowHint;
  upEndorsersButton->ShowHint = none || presenter_->endorsersUpHidden();
  downEndorsersButton->ShowHint = none || presenter_->endorsersDownHidden();
  viewOtherEndorsersLabel->ShowHint = upEndorsersButton->ShowHint && downEndorsersButton->ShowHint;
  for (int r = 0; r < 3; ++r) {
    // Without a presenter each row is a default row with endorser -1, so its buttons are flagged
    // and its captions empty.
    const TEndorserRow row = presenter_ ? presenter_->row(r) : TEndorserRow{};
    influenceButton[r]->ShowHint = row.endorser < 0 || row.influenceHidden;
    detailsButton[r]->ShowHint = row.endorser < 0 || row.detailsHidden;
    endorserNameLabel[r]->Caption = row.name;
    issueLabel[r]->Caption = row.issueLine;
    regionalPercentageBonusesLabel[r]->Caption = row.bonus;
    for (int c = 0; c < 4; ++c) {
      const TEndorserColumn& col = row.columns[static_cast<size_t>(c)];
      endorserScoreLabel[r][c]->Caption = col.filled ? scoreText(col, c) : "";
      playerPositionLabel[r][c]->Caption = col.position;
    }
    // The frame marks the row holding the selected endorser, wherever the
    // rows have scrolled.
    const bool selected = presenter_ && presenter_->highlightedRow() == r;
    endorserShape[r]->Pen->Color = selected ? kSelectedPen : clBlue;
    endorserShape[r]->Pen->Width = selected ? 2 : 1;
  }
  whichEndorserOfferingLabel->Caption = presenter_ ? presenter_->offerHeading() : "";
  const auto table = presenter_ ? presenter_->pipTable() : std::array<TPipTableRow, 4>{};
  for (int i = 0; i < 4; ++i) {
    const TPipTableRow& t = table[static_cast<size_t>(i)];
    candidateNameTableLabel[i]->Caption = none ? "" : t.name;
    // The name may reach 4 pixels short of its vote count, 230 - 4 - 72 = 154 pixels.
    fitCaption(candidateNameTableLabel[i], candidateVoteTableLabel[i]->Left - 4 - candidateNameTableLabel[i]->Left);
    candidateVoteTableLabel[i]->Caption = none || !t.source ? "" : std::to_string(t.amount);
    // Only the selector of the line that is the presenter's current source is left unflagged.
    CandidateSelector[i]->ShowHint = none || !t.source || t.source != presenter_->source();
  }
  CandidateStaticLabel->ShowHint = none;
  VoteStaticLabel->ShowHint = none;
  // Without a selected endorser, both offers read 0 and the coins and counts are flagged.
  const bool noOffer = !presenter_ || presenter_->selected() < 0;
  const int pips = noOffer ? 0 : presenter_->pipsOffered();
  const int cps = noOffer ? 0 : presenter_->cpsOffered();
  TotalPIPsOfferedLabel->Caption = std::to_string(pips);
  CPLabel->Caption = std::to_string(cps);
  OfferedPIPsSelector->ShowHint = noOffer || pips <= 0;
  CPSelector->ShowHint = noOffer || cps <= 0;
  for (TControl* c : {static_cast<TControl*>(PIPOfferImage), static_cast<TControl*>(CPImage),
                      static_cast<TControl*>(TotalPIPsOfferedLabel), static_cast<TControl*>(CPLabel)})
    c->ShowHint = noOffer;
}

// The face is rebuilt whole: background, frame, border, title, count shadows, then the composed
// hot spots, with issue icons and portraits drawn over them.
void TendorsersForm::drawScreen() {
  TCanvas* c = backBuffer_->Canvas;
  clearFace(backBuffer_.get(), Color);
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  std::string title = presenter_ ? presenter_->caption() : "";
  // A long region name keeps the title clear of the done button.
  if (presenter_ && !presenter_->captionName().empty())
    title = titleNaming(title.substr(0, title.size() - presenter_->captionName().size()), presenter_->captionName(), "",
                        ClientWidth);
  drawScreenTitle(c, title, ClientWidth);
  endorserHintLabel->ShowHint = !helpLabel->Caption.empty();
  // The two counts stand over a black copy one pixel off.
  for (TLabel* count : {TotalPIPsOfferedLabel, CPLabel})
    if (!count->ShowHint) {
      c->Brush->Style = bsClear;
      c->Font->Assign(*count->Font);
      c->Font->Color = clBlack;
      c->TextOut(count->Left + 1, count->Top + 1, count->Caption);
    }
  spots_.compose(c);
  if (!presenter_) return;
  for (int r = 0; r < 3; ++r) {
    const TEndorserRow row = presenter_->row(r);
    const int top = kRowTop + kRowPitch * r;
    // Each row's issue icon is drawn at x 32, beside its name line.
    if (row.endorser >= 0 && row.issue >= 0 && view_.issueImages)
      view_.issueImages->Draw(c, 32, top + 6, row.issue);
    for (int col = 0; col < 4; ++col) {
      const TEndorserColumn& column = row.columns[static_cast<size_t>(col)];
      if (column.filled && column.player >= 0 && column.player < static_cast<int>(portraits_.size()))
        c->Draw(kPortraitLeft + kColumnPitch * col, top + 52, portraits_[static_cast<size_t>(column.player)].get());
    }
  }
  const int selected = presenter_->selected();
  // The selected endorser's issue icon goes by the offer heading, at x 32, y 48.
  if (selected >= 0 && view_.issueImages && view_.game->endorsers->GetIssue(selected) >= 0)
    view_.issueImages->Draw(c, 32, 48, view_.game->endorsers->GetIssue(selected));
}

void TendorsersForm::offerClick(bool cp) {
  if (!presenter_ || presenter_->selected() < 0) return;
  // Any button but the right one counts as left, so keyboard or code-driven clicks take the
  // left-click offer.
  const bool left = lastButton_ != mbRight;
  if (cp) {
    const std::string message = presenter_->offerCP(left);
    if (!message.empty()) showMessageBox(message, this);
  } else {
    // Only CP offers return a message; a PIP offer answers nothing.
    presenter_->offerPIP(left);
  }
  afterAction();
}

void TendorsersForm::afterAction() {
  // The captions and flags must be set before drawScreen reads them, and Repaint then shows the
  // new back buffer.
  refreshRows();
  drawScreen();
  Repaint();
}

void TendorsersForm::doneImageClick(TObject*) {
  playFormClose();
  ModalResult = mrOk;
}

// Points to the form only while it is shown modally, and is null otherwise.
TendorsersForm* endorsersForm = nullptr;

void endorsersButtonClick(TMainScreenHost& host) {
  if (!host.game()) return;
  {
    TendorsersForm form(host.mainForm(), host.screenView());
    endorsersForm = &form;
    form.ShowModal();
    endorsersForm = nullptr;
  }
  // The form is destroyed before the host's heads-up display is refreshed.
  host.refreshHud();
}
