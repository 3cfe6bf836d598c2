/*
 * Builds the pick-list dialog's controls in code, then waits for setup to hand it a title, caption
 * and item list. The items are not read until the window is shown: FormShow widens the window for
 * a long title, centres it, cuts it to the octagon and copies the items with their objects into
 * the list box. Painting only adds the skin frame, border and title. The mouse handlers pass
 * through to the kit's window drag, and OK, Cancel or a double click end the modal loop through
 * ModalResult.
 */
#include "screens/kit/load_form.h"

#include "platform/forms/control.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/strings.h"
#include "screens/kit/form_kit.h"
#include "shared/drawing.h"

// The image list's cells are 85 x 23, narrower than the 110 x 23 pictures they are drawn into.
TloadForm::TloadForm(TComponent* owner) : TForm(owner), pictures_(std::make_unique<TImageList>(85, 23)) {
  ClientWidth = 412;
  ClientHeight = 338;
  Color = 4194304;
  Cursor = 1;
  HelpContext = 1400;

  blurbLabel = make<TLabel>();
  blurbLabel->SetBounds(48, 48, 0, 0);
  blurbLabel->Font->Color = clWhite;
  blurbLabel->Transparent = true;
  blurbLabel->Parent = this;

  Shape1 = make<TShape>();
  Shape1->SetBounds(41, 73, 330, 184);
  Shape1->Brush->Color = 5963776;
  Shape1->Pen->Color = clBlue;
  Shape1->Parent = this;

  listBox = make<TListBox>();
  listBox->SetBounds(48, 80, 315, 169);
  listBox->Color = 5963776;
  listBox->Font->Color = 16750125;
  listBox->ItemHeight = 13;
  listBox->MultiSelect = false;
  listBox->Cursor = 2;
  listBox->OnDblClick = [this](TObject* s) { listBoxDblClick(s); };
  listBox->Parent = this;

  // Both pictures share a row and a size; only their left edge differs.
  auto picture = [this](int left) {
    TImage* image = make<TImage>();
    image->SetBounds(left, 270, 110, 23);
    image->Transparent = true;
    image->Cursor = 2;
    image->Parent = this;
    return image;
  };
  okOnImage = picture(89);
  cancelOnImage = picture(213);
  okOnImage->OnClick = [this](TObject* s) { okOnImageClick(s); };
  cancelOnImage->OnClick = [this](TObject* s) { cancelOnImageClick(s); };

  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseDown(s, b, shift, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseUp(s, b, shift, x, y); };

  // Loaded after the images exist, since each picture is drawn into its image's bitmap.
  loadButtonPictures();
  language = 0;
  setLanguageTexts();
}

TloadForm::~TloadForm() = default;

void TloadForm::loadButtonPictures() {
  MainGraphics::loadImageList(pictures_.get(), 85, 23, {"ok", "cancel"}, buttonPicturePrefix("load/"), true,
                              "-on.bmp");
  // Each picture is drawn at (0, 0) into a 110 x 23 picture of the image's
  // own; the rest keeps the cell's mask colour and so stays see-through.
  for (auto [image, index] : {std::pair{okOnImage, 0}, std::pair{cancelOnImage, 1}}) {
    TBitmap cell;
    // A picture the list cannot give leaves that image's picture empty.
    if (!pictures_->GetBitmap(index, &cell)) continue;
    TBitmap* bitmap = image->Picture->Bitmap;
    bitmap->SetSize(image->Width, image->Height);
    bitmap->Canvas->Brush->Color = cell.Canvas->Pixels[0][0];
    bitmap->Canvas->FillRect(Rect(0, 0, image->Width, image->Height));
    pictures_->Draw(bitmap->Canvas, 0, 0, index);
    bitmap->TransparentColor = cell.Canvas->Pixels[0][0];
  }
}

// The default caption; setup replaces it.
void TloadForm::setLanguageTexts() { blurbLabel->Caption = "Select a scenario:"; }

// Only stores the values; the list is filled and the window sized at the next show.
void TloadForm::setup(const std::string& title, const std::string& caption, TStrings* items) {
  title_ = title;
  caption_ = caption;
  blurbLabel->Caption = caption;
  items_ = items;
}

void TloadForm::fitTitle() {
  // The title is centred and drawn past its box when long; a title wider
  // than the window itself (a long party name in the delegates' list) would
  // be cut at both ends, so the window grows around it, its controls kept
  // in the middle.
  constexpr int kMargin = 12;
  TBitmap probe;
  probe.Canvas->Font->Name = "Arial";
  probe.Canvas->Font->Size = 12;
  // Half the excess, rounded up: a 420-pixel title in the 412-wide window gives (420 + 24 - 412 +
  // 1) / 2 = 16, moving each control 16 right and making the window 444 wide; shown again, the
  // same title gives 0 and nothing moves.
  const int shift = (probe.Canvas->TextWidth(title_) + 2 * kMargin - ClientWidth + 1) / 2;
  if (shift <= 0) return;
  for (TControl* c : {static_cast<TControl*>(blurbLabel), static_cast<TControl*>(Shape1),
                      static_cast<TControl*>(listBox), static_cast<TControl*>(okOnImage),
                      static_cast<TControl*>(cancelOnImage)})
    c->Left = c->Left + shift;
  ClientWidth = ClientWidth + 2 * shift;
}

void TloadForm::FormShow(TObject*) {
  // Widened before centring, so the centred size and the octagon region are the final ones.
  fitTitle();
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  // Cleared first so a second show does not repeat the items.
  listBox->Items->Clear();
  if (items_)
    for (int i = 0; i < items_->Count(); ++i) listBox->Items->AddObject(items_->Strings(i), items_->Objects(i));
  // The first line is chosen when there is one; an empty list leaves -1, which OK turns into
  // Cancel.
  listBox->ItemIndex = listBox->Items->Count() > 0 ? 0 : -1;
}

void TloadForm::FormPaint(TObject*) {
  formKit.skin().paintFrame(Canvas, true, false, this);
  // Border and title go over the skin frame.
  drawOctagonBorder(this, Canvas);
  drawScreenTitle(Canvas, title_, ClientWidth);
}

void TloadForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  formKit.startFormDrag(x, y, MainGraphics::topBand, this);
}

void TloadForm::FormMouseMove(TObject*, TShiftState, int x, int y) { formKit.moveFormDrag(x, y, this); }

void TloadForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) { formKit.endFormDrag(x, y, this); }

void TloadForm::okOnImageClick(TObject*) {
  formKit.playClick();
  ModalResult = listBox->ItemIndex >= 0 ? mrOk : mrCancel;
}

void TloadForm::cancelOnImageClick(TObject*) {
  formKit.playClick();
  ModalResult = mrCancel;
}

// A double click takes OK's path, click sound and empty-selection check included.
void TloadForm::listBoxDblClick(TObject* sender) { okOnImageClick(sender); }
