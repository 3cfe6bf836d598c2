/*
 * Builds two small modal dialogs in code: a list of scenario folders with Ok and Cancel, and a
 * list of colours with a swatch. Each constructor sets fixed client sizes and control bounds and
 * wires events as lambdas, and each FormShow selects a starting entry. The colour dialog keeps the
 * chosen name in colourName, lower-cased; the caller reads it after the dialog closes, and the
 * Cancel button's click clears it.
 */
#include "editor/small_dialogs.h"

#include <QWidget>

#include "editor/utils.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/list_box.h"
#include "platform/rtl/sysutils.h"
#include "shared/colour_names.h"

namespace {

// Every button is 75 by 25 and, through ModalResult, closes the modal form with the given result.
TButton* makeButton(TForm* form, const char* caption, int left, int top, int result) {
  auto* b = form->make<TButton>();
  b->Parent = form;
  b->Caption = caption;
  b->SetBounds(left, top, 75, 25);
  b->ModalResult = result;
  return b;
}

// "light-blue" -> "Light-Blue".
std::string capitalised(const std::string& word) {
  std::string out = word;
  bool start = true;
  for (char& c : out) {
    if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A letter is raised only at the start or right after a hyphen, and only a to z change, so
    // "x-1y" gives "X-1y".
    start = c == '-';
  }
  return out;
}

}  // namespace

TSelectScenarioForm::TSelectScenarioForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsDialog;
  Caption = "Choose Scenario To Load";
  ClientWidth = 303;
  ClientHeight = 315;
  lstScenarios = make<TListBox>();
  lstScenarios->Parent = this;
  lstScenarios->SetBounds(8, 8, 287, 265);
  btnOK = makeButton(this, "Ok", 139, 282, mrOk);
  btnOK->Default = true;
  btnCancel = makeButton(this, "Cancel", 220, 282, mrCancel);
  btnCancel->Cancel = true;
  // A double click on a line chooses it, as in any file chooser.
  lstScenarios->OnDblClick = [this](TObject*) {
    if (lstScenarios->ItemIndex >= 0) ModalResult = mrOk;
  };
  // The window itself shows no focus: Tab goes round its controls only.
  Handle()->setFocusPolicy(Qt::ClickFocus);
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TSelectScenarioForm::FormShow(TObject*) {
  const bool any = lstScenarios->Items->Count() > 0;
  // With no folders nothing is selected and Ok is disabled, so only Cancel can close the dialog.
  if (any) lstScenarios->ItemIndex = 0;
  btnOK->Enabled = any;
}

TChangeColourForm::TChangeColourForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsDialog;
  Caption = "Select Color";
  ClientWidth = 211;
  ClientHeight = 245;
  ListBox1 = make<TListBox>();
  ListBox1->Parent = this;
  ListBox1->SetBounds(8, 8, 137, 229);
  for (const TColourName& entry : colourNames()) ListBox1->Items->Add(capitalised(entry.word));
  ListBox1->OnClick = [this](TObject* sender) { ListBox1Click(sender); };
  Image1 = make<TImage>();
  Image1->Parent = this;
  Image1->SetBounds(156, 8, 41, 41);
  Handle()->setFocusPolicy(Qt::ClickFocus);
  OkButton = makeButton(this, "Ok", 152, 212, mrOk);
  OkButton->Width = 51;
  // Enter takes the colour chosen; Escape closes as the close box does.
  OkButton->Default = true;
  CancelButton = makeButton(this, "Cancel", 152, 180, mrCancel);
  CancelButton->Visible = false;
  // Clearing colourName leaves no colour chosen.
  CancelButton->OnClick = [this](TObject* sender) { CancelButtonClick(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TChangeColourForm::FormShow(TObject*) {
  // Selects the last entry that matches colourName, ignoring case, or the first entry when none
  // does; showChoice then sets colourName again, in lower case.
  int chosen = 0;
  for (int i = 0; i < ListBox1->Items->Count(); ++i)
    if (SameText(ListBox1->Items->Get(i), colourName)) chosen = i;
  ListBox1->ItemIndex = chosen;
  showChoice();
}

void TChangeColourForm::ListBox1Click(TObject*) {
  if (ListBox1->ItemIndex >= 0) showChoice();
}

void TChangeColourForm::CancelButtonClick(TObject*) { colourName.clear(); }

// Takes the selected entry as the colour, lower-cased back from its capitalised form, and repaints
// the swatch at the image's size.
void TChangeColourForm::showChoice() {
  colourName = LowerCase(ListBox1->Items->Get(ListBox1->ItemIndex));
  paintColourSwatch(*Image1->Picture->Bitmap, Image1->Width, Image1->Height, colourName);
  Image1->Invalidate();
}
