#include <gtest/gtest.h>

#include <vector>

#include "data/percentages.h"
#include "platform/rtl/random.h"
#include "regions/regions_fixture.h"

using regions_test::RegionsFixture;
using namespace VoteCategory;

namespace {

// The amounts the engine uses: every committed, leaning and undecided entry
// draws exactly two values, r = a + 1 + random(a - 1) and then the sign, so a
// script of exactly two values per entry is used up and no more is drawn.
// With amount 2, random(1) is still drawn (its value cannot matter).
TEST_F(RegionsFixture, PollNoiseDrawsTwoValuesPerEntryAtTheEnginesAmounts) {
  struct Case {
    int amount;
    std::vector<int> draws;
    // committed ann, leaning ann, undecided ann, undecided cy, before rescaling
    double noisy[4];
  };
  const Case cases[] = {
      // r = 3 whatever the draw; odd draws turn the sign down.
      {2, {7, 1, 7, 0, 7, 0, 7, 1}, {29.1, 10.3, 20.6, 38.8}},
      // r = 6 + random(4): 9, 6, 8, 7.
      {5, {3, 1, 0, 0, 2, 1, 1, 0}, {27.3, 10.6, 18.4, 42.8}},
  };
  for (const Case& k : cases) {
    TPercentages p;
    p.AddVotes(ann, kCommitted, 30);
    p.AddVotes(ann, kLeaning, 10);
    p.AddVotes(ann, kUndecided, 20);
    p.AddVotes(cy, kUndecided, 40);
    auto source = std::make_unique<TScriptedRandom>(k.draws);
    TScriptedRandom* script = source.get();
    {
      TScopedRandom random(std::move(source));
      p.ApplyPollError(k.amount);
      EXPECT_EQ(script->Drawn(), 8) << k.amount;
    }
    const double sum = k.noisy[0] + k.noisy[1] + k.noisy[2] + k.noisy[3];
    const double scale = 100 / sum;
    EXPECT_NEAR(p.GetVotes(ann, kCommitted), k.noisy[0] * scale, 1e-9) << k.amount;
    EXPECT_NEAR(p.GetVotes(ann, kLeaning), k.noisy[1] * scale, 1e-9) << k.amount;
    EXPECT_NEAR(p.GetVotes(ann, kUndecided), k.noisy[2] * scale, 1e-9) << k.amount;
    EXPECT_NEAR(p.GetVotes(cy, kUndecided), k.noisy[3] * scale, 1e-9) << k.amount;
    EXPECT_NEAR(p.GetVotes(ann, kTotal), (k.noisy[0] + k.noisy[1]) * scale, 1e-9) << k.amount;
    EXPECT_DOUBLE_EQ(p.grandTotal, 100) << k.amount;
  }
}

}  // namespace
