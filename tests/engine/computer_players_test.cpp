// The computer players' daily decisions, each staged so that its rule shows:
// what a campaign manager decides for a candidate in a given state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/activities/activity.h"
#include "data/activities/research.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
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
