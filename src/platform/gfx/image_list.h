// Equal-sized pictures kept by index. A masked list leaves out each
// picture's mask colour when drawing; an unmasked one draws opaque.
#pragma once

#include <QImage>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/object.h"
#include "platform/gfx/property.h"

class TBitmap;
class TCanvas;

class TImageList : public TObject {
 public:
  TImageList() = default;
  TImageList(int width, int height) : width_(width), height_(height) {}

  int getWidth() const { return width_; }
  void setWidth(int width);
  int getHeight() const { return height_; }
  void setHeight(int height);
  // Setting either clears the list. While both are 0 the first picture
  // added gives the size.
  TProperty<int, TImageList, &TImageList::getWidth, &TImageList::setWidth> Width{this};
  TProperty<int, TImageList, &TImageList::getHeight, &TImageList::setHeight> Height{this};
  bool Masked = true;

  int Count() const { return static_cast<int>(cells_.size()); }
  void Clear() { cells_.clear(); }
  // Adds a picture and returns the index of its first cell: a picture as
  // wide as n cells makes n cells, left to right; a narrower or taller one
  // is padded or cropped to one cell. The mask bitmap is not used: an
  // unmasked add.
  int Add(const TBitmap* image, const TBitmap* mask);
  // clDefault masks with the picture's top-left pixel.
  int AddMasked(const TBitmap* image, TColor maskColor);
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;
  // Copies a cell into the bitmap (sized to the cell); false for a bad index.
  bool GetBitmap(int index, TBitmap* target) const;

 private:
  struct Cell {
    QImage image;
    bool masked = false;
    QRgb key = 0;
  };
  int addCell(const TBitmap* image, bool masked, TColor key);

  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};
