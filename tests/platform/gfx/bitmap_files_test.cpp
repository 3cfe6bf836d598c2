#include <gtest/gtest.h>

#include <jpeglib.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/bmp_file.h"
#include "platform/gfx/jpeg_file.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/region.h"
#include "platform/rtl/files.h"
#include "support/test_support.h"

namespace {

TEST(BitmapFiles, LoadsBmpExactlyAndJpegClosely) {
  kzt_test::TempDir dir;
  QImage source(4, 3, QImage::Format_RGB888);
  source.fill(qRgb(10, 20, 30));
  source.setPixel(3, 2, qRgb(255, 0, 128));
  ASSERT_TRUE(source.save(QString::fromStdString(dir.Path() + "/Picture.bmp"), "BMP"));
  QImage solid(16, 16, QImage::Format_RGB888);
  solid.fill(qRgb(200, 100, 50));
  ASSERT_TRUE(solid.save(QString::fromStdString(dir.Path() + "/photo.jpg"), "JPG", 100));

  TBitmap bmp;
  bmp.LoadFromFile(dir.Path() + "/picture.BMP");  // any letter case
  EXPECT_EQ(bmp.Width, 4);
  EXPECT_EQ(bmp.Height, 3);
  EXPECT_EQ(bmp.Canvas->Pixels[0][0], RGB(10, 20, 30));
  EXPECT_EQ(bmp.Canvas->Pixels[3][2], RGB(255, 0, 128));

  TBitmap jpeg;
  jpeg.LoadFromFile(dir.Path() + "/photo.jpg");
  ASSERT_EQ(jpeg.Width, 16);
  const TColor c = jpeg.Canvas->Pixels[8][8];
  EXPECT_LE(std::abs(GetRValue(c) - 200) + std::abs(GetGValue(c) - 100) + std::abs(GetBValue(c) - 50), 6);

  // Saved and read back unchanged.
  bmp.SaveToFile(dir.Path() + "/copy.bmp");
  TBitmap again;
  again.LoadFromFile(dir.Path() + "/copy.bmp");
  EXPECT_EQ(again.Canvas->Pixels[3][2], RGB(255, 0, 128));
}

// Our writers: BMP 24-bit, bottom-up, rows padded to four bytes, read back
// exactly by Qt's reader as well as ours; JPEG the same bytes every time.
TEST(BitmapFiles, OurWritersGiveTheStandardForms) {
  QImage image(5, 2, QImage::Format_RGB32);
  image.fill(qRgb(1, 2, 3));
  image.setPixel(4, 0, qRgb(250, 128, 7));  // top right
  const std::string bmp = EncodeBmp(image);
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bmp[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
  };
  ASSERT_EQ(bmp.size(), 54u + 2 * 16);  // 5 * 3 = 15 bytes a row, padded to 16
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), bmp.size());
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(22), 2u);                               // positive height: bottom-up
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);  // bits per pixel
  // The top row is stored last, blue first.
  EXPECT_EQ(bmp.substr(54 + 16 + 12, 3), std::string("\x07\x80\xFA", 3));
  QImage back;
  ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP"));
  EXPECT_EQ(back.pixel(4, 0) & 0xFFFFFF, qRgb(250, 128, 7) & 0xFFFFFF);
  EXPECT_EQ(back.pixel(0, 1) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);

  const std::string jpeg = EncodeJpeg(image);
  EXPECT_EQ(jpeg, EncodeJpeg(image));
  const QImage decoded = DecodeJpeg(jpeg);
  EXPECT_EQ(decoded.width(), 5);
  EXPECT_EQ(decoded.height(), 2);
  EXPECT_TRUE(EncodeBmp(QImage()).empty());
  EXPECT_TRUE(EncodeJpeg(QImage()).empty());
}

TEST(BitmapFiles, MissingAndBrokenFilesRaise) {
  kzt_test::TempDir dir;
  TBitmap b;
  EXPECT_THROW(b.LoadFromFile(dir.Path() + "/none.bmp"), EFOpenError);
  EXPECT_THROW(b.LoadFromFile(dir.Write("bad.bmp", "BM not really")), EInvalidGraphic);
  EXPECT_THROW(b.LoadFromFile(dir.Write("bad.jpg", std::string("\xFF\xD8\xFF\xE0 broken", 12))), EInvalidGraphic);
  EXPECT_TRUE(b.Empty());
}

// The header's claimed size, written over a small picture's own.
std::string claimingSize(std::string jpeg, int width, int height) {
  const auto frame = jpeg.find("\xFF\xC0");
  if (frame == std::string::npos) return {};
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height & 0xFF);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

std::string bmpClaimingSize(int width, int height) {
  QImage small(2, 2, QImage::Format_RGB888);
  small.fill(qRgb(1, 2, 3));
  std::string bmp = EncodeBmp(small);
  for (int i = 0; i < 4; ++i) {
    bmp[18 + i] = static_cast<char>((width >> (8 * i)) & 0xFF);
    bmp[22 + i] = static_cast<char>((height >> (8 * i)) & 0xFF);
  }
  return bmp;
}

// A progressive JPEG of a flat grey picture, as the usual encoders write
// it: ten scans, the first the DC scan of every component.
std::string progressiveJpeg(int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(3 * width, 128);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// The picture with its first scan (header and data, up to the next marker)
// given `extra` more times: each copy is a few bytes that make the decoder
// pass over every block once more.
std::string withRepeatedFirstScan(const std::string& jpeg, int extra) {
  const auto scan = jpeg.find("\xFF\xDA");
  auto end = scan + 2;
  while (end + 1 < jpeg.size()) {
    const auto next = static_cast<unsigned char>(jpeg[end + 1]);
    if (static_cast<unsigned char>(jpeg[end]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7)) break;
    ++end;
  }
  const std::string first = jpeg.substr(scan, end - scan);
  std::string out = jpeg.substr(0, end);
  for (int i = 0; i < extra; ++i) out += first;
  return out + jpeg.substr(end);
}

// The budgets as numbers: 256 scans, and sixteen passes over the three
// components of a 4096 x 4096 picture's 512 x 512 blocks.
TEST(BitmapFiles, JpegDecodingStopsAtItsScanAndBlockBudgets) {
  constexpr int kScans = 256;
  constexpr long long kBlocks = 16LL * 3 * 512 * 512;
  const std::string legal = progressiveJpeg(64, 48);
  JpegDecodeWork work;
  ASSERT_FALSE(DecodeJpeg(legal, &work).isNull());
  EXPECT_EQ(work.scans, 10);
  EXPECT_TRUE(work.refusal.empty());
  // Exactly at the scan budget still decodes.
  ASSERT_FALSE(DecodeJpeg(withRepeatedFirstScan(legal, kScans - 10), &work).isNull()) << work.refusal;
  EXPECT_EQ(work.scans, kScans);

  // Many scans of a small picture: the count stops it at the first scan
  // past the budget, before that scan's work.
  kzt_test::TempDir dir;
  EXPECT_TRUE(DecodeJpeg(withRepeatedFirstScan(legal, kScans - 9), &work).isNull());
  EXPECT_EQ(work.scans, kScans + 1);
  const std::string manyScans = withRepeatedFirstScan(legal, 2000);
  EXPECT_TRUE(DecodeJpeg(manyScans, &work).isNull());
  EXPECT_EQ(work.scans, kScans + 1);
  EXPECT_EQ(work.refusal, "more than 256 scans");
  TBitmap b;
  try {
    b.LoadFromFile(dir.Write("scans.jpg", manyScans));
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("(" + work.refusal + ")"), std::string::npos) << e.what();
  }

  // A few scans over the largest picture: the blocks stop it first.
  const std::string largest = withRepeatedFirstScan(progressiveJpeg(4096, 4096), 100);
  EXPECT_TRUE(DecodeJpeg(largest, &work).isNull());
  EXPECT_LT(work.scans, kScans);
  EXPECT_GT(work.blocks, kBlocks);
  // One scan beyond the budget at most: 3 components of 512 x 512 blocks.
  EXPECT_LE(work.blocks, kBlocks + 3 * 512 * 512);
  EXPECT_EQ(work.refusal, "more than 12582912 blocks to decode");
}

TEST(BitmapFiles, PicturesClaimingMoreThanAnyScreenShowsAreRefusedBeforeDecoding) {
  kzt_test::TempDir dir;
  QImage small(16, 16, QImage::Format_RGB888);
  small.fill(qRgb(9, 8, 7));
  const std::string jpeg = EncodeJpeg(small);
  ASSERT_FALSE(DecodeJpeg(claimingSize(jpeg, 16, 16)).isNull());
  // A few hundred bytes claiming 12000 x 12000 once took a gigabyte; at
  // 30000 x 30000 the row's allocation failed and the decoder wrote to null.
  for (const auto& [w, h] : {std::pair{12000, 12000}, std::pair{30000, 30000}, std::pair{kMaxPictureSide + 1, 1},
                             std::pair{1, kMaxPictureSide + 1}}) {
    const std::string huge = claimingSize(jpeg, w, h);
    ASSERT_FALSE(huge.empty());
    EXPECT_TRUE(DecodeJpeg(huge).isNull()) << w << " x " << h;
    TBitmap b;
    EXPECT_THROW(b.LoadFromFile(dir.Write("huge.jpg", huge)), EInvalidGraphic) << w << " x " << h;
  }
  TBitmap b;
  b.LoadFromFile(dir.Write("fits.bmp", bmpClaimingSize(2, 2)));
  EXPECT_EQ(b.Width, 2);
  EXPECT_THROW(b.LoadFromFile(dir.Write("huge.bmp", bmpClaimingSize(30000, 30000))), EInvalidGraphic);
  EXPECT_THROW(b.LoadFromFile(dir.Write("wide.bmp", bmpClaimingSize(kMaxPictureSide + 1, 2))), EInvalidGraphic);
}

TEST(ImageList, CellsAreMaskedWithTheTopLeftPixelByDefault) {
  TImageList list(3, 3);
  TBitmap picture(2, 2);  // smaller than a cell: padded with the mask colour
  picture.Canvas->Pixels[0][0] = clFuchsia;
  picture.Canvas->Pixels[1][1] = clBlue;
  ASSERT_EQ(list.AddMasked(&picture, clDefault), 0);
  TBitmap opaque(4, 4);
  opaque.Canvas->Brush->Color = clFuchsia;
  opaque.Canvas->FillRect(Rect(0, 0, 4, 4));
  ASSERT_EQ(list.Add(&opaque, nullptr), 1);
  EXPECT_EQ(list.Count(), 2);

  TBitmap target(8, 8);
  list.Draw(target.Canvas, 1, 1, 0);
  EXPECT_EQ(target.Canvas->Pixels[1][1], clWhite);
  EXPECT_EQ(target.Canvas->Pixels[2][2], clBlue);
  EXPECT_EQ(target.Canvas->Pixels[3][3], clWhite);  // padding stays see-through
  list.Draw(target.Canvas, 4, 4, 1);
  EXPECT_EQ(target.Canvas->Pixels[4][4], clFuchsia);  // unmasked cells draw opaque
  list.Draw(target.Canvas, 0, 0, 7);                  // a bad index draws nothing

  TBitmap copy;
  EXPECT_TRUE(list.GetBitmap(1, &copy));
  EXPECT_EQ(copy.Width, 3);
  EXPECT_FALSE(list.GetBitmap(2, &copy));
  list.Width = 5;
  EXPECT_EQ(list.Count(), 0);
}

TEST(Regions, RectanglesAndPolygonsLeaveOutTheirRightAndBottomEdges) {
  const TRegion rect = TRegion::Rect(0, 0, 10, 5);
  EXPECT_TRUE(rect.Contains(9, 4));
  EXPECT_FALSE(rect.Contains(10, 4));
  const TRegion ring = TRegion::Combine(rect, TRegion::Rect(1, 1, 9, 4), RGN_DIFF);
  EXPECT_TRUE(ring.Contains(0, 2));
  EXPECT_FALSE(ring.Contains(5, 2));
  const TRegion square = TRegion::Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, ALTERNATE);
  EXPECT_EQ(square.BoundingRect(), Rect(0, 0, 10, 10));
  const TRegion round = TRegion::RoundRect(1, 1, 99, 29, 10, 10);
  EXPECT_EQ(round.BoundingRect(), Rect(1, 1, 99, 29));
  EXPECT_FALSE(round.Contains(1, 1));
  EXPECT_TRUE(round.Contains(50, 1));
  EXPECT_TRUE(round.IntersectsRect(Rect(40, 0, 60, 2)));
  EXPECT_FALSE(round.IntersectsRect(Rect(0, 0, 1, 1)));
}

}  // namespace
