// The editor's two small choosers: the scenario folder to open, and a
// colour word.
#pragma once

#include <string>

#include "platform/forms/form.h"

class TButton;
class TImage;
class TListBox;

// "Choose Scenario To Load": the caller fills lstScenarios; OK is the
// default button and needs a choice.
class TSelectScenarioForm : public TForm {
 public:
  explicit TSelectScenarioForm(TComponent* owner);

  TListBox* lstScenarios;
  TButton* btnOK;
  TButton* btnCancel;

  // Selects the first name, or disables OK for an empty list.
  void FormShow(TObject* sender);
};

// "Select Color": the sixteen colour words with a swatch of the chosen one.
// colourName is the word it opens on and, after OK, the choice in lower
// case; Cancel empties it, the close box leaves it.
class TChangeColourForm : public TForm {
 public:
  explicit TChangeColourForm(TComponent* owner);

  TListBox* ListBox1;
  TImage* Image1;
  TButton* OkButton;
  TButton* CancelButton;
  std::string colourName;

  void FormShow(TObject* sender);
  void ListBox1Click(TObject* sender);
  void CancelButtonClick(TObject* sender);

 private:
  void showChoice();
};
