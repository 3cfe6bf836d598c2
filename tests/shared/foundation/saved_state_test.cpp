#include "shared/saved_state.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;

TEST(SavedState, WriterAndReaderAgree) {
  TStringList lines;
  TLineWriter w(lines);
  w.Int(-3);
  w.Flag(true);
  w.Real(0.1);
  w.Text("two\nlines");
  w.Date(39756.7);
  w.Null();
  w.Text("");
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"-3", "1", "0.1", "two lines", "39756", "NULL", ""}));

  TLineReader r(lines, 0);
  EXPECT_EQ(r.Int(), -3);
  EXPECT_TRUE(r.Flag());
  EXPECT_EQ(r.Real(), 0.1);
  EXPECT_EQ(r.Text(), "two lines");
  EXPECT_EQ(r.Date(), 39756);
  EXPECT_TRUE(r.Null());
  EXPECT_EQ(r.Text(), "");  // empty lines are values, never skipped
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Position(), 7);
}

TEST(SavedState, FlagsAndRealsReadLeniently) {
  TStringList lines = MakeLines({"7", "-1", "0", "2,5", "NULL", "4"});
  TLineReader r(lines, 0);
  EXPECT_TRUE(r.Flag());
  EXPECT_TRUE(r.Flag());
  EXPECT_FALSE(r.Flag());
  EXPECT_EQ(r.Real(), 2.5);
  EXPECT_TRUE(r.PeekNull());
  EXPECT_TRUE(r.Null());
  EXPECT_FALSE(r.Null());
  EXPECT_EQ(r.Int(), 4);
}

TEST(SavedState, MalformedTextRaisesTheTypedErrorNamingTheLine) {
  enum Read { Integer, Count32 };
  struct Case {
    std::vector<std::string> lines;
    int start;
    Read read;
    int failLine;
  } cases[] = {
      {{"1", "x"}, 1, Integer, 1},  // not a number
      {{"5"}, 1, Integer, 1},       // missing line
      {{"-1"}, 0, Count32, 0},      // negative count
      {{"33"}, 0, Count32, 0},      // count above its bound
      {{"1.5"}, 0, Integer, 0},     // a real where an integer belongs
  };
  for (const auto& c : cases) {
    TStringList lines = MakeLines(c.lines);
    TLineReader r(lines, c.start);
    try {
      if (c.read == Integer)
        r.Int();
      else
        r.Count(32);
      FAIL() << "no error for " << c.lines.back();
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(e.Line(), c.failLine) << e.what();
    }
  }
  TStringList range = MakeLines({"12"});
  TLineReader r(range, 0);
  EXPECT_THROW(r.Int(0, 10), ESavedStateError);
  EXPECT_EQ(r.Position(), 0);
}

TEST(SavedState, MoveToContinuesAfterASubReaderButNeverBackOrPastTheEnd) {
  TStringList lines = MakeLines({"1", "2", "3"});
  TLineReader r(lines, 1);
  r.MoveTo(2);
  EXPECT_EQ(r.Int(), 3);
  EXPECT_THROW(r.MoveTo(1), ESavedStateError);
  EXPECT_THROW(r.MoveTo(4), ESavedStateError);
  r.MoveTo(3);
  EXPECT_TRUE(r.AtEnd());
}
