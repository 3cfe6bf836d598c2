#include "shared/saved_state.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/sysutils.h"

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

// Whole numbers are read by a shortcut: every text must give the double the
// full conversion gives, those the writer makes and long digit strings alike.
TEST(SavedState, RealsReadAsTheFullConversionReadsThem) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::string> texts = {
      "0.5",        "-0.5",       "00.25",      "9007199254740993.5",  "1488005.2280740826", "199859.06999343977",
      "0.1",        "4503599627370496.5",       "9007199254740991.0",  "1.0000000000000002", "0.30000000000000004",
      "1.9999999999999998",       "12345678901234567.8",               "0.0000000000000000001",
  };
  for (int i = 0; i < 20000; ++i) {
    const double fraction = unit(random);
    for (double scale : {1.0, 100.0, 1e6, -1e7, 1e-3, 1e-7, 1e12})
      texts.push_back(RealToText(fraction * scale));
    // Up to 19 digits with the point anywhere among them.
    std::string digits = std::to_string(random());
    digits.resize(1 + random() % digits.size());
    digits.insert(1 + random() % digits.size(), ".");
    if (digits.back() != '.') texts.push_back(digits);
  }
  TStringList lines;
  for (const auto& text : texts) lines.Add(text);
  TLineReader r(lines, 0);
  int differences = 0;
  for (const auto& text : texts) {
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    const double read = r.Real();
    if (std::memcmp(&read, &expected, sizeof read) != 0 && ++differences <= 10)
      ADD_FAILURE() << text << " read as " << RealToText(read) << ", not " << RealToText(expected);
  }
  EXPECT_EQ(differences, 0);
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

// A refusal quotes 40 bytes of the line at most, marked as cut with the
// line's length, never half a character; a line of 40 is quoted whole; and
// whatever else a message carries, it stays within its bound.
TEST(SavedState, ARefusalQuotesAShortPieceOfALongLine) {
  const std::string mega(1 << 20, 'x');
  // "é" is two bytes: at 39 .. 40 it would straddle the cut.
  const std::string straddling = std::string(39, 'a') + "\xC3\xA9" + std::string(100, 'b');
  struct Case {
    std::string line;
    bool real;
    std::string quoted;
  } cases[] = {
      {mega, false, "'" + std::string(40, 'x') + "...' (1048576 bytes) is not an integer"},
      {mega, true, "'" + std::string(40, 'x') + "...' (1048576 bytes) is not a number"},
      {straddling, false, "'" + std::string(39, 'a') + "...' (141 bytes) is not an integer"},
      {std::string(40, 'y'), true, "'" + std::string(40, 'y') + "' is not a number"},
  };
  for (const Case& c : cases) {
    TStringList lines = MakeLines({c.line});
    TLineReader r(lines, 0);
    try {
      if (c.real)
        r.Real();
      else
        r.Int();
      FAIL() << "read";
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(std::string(e.what()), "saved state line 1: " + c.quoted);
    }
  }
  TStringList none;
  try {
    TLineReader(none, 0).Fail("the id " + mega + " is unknown");
    FAIL() << "no refusal";
  } catch (const ESavedStateError& e) {
    const std::string what = e.what();
    EXPECT_LE(what.size(), std::string("saved state line 1: ").size() + ESavedStateError::kMostMessageBytes + 6);
    EXPECT_EQ(what.substr(what.size() - 6), " [cut]");
  }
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
