/*
 * Tests TOffer, a deal between two candidates giving PIPs from various sources and pact,
 * running-mate, endorsement or withdrawal terms, and asking PIPs and the same terms in return. Its
 * saved layout is offerer id, receiver id, state, a spare number, the given-PIP count with amount
 * and source id pairs, the asked amount and eight flags. Loading resolves ids against the
 * fixture's parties, and the tests cover the offer's text, this layout, what happens with unknown
 * ids, and validity against the offerer's PIP holdings.
 */
#include "data/world/offer.h"

#include <gtest/gtest.h>

#include <array>

#include "data/world/relations.h"
#include "shared/saved_state.h"
#include "support/test_support.h"
#include "world/world_fixture.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using world_test::ExpectRoundTrip;
using world_test::WorldFixture;

class OfferTest : public WorldFixture {};

TEST_F(OfferTest, TextJoinsGivenAndAskedItems) {
  struct Case {
    std::vector<std::pair<int, int>> given;  // amount, source player
    int asked;
    // givePact, giveVice, giveEndorse, giveWithdraw, askPact, askVice, askEndorse, askWithdraw
    std::array<bool, 8> flags;
    const char* text;
  };
  // Given amounts are summed over their sources. Each given term adds " + " and a name with a
  // leading space, so a text that starts with a term has a double space.
  const Case cases[] = {
      {{}, 0, {1, 0, 0, 0, 0, 0, 0, 0}, "offer of  Non-Aggression Pact"},
      {{}, 50, {1, 0, 0, 0, 1, 0, 0, 0}, "offer of  Non-Aggression Pact in return for 50 PIPs"},
      {{}, 0, {0, 0, 0, 0, 1, 0, 0, 0}, ""},
      {{{40, 0}, {60, 1}}, 0, {}, "offer of 100 PIPs"},
      {{{40, 0}, {-40, 1}}, 0, {}, ""},
      {{{100, 0}},
       0,
       {1, 0, 0, 0, 0, 1, 0, 0},
       "offer of 100 PIPs +  Non-Aggression Pact in return for Vice-President"},
      {{}, 50, {}, "request for 50 PIPs"},
      // One PIP is the least that shows, given or asked.
      {{{1, 0}}, 0, {}, "offer of 1 PIPs"},
      {{}, 1, {}, "request for 1 PIPs"},
      {{{1, 0}}, 1, {}, "offer of 1 PIPs in return for 1 PIPs"},
      {{{1, 0}, {-1, 1}}, -1, {}, ""},
      {{}, 0, {0, 1, 0, 0, 0, 1, 0, 0}, "offer of  Vice-President in return for Vice-President"},
      {{}, 10, {0, 0, 0, 0, 0, 1, 1, 1}, "request for 10 PIPs + Vice-President + Endorsement + Withdrawal"},
      {{{5, 2}}, 0, {0, 0, 1, 1, 0, 0, 0, 0}, "offer of 5 PIPs +  Endorsement +  Withdrawal"},
      {{}, 0, {}, ""},
  };
  for (const Case& c : cases) {
    auto given = std::make_unique<TNumberList<int>>();
    for (const auto& [amount, source] : c.given) given->Add(amount, L(source));
    const auto& f = c.flags;
    // With no sources the offer gets no list at all, not an empty one.
    TOffer offer(L(0), L(1), c.given.empty() ? nullptr : std::move(given), c.asked, f[0], f[1], f[2], f[3], f[4], f[5],
                 f[6], f[7]);
    EXPECT_EQ(offer.GetText(), c.text);
    EXPECT_EQ(offer.state, TOffer::kOpen);
  }
}

TEST_F(OfferTest, ConstructorTakesGiveFlagsBeforeAskFlagsButSavesThemInterleaved) {
  // give: pact, running mate; ask: endorsement, withdrawal.
  TOffer offer(L(0), L(2), nullptr, 7, true, true, false, false, false, false, true, true);
  // The constructor takes the four give flags and then the four ask flags.
  EXPECT_TRUE(offer.givePact && offer.giveViceLeader && offer.askEndorsement && offer.askWithdrawal);
  EXPECT_FALSE(offer.askPact || offer.askViceLeader || offer.giveEndorsement || offer.giveWithdrawal);
  TStringList lines;
  offer.Save(lines);
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"ann", "cy", "1", "0", "0", "7", "1", "0", "1", "0", "0", "1", "0", "1"}));
}

TEST_F(OfferTest, SavedLinesCountTwoPerPipEntryAndRoundTrip) {
  for (int n = 0; n <= 2; ++n) {
    auto given = std::make_unique<TNumberList<int>>();
    for (int i = 0; i < n; ++i) given->Add(10 * (i + 1), L(i + 1));
    TOffer offer(L(0), L(1), std::move(given), 3, false, false, false, true, false, true, false, false);
    offer.state = TOffer::kRejected;
    offer.spareNumber = 42;
    TStringList lines;
    offer.Save(lines);
    // The 14 fixed lines are two ids, state, spare number, count, asked amount and eight flags,
    // plus two lines per given entry.
    EXPECT_EQ(lines.Count(), 14 + 2 * n);

    ExpectRoundTrip([&](TStrings& l) { offer.Save(l); },
                    [&](const TStrings& l, int i, TStrings& again) {
                      TOffer back;
                      const int end = back.Load(l, i, &parties);
                      EXPECT_EQ(back.fromLeader, L(0));
                      EXPECT_EQ(back.toLeader, L(1));
                      EXPECT_EQ(back.fromLeaderId, "ann");
                      // With n entries of 10, 20 and so on, the total is 5n(n+1). For n = 2 that
                      // gives 10 + 20 = 30.
                      EXPECT_EQ(back.GetGivenPipsTotal(), n * (n + 1) * 5);
                      EXPECT_EQ(back.GetText(), offer.GetText());
                      back.Save(again);
                      return end;
                    });
  }
}

TEST_F(OfferTest, LoadKeepsUnknownIdsButNoCandidateAndDropsTheirPips) {
  TStringList lines = MakeLines(
      {"ghost", "bob", "1", "0", "2", "30", "ghost", "20", "cy", "0", "5", "0", "0", "0", "0", "0", "0", "0"});
  TOffer offer;
  // 5 fixed lines, 2 pairs, the asked amount and 8 flags make 18.
  EXPECT_EQ(offer.Load(lines, 0, &parties), 18);
  EXPECT_EQ(offer.fromLeader, nullptr);
  EXPECT_EQ(offer.fromLeaderId, "ghost");
  EXPECT_EQ(offer.toLeader, L(1));
  ASSERT_NE(offer.givenPips, nullptr);
  // The entry whose source is unknown is dropped, leaving only cy's 20.
  EXPECT_EQ(offer.givenPips->Count(), 1);
  EXPECT_EQ(offer.GetGivenPipsTotal(), 20);
  EXPECT_TRUE(offer.givePact);  // any non-zero number reads as set
  // Written back, the unknown offerer keeps his id.
  TStringList again;
  offer.Save(again);
  EXPECT_EQ(again[0], "ghost");
}

// A computer's offer gives no PIPs and holds no list; read back it must hold
// none either, or settling the deal takes it for a human's offer.
TEST_F(OfferTest, AnOfferWithoutPipsReadsBackWithoutAList) {
  // The count line, index 4, is 0.
  TStringList lines = MakeLines({"ann", "bob", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
  TOffer offer;
  EXPECT_EQ(offer.Load(lines, 0, &parties), 14);
  EXPECT_EQ(offer.givenPips, nullptr);
  EXPECT_EQ(offer.GetGivenPipsTotal(), 0);
}

TEST_F(OfferTest, MalformedMessageIsRefused) {
  const std::vector<std::vector<std::string>> broken = {
      {"ann", "bob", "1", "0", "-2"},                                                    // negative count
      {"ann", "bob", "one", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},      // state not a number
      {"ann", "bob", "1", "0", "1", "5", "cy", "0", "0", "0", "0", "0", "0", "0", "0"},  // a flag missing
  };
  for (const auto& text : broken) {
    TStringList lines = MakeLines(text);
    TOffer offer;
    EXPECT_THROW(offer.Load(lines, 0, &parties), ESavedStateError);
  }
}

TEST_F(OfferTest, OnlyAnOfferBetweenTwoKnownCandidatesWithinHisHoldingsIsValid) {
  // L(0) holds 30 PIPs from himself and 10 from L(2), and no one else holds any.
  L(0)->relations->AddPIPs(L(0), 30);
  L(0)->relations->AddPIPs(L(2), 10);
  struct Case {
    int from;
    int to;
    std::vector<std::pair<int, int>> given;  // amount, source player
    int asked;
    bool valid;
  };
  const Case cases[] = {
      {0, 1, {}, 0, true},
      {0, 1, {{30, 0}, {10, 2}}, 5, true},
      {0, 1, {{0, 1}}, 0, true},           // nothing from a source he holds none of
      {0, 1, {{31, 0}}, 0, false},         // more than he holds
      {0, 1, {{6, 2}, {5, 2}}, 0, false},  // one source twice, over the holding together
      {0, 1, {{5, 1}}, 0, false},          // a source he holds nothing from
      {0, 1, {{-1, 0}}, 0, false},         // negative amount
      {0, 1, {}, -1, false},               // negative request
      {0, 0, {}, 0, false},                // an offer to himself
      {1, 0, {{1, 0}}, 0, false},          // bob holds nothing
  };
  for (const Case& c : cases) {
    auto given = std::make_unique<TNumberList<int>>();
    for (const auto& [amount, source] : c.given) given->Add(amount, L(source));
    TOffer offer(L(c.from), L(c.to), std::move(given), c.asked, false, false, false, false, false, false, false, false);
    EXPECT_EQ(offer.IsValid(), c.valid) << c.from << " " << c.to << " " << c.given.size() << " " << c.asked;
  }

  // Read from a peer: a candidate this side does not hold makes it invalid.
  TStringList lines = MakeLines({"ghost", "bob", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
  TOffer fromNobody;
  fromNobody.Load(lines, 0, &parties);
  EXPECT_FALSE(fromNobody.IsValid());
  lines.Put(0, "ann");
  TOffer fromAnn;
  fromAnn.Load(lines, 0, &parties);
  EXPECT_TRUE(fromAnn.IsValid());
}
