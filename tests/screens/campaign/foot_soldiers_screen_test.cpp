/*
 * Tests cover the foot-soldiers presenter and form: recruiting against command points, refunds on
 * stopping, the five-soldier cap, row texts, poll-driven automatic fundraising, the governor line
 * and the opener's region check. Start takes the phase and a CP figure and returns the player, and
 * Box reaches that player's soldier box for a region. After each charge or refund,
 * ExpectLedgerHolds checks the bookkeeping. The form tests click images and read captions through
 * the same presenter rules.
 */
#include "screens/campaign/foot_soldiers_screen.h"

#include <gtest/gtest.h>

#include "box_recorder.h"
#include "campaign_screen_fixture.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/candidates/party.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/region_info.h"
#include "fake_main_screen.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "screens/campaign/footsoldiers_form.h"

namespace {

class FootSoldiers : public CampaignScreen {
 protected:
  // The region defaults to 0 and the returned box is dereferenced without a null check.
  FootSoldiersBox& Box(int region = 0) { return *player->GetRegionInfo(region)->GetFootSoldiersBox(); }
};

// The charge is the lesser of the turn's days and the days still needed: in the primaries at
// progress 3 that is min(7, 5 - 3) = 2 CP, so 1 CP is refused.
TEST_F(FootSoldiers, RecruitingAtTheCommandPointLimits) {
  // Seven-day turns in the primaries, one-day turns after; a recruit needs
  // five days, at one point a day.
  struct Case {
    bool primaries;
    int progress;
    int cp;
    bool started;
    int spent;
  };
  for (const Case& c : {Case{true, 0, 5, true, 5}, Case{true, 0, 4, false, 0}, Case{true, 3, 2, true, 2},
                        Case{true, 3, 1, false, 0}, Case{false, 0, 1, true, 1}, Case{false, 0, 0, false, 0}}) {
    TPlayer& p = Start(c.primaries, c.cp);
    Box().recruiting->progress = c.progress;
    TFootSoldiersPresenter presenter(*game, p, 0);
    const auto out = presenter.recruitClick();
    EXPECT_EQ(out.started, c.started) << c.progress << " " << c.cp;
    EXPECT_EQ(out.message, c.started ? "" : "Not enough CPs!") << c.cp;
    EXPECT_EQ(Box().IsRecruiting(), c.started) << c.cp;
    EXPECT_EQ(p.hq->cpSpent, c.spent) << c.cp;
    ExpectLedgerHolds();
    if (!c.started) continue;
    // Texts are checked only once recruiting runs, and progress shows as progress/5.
    const TFootSoldierTexts t = presenter.texts();
    EXPECT_EQ(t.headline, "Creating Foot Soldier ...");
    EXPECT_EQ(t.cpPerDay, "(1 CP/day)");
    EXPECT_EQ(t.progressText, std::to_string(c.progress) + "/5");
    // Stopping gives back what was charged.
    EXPECT_FALSE(presenter.recruitClick().started);
    EXPECT_FALSE(Box().IsRecruiting());
    EXPECT_EQ(p.hq->cpSpent, 0);
    ExpectLedgerHolds();
  }
}

// A threshold of 100 keeps the recruit under way through processTurn, and currentPlayer is set
// back to p before the presenter is used.
TEST_F(FootSoldiers, StoppingInALaterTurnGivesBackThatTurnsShare) {
  TPlayer& p = Start(true, 20);
  TFootSoldiersPresenter presenter(*game, p, 1);
  ASSERT_TRUE(presenter.recruitClick().started);
  // A slow recruit, still under way when the next turn starts.
  Box(1).recruiting->threshold = 100;
  game->processTurn();
  game->currentPlayer = &p;
  ASSERT_TRUE(Box(1).IsRecruiting());
  const int charged = p.hq->cpSpent;
  // The commitment is one primaries turn of 7 days, so stopping now refunds 7 of the total
  // charged.
  EXPECT_EQ(presenter.commitment(), 7);
  presenter.recruitClick();
  EXPECT_EQ(p.hq->cpSpent, charged - 7);
  ExpectLedgerHolds();
}

// Five soldiers block a new recruit without any charge.
TEST_F(FootSoldiers, FiveSoldiersLeaveRecruitingAlone) {
  TPlayer& p = Start();
  for (int i = 0; i < 5; ++i) Box().AddFootSoldier(false);
  TFootSoldiersPresenter presenter(*game, p, 0);
  EXPECT_FALSE(presenter.recruitClick().started);
  EXPECT_FALSE(Box().IsRecruiting());
  EXPECT_EQ(p.hq->cpSpent, 0);
}

// One campaigning and one fundraising soldier fill rows 0 and 1, while row 2 stays empty and
// blank.
TEST_F(FootSoldiers, TasksAndRows) {
  TPlayer& p = Start();
  Box().AddFootSoldier(false);
  Box().AddFootSoldier(true);
  TFootSoldiersPresenter presenter(*game, p, 0);
  TFootSoldierTexts t = presenter.texts();
  EXPECT_EQ(t.regionLine, "State Machine: North");
  EXPECT_EQ(t.rows[0].activity, Box().GetTaskText(0));
  // A campaigning row shows its power through GetFootSoldierPower, using the presenter's morale
  // offset.
  EXPECT_EQ(t.rows[0].power, "Power: " + std::to_string(p.GetFootSoldierPower(0, presenter.moraleOffset())));
  EXPECT_EQ(t.rows[0].focus, "(Using Theme)  (" + game->currency_symbol + " " +
                                 std::to_string(Box().GetDailyCost(0)) + "/day)");
  EXPECT_EQ(t.rows[0].daysLeft, "Days Left: " + std::to_string(Box().GetDaysLeft(0)));
  EXPECT_TRUE(Box().IsFundraising(1));
  EXPECT_EQ(t.rows[1].focus, "");
  // A fundraiser's power line is money per day, starting with the currency symbol and a space.
  EXPECT_EQ(t.rows[1].power.substr(0, game->currency_symbol.size() + 1), game->currency_symbol + " ");
  EXPECT_EQ(t.rows[1].power.substr(t.rows[1].power.size() - 4), "/day");
  EXPECT_FALSE(t.rows[2].filled);
  EXPECT_EQ(t.rows[2].activity + t.rows[2].power + t.rows[2].daysLeft, "");
  const int level = Box().GetMoraleLevel(presenter.moraleOffset());
  EXPECT_GE(level, -2);
  EXPECT_LE(level, 2);
  EXPECT_EQ(t.morale, "Morale Power Bonus: " + Box().GetMoraleText(presenter.moraleOffset()) + " " +
                          std::to_string(level));

  // The change button switches the task; an empty row does nothing.
  EXPECT_EQ(presenter.changeTaskClick(0).message, "");
  EXPECT_TRUE(Box().IsFundraising(0));
  EXPECT_EQ(presenter.changeTaskClick(3).message, "");
  EXPECT_EQ(Box().GetCount(), 2);
}

// A campaigning soldier fundraises on his own where the candidate leads
// his general-election poll by more than 9 whole points. In North the
// candidate holds c of 100 committed votes and the next 100 - c, so the
// lead is 2c - 100: c = 54 leads by 8, 54.5 by 9, 55 by 10.
TEST_F(FootSoldiers, AutoFundraisingStartsAboveALeadOfNine) {
  struct Case {
    double votes;
    bool automatic;
  };
  for (const Case c : {Case{54, false}, Case{54.5, false}, Case{55, true}}) {
    SCOPED_TRACE(c.votes);
    TPlayer& p = Start(false);
    Box().AddFootSoldier(false);
    std::vector<TLeader*> candidates;
    for (int i = 0; i < game->getNumPlayers(); ++i) candidates.push_back(game->getPlayer(i)->leader.get());
    std::vector<double> committed(candidates.size(), 0.0), none(candidates.size(), 0.0);
    committed[0] = c.votes;
    committed[1] = 100 - c.votes;
    p.generalPoll->OwnRegionPercentages(game->getRegion(0))->SetVotes(candidates, committed, none, none);
    ASSERT_EQ(p.generalPoll->GetLeadMargin(p.leader.get(), game->getRegion(0)), static_cast<int>(2 * c.votes - 100));
    TFootSoldiersPresenter presenter(*game, p, 0);
    const TFootSoldierRow row = presenter.texts().rows[0];
    EXPECT_EQ(row.activity, c.automatic ? "AutoFundraising" : "Campaigning");
    // Only a campaigning row shows "Power: ", while an automatic fundraiser's row shows something
    // else.
    EXPECT_EQ(row.power.rfind("Power: ", 0) == 0, !c.automatic) << row.power;
    // The change button keeps an automatic fundraiser's task.
    EXPECT_EQ(presenter.changeTaskClick(0).message,
              c.automatic ? "Foot Soldiers in states with a significant lead will only fundraise." : "");
    EXPECT_EQ(Box().IsFundraising(0), !c.automatic);
  }
}

// The line shows only after the primaries, when the region's governing party is the player's own
// BLU, and "D.C." is labelled Mayoral.
TEST_F(FootSoldiers, GovernorLine) {
  struct Case {
    bool primaries;
    const char* governor;  // the region's governing party
    const char* name;
    const char* line;
  };
  for (const Case& c : {Case{false, "BLU", "North", "Governor Power: 1"}, Case{false, "BLU", "D.C.", "Mayoral Power: 1"},
                        Case{false, "RED", "North", ""}, Case{true, "BLU", "D.C.", ""}}) {
    TPlayer& p = Start(c.primaries);
    ASSERT_EQ(p.leader->party->id, "BLU");
    game->getRegion(0)->description->party_with_governor = c.governor;
    game->getRegion(0)->description->name = c.name;
    EXPECT_EQ(TFootSoldiersPresenter(*game, p, 0).texts().governor, c.line) << c.name << c.primaries;
  }
}

// Region 2's form: the recruit image starts recruiting, and changeFSImage[0] switches soldier 0's
// task.
TEST_F(FootSoldiers, ScreenRecruitsAndChangesTasksThroughItsButtons) {
  TPlayer& p = Start();
  Box(2).AddFootSoldier(false);
  TFootSoldiersForm form(nullptr, view);
  form.game = game.get();
  form.player = &p;
  form.regionIndex = 2;
  form.Show();
  Click(form, form.createFSImage);
  EXPECT_TRUE(Box(2).IsRecruiting());
  EXPECT_EQ(form.toggleCreateFSLabel->Caption, "Creating Foot Soldier ...");
  EXPECT_EQ(form.backShape0->Width, 65);
  Click(form, form.changeFSImage[0]);
  EXPECT_TRUE(Box(2).IsFundraising(0));
  Click(form, form.changeFSImage[4]);  // empty row: a hot spot that does nothing
  EXPECT_EQ(Box(2).GetCount(), 1);
  EXPECT_EQ(form.playerNameLabel->Caption, "State Machine: East");
  EXPECT_EQ(form.fsElectionBonusLabel->Caption,
            "Each Footsoldier increases turnout for election based on Established.");
  // Hovering the recruit button puts its hint in the help line.
  form.MouseMove(0, form.createFSImage->Left + 5, form.createFSImage->Top + 5);
  EXPECT_EQ(form.helpLabel->Caption, TFootSoldiersForm::kRecruitHint);
  SavePicture(*form.backBuffer(), "foot_soldiers_form.png");
  form.Hide();
}

// A selected region equal to getNumRegions stands for the whole nation, so the opener shows a box
// and leaves the host's log empty.
TEST_F(FootSoldiers, OpenerRefusesTheNation) {
  Start();
  FakeMainScreen host;
  host.running = game.get();
  BoxRecorder boxes;
  host.state.selectedRegion = game->getNumRegions();
  fsButtonClick(host);
  EXPECT_EQ(boxes.game, (std::vector<std::string>{"Select a region by clicking on the main map first. [OK]"}));
  EXPECT_TRUE(host.takeLog().empty());

  host.state.selectedRegion = 1;
  int region = -1;
  // The script records the form's region and closes it with ModalResult 1, after which the host
  // refreshes its HUD, then its map.
  Application->ScriptModal([&](TForm& form) {
    region = dynamic_cast<TFootSoldiersForm&>(form).regionIndex;
    form.ModalResult = 1;
  });
  fsButtonClick(host);
  EXPECT_EQ(region, 1);
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"refreshHud", "refreshMap"}));
}

}  // namespace
