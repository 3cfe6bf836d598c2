/*
 * Builds the ad strategy window entirely in code and forwards every click to the TAdStrategy
 * presenter it owns. The window is a navy list of region lines inside a panel, picture buttons for
 * add, remove, add all, remove all and free credits, a strategy button with a primaries switch
 * outlined by a yellow shape, and a close picture. Clicks that change regions go through act,
 * which reloads the list from the presenter's lines only when the presenter rebuilt them. Showing
 * the form sets button visibility from the ad's universal flag and the game's primaries setting,
 * then calls open before the first showLines. Painting draws the skinned frame, the octagon border
 * and the presenter's title.
 */
#include "screens/campaign/ad_strategy_form.h"

#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/panels.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "shared/drawing.h"

namespace {

// Size shared by the image list and by every picture button; loadButtonImages sizes each button
// bitmap to the same figures before drawing into it.
constexpr int kPictureWidth = 137, kPictureHeight = 23;

// The pictures the form carries itself: a strategy button, its mode switch
// and the check mark, drawn plainly.
void drawPlate(TImage* image, int width, int height, TColor ground, const std::string& text) {
  // The image's bounds are reset before its bitmap is sized, so control and picture stay the same
  // size; the border is a one-pixel white rectangle and the text is centred, e.g. on the 72-wide
  // Strategy plate it starts at (72 - text width) / 2.
  image->SetBounds(image->Left, image->Top, width, height);
  // Opaque: a transparent image keys out white, and with it the words.
  image->Transparent = false;
  TBitmap* b = image->Picture->Bitmap;
  b->SetSize(width, height);
  b->Canvas->Brush->Color = ground;
  b->Canvas->FillRect(Rect(0, 0, width, height));
  b->Canvas->Pen->Color = clWhite;
  b->Canvas->Brush->Style = bsClear;
  b->Canvas->Rectangle(0, 0, width, height);
  b->Canvas->Font->Color = clWhite;
  b->Canvas->Font->Size = 8;
  b->Canvas->TextOut((width - b->Canvas->TextWidth(text)) / 2, (height - b->Canvas->TextHeight(text)) / 2, text);
}

}  // namespace

// A pollMode of 1 on the main screen puts the presenter in the primaries view for the selected
// party; its message boxes come from this form.
TAdStrategyForm::TAdStrategyForm(TComponent* owner, const TMainScreenView& view, int adIndex)
    : TForm(owner),
      view_(view),
      presenter_(std::make_unique<TAdStrategy>(view.game, adIndex, view.pollMode == 1, view.selectedParty,
                                               TScreenPrompts::boxesOf(this))),
      pictures_(std::make_unique<TImageList>(kPictureWidth, kPictureHeight)) {
  // Every SetBounds below is in these client coordinates.
  ClientWidth = 635;
  ClientHeight = 319;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 1000;

  // Each picture button gets the button picture size, a transparent background, its click handler
  // and the form as parent.
  auto image = [this](int left, int top, TNotifyEvent click) {
    TImage* i = make<TImage>();
    i->SetBounds(left, top, kPictureWidth, kPictureHeight);
    i->Cursor = 2;
    i->Transparent = true;
    i->OnClick = std::move(click);
    i->Parent = this;
    return i;
  };
  Panel1 = make<TPanel>();
  Panel1->SetBounds(49, 110, 526, 148);
  Panel1->Parent = this;
  // MultiSelect without ExtendedSelect makes each click toggle its line, as the hint says; the
  // monospaced font keeps the fixed-width columns of the region lines aligned.
  electoralStrategyRegionsListBox = make<TListBox>();
  electoralStrategyRegionsListBox->SetBounds(0, 0, 526, 148);
  electoralStrategyRegionsListBox->MultiSelect = true;
  electoralStrategyRegionsListBox->ExtendedSelect = false;
  electoralStrategyRegionsListBox->Font->Name = "Lucida Console";
  electoralStrategyRegionsListBox->Font->Size = 7;
  electoralStrategyRegionsListBox->ItemHeight = 11;
  electoralStrategyRegionsListBox->Color = clNavy;
  electoralStrategyRegionsListBox->Font->Color = clWhite;
  electoralStrategyRegionsListBox->Parent = Panel1;

  addToAdImage0 = image(65, 52, [this](TObject* s) { addToAdImage0Click(s); });
  removeFromAdImage0 = image(217, 52, [this](TObject* s) { removeFromAdImage0Click(s); });
  addAllToAdImage = image(65, 76, [this](TObject* s) { addAllToAdImageClick(s); });
  removeAllImage = image(217, 76, [this](TObject* s) { removeAllImageClick(s); });
  freeCreditsImage = image(369, 52, [this](TObject* s) { freeCreditsImageClick(s); });
  // The check mark has no click handler and is only a marker; showLines shows it while free-credit
  // mode is on.
  checkmarkImage = image(483, 56, nullptr);
  checkmarkImage->Cursor = 1;
  StrategyImage = image(545, 50, [this](TObject* s) { StrategyImageClick(s); });
  StrategyModeImage = image(545, 79, [this](TObject* s) { StrategyModeImageClick(s); });
  // The shape sits two pixels outside StrategyModeImage on each side (543,77 and 76×27 around
  // 545,79 and 72×23), so its yellow pen frames the switch; a mouse-up on it acts like clicking
  // the switch.
  StrategyModeShape = make<TShape>();
  StrategyModeShape->SetBounds(543, 77, 76, 27);
  StrategyModeShape->Brush->Style = bsClear;
  StrategyModeShape->Pen->Color = clYellow;
  StrategyModeShape->OnMouseUp = [this](TObject* s, TMouseButton, TShiftState, int, int) {
    StrategyModeImageClick(s);
  };
  StrategyModeShape->Parent = this;
  // These three pictures are drawn rather than loaded, and drawPlate turns off the transparency
  // the image helper set.
  drawPlate(StrategyImage, 72, 23, RGB(0, 96, 0), "Strategy");
  drawPlate(StrategyModeImage, 72, 23, RGB(96, 0, 96), "Primaries");
  drawPlate(checkmarkImage, 16, 16, RGB(0, 128, 0), "v");

  freeCreditsLabel = make<TLabel>();
  freeCreditsLabel->SetBounds(372, 80, 0, 0);
  freeCreditsLabel->Font->Color = clWhite;
  freeCreditsLabel->Transparent = true;
  freeCreditsLabel->Parent = this;
  hintLabel = make<TLabel>();
  hintLabel->SetBounds(25, 296, 0, 0);
  hintLabel->Font->Color = clYellow;
  hintLabel->Transparent = true;
  hintLabel->Parent = this;
  hintLabel->Caption = "Click a line to select / deselect a region. You can click multiple lines. Press F1 for help.";

  doneImage = make<TImage>();
  doneImage->Cursor = 2;
  doneImage->Transparent = true;
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  doneImage->Parent = this;

  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, [this](TObject* s) { FormPaint(s); }, TFormMouse{});

  // The program folder is entered before loadButtonImages reads the picture files.
  formKit.enterProgramFolder();
  loadButtonImages();
}

TAdStrategyForm::~TAdStrategyForm() = default;

void TAdStrategyForm::loadButtonImages() {
  MainGraphics::loadImageList(pictures_.get(), kPictureWidth, kPictureHeight,
                              {"add-to-ad", "add-all", "remove-from-ad", "remove-all", "free-credits"},
                              buttonPicturePrefix("electoral-strategy/"), true, "-on.bmp");
  // This order must match the name list above index by index, since picture i of the image list is
  // drawn into order[i]; reordering either list swaps the pictures on the buttons.
  const TImage* order[] = {addToAdImage0, addAllToAdImage, removeFromAdImage0, removeAllImage, freeCreditsImage};
  for (int i = 0; i < 5; ++i) {
    TBitmap* bitmap = order[i]->Picture->Bitmap;
    bitmap->SetSize(kPictureWidth, kPictureHeight);
    pictures_->Draw(bitmap->Canvas, 0, 0, i);
  }
  // The close picture gets a 24×24 box here; FormShow places it on the window.
  doneImage->SetBounds(0, 0, 24, 24);
  loadClosePicture(doneImage);
}

void TAdStrategyForm::FormShow(TObject*) {
  // Placement and window shape are set even without a game, before the early return below.
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  if (!view_.game || !view_.game->currentPlayer) return;
  TAdStrategy& p = *presenter_;
  const bool universal = p.universal();
  // Add and remove always show; add all and remove all are hidden for a universal ad.
  addToAdImage0->Visible = removeFromAdImage0->Visible = true;
  addAllToAdImage->Visible = removeAllImage->Visible = !universal;
  hintLabel->Caption = p.hint();
  // Without primaries the mode switch is hidden and the strategy button moves down into its place.
  if (!view_.game->primaries_on) {
    StrategyModeImage->Visible = false;
    StrategyImage->Top = 54;
  }
  // open resets the presenter's mode and rebuilds its lines, so it must come before showLines.
  p.open();
  showLines();
}

void TAdStrategyForm::showLines() {
  TAdStrategy& p = *presenter_;
  TListBox* list = electoralStrategyRegionsListBox;
  // The scroll position is kept only if it still falls inside the new list, e.g. a top line of 40
  // is dropped when only 30 lines remain.
  const int top = list->TopIndex;
  list->Items->Clear();
  for (const std::string& line : p.lines()) list->Items->Add(line);
  if (top < list->Items->Count()) list->TopIndex = top;
  freeCreditsImage->Visible = p.freeCreditsShown();
  checkmarkImage->Visible = p.freeCreditMode();
  freeCreditsLabel->Caption = p.freeCreditsText();
  StrategyModeShape->Visible = !p.generalStrategy();
  Invalidate();
}

std::vector<int> TAdStrategyForm::selectedLines() const {
  // Indexes come out rising, as the presenter expects the selection in list order.
  std::vector<int> lines;
  for (int i = 0; i < electoralStrategyRegionsListBox->Items->Count(); ++i)
    if (electoralStrategyRegionsListBox->Selected(i)) lines.push_back(i);
  return lines;
}

void TAdStrategyForm::act(const std::function<void()>& action) {
  if (!view_.game || !view_.game->currentPlayer) return;
  // The presenter's fill count tells whether the action rebuilt the lines.
  const int fills = presenter_->fills();
  action();
  // A refused action leaves the list, and its selection, as they were.
  if (presenter_->fills() != fills) showLines();
}

void TAdStrategyForm::addToAdImage0Click(TObject*) {
  // ItemIndex is passed as the focused line, -1 when the list has none.
  act([this] { presenter_->addSelected(selectedLines(), electoralStrategyRegionsListBox->ItemIndex); });
}

void TAdStrategyForm::removeFromAdImage0Click(TObject*) {
  act([this] { presenter_->removeSelected(selectedLines(), electoralStrategyRegionsListBox->ItemIndex); });
}

void TAdStrategyForm::StrategyImageClick(TObject*) { act([this] { presenter_->addStrategyRegions(); }); }

void TAdStrategyForm::StrategyModeImageClick(TObject*) {
  // The mode switch bypasses act: it changes only the presenter's flag and the yellow outline, not
  // the list.
  presenter_->toggleStrategyMode();
  StrategyModeShape->Visible = !presenter_->generalStrategy();
  Invalidate();
}

void TAdStrategyForm::doneImageClick(TObject*) {
  playFormClose();
  // Setting ModalResult ends the modal loop with mrOk.
  ModalResult = mrOk;
}

void TAdStrategyForm::FormPaint(TObject*) {
  formKit.skin().paintFrame(Canvas, true, false, this);
  drawOctagonBorder(this, Canvas);
  drawScreenTitle(Canvas, presenter_->title(), ClientWidth);
}
