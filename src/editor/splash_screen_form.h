// The picture the editor shows while it starts: "Loading" with a growing row
// of dots, for eleven ticks of 400 ms, then it closes itself with OK.
#pragma once

#include "platform/forms/form.h"

class TImage;
class TLabel;
class TTimer;

class TSplashScreenForm : public TForm {
 public:
  explicit TSplashScreenForm(TComponent* owner);
  ~TSplashScreenForm() override;

  TImage* SplashImage;
  TLabel* LoadingLabel;
  TTimer* Timer1;
  int tickCount = 0;

  void Timer1Timer(TObject* sender);
};
