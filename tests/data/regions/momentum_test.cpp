#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

#include "data/candidates/leader_set.h"
#include "data/regions/political_unit_issues.h"
#include "platform/rtl/random.h"
#include "regions/regions_fixture.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using regions_test::RegionsFixture;
using namespace VoteCategory;

namespace {

class MomentumTest : public RegionsFixture {
 protected:
  // Runs f with the raw draws scripted; returns how many were drawn.
  template <typename F>
  int scripted(std::vector<int> raws, F f) {
    auto source = std::make_unique<TScriptedRandom>(std::move(raws));
    TScriptedRandom* s = source.get();
    TScopedRandom scope(std::move(source));
    f();
    return s->Drawn();
  }

  // A leaf with a general election in which every party stands.
  TPoliticalUnit* addLeaf(const std::string& id) {
    TPoliticalUnit* leaf = addRegion(nation.get(), id, TPoliticalUnit::kLeaf, 1000);
    addContest(leaf, nullptr, 1);
    return leaf;
  }
};

TEST_F(MomentumTest, WeightedPicksUseTheWholeImportances) {
  TPoliticalUnitIssues& issues = *nation->issues;
  EXPECT_DOUBLE_EQ(issues.GetAverageImportance(), 0);
  for (double importance : {2.9, 1.0, 0.5, 3.0}) addSlot(nation.get(), "s", importance);
  EXPECT_DOUBLE_EQ(issues.GetAverageImportance(), 7.4 / 4);
  // Weights 2, 1, 0, 3 over a total of 6.
  const std::pair<int, int> picks[] = {{0, 0}, {1, 0}, {2, 1}, {3, 3}, {5, 3}, {6, 0}};
  for (const auto& [raw, slot] : picks) {
    int picked = -1;
    EXPECT_EQ(scripted({raw}, [&] { picked = issues.GetRandomWeightedIssue(); }), 1);
    EXPECT_EQ(picked, slot) << raw;
  }
  // Issues only: slot 4 on, numbered from 0.
  addSlot(nation.get(), "i0", 1);
  addSlot(nation.get(), "i1", 2);
  const std::pair<int, int> issuePicks[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
  for (const auto& [raw, issue] : issuePicks) {
    int picked = -1;
    scripted({raw}, [&] { picked = issues.GetRandomWeightedIssueNotAttribute(); });
    EXPECT_EQ(picked, issue) << raw;
  }
  EXPECT_TRUE(kzt_test::TakeReports().empty());

  // Nothing to weigh: reported, slot 0 (issue 0).
  TPoliticalUnitIssues light(nation.get());
  light.AddIssue(std::make_unique<TIssue>());
  light.GetIssue(0)->importance = 0.9;
  EXPECT_EQ(light.GetRandomWeightedIssue(), 0);
  EXPECT_EQ(light.GetRandomWeightedIssueNotAttribute(), 0);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].text, "error in TPoliticalUnitIssues::GetRandomWeightedIssue ()");
  EXPECT_EQ(reports[0].caption, "error");
}

TEST_F(MomentumTest, AggregatesTakeThePopulationWeightedMean) {
  buildTree();
  // Two slots everywhere, every player with an entry, in player order.
  for (TPoliticalUnit* region : {nation.get(), north, south, east, west}) {
    TIssue* econ = addSlot(region, "econ", 2);
    TIssue* tax = addSlot(region, "tax", 3);
    for (TLeader* c : {ann, bob, cy})
      for (TIssue* slot : {econ, tax}) {
        slot->SetMomentumByLeader(c, 0);
        slot->SetWeightedMomentumByLeader(c, 0);
        region->issues->SetWeightedMomentum(c, 99);
      }
  }
  north->issues->GetIssue(0)->SetMomentumByLeader(ann, 1);
  east->issues->GetIssue(0)->SetMomentumByLeader(ann, 2);
  west->issues->GetIssue(0)->SetMomentumByLeader(ann, 1);
  west->issues->GetIssue(1)->SetMomentumByLeader(bob, -1);

  nation->issues->RecalculateMomentum(3);
  EXPECT_DOUBLE_EQ(south->issues->GetIssue(0)->GetMomentumByLeader(ann), 2 * 1000 / 3000.0 + 1 * 2000 / 3000.0);
  EXPECT_DOUBLE_EQ(nation->issues->GetIssue(0)->GetMomentumByLeader(ann), 0.25 + (4 / 3.0) * 3000 / 4000.0);
  EXPECT_DOUBLE_EQ(nation->issues->GetIssue(1)->GetMomentumByLeader(bob), -1 * 2000 / 3000.0 * 3000 / 4000.0);
  // Weighted: momentum times importance, summed where there is momentum.
  EXPECT_DOUBLE_EQ(east->issues->GetWeightedMomentum(0), 4);
  EXPECT_DOUBLE_EQ(nation->issues->GetWeightedMomentum(0), 1.25 * 2);
  EXPECT_DOUBLE_EQ(nation->issues->GetWeightedMomentumByLeader(bob), -0.5 * 3);
  EXPECT_DOUBLE_EQ(nation->issues->GetWeightedMomentum(2), 0);
  EXPECT_DOUBLE_EQ(nation->issues->GetIssue(0)->GetWeightedMomentumByLeader(ann), 2.5);
  EXPECT_DOUBLE_EQ(west->issues->GetMomentumSum(1), -1);

  // Without population every sub-region counts alike (no division by 0).
  south->description->population = 0;
  nation->issues->RecalculateMomentum(3);
  EXPECT_DOUBLE_EQ(south->issues->GetIssue(0)->GetMomentumByLeader(ann), 1.5);
}

// Slot lists in player order are read and written in place, others searched
// by candidate: both give each candidate's slot values bit for bit alike.
// (A region's weighted total reads the slots by position, so only lists in
// player order give it by candidate.)
TEST_F(MomentumTest, ListsInAnyOrderGiveTheSameMomentum) {
  buildTree();
  const std::vector<TPoliticalUnit*> regions = {nation.get(), north, south, east, west};
  const std::vector<TLeader*> players = {ann, bob, cy};
  // Values whose sums round differently when added in another order.
  const auto momentumOf = [](int r, int s, int c) { return (r * 7 + s * 3 + c) % 5 == 0 ? 0.0 : 0.1 * (r + 1) + c / 3.0 - s * 0.7; };
  std::vector<std::vector<double>> results;
  for (bool playerOrder : {true, false}) {
    std::vector<TLeader*> order = players;
    if (!playerOrder) std::reverse(order.begin(), order.end());
    for (int r = 0; r < static_cast<int>(regions.size()); ++r) {
      regions[r]->issues = std::make_unique<TPoliticalUnitIssues>(regions[r]);
      for (int s = 0; s < 3; ++s) {
        TIssue* slot = addSlot(regions[r], "s" + std::to_string(s), 1.5 + s);
        for (TLeader* c : order) {
          const int at = static_cast<int>(std::find(players.begin(), players.end(), c) - players.begin());
          slot->SetMomentumByLeader(c, momentumOf(r, s, at));
          slot->SetWeightedMomentumByLeader(c, 0);
        }
      }
      for (TLeader* c : order) regions[r]->issues->SetWeightedMomentum(c, 0);
    }
    nation->issues->RecalculateMomentum(3);
    std::vector<double> values;
    for (TPoliticalUnit* region : regions)
      for (TLeader* c : players) {
        for (int s = 0; s < 3; ++s) {
          values.push_back(region->issues->GetIssue(s)->GetMomentumByLeader(c));
          values.push_back(region->issues->GetIssue(s)->GetWeightedMomentumByLeader(c));
        }
      }
    results.push_back(values);
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  for (std::size_t i = 0; i < results[0].size(); ++i) EXPECT_EQ(results[0][i], results[1][i]) << i;
  // The aggregates were recomputed, not left as set.
  EXPECT_NE(results[0][0], momentumOf(0, 0, 0));
}

// Whether a list holds the players at their numbers is found once and kept
// while neither the list's layout nor the players change: a list reordered
// or players renumbered between days are checked again, and every slot's
// values by candidate come out as a freshly built tree gives them. (The
// region totals are left out: read by position from lists out of player
// order, they depend on the day before.)
TEST_F(MomentumTest, ListsAndPlayersChangedBetweenDaysAreCheckedAgain) {
  buildTree();
  const std::vector<TPoliticalUnit*> regions = {nation.get(), north, south, east, west};
  const auto build = [&] {
    for (int r = 0; r < static_cast<int>(regions.size()); ++r) {
      regions[r]->issues = std::make_unique<TPoliticalUnitIssues>(regions[r]);
      // The nation's lists hold cy first.
      const std::vector<TLeader*> order = r == 0 ? std::vector<TLeader*>{cy, ann, bob} : std::vector<TLeader*>{ann, bob, cy};
      for (int s = 0; s < 2; ++s) {
        TIssue* slot = addSlot(regions[r], "s" + std::to_string(s), 1.5 + s);
        for (int c = 0; c < 3; ++c) {
          slot->SetMomentumByLeader(order[c], 0.1 * (r + 1) + c / 3.0 - s * 0.7);
          slot->SetWeightedMomentumByLeader(order[c], 0);
        }
      }
      for (TLeader* c : order) regions[r]->issues->SetWeightedMomentum(c, 0);
    }
  };
  // East's first slot comes to hold bob, cy, ann.
  const auto reorder = [&] {
    TIssue* slot = east->issues->GetIssue(0);
    slot->RemoveLeader(ann);
    slot->SetMomentumByLeader(ann, 2.5);
    slot->SetWeightedMomentumByLeader(ann, 0);
  };
  const auto values = [&] {
    std::vector<double> all;
    for (TPoliticalUnit* region : regions)
      for (int s = 0; s < 2; ++s)
        for (const auto& c : leaders) {
          all.push_back(region->issues->GetIssue(s)->GetMomentumByLeader(c.get()));
          all.push_back(region->issues->GetIssue(s)->GetWeightedMomentumByLeader(c.get()));
        }
    return all;
  };
  const std::vector<const TLeader*> before = game.players;
  // Only the nation holds these in order.
  const std::vector<const TLeader*> renumbered = {cy, ann, bob};

  build();
  nation->issues->RecalculateMomentum(3);
  reorder();
  nation->issues->RecalculateMomentum(3);
  const std::vector<double> staged = values();
  game.players = renumbered;
  east->issues->GetIssue(1)->SetMomentumByLeader(cy, -1.25);
  nation->issues->RecalculateMomentum(3);
  const std::vector<double> stagedRenumbered = values();

  game.players = before;
  build();
  reorder();
  nation->issues->RecalculateMomentum(3);
  EXPECT_EQ(values(), staged);
  // The mean took east's ann from her new place.
  EXPECT_DOUBLE_EQ(south->issues->GetIssue(0)->GetMomentumByLeader(ann), (2.5 * 1000 + (0.5 + 0 / 3.0) * 2000) / 3000);
  build();
  reorder();
  east->issues->GetIssue(1)->SetMomentumByLeader(cy, -1.25);
  game.players = renumbered;
  nation->issues->RecalculateMomentum(3);
  EXPECT_EQ(values(), stagedRenumbered);
  EXPECT_DOUBLE_EQ(nation->issues->GetIssue(1)->GetMomentumByLeader(cy),
                   (0.2 + 2 / 3.0 - 0.7) * 1000 / 4000 + ((-1.25) * 1000 + (0.5 + 2 / 3.0 - 0.7) * 2000) / 3000 * 3000 / 4000);
}

// A day weighs five times, mostly over slots no step has changed since the
// weighing before, and those are left as they are. Whatever way a weighed
// value changes, the next weighing must give what weighing the changed tree
// for the first time gives; the issue leaders' sums likewise.
TEST_F(MomentumTest, AChangeAfterAWeighingIsWeighedAgain) {
  buildTree();
  const std::vector<TPoliticalUnit*> regions = {nation.get(), north, south, east, west};
  const std::vector<TLeader*> who = {ann, bob, cy};
  const auto build = [&] {
    for (int r = 0; r < static_cast<int>(regions.size()); ++r) {
      regions[r]->issues = std::make_unique<TPoliticalUnitIssues>(regions[r]);
      for (int s = 0; s < 3; ++s) {
        TIssue* slot = addSlot(regions[r], "s" + std::to_string(s), 1.5 + s);
        for (int c = 0; c < 3; ++c) {
          slot->SetMomentumByLeader(who[c], (r + s + c) % 4 == 0 ? 0.0 : 0.1 * (r + 1) + c / 3.0 - s * 0.7);
          slot->SetWeightedMomentumByLeader(who[c], 0);
        }
      }
      for (TLeader* c : who) regions[r]->issues->SetWeightedMomentum(c, 0);
    }
    south->description->population = 3000;
    east->description->population = 1000;
  };
  const auto values = [&] {
    std::vector<double> all;
    std::vector<double> sums;
    for (TPoliticalUnit* region : regions) {
      for (const auto& slot : region->issues->issueSlots)
        for (TLeader* c : who) {
          all.push_back(slot->GetMomentumByLeader(c));
          all.push_back(slot->GetWeightedMomentumByLeader(c));
        }
      for (int i = 0; i < 3; ++i) all.push_back(region->issues->GetWeightedMomentum(i));
      region->issues->GetMomentumSums(3, sums);
      all.insert(all.end(), sums.begin(), sums.end());
    }
    return all;
  };
  // West's turn lines with ann's first slot at -2.
  TStringList westText;
  build();
  west->issues->GetIssue(0)->SetMomentumByLeader(ann, -2);
  west->issues->SaveTurnData(westText);

  struct Case {
    const char* name;
    std::function<void()> change;
    // Whether the weighed values differ from the unchanged tree's; the rest
    // are overwritten by the weighing, so a weighing left out shows them.
    bool shows;
  };
  const Case cases[] = {
      {"a leaf's momentum", [&] { east->issues->GetIssue(1)->SetMomentum(1, 2); }, true},
      {"a leaf's momentum by candidate", [&] { north->issues->GetIssue(2)->SetMomentumByLeader(cy, -1.5); }, true},
      {"only by candidate", [&] { west->issues->GetIssue(0)->UpdateMomentumByLeader(bob, 1.75); }, true},
      {"a leaf's importance", [&] { north->issues->GetIssue(0)->importance = 0.5; }, true},
      {"an aggregate's importance", [&] { nation->issues->GetIssue(1)->importance = 4; }, true},
      {"a sub-region's population", [&] { east->description->population = 2500; }, true},
      {"an aggregate's population", [&] { south->description->population = 2000; }, true},
      {"a slot added with momentum",
       [&] {
         TIssue* added = addSlot(north, "s3", 2);
         added->SetMomentumByLeader(ann, 1);
         added->SetWeightedMomentumByLeader(ann, 0);
       },
       true},
      {"a decay",
       [&] {
         game.daysPerTurn = 2;
         scripted(std::vector<int>(64, 0), [&] { west->issues->DecayMomentum(); });
       },
       true},
      {"a withdrawal",
       [&] {
         for (TPoliticalUnit* region : regions) region->issues->RemoveLeader(bob);
         game.players = {ann, cy};
       },
       true},
      {"a withdrawal together",
       [&] {
         TLeaderSet leaving;
         leaving.Add(bob);
         for (TPoliticalUnit* region : regions) region->issues->RemoveLeaders(leaving);
         game.players = {ann, cy};
       },
       true},
      {"turn lines read", [&] { west->issues->LoadTurnData(westText, 0, &parties); }, true},
      {"an aggregate's own momentum", [&] { nation->issues->GetIssue(1)->SetMomentum(0, 1.25); }, false},
      {"a slot's weighted value", [&] { east->issues->GetIssue(0)->SetWeightedMomentum(2, 7); }, false},
      {"by candidate", [&] { west->issues->GetIssue(2)->UpdateWeightedMomentumByLeader(ann, -3); }, false},
      {"a region's total", [&] { south->issues->SetWeightedMomentum(bob, 5); }, false},
  };
  const std::vector<const TLeader*> players = game.players;
  const auto weigh = [&] { nation->issues->RecalculateMomentum(static_cast<int>(game.players.size())); };
  build();
  weigh();
  const std::vector<double> unchanged = values();
  for (const Case& c : cases) {
    build();
    weigh();
    values();
    c.change();
    weigh();
    const std::vector<double> again = values();
    // And once more with nothing changed in between.
    weigh();
    EXPECT_EQ(values(), again) << c.name;

    game.players = players;
    build();
    c.change();
    weigh();
    EXPECT_EQ(again, values()) << c.name;
    EXPECT_EQ(again != unchanged, c.shows) << c.name;
    game.players = players;
  }
}

// Lists out of player order are weighed by candidate, but a region's total
// reads each slot's weighted values by position as they stand: a value not
// yet weighed in this pass is the one the weighing before left. Such a
// region is weighed every time, though nothing changed in between.
TEST_F(MomentumTest, ListsOutOfPlayerOrderAreWeighedEveryTime) {
  north = addLeaf("north");
  TIssue* slot = addSlot(north, "econ", 2);
  // Players ann (0) and bob (1); the lists hold bob first.
  game.players = {ann, bob};
  slot->SetMomentumByLeader(bob, 1);
  slot->SetMomentumByLeader(ann, 3);
  slot->SetWeightedMomentumByLeader(bob, 0);
  slot->SetWeightedMomentumByLeader(ann, 0);
  north->issues->SetWeightedMomentum(bob, 0);
  north->issues->SetWeightedMomentum(ann, 0);
  // Ann's entry (position 1) is weighed to 6 before position 0 is added
  // while bob's is still 0; bob's is weighed to 2 before position 1 adds 6.
  north->issues->RecalculateMomentum(2);
  EXPECT_EQ(slot->GetWeightedMomentumByLeader(ann), 6);
  EXPECT_EQ(slot->GetWeightedMomentumByLeader(bob), 2);
  EXPECT_EQ(north->issues->GetWeightedMomentum(0), 0);
  EXPECT_EQ(north->issues->GetWeightedMomentum(1), 6);
  // The next weighing finds bob's 2 at position 0.
  north->issues->RecalculateMomentum(2);
  EXPECT_EQ(north->issues->GetWeightedMomentum(0), 2);
  EXPECT_EQ(north->issues->GetWeightedMomentum(1), 6);
}

TEST_F(MomentumTest, DecayDrawsOnlyForMomentumAndStepsByADayOfTheTurn) {
  TIssue* slot = addSlot(north = addLeaf("north"), "econ", 2);
  slot->SetMomentumByLeader(ann, 1);
  slot->SetMomentumByLeader(bob, -1);
  slot->SetMomentumByLeader(cy, 0);
  game.daysPerTurn = 7;
  // ann's draw succeeds (below 4000), bob's fails; cy's 0 draws nothing.
  EXPECT_EQ(scripted({100, 5000, 0}, [&] { north->issues->DecayMomentum(); }), 2);
  EXPECT_DOUBLE_EQ(slot->GetMomentum(0), 1 - 1 / 7.0);
  EXPECT_DOUBLE_EQ(slot->GetMomentum(1), -1);
  EXPECT_DOUBLE_EQ(slot->GetMomentum(2), 0);
  // A step may pass 0; a turn of no days counts as one.
  game.daysPerTurn = 0;
  scripted({0}, [&] { north->issues->DecayMomentum(); });
  EXPECT_NEAR(slot->GetMomentum(0), -1 / 7.0, 1e-12);
  EXPECT_DOUBLE_EQ(slot->GetMomentum(1), 0);
}

// The seeded generator is stepped by the decay itself: it must draw, and
// change, exactly what the same raw values handed out one by one do.
// Lists of different lengths, zeros of both signs and a NaN (no draw),
// steps across 0 and large values.
TEST_F(MomentumTest, DecayOnTheSeededGeneratorMatchesTheDrawsOneByOne) {
  north = addLeaf("north");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<double>> start = {
      {1, -1, 0}, {-0.0, 0.1, -0.1}, {2.5, nan, -3}, {0.05, 1e6}, {-2, 2, 0.5}, {}, {-0.0}};
  std::vector<TIssue*> slots;
  for (std::size_t s = 0; s < start.size(); ++s) slots.push_back(addSlot(north, "s" + std::to_string(s), 2));
  const std::vector<TLeader*> who = {ann, bob, cy};
  const auto reset = [&] {
    for (std::size_t s = 0; s < start.size(); ++s) {
      for (TLeader* c : who) slots[s]->RemoveLeader(c);
      for (std::size_t i = 0; i < start[s].size(); ++i) slots[s]->SetMomentumByLeader(who[i], start[s][i]);
    }
  };
  const auto bits = [&] {
    std::vector<std::uint64_t> all;
    for (TIssue* slot : slots)
      for (int i = 0; i < slot->GetMomentumCount(); ++i) all.push_back(std::bit_cast<std::uint64_t>(slot->GetMomentum(i)));
    return all;
  };
  game.daysPerTurn = 3;
  constexpr std::uint64_t kSeed = 77;
  TSeededRandom reference(kSeed);
  std::vector<int> raws(64);
  for (int& raw : raws) raw = reference.Next();

  for (int day = 1; day <= 4; ++day) {
    reset();
    auto source = std::make_unique<TSeededRandom>(kSeed);
    TSeededRandom* seeded = source.get();
    std::vector<std::uint64_t> fast;
    int next = 0;
    {
      TScopedRandom scope(std::move(source));
      for (int d = 0; d < day; ++d) north->issues->DecayMomentum();
      fast = bits();
      next = seeded->Next();
    }
    reset();
    const int drawn = scripted(raws, [&] {
      for (int d = 0; d < day; ++d) north->issues->DecayMomentum();
    });
    EXPECT_EQ(fast, bits()) << day;
    ASSERT_LT(drawn, static_cast<int>(raws.size()));
    EXPECT_EQ(next, raws[drawn]) << day;
  }
  // The edge of the 40 percent: a first draw of 3999 steps ann's momentum
  // on the first slot, one of 4000 leaves it.
  for (const int drawn : {3999, 4000}) {
    std::uint64_t seed = 1;
    while (TSeededRandom(seed).Next() % 10000 != drawn) ++seed;
    reset();
    TScopedRandom scope(std::make_unique<TSeededRandom>(seed));
    north->issues->DecayMomentum();
    EXPECT_EQ(slots[0]->GetMomentum(0), drawn < 4000 ? 1 - 1 / 3.0 : 1) << drawn;
  }
  // Some draws hit and some missed on the first day.
  reset();
  TScopedRandom scope(std::make_unique<TSeededRandom>(kSeed));
  north->issues->DecayMomentum();
  int changed = 0;
  for (std::size_t s = 0; s < start.size(); ++s)
    for (std::size_t i = 0; i < start[s].size(); ++i)
      changed += slots[s]->GetMomentum(static_cast<int>(i)) != start[s][i] && start[s][i] == start[s][i];
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, 11);
}

// With every list holding every player, players decay side by side in
// groups, each from the state his own draws start at: nineteen players, a
// number no group size divides, momentum thick and thin between them, so
// that a player's first draw depends on every earlier player's count.
TEST_F(MomentumTest, DecayOfManyPlayersSideBySideMatchesTheDrawsOneByOne) {
  north = addLeaf("north");
  std::vector<TLeader*> who = {ann, bob, cy};
  while (who.size() < 19) who.push_back(addLeader(blue, "p" + std::to_string(who.size())));
  game.daysPerTurn = 7;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Player i on slot s: none for some players on every slot, all for
  // others, specials here and there.
  const auto startOf = [&](std::size_t s, std::size_t i) -> double {
    if (i == 2 || i == 9) return 0.0;
    if (i == 11) return -0.0;
    if (i == 4 && s == 1) return nan;
    if (i == 16 && s == 3) return -inf;
    if ((i * 7 + s * 3) % 5 == 0) return 0.0;
    return (i % 2 ? -1.0 : 1.0) * (0.05 + 0.37 * static_cast<double>((i * 5 + s) % 9));
  };
  constexpr std::size_t kSlotCount = 6;
  std::vector<TIssue*> slots;
  for (std::size_t s = 0; s < kSlotCount; ++s) slots.push_back(addSlot(north, "s" + std::to_string(s), 1));
  const auto reset = [&] {
    for (std::size_t s = 0; s < kSlotCount; ++s)
      for (std::size_t i = 0; i < who.size(); ++i) slots[s]->SetMomentumByLeader(who[i], startOf(s, i));
  };
  const auto bits = [&] {
    std::vector<std::uint64_t> all;
    for (TIssue* slot : slots)
      for (int i = 0; i < slot->GetMomentumCount(); ++i) all.push_back(std::bit_cast<std::uint64_t>(slot->GetMomentum(i)));
    return all;
  };
  constexpr std::uint64_t kSeed = 2026;
  TSeededRandom reference(kSeed);
  std::vector<int> raws(512);
  for (int& raw : raws) raw = reference.Next();

  reset();
  const std::vector<std::uint64_t> before = bits();
  auto source = std::make_unique<TSeededRandom>(kSeed);
  TSeededRandom* seeded = source.get();
  std::vector<std::uint64_t> fast;
  int next = 0;
  {
    TScopedRandom scope(std::move(source));
    for (int d = 0; d < 3; ++d) north->issues->DecayMomentum();
    fast = bits();
    next = seeded->Next();
  }
  reset();
  const int drawn = scripted(raws, [&] {
    for (int d = 0; d < 3; ++d) north->issues->DecayMomentum();
  });
  ASSERT_EQ(fast.size(), who.size() * kSlotCount);
  EXPECT_EQ(fast, bits());
  ASSERT_LT(drawn, static_cast<int>(raws.size()));
  EXPECT_EQ(next, raws[drawn]);
  // Enough moved for the comparison to mean something, in every group.
  int moved = 0;
  for (std::size_t e = 0; e < fast.size(); ++e) moved += fast[e] != before[e];
  EXPECT_GT(moved, 20);
  EXPECT_GT(drawn, 150);
  for (const std::size_t i : {std::size_t{0}, std::size_t{8}, std::size_t{17}}) {
    bool any = false;
    for (std::size_t s = 0; s < kSlotCount; ++s) any = any || slots[s]->GetMomentum(static_cast<int>(i)) != startOf(s, i);
    EXPECT_TRUE(any) << i;
  }
  for (std::size_t s = 0; s < kSlotCount; ++s) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(slots[s]->GetMomentum(11)), std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(slots[s]->GetMomentum(9), 0.0);
  }
  EXPECT_TRUE(std::isnan(slots[1]->GetMomentum(4)));
}

// Many players weighed side by side: each player's slots, total and
// momentum sum are his own, and the sums the weighing leaves are taken again
// once a slot changes after it.
TEST_F(MomentumTest, WeighingManyPlayersKeepsEachPlayersTotalsAndSums) {
  north = addLeaf("north");
  std::vector<TLeader*> who = {ann, bob, cy};
  while (who.size() < 11) who.push_back(addLeader(red, "q" + std::to_string(who.size())));
  const int n = static_cast<int>(who.size());
  const double importances[] = {1.5, 2, 3};
  // Player i on slot s; some none, one -0.
  const auto startOf = [](int s, int i) { return (i + s) % 4 == 0 ? (i == 4 ? -0.0 : 0.0) : 0.25 * (i - 5) + s; };
  std::vector<TIssue*> slots;
  for (int s = 0; s < 3; ++s) {
    slots.push_back(addSlot(north, "s" + std::to_string(s), importances[s]));
    for (int i = 0; i < n; ++i) {
      slots[s]->SetMomentumByLeader(who[i], startOf(s, i));
      slots[s]->SetWeightedMomentumByLeader(who[i], 99);
    }
  }
  for (TLeader* c : who) north->issues->SetWeightedMomentum(c, 99);
  north->issues->RecalculateMomentum(n);
  std::vector<double> sums;
  north->issues->GetMomentumSums(n, sums);
  ASSERT_EQ(static_cast<int>(sums.size()), n);
  for (int i = 0; i < n; ++i) {
    double total = 0;
    double sum = 0;
    for (int s = 0; s < 3; ++s) {
      const double m = startOf(s, i);
      EXPECT_EQ(slots[s]->GetWeightedMomentum(i), m * importances[s]) << s << " " << i;
      if (m != 0) total += m * importances[s];
      sum += m;
    }
    EXPECT_EQ(north->issues->GetWeightedMomentum(i), total) << i;
    EXPECT_EQ(sums[i], sum) << i;
  }
  // Player 6 (none on slot 2) gets momentum there after the weighing: the
  // sums see it before any weighing does.
  ASSERT_EQ(startOf(2, 6), 0.0);
  slots[2]->SetMomentum(6, 5);
  north->issues->GetMomentumSums(n, sums);
  EXPECT_EQ(sums[6], startOf(0, 6) + startOf(1, 6) + 5);
  EXPECT_EQ(sums[5], north->issues->GetMomentumSum(5));
  north->issues->RecalculateMomentum(n);
  EXPECT_EQ(north->issues->GetWeightedMomentum(6), startOf(0, 6) * 1.5 + startOf(1, 6) * 2 + 5 * 3);
}

// All players' sums at once are each player's own sum, for players past
// the end of some slots' lists and past every list.
TEST_F(MomentumTest, MomentumSumsOfAllPlayersAtOnce) {
  north = addLeaf("north");
  const std::vector<std::vector<double>> slots = {{1.5, -2, 0.25}, {0.5}, {}, {-1, 4}};
  const std::vector<TLeader*> who = {ann, bob, cy};
  for (std::size_t s = 0; s < slots.size(); ++s) {
    TIssue* slot = addSlot(north, "s" + std::to_string(s), 1);
    for (std::size_t i = 0; i < slots[s].size(); ++i) slot->SetMomentumByLeader(who[i], slots[s][i]);
  }
  std::vector<double> sums = {7, 7};
  north->issues->GetMomentumSums(4, sums);
  EXPECT_EQ(sums, (std::vector<double>{1.5 + 0.5 - 1, -2 + 4, 0.25, 0}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sums[i], north->issues->GetMomentumSum(i)) << i;
  north->issues->GetMomentumSums(0, sums);
  EXPECT_TRUE(sums.empty());
}

TEST_F(MomentumTest, TriesGrowWithMomentumAndSucceedByItsWholePoints) {
  TPoliticalUnit* leaf = addLeaf("north");
  struct Case {
    double momentum;
    int raw;  // every draw
    int tries;
    bool moves;
  };
  const Case cases[] = {
      {5, 4999, 2, true}, {5, 5000, 2, false}, {10, 9999, 2, true}, {10.5, 9999, 3, true},
      {0.5, 0, 2, false}, {25, 9999, 4, true}, {0.99, 0, 2, false},
  };
  for (const Case& c : cases) {
    leaf->people->ClearPersons();
    addBlock(leaf, ann, kLeaning, 100);
    addBlock(leaf, ann, kUndecided, 100);
    const int drawn = scripted({c.raw}, [&] { leaf->ApplyPositiveMomentum({{ann, c.momentum}}); });
    EXPECT_EQ(drawn, c.tries) << c.momentum;
    EXPECT_EQ(votesOf(leaf, ann, kCommitted) > 0, c.moves) << c.momentum;
  }
}

TEST_F(MomentumTest, ASuccessfulTryTakesFromNeighboursWithinItsBudget) {
  TPoliticalUnit* leaf = addLeaf("north");
  TLeader* dee = addLeader(red, "dee");
  ann->SetDistanceTo(dee, 4);
  auto fill = [&] {
    leaf->people->ClearPersons();
    addBlock(leaf, ann, kCommitted, 10);
    addBlock(leaf, ann, kUndecided, 10);
    addBlock(leaf, bob, kUndecided, 1000);
    addBlock(leaf, cy, kLeaning, 100);
    addBlock(leaf, cy, kUndecided, 100);
    addBlock(leaf, dee, kUndecided, 100);
  };  // 1320 voters
  // Momentum 9: two tries at 90 %, the first succeeds. Coefficient 2: bob
  // alone gives 6.4 % of his 1000, over 4 % of the region, so cy, the next
  // neighbour, is not touched.
  const std::vector<int> once = {0, 9999};
  fill();
  scripted(once, [&] { leaf->ApplyPositiveMomentum({{ann, 9}}); });
  EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kUndecided), 936);
  EXPECT_DOUBLE_EQ(votesOf(leaf, cy, kUndecided), 100);
  EXPECT_DOUBLE_EQ(votesOf(leaf, cy, kLeaning), 100);
  // Then 2 % of his own party's leaning firm up, 2 % of his undecided lean.
  EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kLeaning), 74 * 0.02);
  EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kUndecided), 74 * 0.98);
  EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kCommitted), 10);

  // Coefficient 1: bob gives 32 (2.42 % of the region); cy's share m is the
  // budget left, 4 - 32/1320*100. What both moved counts again after cy,
  // so nothing is left for dee.
  fill();
  game.intraPartyCoefficient = 1;
  game.interPartyCoefficient = 1;
  scripted(once, [&] { leaf->ApplyPositiveMomentum({{ann, 9}}); });
  const double left = 4 - 32 / 1320.0 * 100;
  EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kUndecided), 968);
  EXPECT_NEAR(votesOf(leaf, cy, kLeaning), 100 - left * 0.2, 1e-9);
  EXPECT_NEAR(votesOf(leaf, cy, kUndecided), 100 - left * 0.8, 1e-9);
  EXPECT_DOUBLE_EQ(votesOf(leaf, dee, kUndecided), 100);

  // Withdrawn, or without voters of his own: a success moves nothing.
  fill();
  game.outOfRace = {ann};
  scripted({0}, [&] { leaf->ApplyPositiveMomentum({{ann, 10}}); });
  EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kUndecided), 1000);
  game.outOfRace.clear();
  fill();
  for (const auto& block : leaf->people->Persons())
    if (block->candidate == ann) block->votes = 0;
  scripted({0}, [&] { leaf->ApplyPositiveMomentum({{ann, 10}}); });
  EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kUndecided), 1000);
  EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kCommitted), 0);
}

// Without appeal a successful try takes 0 percent from everyone: no voter
// moves, but the blocks its takes and firming fill are made all the same, in
// the order they would be, and so reach the saved text.
TEST_F(MomentumTest, ATryWithoutAppealMovesNoVotersButMakesItsBlocks) {
  TPoliticalUnit* leaf = addLeaf("north");
  for (const int appeal : {0, 100}) {
    SCOPED_TRACE(appeal);
    leaf->people->ClearPersons();
    addBlock(leaf, cy, kCommitted, 50);
    addBlock(leaf, bob, kLeaning, 100);
    addBlock(leaf, bob, kUndecided, 100);
    addBlock(leaf, ann, kUndecided, 100);
    cy->appeal = appeal;
    // Momentum 9: the first of two tries succeeds.
    scripted({0, 9999}, [&] { leaf->ApplyPositiveMomentum({{cy, 9}}); });
    const auto& blocks = leaf->people->Persons();
    ASSERT_EQ(blocks.size(), 6u);
    // cy's undecided, of bob's party (his nearest, whom the first take is
    // from); then his leaning, made by the firming, of his own.
    EXPECT_EQ(blocks[4]->candidate, cy);
    EXPECT_EQ(blocks[4]->category, kUndecided);
    EXPECT_EQ(blocks[4]->party, blue);
    EXPECT_EQ(blocks[5]->candidate, cy);
    EXPECT_EQ(blocks[5]->category, kLeaning);
    EXPECT_EQ(blocks[5]->party, red);
    EXPECT_DOUBLE_EQ(voters(leaf), 350);
    if (appeal == 0) {
      EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kUndecided), 100);
      EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kLeaning), 100);
      EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kUndecided), 100);
      EXPECT_DOUBLE_EQ(votesOf(leaf, cy, kCommitted), 50);
      EXPECT_EQ(blocks[4]->votes, 0);
      EXPECT_EQ(blocks[5]->votes, 0);
    } else {
      EXPECT_LT(votesOf(leaf, bob, kUndecided), 100);
      EXPECT_GT(blocks[4]->votes + blocks[5]->votes, 0);
    }
  }
}

// A candidate listed among his own neighbours takes from himself like
// from any rival: his undecided, which the takes fill, gives from what it
// holds by then, the take from the nearer rival included.
TEST_F(MomentumTest, ACandidateWhoIsHisOwnNeighbourTakesFromHimself) {
  TLeader* dee = addLeader(red, "dee");
  dee->SetDistanceTo(cy, 1);
  dee->SetDistanceTo(dee, 2);
  TPoliticalUnit* leaf = addLeaf("north");
  addBlock(leaf, dee, kUndecided, 50);
  addBlock(leaf, dee, kLeaning, 50);
  addBlock(leaf, dee, kCommitted, 100);
  addBlock(leaf, cy, kUndecided, 100);
  game.intraPartyCoefficient = 1;
  // Momentum 9, the first of two tries succeeds. From cy, m = 9 x 0.995 x
  // 100 / 200, cut to the budget of 4: 3.2 of his 100 undecided, 1.0667 %
  // of the region. From himself, m is the budget left: 0.2 x m percent of
  // his 50 leaning join his undecided (53.2 by then), of which 0.8 x m
  // percent leave and come back.
  scripted({0, 9999}, [&] { leaf->ApplyPositiveMomentum({{dee, 9}}); });
  const double left = 4 - 3.2 / 300 * 100;
  const double leaning = 50 - 50 * left * 0.2 * 0.01;
  const double undecided = 53.2 + 50 * left * 0.2 * 0.01;
  EXPECT_NEAR(votesOf(leaf, cy, kUndecided), 96.8, 1e-9);
  // Then 2 % of his leaning firm up, and 2 % of his undecided lean.
  EXPECT_NEAR(votesOf(leaf, dee, kCommitted), 100 + leaning * 0.02, 1e-9);
  EXPECT_NEAR(votesOf(leaf, dee, kLeaning), leaning * 0.98 + undecided * 0.02, 1e-9);
  EXPECT_NEAR(votesOf(leaf, dee, kUndecided), undecided * 0.98, 1e-9);
}

TEST_F(MomentumTest, WithoutNeighboursOnlyHisOwnVotersFirmUp) {
  TLeader* dee = addLeader(red, "dee");
  TPoliticalUnit* leaf = addLeaf("north");
  addBlock(leaf, dee, kLeaning, 50);
  addBlock(leaf, dee, kUndecided, 100);
  addBlock(leaf, cy, kUndecided, 100);
  dee->appeal = 50;  // 2 % scaled to 1 %
  scripted({0, 9999}, [&] { leaf->ApplyPositiveMomentum({{dee, 9}}); });
  EXPECT_DOUBLE_EQ(votesOf(leaf, dee, kCommitted), 0.5);
  EXPECT_DOUBLE_EQ(votesOf(leaf, dee, kLeaning), 49.5 + 1);
  EXPECT_DOUBLE_EQ(votesOf(leaf, dee, kUndecided), 99);
  EXPECT_DOUBLE_EQ(votesOf(leaf, cy, kUndecided), 100);
}

TEST_F(MomentumTest, MomentumEffectsReachTheLeavesThroughTheGeneralElection) {
  TPoliticalUnit* leaf = addLeaf("north");
  TPoliticalUnit* other = addLeaf("south");
  for (TPoliticalUnit* region : {leaf, other}) {
    addBlock(region, ann, kLeaning, 100);
    addBlock(region, ann, kUndecided, 100);
    addBlock(region, bob, kUndecided, 100);
    addBlock(region, cy, kUndecided, 100);
    region->issues->SetWeightedMomentum(ann, 10);
    region->issues->SetWeightedMomentum(bob, -5);
    region->issues->SetWeightedMomentum(cy, 10);
    // Red is listed but not on the ballot: cy's momentum does nothing.
    region->GetElectionEventForParty(nullptr)->ballot->GetPartyOnBallot(1)->onBallot = false;
  }
  // Factor 2: ann's 20 gives three sure tries in each leaf; bob's negative
  // momentum neither draws nor moves.
  EXPECT_EQ(scripted({0}, [&] { nation->DoMomentumEffects(2); }), 6);
  for (TPoliticalUnit* region : {leaf, other}) {
    EXPECT_GT(votesOf(region, ann, kCommitted), 0);
    EXPECT_LT(votesOf(region, bob, kUndecided), 100);
    EXPECT_DOUBLE_EQ(voters(region), 400);
  }
  // Only negative momentum: nothing changes.
  leaf->issues->SetWeightedMomentum(ann, -3);
  const double before = votesOf(leaf, bob, kUndecided);
  EXPECT_EQ(scripted({0}, [&] { leaf->DoMomentumEffects(1); }), 0);
  EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kUndecided), before);
  // A leaf without a general election does nothing.
  leaf->electionEvents.clear();
  leaf->issues->SetWeightedMomentum(ann, 10);
  EXPECT_EQ(scripted({0}, [&] { leaf->DoMomentumEffects(1); }), 0);
}

// Nearly every candidate of a real region has one block of each category:
// a try over such blocks, worked by hand. Voter total 1830 (the alienated
// do not count); ann's own votes 300; appeal 100 scales by 1.
TEST_F(MomentumTest, ATryOverOneBlockOfEachCategoryTakesAndFirmsUp) {
  TPoliticalUnit* leaf = addLeaf("north");
  game.intraPartyCoefficient = 1;
  game.interPartyCoefficient = 1;
  // Each candidate's blocks in list order: undecided, leaning, committed,
  // alienated, as the scenario reader makes them.
  const auto add = [&](TLeader* who, double undecided, double leaning, double committed) {
    addBlock(leaf, who, kUndecided, undecided);
    addBlock(leaf, who, kLeaning, leaning);
    addBlock(leaf, who, kCommitted, committed);
    addBlock(leaf, who, kAlienated, 50);
  };
  add(ann, 100, 100, 100);
  add(bob, 1000, 400, 100);
  add(cy, 10, 10, 10);
  // Momentum 9, the first of two tries succeeds. bob (distance 1 of 3):
  // m = 9 x (100 - 1/3) x 0.01 x 1500/300 = 44.85, cut to the budget 4:
  // 0.8 % of his leaning, 3.2 % of his undecided, 35.2 voters. cy
  // (distance 3): m = 8.91 x 30/300 = 0.891, under what is left of the
  // budget (4 - 35.2/1830 x 100): 0.1782 % and 0.7128 % of his 10 and 10.
  scripted({0, 9999}, [&] { leaf->ApplyPositiveMomentum({{ann, 9}}); });
  EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kLeaning), 396.8);
  EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kUndecided), 968);
  EXPECT_DOUBLE_EQ(votesOf(leaf, bob, kCommitted), 100);
  EXPECT_DOUBLE_EQ(votesOf(leaf, cy, kLeaning), 10 - 0.01782);
  EXPECT_DOUBLE_EQ(votesOf(leaf, cy, kUndecided), 10 - 0.07128);
  // Then 2 % of his leaning firm up, and 2 % of his undecided lean.
  const double undecided = 100 + 35.2 + 0.0891;
  EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kCommitted), 102);
  EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kLeaning), 98 + undecided * 0.02);
  EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kUndecided), undecided * 0.98);
  EXPECT_DOUBLE_EQ(votesOf(leaf, ann, kAlienated), 50);
  EXPECT_EQ(leaf->people->GetPersonCount(), 12);

  // His committed voters of another party: the firming fills a committed
  // block of his own, made at the end of the list; without appeal it is
  // made all the same, and empty.
  for (const int appeal : {100, 0}) {
    SCOPED_TRACE(appeal);
    ann->appeal = appeal;
    leaf->people->ClearPersons();
    addBlock(leaf, ann, kUndecided, 100);
    addBlock(leaf, ann, kLeaning, 100);
    addBlock(leaf, ann, kCommitted, 100, red);
    add(bob, 1000, 400, 100);
    scripted({0, 9999}, [&] { leaf->ApplyPositiveMomentum({{ann, 9}}); });
    ASSERT_EQ(leaf->people->GetPersonCount(), 8);
    const TPerson* made = leaf->people->GetPerson(7);
    EXPECT_EQ(made->candidate, ann);
    EXPECT_EQ(made->party, blue);
    EXPECT_EQ(made->category, kCommitted);
    EXPECT_DOUBLE_EQ(made->votes, appeal == 0 ? 0 : 2);
    EXPECT_DOUBLE_EQ(leaf->people->GetPerson(2)->votes, 100);
  }
}

// The nation's day makes several leaves' tries side by side. Each leaf must
// end as it would alone, and the draws be those of the leaves one by one:
// nine leaves (one nested, one without a general election, one with only
// negative momentum), five candidates of varied appeal, three days.
TEST_F(MomentumTest, ADayOverManyLeavesMovesWhatEachLeafAloneMoves) {
  TLeader* dee = addLeader(red, "dee");
  TLeader* eve = addLeader(blue, "eve");
  dee->appeal = 0;
  eve->appeal = 55;
  cy->appeal = 80;
  const int count = static_cast<int>(leaders.size());
  for (int a = 0; a < count; ++a)
    for (int b = 0; b < count; ++b)
      if (a != b && (a >= 3 || b >= 3)) leaders[a]->SetDistanceTo(leaders[b].get(), 1 + (a * 5 + b * 3) % 6);
  // The same tree under either root; its leaves in the order a day takes.
  const auto fill = [&](TPoliticalUnit* root) {
    std::vector<TPoliticalUnit*> leaves;
    TPoliticalUnit* group = nullptr;
    for (int l = 0; l < 8; ++l) {
      TPoliticalUnit* parent = root;
      if (l == 3 || l == 4) {
        if (!group) group = addRegion(root, "group", TPoliticalUnit::kAggregate, 0);
        parent = group;
      }
      TPoliticalUnit* leaf = addRegion(parent, "l" + std::to_string(l), TPoliticalUnit::kLeaf, 1000);
      if (l != 5) addContest(leaf, nullptr, 1);
      for (int c = 0; c < count; ++c) {
        TLeader* who = leaders[c].get();
        // Some candidates lack a category, so both layouts of blocks occur.
        for (int category : {kUndecided, kLeaning, kCommitted, kAlienated})
          if ((l + c + category) % 7 != 0) addBlock(leaf, who, category, 10 + (l * 37 + c * 53 + category * 11) % 200);
        const double w = l == 6 ? -2 - c : ((l * 7 + c * 5) % 23) - 4 + 0.5 * (c % 2);
        leaf->issues->SetWeightedMomentum(who, w);
      }
      leaves.push_back(leaf);
    }
    return leaves;
  };
  auto alone = std::make_unique<TPoliticalUnit>(&game, "land", nullptr);
  alone->kind = TPoliticalUnit::kAggregate;
  alone->description->name = nation->description->name;
  fill(nation.get());
  const std::vector<TPoliticalUnit*> leaves = fill(alone.get());
  TStringList start;
  nation->Save(start);

  TScopedRandom together(std::make_unique<TSeededRandom>(20261215));
  for (int d = 0; d < 3; ++d) nation->DoMomentumEffects(1 + d * 0.5);
  const std::uint64_t drawnTogether = SeededSource()->State();
  TScopedRandom oneByOne(std::make_unique<TSeededRandom>(20261215));
  for (int d = 0; d < 3; ++d)
    for (TPoliticalUnit* leaf : leaves) leaf->DoMomentumEffects(1 + d * 0.5);
  EXPECT_EQ(SeededSource()->State(), drawnTogether);

  TStringList byDay;
  TStringList byLeaf;
  nation->Save(byDay);
  alone->Save(byLeaf);
  EXPECT_NE(kzt_test::LinesOf(byDay), kzt_test::LinesOf(start));
  EXPECT_EQ(kzt_test::LinesOf(byDay), kzt_test::LinesOf(byLeaf));
}

// An error in a later leaf's draws: the earlier leaves' tries are made, as
// they were before it when the leaves went one by one.
TEST_F(MomentumTest, AnErrorInALaterLeafLeavesTheEarlierLeavesMoved) {
  struct BrokenForBob : TFakeGame {
    TLeader* bob = nullptr;
    bool isOutOfRace(const TLeader* who) override {
      if (who == bob) throw std::runtime_error("no player list");
      return false;
    }
  } broken;
  broken.bob = bob;
  TPoliticalUnit* north = addLeaf("north");
  TPoliticalUnit* south = addLeaf("south");
  for (TPoliticalUnit* leaf : {north, south}) {
    leaf->game = &broken;
    addBlock(leaf, ann, kLeaning, 100);
    addBlock(leaf, ann, kUndecided, 100);
  }
  north->issues->SetWeightedMomentum(ann, 10);
  south->issues->SetWeightedMomentum(bob, 10);
  EXPECT_THROW(scripted({0}, [&] { nation->DoMomentumEffects(1); }), std::runtime_error);
  // Her neighbours hold no voters there, so her two tries only firm up: 2 %
  // of her 100 leaning each (the first try's second firming puts the
  // leaning back at 100).
  EXPECT_DOUBLE_EQ(votesOf(north, ann, kCommitted), 4);
  EXPECT_DOUBLE_EQ(votesOf(south, ann, kCommitted), 0);
}

TEST_F(MomentumTest, AnErrorReachesTheCallerNamedOnce) {
  struct BrokenGame : TFakeGame {
    bool isOutOfRace(const TLeader*) override { throw std::runtime_error("no player list"); }
  } broken;
  TPoliticalUnit* leaf = addLeaf("north");
  addBlock(leaf, ann, kLeaning, 100);
  leaf->issues->SetWeightedMomentum(ann, 10);
  leaf->game = &broken;
  try {
    scripted({0}, [&] { nation->DoMomentumEffects(1); });
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "DoMomentumEffects::no player list");
  }
}

TEST_F(MomentumTest, SlotsAndWeightedMomentumRoundTrip) {
  TPoliticalUnitIssues& issues = *nation->issues;
  addSlot(nation.get(), "econ", 2)->SetMomentumByLeader(ann, 1.5);
  addSlot(nation.get(), "tax", 3);
  for (TLeader* c : {ann, bob, cy}) issues.SetWeightedMomentum(c, c == ann ? 1 : c == bob ? 2 : 3);
  EXPECT_EQ(issues.SetWeightedMomentum(bob, 2.5), 1);
  issues.issueLeader = 1;
  issues.spareNumber = 7;
  EXPECT_EQ(issues.GetIssueByName("tax"), issues.GetIssue(1));
  EXPECT_EQ(issues.GetIssueByName("TAX"), nullptr);
  EXPECT_EQ(issues.GetIssue(2), nullptr);
  EXPECT_DOUBLE_EQ(issues.GetWeightedMomentum(3), 0);

  TStringList full;
  issues.Save(full);
  TPoliticalUnitIssues back(nation.get());
  EXPECT_EQ(back.issueLeader, 0);
  EXPECT_EQ(back.Load(full, 0, &parties), full.Count());
  TStringList again;
  back.Save(again);
  EXPECT_EQ(LinesOf(again), LinesOf(full));
  EXPECT_DOUBLE_EQ(back.GetWeightedMomentumByLeader(bob), 2.5);
  EXPECT_EQ(back.spareNumber, 7);

  TStringList turn;
  issues.SaveTurnData(turn);
  issues.GetIssue(0)->SetMomentumByLeader(ann, -1);
  EXPECT_EQ(issues.LoadTurnData(turn, 0, &parties), turn.Count());
  EXPECT_DOUBLE_EQ(issues.GetIssue(0)->GetMomentumByLeader(ann), 1.5);

  // An unknown candidate keeps his place, so cy stays player 2.
  const TStringList unknown = kzt_test::MakeLines({"0", "3", "1", "ann", "2", "ghost", "3", "cy", "-1", "0"});
  EXPECT_EQ(back.LoadTurnData(unknown, 0, &parties), 10);
  EXPECT_DOUBLE_EQ(back.GetWeightedMomentum(2), 3);
  EXPECT_DOUBLE_EQ(back.GetWeightedMomentumByLeader(cy), 3);
  EXPECT_EQ(back.issueLeader, -1);
  // A peer cannot name more slots than there are.
  const TStringList tooMany = kzt_test::MakeLines({"3"});
  EXPECT_THROW(back.LoadTurnData(tooMany, 0, &parties), ESavedStateError);

  // A withdrawing candidate leaves every slot and the list.
  issues.RemoveLeader(ann);
  EXPECT_EQ(issues.GetIssue(0)->GetMomentumCount(), 0);
  EXPECT_DOUBLE_EQ(issues.GetWeightedMomentum(0), 2.5);
}

}  // namespace
