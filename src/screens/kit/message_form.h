// The game's own message box: a small navy window cut to an octagon with a
// title, a page of centred wrapped text and OK, or Yes and No; arrows page
// through a long text. Modal results: 1 OK, 6 Yes, 7 No, and 2 when the
// window is closed. The space key answers 6 in both button sets.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/rtl/strings.h"
#include "screens/kit/form_kit.h"
#include "shared/hot_spots.h"
#include "shared/message_dialog.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TButton;
class TImage;
class TImageList;
class TLabel;
class TShape;

class TmessageForm : public TForm, public TMessageDialog {
 public:
  explicit TmessageForm(TComponent* owner);
  ~TmessageForm() override;

  void setMessage(const std::string& text, bool okOnly) override;
  int ShowModal() override { return TForm::ShowModal(); }
  void placeTop(int top) override { Top = top; }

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
  TImage* emptyImage;

  int language = 0;
  int pageCount() const { return pageCount_; }
  int page() const { return page_; }
  const TStrings* messageLines() const { return messageLines_.get(); }
  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  const QUIBintArray& buttonStates() const { return spots_.buttonStates; }

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormKeyPress(TObject* sender, char& key);
  void composeFace();

 private:
  void loadButtonPictures();
  void setTitle();
  void updateArrows();
  void turnPage(int by);

  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_{5};
  std::unique_ptr<TStringList> messageLines_;
  THotSpotList iconHotSpots_;
  int pageCount_ = 1;
  int page_ = 0;
};

// Makes showMessageBox and askYesNo use this box.
void registerMessageForm();
