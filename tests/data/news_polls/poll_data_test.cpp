#include "data/news_polls/poll_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/candidates/leader_set.h"
#include "data/elections/election_fixture.h"
#include "data/news_polls/poll_tail.h"
#include "data/player/player.h"
#include "platform/rtl/line_buffer.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using VoteCategory::kCommitted;
using VoteCategory::kTotal;
using VoteCategory::kUndecided;

namespace {

// A nation of three leaf regions with their general elections: Blue's Avery
// leads north and south clearly, west is a toss-up; the nation holds the sums.
class PollTest : public ::testing::Test, public ElectionFixture {
 protected:
  PollTest() {
    a = addLeader(blue, "a", "Avery");
    b = addLeader(red, "b", "Brook");
    c = addLeader(red, "c", "Cole");
    north = addRegion(nation.get(), "north");
    south = addRegion(nation.get(), "south");
    west = addRegion(nation.get(), "west");
    northContest = addContest(north, nullptr, 5);
    southContest = addContest(south, nullptr, 7);
    westContest = addContest(west, nullptr, 9);
    nationContest = addContest(nation.get(), nullptr, 21);
    votes(northContest, {{a, 50, 4}, {b, 30, 3}, {c, 10, 3}});
    votes(southContest, {{a, 45, 10}, {b, 20, 5}, {c, 15, 5}});
    votes(westContest, {{a, 40, 10}, {b, 37, 13}, {c, 0, 0}});
    votes(nationContest, {{a, 135, 24}, {b, 87, 21}, {c, 25, 8}});
  }

  struct Votes {
    TLeader* who;
    double committed;
    double undecided;
  };

  // Replaces the contest's vote shares.
  static void votes(TElectionEvent* contest, std::initializer_list<Votes> entries) {
    TPercentages* shares = contest->seats->GetPercentages();
    shares->Clear();
    for (const Votes& v : entries) {
      shares->AddVotes(v.who, kCommitted, v.committed);
      shares->AddVotes(v.who, kUndecided, v.undecided);
    }
  }

  std::vector<TSeats*> contests() const {
    return {northContest->seats.get(), southContest->seats.get(), westContest->seats.get(), nationContest->seats.get()};
  }

  // The text of the poll after a first poll of the contests.
  TStringList firstPollText() {
    poll.SetNewPoll(contests());
    TStringList lines;
    poll.Save(lines);
    return lines;
  }

  // The fixture keeps the candidate; the player only points at him.
  TPlayer* ownerOf(TLeader* leader) {
    leader->player = player.get();
    return leader->player;
  }

  TLeader* a = nullptr;
  TLeader* b = nullptr;
  TLeader* c = nullptr;
  TPoliticalUnit* north = nullptr;
  TPoliticalUnit* south = nullptr;
  TPoliticalUnit* west = nullptr;
  TElectionEvent* northContest = nullptr;
  TElectionEvent* southContest = nullptr;
  TElectionEvent* westContest = nullptr;
  TElectionEvent* nationContest = nullptr;
  std::unique_ptr<TPlayer> player = TPlayer::TPlayerForLoading(&game);
  TPollData poll{nullptr, &game};
};

TEST_F(PollTest, BeforeTheFirstPollEveryLookUpIsEmpty) {
  EXPECT_EQ(poll.GetRegionSeats(north), nullptr);
  EXPECT_EQ(poll.GetPreviousRegionSeats(nullptr), nullptr);
  EXPECT_EQ(poll.GetRegionPercentages(nullptr), nullptr);
  EXPECT_EQ(poll.GetPercent(a, north, kTotal, -1), 0);
  EXPECT_EQ(poll.GetLeadMargin(a, north), 0);
  EXPECT_EQ(poll.GetFrontRunner(nullptr), nullptr);
  EXPECT_EQ(poll.GetSeats(nullptr, north), 0);
  EXPECT_EQ(poll.GetTotalSeats(nullptr, nullptr), 0);
  EXPECT_EQ(poll.GetPartySeatsInLead(blue, nation.get()), 0);
  EXPECT_EQ(poll.GetPartySeatsInLead(blue, nullptr), 0);
  EXPECT_EQ(poll.GetRegionStatus(north, 1), 0);
  // A poll that does not exist yet answers through the free look-up.
  const TPollData* missing = nullptr;
  EXPECT_EQ(GetRegionSeats(missing, north), nullptr);
}

// Entries are looked for at the region's number first; a poll that skips a
// region (no general election there) puts the later ones elsewhere.
TEST_F(PollTest, EachRegionFindsItsOwnEntryWhereverThePollListsIt) {
  std::vector<TPoliticalUnit*> numbered;
  ASSERT_TRUE(nation->NumberRegions(numbered));
  ASSERT_EQ(west->regionNumber, 2);
  poll.SetNewPoll({southContest->seats.get(), westContest->seats.get(), nationContest->seats.get()});
  EXPECT_EQ(poll.GetRegionSeats(north), nullptr);
  EXPECT_EQ(poll.GetRegionSeats(south)->electionEvent, southContest);
  EXPECT_EQ(poll.GetRegionSeats(west)->electionEvent, westContest);
  EXPECT_EQ(poll.GetRegionSeats(nation.get())->electionEvent, nationContest);
  poll.SetNewPoll(contests());
  for (TElectionEvent* contest : {northContest, southContest, westContest, nationContest})
    EXPECT_EQ(poll.GetRegionSeats(contest->region)->electionEvent, contest);
  EXPECT_EQ(poll.GetPreviousRegionSeats(north), nullptr);
}

TEST_F(PollTest, FirstPollFillsBothAndTheNextOneShifts) {
  poll.SetNewPoll(contests());
  ASSERT_NE(poll.GetRegionSeats(north), nullptr);
  EXPECT_NE(poll.GetRegionSeats(north), northContest->seats.get());
  EXPECT_EQ(poll.GetRegionSeats(north)->electionEvent, northContest);
  EXPECT_EQ(poll.GetPreviousRegionSeats(north)->electionEvent, northContest);
  for (TPoliticalUnit* region : {north, south, west, static_cast<TPoliticalUnit*>(nullptr)}) {
    EXPECT_EQ(poll.GetPreviousPercent(a, region, kTotal, -1), poll.GetPercent(a, region, kTotal, -1));
    EXPECT_EQ(poll.GetPreviousPartyPercent(red, region, kTotal, -1), poll.GetPartyPercent(red, region, kTotal, -1));
    EXPECT_EQ(poll.GetPreviousSeats(nullptr, region), poll.GetSeats(nullptr, region));
  }
  EXPECT_DOUBLE_EQ(poll.GetPercent(a, north, kTotal, -1), 50);

  // The poll holds copies: the race moves on without it.
  votes(northContest, {{a, 20, 10}, {b, 60, 10}});
  EXPECT_DOUBLE_EQ(poll.GetPercent(a, north, kTotal, -1), 50);
  poll.SetNewPoll(contests());
  EXPECT_DOUBLE_EQ(poll.GetPreviousPercent(a, north, kTotal, -1), 50);
  EXPECT_DOUBLE_EQ(poll.GetPercent(a, north, kTotal, -1), 20);
  EXPECT_EQ(poll.GetFrontRunner(north), b);
  EXPECT_EQ(poll.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), a);

  // Right after a first poll the two polls hold the same values, yet each
  // changes alone.
  TPollData first(nullptr, &game);
  first.SetNewPoll(contests());
  first.OwnPreviousRegionPercentages(north)->AddVotes(c, kCommitted, 500);
  EXPECT_EQ(first.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), c);
  EXPECT_EQ(first.GetFrontRunner(north), b);
  first.OwnRegionPercentages(south)->AddVotes(b, kCommitted, 500);
  EXPECT_EQ(first.GetFrontRunner(south), b);
  EXPECT_EQ(first.GetPreviousRegionPercentages(south)->GetRankedCandidate(1), a);
}

// Weekly polls: each starts as a copy of the one before and takes a new
// poll, so its previous poll is the one before's current. Either may change
// its entries afterwards without the other seeing it, and a poll whose
// entries another still reads takes its next poll into entries of its own.
TEST_F(PollTest, PollsInARowHoldTheirCommonPollApart) {
  TPollData week1(nullptr, &game);
  week1.SetNewPoll(contests());
  votes(northContest, {{b, 60, 0}, {a, 20, 0}});
  TPollData week2(nullptr, &game);
  week2.CopyFrom(week1);
  week2.SetNewPoll(contests());
  EXPECT_EQ(week2.GetFrontRunner(north), b);
  EXPECT_EQ(week2.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), a);
  EXPECT_EQ(week1.GetFrontRunner(north), a);

  week1.OwnRegionPercentages(north)->AddVotes(c, kCommitted, 500);
  EXPECT_EQ(week1.GetFrontRunner(north), c);
  EXPECT_EQ(week2.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), a);
  week2.OwnPreviousRegionPercentages(south)->AddVotes(b, kCommitted, 500);
  EXPECT_EQ(week2.GetPreviousRegionPercentages(south)->GetRankedCandidate(1), b);
  EXPECT_EQ(week1.GetPreviousRegionPercentages(south)->GetRankedCandidate(1), a);
  EXPECT_EQ(week1.GetRegionPercentages(south)->GetRankedCandidate(1), a);

  // week2's entries are read by a copy while week2 moves on twice.
  TPollData reader(nullptr, &game);
  reader.CopyFrom(week2);
  votes(northContest, {{c, 70, 0}, {a, 10, 0}});
  week2.SetNewPoll(contests());
  votes(northContest, {{a, 90, 0}});
  week2.SetNewPoll(contests());
  EXPECT_EQ(week2.GetFrontRunner(north), a);
  EXPECT_EQ(week2.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), c);
  EXPECT_EQ(reader.GetFrontRunner(north), b);
  EXPECT_EQ(reader.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), a);
  EXPECT_EQ(reader.GetPreviousRegionPercentages(south)->GetRankedCandidate(1), b);
}

TEST_F(PollTest, RegionLookUpsLeadsAndRankings) {
  poll.SetNewPoll(contests());
  // Regions are matched by id, not by object.
  TPoliticalUnit otherNorth(&game, "north", nullptr);
  EXPECT_EQ(poll.GetRegionSeats(&otherNorth), poll.GetRegionSeats(north));
  EXPECT_EQ(poll.GetRegionSeats(nullptr)->electionEvent, nationContest);

  EXPECT_EQ(poll.GetFrontRunner(north), a);
  EXPECT_EQ(poll.GetLeadMargin(a, north), 20);
  EXPECT_EQ(poll.GetLeadMargin(b, north), -20);
  EXPECT_EQ(poll.GetLeadMargin(a, west), 3);
  EXPECT_EQ(poll.GetPartyLeadMargin(blue, south), 10);
  EXPECT_EQ(poll.GetPartyLeadMargin(red, south), -10);
  EXPECT_EQ(poll.GetRankedParty(1, nullptr), blue);
  EXPECT_EQ(poll.GetRankedParty(2, nullptr), red);
  EXPECT_EQ(poll.GetRankedParty(3, nullptr), nullptr);
  EXPECT_DOUBLE_EQ(poll.GetPartyPercent(red, north, kTotal, -1), 40);
  EXPECT_DOUBLE_EQ(poll.GetPercent(a, nullptr, kTotal, 1), 45);
  EXPECT_DOUBLE_EQ(poll.GetPercent(b, nullptr, kTotal, 1), 29);
  EXPECT_DOUBLE_EQ(poll.GetPercent(c, nullptr, kTotal, 1), 8.3);
  EXPECT_EQ(poll.GetSeats(nullptr, west), 9);

  TPoliticalUnit east(&game, "east", nullptr);
  EXPECT_EQ(poll.GetRegionPercentages(&east), nullptr);
  EXPECT_EQ(poll.GetLeadMargin(a, &east), 0);
  EXPECT_EQ(poll.GetPartyLeadMargin(blue, &east), 0);
  EXPECT_EQ(poll.GetFrontRunner(&east), nullptr);
  EXPECT_EQ(poll.GetSeats(a, &east), 0);
  EXPECT_EQ(poll.GetTotalSeats(a, &east), 0);
  EXPECT_EQ(poll.GetUndecidedTotal(&east), 0);
}

TEST_F(PollTest, TopRivalIsTheBestPlacedOtherCandidateStillInTheRace) {
  poll.SetNewPoll(contests());
  EXPECT_EQ(poll.GetTopRival(north, a), b);
  EXPECT_EQ(poll.GetTopRival(north, c), a);
  game.setOutOfRace(b);
  EXPECT_EQ(poll.GetTopRival(north, a), c);
  // Without an owner and a leader there is nobody to be a rival of.
  EXPECT_EQ(poll.GetTopRival(north, nullptr), nullptr);
  TPollData own(ownerOf(c), &game);
  own.SetNewPoll(contests());
  EXPECT_EQ(own.GetTopRival(north, nullptr), a);
}

TEST_F(PollTest, UndecidedTotalsAndPercentOfEachPollsOwnGrandTotal) {
  poll.SetNewPoll(contests());
  EXPECT_DOUBLE_EQ(poll.GetUndecidedTotal(north), 10);
  EXPECT_DOUBLE_EQ(poll.GetUndecidedPercent(north, -1), 10);
  EXPECT_DOUBLE_EQ(poll.GetUndecidedTotal(nullptr), 53);
  EXPECT_DOUBLE_EQ(poll.GetUndecidedPercent(nullptr, 1), 17.7);

  northContest->seats->GetPercentages()->AddVotes(c, kCommitted, 100);  // grand total 200
  poll.SetNewPoll(contests());
  EXPECT_DOUBLE_EQ(poll.GetUndecidedPercent(north, -1), 5);
  EXPECT_DOUBLE_EQ(poll.GetPreviousUndecidedPercent(north, -1), 10);
}

TEST_F(PollTest, StandingOfTheOwnerFromMarginAndHisUndecidedShare) {
  TPollData own(ownerOf(a), &game);
  struct Case {
    double aCommitted;
    double aUndecided;
    double bCommitted;
    int standing;
    const char* word;
  };
  // Grand total 100 each time: b's undecided voters fill it up.
  for (const Case& k : {Case{30, 2, 24, 4, "Excellent"}, Case{30, 4, 24, 3, "Good"}, Case{20, 8, 25, 0, "Very Poor"},
                        Case{20, 12, 25, 2, "Fair"}, Case{10, 40, 26, 0, "Very Poor"}, Case{40, 30, 24, 4, "Excellent"},
                        Case{30, 20, 20, 3, "Good"}, Case{20, 40, 30, 1, "Poor"}, Case{25, 10, 25, 2, "Fair"}}) {
    votes(northContest,
          {{a, k.aCommitted, k.aUndecided}, {b, k.bCommitted, 100 - k.aCommitted - k.aUndecided - k.bCommitted}});
    own.SetNewPoll(contests());
    EXPECT_EQ(own.GetStanding(north), k.standing) << k.aCommitted << "/" << k.aUndecided << "/" << k.bCommitted;
    EXPECT_EQ(own.GetStandingText(north), k.word);
  }
}

TEST_F(PollTest, StandingWithoutOwnerOrEntryCountsAsEven) {
  poll.SetNewPoll(contests());
  EXPECT_EQ(poll.GetStanding(north), 2);
  EXPECT_EQ(poll.GetStandingText(north), "Fair");
  TPollData own(ownerOf(a), &game);
  EXPECT_EQ(own.GetStanding(north), 2);  // no poll yet
}

TEST_F(PollTest, PartySeatsInLeadSkipTossUpsUnlessTheContestIsHeld) {
  poll.SetNewPoll(contests());
  EXPECT_EQ(poll.GetPartySeatsInLead(blue, nation.get()), 5 + 7);
  EXPECT_EQ(poll.GetPartySeatsInLead(blue, nullptr), 5 + 7);
  EXPECT_EQ(poll.GetPartySeatsInLead(red, nation.get()), 0);
  EXPECT_EQ(poll.GetPartySeatsInLead(blue, north), 5);
  EXPECT_EQ(poll.GetPartySeatsInLead(blue, west), 0);
  // A held contest calls a 3-point lead an edge, not a tie.
  westContest->held = true;
  EXPECT_EQ(poll.GetPartySeatsInLead(blue, nation.get()), 5 + 7 + 9);
  EXPECT_EQ(poll.GetPreviousPartySeatsInLead(blue, nation.get()), 5 + 7 + 9);
}

TEST_F(PollTest, RegionStatusOfCandidatesAndOfParties) {
  poll.SetNewPoll(contests());
  std::string text;
  EXPECT_EQ(poll.GetRegionStatus(north, 1, &text), 4);
  EXPECT_EQ(text, "This is Avery country.");
  EXPECT_EQ(poll.GetRegionStatus(north, 0, &text), 2);
  EXPECT_EQ(text, "Blue ahead.");
  EXPECT_EQ(poll.GetRegionStatus(west, 2, &text), 0);
  EXPECT_EQ(text, "Blue vs. Red tie!");
  EXPECT_EQ(poll.GetPreviousRegionStatus(west, 1), 0);
  westContest->held = true;
  EXPECT_EQ(poll.GetRegionStatus(west, 0, &text), 1);
  EXPECT_EQ(text, "Blue edge.");
  TPoliticalUnit east(&game, "east", nullptr);
  text = "unchanged";
  EXPECT_EQ(poll.GetRegionStatus(&east, 0, &text), 0);
  EXPECT_EQ(text, "unchanged");
}

TEST_F(PollTest, TotalSeatsCountHeldLeafContestsOnly) {
  northContest->seats->SetSeats(5, a);
  nationContest->seats->SetSeats(5, a);
  poll.SetNewPoll(contests());
  EXPECT_EQ(poll.GetTotalSeats(nullptr, nullptr), 0);
  northContest->held = true;
  nationContest->held = true;
  EXPECT_EQ(poll.GetTotalSeats(a, nullptr), 5);
  EXPECT_EQ(poll.GetTotalSeats(nullptr, nullptr), 5);
  EXPECT_EQ(poll.GetTotalSeats(b, nullptr), 0);
  EXPECT_EQ(poll.GetTotalSeats(nullptr, north), 5);
  EXPECT_EQ(poll.GetTotalSeats(nullptr, south), 0);
}

TEST_F(PollTest, CopyIsIndependentAndKeepsAge) {
  poll.SetNewPoll(contests());
  votes(northContest, {{a, 10, 0}, {b, 90, 0}});
  poll.SetNewPoll(contests());
  poll.pollAge = 3;

  TPollData copy(nullptr, &game);
  EXPECT_EQ(copy.CopyFrom(poll), &copy);
  EXPECT_EQ(copy.pollAge, 3);
  EXPECT_TRUE(copy.SharesEntriesWith(poll));
  EXPECT_EQ(copy.GetRegionSeats(north)->electionEvent, northContest);
  EXPECT_EQ(copy.GetFrontRunner(north), b);
  EXPECT_EQ(copy.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), a);

  // A copy's next poll shifts its own entries only.
  votes(northContest, {{c, 10, 0}});
  copy.SetNewPoll(contests());
  EXPECT_EQ(copy.GetFrontRunner(north), c);
  EXPECT_EQ(copy.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), b);
  EXPECT_EQ(poll.GetFrontRunner(north), b);
  // Copying an empty poll leaves the lists alone.
  TPollData empty(nullptr, &game);
  copy.CopyFrom(empty);
  EXPECT_EQ(copy.GetFrontRunner(north), c);
  EXPECT_EQ(copy.pollAge, 0);
}

// The client's daily copy of the public poll onto a candidate's own.
TEST_F(PollTest, CopyOntoAPollOfTheSameLayoutTakesBothPollsValues) {
  TPollData target(nullptr, &game);
  votes(northContest, {{c, 80, 0}});
  target.SetNewPoll(contests());
  const TSeats* ownEntry = target.GetRegionSeats(north);

  votes(northContest, {{a, 50, 0}, {b, 30, 0}});
  poll.SetNewPoll(contests());
  votes(northContest, {{b, 60, 0}, {a, 20, 0}});
  poll.SetNewPoll(contests());
  poll.pollAge = 6;

  target.CopyFrom(poll);
  EXPECT_NE(target.GetRegionSeats(north), ownEntry);
  EXPECT_TRUE(target.SharesEntriesWith(poll));
  EXPECT_EQ(target.GetRegionSeats(north)->electionEvent, northContest);
  EXPECT_EQ(target.GetFrontRunner(north), b);
  EXPECT_EQ(target.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), a);
  EXPECT_EQ(target.GetPercent(c, north, kTotal, -1), 0);
  EXPECT_EQ(target.pollAge, 6);
}

// A copy reads the other's entries until one of the two changes them.
TEST_F(PollTest, SharedEntriesAreCopiedBeforeEitherPollChangesThem) {
  poll.SetNewPoll(contests());
  TPollData copy(nullptr, &game);
  copy.CopyFrom(poll);
  ASSERT_TRUE(copy.SharesEntriesWith(poll));
  copy.OwnRegionSeats(north)->SetSeats(5, c);
  EXPECT_FALSE(copy.SharesEntriesWith(poll));
  EXPECT_EQ(copy.GetSeats(c, north), 5);
  EXPECT_EQ(poll.GetSeats(c, north), 0);

  // The source's own change leaves the copy as it was.
  copy.CopyFrom(poll);
  ASSERT_TRUE(copy.SharesEntriesWith(poll));
  poll.OwnRegionPercentages(north)->AddVotes(c, kCommitted, 500);
  EXPECT_EQ(poll.GetFrontRunner(north), c);
  EXPECT_EQ(copy.GetFrontRunner(north), a);

  // A read of the candidates' race keeps the reader's status only; a status
  // already up to date changes nothing and keeps the entries shared.
  copy.CopyFrom(poll);
  ASSERT_EQ(copy.GetRegionPercentages(north)->statusCode, 0);
  EXPECT_EQ(copy.GetRegionStatus(north, 1), 4);
  EXPECT_FALSE(copy.SharesEntriesWith(poll));
  EXPECT_EQ(copy.GetRegionPercentages(north)->statusCode, 4);
  EXPECT_EQ(poll.GetRegionPercentages(north)->statusCode, 0);
  copy.CopyFrom(poll);
  EXPECT_EQ(copy.GetPreviousRegionStatus(north, 1), 4);
  EXPECT_EQ(poll.GetPreviousRegionPercentages(north)->statusCode, 0);
  poll.GetRegionStatus(north, 1);
  copy.CopyFrom(poll);
  EXPECT_EQ(copy.GetRegionStatus(north, 1), 4);
  EXPECT_TRUE(copy.SharesEntriesWith(poll));

  // A next poll shifts the copy's own entries.
  copy.SetNewPoll(contests());
  EXPECT_FALSE(copy.SharesEntriesWith(poll));
  EXPECT_EQ(poll.GetFrontRunner(north), c);
}

// A copy's next poll makes its entries side by side; each list still grows
// and changes alone: north's lists grown well past the three candidates
// they had room for leave south's entry and the source poll as they were,
// and the grown lists shift whole into the previous poll.
TEST_F(PollTest, EntriesMadeTogetherGrowAndChangeOnTheirOwn) {
  poll.SetNewPoll(contests());
  TPollData copy(nullptr, &game);
  copy.CopyFrom(poll);
  copy.SetNewPoll(contests());
  ASSERT_FALSE(copy.SharesEntriesWith(poll));
  std::vector<TLeader*> more;
  for (int i = 0; i < 25; ++i) {
    more.push_back(addLeader(blue, "m" + std::to_string(i), "More" + std::to_string(i)));
    copy.OwnRegionPercentages(north)->AddVotes(more.back(), kCommitted, i + 1);
    copy.OwnRegionSeats(north)->SetSeats(i + 1, more.back());
  }
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(copy.GetRegionPercentages(north)->GetVotes(more[i], kCommitted), i + 1) << i;
    EXPECT_EQ(copy.GetSeats(more[i], north), i + 1) << i;
  }
  // North's own candidates, south and the source keep their committed votes.
  EXPECT_EQ(copy.GetRegionPercentages(north)->GetVotes(a, kTotal), 50);
  EXPECT_EQ(copy.GetRegionPercentages(south)->GetVotes(a, kTotal), 45);
  EXPECT_EQ(copy.GetRegionPercentages(south)->GetCount(kTotal), 3);
  EXPECT_EQ(poll.GetRegionPercentages(north)->GetVotes(b, kTotal), 30);
  EXPECT_EQ(poll.GetRegionPercentages(north)->GetCount(kCommitted), 3);

  copy.SetNewPoll(contests());
  EXPECT_EQ(copy.GetPreviousRegionPercentages(north)->GetVotes(more[24], kCommitted), 25);
  EXPECT_EQ(copy.GetRegionPercentages(north)->GetVotes(more[24], kCommitted), 0);
  EXPECT_EQ(copy.GetRegionPercentages(north)->GetVotes(a, kTotal), 50);
}

// Entries read from a text but not yet bound to their contests keep their
// binding when values are copied onto them, as a copy in place does.
TEST_F(PollTest, CopyOntoUnboundEntriesKeepsTheirBinding) {
  const TStringList lines = firstPollText();
  TPollData loaded(nullptr, &game);
  loaded.Load(lines, 0, &parties);
  votes(northContest, {{b, 70, 0}});
  poll.SetNewPoll(contests());

  loaded.CopyFrom(poll);
  EXPECT_FALSE(loaded.SharesEntriesWith(poll));
  EXPECT_EQ(loaded.GetRegionSeats(north), nullptr);
  loaded.RelinkRegions(nation.get(), &parties);
  EXPECT_EQ(loaded.GetFrontRunner(north), b);
  EXPECT_EQ(loaded.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), a);
  // A fresh poll takes the text's ids along with the values.
  TPollData fresh(nullptr, &game);
  TPollData unbound(nullptr, &game);
  unbound.Load(lines, 0, &parties);
  fresh.CopyFrom(unbound);
  EXPECT_FALSE(fresh.SharesEntriesWith(unbound));
}

TEST_F(PollTest, NewPollOfAnotherLayoutReplacesInsteadOfMixing) {
  poll.SetNewPoll(contests());
  poll.SetNewPoll({southContest->seats.get(), nationContest->seats.get()});
  EXPECT_EQ(poll.GetRegionSeats(north), nullptr);
  EXPECT_NE(poll.GetRegionSeats(south), nullptr);
  EXPECT_EQ(poll.GetRegionSeats(nullptr)->electionEvent, nationContest);
  EXPECT_NE(poll.GetPreviousRegionSeats(north), nullptr);
  EXPECT_EQ(poll.GetPreviousRegionSeats(nullptr)->electionEvent, nationContest);
}

TEST_F(PollTest, WithdrawnCandidateLeavesBothPolls) {
  auto leaving = TPlayer::TPlayerForLoading(&game);
  leaving->SetLeader(std::make_unique<TLeader>(4, 3));
  TLeader* d = leaving->leader.get();
  d->id = "d";
  d->party = blue;
  votes(northContest, {{a, 50, 4}, {d, 30, 6}, {b, 10, 0}});
  poll.SetNewPoll(contests());
  poll.SetNewPoll(contests());
  ASSERT_DOUBLE_EQ(poll.GetPreviousPercent(d, north, kTotal, -1), 30);
  TPollData copy(nullptr, &game);
  copy.CopyFrom(poll);
  poll.RemovePlayer(leaving.get());
  copy.RemovePlayer(leaving.get());
  // Shared entries lose him once, for both polls.
  EXPECT_TRUE(copy.SharesEntriesWith(poll));
  for (const TPercentages* shares : {poll.GetRegionPercentages(north), poll.GetPreviousRegionPercentages(north),
                                     copy.GetRegionPercentages(north)}) {
    EXPECT_EQ(shares->GetCount(kTotal), 2);
    EXPECT_EQ(shares->GetVotes(d, kUndecided), 0);
  }
  EXPECT_EQ(poll.GetTopRival(north, a), b);
}

// A read poll's entries lie in its block; candidates leaving together leave
// them there, each list losing his entry once, and the seats he held are
// free again. Polls sharing their entries lose them alike.
TEST_F(PollTest, CandidatesLeavingTogetherLeaveAReadPollsEntriesInPlace) {
  TSeats& northSeats = *northContest->seats;
  northSeats.SetSeats(3, a);
  northSeats.SetSeats(1, b);
  northSeats.SetSeats(1, c);
  northSeats.SetTooCloseSeats(2, c);
  northSeats.allocatedSeats = 5;
  northSeats.seatsLeft = 0;
  poll.SetNewPoll(contests());
  TStringList lines;
  poll.Save(lines);
  TPollData loaded(nullptr, &game);
  loaded.Load(lines, 0, &parties);
  loaded.RelinkRegions(nation.get(), &parties);
  TPollData copy(nullptr, &game);
  copy.CopyFrom(poll);
  ASSERT_TRUE(copy.SharesEntriesWith(poll));

  TLeaderSet leaving;
  leaving.Add(c);
  leaving.Add(b);
  for (TPollData* p : {&loaded, &poll, &copy}) p->RemoveLeaders(leaving);

  EXPECT_TRUE(copy.SharesEntriesWith(poll));
  for (const TPollData* p : {&loaded, &poll, &copy})
    for (const TPoliticalUnit* region : {north, south, west, static_cast<TPoliticalUnit*>(nullptr)})
      for (const TPercentages* shares : {p->GetRegionPercentages(region), p->GetPreviousRegionPercentages(region)}) {
        ASSERT_NE(shares, nullptr);
        for (int category : {kCommitted, kUndecided, kTotal}) {
          ASSERT_EQ(shares->GetCount(category), 1) << (region ? region->id : "nation");
          EXPECT_EQ(shares->GetCandidateAt(0, category), a);
        }
      }
  const TSeats& entry = *loaded.GetRegionSeats(north);
  EXPECT_EQ(entry.GetCandidateCount(), 1);
  EXPECT_EQ(entry.GetSeats(a), 3);
  EXPECT_EQ(entry.allocatedSeats, 3);
  EXPECT_EQ(entry.seatsLeft, 2);
  EXPECT_EQ(entry.tooCloseSeats.Count(), 0);
  // The grand total stays that of the race polled.
  EXPECT_DOUBLE_EQ(loaded.GetPercent(a, north, kCommitted, -1), 50.0);
}

TEST_F(PollTest, NoPollSavesAsTwoNullsAndTheAge) {
  poll.pollAge = 4;
  TStringList lines;
  poll.Save(lines);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"NULL", "NULL", "4"}));
  TPollData loaded(nullptr, &game);
  loaded.SetNewPoll(contests());
  EXPECT_EQ(loaded.Load(lines, 0, &parties), 3);
  EXPECT_FALSE(loaded.CurrentPoll().has_value());
  EXPECT_FALSE(loaded.PreviousPoll().has_value());
  EXPECT_EQ(loaded.pollAge, 4);
}

TEST_F(PollTest, SavedPollLoadsAndAnswersOnceRelinked) {
  poll.SetNewPoll(contests());
  votes(southContest, {{b, 60, 0}, {a, 20, 20}});
  poll.SetNewPoll(contests());
  poll.pollAge = 2;
  TStringList lines;
  lines.Add("header");
  poll.Save(lines);
  lines.Add("after");

  TPollData loaded(nullptr, &game);
  EXPECT_EQ(loaded.Load(lines, 1, &parties), lines.Count() - 1);
  EXPECT_EQ(loaded.pollAge, 2);
  // Entries without their contest match no region until relinked.
  EXPECT_EQ(loaded.GetRegionSeats(south), nullptr);
  EXPECT_EQ(loaded.GetLeadMargin(b, south), 0);
  EXPECT_EQ(loaded.GetPartySeatsInLead(blue, nation.get()), 0);

  loaded.RelinkRegions(nation.get(), &parties);
  EXPECT_EQ(loaded.GetRegionSeats(south)->electionEvent, southContest);
  EXPECT_EQ(loaded.GetRegionSeats(nullptr)->electionEvent, nationContest);
  EXPECT_EQ(loaded.GetFrontRunner(south), b);
  EXPECT_EQ(loaded.GetPreviousRegionPercentages(south)->GetRankedCandidate(1), a);
  EXPECT_DOUBLE_EQ(loaded.GetPercent(a, south, kUndecided, -1), poll.GetPercent(a, south, kUndecided, -1));
  EXPECT_EQ(loaded.GetPartySeatsInLead(blue, nation.get()), poll.GetPartySeatsInLead(blue, nation.get()));

  TStringList again;
  again.Add("header");
  loaded.Save(again);
  again.Add("after");
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
}

// Polls in a row, written each after the one before: the previous poll
// that repeats the one before's current is written as the same lines, and
// read back from them, in a plain list of lines and in a line buffer. The
// polls read keep their entries apart: a change to one reaches no other.
TEST_F(PollTest, PollsInARowWriteAndReadTheirCommonPollAsTheSameLines) {
  std::vector<std::unique_ptr<TPollData>> weeks;
  for (int week = 0; week < 3; ++week) {
    votes(northContest, {{a, 50.0 - 10 * week, 4}, {b, 30.0 + 15 * week, 3}});
    auto next = std::make_unique<TPollData>(nullptr, &game);
    if (!weeks.empty()) next->CopyFrom(*weeks.back());
    next->SetNewPoll(contests());
    weeks.push_back(std::move(next));
  }
  // Written on their own, each poll writes every value itself.
  TStringList apart;
  for (const auto& week : weeks) week->Save(apart);

  TStringList plain;
  TLineBuffer buffer;
  for (TStrings* lines : {static_cast<TStrings*>(&plain), static_cast<TStrings*>(&buffer)}) {
    SCOPED_TRACE(lines == &plain ? "list of lines" : "line buffer");
    for (std::size_t i = 0; i < weeks.size(); ++i) weeks[i]->Save(*lines, i > 0 ? weeks[i - 1].get() : nullptr);
    ASSERT_EQ(LinesOf(*lines), LinesOf(apart));

    std::vector<std::unique_ptr<TPollData>> read;
    int position = 0;
    for (std::size_t i = 0; i < weeks.size(); ++i) {
      auto week = std::make_unique<TPollData>(nullptr, &game);
      position = week->Load(*lines, position, &parties, read.empty() ? nullptr : read.back().get());
      week->RelinkRegions(nation.get(), &parties);
      read.push_back(std::move(week));
    }
    EXPECT_EQ(position, lines->Count());
    TStringList again;
    for (const auto& week : read) week->Save(again);
    EXPECT_EQ(LinesOf(again), LinesOf(apart));
    EXPECT_EQ(read[2]->GetFrontRunner(north), b);
    EXPECT_EQ(read[2]->GetPreviousRegionPercentages(north)->GetRankedCandidate(1), b);
    EXPECT_DOUBLE_EQ(read[2]->GetPreviousPercent(a, north, kCommitted, -1), 40.0 * 100 / 92);

    read[1]->OwnRegionPercentages(north)->AddVotes(c, kCommitted, 500);
    EXPECT_EQ(read[2]->GetPreviousRegionPercentages(north)->GetRankedCandidate(1), b);
    read[2]->OwnPreviousRegionPercentages(south)->AddVotes(c, kCommitted, 500);
    EXPECT_EQ(read[1]->GetRegionPercentages(south)->GetRankedCandidate(1), a);
  }

  // A poll read after one it does not follow reads its own lines.
  TStringList twoFirsts;
  weeks[0]->Save(twoFirsts);
  weeks[2]->Save(twoFirsts, weeks[0].get());
  TPollData first(nullptr, &game);
  TPollData third(nullptr, &game);
  third.Load(twoFirsts, first.Load(twoFirsts, 0, &parties), &parties, &first);
  third.RelinkRegions(nation.get(), &parties);
  EXPECT_EQ(third.GetPreviousRegionPercentages(north)->GetRankedCandidate(1), b);
  EXPECT_DOUBLE_EQ(third.GetPreviousPercent(a, north, kCommitted, -1), 40.0 * 100 / 92);

  // Lines written into an earlier list that stood at the same place are not
  // taken for the new list's.
  TStringList alone;
  weeks[2]->Save(alone);
  std::optional<TStringList> reused;
  reused.emplace();
  weeks[1]->Save(*reused);
  reused.emplace();
  reused->Add("other");
  weeks[2]->Save(*reused, weeks[0].get());
  std::vector<std::string> expected = {"other"};
  for (const std::string& line : LinesOf(alone)) expected.push_back(line);
  EXPECT_EQ(LinesOf(*reused), expected);
}

// A read poll's entries live in one block with the entries: they stay while
// any poll holds them, and a list that outgrows its room there moves on.
TEST_F(PollTest, ReadEntriesLiveAsLongAsAPollSharesThem) {
  const TStringList lines = firstPollText();
  const auto readInto = [&](TPollData& target) {
    target.Load(lines, 0, &parties);
    target.RelinkRegions(nation.get(), &parties);
  };
  TPollData holder(nullptr, &game);
  readInto(holder);
  {
    TPollData reader(nullptr, &game);
    readInto(reader);
    holder.CopyFrom(reader);
    ASSERT_TRUE(holder.SharesEntriesWith(reader));
  }
  EXPECT_EQ(holder.GetFrontRunner(north), a);
  std::vector<std::unique_ptr<TLeader>> more;
  TPercentages* shares = holder.OwnRegionPercentages(north);
  for (int i = 0; i < 12; ++i) {
    more.push_back(std::make_unique<TLeader>(4, 3));
    shares->AddVotes(more.back().get(), kCommitted, i + 1);
  }
  EXPECT_EQ(shares->GetCount(kTotal), 15);
  EXPECT_DOUBLE_EQ(shares->GetVotes(a, kCommitted), 50);
  EXPECT_DOUBLE_EQ(shares->GetVotes(c, kUndecided), 3);
  EXPECT_DOUBLE_EQ(shares->GetVotes(more.back().get(), kTotal), 12);
  EXPECT_DOUBLE_EQ(holder.GetPreviousPercent(b, south, kTotal, -1), poll.GetPreviousPercent(b, south, kTotal, -1));
}

// A reader tries each entry's candidates in the order of the entry before
// and the seats' in the order of their shares: entries and lists that name
// them otherwise read back as written, and a seat list naming nobody known
// is still refused.
TEST_F(PollTest, EntriesNamingTheirCandidatesInAnotherOrderReadAsWritten) {
  TLeader* d = addLeader(red, "d", "Dale");
  votes(southContest, {{c, 15, 5}, {a, 45, 10}});
  votes(westContest, {{b, 37, 13}, {a, 40, 10}, {c, 1, 0}});
  southContest->seats->SetSeats(4, a);
  southContest->seats->SetSeats(3, c);
  westContest->seats->SetSeats(9, d);
  westContest->seats->SetTooCloseSeats(2, a);
  const TStringList lines = firstPollText();

  TPollData loaded(nullptr, &game);
  loaded.Load(lines, 0, &parties);
  loaded.RelinkRegions(nation.get(), &parties);
  for (TPoliticalUnit* region : {north, south, west}) {
    const TPercentages* read = loaded.GetRegionPercentages(region);
    const TPercentages* written = poll.GetRegionPercentages(region);
    ASSERT_EQ(read->GetCount(kTotal), written->GetCount(kTotal)) << region->id;
    for (int i = 0; i < written->GetCount(kTotal); ++i)
      EXPECT_EQ(read->GetCandidateAt(i, kTotal), written->GetCandidateAt(i, kTotal)) << region->id << " " << i;
    for (TLeader* who : {a, b, c, d}) {
      EXPECT_EQ(loaded.GetSeats(who, region), poll.GetSeats(who, region)) << region->id << " " << who->id;
      EXPECT_DOUBLE_EQ(loaded.GetPercent(who, region, kUndecided, -1), poll.GetPercent(who, region, kUndecided, -1));
    }
  }
  EXPECT_EQ(loaded.GetSeats(d, west), 9);
  EXPECT_EQ(loaded.GetRegionSeats(west)->GetTooCloseSeats(a), 2);
  EXPECT_EQ(loaded.GetSeats(c, south), 3);

  const auto replaced = [&lines](const std::string& id) {
    TStringList text = lines;
    for (int i = 0; i < text.Count(); ++i)
      if (text[i] == "d") text.Put(i, id);
    return text;
  };
  TPollData other(nullptr, &game);
  other.Load(replaced("a"), 0, &parties);
  other.RelinkRegions(nation.get(), &parties);
  EXPECT_EQ(other.GetSeats(a, west), 9);
  EXPECT_EQ(other.GetSeats(d, west), 0);
  EXPECT_THROW(other.Load(replaced("nobody"), 0, &parties), ESavedStateError);
  EXPECT_EQ(other.GetSeats(a, west), 9);
}

TEST_F(PollTest, MalformedTextIsRefusedAndLeavesThePollAsItWas) {
  poll.SetNewPoll(contests());
  poll.pollAge = 5;
  for (const std::vector<std::string>& text :
       {std::vector<std::string>{"152"}, {"-3"}, {"NULL", "NULL"}, {"NULL", "x"}, {"1", "north"}}) {
    EXPECT_THROW(poll.Load(MakeLines(text), 0, &parties), ESavedStateError) << text.front();
  }
  EXPECT_EQ(poll.pollAge, 5);
  EXPECT_EQ(poll.GetFrontRunner(north), a);
}

// A poll written against the polls the receiver holds names their halves
// by number (-2 - 2k the current half of the k-th, -3 - 2k its previous):
// a number past them, an age no play counts to, a poll of no entries, or a
// list that starts past the polls held is refused, and the poll read into
// keeps what it had.
TEST_F(PollTest, APollTextTheReceiverCannotPlaceOrNoPlayMakesIsRefused) {
  poll.SetNewPoll(contests());
  poll.pollAge = 3;
  // A second poll lies just past the one the receiver is given, so a reader
  // that looks one too far finds a poll to read rather than memory it does
  // not own.
  TPollData past(nullptr, &game);
  past.SetNewPoll(contests());
  const TPollData* polls[] = {&poll, &past};
  const std::span<const TPollData* const> held(polls, 1);
  TPollData into(nullptr, &game);
  into.pollAge = 9;
  TStringList lines;
  const auto read = [&](const std::vector<std::string>& text) {
    lines.Assign(MakeLines(text));
    return into.LoadAgainst(lines, 0, &parties, nation.get(), held);
  };
  // Both halves the held poll's current one, age 2: read.
  EXPECT_EQ(read({"-2", "-1", "2"}), 3);
  EXPECT_EQ(into.GetFrontRunner(north), a);
  into.pollAge = 9;
  const std::vector<std::vector<std::string>> refused = {
      {"-4", "-1", "2"},        // the current half of a second poll held
      {"-2", "-5", "2"},        // its previous half
      {"-2", "-1", "-1"},       // an age below nothing
      {"-2", "-1", "3652059"},  // one day past the dates a game holds
      {"0", "-1", "2"},         // a poll of no entries
      {"-2", "0", "2"},         // a previous poll of none
  };
  for (const auto& text : refused) {
    SCOPED_TRACE(text[0] + " " + text[1] + " " + text[2]);
    EXPECT_THROW(read(text), ESavedStateError);
    EXPECT_EQ(into.pollAge, 9);
    EXPECT_EQ(into.GetFrontRunner(north), a);
  }
  EXPECT_EQ(read({"-2", "-1", "3652058"}), 3);

  // A list's tail: its length, the first poll sent, then each poll. The
  // receiver holds one poll, so the tail starts at 0 or 1.
  TPollList list;
  list.push_back(std::make_unique<TPollData>(nullptr, &game));
  list.back()->SetNewPoll(contests());
  const auto tail = [&](const std::vector<std::string>& text) {
    const TStringList lines = MakeLines(text);
    TLineReader r(lines, 0);
    return ReadPollTail(r, list, 10, &game, &parties, nation.get());
  };
  EXPECT_EQ(tail({"2", "1", "-2", "-1", "1"}).keep, 1);
  EXPECT_EQ(tail({"1", "1"}).keep, 1);
  // Past them, though no poll follows to be read against one it lacks.
  EXPECT_THROW(tail({"2", "2"}), ESavedStateError);
  EXPECT_THROW(tail({"10", "10"}), ESavedStateError);
  EXPECT_THROW(tail({"3", "2", "-2", "-1", "1", "-2", "-1", "1"}), ESavedStateError);
  EXPECT_THROW(tail({"11", "1", "-2", "-1", "1"}), ESavedStateError);
}

// A saved poll's age counts days played since it was taken: none below
// nothing.
TEST_F(PollTest, ASavedAgeBelowNothingIsRefused) {
  poll.SetNewPoll(contests());
  poll.pollAge = 0;
  TStringList saved;
  poll.Save(saved);
  const int ageLine = saved.Count() - 1;
  ASSERT_EQ(saved[ageLine], "0");
  TPollData into(nullptr, &game);
  EXPECT_EQ(into.Load(saved, 0, &parties), saved.Count());
  EXPECT_EQ(into.pollAge, 0);
  into.pollAge = 9;
  saved.Put(ageLine, "-1");
  EXPECT_THROW(into.Load(saved, 0, &parties), ESavedStateError);
  EXPECT_EQ(into.pollAge, 9);
}

}  // namespace
