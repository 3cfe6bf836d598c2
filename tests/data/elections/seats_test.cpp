#include <gtest/gtest.h>

#include "data/regions/region_ids.h"
#include "election_fixture.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

namespace {

using VoteCategory::kCommitted;
using VoteCategory::kUndecided;

class SeatsTest : public ::testing::Test, public ElectionFixture {
 protected:
  // Every test starts from a ten-seat contest in region "north" with no party, whose seats object
  // belongs to the contest; Avery is blue, Brook and Cole red.
  SeatsTest() {
    region = addRegion(nation.get(), "north");
    contest = addContest(region, nullptr, 10);
    seats = contest->seats.get();
    a = addLeader(blue, "a", "Avery");
    b = addLeader(red, "b", "Brook");
    c = addLeader(red, "c", "Cole");
  }

  // Committed votes per candidate, in this order.
  void votes(std::initializer_list<std::pair<TLeader*, double>> entries) {
    // AddVotes adds to what is already there and only in the committed category, so looping tests
    // clear the percentages before each case.
    for (const auto& [candidate, count] : entries) seats->GetPercentages()->AddVotes(candidate, kCommitted, count);
  }

  TPoliticalUnit* region = nullptr;
  TElectionEvent* contest = nullptr;
  TSeats* seats = nullptr;
  TLeader* a = nullptr;
  TLeader* b = nullptr;
  TLeader* c = nullptr;
};

TEST(SeatKeywords, ParseRulesAndKinds) {
  struct Case {
    const char* word;
    int rule;
    int kind;
  };
  // Only "pr", in any case, gives rule 1, and "primary" and "caucus" in any case give kinds 1 and
  // 2; every other word, "stv" and the empty word included, gives 0 for both.
  for (const Case& k : {Case{"FPP", 0, 0}, Case{"pr", 1, 0}, Case{"PR", 1, 0}, Case{"primary", 0, 1},
                        Case{"Caucus", 0, 2}, Case{"GENERAL", 0, 0}, Case{"stv", 0, 0}, Case{"", 0, 0}}) {
    EXPECT_EQ(parseSeatAllocation(k.word), k.rule) << k.word;
    EXPECT_EQ(parseElectionKind(k.word), k.kind) << k.word;
  }
  // Only "open" reads as open; "CLOSED" and the empty word both give true.
  EXPECT_FALSE(parseOpenClosed("open"));
  EXPECT_TRUE(parseOpenClosed("CLOSED"));
  EXPECT_TRUE(parseOpenClosed(""));
}

TEST_F(SeatsTest, EntriesRanksAndMajority) {
  // The cases fit half the total rounded down plus one: 538 gives 270, 9 gives 5, 10 gives 6, and
  // 0 seats still needs 1.
  for (auto [total, majority] : {std::pair{538, 270}, {9, 5}, {10, 6}, {0, 1}}) {
    seats->totalSeats = total;
    EXPECT_EQ(seats->GetMajority(), majority) << total;
  }
  seats->SetSeats(3, a);
  seats->SetSeats(7, b);
  seats->SetSeats(5, a);  // replaces, no second entry
  // Too-close seats live apart from won seats: Cole gets no seat entry, so the count below stays
  // at Avery and Brook.
  seats->SetTooCloseSeats(2, c);
  EXPECT_EQ(seats->GetCandidateCount(), 2);
  EXPECT_EQ(seats->GetSeats(a), 5);
  EXPECT_EQ(seats->GetSeats(c), 0);
  EXPECT_EQ(seats->GetTooCloseSeats(c), 2);
  // Positions follow the order entries were made, Avery at 0 and Brook at 1; indexes outside that
  // give 0 seats or no candidate.
  EXPECT_EQ(seats->GetSeatsAt(1), 7);
  EXPECT_EQ(seats->GetSeatsAt(2), 0);
  EXPECT_EQ(seats->GetSeatsAt(-1), 0);
  EXPECT_EQ(seats->GetCandidateAt(0), a);
  EXPECT_EQ(seats->GetCandidateAt(5), nullptr);
  // Ranks are 1-based and ordered by seats, Brook's 7 before Avery's 5; rank 0, a rank past the
  // end and a candidate without an entry give nothing or 0.
  EXPECT_EQ(seats->GetRankedCandidate(1), b);
  EXPECT_EQ(seats->GetRankedCandidate(2), a);
  EXPECT_EQ(seats->GetRankedCandidate(3), nullptr);
  EXPECT_EQ(seats->GetRankedCandidate(0), nullptr);
  EXPECT_EQ(seats->GetRank(a), 2);
  EXPECT_EQ(seats->GetRank(c), 0);
  // Ranking works on a copy: the entries keep their order.
  EXPECT_EQ(seats->GetCandidateAt(0), a);

  // Reset empties both tables and sets seatsLeft to 0, not back to the total.
  seats->Reset();
  EXPECT_EQ(seats->GetCandidateCount(), 0);
  EXPECT_EQ(seats->GetTooCloseSeats(c), 0);
  EXPECT_EQ(seats->seatsLeft, 0);
}

TEST_F(SeatsTest, FirstPastThePost) {
  struct Case {
    const char* name;
    double a, b, c;
    bool final;
    bool aOut;
    int seatsA, seatsB, closeA, closeB;
  };
  // A 3-point lead in a projection is too close: nobody wins and the two leaders each get all 10
  // as too close, while a 5-point lead takes them all. Once final, the leader in the race wins
  // outright, and a withdrawn leader hands the win to the next one without a draw, even from a
  // tie.
  const Case cases[] = {
      {"projection within 4 points", 40, 37, 23, false, false, 0, 0, 10, 10},
      {"projection clear lead", 40, 35, 25, false, false, 10, 0, 0, 0},
      {"final close but no tie", 40, 37, 23, true, false, 10, 0, 0, 0},
      {"final, leader out of the race", 40, 35, 25, true, true, 0, 10, 0, 0},
      {"final tie with a withdrawn leader", 40, 40, 20, true, true, 0, 10, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The seats object and the game outlive each case, so the last case's shares and withdrawals
    // are cleared first.
    seats->GetPercentages()->Clear();
    game.outOfRace.clear();
    if (k.aOut) game.setOutOfRace(a);
    votes({{a, k.a}, {b, k.b}, {c, k.c}});
    seats->Allocate(k.final, -1);
    EXPECT_EQ(seats->GetSeats(a), k.seatsA);
    EXPECT_EQ(seats->GetSeats(b), k.seatsB);
    EXPECT_EQ(seats->GetSeats(c), 0);
    EXPECT_EQ(seats->GetTooCloseSeats(a), k.closeA);
    EXPECT_EQ(seats->GetTooCloseSeats(b), k.closeB);
    // Too-close seats do not count as allocated: the close projection leaves allocatedSeats at 0
    // and all 10 left.
    const int allocated = k.seatsA + k.seatsB;
    EXPECT_EQ(seats->allocatedSeats, allocated);
    EXPECT_EQ(seats->seatsLeft, 10 - allocated);
  }
}

TEST_F(SeatsTest, FinalTieIsDrawnAndTheWinnerLeadsByOneVote) {
  // Run for both outcomes of the draw, so each tied candidate is seen winning.
  for (int draw : {0, 1}) {
    seats->GetPercentages()->Clear();
    votes({{a, 40}, {b, 40}, {c, 20}});
    // The draw picks from the leader and then the candidates tied with him.
    TLeader* first = seats->GetPercentages()->GetRankedCandidate(1);
    TLeader* second = seats->GetPercentages()->GetRankedCandidate(2);
    TLeader* winner = draw == 0 ? first : second;
    // The test relies on this guard making the allocation's draw come out as the given value while
    // it is in scope.
    TScopedRandom guard(std::vector<int>{draw});
    seats->Allocate(true, -1);
    EXPECT_EQ(seats->GetSeats(winner), 10);
    EXPECT_EQ(seats->GetSeats(winner == a ? b : a), 0);
    // The winner's committed votes go from 40 to 41, so the shares themselves are no longer tied:
    // he ranks first afterwards and nothing is marked too close.
    EXPECT_DOUBLE_EQ(seats->GetPercentages()->GetVotes(winner, kCommitted), 41.0);
    EXPECT_EQ(seats->GetPercentages()->GetRankedCandidate(1), winner);
    EXPECT_EQ(seats->GetTooCloseSeats(winner), 0);
  }
}

TEST_F(SeatsTest, NobodyInTheRaceWinsNothing) {
  votes({{a, 60}, {b, 40}});
  game.setOutOfRace(a);
  game.setOutOfRace(b);
  // Allocating twice without clearing shows each rule writes over the last result; with nobody in
  // the race both give nothing and seatsLeft keeps all 10.
  for (int rule : {TSeats::kFirstPastThePost, TSeats::kProportional}) {
    seats->allocationRule = rule;
    seats->Allocate(true, -1);
    EXPECT_EQ(seats->GetSeats(a) + seats->GetSeats(b), 0) << rule;
    EXPECT_EQ(seats->allocatedSeats, 0);
    EXPECT_EQ(seats->seatsLeft, 10);
  }
}

TEST_F(SeatsTest, Proportional) {
  struct Case {
    const char* name;
    int total;
    double cutOff;
    double a, b, c, undecided;
    int seatsA, seatsB, seatsC;
  };
  // Worked: 47/33/20 of 10 gives quotas 4.7, 3.3 and 2.0, whole parts 4+3+2, and the one leftover
  // goes to the largest remainder, Avery's 0.7. With a cut-off of 15, Cole's 12 drops out and 50
  // and 38 scaled over 88 give 5.68 and 4.32, so 5 and 4 plus the leftover to Avery. One seat goes
  // to Brook's remainder of 0.45.
  const Case cases[] = {
      {"largest remainder takes the leftover", 10, 0, 47, 33, 20, 0, 5, 3, 2},
      {"below the cut-off, others rescaled", 10, 15, 50, 38, 12, 0, 6, 4, 0},
      {"everyone below the cut-off", 10, 50, 40, 35, 25, 0, 10, 0, 0},
      {"undecided voters rescaled away", 10, 0, 30, 20, 0, 50, 6, 4, 0},
      {"leftovers go round more than once", 100, 1, 59, 41, 0, 0, 55, 45, 0},
      // Equal remainders of 5 keep the exchange sort's order, which puts the
      // second of the tied pair first: Brook gets the leftover, not Avery.
      {"tied remainders", 10, 0, 25, 25, 50, 0, 2, 3, 5},
      {"one seat", 1, 0, 30, 45, 25, 0, 0, 1, 0},
      {"no seats", 0, 0, 30, 45, 25, 0, 0, 0, 0},
  };
  seats->allocationRule = TSeats::kProportional;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    seats->GetPercentages()->Clear();
    seats->totalSeats = k.total;
    seats->cutOff = k.cutOff;
    votes({{a, k.a}, {b, k.b}, {c, k.c}});
    // Undecided votes all go to Cole and leave the base: in the rescaling case 30 and 20 of 50
    // committed give 6 and 4.
    seats->GetPercentages()->AddVotes(c, kUndecided, k.undecided);
    seats->Allocate(false, -1);
    EXPECT_EQ(seats->GetSeats(a), k.seatsA);
    EXPECT_EQ(seats->GetSeats(b), k.seatsB);
    EXPECT_EQ(seats->GetSeats(c), k.seatsC);
    // Every candidate of the vote shares has an entry.
    EXPECT_EQ(seats->GetCandidateCount(), 3);
    EXPECT_EQ(seats->allocatedSeats, k.seatsA + k.seatsB + k.seatsC);
    EXPECT_EQ(seats->seatsLeft, k.total - seats->allocatedSeats);
  }
}

// With every share below the cut-off, the first candidate in the race by
// the ranking takes every seat; among candidates level at the top the
// ranking's order decides (its exchange puts Brook before Avery here).
TEST_F(SeatsTest, ProportionalBelowTheCutOffGoesToTheFirstInTheRace) {
  struct Case {
    const char* name;
    double a, b, c;
    TLeader* out;
    int seatsA, seatsB, seatsC;
  };
  // Brook's 45 leads but he is out, so Cole's 35 takes all; with Cole's 50 out, Avery and Brook
  // are level at 25 and the ranking's order gives Brook the seats.
  const Case cases[] = {
      {"the top one out of the race", 20, 45, 35, b, 0, 0, 10},
      {"level at the top behind one out of the race", 25, 25, 50, c, 0, 10, 0},
      {"level at the top", 40, 40, 20, nullptr, 0, 10, 0},
  };
  seats->allocationRule = TSeats::kProportional;
  seats->totalSeats = 10;
  // A cut-off of 60 is above every share here, so each case goes down the everyone-below path.
  seats->cutOff = 60;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    game.outOfRace.clear();
    if (k.out) game.setOutOfRace(k.out);
    seats->GetPercentages()->Clear();
    votes({{a, k.a}, {b, k.b}, {c, k.c}});
    seats->Allocate(false, -1);
    EXPECT_EQ(seats->GetSeats(a), k.seatsA);
    EXPECT_EQ(seats->GetSeats(b), k.seatsB);
    EXPECT_EQ(seats->GetSeats(c), k.seatsC);
    EXPECT_EQ(seats->GetCandidateCount(), 3);
    EXPECT_EQ(seats->allocatedSeats, 10);
  }
}

TEST_F(SeatsTest, ProportionalSkipsCandidatesOutOfTheRace) {
  seats->allocationRule = TSeats::kProportional;
  votes({{a, 50}, {b, 30}, {c, 20}});
  game.setOutOfRace(a);
  // Avery's 50 leaves the base, so Brook's 30 and Cole's 20 are shared as 30/50 and 20/50 of 10,
  // giving 6 and 4.
  seats->Allocate(false, -1);
  EXPECT_EQ(seats->GetSeats(a), 0);
  EXPECT_EQ(seats->GetSeats(b), 6);
  EXPECT_EQ(seats->GetSeats(c), 4);
}

TEST_F(SeatsTest, HeldContestKeepsItsSeats) {
  votes({{a, 60}, {b, 40}});
  seats->Allocate(true, -1);
  // Once held, later allocations, final or not, leave the result alone, though Brook's extra 100
  // votes would put him ahead.
  contest->held = true;
  seats->GetPercentages()->AddVotes(b, kCommitted, 100);
  for (bool final : {false, true, false}) seats->Allocate(final, -1);
  EXPECT_EQ(seats->GetSeats(a), 10);
  EXPECT_EQ(seats->GetSeats(b), 0);
}

TEST_F(SeatsTest, AssignCopiesAllButTheBinding) {
  votes({{a, 60}, {b, 40}});
  seats->allocationRule = TSeats::kProportional;
  seats->cutOff = 5;
  // With a cut-off of 5, both 60 and 40 stay in and get 6 and 4 of 10.
  seats->Allocate(false, -1);
  seats->SetTooCloseSeats(3, b);
  // A copy made with no contest stays unbound after Assign, and its percentages point back to the
  // copy, not to the source.
  TSeats copy(nullptr);
  copy.Assign(*seats);
  EXPECT_EQ(copy.GetElectionEvent(), nullptr);
  EXPECT_EQ(copy.GetPercentages()->owner, &copy);
  EXPECT_EQ(copy.allocationRule, TSeats::kProportional);
  EXPECT_DOUBLE_EQ(copy.cutOff, 5);
  EXPECT_EQ(copy.GetSeats(a), 6);
  EXPECT_EQ(copy.GetTooCloseSeats(b), 3);
  EXPECT_EQ(copy.totalSeats, 10);
  EXPECT_EQ(copy.allocatedSeats, 10);
  EXPECT_DOUBLE_EQ(copy.GetPercentages()->GetVotes(b, kCommitted), 40);
}

TEST_F(SeatsTest, RemoveLeaderDropsHisEntries) {
  votes({{a, 60}, {b, 40}});
  seats->SetSeats(4, b);
  seats->SetTooCloseSeats(4, b);
  seats->SetSeats(6, a);
  // Removing Brook drops his seat entry, his too-close entry and his vote share, leaving Avery
  // alone in each.
  seats->RemoveLeader(b);
  EXPECT_EQ(seats->GetCandidateCount(), 1);
  EXPECT_EQ(seats->GetTooCloseSeats(b), 0);
  EXPECT_EQ(seats->GetPercentages()->GetCount(VoteCategory::kTotal), 1);
}

TEST_F(SeatsTest, SavedLinesRoundTrip) {
  seats->allocationRule = TSeats::kProportional;
  seats->cutOff = 12.5;
  votes({{a, 47}, {b, 33}, {c, 20}});
  seats->Allocate(false, -1);
  seats->SetTooCloseSeats(10, c);
  TStringList saved;
  seats->Save(saved);
  // The block starts with the region id, the party ("NULL" for a contest without one) and the
  // rule, 1 for proportional, and ends with the cut-off.
  const auto lines = kzt_test::LinesOf(saved);
  EXPECT_EQ(lines[0], "north");
  EXPECT_EQ(lines[1], "NULL");
  EXPECT_EQ(lines[2], "1");
  EXPECT_EQ(lines.back(), "12.5");

  // A trailing line checks that Load stops at the end of its own block and returns the index of
  // "after".
  saved.Add("after");
  TSeats loaded(nullptr);
  EXPECT_EQ(loaded.Load(saved, 0, &parties), saved.Count() - 1);
  EXPECT_EQ(loaded.savedRegionId, "north");
  EXPECT_EQ(loaded.savedPartyName, "NULL");
  TStringList again;
  loaded.Save(again);
  // Saved again before ResolveOwner, it keeps the ids it was read with.
  saved.Delete(saved.Count() - 1);
  EXPECT_EQ(kzt_test::LinesOf(again), kzt_test::LinesOf(saved));
  EXPECT_EQ(loaded.GetSeats(a), 5);
  EXPECT_EQ(loaded.GetTooCloseSeats(c), 10);
}

TEST_F(SeatsTest, LoadRefusesBrokenText) {
  TStringList saved;
  seats->SetSeats(4, a);
  seats->Save(saved);
  TStringList unknown = saved;
  // Every line equal to Avery's id "a" is swapped for an id no leader has.
  for (int i = 0; i < unknown.Count(); ++i)
    if (unknown[i] == "a") unknown.Put(i, "nobody");
  TSeats loaded(nullptr);
  EXPECT_THROW(loaded.Load(unknown, 0, &parties), ESavedStateError);
  TStringList badRule = saved;
  // The third line holds the rule, and 7 is refused, as are the unknown id and a block cut short
  // of its cut-off line.
  badRule.Put(2, "7");
  EXPECT_THROW(loaded.Load(badRule, 0, &parties), ESavedStateError);
  TStringList cut = saved;
  cut.Delete(cut.Count() - 1);
  EXPECT_THROW(loaded.Load(cut, 0, &parties), ESavedStateError);
}

TEST_F(SeatsTest, FreeStandingSeatsSaveWithoutAContest) {
  TSeats loose(nullptr);
  loose.SetSeats(2, a);
  TStringList saved;
  loose.Save(saved);
  // With no contest, both the region and the party are written as "NULL", and Load returns the
  // whole count, since nothing follows.
  EXPECT_EQ(saved[0], "NULL");
  EXPECT_EQ(saved[1], "NULL");
  TSeats loaded(nullptr);
  EXPECT_EQ(loaded.Load(saved, 0, &parties), saved.Count());
  EXPECT_EQ(loaded.GetSeats(a), 2);
}

// A poll entry whose party does not resolve stays unbound and keeps the
// ids it was read with, empty ones too: written as "NULL" it would come
// back as the nation's general-election entry.
TEST_F(SeatsTest, AnEntryThatDoesNotResolveKeepsItsMeaningAcrossSaveAndLoad) {
  TStringList saved;
  seats->Save(saved);
  for (const char* party : {"", "green"}) {
    SCOPED_TRACE(party);
    TStringList text;
    text.Assign(saved);
    // An empty region id with an empty or unknown party binds to nothing, yet Save must write both
    // back as read.
    text.Put(0, "");
    text.Put(1, party);
    TStringList written;
    written.Assign(text);
    // Two rounds of load, resolve and save show that the text stays the same however often it
    // passes through.
    for (int round = 0; round < 2; ++round) {
      TSeats entry(nullptr);
      entry.Load(written, 0, &parties);
      entry.ResolveOwner(nation.get(), &parties);
      EXPECT_EQ(entry.GetElectionEvent(), nullptr) << "round " << round;
      written.Clear();
      entry.Save(written);
      EXPECT_EQ(kzt_test::LinesOf(written), kzt_test::LinesOf(text)) << "round " << round;
    }
  }
}

// The same binding whether regions are found by a walk of the tree or in
// the table a game's reader keeps: a repeated id binds the first region of
// the walk, the nation's direct sub-regions before deeper ones.
TEST_F(SeatsTest, ResolveOwnerBindsToTheSavedContest) {
  TElectionEvent* bluePrimary = addContest(region, blue, 5);
  TPoliticalUnit* south = addRegion(nation.get(), "south", TPoliticalUnit::kAggregate);
  TPoliticalUnit* coast = addRegion(south, "coast");
  TElectionEvent* coastGeneral = addContest(coast, nullptr, 3);
  TPoliticalUnit* bay = addRegion(south, "bay");
  TElectionEvent* deepBay = addContest(bay, nullptr, 2);
  TPoliticalUnit* upperBay = addRegion(nation.get(), "bay");
  TElectionEvent* bayGeneral = addContest(upperBay, nullptr, 4);
  TPoliticalUnit* secondNorth = addRegion(nation.get(), "north");
  addContest(secondNorth, nullptr, 6);
  TElectionEvent* nationGeneral = addContest(nation.get(), nullptr, 20);
  (void)deepBay;
  struct Case {
    const char* region;
    const char* party;
    TElectionEvent* expected;
  };
  // The first "north" binds its general contest, not the later six-seat one, and a party picks
  // that party's contest. "coast" is found below the aggregate "south", and "land" and an unknown
  // id both fall back to the nation's contest. An unknown party binds nothing, and "bay" binds the
  // direct sub-region although the deeper one was added first.
  const Case cases[] = {{"north", "NULL", contest},         {"north", "blue", bluePrimary},
                        {"coast", "NULL", coastGeneral},    {"land", "NULL", nationGeneral},
                        {"nowhere", "NULL", nationGeneral}, {"north", "green", nullptr},
                        {"bay", "NULL", bayGeneral}};
  const auto bindAll = [&](const char* how) {
    for (const Case& k : cases) {
      TSeats poll(nullptr);
      poll.savedRegionId = k.region;
      poll.savedPartyName = k.party;
      poll.ResolveOwner(nation.get(), &parties);
      EXPECT_EQ(poll.GetElectionEvent(), k.expected) << how << ": " << k.region << " " << k.party;
    }
  };
  bindAll("walk");
  {
    // While this table exists, bindAll finds regions through it.
    TRegionIds ids(*nation);
    bindAll("table");
    // A table of another tree is not asked.
    ElectionFixture other;
    TRegionIds otherIds(*other.nation);
    bindAll("table of another tree made later");
  }
  // With the tables gone, the walk must give the same bindings again.
  bindAll("walk after the table");
}

}  // namespace

namespace {

class HandOnSeatsTest : public ::testing::Test, public ElectionFixture {
 protected:
  HandOnSeatsTest() {
    // A held blue contest over the nation with 100 seats; West, Xu and Young are blue, Zane red.
    contest = addContest(nation.get(), blue, 100);
    contest->held = true;
    seats = contest->seats.get();
    w = addLeader(blue, "w", "West");
    x = addLeader(blue, "x", "Xu");
    y = addLeader(blue, "y", "Young");
    z = addLeader(red, "z", "Zane");
  }
  TElectionEvent* contest = nullptr;
  TSeats* seats = nullptr;
  TLeader *w = nullptr, *x = nullptr, *y = nullptr, *z = nullptr;
};

TEST_F(HandOnSeatsTest, Cases) {
  struct Case {
    const char* name;
    double toX, toY;
    bool receiverX, receiverZ, xOut, yOut, held;
    int handed, seatsW, seatsX, seatsY;
  };
  // West starts with 88, Xu with 10 and Young with 5, and endorsing Xu gives him all 88. Without a
  // receiver, at distances 1.5 and 1.2 the counts fit an inverse-distance split:
  // 88×(1/1.2)/(1/1.5+1/1.2) ≈ 48.9, so 49 to Young and 39 to Xu, and at distance 0 each gets 44.
  // A withdrawn Xu keeps his 10 but takes none.
  const Case cases[] = {
      {"to the endorsed candidate", 1, 2, true, false, false, false, true, 88, 0, 98, 5},
      {"shared by closeness", 1.5, 1.2, false, false, false, false, true, 88, 0, 49, 54},
      {"an endorsed rival of another party counts as nobody", 1.5, 1.2, false, true, false, false, true, 88, 0, 49, 54},
      {"all at distance 0 share alike", 0, 0, false, false, false, false, true, 88, 0, 54, 49},
      {"the only one left takes all", 1, 2, false, false, true, false, true, 88, 0, 10, 93},
      {"nobody left: he keeps them", 1, 2, false, false, true, true, true, 0, 88, 10, 5},
      {"a contest not yet held moves nothing", 1, 2, true, false, false, false, false, 0, 88, 10, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    contest->held = k.held;
    game.outOfRace.clear();
    if (k.xOut) game.setOutOfRace(x);
    if (k.yOut) game.setOutOfRace(y);
    w->SetDistanceTo(x, k.toX);
    w->SetDistanceTo(y, k.toY);
    // SetSeats replaces, so each case starts again from 88, 10 and 5.
    seats->SetSeats(88, w);
    seats->SetSeats(10, x);
    seats->SetSeats(5, y);
    TLeader* receiver = k.receiverX ? x : k.receiverZ ? z : nullptr;
    // The return value is the number of seats moved, 0 when nothing moves.
    EXPECT_EQ(seats->HandOnSeats(w, receiver), k.handed);
    EXPECT_EQ(seats->GetSeats(w), k.seatsW);
    EXPECT_EQ(seats->GetSeats(x), k.seatsX);
    EXPECT_EQ(seats->GetSeats(y), k.seatsY);
    EXPECT_EQ(seats->GetSeats(z), 0);
  }
}

}  // namespace
