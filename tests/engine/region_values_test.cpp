// What a region is worth to a candidate's strategy: by his lead, by the
// calendar of his party's contests, by the seats at stake, less his visits.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/political_unit.h"
#include "data/elections/seats.h"
#include "data/candidates/vice_leader.h"
#include "mini_game.h"

namespace {

using Votes = std::initializer_list<std::pair<TLeader*, double>>;

void setVotes(TPercentages& tally, Votes votes) {
  tally.Clear();
  for (const auto& [leader, n] : votes) tally.AddVotes(leader, 0, n);
}

}  // namespace

class RegionValues : public MiniGame {
 protected:
  void SetUp() override {
    Build();
    blue1 = game->getPlayer(0);
    blue2 = game->getPlayer(1)->leader.get();
    red1 = game->getPlayer(2)->leader.get();
    blue = blue1->leader->party;
  }

  TElectionEvent* partyContest(int region) { return game->getRegion(region)->GetElectionEventForParty(blue); }

  // The candidate's general-election poll, with these shares in the region.
  void poll(int region, Votes votes) {
    TElectionEvent* contest = game->getRegion(region)->GetElectionEventForParty(nullptr);
    TSeats seats(contest);
    seats.Assign(*contest->GetSeats());
    setVotes(*seats.GetPercentages(), votes);
    blue1->generalPoll->SetNewPoll({&seats});
  }

  // Blue's contests on these days from today, in region order.
  void calendar(int north, int south, int east) {
    const int days[] = {north, south, east};
    for (int r = 0; r < 3; ++r) partyContest(r)->date = game->today + days[r];
    blue->BuildPrimaryCalendar(game->nation.get());
  }

  TPlayer* blue1 = nullptr;
  TLeader* blue2 = nullptr;
  TLeader* red1 = nullptr;
  TParty* blue = nullptr;
};

TEST_F(RegionValues, ByMargin) {
  TPoliticalUnit* north = game->getRegion(0);
  ElectoralStrategy& strategy = *blue1->generalStrategy;
  struct Case {
    double own;
    double rival;
    bool targeted;
    int value;
  };
  const Case cases[] = {
      {52, 48, true, 100}, {48, 52, true, 100}, {45.5, 54.5, true, 50}, {56, 44, true, 25},
      // Trailing by 12 in a targeted region: worth fighting for.
      {44, 56, true, 50},  {44, 56, false, 25}, {58, 42, true, 1},      {40, 60, true, 50},
      {40, 60, false, 1},
  };
  for (const Case& c : cases) {
    poll(0, {{blue1->leader.get(), c.own}, {red1, c.rival}});
    strategy.SetTargeted(north, c.targeted);
    EXPECT_EQ(game->getRegionValueByMargin(north, blue1, &strategy), c.value) << c.own << " " << c.targeted;
  }
}

TEST_F(RegionValues, ByCalendarWithRealDivision) {
  calendar(5, 10, 20);
  setVotes(*partyContest(2)->seats->GetPercentages(), {{blue1->leader.get(), 40}, {blue2, 60}});
  partyContest(2)->seats->allocationRule = TSeats::kProportional;
  // 100 - i x 100 / 3: 66 and 33, where whole-number division gives 67 and 34.
  EXPECT_EQ(game->getRegionValueByCalendar(game->getRegion(0), blue1), 100);
  EXPECT_EQ(game->getRegionValueByCalendar(game->getRegion(1), blue1), 66);
  EXPECT_EQ(game->getRegionValueByCalendar(game->getRegion(2), blue1), 33);
  // Winner takes all and he trails by more than 15: not worth it.
  partyContest(2)->seats->allocationRule = TSeats::kFirstPastThePost;
  setVotes(*partyContest(2)->seats->GetPercentages(), {{blue1->leader.get(), 42.5}, {blue2, 57.5}});
  EXPECT_EQ(game->getRegionValueByCalendar(game->getRegion(2), blue1), 33);
  setVotes(*partyContest(2)->seats->GetPercentages(), {{blue1->leader.get(), 41}, {blue2, 59}});
  EXPECT_EQ(game->getRegionValueByCalendar(game->getRegion(2), blue1), 0);
  // A contest already held is out of the calendar.
  calendar(5, 10, -1);
  EXPECT_EQ(game->getRegionValueByCalendar(game->getRegion(2), blue1), 0);
}

// Worked by hand: 30 of the party's 100 delegates, profile bonus 2, four
// days away and first on its day (f = 0): v = 100 + 10, then 0.3 x 200 + v
// = 170, then + (4 - 10)^2 / 2 = 188; a lead of 20 costs (20 - 15) x 2, a
// lead of 10 earns (15 - 10) x 2.
TEST_F(RegionValues, BySeats) {
  calendar(4, 10, -2);
  game->nation->GetElectionEventForParty(blue)->seats->totalSeats = 100;
  for (int r = 0; r < 3; ++r) {
    partyContest(r)->seats->totalSeats = 30;
    partyContest(r)->profileBonus = r == 0 ? 2 : 0;
  }
  TLeader* own = blue1->leader.get();
  struct Case {
    int region;
    double ownVotes;
    double rivalVotes;
    int value;
  };
  const Case cases[] = {
      {0, 60, 40, 178}, {0, 40, 60, 178}, {0, 55, 45, 198},
      // Second on the calendar (f = 1): 81 + 60, then + 10 for the lead.
      {1, 55, 45, 151},
      // Already past (f = -1): -15 + 60, and the days gone add (-2 - 10)^2 / 2.
      {2, 55, 45, 127},
  };
  for (const Case& c : cases) {
    setVotes(*partyContest(c.region)->seats->GetPercentages(), {{own, c.ownVotes}, {blue2, c.rivalVotes}});
    EXPECT_EQ(game->getRegionValueBySeats(game->getRegion(c.region), blue1, blue1->generalStrategy.get()), c.value)
        << c.region << " " << c.ownVotes;
  }
  // A party without delegates in the nation gives the seats no weight.
  game->nation->GetElectionEventForParty(blue)->seats->totalSeats = 0;
  setVotes(*partyContest(0)->seats->GetPercentages(), {{own, 55}, {blue2, 45}});
  EXPECT_EQ(game->getRegionValueBySeats(game->getRegion(0), blue1, blue1->generalStrategy.get()), 138);
}

TEST_F(RegionValues, StrategyValueGatesAndClamps) {
  TPoliticalUnit* north = game->getRegion(0);
  calendar(4, 10, 20);
  game->nation->GetElectionEventForParty(blue)->seats->totalSeats = 100;
  partyContest(0)->seats->totalSeats = 30;
  partyContest(0)->profileBonus = 2;
  setVotes(*partyContest(0)->seats->GetPercentages(), {{blue1->leader.get(), 60}, {blue2, 40}});
  blue1->primaryStrategyKind = 0;
  blue1->generalStrategyKind = 3;
  EXPECT_EQ(game->getRegionStrategyValue(north, blue1), 0);  // not targeted
  blue1->generalStrategy->SetTargeted(north, true);
  EXPECT_EQ(game->getRegionStrategyValue(north, blue1), 100);  // 178, clamped
  // In the primaries the primaries strategy and its kind are used.
  blue1->primaryStrategyKind = 2;
  EXPECT_EQ(game->getRegionStrategyValue(north, blue1), 0);
  blue1->primaryStrategy->SetTargeted(north, true);
  EXPECT_EQ(game->getRegionStrategyValue(north, blue1), 100);
  partyContest(0)->held = true;
  EXPECT_EQ(game->getRegionStrategyValue(north, blue1), 0);
  partyContest(0)->held = false;
  // Not on the general-election ballot there.
  north->GetElectionEventForParty(nullptr)->ballot->GetPartyOnBallotByName("BLU")->onBallot = false;
  EXPECT_EQ(game->getRegionStrategyValue(north, blue1), 0);
}

TEST_F(RegionValues, VisitsLowerTheValue) {
  TPoliticalUnit* north = game->getRegion(0);
  blue1->primaryStrategyKind = 0;
  blue1->generalStrategy->SetPriority(north, 70);
  blue1->leader->AddRegionVisits(0, 3);
  blue1->SetViceLeader(blue1->leader->CreateViceLeader());
  blue1->viceLeader->AddRegionVisits(0, 8);
  EXPECT_EQ(game->getRegionVisitValue(north, blue1, 3), 40);
  EXPECT_EQ(game->getRegionVisitValue(north, blue1, 2), 0);
  EXPECT_EQ(game->getRegionVisitValue(north, blue1, 1), 70);
  blue1->generalStrategy->SetPriority(north, 130);
  EXPECT_EQ(game->getRegionVisitValue(north, blue1, 1), 100);
}
