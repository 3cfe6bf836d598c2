// JPEG pictures through libjpeg, so a picture named by the game may be a
// JPEG as well as a BMP.
#pragma once

#include <QImage>
#include <string>

// The widest and tallest picture read from a file or a peer: every screen
// is 800 x 600 and no picture drawn on one is larger; the margin is wide.
// A header claiming more is refused before anything is decoded.
constexpr int kMaxPictureSide = 4096;

// A progressive picture is decoded scan by scan, each over all of its
// blocks, and a scan may be a few bytes: the scans and the blocks they
// decode are bounded, not only the size. A picture has ten scans as the
// usual encoders write it and seldom more than a few dozen; the blocks allow
// sixteen passes over every component of the largest picture.
constexpr int kMaxJpegScans = 256;
constexpr long long kMaxJpegBlocks = 16LL * 3 * (kMaxPictureSide / 8) * (kMaxPictureSide / 8);

// What a decode took, and why it stopped when it was refused for its work.
struct JpegDecodeWork {
  int scans = 0;
  long long blocks = 0;
  std::string refusal;
};

// The decoded picture; a null image when the bytes are not a JPEG we read,
// its header claims a side above kMaxPictureSide, its decoding needs more
// than the scans or blocks above, or memory for it cannot be had.
QImage DecodeJpeg(const std::string& bytes, JpegDecodeWork* work = nullptr);
// The picture as baseline JPEG bytes at the given quality (1 to 100); the
// same picture always gives the same bytes. Empty for a null image.
std::string EncodeJpeg(const QImage& image, int quality = 90);
