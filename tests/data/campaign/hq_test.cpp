/*
 * Tests the headquarters of one player. It covers command points derived from the player's
 * established level, which the fake game holds, together with the base points and morale, and
 * spending and refunding against the turn's total. It also covers targeting entries, which count
 * only in rows below the region count, and crusader hiring driven through the headquarters.
 * Finally, a save text must load back line for line, and malformed counts in the text must throw
 * ESavedStateError while the receiving headquarters keeps its values.
 */
#include "data/campaign/hq.h"

#include <gtest/gtest.h>

#include "data/world/money_scale.h"
#include "fake_game.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::TakeReports;

namespace {

// The tests use this pointer only as a key of the fake game's established levels and to compare
// against the player a loaded headquarters keeps.
TPlayer* const kPlayer = reinterpret_cast<TPlayer*>(0x1000);

struct HqFixture : ::testing::Test {
  // The level is stored after hq is built. The first test changes it per row and gets different
  // results, so the points come from the game at each call.
  HqFixture() { game.establishedLevels[kPlayer] = 3; }
  TFakeGame game;
  // Region count 10 and base CP 2. The load test's HQ{kPlayer, &game, 4, 1} reads these two
  // arguments back as regionCount and baseCP.
  HQ hq{kPlayer, &game, 10, 2};
};

}  // namespace

// The worked examples of the command points.
TEST_F(HqFixture, DailyAndTurnCommandPoints) {
  // Every row fits a daily figure of established plus base plus morale, kept at one at least, and
  // a turn of daily times days. So 3 + 2 - 1 = 4 and 4 × 7 = 28, while 1 + 0 - 3 and 0 + 0 + 0
  // still give 1, and zero days give 0.
  struct Row {
    int established, baseCP, morale, days, daily, turn;
  } rows[] = {{3, 2, -1, 7, 4, 28}, {1, 0, -3, 7, 1, 7}, {0, 0, 0, 0, 1, 0}, {2, 1, 1, 1, 4, 4}};
  for (const Row& row : rows) {
    game.establishedLevels[kPlayer] = row.established;
    hq.baseCP = row.baseCP;
    hq.SetMorale(row.morale);
    EXPECT_EQ(hq.CalcDailyCP(), row.daily);
    EXPECT_EQ(hq.CalcTurnCP(row.days), row.turn);
  }
}

TEST_F(HqFixture, SpendTakesOnlyFreePoints) {
  // Free points are total less spent, 10 - 4 = 6 here. A request for 7 is refused without touching
  // cpSpent, and 6 is taken, leaving none.
  hq.cpTotal = 10;
  hq.cpSpent = 4;
  EXPECT_FALSE(hq.CanSpendCP(7));
  EXPECT_FALSE(hq.SpendCP(7));
  EXPECT_EQ(hq.cpSpent, 4);
  EXPECT_TRUE(hq.CanSpendCP(6));
  EXPECT_TRUE(hq.SpendCP(6));
  EXPECT_EQ(hq.GetAvailableCP(), 0);
  EXPECT_FALSE(hq.SpendCP(1));
}

// Nothing to commit is granted, whatever is free; a negative amount is not.
TEST_F(HqFixture, SpendingNothingIsGrantedAndNegativeIsRefused) {
  // In the second pass all five points are already spent, so the zero request is granted with
  // nothing free.
  for (int spent : {0, 5}) {
    hq.cpTotal = 5;
    hq.cpSpent = spent;
    EXPECT_TRUE(hq.CanSpendCP(0));
    EXPECT_TRUE(hq.SpendCP(0));
    EXPECT_EQ(hq.cpSpent, spent);
    EXPECT_FALSE(hq.CanSpendCP(-2));
    EXPECT_FALSE(hq.SpendCP(-2));
    EXPECT_EQ(hq.cpSpent, spent);
  }
}

// A refund is unchecked: an offer taken back a turn after it was paid for
// gives its points back against this turn's count, which no longer holds
// them, so more than the total may stand free until the day's recount.
TEST_F(HqFixture, ARefundGivesBackWhatItIsToldEvenPastThePointsSpent) {
  hq.cpTotal = 10;
  hq.SpendCP(3);
  // Spent goes from 3 to 1, leaving 10 - 1 = 9 free. The next refund of 5 drives spent to -4 and
  // free to 10 + 4 = 14.
  EXPECT_EQ(hq.RefundCP(2), 2);
  EXPECT_EQ(hq.GetAvailableCP(), 9);
  EXPECT_EQ(hq.RefundCP(5), 5);
  EXPECT_EQ(hq.cpSpent, -4);
  EXPECT_EQ(hq.GetAvailableCP(), 14);
}

TEST_F(HqFixture, NewHeadquartersHaveNoTargets) {
  EXPECT_EQ(hq.GetTargetingPointsUsed(), 0);
  // With no targeting CP the total is 3. Two targeting CP raise it to 23, twenty more, and a
  // negative amount takes one of them back.
  EXPECT_EQ(hq.GetTargetingPointsTotal(), 3);
  EXPECT_EQ(hq.GetTargetingPointsFree(), 3);
  for (int r = 0; r < HQ::kRegionRows; ++r) {
    EXPECT_EQ(hq.CountPositiveTargets(r), 0);
    EXPECT_EQ(hq.CountNonPositiveTargets(r), 0);
    // A slot is set for each row below the region count of 10 and clear for the rest.
    EXPECT_EQ(hq.targetingSlots[r], r < 10 ? 1 : 0);
  }
  hq.AddTargetingCP(2);
  EXPECT_EQ(hq.GetTargetingPointsTotal(), 23);
  hq.AddTargetingCP(-1);
  EXPECT_EQ(hq.GetTargetingCP(), 1);
}

TEST_F(HqFixture, TargetsCountOnlyInTheScenariosRegions) {
  hq.targetingTable[1][0] = 2;
  hq.targetingTable[2][0] = -1;
  hq.secondTargetingTable[2][0] = 5;
  hq.targetingTable[12][0] = 1;  // beyond the region count
  // A negative entry still marks a region as targeted; only entries above zero count as positive.
  EXPECT_TRUE(hq.IsRegionTargeted(2, 0));
  EXPECT_FALSE(hq.IsRegionTargetedPositive(2, 0));
  EXPECT_TRUE(hq.IsRegionTargetedPositive(1, 0));
  EXPECT_FALSE(hq.IsRegionTargeted(3, 0));
  EXPECT_EQ(hq.CountPositiveTargets(1), 1);
  EXPECT_EQ(hq.CountNonPositiveTargets(1), 0);
  EXPECT_EQ(hq.CountNonPositiveTargets(2), 1);
  // Three entries count, one each whatever their value: rows 1 and 2 of the first table and row 2
  // of the second. Row 12 lies past the ten regions, and with a total of 3 none is free.
  EXPECT_EQ(hq.GetTargetingPointsUsed(), 3);
  EXPECT_EQ(hq.GetTargetingPointsFree(), 0);
  hq.ClearRegionTables();
  // Clearing the region tables leaves the second targeting table alone, so its one entry still
  // counts until it is cleared too.
  EXPECT_EQ(hq.GetTargetingPointsUsed(), 1);
  hq.ClearSecondTargetingTable();
  EXPECT_EQ(hq.GetTargetingPointsUsed(), 0);
}

TEST_F(HqFixture, TargetOutsideTheTablesIsReported) {
  TakeReports();
  // Row 150 lies past the tables, column 1 past a row of width one, and row -1 before the first.
  // Each query returns its empty answer and files one report.
  EXPECT_FALSE(hq.IsRegionTargeted(150, 0));
  EXPECT_FALSE(hq.IsRegionTargetedPositive(0, 1));
  EXPECT_EQ(hq.CountPositiveTargets(-1), 0);
  EXPECT_EQ(TakeReports().size(), 3u);
}

TEST_F(HqFixture, CrusaderHiringGoesThroughTheHeadquarters) {
  ASSERT_TRUE(hq.crusaders->StartHiring("Ann Bee", 4, 20));
  for (int day = 1; day < 10; ++day) EXPECT_FALSE(hq.AdvanceCrusaderHiring());
  // The tenth advance finishes the hiring and adds the crusader, who starts with no visits in
  // region 9, the last below the region count.
  EXPECT_TRUE(hq.AdvanceCrusaderHiring());
  EXPECT_EQ(hq.crusaders->GetCount(), 1);
  EXPECT_EQ(hq.crusaders->GetRegionVisits(0, 9), 0);
}

TEST_F(HqFixture, SaveAndLoadRestoreEverything) {
  // The money scale is global, so it is put back to 1 at the end and other tests see the default.
  SetMoneyScale(100);
  hq.SetMorale(-2);
  hq.cpTotal = 28;
  hq.cpSpent = 9;
  hq.reserved1 = 11;
  hq.reserved2 = 12;
  hq.fixedThree = 4;
  hq.text1 = "first";
  hq.text2 = "";
  hq.regionTable[0][0] = 6;
  hq.targetingTable[5][0] = -1;
  hq.secondTargetingTable[149][0] = 2;
  hq.targetingCP = 3;
  hq.crusaders->StartHiring("Ann Bee", 4, 20);
  // Ten advances finish the first crusader. The second hire gets one advance, so the text holds a
  // hiring in progress.
  for (int day = 0; day < 10; ++day) hq.AdvanceCrusaderHiring();
  hq.crusaders->AddRegionVisit(0, 7);
  hq.crusaders->StartHiring("Cy Dee", 2, 15);
  hq.AdvanceCrusaderHiring();

  TStringList lines;
  hq.Save(lines);
  // The extra line shows where Load stops: it returns the index of the first line after the
  // headquarters, here Count() - 1.
  lines.Add("next");
  // Morale is the first line, fixedThree the sixth and text1 the seventh.
  EXPECT_EQ(lines[0], "-2");
  EXPECT_EQ(lines[5], "4");
  EXPECT_EQ(lines[6], "first");

  TFakeGame other;
  // The loaded headquarters takes the player and game handed to HQForLoading, not anything from
  // the text.
  auto loaded = HQ::HQForLoading(kPlayer, &other);
  EXPECT_EQ(loaded->Load(lines, 0), lines.Count() - 1);
  EXPECT_EQ(loaded->player, kPlayer);
  EXPECT_EQ(loaded->game, &other);
  TStringList again;
  loaded->Save(again);
  again.Add("next");
  // Saving the loaded copy reproduces every line, which covers fields the later checks do not
  // name.
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
  EXPECT_EQ(loaded->targetingTable[5][0], -1);
  EXPECT_EQ(loaded->crusaders->GetName(0), "Ann Bee");
  EXPECT_EQ(loaded->crusaders->GetRegionVisits(0, 7), 1);
  EXPECT_EQ(loaded->crusaders->GetHiringProgress(), 1);
  // Slots are rebuilt from the region count: set at row 9, clear at row 10.
  EXPECT_EQ(loaded->targetingSlots[9], 1);
  EXPECT_EQ(loaded->targetingSlots[10], 0);
  SetMoneyScale(1);
}

// The tables are "150", then per row its width and its entry.
TEST_F(HqFixture, TablesTakeRowsAndWidthsFromTheText) {
  TStringList lines;
  hq.Save(lines);
  // Past the crusaders: three tables, the region count, the slots, two values.
  const int total = lines.Count();
  // Each table is its "150" count line followed by 150 rows of a width and an entry, 2 × 150 + 1 =
  // 301 lines. After the three tables come the region count, 151 slot lines and two values, so the
  // region count sits 1 + 151 + 2 = 154 lines from the end.
  const int table = total - 3 * 301 - 1 - 151 - 2;
  const int regionCountLine = total - 154;
  ASSERT_EQ(lines[table], "150");
  EXPECT_EQ(lines[table + 1], "1");

  // A foreign text with fewer rows, one of them empty, reads well.
  TStringList shorter;
  for (int i = 0; i < table; ++i) shorter.Add(lines[i]);
  // This gives two rows: the first of width 1 holding 9, the second of width 0 with no entry line.
  // The original first table's 301 lines are skipped and the rest follows unchanged.
  for (const char* l : {"2", "1", "9", "0"}) shorter.Add(l);
  for (int i = table + 301; i < total; ++i) shorter.Add(lines[i]);
  auto loaded = HQ::HQForLoading(kPlayer, &game);
  // With no line after the headquarters, Load returns the text's length.
  EXPECT_EQ(loaded->Load(shorter, 0), shorter.Count());
  EXPECT_EQ(loaded->regionTable[0][0], 9);
  EXPECT_EQ(loaded->regionTable[1][0], 0);

  // Counts beyond the tables are refused, the headquarters untouched.
  struct Row {
    int line;
    const char* text;
  } rows[] = {{table, "151"},
              {table + 1, "2"},
              {regionCountLine, "151"},
              {regionCountLine + 1, "151"},
              {regionCountLine + 2, "2"}};
  for (const Row& row : rows) {
    TStringList bad;
    bad.Assign(lines);
    bad.Put(row.line, row.text);
    // Building with other values shows that a refused text leaves regionCount and baseCP as they
    // were built.
    HQ target{kPlayer, &game, 4, 1};
    EXPECT_THROW(target.Load(bad, 0), ESavedStateError) << row.line;
    EXPECT_EQ(target.regionCount, 4);
    EXPECT_EQ(target.baseCP, 1);
  }
}
