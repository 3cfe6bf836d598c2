/*
 * Tests the spies box, where spies are added against a target with at most three on any one. Each
 * try at infiltration reads a scripted random draw: a failed day raises the chance, and a success
 * leaves the spy inside and no longer trying. Removing and retargeting spies change the counts per
 * target, and bad indices are reported. The save text of count, five lines per spy and the cost
 * unit loads back, while bad values throw and leave the cost unit as built.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/campaign/spies_box.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::TakeReports;

namespace {
// A draw no chance below 100 % beats.
constexpr int kMiss = 9999;
}  // namespace

TEST(Spies, TheChanceGrowsTwoPercentADay) {
  SpiesBox box(100);
  ASSERT_TRUE(box.AddSpy(1));
  EXPECT_EQ(box.GetSpyUpkeep(0), 5000);
  EXPECT_EQ(box.GetSpyChance(0), 1);
  TScopedRandom random({kMiss});
  std::vector<int> chances;
  for (int day = 0; day < 10; ++day) {
    // A failed try returns an empty message. After n failed days the chance reads 2n; the starting
    // 1 is not added.
    EXPECT_EQ(box.TryInfiltrate(0), "");
    chances.push_back(box.GetSpyChance(0));
  }
  EXPECT_EQ(chances, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
  EXPECT_TRUE(box.IsTrying(0));
}

// chance(x) holds when x * 100 beats the draw below 10000.
TEST(Spies, ASuccessfulRollGetsTheSpyInside) {
  SpiesBox box(1);
  box.AddSpy(2);
  {
    TScopedRandom random({200, 10199});
    EXPECT_EQ(box.TryInfiltrate(0), "");
    EXPECT_EQ(box.TryInfiltrate(0), "Our spy has infiltrated our opponent's headquarters!");
  }
  // After the success the spy stops trying, so target 2 has no spy trying but one infiltrated.
  EXPECT_FALSE(box.IsTrying(0));
  EXPECT_EQ(box.spies[0]->successes, 1);
  EXPECT_EQ(box.GetSpyChance(0), 4);
  EXPECT_EQ(box.FindTryingSpy(2), -1);
  EXPECT_FALSE(box.HasSpyTrying(2));
  EXPECT_EQ(box.CountInfiltratedOn(2), 1);
}

TEST(Spies, AtMostThreeOnOneTarget) {
  SpiesBox box(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(box.AddSpy(4));
  box.spies[0]->infiltrated = 1;
  box.spies[2]->infiltrated = 1;
  EXPECT_EQ(box.CountSpiesOn(4), 3);
  EXPECT_EQ(box.CountInfiltratedOn(4), 2);
  // Spies 0 and 2 are inside, so spy 1 is the one still trying.
  EXPECT_EQ(box.FindTryingSpy(4), 1);
  EXPECT_FALSE(box.AddSpy(4));
  EXPECT_EQ(box.GetCount(), 3);
  EXPECT_TRUE(box.AddSpy(0));
  EXPECT_EQ(box.CountSpiesOn(0), 1);
  EXPECT_EQ(box.CountInfiltratedOn(0), 0);

  // A leaving candidate: his spies go, those above him move down.
  box.RemoveSpy(3);
  // Index 3 held the only spy on target 0. Moving spy 0 to target 3 leaves two on target 4.
  box.SetSpyTarget(0, 3);
  EXPECT_EQ(box.CountSpiesOn(4), 2);
  EXPECT_EQ(box.GetSpyTarget(0), 3);
  EXPECT_EQ(box.CountSpiesOn(0), 0);
}

TEST(Spies, ABadIndexIsReported) {
  SpiesBox box(1);
  TakeReports();
  // The box is empty, so each of the three calls files one report and returns its empty answer.
  EXPECT_EQ(box.TryInfiltrate(0), "");
  EXPECT_EQ(box.GetSpyTarget(-1), -1);
  box.RemoveSpy(0);
  EXPECT_EQ(TakeReports().size(), 3u);
}

TEST(Spies, SaveAndLoadGiveTheSameSpies) {
  SpiesBox box(100);
  box.AddSpy(1);
  box.AddSpy(3);
  box.spies[1]->infiltrated = 1;
  box.spies[1]->successes = 1;
  box.spies[1]->infiltrationChance = 8;
  TStringList lines;
  box.Save(lines);
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"2", "1", "0", "5000", "0", "1", "3", "1", "5000", "1", "8", "100"}));
  lines.Add("next");
  auto loaded = SpiesBox::SpiesBoxForLoading();
  EXPECT_EQ(loaded->Load(lines, 0), 12);
  auto spy = Spy::SpyForLoading();
  EXPECT_EQ(spy->Load(lines, 6), 11);
  EXPECT_EQ(spy->GetChance(), 8);
  TStringList again;
  loaded->Save(again);
  again.Add("next");
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
  EXPECT_EQ(loaded->costUnit, 100);
  EXPECT_TRUE(loaded->AddSpy(3));
  EXPECT_EQ(loaded->GetSpyUpkeep(2), 5000);

  struct Row {
    int line;
    const char* text;
  } rows[] = {{0, "97"}, {1, "32"}, {6, "-1"}, {11, "x"}};
  for (const Row& row : rows) {
    TStringList bad;
    bad.Assign(lines);
    bad.Put(row.line, row.text);
    SpiesBox target(7);
    EXPECT_THROW(target.Load(bad, 0), ESavedStateError) << row.line;
    EXPECT_EQ(target.costUnit, 7);
  }
}
