// The game's own message box: a small navy window cut to an octagon with a
// title, a page of centred wrapped text and OK, or Yes and No; arrows page
// through a long text. Modal results: 1 OK, 6 Yes, 7 No; the space key
// answers 6 in both sets.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/rtl/strings.h"
#include "shared/hot_spots.h"
#include "shared/message_dialog.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TButton;
class TLabel;
class TShape;

class TmessageForm : public TForm, public TMessageDialog {
 public:
  explicit TmessageForm(TComponent* owner);
  ~TmessageForm() override;

  void setMessage(const std::string& text, bool okOnly) override;
  int ShowModal() override { return TForm::ShowModal(); }

  TShape* messageTitleShape;
  TShape* footerShape;
  TLabel* messageTitleLabel;
  TLabel* messageLabel;
  TLabel* helpLabel;
  TButton* yesButton;
  TButton* okButton;
  TButton* noButton;
  TButton* upButton;
  TButton* downButton;

  // The main screen's options, until the main screen hands them over.
  bool soundOn = false;
  bool hoverHelpOn = true;

  int pageCount() const { return pageCount_; }
  int page() const { return page_; }
  const TStrings* messageLines() const { return messageLines_.get(); }
  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormKeyPress(TObject* sender, char& key);
  void composeFace();

 private:
  void updateArrows();
  void drawButton(const TButton* button, bool hovered);

  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TStringList> messageLines_;
  THotSpotList buttonHotSpots_;
  THotSpotList shapes_;
  QUIBintArray buttonStates_{5};
  int pageCount_ = 0;
  int page_ = 0;
};

// Makes showMessageBox and askYesNo use this box.
void registerMessageForm();
