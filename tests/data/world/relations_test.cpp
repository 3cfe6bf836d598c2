/*
 * Tests TRelations, one player's table of relation levels, coalition state, PIPs, pacts and
 * offers, together with the free functions that turn levels into words and keywords into levels.
 * The fixture provides three candidates as players 0 to 2, and TScopedRandom scripts the random
 * draws. The tests check how levels are clamped, that slots outside 0 to 31 are ignored, that the
 * owner's own slot is skipped, how pacts count down, and how removing a player shifts the tables.
 * They end with the exact saved lines, tolerant loading and all-or-nothing refusal of malformed
 * text.
 */
#include "data/world/relations.h"

#include <gtest/gtest.h>

#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"
#include "world/world_fixture.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using kzt_test::TakeReports;
using world_test::ExpectRoundTrip;
using world_test::WorldFixture;

TEST(RelationLevels, WordsAndKeywords) {
  const std::vector<std::pair<int, const char*>> words = {
      {-5, "Very Bad"}, {12, "Very Bad"}, {13, "Bad"},  {37, "Bad"},       {38, "Normal"},
      {62, "Normal"},   {63, "Good"},     {87, "Good"}, {88, "Very Good"}, {250, "Very Good"}};
  // Bands by level: below 13 Very Bad, 13 to 37 Bad, 38 to 62 Normal, 63 to 87 Good, 88 and up
  // Very Good; -5 and 250 show values outside 0..100 still map to the end bands.
  for (const auto& [level, word] : words) EXPECT_EQ(relationLevelText(level), word) << level;

  // lo + (raw % (hi - lo + 1)): raw 0 gives the band's bottom, raw 12 its top.
  struct Case {
    const char* keyword;
    int raw;
    int level;
  };
  // Keywords match case-insensitively. Worked: "very good" spans 88..100, 13 wide, so raw 12 gives
  // 88 + 12 = 100 and raw 13 wraps to 88 + 0; "normal" raw 25 gives 38 + 25 % 25 = 38.
  const Case cases[] = {{"very bad", 0, 0}, {"VERY BAD", 12, 12},   {"Bad", 0, 13},
                        {"bad", 24, 37},    {"NORMAL", 24, 62},     {"normal", 25, 38},
                        {"good", 0, 63},    {"very good", 12, 100}, {"very good", 13, 88}};
  for (const Case& c : cases) {
    TScopedRandom random({c.raw});
    EXPECT_EQ(parseRelationLevel(c.keyword), c.level) << c.keyword;
  }
  // A word of no band gives the neutral level and draws nothing.
  auto scripted = std::make_unique<TScriptedRandom>(std::vector<int>{5});
  // The raw pointer is kept before ownership moves into TScopedRandom so Drawn() can still be
  // asked afterwards.
  TScriptedRandom* source = scripted.get();
  TScopedRandom random(std::move(scripted));
  EXPECT_EQ(parseRelationLevel("EXCELLENT"), 50);
  EXPECT_EQ(parseRelationLevel(""), 50);
  EXPECT_EQ(source->Drawn(), 0);
}

class RelationsTest : public WorldFixture {
 protected:
  // Gives the relations object of fixture player i, which the leader itself owns.
  TRelations& R(int i) { return *L(i)->relations; }
};

// An untouched slot reads 50. Reads clamp to 1..100 while the table keeps the raw value, and
// ChangeRelationLevel works on the raw value: 140 - 45 = 95.
TEST_F(RelationsTest, LevelsAreStoredAsGivenAndReadClamped) {
  TRelations& r = R(0);
  EXPECT_EQ(r.GetRelationLevel(5), 50);
  r.SetRelationLevel(1, 0);
  EXPECT_EQ(r.GetRelationLevel(1), 1);
  EXPECT_EQ(r.relationLevel[1], 0);
  r.SetRelationLevel(2, 140);
  EXPECT_EQ(r.GetRelationLevel(2), 100);
  EXPECT_EQ(r.relationLevel[2], 140);
  r.ChangeRelationLevel(2, -45);
  EXPECT_EQ(r.GetRelationLevel(2), 95);
}

TEST_F(RelationsTest, SlotsOutsideTheTablesAreIgnored) {
  TakeReports();
  TRelations& r = R(0);
  const auto before = r.relationLevel;
  // There are 32 slots (0..31), so each of these misses the tables; writes must be dropped and
  // reads give the defaults, with no error report.
  for (int slot : {-1, 32, 1000, -100000}) {
    r.SetRelationLevel(slot, 7);
    r.ChangeRelationLevel(slot, 7);
    r.SetCoalitionPartner(slot, true);
    r.SetCoalitionChange(slot, 1);
    r.SetCoalitionResponse(slot, 2);
    EXPECT_EQ(r.GetRelationLevel(slot), 50);
    EXPECT_FALSE(r.IsCoalitionPartner(slot));
    EXPECT_EQ(r.GetCoalitionChange(slot), 0);
    EXPECT_EQ(r.GetCoalitionResponse(slot), 0);
    EXPECT_EQ(r.getChangeInCoalition_AS(slot), "");
  }
  EXPECT_EQ(r.relationLevel, before);
  EXPECT_FALSE(r.HasCoalitionPartner(1000));
  EXPECT_TRUE(TakeReports().empty());
}

// HasCoalitionPartner(n) and HasCoalitionOffer(n) look only at slots below n, so a partner in slot
// 3 shows with bound 4 but not 3.
TEST_F(RelationsTest, CoalitionsSkipTheOwnSlot) {
  TRelations& r = R(1);  // own slot 1
  r.SetCoalitionPartner(1, true);
  EXPECT_FALSE(r.IsCoalitionPartner(1));
  EXPECT_FALSE(r.HasCoalitionPartner(32));
  r.SetCoalitionPartner(3, true);
  EXPECT_TRUE(r.IsCoalitionPartner(3));
  EXPECT_FALSE(r.HasCoalitionPartner(3));
  EXPECT_TRUE(r.HasCoalitionPartner(4));

  // A change in the own slot is ignored and -1 is a withdrawal, not an offer; only the +1 in slot
  // 31 counts, and only while the bound is above 31.
  r.SetCoalitionChange(1, 1);
  EXPECT_FALSE(r.HasCoalitionOffer(32));
  r.SetCoalitionChange(0, -1);
  EXPECT_FALSE(r.HasCoalitionOffer(32));
  r.SetCoalitionChange(31, 1);
  EXPECT_TRUE(r.HasCoalitionOffer(32));
  EXPECT_FALSE(r.HasCoalitionOffer(31));

  EXPECT_EQ(r.getChangeInCoalition_AS(0), "Withdrawing ...");
  EXPECT_EQ(r.getChangeInCoalition_AS(31), "Offering ...");
  EXPECT_EQ(r.getChangeInCoalition_AS(5), "");
  TakeReports();
  // A change value with no wording gives an empty text plus one error report naming the method.
  r.SetCoalitionChange(5, 2);
  EXPECT_EQ(r.getChangeInCoalition_AS(5), "");
  const auto reports = TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "No such status");
  EXPECT_EQ(reports[0].caption, "error in Player::getChangeInCoalition_AS ()");

  r.SetCoalitionResponse(4, 3);
  EXPECT_EQ(r.GetCoalitionResponse(4), 3);
}

// Before any PIPs exist every read is 0. After that an unknown candidate reads -1. AddPIPs returns
// the entry's index and merges repeat adds (30 - 5 = 25), and GetPIPs() sums all entries: 25 + 12
// = 37.
TEST_F(RelationsTest, PipsPerSourceCandidate) {
  TRelations& r = R(0);
  EXPECT_EQ(r.GetPIPs(L(1)), 0);  // no list yet
  EXPECT_EQ(r.GetPIPs(), 0);
  EXPECT_EQ(r.AddPIPs(L(0), 30), 0);
  EXPECT_EQ(r.AddPIPs(L(1), 12), 1);
  EXPECT_EQ(r.AddPIPs(L(0), -5), 0);
  EXPECT_EQ(r.GetPIPs(L(0)), 25);
  EXPECT_EQ(r.GetPIPs(L(2)), -1);
  EXPECT_EQ(r.GetPIPs(), 37);  // the owner's own entry counts
}

// Adding an existing pact keeps its index and renews it to 20 turns instead of making a duplicate.
TEST_F(RelationsTest, PactsRenewAndCountDown) {
  TRelations& r = R(0);
  EXPECT_EQ(r.AddPact(L(1)), 0);
  EXPECT_EQ(r.AddPact(L(2)), 1);
  r.GetPact(L(1))->turnsLeft = 3;
  EXPECT_EQ(r.AddPact(L(1)), 0);
  EXPECT_EQ(r.GetPact(L(1))->turnsLeft, 20);
  EXPECT_EQ(r.GetPactText(L(1)), "NA (20 Turns)");
  EXPECT_EQ(r.GetPactText(L(0)), "");
  EXPECT_EQ(r.GetPact(L(0)), nullptr);

  // Two neighbours expiring in the same count-down both go, with a message each.
  r.GetPact(L(1))->turnsLeft = 1;
  r.GetPact(L(2))->turnsLeft = 1;
  r.AddPact(L(0));  // a third pact that survives
  r.pacts.back().turnsLeft = 2;
  // Each pact loses one turn. Those reaching zero are removed and post a message to the owner
  // naming the partner, while the one at 2 stays with 1.
  r.CountDownPacts();
  ASSERT_EQ(r.pacts.size(), 1u);
  EXPECT_EQ(r.GetPactText(L(0)), "NA (1 Turns)");
  ASSERT_EQ(game.messages.size(), 2u);
  EXPECT_EQ(game.messages[0].first, L(0));
  EXPECT_EQ(game.messages[0].second, "Non-Aggression Pact with Mr bob has expired.");
  EXPECT_EQ(game.messages[1].second, "Non-Aggression Pact with Mr cy has expired.");

  r.RemovePact(L(0));
  EXPECT_FALSE(r.HasPact(L(0)));
  // An index past the pact list is ignored.
  r.DeletePactAt(5);  // ignored
  r.RemovePact(L(1));
}

TEST_F(RelationsTest, RemovingAPlayerShiftsTablesAndDropsHisEntries) {
  // Own slot 5. Before removal each slot i holds level 100 + i, member i odd, change i % 3 - 1 and
  // response i % 4.
  TRelations r(L(0), 5);
  for (int i = 0; i < 32; ++i) {
    r.SetRelationLevel(i, 100 + i);
    r.SetCoalitionPartner(i, i % 2 == 1);
    r.SetCoalitionChange(i, i % 3 - 1);
    r.SetCoalitionResponse(i, i % 4);
  }
  r.AddPIPs(L(0), 10);
  r.AddPIPs(L(2), 20);
  r.AddPact(L(2));
  r.AddPact(L(1));
  r.offers.push_back(
      std::make_unique<TOffer>(L(0), L(2), nullptr, 5, true, false, false, false, false, false, false, false));
  auto given = std::make_unique<TNumberList<int>>();
  given->Add(4, L(0));
  given->Add(6, L(2));
  r.offers.push_back(std::make_unique<TOffer>(L(0), L(1), std::move(given), 0, false, false, false, false, false, false,
                                              false, false));

  // Entries after slot 2 move down one and the last slot is zeroed: slot 2 now holds old slot 3
  // (103, member 1, change -1, response 3). The own slot above 2 drops from 5 to 4.
  r.RemovePlayer(2, L(2));
  EXPECT_EQ(r.relationLevel[1], 101);
  EXPECT_EQ(r.relationLevel[2], 103);
  EXPECT_EQ(r.relationLevel[30], 131);
  EXPECT_EQ(r.relationLevel[31], 0);
  EXPECT_EQ(r.coalitionMember[2], 1);
  EXPECT_EQ(r.coalitionMember[31], 0);
  EXPECT_EQ(r.coalitionChange[2], -1);
  EXPECT_EQ(r.coalitionResponse[2], 3);
  EXPECT_EQ(r.coalitionResponse[31], 0);
  EXPECT_EQ(r.ownSlot, 4);

  // The offer to the removed player goes, and the other offer loses his PIP entry: 4 + 6 becomes
  // 4.
  ASSERT_EQ(r.offers.size(), 1u);
  EXPECT_EQ(r.offers[0]->toLeader, L(1));
  // His PIPs are gone from the deal still on offer too.
  EXPECT_EQ(r.offers[0]->givenPips->Count(), 1);
  EXPECT_EQ(r.offers[0]->GetGivenPipsTotal(), 4);
  // His PIP entry and pact go, so only the owner's 10 remains.
  EXPECT_EQ(r.GetPIPs(L(2)), -1);
  EXPECT_EQ(r.GetPIPs(), 10);
  EXPECT_FALSE(r.HasPact(L(2)));
  EXPECT_TRUE(r.HasPact(L(1)));

  // A player after the owner, or one without a slot, leaves the owner's slot alone.
  r.RemovePlayer(20, L(1));
  EXPECT_EQ(r.ownSlot, 4);
  r.RemovePlayer(-1, nullptr);
  EXPECT_EQ(r.ownSlot, 4);
  EXPECT_EQ(r.relationLevel[2], 103);
  EXPECT_TRUE(r.offers.empty());
}

TEST_F(RelationsTest, SavedStateLinesAndRoundTrip) {
  TRelations& r = R(0);
  r.AddPIPs(L(0), 15);
  r.AddPIPs(L(2), 3);
  r.SetRelationLevel(2, 77);
  r.SetCoalitionPartner(1, true);
  r.SetCoalitionChange(2, -1);
  r.SetCoalitionResponse(1, 2);
  r.AddPact(L(1));
  auto given = std::make_unique<TNumberList<int>>();
  given->Add(5, L(2));
  r.offers.push_back(
      std::make_unique<TOffer>(L(0), L(1), std::move(given), 0, true, false, false, false, true, false, false, false));

  TStringList lines;
  r.Save(lines);
  // PIPs 5, four tables of 33, the offer 16 (count 1 + 16), pacts 3, own slot 1.
  EXPECT_EQ(lines.Count(), 5 + 4 * 33 + 1 + 16 + 3 + 1);
  EXPECT_EQ(lines[5], "32");
  EXPECT_EQ(lines[5 + 1 + 2], "77");
  EXPECT_EQ(lines[lines.Count() - 3], "bob");
  EXPECT_EQ(lines[lines.Count() - 2], "20");
  EXPECT_EQ(lines[lines.Count() - 1], "0");

  TStringList turn;
  r.SaveTurnData(turn);
  // The per-turn writer produces exactly the full saved text.
  EXPECT_EQ(LinesOf(turn), LinesOf(lines));

  ExpectRoundTrip([&](TStrings& l) { r.Save(l); },
                  [&](const TStrings& l, int i, TStrings& again) {
                    // A loading object starts empty, and Load takes the party list to turn saved
                    // ids back into candidates.
                    auto back = TRelations::TRelationsForLoading(L(0));
                    const int end = back->Load(l, i, &parties);
                    EXPECT_EQ(back->GetPIPs(L(2)), 3);
                    EXPECT_EQ(back->GetRelationLevel(2), 77);
                    EXPECT_TRUE(back->HasPact(L(1)));
                    EXPECT_EQ(back->offers.at(0)->GetText(), "offer of 5 PIPs +  Non-Aggression Pact");
                    back->Save(again);
                    return end;
                  });
  // The per-turn reader finds the candidates through the owner's party.
  ExpectRoundTrip([&](TStrings& l) { r.SaveTurnData(l); },
                  [&](const TStrings& l, int i, TStrings& again) {
                    TRelations& other = R(2);
                    const int end = other.LoadTurnData(l, i);
                    EXPECT_TRUE(other.HasPact(L(1)));
                    other.SaveTurnData(again);
                    return end;
                  });
}

TEST_F(RelationsTest, LoadingObjectStartsEmpty) {
  auto r = TRelations::TRelationsForLoading(L(1));
  EXPECT_EQ(r->owner, L(1));
  // Own slot, tables and PIP list all start zero or absent, and saving writes a zero count first.
  EXPECT_EQ(r->ownSlot, 0);
  EXPECT_EQ(r->relationLevel[0], 0);
  EXPECT_EQ(r->influencePoints, nullptr);
  TStringList lines;
  r->Save(lines);
  EXPECT_EQ(lines[0], "0");
}

TEST_F(RelationsTest, TablesOfAnyLengthLoadAndUnknownIdsAreDropped) {
  // PIPs as count then value and id pairs: the "ghost" entry names no candidate and is dropped,
  // leaving 9 for ann.
  std::vector<std::string> text = {"2", "4", "ghost", "9", "ann"};
  // 34 levels: the two beyond the 32 slots are read and dropped.
  text.push_back("34");
  for (int i = 0; i < 34; ++i) text.push_back(std::to_string(60 + i));
  // Shorter tables fill only their first entries: members 1 in slots 0 and 1, no changes,
  // responses 1 in slots 0 to 2.
  for (const char* n : {"2", "0", "3"}) {  // members, changes, responses: shorter tables
    text.push_back(n);
    for (int i = 0; i < std::stoi(n); ++i) text.push_back("1");
  }
  // No offers, then two pacts as id and turns, of which only cy's survives, then own slot -1.
  for (const char* line : {"0", "2", "ghost", "5", "cy", "6", "-1"}) text.push_back(line);
  TStringList lines = MakeLines(text);

  auto r = TRelations::TRelationsForLoading(L(0));
  EXPECT_EQ(r->Load(lines, 0, &parties), lines.Count());
  EXPECT_EQ(r->GetPIPs(), 9);
  EXPECT_EQ(r->relationLevel[31], 91);
  EXPECT_EQ(r->coalitionMember[1], 1);
  EXPECT_EQ(r->coalitionMember[2], 0);
  EXPECT_EQ(r->coalitionResponse[2], 1);
  ASSERT_EQ(r->pacts.size(), 1u);
  EXPECT_EQ(r->pacts[0].leader, L(2));
  EXPECT_EQ(r->pacts[0].turnsLeft, 6);
  EXPECT_EQ(r->ownSlot, -1);
}

TEST_F(RelationsTest, MalformedTextIsRefusedAndLeavesTheRelationsAsTheyWere) {
  TRelations& r = R(0);
  r.SetRelationLevel(0, 9);
  r.AddPact(L(1));
  TStringList good;
  R(1).Save(good);

  auto broken = [&](int line, const std::string& text) {
    TStringList lines;
    lines.Assign(good);
    lines.Put(line, text);
    return lines;
  };
  const int ownSlotLine = good.Count() - 1;
  for (const TStringList& lines : {broken(1, "-3"),                // negative table count
                                   broken(ownSlotLine, "32"),      // own slot outside the tables
                                   broken(ownSlotLine - 1, "-1"),  // negative pact count
                                   broken(0, "x")}) {
    // Load must fail before touching anything: R(0)'s level 9 and pact with L(1) must be intact
    // after each refusal.
    EXPECT_THROW(r.LoadTurnData(lines, 0), ESavedStateError);
    EXPECT_EQ(r.relationLevel[0], 9);
    EXPECT_TRUE(r.HasPact(L(1)));
  }
  TStringList cut;
  cut.Assign(good);
  cut.Delete(cut.Count() - 1);
  // Dropping the own-slot line alone is enough to be refused.
  EXPECT_THROW(r.LoadTurnData(cut, 0), ESavedStateError);
}
