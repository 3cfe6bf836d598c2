/*
 * Tests an electoral strategy built from a nation, with one entry per child region, each holding a
 * targeted flag and a priority. Priorities are stored at once, but entries are sorted by
 * descending priority only when a priority is next read; a loaded text keeps its written order
 * until such a read. Random picks take a scripted draw among the targeted entries in entry order.
 * Loading matches region ids against the nation and skips ids it lacks.
 */
#include "data/candidates/electoral_strategy.h"

#include <gtest/gtest.h>

#include "data/candidates/candidates_fixture.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;

namespace {

// Child i of the fixture's nation: north, south or west.
TPoliticalUnit* region(CandidatesFixture& world, int i) { return world.nation->GetChild(i); }

}  // namespace

TEST(ElectoralStrategy, StartsWithOneUntargetedEntryPerRegion) {
  CandidatesFixture world;
  ElectoralStrategy strategy(world.nation.get());
  ASSERT_EQ(strategy.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(strategy.GetRegion(i), region(world, i));
    EXPECT_FALSE(strategy.IsTargeted(region(world, i)));
    EXPECT_EQ(strategy.GetPriority(region(world, i)), 0);
  }
  // The nation itself has no entry, and a strategy built without a nation has none at all.
  EXPECT_EQ(strategy.IndexOfRegion(world.nation.get()), -1);
  EXPECT_EQ(ElectoralStrategy().GetCount(), 0);
}

TEST(ElectoralStrategy, TargetsAndRandomPick) {
  CandidatesFixture world;
  ElectoralStrategy strategy(world.nation.get());
  EXPECT_EQ(strategy.GetRandomTargetedRegion(), nullptr);
  strategy.SetTargeted(region(world, 1), true);
  // The nation has no entry, so targeting it changes nothing and one region stays targeted.
  strategy.SetTargeted(world.nation.get(), true);
  EXPECT_EQ(strategy.GetTargetedCount(), 1);
  // With one target, any draw picks it.
  for (int draw : {0, 5, 99}) {
    TScopedRandom script(std::vector<int>{draw});
    EXPECT_EQ(strategy.GetRandomTargetedRegion(), region(world, 1));
  }
  strategy.SetTargeted(region(world, 2), true);
  // Random(2) picks among the targeted in entry order.
  TScopedRandom script(std::vector<int>{1});
  EXPECT_EQ(strategy.GetRandomTargetedRegion(), region(world, 2));
  strategy.ClearTargets();
  EXPECT_EQ(strategy.GetTargetedCount(), 0);
}

// Targets set by region number reach the entries of those regions wherever
// a sort has put them, add to the targets already set, and pass over
// numbers the flags do not reach.
TEST(ElectoralStrategy, TargetsByRegionNumberFollowTheirRegions) {
  CandidatesFixture world;
  ElectoralStrategy strategy(world.nation.get());
  strategy.SetPriority(region(world, 2), 9);
  ASSERT_EQ(strategy.GetPriority(region(world, 2)), 9);
  // Reading region 2's priority sorted it to the front.
  ASSERT_EQ(strategy.GetRegion(0), region(world, 2));
  strategy.SetTargeted(region(world, 1), true);
  // Three flags, with only the one for region 2's number set; the target already on region 1
  // stays.
  std::vector<char> flags(region(world, 2)->regionNumber + 1, 0);
  flags[region(world, 2)->regionNumber] = 1;
  strategy.SetTargetedByNumber(flags);
  EXPECT_FALSE(strategy.IsTargeted(region(world, 0)));
  EXPECT_TRUE(strategy.IsTargeted(region(world, 1)));
  EXPECT_TRUE(strategy.IsTargeted(region(world, 2)));
  // The fixture numbers its regions 0, 1, 2: two flags reach the first two.
  strategy.ClearTargets();
  strategy.SetTargetedByNumber({1, 1});
  EXPECT_TRUE(strategy.IsTargeted(region(world, 0)));
  EXPECT_TRUE(strategy.IsTargeted(region(world, 1)));
  EXPECT_FALSE(strategy.IsTargeted(region(world, 2)));
}

TEST(ElectoralStrategy, ReadingAPriorityAfterAChangeSortsDescending) {
  CandidatesFixture world;
  ElectoralStrategy strategy(world.nation.get());
  strategy.SetPriority(region(world, 0), 5);
  strategy.SetPriority(region(world, 1), 9);
  // Setting alone keeps the order.
  EXPECT_EQ(strategy.GetRegion(0), region(world, 0));
  EXPECT_EQ(strategy.GetPriority(region(world, 0)), 5);
  EXPECT_EQ(strategy.GetRegion(0), region(world, 1));
  EXPECT_EQ(strategy.GetRegion(1), region(world, 0));
  EXPECT_EQ(strategy.GetRegion(2), region(world, 2));

  // A region without an entry still asks for the next read to reorder.
  strategy.SetPriority(region(world, 2), 20);
  TPoliticalUnit* stranger = world.nation.get();
  strategy.SetPriority(stranger, 50);
  EXPECT_EQ(strategy.GetRegion(0), region(world, 1));
  // GetPriority of a region without an entry returns 0, and because of the change before it sorts
  // the entries, so region 2 with 20 now leads.
  EXPECT_EQ(strategy.GetPriority(stranger), 0);
  EXPECT_EQ(strategy.GetRegion(0), region(world, 2));
}

// Each sort moves the entries away from where a region was last found.
TEST(ElectoralStrategy, PrioritiesFollowTheirRegionsThroughEverySort) {
  CandidatesFixture world;
  ElectoralStrategy strategy(world.nation.get());
  const struct {
    int region;
    int priority;
    int firstAfter;
  } steps[] = {{0, 5, 0}, {1, 9, 1}, {2, 1, 1}, {0, 12, 0}, {2, 30, 2}, {1, 31, 1}, {0, 40, 0}};
  int expected[3] = {0, 0, 0};
  for (const auto& step : steps) {
    strategy.SetPriority(region(world, step.region), step.priority);
    expected[step.region] = step.priority;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(strategy.GetPriority(region(world, r)), expected[r]) << r;
    EXPECT_EQ(strategy.GetRegion(0), region(world, step.firstAfter));
  }
  EXPECT_EQ(strategy.IndexOfRegion(world.nation.get()), -1);
}

TEST(ElectoralStrategy, LoadKeepsTheSavedOrderUntilAPriorityIsRead) {
  CandidatesFixture world;
  ElectoralStrategy strategy(world.nation.get());
  strategy.SetPriority(region(world, 2), 7);
  strategy.SetPriority(region(world, 0), 3);
  strategy.SetTargeted(region(world, 0), true);
  TStringList lines;
  strategy.Save(lines);
  // The count, then per entry its priority, its id and its flag, in the order the entries stood,
  // since no read sorted them.
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"3", "3", "north", "1", "0", "south", "0", "7", "west", "0"}));

  // An id the nation does not hold is skipped; the line count still holds.
  lines.Put(5, "atlantis");
  lines.Add("tail");
  ElectoralStrategy loaded;
  // Load returns the index of "tail". The "atlantis" entry uses its three lines but adds nothing,
  // leaving two entries.
  EXPECT_EQ(loaded.Load(lines, 0, world.nation.get()), 10);
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(loaded.GetRegion(0), region(world, 0));
  EXPECT_TRUE(loaded.IsTargeted(region(world, 0)));
  EXPECT_EQ(loaded.GetPriority(region(world, 2)), 7);
  // Reading a priority then sorts west, with 7, ahead of north.
  EXPECT_EQ(loaded.GetRegion(0), region(world, 2));
}

TEST(ElectoralStrategy, MalformedTextIsRefused) {
  CandidatesFixture world;
  // The texts are a count of 2 with one entry, a count of 151 with none, and a priority that is no
  // number.
  for (const std::vector<std::string>& text :
       {std::vector<std::string>{"2", "1", "north", "0"}, std::vector<std::string>{"151"},
        std::vector<std::string>{"1", "x", "north", "0"}}) {
    ElectoralStrategy loaded;
    EXPECT_THROW(loaded.Load(kzt_test::MakeLines(text), 0, world.nation.get()), ESavedStateError);
  }
}
