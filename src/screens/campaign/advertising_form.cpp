/*
 * Runs the advertising screen as a modal form over a TAdvertising presenter. The constructor lays
 * out the labels, frames, pictures and picture buttons, then wires the skinned form's show, back
 * buffer and hot-spot mouse handling. Every presenter action goes through act, which hands over
 * the focus chooser, runs the action, then redoes the texts and the face. ShowHint serves as each
 * control's hidden mark: true hides it. updateTexts must run before drawScreen, because drawScreen
 * reads the marks and captions that updateTexts sets.
 */
#include "screens/campaign/advertising_form.h"

#include <algorithm>

#include "data/ads/ad_box.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/errors.h"
#include "screens/campaign/ad_strategy_form.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/skinned_controls.h"
#include "screens/main/main_screen_host.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/scenario_graphics.h"
#include "shared/text_pages.h"

namespace {

constexpr TColor kWindowColour = 4194304;
constexpr TColor kFrameColour = clBlue;
// Row r's frame starts at 192 + 59 * r, so row 3 starts at 369. The frames are 57 tall, which
// leaves 2 pixels between rows.
constexpr int kRowTop = 192, kRowStep = 59;
// Where a row's second column starts, and the room kept before it.
constexpr int kRowSecondLeft = 240, kRowGap = 12;
// Every picture button and every hot-spot cell has this size.
constexpr int kButtonWidth = 137, kButtonHeight = 23;

// The generic ad icon: a small screen on a stand.
void drawAdIcon(TBitmap* icon) {
  // The size matches the 32x32 bounds that picture gives; drawScreen copies this one bitmap onto
  // each filled row.
  icon->SetSize(32, 32);
  TCanvas* c = icon->Canvas;
  c->Brush->Color = clNavy;
  c->FillRect(Rect(0, 0, 32, 32));
  c->Brush->Color = clSilver;
  c->FillRect(Rect(3, 4, 29, 22));
  c->Brush->Color = RGB(40, 120, 220);
  c->FillRect(Rect(5, 6, 27, 20));
  c->Brush->Color = clSilver;
  c->FillRect(Rect(14, 22, 18, 26));
  c->FillRect(Rect(9, 26, 23, 28));
  c->Font->Color = clWhite;
  c->Font->Size = 7;
  // A clear brush keeps the text from painting a box over the blue screen.
  c->Brush->Style = bsClear;
  c->TextOut(9, 7, "AD");
}

}  // namespace

// A view with pollMode 1 is passed to the presenter as the primaries view of the selected party.
TadvertisingForm::TadvertisingForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner),
      view_(view),
      presenter_(std::make_unique<TAdvertising>(view.game, view.pollMode == 1, view.selectedParty,
                                                TScreenPrompts::boxesOf(this))),
      backBuffer_(std::make_unique<TBitmap>()) {
  // The cells are sized before any button is added to them.
  spots_.makeCells(kButtonWidth, kButtonHeight);
  ClientWidth = 792;
  ClientHeight = 468;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 600;
  // The sound is muted when the kit's sound is off.
  presenter_->playNewAdSound = [] { playSound("sounds/ads.wav", 1, formKit.soundOn); };
  buildControls();

  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_,
      hotSpotMouse(spots_, helpLabel, [this] { drawScreen(); }));

  // The folder is entered before the button pictures load, because their folder "advertising/" is
  // relative.
  formKit.enterProgramFolder();
  loadButtonImages();
  // The buffer matches the 792x468 client area set above.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
}

TadvertisingForm::~TadvertisingForm() = default;

void TadvertisingForm::buildControls() {
  auto label = [this](int left, int top, TColor colour = clWhite) {
    return addPlainLabel(*this, spots_.labels, left, top, colour);
  };
  auto shape = [this](int left, int top, int width, int height) {
    return addSkinShape(*this, spots_.shapes, left, top, width, height, kFrameColour, clNone);
  };
  // Listed pictures join spots_.images, which drawScreen composes first. Unlisted ones (the
  // production issue and target, and each row's ad and issue pictures) only mark where drawScreen
  // paints.
  auto picture = [this](int left, int top, bool listed) {
    TImage* image = make<TImage>();
    image->SetBounds(left, top, 32, 32);
    image->Visible = false;
    if (listed) spots_.images.push_back(image);
    return image;
  };
  auto button = [this](int left, int top, const std::string& hint, int tag, TNotifyEvent click) {
    TImage* b = addSkinImage(*this, spots_.buttons, left, top, kButtonWidth, kButtonHeight, hint, true);
    b->Tag = tag;
    b->OnClick = std::move(click);
    return b;
  };

  doneImage = make<TImage>();
  doneImage->Cursor = 2;
  doneImage->Visible = false;
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  spots_.images.push_back(doneImage);
  backgroundImage = picture(24, 40, true);
  // The background overrides the 32x32 bounds that picture gave it.
  backgroundImage->SetBounds(24, 40, 745, 395);
  newAdIconImage = picture(44, 56, true);
  drawAdIcon(newAdIconImage->Picture->Bitmap);
  newAdIssueImage = picture(84, 56, false);
  newAdPlayerImage = picture(124, 56, false);
  for (int r = 0; r < 4; ++r) personImage[r] = picture(124, kRowTop + r * kRowStep + 12, true);

  // This is the production frame: its right edge, 34 + 495 = 529, bounds the caption that
  // updateTexts fits.
  Shape5 = shape(34, 48, 495, 141);
  for (int r = 0; r < 4; ++r) adShape[r] = shape(34, kRowTop + r * kRowStep, 725, 57);
  // The frame round the page arrows is hidden only when both arrows are (see updatePageArrows).
  viewAdsShape = shape(380, 109, 145, 55);

  adProducingTypeLabel = label(44, 98, clAqua);
  productionBudgetLabel0 = label(44, 114);
  daysToMakeLabel0 = label(44, 130);
  chanceSuccessfulLabel = label(44, 146);
  newIssuePersonLabel = label(44, 168, clYellow);
  // Texts wrapped in the information area, drawn by drawScreen.
  auto wrapped = [this](int left, int top, int width, int height) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, width, height);
    l->WordWrap = true;
    l->AutoSize = false;
    l->Font->Color = clWhite;
    l->Visible = false;
    return l;
  };
  numAdsCanCreateNowLabel = wrapped(542, 58, 210, 30);
  // drawScreen moves this label's Top down below the count text.
  adBlurbLabel = wrapped(543, 77, 208, 100);
  adInfoLabel = label(542, 58, clAqua);
  adInfoProductionCostLabel = label(542, 75);
  adInfoRunningCostPerPersonLabel = label(542, 92);
  adInfoPowerSelectedPerRunningCostLabel = label(542, 109);
  adInfoPowerPerRunningCostLabel = label(542, 126);
  adInfoTurnsToStartLabel = label(542, 143);
  adInfoTurnsToStopLabel = label(542, 160);
  for (int r = 0; r < 4; ++r) {
    const int top = kRowTop + r * kRowStep;
    adImage[r] = picture(44, top + 12, false);
    issueImage[r] = picture(84, top + 12, false);
    issuePersonLabel[r] = label(166, top + 6, clYellow);
    powerLabel[r] = label(166, top + 22);
    intensityLabel[r] = label(166, top + 38);
    // The focus line is never shortened, so it has the row to itself up to
    // the Where button; the budget and the status follow the power and the
    // result on the lines below (see updateTexts).
    broadcastBudgetLabel[r] = label(kRowSecondLeft, top + 22);
    adStatusLabel[r] = label(kRowSecondLeft, top + 38, clRed);
    adType[r] = label(330, top + 22);
  }
  helpLabel = label(0, 0, clYellow);

  // The picture buttons, in the order of their pictures.
  newAdButton = button(240, 54, "Create an ad or delete the ad being created.", 0,
                       [this](TObject* s) { newAdButtonClick(s); });
  changeBudgetButton = button(240, 82, "Change the budget of the ad, affects quality and time to make.", 0,
                              [this](TObject* s) { changeBudgetButtonClick(s); });
  // The kit's click hands every action the main screen as its sender: a
  // row's button names itself, so its Tag picks the row.
  for (int r = 0; r < 4; ++r) {
    const int top = kRowTop + r * kRowStep;
    runHaltButton[r] = button(470, top + 4, "", r, nullptr);
    whereButton[r] = button(612, top + 4, "Set where the ad is running.", r,
                            [this, r](TObject*) { whereAdBroadcastLabel0Click(whereButton[r]); });
    deleteButton[r] =
        button(612, top + 30, "Delete ad.", r, [this, r](TObject*) { deleteLabel0Click(deleteButton[r]); });
  }
  changeAdTypeButton = button(384, 54, "Change the ad being made to another ad type.", 0,
                              [this](TObject* s) { changeAdTypeButtonClick(s); });
  adUpButton = button(384, 112, "View previous group of ads.", 0, [this](TObject* s) { adUpButtonClick(s); });
  adDownButton = button(384, 138, "View next group of ads.", 0, [this](TObject* s) { adDownButtonClick(s); });
  createNowButton =
      button(384, 82, "Immediately create this ad.", 0, [this](TObject* s) { createNowButtonClick(s); });
  for (int r = 0; r < 4; ++r)
    adInfoButton[r] =
        button(470, kRowTop + r * kRowStep + 30, "", r, [this, r](TObject*) { adInfoButtonClick(adInfoButton[r]); });
  adInfoLabel->Caption = "Ad Info";
}

// The names run in the same order as the buttons in buildControls, so cell i gets button i's
// picture.
void TadvertisingForm::loadButtonImages() {
  std::vector<std::string> names = {"toggle-ad", "change-budget"};
  for (int r = 0; r < 4; ++r)
    for (const char* name : {"run-halt", "where", "delete"}) names.push_back(name);
  for (const char* name : {"change-type", "up-arrow", "down-arrow", "create-now"}) names.push_back(name);
  for (int r = 0; r < 4; ++r) names.push_back("ad-info");
  spots_.loadCells(names, "advertising/");
  doneImage->SetBounds(0, 0, 24, 24);
  loadClosePicture(doneImage);
}

void TadvertisingForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  // A missing or refused picture leaves the screen without a background
  // rather than failing to open.
  backgroundImage->Picture->Bitmap->SetSize(0, 0);
  const std::string path = scenarioPicturePath(view_.graphicsFolder, "ads.bmp");
  if (!path.empty()) {
    try {
      backgroundImage->Picture->Bitmap->LoadFromFile(path);
    } catch (const std::exception& e) {
      SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
    }
  }
  // Without a current player, the presenter is not reset and updateTexts returns at once.
  if (view_.game && view_.game->currentPlayer) presenter_->show();
  updateTexts();
  // Every button's state is reset before the first draw.
  spots_.buttonStates.setAllValues(0);
  drawScreen();
}

// Without a game or a current player, the action does not run. The chooser is copied on every
// action, so one set on the form after construction (as adsButtonClick does) still reaches the
// presenter.
void TadvertisingForm::act(const std::function<void()>& action) {
  if (!view_.game || !view_.game->currentPlayer) return;
  presenter_->chooseFocus = chooseFocus;
  action();
  updateTexts();
  drawScreen();
  Repaint();
}

void TadvertisingForm::updateTexts() {
  if (!view_.game || !view_.game->currentPlayer) return;
  TAdvertising& p = *presenter_;
  const bool producing = p.producing();
  const TAdProductionTexts production = p.productionTexts();
  // The caption ends at the production frame's right edge.
  newIssuePersonLabel->Caption =
      fitTextToWidth(production.caption, "..", Shape5->Left + Shape5->Width - newIssuePersonLabel->Left,
                     newIssuePersonLabel->Font->Name, newIssuePersonLabel->Font->Size);
  daysToMakeLabel0->Caption = production.daysToMake;
  productionBudgetLabel0->Caption = production.budget;
  chanceSuccessfulLabel->Caption = production.chance;
  adProducingTypeLabel->Caption = production.typeName;
  numAdsCanCreateNowLabel->Caption = production.adsCanCreateNow;
  adBlurbLabel->Caption = p.blurb();

  // The production pictures are hidden while no ad is in production.
  for (TControl* c : {static_cast<TControl*>(newAdIconImage), static_cast<TControl*>(newAdIssueImage),
                      static_cast<TControl*>(newAdPlayerImage)})
    c->ShowHint = !producing;
  changeBudgetButton->ShowHint = !p.budgetButtonShown();
  changeAdTypeButton->ShowHint = !p.typeButtonShown();
  createNowButton->ShowHint = !p.canCreateNow();
  // The new-ad button is shown at all times, and the run/halt buttons are hidden on every row.
  newAdButton->ShowHint = false;

  for (int r = 0; r < 4; ++r) {
    const TAdRowTexts row = p.rowTexts(r);
    const bool empty = row.ad < 0;
    issuePersonLabel[r]->Caption = row.issuePerson;
    powerLabel[r]->Caption = row.power;
    intensityLabel[r]->Caption = row.intensity;
    broadcastBudgetLabel[r]->Caption = row.broadcast;
    adStatusLabel[r]->Caption = row.status;
    adType[r]->Caption = "";
    // A blank's worth after the power and the result, however wide they run.
    broadcastBudgetLabel[r]->Left = std::max(kRowSecondLeft, powerLabel[r]->Left + powerLabel[r]->Width + kRowGap);
    adStatusLabel[r]->Left = std::max(kRowSecondLeft, intensityLabel[r]->Left + intensityLabel[r]->Width + kRowGap);
    // Empty rows hide their delete, picture, Where and info controls.
    for (TControl* c : {static_cast<TControl*>(deleteButton[r]), static_cast<TControl*>(adImage[r]),
                        static_cast<TControl*>(issueImage[r]), static_cast<TControl*>(personImage[r]),
                        static_cast<TControl*>(whereButton[r]), static_cast<TControl*>(adInfoButton[r])})
      c->ShowHint = empty;
    runHaltButton[r]->ShowHint = true;
  }
  updatePageArrows();

  const TAdInfoTexts info = p.infoTexts();
  adInfoProductionCostLabel->Caption = info.productionCost;
  adInfoRunningCostPerPersonLabel->Caption = info.runningCost;
  adInfoPowerSelectedPerRunningCostLabel->Caption = info.powerRatio;
  // The second ratio label is blanked on every update.
  adInfoPowerPerRunningCostLabel->Caption = "";
  adInfoTurnsToStartLabel->Caption = info.turnsToStart;
  adInfoTurnsToStopLabel->Caption = info.turnsToStop;
  // The production selection (-2) is negative too, so it hides these labels; drawScreen shows the
  // blurb for it instead.
  const bool noInfo = p.infoSelection() < 0;
  for (TLabel* l : {adInfoLabel, adInfoProductionCostLabel, adInfoRunningCostPerPersonLabel,
                    adInfoPowerSelectedPerRunningCostLabel, adInfoPowerPerRunningCostLabel, adInfoTurnsToStartLabel,
                    adInfoTurnsToStopLabel})
    l->ShowHint = noInfo;
}

// The face is drawn into the back buffer. Without a game or a current player, only the frame, the
// border, the title and the pictures are drawn.
void TadvertisingForm::drawScreen() {
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "Advertisements", ClientWidth);

  // Pictures first: the background must lie under the frames.
  spots_.composeImagesFirst(c);

  TGameXml* game = view_.game;
  if (!game || !game->currentPlayer) return;
  const AdBox& box = presenter_->box();
  auto focusAndTarget = [&](int ad, const TImage* issueAt, const TImage* personAt) {
    const int focus = box.GetFocus(ad);
    // A focus is drawn only when the image list holds that index, so a negative focus draws
    // nothing.
    if (view_.issueImages && focus >= 0 && focus < view_.issueImages->Count())
      view_.issueImages->Draw(c, issueAt->Left, issueAt->Top, focus);
    // A target player of -1 means the ad has none, and no portrait is drawn.
    if (box.GetTargetPlayer(ad) != -1)
      game->drawPlayerGraphicPlain(2, box.GetTargetPlayer(ad), bitmap, personAt->Left, personAt->Top, false);
  };
  // The production pictures are shown only while producing, so the box is asked for the ad in
  // production only when there is one.
  if (!newAdIssueImage->ShowHint) focusAndTarget(presenter_->adInProduction(), newAdIssueImage, newAdPlayerImage);
  for (int r = 0; r < 4; ++r) {
    const int ad = presenter_->adOfRow(r);
    if (ad < 0) continue;
    focusAndTarget(ad, issueImage[r], personImage[r]);
    c->Draw(adImage[r]->Left, adImage[r]->Top, newAdIconImage->Picture->Bitmap);
  }
  TLabel* count = numAdsCanCreateNowLabel;
  int countBottom = count->Top;
  // The count's bottom is taken as one line, or two when the caption is wider than the label's 210
  // pixels. With 13-pixel lines, two lines give 58 + 26 = 84, and the blurb goes to 88. One line
  // gives 71 + 4 = 75, so the blurb stays at 77.
  if (!count->Caption.empty()) {
    typewriterText(c, count, 1 << 20, nullptr);
    c->Font->Assign(*count->Font);
    countBottom += (c->TextWidth(count->Caption) > count->Width ? 2 : 1) * c->TextHeight(count->Caption);
  }
  adBlurbLabel->Top = std::max(77, countBottom + 4);
  // The blurb is drawn only while the ad in production is selected.
  if (presenter_->infoSelection() == -2) typewriterText(c, adBlurbLabel, 1 << 20, nullptr);
}

// The Where click bypasses act, so the presenter's chooser is not refreshed here. The strategy
// form is scoped so that it is destroyed before the redraw.
void TadvertisingForm::whereAdBroadcastLabel0Click(TObject* sender) {
  const int ad = presenter_->adOfRow(static_cast<TControl*>(sender)->Tag);
  if (ad < 0 || !view_.game) return;
  {
    TAdStrategyForm strategy(this, view_, ad);
    strategy.ShowModal();
  }
  updateTexts();
  drawScreen();
  Repaint();
}

void TadvertisingForm::deleteLabel0Click(TObject* sender) {
  const int row = static_cast<TControl*>(sender)->Tag;
  act([this, row] { presenter_->deleteAd(row); });
}

void TadvertisingForm::adInfoButtonClick(TObject* sender) { showAdInfo(static_cast<TControl*>(sender)->Tag); }

void TadvertisingForm::showAdInfo(int row) {
  act([this, row] { presenter_->showInfo(row); });
}

int TadvertisingForm::getAveragePower(int ad) const { return presenter_->averagePower(ad); }

// The frame hides only when neither arrow is shown.
void TadvertisingForm::updatePageArrows() {
  adUpButton->ShowHint = !presenter_->upArrowShown();
  adDownButton->ShowHint = !presenter_->downArrowShown();
  viewAdsShape->ShowHint = adUpButton->ShowHint && adDownButton->ShowHint;
}

void TadvertisingForm::doneImageClick(TObject*) {
  playFormClose();
  // Setting the modal result ends ShowModal.
  ModalResult = mrOk;
}

// The form is scoped, so it is destroyed before the HUD and the map are refreshed. The chooser set
// after construction reaches the presenter through act.
void adsButtonClick(TMainScreenHost& host, const TMainScreenView& view, const TFocusChooser& chooseFocus) {
  if (!host.game() || !host.game()->currentPlayer) return;
  {
    TadvertisingForm form(host.mainForm(), view);
    form.chooseFocus = chooseFocus;
    form.ShowModal();
    host.mainForm()->Update();
  }
  host.refreshHud();
  host.refreshMap();
}
