/*
 * A splash window driven by a 10 ms timer and a tick count. The show event centres the window and
 * starts the timer. The first tick paints the window and blocks through the drum roll or a
 * two-second sleep. The second tick hides it, runs duringPause, sleeps for whatever is left of a
 * second and then sets the modal result. Keys and clicks only shorten the timer interval.
 */
#include "screens/setup/intro_form.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/forms/image.h"
#include "platform/forms/screen.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/errors.h"
#include "screens/kit/form_kit.h"
#include "shared/drawing.h"
#include "shared/messages.h"

TintroForm::TintroForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsNone;
  Color = clWhite;
  backgroundImage = make<TImage>();
  backgroundImage->SetBounds(0, 0, 150, 225);
  backgroundImage->Parent = this;
  backgroundImage->OnClick = [this](TObject* s) { backgroundImageClick(s); };
  try {
    backgroundImage->Picture->LoadFromFile(kIntroPicture);
  } catch (const std::exception& e) {
    // The window keeps its white face at the designed size.
    SystemMessageBox(std::string("Cannot load the picture \"") + kIntroPicture + "\": " + e.what(), "File Error");
  }
  Timer1 = make<TTimer>();
  Timer1->Enabled = false;
  Timer1->Interval = 10;
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  OnClick = [this](TObject* s) { FormClick(s); };

  // The creation step.
  Cursor = 1;
  const TBitmap* picture = backgroundImage->Picture->Bitmap;
  // When the picture failed to load, its bitmap is empty, so the designed size of 150 by 225
  // stands.
  ClientWidth = picture->Empty() ? 150 : picture->Width;
  ClientHeight = picture->Empty() ? 225 : picture->Height;
  backgroundImage->Top = 0;
  Top = Screen->Height / 2 - Height / 2;
  Left = Screen->Width / 2 - Width / 2;
  ticks_ = 0;
}

namespace {
// How long the splash waits for the window system to put it up.
constexpr int kFirstPaintLimit = 500;
}  // namespace

TintroForm::~TintroForm() = default;

void TintroForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  Timer1->Enabled = true;
}

void TintroForm::Timer1Timer(TObject*) {
  // ticks_ is raised before either test. The first tick therefore takes the ticks_ == 1 branch,
  // and the second takes the old == 1 branch.
  const int old = ticks_++;
  if (old == 1) {
    Timer1->Enabled = false;
    Hide();
    int pause = 1000;
    if (duringPause) {
      const auto start = std::chrono::steady_clock::now();
      duringPause();
      const auto spent = std::chrono::steady_clock::now() - start;
      // The pause shrinks by the time the work took, and never goes below zero: work of 1300 ms
      // leaves no pause, work of 400 ms leaves 600.
      pause -= static_cast<int>(std::min<long long>(
          pause, std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()));
    }
    formKit.sleep(pause);
    // On a quit request the modal result is left unset.
    if (formKit.quitRequested()) return;
    ModalResult = mrOk;
  }
  if (ticks_ == 1) {
    // The tick blocks for seconds: the splash must be on the screen first,
    // and no tick may come while the window system is being waited for.
    const bool running = Timer1->Enabled;
    Timer1->Enabled = false;
    PaintOnScreen(kFirstPaintLimit);
    if (!formKit.soundOn)
      formKit.sleep(2000);
    else
      playSound("sounds/drum_roll.wav", 0, true);
    if (formKit.quitRequested()) return;
    // The timer resumes only if it was running before. A quit request returns earlier and leaves
    // it stopped.
    Timer1->Enabled = running;
  }
}

void TintroForm::FormKeyPress(TObject*, char&) { Timer1->Interval = 5; }

void TintroForm::FormClick(TObject*) { Timer1->Interval = 5; }

void TintroForm::backgroundImageClick(TObject*) { Timer1->Interval = 5; }
