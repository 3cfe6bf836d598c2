#include "data/bitmap_lines.h"

#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "shared/saved_state.h"

void WriteBitmapLines(TLineWriter& writer, const TBitmap& bitmap) {
  const int height = bitmap.getHeight();
  const int width = bitmap.getWidth();
  writer.Int(height);
  writer.Int(width);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) writer.Int(bitmap.Canvas->GetPixel(x, y));
}

void ReadBitmapLines(TLineReader& reader, TBitmap& bitmap, int maxSide) {
  const int height = reader.Count(maxSide);
  const int width = reader.Count(maxSide);
  // Every pixel must be in the text before the picture is made.
  if (static_cast<long long>(height) * width > reader.Lines().Count() - reader.Position())
    reader.Fail("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is larger than the text");
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.Canvas->SetPixel(x, y, reader.Int(0, 0xFFFFFF));
}
