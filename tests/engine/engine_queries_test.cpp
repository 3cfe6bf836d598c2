// The engine's read-only questions: hot-seat order, ads left to make, the
// spectrum, ballots, the newest poll, the primaries rival, the poll day text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ads/ad_box.h"
#include "data/ads/ad_types.h"
#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/candidates/electoral_strategy.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "mini_game.h"

using EngineQueries = MiniGame;

namespace {

// L local human, R remote human, C computer, one letter a player.
void seat(TGameXml& game, const std::string& kinds) {
  for (int i = 0; i < game.getNumPlayers(); ++i) {
    game.getPlayer(i)->control = kinds[i] == 'C' ? 1 : 0;
    game.getPlayer(i)->networkHuman = kinds[i] == 'R' ? 1 : 0;
  }
}

}  // namespace

TEST_F(EngineQueries, HotSeatOrderOverLocalRemoteAndComputerPlayers) {
  TGameXml& game = Build();
  struct Case {
    std::string kinds;
    std::vector<int> next;           // getNextHumanPlayer of each index
    std::vector<bool> anotherAfter;  // isAnotherLocalHumanAfter
    std::vector<bool> firstHuman;    // isFirstHumanPlayer
    bool several;
    int humans;
  };
  const Case cases[] = {
      {"LCRL", {2, 2, 3, 0}, {true, true, true, false}, {true, false, false, false}, true, 3},
      // A remote human counts as a human but never as one at this machine.
      {"CRCC", {1, 1, 1, 1}, {false, false, false, false}, {false, true, false, false}, false, 1},
      {"CCLC", {2, 2, 2, 2}, {true, true, false, false}, {false, false, true, false}, false, 1},
      // Nobody human: no next human, where the walk would never end.
      {"CCCC", {-1, -1, -1, -1}, {false, false, false, false}, {false, false, false, false}, false, 0},
  };
  for (const Case& c : cases) {
    seat(game, c.kinds);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(game.getNextHumanPlayer(i), c.next[i]) << c.kinds << " " << i;
      EXPECT_EQ(game.isAnotherLocalHumanAfter(i), c.anotherAfter[i]) << c.kinds << " " << i;
      EXPECT_EQ(game.isLastLocalHuman(i), !c.anotherAfter[i]) << c.kinds << " " << i;
      EXPECT_EQ(game.isFirstHumanPlayer(i), c.firstHuman[i]) << c.kinds << " " << i;
    }
    EXPECT_EQ(game.hasSeveralLocalHumans(), c.several) << c.kinds;
    EXPECT_EQ(game.getNumHumanPlayers(), c.humans) << c.kinds;
    EXPECT_EQ(game.hasComputerPlayer(), c.kinds.find('C') != std::string::npos) << c.kinds;
  }
  // Before the first turn the index is -1: the first human comes next.
  seat(game, "CLCL");
  EXPECT_EQ(game.getNextHumanPlayer(-1), 1);
  EXPECT_TRUE(game.isAnotherLocalHumanAfter(-1));
  EXPECT_FALSE(game.isValidPlayerIndex(4));
  EXPECT_FALSE(game.isValidPlayerIndex(-1));
  EXPECT_TRUE(game.isValidPlayerIndex(3));
}

TEST_F(EngineQueries, AdsLeftToMakeIsTheSmallerLimit) {
  TGameXml& game = Build();
  auto type = std::make_unique<TAdType>();
  type->id = "SPOT";
  type->immediatelyAvailable = 5;
  game.adTypes->Add(std::move(type));
  game.max_per_player = 3;
  TPlayer& player = *game.getPlayer(0);
  player.AdjustAdCredits("SPOT", 1);
  const auto makeAd = [&](int daysToMake) {
    player.adBox->CreateAd(-1, 0, "Spot", 100, daysToMake, 50, 1, 0, 1.0, 1, 0, 0, -1, false, 0, 0);
  };
  makeAd(0);
  makeAd(0);
  makeAd(3);  // in production
  EXPECT_EQ(game.getAdsLeftToMake(0, "SPOT"), 1);
  player.adBox->RemoveAd(2);
  player.adBox->RemoveAd(1);
  player.adBox->RemoveAd(0);
  EXPECT_EQ(game.getAdsLeftToMake(0, "SPOT"), 3);
  for (int i = 0; i < 4; ++i) player.AdjustAdCredits("SPOT", 1);
  EXPECT_EQ(game.getAdsLeftToMake(0, "SPOT"), 0);
  EXPECT_EQ(game.getAdsLeftToMake(9, "SPOT"), 0);
}

TEST_F(EngineQueries, SpectrumPositionIsTheImportanceWeightedMeanInSinglePrecision) {
  TGameXml& game = Build();
  TLeader& leader = *game.getPlayer(0)->leader;
  float weighted = 0;
  float weights = 0;
  for (int slot = TPoliticalUnitIssues::kFirstIssueSlot; slot < TPoliticalUnitIssues::kSlots; ++slot) {
    TIssue* national = game.nation->issues->GetIssue(slot);
    ASSERT_NE(national, nullptr);
    national->importance = slot == 4 ? 3.3 : 1.1;
    leader.GetIssuePosition(slot)->position = slot == 4 ? 7 : 1;
    weighted += static_cast<float>(national->importance) * static_cast<float>(slot == 4 ? 7 : 1);
    weights += static_cast<float>(national->importance);
  }
  const double position = game.getSpectrumPosition(0);
  EXPECT_EQ(position, static_cast<double>(weighted / weights));
  // About (3.3 x 7 + 17 x 1.1) / (3.3 + 18.7) = 1.9.
  EXPECT_NEAR(position, 1.9, 1e-5);
}

TEST_F(EngineQueries, RegionsOnBallot) {
  TGameXml& game = Build();
  TLeader& blue = *game.getPlayer(0)->leader;
  const int general = game.countRegionsOnBallot(&blue, false);
  const int primaries = game.countRegionsOnBallot(&blue, true);
  EXPECT_EQ(general, 3);
  EXPECT_EQ(primaries, 3);
  TElectionEvent* contest = game.getRegion(1)->GetElectionEventForParty(nullptr);
  contest->ballot->GetPartyOnBallotByName(blue.party->id)->onBallot = false;
  EXPECT_EQ(game.countRegionsOnBallot(&blue, false), 2);
  EXPECT_EQ(game.countRegionsOnBallot(&blue, true), 3);
}

TEST_F(EngineQueries, LatestPublicPollReportsAnEmptyHistory) {
  TGameXml& game = Build();
  kzt_test::TakeReports();
  EXPECT_EQ(game.getLatestPublicPoll(), nullptr);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "No poll data");
  EXPECT_EQ(reports[0].caption, "TGameXml::getLatestPublicPoll");
  game.takePoll(nullptr);
  game.takePoll(nullptr);
  EXPECT_EQ(game.getLatestPublicPoll(), game.pollHistory.back().get());
  EXPECT_EQ(game.pollHistory.size(), 2u);
}

TEST_F(EngineQueries, PollResultsDayText) {
  TGameXml& game = Build();
  const char* const expected[] = {"Unknown", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                  "Friday",  "Saturday", "Sunday", "Unknown"};
  for (int setting = -1; setting <= 8; ++setting) {
    game.pollresults_day = setting;
    EXPECT_EQ(game.getPollResultsDayText(), expected[setting + 1]) << setting;
  }
}

TEST_F(EngineQueries, PartyPositionMovesTowardTheRegionsSide) {
  TGameXml& game = Build();
  TParty* blue = game.parties->GetPartyByName("BLU");
  const int slot = 4;
  TIssue* platform = nullptr;
  for (const auto& issue : blue->issues)
    if (issue->id == game.nation->issues->GetIssue(slot)->id) platform = issue.get();
  ASSERT_NE(platform, nullptr);
  TPoliticalUnit* region = game.getRegion(0);
  struct Case {
    double centre;
    double party;
    double result;
  };
  for (const Case c : {Case{3.5, 3, 2}, Case{3.5, 1, 1}, Case{4.5, 3, 4}, Case{4.5, 7, 7}, Case{4, 3, 3}}) {
    region->issues->GetIssue(slot)->centre = c.centre;
    platform->centre = c.party;
    EXPECT_EQ(game.getPartyPositionInRegion(region, blue, slot), c.result) << c.centre << " " << c.party;
    EXPECT_EQ(game.getPartyPositionInRegion(game.nation.get(), blue, slot), c.party);
  }
}

TEST_F(EngineQueries, MainPrimaryRivalGathersTheRegionsWhereHeRanksFirst) {
  TGameXml& game = Build();
  game.takePoll(nullptr);
  TPollData* poll = game.getLatestPublicPoll();
  TPlayer& blue1 = *game.getPlayer(0);
  TLeader* blue2 = game.getPlayer(1)->leader.get();
  TLeader* red1 = game.getPlayer(2)->leader.get();
  // A third contender for the blue nomination, to be ranked against.
  TParty& blue = *blue1.leader->party;
  blue.leaders.push_back(red1);
  // Momentum (x 5) outweighs any share of the poll: blue 2 leads in North,
  // red 1 in South and East.
  const auto lead = [&](int region, TLeader* leader, int number) {
    TPoliticalUnitIssues& issues = *game.getRegion(region)->issues;
    issues.SetWeightedMomentum(leader, 100);
    ASSERT_EQ(issues.GetWeightedMomentum(number), 100);
  };
  lead(0, blue2, 1);
  lead(1, red1, 2);
  lead(2, red1, 2);
  ElectoralStrategy& strategy = *blue1.primaryStrategy;
  struct Case {
    int north;
    int south;
    int east;
    TLeader* rival;
  };
  for (const Case c : {Case{50, 30, 10, blue2}, Case{50, 30, 30, red1}, Case{0, 0, 0, blue1.leader.get()}}) {
    strategy.SetPriority(game.getRegion(0), c.north);
    strategy.SetPriority(game.getRegion(1), c.south);
    strategy.SetPriority(game.getRegion(2), c.east);
    // 50 against 40 and 50 against 60; with nothing at stake the tie keeps
    // the party's order, whose first is he himself.
    EXPECT_EQ(game.findMainPrimaryRival(poll, &blue1), c.rival) << c.north << " " << c.east;
  }
  EXPECT_EQ(game.findMainPrimaryRival(nullptr, &blue1), nullptr);
  blue.leaders.pop_back();
}

// He stands in the totals at 0 in his party's place. Alone in his party he
// is his own rival. Standing last behind blue 2 and red 1, who gain 40 each
// (blue 2 in North, red 1 in South), the totals 40 40 0 sort descending as
// red 1, blue 2, he: the exchange with his 0 moves red 1 ahead, where the
// rivals alone (40 40) would keep blue 2 first. Standing first, he changes
// nothing: 0 40 40 sorts as blue 2, red 1, he.
TEST_F(EngineQueries, MainPrimaryRivalCountsTheCandidateHimselfAtZero) {
  TGameXml& game = Build();
  TPollData poll(nullptr, &game);
  TPlayer& blue1 = *game.getPlayer(0);
  TLeader* self = blue1.leader.get();
  TParty& blue = *self->party;
  TLeader* blue2 = game.getPlayer(1)->leader.get();
  TLeader* red1 = game.getPlayer(2)->leader.get();
  const std::vector<TLeader*> own = blue.leaders;
  ElectoralStrategy& strategy = *blue1.primaryStrategy;
  strategy.SetPriority(game.getRegion(0), 40);
  strategy.SetPriority(game.getRegion(1), 40);
  strategy.SetPriority(game.getRegion(2), 0);
  // Score = 5 x momentum (the poll has no entries).
  for (int r : {0, 1}) {
    TPoliticalUnitIssues& issues = *game.getRegion(r)->issues;
    issues.SetWeightedMomentum(blue2, r == 0 ? 9 : 0);
    issues.SetWeightedMomentum(red1, r == 1 ? 9 : 0);
  }
  struct Case {
    const char* what;
    std::vector<TLeader*> party;
    TLeader* rival;
  };
  const Case cases[] = {
      {"alone", {self}, self},
      {"last", {blue2, red1, self}, red1},
      {"first", {self, blue2, red1}, blue2},
  };
  for (const Case& c : cases) {
    blue.leaders = c.party;
    EXPECT_EQ(game.findMainPrimaryRival(&poll, &blue1), c.rival) << c.what;
  }
  blue.leaders = own;
}

// Who ranks first where the candidate himself leads, and where rivals tie:
// a tie goes as the descending exchange sort of the rivals leaves it, which
// is not always the party's order. One region at stake, a poll without
// entries, so the score is 5 x momentum alone.
TEST_F(EngineQueries, MainPrimaryRivalWhereHeLeadsOrRivalsTie) {
  TGameXml& game = Build();
  TPollData poll(nullptr, &game);
  TPlayer& blue1 = *game.getPlayer(0);
  TParty& blue = *blue1.leader->party;
  TLeader* blue2 = game.getPlayer(1)->leader.get();
  TLeader* red1 = game.getPlayer(2)->leader.get();
  TLeader* red2 = game.getPlayer(3)->leader.get();
  const std::vector<TLeader*> own = blue.leaders;
  blue.leaders = {blue1.leader.get(), blue2, red1, red2};
  ElectoralStrategy& strategy = *blue1.primaryStrategy;
  strategy.SetPriority(game.getRegion(0), 40);
  strategy.SetPriority(game.getRegion(1), 0);
  strategy.SetPriority(game.getRegion(2), 0);
  TPoliticalUnitIssues& north = *game.getRegion(0)->issues;
  struct Case {
    double own, b2, r1, r2;
    TLeader* rival;
  };
  const Case cases[] = {
      {9, 1, 3, 0, red1},   // he leads: the best of the others
      {9, 3, 3, 0, red1},   // he leads, rivals tie 3 3 0: the sort puts the second first
      {9, 3, 0, 3, blue2},  // 3 0 3: the first stays first
      {5, 1, 5, 0, red1},   // tied with him: the other one
      {1, 5, 5, 2, red1},   // rivals tie at the top, 5 5 2
      {1, 5, 2, 5, blue2},  // 5 2 5
      {1, 5, 5, 5, blue2},  // all three equal: no exchange
      {1, 2, 4, 3, red1},   // a single best
  };
  for (const Case& c : cases) {
    north.SetWeightedMomentum(blue1.leader.get(), c.own);
    north.SetWeightedMomentum(blue2, c.b2);
    north.SetWeightedMomentum(red1, c.r1);
    north.SetWeightedMomentum(red2, c.r2);
    ASSERT_EQ(north.GetWeightedMomentum(3), c.r2);
    EXPECT_EQ(game.findMainPrimaryRival(&poll, &blue1), c.rival) << c.own << " " << c.b2 << " " << c.r1 << " " << c.r2;
  }
  blue.leaders = own;
}
