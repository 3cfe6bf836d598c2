/*
 * Checks PolicySpeechesBox: availability of the 22 focuses, where GetLastAvailableIssue and
 * AnyIssueAvailable look only at focuses 4 and up, the daily speech counters, and the saved lines
 * that Load reads back or refuses.
 */
#include "data/activities/policy_speeches_box.h"

#include <gtest/gtest.h>

#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;

TEST(PolicySpeeches, AvailabilityOfIssues) {
  PolicySpeechesBox box;
  EXPECT_EQ(box.GetLastAvailableIssue(), 21);
  EXPECT_TRUE(box.AnyIssueAvailable());
  EXPECT_FALSE(box.IsInsightInUse());

  box.SetAvailable(21, 0);
  box.SetAvailable(20, 0);
  EXPECT_EQ(box.GetLastAvailableIssue(), 19);
  for (int focus = 4; focus < 22; ++focus) box.SetAvailable(focus, 0);
  EXPECT_TRUE(box.IsAvailable(3));  // attributes do not count
  EXPECT_FALSE(box.AnyIssueAvailable());
  EXPECT_EQ(box.GetLastAvailableIssue(), -1);
  box.SetAvailable(4, 1);
  EXPECT_EQ(box.GetLastAvailableIssue(), 4);

  box.ResetAvailability();
  for (int focus = 0; focus < 22; ++focus) EXPECT_TRUE(box.IsAvailable(focus));
}

TEST(PolicySpeeches, CountersGrowDaily) {
  PolicySpeechesBox box;
  for (int day = 0; day < 10; ++day) box.IncrementCounters();
  // Counters start at 14 and gain one per IncrementCounters, so ten days give 24. After one day
  // the saved counter reads 15.
  for (int focus = 0; focus < 22; ++focus) EXPECT_EQ(box.speechCounters.getValue(focus), 24);
}

TEST(PolicySpeeches, SavedLinesRoundTrip) {
  PolicySpeechesBox box;
  box.IncrementCounters();
  box.SetAvailable(7, 0);
  box.SetInsightInUse(true);
  TStringList lines;
  lines.Add("head");
  box.Save(lines);
  lines.Add("tail");
  // Save writes two 27-line table blocks, each holding the cell count, 22 cells and four more
  // lines, and then the insight flag at index 55. Load from 1 returns 56, the index of "tail".
  ASSERT_EQ(lines.Count(), 1 + 27 + 27 + 1 + 1);
  EXPECT_EQ(lines[1], "22");
  EXPECT_EQ(lines[2], "15");
  EXPECT_EQ(lines[55], "1");

  PolicySpeechesBox loaded;
  EXPECT_EQ(loaded.Load(lines, 1), 56);
  EXPECT_TRUE(loaded.IsInsightInUse());
  EXPECT_FALSE(loaded.IsAvailable(7));
  EXPECT_EQ(loaded.GetLastAvailableIssue(), 21);
  EXPECT_EQ(loaded.speechCounters.getValue(0), 15);

  std::vector<std::string> shortText = LinesOf(lines);  // 21 availability cells
  // Drops the first availability cell and declares 21 cells. Load throws, and the box keeps its 22
  // cells and its availability.
  shortText.erase(shortText.begin() + 1 + 27 + 1);
  shortText[1 + 27] = "21";
  PolicySpeechesBox kept;
  EXPECT_THROW(kept.Load(MakeLines(shortText), 1), ESavedStateError);
  EXPECT_TRUE(kept.IsAvailable(7));
  EXPECT_EQ(kept.available.getNumCells(), 22);
}
