#include "platform/gfx/image_list.h"

#include <algorithm>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

void TImageList::setWidth(int width) {
  width_ = width;
  Clear();
}

void TImageList::setHeight(int height) {
  height_ = height;
  Clear();
}

int TImageList::addCell(const TBitmap* image, bool masked, TColor key) {
  if (!image || image->Empty()) return -1;
  if (width_ <= 0 && height_ <= 0 && cells_.empty()) {
    width_ = image->Width;
    height_ = image->Height;
  }
  if (width_ <= 0 || height_ <= 0) return -1;
  const QImage& source = image->Image();
  const QRgb keyRgb = key == clDefault ? source.pixel(0, 0) & 0xFFFFFFu : ToQRgb(key) & 0xFFFFFFu;
  // A strip as wide as several cells is split into that many cells.
  const int count = std::max(1, source.width() / width_);
  const int first = Count();
  for (int n = 0; n < count; ++n) {
    Cell cell;
    cell.image = QImage(width_, height_, QImage::Format_RGB32);
    // Padding takes the mask colour so that it stays see-through.
    cell.image.fill(keyRgb | 0xFF000000u);
    const int x0 = n * width_;
    for (int y = 0; y < std::min(height_, source.height()); ++y)
      for (int x = 0; x < std::min(width_, source.width() - x0); ++x) cell.image.setPixel(x, y, source.pixel(x0 + x, y));
    cell.masked = masked;
    cell.key = keyRgb;
    cells_.push_back(std::move(cell));
  }
  return first;
}

int TImageList::Add(const TBitmap* image, const TBitmap*) { return addCell(image, false, clBlack); }

int TImageList::AddMasked(const TBitmap* image, TColor maskColor) { return addCell(image, Masked, maskColor); }

bool TImageList::GetBitmap(int index, TBitmap* target) const {
  if (!target || index < 0 || index >= Count()) return false;
  target->AssignImage(cells_[static_cast<size_t>(index)].image);
  return true;
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool) const {
  if (!canvas || index < 0 || index >= Count()) return;
  const Cell& cell = cells_[static_cast<size_t>(index)];
  TBitmap picture;
  picture.AssignImage(cell.image);
  picture.Transparent = cell.masked;
  picture.TransparentColor = FromQRgb(cell.key);
  canvas->Draw(x, y, &picture);
}
