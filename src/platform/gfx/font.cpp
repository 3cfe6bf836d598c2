#include "platform/gfx/font.h"

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/sysutils.h"

TFontStyles::TFontStyles(std::initializer_list<TFontStyle> styles) {
  for (TFontStyle s : styles) bits_ |= 1u << s;
}

TFontStyles TFontStyles::operator<<(TFontStyle style) const {
  TFontStyles out = *this;
  out.bits_ |= 1u << style;
  return out;
}

TFontStyles TFontStyles::operator>>(TFontStyle style) const {
  TFontStyles out = *this;
  out.bits_ &= ~(1u << style);
  return out;
}

namespace {
// Rounds a * b / c to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  return static_cast<int>((p + (p >= 0 ? c / 2 : -c / 2)) / c);
}
}  // namespace

int TFont::getSize() const { return mulDiv(std::abs(height_), 72, 96); }

void TFont::setSize(int points) { height_ = -mulDiv(points, 96, 72); }

void TFont::Assign(const TFont& other) {
  Name = other.Name;
  Color = other.Color;
  Style = other.Style;
  Pitch = other.Pitch;
  Orientation = other.Orientation;
  height_ = other.height_;
}

bool IsSymbolFont(const std::string& name) {
  const std::string n = LowerCase(name);
  return n == "wingdings" || n == "symbol" || n == "webdings";
}

const char* MappedFontFamily(const std::string& name, TFontPitch pitch) {
  const std::string n = LowerCase(name);
  if (pitch == fpFixed || n.find("courier") != std::string::npos || n.find("console") != std::string::npos ||
      n.find("gothic") != std::string::npos || n.find("mono") != std::string::npos)
    return "DejaVu Sans Mono";
  if (n.find("times") != std::string::npos || n.find("serif") == 0 || n == "georgia" || n == "garamond")
    return "DejaVu Serif";
  return "DejaVu Sans";
}

QFont TFont::toQFont() const {
  QFont f(QString::fromLatin1(MappedFontFamily(Name, Pitch)));
  // A positive height counts the whole cell; the em is a little smaller.
  f.setPixelSize(std::max(1, height_ < 0 ? -height_ : height_ * 6 / 7));
  f.setBold(Style.Contains(fsBold));
  f.setItalic(Style.Contains(fsItalic));
  f.setUnderline(Style.Contains(fsUnderline));
  f.setStrikeOut(Style.Contains(fsStrikeOut));
  f.setKerning(false);
  // Hinting follows the machine's font configuration (autohint, hintstyle)
  // and moves every advance; unhinted outlines measure the same everywhere.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  return f;
}
