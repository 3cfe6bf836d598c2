/*
 * Tests CrusadersBox. A hire started by StartHiring becomes a fresh crusader on the tenth
 * AdvanceHiring call, the list and a hire under way share five places, and a cancelled hire's
 * progress carries over to the next. Crusaders are moved, rested, tired and dismissed by name, and
 * bad indices are reported with neutral results. Save and Load round-trip the crusaders and the
 * hire under way, and Load refuses counts, flags and levels no one could act on, leaving the box
 * untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/campaign/crusaders_box.h"
#include "data/world/money_scale.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::TakeReports;

namespace {

// The box is built for six regions, the size of each crusader's regionVisits. hire starts a hire
// and advances it ten days so that it joins.
struct CrusadersFixture : ::testing::Test {
  // Hires a crusader through all ten days.
  void hire(const std::string& name, int power = 3, int days = 20) {
    ASSERT_TRUE(box.StartHiring(name, power, days));
    for (int day = 0; day < 10; ++day) box.AdvanceHiring();
  }
  CrusadersBox box{6};
};

}  // namespace

TEST_F(CrusadersFixture, AHireJoinsOnTheTenthDayAsAFreshCrusader) {
  // At money scale 100 the new crusader's costValue is 500; the scale is set back to 1 at the end
  // for the tests that follow.
  SetMoneyScale(100);
  ASSERT_TRUE(box.StartHiring("Ann Bee", 4, 20));
  EXPECT_TRUE(box.IsHiring());
  EXPECT_EQ(box.GetHiringProgressNeeded(), 10);
  EXPECT_EQ(box.GetHiringCPPerDay(), 1);
  // Days one to nine return false, with progress of one a day at one CP. The tenth returns true,
  // clears the pending name and days, and adds the crusader.
  for (int day = 1; day < 10; ++day) EXPECT_FALSE(box.AdvanceHiring()) << day;
  EXPECT_EQ(box.GetHiringProgress(), 9);
  EXPECT_TRUE(box.AdvanceHiring());
  EXPECT_FALSE(box.IsHiring());
  EXPECT_TRUE(box.pendingName.empty());
  EXPECT_EQ(box.pendingDays, 0);
  ASSERT_EQ(box.GetCount(), 1);
  const Crusader& c = *box.crusaderList[0];
  EXPECT_EQ(c.GetName(), "Ann Bee");
  EXPECT_EQ(c.GetBasePower(), 4);
  EXPECT_EQ(c.GetDaysLeft(), 20);
  EXPECT_EQ(c.GetEnergy(), 10);
  EXPECT_EQ(box.GetStatusText(0), "Barnstorming");
  EXPECT_EQ(box.GetModeText(0), "Strategy");
  EXPECT_EQ(c.costValue, 500);
  EXPECT_EQ(c.regionVisits.getNumCells(), 6);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(box.GetRegionVisits(0, r), 0);
  // The hire is over until the next one starts.
  EXPECT_FALSE(box.AdvanceHiring());
  EXPECT_EQ(box.GetCount(), 1);
  SetMoneyScale(1);
}

// The caller pays only for a hire that started: a refusal changes nothing
// and says so before any price is taken.
TEST_F(CrusadersFixture, TheSixthCrusaderAndASecondHireAreRefusedUpFront) {
  // Four crusaders and the hire of E fill all five places. A second hire is refused while one
  // runs, and once E joins nothing can start. A refused StartHiring leaves E's pending fields as
  // they were.
  for (const char* name : {"A", "B", "C", "D"}) hire(name);
  ASSERT_TRUE(box.CanHire());
  ASSERT_TRUE(box.StartHiring("E", 1, 5));
  EXPECT_FALSE(box.CanStartHiring());
  EXPECT_FALSE(box.StartHiring("F", 9, 9));
  EXPECT_EQ(box.pendingName, "E");
  EXPECT_EQ(box.pendingBasePower, 1);
  for (int day = 0; day < 10; ++day) box.AdvanceHiring();
  ASSERT_EQ(box.GetCount(), 5);
  EXPECT_FALSE(box.CanHire());
  EXPECT_FALSE(box.CanStartHiring());
  EXPECT_FALSE(box.StartHiring("F", 9, 9));
  EXPECT_FALSE(box.IsHiring());
  EXPECT_TRUE(box.pendingName.empty());
  EXPECT_EQ(box.GetHiringProgress(), 0);
}

TEST_F(CrusadersFixture, ACancelledHireKeepsItsProgressForTheNext) {
  box.StartHiring("Ann Bee", 4, 20);
  // Four days of progress survive the cancel by empty name, so the next hire joins on its sixth
  // day instead of its tenth.
  for (int day = 0; day < 4; ++day) box.AdvanceHiring();
  EXPECT_TRUE(box.RemoveCrusader(""));
  EXPECT_FALSE(box.IsHiring());
  EXPECT_TRUE(box.pendingName.empty());
  EXPECT_FALSE(box.AdvanceHiring());
  ASSERT_TRUE(box.StartHiring("Cy Dee", 2, 15));
  for (int day = 1; day < 6; ++day) EXPECT_FALSE(box.AdvanceHiring());
  EXPECT_TRUE(box.AdvanceHiring());
  EXPECT_EQ(box.GetName(0), "Cy Dee");
}

// A level left standing (as a saved text may give it) hires nobody.
TEST_F(CrusadersFixture, OnlyALevelReachedTodayHires) {
  // Setting the level directly, with no progress reaching it on this call, hires nobody.
  box.hiring->level = 1;
  EXPECT_FALSE(box.AdvanceHiring());
  EXPECT_EQ(box.GetCount(), 0);
}

TEST_F(CrusadersFixture, RemovingByNameCancelsOrDismisses) {
  // An empty name cancels only a hire under way; with none under way it is refused.
  EXPECT_FALSE(box.RemoveCrusader(""));
  hire("Ann Bee");
  hire("Cy Dee");
  box.StartHiring("Ed Eff", 1, 1);
  // A pending name cancels the hire and leaves the two crusaders; dismissing Ann Bee then moves Cy
  // Dee to index 0.
  EXPECT_TRUE(box.RemoveCrusader("Ed Eff"));
  EXPECT_FALSE(box.IsHiring());
  EXPECT_EQ(box.GetCount(), 2);
  EXPECT_FALSE(box.RemoveCrusader("Nobody"));
  EXPECT_TRUE(box.RemoveCrusader("Ann Bee"));
  ASSERT_EQ(box.GetCount(), 1);
  EXPECT_EQ(box.GetName(0), "Cy Dee");
}

TEST_F(CrusadersFixture, CrusadersMoveRestAndTire) {
  hire("Ann Bee");
  hire("Cy Dee");
  box.SetRegion(0, 3);
  box.SetRegion(1, 3);
  EXPECT_EQ(box.CountInRegion(3), 2);
  box.SetRegion(1, 5);
  EXPECT_EQ(box.CountInRegion(3), 1);
  EXPECT_EQ(box.CountInRegion(0), 0);

  // A resting crusader's status number text is 1; an unknown status 7 reads None and mode 0 reads
  // Error.
  box.ToggleStatus(0);
  EXPECT_TRUE(box.IsResting(0));
  EXPECT_EQ(box.GetStatusText(0), "Resting");
  EXPECT_EQ(box.GetStatusNumberText(0), "1");
  box.ToggleStatus(0);
  EXPECT_FALSE(box.IsResting(0));
  box.crusaderList[0]->SetStatus(7);
  EXPECT_EQ(box.GetStatusText(0), "None");
  box.crusaderList[0]->SetMode(0);
  EXPECT_EQ(box.GetModeText(0), "Error");

  // Energy stays within 0 and 10: 10 - 1 + 2 stops at 10, and 10 - 9 - 2 stops at 0.
  box.LoseEnergy(1, 1);
  box.GainEnergy(1, 2);
  EXPECT_EQ(box.GetEnergy(1), 10);
  box.LoseEnergy(1, 9);
  box.LoseEnergy(1, 2);
  EXPECT_EQ(box.GetEnergy(1), 0);

  box.AddRegionVisit(1, 2);
  box.AddRegionVisit(1, 2);
  EXPECT_EQ(box.GetRegionVisits(1, 2), 2);
  // SetAllRegionVisits overwrites the count for every region.
  box.SetAllRegionVisits(1, 0);
  EXPECT_EQ(box.GetRegionVisits(1, 2), 0);
  box.SetDaysLeft(1, 4);
  EXPECT_EQ(box.GetDaysLeft(1), 4);
}

TEST_F(CrusadersFixture, ABadIndexIsReportedWithANeutralResult) {
  hire("Ann Bee");
  // Earlier reports are drained first; the five calls with index 1, -1 or 5 each report once.
  TakeReports();
  EXPECT_EQ(box.GetName(1), "");
  EXPECT_EQ(box.GetEnergy(-1), 0);
  EXPECT_FALSE(box.IsResting(5));
  box.ToggleStatus(1);
  box.SetRegion(1, 2);
  EXPECT_EQ(TakeReports().size(), 5u);
  // Crusader index 0 is valid here, so only one report follows.
  EXPECT_EQ(box.GetRegionVisits(0, 6), 0);  // the array reports its own cells
  EXPECT_EQ(TakeReports().size(), 1u);
}

TEST_F(CrusadersFixture, SaveAndLoadRestoreCrusadersAndTheHireUnderWay) {
  hire("Ann Bee", 4, 20);
  box.AddRegionVisit(0, 5);
  box.SetRegion(0, 5);
  box.ToggleStatus(0);
  box.LoseEnergy(0, 3);
  box.StartHiring("Cy Dee", 2, 15);
  for (int day = 0; day < 3; ++day) box.AdvanceHiring();

  TStringList lines;
  box.Save(lines);
  // One crusader of 9 + 11 lines, the upgrade's 15, then 5 lines.
  EXPECT_EQ(lines.Count(), 1 + 20 + 15 + 5);
  // The extra line after the saved text shows that Load stops at its own last line and returns the
  // index of that extra line.
  lines.Add("next");
  auto loaded = CrusadersBox::CrusadersBoxForLoading();
  EXPECT_EQ(loaded->Load(lines, 0), lines.Count() - 1);
  TStringList again;
  loaded->Save(again);
  again.Add("next");
  EXPECT_EQ(LinesOf(again), LinesOf(lines));

  EXPECT_EQ(loaded->GetRegionVisits(0, 5), 1);
  EXPECT_TRUE(loaded->IsResting(0));
  // Energy of 10 less 3 reads back as 7.
  EXPECT_EQ(loaded->GetEnergy(0), 7);
  EXPECT_EQ(loaded->pendingName, "Cy Dee");
  // The loaded hire resumes at progress 3: six more calls reach 9, and the seventh hires Cy Dee
  // with the 15 days given.
  for (int day = 3; day < 9; ++day) EXPECT_FALSE(loaded->AdvanceHiring());
  EXPECT_TRUE(loaded->AdvanceHiring());
  EXPECT_EQ(loaded->GetDaysLeft(1), 15);
}

TEST_F(CrusadersFixture, LoadRefusesMoreCrusadersThanTheBoxHolds) {
  for (const char* name : {"A", "B", "C", "D"}) hire(name);
  box.StartHiring("E", 1, 5);
  TStringList full;
  box.Save(full);
  // Six crusaders are more than the five places, so the count line is refused.
  full.Put(0, "6");
  EXPECT_THROW(CrusadersBox::CrusadersBoxForLoading()->Load(full, 0), ESavedStateError);

  for (int day = 0; day < 10; ++day) box.AdvanceHiring();
  TStringList lines;
  box.Save(lines);
  CrusadersBox target(3);
  // A save from the six-region box loads into a box built for three regions.
  EXPECT_EQ(target.Load(lines, 0), lines.Count());
  // Five crusaders plus a hire switched on would make six, so this load is refused and the box
  // keeps its empty list and its three regions.
  lines.Put(lines.Count() - 5 - 15 + 6, "1");  // the hire switched on with five in the list
  CrusadersBox untouched(3);
  EXPECT_THROW(untouched.Load(lines, 0), ESavedStateError);
  EXPECT_EQ(untouched.GetCount(), 0);
  EXPECT_EQ(untouched.regionCount, 3);
}

// Records nobody could act on: a nameless crusader could never be dismissed,
// and a hire switched on without a name, or one that does not end when it
// hires, would make one. Refused at the line at fault, with the box as it
// was.
TEST_F(CrusadersFixture, LoadRefusesARecordWithoutAName) {
  hire("Ann Bee");
  TStringList lines;
  box.Save(lines);
  ASSERT_EQ(lines.Count(), 1 + 20 + 15 + 5);
  // Each case changes one line of a one-crusader save and gives the line where the refusal is
  // reported and text its message contains. A hire switched on without a name is refused at the
  // name line, which comes after the flag.
  const struct {
    int line;
    const char* value;
    int refusedAt;
    const char* what;
  } cases[] = {
      {5, "", 5, "a crusader has no name"},
      {1 + 20 + 6, "1", 1 + 20 + 15 + 2, "a crusader hire is under way with no name"},
      // A hire is one level from level 0, or the level-up that hires would
      // not end it and the next day's would hire nobody.
      {1 + 20, "0", 1 + 20, "a crusader hire stands at level 0 of 0"},
      {1 + 20, "2", 1 + 20, "a crusader hire stands at level 0 of 2"},
      {1 + 20 + 1, "1", 1 + 20 + 1, "a crusader hire stands at level 1 of 1"},
  };
  // Each bad copy goes into a fresh box, which must end empty and not hiring.
  for (const auto& c : cases) {
    TStringList bad;
    bad.Assign(lines);
    bad.Put(c.line, c.value);
    CrusadersBox untouched(3);
    try {
      untouched.Load(bad, 0);
      ADD_FAILURE() << c.what;
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(e.Line(), c.refusedAt) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
    EXPECT_EQ(untouched.GetCount(), 0);
    EXPECT_FALSE(untouched.IsHiring());
  }
  // A hire under way with its name reads.
  lines.Put(1 + 20 + 6, "1");
  lines.Put(1 + 20 + 15 + 2, "Cy Dee");
  CrusadersBox loaded(3);
  EXPECT_EQ(loaded.Load(lines, 0), lines.Count());
  EXPECT_TRUE(loaded.IsHiring());
}
