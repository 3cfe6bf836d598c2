/*
 * Tests for the electoral strategy form and its presenter. The Strategy fixture builds a
 * main-screen view, caches the current player and leader, takes a poll and gives every player a
 * copy of the newest one. Each test then adjusts targets, visits or contests. It builds a
 * TElectoralStrategyForm, or a bare TElectoralStrategyPresenter, and checks the upper list
 * (regions in the strategy) and the lower list (the rest). It also checks each line's
 * tab-separated text, the sort keys and the totals labels. Tests that show a form hide it before
 * returning, and the last test drives the opener through a scripted modal.
 */
#include "screens/campaign/electoral_strategy_form.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>

#include "box_recorder.h"
#include "click.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "fake_main_screen.h"
#include "info_screen_fixture.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"

namespace {

using Entries = std::vector<TElectoralStrategyPresenter::Entry>;

class Strategy : public InfoScreen {
 protected:
  // Must run before any form or presenter is built. It sets the view's poll mode, which is passed
  // on to the form, and caches player and leader from the current player.
  void Open(bool primaries, int pollMode) {
    view = BuildView(primaries);
    view.pollMode = pollMode;
    player = game->currentPlayer;
    leader = player->leader.get();
    // A poll everybody has seen, as after the first poll day.
    game->takePoll(nullptr);
    // The copy into each player's generalPoll gives every player the same poll data to compute
    // margins and standings from.
    for (int i = 0; i < game->getNumPlayers(); ++i) game->getPlayer(i)->generalPoll->CopyFrom(*game->pollHistory.back());
  }
  // Copies a list box's text lines in display order, so tests can compare or search them as plain
  // strings.
  std::vector<std::string> items(const TListBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->Items->Count(); ++i) out.push_back(box->Items->Get(i));
    return out;
  }
  // Reduces presenter entries to their region pointers, for comparing list membership without the
  // keys.
  std::vector<TPoliticalUnit*> regions(const Entries& list) {
    std::vector<TPoliticalUnit*> out;
    for (const auto& e : list) out.push_back(e.region);
    return out;
  }

  // Filled by Open and handed to each form's constructor.
  TMainScreenView view;
  TPlayer* player = nullptr;
  TLeader* leader = nullptr;
};

// Only region 1 is targeted and region 0 gets three leader visits, so region 0's lower-list line
// must read "P:3".
TEST_F(Strategy, GeneralLinesSortedByMarginWithEveryColumn) {
  Open(false, 0);
  ElectoralStrategy* s = player->generalStrategy.get();
  ASSERT_NE(s, nullptr);
  ASSERT_GE(game->getNumRegions(), 3);
  TPollData* poll = player->generalPoll.get();
  ASSERT_NE(poll, nullptr);
  s->ClearTargets();
  s->SetTargeted(game->getRegion(1), true);
  leader->AddRegionVisits(game->getRegion(0)->regionNumber, 3);

  TElectoralStrategyForm form(nullptr, view);
  form.Show();
  EXPECT_FALSE(form.TogglePrimariesOrGeneralImage->Visible);
  EXPECT_EQ(form.presenter->title(), "Electoral College Strategy");
  // The upper list holds exactly the one targeted region.
  EXPECT_EQ(regions(form.presenter->inList()), std::vector<TPoliticalUnit*>{game->getRegion(1)});
  // The lower list: every other region, the one he trails most in first.
  const Entries& out = form.presenter->outList();
  // Every untargeted region appears once, so the lower list has one fewer entry than there are
  // regions.
  ASSERT_EQ(out.size(), static_cast<size_t>(game->getNumRegions() - 1));
  for (size_t i = 0; i < out.size(); ++i) {
    // Each key is the leader's lead margin, and keys never decrease. A region where he trails by
    // 10 (key -10) comes before one he leads by 5.
    EXPECT_EQ(out[i].key, poll->GetLeadMargin(leader, out[i].region));
    if (i > 0) {
      EXPECT_LE(out[i - 1].key, out[i].key);
    }
  }

  TPoliticalUnit* r0 = game->getRegion(0);
  const TSeats* seats = GetRegionSeats(poll, r0);
  ASSERT_NE(seats, nullptr);
  // The VP column reads "VP:<visits>" followed by a tab when there is a running mate, or is a lone
  // tab when there is none.
  const std::string vp =
      player->viceLeader ? "VP:" + std::to_string(player->viceLeader->GetRegionVisits(r0->regionNumber)) + "\t" : "\t";
  // Line layout: seats, name, signed margin with "%", the "P:" visit count, the VP column, then
  // the standing text, with a tab after each field.
  const std::string expected = std::to_string(seats->totalSeats) + "\t" + r0->description->name + "\t" +
                               signedNumberText(poll->GetLeadMargin(leader, r0), false, "") + "%\tP:3\t" + vp +
                               poll->GetStandingText(r0) + "\t";
  EXPECT_EQ(form.presenter->line(r0), expected);
  const std::vector<std::string> lower = items(form.notElectoralStrategyRegionsListBox);
  EXPECT_NE(std::find(lower.begin(), lower.end(), expected), lower.end());
  EXPECT_EQ(items(form.electoralStrategyRegionsListBox), (std::vector<std::string>{form.presenter->line(game->getRegion(1))}));
  // "Completed" belongs to held primary contests, so no general-election line carries it.
  for (const std::string& line : lower) EXPECT_EQ(line.find("Completed"), std::string::npos);

  // The Needed label shows the majority of the seats that GetRegionSeats returns for a null
  // region.
  EXPECT_EQ(form.electVotesNeededLabel->Caption,
            "Needed: " + std::to_string(GetRegionSeats(poll, nullptr)->GetMajority()));
  EXPECT_EQ(form.totalInElectoralStrategyLabel->Caption,
            "Total In Strategy: " + FloatToStr(game->sumTargetedSeats(player->playerIndex, true)));
  EXPECT_EQ(form.totalVotesInLeadLabel->Caption,
            "Total In Lead: " + FloatToStr(game->sumTargetedSeatsWithSupport(player->playerIndex, true)));
  form.Hide();
}

// The running mate is removed, so the VP column must collapse to its bare tab.
TEST_F(Strategy, WithoutARunningMateTheVisitsColumnStaysEmpty) {
  Open(false, 0);
  player->viceLeader.reset();
  TElectoralStrategyPresenter p(game.get(), 0);
  const std::string line = p.line(game->getRegion(0));
  EXPECT_EQ(line.find("VP:"), std::string::npos);
  // seats, name, margin, P:, the empty column, then the standing.
  const size_t fifthTab = [&] {
    size_t at = 0;
    for (int k = 0; k < 5; ++k) at = line.find('\t', at) + 1;
    return at;
  }();
  // The character two before that position is the fourth tab. This means the fifth tab follows it
  // directly and the VP column between them is empty.
  EXPECT_EQ(line[fifthTab - 2], '\t');
  EXPECT_EQ(line.substr(fifthTab), player->generalPoll->GetStandingText(game->getRegion(0)) + "\t");
}

// Add and Remove each need a current line (ItemIndex) and move only the selected lines between the
// lists.
TEST_F(Strategy, AddAndRemoveMoveTheSelectedLines) {
  Open(false, 0);
  ElectoralStrategy* s = player->generalStrategy.get();
  s->ClearTargets();
  BoxRecorder boxes;
  TElectoralStrategyForm form(nullptr, view);
  form.Show();
  TListBox* lower = form.notElectoralStrategyRegionsListBox;
  TListBox* upper = form.electoralStrategyRegionsListBox;
  ASSERT_EQ(lower->Items->Count(), game->getNumRegions());

  // No current line: refused, nothing moves.
  lower->SetSelected(0, true);
  // Selection alone without a current line is refused with a message box. BoxRecorder captures its
  // text together with its button label.
  Click(form, form.addToStrategyImage);
  EXPECT_EQ(boxes.game, std::vector<std::string>{"Select a line first. [OK]"});
  EXPECT_EQ(s->GetTargetedCount(), 0);

  // A current line but nothing selected: the lists are rebuilt, no change.
  lower->ClearSelection();
  // A current line with nothing selected raises no box and targets nothing.
  lower->ItemIndex = 1;
  Click(form, form.addToStrategyImage);
  EXPECT_EQ(s->GetTargetedCount(), 0);

  // Two selected lines go together.
  const Entries before = form.presenter->outList();
  lower->ItemIndex = 0;
  lower->SetSelected(0, true);
  lower->SetSelected(2, true);
  Click(form, form.addToStrategyImage);
  EXPECT_TRUE(s->IsTargeted(before[0].region));
  EXPECT_TRUE(s->IsTargeted(before[2].region));
  EXPECT_FALSE(s->IsTargeted(before[1].region));
  EXPECT_EQ(upper->Items->Count(), 2);
  EXPECT_EQ(lower->Items->Count(), game->getNumRegions() - 2);
  // The rebuilt lower list keeps no selection.
  EXPECT_EQ(lower->SelCount, 0);
  EXPECT_EQ(form.totalInElectoralStrategyLabel->Caption,
            "Total In Strategy: " + FloatToStr(game->sumTargetedSeats(player->playerIndex, true)));

  // And one comes back.
  TPoliticalUnit* back = form.presenter->inList()[1].region;
  upper->ItemIndex = 1;
  upper->SetSelected(1, true);
  Click(form, form.removeFromStrategyImage);
  EXPECT_FALSE(s->IsTargeted(back));
  EXPECT_EQ(s->GetTargetedCount(), 1);
  EXPECT_EQ(boxes.game.size(), 1u);
  form.Hide();
}

// An Add (rows and button clicked by window events) shows its totals at
// once: the strategy total is the upper list's seat column summed, and the
// screen shows it without waiting for a repaint.
TEST_F(Strategy, TheTotalsOnTheScreenFollowAnAddAtOnce) {
  Open(false, 0);
  player->generalStrategy->ClearTargets();
  TElectoralStrategyForm form(nullptr, view);
  form.Show();
  // Lets the list lay out its rows before their on-screen rectangles are read.
  Application->ProcessMessages();
  // The first two rows of the lower list (the second with Ctrl), then Add,
  // clicked where they are drawn.
  TListBox* lower = form.notElectoralStrategyRegionsListBox;
  QListWidget* rows = lower->List();
  ASSERT_GE(rows->count(), 2);
  for (int row : {0, 1}) {
    // The row's centre in viewport coordinates; mapToGlobal supplies the matching global position
    // for the event.
    const QPointF at = rows->visualItemRect(rows->item(row)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The press carries the left button in its button state and the release carries none. The
      // Ctrl modifier on the second row extends the selection instead of replacing it.
      QMouseEvent event(type, at, rows->viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        row == 0 ? Qt::NoModifier : Qt::ControlModifier);
      QApplication::sendEvent(rows->viewport(), &event);
    }
  }
  ASSERT_EQ(lower->SelCount, 2);
  screen_test::clickByEvents(form, form.addToStrategyImage);
  Application->ProcessMessages();
  EXPECT_EQ(form.electoralStrategyRegionsListBox->Items->Count(), 2);
  int seats = 0;
  // The seat count is the text before each line's first tab.
  for (const std::string& line : items(form.electoralStrategyRegionsListBox))
    seats += std::stoi(line.substr(0, line.find('\t')));
  EXPECT_GT(seats, 0);
  EXPECT_EQ(form.totalInElectoralStrategyLabel->Caption, "Total In Strategy: " + std::to_string(seats));
  // The face is copied before forcing a repaint. Equality afterwards shows the new totals had
  // already been drawn when the Add returned.
  const QImage onScreen = form.Face().copy();
  form.Repaint();
  EXPECT_TRUE(onScreen == form.Face()) << "the screen still shows the totals from before the Add";
  form.Hide();
}

// Primary mode (poll mode 1) with region 0's party contest marked held.
TEST_F(Strategy, PrimariesSortHeldContestsLastAndShowDates) {
  Open(true, 1);
  TPoliticalUnit* held = game->getRegion(0);
  TElectionEvent* contest = held->GetElectionEventForParty(leader->party);
  ASSERT_NE(contest, nullptr);
  contest->held = true;
  ElectoralStrategy* s = player->primaryStrategy.get();
  ASSERT_NE(s, nullptr);
  s->ClearTargets();

  TElectoralStrategyForm form(nullptr, view);
  form.Show();
  EXPECT_TRUE(form.TogglePrimariesOrGeneralImage->Visible);
  EXPECT_EQ(form.presenter->title(), "Primaries Strategy");
  const Entries& out = form.presenter->outList();
  ASSERT_FALSE(out.empty());
  // A held contest sorts last and takes the sentinel kHeldKey instead of a date.
  EXPECT_EQ(out.back().region, held);
  EXPECT_EQ(out.back().key, TElectoralStrategyPresenter::kHeldKey);
  const std::string heldLine = form.presenter->line(held);
  EXPECT_TRUE(heldLine.ends_with("\tCompleted")) << heldLine;
  // No standing word once the contest is held.
  for (const char* word : {"Poor", "Fair", "Good", "Excellent"}) EXPECT_EQ(heldLine.find(word), std::string::npos);
  EXPECT_NE(form.presenter->line(out.front().region).find(player->primaryPoll->GetStandingText(out.front().region)),
            std::string::npos);
  // Every entry except the last is unheld. Its key is the contest's whole day, and its line ends
  // with the date, the days from today, and C or O depending on closed.
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    const TElectionEvent* e = out[i].region->GetElectionEventForParty(leader->party);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(out[i].key, WholeDay(e->date));
    const std::string tail = FormatDateTime("mm/dd/yyyy", e->date) + "\t" +
                             std::to_string(DaysBetween(game->today, e->date)) + "\t" + (e->closed ? "C" : "O");
    EXPECT_TRUE(form.presenter->line(out[i].region).ends_with(tail)) << form.presenter->line(out[i].region);
  }

  // To the general election and back: each mode its own strategy.
  Click(form, form.TogglePrimariesOrGeneralImage);
  EXPECT_EQ(form.presenter->mode(), 0);
  EXPECT_EQ(form.presenter->strategy(), player->generalStrategy.get());
  for (const std::string& line : items(form.notElectoralStrategyRegionsListBox))
    EXPECT_EQ(line.find("Completed"), std::string::npos);
  Click(form, form.TogglePrimariesOrGeneralImage);
  EXPECT_EQ(form.presenter->strategy(), s);
  form.Hide();
}

// Three regions outside the strategy with contest days d + 2, d + 2, d + 1
// (a, b, c). The number list's all-pairs exchange (entries i and j swap
// when i's key is below j's) moves c before a and leaves b between:
// c, b, a, where a stable sort would give c, a, b.
TEST_F(Strategy, EqualContestDaysFallAsTheNumberListSortsThem) {
  // Regions 3 and above are targeted, leaving exactly regions 0, 1 and 2 in the lower list.
  Open(true, 1);
  ASSERT_GE(game->getNumRegions(), 3);
  ElectoralStrategy* s = player->primaryStrategy.get();
  s->ClearTargets();
  for (int i = 3; i < game->getNumRegions(); ++i) s->SetTargeted(game->getRegion(i), true);
  // Puts all three contests 400 or more whole days after today, so they sort by day and none
  // counts as held.
  const double d = std::trunc(game->today) + 400;
  const double days[] = {d + 2, d + 2, d + 1};
  for (int i = 0; i < 3; ++i) {
    TElectionEvent* contest = game->getRegion(i)->GetElectionEventForParty(leader->party);
    ASSERT_NE(contest, nullptr);
    contest->held = false;
    contest->date = days[i];
  }
  TElectoralStrategyForm form(nullptr, view);
  form.Show();
  std::vector<std::string> names;
  for (const std::string& line : items(form.notElectoralStrategyRegionsListBox))
    names.push_back(line.substr(line.find('\t') + 1, line.find('\t', line.find('\t') + 1) - line.find('\t') - 1));
  const auto name = [&](int i) { return game->getRegion(i)->description->name; };
  EXPECT_EQ(names, (std::vector<std::string>{name(2), name(1), name(0)}));
  form.Hide();
}

// A region that has no contest for the leader's party takes the held key and reads "No contest"
// instead of a date.
TEST_F(Strategy, ARegionWithoutAPartyContestIsShownNotFollowed) {
  Open(true, 1);
  TPoliticalUnit* region = game->getRegion(1);
  // Its contests gone: the region still lists, with the held ones.
  auto& events = region->electionEvents;
  std::vector<std::unique_ptr<TElectionEvent>> kept;
  // Moving an event out of its unique_ptr leaves a null in place. The erase then drops those
  // nulls, and the loop at the end puts the events back into the shared game.
  for (auto& e : events)
    if (e->party == leader->party) kept.push_back(std::move(e));
  std::erase(events, nullptr);
  // A bare presenter in mode 1. Calling sort computes the keys without any form.
  TElectoralStrategyPresenter p(game.get(), 1);
  p.sort();
  EXPECT_EQ(p.key(region), TElectoralStrategyPresenter::kHeldKey);
  EXPECT_TRUE(p.line(region).ends_with("No contest"));
  for (auto& e : kept) events.push_back(std::move(e));
}

TEST_F(Strategy, OpenerStartsInThePollModeAndRedrawsTheMapAfter) {
  TGameXml& g = Build(true);
  g.currentPlayer = g.getPlayer(0);
  FakeMainScreen host;
  host.running = &g;
  host.state.pollMode = 1;
  // Selected region is set one past the last region index.
  host.state.selectedRegion = g.getNumRegions();
  int mode = -1;
  // Runs when the form is shown modally: it records the starting mode, then clicks Done to close
  // it.
  Application->ScriptModal([&](TForm& shown) {
    auto& form = dynamic_cast<TElectoralStrategyForm&>(shown);
    mode = form.presenter->mode();
    Click(form, form.doneImage);
  });
  // The passed view is default-constructed, so a mode of 1 shows the form took its mode from the
  // host's state.
  strategyButtonClick(host, TMainScreenView{});
  EXPECT_EQ(mode, 1);
  const std::vector<std::string> log = host.takeLog();
  ASSERT_FALSE(log.empty());
  // After the modal closes the host's first logged call is the HUD refresh.
  EXPECT_EQ(log.front(), "refreshHud");
}

}  // namespace
