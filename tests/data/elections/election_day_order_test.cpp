#include <gtest/gtest.h>

#include "data/people.h"
#include "data/political_unit_issues.h"
#include "election_fixture.h"
#include "platform/rtl/random.h"

namespace {

using VoteCategory::kAlienated;
using VoteCategory::kCommitted;
using VoteCategory::kLeaning;
using VoteCategory::kUndecided;

class ElectionDayOrderTest : public ::testing::Test, public ElectionFixture {
 protected:
  ElectionDayOrderTest() {
    a = addLeader(blue, "a", "Avery");
    a2 = addLeader(blue, "a2", "Ames");
    b = addLeader(red, "b", "Brook");
  }

  TLeader *a = nullptr, *a2 = nullptr, *b = nullptr;
};

// Each step feeds the next: mobilised voters are undecided when momentum
// turns 2 percent of the undecided to leaning; momentum's moves reach the
// shares only through the recount; and the decision works on the recounted
// shares. Any other order, or momentum at factor 1, gives other numbers.
TEST_F(ElectionDayOrderTest, MobiliseThenDoubleMomentumThenRecountThenDecide) {
  TPoliticalUnit* north = addLeaf(nation.get(), "north");
  block(north, a, blue, kUndecided, 100);
  block(north, a, blue, kLeaning, 50);
  block(north, a2, blue, kAlienated, 200);
  a->SetDistanceTo(a2, 1);
  a->establishedLevel = 1;
  game.footSoldiers[a] = 2;
  // Weighted momentum 5 x factor 2 = 10: two tries that always succeed; at
  // factor 1 they would succeed half the time, and the draws below (9999)
  // would fail them.
  north->issues->SetWeightedMomentum(a, 5);
  TElectionEvent* general = addContest(north, nullptr, 1);

  {
    TScopedRandom random({9999});
    general->Hold();
  }

  // Mobilised: 2 soldiers x level 1 x 0.5 = 1 percent of 200 alienated -> undecided 102.
  // Try 1: leaning 50 -> 1 committed; undecided 102 -> 2.04 leaning (51.04 left leaning, 99.96 undecided).
  // Try 2: 51.04 -> 1.0208 committed; 99.96 -> 1.9992 leaning.
  // (Momentum before mobilising would give committed 2.02; no momentum 0.)
  EXPECT_NEAR(north->people->GetVotes(a, kCommitted, nullptr), 2.0208, 1e-9);
  EXPECT_NEAR(north->people->GetVotes(a, kUndecided, nullptr), 97.9608, 1e-9);
  EXPECT_NEAR(north->people->GetVotes(a2, kAlienated, nullptr), 198, 1e-9);

  // The recount sees the mobilised voters (grand total 152, not 150) and
  // the decision comes after it (no undecided left in the shares).
  const TPercentages* shares = general->seats->GetPercentages();
  EXPECT_NEAR(shares->grandTotal, 152, 1e-9);
  EXPECT_NEAR(shares->GetVotes(a, kCommitted), 2.0208, 1e-9);
  EXPECT_NEAR(shares->GetVotes(a, kLeaning), 52.0184 + 97.9608, 1e-9);
  EXPECT_EQ(shares->GetVotes(a, kUndecided), 0);
  EXPECT_EQ(general->seats->GetSeats(a), 1);
  EXPECT_TRUE(general->held);
}

// An aggregate's contest puts every party of its child's ballot on its own
// ballot, on, whatever the child's flag.
TEST_F(ElectionDayOrderTest, AnAggregatesBallotIsOnWhereItsChildsIsOff) {
  TPoliticalUnit* south = addRegion(nation.get(), "south", TPoliticalUnit::kAggregate);
  TPoliticalUnit* east = addLeaf(south, "east");
  block(east, a, blue, kCommitted, 60);
  block(east, b, red, kCommitted, 40);
  TElectionEvent* general = addContest(east, nullptr, 2);
  general->ballot->GetPartyOnBallotByName("red")->onBallot = false;
  TElectionEvent* primary = addContest(east, red, 3);
  primary->ballot->GetPartyOnBallot(0)->onBallot = false;

  nation->RecalculateVotes();

  for (TPoliticalUnit* aggregate : {south, nation.get()}) {
    ASSERT_EQ(aggregate->GetElectionEventCount(), 2) << aggregate->id;
    const TBallot* ballot = aggregate->GetElectionEventForParty(nullptr)->ballot.get();
    ASSERT_EQ(ballot->GetCount(), 2);
    EXPECT_TRUE(ballot->GetPartyOnBallotByName("blue")->onBallot);
    EXPECT_TRUE(ballot->GetPartyOnBallotByName("red")->onBallot) << aggregate->id;
    const TBallot* primaryBallot = aggregate->GetElectionEventForParty(red)->ballot.get();
    ASSERT_EQ(primaryBallot->GetCount(), 1);
    EXPECT_TRUE(primaryBallot->GetPartyOnBallot(0)->onBallot) << aggregate->id;
  }
  // The leaf counts no votes for a party that is off its ballot, and the
  // sums above follow the leaf.
  EXPECT_EQ(general->seats->GetPercentages()->GetVotes(b, kCommitted), 0);
  EXPECT_EQ(nation->GetElectionEventForParty(nullptr)->seats->GetPercentages()->GetVotes(b, kCommitted), 0);
  EXPECT_EQ(nation->GetElectionEventForParty(nullptr)->seats->GetPercentages()->GetVotes(a, kCommitted), 60);
}

}  // namespace
