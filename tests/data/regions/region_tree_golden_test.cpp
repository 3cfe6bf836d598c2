#include <gtest/gtest.h>

#include "data/saved_state_golden.h"
#include "regions_fixture.h"
#include "shared/saved_state.h"

namespace {

using namespace regions_test;
using golden::ExpectSameLines;
using golden::Framed;

// The leaf "north": a general election with ann and cy on the ballot, two
// voter blocks, a description with a city and a fill position, one issue slot.
constexpr const char* kNorth =
    // id, kind, no sub-region list, two contests
    "north\n0\nNULL\n2\n"
    // the contest: general election type, then its seats: region, party (none), rule
    "0\nnorth\nNULL\n0\n"
    // vote shares: total (count, value and candidate per entry), undecided, leaning, committed
    "2\n40\nann\n20\ncy\n"
    "2\n10\nann\n5.5\ncy\n"
    "2\n10\nann\n5\ncy\n"
    "2\n30\nann\n15\ncy\n"
    // grand total
    "75.5\n"
    // seat entries, too-close entries, total, allocated, left, cut-off
    "2\n3\nann\n0\ncy\n"
    "1\n3\ncy\n"
    "3\n3\n0\n2.5\n"
    // ballot: blue on, red off
    "2\n1\nblue\n0\nred\n"
    // day number, party "-1" for none, held, closed, profile bonus
    "45600\n-1\n1\n0\n7\n"
    // blue's caucus: type, seats of north and blue, first past the post; bob's
    // committed voters only; no seat entries; 4 seats, none allocated
    "2\nnorth\nblue\n0\n"
    "1\n12\nbob\n0\n0\n1\n12\nbob\n12\n"
    "0\n0\n4\n0\n4\n0\n"
    // ballot: blue on; day, party, not held, closed, bonus
    "1\n1\nblue\n45500\nblue\n0\n1\n2\n"
    // electorate: two blocks (votes, candidate, party, category), population, eligible, voter total
    "2\n30\nann\nblue\n0\n12.25\ncy\nred\n3\n"
    "1000\n800\n30\n"
    // description: layer, name, abbreviation, population, eligible voters
    "state\nNorth\nNO\n1000\n800\n"
    // capital, flag, motto, logo, party with existing majority
    "Capitol\nflag.bmp\nOnward\nlogo.bmp\nblue\n"
    // cities
    "1\nNorthtown\n"
    // nickname, blurb, display name, year of entry, party with governor, poll open time
    "The Top\nCold.\n\n1850\nred\n7\n"
    // fill positions (x, y each), abbreviation position
    "1\n12\n34\n56\n78\n"
    // issue slots: one slot: id, name, slot index, is issue; one position (id,
    // scale name, description, position, fundraising)
    "1\necon\nEconomy\n4\n1\n"
    "1\nfree\nRight\nFree markets\n6\n-2\n"
    // centre, previous position, position, importance, decay delay
    "3.5\n2\n3\n2.5\n50\n"
    // weighted momentum, momentum (count, value and candidate per entry)
    "1\n3.75\nann\n"
    "2\n1.5\nann\n-0.5\ncy\n"
    // the region's weighted momentum, issue leader, spare number
    "1\n3.75\nann\n"
    "0\n0\n"
    // region number
    "0\n";

// The nation "land", an aggregate over north: its own contest, no electorate.
const std::string kTree = std::string(
                              // id, kind, one sub-region
                              "land\n1\n1\n") +
                          kNorth +
                          // one contest: general, seats of land, no party, proportional
                          "1\n0\nland\nNULL\n1\n"
                          // vote shares: one candidate in every list
                          "1\n40\nann\n1\n10\nann\n1\n10\nann\n1\n30\nann\n50\n"
                          // no seat entries, no too-close entries, total, allocated, left, cut-off
                          "0\n0\n3\n0\n3\n0\n"
                          // ballot: both parties on
                          "2\n1\nblue\n1\nred\n"
                          // day, no party, not held, closed, no bonus
                          "45600\n-1\n0\n1\n0\n"
                          // no electorate
                          "0\n"
                          // description with no texts, cities or fill positions
                          "\nLand\n\n1000\n800\n\n\n\n\n\n0\n\n\n\n0\n\n0\n0\n0\n0\n"
                          // no issue slots, no weighted momentum, issue leader -1, spare 0
                          "0\n0\n-1\n0\n"
                          // region number: the nation's slot after its one region
                          "1\n";

TEST_F(RegionsFixture, AHandWrittenTreeReadsAndWritesBackLineForLine) {
  const TStringList lines = Framed(kTree);
  TPoliticalUnit tree(&game, nullptr);
  ASSERT_EQ(tree.Load(lines, 1, &parties), lines.Count() - 1);

  ASSERT_EQ(tree.GetChildCount(), 1);
  TPoliticalUnit* leaf = tree.GetChild(0);
  EXPECT_EQ(leaf->parent, &tree);
  EXPECT_EQ(tree.people, nullptr);
  ASSERT_NE(leaf->people, nullptr);
  EXPECT_EQ(leaf->people->GetPersonCount(), 2);
  EXPECT_DOUBLE_EQ(leaf->people->GetVotes(cy, kAlienated, red), 12.25);
  EXPECT_DOUBLE_EQ(leaf->people->voterTotal, 30);
  TElectionEvent* contest = leaf->GetElectionEventForParty(nullptr);
  ASSERT_NE(contest, nullptr);
  EXPECT_EQ(contest->region, leaf);
  EXPECT_TRUE(contest->held);
  EXPECT_EQ(contest->profileBonus, 7);
  EXPECT_EQ(contest->date, 45600);
  EXPECT_FALSE(contest->ballot->GetPartyOnBallotByName("red")->onBallot);
  EXPECT_DOUBLE_EQ(contest->seats->percentages->GetVotes(cy, kUndecided), 5.5);
  EXPECT_DOUBLE_EQ(contest->seats->percentages->grandTotal, 75.5);
  EXPECT_EQ(contest->seats->GetTooCloseSeats(cy), 3);
  EXPECT_DOUBLE_EQ(contest->seats->cutOff, 2.5);
  TElectionEvent* caucus = leaf->GetElectionEventForParty(blue);
  ASSERT_NE(caucus, nullptr);
  EXPECT_EQ(caucus->electionType, TElectionEvent::kCaucus);
  EXPECT_TRUE(caucus->closed);
  EXPECT_EQ(caucus->profileBonus, 2);
  EXPECT_DOUBLE_EQ(caucus->seats->percentages->GetVotes(bob, kCommitted), 12);
  EXPECT_EQ(leaf->issues->GetIssue(0)->GetPositionById("free")->fundraising, -2);
  EXPECT_EQ(leaf->description->GetCity(0), "Northtown");
  EXPECT_EQ(leaf->description->GetFillPosition(0).y, 34);
  EXPECT_EQ(leaf->description->abbreviation_position.x, 56);
  EXPECT_DOUBLE_EQ(leaf->issues->GetIssue(0)->GetMomentum(1), -0.5);
  EXPECT_DOUBLE_EQ(leaf->issues->GetWeightedMomentumByLeader(ann), 3.75);
  TElectionEvent* national = tree.GetElectionEvent(0);
  EXPECT_TRUE(national->closed);
  EXPECT_EQ(national->seats->allocationRule, TSeats::kProportional);
  EXPECT_EQ(tree.issues->issueLeader, -1);
  EXPECT_EQ(tree.regionNumber, 1);

  TStringList written;
  tree.Save(written);
  ExpectSameLines(written, kTree);
}

// The electorate field is one line "0" where a region has none; only an
// aggregate reads it so: a leaf's "0" is an electorate without blocks.
TEST_F(RegionsFixture, TheElectorateLineZeroDependsOnTheRegionsKind) {
  const std::string empty = "0\n0\n0\n0\n";  // no blocks, population, eligible, voter total
  const std::string rest = std::string("\nX\n\n0\n0\n\n\n\n\n\n0\n\n\n\n0\n\n0\n0\n0\n0\n") + "0\n0\n0\n0\n" + "0\n";
  const std::string leaf = std::string("x\n0\nNULL\nNULL\n") + empty + rest;
  const std::string aggregate = std::string("x\n1\nNULL\nNULL\n") + "0\n" + rest;

  TPoliticalUnit readLeaf(&game, nullptr);
  const TStringList leafLines = Framed(leaf);
  EXPECT_EQ(readLeaf.Load(leafLines, 1, &parties), leafLines.Count() - 1);
  ASSERT_NE(readLeaf.people, nullptr);
  EXPECT_EQ(readLeaf.people->GetPersonCount(), 0);
  TStringList written;
  readLeaf.Save(written);
  ExpectSameLines(written, leaf);

  TPoliticalUnit readAggregate(&game, nullptr);
  const TStringList aggregateLines = Framed(aggregate);
  EXPECT_EQ(readAggregate.Load(aggregateLines, 1, &parties), aggregateLines.Count() - 1);
  EXPECT_EQ(readAggregate.people, nullptr);
  written.Clear();
  readAggregate.Save(written);
  ExpectSameLines(written, aggregate);

  // A leaf built without an electorate still writes one, so the text stays
  // readable; an aggregate holding an empty one writes "0".
  TPoliticalUnit bare(&game, "x", nullptr);
  bare.description->name = "X";
  written.Clear();
  bare.Save(written);
  ExpectSameLines(written, leaf);
  bare.kind = TPoliticalUnit::kAggregate;
  bare.people = std::make_unique<TPeople>(&bare);
  written.Clear();
  bare.Save(written);
  ExpectSameLines(written, aggregate);
}

// Per turn: sub-regions, contests (held, profile bonus), electorate, issue
// slots (their numbers only), with no counts for the tree itself.
TEST_F(RegionsFixture, PerTurnLinesOfTheHandWrittenTreeKeepTheirOrder) {
  const TStringList full = Framed(kTree);
  TPoliticalUnit tree(&game, nullptr);
  tree.Load(full, 1, &parties);

  const std::string turn =
      // north's contests: the general election not held, profile bonus 9;
      // the caucus held, bonus 3
      "0\n9\n" "1\n3\n"
      // north's electorate: one block now, the three totals
      "1\n8\ncy\nred\n2\n1000\n800\n8\n"
      // north's slots: count, the slot's numbers and momentum lists
      "1\n4\n3\n4\n3\n49\n0\n1\n2\nann\n"
      // north's weighted momentum, issue leader, spare
      "0\n2\n0\n"
      // land's contest, held
      "1\n0\n"
      // land's slots, weighted momentum, issue leader, spare
      "0\n0\n0\n0\n";
  const TStringList lines = Framed(turn);
  EXPECT_EQ(tree.LoadTurnData(lines, 1, &parties), lines.Count() - 1);
  TPoliticalUnit* leaf = tree.GetChild(0);
  EXPECT_FALSE(leaf->GetElectionEvent(0)->held);
  TElectionEvent* caucus = leaf->GetElectionEventForParty(blue);
  EXPECT_TRUE(caucus->held);
  TElectionEvent* national = tree.GetElectionEvent(0);
  EXPECT_TRUE(national->held);
  EXPECT_EQ(leaf->people->GetPersonCount(), 1);
  EXPECT_DOUBLE_EQ(leaf->issues->GetIssue(0)->GetMomentumByLeader(ann), 2);
  EXPECT_EQ(leaf->issues->GetIssue(0)->id, "econ");  // not part of the turn

  TStringList written;
  tree.SaveTurnData(written);
  ExpectSameLines(written, turn);
}

// A contest's seat block names its region and party: the block of another
// contest, or one cut short, is refused.
TEST_F(RegionsFixture, AContestTakesOnlyItsOwnSeatBlock) {
  const TStringList full = Framed(kTree);
  TPoliticalUnit tree(&game, nullptr);
  tree.Load(full, 1, &parties);
  TElectionEvent* national = tree.GetElectionEvent(0);
  const std::string seats = "1\n40\nann\n1\n0\nann\n1\n15\nann\n1\n25\nann\n40\n1\n3\nann\n0\n3\n3\n0\n0\n";
  for (const std::string& text :
       {"north\nNULL\n1\n" + seats, "land\nblue\n1\n" + seats, std::string("land\nNULL\n1\n1\n40\nann\n")}) {
    SCOPED_TRACE(text);
    const TStringList lines = Framed(text);
    TLineReader reader(lines, 1);
    EXPECT_THROW(national->ReadTurnSeats(reader, &parties), ESavedStateError);
  }
  const TStringList good = Framed("land\nNULL\n1\n" + seats);
  TLineReader reader(good, 1);
  const auto read = national->ReadTurnSeats(reader, &parties);
  EXPECT_EQ(reader.Position(), good.Count() - 1);
  EXPECT_EQ(read->GetSeats(ann), 3);
  EXPECT_DOUBLE_EQ(read->percentages->GetVotes(ann, kCommitted), 25);
  EXPECT_EQ(read->GetElectionEvent(), national);
}

}  // namespace
