#include "screens/information/prediction_tool.h"

#include <gtest/gtest.h>

#include "data/elections/election_fixture.h"
#include "data/news_polls/poll_data.h"

using VoteCategory::kCommitted;
using VoteCategory::kLeaning;
using VoteCategory::kTotal;
using VoteCategory::kUndecided;

TEST(PredictionBoxes, KeyFilter) {
  struct Case {
    const char* text;
    char key;
    bool kept;
  };
  const Case cases[] = {
      {"", '7', true},      {"12", '.', true},    {"1.2", '.', false}, {"12", 'a', false}, {"12", '-', false},
      {"12.34", '\b', true}, {"12.34", 127, true}, {"1", '\t', true},
      // The length is the box's to keep: the filter looks at the key alone.
      {"12.34", '5', true}, {"12345", '.', true}, {"12.34", '.', false},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptPredictionKey(c.text, c.key), c.kept) << c.text << " + " << int(c.key);
}

TEST(PredictionBoxes, ReadingAndCommit) {
  EXPECT_DOUBLE_EQ(readPredictionBox(""), 0);
  EXPECT_DOUBLE_EQ(readPredictionBox("."), 0);
  EXPECT_DOUBLE_EQ(readPredictionBox("12.25"), 12.3);
  EXPECT_DOUBLE_EQ(readPredictionBox("40"), 40);
  EXPECT_DOUBLE_EQ(readPredictionBox("7."), 7);
  EXPECT_TRUE(predictionCommitShown({33.3, 33.3, 33.3}, 0.1));
  EXPECT_FALSE(predictionCommitShown({33.3, 33.3, 33.3}, 0));
  EXPECT_FALSE(predictionCommitShown({}, 0));
}

namespace {

// A nation over an aggregate east (two leaves) and a leaf west; east2
// holds nobody.
class PredictionSpread : public ::testing::Test, public ElectionFixture {
 protected:
  PredictionSpread() {
    a = addLeader(blue, "a", "Avery");
    b = addLeader(red, "b", "Brook");
    east = addRegion(nation.get(), "east", TPoliticalUnit::kAggregate);
    east1 = addRegion(east, "east1");
    east2 = addRegion(east, "east2");
    west = addRegion(nation.get(), "west");
    for (TPoliticalUnit* r : {east1, east2, west, east, nation.get()}) contests.push_back(addContest(r, nullptr, 3));
    votes(contests[0], 30, 10, 6);  // east1
    votes(contests[1], 0, 0, 0);    // east2
    votes(contests[2], 0, 60, 4);   // west
    votes(contests[3], 30, 10, 6);  // east
    votes(contests[4], 30, 70, 10);
    std::vector<TSeats*> seats;
    for (TElectionEvent* c : contests) seats.push_back(c->seats.get());
    poll.SetNewPoll(seats);
    working.CopyFrom(poll);
  }

  void votes(TElectionEvent* contest, double avery, double brook, double undecided) {
    TPercentages* shares = contest->seats->GetPercentages();
    shares->Clear();
    shares->AddVotes(a, kCommitted, avery);
    shares->AddVotes(b, kCommitted, brook);
    shares->AddVotes(a, kUndecided, undecided / 2);
    shares->AddVotes(b, kUndecided, undecided / 2);
  }

  double leaning(const TPoliticalUnit* r, TLeader* who) { return working.GetRegionPercentages(r)->GetVotes(who, kLeaning); }
  double undecided(const TPoliticalUnit* r, TLeader* who) {
    return working.GetRegionPercentages(r)->GetVotes(who, kUndecided);
  }

  TLeader* a = nullptr;
  TLeader* b = nullptr;
  TPoliticalUnit* east = nullptr;
  TPoliticalUnit* east1 = nullptr;
  TPoliticalUnit* east2 = nullptr;
  TPoliticalUnit* west = nullptr;
  std::vector<TElectionEvent*> contests;
  TPollData poll{nullptr, &game};
  TPollData working{nullptr, &game};
};

}  // namespace

TEST_F(PredictionSpread, FollowsTheCandidatesVotesDownTheTree) {
  clearPredictionLeaves(working, nation.get());
  for (const TPoliticalUnit* leaf : {east1, east2, west}) EXPECT_EQ(working.GetRegionPercentages(leaf)->grandTotal, 0);
  EXPECT_GT(working.GetRegionPercentages(east)->grandTotal, 0);  // only leaves are cleared

  spreadPredictionVotes(poll, working, nation.get(), b, 100, 20);
  // Brook's 70 decided votes (the total leaves undecided out): 10 in east,
  // all of them in east1, and 60 in west.
  const double eastShare = 10.0 / 70.0, westShare = 60.0 / 70.0;
  EXPECT_NEAR(leaning(east1, b), 100 * eastShare, 1e-9);
  EXPECT_NEAR(leaning(west, b), 100 * westShare, 1e-9);
  EXPECT_EQ(working.GetRegionPercentages(east2)->GetVotes(b, kTotal), 0);
  // Undecided votes follow his undecided votes: 3 east, 2 west.
  EXPECT_NEAR(undecided(east1, b), 20 * 3.0 / 5.0, 1e-9);
  EXPECT_NEAR(undecided(west, b), 20 * 2.0 / 5.0, 1e-9);
}

TEST_F(PredictionSpread, NoVotesOfHisOwnGoesByGrandTotalsAndEmptyRegionsSplitEvenly) {
  // Cole has no votes anywhere.
  TLeader* c = addLeader(red, "c", "Cole");
  clearPredictionLeaves(working, nation.get());
  spreadPredictionVotes(poll, working, nation.get(), c, 110, 0);
  // Nation 110 votes: east 46, west 64; inside east all of it to east1.
  EXPECT_NEAR(leaning(east1, c), 110 * 46.0 / 110.0, 1e-9);
  EXPECT_NEAR(leaning(west, c), 110 * 64.0 / 110.0, 1e-9);

  // An east2-like region with no votes at all: spread evenly, no NaN.
  votes(contests[0], 0, 0, 0);
  votes(contests[3], 0, 0, 0);
  TPollData empty{nullptr, &game};
  std::vector<TSeats*> seats;
  for (TElectionEvent* contest : contests) seats.push_back(contest->seats.get());
  empty.SetNewPoll(seats);
  TPollData target{nullptr, &game};
  target.CopyFrom(empty);
  spreadPredictionVotes(empty, target, east, c, 10, 4);
  EXPECT_DOUBLE_EQ(target.GetRegionPercentages(east1)->GetVotes(c, kLeaning), 5);
  EXPECT_DOUBLE_EQ(target.GetRegionPercentages(east2)->GetVotes(c, kUndecided), 2);
}

TEST_F(PredictionSpread, CommitReplacesTheLeavesWithTheTypedFigures) {
  // 110 votes at the nation: Avery 40 %, Brook 50 %, undecided 10 %.
  commitPrediction(poll, nation.get(), {{{a}, 40}, {{b}, 50}}, 10);
  auto leaves = [&](TLeader* who, int category) {
    double sum = 0;
    for (const TPoliticalUnit* leaf : {east1, east2, west}) sum += poll.GetRegionPercentages(leaf)->GetVotes(who, category);
    return sum;
  };
  EXPECT_NEAR(leaves(a, kTotal), 44, 1e-9);
  EXPECT_NEAR(leaves(b, kTotal), 55, 1e-9);
  EXPECT_NEAR(leaves(a, kUndecided) + leaves(b, kUndecided), 11, 1e-9);
  // Avery's decided votes all lived in east1 and stay there.
  EXPECT_NEAR(poll.GetRegionPercentages(east1)->GetVotes(a, kTotal), 44, 1e-9);
  EXPECT_EQ(poll.GetRegionPercentages(west)->GetVotes(a, kTotal), 0);

  // A party row splits its share over its candidates.
  TPollData other{nullptr, &game};
  other.CopyFrom(working);
  commitPrediction(other, nation.get(), {{{a, b}, 100}}, 0);
  EXPECT_NEAR(other.GetRegionPercentages(west)->GetVotes(b, kTotal), 55 * 60.0 / 70.0, 1e-9);
}
