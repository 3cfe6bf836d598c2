/*
 * Exercises the advertising type catalogue: quality lookup by level index and by name, cycling
 * through type ids and indices, index-based getters that fall back to a neutral value, and the
 * saved text that Load appends from and refuses when it is short.
 */
#include "data/ads/ad_types.h"

#include <gtest/gtest.h>

#include "shared/saved_state.h"
#include "support/test_support.h"

namespace {

// Builds a type with every field set and adds its three qualities out of LOW, MED, HIGH order; a
// nonzero immediately becomes immediatelyAvailable.
std::unique_ptr<TAdType> makeType(const std::string& id, int immediately = 0) {
  auto t = std::make_unique<TAdType>();
  t->id = id;
  t->name = id + " spot";
  t->description = "about " + id;
  t->universal = true;
  t->costCoefficient = 1.5;
  t->basePower = 3;
  t->backfireChance = 10;
  t->attackPowerBonus = 2;
  t->turnsToStart = 1;
  t->turnsToCancel = 2;
  t->maxTurnsCanRun = -1;
  t->immediatelyAvailable = immediately;
  // "MED" first: levels are found by word, not position.
  t->AddQuality("MED", 2000, 4, 40);
  t->AddQuality("LOW", 1000, 2, 60);
  t->AddQuality("HIGH", 5000, 7, 70);
  return t;
}

}  // namespace

TEST(AdTypes, QualitiesAreFoundByWord) {
  auto t = makeType("tv");
  ASSERT_NE(t->GetQuality(0), nullptr);
  // Index 0 is LOW and index 1 is MED whatever order they were added in, and any index outside 0
  // to 2 gives null.
  EXPECT_EQ(t->GetQuality(0)->budget, 1000);
  EXPECT_EQ(t->GetQuality(1)->name, "MED");
  EXPECT_EQ(t->GetQuality(3), nullptr);
  EXPECT_EQ(t->GetQuality(-1), nullptr);
  EXPECT_EQ(t->FindQuality("high"), nullptr);  // case counts
}

TEST(AdTypes, LookUpsAndCycling) {
  TAdTypes types;
  // An empty catalogue gives an empty next id, and a single type wraps around to itself.
  EXPECT_EQ(types.GetNextId("tv"), "");
  EXPECT_FALSE(types.AnyImmediatelyAvailable());
  types.Add(makeType("tv"));
  EXPECT_EQ(types.GetNextId("tv"), "tv");
  types.Add(makeType("radio"));
  types.Add(makeType("print"));
  EXPECT_FALSE(types.AnyImmediatelyAvailable());
  EXPECT_EQ(types.GetNextId("tv"), "radio");
  EXPECT_EQ(types.GetNextId("print"), "tv");
  EXPECT_EQ(types.GetNextId("none"), "tv");
  // Past the last index, and for -1 or 9, the next index is 0.
  EXPECT_EQ(types.GetNextIndex(2), 0);
  EXPECT_EQ(types.GetNextIndex(-1), 0);
  EXPECT_EQ(types.GetNextIndex(9), 0);
  EXPECT_EQ(types.GetNextIndex(1), 2);
  EXPECT_EQ(types.IndexOfId("radio"), 1);
  EXPECT_EQ(types.FindById("x"), nullptr);
  EXPECT_EQ(types.GetType(3), nullptr);

  // The flag adds 50 to the quality's chance and caps the result at 100: MED 40 gives 90, while
  // HIGH 70 and LOW 60 both give 100. Type 7 does not exist and gives 0.
  EXPECT_EQ(types.GetChanceOfSuccess(0, 2, false), 70);
  EXPECT_EQ(types.GetChanceOfSuccess(0, 2, true), 100);
  EXPECT_EQ(types.GetChanceOfSuccess(0, 1, true), 90);
  EXPECT_EQ(types.GetChanceOfSuccess(0, 0, true), 100);  // 60 + 50 capped
  EXPECT_EQ(types.GetChanceOfSuccess(7, 0, false), 0);
  EXPECT_EQ(types.GetBudget(1, 2), 5000);
  EXPECT_EQ(types.GetTurnsToMake(1, 5), 0);
  EXPECT_EQ(types.GetMaxTurnsCanRun(9), -1);
  types.Add(makeType("web", 2));
  EXPECT_TRUE(types.AnyImmediatelyAvailable());
}

TEST(AdTypes, SavedTextRoundTripsAndAppends) {
  TAdTypes types;
  types.Add(makeType("tv", 1));
  types.Add(makeType("radio"));
  TStringList lines;
  types.Save(lines);
  EXPECT_EQ(lines.Count(), 1 + 2 * (13 + 3 * 4));

  TAdTypes back;
  back.Add(makeType("existing"));
  // Load keeps the type already present and appends after it, so the count is 3 and the returned
  // index is the line after the text.
  EXPECT_EQ(back.Load(lines, 0), lines.Count());
  ASSERT_EQ(back.GetCount(), 3);
  TStringList again;
  TAdTypes copy;
  copy.Load(lines, 0);
  copy.Save(again);
  EXPECT_EQ(kzt_test::LinesOf(again), kzt_test::LinesOf(lines));
  EXPECT_EQ(back.GetCostCoefficient(1), 1.5);
  EXPECT_EQ(back.GetType(1)->GetQuality(2)->chanceOfSuccess, 70);

  // The count line now claims three records but the text holds only two, and the throw leaves the
  // target empty.
  lines.Put(0, "3");  // more types than the text holds
  TAdTypes refused;
  EXPECT_THROW(refused.Load(lines, 0), ESavedStateError);
  EXPECT_EQ(refused.GetCount(), 0);
}
