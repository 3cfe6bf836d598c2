/*
 * These tests run readOptionsFile and writeOptionsFile against files in a temporary folder. A good
 * file is read as it is and left untouched. A short or malformed file yields the defaults, a
 * problem text that names the path, and a rewrite with the default text. A missing file gets the
 * defaults without any problem text. Writing puts out a comment line and then five CRLF-ended
 * values.
 */
#include "shared/options_file.h"

#include <gtest/gtest.h>

#include "platform/rtl/files.h"
#include "support/test_support.h"

namespace {

using kzt_test::TempDir;

// Flattens the five options in file order so that a whole result is checked in one comparison;
// autosave is a bool, so it shows as 1 or 0.
std::vector<int> values(const TGameOptions& o) {
  return {o.soundOn, o.hoverHelpOn, o.fiveColourMap, o.showPercentageChanges, o.autosave ? 1 : 0};
}

const std::vector<int> kDefaults = {1, 1, 0, 0, 0};
// The exact bytes writeOptionsFile produces for kDefaults.
constexpr const char* kDefaultFile = "// sound\r\n1\r\n1\r\n0\r\n0\r\n0\r\n";

TEST(OptionsFile, ReadsFourOrFiveValuesWithCommentsAnywhereAndKeepsTheNumbers) {
  struct Case {
    const char* text;
    std::vector<int> expected;
  };
  for (const Case& c : {
           // Four values leave autosave at 0. A nonzero fifth value, such as 7 or -9, comes back
           // as 1, while the first four values keep their numbers.
           Case{"1\n0\n1\n0\n", {1, 0, 1, 0, 0}},
           Case{"// sound\r\n1\r\n1\r\n0\r\n1\r\n1\r\n", {1, 1, 0, 1, 1}},
           Case{"\n  // top\n 2 \n\n// between\n0\n0\n   \n0\n// before autosave\n7\n// end\n", {2, 0, 0, 0, 1}},
           Case{"0\n0\n0\n0\n0\nanything after the fifth\n", {0, 0, 0, 0, 0}},
           Case{"9\n-9\n0\n1\n-9\n", {9, -9, 0, 1, 1}},
       }) {
    TempDir dir;
    const std::string path = dir.Write("options.kzt", c.text);
    const TOptionsReading r = readOptionsFile(path);
    EXPECT_EQ(r.problem, "") << c.text;
    EXPECT_EQ(values(r.options), c.expected) << c.text;
    EXPECT_EQ(ReadFileBytes(path), c.text) << "a good file is left as it is";
  }
}

TEST(OptionsFile, ABrokenFileGivesDefaultsAClearProblemAndIsRewritten) {
  struct Case {
    const char* text;
    const char* problem;
  };
  for (const Case& c : {
           // 99999999999 does not fit an int and is reported as not a whole number. 2147483647
           // parses but fails the -9 .. 9 check.
           Case{"", "options.kzt: 0 option values where at least 4 are needed."},
           Case{"// sound\n1\n1\n0\n", "options.kzt: 3 option values where at least 4 are needed."},
           Case{"// sound\n1\non\n0\n0\n", "options.kzt, line 3: \"on\" is not a whole number."},
           Case{"1\n1\n0\n0\n\n// x\nyes\n", "options.kzt, line 7: \"yes\" is not a whole number."},
           Case{"1\n10\n0\n0\n", "options.kzt, line 2: 10 is outside -9 .. 9."},
           Case{"1\n1\n-10\n0\n", "options.kzt, line 3: -10 is outside -9 .. 9."},
           Case{"1\n1\n0\n0\n2147483647\n", "options.kzt, line 5: 2147483647 is outside -9 .. 9."},
           Case{"1\n1\n0\n99999999999\n", "options.kzt, line 4: \"99999999999\" is not a whole number."},
       }) {
    TempDir dir;
    const std::string path = dir.Write("options.kzt", c.text);
    const TOptionsReading r = readOptionsFile(path);
    // Removing the 11 characters of "options.kzt" leaves the folder with its separator, so the
    // problem text starts with the full path.
    EXPECT_EQ(r.problem, path.substr(0, path.size() - 11) + c.problem + " The default options are used.");
    EXPECT_EQ(values(r.options), kDefaults) << c.text;
    EXPECT_EQ(ReadFileBytes(path), kDefaultFile);
  }
}

// Only the lines the values can stand in are read: values after the first
// kMaxOptionLines lines are not looked for, and breaks after the fifth value
// are not split at all.
TEST(OptionsFile, ValuesMustComeWithinTheFirstLinesAndNothingAfterThemIsRead) {
  TempDir dir;
  // The four values end exactly on line kMaxOptionLines; the 8 MiB of blank lines after them must
  // not be read.
  const std::string late = std::string(kMaxOptionLines - 4, '\n') + "1\n0\n1\n0\n" + std::string(8 << 20, '\n');
  TOptionsReading r = readOptionsFile(dir.Write("options.kzt", late));
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(values(r.options), (std::vector<int>{1, 0, 1, 0, 0}));

  // One more blank line pushes the fourth value past the limit, so only three are found.
  const std::string path = dir.Write("options.kzt", std::string(kMaxOptionLines - 3, '\n') + "1\n0\n1\n0\n");
  r = readOptionsFile(path);
  EXPECT_EQ(r.problem,
            path + ": fewer than 4 option values in its first 1000 lines. The default options are used.");
  EXPECT_EQ(values(r.options), kDefaults);
  EXPECT_EQ(ReadFileBytes(path), kDefaultFile);
}

TEST(OptionsFile, AMissingFileQuietlyGivesTheDefaultsAndShipsThem) {
  TempDir dir;
  const std::string path = dir.Path() + "/options.kzt";
  const TOptionsReading r = readOptionsFile(path);
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(values(r.options), kDefaults);
  EXPECT_EQ(ReadFileBytes(path), kDefaultFile);
}

TEST(OptionsFile, WritesTheCommentAndFiveFlagsInTheirOrder) {
  TempDir dir;
  const std::string path = dir.Path() + "/options.kzt";
  TGameOptions o;
  // A sound value of 2 is written back as 1.
  o.soundOn = 2;
  o.hoverHelpOn = 0;
  o.fiveColourMap = 1;
  o.showPercentageChanges = 0;
  o.autosave = true;
  ASSERT_TRUE(writeOptionsFile(o, path));
  EXPECT_EQ(ReadFileBytes(path), "// sound\r\n1\r\n0\r\n1\r\n0\r\n1\r\n");
  // A folder that does not exist makes the write return false.
  EXPECT_FALSE(writeOptionsFile(o, dir.Path() + "/missing/folder/options.kzt"));
}

}  // namespace
