/*
 * Runs the research screen. A presenter reads the current player's Research and turns it into
 * texts and up to three scandal rows, and it also starts, stops and leaks research when asked; the
 * form draws those values onto a back buffer. updateTexts rebuilds every shown value from scratch,
 * and beginResearch and leak both call it before they return normally, so after a click the form
 * only needs placeTexts and drawScreen (refresh). Each leak button carries its row's breakthrough
 * index in its Tag, which placeTexts sets and the click passes to leak. The main screen's command
 * opens the form modally and refreshes its panels before the form is destroyed.
 */
#include "screens/campaign/research_form.h"

#include "data/activities/research.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "screens/campaign/campaign_ledger.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/skinned_controls.h"
#include "screens/main/main_screen_host.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

// --- the presenter ---

TResearchPresenter::TResearchPresenter(TGameXml* game, TPlayer* player, TComponent* owner)
    : game_(game), player_(player), owner_(owner) {}

// Every field is reset first, so a missing game, player or research leaves the screen blank rather
// than still showing values from before.
void TResearchPresenter::updateTexts() {
  researchText.clear();
  subjectText.clear();
  chanceText.clear();
  rateText.clear();
  rows.fill(Row{});
  researching = false;
  if (!game_ || !player_ || !player_->research) return;
  const Research& research = *player_->research;
  researching = research.IsResearching();
  if (researching) {
    subject = research.GetCurrentSubject();
    target = research.GetCurrentTarget();
    // Subjects above 3 read as issue research and the rest as scandals; for example, subject 5
    // gives "Researching ... Insight".
    researchText = subject > 3 ? "Researching ... Insight" : "Researching ... Scandal";
    subjectText = game_->getIssueNameOrRandom(subject);
    // A target of -1 keeps the text as the issue name alone; otherwise the target's last name
    // follows a slash, but only when that player and its leader both exist.
    if (target != -1)
      if (const TPlayer* who = game_->getPlayer(target); who && who->leader) subjectText += "/" + who->leader->lastName;
    chanceText = std::to_string(research.GetCurrentProgress()) + "% chance of completion";
    rateText = std::to_string(research.GetRate()) + " CP/Day";
  }
  // The found scandals, first three by index.
  int row = 0;
  // Rows fill in breakthrough order, skipping anything not found, not a scandal or paused, and
  // stop at kRows; with scandals at indices 1, 4, 6 and 9, only 1, 4 and 6 show, and row 0 holds
  // breakthrough 1. Rows left over keep breakthrough -1 from the reset, which the form treats as
  // empty.
  for (int i = 0; i < research.GetCount() && row < kRows; ++i) {
    const Breakthrough& b = *research.breakthroughs[static_cast<size_t>(i)];
    if (!b.IsFound() || !b.IsScandal() || b.paused) continue;
    Row& r = rows[static_cast<size_t>(row++)];
    r.breakthrough = i;
    r.subject = b.subject;
    r.target = b.target;
    r.whoIssue = game_->getFocusTargetText(b.target, b.subject);
    r.damage = "Damage: " + research.getScandalDamageString(i);
    // An unused scandal reads "Not used"; one in use reads "Leaking" for usedWhere 0, "Used by ad"
    // for 1, and "Not used" for any other value.
    r.release = !b.inUse ? "Not used" : b.usedWhere == 0 ? "Leaking" : b.usedWhere == 1 ? "Used by ad" : "Not used";
  }
}

// One button both stops and starts: while research is under way it asks and then pauses it,
// otherwise it asks for a focus and commits command points to a new one.
void TResearchPresenter::beginResearch() {
  if (!game_ || !player_ || !player_->research || !player_->hq) return;
  Research& research = *player_->research;
  const int days = game_->daysPerTurn;
  if (research.IsResearching()) {
    if (!askYesNo(kStopQuestion, owner_)) return;
    // What this turn holds for it, taken before it stops counting.
    const int charge = researchCharge(research, days);
    research.PauseCurrent();
    releaseCP(*player_->hq, charge);
  } else {
    // With no chooser installed nothing can be picked, so the click does nothing; the form
    // installs one at the end of its constructor.
    if (!chooseFocus) return;
    const TFocusChoice choice = chooseFocus({"Select Research Focus", 0, player_->playerIndex, fmResearch, 1, false});
    // A result of -1 or a negative row counts as no choice and changes nothing, and the texts are
    // not rebuilt.
    if (choice.result == -1 || choice.row < 0) return;
    // A scandal subject (row 0 to 3) aimed at the player himself is refused with the
    // no-other-candidate message.
    if (choice.row <= 3 && choice.player == player_->playerIndex) {
      showMessageBox(kNobodyElse, owner_);
    } else if (commitCP(*player_->hq, newResearchCharge(days))) {
      research.StartResearch(choice.row, choice.player);
      // lastSound records the path even when sound is off; the sound setting is passed to
      // playSound along with it.
      lastSound = choice.row > 3 ? "sounds/insight.wav" : "sounds/scandal.wav";
      playSound(lastSound, 1, formKit.soundOn);
    } else {
      showMessageBox(kNoCPs, owner_);
    }
  }
  // Reached after a stop, a start, a refused start or an unpaid one; the early returns above
  // change nothing and skip it.
  updateTexts();
}

void TResearchPresenter::leak(int index) {
  if (!player_ || !player_->research) return;
  Research& research = *player_->research;
  // The index comes from a button's Tag, which is -1 on an empty row, so out-of-range and
  // non-scandal indices are ignored.
  if (index < 0 || index >= research.GetCount() || !research.IsScandal(index)) return;
  const Breakthrough& b = *research.breakthroughs[static_cast<size_t>(index)];
  // An ad's scandal stays the ad's: taking it out here would leave the ad
  // believing it still uses it.
  if (b.inUse && b.usedWhere == 1) {
    showMessageBox(kUsedByAd, owner_);
    return;
  }
  // A pact forbids a new leak; a leak made before it may still be withdrawn.
  const TPlayer* target = game_ ? game_->getPlayer(b.target) : nullptr;
  const TLeader* own = player_->leader.get();
  if (!b.inUse && target && target->leader && own && own->relations && own->relations->HasPact(target->leader.get())) {
    showMessageBox("You are in a Non-Aggression Pact with " + target->leader->lastName +
                       ". Please select a different scandal to release.",
                   owner_);
    return;
  }
  // The 0 passed here is the same usedWhere value that updateTexts shows as "Leaking".
  research.ToggleLeak(index, 0);
  updateTexts();
}

// --- the screen ---

namespace {

constexpr TColor kWindowColour = 4194304;
constexpr int kRowTops[TResearchPresenter::kRows] = {156, 192, 228};

// The screen's own small pictures: the research and the command-point icons.
void drawIcon(TCanvas* c, int left, int top, TColor fill, const std::string& text) {
  c->Pen->Color = clWhite;
  c->Brush->Style = bsSolid;
  c->Brush->Color = fill;
  // The circle is inset 2 pixels in a 32-pixel cell, and the text is centred on the cell's middle
  // at (16, 16).
  c->Ellipse(left + 2, top + 2, left + 30, top + 30);
  c->Brush->Style = bsClear;
  c->Font->Name = "Arial";
  c->Font->Size = 8;
  c->Font->Color = clBlack;
  c->TextOut(left + 16 - c->TextWidth(text) / 2, top + 16 - c->TextHeight(text) / 2, text);
}

}  // namespace

// Builds every control in code and registers each one in spots_ by kind; the three helpers fix the
// shared look, so only positions, colours and click actions differ.
TresearchForm::TresearchForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner),
      presenter(view.game, view.game ? view.game->currentPlayer : nullptr, this),
      view_(view),
      backBuffer_(std::make_unique<TBitmap>()),
      background_(std::make_unique<TBitmap>()) {
  // Cells are 110 by 23, the same size the button helper below gives every button.
  spots_.makeCells(110, 23);
  ClientWidth = 676;
  ClientHeight = 320;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 2100;

  auto label = [this](int left, int top, TColor colour) {
    return addSkinLabel(*this, spots_.labels, left, top, colour);
  };
  auto button = [this](int left, int top, TNotifyEvent click) {
    TImage* image = addSkinImage(*this, spots_.buttons, left, top, 110, 23, "", true);
    image->OnClick = std::move(click);
    return image;
  };
  auto shape = [this](int left, int top, int width, int height) {
    return addSkinShape(*this, spots_.shapes, left, top, width, height, clBlue, clNone);
  };

  beginShape = shape(42, 72, 592, 49);
  scandalsShape = shape(42, 148, 592, 121);
  beginResearchButton = button(88, 84, [this](TObject*) {
    presenter.beginResearch();
    refresh();
  });
  beginResearchButton->Hint = "Start research, or stop the research under way.";
  for (int r = 0; r < TResearchPresenter::kRows; ++r) {
    // The click's sender is the main screen: the row's own button says which.
    leakButton[r] = button(488, kRowTops[r] + 4, [this, r](TObject*) {
      presenter.leak(leakButton[r]->Tag);
      refresh();
    });
    leakButton[r]->Hint = "Leak this scandal to the press, or withdraw it.";
  }
  researchLabel = label(51, 49, clYellow);
  issueWhoResearchingLabel = label(393, 81, clWhite);
  chanceResearchLabel = label(393, 97, clWhite);
  CPLabel = label(247, 89, clWhite);
  scandalsLabel = label(51, 129, clYellow);
  for (int r = 0; r < TResearchPresenter::kRows; ++r) {
    scandalWhoIssueLabel[r] = label(136, kRowTops[r], clWhite);
    scandalDamageLabel[r] = label(344, kRowTops[r], clWhite);
    scandalReleaseLabel[r] = label(136, kRowTops[r] + 16, clAqua);
  }
  doneImage = make<TImage>();
  doneImage->Cursor = 2;
  doneImage->Visible = false;
  doneImage->OnClick = [this](TObject*) {
    playFormClose();
    ModalResult = 1;
  };
  spots_.images.push_back(doneImage);
  helpLabel = label(0, 0, clYellow);

  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_,
      hotSpotMouse(spots_, helpLabel, [this] { drawScreen(); }));

  formKit.enterProgramFolder();
  // The four names match spots_.buttons in the order they were added: the begin-research button,
  // then the three leak buttons.
  spots_.loadCells({"research", "leak", "leak", "leak"}, "research/");
  loadMainClosePicture(doneImage);
  scandalsLabel->Caption = "Scandals";
  backBuffer_->SetSize(ClientWidth, ClientHeight);
  // The chooser is installed last, so chooseFocus stays empty until the form is fully built, and
  // beginResearch ignores clicks while it is empty.
  presenter.chooseFocus = [this](const TFocusRequest& request) { return runFocusChooser(this, view_, request); };
}

TresearchForm::~TresearchForm() = default;

void TresearchForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  const std::string path = view_.graphicsFolder + "research.bmp";
  // The background is replaced on each show, so a missing folder, a missing file or a failed load
  // leaves an empty bitmap that drawScreen skips.
  background_ = std::make_unique<TBitmap>();
  if (!view_.graphicsFolder.empty() && FileExists(path)) {
    try {
      background_->LoadFromFile(path);
    } catch (const std::exception& e) {
      SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
      background_ = std::make_unique<TBitmap>();
    }
  }
  // The texts are rebuilt before they are placed, because the labels only copy the presenter's
  // strings.
  presenter.updateTexts();
  placeTexts();
  spots_.buttonStates.setAllValues(0);
  drawScreen();
}

void TresearchForm::placeTexts() {
  const TResearchPresenter& p = presenter;
  researchLabel->Caption = p.researchText;
  // The subject and its target end inside the frame of the research under
  // way: the longest issue with the longest name would run onto the
  // window's edge.
  const int subjectRoom = beginShape->Left + beginShape->Width - issueWhoResearchingLabel->Left - 5;
  issueWhoResearchingLabel->Caption = fitTextToWidth(p.subjectText, "..", subjectRoom, "Arial", 8);
  chanceResearchLabel->Caption = p.chanceText;
  CPLabel->Caption = p.rateText;
  for (int r = 0; r < TResearchPresenter::kRows; ++r) {
    const TResearchPresenter::Row& row = p.rows[static_cast<size_t>(r)];
    // An empty row (breakthrough -1) blanks the name and damage; release is copied as it is, and
    // updateTexts leaves it empty for such rows.
    const bool empty = row.breakthrough < 0;
    const int whoRoom = scandalDamageLabel[r]->Left - scandalWhoIssueLabel[r]->Left - 5;
    // The damage text's room runs from the name label's left edge to the leak button, so it is
    // wider than the name's room: 488 - 136 - 5 = 347 against 344 - 136 - 5 = 203.
    const int damageRoom = leakButton[r]->Left - scandalWhoIssueLabel[r]->Left - 5;
    scandalWhoIssueLabel[r]->Caption = empty ? "" : fitTextToWidth(row.whoIssue, "..", whoRoom, "Arial", 8);
    scandalDamageLabel[r]->Caption = empty ? "" : fitTextToWidth(row.damage, "..", damageRoom, "Arial", 8);
    scandalReleaseLabel[r]->Caption = row.release;
    leakButton[r]->ShowHint = empty;
    // The leak click reads this Tag, so it has to be refreshed whenever the rows shift; -1 on an
    // empty row makes leak ignore the click.
    leakButton[r]->Tag = row.breakthrough;
  }
}

void TresearchForm::drawScreen() {
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "Research", ClientWidth);
  if (!background_->Empty()) c->Draw(21, 38, background_.get());
  spots_.compose(c);
  TGameXml* game = view_.game;
  TPlayer* player = game ? game->currentPlayer : nullptr;
  auto portrait = [&](int who, int left, int top) {
    // A portrait is drawn only for an index that getPlayer resolves, so -1 or an unknown index
    // draws nothing.
    if (game && game->getPlayer(who)) game->drawPlayerGraphicPlain(2, who, bitmap, left, top, false);
  };
  if (presenter.researching) {
    // The research icon shows "!" for an insight subject (above 3) and "?" for a scandal.
    drawIcon(c, 48, 80, clYellow, presenter.subject > 3 ? "!" : "?");
    drawIcon(c, 209, 80, clAqua, "CP");
    if (view_.issueImages) view_.issueImages->Draw(c, 313, 80, presenter.subject);
    // With no target (-1), the research is shown with the player's own portrait.
    portrait(presenter.target == -1 && player ? player->playerIndex : presenter.target, 353, 80);
  }
  for (int r = 0; r < TResearchPresenter::kRows; ++r) {
    const TResearchPresenter::Row& row = presenter.rows[static_cast<size_t>(r)];
    if (row.breakthrough < 0) continue;
    if (view_.issueImages) view_.issueImages->Draw(c, 48, kRowTops[r], row.subject);
    if (row.target != -1) portrait(row.target, 88, kRowTops[r]);
  }
}

// Used after every click: the labels are updated first, so the redraw and the repaint show the new
// state.
void TresearchForm::refresh() {
  placeTexts();
  drawScreen();
  Repaint();
}

void researchButtonClick(TMainScreenHost& host, const TMainScreenView& view) {
  if (!host.game()) return;
  {
    // The form is built on the stack for each use, so its presenter starts fresh each time, and
    // the HUD is refreshed after ShowModal returns but while the form still exists.
    TresearchForm form(host.mainForm(), view);
    form.ShowModal();
    host.refreshHud();
    host.mainForm()->Update();
  }
}
