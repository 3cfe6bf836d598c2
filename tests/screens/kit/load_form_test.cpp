/*
 * Tests TloadForm, the dialog that offers a string list and answers with a modal result. The
 * fixture switches into the staged game folder, turns sound off and fills a two-item list whose
 * objects are the addresses of two ints. Each test queues actions with Application->ScriptModal,
 * and the following ShowModal call runs them and returns the result. TearDown returns to the
 * folder saved in SetUp.
 */
#include "screens/kit/load_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "click.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "screens/kit/form_kit.h"
#include "support/test_support.h"

namespace {

using screen_test::click;

struct LoadForm : ::testing::Test {
  void SetUp() override {
    cwd = GetCurrentDir();
    // The dialog's files are looked up relative to the working directory, so the tests run from
    // the game folder.
    ASSERT_EQ(chdir(KZT_GAME_DIR), 0);
    formKit.soundOn = false;
    // Attaching addresses lets the tests check that the list box carries each item's object.
    items.AddObject("First scenario", &first);
    items.AddObject("Second scenario", &second);
  }
  // Restoring the folder keeps later tests independent of this one.
  void TearDown() override { EXPECT_EQ(chdir(cwd.c_str()), 0); }

  std::string cwd;
  int first = 1, second = 2;
  TStringList items;
};

TEST_F(LoadForm, OffersTheItemsWithTheirObjectsAndAnswers) {
  struct Case {
    const char* action;
    int result;
    int index;
  };
  // OK and a double-click answer 1, while Cancel and closing answer 2. In every case the second
  // item chosen in the script stays selected.
  for (const Case& c : {Case{"ok", 1, 1}, Case{"double", 1, 1}, Case{"cancel", 2, 1}, Case{"close", 2, 1}}) {
    TloadForm dialog(nullptr);
    // Before setup the blurb holds its default text, and setup replaces it.
    EXPECT_EQ(dialog.blurbLabel->Caption, "Select a scenario:");
    dialog.setup("Load Scenario", "Pick one:", &items);
    EXPECT_EQ(dialog.blurbLabel->Caption, "Pick one:");
    Application->ScriptModal([&](TForm&) {
      EXPECT_EQ(dialog.listBox->Items->Count(), 2);
      // The first item is preselected when the dialog opens.
      EXPECT_EQ(dialog.listBox->ItemIndex, 0);
      dialog.listBox->ItemIndex = 1;
      const std::string action = c.action;
      if (action == "ok") click(dialog, dialog.okOnImage);
      if (action == "double") dialog.listBox->OnDblClick(dialog.listBox);
      if (action == "cancel") click(dialog, dialog.cancelOnImage);
      if (action == "close") dialog.Close();
    });
    EXPECT_EQ(dialog.ShowModal(), c.result) << c.action;
    EXPECT_EQ(dialog.listBox->ItemIndex, c.index);
    EXPECT_EQ(dialog.listBox->Items->Objects(1), &second);
  }
}

// With an empty list the index is -1, and OK then answers 2, the same as Cancel.
TEST_F(LoadForm, OkWithNothingSelectedAnswersAsCancel) {
  TStringList none;
  TloadForm dialog(nullptr);
  dialog.setup("Running Mate", "Select a running mate:", &none);
  dialog.cancelOnImage->Visible = false;
  Application->ScriptModal([&](TForm&) {
    click(dialog, dialog.cancelOnImage);  // hidden: nothing there to click
    // A click where the hidden Cancel picture sat sets no result, so the dialog stays open.
    EXPECT_EQ(dialog.ModalResult, 0);
    click(dialog, dialog.okOnImage);
  });
  EXPECT_EQ(dialog.ShowModal(), 2);
  EXPECT_EQ(dialog.listBox->ItemIndex, -1);
}

TEST_F(LoadForm, PaintsTheSkinAndTheButtonPictures) {
  TloadForm dialog(nullptr);
  dialog.setup("Load Scenario", "Select a scenario:", &items);
  dialog.Show();
  dialog.Repaint();
  TBitmap face;
  face.AssignImage(dialog.Face());
  TBitmap ok;
  ok.LoadFromFile(buttonPicturePath("load/", "ok", true));
  const int x = dialog.okOnImage->Left, y = dialog.okOnImage->Top;
  // The OK button is drawn with its picture from the load set, sampled at (3,11) on both sides.
  EXPECT_EQ(face.Canvas->GetPixel(x + 3, y + 11), ok.Canvas->GetPixel(3, 11));
  // Masked corners and the 25 pixels past the 85-pixel cell show the face.
  EXPECT_EQ(face.Canvas->GetPixel(x, y), TColor(4194304));
  // (x + 100) lies past the 85-pixel cell, inside the 25 extra pixels.
  EXPECT_EQ(face.Canvas->GetPixel(x + 100, y + 11), TColor(4194304));
  EXPECT_EQ(face.Canvas->GetPixel(20, 37), clNavy);  // the frame line
  EXPECT_EQ(face.Canvas->GetPixel(60, 60), TColor(4194304));
  EXPECT_EQ(face.Canvas->GetPixel(45, 100), TColor(5963776));  // Shape1
  SavePicture(face, "pick_list.png");
  dialog.Hide();
}

}  // namespace
