/*
 * Tests TmessageForm: its answers from buttons, keys and closing, buttons hidden per mode, paging
 * of long text, dragging by the title band, the painted back buffer with hover, reports on missing
 * pictures, and its use by askYesNo once registered. The InGameFolder fixture points formKit at
 * the staged game folder and silences sound. It empties the report queue on entry and requires it
 * to be empty again on exit, then resets mainKeyPress and the working folder. clickOn presses and
 * releases the left button at a control's centre.
 */
#include "screens/kit/message_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "screens/kit/form_kit.h"
#include "shared/messages.h"
#include "support/test_support.h"

namespace {

// The kit's screens run in the game folder the build staged, with its skin.
struct InGameFolder : ::testing::Test {
  // Taking the reports here drops any left by earlier code, so TearDown sees only this test's
  // reports.
  void SetUp() override {
    cwd = GetCurrentDir();
    formKit.programFolder = KZT_GAME_DIR;
    formKit.soundOn = false;
    kzt_test::TakeReports();
  }
  void TearDown() override {
    // Clearing these shared formKit fields keeps one test's settings from reaching the next.
    formKit.programFolder.clear();
    formKit.mainKeyPress = nullptr;
    EXPECT_EQ(chdir(cwd.c_str()), 0);
    // Any report a test did not take itself fails it.
    EXPECT_TRUE(kzt_test::TakeReports().empty());
  }
  std::string cwd;
};

// The centre of a hot spot, in the box's coordinates.
void clickOn(TForm& box, const TControl* c) {
  // For a control at Left 10 with Width 80, x is 10 + 40 = 50.
  const int x = c->Left + c->Width / 2, y = c->Top + c->Height / 2;
  box.MouseDown(mbLeft, 0, x, y);
  box.MouseUp(mbLeft, 0, x, y);
}

using MessageForm = InGameFolder;

TEST_F(MessageForm, AnswersByButtonKeyAndClose) {
  struct Case {
    bool okOnly;
    const char* action;
    int result;
  };
  // OK answers 1, Yes 6 and No 7. Space answers 6 in both modes, and closing answers 2 in both.
  for (const Case& c : {Case{true, "ok", 1}, Case{false, "yes", 6}, Case{false, "no", 7}, Case{true, "space", 6},
                        Case{false, "space", 6}, Case{false, "close", 2}, Case{true, "close", 2}}) {
    TmessageForm box(nullptr);
    box.setMessage("Save the game?", c.okOnly);
    // ShowHint is true on the buttons the mode hides: Yes and No in OK-only mode, OK otherwise.
    EXPECT_EQ(box.okButton->ShowHint, !c.okOnly);
    EXPECT_EQ(box.yesButton->ShowHint, c.okOnly);
    EXPECT_EQ(box.noButton->ShowHint, c.okOnly);
    Application->ScriptModal([&](TForm&) {
      const std::string action = c.action;
      if (action == "ok") clickOn(box, box.okButton);
      if (action == "yes") clickOn(box, box.yesButton);
      if (action == "no") clickOn(box, box.noButton);
      if (action == "space") box.KeyDown(VK_SPACE, 0, ' ');
      if (action == "close") box.Close();
    });
    EXPECT_EQ(box.ShowModal(), c.result) << c.okOnly << " " << c.action;
  }
}

TEST_F(MessageForm, HiddenButtonsTakeNoClickAndEnterGoesToTheMainScreen) {
  TmessageForm box(nullptr);
  box.setMessage("Turn processed.", true);
  int entered = 0;
  formKit.mainKeyPress = [&](TObject*, char& key) { entered += key == '\r'; };
  Application->ScriptModal([&](TForm&) {
    // Yes and No are hidden, so these clicks leave ModalResult at 0.
    clickOn(box, box.yesButton);  // hidden under the OK-only set
    clickOn(box, box.noButton);
    EXPECT_EQ(box.ModalResult, 0);
    // Enter is handed to formKit.mainKeyPress, and the lambda counts only '\r'. Neither key closes
    // the box.
    box.KeyDown(VK_RETURN, 0, '\r');
    box.KeyDown('A', 0, 'a');
    EXPECT_EQ(box.ModalResult, 0);
    clickOn(box, box.okButton);
  });
  EXPECT_EQ(box.ShowModal(), 1);
  EXPECT_EQ(entered, 1);
}

TEST_F(MessageForm, LongTextPagesWithTheArrows) {
  TmessageForm box(nullptr);
  box.setMessage("", true);
  // An empty message is one page, and both arrows are hidden.
  EXPECT_EQ(box.pageCount(), 1);
  box.FormShow(&box);
  EXPECT_TRUE(box.upButton->ShowHint);
  EXPECT_TRUE(box.downButton->ShowHint);

  // One line more than a page holds gives two pages.
  // Words wider than half the text area: one a line.
  TCanvas* measure = box.messageLabel->Canvas;
  // The text area is 49 pixels high. With a 16-pixel line, 49 / 16 gives 3 lines a page.
  const int perPage = 49 / measure->TextHeight("A");
  std::string word = "W";
  while (measure->TextWidth(word) <= 140) word += "W";
  std::string text;
  // perPage + 1 words give perPage + 1 lines, one more than a page holds.
  for (int i = 0; i <= perPage; ++i) text += word + " ";
  box.setMessage(text, true);
  ASSERT_EQ(box.messageLines()->Count(), perPage + 1);
  ASSERT_EQ(box.pageCount(), 2);
  box.FormShow(&box);
  EXPECT_TRUE(box.upButton->ShowHint);
  EXPECT_FALSE(box.downButton->ShowHint);
  clickOn(box, box.downButton);
  EXPECT_EQ(box.page(), 1);
  EXPECT_FALSE(box.upButton->ShowHint);
  EXPECT_TRUE(box.downButton->ShowHint);
  // At the last page Down is hidden, so the click does nothing.
  clickOn(box, box.downButton);  // hidden at the last page
  EXPECT_EQ(box.page(), 1);
  clickOn(box, box.upButton);
  EXPECT_EQ(box.page(), 0);
}

TEST_F(MessageForm, DragsByTheTitleBandButNotByItsRightEnd) {
  TinvisibleBorderForm outline(nullptr);
  TmessageForm box(nullptr);
  box.SetBounds(200, 100, 330, 162);
  // Pressing at x 290 is in the title band's right end, so the release moves nothing.
  box.MouseDown(mbLeft, 0, 290, 10);
  box.MouseUp(mbLeft, 0, 250, 40);
  EXPECT_EQ(box.Left, 200);
  box.MouseDown(mbLeft, 0, 100, 10);
  box.MouseMove(0, 130, 30);
  // The box does not move while the pointer is dragged.
  EXPECT_EQ(box.Left, 200);
  box.MouseUp(mbLeft, 0, 130, 30);
  // On release the box moves by the drag's offset, (30, 20), from (200, 100).
  EXPECT_EQ(box.Left, 230);
  EXPECT_EQ(box.Top, 120);
}

TEST_F(MessageForm, FaceShowsTheSkinPicturesLitUnderThePointer) {
  TmessageForm box(nullptr);
  box.setMessage("The convention has chosen you as its nominee. Do you accept the nomination?", false);
  box.FormShow(&box);
  // Painting goes to the back buffer, which the checks read directly.
  const TBitmap* face = box.backBuffer();
  TBitmap yesOff, yesOn;
  yesOff.LoadFromFile(buttonPicturePath("message/", "yes", false));
  yesOn.LoadFromFile(buttonPicturePath("message/", "yes", true));
  const int x = box.yesButton->Left, y = box.yesButton->Top;
  auto faceAt = [&](int dx, int dy) { return face->Canvas->GetPixel(x + dx, y + dy); };
  // The corner is the picture's mask colour: the navy face shows there.
  EXPECT_EQ(faceAt(0, 0), clNavy);
  EXPECT_EQ(faceAt(3, 11), yesOff.Canvas->GetPixel(3, 11));
  // The two pictures differ at (3,11), so the hover check below can tell them apart.
  EXPECT_NE(yesOn.Canvas->GetPixel(3, 11), yesOff.Canvas->GetPixel(3, 11));
  EXPECT_EQ(face->Canvas->Pixels[5][60], clNavy);
  EXPECT_EQ(face->Canvas->Pixels[319][0], clBlue);  // border point (W - 11, 0)
  // The window shape leaves out the corner but holds the centre, about (165, 80) of 330x162.
  EXPECT_FALSE(box.WindowRegion().Contains(0, 0));
  EXPECT_TRUE(box.WindowRegion().Contains(165, 80));
  int text = 0;
  // This counts pixels of value 16750125 in the text area, 265 by 49, where the message is drawn.
  for (int ty = 48; ty < 97; ++ty)
    for (int tx = 32; tx < 297; ++tx) text += face->Canvas->Pixels[tx][ty] == 16750125;
  EXPECT_GT(text, 10);

  box.MouseMove(0, x + 10, y + 10);
  // Hovering over Yes sets its state to 1, and the lit picture is drawn at once.
  EXPECT_EQ(box.buttonStates().getValue(0), 1);
  EXPECT_EQ(Screen->Cursor, 2);
  EXPECT_EQ(faceAt(3, 11), yesOn.Canvas->GetPixel(3, 11));
  box.Repaint();
  // Repaint copies the back buffer to the window canvas.
  EXPECT_EQ(box.Canvas->Pixels[x + 3][y + 11], yesOn.Canvas->GetPixel(3, 11));
  SavePicture(*face, "message_box.png");
  // The screen cursor is shared, so it is reset for later tests.
  Screen->Cursor = crDefault;
}

TEST_F(MessageForm, AMissingButtonPictureIsReportedAndTheBoxStillWorks) {
  // With no program folder and an empty temporary folder as the working directory, none of the
  // box's pictures can load.
  formKit.programFolder.clear();
  {
    kzt_test::TempDir elsewhere;
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    TmessageForm box(nullptr);
    const auto reports = kzt_test::TakeReports();
    // The constructor reports 10 files. The first is the lit Yes picture, shown in a "File Error"
    // box.
    ASSERT_EQ(reports.size(), 10u);
    EXPECT_NE(reports[0].text.find("graphics/general/english/message/yes-on.bmp"), std::string::npos);
    EXPECT_EQ(reports[0].caption, "File Error");
    box.setMessage("Still here.", true);
    Application->ScriptModal([&](TForm&) { clickOn(box, box.okButton); });
    EXPECT_EQ(box.ShowModal(), 1);
    // The test leaves the temporary folder inside the block, before elsewhere is destroyed at its
    // end.
    ASSERT_EQ(chdir(cwd.c_str()), 0);
  }
}

TEST_F(MessageForm, HelpersUseItOnceRegistered) {
  // The previous maker is kept so it can be put back at the end. registerMessageForm then installs
  // this box for askYesNo.
  auto old = SetMessageDialogMaker(nullptr);
  registerMessageForm();
  Application->ScriptModal([](TForm& form) {
    auto& box = dynamic_cast<TmessageForm&>(form);
    EXPECT_EQ(box.messageLabel->Caption, "Quit the game?");
    clickOn(box, box.yesButton);
  });
  // Yes makes askYesNo return true, and closing the box makes it return false.
  EXPECT_TRUE(askYesNo("Quit the game?", nullptr));
  Application->ScriptModal([](TForm& form) { form.Close(); });
  EXPECT_FALSE(askYesNo("Quit the game?", nullptr));
  SetMessageDialogMaker(old);
}

}  // namespace
