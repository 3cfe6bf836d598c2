// An off-screen picture of exact 32-bit pixels. Resizing keeps the old pixels
// at the top left; growing fills the new area with the canvas brush colour,
// shrinking keeps the storage it had;
// transparent drawing skips the key colour (fixed, or the bottom-left pixel).
#pragma once

#include <QImage>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/gfx/color.h"
#include "platform/gfx/object.h"
#include "platform/gfx/property.h"

class TCanvas;

enum TTransparentMode { tmAuto, tmFixed };
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A file that is not a picture we can read.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBitmap : public TObject {
  // Declared first: the canvas below draws into it.
  QImage image_;
  int width_ = 0;
  int height_ = 0;
  TColor transparentColor_ = clDefault;
  std::unique_ptr<TCanvas> canvas_;

 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;

  int getWidth() const { return width_; }
  void setWidth(int width) { SetSize(width, height_); }
  int getHeight() const { return height_; }
  void setHeight(int height) { SetSize(width_, height); }
  TColor getTransparentColor() const;
  void setTransparentColor(TColor color);

  TCanvas* const Canvas;
  TProperty<int, TBitmap, &TBitmap::getWidth, &TBitmap::setWidth> Width{this};
  TProperty<int, TBitmap, &TBitmap::getHeight, &TBitmap::setHeight> Height{this};
  // Reading in automatic mode gives the bottom-left pixel; setting a colour
  // makes the mode fixed.
  TProperty<TColor, TBitmap, &TBitmap::getTransparentColor, &TBitmap::setTransparentColor> TransparentColor{this};
  bool Transparent = false;
  TTransparentMode TransparentMode = tmAuto;
  // Kept for the screens that set it; the pixels are always 32-bit.
  TPixelFormat PixelFormat = pf32bit;

  void SetSize(int width, int height);
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // BMP, or JPEG by content; raises EFOpenError for a missing file and
  // EInvalidGraphic for one we cannot read.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;
  // A deep copy of the pixels and the transparency settings; null empties.
  void Assign(const TBitmap* source);
  // Takes the pixels of an image (converted to 32-bit).
  void AssignImage(const QImage& image);

  const QImage& Image() const { return image_; }
  QImage& Image() { return image_; }
};
