#include "screens/main/activity_panel.h"

#include <gtest/gtest.h>

#include "box_recorder.h"
#include "data/activities/activity.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "data/world/issue.h"
#include "fake_main_screen.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/datetime.h"
#include "screens/kit/image_button.h"

namespace {

class ActivityPanel : public InfoScreen {
 protected:
  void SetUp() override {
    InfoScreen::SetUp();
    view = BuildView();
    player = game->currentPlayer;
    leader = player->leader.get();
    hq = player->hq.get();
    hq->cpTotal = 30;
    hq->cpSpent = 0;
    game->daysPerTurn = 7;
    today = WholeDay(game->today);
  }
  TActivitySchedule schedule(bool runningMate = false) {
    TActivitySchedule s(game.get(), player, runningMate, nullptr);
    s.selectedRegion = 0;
    s.chooseFocus = [this](const TFocusRequest& request) {
      asked.push_back(request);
      if (onChoose) onChoose();
      return answer;
    };
    return s;
  }
  const TActivity& tmpl(const char* name) { return *game->findLeaderActivity(name); }
  void addConvention(int day) {
    auto convention = std::make_unique<TActivity>();
    convention->name = "Convention";
    convention->SetKind(akConvention);
    convention->date = today + day;
    leader->AddActivity(std::move(convention));
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < leader->GetActivityCount(); ++i) out.push_back(leader->GetActivity(i)->name);
    return out;
  }
  void insightOn(int slot) {
    player->research->StartResearch(slot, -1);
    player->research->breakthroughs.back()->beingResearched = 0;
  }
  // What the chooser does when the player lights the bulb of a row.
  void lightBulb(int row) {
    player->policySpeeches->SetInsightInUse(true);
    player->research->MarkInsightInUse(row);
  }
  // The headquarters' own recount agrees with what the panel spent.
  void expectLedger() {
    const int spent = hq->cpSpent;
    game->countHqUsage();
    EXPECT_EQ(hq->cpSpent, spent);
  }

  TMainScreenView view;
  TPlayer* player = nullptr;
  TLeader* leader = nullptr;
  HQ* hq = nullptr;
  int today = 0;
  TFocusChoice answer{1, 8, 0, false};
  std::function<void()> onChoose;
  std::vector<TFocusRequest> asked;
};

// A convention keeps its date; activities added before it fill the days
// before it, later ones follow it.
TEST_F(ActivityPanel, NewActivitiesFillTheDaysAroundAFixedDate) {
  addConvention(3);
  TActivitySchedule s = schedule();
  for (const char* name : {"Debate Prep", "Develop Campaign", "Rest", "Practise Issue Knowledge"})
    ASSERT_TRUE(s.add(tmpl(name))) << name;
  EXPECT_EQ(names(), (std::vector<std::string>{"Debate Prep", "Develop Campaign", "Rest", "Convention",
                                               "Practise Issue Knowledge"}));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(WholeDay(leader->GetActivity(i)->date), today + i);
    EXPECT_EQ(s.buttonText(i), "   " + FormatDateTime("ddd", today + i) + ":   " + leader->GetActivity(i)->name);
  }
  // The convention can be neither swapped nor deleted, nor edited.
  EXPECT_FALSE(s.exchange(3, 4));
  s.selected = 3;
  EXPECT_FALSE(s.deleteShown());
  EXPECT_FALSE(s.editShown());
  EXPECT_FALSE(s.remove());
  EXPECT_EQ(leader->GetActivityCount(), 5);
  // Movable ones swap and take each other's days.
  EXPECT_TRUE(s.exchange(0, 4));
  EXPECT_EQ(s.selected, 4);
  EXPECT_EQ(leader->GetActivity(0)->name, "Practise Issue Knowledge");
  EXPECT_EQ(WholeDay(leader->GetActivity(0)->date), today);
  EXPECT_EQ(WholeDay(leader->GetActivity(4)->date), today + 4);
}

TEST_F(ActivityPanel, TheTurnsDaysBoundTheScheduleAndCommandPointsAreChecked) {
  BoxRecorder boxes;
  TActivitySchedule s = schedule();
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(s.add(tmpl("Debate Prep")));
  EXPECT_EQ(hq->cpSpent, 7);
  expectLedger();
  EXPECT_FALSE(s.add(tmpl("Debate Prep"))) << "the eighth day";
  EXPECT_EQ(leader->GetActivityCount(), 7);
  EXPECT_TRUE(boxes.game.empty());
  s.selected = 2;
  ASSERT_TRUE(s.remove());
  EXPECT_EQ(hq->cpSpent, 6);
  expectLedger();
  EXPECT_TRUE(s.add(tmpl("Debate Prep")));
  // No overspending: the schedule is refused like every other screen.
  s.selected = 0;
  s.remove();
  hq->cpSpent = hq->cpTotal;
  EXPECT_FALSE(s.add(tmpl("Debate Prep")));
  EXPECT_EQ(boxes.game, std::vector<std::string>{std::string(TActivitySchedule::kNoCPs) + " [OK]"});
  EXPECT_EQ(leader->GetActivityCount(), 6);
  EXPECT_EQ(hq->cpSpent, hq->cpTotal);
  // A location-bound activity needs a region on the map.
  boxes.game.clear();
  hq->cpSpent = 0;
  s.selectedRegion = game->getNumRegions();
  EXPECT_FALSE(s.add(tmpl("Barnstorming")));
  EXPECT_EQ(boxes.game, std::vector<std::string>{std::string(TActivitySchedule::kNeedsRegion) + " [OK]"});
}

TEST_F(ActivityPanel, CancellingASpeechLeavesEverythingAsItWas) {
  insightOn(7);
  TActivitySchedule s = schedule();
  s.add(tmpl("Rest"));
  const int spent = hq->cpSpent;
  answer = {-1, 7, 0, true};
  onChoose = [this] { lightBulb(7); };
  EXPECT_FALSE(s.add(tmpl("Policy Speech")));
  EXPECT_EQ(names(), std::vector<std::string>{"Rest"});
  EXPECT_EQ(hq->cpSpent, spent);
  EXPECT_FALSE(player->policySpeeches->IsInsightInUse());
  EXPECT_EQ(player->research->CountInsights(7, -1), 1);
  EXPECT_TRUE(player->policySpeeches->IsAvailable(7));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].mode, fmSpeech);
  EXPECT_EQ(asked[0].title, "Select Activity Focus");
  EXPECT_EQ(asked[0].row, player->policySpeeches->GetLastAvailableIssue());
  // The days left are unchanged: seven can still be added.
  answer = {1, 8, 0, false};
  onChoose = nullptr;
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(s.add(tmpl("Rest")));
}

TEST_F(ActivityPanel, ASpeechHoldsItsInsightUntilItIsDeleted) {
  insightOn(7);
  TActivitySchedule s = schedule();
  // A speech on 9 without the insight, then one on 7 with it.
  answer = {1, 9, 0, false};
  ASSERT_TRUE(s.add(tmpl("Policy Speech")));
  answer = {1, 7, 0, true};
  onChoose = [this] { lightBulb(7); };
  ASSERT_TRUE(s.add(tmpl("Policy Speech")));
  EXPECT_FALSE(player->policySpeeches->IsAvailable(7));
  EXPECT_FALSE(player->policySpeeches->IsAvailable(9));
  EXPECT_TRUE(leader->GetActivity(1)->usesInsight);
  EXPECT_EQ(leader->GetActivity(1)->focusChosen, 1);
  // Deleting the speech without the insight leaves the other's insight held.
  s.selected = 0;
  s.remove();
  EXPECT_TRUE(player->policySpeeches->IsAvailable(9));
  EXPECT_TRUE(player->policySpeeches->IsInsightInUse());
  EXPECT_EQ(player->research->CountInsights(7, -1), 0);
  // Deleting the one that holds it gives it back.
  s.selected = 0;
  s.remove();
  EXPECT_FALSE(player->policySpeeches->IsInsightInUse());
  EXPECT_EQ(player->research->CountInsights(7, -1), 1);
  EXPECT_TRUE(player->policySpeeches->IsAvailable(7));
  EXPECT_EQ(s.selected, -1);
  EXPECT_EQ(hq->cpSpent, 0);
}

TEST_F(ActivityPanel, EditingAFocus) {
  TActivitySchedule s = schedule();
  answer = {1, 9, 0, false};
  s.add(tmpl("Policy Speech"));
  s.selected = 0;
  ASSERT_TRUE(s.editShown());
  // A new row frees the old one; a cancelled edit changes nothing.
  answer = {1, 12, 2, false};
  s.edit();
  EXPECT_TRUE(player->policySpeeches->IsAvailable(9));
  EXPECT_FALSE(player->policySpeeches->IsAvailable(12));
  EXPECT_EQ(leader->GetActivity(0)->targetPlayer, 2);
  answer = {-1, 5, 3, false};
  s.edit();
  EXPECT_EQ(leader->GetActivity(0)->focus, 12);
  EXPECT_EQ(asked.back().row, 12);

  // Another kind with an issue focus never touches the speeches.
  TActivity custom;
  custom.CopyFrom(tmpl("Debate Prep"));
  custom.name = "Town Hall";
  custom.SetKind(akCustom);
  custom.hasIssueFocus = true;
  answer = {1, 14, 0, false};
  ASSERT_TRUE(s.add(custom));
  EXPECT_EQ(asked.back().mode, fmTheme);
  EXPECT_TRUE(player->policySpeeches->IsAvailable(14));
  EXPECT_EQ(leader->GetActivity(1)->focus, 14);
}

TEST_F(ActivityPanel, InformationLines) {
  TActivitySchedule s = schedule();
  EXPECT_EQ(s.info().name, "");
  EXPECT_EQ(s.info().location, "");
  s.selectedRegion = 1;
  s.add(tmpl("Barnstorming"));
  s.add(tmpl("Rest"));
  player->theme = std::make_unique<Theme>();
  player->theme->SetSlotIssue(6, 0);
  player->theme->SetSlotWho(player->playerIndex, 0);
  s.selected = 0;
  TActivitySchedule::Info barnstorming = s.info();
  EXPECT_EQ(barnstorming.name, "Activity Name : Barnstorming");
  EXPECT_EQ(barnstorming.focus[0].rfind(leader->GetIssuePosition(6)->name + " - POWER : ", 0), 0u)
      << barnstorming.focus[0];
  EXPECT_EQ(barnstorming.focus[1], "");
  EXPECT_EQ(barnstorming.commandPoints, "Command Points : 1");
  EXPECT_EQ(barnstorming.energyPoints, "Energy Points : 10");
  EXPECT_EQ(barnstorming.cost, "Cost : 1,000");
  EXPECT_EQ(barnstorming.newsChance, "Chance Of News : " + std::to_string(leader->GetActivity(0)->GetNewsChance()));
  EXPECT_NE(barnstorming.location, "Location : n/a");
  // Rest has no place of its own: n/a on the panel, the day's place for the engine.
  s.selected = 1;
  EXPECT_EQ(s.info().location, "Location : n/a");
  EXPECT_EQ(leader->GetActivity(1)->region, 1);
}

TEST_F(ActivityPanel, GridAndScheduleLayouts) {
  struct Grid {
    int width, count;
    std::vector<TPoint> at;
  };
  const Grid grids[] = {
      // 200 wide: 5 columns leave gaps of 6.
      {200, 7, {{6, 10}, {44, 10}, {82, 10}, {120, 10}, {158, 10}, {6, 52}, {44, 52}}},
      // Fewer buttons than columns: spread over the width.
      {200, 2, {{45, 10}, {122, 10}}},
      {30, 1, {{-1, 10}}},
  };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.width);
    EXPECT_EQ(availableGrid(0, 0, g.width, g.count), g.at);
  }
  // 7 days over 100 - 2 pixels: 14 each; 1 day takes it all.
  const std::vector<TRect> seven = scheduleRects(1, 100, 200, 102, 7);
  ASSERT_EQ(seven.size(), 7u);
  EXPECT_EQ(seven[0], Bounds(2, 101, 198, 15));
  EXPECT_EQ(seven[1], Bounds(2, 116, 198, 15));
  EXPECT_EQ(seven[2], Bounds(2, 131, 198, 14));
  EXPECT_EQ(seven[6].Bottom, 201);
  EXPECT_EQ(scheduleRects(1, 100, 200, 102, 1), std::vector<TRect>{Bounds(2, 101, 198, 100)});
}

// The main screen with the candidate's panel opened from its button, on a
// plain background.
struct OpenPanel {
  explicit OpenPanel(TGameXml* game) : background(300, 540) {
    host.running = game;
    host.state.selectedRegion = 1;
    background.Canvas->Brush->Color = RGB(20, 30, 90);
    background.Canvas->FillRect(Rect(0, 0, 300, 540));
    activityPanelButtonClick(host, panel, true, place);
  }
  FakeMainScreen host;
  TBitmap background;
  const TActivityPanelPlace place{Bounds(480, 40, 300, 540), &background};
  std::unique_ptr<TActivtyForm> panel;
};

TEST_F(ActivityPanel, TheMainScreensButtonsOpenAndCloseThePanel) {
  OpenPanel opened(game.get());
  FakeMainScreen& host = opened.host;
  std::unique_ptr<TActivtyForm>& panel = opened.panel;
  const TActivityPanelPlace& place = opened.place;
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getParent(), host.mainForm());
  EXPECT_EQ(panel->Left, 480);
  EXPECT_EQ(panel->availableButtons.size(), static_cast<size_t>(game->getNumLeaderActivities()));
  EXPECT_EQ(panel->titleLabel->Caption, leader->lastName + " Activity");
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"reselectRegion", "drawScreen", "repaint"}));

  // A click on an available button schedules it and refreshes the main screen.
  panel->schedule()->chooseFocus = [](const TFocusRequest&) { return TFocusChoice{1, 8, 0, false}; };
  Click(*panel, panel->availableButtons[0]);
  Click(*panel, panel->availableButtons[3]);
  ASSERT_EQ(panel->scheduleButtons.size(), 2u);
  EXPECT_TRUE(panel->scheduleButtons[1]->Visible);
  EXPECT_EQ(panel->scheduleButtons[1]->Caption, panel->schedule()->buttonText(1));
  EXPECT_EQ(host.takeLog().size(), 6u);
  // Up from outside the schedule selects the last entry and the map follows it.
  unsigned short key = VK_UP;
  panel->FormKeyUp(panel.get(), key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(panel->schedule()->selected, 1);
  EXPECT_EQ(host.state.selectedRegion, leader->GetActivity(1)->region);
  EXPECT_TRUE(panel->editButton->Visible);
  EXPECT_EQ(panel->ActivityName->Caption, "Activity Name : Policy Speech");
  // Dragging the first entry onto the second swaps them.
  const TControl* first = panel->scheduleButtons[0];
  const TControl* second = panel->scheduleButtons[1];
  panel->MouseDown(mbLeft, 0, first->Left + 5, first->Top + 5);
  panel->MouseUp(mbLeft, 0, second->Left + 5, second->Top + 5);
  EXPECT_EQ(leader->GetActivity(0)->name, "Policy Speech");
  panel->Repaint();
  panel->Face().save(QString::fromStdString(kzt_test::PicturesFolder() + "/activity_panel.png"), "PNG");
  // Delete takes the selected entry.
  key = VK_DELETE;
  panel->FormKeyUp(panel.get(), key, 0);
  EXPECT_EQ(leader->GetActivityCount(), 1);
  EXPECT_EQ(panel->scheduleButtons.size(), 1u);
  // The running mate's button closes the open panel; pressed again it opens his.
  activityPanelButtonClick(host, panel, false, place);
  EXPECT_FALSE(panel);
  activityPanelButtonClick(host, panel, false, place);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->titleLabel->Caption, player->viceLeader->lastName + " Activity");
  EXPECT_EQ(panel->availableButtons.size(), static_cast<size_t>(game->getNumViceLeaderActivities()));
}

// The schedule entries are the panel's tab stops, in their order: an entry
// that Tab reaches is selected, and the main screen follows it.
TEST_F(ActivityPanel, TabOntoAScheduleEntrySelectsIt) {
  OpenPanel opened(game.get());
  FakeMainScreen& host = opened.host;
  TActivtyForm& panel = *opened.panel;
  panel.schedule()->chooseFocus = [](const TFocusRequest&) { return TFocusChoice{1, 8, 0, false}; };
  for (size_t i : {0u, 3u, 0u}) Click(panel, panel.availableButtons[i]);
  ASSERT_EQ(panel.scheduleButtons.size(), 3u);
  ASSERT_EQ(panel.schedule()->selected, -1);
  host.takeLog();
  struct Step {
    TShiftState shift;
    int selected;
  };
  // From the available buttons Tab takes the first entry, then the next
  // ones; Shift+Tab steps back.
  for (const Step& step : {Step{0, 0}, Step{0, 1}, Step{0, 2}, Step{ssShift, 1}}) {
    panel.KeyUp(VK_TAB, step.shift);
    EXPECT_EQ(panel.schedule()->selected, step.selected);
    const TActivity* a = leader->GetActivity(step.selected);
    EXPECT_EQ(panel.ActivityName->Caption, "Activity Name : " + a->name);
    EXPECT_EQ(host.state.selectedRegion, a->region);
    EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"reselectRegion", "drawScreen", "repaint"}));
  }
  // Past the last entry the focus leaves the schedule; Tab brings it back
  // to the first.
  panel.KeyUp(VK_TAB, 0);
  ASSERT_EQ(panel.schedule()->selected, 2);
  host.takeLog();
  panel.KeyUp(VK_TAB, 0);
  EXPECT_EQ(panel.schedule()->selected, 2) << "the selection stays as the focus leaves";
  EXPECT_TRUE(host.takeLog().empty());
  panel.KeyUp(VK_TAB, 0);
  EXPECT_EQ(panel.schedule()->selected, 0);
}

}  // namespace
