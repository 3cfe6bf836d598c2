/*
 * Exercises TImageButton on a white 200x100 form, with the button at (20, 20) and sized 100x30.
 * The fixture builds that pair. Its faceAt paints the button into a fresh bitmap of the button's
 * own size and reads one pixel, so every read reflects the settings made just before it. The tests
 * drive hover with form mouse moves given in form coordinates. They check painting through
 * explicit DrawButton calls and through the whole form's face.
 */
#include "screens/kit/image_button.h"

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace {

struct ButtonOnForm {
  TForm form{nullptr};
  // Members are constructed in declaration order, so form must stay declared above button, which
  // the form creates.
  TImageButton* button = form.make<TImageButton>();
  ButtonOnForm() {
    form.SetBounds(0, 0, 200, 100);
    form.Color = clWhite;
    button->SetBounds(20, 20, 100, 30);
    button->Parent = &form;
  }
  TColor faceAt(int x, int y) {
    TBitmap face(button->Width, button->Height);
    // State 0 passes no owner-draw flags, so no focus frame is drawn; x and y are in button
    // coordinates.
    button->DrawButton(face.Canvas, Rect(0, 0, button->Width, button->Height), 0);
    return face.Canvas->GetPixel(x, y);
  }
};

TEST(ImageButton, HoverSwapsTheColourAndLeavingRestoresTheOneSavedOnEntry) {
  ButtonOnForm b;
  b.button->SetBackColor(clNavy);
  b.button->SetHoverColor(clBlue);
  // Hover off: the pointer changes nothing.
  b.form.MouseMove(0, 50, 30);
  // The point (50, 30) lies inside the button's 20..120 by 20..50 area, yet with hover off the
  // colour stays as set.
  EXPECT_FALSE(b.button->PointerInside());
  EXPECT_EQ(b.button->GetBackColor(), clNavy);
  // The point (150, 80) is outside the button, so the next move counts as a fresh entry.
  b.form.MouseMove(0, 150, 80);

  b.button->SetHover(true);
  b.form.MouseMove(0, 50, 30);
  EXPECT_TRUE(b.button->PointerInside());
  EXPECT_EQ(b.button->GetBackColor(), clBlue);
  // The painted face follows the swapped colour, not only the getter.
  EXPECT_EQ(b.faceAt(50, 5), clBlue);
  b.button->SetBackColor(clYellow);  // undone on leaving
  b.form.MouseMove(0, 150, 80);
  EXPECT_FALSE(b.button->PointerInside());
  // Navy was saved on entry, so the yellow set while inside is dropped on leaving.
  EXPECT_EQ(b.button->GetBackColor(), clNavy);
}

TEST(ImageButton, PictureIconAndFrameAreas) {
  ButtonOnForm b;
  b.button->SetBackColor(clNavy);
  TBitmap picture(4, 4);
  picture.Canvas->Brush->Color = clGreen;
  picture.Canvas->FillRect(Rect(0, 0, 4, 4));
  picture.Canvas->Pixels[0][0] = clFuchsia;  // see-through, stretched with the rest
  TBitmap icon(6, 6);
  icon.Canvas->Brush->Color = clRed;
  icon.Canvas->FillRect(Rect(0, 0, 6, 6));
  icon.Canvas->Pixels[0][5] = clWhite;  // the bottom-left pixel is its see-through colour
  b.button->SetButtonPicture(&picture);
  b.button->SetButtonIcon(&icon);
  // No icon strip: the icon is not drawn and the picture fills the face.
  EXPECT_EQ(b.faceAt(2, 2), clNavy);
  // The 4x4 picture is stretched over 100x30, so each of its pixels covers 25x7.5. (2,2) falls in
  // the see-through fuchsia cell and shows navy, (10,15) is in column 0, row 2 and is green, and
  // (99,29) is the last cell.
  EXPECT_EQ(b.faceAt(10, 15), clGreen);
  EXPECT_EQ(b.faceAt(99, 29), clGreen);

  b.button->SetIconWidth(20);
  b.button->IconAlignment = alRight;
  // With a 20-pixel strip on the right, spanning 80..100, the 6-wide icon is centred near 87..93.
  EXPECT_EQ(b.faceAt(89, 15), clRed);      // centred in the right strip
  EXPECT_EQ(b.faceAt(81, 15), clNavy);     // strip outside the icon
  EXPECT_EQ(b.faceAt(78, 15), clGreen);    // picture up to right - 20 - 1
  EXPECT_EQ(b.faceAt(79, 15), clNavy);

  b.button->ShowFocusRect = true;
  b.button->FocusRectColor = clYellow;
  TBitmap face(100, 30);
  // ODS_FOCUS asks for the focus frame, drawn on the face's outer edge.
  b.button->DrawButton(face.Canvas, Rect(0, 0, 100, 30), ODS_FOCUS);
  EXPECT_EQ(face.Canvas->GetPixel(0, 0), clYellow);
  EXPECT_EQ(face.Canvas->GetPixel(0, 29), clYellow);
}

TEST(ImageButton, CaptionAndShadowOnlyWithText) {
  ButtonOnForm b;
  b.button->SetBackColor(clNavy);
  b.button->SetShadowText(true);
  b.button->SetShadowColor(clRed);
  auto count = [&](TColor colour) {
    TBitmap face(100, 30);
    b.button->DrawButton(face.Canvas, Rect(0, 0, 100, 30), 0);
    int n = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 100; ++x) n += face.Canvas->GetPixel(x, y) == colour;
    return n;
  };
  // 100 x 30 = 3000. With no caption, shadow text on paints nothing and the whole face stays navy.
  EXPECT_EQ(count(clNavy), 3000);
  b.button->Caption = "Go";
  EXPECT_GT(count(clRed), 0);
}

TEST(ImageButton, RoundedShapeIsTheRoundRectInsideAPixel) {
  ButtonOnForm b;
  b.button->Rounded = true;
  b.button->SetBounds(20, 20, 100, 30);
  const TRegion& r = b.button->Region();
  // The shape is inset one pixel on each side of the 100x30 bounds. Its rounded corner leaves
  // (1,1) out, while (1,15), mid-left, is in.
  EXPECT_EQ(r.BoundingRect(), Rect(1, 1, 99, 29));
  EXPECT_FALSE(r.Contains(1, 1));
  EXPECT_TRUE(r.Contains(50, 15));
  EXPECT_TRUE(r.Contains(1, 15));

  // Outside the shape the form's face shows through.
  b.button->SetBackColor(clNavy);
  b.form.Show();
  b.form.Repaint();
  TBitmap face;
  face.AssignImage(b.form.Face());
  // Form point (20,20) is the button's own corner, outside the rounded shape, so the white form
  // shows. (70,35) is the button's centre.
  EXPECT_EQ(face.Canvas->GetPixel(20, 20), clWhite);
  EXPECT_EQ(face.Canvas->GetPixel(70, 35), clNavy);
  b.form.Hide();
}

}  // namespace
