#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/rtl/line_buffer.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;

namespace {

void writeAll(TStrings& lines) {
  TLineWriter w(lines);
  for (long long v : {0LL, -1LL, 2147483647LL, -2147483648LL, 9007199254740993LL}) w.Int(v);
  for (double v :
       {0.0, -0.0, 0.1, 1.0 / 3, 1e-7, 123456789012345678.0, 2.5e300, -4.9e-300, std::numeric_limits<double>::max()})
    w.Real(v);
  w.Text("a\r\nb");
  w.Text("a text longer than any short string kept inside its object");
  w.Flag(false);
  w.Null();
  // Each side of the single digits written inline.
  for (long long v : {9LL, 10LL, 99LL, -9LL}) w.Int(v);
}

}  // namespace

// The writer's numbers are formatted in place; the lines are those of the
// conversions the text has always been written with.
TEST(SavedStateBuffer, WrittenLinesAreTheConversionsOfOld) {
  TLineBuffer buffer;
  TStringList list;
  writeAll(buffer);
  writeAll(list);
  EXPECT_EQ(LinesOf(buffer), LinesOf(list));
  const std::vector<std::string> lines = LinesOf(buffer);
  EXPECT_EQ(lines[2], IntToStr(2147483647LL));
  EXPECT_EQ(lines[4], "9007199254740993");
  EXPECT_EQ(lines[5], "0");
  EXPECT_EQ(lines[6], "-0");
  for (int i = 5; i < 14; ++i)
    EXPECT_EQ(lines[static_cast<size_t>(i)], RealToText(StrToFloat(lines[static_cast<size_t>(i)])));
  EXPECT_EQ(lines[7], "0.1");
  EXPECT_EQ(lines[9], "1e-07");
  // The shortest text that reads back to the same double: 16 digits here.
  EXPECT_EQ(lines[8], "0.3333333333333333");
  EXPECT_EQ(lines[10], "123456789012345680");
  EXPECT_EQ(lines[11], "2.5e+300");
  EXPECT_EQ(lines[14], "a  b");
}

// Read in place from a line buffer: the same values, the same refusals at
// the same lines as from a list of strings.
TEST(SavedStateBuffer, ReaderTakesLinesInPlace) {
  TLineBuffer buffer;
  buffer.SetText("12\r\n2,5\r\n x\r\nNULL\r\ntext\r\n1e999\r\n7\r\n");
  TLineReader r(buffer, 0);
  EXPECT_EQ(r.Int(0, 20), 12);
  EXPECT_EQ(r.Real(), 2.5);
  try {
    r.Int();
    FAIL() << "' x' read as an integer";
  } catch (const ESavedStateError& e) {
    EXPECT_EQ(e.Line(), 2);
  }
  EXPECT_EQ(r.Position(), 2);
  r.Skip();
  EXPECT_TRUE(r.PeekNull());
  EXPECT_TRUE(r.Null());
  EXPECT_EQ(r.View(), "text");
  EXPECT_THROW(r.Real(), ESavedStateError);  // out of a double's range
  EXPECT_EQ(r.Position(), 5);
  r.Skip();
  EXPECT_THROW(r.Count(5), ESavedStateError);
  EXPECT_EQ(r.Position(), 6);
  EXPECT_EQ(r.Int(), 7);
  EXPECT_THROW(r.Int(), ESavedStateError);  // past the end
  EXPECT_TRUE(r.AtEnd());
}

// Numbers read the same from a line buffer as from a list of strings, in
// every form the conversions take and refuse.
TEST(SavedStateBuffer, NumbersReadAsTheConversionsReadThem) {
  const struct {
    const char* line;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},
      {"7", 7},
      {"-0", 0},
      {"-12", -12},
      {"999999999", 999999999},
      {"-999999999", -999999999},
      {"000000000012", 12},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999", std::nullopt},
      {"+5", 5},
      {" 5", 5},
      {"5 ", 5},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"1.5", std::nullopt},
      {"12a", std::nullopt},
      {"/", std::nullopt},
      {":", std::nullopt},
  };
  // Each form is read from a line buffer and from a string list alike; a
  // refused form leaves the reader where it was.
  const auto readEach = [](const auto& table, auto read) {
    for (const auto& c : table) {
      SCOPED_TRACE(std::string("'") + c.line + "'");
      TLineBuffer buffer;
      buffer.Append(c.line);
      TStringList list;
      list.Add(c.line);
      for (const TStrings* lines : {static_cast<const TStrings*>(&buffer), static_cast<const TStrings*>(&list)}) {
        TLineReader r(*lines, 0);
        if (c.value) {
          EXPECT_EQ(read(r), *c.value);
        } else {
          EXPECT_THROW(read(r), ESavedStateError);
          EXPECT_EQ(r.Position(), 0);
        }
      }
    }
  };
  readEach(cases, [](TLineReader& r) { return r.Int(); });

  const struct {
    const char* line;
    std::optional<double> value;
  } reals[] = {
      {"0", 0.0},
      {"7", 7.0},
      {"-2.5", -2.5},
      {"0.1", 0.1},
      {"1606271.2491391276", 1606271.2491391276},
      {"1e-07", 1e-7},
      {"2.5e+300", 2.5e300},
      {"2,5", 2.5},
      {"+4", 4.0},
      {" 3", 3.0},
      {"3 ", 3.0},
      {"5.", 5.0},
      {".5", 0.5},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"1e999", std::nullopt},
      {"-1e999", std::nullopt},
      {"1.5x", std::nullopt},
      {"1,5.0", std::nullopt},
      {"nan", std::nullopt},
      {"-inf", std::nullopt},
      {"0x10", std::nullopt},
      {"191635", 191635.0},
      {"-191635", -191635.0},
      {"999999999999999", 999999999999999.0},
      {"1234567890123456", 1234567890123456.0},
      {"9999999999999999999", 1e19},
  };
  readEach(reals, [](TLineReader& r) { return r.Real(); });
}

// Whole numbers are written as their digits only where that is the shortest
// form; each line reads back to the very same double, sign of zero included.
TEST(SavedStateBuffer, WholeRealsKeepTheShortestForm) {
  const struct {
    double value;
    const char* line;
  } cases[] = {
      {191635.0, "191635"},
      {-191635.0, "-191635"},
      {7.0, "7"},
      {10.0, "10"},
      {120.0, "120"},
      {50000.0, "50000"},
      {-50000.0, "-50000"},
      {120000.0, "120000"},
      {99990000.0, "99990000"},
      {12300000.0, "12300000"},
      {100000.0, "1e+05"},
      {500000.0, "5e+05"},
      {1200000.0, "1200000"},
      {12000000.0, "1.2e+07"},
      {-1000000.0, "-1e+06"},
      {0.0, "0"},
      {-0.0, "-0"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1e+15"},
      {1000000000000001.0, "1000000000000001"},
      {36028797018963968.0, "36028797018963968"},
      {1e19, "1e+19"},
      {2.5, "2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TLineBuffer buffer;
    TLineWriter(buffer).Real(c.value);
    ASSERT_EQ(buffer.Count(), 1);
    EXPECT_EQ(buffer.View(0), c.line);
    EXPECT_EQ(buffer.View(0), RealToText(c.value));
    const double back = TLineReader(buffer, 0).Real();
    EXPECT_EQ(back, c.value);
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
  // Every mantissa shape against the general form, each power of ten that
  // keeps the value below 10^16.
  for (const long long mantissa : {1LL, 7LL, 12LL, 105LL, 9999LL, 123456789LL, 99999999999999LL})
    for (long long value = mantissa; value < 10'000'000'000'000'000LL; value *= 10)
      for (const double v : {static_cast<double>(value), -static_cast<double>(value)}) {
        TLineBuffer buffer;
        TLineWriter(buffer).Real(v);
        ASSERT_EQ(buffer.View(0), RealToText(v)) << value;
      }
}

// Texts copied in place by words keep every byte, and a line break anywhere
// in them becomes a blank, as on the general path: each length around the
// word sizes, the break at each place.
TEST(SavedStateBuffer, TextsOfEveryLengthAndBreak) {
  for (size_t size = 0; size <= 20; ++size)
    for (size_t at = 0; at <= size; ++at)
      for (const char brk : {'\r', '\n', 'x'}) {
        std::string value;
        for (size_t k = 0; k < size; ++k) value += static_cast<char>('a' + k);
        std::string expected = value;
        if (at < size) {
          value[at] = brk;
          expected[at] = brk == 'x' ? 'x' : ' ';
        }
        TLineBuffer buffer;
        TLineWriter w(buffer);
        // Room in the block, so the in-place path is taken.
        w.Int(1);
        w.Text(value);
        w.Int(2);
        ASSERT_EQ(buffer.Count(), 3);
        EXPECT_EQ(buffer.View(1), expected) << size << " " << at;
        EXPECT_EQ(buffer.View(2), "2");
        EXPECT_EQ(buffer.Text(), "1\r\n" + expected + "\r\n2\r\n");
      }
}
