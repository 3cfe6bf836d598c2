/*
 * Tests the options menu form. SetUp fixes TGameOptions, and each test builds ToptionsForm with
 * those options and a file path in a temporary folder, then either scripts a modal run or shows
 * the form directly. BoxRecorder captures message boxes and supplies their answers, so questions
 * and errors are checked without a person. The tests cover each command's modal result, what Done
 * writes to the file and to applied, the percentage-change notice and the painted button pictures.
 */
#include "screens/setup/options_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "box_recorder.h"
#include "click.h"
#include "picture_output.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "screens/kit/form_kit.h"
#include "support/test_support.h"

namespace {

using screen_test::click;

struct OptionsScreen : ::testing::Test {
  void SetUp() override {
    cwd = GetCurrentDir();
    // Picture paths are read relative to the game folder; TearDown changes back.
    ASSERT_EQ(chdir(KZT_GAME_DIR), 0);
    formKit.soundOn = false;
    options.soundOn = 2;  // any non-zero value is on
    options.hoverHelpOn = 0;
    // The colour-mode box is hidden, so Done must carry this value through unchanged.
    options.fiveColourMap = 1;
    options.showPercentageChanges = 0;
    options.autosave = true;
  }
  void TearDown() override { EXPECT_EQ(chdir(cwd.c_str()), 0); }

  std::string cwd;
  kzt_test::TempDir dir;
  std::string file = dir.Path() + "/options.kzt";
  TGameOptions options;
};

TEST_F(OptionsScreen, CommandsReturnTheirResultsAndQuestionsAnsweredNoKeepTheMenuOpen) {
  struct Case {
    TButton* ToptionsForm::*button;
    std::deque<int> answers;
    int result;
    std::vector<std::string> boxes;
  };
  const std::vector<Case> cases = {
      {&ToptionsForm::quitButton, {7, 6}, 2, {"Are you sure you want to quit? [Yes/No]", "Are you sure you want to quit? [Yes/No]"}},
      {&ToptionsForm::newGameButton, {6}, 3, {"Are you sure you want to start a new game? [Yes/No]"}},
      {&ToptionsForm::loadGameButton, {}, 4, {}},
      {&ToptionsForm::saveGameButton, {}, 5, {}},
      {&ToptionsForm::helpButton, {}, 6, {}},
      {&ToptionsForm::onlineHelpButton, {}, 7, {}},
  };
  for (const Case& c : cases) {
    BoxRecorder boxes;
    boxes.answers = c.answers;
    ToptionsForm form(nullptr, options, file);
    Application->ScriptModal([&](TForm&) {
      form.soundCheckBox->Checked = false;  // a change left by a command is not kept
      // Clicks once for commands without a question, or once per queued answer. Every click but
      // the last must leave ModalResult at 0.
      for (size_t i = 0; i < std::max<size_t>(1, c.answers.size()); ++i) {
        click(form, form.*c.button);
        if (i + 1 < c.answers.size()) {
          EXPECT_EQ(form.ModalResult, 0) << "No keeps the menu";
        }
      }
    });
    EXPECT_EQ(form.ShowModal(), c.result);
    EXPECT_EQ(boxes.game, c.boxes);
    // No command writes the options file, even with the sound box changed just before.
    EXPECT_FALSE(FileExists(file)) << c.result;
  }
}

TEST_F(OptionsScreen, DoneWritesSixLinesAppliesTheBoxesAndKeepsTheHiddenColourMode) {
  for (const bool writable : {true, false}) {
    BoxRecorder boxes;
    // The second run points into a folder that does not exist, so the write fails.
    const std::string path = writable ? file : dir.Path() + "/missing/options.kzt";
    ToptionsForm form(nullptr, options, path);
    Application->ScriptModal([&](TForm&) {
      EXPECT_TRUE(form.soundCheckBox->Checked);
      EXPECT_FALSE(form.hoverHelpCheckBox->Checked);
      EXPECT_TRUE(form.colourModeCheckBox->Checked);
      EXPECT_FALSE(form.colourModeCheckBox->Visible);
      EXPECT_TRUE(form.AutoSaveCheckBox->Checked);
      form.hoverHelpCheckBox->Checked = true;
      form.AutoSaveCheckBox->Checked = false;
      click(form, form.doneImage);
    });
    EXPECT_EQ(form.ShowModal(), 1);
    // soundOn was 2 and is normalised to 1.
    EXPECT_EQ(form.applied.soundOn, 1);
    EXPECT_EQ(form.applied.hoverHelpOn, 1);
    EXPECT_EQ(form.applied.fiveColourMap, 1);
    EXPECT_EQ(form.applied.showPercentageChanges, 0);
    EXPECT_FALSE(form.applied.autosave);
    if (writable) {
      // Six CRLF lines: a header, then sound, hover help, colour map, percentages and autosave, as
      // 1, 1, 1, 0, 0.
      EXPECT_EQ(ReadFileBytes(file), "// sound\r\n1\r\n1\r\n1\r\n0\r\n0\r\n");
      EXPECT_TRUE(boxes.game.empty());
    } else {
      // The failure is shown in a box, while applied still holds the new values checked above.
      EXPECT_EQ(boxes.game, std::vector<std::string>{"Error writing to file. [OK]"});
    }
  }
}

TEST_F(OptionsScreen, TickingPlusMinusExplainsItButShowingOrUntickingDoesNot) {
  options.showPercentageChanges = 1;
  BoxRecorder boxes;
  ToptionsForm form(nullptr, options, file);
  form.Show();
  EXPECT_TRUE(form.showPercentageChangesCheckBox->Checked);
  // Unticking shows nothing, and the box being ticked at show time showed nothing either; only
  // ticking it again brings the one notice.
  form.showPercentageChangesCheckBox->Checked = false;
  EXPECT_TRUE(boxes.game.empty());
  form.showPercentageChangesCheckBox->Checked = true;
  ASSERT_EQ(boxes.game.size(), 1u);
  EXPECT_EQ(boxes.game[0].substr(0, 40), "Your change in percentage will be displa");
  form.Hide();
}

TEST_F(OptionsScreen, PaintsTheSkinTitleAndButtonPicturesWithHover) {
  ToptionsForm form(nullptr, options, file);
  form.Show();
  form.Repaint();
  TBitmap on, off;
  on.LoadFromFile(buttonPicturePath("options/", "save-game", true));
  off.LoadFromFile(buttonPicturePath("options/", "save-game", false));
  const TBitmap& buffer = *form.backBuffer();
  const TControl* save = form.saveGameButton;
  // Before any hover, the save button in the back buffer matches its off picture at (68, 2).
  EXPECT_EQ(buffer.Canvas->GetPixel(save->Left + 68, save->Top + 2), off.Canvas->GetPixel(68, 2));
  // 276 - 24 - 20 puts the done image's left edge at 232.
  EXPECT_EQ(form.doneImage->Left, 276 - 24 - 20);
  // Moving over the button sets buttonStates entry 3 to 1 and repaints the button with its on
  // picture.
  form.MouseMove(0, save->Left + 10, save->Top + 10);
  EXPECT_EQ(form.buttonStates().getValue(3), 1);
  EXPECT_EQ(form.backBuffer()->Canvas->GetPixel(save->Left + 68, save->Top + 2), on.Canvas->GetPixel(68, 2));
  EXPECT_EQ(form.helpLabel->Visible, false);
  form.Repaint();
  // Saves a grab of the painted form to the pictures folder for inspection.
  form.Handle()->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/options_screen.png"), "PNG");
  form.Hide();
}

}  // namespace
