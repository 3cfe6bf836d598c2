/*
 * Tests holding contests and saving them. ElectionDayTest builds leaf regions from voter blocks
 * and checks what Hold does to the contest's vote shares, its seats and the electorate. That
 * covers undecided voters, foot-soldier mobilisation, closed primaries, tie draws and not being
 * held twice. ContestLinesTest round-trips contests, per-turn data and ballots through string
 * lists. It also checks that seat figures a host sends are refused when they name another party's
 * candidate, go below zero, or exceed the seats at stake or the region's voters.
 */
#include <gtest/gtest.h>

#include "data/regions/people.h"
#include "election_fixture.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

namespace {

using VoteCategory::kAlienated;
using VoteCategory::kCommitted;
using VoteCategory::kLeaning;
using VoteCategory::kUndecided;

class ElectionDayTest : public ::testing::Test, public ElectionFixture {
 protected:
  ElectionDayTest() {
    a = addLeader(blue, "a", "Avery");
    a2 = addLeader(blue, "a2", "Ames");
    b = addLeader(red, "b", "Brook");
  }

  TPoliticalUnit* leaf(const std::string& id) { return addLeaf(nation.get(), id); }

  TLeader *a = nullptr, *a2 = nullptr, *b = nullptr;
};

// In the shares, Hold turns every undecided voter into a leaning one: Avery 10 + 20 = 30 leaning,
// Brook 0 + 20. First past the post then gives Avery, at 60 of 100, all three seats.
TEST_F(ElectionDayTest, UndecidedVotersDecideAndTheSeatsAreFinal) {
  TPoliticalUnit* north = leaf("north");
  block(north, a, blue, kCommitted, 30);
  block(north, a, blue, kLeaning, 10);
  block(north, a, blue, kUndecided, 20);
  block(north, b, red, kCommitted, 20);
  block(north, b, red, kUndecided, 20);
  TElectionEvent* general = addContest(north, nullptr, 3);
  general->Hold();
  TPercentages* shares = general->seats->GetPercentages();
  EXPECT_TRUE(general->held);
  EXPECT_DOUBLE_EQ(shares->grandTotal, 100);
  EXPECT_DOUBLE_EQ(shares->GetVotes(a, kUndecided), 0);
  EXPECT_DOUBLE_EQ(shares->GetVotes(a, kLeaning), 30);
  EXPECT_DOUBLE_EQ(shares->GetVotes(a, kCommitted), 30);
  EXPECT_DOUBLE_EQ(shares->GetVotes(b, kLeaning), 20);
  EXPECT_EQ(general->seats->GetSeats(a), 3);
  // The electorate itself keeps its undecided voters.
  EXPECT_DOUBLE_EQ(north->people->GetVotes(a, kUndecided, nullptr), 20);
}

// The second Hold happens after Brook gains 100 more voters. It recounts nothing: his share stays
// at 40 and the seats stand.
TEST_F(ElectionDayTest, HeldContestIsNotHeldTwice) {
  TPoliticalUnit* north = leaf("north");
  block(north, a, blue, kCommitted, 60);
  block(north, b, red, kCommitted, 40);
  TElectionEvent* general = addContest(north, nullptr, 3);
  general->Hold();
  block(north, b, red, kCommitted, 100);
  general->Hold();
  EXPECT_DOUBLE_EQ(general->seats->GetPercentages()->GetVotes(b, kCommitted), 40);
  EXPECT_EQ(general->seats->GetSeats(a), 3);
}

// Holding the nation's contest, with 0 seats of its own, also holds each leaf's contest. A
// repeated national Hold leaves the already held leaves as they were.
TEST_F(ElectionDayTest, NationHoldsEveryLeaf) {
  TPoliticalUnit* north = leaf("north");
  TPoliticalUnit* south = leaf("south");
  block(north, a, blue, kCommitted, 60);
  block(north, b, red, kCommitted, 40);
  block(south, a, blue, kCommitted, 10);
  block(south, b, red, kCommitted, 50);
  TElectionEvent* northVote = addContest(north, nullptr, 3);
  TElectionEvent* southVote = addContest(south, nullptr, 5);
  TElectionEvent* national = addContest(nation.get(), nullptr, 0);
  national->Hold();
  EXPECT_TRUE(northVote->held);
  EXPECT_TRUE(southVote->held);
  EXPECT_TRUE(national->held);
  EXPECT_EQ(northVote->seats->GetSeats(a), 3);
  EXPECT_EQ(southVote->seats->GetSeats(b), 5);
  block(north, b, red, kCommitted, 100);
  national->Hold();
  EXPECT_EQ(northVote->seats->GetSeats(a), 3);
  EXPECT_DOUBLE_EQ(northVote->seats->GetPercentages()->GetVotes(b, kCommitted), 40);
}

// A primary whose only party is off the ballot, and which is already marked held, ends with no
// candidates and no votes after Hold.
TEST_F(ElectionDayTest, PlaceholderContestTakesNoPart) {
  TPoliticalUnit* north = leaf("north");
  block(north, a, blue, kCommitted, 60);
  TElectionEvent* placeholder = addContest(north, blue, 4);
  placeholder->ballot->GetPartyOnBallot(0)->onBallot = false;
  placeholder->held = true;
  placeholder->Hold();
  EXPECT_EQ(placeholder->seats->GetCandidateCount(), 0);
  EXPECT_EQ(placeholder->seats->GetPercentages()->GetCount(VoteCategory::kTotal), 0);
}

// Ames's 200 alienated voters are within reach of Avery (distance 1). Appeal 50 against the
// fixture's default of 100 halves the 3 percent: 6 becomes 3 voters. Those 3 leave the alienated
// block and appear as Avery's leaning votes in the shares.
TEST_F(ElectionDayTest, FootSoldiersMobiliseAlienatedVotersInTheGeneralElection) {
  TPoliticalUnit* north = leaf("north");
  block(north, a, blue, kCommitted, 100);
  block(north, a2, blue, kAlienated, 200);
  block(north, b, red, kCommitted, 100);
  a->SetDistanceTo(a2, 1);
  a->establishedLevel = 2;
  a->appeal = 50;
  game.footSoldiers[a] = 3;
  TElectionEvent* general = addContest(north, nullptr, 1);
  general->Hold();
  // 3 soldiers x level 2 x 0.5 = 3 percent, halved by his appeal.
  EXPECT_DOUBLE_EQ(north->people->GetVotes(a2, kAlienated, blue), 197);
  EXPECT_DOUBLE_EQ(general->seats->GetPercentages()->GetVotes(a, kLeaning), 3);
  // Hold asks for Avery's foot soldiers in this region, which is recorded as the pair of candidate
  // and region number.
  EXPECT_NE(std::find(game.footSoldierAsks.begin(), game.footSoldierAsks.end(),
                      std::pair<const TLeader*, int>{a, north->regionNumber}),
            game.footSoldierAsks.end());
}

// The setup matches the general-election case, but a primary asks for no foot soldiers and leaves
// the alienated voters untouched.
TEST_F(ElectionDayTest, PrimariesMobiliseNobody) {
  TPoliticalUnit* north = leaf("north");
  block(north, a, blue, kCommitted, 100);
  block(north, a2, blue, kAlienated, 200);
  a->SetDistanceTo(a2, 1);
  a->establishedLevel = 2;
  game.footSoldiers[a] = 3;
  TElectionEvent* primary = addContest(north, blue, 4);
  primary->Hold();
  EXPECT_TRUE(game.footSoldierAsks.empty());
  EXPECT_DOUBLE_EQ(north->people->GetVotes(a2, kAlienated, blue), 200);
  EXPECT_TRUE(primary->held);
}

// Each case gets its own leaf, so the voter blocks do not pile up. A closed Blue primary counts
// only Avery's 50 Blue-party voters. An open one also counts his 30 Red-party voters, for 80.
TEST_F(ElectionDayTest, ClosedPrimaryCountsOnlyThePartysVoters) {
  struct Case {
    bool closed;
    double committed;
  };
  for (const Case& k : {Case{true, 50}, Case{false, 80}}) {
    TPoliticalUnit* region = leaf(k.closed ? "closed" : "open");
    block(region, a, blue, kCommitted, 50);
    block(region, a, red, kCommitted, 30);
    TElectionEvent* primary = addContest(region, blue, 4);
    primary->closed = k.closed;
    region->RecalculateVotes();
    EXPECT_DOUBLE_EQ(primary->seats->GetPercentages()->GetVotes(a, kCommitted), k.committed) << k.closed;
  }
}

// A 50/50 split for two seats. After the scripted draw, one tied candidate gains a vote (51),
// ranks first and takes both seats. The test does not fix which one.
TEST_F(ElectionDayTest, FinalTieGoesToOneTiedCandidateWhoThenLeads) {
  TPoliticalUnit* north = leaf("north");
  block(north, a, blue, kCommitted, 50);
  block(north, b, red, kCommitted, 50);
  TElectionEvent* general = addContest(north, nullptr, 2);
  TScopedRandom guard(std::vector<int>{1});
  general->Hold();
  TLeader* winner = general->seats->GetSeats(a) == 2 ? a : b;
  EXPECT_EQ(general->seats->GetSeats(winner == a ? b : a), 0);
  EXPECT_EQ(general->seats->GetSeats(winner), 2);
  EXPECT_EQ(general->seats->GetPercentages()->GetRankedCandidate(1), winner);
  EXPECT_DOUBLE_EQ(general->seats->GetPercentages()->GetVotes(winner, kCommitted), 51);
}

// The region comes from addRegion and has no electorate unless a test gives it one.
class ContestLinesTest : public ::testing::Test, public ElectionFixture {
 protected:
  ContestLinesTest() {
    region = addRegion(nation.get(), "north");
    a = addLeader(blue, "a", "Avery");
    b = addLeader(red, "b", "Brook");
  }
  TPoliticalUnit* region = nullptr;
  TLeader *a = nullptr, *b = nullptr;
};

// Runs once for the general election and once for a Blue caucus. Each time the saved lines load
// back to equal fields and save again to identical lines.
TEST_F(ContestLinesTest, FullLinesRoundTrip) {
  for (TParty* party : {static_cast<TParty*>(nullptr), blue}) {
    TElectionEvent* contest = addContest(region, party, 7, TSeats::kProportional);
    contest->electionType = party ? TElectionEvent::kCaucus : TElectionEvent::kGeneral;
    contest->date = EncodeDate(2024, 3, 5);
    contest->closed = party != nullptr;
    contest->profileBonus = 4;
    contest->seats->cutOff = 15;
    contest->seats->GetPercentages()->AddVotes(a, kCommitted, 47);
    contest->seats->GetPercentages()->AddVotes(b, kLeaning, 53);
    contest->seats->Allocate(true, -1);
    contest->held = true;
    TStringList saved;
    contest->Save(saved);
    const auto lines = kzt_test::LinesOf(saved);
    // The fourth line from the end holds the party: its id, or "-1" for the general election.
    EXPECT_EQ(lines[lines.size() - 4], party ? "blue" : "-1");

    TElectionEvent loaded(region);
    // Load returns the index past its last line, which here is the whole list.
    EXPECT_EQ(loaded.Load(saved, 0, &parties), saved.Count());
    EXPECT_EQ(loaded.party, party);
    EXPECT_EQ(loaded.electionType, contest->electionType);
    EXPECT_EQ(loaded.date, contest->date);
    EXPECT_TRUE(loaded.held);
    EXPECT_EQ(loaded.closed, contest->closed);
    EXPECT_EQ(loaded.profileBonus, 4);
    EXPECT_EQ(loaded.seats->GetSeats(b), contest->seats->GetSeats(b));
    EXPECT_EQ(loaded.ballot->GetCount(), contest->ballot->GetCount());
    TStringList again;
    loaded.Save(again);
    EXPECT_EQ(kzt_test::LinesOf(again), lines);
  }
}

// Per-turn data is just the held flag and the profile bonus. The seats are read separately with
// ReadTurnSeats, which moves the reader to the end of the seat lines.
TEST_F(ContestLinesTest, TurnLinesAndBrokenText) {
  TElectionEvent* contest = addContest(region, blue, 3);
  contest->held = true;
  contest->profileBonus = 9;
  TStringList turn;
  contest->SaveTurnData(turn);
  // The flags alone; the seats travel apart.
  EXPECT_EQ(kzt_test::LinesOf(turn), (std::vector<std::string>{"1", "9"}));
  turn.Insert(0, "x");
  TElectionEvent other(region);
  other.party = blue;
  // The same contest on the receiver: its seats at stake are the scenario's.
  other.seats->totalSeats = 3;
  EXPECT_EQ(other.LoadTurnData(turn, 1, &parties), turn.Count());
  EXPECT_TRUE(other.held);
  EXPECT_EQ(other.profileBonus, 9);
  // The seats as sent read back whole for the same contest.
  TStringList seatLines;
  contest->seats->Save(seatLines);
  TLineReader reader(seatLines, 0);
  const auto read = other.ReadTurnSeats(reader, &parties);
  EXPECT_EQ(reader.Position(), seatLines.Count());
  TStringList otherSeats;
  read->Save(otherSeats);
  EXPECT_EQ(kzt_test::LinesOf(otherSeats), kzt_test::LinesOf(seatLines));
  // Not held: the flags alone.
  other.held = false;
  TStringList open;
  other.SaveTurnData(open);
  EXPECT_EQ(kzt_test::LinesOf(open), (std::vector<std::string>{"0", "9"}));

  TStringList saved;
  contest->Save(saved);
  // Same party position as in the round trip. An id that names no known party makes Load throw,
  // and so does the type line rewritten to "5".
  const int partyLine = saved.Count() - 4;
  TStringList unknown = saved;
  unknown.Put(partyLine, "green");
  TElectionEvent loaded(region);
  EXPECT_THROW(loaded.Load(unknown, 0, &parties), ESavedStateError);
  TStringList badType = saved;
  badType.Put(0, "5");
  EXPECT_THROW(loaded.Load(badType, 0, &parties), ESavedStateError);
}

// A result that a host sends: a party's contest names only the party's
// candidates, no seat figure is below nothing and no count past the
// region's voters. The general election takes anyone's candidates.
TEST_F(ContestLinesTest, SentSeatsOfAnotherPartyBelowNothingOrPastTheTotalAreRefused) {
  // Each case starts from a contest where Avery's 60 votes won all three seats. change then alters
  // the seats before they are sent, with Brook as the other party's candidate.
  struct Case {
    const char* name;
    bool general;
    void (*change)(TSeats&, TLeader* other);
    bool refused;
  };
  const Case cases[] = {
      {"as held", false, [](TSeats&, TLeader*) {}, false},
      {"seats of another party's candidate", false, [](TSeats& s, TLeader* o) { s.SetSeats(1, o); }, true},
      {"votes of another party's candidate", false,
       [](TSeats& s, TLeader* o) { s.GetPercentages()->AddVotes(o, kCommitted, 5); }, true},
      {"too-close seats of another party's candidate", false, [](TSeats& s, TLeader* o) { s.SetTooCloseSeats(2, o); },
       true},
      {"another party's candidate in the general election", true,
       [](TSeats& s, TLeader* o) {
         s.GetPercentages()->AddVotes(o, kCommitted, 5);
         // Moves one of Avery's three seats to Brook, so the total still matches the three at
         // stake.
         s.seats.SetValue(0, 2);
         s.SetSeats(1, o);
       },
       false},
      {"negative seats", true, [](TSeats& s, TLeader*) { s.seats.SetValue(0, -1); }, true},
      {"seats past the three at stake", true, [](TSeats& s, TLeader*) { s.seats.SetValue(0, 4); }, true},
      {"a candidate's votes below nothing", true,
       [](TSeats& s, TLeader*) { s.GetPercentages()->committedVotes.SetValue(0, -0.5); }, true},
      {"negative too-close seats", true,
       [](TSeats& s, TLeader*) { s.SetTooCloseSeats(-3, static_cast<TLeader*>(s.seats.GetData(0))); }, true},
      {"negative total", true, [](TSeats& s, TLeader*) { s.totalSeats = -3; }, true},
      {"negative allocated", true, [](TSeats& s, TLeader*) { s.allocatedSeats = -1; }, true},
      {"negative seats left", true, [](TSeats& s, TLeader*) { s.seatsLeft = -1; }, true},
      // The region's hundred voters and a tie drawn by one more vote.
      {"votes of every voter and a drawn tie", true,
       [](TSeats& s, TLeader*) {
         // 60 + 41 = 101 votes, one over the region's 100 voters. That is the single vote a tie
         // draw adds, and it is accepted.
         TPercentages& shares = *s.GetPercentages();
         shares.AddVotes(shares.GetCandidateAt(0, kCommitted), kCommitted, 41);
       },
       false},
      {"votes past the region's voters", true,
       [](TSeats& s, TLeader*) {
         TPercentages& shares = *s.GetPercentages();
         // 60 + 42 = 102 goes past the voters plus the tie vote and is refused.
         shares.AddVotes(shares.GetCandidateAt(0, kCommitted), kCommitted, 42);
       },
       true},
  };
  // The voters the shares are counted from.
  region->people = std::make_unique<TPeople>(region);
  block(region, a, blue, kCommitted, 60);
  block(region, b, red, kLeaning, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case adds a new contest to the same region. Only the seats sent from it are read.
    TElectionEvent* sent = addContest(region, c.general ? nullptr : blue, 3);
    sent->seats->GetPercentages()->AddVotes(a, kCommitted, 60);
    sent->seats->Allocate(true, -1);
    sent->held = true;
    c.change(*sent->seats, b);
    TStringList turn;
    sent->seats->Save(turn);

    TElectionEvent receiver(region);
    // The receiver takes the sender's party, so a Blue primary refuses Red candidates while the
    // general election accepts them.
    receiver.party = sent->party;
    receiver.seats->totalSeats = 3;
    TLineReader reader(turn, 0);
    if (c.refused) {
      EXPECT_THROW(receiver.ReadTurnSeats(reader, &parties), ESavedStateError);
    } else {
      const auto read = receiver.ReadTurnSeats(reader, &parties);
      EXPECT_EQ(read->GetSeats(a), sent->seats->GetSeats(a));
      EXPECT_EQ(read->GetSeats(b), sent->seats->GetSeats(b));
    }
  }
}

// GetPartyOnBallotByName matches the party id: "red" finds Red, while its name "Red" finds
// nothing. Indexes outside 0..count-1 give nullptr.
TEST_F(ContestLinesTest, Ballot) {
  TBallot ballot(nullptr);
  ballot.AddParty(blue, true);
  ballot.AddParty(red, false);
  EXPECT_EQ(ballot.GetCount(), 2);
  EXPECT_EQ(ballot.GetPartyOnBallotByName("red")->party, red);
  EXPECT_EQ(ballot.GetPartyOnBallotByName("Red"), nullptr);
  EXPECT_EQ(ballot.GetPartyOnBallot(2), nullptr);
  EXPECT_EQ(ballot.GetPartyOnBallot(-1), nullptr);
  TStringList saved;
  ballot.Save(saved);
  // Saved as the count, then a flag and an id for each party.
  EXPECT_EQ(kzt_test::LinesOf(saved), (std::vector<std::string>{"2", "1", "blue", "0", "red"}));
  TBallot loaded(nullptr);
  EXPECT_EQ(loaded.Load(saved, 0, &parties), 5);
  EXPECT_TRUE(loaded.GetPartyOnBallot(0)->onBallot);
  EXPECT_FALSE(loaded.GetPartyOnBallot(1)->onBallot);
  EXPECT_EQ(loaded.GetPartyOnBallot(1)->party, red);
  saved.Put(4, "green");
  TBallot broken(nullptr);
  EXPECT_THROW(broken.Load(saved, 0, &parties), ESavedStateError);
}

}  // namespace
