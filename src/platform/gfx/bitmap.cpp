#include "platform/gfx/bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "platform/gfx/bmp_file.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/jpeg_file.h"
#include "platform/rtl/files.h"

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(&image_)), Canvas(canvas_.get()) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

namespace {

// The pixels of a shrunk picture stay in the storage they had: the image
// kept here owns them until the last view of them is gone.
void releaseStorage(void* storage) { std::unique_ptr<QImage>(static_cast<QImage*>(storage)).reset(); }

}  // namespace

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // Shrinking keeps the top-left pixels where they lie: rows keep their old
  // length and nothing is allocated, copied or touched anew (a big picture
  // shrunk again and again, as the candidates' strip is, would otherwise
  // pay for fresh memory every time). A shared picture is copied instead.
  if (width > 0 && height > 0 && width <= width_ && height <= height_ && image_.isDetached()) {
    auto storage = std::make_unique<QImage>(std::move(image_));
    uchar* pixels = storage->bits();
    const qsizetype rowBytes = storage->bytesPerLine();
    image_ = QImage(pixels, width, height, rowBytes, QImage::Format_RGB32, releaseStorage, storage.release());
    width_ = width;
    height_ = height;
    return;
  }
  QImage grown;
  if (width > 0 && height > 0) {
    grown = QImage(width, height, QImage::Format_RGB32);
    grown.fill(ToQRgb(Canvas->Brush->Color));
    if (!image_.isNull()) {
      const int w = std::min(width, image_.width()), h = std::min(height, image_.height());
      for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), w,
                    reinterpret_cast<QRgb*>(grown.scanLine(y)));
    }
  }
  image_ = std::move(grown);
  width_ = width;
  height_ = height;
}

TColor TBitmap::getTransparentColor() const {
  if (TransparentMode == tmFixed) return transparentColor_;
  if (Empty()) return clDefault;
  return FromQRgb(image_.pixel(0, height_ - 1));
}

void TBitmap::setTransparentColor(TColor color) {
  transparentColor_ = color;
  TransparentMode = color == clDefault ? tmAuto : tmFixed;
}

void TBitmap::AssignImage(const QImage& image) {
  image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  width_ = image_.width();
  height_ = image_.height();
}

void TBitmap::Assign(const TBitmap* source) {
  if (source == this) return;
  if (!source) {
    AssignImage(QImage());
    return;
  }
  // The pixels are shared until either side draws: every write goes through
  // QImage's own copy on write.
  image_ = source->image_;
  width_ = source->width_;
  height_ = source->height_;
  Transparent = source->Transparent;
  TransparentMode = source->TransparentMode;
  transparentColor_ = source->transparentColor_;
  PixelFormat = source->PixelFormat;
}

namespace {

// The header's size is judged before any pixel is decoded, as for a JPEG.
QImage decodeBmp(const std::string& bytes) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return QImage();
  return reader.read();
}

}  // namespace

void TBitmap::LoadFromFile(const std::string& path) {
  const std::string bytes = ReadFileBytes(ResolvePath(path));
  QImage loaded;
  JpegDecodeWork work;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    loaded = DecodeJpeg(bytes, &work);
  else
    loaded = decodeBmp(bytes);
  if (loaded.isNull())
    throw EInvalidGraphic("Bitmap image is not valid: " + path + (work.refusal.empty() ? "" : " (" + work.refusal + ")"));
  AssignImage(loaded);
}

void TBitmap::SaveToFile(const std::string& path) const {
  if (image_.isNull()) throw EFCreateError("Cannot create file " + path);
  WriteFileBytes(ResolvePath(path), EncodeBmp(image_));
}
