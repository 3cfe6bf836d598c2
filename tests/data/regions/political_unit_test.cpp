/*
 * Tests the region tree, where leaves hold electorates and aggregates sum their sub-regions. It
 * covers numbering, look-ups, summing votes and seats upward, closed primaries, vote moves, a
 * candidate's withdrawal, full and per-turn save and load, and refusal of broken saved trees.
 * Every test starts from the tree the constructor builds: nation over north and south, and south
 * over east and west. fillContests adds contests and blocks. Shares are only meaningful after
 * RecalculateVotes, and seat sums only after RecalculateSeats.
 */
#include "data/regions/political_unit.h"

#include <gtest/gtest.h>

#include "regions/regions_fixture.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using regions_test::RegionsFixture;
using namespace VoteCategory;

namespace {

// Each test gets its own fixture, so the tree is rebuilt fresh and no test sees another's
// contests, blocks or held flags.
class RegionTreeTest : public RegionsFixture {
 protected:
  RegionTreeTest() { buildTree(); }

  // General elections in the three leaves (west proportional), blocks:
  //   north: ann C10 L5 U5, bob C20, cy L30      (70 voting)
  //   east:  ann C5, cy C10 U10                  (25)
  //   west:  bob L40, cy C20                     (60)
  void fillContests() {
    // A null party makes a general election. Seats are 3 + 4 + 5, so the nation's contests total
    // 12 and south's 4 + 5 = 9.
    addContest(north, nullptr, 3);
    addContest(east, nullptr, 4);
    addContest(west, nullptr, 5, TSeats::kProportional);
    addBlock(north, ann, kCommitted, 10);
    addBlock(north, ann, kLeaning, 5);
    addBlock(north, ann, kUndecided, 5);
    addBlock(north, bob, kCommitted, 20);
    addBlock(north, cy, kLeaning, 30);
    addBlock(east, ann, kCommitted, 5);
    addBlock(east, cy, kCommitted, 10);
    addBlock(east, cy, kUndecided, 10);
    addBlock(west, bob, kLeaning, 40);
    addBlock(west, cy, kCommitted, 20);
  }

  // This dereferences without checks, so the region must already have a general election whose
  // seats carry percentages. For an aggregate, that contest exists only after RecalculateVotes.
  static TPercentages& sharesOf(const TPoliticalUnit* region) {
    return *region->GetElectionEventForParty(nullptr)->seats->percentages;
  }
};

TEST_F(RegionTreeTest, RegionsAreNumberedAfterTheirSubRegionsAndTheNationLast) {
  std::vector<TPoliticalUnit*> regions;
  EXPECT_TRUE(nation->NumberRegions(regions));
  // The list is post-order (east and west before south) and holds only the sub-regions, not the
  // region it was called on, which just takes the next number.
  EXPECT_EQ(regions, (std::vector<TPoliticalUnit*>{north, east, west, south}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(regions[i]->regionNumber, i);
  // The region count, not the two direct sub-regions (west's number).
  EXPECT_EQ(nation->regionNumber, 4);
  // A successful numbering emits no report.
  EXPECT_TRUE(kzt_test::TakeReports().empty());

  TPoliticalUnit big(&game, "big", nullptr);
  // With exactly kMaxRegions children numbered 0 to 149, big takes 150 and numbering still
  // succeeds.
  for (int i = 0; i < TPoliticalUnit::kMaxRegions; ++i)
    big.AddChild(std::make_unique<TPoliticalUnit>(&game, "r" + std::to_string(i), &big));
  regions.clear();
  EXPECT_TRUE(big.NumberRegions(regions));
  EXPECT_EQ(big.regionNumber, 150);
  big.AddChild(std::make_unique<TPoliticalUnit>(&game, "one too many", &big));
  regions.clear();
  // A 151st child fails, yet every child is still pushed into the list and exactly one error
  // report is raised.
  EXPECT_FALSE(big.NumberRegions(regions));
  EXPECT_EQ(regions.size(), 151u);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "too many regions in scenario");
  EXPECT_EQ(reports[0].caption, "error");
}

TEST_F(RegionTreeTest, LookUps) {
  EXPECT_EQ(nation->GetChildCount(), 2);
  EXPECT_EQ(north->GetChildCount(), 0);
  EXPECT_EQ(nation->GetChild(1), south);
  EXPECT_EQ(nation->GetChild(2), nullptr);
  // Both out-of-range sides give nullptr rather than failing.
  EXPECT_EQ(nation->GetChild(-1), nullptr);
  // The name look-up ignores case, while the id look-ups below match case exactly ("South" finds
  // nothing).
  EXPECT_EQ(nation->GetChildIndexByName("SOUTH"), 1);
  EXPECT_EQ(nation->GetChildIndexByName("east"), -1);  // direct sub-regions only
  EXPECT_EQ(nation->GetChildById("south"), south);
  EXPECT_EQ(nation->GetChildById("South"), nullptr);
  // east was added to south first, so west is index 1.
  EXPECT_EQ(south->GetChildIndexById("west"), 1);

  TElectionEvent* general = addContest(north, nullptr, 3);
  TElectionEvent* primary = addContest(north, blue, 7, TSeats::kProportional);
  EXPECT_EQ(north->GetElectionEventForParty(nullptr), general);
  EXPECT_EQ(north->GetElectionEventForParty(blue), primary);
  EXPECT_EQ(north->GetElectionEventForParty(red), nullptr);
  // Contests keep the order they were added in, so the primary added second is index 1.
  EXPECT_EQ(north->GetElectionEvent(1), primary);
  EXPECT_EQ(north->GetElectionEvent(2), nullptr);
  EXPECT_EQ(north->GetSeatsForParty(TSeats::kProportional, blue, false), primary->seats.get());
  // With the last argument false the rule must match, so blue's proportional primary does not
  // answer for first past the post.
  EXPECT_EQ(north->GetSeatsForParty(TSeats::kFirstPastThePost, blue, false), nullptr);
  // With true, a contest for the party is returned even though its rule differs.
  EXPECT_EQ(north->GetSeatsForParty(TSeats::kFirstPastThePost, blue, true), primary->seats.get());
  EXPECT_EQ(east->GetElectionEventCount(), 0);
  // A region with no contests gives nullptr even when the rule is not enforced.
  EXPECT_EQ(east->GetSeatsForParty(0, nullptr, true), nullptr);
}

TEST_F(RegionTreeTest, AggregatesSumTheirChildrensVotesAndSeats) {
  fillContests();
  nation->RecalculateVotes();

  // South holds one contest per (rule, party) of its children: two general
  // elections, each the sum of both children whatever their rules.
  ASSERT_EQ(south->GetElectionEventCount(), 2);
  // east is first past the post and west proportional, so south's second contest is the
  // proportional one.
  EXPECT_EQ(south->GetElectionEvent(1)->seats->allocationRule, TSeats::kProportional);
  // An aggregate's own contest starts out not held.
  EXPECT_FALSE(south->GetElectionEvent(0)->held);
  const TBallot& ballot = *south->GetElectionEvent(0)->ballot;
  ASSERT_EQ(ballot.GetCount(), 2);
  EXPECT_TRUE(ballot.GetPartyOnBallot(1)->onBallot);
  ASSERT_EQ(nation->GetElectionEventCount(), 2);

  const TPercentages& total = sharesOf(nation.get());
  struct Expect {
    TLeader* candidate;
    int category;
    double votes;
  };
  // Worked sums: ann committed 10 (north) + 5 (east) = 15; bob leaning is west's 40 alone; cy
  // committed 10 + 20 = 30; cy undecided is east's 10.
  const Expect expected[] = {{ann, kCommitted, 15}, {ann, kLeaning, 5},  {ann, kUndecided, 5},
                             {bob, kCommitted, 20}, {bob, kLeaning, 40}, {bob, kUndecided, 0},
                             {cy, kCommitted, 30},  {cy, kLeaning, 30},  {cy, kUndecided, 10}};
  for (const Expect& e : expected)
    EXPECT_DOUBLE_EQ(total.GetVotes(e.candidate, e.category), e.votes) << e.candidate->id << " " << e.category;
  // 70 + 25 + 60 voters over the three leaves.
  EXPECT_DOUBLE_EQ(total.grandTotal, 155);
  EXPECT_EQ(nation->GetElectionEvent(0)->seats->totalSeats, 12);
  // Both national contests total all 12 seats, not only the seats of leaves sharing their rule.
  EXPECT_EQ(nation->GetElectionEvent(1)->seats->totalSeats, 12);
  EXPECT_EQ(south->GetElectionEvent(0)->seats->totalSeats, 9);
  // A leaf lists every candidate of the ballot, voters or not.
  EXPECT_EQ(sharesOf(east).GetCount(kTotal), 3);

  // Seats are recalculated separately after votes, and the national figures are checked against
  // the leaves' sums.
  nation->RecalculateSeats();
  for (const TLeader* c : {ann, bob, cy}) {
    int leaves = 0;
    int tooClose = 0;
    for (const TPoliticalUnit* leaf : {north, east, west}) {
      leaves += leaf->GetElectionEventForParty(nullptr)->seats->GetSeats(c);
      tooClose += leaf->GetElectionEventForParty(nullptr)->seats->GetTooCloseSeats(c);
    }
    EXPECT_EQ(nation->GetElectionEvent(0)->seats->GetSeats(c), leaves) << c->id;
    EXPECT_EQ(nation->GetElectionEvent(0)->seats->GetTooCloseSeats(c), tooClose) << c->id;
  }
  // cy leads in every leaf's blocks, so cy ends with 8 of the 12 seats.
  EXPECT_EQ(nation->GetElectionEvent(0)->seats->GetSeats(cy), 8);
  const TSeats& national = *nation->GetElectionEvent(0)->seats;
  // Allocated and remaining seats always add back up to the contest's total.
  EXPECT_EQ(national.allocatedSeats + national.seatsLeft, 12);
}

TEST_F(RegionTreeTest, HeldContestsKeepTheirSharesAndAggregatesReSumSeats) {
  fillContests();
  nation->RecalculateVotes();
  TElectionEvent* eastContest = east->GetElectionEventForParty(nullptr);
  // Marking east's contest held freezes its shares: the 1000 extra votes never reach east's or the
  // nation's percentages (10 + 5 = 15).
  eastContest->held = true;
  addBlock(east, ann, kCommitted, 1000);
  nation->RecalculateVotes();
  EXPECT_DOUBLE_EQ(sharesOf(east).GetVotes(ann, kCommitted), 5);
  EXPECT_DOUBLE_EQ(sharesOf(nation.get()).GetVotes(ann, kCommitted), 15);

  TElectionEvent* national = nation->GetElectionEventForParty(nullptr);
  // A held national contest keeps its 15 even though north now counts 1010 (10 + 1000).
  national->held = true;
  addBlock(north, ann, kCommitted, 1000);
  nation->RecalculateVotes();
  EXPECT_DOUBLE_EQ(sharesOf(north).GetVotes(ann, kCommitted), 1010);
  EXPECT_DOUBLE_EQ(sharesOf(nation.get()).GetVotes(ann, kCommitted), 15);

  // Its seats are sums all the same.
  national->seats->SetSeats(99, ann);
  // The 99 written by hand is overwritten: seats of an aggregate are re-summed from the leaves
  // even when held, giving 3.
  nation->RecalculateSeats();
  int leaves = 0;
  for (const TPoliticalUnit* leaf : {north, east, west})
    leaves += leaf->GetElectionEventForParty(nullptr)->seats->GetSeats(ann);
  EXPECT_EQ(national->seats->GetSeats(ann), leaves);
  EXPECT_EQ(leaves, 3);
  EXPECT_EQ(national->seats->totalSeats, 12);
}

TEST_F(RegionTreeTest, AClosedPrimaryCountsOnlyItsPartysVoters) {
  TElectionEvent* primary = addContest(north, blue, 5);
  addBlock(north, ann, kUndecided, 5);
  // The seventh vote belongs to a red-party block for ann, the one a closed blue primary must
  // skip.
  addBlock(north, ann, kUndecided, 7, red);  // red voters undecided for ann
  addBlock(north, cy, kCommitted, 9);
  primary->closed = true;
  north->RecalculateVotes();
  // The same percentages object is reread after each recalculation, so it is updated in place
  // rather than replaced.
  const TPercentages& shares = *primary->seats->percentages;
  // Closed: only blue's 5 count; cy's red block is excluded and the list holds only ann and bob.
  EXPECT_DOUBLE_EQ(shares.GetVotes(ann, kUndecided), 5);
  EXPECT_EQ(shares.GetCount(kTotal), 2);  // blue's candidates only
  primary->closed = false;
  north->RecalculateVotes();
  // Open: both of ann's blocks count, 5 + 7 = 12.
  EXPECT_DOUBLE_EQ(shares.GetVotes(ann, kUndecided), 12);

  // A party listed but not on the ballot gets entries of 0.
  TElectionEvent* general = addContest(north, nullptr, 3);
  // Party index 1 is red, so cy stays listed, but cy's 9 committed votes are counted as 0.
  general->ballot->GetPartyOnBallot(1)->onBallot = false;
  north->RecalculateVotes();
  EXPECT_EQ(general->seats->percentages->GetCount(kTotal), 3);
  EXPECT_DOUBLE_EQ(general->seats->percentages->GetVotes(cy, kCommitted), 0);
}

TEST_F(RegionTreeTest, MovesReachEveryLeafAndSumTheirPercentages) {
  fillContests();
  // Half the others' appeal of 100, which halves every move ann gains from.
  ann->appeal = 50;
  // 10 percent of cy's committed, halved by ann's appeal, in every leaf.
  const double result = nation->MoveVotes(ann, cy, kUndecided, kCommitted, 10, nullptr, true);
  // East: 10% of cy's 10 committed is 1, halved to 0.5, leaving 9.5. North has no committed cy and
  // is untouched.
  EXPECT_DOUBLE_EQ(votesOf(east, cy, kCommitted), 9.5);
  EXPECT_DOUBLE_EQ(votesOf(west, cy, kCommitted), 19);
  EXPECT_DOUBLE_EQ(votesOf(west, ann, kUndecided), 1);
  // The result sums each leaf's moved votes as percentage points of its voters: 0.5 of 25 plus 1
  // of 60.
  EXPECT_DOUBLE_EQ(result, 0.5 / 25 * 100 + 1.0 / 60 * 100);
  // Unscaled.
  EXPECT_DOUBLE_EQ(south->MoveVotes(ann, cy, kUndecided, kCommitted, 10, nullptr, false),
                   0.95 / 25 * 100 + 1.9 / 60 * 100);
  // A move onto the same candidate and category still reports its amount: 10% of north's 5
  // leaning, halved, is 0.25 of 70.
  EXPECT_DOUBLE_EQ(nation->MoveVotes(ann, ann, kLeaning, kLeaning, 10, nullptr, true), 0.25 / 70 * 100);
}

TEST_F(RegionTreeTest, AWithdrawingCandidateLeavesEveryRegion) {
  fillContests();
  for (TPoliticalUnit* region : {nation.get(), north, south, east, west})
    for (TLeader* c : {ann, bob, cy}) region->issues->SetWeightedMomentum(c, c == ann ? 1 : c == bob ? 2 : 3);
  nation->RecalculateVotes();
  nation->RecalculateSeats();
  // bob is removed from the whole tree, shares, blocks and momentum alike, in one call on the
  // root.
  nation->RemoveLeader(bob);
  EXPECT_EQ(sharesOf(nation.get()).GetVotes(bob, kTotal), 0);
  EXPECT_EQ(sharesOf(nation.get()).GetCount(kTotal), 2);
  EXPECT_EQ(sharesOf(west).GetCount(kLeaning), 2);
  // His voters went to ann, his nearest rival: his committed as leaning.
  EXPECT_DOUBLE_EQ(votesOf(north, ann, kLeaning), 25);
  EXPECT_DOUBLE_EQ(votesOf(west, ann, kLeaning), 40);
  EXPECT_DOUBLE_EQ(west->issues->GetWeightedMomentum(1), 3);  // cy's entry moved down
  EXPECT_EQ(west->issues->WeightedTotals().Count(), 2);
  nation->RecalculateVotes();
  // The recalculated national sum is 25 (north) + 40 (west) = 65.
  EXPECT_DOUBLE_EQ(sharesOf(nation.get()).GetVotes(ann, kLeaning), 65);
}

TEST_F(RegionTreeTest, TheWholeTreeRoundTripsInFullAndPerTurn) {
  fillContests();
  addContest(north, blue, 2);
  north->description->population = 1234;
  north->description->AddCity("Northtown");
  TIssue* slot = addSlot(north, "econ", 2.5);
  slot->SetMomentumByLeader(ann, 1.5);
  addSlot(nation.get(), "econ", 3);
  north->issues->SetWeightedMomentum(ann, 3.75);
  // A non-default issue leader and momentum give the round trip something to lose.
  north->issues->issueLeader = 2;
  // An electorate without blocks stays an electorate.
  west->people->ClearPersons();
  west->people->population = 2000;
  std::vector<TPoliticalUnit*> regions;
  // Numbering first makes the saved region numbers the real ones, so the reloaded numbers can be
  // checked below.
  nation->NumberRegions(regions);
  nation->RecalculateVotes();

  TStringList lines;
  // The lines before and after the tree show that Save appends and that Load stops exactly where
  // the tree ends.
  lines.Add("lead");
  nation->Save(lines);
  lines.Add("tail");
  // The tree's text starts with its id, its kind (1 for aggregate) and its number of sub-regions.
  EXPECT_EQ(lines.Get(1), "land");
  EXPECT_EQ(lines.Get(2), "1");
  EXPECT_EQ(lines.Get(3), "2");

  TPoliticalUnit back(&game, nullptr);
  // Load returns the index of the first line it did not consume, here the "tail" line.
  EXPECT_EQ(back.Load(lines, 1, &parties), lines.Count() - 1);
  TStringList again;
  back.Save(again);
  std::vector<std::string> written = LinesOf(lines);
  written.erase(written.begin());
  written.pop_back();
  // Saving the reloaded tree gives the saved lines exactly, minus the framing.
  EXPECT_EQ(LinesOf(again), written);

  TPoliticalUnit* backWest = back.GetChild(1)->GetChild(1);
  ASSERT_NE(backWest->people, nullptr);
  EXPECT_EQ(backWest->people->population, 2000);
  // Aggregates come back without an electorate, while west keeps its blockless one with population
  // 2000.
  EXPECT_EQ(back.GetChild(1)->people, nullptr);
  EXPECT_EQ(backWest->parent, back.GetChild(1));
  EXPECT_EQ(backWest->regionNumber, 2);
  EXPECT_EQ(back.regionNumber, 4);
  // Parent pointers, region numbers and each contest's region are rebuilt on load, pointing into
  // the new tree.
  EXPECT_EQ(back.GetChild(0)->GetElectionEventForParty(blue)->region, back.GetChild(0));
  EXPECT_EQ(back.GetChild(0)->issues->GetWeightedMomentumByLeader(ann), 3.75);
  EXPECT_EQ(back.GetChild(1)->GetChild(0)->GetElectionEventCount(), 1);

  // Per turn: the same shape, no counts; the receiver's blocks are replaced.
  addBlock(north, cy, kUndecided, 8);
  north->GetElectionEventForParty(blue)->held = true;
  north->issues->GetIssue(0)->SetMomentumByLeader(ann, -2);
  TStringList turn;
  nation->SaveTurnData(turn);
  turn.Add("tail");
  // Turn data starts at index 0 here and, like Load, returns the position of the first unread
  // line.
  EXPECT_EQ(back.LoadTurnData(turn, 0, &parties), turn.Count() - 1);
  TStringList turnAgain;
  back.SaveTurnData(turnAgain);
  turn.Delete(turn.Count() - 1);
  EXPECT_EQ(LinesOf(turnAgain), LinesOf(turn));
  // The receiver's north blocks are replaced by the sender's, so the new undecided block arrives
  // as 8.
  EXPECT_DOUBLE_EQ(votesOf(back.GetChild(0), cy, kUndecided), 8);
  EXPECT_TRUE(back.GetChild(0)->GetElectionEventForParty(blue)->held);
}

TEST_F(RegionTreeTest, BrokenSavedTreesAreRefused) {
  auto region = [](const std::string& children, const std::string& number) {
    // A leaf with no contests and an electorate without blocks.
    std::vector<std::string> lines = {"r", "0", children, "NULL", "0", "0", "0", "0"};
    TStringList description;
    TPoliticalUnitDescription().Save(description);
    for (const std::string& line : LinesOf(description)) lines.push_back(line);
    for (const char* line : {"0", "0", "0", "0"}) lines.push_back(line);  // issues
    lines.push_back(number);
    return lines;
  };
  {
    TPoliticalUnit ok(&game, nullptr);
    const TStringList lines = kzt_test::MakeLines(region("NULL", "150"));
    // With nothing after it, a successful load returns the line count itself.
    EXPECT_EQ(ok.Load(lines, 0, &parties), lines.Count());
  }
  // Region numbers above 150 or below 0, and a sub-region count above the maximum, all throw
  // instead of loading.
  for (const auto& lines : {region("NULL", "151"), region("NULL", "-1"), region("151", "0")}) {
    TPoliticalUnit broken(&game, nullptr);
    EXPECT_THROW(broken.Load(kzt_test::MakeLines(lines), 0, &parties), ESavedStateError);
  }
  // A chain deeper than the regions a scenario may hold.
  std::vector<std::string> chain;
  for (int i = 0; i < TPoliticalUnit::kMaxRegions + 1; ++i)
    for (const char* line : {"r", "1", "1"}) chain.push_back(line);
  TPoliticalUnit deep(&game, nullptr);
  EXPECT_THROW(deep.Load(kzt_test::MakeLines(chain), 0, &parties), ESavedStateError);
}

}  // namespace
