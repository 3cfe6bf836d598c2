/*
 * The modal window for one region's foot soldiers lays out fixed controls for the recruiting bar
 * and five soldier rows, and fills them from a foot soldiers presenter. FormShow builds the
 * presenter from the game, player and region the opener sets. updateTexts then writes the
 * captions, and drawScreen sets the pictures and the progress bar and paints the back buffer. Each
 * click asks the presenter, shows any message, then refreshes the captions, redraws and repaints,
 * in that order. Without a valid region no presenter exists and the window shows blank rows.
 */
#include "screens/campaign/footsoldiers_form.h"

#include <algorithm>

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
#include "screens/main/main_commands.h"
#include "screens/main/main_screen_host.h"
#include "shared/drawing.h"
#include "shared/messages.h"

namespace {

constexpr TColor kWindowColour = 0x400000;
// Vertical spacing between soldier rows: row 3's icon sits at 136 + 3 × 48 = 280.
constexpr int kRowPitch = 48;
// Where the cost per day stands, and about a blank's width in its font.
constexpr int kCPLeft = 312, kTextGap = 4;

}  // namespace

TFootSoldiersForm::TFootSoldiersForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner),
      view_(view),
      backBuffer_(std::make_unique<TBitmap>()),
      fsIcon_(std::make_unique<TBitmap>()),
      changePicture_(std::make_unique<TBitmap>()),
      createFSOnImage_(std::make_unique<TImage>(nullptr)),
      createFSOffImage_(std::make_unique<TImage>(nullptr)) {
  ClientWidth = 409;
  ClientHeight = 448;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 2500;

  doneImage = addDoneImage(*this, spots_.images);
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  regionFlagImage = addSkinImage(*this, spots_.images, 49, 54, 38, 28);
  for (int row = 0; row < 5; ++row)
    fsImage[row] = addSkinImage(*this, spots_.images, 48, 136 + kRowPitch * row, 32, 32);
  for (int row = 0; row < 5; ++row) {
    changeFSImage[row] = addSkinImage(*this, spots_.images, 278, 150 + kRowPitch * row, 85, 23,
                                      "Change what this foot soldier does.", true);
    // The row index is kept in Tag, and fsActivityLabel0Click reads it back from the sender.
    changeFSImage[row]->Tag = row;
    // The kit's click passes the main screen as the sender: name the button.
    changeFSImage[row]->OnClick = [this, row](TObject*) { fsActivityLabel0Click(changeFSImage[row]); };
  }
  createFSIconImage = addSkinImage(*this, spots_.images, 48, 88, 32, 32);
  // Placed among the picture buttons, whose on and off pictures are the two images pushed just
  // below and drawn at the end of the constructor.
  createFSImage = addSkinImage(*this, spots_.pictureButtons, 88, 92, 85, 23, kRecruitHint, true);
  createFSImage->OnClick = [this](TObject* s) { createFSImageClick(s); };
  spots_.onPictures.push_back(createFSOnImage_.get());
  spots_.offPictures.push_back(createFSOffImage_.get());

  backShape0 = addSkinShape(*this, spots_.shapes, 187, 104, 65, 14, clNavy, clNavy);
  // The bar's front starts one pixel inside its back with zero width, and drawScreen widens it
  // from the recruit's progress.
  frontShape0 = addSkinShape(*this, spots_.shapes, 188, 105, 0, 13, clBlue, clBlue);
  for (int row = 0; row < 5; ++row)
    fsShape[row] = addSkinShape(*this, spots_.shapes, 42, 128 + kRowPitch * row, 327, 49, clBlue, kWindowColour);

  playerNameLabel = addSkinLabel(*this, spots_.labels, 96, 50, clYellow);
  moraleLabel = addSkinLabel(*this, spots_.labels, 96, 68, clWhite);
  toggleCreateFSLabel = addSkinLabel(*this, spots_.labels, 186, 86, clYellow);
  fsCPLeftLabel = addSkinLabel(*this, spots_.labels, 210, 104, clWhite);
  fsCPLabel = addSkinLabel(*this, spots_.labels, kCPLeft, 86, clWhite);
  for (int row = 0; row < 5; ++row) {
    fsActivityLabel[row] = addSkinLabel(*this, spots_.labels, 96, 136 + kRowPitch * row, clAqua);
    fsPowerLabel[row] = addSkinLabel(*this, spots_.labels, 184, 136 + kRowPitch * row, clYellow);
    DaysLeftLabel[row] = addSkinLabel(*this, spots_.labels, 256, 136 + kRowPitch * row, clWhite);
    fsFocusLabel[row] = addSkinLabel(*this, spots_.labels, 96, 152 + kRowPitch * row, clWhite);
  }
  fsElectionBonusLabel = addSkinLabel(*this, spots_.labels, 42, 392, clWhite);
  governorLabel = addSkinLabel(*this, spots_.labels, 42, 376, clWhite);
  helpLabel = addSkinLabel(*this, spots_.labels, 0, 0, clYellow);
  fsElectionBonusLabel->Caption = TFootSoldiersPresenter::kElectionBonus;
  // Our font runs wider than the layout allows: one point smaller, the
  // fixed line stays inside the frame.
  fsElectionBonusLabel->Font->Size = 7;

  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_,
      hotSpotMouse(spots_.pictureButtons, spots_.images, spots_.pictureStates, helpLabel, [this] { drawScreen(); }));

  drawFigureIcon(*fsIcon_, 32, RGB(40, 160, 60), clWhite);
  drawPlainButton(*changePicture_, 85, 23, "Change", false);
  drawPlainButton(*createFSOnImage_->Picture->Bitmap, 85, 23, "Recruit", true);
  drawPlainButton(*createFSOffImage_->Picture->Bitmap, 85, 23, "Recruit", false);
  // Set after ClientWidth and ClientHeight so that the buffer covers the whole client area.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
}

TFootSoldiersForm::~TFootSoldiersForm() = default;

void TFootSoldiersForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  // Every check must pass before the presenter is built, because box() dereferences the region
  // info without testing it; a failed check leaves presenter_ null.
  const bool region = game && player && regionIndex >= 0 && regionIndex < game->getNumRegions() &&
                      player->GetRegionInfo(regionIndex);
  presenter_ = region ? std::make_unique<TFootSoldiersPresenter>(*game, *player, regionIndex) : nullptr;
  updateTexts();
  // The picture buttons return to state 0 on each showing.
  spots_.pictureStates.setAllValues(0);
  drawScreen();
}

void TFootSoldiersForm::updateTexts() {
  if (!presenter_) return;
  const TFootSoldierTexts t = presenter_->texts();
  playerNameLabel->Caption = t.regionLine;
  // The region line is cut to fit between its own left edge and 4 pixels short of the right band.
  fitCaption(playerNameLabel, ClientWidth - MainGraphics::rightBand - 4 - playerNameLabel->Left);
  moraleLabel->Caption = t.morale;
  toggleCreateFSLabel->Caption = t.headline;
  fsCPLabel->Caption = t.cpPerDay;
  // The cost per day keeps a blank's room after the headline it follows.
  fsCPLabel->Left = std::max(kCPLeft, toggleCreateFSLabel->Left + toggleCreateFSLabel->Width + kTextGap);
  fsCPLeftLabel->Caption = t.progressText;
  for (int row = 0; row < 5; ++row) {
    const TFootSoldierRow& r = t.rows[static_cast<size_t>(row)];
    fsActivityLabel[row]->Caption = r.activity;
    fsPowerLabel[row]->Caption = r.power;
    DaysLeftLabel[row]->Caption = r.daysLeft;
    fsFocusLabel[row]->Caption = r.focus;
  }
  governorLabel->Caption = t.governor;
}

void TFootSoldiersForm::drawScreen() {
  // Without a presenter the default texts are used: no row is filled and nothing is recruiting, so
  // the icons, change buttons and bar are all cleared.
  const TFootSoldierTexts t = presenter_ ? presenter_->texts() : TFootSoldierTexts{};
  createFSIconImage->Picture->Assign(t.recruiting ? fsIcon_.get() : nullptr);
  backShape0->Width = t.recruiting ? 65 : 0;
  if (t.recruiting)
    setBarWidth(frontShape0, backShape0, t.progressNeeded, t.progress);
  else
    frontShape0->Width = 0;
  TBitmap flag;
  // The flag is stretched into 38 × 28; when the region images give no bitmap for this index, the
  // picture from an earlier draw stays.
  if (view_.regionImages && view_.regionImages->GetBitmap(regionIndex, &flag)) {
    TBitmap scaled(38, 28);
    scaled.Canvas->StretchDraw(Rect(0, 0, 38, 28), &flag);
    regionFlagImage->Picture->Assign(&scaled);
  }
  for (int row = 0; row < 5; ++row) {
    const bool filled = t.rows[static_cast<size_t>(row)].filled;
    fsImage[row]->Picture->Assign(filled ? fsIcon_.get() : nullptr);
    changeFSImage[row]->Picture->Assign(filled ? changePicture_.get() : nullptr);
  }

  TCanvas* c = backBuffer_->Canvas;
  clearFace(backBuffer_.get(), Color);
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(
      c, titleNaming("Foot Soldiers - ", presenter_ ? presenter_->regionName() : std::string(), "", ClientWidth),
      ClientWidth);
  spots_.compose(c);
}

void TFootSoldiersForm::createFSImageClick(TObject*) {
  if (!presenter_) return;
  const TFootSoldiersPresenter::TOutcome out = presenter_->recruitClick();
  // The sound plays only when recruiting started and headquarters paid for it.
  if (out.started) playSound("sounds/foot_soldiers.wav", 1, formKit.soundOn);
  if (!out.message.empty()) showMessageBox(out.message, this);
  updateTexts();
  drawScreen();
  Repaint();
}

void TFootSoldiersForm::fsActivityLabel0Click(TObject* sender) {
  const auto* control = dynamic_cast<TControl*>(sender);
  // A missing presenter or a sender that is not a control makes the click do nothing.
  if (!presenter_ || !control) return;
  const TFootSoldiersPresenter::TOutcome out = presenter_->changeTaskClick(control->Tag);
  if (!out.message.empty()) showMessageBox(out.message, this);
  updateTexts();
  drawScreen();
  Repaint();
}

void TFootSoldiersForm::doneImageClick(TObject*) {
  playFormClose();
  // A modal result of 1 ends the ShowModal call in fsButtonClick.
  ModalResult = 1;
}

void fsButtonClick(TMainScreenHost& host) {
  if (!host.game() || !footSoldiersAllowed(host)) return;
  {
    // The form lives only in this block, so it is destroyed before the HUD and the map are
    // refreshed; game, player and region must be set before ShowModal because FormShow reads them.
    TFootSoldiersForm form(host.mainForm(), host.screenView());
    form.game = host.game();
    form.player = host.game()->currentPlayer;
    form.regionIndex = host.view().selectedRegion;
    form.ShowModal();
  }
  host.refreshHud();
  host.refreshMap();
}
