// JPEG pictures through libjpeg, so a picture named by the game may be a
// JPEG as well as a BMP.
#pragma once

#include <QImage>
#include <string>

// The decoded picture; a null image when the bytes are not a JPEG we read.
QImage DecodeJpeg(const std::string& bytes);
// The picture as baseline JPEG bytes at the given quality (1 to 100); the
// same picture always gives the same bytes. Empty for a null image.
std::string EncodeJpeg(const QImage& image, int quality = 90);
