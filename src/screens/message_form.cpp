/*
 * Builds and runs the game's message box. All of its controls stay invisible and serve only as
 * layout: composeFace paints the visible ones onto a back buffer, and FormPaint copies that buffer
 * to the window. Throughout the form, a control's ShowHint flag marks it as hidden from that
 * painting. setMessage picks the button set and wraps the text into pages. The arrows change the
 * page and recompose; hover and clicks go through the shared hot-spot lists.
 */
#include "screens/message_form.h"

#include "platform/forms/button.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "shared/drawing.h"
#include "shared/text_pages.h"

namespace {
constexpr TColor kTextColour = 16750125;
}

TmessageForm::TmessageForm(TComponent* owner) : TForm(owner) {
  ClientWidth = 330;
  ClientHeight = 162;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 1500;

  // Each shape is a navy band with a blue edge, spanning the 330-pixel width at the given top.
  auto shape = [this](int top) {
    TShape* s = make<TShape>();
    s->SetBounds(0, top, 330, 25);
    s->Brush->Color = clNavy;
    s->Pen->Color = clBlue;
    s->Visible = false;
    return s;
  };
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
  messageTitleLabel->Caption = "Message";
  // Centred after its font and caption are set.
  centreControlOnForm(messageTitleLabel, this);
  messageLabel = label(32, 48, 265, 49);
  messageLabel->AutoSize = false;
  messageLabel->Font->Name = "MS Sans Serif";
  messageLabel->Font->Height = -11;
  helpLabel = label(32, 112, 0, 0);

  auto button = [this](const char* caption, int left, int top, int width, int height, int result) {
    TButton* b = make<TButton>();
    b->SetBounds(left, top, width, height);
    b->Caption = caption;
    b->Cursor = 2;
    b->Visible = false;
    // The arrows get this handler too, but they are given paging handlers below.
    b->OnClick = [this, result](TObject*) { ModalResult = result; };
    return b;
  };
  yesButton = button("Yes", 71, 104, 85, 23, mrYes);
  okButton = button("OK", 119, 104, 85, 23, mrOk);
  noButton = button("No", 175, 104, 85, 23, mrNo);
  upButton = button("^", 298, 49, 24, 14, 0);
  downButton = button("v", 298, 79, 24, 14, 0);
  // The page is changed with no bound here; updateArrows hides the arrow at either end.
  upButton->OnClick = [this](TObject*) {
    --page_;
    composeFace();
    Repaint();
  };
  downButton->OnClick = [this](TObject*) {
    ++page_;
    composeFace();
    Repaint();
  };
  // The order matches buttonStates_, whose index i is the hover state of buttonHotSpots_[i].
  buttonHotSpots_ = {yesButton, okButton, noButton, upButton, downButton};
  shapes_ = {messageTitleShape, footerShape};

  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseUp(s, b, shift, x, y); };
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  centreFormOnScreen(this);
}

TmessageForm::~TmessageForm() = default;

// In OK-only mode OK is shown and Yes and No are hidden; otherwise the reverse, through the
// ShowHint flag.
void TmessageForm::setMessage(const std::string& text, bool okOnly) {
  okButton->ShowHint = !okOnly;
  yesButton->ShowHint = okOnly;
  noButton->ShowHint = okOnly;
  messageLabel->Caption = text;
  messageLines_ = std::make_unique<TStringList>();
  // Lines are wrapped at the label's width in its font, then counted into pages of the label's
  // height.
  wrapTextToLines(text, messageLines_.get(), messageLabel->Width, messageLabel->Font->Name, messageLabel->Font->Size,
                  messageLabel->Canvas);
  pageCount_ = countTextPages(messageLines_.get(), messageLabel->Canvas, messageLabel->Height, messageLabel->Font->Name,
                              messageLabel->Font->Size);
  // Each new message starts again on its first page.
  page_ = 0;
}

void TmessageForm::FormShow(TObject*) {
  setOctagonWindowRegion(this);
  // Hover states are cleared, so no button shows as hovered from an earlier showing.
  buttonStates_.setAllValues(0);
  composeFace();
}

void TmessageForm::updateArrows() {
  upButton->ShowHint = page_ == 0;
  // With one page, or with pageCount_ 0, both arrows are hidden.
  downButton->ShowHint = page_ >= pageCount_ - 1;
}

// Stands in for the button pictures: a framed face with its caption.
void TmessageForm::drawButton(const TButton* button, bool hovered) {
  TCanvas* c = backBuffer_->Canvas;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->Pen->Color = hovered ? clAqua : clBlue;
  c->Brush->Style = bsSolid;
  c->Brush->Color = hovered ? clBlue : clNavy;
  c->Rectangle(button->BoundsRect());
  c->Brush->Style = bsClear;
  c->Font->Name = "Arial";
  c->Font->Size = 8;
  c->Font->Color = hovered ? clWhite : kTextColour;
  // For a width-85 button and a caption 20 pixels wide, the text starts (85 - 20) / 2 = 32 pixels
  // in.
  c->TextOut(button->Left + (button->Width - c->TextWidth(button->Caption)) / 2,
             button->Top + (button->Height - c->TextHeight(button->Caption)) / 2, button->Caption);
}

void TmessageForm::composeFace() {
  updateArrows();
  TCanvas* c = backBuffer_->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = Color;
  // Fills the buffer with the form colour up to any fuchsia border pixels.
  c->FloodFill(0, 0, clFuchsia, fsBorder);
  // Shapes first, then buttons, title and text, with the octagon border last so it lies on top.
  for (TControl* s : shapes_)
    if (!s->ShowHint) drawShapeOnCanvas(c, static_cast<TShape*>(s));
  for (size_t i = 0; i < buttonHotSpots_.size(); ++i)
    if (!buttonHotSpots_[i]->ShowHint)
      drawButton(static_cast<TButton*>(buttonHotSpots_[i]), buttonStates_.getValue(static_cast<int>(i)) != 0);
  if (!messageTitleLabel->ShowHint) {
    c->Brush->Style = bsClear;
    c->Font->Assign(*messageTitleLabel->Font);
    c->TextOut(messageTitleLabel->Left, messageTitleLabel->Top, messageTitleLabel->Caption);
  }
  if (messageLines_)
    drawTextPage(messageLines_.get(), c, messageLabel->Left, messageLabel->Top, messageLabel->Width,
                 messageLabel->Height, messageLabel->Font->Name, messageLabel->Font->Size, messageLabel->Font->Color,
                 true, page_);
  drawOctagonBorder(this, c);
}

void TmessageForm::FormPaint(TObject*) { Canvas->Draw(0, 0, backBuffer_.get()); }

void TmessageForm::FormMouseMove(TObject*, TShiftState, int x, int y) {
  // Recomposes only when the hover state changed, not on every move.
  if (hoverHotSpotLists(nullptr, nullptr, nullptr, x, y, helpLabel, &buttonHotSpots_, nullptr, &buttonStates_,
                        hoverHelpOn)) {
    composeFace();
    Repaint();
  }
}

void TmessageForm::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  clickHotSpotLists(nullptr, nullptr, x, y, soundOn, &buttonHotSpots_, nullptr, button);
}

void TmessageForm::FormKeyPress(TObject*, char& key) {
  // Space answers Yes in either button set, so an OK-only box returns 6 too.
  if (key == ' ') ModalResult = mrYes;
}

// Installs a factory: later dialogs made through the shared message-dialog maker are this form.
void registerMessageForm() {
  SetMessageDialogMaker(
      [](TComponent* owner) -> std::unique_ptr<TMessageDialog> { return std::make_unique<TmessageForm>(owner); });
}
