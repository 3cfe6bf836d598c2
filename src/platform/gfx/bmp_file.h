// Our BMP writer: 24-bit, bottom-up rows padded to four bytes, no palette
// and no colour-space block, the form every viewer and the game read.
#pragma once

#include <QImage>
#include <string>

// The file bytes of the picture; an empty string for a null image.
std::string EncodeBmp(const QImage& image);
