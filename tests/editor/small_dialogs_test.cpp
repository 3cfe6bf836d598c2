/*
 * Checks the scenario chooser, which enables OK and selects the first name only when its list
 * holds names, and the colour dialog, which matches its opening word against sixteen words
 * regardless of case, falls back to "red" when none matches, and paints a swatch lightened above
 * and plain below. Each modal run is scripted by handing Application->ScriptModal a step before
 * ShowModal, so a click or a close ends the dialog without a user.
 */
#include "editor/small_dialogs.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

#include <QImage>
#include <filesystem>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/list_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace {

TEST(SelectScenarioForm, SelectsTheFirstNameOrRefusesOkOnAnEmptyList) {
  TSelectScenarioForm empty(nullptr);
  empty.FormShow(&empty);
  EXPECT_FALSE(empty.btnOK->Enabled);
  EXPECT_EQ(empty.lstScenarios->ItemIndex, -1);

  TSelectScenarioForm chooser(nullptr);
  EXPECT_EQ(chooser.Caption, "Choose Scenario To Load");
  chooser.lstScenarios->Items->Add("base");
  chooser.lstScenarios->Items->Add("mine");
  // Registered before ShowModal, the step clicks OK once the form is up; by then the shown form
  // has selected entry 0 of the two names.
  Application->ScriptModal([](TForm& form) { dynamic_cast<TSelectScenarioForm&>(form).btnOK->Click(); });
  EXPECT_EQ(chooser.ShowModal(), mrOk);
  EXPECT_TRUE(chooser.btnOK->Enabled);
  EXPECT_EQ(chooser.lstScenarios->ItemIndex, 0);
  EXPECT_TRUE(chooser.btnOK->Default);
  EXPECT_TRUE(chooser.btnCancel->Cancel);
}

TEST(ChangeColourForm, OpensOnTheWordAndPaintsItsSwatch) {
  TChangeColourForm dialog(nullptr);
  ASSERT_EQ(dialog.ListBox1->Items->Count(), 16);
  EXPECT_EQ(dialog.ListBox1->Items->Get(2), "Light-Blue");
  EXPECT_EQ(dialog.ListBox1->Items->Get(15), "Green-Alternate");

  const struct {
    const char* opening;
    int index;
    const char* word;
    TColor top, bottom;
  } cases[] = {
      {"LIGHT-BLUE", 2, "light-blue", RGB(68, 199, 255), RGB(53, 154, 255)},
      {"teal", 0, "red", RGB(255, 0, 0), RGB(255, 0, 0)},
      {"", 0, "red", RGB(255, 0, 0), RGB(255, 0, 0)},
  };
  for (const auto& c : cases) {
    dialog.colourName = c.opening;
    dialog.FormShow(&dialog);
    EXPECT_EQ(dialog.ListBox1->ItemIndex, c.index) << c.opening;
    EXPECT_EQ(dialog.colourName, c.word);
    const TBitmap& swatch = *dialog.Image1->Picture->Bitmap;
    EXPECT_EQ(swatch.Height, 40);
    // Rows 0 and 39 are the first and last of the 40-high swatch: LIGHT-BLUE gives the lightened
    // 68,199,255 on top and the plain 53,154,255 below, while red is the same in both.
    EXPECT_EQ(swatch.Canvas->Pixels[20][0], c.top) << c.opening;
    EXPECT_EQ(swatch.Canvas->Pixels[20][39], c.bottom) << c.opening;
  }

  // A click on another word repaints and takes it.
  dialog.ListBox1->ItemIndex = 11;
  // With entry 11 selected, the click handler stores the word in lower case and repaints, so the
  // bottom row holds plain brown.
  dialog.ListBox1Click(dialog.ListBox1);
  EXPECT_EQ(dialog.colourName, "brown");
  EXPECT_EQ(dialog.Image1->Picture->Bitmap->Canvas->Pixels[0][39], RGB(164, 82, 0));
  dialog.Repaint();
  dialog.Face().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_colour_dialog.png"));
}

TEST(ChangeColourForm, OkKeepsTheChoiceCancelEmptiesItTheCloseBoxLeavesIt) {
  TChangeColourForm dialog(nullptr);
  dialog.colourName = "Purple";
  Application->ScriptModal([](TForm& form) { dynamic_cast<TChangeColourForm&>(form).OkButton->Click(); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(dialog.colourName, "purple");

  // The close box gives mrCancel yet keeps the word that OK stored.
  Application->ScriptModal([](TForm& form) { form.Close(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(dialog.colourName, "purple");

  // Though hidden, Cancel still ends the dialog with mrCancel and empties the word.
  EXPECT_FALSE(dialog.CancelButton->Visible);
  Application->ScriptModal([](TForm& form) { dynamic_cast<TChangeColourForm&>(form).CancelButton->Click(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(dialog.colourName, "");
}

}  // namespace
