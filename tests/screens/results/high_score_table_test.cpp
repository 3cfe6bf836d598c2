/*
 * Tests THighScoreTable against files in a temporary directory: the default table written on first
 * read, where new scores are placed, how malformed files are reported, and when the file is
 * rewritten. tableText builds each fixture file, and most checks read the result back through a
 * fresh table, so they test what is on disk rather than what the table holds in memory. Each row
 * takes nine lines, so a whole file is 90 lines.
 */
#include "screens/results/high_score_table.h"

#include <gtest/gtest.h>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/goal_texts.h"
#include "support/test_support.h"

namespace {

using kzt_test::LinesOf;
using kzt_test::TempDir;

// A table file of the given scores, row r named "Row r"; 0 scores stand for
// rows that are not present.
std::string tableText(const std::vector<int>& scores) {
  // Each row's lines are, in order: a presence flag, the name, the portrait, the score, then 300,
  // 50 and 538 (read back as won, popular and total), and two zeros. The lines are joined with
  // "\r\n", which the badFlag search below relies on.
  TStringList lines;
  for (size_t r = 0; r < 10; ++r) {
    const int score = r < scores.size() ? scores[r] : 0;
    for (const std::string& line : {std::string(score ? "1" : "0"), "Row " + std::to_string(r + 1), std::string("p.bmp"),
                                     std::to_string(score), std::string("300"), std::string("50"), std::string("538"),
                                     std::string("0"), std::string("0")})
      lines.Add(line);
  }
  return lines.Text();
}

// Each test gets its own temporary directory, so no test sees another's file.
struct HighScoreTable : ::testing::Test {
  TempDir dir;
  std::string path = dir.Path() + "/highscore.kzt";
};

TEST_F(HighScoreTable, FirstReadWritesTheDefaultTableBestFirst) {
  THighScoreTable table(path);
  // With no file present, read writes the default table and returns no message.
  EXPECT_FALSE(table.read());
  ASSERT_TRUE(FileExists(path));
  TStringList lines;
  lines.LoadFromFile(path);
  EXPECT_EQ(lines.Count(), 90);
  EXPECT_NE(ReadFileBytes(path).find("\r\n"), std::string::npos);
  // This starts far above any score, so the first row always passes and every later row must be no
  // higher than the one before it.
  int previous = 1 << 30;
  for (const THighScoreRow& r : table.rows) {
    EXPECT_TRUE(r.present);
    EXPECT_EQ(r.portrait.rfind("graphics/highscores/", 0), 0u);
    EXPECT_EQ(r.reserved, "0");
    EXPECT_FALSE(r.flag);
    const int score = StrToInt(r.score);
    EXPECT_EQ(score, calcScore(StrToInt(r.won), StrToInt(r.total), StrToInt(r.popular))) << r.name;
    EXPECT_LE(score, previous);
    previous = score;
  }
}

// Traced on 90 … 5: a score of 70 ties row 3 and goes below it, at index 3, which pushes Row 10
// out. A score of 5 ties the last row and is not entered. A score of 6 takes index 9 and drops Row
// 10. A score of 100 takes index 0.
TEST_F(HighScoreTable, InsertionRanksTiesBelowAndDropsTheTenth) {
  struct Case {
    int score;
    int place;          // -1: not entered
    std::string tenth;  // the name of row 10 afterwards
  };
  const std::vector<int> scores = {90, 80, 70, 60, 50, 40, 30, 20, 10, 5};
  for (const Case& c : {Case{70, 3, "Row 9"}, Case{5, -1, "Row 10"}, Case{6, 9, "Somebody the Disasterous"},
                        Case{100, 0, "Row 9"}}) {
    dir.Write("highscore.kzt", tableText(scores));
    THighScoreTable table(path);
    std::optional<TFileMessage> message;
    EXPECT_EQ(table.insertScore(c.score, "Somebody", 538, false, 51, 300, "portrait.bmp", &message), c.place)
        << c.score;
    EXPECT_FALSE(message);
    THighScoreTable reread(path);
    ASSERT_FALSE(reread.read());
    EXPECT_EQ(reread.rows[9].name, c.tenth) << c.score;
    if (c.place < 0) continue;
    const THighScoreRow& row = reread.rows[c.place];
    EXPECT_EQ(row.score, std::to_string(c.score));
    EXPECT_EQ(row.name.rfind("Somebody the ", 0), 0u);
    EXPECT_EQ(row.total, "538");
    EXPECT_EQ(row.won, "300");
    EXPECT_EQ(row.popular, "51");
    EXPECT_EQ(row.portrait, "portrait.bmp");
    if (c.place > 0) {
      // The row above keeps its old score, and the row below holds the score that used to be at
      // this place, now shifted down one.
      EXPECT_EQ(reread.rows[c.place - 1].score, std::to_string(scores[c.place - 1]));
    }
    if (c.place < 9) {
      EXPECT_EQ(reread.rows[c.place + 1].score, std::to_string(scores[c.place]));
    }
  }
}

TEST_F(HighScoreTable, EmptyRowsTakeAnyScoreAndTheFileIsRewrittenEvenWhenNothingEnters) {
  dir.Write("highscore.kzt", tableText({50}));
  THighScoreTable table(path);
  // Only row 1 is present, so a score of 0 takes the first empty row, at index 1, and empty rows
  // still qualify afterwards.
  EXPECT_EQ(table.insertScore(0, "Low", 538, true, 10, 0, "x.bmp"), 1);
  EXPECT_TRUE(table.qualifies(0));
  dir.Write("highscore.kzt", tableText({9, 9, 9, 9, 9, 9, 9, 9, 9, 9}) + "\r\n");  // one extra line, dropped
  // A score of 9 ties all ten rows and enters nowhere, yet the file is rewritten as exactly 90
  // lines.
  EXPECT_EQ(table.insertScore(9, "Tie", 538, false, 10, 0, "x.bmp"), -1);
  TStringList lines;
  lines.LoadFromFile(path);
  EXPECT_EQ(lines.Count(), 90);
}

TEST_F(HighScoreTable, MalformedFilesNameTheLineKeepTheRowsBeforeItAndAreNotRewritten) {
  struct Case {
    std::string text;
    int line;
    size_t rowsKept;  // the rows read whole before the fault
  };
  std::string shortFile = tableText({50, 40});
  shortFile.resize(shortFile.find("Row 3"));  // rows 1, 2 and the flag of row 3
  std::string badFlag = tableText({50, 40});
  badFlag.replace(badFlag.find("0\r\nRow 3"), 1, "x");
  std::string badScore = tableText({50, 40});
  badScore.replace(badScore.find("40"), 2, "forty");
  // Megabytes of line breaks: the first line is the failing one, and the
  // rest is never split into lines.
  const std::string breaks(8 << 20, '\n');
  for (const Case& c :
       {Case{shortFile, 20, 2}, Case{badFlag, 19, 2}, Case{badScore, 13, 1}, Case{breaks, 1, 0}}) {
    dir.Write("highscore.kzt", c.text);
    THighScoreTable table(path);
    const std::optional<TFileMessage> message = table.read();
    ASSERT_TRUE(message) << c.line;
    EXPECT_EQ(message->text, "Unable to load line " + std::to_string(c.line) + " from specified high score file.");
    EXPECT_EQ(message->caption, "File Error");
    for (size_t r = 0; r < THighScoreTable::kRows; ++r) {
      EXPECT_EQ(table.rows[r].present, r < c.rowsKept) << c.line << " row " << r + 1;
      EXPECT_EQ(table.rows[r].name, r < c.rowsKept ? "Row " + std::to_string(r + 1) : "") << c.line;
    }
    // Entering a result does not rewrite a file it could not read whole.
    std::optional<TFileMessage> insertMessage;
    // After a failed read, insertScore enters nothing, repeats the read's message and leaves the
    // file byte for byte as it was.
    EXPECT_EQ(table.insertScore(45, "New", 538, false, 50, 300, "x.bmp", &insertMessage), -1);
    ASSERT_TRUE(insertMessage);
    EXPECT_EQ(insertMessage->text, message->text);
    EXPECT_EQ(ReadFileBytes(path), c.text);
  }
}

TEST_F(HighScoreTable, AFailedWriteIsReportedAsAHighScoreFileProblem) {
  // The parent folders do not exist, so writing fails. A later read also reports the write
  // failure, because it tries to write the default table when the file is missing.
  THighScoreTable table(dir.Path() + "/no/such/folder/highscore.kzt");
  const std::optional<TFileMessage> message = table.writeDefaultTable(true);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text, "Unable to write to specified high score file.");
  EXPECT_EQ(message->caption, "File Error");
  EXPECT_EQ(table.read()->text, "Unable to write to specified high score file.");
}

}  // namespace
