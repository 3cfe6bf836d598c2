#include "data/bitmap_lines.h"

#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "shared/saved_state.h"

void WriteBitmapLines(TLineWriter& writer, const TBitmap& bitmap) {
  const int height = bitmap.getHeight();
  const int width = bitmap.getWidth();
  writer.Int(height);
  writer.Int(width);
  // Row by row from the picture's own pixels, as the canvas reads them.
  const QImage& image = bitmap.Image();
  for (int y = 0; y < height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) writer.Int(FromQRgb(row[x]));
  }
}

void ReadBitmapLines(TLineReader& reader, TBitmap& bitmap, int maxSide) {
  const int height = reader.Count(maxSide);
  const int width = reader.Count(maxSide);
  // Every pixel must be in the text before the picture is made.
  if (static_cast<long long>(height) * width > reader.Lines().Count() - reader.Position())
    reader.Fail("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is larger than the text");
  bitmap.SetSize(width, height);
  if (bitmap.Empty()) return;
  // Row by row into the picture's own pixels, opaque as the canvas plots
  // them: a canvas call per pixel cost more than reading the pixel's line.
  QImage& image = bitmap.Image();
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = ToQRgb(reader.Int(0, 0xFFFFFF)) | 0xFF000000u;
  }
}
