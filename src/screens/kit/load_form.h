// The pick-list dialog: a skinned window with a title in its title band, a
// caption over a list box, and OK and Cancel pictures. Unlike the other
// screens its list, caption and pictures are real visible controls; the kit
// adds only the skin and the drag. Modal results: 1 OK (or a double click
// on a line), 2 Cancel or a closed window. OK while no line is selected
// answers 2 as well, so a caller that reads 1 always finds ItemIndex >= 0.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"

class TImage;
class TImageList;
class TLabel;
class TListBox;
class TShape;
class TStrings;

class TloadForm : public TForm {
 public:
  explicit TloadForm(TComponent* owner);
  ~TloadForm() override;

  TLabel* blurbLabel;
  TShape* Shape1;
  TListBox* listBox;
  TImage* okOnImage;
  TImage* cancelOnImage;
  int language = 0;

  // The items are not copied: they must live until the dialog is shown.
  void setup(const std::string& title, const std::string& caption, TStrings* items);
  const std::string& title() const { return title_; }

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void okOnImageClick(TObject* sender);
  void cancelOnImageClick(TObject* sender);
  void listBoxDblClick(TObject* sender);

 private:
  void loadButtonPictures();
  void setLanguageTexts();
  void fitTitle();

  std::unique_ptr<TImageList> pictures_;
  std::string title_;
  std::string caption_;
  TStrings* items_ = nullptr;
};
