// The election-night screen and the winner screen, headless: driven through
// their own handlers, checked by what they paint and change.
#include "screens/results/election_form.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>
#include <memory>
#include <string>
#include <vector>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "click.h"
#include "mini_game.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/message_form.h"
#include "screens/results/election_night_opener.h"
#include "screens/results/highscores_form.h"
#include "screens/kit/news_ticker.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/setup/start_flow.h"
#include "screens/setup/start_form.h"
#include "screens/results/winner_form.h"
#include "modal_steps.h"
#include "set_up_folder.h"
#include "shared/message_dialog.h"

namespace {

// Records every message and answers it.
class RecordingDialog : public TMessageDialog {
 public:
  RecordingDialog(std::vector<std::string>& log, int answer) : log_(log), answer_(answer) {}
  void setMessage(const std::string& text, bool okOnly) override { log_.push_back(text + (okOnly ? "" : " [Yes/No]")); }
  int ShowModal() override { return answer_; }

 private:
  std::vector<std::string>& log_;
  int answer_;
};

// Three provinces side by side, framed in black, seeds as the mini
// scenario places them.
void DrawMiniMap(TBitmap& map) {
  map.SetSize(501, 381);
  TCanvas* c = map.Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;
  c->FillRect(TRect{0, 0, 501, 381});
  c->Pen->Color = clBlack;
  c->Brush->Style = bsClear;
  c->Rectangle(0, 100, 376, 300);
  for (int x : {125, 250}) {
    c->MoveTo(x, 100);
    c->LineTo(x, 300);
  }
}

// Counts on without the screen redrawing on every fourth tick (the calls
// still run each time), then redraws once: a night of thousands of ticks
// would otherwise spend minutes painting under the sanitizers.
void CountOn(TelectionForm& form, int ticks) {
  TElectionNight& night = form.night();
  const auto redraw = night.refreshed;
  night.refreshed = nullptr;
  for (int t = 0; t < ticks && !night.finished; ++t) form.graphicalTimerTick(form.graphicalTimer);
  night.refreshed = redraw;
  redraw();
}

bool hasItem(const TBanner& banner, const std::string& prefix) {
  for (int i = 0; i < banner.itemCount(); ++i)
    if (banner.item(i).rfind(prefix, 0) == 0) return true;
  return false;
}

class ElectionScreen : public MiniGame {
 protected:
  void SetUp() override {
    previousDialog = SetMessageDialogMaker([this](TComponent*) -> std::unique_ptr<TMessageDialog> {
      return std::make_unique<RecordingDialog>(log, answer);
    });
    formKit.soundOn = false;
    Build(false);
    a = game->getParties()->GetParty(0)->GetLeader(0);
    b = game->getParties()->GetParty(1)->GetLeader(0);
    // North is a's, South too close to call until it is done, East b's,
    // whose polls close at 9 PM, two hours after the others'.
    const double votes[3][2] = {{650, 350}, {505, 495}, {300, 700}};
    const int seats[3] = {3, 5, 2}, times[3] = {1900, 1900, 2100};
    for (int i = 0; i < 3; ++i) {
      TPoliticalUnit* region = game->getNation()->GetChild(i);
      TSeats* s = region->GetElectionEventForParty(nullptr)->GetSeats();
      s->GetPercentages()->Clear();
      s->GetPercentages()->AddVotes(a, 0, votes[i][0]);
      s->GetPercentages()->AddVotes(b, 0, votes[i][1]);
      s->totalSeats = seats[i];
      region->description->poll_open_time = times[i];
    }
    game->getNation()->GetElectionEventForParty(nullptr)->GetSeats()->totalSeats = 10;
    DrawMiniMap(map);
  }
  void TearDown() override {
    SetMessageDialogMaker(previousDialog);
    formKit.soundOn = false;
  }

  std::unique_ptr<TelectionForm> Open() {
    auto form = std::make_unique<TelectionForm>(nullptr, game.get(), &map, "mini", staged.Folder() + "/", &random);
    form->soundOn = false;
    return form;
  }

  TColor MapPixel(const TelectionForm& form, int region) const {
    const TPoint seed = game->getNation()->GetChild(region)->description->GetFillPosition(0);
    return form.mapPicture()->Canvas->GetPixel(seed.x, seed.y);
  }
  TColor FacePixel(const TelectionForm& form, int x, int y) const { return form.backBuffer()->Canvas->GetPixel(x, y); }

  TMessageDialogMaker previousDialog;
  std::vector<std::string> log;
  int answer = 1;
  TLeader* a = nullptr;
  TLeader* b = nullptr;
  TBitmap map;
  TSeededRandom random{21};
};

TEST_F(ElectionScreen, TheNightFillsTheMapAndThePanelsAsItIsCounted) {
  auto form = Open();
  form->FormShow(form.get());
  EXPECT_TRUE(form->graphicalTimer->Enabled);
  EXPECT_TRUE(form->BannerTimer->Enabled);
  int year = 0, month = 0, day = 0;
  DecodeDate(game->today, year, month, day);
  EXPECT_EQ(form->ticker()->item(3), "WELCOME TO ELECTION NIGHT " + std::to_string(year) + " ... ");
  // Showing runs the first tick: 7200 s over 2499 ticks is 2 s a tick.
  EXPECT_EQ(form->CurrentTimeLabel->Caption, "Time: 7:00:02 PM");
  // Before the clock passes the first poll time the panels show 0.
  EXPECT_EQ(form->panels[0].electoralVotes->Caption, "0");
  EXPECT_FALSE(form->panels[0].name->ShowHint);
  EXPECT_TRUE(form->panels[2].name->ShowHint);  // two parties, two panels
  SavePicture(*form->backBuffer(), "election_night_start.png");

  TPlayer* pa = game->getPlayer(game->getPlayerNumber(a));
  TPlayer* pb = game->getPlayer(game->getPlayerNumber(b));
  // At 7:40 PM East's polls are open; North is a's, called early at status 4.
  CountOn(*form, 1200);
  EXPECT_EQ(MapPixel(*form, 0), pa->GetDarkColour());
  EXPECT_EQ(MapPixel(*form, 2), RGB(128, 128, 128));
  EXPECT_TRUE(form->night().region(0).called);
  EXPECT_FALSE(form->night().region(2).called);
  form->composeScreen();
  EXPECT_EQ(FacePixel(*form, 23 + 62, 40 + 182), pa->GetDarkColour());
  EXPECT_EQ(form->EVNeededLabel->Caption,
            "6 E.V. NEEDED : " + std::to_string(form->night().votesUpInTheAir) + " UP IN THE AIR");
  EXPECT_EQ(form->NumRacesAndEVLabel->Caption, "10 ELECTORAL VOTES");
  SavePicture(*form->backBuffer(), "election_night_halfway.png");

  // A click on East shows East's polls; a click outside every region the nation.
  form->MapImageMouseUp(312, 182);
  EXPECT_EQ(form->selectedUnit, 2);
  EXPECT_EQ(form->PoliticalUnitNameLabel->Caption, "East");
  EXPECT_EQ(form->statusKind, 0);
  EXPECT_EQ(form->PoliticalUnitStatusLabel->Caption, "POLLS STILL OPEN.  Polls Close @ 9:00 PM");
  EXPECT_EQ(form->NumRacesAndEVLabel->Caption, "2 ELECTORAL VOTES AT STAKE");
  // The selected region carries the marker, in the selection's brush.
  EXPECT_EQ(form->mapPicture()->Canvas->GetPixel(304 + 6, 198 - 7), RGB(51, 51, 255));
  form->MapImageMouseUp(450, 20);
  EXPECT_EQ(form->selectedUnit, 3);
  EXPECT_EQ(form->statusKind, 1);
  EXPECT_EQ(form->PoliticalUnitStatusLabel->Caption, "");

  CountOn(*form, 10000);
  ASSERT_TRUE(form->night().finished);
  EXPECT_FALSE(form->graphicalTimer->Enabled);  // the ticker keeps running
  EXPECT_TRUE(form->BannerTimer->Enabled);
  EXPECT_EQ(log.back(), "Election night is now over. Click the close button to quit.");
  EXPECT_EQ(form->night().winner, pa);
  // The nation's line names the winner, though b leads the popular vote.
  ASSERT_EQ(form->night().getNationalSeats()->GetPercentages()->GetRankedCandidate(1), b);
  EXPECT_EQ(form->PoliticalUnitStatusLabel->Caption, UpperCase(a->lastName) + " WON");
  EXPECT_FALSE(form->CheckMarkLabel0->ShowHint);
  EXPECT_EQ(form->panels[0].name->Caption, UpperCase(a->lastName));
  EXPECT_EQ(form->panels[0].electoralVotes->Caption, "8");
  EXPECT_EQ(form->panels[0].calledVotes->Caption, " / 8");
  EXPECT_EQ(form->panels[1].electoralVotes->Caption, "2");
  EXPECT_EQ(form->panels[0].percent->Caption, "48.5%");  // 1455 of 3000
  EXPECT_EQ(form->candidateNameTableLabel[0]->Caption, a->lastName);
  EXPECT_EQ(form->EvTableLabel[0]->Caption, "8");
  EXPECT_EQ(form->candidateNameTableLabel[2]->Caption, "");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(form->night().region(i).called);
  // South stays a tie to the end: once done, white takes its leader's colour.
  EXPECT_EQ(MapPixel(*form, 1), pa->GetColour());
  EXPECT_EQ(MapPixel(*form, 2), pb->GetDarkColour());
  EXPECT_TRUE(hasItem(*form->ticker(), UpperCase(a->lastName) + " WINNER IN SOUTH"));
  EXPECT_TRUE(hasItem(*form->ticker(), UpperCase(b->lastName) + " WINNER IN EAST"));
  form->BannerTimerTimer(form->BannerTimer);
  SavePicture(*form->backBuffer(), "election_night_end.png");
}

// The unit's total is its tally's grand total, truncated, not the sum of
// the rows. Worked by hand: 1,000.6 votes for a and 2,000.7 for b show as
// the rows 1,000 and 2,000 and the total trunc(3,001.3) = 3,001.
TEST_F(ElectionScreen, TheReportedTotalIsTheTruncatedGrandTotal) {
  auto form = Open();
  form->FormShow(form.get());
  form->selectedUnit = 1;
  TPercentages& tally = *form->night().region(1).reportedSeats->GetPercentages();
  tally.Clear();
  tally.AddVotes(a, 0, 1000.6);
  tally.AddVotes(b, 0, 2000.7);
  form->showUnitPanel();
  std::vector<std::string> rows;
  for (int r = 0; r < 16; ++r)
    if (!form->VoteTableLabel[r]->Caption.empty()) rows.push_back(form->VoteTableLabel[r]->Caption);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"1,000", "2,000"}));
  EXPECT_EQ(form->totalVotesForPoliticalUnitLabel->Caption, "3,001");
}

// Worked by hand: 10 votes, 6 needed. North (3) is a's and East (2) b's;
// South (5), 505 to 495, decides. Until South is called a holds at most 3
// called votes, so the election may be called only on the pass that calls
// South, for a, with 8; and the panels read so while the call is told.
TEST_F(ElectionScreen, TheElectionIsCalledOnlyOnceTheCalledVotesReachTheMajority) {
  auto form = Open();
  struct Seen {
    bool southCalled = false;
    std::string name, called, needed, clock;
  };
  std::vector<Seen> atCall;
  TMessageDialogMaker recording = SetMessageDialogMaker([&](TComponent*) -> std::unique_ptr<TMessageDialog> {
    struct Box : TMessageDialog {
      std::function<void(const std::string&)> seen;
      void setMessage(const std::string& text, bool) override { seen(text); }
      int ShowModal() override { return 1; }
    };
    auto box = std::make_unique<Box>();
    box->seen = [&](const std::string& text) {
      log.push_back(text);
      if (text != "We are going to call the election ...") return;
      const TelectionForm::TCandidatePanel& top = form->panels[0];
      atCall.push_back({form->night().region(1).called, top.name->Caption, top.calledVotes->Caption,
                        form->EVNeededLabel->Caption.substr(0, 15), form->CurrentTimeLabel->Caption});
    };
    return box;
  });
  form->FormShow(form.get());
  CountOn(*form, 10000);
  ASSERT_TRUE(form->night().finished);
  ASSERT_EQ(atCall.size(), 1u) << ::testing::PrintToString(log);
  EXPECT_TRUE(atCall[0].southCalled);
  EXPECT_EQ(atCall[0].name, UpperCase(a->lastName));
  EXPECT_EQ(atCall[0].called, " / 8");
  EXPECT_EQ(atCall[0].needed, "6 E.V. NEEDED :");
  EXPECT_NE(atCall[0].clock, "Time: 7:00:00 PM") << "the clock has run";
  // After the count: the winner with the votes of the regions he leads.
  EXPECT_EQ(form->night().winner, game->getPlayer(game->getPlayerNumber(a)));
  EXPECT_EQ(form->panels[0].name->Caption, UpperCase(a->lastName));
  EXPECT_EQ(form->panels[0].electoralVotes->Caption, "8");
  EXPECT_EQ(form->panels[1].electoralVotes->Caption, "2");
  SetMessageDialogMaker(recording);
}

// Worked by hand: North (3) and East (2) go to a, South (5) to b by far:
// 5 electoral votes each, 6 needed, so nobody is called, and b leads the
// popular vote 1,700 to 1,300. The chamber, held by a's party, elects a.
// Behind its boxes the nation's line names no one; once a is elected, him.
TEST_F(ElectionScreen, AfterTheChambersChoiceTheNationsLineNamesTheOneElected) {
  const double votes[3][2] = {{550, 450}, {100, 900}, {650, 350}};
  for (int i = 0; i < 3; ++i) {
    TPercentages& tally =
        *game->getNation()->GetChild(i)->GetElectionEventForParty(nullptr)->GetSeats()->GetPercentages();
    tally.Clear();
    tally.AddVotes(a, 0, votes[i][0]);
    tally.AddVotes(b, 0, votes[i][1]);
  }
  game->getNation()->description->party_with_existing_majority = a->party->id;
  auto form = Open();
  std::vector<std::string> lines;
  TMessageDialogMaker recording = SetMessageDialogMaker([&](TComponent*) -> std::unique_ptr<TMessageDialog> {
    struct Box : TMessageDialog {
      std::function<void()> seen;
      void setMessage(const std::string&, bool) override { seen(); }
      int ShowModal() override { return 1; }
    };
    auto box = std::make_unique<Box>();
    box->seen = [&] { lines.push_back(form->PoliticalUnitStatusLabel->Caption); };
    return box;
  });
  form->FormShow(form.get());
  // Counted without redraws up to the tick that ends the night.
  TElectionNight& night = form->night();
  const auto redraw = night.refreshed;
  night.refreshed = nullptr;
  while (night.region(night.latestRegion).stepsLeft > 1) form->graphicalTimerTick(form->graphicalTimer);
  night.refreshed = redraw;
  form->graphicalTimerTick(form->graphicalTimer);
  SetMessageDialogMaker(recording);
  ASSERT_TRUE(form->night().finished);
  ASSERT_FALSE(form->night().electionCalled);
  ASSERT_EQ(form->night().winner, game->getPlayer(game->getPlayerNumber(a)));
  ASSERT_EQ(form->night().getNationalSeats()->GetPercentages()->GetRankedCandidate(1), b);
  ASSERT_EQ(form->selectedUnit, 3);
  // The chamber's three boxes and the night's last one.
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "", "", UpperCase(a->lastName) + " WON"}));
  EXPECT_EQ(form->PoliticalUnitStatusLabel->Caption, UpperCase(a->lastName) + " WON");
}

TEST_F(ElectionScreen, PauseFastForwardAndCallMessagesKeepTheTimersStraight) {
  auto form = Open();
  form->FormShow(form.get());
  TTimer& vote = *form->graphicalTimer;
  TTimer& banner = *form->BannerTimer;
  form->FastForwardButtonClick(nullptr);
  EXPECT_EQ(vote.Interval, 15);
  form->FastForwardButtonClick(nullptr);
  EXPECT_EQ(vote.Interval, 200);
  form->PauseButtonClick(nullptr);
  EXPECT_EQ(vote.Interval, 0);
  EXPECT_EQ(banner.Interval, 0);
  // Fast forward out of a pause restarts both.
  form->FastForwardButtonClick(nullptr);
  EXPECT_EQ(vote.Interval, 15);
  EXPECT_EQ(banner.Interval, 20);
  form->PauseButtonClick(nullptr);
  form->PauseButtonClick(nullptr);
  EXPECT_EQ(vote.Interval, 200);
  EXPECT_EQ(banner.Interval, 20);
  // A mouse-up on the pause picture reaches it; one on the map picks East.
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 64 + 12, 10 + 12);
  EXPECT_EQ(vote.Interval, 0);
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 64 + 12, 10 + 12);
  EXPECT_EQ(vote.Interval, 200);
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 23 + 312, 40 + 182);
  EXPECT_EQ(form->selectedUnit, 2);

  // A message pauses both timers while it is open and restores them.
  std::vector<int> whileOpen;
  SetMessageDialogMaker([&](TComponent*) -> std::unique_ptr<TMessageDialog> {
    whileOpen.push_back(vote.Interval + banner.Interval);
    return std::make_unique<RecordingDialog>(log, 1);
  });
  log.clear();
  form->DisplayCallMessagesButtonClick(nullptr);
  EXPECT_TRUE(form->night().showCallMessages);
  EXPECT_EQ(log, std::vector<std::string>{"Messages will now be displayed when a region is called."});
  EXPECT_EQ(whileOpen, std::vector<int>{0});
  EXPECT_EQ(vote.Interval, 200);
  // With messages on, each call is announced.
  CountOn(*form, 400);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1].rfind("We are calling North for " + UpperCase(a->lastName) + "! (3 Electoral Votes)", 0), 0u)
      << log[1];
  form->DisplayCallMessagesButtonClick(nullptr);
  EXPECT_FALSE(form->night().showCallMessages);
  EXPECT_EQ(log.back(), "Messages will no longer be displayed when a region is called.");
}

// A press and release on a button of the top band is the button's click:
// no drag outline, the form stays where it is. A press on the band beside
// the buttons still drags.
TEST_F(ElectionScreen, APressOnATopBandButtonClicksItAndNeverDrags) {
  std::unique_ptr<TinvisibleBorderForm> outline;
  if (!invisibleBorderForm) outline = std::make_unique<TinvisibleBorderForm>(nullptr);
  auto form = Open();
  form->FormShow(form.get());
  form->SetBounds(40, 30, form->Width, form->Height);
  TTimer& vote = *form->graphicalTimer;
  using screen_test::mouseAt;
  for (const TImage* button : {form->FastForwardImage, form->FastForwardImage, form->PauseImage, form->PauseImage}) {
    const int x = button->Left + 12, y = button->Top + 12;
    const int before = vote.Interval;
    mouseAt(*form, QEvent::MouseButtonPress, x, y);
    EXPECT_FALSE(formKit.dragging);
    EXPECT_FALSE(invisibleBorderForm->Visible);
    mouseAt(*form, QEvent::MouseButtonRelease, x, y);
    EXPECT_NE(vote.Interval, before) << "the click reached the button at " << x << "," << y;
    EXPECT_EQ(form->Left, 40);
    EXPECT_EQ(form->Top, 30);
  }
  EXPECT_EQ(vote.Interval, 200);
  // The band between the pause picture and the ticker drags the screen.
  mouseAt(*form, QEvent::MouseButtonPress, 95, 36);
  EXPECT_TRUE(formKit.dragging);
  EXPECT_TRUE(invisibleBorderForm->Visible);
  mouseAt(*form, QEvent::MouseButtonRelease, 105, 40);
  EXPECT_FALSE(formKit.dragging);
  EXPECT_FALSE(invisibleBorderForm->Visible);
  EXPECT_EQ(form->Left, 50);
  EXPECT_EQ(form->Top, 34);
}

TEST_F(ElectionScreen, StatusLinesTableEdgesAndTheMapsEdgesAsLaidOut) {
  // South an exact tie; the map's left frame line rubbed out, so North
  // reaches the map's first column.
  TSeats* south = game->getNation()->GetChild(1)->GetElectionEventForParty(nullptr)->GetSeats();
  south->GetPercentages()->Clear();
  south->GetPercentages()->AddVotes(a, 0, 500);
  south->GetPercentages()->AddVotes(b, 0, 500);
  map.Canvas->Pen->Color = clWhite;
  map.Canvas->MoveTo(0, 101);
  map.Canvas->LineTo(0, 299);
  auto form = Open();
  form->FormShow(form.get());
  CountOn(*form, 1200);  // 7:40 PM: North and South counting, East's polls open
  ASSERT_FALSE(form->night().fullyReported(1));
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 23 + 190, 40 + 182);
  ASSERT_EQ(form->selectedUnit, 1);
  const TPercentages& reported = *form->night().region(1).reportedSeats->GetPercentages();
  // Counted at random, the two stay within the four points of a tie.
  ASSERT_LT(std::abs(reported.GetVotes(a, 0) - reported.GetVotes(b, 0)), 0.04 * reported.grandTotal);
  // Reported share as a whole percentage of South's 1000 votes.
  const int percent = static_cast<int>(std::lround(std::trunc(reported.grandTotal) / 1000 * 100));
  ASSERT_GT(percent, 0);
  EXPECT_EQ(form->statusKind, 2);
  EXPECT_EQ(form->PoliticalUnitStatusLabel->Caption, "TOO CLOSE TO CALL - " + std::to_string(percent) + "% REPORTING");
  // The map answers from its first column and first row on.
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 23, 40 + 182);
  EXPECT_EQ(form->selectedUnit, 0);
  EXPECT_EQ(form->statusKind, 3);
  EXPECT_EQ(form->PoliticalUnitStatusLabel->Caption.rfind(UpperCase(a->lastName) + " WINNING - ", 0), 0u)
      << form->PoliticalUnitStatusLabel->Caption;
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 23 + 190, 40);
  EXPECT_EQ(form->selectedUnit, 3);  // the sea: the nation
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 23 + 190, 40 + 182);
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 22, 40 + 182);  // the frame: no click on the map
  EXPECT_EQ(form->selectedUnit, 1);

  // The table's right-justified columns end at 697, 732 and 768.
  form->MapImageMouseUp(450, 20);
  ASSERT_FALSE(form->VoteTableLabel[0]->Caption.empty());
  for (int r : {0, 1}) {
    EXPECT_EQ(form->VoteTableLabel[r]->Left + form->VoteTableLabel[r]->Width, 697) << r;
    EXPECT_EQ(form->PercentTableLabel[r]->Left + form->PercentTableLabel[r]->Width, 732) << r;
    EXPECT_EQ(form->EvTableLabel[r]->Left + form->EvTableLabel[r]->Width, 768) << r;
  }
  // The total votes figure stands at 644 however wide its caption draws.
  form->totalVotesStaticLabel->Caption = "Total Votes Counted So Far: ";
  form->showUnitPanel();
  EXPECT_EQ(form->totalVotesForPoliticalUnitLabel->Left, 644);
  EXPECT_EQ(form->totalVotesForPoliticalUnitLabel->Top, 89);
  form->totalVotesStaticLabel->Caption = "Total Votes: ";
  // The call box: 8 below the map, centred on the room right of the second
  // panel (215 + 182 and half of 800 - 397 - 20).
  const TPoint place = form->regionCallBoxPlace(200);
  EXPECT_EQ(place.x, form->Left + 215 + 182 + 191 - 100);
  EXPECT_EQ(place.y, form->Top + (form->Height - form->ClientHeight) + 40 + 381 + 8);
}

TEST_F(ElectionScreen, AMapClickMakesTheDecidingCallAtOnce) {
  auto form = Open();
  form->FormShow(form.get());
  CountOn(*form, 10000);
  ASSERT_TRUE(form->night().finished);
  TPlayer* pa = game->getPlayer(game->getPlayerNumber(a));
  ASSERT_EQ(form->night().winner, pa);
  // As if the count had just called a's regions: no call stands yet.
  form->night().winner = nullptr;
  form->night().electionCalled = false;
  log.clear();
  form->FormMouseUp(form.get(), mbLeft, TShiftState(), 23 + 62, 40 + 182);
  EXPECT_EQ(form->night().winner, pa);
  EXPECT_TRUE(form->night().electionCalled);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "We are going to call the election ...");
  EXPECT_FALSE(form->CheckMarkLabel0->ShowHint);
}

TEST_F(ElectionScreen, TheTableListsSixteenCandidatesAtMost) {
  auto form = Open();
  form->FormShow(form.get());
  std::vector<std::unique_ptr<TLeader>> many;
  TPercentages& tally = *form->night().getNationalSeats()->GetPercentages();
  tally.Clear();
  for (int i = 0; i < 18; ++i) {
    many.push_back(std::make_unique<TLeader>(game->getNumRegions(), -1));
    many.back()->lastName = "C" + std::to_string(i);
    tally.AddVotes(many.back().get(), 0, 1000 - i);
  }
  ASSERT_EQ(tally.GetCount(4), 18);
  form->showUnitPanel();
  for (int r = 0; r < 16; ++r)
    EXPECT_EQ(form->candidateNameTableLabel[r]->Caption, tally.GetCandidateAt(r, 4)->lastName) << r;
  EXPECT_EQ(tally.GetCandidateAt(15, 4)->lastName, "C15");
  tally.Clear();
}

TEST_F(ElectionScreen, ClosingEarlyAsksAndClosingAfterHandsOverTheWinners) {
  auto form = Open();
  form->FormShow(form.get());
  answer = 7;
  form->continueImageClick(nullptr);
  EXPECT_EQ(log.back(),
            "Are you sure that you wish to exit election night before finishing (results will be discarded)? [Yes/No]");
  EXPECT_EQ(form->ModalResult, 0);
  EXPECT_EQ(form->graphicalTimer->Interval, 200);
  answer = 6;
  std::vector<TGameEndScore> scores;
  form->onGameEnded = [&](const TGameEndScore& s) { scores.push_back(s); };
  form->continueImageClick(nullptr);
  EXPECT_EQ(form->ModalResult, 1);
  EXPECT_TRUE(scores.empty());

  // After the count: the human winner sees his screen, then the table gets
  // his score; a computer candidate gets neither.
  form = Open();
  form->onGameEnded = [&](const TGameEndScore& s) { scores.push_back(s); };
  form->FormShow(form.get());
  answer = 1;
  CountOn(*form, 10000);
  TPlayer* human = game->getPlayer(game->getPlayerNumber(a));
  for (int i = 0; i < game->getNumPlayers(); ++i) game->getPlayer(i)->control = game->getPlayer(i) == human ? 0 : 1;
  a->sex = 1;
  std::string title, firstLine;
  Application->ScriptModal([&](TForm& shown) {
    auto* winner = dynamic_cast<TwinnerForm*>(&shown);
    ASSERT_NE(winner, nullptr);
    title = winner->title;
    firstLine = winner->firstLineLabel->Caption;
    shown.ModalResult = 1;
  });
  form->continueImageClick(nullptr);
  EXPECT_EQ(form->ModalResult, 1);
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  EXPECT_EQ(title, "Victory!");
  EXPECT_EQ(firstLine, a->firstName + " " + a->lastName + ", you are the next President of Mini Republic.");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].player, human);
  EXPECT_EQ(scores[0].score, std::max(0, game->getCampaignScore(human, false)));
  EXPECT_TRUE(scores[0].female);
  EXPECT_EQ(scores[0].electoralVotesWon, 8);
  EXPECT_EQ(scores[0].totalElectoralVotes, 10);
  EXPECT_EQ(scores[0].popularPercent, 49);
  EXPECT_EQ(scores[0].portraitPath, game->scenariopath + "//party_images//candidates//" + a->smallImage);
}

TEST_F(ElectionScreen, AHumanLoserSeesHisScreenOnlyWhenHeMetHisGoals) {
  // b loses; the game's own result (which the night does not write) gives
  // him no seats: a goal of 1 seat is missed, one of 0 met.
  for (const char* goal : {"1", "0"}) {
    auto form = Open();
    form->FormShow(form.get());
    CountOn(*form, 10000);
    ASSERT_TRUE(form->night().finished);
    TPlayer* human = game->getPlayer(game->getPlayerNumber(b));
    ASSERT_NE(form->night().winner, human);
    for (int i = 0; i < game->getNumPlayers(); ++i) game->getPlayer(i)->control = game->getPlayer(i) == human ? 0 : 1;
    human->goals = {{"seats", goal}};
    std::vector<TGameEndScore> scores;
    form->onGameEnded = [&](const TGameEndScore& s) { scores.push_back(s); };
    int shown = 0;
    const bool met = std::string(goal) == "0";
    if (met)
      Application->ScriptModal([&](TForm& f) {
        shown += dynamic_cast<TwinnerForm*>(&f) != nullptr;
        f.ModalResult = 1;
      });
    const TControl* close = form->continueImage;
    const int x = close->Left + close->Width / 2, y = close->Top + close->Height / 2;
    screen_test::mouseAt(*form, QEvent::MouseButtonPress, x, y);
    screen_test::mouseAt(*form, QEvent::MouseButtonRelease, x, y);
    EXPECT_EQ(form->ModalResult, 1) << goal;
    EXPECT_EQ(Application->PendingModalSteps(), 0) << goal;
    EXPECT_EQ(shown, met ? 1 : 0) << goal;
    ASSERT_EQ(scores.size(), met ? 1u : 0u) << goal;
    if (met) {
      EXPECT_EQ(scores[0].player, human);
    }
  }
}

// Under a window manager election night is kept above every window; a box
// or screen it opens must name it as the window it stands over, and stay
// on top with it, or it opens hidden behind the night.
TEST_F(ElectionScreen, EveryWindowOpenedFromTheNightStandsOverIt) {
  const TMessageDialogMaker fixtureBoxes = SetMessageDialogMaker(nullptr);
  registerMessageForm();
  TPlayer* human = game->getPlayer(game->getPlayerNumber(a));
  for (int i = 0; i < game->getNumPlayers(); ++i) game->getPlayer(i)->control = game->getPlayer(i) == human ? 0 : 1;
  auto form = Open();
  form->onGameEnded = [&](const TGameEndScore& s) {
    enterHighScore(form.get(), s, staged.Folder() + "/scores.dat");
  };
  struct Opened {
    std::string kind;
    const TForm* opener;
    const QWindow* transientParent;
    bool onTop;
  };
  std::vector<Opened> opened;
  bool night = true;
  std::function<void(TForm&)> answer = [&](TForm& f) {
    const QWindow* w = f.Handle()->windowHandle();
    auto* box = dynamic_cast<TmessageForm*>(&f);
    if (night)
      opened.push_back({box ? box->messageLabel->Caption : std::string(typeid(f).name()), f.OpenedFrom(),
                        w ? w->transientParent() : nullptr,
                        (f.Handle()->windowFlags() & Qt::WindowStaysOnTopHint) != 0});
    if (night) Application->ScriptModal(answer);
    f.ModalResult = 1;
  };
  Application->ScriptModal([&](TForm& night) {
    Application->ScriptModal(answer);
    screen_test::clickByEvents(night, form->DisplayCallMessagesImage);
    CountOn(*form, 10000);
    screen_test::clickByEvents(night, form->continueImage);
  });
  form->ShowModal();
  night = false;
  DropQueuedModalSteps();
  SetMessageDialogMaker(fixtureBoxes);

  const QWindow* nightWindow = form->Handle()->windowHandle();
  ASSERT_NE(nightWindow, nullptr);
  std::vector<std::string> kinds;
  for (const Opened& o : opened) {
    kinds.push_back(o.kind);
    EXPECT_EQ(o.opener, form.get()) << o.kind;
    EXPECT_EQ(o.transientParent, nightWindow) << o.kind;
    EXPECT_TRUE(o.onTop) << o.kind;
  }
  // The toggle, the region calls, the national call and its announcement,
  // the end of the night, then the winner screen and the high scores.
  ASSERT_GE(opened.size(), 7u);
  EXPECT_EQ(kinds.front(), "Messages will now be displayed when a region is called.");
  auto has = [&](const std::string& prefix) {
    return std::any_of(kinds.begin(), kinds.end(), [&](const std::string& k) { return k.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("We are calling "));
  EXPECT_TRUE(has("We are going to call the election ..."));
  EXPECT_TRUE(has("Election night is now over."));
  EXPECT_EQ(kinds[kinds.size() - 2], typeid(TwinnerForm).name());
  EXPECT_EQ(kinds.back(), typeid(ThighscoresForm).name());
}

// --- the winner screen ---

TEST_F(ElectionScreen, TheWinnerScreenGradesTheScoreAndTellsTheOutcome) {
  struct Grade {
    int score;
    int index;
  };
  for (const Grade& g : {Grade{14, 11}, Grade{89, 3}, Grade{110, 0}}) {
    TwinnerForm form(nullptr, game.get(), staged.Folder() + "/");
    form.soundOn = false;
    form.setup(g.score, false, "Ann Lee", true, false, false);
    form.FormShow(&form);
    EXPECT_EQ(form.gradeIndex, g.index);
    for (int i = 0; i < TwinnerForm::kGrades; ++i) {
      EXPECT_EQ(form.gradeLabels[i]->ShowHint, i < g.index) << g.score << " " << i;
      if (i >= g.index) {
        EXPECT_EQ(form.gradeLabels[i]->Font->Color, i == g.index ? clAqua : clNavy);
      }
    }
    // The ring behind the achieved grade.
    const TLabel* achieved = form.gradeLabels[g.index];
    EXPECT_EQ(form.backBuffer()->Canvas->GetPixel(achieved->Left - 30, achieved->Top + achieved->Height / 2), clNavy);
    if (g.score == 89) SavePicture(*form.backBuffer(), "winner_screen.png");
  }

  struct Outcome {
    bool won, female, coalition, opposition;
    std::string title, first, second;
  };
  const std::string office = game->position;
  const Outcome outcomes[] = {
      {true, true, false, false, "Victory!", "Ann Lee, you are the next " + office + " of Mini Republic.",
       "Rule well, Ms. " + office + "."},
      {true, false, false, false, "Victory!", "Ann Lee, you are the next " + office + " of Mini Republic.",
       "Rule well, Mr. " + office + "."},
      {false, false, true, false, "", "Ann Lee, we have formed part of the next government.", ""},
      {false, false, false, true, "", "Ann Lee, you are the next leader of the Official Opposition.", ""},
      {false, false, false, false, "", "Ann Lee, your party will not be a part of the next government.", ""},
  };
  for (const Outcome& o : outcomes) {
    TwinnerForm form(nullptr, game.get(), staged.Folder() + "/");
    form.soundOn = false;
    form.setup(50, o.female, "Ann Lee", o.won, o.coalition, o.opposition);
    EXPECT_EQ(form.title, o.title);
    EXPECT_EQ(form.firstLineLabel->Caption, o.first);
    EXPECT_EQ(form.secondLineLabel->Caption, o.second);
    // The title is the title band's text (light cyan on the band's middle),
    // and no title of our own is drawn above the outcome's lines.
    form.FormShow(&form);
    const TBitmap* face = form.backBuffer();
    int inBand = 0, yellow = 0;
    for (int y = 0; y < form.firstLineLabel->Top; ++y)
      for (int x = 0; x < face->Width; ++x) {
        const TColor p = face->Canvas->GetPixel(x, y);
        inBand += y < 30 && x > form.ClientWidth / 2 - 110 && x < form.ClientWidth / 2 + 110 && p == RGB(128, 255, 255);
        yellow += p == clYellow;
      }
    EXPECT_EQ(inBand > 0, o.won) << o.first;
    EXPECT_EQ(yellow, 0);
  }
}

TEST_F(ElectionScreen, TheWinnerPictureIsCentredBelowTheHistoriansLine) {
  for (const int width : {80, 300}) {
    TBitmap picture(width, 120);
    kzt_test::TempDir folder;
    picture.SaveToFile(folder.Path() + "/winner.bmp");
    TwinnerForm form(nullptr, game.get(), folder.Path() + "/");
    form.soundOn = false;
    form.setup(50, false, "Ann Lee", false, false, false);
    const int left = form.winnerImage->Left;
    form.FormShow(&form);
    EXPECT_EQ(form.winnerImage->Width, width);
    EXPECT_EQ(form.winnerImage->Left, width > 100 ? left - (width - 100) / 2 : left);
    const int a = form.historiansLabel->Top + form.historiansLabel->Height;
    EXPECT_EQ(form.winnerImage->Top, a + (form.Height - a - 30) / 2 - 60);
  }
}

}  // namespace

namespace {

// The main screen as the start flow needs it here: it keeps the game.
struct GameHost : TStartFlowHost {
  std::unique_ptr<TGameXml> game;
  std::unique_ptr<TScenarioData> data;
  std::string folder, graphics;
  int region = -1;
  TComponent* startFormsOwner() override { return nullptr; }
  void showIntro(const std::function<void()>&) override {}
  void resetForStartFlow() override {}
  bool loadGame() override { return false; }
  void showStatusBox(const std::string&) override {}
  void closeStatusBox() override {}
  void setTimedGame(int) override {}
  void freeGame() override { game.reset(); }
  void adoptGame(std::unique_ptr<TGameXml> g, std::unique_ptr<TScenarioData> d, const std::string& f,
                 const std::string& gf) override {
    game = std::move(g);
    data = std::move(d);
    folder = f;
    graphics = gf;
  }
  int* selectedRegionSlot() override { return &region; }
  void beginFirstTurn() override {}
  void showLoadedGame() override {}
  bool startNetworkFlow() override { return false; }
  void exitFromStartScreen() override {}
};

void clickOn(TForm& form, const TControl* c) {
  form.MouseDown(mbLeft, 0, c->Left + 5, c->Top + 5);
  form.MouseUp(mbLeft, 0, c->Left + 5, c->Top + 5);
}

// A whole game of the small bundled scenario from the start screen: New
// Game, the scenario's default set-up (one human, every other candidate on
// the computer), the human always ending his turn at once, then election
// night and the winner screen.
TEST(WholeGame, TheSmallScenarioPlaysFromTheStartScreenThroughElectionNight) {
  formKit.soundOn = false;
  TSetUpFolder folder({"vantmark"});
  Application->ScriptModal([](TForm& f) { clickOn(f, dynamic_cast<TstartForm&>(f).newGameButton); });
  Application->ScriptModal([](TForm& f) { clickOn(f, dynamic_cast<TselectScenarioForm&>(f).okButton); });
  GameHost host;
  TScopedRandom seeded(std::make_unique<TSeededRandom>(2031));
  TStartFlow flow(host);
  ASSERT_EQ(flow.run(), TStartFlow::TOutcome::newGame);
  ASSERT_NE(host.game, nullptr);
  TGameXml& game = *host.game;
  int humans = 0;
  for (const auto& player : game.players) humans += player->control == 0;
  EXPECT_EQ(humans, 1);
  int turns = 0;
  while (!game.isGameOver() && game.endPlayerTurn(&host.region) && turns < 1000) ++turns;
  // A human who lost his party's nomination watches the rest.
  while (!game.isGameOver() && turns < 1000) {
    game.processTurn();
    ++turns;
  }
  ASSERT_TRUE(game.isGameOver()) << "after " << turns << " turns";
  ASSERT_TRUE(game.getNation()->GetChild(0)->GetElectionEventForParty(nullptr)->held);

  std::vector<std::string> log;
  auto previous = SetMessageDialogMaker(
      [&](TComponent*) -> std::unique_ptr<TMessageDialog> { return std::make_unique<RecordingDialog>(log, 1); });
  TBitmap map;
  map.LoadFromFile(std::string(KZT_GAME_DIR) + "/scenarios/vantmark/map.bmp");
  TSeededRandom random(7);
  TelectionForm form(nullptr, &game, &map, host.folder, host.graphics, &random);
  form.soundOn = false;
  std::vector<TGameEndScore> scores;
  form.onGameEnded = [&](const TGameEndScore& s) { scores.push_back(s); };
  form.FormShow(&form);
  CountOn(form, 1299);
  form.BannerTimerTimer(form.BannerTimer);
  SavePicture(*form.backBuffer(), "election_night_vantmark_halfway.png");
  CountOn(form, 10000);
  // A click on the map after the end refreshes the calls once more.
  const TPoint seed = game.getNation()->GetChild(0)->description->GetFillPosition(0);
  form.MapImageMouseUp(seed.x, seed.y);
  EXPECT_EQ(form.selectedUnit, 0);
  form.BannerTimerTimer(form.BannerTimer);
  SavePicture(*form.backBuffer(), "election_night_vantmark_end.png");

  const TElectionNight& night = form.night();
  // The east closes at 6 PM, Alderby (region 0) last at 8:30 PM: 9000 s
  // over 2499 ticks is 3 s a tick, so Alderby opens on tick 3000 and is
  // fully reported 2599 ticks later, at 6 PM + 5599 x 3 s.
  EXPECT_EQ(night.clockStep, 3);
  EXPECT_EQ(night.latestRegion, 0);
  EXPECT_EQ(night.tickCount, 3000 + 2599);
  EXPECT_EQ(form.CurrentTimeLabel->Caption, "Time: 10:39:57 PM");
  const TLeader* top = night.ranking().front();
  EXPECT_EQ(form.panels[0].electoralVotes->Caption, std::to_string(night.projectedFor(top)));
  EXPECT_GT(night.projectedFor(top), 0);
  ASSERT_NE(night.winner, nullptr);
  EXPECT_EQ(night.getNationalSeats()->totalSeats, 0);
  for (int i = 0; i < night.regionCount(); ++i) EXPECT_TRUE(night.region(i).called) << i;
  // The night replays the game's own result: each region's leader is the
  // one the election chose.
  for (int i = 0; i < night.regionCount(); ++i) {
    TSeats* final = game.getNation()->GetChild(i)->GetElectionEventForParty(nullptr)->GetSeats();
    EXPECT_EQ(night.regionLeader(i), final->GetPercentages()->GetRankedCandidate(1)) << i;
  }
  EXPECT_EQ(log.back(), "Election night is now over. Click the close button to quit.") << "said after the end";
  // Parliamentary: the chamber's choice names the scenario's office (the
  // call names the presidency whatever the office).
  for (const std::string& text : log) {
    if (text.find(" as the next ") != std::string::npos) {
      EXPECT_EQ(text.find("PRESIDENT"), std::string::npos) << text;
    }
  }

  // The human is still in the game unless he lost his party's nomination.
  TPlayer* human = nullptr;
  for (const auto& player : game.players)
    if (player->control == 0) human = player.get();
  const bool handedOver = human && (human == night.winner || game.hasMetGoals(human, false, false));
  Application->ScriptModal([&](TForm& shown) {
    if (auto* winner = dynamic_cast<TwinnerForm*>(&shown))
      SavePicture(*winner->backBuffer(), "winner_screen_vantmark.png");
    shown.ModalResult = 1;
  });
  form.continueImageClick(nullptr);
  EXPECT_EQ(form.ModalResult, 1);
  EXPECT_EQ(scores.size(), handedOver ? 1u : 0u);
  EXPECT_EQ(Application->PendingModalSteps(), handedOver ? 0 : 1);
  if (Application->PendingModalSteps() > 0) {
    TForm spare(nullptr);
    Application->RunModalStep(spare);
  }
  SetMessageDialogMaker(previous);
  kzt_test::TakeReports();
}

}  // namespace
