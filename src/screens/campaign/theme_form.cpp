/*
 * Builds and runs the campaign theme window. The constructor creates every control once, registers
 * the pictures, labels and bars with one hot-spot set, and loads the set's cells. FormShow then
 * fills the three slot rows from the current player's Theme, and composeFace paints the frame,
 * title, background, hot spots and issue pictures into the back buffer that the skinned form
 * shows. A slot change goes through chooseFocus and changeThemeSlot, then the rows are refilled
 * and the face recomposed. The all picture lists every player's theme in a load dialog.
 */
#include "screens/campaign/theme_form.h"

#include "data/activities/theme.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "screens/campaign/theme_slots.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/load_form.h"
#include "screens/kit/skinned_controls.h"
#include "shared/drawing.h"
#include "shared/messages.h"

namespace {

constexpr TColor kWindowColour = 4194304;
constexpr TColor kTitleColour = 0xFFFF80;
// Row i starts at 60 + 40i. Row 2 starts at 140, so its labels sit at 152 and its change picture
// at 148.
constexpr int kRowTop = 60, kRowHeight = 40;
constexpr int kPictureLeft = 32, kLineLeft = 76, kBonusLeft = 273, kBarLeft = 350, kBarWidth = 100;
constexpr int kChangeLeft = 478;

}  // namespace

// The shared close sound, which the graphs screen also plays.
void playFormClose() { playSound("sounds/form_close.wav", 1, formKit.soundOn); }

TthemeForm::TthemeForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner), view_(view), backBuffer_(std::make_unique<TBitmap>()), background_(std::make_unique<TBitmap>()) {
  // Cells of 85 by 23 match the four pictures made below, the count the set was built for.
  spots_.makeCells(85, 23);
  ClientWidth = 604;
  ClientHeight = 248;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 2600;

  auto label = [this](int left, int top, TColor colour) {
    // Each label is registered with the hot-spot set as soon as it is made.
    return addPlainLabel(*this, spots_.labels, left, top, colour);
  };
  auto shape = [this](int left, int top, int width, int height, TColor pen, TColor brush) {
    TShape* s = make<TShape>();
    s->SetBounds(left, top, width, height);
    s->Pen->Color = pen;
    s->Brush->Color = brush;
    // Shapes stay hidden as controls. Those pushed into spots_.shapes are handed to the hot-spot
    // set, and composeFace composes that set onto the back buffer.
    s->Visible = false;
    return s;
  };
  auto picture = [this](int left, int top, const std::string& hint) {
    TImage* image = make<TImage>();
    image->SetBounds(left, top, 85, 23);
    image->Cursor = 2;
    image->Hint = hint;
    image->Visible = false;
    // Pictures are pushed in the same order as the names later given to loadCells: three change
    // pictures, then all.
    spots_.buttons.push_back(image);
    return image;
  };

  issueTitleLabel = label(0, kRowTop - 17, kTitleColour);
  bonusTitleLabel = label(kBonusLeft, kRowTop - 17, kTitleColour);
  progressTitleLabel = label(0, kRowTop - 17, kTitleColour);
  // The frame spans the three rows, 124 pixels high from 58. Its clear brush leaves only the
  // outline showing.
  frameShape = shape(24, kRowTop - 2, 556, 3 * kRowHeight + 4, clBlue, clNavy);
  frameShape->Brush->Style = bsClear;
  spots_.shapes.push_back(frameShape);
  for (int i = 0; i < 3; ++i) {
    const int top = kRowTop + i * kRowHeight;
    issueLabel[i] = label(kLineLeft, top + 12, clWhite);
    bonusLabel[i] = label(kBonusLeft + 20, top + 12, clWhite);
    backBar[i] = shape(kBarLeft, top + 14, kBarWidth, 12, clBlue, clNavy);
    // The front bar starts 2 pixels wide; composeFace later sizes it against its back bar.
    frontBar[i] = shape(kBarLeft, top + 14, 2, 12, clAqua, clAqua);
    spots_.shapes.push_back(backBar[i]);
    spots_.shapes.push_back(frontBar[i]);
  }
  changeIssueImage0 = picture(kChangeLeft, kRowTop + 8, kChangeHint);
  changeIssueImage1 = picture(kChangeLeft, kRowTop + kRowHeight + 8, kChangeHint);
  changeIssueImage2 = picture(kChangeLeft, kRowTop + 2 * kRowHeight + 8, kChangeHint);
  // The all picture sits one row below the last change picture, at 187.
  AllImage = picture(kChangeLeft, kRowTop + 3 * kRowHeight + 7, kAllHint);
  changeIssueImage0->OnClick = [this](TObject* s) { changeIssueImage0Click(s); };
  changeIssueImage1->OnClick = [this](TObject* s) { changeIssueImage1Click(s); };
  changeIssueImage2->OnClick = [this](TObject* s) { changeIssueImage2Click(s); };
  AllImage->OnClick = [this](TObject* s) { AllButtonClick(s); };

  doneImage = make<TImage>();
  doneImage->Cursor = 2;
  doneImage->Visible = false;
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  spots_.images.push_back(doneImage);
  helpLabel = label(0, 0, clYellow);

  // The mouse handler works on the hot spots and the help label, and recomposes the face through
  // composeFace.
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_,
      hotSpotMouse(spots_, helpLabel, [this] { composeFace(); }));

  // The creation step.
  formKit.enterProgramFolder();
  // The program folder is entered first, and these four cells are then loaded from "theme/" in the
  // pushed order.
  spots_.loadCells({"change", "change", "change", "all"}, "theme/");
  loadMainClosePicture(doneImage);
  issueTitleLabel->Caption = "Issue";
  bonusTitleLabel->Caption = "Theme Bonus";
  progressTitleLabel->Caption = "Progress";
  // The issue title is centred on x 52. The progress title is centred on the bar's middle at 400,
  // shifted one pixel left.
  issueTitleLabel->Left = kPictureLeft + 20 - issueTitleLabel->Width / 2;
  progressTitleLabel->Left = kBarLeft + kBarWidth / 2 - progressTitleLabel->Width / 2 - 1;
  // The back buffer is sized once, to the fixed 604 by 248 client area.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
  chooseFocus = focusChooserFor(this, view_);
}

TthemeForm::~TthemeForm() = default;

TPlayer* TthemeForm::player() const { return view_.game ? view_.game->currentPlayer : nullptr; }

Theme* TthemeForm::theme() const {
  TPlayer* p = player();
  return p ? p->theme.get() : nullptr;
}

std::string TthemeForm::targetName(int who) const {
  TPlayer* target = view_.game ? view_.game->getPlayer(who) : nullptr;
  return target && target->leader ? target->leader->lastName : std::string();
}

void TthemeForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  // The background is reloaded from the scenario's folder on every show, and composeFace skips it
  // when it is empty.
  background_ = loadScenarioPicture(view_.graphicsFolder, "theme.bmp");
  fillRows();
  // All four buttons start unhovered each time the window opens.
  spots_.buttonStates.setAllValues(0);
  composeFace();
}

void TthemeForm::fillRows() {
  const Theme* t = theme();
  // Without a theme the rows keep whatever captions they already had.
  if (!t) return;
  const int current = player()->playerIndex;
  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    const bool used = t->IsSlotUsed(slot);
    const int issue = t->GetSlotIssue(slot);
    const int who = t->GetSlotWho(slot);
    // A slot whose target is anyone other than the current player reads as an attack on that
    // target.
    issueLabel[slot]->Caption =
        themeSlotLine(used ? view_.game->getIssueNameOrRandom(issue) : "", who != current, targetName(who), used);
    bonusLabel[slot]->Caption = used ? themeBonusText(*t, slot) : "";
    // The line ends before the bonus; a long rival's name is cut short.
    fitCaption(issueLabel[slot], bonusLabel[slot]->Left - 4 - issueLabel[slot]->Left);
    // An unused slot shows both of its labels in white.
    const TColor colour = used ? view_.game->getIssueImportanceColour(issue) : clWhite;
    issueLabel[slot]->Font->Color = colour;
    bonusLabel[slot]->Font->Color = colour;
  }
}

void TthemeForm::composeFace() {
  // The standing help text fills the label whenever the label is empty.
  if (helpLabel->Caption.empty()) helpLabel->Caption = kStandingHelp;
  const Theme* t = theme();
  for (int slot = 0; slot < Theme::kSlots; ++slot)
    setBarWidth(frontBar[slot], backBar[slot], kThemeBarMaximum,
                t && t->IsSlotUsed(slot) ? t->GetLevelProgress(slot, true) : 0);

  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "Campaign Theme", ClientWidth);
  // The background is centred across the window and placed just below MainGraphics::topBand.
  if (!background_->Empty()) c->Draw((ClientWidth - background_->Width) / 2, MainGraphics::topBand, background_.get());

  spots_.compose(c);

  // Issue pictures are drawn after the hot spots so they land on top. The image list index is the
  // slot's issue.
  if (t && view_.issueImages)
    for (int slot = 0; slot < Theme::kSlots; ++slot)
      if (t->IsSlotUsed(slot))
        view_.issueImages->Draw(c, kPictureLeft, kRowTop + slot * kRowHeight + 2, t->GetSlotIssue(slot));
}

void TthemeForm::changeSlot(int slot) {
  Theme* t = theme();
  if (!t || !chooseFocus) return;
  // The chooser opens on the slot's current issue and target.
  const TFocusChoice choice = chooseFocus("Select Theme Focus", t->GetSlotIssue(slot), t->GetSlotWho(slot), 0, 1);
  // Any result other than the two cancel values is applied. A row of -1 changes only the target.
  if (choice.result != kFocusChooserCancelled && choice.result != kFocusChooserCancelledToo) {
    changeThemeSlot(*t, slot, choice.row, choice.player);
    fillRows();
  }
  // The face is recomposed and repainted even after a cancel.
  composeFace();
  Repaint();
}

void TthemeForm::AllButtonClick(TObject*) {
  // The list is replaced on every click, so allThemesLines holds only the latest one. With no game
  // it stays empty and no dialog opens.
  allLines_ = std::make_unique<TStringList>();
  TGameXml* game = view_.game;
  TPlayer* current = player();
  if (!game) return;
  for (int i = 0; i < game->getNumPlayers(); ++i) {
    TPlayer* p = game->getPlayer(i);
    if (!p || !p->leader || !p->theme) continue;
    std::string line = p->leader->lastName + " (";
    for (int slot = 0; slot < Theme::kSlots; ++slot) {
      const int who = p->theme->GetSlotWho(slot);
      const std::string name = targetName(who);
      if (slot > 0) line += ", ";
      // Where the current player is a slot's target, the name is upper-cased. A line reads
      // "<leader> (<issue> / <TARGET>, <issue> / <target>, <issue> / <target>)".
      line += game->getIssueNameOrRandom(p->theme->GetSlotIssue(slot)) + " / " +
              (current && who == current->playerIndex ? UpperCase(name) : name);
    }
    allLines_->Add(line + ")");
  }
  TloadForm dialog(this);
  dialog.setup("Players' Themes", "All Players' Themes", allLines_.get());
  dialog.cancelOnImage->Visible = false;
  // The dialog, its outline shape and its list all widen by the same 200 pixels. OK is then
  // recentred, and the cancel picture is hidden.
  dialog.ClientWidth = dialog.ClientWidth + 200;
  dialog.Shape1->Width = dialog.Shape1->Width + 200;
  dialog.listBox->Width = dialog.listBox->Width + 200;
  dialog.okOnImage->Left = dialog.ClientWidth / 2 - dialog.okOnImage->Width / 2;
  dialog.ShowModal();
}

void TthemeForm::doneImageClick(TObject*) {
  playFormClose();
  // Setting ModalResult ends the modal loop with OK.
  ModalResult = mrOk;
}
