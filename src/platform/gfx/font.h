// Fonts by the names the screens give. Every name maps to one of the DejaVu
// families we install, so text widths are the same on every machine.
#pragma once

#include <QFont>
#include <initializer_list>
#include <string>

#include "platform/gfx/color.h"
#include "platform/gfx/object.h"
#include "platform/gfx/property.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum TFontPitch { fpDefault, fpVariable, fpFixed };

class TFontStyles {
 public:
  TFontStyles() = default;
  TFontStyles(std::initializer_list<TFontStyle> styles);
  bool Contains(TFontStyle style) const { return (bits_ >> style) & 1u; }
  TFontStyles operator<<(TFontStyle style) const;
  TFontStyles operator>>(TFontStyle style) const;
  bool operator==(const TFontStyles&) const = default;

 private:
  unsigned bits_ = 0;
};

// Points are taken at 96 dots per inch: Size 8 is an 11-pixel character
// height, and Height holds it as a negative pixel count.
class TFont : public TObject {
 public:
  TFont() = default;

  std::string Name = "MS Sans Serif";
  TColor Color = clWindowText;
  TFontStyles Style;
  TFontPitch Pitch = fpDefault;
  // Text angle in tenths of a degree, counter-clockwise.
  int Orientation = 0;

  int getSize() const;
  void setSize(int points);
  int getHeight() const { return height_; }
  void setHeight(int pixels) { height_ = pixels; }
  TProperty<int, TFont, &TFont::getSize, &TFont::setSize> Size{this};
  TProperty<int, TFont, &TFont::getHeight, &TFont::setHeight> Height{this};

  void Assign(const TFont& other);
  QFont toQFont() const;

 private:
  int height_ = -11;
};

// Fonts whose characters are pictures; the canvas draws their tick (252)
// as a tick glyph of the mapped family.
bool IsSymbolFont(const std::string& name);
// The installed family that stands for a font name.
const char* MappedFontFamily(const std::string& name, TFontPitch pitch);
