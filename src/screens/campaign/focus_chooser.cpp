/*
 * Lets the player pick a focus for a speech, an ad or research: an issue or attribute row, a
 * candidate where one applies, and optionally an insight shown as a lightbulb. TFocusPresenter
 * holds the choice and every text and flag; each click method changes that state and then
 * recomputes the texts through updateTexts(). TselectFocusForm draws the presenter's state onto a
 * back buffer and sends mouse clicks to its lines first, then to the skinned buttons, refreshing
 * after each action. runFocusChooser() sets up a fresh form from a request, runs it modally, and
 * reads the choice back whatever the modal result.
 */
#include "screens/campaign/focus_chooser.h"

#include <algorithm>

#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/skinned_controls.h"
#include "shared/drawing.h"
#include "shared/messages.h"

// --- the presenter ---

TFocusPresenter::TFocusPresenter(TGameXml* game, TPlayer* player) : game_(game), player_(player) {}

TLeader* TFocusPresenter::ownCandidate() const { return player_ ? player_->leader.get() : nullptr; }

int TFocusPresenter::partyCount() const { return game_ && game_->parties ? game_->parties->GetCount() : 0; }

// True when the own candidate is the only leader of that party. Research mode skips such a party
// because its list would hold no one else to research.
bool TFocusPresenter::ownLoneParty(int index) const {
  const TLeader* own = ownCandidate();
  const TParty* party = game_ && game_->parties ? game_->parties->GetParty(index) : nullptr;
  return own && party && own->party == party && party->GetLeaderCount() == 1;
}

// Returns -1 when there is no ad box or no ad being made.
int TFocusPresenter::adMaking() const {
  return player_ && player_->adBox && player_->adBox->IsMakingAd() ? player_->adBox->getNumAdMaking() : -1;
}

// Only issue rows, from kFirstIssue on, can offer a free insight; attribute rows never do.
bool TFocusPresenter::insightFree(int row) const {
  return row >= PolicySpeechesBox::kFirstIssue && player_ && player_->research &&
         player_->research->CountInsights(row, -1) > 0;
}

bool TFocusPresenter::speechAvailable(int row) const {
  return player_ && player_->policySpeeches && player_->policySpeeches->IsAvailable(row);
}

// Reads insightFlag, so that must be set first: speech mode lights the chosen row's bulb from it.
// A negative player means the own player, or 0 without one. partyIndex becomes that player's
// party, or 0 when no party matches.
void TFocusPresenter::setup(int row, int player, const std::string& title_, int mode_, int flag) {
  chosenRow = row;
  mode = mode_;
  title = title_;
  playersShown = flag != 0;
  chosenPlayer = player >= 0 ? player : (player_ ? player_->playerIndex : 0);
  const TPlayer* target = game_ ? game_->getPlayer(chosenPlayer) : nullptr;
  const TParty* party = target && target->leader ? target->leader->party : nullptr;
  partyIndex = 0;
  for (int i = 0; i < partyCount(); ++i)
    if (game_->parties->GetParty(i) == party) partyIndex = i;
  listOffset = 0;
  bulbLit.fill(false);
  if (mode == fmSpeech && insightFlag && row >= 0 && row < kRows) bulbLit[row] = true;
  if (mode == fmAd && adMaking() >= 0 && player_->adBox->GetUsesInsight(adMaking()) && row >= 0 && row < kRows)
    bulbLit[row] = true;
}

void TFocusPresenter::show() {
  // Research shows the candidate list only for attribute rows, the only rows that name someone to
  // research.
  if (mode == fmResearch) playersShown = chosenRow >= 0 && chosenRow < PolicySpeechesBox::kFirstIssue;
  fillCandidateList();
  updateTexts();
}

void TFocusPresenter::fillCandidateList() {
  candidates.clear();
  if (!game_) return;
  // Without primaries the list is every player with a leader, with no party filter and no
  // out-of-race check.
  if (!game_->primaries_on) {
    for (int i = 0; i < game_->getNumPlayers(); ++i)
      if (TPlayer* p = game_->getPlayer(i); p && p->leader) candidates.push_back(p->leader.get());
    return;
  }
  const int count = partyCount();
  if (count == 0) return;
  // With primaries the list holds one party's leaders still in the race. In research mode a party
  // whose only leader is the own candidate is stepped past once, wrapping round.
  if (mode == fmResearch && ownLoneParty(partyIndex) && count > 1) partyIndex = (partyIndex + 1) % count;
  if (const TParty* party = game_->parties->GetParty(partyIndex))
    for (TLeader* leader : party->leaders)
      if (leader && leader->player && !leader->player->outOfRace) candidates.push_back(leader);
}

void TFocusPresenter::updateTexts() {
  const TLeader* own = ownCandidate();
  const int ownIndex = player_ ? player_->playerIndex : -1;
  const bool attribute = chosenRow >= 0 && chosenRow < PolicySpeechesBox::kFirstIssue;
  // Never research an attribute of oneself: the next listed candidate. With
  // nobody else listed the choice stays, and the research screen refuses it.
  if (mode == fmResearch && attribute && chosenPlayer == ownIndex && !candidates.empty()) {
    // For example, with candidates [A, own, B] the search finds own at 1 and picks B. When own is
    // the only candidate, next lands on own twice and the choice stays.
    const auto at = std::find(candidates.begin(), candidates.end(), own);
    size_t next = at == candidates.end() ? 0 : static_cast<size_t>(at - candidates.begin() + 1) % candidates.size();
    if (candidates[next] == own) next = (next + 1) % candidates.size();
    if (candidates[next] != own && candidates[next]->player) chosenPlayer = candidates[next]->player->playerIndex;
  }

  const TPlayer* target = game_ ? game_->getPlayer(chosenPlayer) : nullptr;
  const std::string rowName = game_ ? game_->getIssueNameOrRandom(chosenRow) : std::string();
  // A researched issue row names no one, so whatWho is just the issue. Otherwise it adds the
  // target's name, prefixed "Attacking " unless the target is the own candidate.
  if (mode == fmResearch && !attribute) {
    whatWho = rowName;
  } else {
    const std::string name = target && target->leader ? target->leader->lastName : std::string();
    whatWho = rowName + " / " + (target && target->leader.get() != own ? "Attacking " : "") + name;
  }

  const int ad = mode == fmAd ? adMaking() : -1;
  for (int i = 0; i < kRows; ++i) {
    const bool attributeRow = i < PolicySpeechesBox::kFirstIssue;
    // In speech mode attribute rows are blanked and lose their icon, so they show no text and
    // ignore clicks.
    iconShown[i] = !(mode == fmSpeech && attributeRow);
    if (mode == fmSpeech && attributeRow) {
      rowText[i].clear();
    } else if (game_) {
      rowColour[i] = game_->getIssueImportanceColour(i);
      rowText[i] = game_->getIssueNameOrRandom(i) +
                   (player_ && player_->theme && player_->theme->IsThemeIssue(i) ? " - In Theme" : "");
    }
    infoText[i].clear();
    if (mode == fmSpeech && !attributeRow) {
      if (speechAvailable(i)) infoText[i] = "1 speech left.";
      // A bulb once shown in speech mode stays while the dialog is open.
      if (insightFree(i)) bulbShown[i] = true;
    } else if (mode == fmAd) {
      // Ad mode shows a bulb on issue rows with a free insight. It always shows one on the chosen
      // row when the ad in progress uses an insight, with that row labelled as in use.
      bulbShown[i] = !attributeRow && insightFree(i);
      if (i == chosenRow && ad >= 0 && player_->adBox->GetUsesInsight(ad)) {
        infoText[i] += "     Using";
        bulbShown[i] = true;
      }
    } else {
      // Research mode shows no bulbs.
      bulbShown[i] = false;
    }
  }

  for (int j = 0; j < kLines; ++j) {
    const size_t k = static_cast<size_t>(listOffset + j);
    playerText[j].clear();
    // Line j shows the candidate at listOffset + j. In research on an attribute row, the own
    // candidate's line is left blank so it cannot be clicked.
    if (!playersShown || k >= candidates.size()) continue;
    if (mode == fmResearch && attribute && candidates[k] == own) continue;
    playerText[j] = candidates[k]->lastName;
  }
  updateArrows();
}

// Every arrow and the party logo need playersShown. In research mode the previous-party arrow is
// hidden when the only party before is the own lone one, and the next-party arrow likewise for the
// last party. This matches the skipping in previousParty() and nextParty().
void TFocusPresenter::updateArrows() {
  const int listed = static_cast<int>(candidates.size());
  upShown = playersShown && listOffset > 0;
  downShown = playersShown && listOffset + kLines < listed;
  const bool primaries = game_ && game_->primaries_on;
  partyShown = playersShown && primaries;
  const int last = partyCount() - 1;
  previousPartyShown = partyShown && partyIndex > 0 &&
                       !(mode == fmResearch && partyIndex == 1 && ownLoneParty(0));
  nextPartyShown = partyShown && partyIndex < last &&
                   !(mode == fmResearch && partyIndex + 1 == last && ownLoneParty(last));
}

std::string TFocusPresenter::clickRow(int row) {
  // Blank rows, including speech-mode attribute rows, ignore clicks.
  if (row < 0 || row >= kRows || rowText[row].empty()) return "";
  if (mode == fmSpeech && !speechAvailable(row)) return "No more speeches currently available for this issue.";
  // Research mode shows the candidate list only while an attribute row is chosen.
  if (mode == fmResearch) playersShown = row < PolicySpeechesBox::kFirstIssue;
  if (mode == fmSpeech && row < PolicySpeechesBox::kFirstIssue) return "Speeches can't be on that issue.";
  // Switching rows while a speech insight is in use releases it. The flag clears, the old row's
  // insight is unmarked and its bulb unlit, so no insight stays marked for a row that is no longer
  // chosen.
  if (mode == fmSpeech && player_ && player_->policySpeeches->IsInsightInUse() && row != chosenRow) {
    player_->policySpeeches->SetInsightInUse(false);
    if (chosenRow >= 0) player_->research->UnmarkInsightInUse(chosenRow);
    insightFlag = false;
    if (chosenRow >= 0 && chosenRow < kRows) bulbLit[chosenRow] = false;
  }
  chosenRow = row;
  std::string message;
  // The hint about a free insight on the new row is returned only after the texts are updated.
  if ((mode == fmSpeech || mode == fmAd) && insightFree(row))
    message = "Click on the lightbulb to use the insight for this issue.";
  updateTexts();
  return message;
}

std::string TFocusPresenter::clickPlayer(int line) {
  if (line < 0 || line >= kLines || playerText[line].empty()) return "";
  const size_t k = static_cast<size_t>(listOffset + line);
  if (k >= candidates.size()) return "";
  TLeader* picked = candidates[k];
  const TLeader* own = ownCandidate();
  const bool attribute = chosenRow >= 0 && chosenRow < PolicySpeechesBox::kFirstIssue;
  // The own candidate on an attribute row in research is refused silently; his line is blank
  // anyway.
  if (mode == fmResearch && attribute && picked == own) return "";
  // Speeches and ads attack their target, so a candidate in a non-aggression pact with the own one
  // is refused with a message and the choice stays.
  if (mode != fmResearch && own && own->relations && own->relations->HasPact(picked))
    return "You are in a Non-Aggression Pact with " + picked->lastName + ". Please select a different player to attack.";
  if (picked->player) chosenPlayer = picked->player->playerIndex;
  updateTexts();
  return "";
}

std::string TFocusPresenter::clickBulb(int row) {
  if (row < 0 || row >= kRows || !player_) return "";
  // The bulb acts only on the chosen row.
  if (row != chosenRow) return "First click on the issue name, then click on the lightbulb.";
  std::string message;
  // Each click toggles the insight. Using it marks the row's insight in research and lights the
  // bulb; releasing it unmarks and unlights. Speech mode also keeps insightFlag in step, and
  // runFocusChooser() returns that flag.
  if (mode == fmSpeech) {
    if (!speechAvailable(row)) return "";
    PolicySpeechesBox& speeches = *player_->policySpeeches;
    if (speeches.IsInsightInUse()) {
      speeches.SetInsightInUse(false);
      player_->research->UnmarkInsightInUse(row);
      insightFlag = false;
      bulbLit[row] = false;
      message = "You are now no longer using this insight for this speech.";
    } else {
      speeches.SetInsightInUse(true);
      insightFlag = true;
      player_->research->MarkInsightInUse(row);
      bulbLit[row] = true;
      message = "You are now using this insight for this speech.";
    }
  } else if (mode == fmAd) {
    const int ad = adMaking();
    if (ad < 0) return "";
    if (player_->adBox->GetUsesInsight(ad)) {
      player_->adBox->SetUsesInsight(ad, 0);
      player_->research->UnmarkInsightInUse(row);
      bulbLit[row] = false;
      message = "You are now no longer using this insight for this ad.";
    } else {
      player_->adBox->SetUsesInsight(ad, 1);
      player_->research->MarkInsightInUse(row);
      bulbLit[row] = true;
      message = "You are now using this insight for this ad.";
    }
  }
  updateTexts();
  return message;
}

void TFocusPresenter::listUp() {
  // Pages back by kLines, stopping at 0.
  listOffset = std::max(0, listOffset - kLines);
  updateTexts();
}

void TFocusPresenter::listDown() {
  // Pages forward only when the next page would show at least one candidate.
  if (listOffset + kLines < static_cast<int>(candidates.size())) listOffset += kLines;
  updateTexts();
}

namespace {
// A modulo that stays in 0..count-1 for negative indices: wrapped(-1, 3) is (-1 + 3) % 3 = 2.
int wrapped(int index, int count) { return (index % count + count) % count; }
}  // namespace

void TFocusPresenter::previousParty() {
  const int count = partyCount();
  if (count == 0) return;
  partyIndex = wrapped(partyIndex - 1, count);
  // Steps once more past the own lone party in research. The list restarts at its top for the new
  // party.
  if (mode == fmResearch && ownLoneParty(partyIndex)) partyIndex = wrapped(partyIndex - 1, count);
  listOffset = 0;
  fillCandidateList();
  updateTexts();
}

void TFocusPresenter::nextParty() {
  const int count = partyCount();
  if (count == 0) return;
  partyIndex = wrapped(partyIndex + 1, count);
  if (mode == fmResearch && ownLoneParty(partyIndex)) partyIndex = wrapped(partyIndex + 1, count);
  listOffset = 0;
  fillCandidateList();
  updateTexts();
}

// --- the dialog ---

namespace {

constexpr int kWidth = 513, kHeight = 600;  // at most 600 high, like every screen
constexpr int kPartyLeft = 40, kPartyTop = 72, kPartySide = 60;
constexpr int kLineLeft = 120, kLineTop = 72, kLineWidth = 220;
constexpr int kIconLeft = 40, kRowLeft = 60, kRowWidth = 360, kInfoLeft = 300, kBulbLeft = 440, kBulbSide = 16;
constexpr TColor kWindowColour = 4194304;

// The bulb pictures the dialog draws for itself: lit yellow, unlit grey.
std::unique_ptr<TBitmap> drawBulb(bool lit) {
  // The bitmap is filled with the window colour first, so its corners blend into the dialog
  // background.
  auto bulb = std::make_unique<TBitmap>(kBulbSide, kBulbSide);
  TCanvas* c = bulb->Canvas;
  c->Brush->Color = kWindowColour;
  c->FillRect(Rect(0, 0, kBulbSide, kBulbSide));
  c->Pen->Color = lit ? clWhite : clGray;
  c->Brush->Color = lit ? clYellow : clGray;
  c->Ellipse(3, 1, 13, 11);
  c->Brush->Color = clSilver;
  c->FillRect(Rect(6, 11, 10, 15));
  return bulb;
}

// Edges are excluded: a point on a control's border counts as outside.
bool strictlyInside(const TControl* c, int x, int y) {
  return x > c->Left && x < c->Left + c->Width && y > c->Top && y < c->Top + c->Height;
}

}  // namespace

TselectFocusForm::TselectFocusForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner),
      presenter(view.game, view.game ? view.game->currentPlayer : nullptr),
      view_(view),
      backBuffer_(std::make_unique<TBitmap>()),
      bulbOff_(drawBulb(false)),
      bulbOn_(drawBulb(true)) {
  // The cells are 110 by 23, the size of every skin button created below.
  spots_.makeCells(110, 23);
  ClientWidth = kWidth;
  ClientHeight = kHeight;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 2200;

  auto label = [this](int left, int top, TColor colour) {
    return addPlainLabel(*this, spots_.labels, left, top, colour);
  };
  auto button = [this](int left, int top, TNotifyEvent click) {
    TImage* image = addSkinImage(*this, spots_.buttons, left, top, 110, 23, "", true);
    image->OnClick = std::move(click);
    return image;
  };
  // These are outlines around list lines and issue rows, hidden until the pointer is over them. In
  // this form ShowHint doubles as a hidden flag: drawForm() draws shapes and bulbs only while it
  // is false.
  auto shape = [this](int left, int top, int width) {
    TShape* s = make<TShape>();
    s->SetBounds(left, top, width, kRowStep);
    s->Pen->Color = clBlue;
    s->Brush->Style = bsClear;
    s->Visible = false;
    s->ShowHint = true;
    return s;
  };

  // ShowModal returns 1 for OK and -1 for Cancel, and runFocusChooser() passes that on as the
  // result.
  okButton = button(140, 534, [this](TObject*) { ModalResult = 1; });
  cancelButton = button(263, 534, [this](TObject*) { ModalResult = -1; });
  upButton = button(370, kLineTop, [this](TObject*) {
    presenter.listUp();
    refresh();
  });
  downButton = button(370, kLineTop + 32, [this](TObject*) {
    presenter.listDown();
    refresh();
  });
  previousPartyButton = button(kLineLeft, 138, [this](TObject*) {
    presenter.previousParty();
    refresh();
  });
  nextPartyButton = button(kLineLeft + 120, 138, [this](TObject*) {
    presenter.nextParty();
    refresh();
  });
  okButton->Hint = "Accept this focus.";
  cancelButton->Hint = "Leave the focus as it was.";

  partyImage = make<TImage>();
  partyImage->SetBounds(kPartyLeft, kPartyTop, kPartySide, kPartySide);
  partyImage->Visible = false;
  whatWhoFocusLabel = label(40, 46, clYellow);
  for (int j = 0; j < TFocusPresenter::kLines; ++j) {
    playerShape[j] = shape(kLineLeft - 4, kLineTop + j * kRowStep, kLineWidth);
    playerLabel[j] = label(kLineLeft, kLineTop + j * kRowStep + 1, clWhite);
  }
  for (int i = 0; i < TFocusPresenter::kRows; ++i) {
    const int top = kRowTop + i * kRowStep;
    issueShape[i] = shape(kRowLeft, top, kRowWidth);
    rowLabel[i] = label(kRowLeft + 4, top + 1, clWhite);
    rowLabel[i]->Tag = i;
    issueInfoLabel[i] = label(kInfoLeft, top + 1, clWhite);
    TImage* bulb = make<TImage>();
    bulb->SetBounds(kBulbLeft, top, kBulbSide, kBulbSide);
    bulb->Cursor = 2;
    bulb->Visible = false;
    bulb->ShowHint = true;
    bulb->Hint = TFocusPresenter::kBulbHint;
    // Each bulb reports its own row to clickBulb(), then the form redraws.
    bulb->OnClick = [this, i](TObject*) {
      say(presenter.clickBulb(i));
      refresh();
    };
    insightImage[i] = bulb;
    images_.push_back(bulb);
  }
  helpLabel = label(0, 0, clYellow);

  // Its lines light and take clicks before the hot spots.
  TFormMouse mouse = hotSpotMouse(spots_.buttons, images_, spots_.buttonStates, helpLabel, [this] { drawForm(); });
  // highlightLines() runs before the hot spots and outside the ||, so the outlines update even
  // when a hot spot claims the hover; either change is reported.
  mouse.hover = [this, hotSpots = mouse.hover](int x, int y) {
    const bool lines = highlightLines(x, y);
    return hotSpots(x, y) || lines;
  };
  mouse.click = [this, hotSpots = mouse.click](TMouseButton button, int x, int y) {
    if (!clickLine(x, y)) hotSpots(button, x, y);
  };
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, std::move(mouse));

  formKit.enterProgramFolder();
  // Up and down arrows appear twice: once for the candidate list buttons and once for the party
  // buttons.
  spots_.loadCells({"ok", "cancel", "up-arrow", "down-arrow", "up-arrow", "down-arrow"}, "select-focus/");
  // Sized after the client size is set, so the buffer covers the whole client area.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
}

TselectFocusForm::~TselectFocusForm() = default;

// presenter.show() runs before placeTexts() and drawForm() so the first paint reflects the
// request; button states reset to 0 on each show.
void TselectFocusForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  formKit.skin().placeHelpLabel(helpLabel, this);
  presenter.show();
  spots_.buttonStates.setAllValues(0);
  placeTexts();
  drawForm();
}

// Copies the presenter's texts to the labels. It sets each control's ShowHint to true when its
// text is empty or its flag is off, which is the hidden marker drawForm() reads.
void TselectFocusForm::placeTexts() {
  const TFocusPresenter& p = presenter;
  whatWhoFocusLabel->Caption = p.whatWho;
  for (int i = 0; i < TFocusPresenter::kRows; ++i) {
    rowLabel[i]->Caption = p.rowText[i];
    rowLabel[i]->Font->Color = p.rowColour[i];
    rowLabel[i]->ShowHint = p.rowText[i].empty();
    issueInfoLabel[i]->Caption = p.infoText[i];
    issueInfoLabel[i]->ShowHint = p.infoText[i].empty();
    insightImage[i]->ShowHint = !p.bulbShown[i];
  }
  for (int j = 0; j < TFocusPresenter::kLines; ++j) {
    playerLabel[j]->Caption = p.playerText[j];
    playerLabel[j]->ShowHint = p.playerText[j].empty();
  }
  upButton->ShowHint = !p.upShown;
  downButton->ShowHint = !p.downShown;
  previousPartyButton->ShowHint = !p.previousPartyShown;
  nextPartyButton->ShowHint = !p.nextPartyShown;
  partyImage->ShowHint = !p.partyShown;
}

// Redraws the whole back buffer in layers: background, frame, border, title, bulbs, outlines,
// buttons, then the issue icons and party logo on top.
void TselectFocusForm::drawForm() {
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, presenter.title, ClientWidth);
  for (int i = 0; i < TFocusPresenter::kRows; ++i)
    if (!insightImage[i]->ShowHint)
      c->Draw(insightImage[i]->Left, insightImage[i]->Top, presenter.bulbLit[i] ? bulbOn_.get() : bulbOff_.get());
  for (TShape* s : issueShape)
    if (!s->ShowHint) drawShapeOnCanvas(c, s);
  for (TShape* s : playerShape)
    if (!s->ShowHint) drawShapeOnCanvas(c, s);
  spots_.compose(c);
  if (view_.issueImages)
    for (int i = 0; i < TFocusPresenter::kRows; ++i) {
      TBitmap icon;
      if (presenter.iconShown[i] && view_.issueImages->GetBitmap(i, &icon))
        c->StretchDraw(Bounds(kIconLeft, kRowTop + i * kRowStep, kRowStep, kRowStep), &icon);
    }
  const TImageList* logos = view_.game && view_.game->parties ? view_.game->parties->GetLogos() : nullptr;
  TBitmap logo;
  // The logo is the image list's entry at partyIndex, drawn only while the party picture is shown.
  if (!partyImage->ShowHint && logos && logos->GetBitmap(presenter.partyIndex, &logo))
    c->StretchDraw(partyImage->BoundsRect(), &logo);
}

void TselectFocusForm::refresh() {
  placeTexts();
  drawForm();
  Repaint();
}

void TselectFocusForm::say(const std::string& message) {
  if (!message.empty()) showMessageBox(message, this);
}

// An outline shows only while the pointer is strictly inside it and its line has text. The method
// returns whether any outline changed.
bool TselectFocusForm::highlightLines(int x, int y) {
  bool changed = false;
  auto highlight = [&](TShape* s, const TLabel* line) {
    const bool hidden = !(strictlyInside(s, x, y) && !line->Caption.empty());
    changed |= hidden != s->ShowHint;
    s->ShowHint = hidden;
  };
  for (int j = 0; j < TFocusPresenter::kLines; ++j) highlight(playerShape[j], playerLabel[j]);
  for (int i = 0; i < TFocusPresenter::kRows; ++i) highlight(issueShape[i], rowLabel[i]);
  return changed;
}

bool TselectFocusForm::clickLine(int x, int y) {
  // Player lines are tested first; the first hit handles the click and stops the search.
  for (int j = 0; j < TFocusPresenter::kLines; ++j)
    if (strictlyInside(playerShape[j], x, y)) {
      say(presenter.clickPlayer(j));
      refresh();
      return true;
    }
  for (int i = 0; i < TFocusPresenter::kRows; ++i)
    if (strictlyInside(issueShape[i], x, y) && !strictlyInside(insightImage[i], x, y)) {
      say(presenter.clickRow(i));
      refresh();
      return true;
    }
  return false;
}

// insightFlag is set before setup() because speech mode lights the bulb from it. The choice is
// read back whatever ShowModal returns, so callers check result before using row, player and
// insight.
TFocusChoice runFocusChooser(TComponent* owner, const TMainScreenView& view, const TFocusRequest& request) {
  TselectFocusForm form(owner, view);
  form.presenter.insightFlag = request.insight;
  form.setup(request.row, request.player, request.title, request.mode, request.flag);
  TFocusChoice choice;
  choice.result = form.ShowModal();
  choice.row = form.presenter.chosenRow;
  choice.player = form.presenter.chosenPlayer;
  choice.insight = form.presenter.insightFlag;
  return choice;
}

TFocusChooser focusChooserFor(TComponent* owner, const TMainScreenView& view) {
  // Captures the view by value and opens a new modal dialog on each call. The focus maps to the
  // row and the target to the player, and insight starts false.
  return [owner, view](const std::string& title, int focus, int target, int mode, int flag) {
    TFocusRequest request{title, focus, target, mode, flag, false};
    return runFocusChooser(owner, view, request);
  };
}
