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
    const int rows = std::min(height_, source.height());
    const int columns = std::min(width_, source.width() - x0);
    // Our pictures are 32-bit: their rows are copied as they stand, opaque,
    // as pixel() and setPixel() would give them (a call per pixel cost more
    // than all the rest of loading a game's colour strip).
    const bool plain = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    for (int y = 0; y < rows; ++y) {
      if (!plain) {
        for (int x = 0; x < columns; ++x) cell.image.setPixel(x, y, source.pixel(x0 + x, y));
        continue;
      }
      const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + x0;
      QRgb* to = reinterpret_cast<QRgb*>(cell.image.scanLine(y));
      for (int x = 0; x < columns; ++x) to[x] = from[x] | 0xFF000000u;
    }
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
