// The computer players' daily decisions, each staged so that its rule shows:
// what a campaign manager decides for a candidate in a given state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/activities/activity.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/ads/ad_campaign.h"
#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/crusader.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/region_info.h"
#include "data/world/relations.h"
#include "mini_game.h"

namespace {

// Raw draws: 0 wins every chance above 0 and gives random(2) = 0; 9999
// loses every chance below 100 and gives random(2) = 1.
constexpr int kHit = 0;
constexpr int kMiss = 9999;

// A computer candidate with command points to spend and nothing planned.
TPlayer& readyComputer(TGameXml& game, int n) {
  TPlayer& player = *game.getPlayer(n);
  player.control = 1;
  player.leader->control = 1;
  player.hq->cpTotal = 10;
  player.hq->cpSpent = 0;
  return player;
}

}  // namespace

using ComputerPlayers = MiniGame;

// The candidate's day: rest when tired, else the first activity whose need
// shows, in the order develop, fundraise, debate, issues, speech, barnstorm.
TEST_F(ComputerPlayers, TheCandidatesActivityFollowsHisNeeds) {
  struct Case {
    const char* what;
    int energy;
    int establishedProgress;
    int funds;
    bool raisesOwnFunds;
    int debatingProgress;
    int issueProgress;
    int draw;
    const char* chosen;  // null: he rests
  };
  const Case cases[] = {
      {"tired, the 80% roll says rest", 40, 0, 0, true, 0, 0, kHit, nullptr},
      {"nearly established: develop at once", 100, 90, 1000, true, 50, 50, kMiss, "Develop Campaign"},
      {"no money: fundraiser", 100, 0, 0, true, 50, 50, kMiss, "Fundraiser"},
      {"party pays, poor debater: debate prep", 100, 0, 0, false, 10, 50, kMiss, "Debate Prep"},
      {"knows too little of the issues", 100, 0, 0, false, 50, 10, kMiss, "Practise Issue Knowledge"},
      {"nothing pressing: barnstorming", 100, 0, 0, false, 50, 50, kMiss, "Barnstorming"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    TLeader& leader = *player.leader;
    leader.energy = c.energy;
    leader.establishedLevel = 3;
    leader.establishedProgress = c.establishedProgress;
    leader.funds = c.funds;
    leader.raisesOwnFunds = c.raisesOwnFunds;
    leader.debatingProgress = c.debatingProgress;
    leader.issueFamiliarityProgress = c.issueProgress;
    TScopedRandom draws({c.draw});
    game.aiChooseLeaderActivity(0);
    if (!c.chosen) {
      EXPECT_EQ(leader.GetActivityCount(), 0);
      EXPECT_EQ(player.hq->GetAvailableCP(), 10);
      continue;
    }
    ASSERT_EQ(leader.GetActivityCount(), 1);
    const TActivity& activity = *leader.GetActivity(0);
    EXPECT_EQ(activity.name, c.chosen);
    EXPECT_EQ(activity.targetPlayer, 0);
    EXPECT_EQ(player.hq->GetAvailableCP(), 10 - game.findLeaderActivity(c.chosen)->commandPoints);
    // One a day: planned already, he plans nothing more.
    game.aiChooseLeaderActivity(0);
    EXPECT_EQ(leader.GetActivityCount(), 1);
  }
}

TEST_F(ComputerPlayers, NoCommandPointNoActivity) {
  TGameXml& game = Build();
  TPlayer& player = readyComputer(game, 0);
  player.hq->cpSpent = player.hq->cpTotal;
  TScopedRandom draws({kMiss});
  game.aiChooseLeaderActivity(0);
  EXPECT_EQ(player.leader->GetActivityCount(), 0);
}

// Research is for established campaigns: the less established, the more
// often the manager lets it be; at 2 or below never.
TEST_F(ComputerPlayers, ResearchStartsByHowEstablishedTheCampaignIs) {
  struct Case {
    int established;
    std::vector<int> draws;
    bool tried;
  };
  // At 3 a second roll of 90 % stops him once the first has let him on.
  const Case cases[] = {
      {5, {kHit}, true},          {4, {kHit}, false},  {4, {kMiss}, true},  {4, {kMiss, kHit}, true},
      {3, {kMiss, kHit}, false}, {3, {kMiss}, true},  {2, {kMiss}, false}, {1, {kMiss}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("established " + std::to_string(c.established) + ", first draw " + std::to_string(c.draws[0]) +
                 " of " + std::to_string(c.draws.size()));
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    player.leader->establishedLevel = c.established;
    TScriptedRandom* script = nullptr;
    {
      auto source = std::make_unique<TScriptedRandom>(c.draws);
      script = source.get();
      TScopedRandom draws(std::move(source));
      game.aiStartResearch(0);
      // A research tried is either under way with its point spent, or
      // dropped at once, the point given back, when it cannot pay off.
      if (c.tried) {
        EXPECT_GT(script->Drawn(), 2);
        EXPECT_EQ(player.hq->GetAvailableCP(), player.research->IsResearching() ? 9 : 10);
      } else {
        EXPECT_FALSE(player.research->IsResearching());
        EXPECT_EQ(player.research->GetCount(), 0);
        EXPECT_EQ(player.hq->GetAvailableCP(), 10);
      }
    }
    // Nothing new while one is under way.
    if (player.research->IsResearching()) {
      const int count = player.research->GetCount();
      TScopedRandom draws({kHit});
      game.aiStartResearch(0);
      EXPECT_EQ(player.research->GetCount(), count);
    }
  }
}

// Spin on the first day of a turn: the story that matters most to him gets
// as many points as it scored, fewer when the odds reach 100 first, and none
// that cannot pay off.
TEST_F(ComputerPlayers, SpinGoesOnTheStoryThatMattersMost) {
  struct Case {
    const char* what;
    int about;  // the story's subject
    int kind;
    int established;
    int available;
    bool firstDay;
    int points;        // his spin points on the story afterwards
    int availableAfter;
  };
  const Case cases[] = {
      {"his own scandal of profile 5 scores 3", 0, 2, 3, 10, true, 3, 7},
      {"well established: 100 % after two points", 0, 2, 5, 10, true, 2, 8},
      {"his last point, with no hope, is taken back", 0, 2, 1, 1, true, 0, 1},
      {"a story about nobody", -1, 2, 3, 10, true, 0, 10},
      {"a story about a candidate he likes", 1, 2, 3, 10, true, 0, 10},
      {"not the first day of the turn", 0, 2, 3, 10, false, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    player.leader->establishedLevel = c.established;
    player.leader->relations->SetRelationLevel(1, 80);
    player.hq->cpSpent = player.hq->cpTotal - c.available;
    game.firstDayOfTurn = c.firstDay;
    ASSERT_NE(game.todaysNews, nullptr);
    game.todaysNews->Clear();
    game.todaysNews->AddStory(c.about, -1, 5, 0, "Story", c.kind);
    game.todaysNews->SetSpinnable(0, 1);
    TScopedRandom draws({kMiss});
    game.aiSpinNews(0);
    EXPECT_EQ(player.GetSpinPoints(game.todaysNews->GetStory(0)), c.points);
    EXPECT_EQ(player.hq->GetAvailableCP(), c.availableAfter);
  }
}

// The running mate's day, by the same pattern as the candidate's; the
// candidate's "develop campaign" rule sends the mate fundraising.
TEST_F(ComputerPlayers, TheRunningMatesActivityFollowsHisNeeds) {
  struct Case {
    const char* what;
    int energy;
    int debatingProgress;
    int established;
    std::vector<int> draws;  // theme focus, rest roll, then the rules'
    const char* chosen;      // null: he rests
  };
  const Case cases[] = {
      {"tired: the 80% roll says rest", 40, 50, 5, {kMiss, kHit}, nullptr},
      {"the develop rule wins: fundraiser", 100, 50, 2, {kMiss, kMiss, kHit}, "Fundraiser"},
      {"a poor debater (14) prepares", 100, 14, 5, {kMiss}, "Debate Prep"},
      {"debating 15, the 5% roll fails: barnstorming", 100, 15, 5, {kMiss}, "Barnstorming"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    player.SetViceLeader(player.leader->CreateViceLeader());
    TViceLeader& mate = *player.viceLeader;
    mate.energy = c.energy;
    mate.debatingProgress = c.debatingProgress;
    player.leader->establishedLevel = c.established;
    player.leader->raisesOwnFunds = false;
    player.leader->funds = 100000;
    TScopedRandom draws(c.draws);
    game.aiChooseViceLeaderActivity(0);
    if (!c.chosen) {
      EXPECT_EQ(mate.GetActivityCount(), 0);
      EXPECT_EQ(player.hq->GetAvailableCP(), 10);
      continue;
    }
    ASSERT_EQ(mate.GetActivityCount(), 1);
    EXPECT_EQ(mate.GetActivity(0)->name, c.chosen);
    EXPECT_EQ(player.hq->GetAvailableCP(), 10 - game.findViceLeaderActivity(c.chosen)->commandPoints);
    EXPECT_EQ(player.leader->GetActivityCount(), 0);
  }
}

// A policy speech goes on the next issue still open after a weighted one,
// the search wrapping from 21 to 4: wherever the one open issue lies, it is
// found, spent, and aimed as the theme aims it.
TEST_F(ComputerPlayers, APolicySpeechFindsTheIssueStillOpen) {
  for (const int open : {4, 12, 21}) {
    SCOPED_TRACE("open issue " + std::to_string(open));
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    TLeader& leader = *player.leader;
    leader.establishedLevel = 5;
    leader.raisesOwnFunds = false;
    leader.funds = 100000;
    for (int slot = 4; slot <= 21; ++slot) player.policySpeeches->SetAvailable(slot, slot == open ? 1 : 0);
    player.theme->SetSlotIssue(open, 0);
    player.theme->SetSlotWho(1, 0);
    // No rest; no debate prep, no issue practice (random(2) = 0); the 25 % speech roll wins.
    TScopedRandom draws({kMiss, kHit, kHit, kHit});
    game.aiChooseLeaderActivity(0);
    ASSERT_EQ(leader.GetActivityCount(), 1);
    const TActivity& speech = *leader.GetActivity(0);
    EXPECT_EQ(speech.name, "Policy Speech");
    EXPECT_EQ(speech.focus, open);
    EXPECT_EQ(speech.targetPlayer, 1);
    EXPECT_FALSE(player.policySpeeches->IsAvailable(open));
  }
}

namespace {

// A finished ad of player 0 about the target.
void finishedAd(AdBox& box, int target) {
  box.CreateAd(target, 0, "Spot" + std::to_string(box.GetCount()), 100, 0, 50, 1, 0, 1.0, 1, 0, 0, -1, false, 0, 0);
  box.FinishProduction(box.GetCount() - 1);
  box.SetFocus(box.GetCount() - 1, 5);
}

std::vector<std::string> adNames(const AdBox& box) {
  std::vector<std::string> names;
  for (int i = 0; i < box.GetCount(); ++i) names.push_back(box.GetName(i));
  return names;
}

// The player's one finished ad of power 5, at his own party, placed on the
// first day of a turn.
const AdBox& placeOneAd(TGameXml& game, TPlayer& player) {
  AdBox& box = *player.adBox;
  finishedAd(box, 0);
  box.GetAd(0)->power = 5;
  game.daysPerTurn = 7;
  game.today = game.startDate;
  game.aiPlaceAds(player.playerIndex);
  return box;
}

}  // namespace

// On the first day of a turn the manager drops the ads he cannot place: a
// halted one, one aimed at nobody, one aimed at a pact partner; removals in
// a row each bring the next ad under review. The ad in production stays.
TEST_F(ComputerPlayers, AdsThatCannotRunAreDroppedOnTheFirstDay) {
  TGameXml& game = Build();
  TPlayer& player = readyComputer(game, 0);
  player.leader->relations->AddPact(game.getPlayer(1)->leader.get());
  AdBox& box = *player.adBox;
  finishedAd(box, 0);  // Spot0: his own, kept
  finishedAd(box, 0);  // Spot1: halted
  box.GetAd(1)->halted = 1;
  finishedAd(box, 1);  // Spot2: at his pact partner
  finishedAd(box, -1);  // Spot3: at nobody
  box.CreateAd(0, 0, "Spot4", 100, 3, 50, 1, 0, 1.0, 1, 0, 0, -1, false, 0, 0);  // in production
  finishedAd(box, 2);  // Spot5: at a rival, kept
  game.daysPerTurn = 7;
  game.today = game.startDate + 1;
  ASSERT_FALSE(game.isFirstDayOfTurn());
  game.aiPlaceAds(0);
  EXPECT_EQ(box.GetCount(), 6) << "not on another day";
  game.today = game.startDate;
  ASSERT_TRUE(game.isFirstDayOfTurn());
  game.aiPlaceAds(0);
  EXPECT_EQ(adNames(box), (std::vector<std::string>{"Spot0", "Spot4", "Spot5"}));
}

// An ad runs in a region whose value reaches the threshold
// 50 - (100 / money coefficient) x funds x 0.000001 x (2200 div fundraising
// coefficient), the first quotient real, the second whole.
TEST_F(ComputerPlayers, AnAdRunsWhereTheRegionReachesTheThreshold) {
  struct Case {
    const char* what;
    int moneyCoefficient, fundraisingCoefficient, funds, value;
    bool runs;
  };
  const Case cases[] = {
      // 50 - 0.5 x 20 x 1 = 40
      {"value at the threshold", 200, 2200, 20000000, 40, true},
      {"value one below", 200, 2200, 20000000, 39, false},
      // 2200 div 3000 = 0: the threshold stays 50
      {"the whole quotient is 0", 200, 3000, 20000000, 49, false},
      // 50 - 0.25 x 20 x 2 = 40
      {"a quarter of the funds' weight", 400, 1100, 20000000, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    game.setMoneyCoefficient(c.moneyCoefficient);
    game.fundraising_coefficient = c.fundraisingCoefficient;
    player.leader->funds = c.funds;
    player.generalStrategyKind = 1;  // spending at its pace while he has funds
    for (int r = 0; r < game.getNumRegions(); ++r)
      game.getStrategyInUse(&player)->SetPriority(game.getRegion(r), c.value);
    const AdBox& box = placeOneAd(game, player);
    for (int r = 0; r < game.getNumRegions(); ++r) EXPECT_EQ(box.IsRunningInRegion(0, r), c.runs) << r;
  }
}

// Where the ad is not worth running it is taken off, and what it had under
// way there goes with it: a start counting down in North, free credits
// booked in South. East, off with nothing booked, stays as it is.
TEST_F(ComputerPlayers, TakingAnAdOffUndoesItsPendingStartAndFreeCredits) {
  TGameXml& game = Build();
  TPlayer& player = readyComputer(game, 0);
  game.setMoneyCoefficient(200);
  game.fundraising_coefficient = 2200;
  player.leader->funds = 20000000;  // threshold 40
  player.generalStrategyKind = 1;
  for (int r = 0; r < game.getNumRegions(); ++r) game.getStrategyInUse(&player)->SetPriority(game.getRegion(r), 39);
  AdBox& box = *player.adBox;
  finishedAd(box, 0);
  box.SetStartCountdown(0, 0, 2);
  box.SetUsesFreeCreditsInRegion(0, 1, true);
  game.daysPerTurn = 7;
  game.today = game.startDate;
  game.aiPlaceAds(0);
  for (int r = 0; r < game.getNumRegions(); ++r) {
    EXPECT_FALSE(box.IsRunningInRegion(0, r)) << r;
    EXPECT_EQ(box.GetStartCountdown(0, r), 0) << r;
    EXPECT_FALSE(box.UsesFreeCreditsInRegion(0, r)) << r;
  }
}

// A map region stands for every region shown under its display name: the
// ad is switched for all of them at once, so the last of them weighed
// decides for the group. East is shown as North; the threshold is 40.
TEST_F(ComputerPlayers, AnAdIsSwitchedForEveryRegionUnderADisplayName) {
  struct Case {
    const char* what;
    int values[3];  // North, South, East
    bool onAir[3];
  };
  const Case cases[] = {
      {"East below: North goes off with it", {45, 45, 10}, {false, true, false}},
      {"North below: East takes it on air", {10, 45, 45}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    game.setMoneyCoefficient(200);
    game.fundraising_coefficient = 2200;
    player.leader->funds = 20000000;
    player.generalStrategyKind = 1;
    game.getRegion(2)->description->displayName = "North";
    for (int r = 0; r < game.getNumRegions(); ++r)
      game.getStrategyInUse(&player)->SetPriority(game.getRegion(r), c.values[r]);
    const AdBox& box = placeOneAd(game, player);
    for (int r = 0; r < game.getNumRegions(); ++r) EXPECT_EQ(box.IsRunningInRegion(0, r), c.onAir[r]) << r;
  }
}

// More than four ads: idle ones go, first first, until four are left; one on
// air or in production is never taken.
TEST_F(ComputerPlayers, IdleAdsBeyondFourAreDeleted) {
  struct Case {
    const char* what;
    int first;  // 0 idle, 1 on air, 2 in production
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"six idle ads: two go", 0, {"Spot2", "Spot3", "Spot4", "Spot5"}},
      {"one on air and five idle", 1, {"Spot0", "Spot3", "Spot4", "Spot5"}},
      {"one in production and five idle", 2, {"Spot0", "Spot3", "Spot4", "Spot5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    AdBox& box = *readyComputer(game, 0).adBox;
    if (c.first == 2)
      box.CreateAd(0, 0, "Spot0", 100, 3, 50, 1, 0, 1.0, 1, 0, 0, -1, false, 0, 0);
    else
      finishedAd(box, 0);
    if (c.first == 1) game.setAdInRegion(0, 0, 1, 1, false);
    for (int i = 1; i < 6; ++i) finishedAd(box, 0);
    game.aiDeleteIdleAds(0);
    EXPECT_EQ(adNames(box), c.left);
    game.aiDeleteIdleAds(0);
    EXPECT_EQ(box.GetCount(), 4) << "four stay";
  }
}

// One new ad a turn, at the highest quality, of a type drawn at random, on
// a theme issue and aimed as the theme aims it.
TEST_F(ComputerPlayers, AnAdIsStartedOnTheFirstDayOfATurn) {
  TGameXml& game = Build();
  TPlayer& player = readyComputer(game, 0);
  player.leader->funds = 10000000;
  player.leader->charisma = 3;
  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    player.theme->SetSlotIssue(6 + slot, slot);
    player.theme->SetSlotWho(2, slot);
  }
  AdBox& box = *player.adBox;
  game.daysPerTurn = 7;
  game.today = game.startDate + 1;
  TScopedRandom draws({1});
  game.aiProduceAds(0);
  EXPECT_EQ(box.GetCount(), 0) << "not on another day";
  game.today = game.startDate;
  game.aiProduceAds(0);
  ASSERT_EQ(box.GetCount(), 1);
  EXPECT_EQ(box.GetName(0), "RADIO");  // random(3) = 1
  EXPECT_EQ(box.GetAdType(0), 1);
  EXPECT_EQ(box.GetQuality(0), 2);
  EXPECT_EQ(box.GetProductionBudget(0), 20000);
  EXPECT_EQ(box.GetTotalDaysToMake(0), 5);
  EXPECT_EQ(box.GetMaxTurnsCanRun(0), 10);  // -1 in the scenario
  EXPECT_TRUE(player.theme->IsThemeIssue(box.GetFocus(0)));
  EXPECT_EQ(box.GetTargetPlayer(0), 2);
  game.aiProduceAds(0);
  EXPECT_EQ(box.GetCount(), 1) << "one is being made";
}

// On a day whose number is a multiple of the days per turn, the endorser
// where he is closest behind gets as many offers of points and command
// points as the difficulty gives rounds.
TEST_F(ComputerPlayers, EndorsersAreCourtedInRoundsByDifficulty) {
  struct Case {
    int difficulty;
    int dayOffset;  // from a multiple of the days per turn
    int rounds;
  };
  const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {5, 0, 1}, {2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", day +" + std::to_string(c.dayOffset));
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    player.leader->establishedLevel = 3;
    game.computer_difficulty = c.difficulty;
    game.daysPerTurn = 7;
    game.today = 7 * static_cast<int>(game.today / 7) + 14 + c.dayOffset;
    // Only the nationwide endorser is courted; the rival leads him there by 2.
    ASSERT_GE(game.endorsers->GetCount(), 1);
    TEndorser& nationwide = *game.endorsers->GetEndorser(0);
    ASSERT_TRUE(nationwide.AffectsAllRegions());
    nationwide.startDate = game.today - 1;
    game.getPlayer(1)->endorserOffers->SetScore(0, 2);
    EndorserOfferBox& offers = *player.endorserOffers;
    const int offersLeft = offers.GetOffersLeft();
    TScopedRandom draws({kHit});
    game.aiMakeEndorserOffers(0);
    EXPECT_EQ(offers.GetOffersMade(0), c.rounds);
    EXPECT_EQ(offers.GetOffersLeft(), offersLeft - c.rounds);
    EXPECT_EQ(offers.GetCPOffered(0), c.rounds);
    EXPECT_EQ(player.hq->GetAvailableCP(), 10 - c.rounds);
    for (int e = 1; e < game.endorsers->GetCount(); ++e) EXPECT_EQ(offers.GetOffersMade(e), 0);
  }
}

// Found scandals go to the press, except a lone one held back for the last
// three days before the vote, and never one against a pact partner.
TEST_F(ComputerPlayers, ScandalsAreReleasedOrHeldBack) {
  struct Case {
    const char* what;
    int scandals;
    int daysToVote;
    int holdRoll;  // the 95 % roll
    int primaryKind;
    bool pact;
    bool released;
  };
  const Case cases[] = {
      {"a lone scandal ten days out is held", 1, 10, kHit, 0, false, false},
      {"a lone scandal three days out goes", 1, 3, kHit, 0, false, true},
      {"the 95 % roll fails: it goes", 1, 10, kMiss, 0, false, true},
      {"in the primaries it goes", 1, 10, kHit, 1, false, true},
      {"two scandals go", 2, 10, kHit, 0, false, true},
      {"never against a pact partner", 2, 3, kHit, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    player.primaryStrategyKind = c.primaryKind;
    if (c.pact) player.leader->relations->AddPact(game.getPlayer(1)->leader.get());
    Research& research = *player.research;
    {
      TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
      for (int i = 0; i < c.scandals; ++i) research.AddFoundBreakthrough(i, 1);
    }
    ASSERT_EQ(research.CountScandals(), c.scandals);
    game.today = game.electionDay - c.daysToVote;
    TScopedRandom draws({c.holdRoll});
    game.aiReviewResearch(0);
    for (int i = 0; i < c.scandals; ++i) EXPECT_EQ(research.IsInUse(i), c.released) << "scandal " << i;
  }
}

// With the 9 % roll a theme slot is aimed at the top rival of his poll, or
// back at himself when that rival is his pact partner; with the 10 % roll
// instead, at himself.
TEST_F(ComputerPlayers, ThemeSlotsAreAimedAtTheTopRival) {
  struct Case {
    const char* what;
    bool pact;
    std::vector<int> draws;  // per slot: the 9 % roll, then the 10 % roll
    int aimedAtRival;        // slots aimed at the rival
  };
  const Case cases[] = {
      {"every slot at the rival", false, {kHit}, 3},
      {"his pact partner is spared", true, {kHit}, 0},
      {"neither roll: nothing moves", false, {kMiss}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build(false);
    {
      TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
      game.beginGame();
    }
    TPlayer& player = readyComputer(game, 0);
    player.primaryStrategyKind = 0;
    const TLeader* rival = player.generalPoll->GetTopRival(game.nation.get(), player.leader.get());
    ASSERT_NE(rival, nullptr);
    const int rivalNumber = game.getPlayerNumber(rival);
    ASSERT_GT(rivalNumber, 0);
    if (c.pact) player.leader->relations->AddPact(const_cast<TLeader*>(rival));
    // Aimed elsewhere first, so that every change shows.
    const int elsewhere = rivalNumber == 1 ? 2 : 1;
    for (int slot = 0; slot < Theme::kSlots; ++slot) player.theme->SetSlotWho(elsewhere, slot);
    TScopedRandom draws(c.draws);
    game.aiSetThemeTargets(0);
    for (int slot = 0; slot < Theme::kSlots; ++slot) {
      const int who = player.theme->GetSlotWho(slot);
      if (c.aimedAtRival < 0)
        EXPECT_EQ(who, elsewhere);
      else if (c.aimedAtRival > 0)
        EXPECT_EQ(who, rivalNumber);
      else
        EXPECT_EQ(who, 0);
    }
  }
}

// In the primaries with nothing at stake in any region, the main rival is
// the party's first candidate, here he himself: every slot the 9 % roll
// picks is aimed at him.
TEST_F(ComputerPlayers, WithNoPrimaryRivalAheadTheThemeStaysOnHimself) {
  TGameXml& game = Build(true);
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
    game.beginGame();
  }
  TPlayer& player = readyComputer(game, 0);
  player.primaryStrategyKind = 1;
  ASSERT_NE(player.primaryPoll, nullptr);
  ASSERT_EQ(player.leader->party->leaders.front(), player.leader.get());
  for (int r = 0; r < game.getNumRegions(); ++r) player.primaryStrategy->SetPriority(game.getRegion(r), 0);
  for (int slot = 0; slot < Theme::kSlots; ++slot) player.theme->SetSlotWho(2, slot);
  TScopedRandom draws({kHit});
  game.aiSetThemeTargets(0);
  for (int slot = 0; slot < Theme::kSlots; ++slot) EXPECT_EQ(player.theme->GetSlotWho(slot), 0) << slot;
}

namespace {

// A finished ad of the given cost weight (the running cost per person
// grows with it), switched on at once where placed.
void weightedAd(AdBox& box, double costCoefficient) {
  box.CreateAd(0, 0, "Spot" + std::to_string(box.GetCount()), 100, 0, 50, 1, 0, costCoefficient, 1, 0, 0, -1, false,
               0, 0);
  box.FinishProduction(box.GetCount() - 1);
  box.SetFocus(box.GetCount() - 1, 5);
  box.GetAd(box.GetCount() - 1)->power = 5;
}

}  // namespace

// Ads are placed region by region while what earlier ads cost and the
// region's cost stay below 0.3 x the funds. An ad's level is 2: a region
// costs (2 x 2 x 1.5 + 1) x its people x 5 / 1000: North 35,000, South
// 21,000, East 14,000; once on air an ad of weight 1 costs (2 x 2 x 3 x 0.5
// + 1) x 0.00005 = 0.00035 a person a turn, one of weight 100 0.035 (70,000
// on all three regions).
TEST_F(ComputerPlayers, AdsArePlacedWithinThreeTenthsOfTheFunds) {
  struct Case {
    const char* what;
    int funds;
    bool heavyFirst;  // an ad of weight 100 on air everywhere comes first
    std::vector<bool> onAir;  // the last ad's North, South, East
    double lastWeight = 1;
  };
  const Case cases[] = {
      {"30,000: not North; South 21,000; East 210 + 14,000", 100000, false, {false, true, true}},
      {"36,000: North 35,000 too", 120000, false, {true, true, true}},
      {"18,000: East alone", 60000, false, {false, false, true}},
      // 90,000: after the first ad's 70,000, only East's 14,000 fits.
      {"what the first ad costs counts", 300000, true, {false, false, true}},
      // 45,000: North; then the ad's own 35,000 on air there leaves no room
      // for South's 21,000 nor East's 14,000.
      {"what the ad itself costs on air counts", 150000, false, {true, false, false}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    game.setMoneyCoefficient(1);
    game.fundraising_coefficient = 10;  // 2200 div 10: the threshold is far below 0
    player.leader->funds = c.funds;
    player.generalStrategyKind = 1;
    AdBox& box = *player.adBox;
    if (c.heavyFirst) {
      weightedAd(box, 100);
      for (int r = 0; r < game.getNumRegions(); ++r) game.setAdInRegion(0, 0, r, 1, false);
    }
    weightedAd(box, c.lastWeight);
    game.daysPerTurn = 7;
    game.today = game.startDate;
    game.aiPlaceAds(0);
    const int last = box.GetCount() - 1;
    for (int r = 0; r < game.getNumRegions(); ++r) EXPECT_EQ(box.IsRunningInRegion(last, r), c.onAir[r]) << r;
    if (c.heavyFirst) {
      for (int r = 0; r < game.getNumRegions(); ++r) EXPECT_TRUE(box.IsRunningInRegion(0, r)) << r;
    }
  }
}

// With the general strategy set by the calendar (kind 0) an ad goes on air
// only while the funds less what every ad on air costs a turn stay at or
// above the budget (the starting funds + 1; the ad ban is as far off as
// the turn's start, so no share of the budget is spent yet). The heavy ad
// runs everywhere for 70,000; the light one costs 350 once on in North and
// 560 with South: a budget 70,450 under the funds lets North and South on,
// not East.
TEST_F(ComputerPlayers, TheSpendingPaceWeighsEveryAdOnAir) {
  TGameXml& game = Build();
  TPlayer& player = readyComputer(game, 0);
  game.setMoneyCoefficient(1);
  game.fundraising_coefficient = 10;
  player.generalStrategyKind = 0;
  player.leader->raisesOwnFunds = true;
  player.leader->funds = 1000000;
  player.leader->startingFunds = 1000000 - 70450 - 1;
  AdBox& box = *player.adBox;
  weightedAd(box, 100);
  for (int r = 0; r < game.getNumRegions(); ++r) game.setAdInRegion(0, 0, r, 1, false);
  weightedAd(box, 1);
  game.daysPerTurn = 7;
  game.today = game.startDate;
  game.aiPlaceAds(0);
  const std::vector<bool> onAir = {true, true, false};
  for (int r = 0; r < game.getNumRegions(); ++r) {
    EXPECT_TRUE(box.IsRunningInRegion(0, r)) << r;
    EXPECT_EQ(box.IsRunningInRegion(1, r), onAir[r]) << r;
  }
}

// An ad whose kind has free credits left is placed on them.
TEST_F(ComputerPlayers, AnAdIsPlacedOnFreeCreditsWhileAnyAreLeft) {
  for (const char* credits : {"5", "0", ""}) {
    SCOPED_TRACE(credits);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    if (*credits) {
      auto table = std::make_unique<TStringList>();
      for (const char* line : {"Spot0", "@num_credits", credits}) table->Add(line);
      player.adBox = std::make_unique<AdBox>(game.getNumRegions() + 1, 5, 1000, 1, std::move(table), &game);
    }
    player.leader->funds = 10000000;
    player.generalStrategyKind = 1;
    AdBox& box = *player.adBox;
    weightedAd(box, 1);
    game.daysPerTurn = 7;
    game.today = game.startDate;
    game.aiPlaceAds(0);
    const bool free = std::string(credits) == "5";
    for (int r = 0; r < game.getNumRegions(); ++r) {
      EXPECT_TRUE(box.IsRunningInRegion(0, r)) << r;
      EXPECT_EQ(box.UsesFreeCreditsInRegion(0, r), free) << r;
    }
  }
}

// Foot soldiers: in the region the strategy picks, with 25 %, room for one
// more and 20 x the established level per cent; 30 % of them raise funds.
TEST_F(ComputerPlayers, FootSoldiersAreRecruitedByChanceAndStanding) {
  struct Case {
    const char* what;
    int established;
    int soldiers;  // already in South
    bool recruiting;
    int draw25, drawLevel, draw30;
    bool recruits, fundraise;
  };
  const Case cases[] = {
      {"all three won, a fundraiser", 3, 0, false, 2499, 5999, 2999, true, true},
      {"a campaigner", 3, 0, false, 2499, 5999, 3000, true, false},
      {"25 % lost", 3, 0, false, 2500, 0, 0, false, false},
      {"60 % at level 3 lost", 3, 0, false, 0, 6000, 0, false, false},
      {"level 5 always", 5, 0, false, 0, 9999, 0, true, true},
      {"four and room for one", 3, 4, false, 0, 0, 0, true, true},
      {"South is full", 3, 5, false, 0, 0, 0, false, false},
      {"already recruiting", 3, 0, true, 0, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build();
    TPlayer& player = readyComputer(game, 0);
    player.leader->establishedLevel = c.established;
    for (int r = 0; r < game.getNumRegions(); ++r) game.getStrategyInUse(&player)->SetPriority(game.getRegion(r), 100);
    FootSoldiersBox& south = *player.GetRegionInfo(1)->GetFootSoldiersBox();
    for (int i = 0; i < c.soldiers; ++i) south.AddFootSoldier(false);
    if (c.recruiting) south.ToggleRecruiting(false);
    // random(3) = 1 starts the walk at South, worth 100: taken.
    TScopedRandom draws({1, kHit, c.draw25, c.drawLevel, c.draw30});
    game.aiCreateFootSoldiers(0);
    EXPECT_EQ(south.IsRecruiting(), c.recruits);
    EXPECT_EQ(south.autoFundraise, c.fundraise);
    for (int r : {0, 2}) EXPECT_FALSE(player.GetRegionInfo(r)->GetFootSoldiersBox()->IsRecruiting()) << r;
  }
}

// A crusader is hired with E x 0.2 x (regions on the ballot div 2) per cent
// (three regions: div 2 is 1), halved for each one he has, once ten days
// have passed and while more than twice the ten days of hiring remain.
TEST_F(ComputerPlayers, CrusadersAreHiredByChanceOnceTheCampaignIsUnderWay) {
  struct Case {
    const char* what;
    int established;
    int crusaders;
    int daysSinceStart;
    int draw;
    bool hires;
  };
  const Case cases[] = {
      {"level 5: 1 %", 5, 0, 10, 99, true},
      {"level 5: 1 % lost", 5, 0, 10, 100, false},
      {"level 2: 0.4 %", 2, 0, 10, 39, true},
      {"level 2: 0.4 % lost", 2, 0, 10, 40, false},
      {"one crusader: 0.5 %", 5, 1, 10, 49, true},
      {"one crusader: 0.5 % lost", 5, 1, 10, 50, false},
      {"nine days in", 5, 0, 9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build(false);
    TPlayer& player = readyComputer(game, 0);
    TLeader& leader = *player.leader;
    leader.establishedLevel = c.established;
    leader.relations->AddPIPs(&leader, 100);
    CrusadersBox& box = *player.hq->crusaders;
    for (int i = 0; i < c.crusaders; ++i) box.crusaderList.push_back(std::make_unique<Crusader>(game.getNumRegions()));
    game.daysPerTurn = 1;
    game.today = game.startDate + c.daysSinceStart;
    ASSERT_GT(game.getTurnsUntilContest(nullptr), 20);
    TStringList names;
    game.getAvailableCrusaders(0, names);
    ASSERT_EQ(names.Count(), 2);
    const int available = player.hq->GetAvailableCP();
    // The chance, then random(2) = 1: the second name.
    TScopedRandom draws({c.draw, 1});
    game.aiManageCrusaders(0);
    EXPECT_EQ(box.IsHiring(), c.hires);
    if (!c.hires) continue;
    EXPECT_EQ(box.pendingName, "Jory Jessop");
    EXPECT_EQ(player.hq->GetAvailableCP(), available - box.GetHiringCPPerDay());
  }

  // Too late: twenty turns or fewer before the general election.
  TGameXml& game = Build(false);
  TPlayer& player = readyComputer(game, 0);
  player.leader->establishedLevel = 5;
  player.leader->relations->AddPIPs(player.leader.get(), 100);
  game.daysPerTurn = 1;
  for (game.today = game.startDate + 10; game.getTurnsUntilContest(nullptr) > 21; game.today = game.today + 1) {
  }
  for (const auto& [turns, hires] : {std::pair{21, true}, std::pair{20, false}}) {
    SCOPED_TRACE(turns);
    ASSERT_EQ(game.getTurnsUntilContest(nullptr), turns);
    TScopedRandom draws({kHit});
    game.aiManageCrusaders(0);
    EXPECT_EQ(player.hq->crusaders->IsHiring(), hires);
    game.dismissCrusader(0, "");
    game.today = game.today + 1;
  }
}

// The day's decisions run in their order: the spin of every computer
// candidate first (its points leave none for an activity), and the ads
// are placed before idle ones are deleted (placed ads are not idle).
TEST_F(ComputerPlayers, TheDaysDecisionsRunInTheirOrder) {
  TGameXml& game = Build();
  TPlayer& player = readyComputer(game, 0);
  TLeader& leader = *player.leader;
  leader.establishedLevel = 3;
  leader.energy = 100;
  leader.funds = 10000000;
  leader.raisesOwnFunds = false;
  leader.debatingProgress = 50;
  leader.issueFamiliarityProgress = 50;
  player.hq->cpSpent = player.hq->cpTotal - 1;
  AdBox& box = *player.adBox;
  for (int i = 0; i < 6; ++i) weightedAd(box, 1);
  game.daysPerTurn = 7;
  game.today = game.startDate;
  game.firstDayOfTurn = true;
  game.todaysNews->Clear();
  game.todaysNews->AddStory(0, -1, 1, 0, "Story", 0);
  game.todaysNews->SetSpinnable(0, 1);
  // Every chance below 100 lost: the spin scores 1 (his own story), and
  // alone he would barnstorm.
  TScopedRandom draws({kMiss});
  game.aiDailyDecisions();
  EXPECT_EQ(player.GetSpinPoints(game.todaysNews->GetStory(0)), 1);
  EXPECT_EQ(leader.GetActivityCount(), 0);
  EXPECT_EQ(box.GetCount(), 6);
}

// Both Blue candidates read one primaries poll (20 delegates, majority 11;
// each projected 12): North's contest is held and gave Dunmere its 11,
// Kettering none. While the day's decisions are taken the poll serves both,
// yet each is judged on his own delegates: Dunmere has secured the
// nomination, Kettering leads and is still chasing it.
TEST_F(ComputerPlayers, CandidatesReadingOnePollAreEachJudgedOnTheirOwnDelegates) {
  TGameXml& game = Build(true);
  TPlayer& dunmere = readyComputer(game, 0);
  TPlayer& kettering = readyComputer(game, 1);
  TParty* blue = dunmere.leader->party;
  ASSERT_EQ(kettering.leader->party, blue);
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(2));
    game.takePoll(nullptr);
    blue->TakePrimaryPoll(game.getLatestPublicPoll(), game.nation.get(), 0);
  }
  TPollData& party = *blue->GetLatestPoll();
  TSeats& national = *party.OwnRegionSeats(game.nation.get());
  national.totalSeats = 20;
  national.SetSeats(12, dunmere.leader.get());
  national.SetSeats(12, kettering.leader.get());
  game.getRegion(0)->GetElectionEventForParty(blue)->held = true;
  party.OwnRegionSeats(game.getRegion(0))->SetSeats(11, dunmere.leader.get());
  party.OwnRegionSeats(game.getRegion(0))->SetSeats(0, kettering.leader.get());
  for (TPlayer* player : {&dunmere, &kettering}) {
    player->primaryPoll->CopyFrom(party);
    player->generalPoll->CopyFrom(*game.getLatestPublicPoll());
    player->leader->raisesOwnFunds = false;
  }
  ASSERT_TRUE(dunmere.primaryPoll->SharesEntriesWith(*kettering.primaryPoll));
  TScopedRandom draws({kMiss});
  game.aiDailyDecisions();
  EXPECT_EQ(dunmere.primaryStrategyKind, 0);
  EXPECT_EQ(dunmere.generalStrategyKind, 0) << "secured, and the party pays";
  EXPECT_EQ(kettering.primaryStrategyKind, 1);
  EXPECT_EQ(kettering.generalStrategyKind, 3);
  // The same poll, asked again once the day's decisions are over.
  dunmere.primaryStrategyKind = kettering.primaryStrategyKind = -1;
  game.updateStrategyKind(&kettering);
  game.updateStrategyKind(&dunmere);
  EXPECT_EQ(dunmere.primaryStrategyKind, 0);
  EXPECT_EQ(kettering.primaryStrategyKind, 1);
}
