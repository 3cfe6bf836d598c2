/*
 * Checks the splash form: Show enables its timer, each Timer1Timer call advances the caption
 * through "Loading" with zero to three dots, and the eleventh call stops the timer and sets
 * ModalResult to mrOk. The rendered face must then show a white caption straight on the dark
 * background.
 */
#include "editor/splash_screen_form.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

#include <QImage>
#include <filesystem>

#include "platform/forms/label.h"
#include "platform/forms/timer.h"

namespace {

TEST(SplashScreenForm, CountsElevenTicksOfDotsThenClosesWithOk) {
  TSplashScreenForm splash(nullptr);
  EXPECT_EQ(splash.Timer1->Interval, 400);
  EXPECT_FALSE(splash.Timer1->Enabled);
  splash.Show();
  EXPECT_TRUE(splash.Timer1->Enabled);
  const char* const captions[] = {"Loading",    "Loading.", "Loading..", "Loading...", "Loading",  "Loading.",
                                  "Loading..",  "Loading...", "Loading", "Loading.",   "Loading.."};
  for (int tick = 0; tick < 11; ++tick) {
    // ModalResult is still mrNone before each of the eleven calls, so only the last one closes the
    // form.
    EXPECT_EQ(splash.ModalResult, mrNone) << tick;
    splash.Timer1Timer(splash.Timer1);
    EXPECT_EQ(splash.LoadingLabel->Caption, captions[tick]) << tick;
  }
  EXPECT_EQ(splash.ModalResult, mrOk);
  EXPECT_FALSE(splash.Timer1->Enabled);
  EXPECT_EQ(splash.tickCount, 11);

  splash.Repaint();
  const QImage& face = splash.Face();
  face.save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_splash.png"));
  // The white caption over the dark picture, without a box behind it.
  const int x0 = splash.LoadingLabel->Left, y0 = splash.LoadingLabel->Top;
  int white = 0, dark = 0;
  for (int y = y0; y < y0 + splash.LoadingLabel->Height; ++y)
    for (int x = x0; x < x0 + splash.LoadingLabel->Width; ++x) {
      const QRgb p = face.pixel(x, y);
      white += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
      // Background pixels outnumbering white ones inside the label's rectangle show that no box is
      // painted behind the text.
      dark += p == qRgb(16, 32, 72);
    }
  EXPECT_GT(white, 10);
  EXPECT_GT(dark, white);
}

}  // namespace
