/*
 * Tests QUIBintArray, a count of integer cells with an optional minimum and maximum: how writes
 * and increments are clamped, what an out-of-range index answers and reports, and how the array
 * saves to and loads from TStringList lines. TakeReports is called once to drop older reports, so
 * the next call holds only those made by the calls under test. Loading is checked on a good round
 * trip and on malformed text, which must throw ESavedStateError and leave the array as it was.
 */
#include <gtest/gtest.h>

#include "shared/quib_int_array.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using kzt_test::TakeReports;

TEST(BintArray, ClampsMinFirstThenMax) {
  QUIBintArray a(3, true, true, 0, 10);
  EXPECT_EQ(a.getValue(0), 0);
  a.setValue(1, 15);
  EXPECT_EQ(a.getValue(1), 10);
  a.incrementValue(1, -20);
  EXPECT_EQ(a.getValue(1), 0);
  EXPECT_EQ(a.incrementAllValues(1), 3);

  // Only the maximum is active here, so any write is held at -5 or below.
  QUIBintArray inverted(2, false, true, 0, -5);
  EXPECT_EQ(inverted.getValue(0), 0);  // the starting 0 is not clamped
  inverted.setValue(0, 0);
  EXPECT_EQ(inverted.getValue(0), -5);

  // A minimum above the maximum: the minimum is applied first, so every
  // value written ends at the maximum, whichever side it came from.
  QUIBintArray crossed(1, true, true, 10, 5);
  for (int value : {3, 7, 12}) {
    crossed.setValue(0, value);
    EXPECT_EQ(crossed.getValue(0), 5) << value;
  }
  // Increments clamp the same way: 5+3=8 and 5-4=1 both end at the maximum 5.
  crossed.incrementValue(0, 3);
  EXPECT_EQ(crossed.getValue(0), 5);
  crossed.incrementValue(0, -4);
  EXPECT_EQ(crossed.getValue(0), 5);
}

TEST(BintArray, BadIndexIsReportedWithTheCallerName) {
  QUIBintArray a(3);
  TakeReports();
  // A bad index on a read answers 0 and on a write answers false; each report carries the calling
  // method's name under the bounds-check caption.
  EXPECT_EQ(a.getValue(3), 0);
  EXPECT_FALSE(a.setValue(-1, 4));
  EXPECT_FALSE(a.incrementValue(3, 1));
  EXPECT_EQ(a.getValue(-1), 0);
  const auto reports = TakeReports();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].text, "QUIBintArray::getValue");
  EXPECT_EQ(reports[0].caption, "error in QUIBintArray::isNumCellWithinBounds");
  EXPECT_EQ(reports[1].text, "QUIBintArray::setValue");
  EXPECT_EQ(reports[2].text, "QUIBintArray::incrementValue");
  EXPECT_EQ(reports[3].text, "QUIBintArray::getValue");
}

TEST(BintArray, SavedLinesRoundTrip) {
  QUIBintArray a(2, true, true, 0, 9);
  a.setValue(0, 4);
  a.setValue(1, 7);
  TStringList lines;
  // Ten filler lines show that save appends after what the list already holds and that load starts
  // at the given index.
  for (int i = 0; i < 10; ++i) lines.Add("x");
  a.save(lines);
  const auto all = LinesOf(lines);
  EXPECT_EQ(std::vector<std::string>(all.begin() + 10, all.end()),
            (std::vector<std::string>{"2", "4", "7", "0", "9", "1", "1"}));
  QUIBintArray b;
  // load answers the index after the last line read: 10 + 7 saved lines = 17.
  EXPECT_EQ(b.load(lines, 10), 17);
  EXPECT_EQ(b.getNumCells(), 2);
  EXPECT_EQ(b.getValue(1), 7);
  EXPECT_TRUE(b.getHasMax());
  // The loaded maximum of 9 clamps 100, so the bounds came back along with the values.
  b.setValue(0, 100);
  EXPECT_EQ(b.getValue(0), 9);
}

TEST(BintArray, MalformedSavedLinesAreRefusedAndLeaveTheArray) {
  const std::vector<std::vector<std::string>> bad = {
      {"-1", "0", "0", "0", "0"},               // negative count
      {"999999999", "0"},                       // oversized count
      {"2", "4"},                               // truncated
      {"2", "4", "seven", "0", "9", "1", "1"},  // not a number
  };
  for (const auto& text : bad) {
    QUIBintArray a(1);
    a.setValue(0, 3);
    EXPECT_THROW(a.load(MakeLines(text), 0), ESavedStateError);
    EXPECT_EQ(a.getNumCells(), 1);
    EXPECT_EQ(a.getValue(0), 3);
  }
  QUIBintArray flags;
  // Count 0, then minimum 0, maximum 0 and flags 5 and -2: any nonzero flag reads as set.
  flags.load(MakeLines({"0", "0", "0", "5", "-2"}), 0);
  EXPECT_TRUE(flags.getHasMin());
  EXPECT_TRUE(flags.getHasMax());
}
