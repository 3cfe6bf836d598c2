#include "data/regions/percentages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "platform/rtl/random.h"
#include "regions/regions_fixture.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using regions_test::RegionsFixture;
using namespace VoteCategory;

namespace {

class PercentagesTest : public RegionsFixture {
 protected:
  PercentagesTest() {
    dee = addLeader(red, "dee");
    contest = addContest(nation.get(), nullptr, 10);
  }

  // The contest's own shares: their owner knows who is still in the race.
  TPercentages& shares() { return *contest->seats->percentages; }

  TLeader* dee = nullptr;
  TElectionEvent* contest = nullptr;
};

TEST(MarginStatusText, ThresholdsInOrder) {
  struct Case {
    double margin;
    bool strict;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {25, false, 4, "This is A country."},
      {20, false, 4, "This is A country."},
      {11, false, 3, "A solid."},
      {10.9, true, 2, "A ahead."},
      {7.5, false, 2, "A ahead."},
      {7, false, 1, "A edge."},
      {4.1, false, 1, "A edge."},
      {4, false, 0, "A vs. B tie!"},
      {4, true, 1, "A edge."},
      {0.5, true, 1, "A edge."},
      {0, true, 0, "A vs. B tie!"},
      {-3, false, 0, "A vs. B tie!"},
  };
  for (const Case& c : cases) {
    const TMarginStatus status = marginStatusText(c.margin, "A", "B", c.strict);
    EXPECT_EQ(status.code, c.code) << c.margin << " strict " << c.strict;
    EXPECT_EQ(status.text, c.text) << c.margin << " strict " << c.strict;
  }
}

TEST_F(PercentagesTest, CategoriesTotalsAndTheRaceStatus) {
  TPercentages& p = shares();
  EXPECT_EQ(p.AddVotes(ann, kCommitted, 30), 0);
  p.AddVotes(ann, kLeaning, 10);
  p.AddVotes(ann, kUndecided, 20);
  p.AddVotes(cy, kCommitted, 20);
  EXPECT_EQ(p.AddVotes(cy, kLeaning, 0), 1);
  EXPECT_EQ(p.AddVotes(cy, kUndecided, 20), 1);
  EXPECT_EQ(p.AddVotes(cy, kAlienated, 500), -1);
  EXPECT_EQ(p.AddVotes(cy, kTotal, 500), -1);

  EXPECT_DOUBLE_EQ(p.grandTotal, 100);
  EXPECT_DOUBLE_EQ(p.GetVotes(ann, kTotal), 40);
  EXPECT_DOUBLE_EQ(p.GetVotes(cy, kTotal), 20);
  EXPECT_DOUBLE_EQ(p.GetVotes(bob, kTotal), 0);
  EXPECT_DOUBLE_EQ(p.GetVotes(ann, kAlienated), 0);
  EXPECT_DOUBLE_EQ(p.GetPercentage(ann, kTotal, -1), 40);
  EXPECT_DOUBLE_EQ(p.GetPercentage(cy, kUndecided, 0), 20);
  EXPECT_EQ(p.GetCount(kLeaning), 2);
  EXPECT_EQ(p.GetCount(kAlienated), 0);
  EXPECT_DOUBLE_EQ(p.GetVotesAt(5, kTotal), -1.0);
  EXPECT_DOUBLE_EQ(p.GetVotesAt(0, kAlienated), 0);
  EXPECT_EQ(p.GetCandidateAt(1, kCommitted), cy);
  EXPECT_EQ(p.GetCandidateAt(2, kCommitted), nullptr);

  EXPECT_EQ(p.GetRankedCandidate(1), ann);
  EXPECT_EQ(p.GetRankedCandidate(2), cy);
  EXPECT_EQ(p.GetRankedCandidate(3), nullptr);
  EXPECT_EQ(p.GetRankedCandidate(0), nullptr);
  EXPECT_DOUBLE_EQ(p.GetLeadOverNext(1, -1), 20);
  EXPECT_DOUBLE_EQ(p.GetLeadOverNext(2, -1), 20);  // the missing third counts 0
  EXPECT_DOUBLE_EQ(p.GetLeadOverNext(3, -1), 0);
  EXPECT_EQ(p.GetStatusCode(), 4);
  EXPECT_EQ(p.GetStatusText(), "This is Mrann country.");

  EXPECT_EQ(p.GetRankedParty(1), blue);
  EXPECT_EQ(p.GetRankedParty(2), red);
  EXPECT_EQ(p.GetPartyMargin(blue, -1), 20);
  EXPECT_EQ(p.GetPartyMargin(red, -1), -20);
  EXPECT_DOUBLE_EQ(p.GetPartyVotes(blue, kCommitted), 30);
  EXPECT_DOUBLE_EQ(p.GetPartyPercentage(red, kUndecided, -1), 20);

  // A lead of exactly 4: a tie while open, an edge once held.
  p.AddVotes(cy, kCommitted, 16);
  EXPECT_NEAR(p.GetLeadOverNext(1, -1), 4 * 100 / 116.0, 1e-12);
  p.AddVotes(cy, kUndecided, -16);
  EXPECT_EQ(p.GetStatusText(), "Mrann vs. Mrcy tie!");
  contest->held = true;
  EXPECT_EQ(p.GetStatusText(), "Mrann edge.");
}

TEST_F(PercentagesTest, RoundingAndMargins) {
  TPercentages& p = shares();
  p.AddVotes(ann, kCommitted, 2);
  p.AddVotes(cy, kCommitted, 1);
  // Half up with decimals, unrounded with -1.
  EXPECT_NEAR(p.GetPercentage(ann, kTotal, -1), 66.6667, 1e-4);
  EXPECT_DOUBLE_EQ(p.GetPercentage(ann, kTotal, 1), 66.7);
  EXPECT_DOUBLE_EQ(p.GetPercentage(cy, kTotal, 1), 33.3);
  EXPECT_DOUBLE_EQ(p.GetPercentage(cy, kTotal, 0), 33);
  EXPECT_DOUBLE_EQ(p.ToPercentage(2, 0.125 * 3), 12.5);
  EXPECT_DOUBLE_EQ(p.ToPercentage(0, 0), 0);

  p.Clear();
  p.AddVotes(ann, kCommitted, 50);
  p.AddVotes(cy, kCommitted, 46.3);
  p.AddVotes(bob, kUndecided, 3.7);
  EXPECT_EQ(p.GetMargin(cy, -1), -3);  // 3.7 behind, cut toward zero
  EXPECT_EQ(p.GetMargin(ann, -1), 3);
  EXPECT_EQ(p.GetMargin(dee, -1), -50);
  EXPECT_EQ(p.GetPartyMargin(blue, -1), 3);

  TPercentages alone;
  alone.AddVotes(ann, kLeaning, 30);
  alone.AddVotes(ann, kUndecided, 70);
  EXPECT_EQ(alone.GetPartyMargin(blue, -1), 30);
  EXPECT_EQ(alone.GetMargin(ann, -1), 30);
  EXPECT_EQ(alone.GetStatusText(), "This is Mrann country.");
  alone.UpdateStatus(-1);
  alone.AddVotes(ann, kLeaning, -30);
  EXPECT_EQ(alone.GetStatusText(), "Mrann vs.  tie!");

  // Emptied shares keep no sentence of the votes they held.
  alone.Clear();
  EXPECT_EQ(alone.GetStatusCode(), 0);
  EXPECT_EQ(alone.GetStatusText(), "");
  EXPECT_DOUBLE_EQ(alone.GetPercentage(ann, kTotal, 1), 0);
}

TEST_F(PercentagesTest, CloseCandidatesAndWithdrawnLeaders) {
  struct Case {
    std::vector<double> totals;  // ann, bob, cy, dee
    std::vector<const TLeader*> outOfRace;
    bool exactTie;
    std::vector<TLeader*> expected;
  };
  const std::vector<Case> cases = {
      {{30, 27, 26.5, 16.5}, {}, false, {ann, bob, cy}},
      {{30, 27, 26.5, 16.5}, {}, true, {}},
      // The exchange sort ranks bob before ann when they tie.
      {{40, 40, 20, 0}, {}, true, {bob, ann}},
      {{40, 35, 25, 0}, {}, false, {}},
      // A withdrawn runner-up is passed over; the next one is still close.
      {{30, 29, 27, 14}, {bob}, false, {ann, cy}},
      // A withdrawn leader leads nothing: no too-close seats for him, and
      // no exact tie he could win.
      {{40, 40, 20, 0}, {bob}, true, {}},
      {{40, 30, 28, 2}, {ann}, false, {bob, cy}},
      {{40, 30, 28, 2}, {ann, bob, cy, dee}, false, {}},
  };
  for (const Case& c : cases) {
    TPercentages& p = shares();
    p.Clear();
    TLeader* order[] = {ann, bob, cy, dee};
    for (int i = 0; i < 4; ++i) p.AddVotes(order[i], kCommitted, c.totals[i]);
    game.outOfRace = c.outOfRace;
    std::vector<TLeader*> out = {cy};
    EXPECT_EQ(p.GetCloseCandidates(out, c.exactTie, -1), !c.expected.empty());
    EXPECT_EQ(out, c.expected) << c.totals[0] << "/" << c.totals[1] << " exact " << c.exactTie;
  }
}

TEST_F(PercentagesTest, LeadingOpponentIsInTheRaceAndNeverHimself) {
  TPercentages& p = shares();
  p.AddVotes(ann, kCommitted, 40);
  p.AddVotes(bob, kCommitted, 30);
  p.AddVotes(cy, kCommitted, 20);
  EXPECT_EQ(p.GetLeadingOpponent(ann), bob);
  EXPECT_EQ(p.GetLeadingOpponent(cy), ann);
  game.outOfRace = {ann};
  EXPECT_EQ(p.GetLeadingOpponent(cy), bob);
  EXPECT_EQ(p.GetLeadingOpponent(bob), cy);
  game.outOfRace = {ann, cy};
  EXPECT_EQ(p.GetLeadingOpponent(bob), nullptr);
}

TEST_F(PercentagesTest, AddingSharesPutsLeaningEntriesFirst) {
  TPercentages a;
  a.AddVotes(ann, kCommitted, 5);
  a.AddVotes(bob, kLeaning, 5);
  a.AddVotes(cy, kUndecided, 4);
  // Tied at 5, ann was entered first.
  EXPECT_EQ(a.GetRankedCandidate(1), ann);

  TPercentages b;
  b.AddVotes(cy, kLeaning, 1);
  b.AddVotes(ann, kUndecided, 2);
  a.statusCode = 3;
  a.Add(b);
  // Leaning entries of a, then of b, then the committed ones.
  EXPECT_EQ(a.GetCandidateAt(0, kTotal), bob);
  EXPECT_EQ(a.GetCandidateAt(1, kTotal), cy);
  EXPECT_EQ(a.GetCandidateAt(2, kTotal), ann);
  EXPECT_EQ(a.GetRankedCandidate(1), bob);
  EXPECT_DOUBLE_EQ(a.GetVotes(ann, kUndecided), 2);
  EXPECT_DOUBLE_EQ(a.GetVotes(cy, kUndecided), 4);
  EXPECT_DOUBLE_EQ(a.grandTotal, 17);
  EXPECT_EQ(a.statusCode, 0);

  // Adding itself doubles every value.
  a.Add(a);
  EXPECT_DOUBLE_EQ(a.GetVotes(bob, kTotal), 10);
  EXPECT_DOUBLE_EQ(a.grandTotal, 34);

  TPercentages copy(a);
  copy.RemoveLeader(bob);
  EXPECT_EQ(copy.GetCount(kTotal), 2);
  EXPECT_EQ(copy.GetCount(kLeaning), 1);
  EXPECT_EQ(copy.GetRankedCandidate(1), ann);
  EXPECT_EQ(a.GetCount(kLeaning), 2);
}

// Shares read back from saved lines are summed entry by entry into fresh
// ones; shares built here are summed where they stand. Both must give the
// same lists, order and bits, whichever candidates either side holds.
TEST_F(PercentagesTest, AddingGivesTheSameBitsWhereverTheSumIsMade) {
  TPercentages a;
  a.AddVotes(cy, kCommitted, 0.3);
  a.AddVotes(ann, kLeaning, 0.1);
  a.AddVotes(ann, kCommitted, 0.7);
  a.AddVotes(dee, kUndecided, 1.1);
  a.AddVotes(bob, kCommitted, 2.9);
  TPercentages b;
  b.AddVotes(dee, kCommitted, 0.6);
  b.AddVotes(ann, kLeaning, 0.2);
  b.AddVotes(bob, kUndecided, 0.05);
  b.AddVotes(ann, kCommitted, 1e-3);
  b.AddVotes(cy, kLeaning, 0.15);
  b.AddVotes(bob, kCommitted, 0.1);

  TStringList lines;
  a.Save(lines);
  TPercentages loaded;
  loaded.Load(lines, 0, &parties);
  loaded.Add(b);
  a.Add(b);

  TStringList summed;
  TStringList expected;
  a.Save(summed);
  loaded.Save(expected);
  EXPECT_EQ(LinesOf(summed), LinesOf(expected));
  // ann: leaning of each first, then committed of each, one at a time.
  EXPECT_EQ(a.GetVotes(ann, kTotal), ((0.1 + 0.2) + 0.7) + 1e-3);
  // Totals in order of first appearance: leaning, then committed entries.
  const TLeader* order[] = {ann, cy, bob, dee};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.GetCandidateAt(i, kTotal), order[i]) << i;
  EXPECT_EQ(a.grandTotal, loaded.grandTotal);
}

TEST_F(PercentagesTest, PollErrorDrawsInOrderAndKeepsTheGrandTotal) {
  TPercentages& p = shares();
  p.AddVotes(ann, kCommitted, 30);
  p.AddVotes(ann, kLeaning, 10);
  p.AddVotes(ann, kUndecided, 20);
  p.AddVotes(cy, kUndecided, 40);

  TPercentages unchanged(p);
  unchanged.ApplyPollError(0);
  unchanged.ApplyPollError(-5);
  EXPECT_DOUBLE_EQ(unchanged.GetVotes(ann, kCommitted), 30);

  // Per value r = 6 + random(4), then the sign: committed, leaning, undecided.
  auto source = std::make_unique<TScriptedRandom>(std::vector<int>{3, 1, 0, 0, 2, 1, 1, 0});
  TScriptedRandom* draws = source.get();
  {
    TScopedRandom random(std::move(source));
    p.ApplyPollError(5);
    EXPECT_EQ(draws->Drawn(), 8);
  }
  const double scale = 100 / 99.1;  // 27.3 + 10.6 + 18.4 + 42.8
  EXPECT_NEAR(p.GetVotes(ann, kCommitted), 27.3 * scale, 1e-9);
  EXPECT_NEAR(p.GetVotes(ann, kLeaning), 10.6 * scale, 1e-9);
  EXPECT_NEAR(p.GetVotes(ann, kUndecided), 18.4 * scale, 1e-9);
  EXPECT_NEAR(p.GetVotes(cy, kUndecided), 42.8 * scale, 1e-9);
  EXPECT_NEAR(p.GetVotes(ann, kTotal), 37.9 * scale, 1e-9);
  EXPECT_DOUBLE_EQ(p.grandTotal, 100);

  // A huge amount may not turn votes negative (nor leave nothing to
  // rescale by): it is held at 50, so a value keeps at least 1 percent.
  TPercentages big;
  big.AddVotes(ann, kCommitted, 30);
  big.AddVotes(cy, kCommitted, 70);
  {
    TScopedRandom random({48, 1});  // the largest r, always downward
    big.ApplyPollError(80);
  }
  EXPECT_NEAR(big.GetVotes(ann, kCommitted), 30, 1e-9);
  EXPECT_NEAR(big.GetVotes(cy, kTotal), 70, 1e-9);
  EXPECT_DOUBLE_EQ(big.grandTotal, 100);
}

TEST_F(PercentagesTest, SavedLinesRoundTrip) {
  TPercentages& p = shares();
  p.AddVotes(ann, kCommitted, 30.25);
  p.AddVotes(cy, kLeaning, 10);
  p.AddVotes(ann, kUndecided, 1.5);
  TStringList lines;
  lines.Add("lead");
  p.Save(lines);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"lead", "2", "30.25", "ann", "10", "cy", "1", "1.5", "ann", "1",
                                                      "10", "cy", "1", "30.25", "ann", "41.75"}));
  lines.Add("tail");

  TPercentages back;
  EXPECT_EQ(back.Load(lines, 1, &parties), lines.Count() - 1);
  TStringList again;
  back.Save(again);
  lines.Delete(0);
  lines.Delete(lines.Count() - 1);
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
  EXPECT_EQ(back.GetRankedCandidate(1), ann);

  // An empty id is an entry without a candidate, and writes back as one.
  const TStringList none = kzt_test::MakeLines({"1", "5", "", "0", "0", "0", "5"});
  EXPECT_EQ(back.Load(none, 0, &parties), 7);
  EXPECT_EQ(back.GetCandidateAt(0, kTotal), nullptr);
  EXPECT_DOUBLE_EQ(back.GetVotesAt(0, kTotal), 5);
  TStringList written;
  back.Save(written);
  EXPECT_EQ(LinesOf(written), LinesOf(none));
  // An id no party holds, in any list, and a broken count are the reader's
  // errors, at their lines, and change nothing.
  const struct {
    std::vector<std::string> lines;
    int line;
  } refused[] = {
      {{"1", "5", "nobody", "0", "0", "0", "5"}, 2},
      {{"1", "5", "ann", "0", "1", "2", "nobody", "0", "5"}, 6},
      {{"-1"}, 0},
  };
  for (const auto& r : refused) {
    try {
      back.Load(kzt_test::MakeLines(r.lines), 0, &parties);
      ADD_FAILURE() << r.line;
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(e.Line(), r.line) << e.what();
    }
    EXPECT_EQ(back.GetCandidateAt(0, kTotal), nullptr);
    EXPECT_DOUBLE_EQ(back.grandTotal, 5);
  }
}

// Each list of a saved entry finds its own candidates, whatever order and
// whichever candidates the list before it named.
TEST_F(PercentagesTest, EachSavedListFindsItsOwnCandidates) {
  // Total: ann, cy; undecided: cy, ann (swapped); leaning: cy, bob (a new
  // one in the second place); committed: bob, "" (none) twice.
  const TStringList lines = kzt_test::MakeLines(
      {"2", "1", "ann", "2", "cy", "2", "3", "cy", "4", "ann", "2", "5", "cy", "6", "bob", "3", "7", "bob", "8", "",
       "9", "", "3"});
  TPercentages p;
  EXPECT_EQ(p.Load(lines, 0, &parties), lines.Count());
  const struct {
    int category, index;
    const TLeader* candidate;
    double votes;
  } expected[] = {{kTotal, 0, ann, 1},     {kTotal, 1, cy, 2},      {kUndecided, 0, cy, 3},  {kUndecided, 1, ann, 4},
                  {kLeaning, 0, cy, 5},    {kLeaning, 1, bob, 6},   {kCommitted, 0, bob, 7}, {kCommitted, 1, nullptr, 8},
                  {kCommitted, 2, nullptr, 9}};
  for (const auto& e : expected) {
    SCOPED_TRACE(std::to_string(e.category) + "/" + std::to_string(e.index));
    EXPECT_EQ(p.GetCandidateAt(e.index, e.category), e.candidate);
    EXPECT_DOUBLE_EQ(p.GetVotesAt(e.index, e.category), e.votes);
  }
}

// A party's sums and the walk over a list of candidates find each candidate's
// first entry, in whatever order the lists hold them; a read list may hold a
// candidate twice, where the entry after the last one found is not his first.
TEST_F(PercentagesTest, PartyWalksFindEachCandidatesFirstEntry) {
  TPercentages inOrder;  // ann, bob, cy, as a party's poll is built
  TPercentages reversed;  // cy, bob, ann
  for (TLeader* who : {ann, bob, cy}) inOrder.AddVotes(who, kCommitted, who == ann ? 20 : who == bob ? 10 : 70);
  for (TLeader* who : {cy, bob, ann}) reversed.AddVotes(who, kCommitted, who == ann ? 20 : who == bob ? 10 : 70);
  // Total: bob 10, ann 20, bob again 7; no other list; grand total 100.
  TPercentages twice;
  twice.Load(kzt_test::MakeLines({"3", "10", "bob", "20", "ann", "7", "bob", "0", "0", "0", "100"}), 0, &parties);
  const struct {
    const char* name;
    const TPercentages* shares;
  } cases[] = {{"in order", &inOrder}, {"reversed", &reversed}, {"read, bob twice", &twice}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(c.shares->GetPartyVotes(blue, kTotal), 30);
    EXPECT_DOUBLE_EQ(c.shares->GetPartyPercentage(blue, kTotal, -1), 30);
    std::vector<double> percent{-1};
    c.shares->GetPercentages({ann, dee, bob}, kTotal, -1, percent);
    EXPECT_EQ(percent, (std::vector<double>{20, 0, 10}));
    c.shares->GetPercentages({bob, ann}, kUndecided, -1, percent);
    EXPECT_EQ(percent, (std::vector<double>{0, 0}));
    std::vector<double> votes;
    c.shares->GetVotes({ann, dee, bob}, kTotal, votes);
    EXPECT_EQ(votes, (std::vector<double>{20, 0, 10}));
    c.shares->GetVotes({cy}, kAlienated, votes);
    EXPECT_EQ(votes, (std::vector<double>{0}));
  }
}

// Shares set from per-candidate values are those that adding each
// candidate's three categories in turn gives: the same lists, order and
// bits; a candidate named twice sums as the additions do.
TEST_F(PercentagesTest, SettingVotesGivesWhatAddingThemGives) {
  const struct {
    const char* name;
    std::vector<TLeader*> candidates;
  } cases[] = {{"each once", {cy, ann, bob}}, {"ann twice", {ann, cy, ann}}};
  const std::vector<double> committed{0.1, 7, 0.2};
  const std::vector<double> leaning{0.7, 0, 1e-3};
  const std::vector<double> undecided{3, 0.3, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPercentages added;
    for (size_t k = 0; k < c.candidates.size(); ++k) {
      added.AddVotes(c.candidates[k], kCommitted, committed[k]);
      added.AddVotes(c.candidates[k], kLeaning, leaning[k]);
      added.AddVotes(c.candidates[k], kUndecided, undecided[k]);
    }
    TPercentages set;
    set.AddVotes(dee, kCommitted, 50);
    set.SetVotes(c.candidates, committed, leaning, undecided);
    TStringList expected, got;
    added.Save(expected);
    set.Save(got);
    EXPECT_EQ(LinesOf(got), LinesOf(expected));
    EXPECT_EQ(set.GetCandidateAt(0, kTotal), c.candidates[0]);
    EXPECT_EQ(set.GetVotes(dee, kTotal), 0);
    // Set again over its own entries (a region counted day after day): the
    // new values replace the old ones, bits and grand total included.
    const std::vector<double> zeros(c.candidates.size(), 0.0);
    TPercentages recount;
    recount.SetVotes(c.candidates, undecided, zeros, committed);
    recount.SetVotes(c.candidates, committed, leaning, undecided);
    TStringList again;
    recount.Save(again);
    EXPECT_EQ(LinesOf(again), LinesOf(expected));
  }
  // Entries in another order, or a total list kept sorted, are laid out
  // anew as adding does.
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "kept sorted" : "other order");
    TPercentages set;
    set.SetVotes({bob, ann, cy}, committed, leaning, undecided);
    if (sorted) {
      set.SetVotes({cy, ann, bob}, undecided, undecided, undecided);
      set.totalVotes.SetSorted(1);
    }
    set.SetVotes({cy, ann, bob}, committed, leaning, undecided);
    EXPECT_FALSE(set.totalVotes.KeptSorted());
    EXPECT_EQ(set.GetCandidateAt(0, kTotal), cy);
    EXPECT_EQ(set.GetCandidateAt(2, kLeaning), bob);
    EXPECT_EQ(set.GetVotes(ann, kTotal), 7 + 0.0);
  }
  TPercentages set;
  set.SetVotes({cy, ann, bob}, committed, leaning, undecided);
  // Worked by hand: cy's total is his committed plus his leaning votes.
  EXPECT_EQ(set.GetVotes(cy, kTotal), 0.1 + 0.7);
  EXPECT_EQ(set.GetCount(kUndecided), 3);
  EXPECT_EQ(set.grandTotal, ((0.1 + 7) + 0.2) + ((0.7 + 0) + 1e-3) + ((3 + 0.3) + 0));
  set.SetVotes({}, {}, {}, {});
  EXPECT_EQ(set.GetCount(kTotal), 0);
  EXPECT_EQ(set.grandTotal, 0);
}

// A held contest's recount only makes sure each candidate has his entries,
// as adding 0 to each of his categories does; election day moves each
// candidate's undecided votes to his leaning as two additions do. Both
// give what those additions give, wherever the entries stand.
TEST_F(PercentagesTest, EntriesAndElectionDayGiveWhatTheAdditionsGive) {
  const auto laidOut = [&](TPercentages& shares) {
    shares.SetVotes({ann, bob, cy}, {4, 0.25, -0.0}, {1e-3, 2, 0}, {3, 0.1, 7});
  };
  const auto missingCy = [&](TPercentages& shares) {
    shares.SetVotes({ann, bob}, {4, 0.25}, {1e-3, 2}, {3, 0.1});
  };
  // Read shares are not known to name each candidate once.
  const auto read = [&](TPercentages& shares) {
    shares.Load(kzt_test::MakeLines({"2", "4", "ann", "2", "bob", "2", "3", "ann", "0.5", "bob", "2", "1", "ann",
                                     "-0", "bob", "2", "3", "ann", "2", "bob", "8.5"}),
                0, &parties);
  };
  const auto readTwice = [&](TPercentages& shares) {
    shares.Load(kzt_test::MakeLines({"3", "4", "ann", "2", "bob", "9", "bob", "2", "3", "ann", "0.5", "bob", "1",
                                     "1", "ann", "1", "3", "ann", "7.5"}),
                0, &parties);
  };
  const struct {
    const char* name;
    std::function<void(TPercentages&)> prepare;
    std::vector<TLeader*> candidates;
  } cases[] = {
      {"laid out as counted", laidOut, {ann, bob, cy}},
      {"one without entries", missingCy, {ann, cy, bob}},
      {"one named twice", laidOut, {bob, ann, bob}},
      {"read, laid out", read, {ann, bob}},
      {"read, bob twice in a list", readTwice, {ann, bob}},
      {"nobody", laidOut, {}},
  };
  const auto expectSame = [](const TPercentages& got, const TPercentages& expected) {
    TStringList want, have;
    expected.Save(want);
    got.Save(have);
    EXPECT_EQ(LinesOf(have), LinesOf(want));
    EXPECT_EQ(got.grandTotal, expected.grandTotal);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPercentages expected, got;
    c.prepare(expected);
    c.prepare(got);
    for (TLeader* candidate : c.candidates)
      for (int category : {kCommitted, kLeaning, kUndecided}) expected.AddVotes(candidate, category, 0.0);
    got.EnsureEntries(c.candidates);
    expectSame(got, expected);

    for (TLeader* candidate : c.candidates) {
      const double undecided = expected.GetVotes(candidate, kUndecided);
      expected.AddVotes(candidate, kUndecided, -undecided);
      expected.AddVotes(candidate, kLeaning, undecided);
    }
    got.DecideUndecided(c.candidates);
    expectSame(got, expected);
  }
  // Worked by hand on the laid-out shares: cy's negative zero becomes a
  // plain one; bob's 0.1 undecided join his 2 leaning and his total.
  TPercentages shares;
  laidOut(shares);
  shares.EnsureEntries({ann, bob, cy});
  EXPECT_FALSE(std::signbit(shares.GetVotes(cy, kCommitted)));
  shares.DecideUndecided({bob});
  EXPECT_EQ(shares.GetVotes(bob, kUndecided), 0);
  EXPECT_EQ(shares.GetVotes(bob, kLeaning), 2 + 0.1);
  EXPECT_EQ(shares.GetVotes(bob, kTotal), (0.25 + 2) + 0.1);
  EXPECT_EQ(shares.GetVotes(ann, kUndecided), 3);
  EXPECT_EQ(shares.grandTotal, ((4 + 0.25) + 0.0) + ((1e-3 + (2 + 0.1)) + 0) + ((3 + 0.0) + 7));
}

// Shares whose lists all name the same candidates in the same order (a
// region's shares and their running sum) add entry by entry; the result is
// the general sum's, bits included.
TEST_F(PercentagesTest, AddingSharesOfOneLayoutGivesTheGeneralSum) {
  const auto make = [&](double base) {
    TPercentages shares;
    for (TLeader* who : {bob, ann, cy}) {
      shares.AddVotes(who, kCommitted, base * 0.1);
      shares.AddVotes(who, kLeaning, base * 0.3);
      shares.AddVotes(who, kUndecided, base * 0.7);
      base += 1.1;
    }
    return shares;
  };
  TPercentages sum = make(1);
  const TPercentages other = make(2.5);
  TStringList lines;
  sum.Save(lines);
  TPercentages loaded;
  loaded.Load(lines, 0, &parties);
  loaded.Add(other);
  sum.Add(other);
  TStringList expected, got;
  loaded.Save(expected);
  sum.Save(got);
  EXPECT_EQ(LinesOf(got), LinesOf(expected));
  // bob: his leaning of each, then his committed of each.
  EXPECT_EQ(sum.GetVotes(bob, kTotal), ((1 * 0.3 + 2.5 * 0.3) + 1 * 0.1) + 2.5 * 0.1);
  const double cyBase = (1 + 1.1) + 1.1;
  const double cyOtherBase = (2.5 + 1.1) + 1.1;
  EXPECT_EQ(sum.GetVotes(cy, kUndecided), cyBase * 0.7 + cyOtherBase * 0.7);
  EXPECT_EQ(sum.grandTotal, loaded.grandTotal);
  EXPECT_EQ(sum.GetRankedCandidate(1), cy);
}

// A peer's poll may hold any numbers: values beyond any electorate are
// refused, and margins of the largest accepted ones saturate instead of
// overflowing the int they are cut to.
TEST_F(PercentagesTest, HostileVoteValuesAreRefusedOrSaturateTheMargins) {
  const auto pollText = [](const char* votes, const char* grandTotal) {
    // Total, undecided, leaning and committed lists, then the grand total.
    return TStringList{"2", votes, "ann", "0", "dee", "0", "0", "0", grandTotal};
  };
  for (const auto& [votes, total] : {std::pair{"1e300", "1"}, {"1", "1e300"}, {"nan", "1"}, {"1", "inf"}, {"-1e13", "1"}}) {
    SCOPED_TRACE(std::string(votes) + " of " + total);
    TPercentages p;
    EXPECT_THROW(p.Load(pollText(votes, total), 0, &parties), ESavedStateError);
  }
  TPercentages p;
  p.Load(pollText("1e12", "0.001"), 0, &parties);
  EXPECT_EQ(p.GetMargin(ann, -1), std::numeric_limits<int>::max());
  EXPECT_EQ(p.GetMargin(dee, -1), -std::numeric_limits<int>::max());
}

}  // namespace
