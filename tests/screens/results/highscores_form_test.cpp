/*
 * Tests ThighscoresForm showing a high score file held in a temporary directory. Each test runs
 * from the game directory so that relative portrait and button paths load, and TearDown returns to
 * the previous directory. Rows are checked through their labels and images, and the back buffer's
 * pixels are compared with the source bitmaps. Modal runs are driven by scripted clicks, and
 * BoxRecorder captures the message boxes and supplies their answers.
 */
#include "screens/results/highscores_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "box_recorder.h"
#include "click.h"
#include "picture_output.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "screens/kit/form_kit.h"
#include "support/test_support.h"

namespace {

using screen_test::click;

struct HighScoresScreen : ::testing::Test {
  void SetUp() override {
    cwd = GetCurrentDir();
    // Portrait paths such as "graphics/highscores/" are relative, so they only resolve from here.
    ASSERT_EQ(chdir(KZT_GAME_DIR), 0);
    formKit.soundOn = false;
  }
  void TearDown() override { EXPECT_EQ(chdir(cwd.c_str()), 0); }

  // The tests treat a control as visible when its ShowHint is false.
  static bool shown(const TControl* c) { return !c->ShowHint; }

  std::string cwd;
  kzt_test::TempDir dir;
  std::string file = dir.Path() + "/highscore.kzt";
};

TEST_F(HighScoresScreen, FirstRunShowsThePastWinnersWithTheirPortraits) {
  ThighscoresForm form(nullptr, file);
  form.Show();
  form.Repaint();
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(shown(form.noHighscoresYetLabel));
  for (const ThighscoresForm::Row& row : form.rows) {
    EXPECT_NE(row.name->Caption, "empty");
    EXPECT_TRUE(shown(row.name));
    EXPECT_EQ(row.electoralText->Caption.rfind("Seats: ", 0), 0u);
    EXPECT_GT(row.portrait->Picture->Width(), 0) << row.name->Caption;
  }
  EXPECT_EQ(form.rows[0].portrait->Left, 80);
  EXPECT_EQ(form.rows[1].portrait->Left, 48);
  EXPECT_FALSE(shown(form.historicalImage));
  // The first portrait and the clear button are on the face.
  const TBitmap* face = form.backBuffer();
  TBitmap portrait;
  portrait.Assign(form.rows[0].portrait->Picture->Bitmap);
  // Face coordinates are the portrait's position (80, 51) plus the pixel's offset inside the
  // portrait.
  EXPECT_EQ(face->Canvas->GetPixel(80 + 17, 51 + 21), portrait.Canvas->GetPixel(17, 21));
  TBitmap clear;
  clear.LoadFromFile(buttonPicturePath("highscores/", "clear", false));
  // The clear button's picture is drawn with its corner at (464, 417).
  EXPECT_EQ(face->Canvas->GetPixel(464 + 42, 417 + 2), clear.Canvas->GetPixel(42, 2));
  SavePicture(*face, "high_scores.png");
  form.Hide();
}

TEST_F(HighScoresScreen, EmptyAndZeroRowsAndTheNoScoresLine) {
  THighScoreTable table(file);
  ASSERT_FALSE(table.writeDefaultTable(true));
  // With the top row scored 0 and row 3 absent, the top row is hidden and row 3 shows as "empty"
  // with blank values.
  table.rows[0].score = "0";
  table.rows[2].present = false;
  ASSERT_FALSE(table.write());
  ThighscoresForm form(nullptr, file);
  form.Show();
  EXPECT_TRUE(shown(form.noHighscoresYetLabel));
  EXPECT_FALSE(shown(form.rows[0].name));
  EXPECT_FALSE(shown(form.rows[0].portrait));
  const ThighscoresForm::Row& empty = form.rows[2];
  EXPECT_TRUE(shown(empty.name));
  EXPECT_EQ(empty.name->Caption, "empty");
  EXPECT_EQ(empty.scoreText->Caption, "Score:");
  EXPECT_EQ(empty.score->Caption, "");
  EXPECT_EQ(empty.electoralText->Caption, "Seats: /");
  EXPECT_EQ(empty.popularityText->Caption, "Popularity: %");
  // The score value sits 9 pixels to the right of its caption.
  EXPECT_EQ(empty.score->Left, empty.scoreText->Left + empty.scoreText->Width + 9);
  form.Hide();
}

TEST_F(HighScoresScreen, ClearAsksAndBringsBackThePastWinners) {
  THighScoreTable table(file);
  ASSERT_FALSE(table.writeDefaultTable(true));
  ASSERT_EQ(table.insertScore(500, "Winner", 538, false, 70, 538, "x.bmp"), 0);
  // Answer 7 keeps the inserted winner on top, and answer 6 brings back the past winners; only the
  // first row's name tells the two apart.
  for (int answer : {7, 6}) {
    BoxRecorder boxes;
    boxes.answers = {answer};
    ThighscoresForm form(nullptr, file);
    Application->ScriptModal([&](TForm&) {
      click(form, form.clearImage);
      click(form, form.doneImage);
    });
    EXPECT_EQ(form.ShowModal(), 1);
    EXPECT_EQ(boxes.game, std::vector<std::string>{"Are you sure you want to reset the High Scores? [Yes/No]"});
    EXPECT_EQ(form.rows[0].name->Caption.rfind("Winner the ", 0) == 0, answer == 7) << answer;
  }
}

TEST_F(HighScoresScreen, AResultEnteredFromElectionNightIsShownAndFileProblemsAreReported) {
  ThighscoresForm form(nullptr, file);
  // A score of 999 enters at the top, and the shown name gains the suffix " the Glorious".
  EXPECT_EQ(form.insertScore(999, "Ada Quill", 538, true, 66, 500, "graphics/highscores/marsh.bmp"), 0);
  form.Show();
  EXPECT_EQ(form.rows[0].name->Caption, "Ada Quill the Glorious");
  EXPECT_EQ(form.rows[0].electoralText->Caption, "Seats: 500/538");
  EXPECT_EQ(form.rows[0].popularityText->Caption, "Popularity: 66%");
  form.Hide();
  WriteFileBytes(file, "1\r\nbroken");
  BoxRecorder boxes;
  ThighscoresForm broken(nullptr, file);
  broken.Show();
  EXPECT_EQ(boxes.system, std::vector<std::string>{"File Error: Unable to load line 3 from specified high score file."});
  broken.Hide();
}

// A file cut off in its fourth row: the three rows before the fault are
// shown as the file holds them, the rest as empty, and the file stays.
TEST_F(HighScoresScreen, ADamagedFileShowsTheRowsReadBeforeTheFault) {
  THighScoreTable whole(file);
  ASSERT_FALSE(whole.writeDefaultTable(true));
  const std::string text = ReadFileBytes(file);
  size_t cut = 0;
  for (int line = 0; line < 3 * THighScoreTable::kLinesPerRow + 2; ++line) cut = text.find('\n', cut) + 1;
  WriteFileBytes(file, text.substr(0, cut));  // the fourth row's flag and name, no portrait line

  BoxRecorder boxes;
  ThighscoresForm form(nullptr, file);
  std::vector<std::string> names, scores;
  // The captions are read while the form is showing modally, after it has loaded the damaged file.
  Application->ScriptModal([&](TForm&) {
    for (const ThighscoresForm::Row& row : form.rows) {
      names.push_back(shown(row.name) ? std::string(row.name->Caption) : "(hidden)");
      scores.push_back(row.score->Caption);
    }
    click(form, form.doneImage);
  });
  EXPECT_EQ(form.ShowModal(), 1);
  EXPECT_EQ(boxes.system, std::vector<std::string>{"File Error: Unable to load line 30 from specified high score file."});
  ASSERT_EQ(names.size(), 10u);
  for (size_t r = 0; r < 10; ++r) {
    EXPECT_EQ(names[r], r < 3 ? whole.rows[r].name : "empty") << r + 1;
    EXPECT_EQ(scores[r], r < 3 ? whole.rows[r].score : "") << r + 1;
  }
  EXPECT_NE(scores[0], "");
  // The form does not rewrite a file it could not read whole.
  EXPECT_EQ(ReadFileBytes(file), text.substr(0, cut));
}

}  // namespace
