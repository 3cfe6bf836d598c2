/*
 * Builds the turn summary screen control by control in code and wires its events. The page state
 * lives in summary, and showPage copies it onto the arrows, date, movement labels and list. Each
 * show resets to the first page. Clicking an arrow pages the summary and shows the page again. The
 * close picture or the space key sets ModalResult to 1, which ends ShowModal in showTurnSummary;
 * the form is then destroyed when that function returns.
 */
#include "screens/turn/turn_summary_form.h"

#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_host.h"
#include "screens/main/main_screen_view.h"
#include "screens/turn/turn_cycle.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

// Set by the constructor and cleared by the destructor, but only while it still points at that
// form.
TturnSummaryForm* turnSummaryForm = nullptr;

namespace {
constexpr TColor kPanelColour = 0x5B0000;  // RGB(0, 0, 91)
constexpr TColor kTextColour = 16750125;
// The two columns of movements: the first ends a blank before the second,
// the second at the form's right edge less the first's margin.
constexpr int kFirstColumnLeft = 84, kSecondColumnLeft = 356, kColumnGap = 4;
// Example: the first column is 356 - 4 - 84 = 268 pixels wide, the second 772 - 356 - 84 = 332.
constexpr int kMovementWidths[2] = {kSecondColumnLeft - kColumnGap - kFirstColumnLeft, 772 - kSecondColumnLeft - 84};
}  // namespace

TturnSummaryForm::TturnSummaryForm(TComponent* owner, TGameXml* game) : TForm(owner), summary(game) {
  turnSummaryForm = this;
  ClientWidth = 772;
  ClientHeight = 389;
  BorderStyle = bsNone;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 2700;
  Font->Name = "MS Sans Serif";
  Font->Size = 8;
  // The pictures are the program's.
  formKit.enterProgramFolder();

  // Each helper makes a control, parents it to the form, sets its bounds and returns it for the
  // styling that follows.
  auto shape = [this](int left, int top, int width, int height) {
    TShape* s = make<TShape>();
    s->Parent = this;
    s->SetBounds(left, top, width, height);
    s->Pen->Color = clBlue;
    return s;
  };
  Shape1 = shape(32, 108, 708, 241);
  Shape1->Brush->Color = kPanelColour;
  messageTitleShape = shape(0, 1, 772, 26);
  messageTitleShape->Brush->Style = bsClear;
  footerShape = shape(0, 363, 772, 25);
  footerShape->Brush->Style = bsClear;

  auto label = [this](int left, int top) {
    TLabel* l = make<TLabel>();
    l->Parent = this;
    l->SetBounds(left, top, 0, 0);
    l->Transparent = true;
    l->Font->Color = kTextColour;
    return l;
  };
  messageTitleLabel = label(0, 4);
  messageTitleLabel->Font->Name = "Arial";
  messageTitleLabel->Font->Size = 12;
  dateLabel = label(40, 40);
  wherePlayer1Label = label(kFirstColumnLeft, 64);
  wherePlayer2Label = label(kSecondColumnLeft, 64);
  wherePlayer3Label = label(kFirstColumnLeft, 80);
  wherePlayer4Label = label(kSecondColumnLeft, 80);
  helpLabel = label(42, 368);

  auto image = [this](int left, int top, int width, int height, const char* name) {
    TImage* i = make<TImage>();
    i->Parent = this;
    i->SetBounds(left, top, width, height);
    i->Cursor = 2;
    // These loads come after enterProgramFolder above, so that the pictures are read from the
    // program's folder.
    loadSkinPicture(i, buttonPicturePath("turn-summary/", name, true));
    return i;
  };
  upImage = image(33, 63, 25, 17, "up-arrow");
  downImage = image(32, 82, 25, 17, "down-arrow");
  doneImage = image(0, 6, 18, 19, "close");
  upImage->OnClick = [this](TObject* s) { upImageClick(s); };
  downImage->OnClick = [this](TObject* s) { downImageClick(s); };
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };

  turnSummaryListBox = make<TListBox>();
  turnSummaryListBox->Parent = this;
  turnSummaryListBox->SetBounds(40, 116, 692, 225);
  turnSummaryListBox->Color = kPanelColour;
  turnSummaryListBox->Font->Color = kTextColour;
  turnSummaryListBox->ItemHeight = 13;
  // The list box shares the form's key handler, so the space key closes the screen even while the
  // list has focus.
  turnSummaryListBox->OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };

  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseDown(s, b, shift, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseUp(s, b, shift, x, y); };
  // The title band drags the window like the form's own top.
  messageTitleShape->OnMouseDown = OnMouseDown;
  messageTitleShape->OnMouseMove = OnMouseMove;
  messageTitleShape->OnMouseUp = OnMouseUp;

  // showPage is not called here; the first page is filled by FormShow, after whereLabels below is
  // set.
  language = 0;
  setTexts();
  whereLabels = {wherePlayer1Label, wherePlayer2Label, wherePlayer3Label, wherePlayer4Label};
}

TturnSummaryForm::~TturnSummaryForm() {
  // A newer form that has taken the global pointer keeps it.
  if (turnSummaryForm == this) turnSummaryForm = nullptr;
}

void TturnSummaryForm::setTexts() {
  messageTitleLabel->Caption = "Turn Summary";
  helpLabel->Caption = "Press the space bar or click the X button to continue.";
  // The title is centred only after its caption is set, since its width follows the text.
  centreControlOnForm(messageTitleLabel, this);
}

void TturnSummaryForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  // The close picture is placed 20 pixels in from the right edge each time the screen is shown.
  doneImage->Left = ClientWidth - doneImage->Width - 20;
  doneImage->Top = 6;
  // Every show starts again at the first page.
  summary.offset = 0;
  showPage();
}

void TturnSummaryForm::updateArrows() {
  upImage->Visible = summary.upVisible();
  downImage->Visible = summary.downVisible();
}

void TturnSummaryForm::showPage() {
  updateArrows();
  dateLabel->Caption = summary.dateText();
  for (int i = 0; i < TTurnSummary::kLinesPerPage; ++i) {
    TLabel* l = whereLabels[static_cast<size_t>(i)];
    // Text too wide for its column is cut and ended with "..".
    l->Caption = fitTextToWidth(summary.movementText(i), "..", kMovementWidths[i % 2], l->Font->Name, l->Font->Size);
  }
  // With no current player the list is emptied rather than left with old lines.
  if (TStrings* lines = summary.summaryLines())
    wrapLinesIntoListBox(turnSummaryListBox, lines, 1);
  else
    turnSummaryListBox->Items->Clear();
  Invalidate();
}

void TturnSummaryForm::FormPaint(TObject*) { drawOctagonBorder(this, Canvas); }

void TturnSummaryForm::FormKeyPress(TObject*, char& key) {
  // Only the space key closes the screen; other keys do nothing here.
  if (key == ' ') ModalResult = 1;
}

void TturnSummaryForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  // The drag starts only when the press falls in the top band.
  formKit.startFormDrag(x, y, MainGraphics::topBand, this);
}

void TturnSummaryForm::FormMouseMove(TObject*, TShiftState, int x, int y) { formKit.moveFormDrag(x, y, this); }

void TturnSummaryForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
  formKit.endFormDrag(x, y, this);
}

void TturnSummaryForm::doneImageClick(TObject*) {
  playFormClose();
  // ModalResult 1 ends the modal loop after the close sound.
  ModalResult = 1;
}

void TturnSummaryForm::upImageClick(TObject*) {
  summary.pageUp();
  showPage();
}

void TturnSummaryForm::downImageClick(TObject*) {
  summary.pageDown();
  showPage();
}

// The form lives on the stack: ShowModal blocks until it closes, and the form is freed when this
// function returns. The owner is updated afterwards so that the area the form covered is painted
// again.
void showTurnSummary(TForm* owner, TGameXml* game) {
  TturnSummaryForm screen(owner, game);
  screen.ShowModal();
  if (owner) owner->Update();
}

void recapButtonClick(TMainScreenHost& host) {
  showTurnSummary(host.mainForm(), host.game());
  // The panels are refreshed once the summary has closed.
  host.refreshHud();
}
