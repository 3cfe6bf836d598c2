// The about screen: the title, the publisher's line, the credits, the
// contact address, the two pictures, the web address (a click opens it in
// the browser) and the notice line. Only the close picture closes it.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/rtl/strings.h"
#include "screens/kit/form_kit.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TImage;
class TLabel;
class TShape;

// The deployment texts of the screen.
struct TAboutTexts {
  std::string productUrl = "https://stumpwick.example.org/";
  std::string contactUrl = "stumpwick.example.org/contact";
  std::string notice = "(c) 2026 Veldmark";
  std::vector<std::string> credits = {
      "Programming and Design:",      "the Stumpwick team",   "Photography: the picture generator",
      "Documentation: the help pages", "Scenario Design:",     "the scenario writers",
  };
};

class TaboutForm : public TForm {
 public:
  explicit TaboutForm(TComponent* owner, TAboutTexts texts = {});
  ~TaboutForm() override;

  TLabel* presentsNameLabel;
  TLabel* presentsLabel;
  TLabel* stumpwickLabel;
  TLabel* creditsLabel;
  TLabel* commentsLabel;
  TLabel* emailLabel;
  TImage* corporateImage;
  TImage* logoImage;
  TShape* pictureShape;
  TShape* corporateShape;
  TLabel* visitLabel;
  TLabel* urlLabel;
  TImage* urlImage;
  TLabel* copyrightLabel;
  TImage* doneImage;

  bool canClose = false;
  TStringList creditLines;
  // How far the credits pushed the lower block down.
  int creditsShift() const { return shift_; }
  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& allow);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void doneImageClick(TObject* sender);
  void urlLabelClick(TObject* sender);
  void composeScreen();

 private:
  void setTexts();
  void buildCredits();

  TAboutTexts texts_;
  int shift_ = 0;
  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_;
};

extern TaboutForm* aboutForm;
