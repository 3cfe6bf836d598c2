// The daily work of crusaders, foot soldiers, research and headquarters.
#include <gtest/gtest.h>

#include "data/activities/activity.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/campaign/crusader.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/campaign/upgrade.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/region_info.h"
#include "mini_game.h"

namespace {

Crusader& addCrusader(TGameXml& game, TPlayer& player, const std::string& name, int daysLeft, int region) {
  auto crusader = std::make_unique<Crusader>(game.getNumRegions());
  crusader->SetName(name);
  crusader->SetDaysLeft(daysLeft);
  crusader->SetRegion(region);
  crusader->SetBasePower(2);
  player.hq->crusaders->crusaderList.push_back(std::move(crusader));
  return *player.hq->crusaders->crusaderList.back();
}

}  // namespace

using CampaignOrganisation = MiniGame;

TEST_F(CampaignOrganisation, ACrusaderOutOfDaysLeavesAndTheNextStillCrusades) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  player.leader->funds = 1000;
  addCrusader(game, player, "Ada Blue", 0, 1);
  Crusader& next = addCrusader(game, player, "Bo Green", 3, 1);
  addCrusader(game, player, "Cy Grey", 4, 2).SetStatus(1);  // resting
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
    game.doCrusaderActivities();
  }
  const CrusadersBox& crusaders = *player.hq->crusaders;
  ASSERT_EQ(crusaders.GetCount(), 2);
  EXPECT_EQ(crusaders.GetName(0), "Bo Green");
  EXPECT_EQ(next.GetDaysLeft(), 2);
  EXPECT_EQ(next.GetRegionVisits(1), 1);
  EXPECT_EQ(player.leader->funds, 1000 - 50 * game.money_coefficient);
  EXPECT_EQ(player.turnSummary[0], "Ada Blue has stopped crusading for us!");
  // The dismissed crusader's name is free for hire again.
  EXPECT_GE(game.crusaderNames.IndexOf("Ada Blue"), 0);
  // The rester neither worked nor aged.
  EXPECT_EQ(crusaders.GetDaysLeft(1), 4);
  EXPECT_EQ(crusaders.GetRegionVisits(1, 2), 0);

  // Without money nobody crusades or ages.
  player.leader->funds = 0;
  game.doCrusaderActivities();
  EXPECT_EQ(next.GetDaysLeft(), 2);
  EXPECT_EQ(player.leader->funds, 0);
}

// Days below zero are unlimited: the crusader stays, his count goes on down
// but never past what a save reads back.
TEST_F(CampaignOrganisation, AnUnlimitedCrusaderStaysAndHisDaysStayReadable) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  player.leader->funds = 1000;
  Crusader& unlimited = addCrusader(game, player, "Ada Blue", -1, 1);
  Crusader& atTheEnd = addCrusader(game, player, "Bo Green", -100000000, 1);
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
    game.doCrusaderActivities();
  }
  ASSERT_EQ(player.hq->crusaders->GetCount(), 2);
  EXPECT_EQ(unlimited.GetDaysLeft(), -2);
  EXPECT_EQ(atTheEnd.GetDaysLeft(), -100000000);
  TStringList saved;
  player.hq->crusaders->Save(saved);
  auto back = CrusadersBox::CrusadersBoxForLoading();
  EXPECT_EQ(back->Load(saved, 0), saved.Count());
  EXPECT_EQ(back->GetDaysLeft(1), -100000000);
}

TEST_F(CampaignOrganisation, OnlyWorkingCrusadersArePlacedAndRestersMostlyResume) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  Crusader& working = addCrusader(game, player, "Ada Blue", 5, 0);
  Crusader& resting = addCrusader(game, player, "Bo Green", 5, 0);
  resting.SetStatus(1);
  player.generalStrategy->SetPriority(game.getRegion(2), 100);
  player.primaryStrategy->SetPriority(game.getRegion(2), 100);
  {
    // Every region is tried with its visit value; only East's is 100.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(21));
    game.moveCrusaders();
  }
  EXPECT_EQ(working.GetRegion(), 2);
  EXPECT_EQ(resting.GetRegion(), 0);

  // A crusader in an unknown mode is reported and stays.
  working.SetMode(0);
  working.SetRegion(1);
  game.moveCrusaders();
  EXPECT_EQ(working.GetRegion(), 1);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "Error in TGameXML::moveCrusaders");

  int resumed = 0;
  int rested = 0;
  TScopedRandom seeded(std::make_unique<TSeededRandom>(9));
  for (int day = 0; day < 400; ++day) {
    working.SetStatus(0);
    resting.SetStatus(1);
    game.changeCrusadersRandomly();
    resumed += resting.IsResting() ? 0 : 1;
    rested += working.IsResting() ? 1 : 0;
  }
  EXPECT_NEAR(resumed, 300, 40);
  EXPECT_NEAR(rested, 200, 40);
}

// A campaigning foot soldier works where the lead is at most 9 points and
// raises money where it is 10 or more.
TEST_F(CampaignOrganisation, FootSoldiersCampaignUpToALeadOfNineAndFundraiseBeyond) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  TLeader& leader = *player.leader;
  player.theme->SetSlotIssue(4, 0);
  player.theme->SetSlotWho(0, 0);
  game.takePoll(&player);
  TPercentages* shares = player.generalPoll->OwnRegionPercentages(game.getRegion(0));
  ASSERT_NE(shares, nullptr);
  FootSoldiersBox& box = *player.GetRegionInfo(0)->GetFootSoldiersBox();
  ASSERT_TRUE(box.AddFootSoldier(false));
  const int cost = box.GetDailyCost(0);
  struct Case {
    double mine;
    double theirs;
    int funds;
    int fundsAfterAtLeast;
    int fundsAfterAtMost;
    int daysLeft;
  };
  const Case cases[] = {
      {54.6, 45.4, 1000, 1000 - cost, 1000 - cost, 29},                  // lead 9: campaigns
      {55.1, 44.9, 1000, 1000 + game.money_coefficient, 1000000, 28},   // lead 10: fundraises
      {54.6, 45.4, 0, 0, 0, 28},                                         // unpaid: stays home
      {55.1, 44.9, 0, game.money_coefficient, 1000000, 27},              // fundraising goes on
  };
  for (const Case& c : cases) {
    shares->Clear();
    shares->AddVotes(&leader, 0, c.mine);
    shares->AddVotes(game.getPlayer(2)->leader.get(), 0, c.theirs);
    leader.funds = c.funds;
    player.turnSummary.Clear();
    TScopedRandom seeded(std::make_unique<TSeededRandom>(2));
    game.runFootSoldiers();
    // Their money is reported with the background fundraising's line.
    const bool raised = player.turnSummary.Count() > 1 &&
                        player.turnSummary[0] == "$ " + std::to_string(leader.funds - c.funds) +
                                                     " in background fundraising." &&
                        player.turnSummary[1].empty();
    EXPECT_EQ(raised, c.mine > 55) << c.mine;
    EXPECT_GE(leader.funds, c.fundsAfterAtLeast) << c.mine;
    EXPECT_LE(leader.funds, c.fundsAfterAtMost) << c.mine;
    EXPECT_EQ(box.GetDaysLeft(0), c.daysLeft) << c.mine;
  }
  // His last day: he works once more and leaves the same day.
  shares->Clear();
  shares->AddVotes(&leader, 0, 54.6);
  shares->AddVotes(game.getPlayer(2)->leader.get(), 0, 45.4);
  box.footSoldiers[0]->daysLeft = 1;
  leader.funds = 1000;
  player.turnSummary.Clear();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(2));
  game.runFootSoldiers();
  EXPECT_EQ(box.GetCount(), 0);
  EXPECT_EQ(leader.funds, 1000 - cost);
  EXPECT_EQ(player.turnSummary[0], "Footsoldier expired in North.");
}

// Morale drifts back toward medium in a box without foot soldiers too, one
// roll a box away from medium; a box at medium rolls nothing.
TEST_F(CampaignOrganisation, EmptyBoxesDriftBackToMediumMoraleWithOneRollEach) {
  TGameXml& game = Build();
  ASSERT_GE(game.getNumRegions(), 3);
  TPlayer& player = *game.getPlayer(0);
  const auto box = [&](int r) -> FootSoldiersBox& { return *player.GetRegionInfo(r)->GetFootSoldiersBox(); };
  for (int k = 0; k < game.getNumPlayers(); ++k)
    for (int r = 0; r < game.getNumRegions(); ++r)
      ASSERT_EQ(game.getPlayer(k)->GetRegionInfo(r)->GetFootSoldierCount(), 0);
  box(0).morale = 2;
  box(1).morale = -1;
  const struct {
    int raw;  // every draw: 0 passes a 10 % chance, 9999 fails it
    int high, low, rolls;
  } days[] = {{9999, 2, -1, 2}, {0, 1, 0, 2}, {0, 0, 0, 1}, {0, 0, 0, 0}};
  for (const auto& day : days) {
    auto scripted = std::make_unique<TScriptedRandom>(std::vector<int>{day.raw});
    const TScriptedRandom& draws = *scripted;
    TScopedRandom installed(std::move(scripted));
    game.runFootSoldiers();
    EXPECT_EQ(box(0).morale, day.high) << day.raw;
    EXPECT_EQ(box(1).morale, day.low) << day.raw;
    EXPECT_EQ(box(2).morale, 0);
    EXPECT_EQ(draws.Drawn(), day.rolls) << day.high;
  }
}

// Seven days of four points give 28; two activities of 5, a hire at 6 of 10,
// recruiting at 3 of 5, research at rate 1 and 5 points of targeting use
// them all. One point less a day leaves 21, and 7 over cost 70 energy.
TEST_F(CampaignOrganisation, CommandPointsAreRecountedAndOverloadCostsEnergy) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  TLeader& leader = *player.leader;
  HQ& hq = *player.hq;
  game.daysPerTurn = 7;
  leader.establishedLevel = 1;
  hq.baseCP = 3;
  hq.SetMorale(0);
  for (int i = 0; i < 2; ++i) {
    auto activity = game.copyLeaderActivity("Barnstorming");
    activity->commandPoints = 5;
    leader.AddActivity(std::move(activity));
  }
  ASSERT_TRUE(hq.crusaders->StartHiring("Ada Blue", 2, 10));
  hq.crusaders->hiring->progress = 6;
  FootSoldiersBox& box = *player.GetRegionInfo(1)->GetFootSoldiersBox();
  ASSERT_TRUE(box.ToggleRecruiting(false));
  box.recruiting->progress = 3;
  ASSERT_EQ(box.GetRecruitProgressNeeded(), 5);
  player.research->StartResearch(5, -1);
  hq.AddTargetingCP(5);
  leader.energy = 100;

  game.computeHqCapacity();
  game.countHqUsage();
  game.chargeHqOverload();
  EXPECT_EQ(hq.cpTotal, 28);
  EXPECT_EQ(hq.cpSpent, 28);
  EXPECT_EQ(leader.energy, 100);

  hq.SetMorale(-1);
  game.computeHqCapacity();
  game.countHqUsage();
  game.chargeHqOverload();
  EXPECT_EQ(hq.cpTotal, 21);
  EXPECT_EQ(leader.energy, 30);

  // The capacity is never below one point.
  hq.SetMorale(-100);
  game.daysPerTurn = 1;
  game.computeHqCapacity();
  EXPECT_EQ(hq.cpTotal, 1);
}

TEST_F(CampaignOrganisation, ABreakthroughGivesTheTurnsRemainingPointsBack) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  game.daysPerTurn = 7;
  struct Case {
    int dayOfTurn;
    int refund;
  };
  for (const Case c : {Case{2, 4}, Case{6, 0}}) {
    player.research->StartResearch(6, -1);
    player.research->findBreakthroughBeingResearched()->progress = 100;
    player.hq->cpSpent = 10;
    player.turnSummary.Clear();
    game.dayOfTurn = c.dayOfTurn;
    game.advanceResearch();
    EXPECT_EQ(player.hq->cpSpent, 10 - c.refund);
    EXPECT_EQ(player.turnSummary[player.turnSummary.Count() - 1],
              "Returned " + std::to_string(c.refund) + " cps for early research completion");
  }
  // Opposition research on nobody is put off.
  player.research->StartResearch(1, 17);
  player.research->findBreakthroughBeingResearched()->progress = 100;
  player.turnSummary.Clear();
  game.advanceResearch();
  EXPECT_EQ(player.turnSummary.Count(), 0);
}

TEST_F(CampaignOrganisation, ProductionIsReportedToEveryCandidateEvenOutOfTheRace) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(3);
  player.outOfRace = true;
  player.turnSummary.Add("Earlier");
  FootSoldiersBox& box = *player.GetRegionInfo(2)->GetFootSoldiersBox();
  box.ToggleRecruiting(false);
  box.recruiting->progress = 2;
  player.hq->crusaders->StartHiring("Ada Blue", 2, 10);
  player.hq->crusaders->hiring->progress = 4;
  player.research->StartResearch(7, -1);
  player.research->findBreakthroughBeingResearched()->progress = 35;
  game.reportHqProduction();
  const std::vector<std::string> expected = {"Earlier", "", "Creating Foot Soldier in East, 2/5",
                                             "Creating Crusader 4/10.",
                                             "Chance of research breakthrough next turn: 35%"};
  std::vector<std::string> got;
  for (int i = 0; i < player.turnSummary.Count(); ++i) got.push_back(player.turnSummary[i]);
  EXPECT_EQ(got, expected);
}

// Records a text may hold that dismissal by name cannot find: a nameless
// crusader, and one sharing his name with the hire under way (whose
// dismissal cancels the hire instead). Each still leaves on his last day,
// once, and the day goes on to the next crusader.
TEST_F(CampaignOrganisation, ACrusaderDismissalCannotFindStillLeavesOnce) {
  for (const char* pending : {"", "Ada Blue"}) {
    SCOPED_TRACE(std::string("pending hire '") + pending + "'");
    TGameXml& game = Build();
    TPlayer& player = *game.getPlayer(0);
    player.leader->funds = 1000;
    CrusadersBox& crusaders = *player.hq->crusaders;
    if (*pending) {
      ASSERT_TRUE(crusaders.StartHiring(pending, 1, 5));
    }
    addCrusader(game, player, *pending ? pending : "", 0, 1);
    Crusader& next = addCrusader(game, player, "Bo Green", 3, 1);
    game.doCrusaderActivities();
    ASSERT_EQ(crusaders.GetCount(), 1);
    EXPECT_EQ(crusaders.GetName(0), "Bo Green");
    EXPECT_EQ(next.GetDaysLeft(), 2);
    int stopped = 0;
    for (int l = 0; l < player.turnSummary.Count(); ++l)
      stopped += player.turnSummary[l].find(" has stopped crusading for us!") != std::string::npos;
    EXPECT_EQ(stopped, 1);
  }
}
