// JPEG pictures through libjpeg, so a picture named by the game may be a
// JPEG as well as a BMP.
#pragma once

#include <QImage>
#include <string>

// The widest and tallest picture read from a file or a peer: every screen
// is 800 x 600 and no picture drawn on one is larger; the margin is wide.
// A header claiming more is refused before anything is decoded.
constexpr int kMaxPictureSide = 4096;

// The decoded picture; a null image when the bytes are not a JPEG we read,
// its header claims a side above kMaxPictureSide, or memory for it cannot
// be had.
QImage DecodeJpeg(const std::string& bytes);
// The picture as baseline JPEG bytes at the given quality (1 to 100); the
// same picture always gives the same bytes. Empty for a null image.
std::string EncodeJpeg(const QImage& image, int quality = 90);
