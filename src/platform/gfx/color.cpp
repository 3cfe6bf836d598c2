/*
 * Resolves stored colours to plain 0x00BBGGRR and converts to and from Qt's packed RGB; ToQRgb
 * resolves first, so system colours reach Qt as palette values.
 */
#include "platform/gfx/color.h"

TColor ColorToRGB(TColor color) {
  if (color < 0) {
    // A fixed palette keeps the skinned screens the same on every desktop.
    switch (color & 0xFF) {
      case 0x05:
        return clWhite;
      case 0x08:
        return clBlack;
      case 0x0D:
        return RGB(0, 120, 215);
      case 0x0E:
        return clWhite;
      case 0x0F:
        return clSilver;
      case 0x12:
        return clBlack;
      default:
        return clGray;
    }
  }
  // Non-system values keep only their colour bytes: clNone (0x1FFFFFFF) becomes 0xFFFFFF and
  // clDefault becomes 0.
  return color & 0xFFFFFF;
}

QRgb ToQRgb(TColor color) {
  const TColor c = ColorToRGB(color);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQRgb(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
