/*
 * Checks the number, text and date conversion helpers. Integers and reals must be whole numbers,
 * or EConvertError is thrown. Floats are printed in general form or through a pattern, using the
 * separators in the global FormatSettings. Eight-bit text is checked for validity and converted to
 * UTF-8. Dates are serial day numbers that are encoded, decoded, formatted and parsed month first.
 */
#include <gtest/gtest.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

TEST(Conversions, IntegersAcceptSignAndBlanksOnly) {
  EXPECT_EQ(StrToInt(" -42 "), -42);
  EXPECT_EQ(StrToInt("+7"), 7);
  EXPECT_EQ(StrToInt("2147483647"), 2147483647);
  // The minimum is written this way because the literal 2147483648 does not fit in an int.
  EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
  // "2147483648" is one past the int maximum and must throw rather than wrap. Hex, a doubled sign
  // and trailing text are refused too.
  for (const char* bad : {"", " ", "12a", "1.5", "2147483648", "--1", "0x10"})
    EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
}

TEST(Conversions, RealsReadWithDotOrCommaWhateverTheLocale) {
  EXPECT_DOUBLE_EQ(StrToFloat("12.5"), 12.5);
  // A comma is read as the decimal point whatever the current settings are.
  EXPECT_DOUBLE_EQ(StrToFloat(" 12,5 "), 12.5);
  EXPECT_DOUBLE_EQ(StrToFloat("-1e-5"), -1e-5);
  // "1,2.3" mixes both separators. nan and inf are refused, although the C library would read
  // them.
  for (const char* bad : {"", "1.2.3", "1,2.3", "abc", "1.5x", "nan", "inf"})
    EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
}

TEST(Conversions, FloatToStrUsesGeneralFormWith15Digits) {
  EXPECT_EQ(FloatToStr(0.5), "0.5");
  EXPECT_EQ(FloatToStr(-0.5), "-0.5");
  EXPECT_EQ(FloatToStr(3), "3");
  // 0.1 + 0.2 is 0.30000000000000004, and rounding to 15 significant digits gives 0.3.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(1e-5), "0.00001");
  // 1e-5 prints in plain form but 1e-7 uses an exponent, so the switch lies between them.
  EXPECT_EQ(FloatToStr(1e-7), "1E-7");
  EXPECT_EQ(FloatToStr(1.5e20), "1.5E20");
  EXPECT_EQ(FloatToStr(123456.789), "123456.789");
}

TEST(Conversions, FormatFloatGroupsAndRoundsHalfAwayFromZero) {
  struct Case {
    const char* pattern;
    double value;
    const char* text;
  } cases[] = {
      {"#,###", 0, ""},
      {"#,###", 1500, "1,500"},
      {"#,###", -1200000, "-1,200,000"},
      {"#,##0", 0.4, "0"},
      {"#,##0", 2.5, "3"},
      {"#,##0", -2.5, "-3"},
      {"#,##0.00", 1000.5, "1,000.50"},
      {"#,##0.00", 1000.005, "1,000.01"},
      {"#,##0", 1000.25, "1,000"},
      {"#,##0", 999999.5, "1,000,000"},
      {"0.0", 0.05, "0.1"},
      {"#,##0", -0.4, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(Conversions, SeparatorsFollowTheSettings) {
  // FormatSettings is global, so it is saved here and restored at the end for the other tests.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
  EXPECT_EQ(FloatToStr(-0.5), "-0,5");
  FormatSettings = saved;
}

TEST(Conversions, RealToTextRoundTripsExactly) {
  // RealToText must write enough digits for StrToFloat to return exactly the same double, as for
  // 1/3 and 1e-300.
  for (double v : {0.1, 1.0 / 3.0, -123456.789012345678, 1e-300, 5e15}) EXPECT_EQ(StrToFloat(RealToText(v)), v);
}

TEST(Conversions, TextHelpers) {
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \x01"), "  a");
  EXPECT_EQ(UpperCase("Center-léft"), "CENTER-LéFT");
  EXPECT_TRUE(SameText("Alpha", "aLPHA"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_EQ(StringReplaceAll("a %1 b %1", "%1", "x"), "a x b x");
}

TEST(Conversions, EightBitTextBecomesUtf8) {
  EXPECT_TRUE(IsValidUtf8("gro\xC3\x9F"));
  EXPECT_FALSE(IsValidUtf8("gro\xDF"));
  EXPECT_FALSE(IsValidUtf8("\xC3"));
  // ED A0 80 would encode U+D800, and surrogates are not valid in UTF-8.
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_EQ(ToUtf8("gro\xDF"), "gro\xC3\x9F");
  // Byte 0x80 becomes the euro sign U+20AC (E2 82 AC), as in Windows-1252.
  EXPECT_EQ(ToUtf8("\x80"), "\xE2\x82\xAC");
  // Text that is already valid UTF-8 is left as it is, not converted a second time.
  EXPECT_EQ(ToUtf8("gro\xC3\x9F"), "gro\xC3\x9F");
  // A sequence anywhere in a long ASCII text, against the eight bytes
  // looked at together: whole, cut off, and a lone eight-bit byte.
  for (size_t at = 0; at <= 20; ++at) {
    const std::string ascii(24, 'a');
    EXPECT_TRUE(IsValidUtf8(ascii.substr(0, at) + "\xC3\x9F" + ascii.substr(at))) << at;
    EXPECT_FALSE(IsValidUtf8(ascii.substr(0, at) + "\xDF" + ascii.substr(at))) << at;
    EXPECT_FALSE(IsValidUtf8(ascii.substr(0, at) + "\xC3")) << at;
    EXPECT_TRUE(IsValidUtf8(ascii.substr(0, at))) << at;
  }
}

TEST(Dates, KnownDatesAndWeekdays) {
  struct Case {
    int y, m, d;
    double serial;
    int weekday;
  } cases[] = {
      {1899, 12, 30, 0, 7},    {1900, 1, 1, 2, 2},     {2000, 2, 29, 36585, 3},
      {2008, 11, 4, 39756, 3}, {2024, 1, 7, 45298, 1}, {1899, 12, 29, -1, 6},
  };
  for (const auto& c : cases) {
    // Serial 0 is 1899-12-30, so serial 2 is 1900-01-01 and -1 the day before. Weekday 1 is Sunday
    // (2024-01-07) and 7 is Saturday.
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(DayOfWeek(c.serial), c.weekday) << c.serial;
    int y, m, d;
    // Adding 0.75, six in the evening, checks that the time of day does not change the date.
    DecodeDate(c.serial + 0.75, y, m, d);
    EXPECT_EQ(std::tie(y, m, d), std::tie(c.y, c.m, c.d));
  }
  // 2001 is not a leap year, so 29 February fails.
  EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
}

TEST(Dates, TextsInAndOut) {
  const TDateTime election = EncodeDate(2008, 11, 4);
  EXPECT_EQ(FormatDateTime("ddd mmmm dd, yyyy", election), "Tue November 04, 2008");
  EXPECT_EQ(FormatDateTime("ddd dd mmm yyyy", election), "Tue 04 Nov 2008");
  EXPECT_EQ(FormatDateTime("dddd d/m/yy", election), "Tuesday 4/11/08");
  EXPECT_EQ(DateToStr(election), "11/04/2008");
  EXPECT_EQ(StrToDate("11/04/2008"), election);
  EXPECT_EQ(StrToDate("1/2/2008"), EncodeDate(2008, 1, 2));
  EXPECT_EQ(StrToDate("11/04/08"), election);
  // A two-digit year of 08 reads as 2008 but 60 as 1960, so the century cut-over lies between
  // them.
  EXPECT_EQ(StrToDate("11/04/60"), EncodeDate(1960, 11, 4));
  for (const char* bad : {"", "13/01/2008", "02/30/2008", "11/04", "11-04-2008", "11/04/208", "a/b/c", "1/1/1/2000"})
    EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
}

TEST(Dates, WholeDaysTruncate) {
  EXPECT_EQ(WholeDay(39756.9), 39756);
  EXPECT_EQ(DaysBetween(10.0, 16.9), 6);
  // Fractions are truncated toward zero: 16.9 - 10 = 6.9 gives 6, and 10.5 - 16 = -5.5 gives -5.
  EXPECT_EQ(DaysBetween(16.0, 10.5), -5);
}
