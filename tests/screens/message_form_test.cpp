/*
 * Tests that drive the message box headless through its own mouse and key handlers. clickOn
 * presses and releases at a control's centre, and Application->ScriptModal queues actions that run
 * once ShowModal opens the box. The tests cover which buttons each set shows and the result each
 * returns, keyboard answers, paging of long text, the painted octagonal face and its window
 * region, and the helpers that create the box once it is registered.
 */
#include "screens/message_form.h"

#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "shared/messages.h"

namespace {

// The centre of a hot spot, in the box's coordinates.
void clickOn(TmessageForm& box, const TControl* c) {
  // Left and Top are read as the box's own coordinates, so the press lands inside the control's
  // rectangle.
  const int x = c->Left + c->Width / 2, y = c->Top + c->Height / 2;
  box.MouseDown(mbLeft, 0, x, y);
  box.MouseUp(mbLeft, 0, x, y);
}

TEST(MessageForm, ButtonSetsAndTheirResults) {
  // ShowHint is read as the hidden flag: true on each button the chosen set leaves out.
  struct Case {
    bool okOnly;
    const char* button;
    int result;
  };
  // An OK-only box closes with 1; a Yes/No box closes with 6 for Yes and 7 for No.
  for (const Case& c : {Case{true, "OK", 1}, Case{false, "Yes", 6}, Case{false, "No", 7}}) {
    TmessageForm box(nullptr);
    box.setMessage("Save the game?", c.okOnly);
    EXPECT_EQ(box.okButton->ShowHint, !c.okOnly);
    EXPECT_EQ(box.yesButton->ShowHint, c.okOnly);
    // The script runs only after ShowModal starts, and it clicks only the button whose caption
    // matches the case.
    Application->ScriptModal([&](TForm&) {
      for (TButton* b : {box.yesButton, box.okButton, box.noButton})
        if (b->Caption == c.button) clickOn(box, b);
    });
    EXPECT_EQ(box.ShowModal(), c.result) << c.button;
  }
}

// Neither a click on the hidden Yes nor Return closes the box; Space alone sets the result to 6.
TEST(MessageForm, SpaceAnswersYesEvenInAnOkBoxAndHiddenButtonsDoNothing) {
  TmessageForm box(nullptr);
  box.setMessage("Turn processed.", true);
  Application->ScriptModal([&](TForm&) {
    clickOn(box, box.yesButton);  // hidden under the OK-only set
    EXPECT_EQ(box.ModalResult, 0);
    box.KeyDown(VK_RETURN, 0, '\r');
    EXPECT_EQ(box.ModalResult, 0);
    box.KeyDown(VK_SPACE, 0, ' ');
  });
  EXPECT_EQ(box.ShowModal(), 6);
}

// Empty text fits one page. Forty copies of a 29-character sentence (1,160 characters) must need
// at least two pages.
TEST(MessageForm, LongTextPagesWithTheArrows) {
  TmessageForm box(nullptr);
  box.setMessage("", true);
  EXPECT_EQ(box.pageCount(), 1);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "The campaign goes on and on. ";
  box.setMessage(text, true);
  ASSERT_GE(box.pageCount(), 2);
  // FormShow is called directly so the arrows are laid out without opening the box modally.
  box.FormShow(&box);
  // On page 0 the up arrow is hidden and the down arrow shown; after one click down, the up arrow
  // shows.
  EXPECT_TRUE(box.upButton->ShowHint);
  EXPECT_FALSE(box.downButton->ShowHint);
  clickOn(box, box.downButton);
  EXPECT_EQ(box.page(), 1);
  EXPECT_FALSE(box.upButton->ShowHint);
  clickOn(box, box.upButton);
  EXPECT_EQ(box.page(), 0);
}

TEST(MessageForm, FaceIsANavyOctagonWithItsText) {
  TmessageForm box(nullptr);
  box.setMessage("Hello", true);
  box.FormShow(&box);
  const TBitmap* face = box.backBuffer();
  EXPECT_EQ(face->Canvas->Pixels[5][60], clNavy);
  EXPECT_EQ(face->Canvas->Pixels[319][0], clBlue);  // border point (W - 11, 0)
  // The window region leaves out the corner (0, 0), which gives the octagon its shape, but keeps a
  // point near the centre.
  EXPECT_FALSE(box.WindowRegion().Contains(0, 0));
  EXPECT_TRUE(box.WindowRegion().Contains(165, 80));
  int text = 0;
  // Any text colour count above 10 inside this rectangle shows that the message was drawn.
  for (int y = 48; y < 97; ++y)
    for (int x = 32; x < 297; ++x) text += face->Canvas->Pixels[x][y] == 16750125;
  EXPECT_GT(text, 10);
  // Repaint copies the face to the form's canvas, so the border pixel must read the same there.
  box.Repaint();
  EXPECT_EQ(box.Canvas->Pixels[319][0], clBlue);

  // Hovering a button shows its face lit and repaints.
  const int x = box.okButton->Left + 5, y = box.okButton->Top + 5;
  box.MouseMove(0, x, y);
  EXPECT_EQ(face->Canvas->Pixels[box.okButton->Left][box.okButton->Top], clAqua);
}

TEST(MessageForm, HelpersUseItOnceRegistered) {
  // Clearing the maker first lets registerMessageForm install the box. The old maker is put back
  // at the end.
  auto old = SetMessageDialogMaker(nullptr);
  registerMessageForm();
  Application->ScriptModal([](TForm& form) {
    auto& box = dynamic_cast<TmessageForm&>(form);
    EXPECT_EQ(box.messageLabel->Caption, "Quit the game?");
    clickOn(box, box.yesButton);
  });
  EXPECT_TRUE(askYesNo("Quit the game?", nullptr));
  // Closing the box without an answer makes askYesNo return false.
  Application->ScriptModal([](TForm& form) { form.Close(); });
  EXPECT_FALSE(askYesNo("Quit the game?", nullptr));
  SetMessageDialogMaker(old);
}

}  // namespace
