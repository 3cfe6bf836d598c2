/*
 * Tests endorsers and the box that holds them: per-region arrays read by index or as an aggregate,
 * region membership and stance, which endorsers are open or in effect by start date, and the full
 * and per-turn saved texts, which resolve candidate ids through the fixture's parties. Loads that
 * fail throw ESavedStateError and leave the box as it was. EndorserOfferBox, tested last, tracks
 * offers, scores and command points per endorser.
 */
#include "data/ads/endorsers.h"

#include <gtest/gtest.h>

#include "data/ads/endorser_offer_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "fake_game.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;

namespace {

// Copies the values into an array of the same size.
QUIBintArray cells(std::vector<int> values) {
  QUIBintArray a(static_cast<int>(values.size()));
  for (int i = 0; i < a.getNumCells(); ++i) a.setValue(i, values[i]);
  return a;
}

// The constructor's fixed date becomes GetEndDate and the 7 after it becomes GetPPEffectPerOffer.
// A region list of North and South is passed only when allRegions is false. startDate defaults to
// 0, which is never after the fixture's today.
std::unique_ptr<TEndorser> makeEndorser(const std::string& name, bool allRegions, TDateTime start = 0) {
  TStringList regions{"North", "South"};
  auto e = std::make_unique<TEndorser>(3, 5, 2, 1000, name, cells({1, 2, 3}), cells({4, 0, 6}), cells({50, 50, 51}),
                                       true, EncodeDate(2008, 10, 1), 7, "a union", allRegions, "",
                                       allRegions ? nullptr : &regions);
  e->startDate = start;
  return e;
}

// The party holds raw pointers to the two leaders the fixture owns, and game.parties lets loads
// find them by the ids smith and jones.
struct EndorserFixture : ::testing::Test {
  EndorserFixture() {
    game.today = EncodeDate(2008, 9, 1);
    auto party = std::make_unique<TParty>(&game);
    smith = std::make_unique<TLeader>(3, 0);
    smith->id = "smith";
    jones = std::make_unique<TLeader>(3, 1);
    jones->id = "jones";
    party->AddLeader(smith.get());
    party->AddLeader(jones.get());
    parties.AddParty(std::move(party));
    game.parties = &parties;
  }
  TFakeGame game;
  TParties parties{&game, 101, 101};
  std::unique_ptr<TLeader> smith, jones;
};

}  // namespace

TEST_F(EndorserFixture, RegionLookUpsAndStances) {
  auto e = makeEndorser("Union", false);
  // Index 1 reads one cell (2). An index of 3, the array length, gives the aggregate: 1+2+3 = 6
  // momentum, 4+0+6 = 10 foot soldiers, and (50+50+51)/3 = 50 chance.
  EXPECT_EQ(e->GetMomentum(1), 2);
  EXPECT_EQ(e->GetMomentum(3), 6);  // the region count gives the sum
  EXPECT_EQ(e->GetFootSoldiers(3), 10);
  EXPECT_EQ(e->totalFootSoldiers, 10);
  EXPECT_EQ(e->GetChance(3), 50);  // the integer average
  EXPECT_EQ(e->GetPPEffectPerOffer(), 7);
  EXPECT_TRUE(e->AffectsRegion("South"));
  // Region names match case-sensitively.
  EXPECT_FALSE(e->AffectsRegion("south"));

  e->SetStatus("leaning", 2);
  EXPECT_EQ(e->GetStatus(), "leaning");
  EXPECT_EQ(e->GetStatusCandidate(), 2);
  // A leaning stance keeps a status candidate but counts as no endorsement.
  EXPECT_FALSE(e->EndorsementMade());
  e->SetStatus("endorsed", 1);
  EXPECT_EQ(e->GetEndorsedCandidate(), 1);
}

TEST_F(EndorserFixture, OpenInRegionAndInEffectFollowTheStartDate) {
  std::vector<std::unique_ptr<TEndorser>> list;
  list.push_back(makeEndorser("Regional now", false));
  list.push_back(makeEndorser("Nationwide", true));
  list.push_back(makeEndorser("Regional later", false, EncodeDate(2008, 9, 2)));
  list.push_back(makeEndorser("Regional today", false, EncodeDate(2008, 9, 1)));
  TEndorsersBox box(std::move(list), &game);
  TNumberList<int> open, inEffect;
  box.GetOpenInRegion("North", &open);
  box.GetEndorsementsInEffect(&inEffect);
  // Open in North are the regional endorsers that start today or earlier, indices 0 and 3. The
  // nationwide one is the only one in effect, and the later regional one is in neither list.
  ASSERT_EQ(open.Count(), 2);
  EXPECT_EQ(open.GetValue(0), 0);
  EXPECT_EQ(open.GetValue(1), 3);
  ASSERT_EQ(inEffect.Count(), 1);
  EXPECT_EQ(inEffect.GetValue(0), 1);
  // A null output list is accepted.
  box.GetOpenInRegion("North", nullptr);
  // Past the end, GetEndorser gives null while GetName throws.
  EXPECT_EQ(box.GetEndorser(4), nullptr);
  EXPECT_THROW(box.GetName(4), EListError);
}

TEST_F(EndorserFixture, SavedTextRoundTripsWithOffers) {
  std::vector<std::unique_ptr<TEndorser>> list;
  // The 0.6 fraction of a day is dropped: the loaded start date is the whole day, and the text a
  // second save writes matches the first.
  list.push_back(makeEndorser("Union", false, EncodeDate(2008, 8, 15) + 0.6));
  TEndorser* union_ = list[0].get();
  auto pips = std::make_unique<TNumberList<int>>();
  pips->Add(3, smith.get());
  pips->Add(2, jones.get());
  union_->offers.push_back(std::make_unique<TEndorsementOffer>(smith.get(), union_, std::move(pips), 4));
  // An offer whose candidate is gone keeps its PIP entries and CPs.
  auto orphanPips = std::make_unique<TNumberList<int>>();
  orphanPips->Add(5, jones.get());
  union_->offers.push_back(std::make_unique<TEndorsementOffer>(nullptr, union_, std::move(orphanPips), 2));
  union_->SetStatus("decided", 1);
  TEndorsersBox box(std::move(list), &game);

  TStringList lines;
  box.Save(lines);
  // Starts from an empty box for loading; Load returns the line after its last.
  auto back = TEndorsersBox::TEndorsersBoxForLoading(&game);
  EXPECT_EQ(back->Load(lines, 0, &parties), lines.Count());
  TStringList again;
  back->Save(again);
  EXPECT_EQ(LinesOf(again), LinesOf(lines));

  TEndorser* e = back->GetEndorser(0);
  EXPECT_EQ(e->startDate, EncodeDate(2008, 8, 15));  // whole days
  EXPECT_EQ(e->GetEndDate(), EncodeDate(2008, 10, 1));
  EXPECT_EQ(e->FindOffer(smith.get()), 0);
  EXPECT_EQ(e->offers[0]->pips->GetData(1), jones.get());
  EXPECT_EQ(e->offers[1]->candidate, nullptr);
  EXPECT_EQ(e->offers[1]->pips->GetValue(0), 5);
  EXPECT_EQ(e->offers[1]->cpAmount, 2);

  // Per turn: the offers and the stance, into the same endorsers.
  TStringList turn;
  // The turn text from the original box restores the stance and both offers into the loaded
  // endorser after they have been cleared.
  box.SaveTurnData(turn);
  back->GetEndorser(0)->SetStatus("open", -1);
  back->GetEndorser(0)->offers.clear();
  EXPECT_EQ(back->LoadTurnData(turn, 0, &parties), turn.Count());
  EXPECT_EQ(back->GetStatus(0), "decided");
  EXPECT_EQ(back->GetEndorser(0)->offers.size(), 2u);

  // An id that no longer resolves loads as no candidate.
  TStringList renamed = lines;
  // Every line holding the id smith is replaced, so the first offer's candidate no longer
  // resolves.
  for (int i = 0; i < renamed.Count(); ++i)
    if (renamed.Get(i) == "smith") renamed.Put(i, "gone");
  auto third = TEndorsersBox::TEndorsersBoxForLoading(&game);
  third->Load(renamed, 0, &parties);
  EXPECT_EQ(third->GetEndorser(0)->offers[0]->candidate, nullptr);

  TStringList truncated;
  // Cutting the text at 20 lines makes the load throw, and the endorser that third already held is
  // still there.
  for (int i = 0; i < 20; ++i) truncated.Add(lines.Get(i));
  EXPECT_THROW(third->Load(truncated, 0, &parties), ESavedStateError);
  EXPECT_EQ(third->GetCount(), 1);
}

// The endorsed and status candidates are player numbers the engine indexes
// with: a text naming one beyond the players is refused and changes nothing.
TEST_F(EndorserFixture, ATurnNamingNoPlayerIsRefused) {
  std::vector<std::unique_ptr<TEndorser>> list;
  list.push_back(makeEndorser("Union", false, EncodeDate(2008, 8, 15)));
  list[0]->SetStatus("endorsed", 1);
  TEndorsersBox box(std::move(list), &game);
  TStringList turn;
  box.SaveTurnData(turn);
  // No offers, then the endorsed candidate; the status candidate is last.
  ASSERT_EQ(turn.Get(0), "0");
  ASSERT_EQ(turn.Get(1), "1");
  ASSERT_EQ(turn.Get(turn.Count() - 1), "1");
  // Both candidate lines refuse 32 and -2. After each throw the box writes the same turn text, so
  // nothing was half-applied.
  for (int line : {1, turn.Count() - 1}) {
    for (const char* bad : {"32", "-2"}) {
      TStringList hostile = turn;
      hostile.Put(line, bad);
      EXPECT_THROW(box.LoadTurnData(hostile, 0, &parties), ESavedStateError) << line << " " << bad;
      TStringList after;
      box.SaveTurnData(after);
      EXPECT_EQ(LinesOf(after), LinesOf(turn));
    }
  }
}

TEST_F(EndorserFixture, AWithdrawnCandidateLeavesNoOfferOrPipBehind) {
  std::vector<std::unique_ptr<TEndorser>> list;
  list.push_back(makeEndorser("Union", false));
  TEndorser* union_ = list[0].get();
  auto smithsPips = std::make_unique<TNumberList<int>>();
  smithsPips->Add(3, smith.get());
  union_->offers.push_back(std::make_unique<TEndorsementOffer>(smith.get(), union_, std::move(smithsPips), 1));
  auto jonesPips = std::make_unique<TNumberList<int>>();
  jonesPips->Add(2, smith.get());
  jonesPips->Add(4, jones.get());
  jonesPips->Add(1, smith.get());
  union_->offers.push_back(std::make_unique<TEndorsementOffer>(jones.get(), union_, std::move(jonesPips), 2));
  TEndorsersBox box(std::move(list), &game);

  // Removing smith drops the offer made for him and every pip entry naming him in the other
  // offers, leaving jones's single entry of 4. A null leader changes nothing.
  box.RemoveLeader(smith.get());
  ASSERT_EQ(union_->offers.size(), 1u);
  EXPECT_EQ(union_->offers[0]->candidate, jones.get());
  ASSERT_EQ(union_->offers[0]->pips->Count(), 1);
  EXPECT_EQ(union_->offers[0]->pips->GetData(0), jones.get());
  EXPECT_EQ(union_->offers[0]->pips->GetValue(0), 4);
  box.RemoveLeader(nullptr);
  EXPECT_EQ(union_->offers.size(), 1u);
}

// A new box has four endorsers. Each offer counts 10 toward its endorser's score, and five offers
// can be made in all. The sixth is refused. A withdrawal (second argument 0) with none made does
// nothing, and one with offers made takes 10 back and frees an offer.
TEST(EndorserOffers, OffersScoresAndCommandPoints) {
  EndorserOfferBox box;
  EXPECT_EQ(box.GetEndorserCount(), 4);
  box.Resize(2);
  EXPECT_EQ(box.GetEndorserCount(), 2);
  box.MakeOffer(0, 0, 10);  // nothing to withdraw
  EXPECT_EQ(box.GetOffersLeft(), 5);
  EXPECT_EQ(box.GetScore(0), 0);
  for (int i = 0; i < 6; ++i) box.MakeOffer(1, 1, 10);  // the sixth has no offer left
  EXPECT_EQ(box.GetOffersLeft(), 0);
  EXPECT_EQ(box.GetOffersMade(1), 5);
  EXPECT_EQ(box.GetScore(1), 50);
  // A score change with second argument 1 needs an offer left; with 0 it subtracts 7, giving 43.
  box.ChangeScoreForOffer(1, 1, 7);  // no offers left: nothing
  EXPECT_EQ(box.GetScore(1), 50);
  box.ChangeScoreForOffer(1, 0, 7);
  EXPECT_EQ(box.GetScore(1), 43);
  box.MakeOffer(1, 0, 10);
  EXPECT_EQ(box.GetOffersLeft(), 1);
  EXPECT_EQ(box.GetScore(1), 33);

  // Command points offered do not go below 0; one for endorser 0 and two for endorser 1 total 3.
  box.ChangeCPOffered(0, 0);
  EXPECT_EQ(box.GetCPOffered(0), 0);
  box.ChangeCPOffered(0, 1);
  box.ChangeCPOffered(1, 1);
  box.ChangeCPOffered(1, 1);
  EXPECT_EQ(box.GetTotalCPOffered(), 3);

  TStringList lines;
  box.Save(lines);
  EndorserOfferBox back;
  EXPECT_EQ(back.Load(lines, 0), lines.Count());
  TStringList again;
  back.Save(again);
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
  lines.Put(1, "-4");
  EXPECT_THROW(back.Load(lines, 0), ESavedStateError);
  EXPECT_EQ(back.GetScore(1), 33);
}
