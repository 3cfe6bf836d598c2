// The splash shown once before the start screen: a picture on a white
// borderless window, a drum roll (or a two-second pause with sound off),
// then the window hides, waits a second and closes with result 1. A key
// or a click shortens only the gap before the closing tick.
#pragma once

#include <functional>

#include "platform/forms/form.h"

class TImage;
class TTimer;

class TintroForm : public TForm {
 public:
  explicit TintroForm(TComponent* owner);
  ~TintroForm() override;

  // Work done while the window waits out of sight; its time comes off the
  // wait.
  std::function<void()> duringPause;

  TImage* backgroundImage;
  TTimer* Timer1;
  int ticks() const { return ticks_; }

  void FormShow(TObject* sender);
  void Timer1Timer(TObject* sender);
  void FormKeyPress(TObject* sender, char& key);
  void FormClick(TObject* sender);
  void backgroundImageClick(TObject* sender);

 private:
  int ticks_ = 0;
};

// Where the build puts the splash picture.
constexpr const char* kIntroPicture = "graphics/general/intro.bmp";
