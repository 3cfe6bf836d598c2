/*
 * Builds the about screen by hand. The constructor creates hidden labels, images and shapes, sets
 * the fixed texts, lays out the credits and grows the form to fit them, then allocates the back
 * buffer and fills the hot-spot lists. FormShow finishes the layout that depends on pictures and
 * captions. composeScreen paints the frame, border, title, hot spots, the credits page and the
 * outlined web address into the buffer, and FormPaint copies that buffer to the form. canClose is
 * reset on each showing, and FormCloseQuery refuses to close until the close picture's handler
 * sets it.
 */
#include "screens/setup/about_form.h"

#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/map/main_map.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

TaboutForm* aboutForm = nullptr;

namespace {
constexpr TColor kPaleBlue = 16749608;
}

TaboutForm::TaboutForm(TComponent* owner, TAboutTexts texts) : TForm(owner), texts_(std::move(texts)) {
  ClientWidth = 310;
  ClientHeight = 445;
  Color = clNavy;
  Cursor = 1;
  HelpContext = 500;
  Caption = "About Stumpwick";

  // Labels begin with zero size and hidden; the negative Font->Height gives the character height
  // in pixels.
  auto label = [this](int left, int top, const char* font, int height, TColor colour) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 0);
    l->Font->Name = font;
    l->Font->Height = -height;
    l->Font->Color = colour;
    l->Visible = false;
    return l;
  };
  // A null picture name gives an empty image, and so does a name whose file is missing from the
  // about folder.
  auto image = [this](int left, int top, int width, int height, const char* picture) {
    TImage* i = make<TImage>();
    i->SetBounds(left, top, width, height);
    i->Visible = false;
    const std::string path = std::string("graphics/general/english/about/") + (picture ? picture : "");
    if (picture && FileExists(path)) i->Picture->LoadFromFile(path);
    return i;
  };
  presentsNameLabel = label(100, 48, "Times New Roman", 16, kPaleBlue);
  presentsLabel = label(99, 64, "Times New Roman", 16, kPaleBlue);
  stumpwickLabel = label(61, 79, "Times New Roman", 16, clWhite);
  creditsLabel = label(22, 111, "MS Sans Serif", 11, 16750125);
  // With AutoSize off, the credits label keeps a fixed 265 by 122 box, which composeScreen uses as
  // the area of the credits page.
  creditsLabel->AutoSize = false;
  creditsLabel->SetBounds(22, 111, 265, 122);
  commentsLabel = label(39, 111, "MS Sans Serif", 11, kPaleBlue);
  emailLabel = label(100, 129, "MS Sans Serif", 11, clWhite);
  corporateImage = image(95, 156, 120, 80, "corporate.bmp");
  logoImage = image(95, 237, 120, 60, "logo.bmp");
  auto shape = [this] {
    TShape* s = make<TShape>();
    s->Pen->Color = 16744448;
    s->Brush->Style = bsClear;
    s->Visible = false;
    return s;
  };
  pictureShape = shape();
  corporateShape = shape();
  visitLabel = label(113, 335, "MS Sans Serif", 11, kPaleBlue);
  urlLabel = label(100, 351, "MS Sans Serif", 11, clWhite);
  urlLabel->Caption = texts_.productUrl;
  // A picture-less image over the web address's place, so that a click there opens the product
  // address.
  urlImage = image(93, 350, 124, 18, nullptr);
  urlImage->Cursor = 2;
  urlImage->OnClick = [this](TObject* s) { urlLabelClick(s); };
  copyrightLabel = label(66, 379, "MS Sans Serif", 11, kPaleBlue);
  doneImage = image(0, 0, 24, 24, nullptr);
  doneImage->Cursor = 2;
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  loadClosePicture(doneImage);

  // Each event forwards to the member of the same name.
  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnCloseQuery = [this](TObject* s, bool& allow) { FormCloseQuery(s, allow); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseDown(s, b, shift, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseUp(s, b, shift, x, y); };

  // setTexts and buildCredits run before the back buffer is made, because buildCredits grows
  // ClientHeight and the buffer has to cover the grown area.
  setTexts();
  buildCredits();
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
  spots_.images = {doneImage, logoImage, corporateImage, urlImage};
  spots_.shapes = {pictureShape, corporateShape};
  spots_.labels = {presentsLabel, stumpwickLabel, commentsLabel,     emailLabel,  visitLabel,
                   urlLabel,      copyrightLabel, presentsNameLabel, creditsLabel};
  aboutForm = this;
}

TaboutForm::~TaboutForm() {
  // Clears the global only if it still names this form.
  if (aboutForm == this) aboutForm = nullptr;
}

void TaboutForm::setTexts() {
  presentsNameLabel->Caption = "Veldmark* presents";
  presentsLabel->Caption = "";
  commentsLabel->Caption = "Any problems, comments, questions, let us know.";
  visitLabel->Caption = "Visit the web-site:";
  // Each label is centred after its caption is set, since its width follows the text;
  // presentsLabel is empty here and is re-centred in FormShow.
  for (TLabel* l : {presentsNameLabel, presentsLabel, commentsLabel, visitLabel}) centreControlOnForm(l, this);
}

void TaboutForm::buildCredits() {
  for (const std::string& line : texts_.credits) creditLines.Add(line);
  creditsLabel->Canvas->Font->Assign(*creditsLabel->Font);
  // The height of one line in the credits font, measured after the canvas font copies the label's
  // font.
  const int h = creditsLabel->Canvas->TextHeight("A");
  // Each credit line adds one line height, and a non-empty list adds 14 more: six lines of 13
  // pixels give 92, while no lines give 0 and leave the layout as built.
  shift_ = creditLines.Count() > 0 ? h * creditLines.Count() + 14 : 0;
  // Everything below the credits moves down by the same amount, so the spacing between those
  // controls stays the same.
  for (TControl* c : std::initializer_list<TControl*>{commentsLabel, emailLabel, corporateImage, logoImage, visitLabel,
                                                      urlLabel, urlImage, copyrightLabel})
    c->Top = c->Top + shift_;
  // The form grows by the same shift so that the moved block stays inside it.
  ClientHeight = ClientHeight + shift_;
}

void TaboutForm::FormShow(TObject*) {
  presentsLabel->Left = Width / 2 - presentsLabel->Width / 2;
  logoImage->Left = corporateImage->Left;
  // The logo goes one pixel below the corporate picture, at the same left, wherever the
  // constructor put it.
  logoImage->Top = corporateImage->Top + corporateImage->Height + 1;
  // Each frame starts one pixel left of and above its picture and is one pixel wider and taller
  // than the picture.
  pictureShape->SetBounds(logoImage->Left - 1, logoImage->Top - 1, logoImage->Width + 1, logoImage->Height + 1);
  corporateShape->SetBounds(corporateImage->Left - 1, corporateImage->Top - 1, corporateImage->Width + 1,
                            corporateImage->Height + 1);
  copyrightLabel->Caption = texts_.notice;
  stumpwickLabel->Caption = "Stumpwick";
  emailLabel->Caption = texts_.contactUrl;
  // These three are centred only now, after their captions are set from the texts.
  for (TLabel* l : {copyrightLabel, stumpwickLabel, emailLabel}) centreControlOnForm(l, this);
  urlLabel->Font->Color = clWhite;
  // Each showing starts out closable only through the close picture.
  canClose = false;
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  composeScreen();
}

void TaboutForm::composeScreen() {
  clearFace(backBuffer_.get(), Color);
  TCanvas* c = backBuffer_->Canvas;
  formKit.skin().paintFrame(c, true, true, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "About KZT8", ClientWidth);
  spots_.compose(c);
  // The credits are drawn as a text page inside the credits label's box, using its font, rather
  // than by the label itself.
  drawTextPage(&creditLines, c, creditsLabel->Left, creditsLabel->Top, creditsLabel->Width, creditsLabel->Height,
               creditsLabel->Font->Name, creditsLabel->Font->Size, creditsLabel->Font->Color, true, 0);
  // The web address is drawn outlined in aqua and blue at the url label's place, with that label's
  // font and caption.
  main_map::drawOutlinedText(c, clAqua, clBlue, urlLabel->Font->Name, urlLabel->Font->Size, urlLabel->Left,
                             urlLabel->Top, urlLabel->Caption, false);
}

void TaboutForm::FormPaint(TObject*) { Canvas->Draw(0, 0, backBuffer_.get()); }

// canClose is true only after doneImageClick, so every other close request is refused.
void TaboutForm::FormCloseQuery(TObject*, bool& allow) { allow = canClose; }

void TaboutForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  // Every press may start a drag; topBand is passed along with the press point.
  formKit.startFormDrag(x, y, MainGraphics::topBand, this);
}

void TaboutForm::FormMouseMove(TObject*, TShiftState, int x, int y) {
  formKit.moveFormDrag(x, y, this);
  // Each mouse move both continues any drag and updates hover on the hot spots.
  hoverHotSpotLists(&spots_.buttons, &spots_.images, &spots_.buttonStates, x, y, nullptr, nullptr, nullptr, nullptr,
                    formKit.hoverHelpOn);
}

void TaboutForm::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  formKit.endFormDrag(x, y, this);
  // No click sound here.
  clickHotSpotLists(&spots_.buttons, &spots_.images, x, y, false, nullptr, nullptr, button);
}

void TaboutForm::doneImageClick(TObject*) {
  playSound("sounds/form_close.wav", 1, formKit.soundOn);
  // canClose must be set before ModalResult, because setting ModalResult asks the form to close
  // and FormCloseQuery checks the flag.
  canClose = true;
  ModalResult = mrOk;
}

void TaboutForm::urlLabelClick(TObject*) { openUrlInBrowser(texts_.productUrl); }
