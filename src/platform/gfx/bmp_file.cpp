/*
 * Turns a picture into the bytes of a BMP file. The image is converted to RGB32, and the two
 * headers are written. Then every row is written from the bottom up as blue, green and red bytes,
 * followed by zero padding.
 */
#include "platform/gfx/bmp_file.h"

#include <cstdint>

namespace {

// Writes the low byte first, since BMP headers store their numbers little-endian.
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

std::string EncodeBmp(const QImage& image) {
  if (image.isNull()) return {};
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const uint32_t width = static_cast<uint32_t>(rgb.width());
  const uint32_t height = static_cast<uint32_t>(rgb.height());
  // Each row rounds up to whole four-byte units: a width of 5 gives 15 bytes, padded to 16.
  const uint32_t rowBytes = (width * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * height;
  constexpr uint32_t kHeaderBytes = 14 + 40;

  std::string out;
  out.reserve(kHeaderBytes + pixelBytes);
  out += "BM";
  // The file size is both headers plus all the padded pixel rows.
  put32(out, kHeaderBytes + pixelBytes);
  put32(out, 0);
  put32(out, kHeaderBytes);
  put32(out, 40);
  put32(out, width);
  put32(out, height);  // positive: bottom-up
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // no compression
  put32(out, pixelBytes);
  put32(out, 3780);  // 96 dots per inch
  put32(out, 3780);
  put32(out, 0);
  put32(out, 0);
  // Writing starts at the picture's last scan line, and each row ends with rowBytes minus three
  // bytes per pixel of zeros.
  for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (uint32_t x = 0; x < width; ++x) {
      out.push_back(static_cast<char>(qBlue(row[x])));
      out.push_back(static_cast<char>(qGreen(row[x])));
      out.push_back(static_cast<char>(qRed(row[x])));
    }
    out.append(rowBytes - width * 3, '\0');
  }
  return out;
}
