// Several seeded days of vote movement over a small tree, saved whole and
// compared with the text the model gave when the expected hash was taken.
// Any change in block order, rounding or random draws shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/political_unit_issues.h"
#include "platform/rtl/random.h"
#include "regions/regions_fixture.h"
#include "shared/saved_state.h"

using regions_test::RegionsFixture;
using namespace VoteCategory;

namespace {

// FNV-1a over every line and its end.
std::uint64_t hashLines(const TStringList& lines) {
  std::uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < lines.Count(); ++i) {
    for (unsigned char c : lines[i] + "\n") {
      h ^= c;
      h *= 1099511628211ull;
    }
  }
  return h;
}

class VoteMovementGoldenTest : public RegionsFixture {
 protected:
  static constexpr int kSlots = 3;

  void build() {
    TParty* green = addParty("green");
    dee = addLeader(green, "dee");
    eve = addLeader(green, "eve");
    fay = addLeader(red, "fay");
    // The newcomers are at some distance from everyone, with ties.
    const int count = static_cast<int>(leaders.size());
    for (int a = 0; a < count; ++a)
      for (int b = 0; b < count; ++b)
        if (a != b && (a >= 3 || b >= 3)) leaders[a]->SetDistanceTo(leaders[b].get(), 1 + (a * 3 + b * 5) % 7);
    buildTree();
    TPoliticalUnit* far = addRegion(south, "far", TPoliticalUnit::kLeaf, 500);
    nation->description->population = 4500;
    south->description->population = 3500;
    TSeededRandom rng(3);
    int n = 0;
    for (TPoliticalUnit* leaf : {north, east, west, far}) {
      leaves.push_back(leaf);
      addContest(leaf, nullptr, 3);
      for (const auto& c : leaders) {
        // Some candidates start without some blocks, so moves make them.
        for (int category : {kUndecided, kLeaning, kCommitted, kAlienated})
          if ((n++ % 5) != 0) addBlock(leaf, c.get(), category, 20 + rng.Next() % 300);
      }
      // Crossed-party voters, for the moves limited to a party.
      addBlock(leaf, ann, kLeaning, 55, red);
      addBlock(leaf, cy, kUndecided, 35, blue);
    }
    for (TPoliticalUnit* region : {nation.get(), south, north, east, west, far})
      for (int s = 0; s < kSlots; ++s) {
        TIssue* slot = addSlot(region, "s" + std::to_string(s), 1 + s);
        for (const auto& c : leaders) {
          slot->SetMomentumByLeader(c.get(), 0);
          slot->SetWeightedMomentumByLeader(c.get(), 0);
        }
      }
    for (TPoliticalUnit* region : {nation.get(), south, north, east, west, far})
      for (const auto& c : leaders) region->issues->SetWeightedMomentum(c.get(), 0);
  }

  double allVoters() const {
    double sum = 0;
    for (const TPoliticalUnit* leaf : leaves) sum += voters(leaf);
    return sum;
  }

  void day(int d) {
    const int players = static_cast<int>(leaders.size());
    for (TPoliticalUnit* leaf : leaves)
      for (int s = 0; s < kSlots; ++s)
        for (const auto& c : leaders)
          leaf->issues->GetIssue(s)->UpdateMomentumByLeader(c.get(), (Random(13) - 4) * 0.75);
    for (int i = 0; i < players; ++i) {
      TLeader* c = leaders[i].get();
      if (game.isOutOfRace(c)) continue;
      nation->MoveVotes(c, nullptr, kLeaning, kUndecided, 1.5, nullptr, true);
      TPoliticalUnit* leaf = leaves[(i + d) % leaves.size()];
      leaf->MoveVotes(c, c->GetDistanceLeader(0), kUndecided, kLeaning, 2.0, nullptr, false);
      leaf->MoveVotes(nullptr, c, kLeaning, kCommitted, 3.0, i % 2 ? red : blue, false);
    }
    nation->issues->RecalculateMomentum(players);
    nation->DoMomentumEffects(1.0 + d * 0.25);
    for (TPoliticalUnit* leaf : leaves) leaf->issues->DecayMomentum();
  }

  TLeader* dee = nullptr;
  TLeader* eve = nullptr;
  TLeader* fay = nullptr;
  std::vector<TPoliticalUnit*> leaves;
};

TEST_F(VoteMovementGoldenTest, SeededDaysGiveTheRecordedTree) {
  build();
  game.daysPerTurn = 7;
  const double before = allVoters();
  TStringList start;
  nation->Save(start);

  TScopedRandom seeded(std::make_unique<TSeededRandom>(20261214));
  for (int d = 0; d < 6; ++d) {
    if (d == 3) {
      // A reload in mid-run, and a withdrawal whose voters pass on.
      TStringList turn;
      east->people->SaveTurnData(turn);
      east->people->LoadTurnData(turn, 0, &parties);
      game.setOutOfRace(eve);
      nation->RemoveLeader(eve);
    }
    day(d);
  }

  TStringList end;
  nation->Save(end);
  EXPECT_NE(hashLines(end), hashLines(start));
  // Moves only shift voters between blocks.
  EXPECT_NEAR(allVoters(), before, 1e-6);
  for (const TPoliticalUnit* leaf : leaves) EXPECT_EQ(leaf->people->GetCandidateVotes(eve), 0);
  EXPECT_EQ(end.Count(), 1264);
  // Taken again when an aggregate's missing electorate became the line "0"
  // (two lines of the text; the voters are the same).
  EXPECT_EQ(hashLines(end), 3827066052375863648ull);
}

}  // namespace
