/*
 * Tests picking a quotation from a text whose quotations each end with an "@" line, the files that
 * hold the text and the index of the next one to show, the first line of the latest message, and
 * the scroll strip's rise and scroll. Each StartFiles test runs with a temporary game folder as
 * the current directory and XDG_DATA_HOME pointing at a temporary user folder, and both are put
 * back afterwards.
 */
#include "screens/setup/start_texts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "support/test_support.h"

namespace {

using kzt_test::MakeLines;

// Four quotations, each closed by "@"; the first and the last take two lines each.
const std::vector<std::string> kFour = {"one a", "one b", "@", "two", "@", "three", "@", "four a", "four b", "@"};

TEST(StartTexts, ChoosesTheQuotationAndTheNextIndex) {
  struct Case {
    std::vector<std::string> index;
    std::vector<std::string> text;
    int shown;
    int next;
    std::vector<std::string> lines;
  };
  // Index "3" shows the last quotation, and next wraps to 0. In {"a","@","b"}, index 1 points at
  // "b", which has no closing line, so the first quotation is shown and next is 0, since only one
  // is complete.
  const Case cases[] = {
      {{"2"}, kFour, 2, 3, {"three"}},
      {{"3"}, kFour, 3, 0, {"four a", "four b"}},
      {{"0"}, kFour, 0, 1, {"one a", "one b"}},
      {{"0"}, {"alone", "@"}, 0, 0, {"alone"}},
      // Broken index files start again at the first quotation.
      {{}, kFour, 0, 1, {"one a", "one b"}},
      {{"three"}, kFour, 0, 1, {"one a", "one b"}},
      {{"9"}, kFour, 0, 1, {"one a", "one b"}},
      {{"-1"}, kFour, 0, 1, {"one a", "one b"}},
      // A quotation without its closing line shows nothing.
      {{"1"}, {"a", "@", "b"}, 0, 0, {"a"}},
      {{"0"}, {"no separator"}, 0, 0, {}},
      {{"0"}, {}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    TStringList index = MakeLines(c.index);
    const TQuotation q = chooseQuotation(index, MakeLines(c.text));
    EXPECT_EQ(q.index, c.shown) << (c.index.empty() ? "(none)" : c.index[0]);
    EXPECT_EQ(q.next, c.next);
    EXPECT_EQ(q.lines, c.lines);
  }
}

// Relative paths such as scenarios/... resolve inside the game folder because SetUp changes into
// it.
struct StartFiles : ::testing::Test {
  void SetUp() override {
    previous = GetCurrentDir();
    ASSERT_EQ(chdir(game.Path().c_str()), 0);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    oldXdg = xdg ? xdg : "";
    // An empty oldXdg means the variable was unset before, so TearDown unsets it again.
    setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
  }
  void TearDown() override {
    if (oldXdg.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    EXPECT_EQ(chdir(previous.c_str()), 0);
  }
  kzt_test::TempDir game, user;
  std::string previous, oldXdg;
};

TEST_F(StartFiles, AdvancesTheIndexFileAndCleansTheText) {
  // After comments are dropped and lines trimmed, " @ " is a separator and the blank line is gone.
  // That leaves "first" and "second line"; index 1 shows the second, and next wraps to 0.
  game.Write("scenarios/start_text.kzt",
             "// a comment\r\nfirst\r\n @ \r\n\r\n   second line  \r\n// not shown\r\n@\r\n");
  game.Write("scenarios/quotation_number.kzt", "// which one\r\n1\r\nkept\r\n");
  TQuotationLoad load = loadQuotation();
  EXPECT_TRUE(load.indexWritten);
  EXPECT_EQ(load.quotation.lines, std::vector<std::string>{"second line"});
  // The comment goes, the other lines stay, the next index comes last.
  EXPECT_EQ(ReadFileBytes(game.Path() + "/scenarios/quotation_number.kzt"), "kept\r\n0\r\n");
  EXPECT_FALSE(FileExists(user.Path() + "/kzt/scenarios/quotation_number.kzt"));
  load = loadQuotation();
  EXPECT_EQ(load.quotation.lines, std::vector<std::string>{"first"});
}

// With no scenarios folder, the index goes to the user's copy. Once that copy exists it is read
// first: it says 1, so "b" is shown, 0 is written back to it, and the game folder's file is left
// alone.
TEST_F(StartFiles, AGameFolderThatCannotBeWrittenUsesTheUsersFolder) {
  // No scenarios folder at all: nothing can be written beside the game.
  const TQuotationLoad first = loadQuotation();
  EXPECT_TRUE(first.indexWritten);
  EXPECT_TRUE(first.quotation.lines.empty());
  const std::string copy = user.Path() + "/kzt/scenarios/quotation_number.kzt";
  EXPECT_EQ(ReadFileBytes(copy), "0\r\n");
  // Read from there first, even once the game folder could take it.
  game.Write("scenarios/start_text.kzt", "a\r\n@\r\nb\r\n@\r\n");
  game.Write("scenarios/quotation_number.kzt", "0\r\n");
  WriteFileBytes(copy, "1\r\n");
  EXPECT_EQ(loadQuotation().quotation.lines, std::vector<std::string>{"b"});
  EXPECT_EQ(ReadFileBytes(copy), "0\r\n");
  EXPECT_EQ(ReadFileBytes(game.Path() + "/scenarios/quotation_number.kzt"), "0\r\n");
}

TEST_F(StartFiles, LatestMessageIsTheFirstLineOrNothing) {
  EXPECT_EQ(latestMessage(), "");
  game.Write("message.kzt", "  Polls open at seven.\r\nsecond\r\n");
  EXPECT_EQ(latestMessage(), "  Polls open at seven.");
}

TEST(ScrollStrip, RisesThenScrollsUntilTheTextHasGone) {
  TScrollStrip strip;
  const int textHeight = TScrollStrip::kHeight + 13;
  EXPECT_TRUE(strip.tick(textHeight));
  EXPECT_EQ(strip.riseOffset, 1);
  EXPECT_EQ(strip.scrollOffset, 0);
  // Below 8 rows the white rectangle is reversed and copies nothing; the
  // grey band takes the newest rows.
  EXPECT_LT(strip.textSource().Bottom, strip.textSource().Top);
  EXPECT_EQ(strip.fadeDest().Top, TScrollStrip::kHeight - 9);
  // The loop counts only the ticks that return true, so the one after the loop adds the last tick,
  // which returned false.
  int ticks = 1;
  while (strip.tick(textHeight)) ++ticks;
  ++ticks;
  EXPECT_EQ(ticks, 48);
  EXPECT_EQ(strip.riseOffset, 36);
  EXPECT_EQ(strip.scrollOffset, 13);
  // Source and destination stay the same height.
  const TRect s = strip.textSource(), d = strip.textDest();
  EXPECT_EQ(s.Bottom - s.Top, d.Bottom - d.Top);
  // With 36 rows risen, the text lands kHeight - 1 - 36 rows down.
  EXPECT_EQ(d.Top, 0 - 1 + TScrollStrip::kHeight - 36);
}

}  // namespace
