/*
 * Builds a message box whose controls are all created hidden and handed to spots_, whose compose
 * draws onto a back buffer. setMessage wraps the text to the message label's width and counts
 * pages by its height. composeFace redraws the whole face into the buffer and FormPaint only
 * copies it, so each change runs composeFace and then Repaint. Mouse moves update hover states and
 * mouse ups dispatch clicks through the hot-spot lists, while space and Enter are handled in
 * FormKeyPress. registerMessageForm installs this form as the maker for the shared message dialog.
 */
#include "screens/kit/message_form.h"

#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "screens/kit/form_kit.h"
#include "shared/drawing.h"
#include "shared/text_pages.h"

namespace {
constexpr TColor kTextColour = 16750125;
const std::vector<std::string> kButtonPictures = {"yes", "ok", "no", "up-arrow", "down-arrow"};
}  // namespace

TmessageForm::TmessageForm(TComponent* owner) : TForm(owner) {
  // Cells of 85 x 23, the size of the Yes, OK and No buttons.
  spots_.makeCells(85, 23);
  ClientWidth = 330;
  ClientHeight = 162;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 1500;

  auto shape = [this](int top) {
    TShape* s = make<TShape>();
    s->SetBounds(0, top, 330, 25);
    s->Brush->Color = clNavy;
    s->Pen->Color = clBlue;
    s->Visible = false;
    return s;
  };
  // The title and footer bands, 25 high, at the top and the bottom.
  messageTitleShape = shape(1);
  footerShape = shape(136);

  auto label = [this](int left, int top, int width, int height) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, width, height);
    l->Font->Color = kTextColour;
    l->Transparent = true;
    l->Visible = false;
    return l;
  };
  messageTitleLabel = label(0, 4, 65, 18);
  messageTitleLabel->Font->Name = "Arial";
  messageTitleLabel->Font->Height = -16;
  messageLabel = label(32, 48, 265, 49);
  messageLabel->AutoSize = false;
  messageLabel->Font->Name = "MS Sans Serif";
  messageLabel->Font->Height = -11;
  helpLabel = label(32, 112, 0, 0);

  auto button = [this](int left, int top, int width, int height) {
    TButton* b = make<TButton>();
    b->SetBounds(left, top, width, height);
    b->Cursor = 2;
    b->Visible = false;
    return b;
  };
  yesButton = button(71, 104, 85, 23);
  okButton = button(119, 104, 85, 23);
  noButton = button(175, 104, 85, 23);
  upButton = button(298, 49, 24, 14);
  downButton = button(298, 79, 24, 14);
  // Yes, OK and No close the box with their result; the arrows only turn the page.
  yesButton->OnClick = [this](TObject*) { ModalResult = mrYes; };
  okButton->OnClick = [this](TObject*) { ModalResult = mrOk; };
  noButton->OnClick = [this](TObject*) { ModalResult = mrNo; };
  upButton->OnClick = [this](TObject*) { turnPage(-1); };
  downButton->OnClick = [this](TObject*) { turnPage(1); };
  emptyImage = make<TImage>();
  emptyImage->Visible = false;

  // The controls spots_ works with, the buttons in the same order as kButtonPictures.
  spots_.buttons = {yesButton, okButton, noButton, upButton, downButton};
  spots_.shapes = {messageTitleShape, footerShape};
  spots_.labels = {messageTitleLabel};

  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseDown(s, b, shift, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseUp(s, b, shift, x, y); };
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };

  // The creation step.
  formKit.enterProgramFolder();
  // Loaded before the first face is composed.
  loadButtonPictures();
  language = 0;
  setTitle();
  centreFormOnScreen(this);
  // Made after ClientWidth and ClientHeight are set, so it covers the whole client area.
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
  // An empty OK-only message, so the line list and page count exist before any caller sets one.
  setMessage("", true);
}

TmessageForm::~TmessageForm() = default;

void TmessageForm::loadButtonPictures() { spots_.loadCells(kButtonPictures, "message/"); }

void TmessageForm::setTitle() {
  messageTitleLabel->Caption = "Message";
  centreControlOnForm(messageTitleLabel, this);
}

void TmessageForm::setMessage(const std::string& text, bool okOnly) {
  // ShowHint is set on the buttons of the other set: Yes and No when okOnly, OK otherwise;
  // updateArrows sets it the same way on an arrow that cannot turn further.
  okButton->ShowHint = !okOnly;
  yesButton->ShowHint = okOnly;
  noButton->ShowHint = okOnly;
  messageLabel->Caption = text;
  messageLines_ = std::make_unique<TStringList>();
  // Wrapped to the label's width in its font; the label itself stays hidden and only gives the
  // text's box.
  wrapTextToLines(text, messageLines_.get(), messageLabel->Width, messageLabel->Font->Name, messageLabel->Font->Size,
                  messageLabel->Canvas);
  pageCount_ = countTextPages(messageLines_.get(), messageLabel->Canvas, messageLabel->Height, messageLabel->Font->Name,
                              messageLabel->Font->Size);
  // Each message starts at its first page; the face is not redrawn here, only at the next show.
  page_ = 0;
}

void TmessageForm::FormShow(TObject*) {
  setOctagonWindowRegion(this);
  // All picture states go back to 0 on each show, before the face is drawn.
  spots_.pictureStates.setAllValues(0);
  composeFace();
}

void TmessageForm::updateArrows() {
  // With 3 pages, page 0 flags the up arrow and page 2 the down arrow; a single page flags both.
  upButton->ShowHint = page_ == 0;
  downButton->ShowHint = page_ >= pageCount_ - 1;
}

void TmessageForm::turnPage(int by) {
  // Recomposed and then repainted, since painting only copies the buffer.
  page_ += by;
  composeFace();
  Repaint();
}

void TmessageForm::composeFace() {
  // The arrow flags are updated first so compose draws them for the current page.
  updateArrows();
  clearFace(backBuffer_.get(), Color);
  TCanvas* c = backBuffer_->Canvas;
  spots_.compose(c);
  drawTextPage(messageLines_.get(), c, messageLabel->Left, messageLabel->Top, messageLabel->Width,
               messageLabel->Height, messageLabel->Font->Name, messageLabel->Font->Size, messageLabel->Font->Color, true,
               page_);
  // The border is drawn last, over everything else.
  drawOctagonBorder(this, c);
}

void TmessageForm::FormPaint(TObject*) { Canvas->Draw(0, 0, backBuffer_.get()); }

void TmessageForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  formKit.startFormDrag(x, y, MainGraphics::topBand, this);
}

void TmessageForm::FormMouseMove(TObject*, TShiftState, int x, int y) {
  formKit.moveFormDrag(x, y, this);
  // Recomposed only when the hover check reports a change.
  if (hoverHotSpotLists(&spots_.pictureButtons, &spots_.images, &spots_.pictureStates, x, y, helpLabel, &spots_.buttons,
                        &iconHotSpots_, &spots_.buttonStates, formKit.hoverHelpOn)) {
    composeFace();
    Repaint();
  }
}

void TmessageForm::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  // The drag ends before the click is dispatched.
  formKit.endFormDrag(x, y, this);
  clickHotSpotLists(&spots_.pictureButtons, &spots_.images, x, y, formKit.soundOn, &spots_.buttons, &iconHotSpots_,
                    button);
}

void TmessageForm::FormKeyPress(TObject* sender, char& key) {
  // Enter is forwarded only while mainKeyPress is set; every other key does nothing.
  if (key == ' ')
    ModalResult = mrYes;  // in both button sets
  else if (key == '\r' && formKit.mainKeyPress)
    formKit.mainKeyPress(sender, key);
}

void registerMessageForm() {
  // Each dialog the shared code asks for is a new form with the given owner.
  SetMessageDialogMaker(
      [](TComponent* owner) -> std::unique_ptr<TMessageDialog> { return std::make_unique<TmessageForm>(owner); });
}
