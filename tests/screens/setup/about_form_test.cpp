/*
 * Tests the about screen: how its credits shift the lower block, that only the close picture ends
 * its modal loop, and that the web address calls the configured URL opener and paints in aqua. The
 * fixture runs each test from the built game folder with sound off, and returns to the previous
 * directory afterwards.
 */
#include "screens/setup/about_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "click.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/help/process.h"
#include "platform/rtl/files.h"
#include "screens/kit/form_kit.h"
#include "support/test_support.h"

namespace {

using screen_test::click;

struct AboutScreen : ::testing::Test {
  void SetUp() override {
    cwd = GetCurrentDir();
    ASSERT_EQ(chdir(KZT_GAME_DIR), 0);
    formKit.soundOn = false;
  }
  void TearDown() override { EXPECT_EQ(chdir(cwd.c_str()), 0); }
  std::string cwd;
};

TEST_F(AboutScreen, TheCreditsPushTheLowerBlockDownByTheirHeight) {
  TAboutTexts none;
  none.credits.clear();
  TaboutForm plain(nullptr, none);
  EXPECT_EQ(plain.creditsShift(), 0);
  // With no credits, the baseline layout is 445 high and the URL picture sits at 350.
  EXPECT_EQ(plain.ClientHeight, 445);
  EXPECT_EQ(plain.urlImage->Top, 350);
  TaboutForm form(nullptr);
  // The label's font goes onto its canvas first, so TextHeight measures in that font.
  plain.creditsLabel->Canvas->Font->Assign(*plain.creditsLabel->Font);
  // The shift is six text lines plus 14: at a text height of 15, d is 104 and the form is 549
  // high.
  const int d = 6 * plain.creditsLabel->Canvas->TextHeight("A") + 14;
  EXPECT_EQ(form.creditsShift(), d);
  EXPECT_EQ(form.ClientHeight, 445 + d);
  for (auto [moved, still] : {std::pair<TControl*, TControl*>{form.urlImage, plain.urlImage},
                              {form.copyrightLabel, plain.copyrightLabel},
                              {form.corporateImage, plain.corporateImage},
                              {form.commentsLabel, plain.commentsLabel}})
    EXPECT_EQ(moved->Top, still->Top + d);
  // The top label sits above the credits and keeps its place.
  EXPECT_EQ(form.stumpwickLabel->Top, plain.stumpwickLabel->Top);
}

TEST_F(AboutScreen, OnlyTheClosePictureClosesIt) {
  TaboutForm form(nullptr);
  bool refused = false;
  form.OnMessage = [&](TObject*, unsigned, intptr_t, intptr_t) {
    // True only if the earlier close command was turned down while the form stayed up without a
    // result.
    refused = form.ModalResult == 0 && form.Visible;
    click(form, form.doneImage);
  };
  Application->ScriptModal([&](TForm&) {
    form.Close();  // the system's close command, answered once the loop asks
    form.PostMessage(WM_USER);
  });
  // Clicking the done picture gives the modal result 1.
  EXPECT_EQ(form.ShowModal(), 1);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(form.canClose);
}

TEST_F(AboutScreen, TheWebAddressOpensInTheBrowserAndPaintsOutlined) {
  kzt_test::TempDir dir;
  // The answer appears whole: written aside, then renamed.
  const std::string opener = dir.Write("opener", "#!/bin/sh\necho \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
  chmod(opener.c_str(), 0755);
  // The previous opener is kept so that it can be put back at the end.
  const std::string old = SetUrlOpener(opener);
  TaboutForm form(nullptr);
  form.Show();
  click(form, form.urlImage);
  // Waits up to 6000 steps of 10 ms, about a minute, for the script to finish.
  for (int i = 0; i < 6000 && !FileExists(opener + ".out"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFileBytes(opener + ".out"), "https://stumpwick.example.org/\n");
  SetUrlOpener(dir.Path() + "/no-such-opener");
  click(form, form.urlImage);  // nothing happens, nothing is said
  SetUrlOpener(old);

  const TBitmap* face = form.backBuffer();
  bool aqua = false;
  // Any aqua pixel inside the URL label's rectangle counts as the outline.
  for (int x = form.urlLabel->Left; x < form.urlLabel->Left + form.urlLabel->Width; ++x)
    for (int y = form.urlLabel->Top; y < form.urlLabel->Top + form.urlLabel->Height; ++y)
      aqua = aqua || face->Canvas->GetPixel(x, y) == clAqua;
  EXPECT_TRUE(aqua);
  TBitmap corporate;
  corporate.LoadFromFile("graphics/general/english/about/corporate.bmp");
  // One pixel of the corporate picture, 60 across and 2 down, must match the file drawn on the
  // back buffer.
  EXPECT_EQ(face->Canvas->GetPixel(form.corporateImage->Left + 60, form.corporateImage->Top + 2),
            corporate.Canvas->GetPixel(60, 2));
  EXPECT_EQ(form.logoImage->Top, form.corporateImage->Top + 81);
  SavePicture(*face, "about_screen.png");
  // Set before hiding, because the close test shows canClose is only true after the close picture
  // is clicked.
  form.canClose = true;
  form.Hide();
}

}  // namespace
