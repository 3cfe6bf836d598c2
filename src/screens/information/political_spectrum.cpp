/*
 * Draws candidates as coloured arrows on a left-to-right colour scale for one issue slot or for
 * their average positions, and runs the screen that pages through sixteen candidates and the issue
 * rows on that graph. drawPoliticalSpectrum needs only a canvas, sizes and leaders, so it can be
 * reused; the form paints everything into its back buffer. Each button changes candidateOffset or
 * issueRow (rememberedRow keeps the row while the overall view is up), then calls refresh. refresh
 * runs updateArrows and fillCandidates before drawForm, because drawForm reads the hidden-button
 * flags and the shown_ list that those two set.
 */
#include "screens/information/political_spectrum.h"

#include <cmath>
#include <map>

#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "screens/information/spectrum_geometry.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/skinned_controls.h"
#include "shared/drawing.h"

namespace {

// With these sizes the box sits centred in the area: left (520-470)/2 = 25, top (306-251)/2 = 27.
constexpr int kAreaWidth = 520, kAreaHeight = 306, kBoxWidth = 470, kBoxHeight = 251, kSteps = 7;
constexpr int kGraphLeft = 25, kGraphTop = 41;
// The name table's four columns.
constexpr int kNameColumn = 98;
// Seven labels to match kSteps, so each label falls on a scale step.
const std::vector<std::string> kScaleLabels = {"Far Left",     "Left",  "Center-Left", "Center",
                                               "Center Right", "Right", "Far Right"};

// The I-beam around x, spanning the box's height.
void drawIBeam(TCanvas* c, int x, int top, int boxHeight, TColor fill) {
  // The beam is 8 px wide at its caps and 4 px wide in its shaft, and runs from top-2 to top+d+4,
  // so it stands 2 px past the box's top edge and 4 px past its bottom edge.
  const int y0 = top - 2, d = boxHeight;
  c->Pen->Color = clBlack;
  c->Brush->Style = bsSolid;
  c->Brush->Color = fill;
  c->Polygon({{x - 4, y0},
              {x + 4, y0},
              {x + 2, y0 + 2},
              {x + 2, y0 + d + 2},
              {x + 4, y0 + d + 4},
              {x - 4, y0 + d + 4},
              {x - 2, y0 + d + 2},
              {x - 2, y0 + 2},
              {x - 4, y0}});
}

// A leader with no player is drawn in gray.
TColor leaderColour(const TLeader* leader) { return leader->player ? leader->player->GetColour() : clGray; }

}  // namespace

void drawPoliticalSpectrum(TGameXml* game, TCanvas* c, int areaWidth, int areaHeight, int boxWidth, int boxHeight,
                           int steps, const std::vector<TLeader*>& leaders, int slot,
                           const std::vector<std::string>& labels, TColor titleColour, int f, TColor leftColour,
                           TColor rightColour, double whitePosition, bool drawSecond, double secondPosition,
                           TColor secondColour) {
  // m is half the box width and is used to centre the title. a is the pixel width of one scale
  // step, e.g. 470/6 = 78.33 for seven steps; with one step or fewer it is 0, which avoids a
  // division by zero.
  const int left = (areaWidth - boxWidth) / 2, top = (areaHeight - boxHeight) / 2, m = boxWidth / 2;
  const double a = steps > 1 ? boxWidth / static_cast<double>(steps - 1) : 0;

  c->Pen->Width = 1;
  c->Pen->Color = clBlack;
  c->Brush->Style = bsClear;
  c->Rectangle(left, top, left + boxWidth, top + boxHeight);
  // Each column's x and colour come from spectrumColumn; the lines run from top+1 to
  // top+boxHeight-2 so the frame drawn above stays visible.
  for (int s = 0; s <= boxWidth - 2; ++s) {
    const TSpectrumColumn column = spectrumColumn(s, left, boxWidth, leftColour, rightColour);
    c->Pen->Color = column.colour;
    c->MoveTo(column.x, top + 1);
    c->LineTo(column.x, top + boxHeight - 2);
  }

  c->Brush->Style = bsClear;
  c->Font->Color = titleColour;
  // With no game the title is empty, and it is drawn as nothing.
  const std::string title = game ? game->getIssueNameOrGeneral(slot) : std::string();
  c->TextOut(left + m - c->TextWidth(title) / 2, top - 20, title);
  const int labelCount = static_cast<int>(labels.size());
  for (int i = 0; i < labelCount; ++i) {
    // Labels are centred on integer-spaced points, e.g. 470/6 = 78 px apart, 10 px below the box;
    // with a single label the step is 0 and it sits on the left edge.
    const int step = labelCount > 1 ? boxWidth / (labelCount - 1) : 0;
    c->TextOut(left + i * step - c->TextWidth(labels[static_cast<size_t>(i)]) / 2, top + boxHeight + 10,
               labels[static_cast<size_t>(i)]);
  }

  // A leader with no entry for the slot is placed at 0.
  auto position = [slot](const TLeader* leader) {
    if (slot == -1) return leader->GetAveragePosition();
    const TIssue* issue = leader->GetIssuePosition(slot);
    return issue ? static_cast<double>(issue->position) : 0.0;
  };
  // The first pass counts the arrows that share each whole-number position (3.2 and 3.9 both count
  // under 3), so the second pass knows how tall each stack will be; null leaders are skipped in
  // both passes.
  std::map<int, int> counted;
  for (const TLeader* leader : leaders)
    if (leader) ++counted[static_cast<int>(position(leader))];

  // The second marker is drawn first so that the white marker, when there is one, lies on top of
  // it.
  if (drawSecond) drawIBeam(c, spectrumX(secondPosition, a, left), top, boxHeight, secondColour);
  if (whitePosition >= 1) drawIBeam(c, spectrumX(whitePosition, a, left), top, boxHeight, clWhite);

  // drawn gives each arrow its 1-based place within its position's stack.
  std::map<int, int> drawn;
  c->Pen->Color = clBlack;
  c->Brush->Style = bsSolid;
  for (const TLeader* leader : leaders) {
    if (!leader) continue;
    const double p = position(leader);
    const int at = static_cast<int>(p);
    const int x = spectrumX(p, a, left);
    const int y = spectrumStackY(top, boxHeight, counted[at], ++drawn[at], f);
    c->Brush->Color = leaderColour(leader);
    // An upward arrowhead with a notch in its base; with f = 12 its points are (x,y), (x+12,y+12),
    // (x+4,y+12), (x,y+8), (x-4,y+12), (x-12,y+12).
    c->Polygon({{x, y},
                {x + f, y + f},
                {x + f - 2 * f / 3, y + f},
                {x, y + f - f / 3},
                {x + 2 * f / 3 - f, y + f},
                {x - f, y + f},
                {x, y}});
  }
}

// --- the screen -------------------------------------------------------------

TPolSpectrumForm::TPolSpectrumForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner),
      view_(view),
      backBuffer_(std::make_unique<TBitmap>()),
      ButtonOnImageList(std::make_unique<TImageList>(125, 32)),
      ButtonOffImageList(std::make_unique<TImageList>(125, 32)) {
  ClientWidth = 571;
  ClientHeight = 499;
  Color = 4194304;
  Cursor = 1;

  // Four columns of 98 px and rows 17 px apart; for example k = 5 goes to column 1, row 1, at
  // (132, 374). The labels stay invisible and only carry text, font and place for drawForm.
  for (int k = 0; k < kNames; ++k) {
    TLabel* l = make<TLabel>();
    l->SetBounds(34 + (k % 4) * kNameColumn, 357 + (k / 4) * 17, 0, 0);
    l->Font->Name = "Arial";
    l->Font->Size = 9;
    l->Visible = false;
    candidateNameTableLabel[k] = l;
  }
  // The buttons must be added in the same order as the picture names below, because drawForm draws
  // cell i of the image lists for button i.
  auto button = [this](int left, int top) { return addSkinImage(*this, buttons_, left, top, 125, 32, "", true); };
  PreviousPlayersButton = button(424, 353);
  NextPlayersButton = button(424, 392);
  PreviousIssueButton = button(30, 433);
  NextIssueButton = button(416, 433);
  OverallPlankPositionsButton = button(223, 433);
  PreviousPlayersButton->OnClick = [this](TObject* s) { PreviousPlayersButtonClick(s); };
  NextPlayersButton->OnClick = [this](TObject* s) { NextPlayersButtonClick(s); };
  PreviousIssueButton->OnClick = [this](TObject* s) { PreviousIssueButtonClick(s); };
  NextIssueButton->OnClick = [this](TObject* s) { NextIssueButtonClick(s); };
  OverallPlankPositionsButton->OnClick = [this](TObject* s) { OverallPlankPositionsButtonClick(s); };

  auto frame = [this](int left, int top, int width, int height) {
    TShape* s = make<TShape>();
    s->SetBounds(left, top, width, height);
    s->Pen->Color = clBlue;
    s->Brush->Style = bsClear;
    s->Visible = false;
    return s;
  };
  // Both frames are invisible shapes that drawForm paints; Border3 sits 2 px outside the graph
  // area.
  Border3 = frame(kGraphLeft - 2, kGraphTop - 2, kAreaWidth + 4, kAreaHeight + 4);
  Shape1 = frame(28, 352, 392, 74);

  doneImage = make<TImage>();
  doneImage->SetBounds(517, 11, 17, 15);
  doneImage->Cursor = 2;
  doneImage->Transparent = true;
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  doneImage->Parent = this;

  // The hover handler is given drawForm, so a change in the hover states repaints the face.
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_,
      plainButtonMouse(this, buttons_, hoverStates_, [this] { drawForm(); }));

  formKit.enterProgramFolder();
  const std::vector<std::string> names = {"previous-players", "next-players", "previous-issue", "next-issue",
                                          "overall"};
  loadButtonCells(ButtonOnImageList.get(), ButtonOffImageList.get(), 125, 32, names, "spectrum/");
  // Both loads raise exceptions on failure; only the close picture's failure is caught here.
  try {
    TBitmap* done = doneImage->Picture->Bitmap;
    done->LoadFromFile(buttonPicturePath("main/", "close-button", true));
    done->Transparent = true;
    done->TransparentColor = clFuchsia;
  } catch (const std::exception&) {
    // The close picture stays an empty spot that still takes its click.
  }
  // Sized only after ClientWidth and ClientHeight are set, so the buffer covers the whole face.
  backBuffer_->SetSize(ClientWidth, ClientHeight);
}

TPolSpectrumForm::~TPolSpectrumForm() = default;

// Returns 0 without a game, region or issue list, which means no white marker is drawn. The
// overall view weights each centre by its importance: centres 3 and 5 with importances 1 and 3
// give (3+15)/4 = 4.5. Issues of importance 0 or less are left out, and if none are left the
// result is 0.
double TPolSpectrumForm::whiteMarkerPosition() const {
  TGameXml* game = view_.game;
  const TPoliticalUnit* region = game ? game->getRegion(view_.selectedRegion) : nullptr;
  if (!region || !region->issues) return 0;
  if (issueRow >= 0) {
    const TIssue* issue = region->issues->GetIssue(issueRow + TPoliticalUnitIssues::kFirstIssueSlot);
    return issue ? issue->centre : 0;
  }
  // The overall view: the region's issue centres weighted by importance,
  // the counterpart of the candidates' average positions.
  double sum = 0, weights = 0;
  for (int slot = TPoliticalUnitIssues::kFirstIssueSlot; slot < TPoliticalUnitIssues::kSlots; ++slot)
    if (const TIssue* issue = region->issues->GetIssue(slot); issue && issue->importance > 0) {
      sum += issue->centre * issue->importance;
      weights += issue->importance;
    }
  return weights > 0 ? sum / weights : 0;
}

void TPolSpectrumForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  // Clears the hover states so that no button shows lit from an earlier showing.
  hoverStates_.setAllValues(0);
  refresh();
}

void TPolSpectrumForm::refresh() {
  updateArrows();
  fillCandidates();
  drawForm();
  Repaint();
}

void TPolSpectrumForm::updateArrows() {
  const int players = view_.game ? view_.game->getNumPlayers() : 0;
  // A button whose ShowHint is true is skipped by drawForm. Next players is hidden once offset+16
  // > players-1: with 16 players, 0+16 > 15 hides it, while 17 players keep it. Both issue arrows
  // are hidden in the overall view (-1).
  PreviousPlayersButton->ShowHint = candidateOffset == 0;
  NextPlayersButton->ShowHint = candidateOffset + kNames > players - 1;
  PreviousIssueButton->ShowHint = issueRow <= 0;
  NextIssueButton->ShowHint = issueRow > kIssueRows - 2 || issueRow == -1;
}

void TPolSpectrumForm::fillCandidates() {
  // shown_ is rebuilt for every page. A missing player or leader empties its label and is left out
  // of shown_, so the list can hold fewer than sixteen.
  shown_.clear();
  for (int k = 0; k < kNames; ++k) {
    TLabel* label = candidateNameTableLabel[k];
    TPlayer* player = view_.game ? view_.game->getPlayer(candidateOffset + k) : nullptr;
    if (player && player->leader) {
      shown_.push_back(player->leader.get());
      label->Font->Color = player->GetColour();
      label->Caption = player->leader->lastName;
      // Each name keeps to its column of the table, outline included.
      fitCaption(label, kNameColumn - 8);
    } else {
      label->Caption = "";
    }
  }
}

// Painted from back to front: face, frame, title, close picture, names, buttons, frames and graph,
// with the octagon border last so it lies over everything else.
void TPolSpectrumForm::drawForm() {
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawScreenTitle(c, "Political Spectrum", ClientWidth);
  c->Draw(doneImage->Left, doneImage->Top, doneImage->Picture->Bitmap);
  // The labels are invisible, so their captions are drawn here as outlined text from each label's
  // own colour, place and font.
  for (TLabel* label : candidateNameTableLabel)
    if (!label->Caption.empty())
      drawOutlinedText(c, label->Font->Color, false, label->Caption, label->Top, label->Left, label->Font->Size,
                       label->Font->Name, clBlack);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const TControl* b = buttons_[i];
    if (b->ShowHint) continue;
    // A hover state of 1 selects the lit cell; any other value selects the unlit cell.
    const TImageList* cells =
        hoverStates_.getValue(static_cast<int>(i)) == 1 ? ButtonOnImageList.get() : ButtonOffImageList.get();
    cells->Draw(c, b->Left, b->Top, static_cast<int>(i));
  }
  drawShapeOnCanvas(c, Border3);
  drawShapeOnCanvas(c, Shape1);

  // The graph is drawn on a bitmap flooded with fuchsia and keyed on that colour, so only the
  // drawn pixels show where it is copied onto the face.
  TBitmap graph(kAreaWidth, kAreaHeight);
  graph.Canvas->Brush->Style = bsSolid;
  graph.Canvas->Brush->Color = clFuchsia;
  graph.Canvas->FillRect(Rect(0, 0, kAreaWidth, kAreaHeight));
  graph.Transparent = true;
  graph.TransparentColor = clFuchsia;
  graph.Canvas->Font->Name = "Arial";
  graph.Canvas->Font->Size = 8;
  // The overall view passes slot -1; otherwise the row is shifted to its focus slot. No second
  // marker is drawn on this screen.
  drawPoliticalSpectrum(view_.game, graph.Canvas, kAreaWidth, kAreaHeight, kBoxWidth, kBoxHeight, kSteps, shown_,
                        issueRow == -1 ? -1 : issueRow + TPoliticalUnitIssues::kFirstIssueSlot, kScaleLabels, 0xFFFF80,
                        12, 0xFF0000, 0x0000FF, whiteMarkerPosition(), false, 0, clBlack);
  c->Draw(kGraphLeft, kGraphTop, &graph);
  drawOctagonBorder(this, c);
}

void TPolSpectrumForm::PreviousPlayersButtonClick(TObject*) {
  // Clamped at 0. Next below adds without a bound, and updateArrows only hides its picture.
  candidateOffset = std::max(0, candidateOffset - kNames);
  refresh();
}

void TPolSpectrumForm::NextPlayersButtonClick(TObject*) {
  candidateOffset += kNames;
  refresh();
}

void TPolSpectrumForm::PreviousIssueButtonClick(TObject*) {
  if (issueRow > 0) --issueRow;
  refresh();
}

void TPolSpectrumForm::NextIssueButtonClick(TObject*) {
  // Moves only within rows 0..16, so the click does nothing in the overall view.
  if (issueRow >= 0 && issueRow < kIssueRows - 1) ++issueRow;
  refresh();
}

// Toggles the overall view; rememberedRow lets a second click return to the row that was showing.
void TPolSpectrumForm::OverallPlankPositionsButtonClick(TObject*) {
  if (issueRow == -1) {
    issueRow = rememberedRow;
  } else {
    rememberedRow = issueRow;
    issueRow = -1;
  }
  refresh();
}

void TPolSpectrumForm::doneImageClick(TObject*) {
  playFormClose();
  // A nonzero ModalResult ends the form's ShowModal.
  ModalResult = 1;
}
