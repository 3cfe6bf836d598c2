/*
 * The modal crusaders window holds a create button with its progress bar and five crusader rows,
 * filled from a crusaders presenter over the game's current player. FormShow builds the presenter.
 * updateTexts then places the captions, fitting names and activities into the row width, and
 * drawScreen sets the icons and the bar and paints the back buffer. The create click hands the
 * presenter a pick function that shows a list dialog, then refreshes captions, redraws and
 * repaints.
 */
#include "screens/campaign/hq_form.h"

#include <algorithm>
#include <utility>

#include "data/campaign/crusaders_box.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/strings.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/load_form.h"
#include "screens/kit/skinned_controls.h"
#include "screens/main/main_screen_host.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

namespace {

constexpr int kRowPitch = 48;
// About a blank's width in the labels' font.
constexpr int kTextGap = 4;

}  // namespace

TcrusaderForm::TcrusaderForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner), view_(view), backBuffer_(std::make_unique<TBitmap>()), crusaderIcon_(std::make_unique<TBitmap>()) {
  // Cells for the 85 × 23 picture buttons, filled by loadCells near the end of the constructor.
  spots_.makeCells(85, 23);
  ClientWidth = 442;
  ClientHeight = 390;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 700;

  backgroundImage = addSkinImage(*this, spots_.images, 43, 101, 357, 239);
  // The skin's own 24 x 24 close picture, not the main screen's.
  doneImage = addSkinImage(*this, spots_.images, 0, 0, 24, 24, "", true);
  formKit.enterProgramFolder();
  loadClosePicture(doneImage);
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  for (int row = 0; row < 5; ++row)
    crusaderImage[row] = addSkinImage(*this, spots_.images, 48, 108 + kRowPitch * row, 32, 32);
  createCrusaderIconImage = addSkinImage(*this, spots_.images, 48, 52, 32, 32);
  createCrusaderImage = addSkinImage(*this, spots_.buttons, 88, 49, 85, 23, "Create a crusader.", true);
  createCrusaderImage->OnClick = [this](TObject* s) { createCrusaderImageClick(s); };

  backShape0 = addSkinShape(*this, spots_.shapes, 89, 75, 65, 14, clNavy, clNavy);
  frontShape0 = addSkinShape(*this, spots_.shapes, 90, 76, 0, 13, clBlue, clBlue);
  for (int row = 0; row < 5; ++row)
    crusaderShape[row] = addSkinShape(*this, spots_.shapes, 42, 100 + kRowPitch * row, 359, 48, clBlue, clNone);

  createCrusaderLabel = addSkinLabel(*this, spots_.labels, 186, 52, clYellow);
  crusadersCPLeftLabel = addSkinLabel(*this, spots_.labels, 114, 75, clWhite);
  crusadersCPLabel = addSkinLabel(*this, spots_.labels, 186, 68, clWhite);
  PipCostLabel = addSkinLabel(*this, spots_.labels, 245, 68, clWhite);
  LastsForLabel = addSkinLabel(*this, spots_.labels, 285, 68, clWhite);
  for (int row = 0; row < 5; ++row) {
    crusaderActivityLabel[row] = addSkinLabel(*this, spots_.labels, 88, 116 + kRowPitch * row, clAqua);
    crusaderNameLabel[row] = addSkinLabel(*this, spots_.labels, 88, 102 + kRowPitch * row, clWhite);
    DaysLeft[row] = addSkinLabel(*this, spots_.labels, 256, 130 + kRowPitch * row, clWhite);
    crusaderPowerLabel[row] = addSkinLabel(*this, spots_.labels, 87, 130 + kRowPitch * row, clYellow);
  }

  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, hotSpotMouse(spots_, nullptr, [this] { drawScreen(); }));

  formKit.enterProgramFolder();
  spots_.loadCells({"create"}, "crusaders/");
  drawFigureIcon(*crusaderIcon_, 32, RGB(200, 40, 40), clWhite);
  backBuffer_->SetSize(ClientWidth, ClientHeight);

  // Shows the given lines in a list dialog and answers the list's ItemIndex when the dialog closes
  // with result 1, otherwise -1.
  pick = [this](const std::string& title, const std::string& caption, const std::vector<std::string>& lines) {
    TStringList items;
    for (const std::string& line : lines) items.Add(line);
    TloadForm dialog(this);
    dialog.setup(title, caption, &items);
    return dialog.ShowModal() == 1 ? dialog.listBox->ItemIndex : -1;
  };
}

TcrusaderForm::~TcrusaderForm() = default;

void TcrusaderForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  loadOptionalPicture(backgroundImage, view_.graphicsFolder, "crusaders.bmp");
  TPlayer* player = view_.game ? view_.game->currentPlayer : nullptr;
  // Only the current player's crusaders are shown; with no game or no current player the presenter
  // stays null and the captions keep their texts.
  presenter_ = player ? std::make_unique<TCrusadersPresenter>(*view_.game, *player) : nullptr;
  // Five crusaders leave no hire to start for the whole visit.
  createCrusaderImage->ShowHint = !presenter_ || !presenter_->box().CanHire();
  updateTexts();
  spots_.buttonStates.setAllValues(0);
  drawScreen();
}

void TcrusaderForm::updateTexts() {
  if (!presenter_) return;
  const TCrusaderTexts t = presenter_->texts();
  createCrusaderLabel->Caption = t.headline;
  crusadersCPLabel->Caption = t.cpPerDay;
  crusadersCPLeftLabel->Caption = t.progressText;
  PipCostLabel->Caption = t.pipCost;
  LastsForLabel->Caption = t.lastsFor;
  // The cost per day, the cost and the length share a line: each keeps a
  // space after the one before, however wide its figures run.
  int right = 0;
  // For example, a cost per day 70 pixels wide at 186 ends at 256, so the cost moves from 245 to
  // 260; an empty caption leaves right where it was for the next label.
  for (auto [label, left] :
       {std::pair{crusadersCPLabel, 186}, std::pair{PipCostLabel, 245}, std::pair{LastsForLabel, 285}}) {
    label->Left = std::max(left, right + kTextGap);
    if (!label->Caption.empty()) right = label->Left + label->Width;
  }
  // The room runs to the row frame's right edge less 2 pixels.
  const int room = crusaderShape[0]->Left + crusaderShape[0]->Width - 2 - crusaderActivityLabel[0]->Left;
  for (int row = 0; row < 5; ++row) {
    const TCrusaderRow& r = t.rows[static_cast<size_t>(row)];
    crusaderActivityLabel[row]->Caption =
        r.activity.empty() ? "" : fitTextToWidth(r.activity, "..", room, crusaderActivityLabel[row]->Font->Name,
                                                 crusaderActivityLabel[row]->Font->Size);
    // A long name is cut short before its days left, which stay whole.
    TLabel* name = crusaderNameLabel[row];
    // The days left are the text from the last " - " on; with none, the whole name is fitted and
    // nothing is appended.
    const size_t tail = r.name.rfind(" - ");
    const std::string daysLeft = tail == std::string::npos ? std::string() : r.name.substr(tail);
    // The name gets the same right edge as the activity, less the width of its days-left tail.
    const int nameRoom = room + crusaderActivityLabel[row]->Left - name->Left - name->Canvas->TextWidth(daysLeft);
    name->Caption = fitTextOnCanvas(name->Canvas, r.name.substr(0, tail), "..", nameRoom) + daysLeft;
    // Cleared because the days left are already shown at the end of the name.
    DaysLeft[row]->Caption = "";
    crusaderPowerLabel[row]->Caption = r.power;
  }
}

void TcrusaderForm::drawScreen() {
  const TCrusaderTexts t = presenter_ ? presenter_->texts() : TCrusaderTexts{};
  for (int row = 0; row < 5; ++row)
    crusaderImage[row]->Picture->Assign(t.rows[static_cast<size_t>(row)].filled ? crusaderIcon_.get() : nullptr);
  // The bar shows only while a hire is under way; otherwise both of its shapes collapse to zero
  // width.
  backShape0->Width = t.hiring ? 65 : 0;
  if (t.hiring)
    setBarWidth(frontShape0, backShape0, t.progressNeeded, t.progress);
  else
    frontShape0->Width = 0;
  createCrusaderIconImage->Picture->Assign(t.hiring ? crusaderIcon_.get() : nullptr);

  TCanvas* c = backBuffer_->Canvas;
  clearFace(backBuffer_.get(), Color);
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "Campaign Crusaders", ClientWidth);
  spots_.composeImagesFirst(c);
}

void TcrusaderForm::createCrusaderImageClick(TObject*) {
  if (!presenter_) return;
  // The presenter receives pick, so a hire can put a list of choices before the player through the
  // dialog.
  const TCrusadersPresenter::TOutcome out = presenter_->hireClick(pick);
  if (out.hired) playSound("sounds/crusaders.wav", 1, formKit.soundOn);
  if (!out.message.empty()) showMessageBox(out.message, this);
  updateTexts();
  drawScreen();
  Repaint();
}

void TcrusaderForm::doneImageClick(TObject*) {
  playFormClose();
  ModalResult = 1;
}

void crusadersButtonClick(TMainScreenHost& host) {
  if (!host.game()) return;
  {
    // The form lives only in this block, so it is destroyed before the HUD refresh; it takes its
    // game from the view, not from fields set here.
    TcrusaderForm form(host.mainForm(), host.screenView());
    form.ShowModal();
  }
  host.refreshHud();
}
