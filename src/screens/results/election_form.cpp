/*
 * Runs the election night screen. A TElectionNight object does the counting and calls back here to
 * show messages, cheer, and redraw. The vote timer advances the count and the banner timer scrolls
 * the ticker and recomposes the face. Every control is invisible layout: composeScreen paints the
 * visible ones onto a back buffer in fixed layers, and FormPaint copies that buffer out, with
 * ShowHint marking a hidden control. A click on the map picks a region by flood-filling red on a
 * clean copy. The continue button ends the night and shows the winner screens.
 */
#include "screens/results/election_form.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/news_ticker.h"
#include "screens/map/main_map.h"
#include "screens/results/winner_form.h"
#include "shared/chance.h"
#include "shared/drawing.h"
#include "shared/message_dialog.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

namespace {

// A candidate's reported votes as the table and the panels show them.
int shownVotes(const TPercentages& tally, const TLeader* c) {
  // Sums the tally's votes under indices 4 and 2 and truncates toward zero, so 1234.9 shows as
  // 1234.
  return static_cast<int>(std::trunc(tally.GetVotes(c, 4) + tally.GetVotes(c, 2)));
}

constexpr TColor kFormColour = RGB(0, 0, 64);
constexpr TColor kHeading = RGB(45, 150, 255);
constexpr TColor kGrey = RGB(128, 128, 128);
constexpr int kMapLeft = 23;
constexpr int kMapTop = 40;
constexpr int kMapWidth = 501;
constexpr int kMapHeight = 381;
// Left edges of the four candidate panels, in ranking order.
const int kPanelLeft[4] = {25, 215, 403, 592};
constexpr int kPanelWidth = 182;
// The candidate table's right-justified columns end here.
constexpr int kVoteRight = 697, kPercentRight = 732, kEvRight = 768;
// The right edge of the region's panel, where its status line must end.
constexpr int kRegionPanelRight = 526 + 252 - 4;
const int kColourBoxLeft[4] = {99, 216, 404, 593};
const int kPortraitLeft[4] = {26, 322, 510, 699};
const int kCentreLeft[4] = {101, 214, 404, 594};
const int kCaptionLeft[4] = {31, 352, 543, 730};
constexpr int kCentreWidth = 107;
// The vote timer's interval in milliseconds while fast-forwarding; the normal interval is the 200
// set in the constructor.
constexpr int kFastInterval = 15;

// A region without a description is named by its id.
std::string regionName(const TPoliticalUnit* unit) { return unit->description ? unit->description->name : unit->id; }

// The shortest decimal text of a value rounded to one decimal.
std::string shortReal(double value) { return FloatToStr(roundTo(value, 1)); }

}  // namespace

// `random` may be null, in which case the form seeds its own source. `mapBitmap` may be null or
// empty.
TelectionForm::TelectionForm(TComponent* owner, TGameXml* game, const TBitmap* mapBitmap,
                             const std::string& scenarioFolder, const std::string& scenarioGraphicsFolder,
                             TRandomSource* random)
    : TForm(owner), game_(game), scenarioFolder_(scenarioFolder), graphicsFolder_(scenarioGraphicsFolder) {
  ClientWidth = 800;
  ClientHeight = 630;
  Color = kFormColour;
  Cursor = 1;
  HelpContext = 900;
  FormStyle = fsStayOnTop;
  if (!random) {
    // The night's draws are cosmetic: they never touch the game's source.
    ownRandom_ = std::make_unique<TSeededRandom>(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    random = ownRandom_.get();
  }
  night_ = std::make_unique<TElectionNight>(game, random);
  night_->showMessage = [this](const std::string& text, TElectionNight::TMessageKind kind) { showMessage(text, kind); };
  night_->cheer = [this] { playSound("sounds/cheer.wav", 1, soundOn); };
  night_->refreshed = [this] {
    // The vote timer stops for good once the night is finished; refreshes still redraw.
    if (night_->finished) graphicalTimer->Enabled = false;
    refreshMap();
    refreshPanels();
    composeScreen();
  };

  graphicalTimer = make<TTimer>();
  graphicalTimer->Enabled = false;
  graphicalTimer->Interval = 200;
  graphicalTimer->OnTimer = [this](TObject* s) { graphicalTimerTick(s); };
  BannerTimer = make<TTimer>();
  BannerTimer->Enabled = false;
  BannerTimer->Interval = 20;
  BannerTimer->OnTimer = [this](TObject* s) { BannerTimerTimer(s); };
  buildControls();

  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnClose = [this](TObject* s, TCloseAction&) { FormClose(s); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    FormMouseDown(s, b, shift, x, y);
  };
  OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseUp(s, b, shift, x, y); };

  // The creation step.
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
  // A private copy keeps the hit test's red fill and the recolouring off the caller's bitmap.
  // Without a picture a blank of the map's size stands in.
  mapCopy_ = std::make_unique<TBitmap>();
  if (mapBitmap && !mapBitmap->Empty())
    mapCopy_->Assign(mapBitmap);
  else
    mapCopy_->SetSize(kMapWidth, kMapHeight);
  MapImage->Picture->Assign(mapCopy_.get());
  BannerImage->Picture->Bitmap->SetSize(673, 25);
  // The ticker draws straight onto the banner image's bitmap at that size.
  ticker_ = std::make_unique<TBanner>(BannerImage->Picture->Bitmap->Canvas, 673, 25, clNavy, clYellow);
  night_->ticker = ticker_.get();
  // An index equal to the region count selects the nation.
  selectedUnit = night_->regionCount();
  lock_ = std::make_unique<TBitmap>();
  try {
    // Read once: every refresh draws it beside each called region.
    lock_->LoadFromFile("./graphics/general/english/main/lock2.bmp");
    lock_->Transparent = true;
    lock_->TransparentMode = tmAuto;
  } catch (const std::exception&) {
    // Without the padlock, called regions are labelled with no mark (drawRegionLabels checks for
    // it).
    lock_.reset();
  }
}

TelectionForm::~TelectionForm() = default;

TLabel* TelectionForm::label(int left, int top, const std::string& font, int height, TColor colour) {
  TLabel* l = make<TLabel>();
  l->Left = left;
  l->Top = top;
  l->Font->Name = font;
  // A negative font height gives the character height in pixels, as in the VCL.
  l->Font->Height = -height;
  l->Font->Color = colour;
  l->Transparent = true;
  // Invisible: the compose step draws it onto the back buffer.
  l->Visible = false;
  return l;
}

TImage* TelectionForm::image(int left, int top, int width, int height) {
  TImage* i = make<TImage>();
  i->SetBounds(left, top, width, height);
  i->Visible = false;
  return i;
}

void TelectionForm::buildControls() {
  BannerImage = image(86, 7, 673, 25);
  DisplayCallMessagesImage = image(16, 10, 24, 24);
  FastForwardImage = image(40, 10, 24, 24);
  PauseImage = image(64, 10, 24, 24);
  continueImage = image(763, 12, 24, 24);
  for (TImage* b : {DisplayCallMessagesImage, FastForwardImage, PauseImage, continueImage}) b->Cursor = 2;
  DisplayCallMessagesImage->OnClick = [this](TObject* s) { DisplayCallMessagesButtonClick(s); };
  FastForwardImage->OnClick = [this](TObject* s) { FastForwardButtonClick(s); };
  PauseImage->OnClick = [this](TObject* s) { PauseButtonClick(s); };
  continueImage->OnClick = [this](TObject* s) { continueImageClick(s); };
  buttons_ = {DisplayCallMessagesImage, FastForwardImage, PauseImage, continueImage};
  drawButtonPictures();
  MapImage = image(kMapLeft, kMapTop, kMapWidth, kMapHeight);
  PoliticalUnitPanelImage = image(535, 72, 38, 28);
  // Drawn in the last layer of composeScreen, over everything else.
  fixedImages_ = {PoliticalUnitPanelImage, MapImage, BannerImage, continueImage, PauseImage, FastForwardImage,
                  DisplayCallMessagesImage};

  auto frame = [this](int left, int top, int width, int height) {
    TShape* s = make<TShape>();
    s->SetBounds(left, top, width, height);
    s->Brush->Style = bsClear;
    s->Pen->Color = clBlue;
    s->Visible = false;
    frames_.push_back(s);
    return s;
  };
  frame(22, 39, 502, 382);
  frame(22, 423, 756, 174);
  frame(526, 39, 252, 382);
  frame(534, 71, 39, 29);

  CurrentTimeLabel = label(0, 41, "Arial", 11, clWhite);
  UpdatedTimeLabel = label(0, 54, "Arial", 11, clWhite);
  for (TLabel* l : {CurrentTimeLabel, UpdatedTimeLabel}) {
    l->Alignment = taRightJustify;
    l->Caption = " ";
    // A one-blank caption gives the right-justified label its width, so its right edge sits at
    // 776.
    l->Left = 776 - l->Width;
  }
  PoliticalUnitNameLabel = label(580, 70, "Arial", 16, clYellow);
  totalVotesStaticLabel = label(580, 89, "Arial", 11, clWhite);
  totalVotesStaticLabel->Caption = "Total Votes: ";
  totalVotesForPoliticalUnitLabel = label(644, 89, "Arial", 11, clWhite);
  // Our fonts run wide: the caption gives way to the figure, which stands
  // where it is laid out, its trailing blank between them.
  totalVotesStaticLabel->Left = std::min<int>(580, totalVotesForPoliticalUnitLabel->Left - totalVotesStaticLabel->Width);
  PoliticalUnitStatusLabel = label(536, 104, "Arial", 11, clWhite);
  NumRacesAndEVLabel = label(536, 117, "Arial", 11, clWhite);
  EVNeededLabel = label(0, 432, "Arial", 12, kHeading);
  CheckMarkLabel0 = label(104, 496, "Wingdings", 24, clWhite);
  CheckMarkLabel0->Font->Style = TFontStyles{fsBold};
  // Hidden until the election is called (see showCandidatePanels).
  CheckMarkLabel0->ShowHint = true;
  sideLabels_ = {CurrentTimeLabel,
                 UpdatedTimeLabel,
                 PoliticalUnitNameLabel,
                 totalVotesStaticLabel,
                 totalVotesForPoliticalUnitLabel,
                 PoliticalUnitStatusLabel,
                 NumRacesAndEVLabel,
                 EVNeededLabel,
                 CheckMarkLabel0};
  const char* headings[4] = {"CANDIDATE", "VOTE", "%", "E.V."};
  const int headingLeft[4] = {535, 668, 722, 749};
  for (int h = 0; h < 4; ++h) {
    TLabel* heading = label(headingLeft[h], 135, "Arial", 11, kHeading);
    heading->Caption = headings[h];
    tableLabels_.push_back(heading);
  }
  for (int r = 0; r < 16; ++r) {
    // Sixteen rows 16 pixels apart, so the last row's top is 149 + 240 = 389.
    const int top = 149 + 16 * r;
    candidateNameTableLabel[r] = label(535, top, "Arial", 11, clWhite);
    VoteTableLabel[r] = label(0, top, "Arial", 11, clWhite);
    PercentTableLabel[r] = label(0, top, "Arial", 11, clWhite);
    EvTableLabel[r] = label(0, top, "Arial", 11, clWhite);
    // Right-justified on their right edges: placed once justified, so the
    // edge is kept as the captions change.
    const int right[3] = {kVoteRight, kPercentRight, kEvRight};
    TLabel* column[3] = {VoteTableLabel[r], PercentTableLabel[r], EvTableLabel[r]};
    for (int k = 0; k < 3; ++k) {
      column[k]->Alignment = taRightJustify;
      column[k]->Caption = " ";
      column[k]->Left = right[k] - column[k]->Width;
    }
    for (TLabel* l : {candidateNameTableLabel[r], VoteTableLabel[r], PercentTableLabel[r], EvTableLabel[r]})
      tableLabels_.push_back(l);
  }

  for (int n = 0; n < 4; ++n) {
    TCandidatePanel& p = panels[n];
    auto shape = [this](int left, int top, int width, int height, TColor fill, TColor pen) {
      TShape* s = make<TShape>();
      s->SetBounds(left, top, width, height);
      s->Brush->Color = fill;
      s->Pen->Color = pen;
      // Panel parts start hidden; showCandidatePanels reveals those of ranked candidates.
      s->ShowHint = true;
      s->Visible = false;
      panelShapes_.push_back(s);
      return s;
    };
    p.frame = shape(kPanelLeft[n], 459, kPanelWidth, 88, kFormColour, clBlue);
    // The outline shape keeps its pen but drops its fill.
    p.frame->Brush->Style = bsClear;
    p.percentBar = shape(kPanelLeft[n], 553, 184, 19, clBlue, clNavy);
    p.voteBar = shape(kPanelLeft[n], 571, 184, 19, clBlue, clNavy);
    p.colourBox = image(kColourBoxLeft[n], 460, 108, 87);
    p.portrait = image(kPortraitLeft[n], 460, 75, 87);
    colourBoxes_.push_back(p.colourBox);
    portraits_.push_back(p.portrait);
    p.centreLeft = kCentreLeft[n];
    p.name = label(0, 464, "Arial", 12, clWhite);
    p.name->Font->Style = TFontStyles{fsBold};
    p.party = label(0, 480, "Arial", 11, clWhite);
    p.electoralVotes = label(0, 500, "Arial", 16, clWhite);
    p.electoralVotes->Font->Style = TFontStyles{fsBold};
    p.calledVotes = label(0, 504, "Arial", 11, clWhite);
    p.electoralVotesCaption = label(0, 524, "Arial", 11, clWhite);
    p.electoralVotesCaption->Caption = "Electoral Votes";
    // Centred once, because this caption never changes.
    p.electoralVotesCaption->Left = p.centreLeft + kCentreWidth / 2 - p.electoralVotesCaption->Width / 2;
    p.percent = label(0, 555, "Arial", 11, clWhite);
    p.votes = label(0, 573, "Arial", 11, clWhite);
    p.percentCaption = label(kCaptionLeft[n], 555, "Arial", 11, clWhite);
    p.percentCaption->Caption = "VOTE %";
    p.votesCaption = label(kCaptionLeft[n], 573, "Arial", 11, clWhite);
    p.votesCaption->Caption = "VOTES";
    for (TControl* c : std::initializer_list<TControl*>{p.colourBox, p.portrait, p.name, p.party, p.electoralVotes,
                                                        p.calledVotes, p.electoralVotesCaption, p.percent, p.votes,
                                                        p.percentCaption, p.votesCaption})
      c->ShowHint = true;
    for (TLabel* l : {p.name, p.party, p.electoralVotes, p.calledVotes, p.electoralVotesCaption, p.percent, p.votes,
                      p.percentCaption, p.votesCaption})
      panelLabels_.push_back(l);
  }
}

// The four buttons' pictures belong to the form: drawn here, not read.
void TelectionForm::drawButtonPictures() {
  // Each button is a navy 24-pixel square with an aqua edge and a glyph: two bars for pause, two
  // triangles for fast-forward, a cross for continue, and otherwise a box with a tail.
  for (TImage* b : {DisplayCallMessagesImage, FastForwardImage, PauseImage, continueImage}) {
    TBitmap* bitmap = b->Picture->Bitmap;
    bitmap->SetSize(24, 24);
    TCanvas* c = bitmap->Canvas;
    c->Brush->Style = bsSolid;
    c->Brush->Color = clNavy;
    c->Pen->Color = clAqua;
    c->Rectangle(0, 0, 24, 24);
    c->Brush->Color = clAqua;
    c->Pen->Color = clAqua;
    if (b == PauseImage) {
      c->FillRect(TRect{7, 6, 10, 18});
      c->FillRect(TRect{14, 6, 17, 18});
    } else if (b == FastForwardImage) {
      c->Polygon({{5, 6}, {12, 12}, {5, 18}});
      c->Polygon({{12, 6}, {19, 12}, {12, 18}});
    } else if (b == continueImage) {
      c->Pen->Width = 2;
      c->MoveTo(7, 7);
      c->LineTo(17, 17);
      c->MoveTo(17, 7);
      c->LineTo(7, 17);
    } else {
      c->FillRect(TRect{6, 6, 18, 14});
      c->Polygon({{9, 14}, {13, 14}, {8, 19}});
    }
  }
}

const TBitmap* TelectionForm::mapPicture() const { return MapImage->Picture->Bitmap; }

// --- life cycle ---

void TelectionForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  // Each showing starts the night again with the selection on the nation.
  night_->resetNight();
  selectedUnit = night_->regionCount();
  // The intervals at showing are those that pause and fast-forward return to.
  savedVoteInterval = graphicalTimer->Interval;
  savedTickerInterval = BannerTimer->Interval;
  night_->showCallMessages = false;
  int year = 0, month = 0, day = 0;
  DecodeDate(game_->today, year, month, day);
  ticker_->addItem("WELCOME TO ELECTION NIGHT " + std::to_string(year), -1);
  // The calls are checked before the first drawing, so the opening map already shows them.
  night_->checkNationalCall();
  night_->refreshCalls();
  refreshMap();
  // One immediate tick, so the clock and figures move before the timer first fires.
  graphicalTimerTick(graphicalTimer);
  refreshPanels();
  composeScreen();
  Repaint();
  graphicalTimer->Enabled = !night_->finished;
  BannerTimer->Enabled = true;
}

void TelectionForm::FormPaint(TObject*) { Canvas->Draw(0, 0, backBuffer_.get()); }

// Only the vote timer is stopped here; the banner timer keeps its state.
void TelectionForm::FormClose(TObject*) { graphicalTimer->Enabled = false; }

void TelectionForm::graphicalTimerTick(TObject*) {
  // A paused timer reads 0, so the saved interval is passed as the step instead.
  const int interval = graphicalTimer->Interval > 0 ? graphicalTimer->Interval : savedVoteInterval;
  night_->tick(interval);
  showClock();
}

void TelectionForm::BannerTimerTimer(TObject*) {
  // At 20 milliseconds this recomposes the whole face about fifty times a second.
  ticker_->tick();
  composeScreen();
  Repaint();
}

// --- controls ---

void TelectionForm::pauseTimers(int& vote, int& banner) {
  vote = graphicalTimer->Interval;
  banner = BannerTimer->Interval;
  // Interval 0 is the paused state that PauseButtonClick also toggles.
  graphicalTimer->Interval = 0;
  BannerTimer->Interval = 0;
}

void TelectionForm::restoreTimers(int vote, int banner) {
  graphicalTimer->Interval = vote;
  BannerTimer->Interval = banner;
}

void TelectionForm::showMessage(const std::string& text, TElectionNight::TMessageKind kind) {
  // Calls pause both timers while their box is open; after the count the
  // ticker keeps moving behind the boxes.
  const bool pause = kind != TElectionNight::TMessageKind::AfterCount;
  int vote = 0, banner = 0;
  if (pause) pauseTimers(vote, banner);
  if (kind == TElectionNight::TMessageKind::Plain) {
    // A national call is told over the figures it was made from, not over
    // those of the refresh before.
    refreshMap();
    refreshPanels();
    composeScreen();
    Repaint();
  }
  auto box = MakeMessageDialog(this);
  box->setMessage(text, true);
  // Only a box that is a form can be moved; a region-call box goes under the map.
  if (auto* form = dynamic_cast<TForm*>(box.get()); form && kind == TElectionNight::TMessageKind::RegionCall) {
    const TPoint place = regionCallBoxPlace(form->Width);
    form->Left = place.x;
    form->Top = place.y;
  }
  box->ShowModal();
  // Restores the values taken before the box, so a fast-forward or a pause survives it.
  if (pause) restoreTimers(vote, banner);
}

TPoint TelectionForm::regionCallBoxPlace(int boxWidth) const {
  // Under the map, centred on the space right of the second panel.
  const int e = Width - (kPanelLeft[1] + kPanelWidth) - 20;
  return TPoint{Left + kPanelLeft[1] + kPanelWidth + e / 2 - boxWidth / 2,
                Top + (Height - ClientHeight) + kMapTop + kMapHeight + 8};
}

void TelectionForm::PauseButtonClick(TObject*) {
  // Each timer toggles between 0 and the interval saved at FormShow.
  graphicalTimer->Interval = graphicalTimer->Interval != 0 ? 0 : savedVoteInterval;
  BannerTimer->Interval = BannerTimer->Interval != 0 ? 0 : savedTickerInterval;
}

void TelectionForm::FastForwardButtonClick(TObject*) {
  graphicalTimer->Interval = graphicalTimer->Interval != kFastInterval ? kFastInterval : savedVoteInterval;
  // The ticker always returns to its saved speed, so fast-forwarding also resumes a paused ticker.
  BannerTimer->Interval = savedTickerInterval;
}

void TelectionForm::DisplayCallMessagesButtonClick(TObject*) {
  night_->showCallMessages = !night_->showCallMessages;
  showMessage(night_->showCallMessages ? "Messages will now be displayed when a region is called."
                                       : "Messages will no longer be displayed when a region is called.",
              TElectionNight::TMessageKind::RegionCall);
}

void TelectionForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  formKit.startFormDrag(x, y, MainGraphics::topBand, this);
}

void TelectionForm::FormMouseMove(TObject*, TShiftState, int x, int y) { formKit.moveFormDrag(x, y, this); }

void TelectionForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
  formKit.endFormDrag(x, y, this);
  // A button takes the click first, so the map under it never sees it.
  if (TControl* button = clickableHotSpotAt(&buttons_, x, y)) {
    button->OnClick(button);
    return;
  }
  // Left and top edges count; the right and bottom edges do not.
  if (x >= kMapLeft && x < kMapLeft + kMapWidth && y >= kMapTop && y < kMapTop + kMapHeight)
    MapImageMouseUp(x - kMapLeft, y - kMapTop);
}

void TelectionForm::MapImageMouseUp(int x, int y) {
  TBitmap work;
  work.Assign(mapCopy_.get());
  TCanvas* c = work.Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clRed;
  c->FloodFill(x, y, clBlack, fsBorder);
  // Unlike a first-match search, the loop keeps the last region in order whose seed turned red.
  // None leaves the nation selected.
  selectedUnit = night_->regionCount();
  for (int i = 0; i < night_->regionCount(); ++i) {
    const TPoliticalUnitDescription* d = night_->region(i).region->description.get();
    if (!d) continue;
    for (const TPoint& seed : d->fill_positions)
      if (seed.x != -1 && c->GetPixel(seed.x, seed.y) == clRed) selectedUnit = i;
  }
  // Calls are refreshed before the map, so the recolouring shows them.
  night_->refreshCalls();
  refreshMap();
  showUnitStatus();
  // A click re-evaluates the calls, so a deciding call is made now rather
  // than at the next refresh of the count (never, while paused).
  night_->checkNationalCall();
  refreshPanels();
  composeScreen();
  Repaint();
}

void TelectionForm::continueImageClick(TObject*) {
  playSound("sounds/form_close.wav", 1, soundOn);
  // Leaving early needs a yes; the timers stay paused while the question is open and resume on no.
  if (!night_->finished) {
    int vote = 0, banner = 0;
    pauseTimers(vote, banner);
    if (askYesNo("Are you sure that you wish to exit election night before finishing (results will be discarded)?",
                 this))
      ModalResult = mrOk;
    else
      restoreTimers(vote, banner);
    return;
  }
  for (int i = 0; i < game_->getNumPlayers(); ++i) {
    TPlayer* player = game_->getPlayer(i);
    // Only players whose control is 0 are considered; a winner screen follows for the night's
    // winner or a player who met the goals, with a negative score shown as 0.
    if (player->control != 0) continue;
    if (game_->hasMetGoals(player, false, false) || player == night_->winner)
      showWinnerAndHighScores(i, std::max(0, game_->getCampaignScore(player, false)));
  }
  ModalResult = mrOk;
}

bool TelectionForm::isCoalitionPartnerOfWinner(const TPlayer* player) const {
  const TPlayer* winner = night_->winner;
  // A player with no leader or relations is never a partner, and the winner is never his own.
  return winner && player != winner && player->leader && player->leader->relations &&
         player->leader->relations->IsCoalitionPartner(winner->playerIndex);
}

// The strongest loser outside the winner's coalition leads the opposition.
bool TelectionForm::isOfficialOpposition(const TPlayer* player) const {
  if (!night_->winner || player == night_->winner || isCoalitionPartnerOfWinner(player)) return false;
  // Walks the ranking to the first candidate who is neither the winner nor a partner. With ranking
  // A (winner), B (partner), C, D, only C's player answers true.
  for (TLeader* candidate : night_->ranking()) {
    const TPlayer* other = night_->playerOf(candidate);
    if (other == night_->winner || isCoalitionPartnerOfWinner(other)) continue;
    return other == player;
  }
  return false;
}

void TelectionForm::showWinnerAndHighScores(int playerIndex, int score) {
  TPlayer* player = game_->getPlayer(playerIndex);
  if (!player || !player->leader) return;
  const TLeader& c = *player->leader;
  TGameEndScore end;
  end.player = player;
  end.score = score;
  end.name = c.firstName + " " + c.lastName;
  // One rule for both screens: 1 is female.
  end.female = c.sex == 1;
  end.popularPercent = night_->popularPercent(&c);
  end.electoralVotesWon = night_->projectedFor(&c);
  TElectionEvent* contest = game_->getNation()->GetElectionEventForParty(nullptr);
  // Zero electoral votes in all when the nation has no contest.
  end.totalElectoralVotes = contest ? contest->GetSeats()->totalSeats : 0;
  end.portraitPath = game_->scenariopath + "//party_images//candidates//" + c.smallImage;
  {
    TwinnerForm winnerForm(this, game_, graphicsFolder_);
    winnerForm.soundOn = soundOn;
    winnerForm.setup(score, end.female, end.name, player == night_->winner, isCoalitionPartnerOfWinner(player),
                     isOfficialOpposition(player));
    winnerForm.ShowModal();
  }
  if (onGameEnded) onGameEnded(end);
}

// --- figures ---

void TelectionForm::showClock() {
  CurrentTimeLabel->Caption = "Time: " + TElectionNight::timeText(night_->clock, true) + night_->timeZoneText;
}

void TelectionForm::refreshPanels() {
  showClock();
  UpdatedTimeLabel->Caption =
      "Last Updated: " + TElectionNight::timeText(night_->lastUpdated, true) + night_->timeZoneText;
  showUnitPanel();
  showCandidatePanels();
}

void TelectionForm::showUnitPanel() {
  const bool nation = nationSelected();
  // The nation shows the national seats; a region shows its reported seats.
  const TSeats& seats = nation ? *night_->getNationalSeats() : *night_->region(selectedUnit).reportedSeats;
  const TPoliticalUnit* unit = nation ? game_->getNation() : night_->region(selectedUnit).region;
  PoliticalUnitNameLabel->Caption = regionName(unit);
  totalVotesForPoliticalUnitLabel->Caption =
      thousandsText(static_cast<int>(std::trunc(seats.GetPercentages()->grandTotal)));
  showUnitStatus();
  // A whole count shows its votes as decided; a partial one as still at stake.
  const bool whole = nation || night_->fullyReported(selectedUnit);
  NumRacesAndEVLabel->Caption =
      thousandsText(seats.totalSeats) + (whole ? " ELECTORAL VOTES" : " ELECTORAL VOTES AT STAKE");
  fillCandidateTable(seats);
  loadUnitPicture();
}

void TelectionForm::showUnitStatus() {
  // statusKind records which of statusText's lines is showing.
  if (nationSelected()) {
    if (!night_->nationFullyReported()) {
      statusKind = 1;
      PoliticalUnitStatusLabel->Caption = "";
    } else {
      // Until the night has its winner (the chamber decides after the
      // count) the line names no one.
      statusKind = 4;
      PoliticalUnitStatusLabel->Caption = night_->winner ? statusText(4) : "";
    }
    return;
  }
  // When polls are closed, the count has not started and the region is not fully reported, the
  // label keeps its previous text.
  const int i = selectedUnit;
  if (night_->fullyReported(i)) {
    statusKind = 4;
    PoliticalUnitStatusLabel->Caption = statusText(4);
  } else if (night_->pollsOpen(i)) {
    statusKind = 0;
    PoliticalUnitStatusLabel->Caption = statusText(0) + ".  Polls Close @ " +
                                        TElectionNight::timeText(night_->region(i).pollTime, false) +
                                        night_->timeZoneText;
  } else if (night_->countStarted()) {
    const int code = night_->regionStatus(i);
    // Region status 0 reads as too close, 1 to 4 as winning, any other code as too early.
    statusKind = code == 0 ? 2 : (code >= 1 && code <= 4 ? 3 : 1);
    const double p = night_->percentReported(i);
    // A negative share reports as 0%.
    PoliticalUnitStatusLabel->Caption = statusText(statusKind) + " - " + FloatToStr(std::max(0.0, p)) + "% REPORTING";
  }
}

std::string TelectionForm::statusText(int kind) const {
  // The nation is won by the night's winner, who need not lead the votes.
  const TLeader* leader =
      nationSelected() ? (night_->winner ? night_->winner->leader.get() : nullptr) : night_->regionLeader(selectedUnit);
  // The name is cut short so that the longest line, a name winning with its
  // share reported, ends inside the panel.
  TCanvas* line = PoliticalUnitStatusLabel->Canvas;
  // The room left for the name after the longest tail, " WINNING - 100% REPORTING", measured on
  // the label's canvas.
  const int room = kRegionPanelRight - PoliticalUnitStatusLabel->Left - line->TextWidth(" WINNING - 100% REPORTING");
  const std::string last = leader ? fitTextOnCanvas(line, UpperCase(leader->lastName), "..", room) : "";
  switch (kind) {
    case 0:
      return "POLLS STILL OPEN";
    case 1:
      return "TOO EARLY TO CALL";
    case 2:
      return "TOO CLOSE TO CALL";
    case 3:
      return last + " WINNING";
    case 4:
      return last + " WON";
    default:
      return "ERROR";
  }
}

void TelectionForm::fillCandidateTable(const TSeats& seats) {
  const TPercentages& tally = *seats.GetPercentages();
  for (int r = 0; r < 16; ++r) {
    // Rows past the tally's count are blanked; more than 16 candidates are not shown.
    if (r >= tally.GetCount(4)) {
      for (TLabel* l : {candidateNameTableLabel[r], VoteTableLabel[r], PercentTableLabel[r], EvTableLabel[r]})
        l->Caption = "";
      continue;
    }
    const TLeader* c = tally.GetCandidateAt(r, 4);
    candidateNameTableLabel[r]->Caption = c->lastName;
    VoteTableLabel[r]->Caption = thousandsText(shownVotes(tally, c));
    // The name ends before the votes, however many digits they run to.
    fitCaption(candidateNameTableLabel[r], VoteTableLabel[r]->Left - 4 - candidateNameTableLabel[r]->Left);
    // The sum of two tally percentages, rounded to one decimal by shortReal.
    PercentTableLabel[r]->Caption = shortReal(tally.GetPercentage(c, 4, 1) + tally.GetPercentage(c, 2, -1));
    EvTableLabel[r]->Caption = thousandsText(seats.GetSeats(c));
  }
}

void TelectionForm::loadUnitPicture() {
  const TPoliticalUnit* unit = nationSelected() ? game_->getNation() : night_->region(selectedUnit).region;
  const std::string logo = unit->description ? unit->description->logo : "";
  TBitmap* bitmap = PoliticalUnitPanelImage->Picture->Bitmap;
  try {
    // A name that would leave the scenario's folder is no picture of it
    // (the main screen has said so when the game started).
    if (logo.empty() || !IsSafeRelativePath(logo)) throw std::runtime_error("no picture");
    bitmap->LoadFromFile("scenarios/" + scenarioFolder_ + "/region_images/" + logo);
    // Scaled to the 38 by 28 panel frame.
    resizeBitmap(bitmap, 38, 28);
  } catch (const std::exception&) {
    // A missing picture leaves an empty frame.
    bitmap->SetSize(38, 28);
    bitmap->Canvas->Brush->Style = bsSolid;
    bitmap->Canvas->Brush->Color = kFormColour;
    bitmap->Canvas->FillRect(TRect{0, 0, 38, 28});
  }
}

void TelectionForm::showCandidatePanels() {
  const std::vector<TLeader*> ranking = night_->ranking();
  EVNeededLabel->Caption = std::to_string(night_->votesNeeded) +
                           " E.V. NEEDED : " + std::to_string(night_->votesUpInTheAir) + " UP IN THE AIR";
  // Recentred every refresh, because the width changes with the figures.
  EVNeededLabel->Left = ClientWidth / 2 - EVNeededLabel->Width / 2;
  for (int n = 0; n < 4; ++n) {
    TCandidatePanel& p = panels[n];
    const bool shown = n < static_cast<int>(ranking.size());
    for (TControl* c : std::initializer_list<TControl*>{
             p.frame, p.percentBar, p.voteBar, p.colourBox, p.portrait, p.name, p.party, p.electoralVotes,
             p.calledVotes, p.electoralVotesCaption, p.percent, p.votes, p.percentCaption, p.votesCaption})
      c->ShowHint = !shown;
    if (!shown) continue;
    const TLeader* c = ranking[static_cast<size_t>(n)];
    setPanelNames(p, c);
    setPanelFigures(p, c);
    layoutPanel(p);
    setPanelPicture(p, night_->playerOf(c));
  }
  CheckMarkLabel0->Caption = "\xC3\xBC";  // character 252 of the symbol font
  // The check mark shows once the election is called.
  CheckMarkLabel0->ShowHint = !night_->electionCalled;
}

void TelectionForm::setPanelNames(TCandidatePanel& p, const TLeader* c) {
  // Within the colour box too, which stands two pixels off the centring
  // area on some panels.
  constexpr int kRoom = kCentreWidth - 4;
  p.name->Caption = UpperCase(c->lastName);
  p.party->Caption = c->party ? c->party->name : "";
  for (TLabel* l : {p.name, p.party}) fitCaption(l, kRoom, "...");
}

void TelectionForm::setPanelFigures(TCandidatePanel& p, const TLeader* c) {
  const TPercentages& tally = *night_->getNationalSeats()->GetPercentages();
  // Before the count starts the projection shows 0.
  p.electoralVotes->Caption = night_->countStarted() ? std::to_string(night_->projectedFor(c)) : "0";
  p.calledVotes->Caption = " / " + std::to_string(night_->calledFor(c));
  p.percent->Caption = shortReal(tally.GetPercentage(c, 4, 1) + tally.GetPercentage(c, 2, -1)) + "%";
  p.votes->Caption = thousandsText(shownVotes(tally, c));
}

void TelectionForm::layoutPanel(TCandidatePanel& p) {
  const int h = kCentreWidth / 2;
  p.name->Left = p.centreLeft + h - p.name->Width / 2;
  p.party->Left = p.centreLeft + h - p.party->Width / 2;
  // The projected and called figures are centred as one pair. With centreLeft 101, widths 20 and
  // 30, they stand at 129 and 149.
  p.electoralVotes->Left = p.centreLeft + h - (p.electoralVotes->Width + p.calledVotes->Width) / 2;
  p.calledVotes->Left = p.electoralVotes->Left + p.electoralVotes->Width;
  // The percentage and the vote count sit 30 and 25 pixels right of the centre line.
  p.percent->Left = p.centreLeft + h - p.percent->Width / 2 + 30;
  p.votes->Left = p.centreLeft + h - p.votes->Width / 2 + 25;
}

void TelectionForm::setPanelPicture(TCandidatePanel& p, TPlayer* player) {
  TBitmap* portrait = p.portrait->Picture->Bitmap;
  portrait->SetSize(75, 87);
  if (player) game_->drawPlayerGraphicPlain(1, player->playerIndex, portrait, 0, 0, false);
  TBitmap* box = p.colourBox->Picture->Bitmap;
  box->SetSize(108, 87);
  box->Canvas->Brush->Style = bsSolid;
  // A 20-pixel band in the dark colour over the player's colour; grey throughout without a player.
  box->Canvas->Brush->Color = player ? player->GetDarkColour() : kGrey;
  box->Canvas->FillRect(TRect{0, 0, 108, 20});
  box->Canvas->Brush->Color = player ? player->GetColour() : kGrey;
  box->Canvas->FillRect(TRect{0, 20, 108, 87});
}

// --- the map ---

TColor TelectionForm::regionColour(int i) const {
  // Grey while polls are open or for an unknown status. Status 0 is white, 1 to 3 the leader's
  // player colour, and 4 that player's dark colour.
  TColor colour = kGrey;
  const TPlayer* player = night_->playerOf(night_->regionLeader(i));
  if (!night_->pollsOpen(i)) {
    const int status = night_->regionStatus(i);
    if (status == 0)
      colour = clWhite;
    else if (status >= 1 && status <= 3 && player)
      colour = player->GetColour();
    else if (status == 4 && player)
      colour = player->GetDarkColour();
  }
  // A fully reported white region takes its leader's colour instead.
  if (night_->fullyReported(i) && colour == clWhite && player) colour = player->GetColour();
  return colour;
}

void TelectionForm::refreshMap() {
  TBitmap work;
  work.Assign(mapCopy_.get());
  TCanvas* c = work.Canvas;
  // Regions first, then the selection disc, then the labels on top.
  for (int i = 0; i < night_->regionCount(); ++i) fillRegion(c, i);
  if (!nationSelected()) {
    if (const TPoliticalUnitDescription* d = night_->region(selectedUnit).region->description.get()) {
      const int x = d->abbreviation_position.x, y = d->abbreviation_position.y;
      c->Brush->Style = bsSolid;
      c->Brush->Color = RGB(51, 51, 255);
      c->Pen->Color = RGB(128, 255, 255);
      // A 30-pixel disc centred at (x + 6, y + 6) behind the selected region's abbreviation.
      c->Ellipse(x - 9, y - 9, x + 21, y + 21);
    }
  }
  drawRegionLabels(work);
  MapImage->Picture->Assign(&work);
}

void TelectionForm::fillRegion(TCanvas* c, int i) {
  const TPoliticalUnitDescription* d = night_->region(i).region->description.get();
  if (!d) return;
  c->Brush->Style = bsSolid;
  c->Brush->Color = regionColour(i);
  for (const TPoint& seed : d->fill_positions)
    if (seed.x != -1) c->FloodFill(seed.x, seed.y, clBlack, fsBorder);
}

void TelectionForm::drawRegionLabels(TBitmap& work) {
  TCanvas* c = work.Canvas;
  // The canvas font colour is put back after each name.
  const TColor fontColour = c->Font->Color;
  for (int i = 0; i < night_->regionCount(); ++i) {
    const TPoliticalUnitDescription* d = night_->region(i).region->description.get();
    if (!d) continue;
    const int x = d->abbreviation_position.x, y = d->abbreviation_position.y;
    // A tied region (status 0) reverses the colours: black text with a white outline.
    const bool tie = night_->regionStatus(i) == 0;
    main_map::drawOutlinedText(c, tie ? clBlack : clWhite, tie ? clWhite : clBlack, c->Font->Name, c->Font->Size, x, y,
                               d->abbreviation, false);
    c->Font->Color = fontColour;
    // The padlock stands one pixel after a called region's abbreviation, at the same top.
    if (night_->region(i).called && lock_) c->Draw(x + c->TextWidth(d->abbreviation) + 1, y, lock_.get());
  }
}

// --- compose ---

void TelectionForm::composeScreen() {
  TCanvas* canvas = backBuffer_->Canvas;
  // Nothing fuchsia bounds the fill on this face, so it covers the whole
  // buffer: a plain fill does the same at a fraction of the cost, which
  // counts at fifty composes a second.
  canvas->Brush->Style = bsSolid;
  // Any brush bitmap is cleared, since it would take the place of the plain colour.
  canvas->Brush->Bitmap = nullptr;
  canvas->Brush->Color = kFormColour;
  canvas->FillRect(TRect{0, 0, ClientWidth, ClientHeight});
  drawOctagonBorder(this, canvas);
  formKit.skin().paintFrame(canvas, true, false, this);
  drawScreenTitle(canvas, "", ClientWidth);
  // Later layers paint over earlier ones: panel shapes, colour boxes and side labels, then the
  // table, frames, portraits and panel labels, with the fixed images last.
  composeHotSpots(canvas, {.shapes = &panelShapes_, .images = &colourBoxes_, .labels = &sideLabels_});
  drawLabels(canvas, tableLabels_);
  for (TControl* f : frames_) drawShapeOnCanvas(canvas, static_cast<TShape*>(f));
  composeHotSpots(canvas, THotSpotFace{.images = &portraits_, .labels = &panelLabels_});
  composeHotSpots(canvas, THotSpotFace{.images = &fixedImages_});
}

// Paints only the labels of the list, honouring each one's hidden flag.
void TelectionForm::drawLabels(TCanvas* canvas, const THotSpotList& labels) {
  composeHotSpots(canvas, THotSpotFace{.labels = &labels});
}
