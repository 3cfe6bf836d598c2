/*
 * Builds a borderless, screen-centred splash window whose picture is painted in code, with a
 * "Loading" label over it. A timer that starts only once the window is shown counts ticks in
 * tickCount and adds dots to the label. On the last tick it hides the window and sets ModalResult
 * to mrOk.
 */
#include "editor/splash_screen_form.h"

#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 220;
constexpr int kLastTick = 10;

// Our own splash picture: a dark panel with a lighter band and the title.
void paintSplash(TBitmap& picture) {
  picture.SetSize(kWidth, kHeight);
  TCanvas& c = *picture.Canvas;
  c.Brush->Color = RGB(16, 32, 72);
  c.FillRect(TRect{0, 0, kWidth, kHeight});
  c.Brush->Color = RGB(40, 72, 140);
  c.FillRect(TRect{0, 70, kWidth, 130});
  c.Brush->Style = bsClear;
  c.Font->Name = "Arial";
  c.Font->Size = 20;
  c.Font->Style = TFontStyles{fsBold};
  c.Font->Color = clWhite;
  c.TextOut(24, 82, "Candidate Editor");
}

}  // namespace

TSplashScreenForm::TSplashScreenForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsNone;
  SplashImage = make<TImage>();
  SplashImage->Parent = this;
  SplashImage->AutoSize = true;
  paintSplash(*SplashImage->Picture->Bitmap);
  SplashImage->SetBounds(0, 0, kWidth, kHeight);
  ClientWidth = kWidth;
  ClientHeight = kHeight;
  // The window is centred from the screen size: on a 1920 x 1080 screen, Left is (1920 - 400) / 2
  // = 760 and Top is (1080 - 220) / 2 = 430.
  Left = (Screen->Width - kWidth) / 2;
  Top = (Screen->Height - kHeight) / 2;

  LoadingLabel = make<TLabel>();
  LoadingLabel->Parent = this;
  LoadingLabel->Transparent = true;
  LoadingLabel->Font->Color = clWhite;
  LoadingLabel->Font->Style = TFontStyles{fsBold};
  LoadingLabel->Left = 24;
  LoadingLabel->Top = kHeight - 32;
  LoadingLabel->Caption = "Loading";

  Timer1 = make<TTimer>();
  Timer1->Interval = 400;
  Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
  // The ticks are counted from the showing: what the opener does between
  // creating and showing the splash takes none of its time.
  Timer1->Enabled = false;
  OnShow = [this](TObject*) { Timer1->Enabled = true; };
}

TSplashScreenForm::~TSplashScreenForm() = default;

void TSplashScreenForm::Timer1Timer(TObject*) {
  // The dots follow tickCount modulo 4, so ticks 0 to 3 show zero to three dots and tick 4 starts
  // again from none; the last tick, 10, shows two.
  LoadingLabel->Caption = "Loading" + std::string(static_cast<size_t>(tickCount % 4), '.');
  InvalidateFace();
  // tickCount is still incremented after the last tick and ends at 11, but the timer is already
  // off by then.
  if (tickCount == kLastTick) {
    Timer1->Enabled = false;
    Hide();
    ModalResult = mrOk;
  }
  ++tickCount;
}
