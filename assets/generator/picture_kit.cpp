/*
 * Holds the drawing and file helpers the picture generators share. The hash and colour helpers
 * turn the same text into the same colour on every run. initialsOf and drawCentredText produce
 * labels, and makeStandIn combines them into a framed tile. Finished bitmaps go through
 * writePicture, which checks the name, picks the encoder from the extension and hands the bytes to
 * writeFileIfChanged.
 */
#include "generator/picture_kit.h"

#include <algorithm>

#include "platform/gfx/bmp_file.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/jpeg_file.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "shared/drawing.h"

uint32_t stableHash(std::string_view text) {
  // This is 32-bit FNV-1a. Each byte is XORed in before the multiply, and chars are read as
  // unsigned so the result does not depend on whether char is signed.
  uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

TColor pastelColour(uint32_t hash) {
  // Channels between 110 and 229: far from black, white and pure red.
  return RGB(110 + static_cast<int>(hash % 120), 110 + static_cast<int>((hash >> 8) % 120),
             110 + static_cast<int>((hash >> 16) % 120));
}

TColor textColourOn(TColor background) {
  // The weights 299, 587 and 114 add up to 1000, so luma runs from 0 to 255000 and the threshold
  // equals 140 on the 0 to 255 scale. A mid grey of 128 gives 128000, which gets white text.
  const int luma = GetRValue(background) * 299 + GetGValue(background) * 587 + GetBValue(background) * 114;
  return luma >= 140000 ? clBlack : clWhite;
}

std::string initialsOf(std::string_view name) {
  std::string out;
  bool atWordStart = true;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (letter && atWordStart && out.size() < 2) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    // A word starts only after an ASCII non-alphanumeric character other than an apostrophe.
    // Apostrophes and bytes with the high bit set keep the current word going, so "O'Brien Lee"
    // gives "OL".
    atWordStart = !letter && c != '\'' && (c & 0x80) == 0;
  }
  return out.empty() ? "?" : out;
}

void drawCentredText(TCanvas* canvas, const TRect& box, const std::string& text, TColor colour, int pixelHeight,
                     bool bold) {
  canvas->Font->Name = "Arial";
  // A negative VCL font height asks for the character height in pixels rather than the cell
  // height.
  canvas->Font->Height = -pixelHeight;
  canvas->Font->Color = colour;
  canvas->Font->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  const TBrushStyle oldStyle = canvas->Brush->Style;
  // The brush style is cleared so the text leaves the background showing, and it is put back
  // afterwards for the caller's next fill.
  canvas->Brush->Style = bsClear;
  const TPoint extent = canvas->TextExtent(text);
  const int x = box.Left + (box.Right - box.Left - extent.x) / 2;
  const int y = box.Top + (box.Bottom - box.Top - extent.y) / 2;
  canvas->TextRect(box, x, y, text);
  canvas->Brush->Style = oldStyle;
}

std::unique_ptr<TBitmap> makeStandIn(int width, int height, const std::string& label, TColor colour) {
  auto picture = std::make_unique<TBitmap>(width, height);
  TCanvas* canvas = picture->Canvas;
  canvas->Brush->Color = shadeColour(colour, false, 45);
  canvas->FillRect(Rect(0, 0, width, height));
  canvas->Brush->Color = colour;
  canvas->FillRect(Rect(1, 1, width - 1, height - 1));
  // The starting size is height minus 4, kept between 6 and 14. A height of 28 starts at 14, and a
  // height of 8 starts at 6. The loop below only measures, because drawCentredText sets the font
  // again.
  int size = std::max(6, std::min(height - 4, 14));
  canvas->Font->Name = "Arial";
  canvas->Font->Style = TFontStyles{fsBold};
  for (; size > 6; --size) {
    canvas->Font->Height = -size;
    // If nothing fits down to 7, the loop ends at 6 without measuring, and the label may overflow
    // the tile.
    if (canvas->TextWidth(label) <= width - 4) break;
  }
  drawCentredText(canvas, Rect(2, 2, width - 2, height - 2), label, textColourOn(colour), size);
  return picture;
}

void writePicture(const TBitmap& picture, const std::string& folder, const std::string& name,
                  const std::string& sourceFile) {
  // The name is checked before anything is encoded, so a rejected name writes nothing.
  if (!IsSafeName(name))
    throw EGeneratorError(sourceFile + ": the picture name \"" + name + "\" is not a plain file name");
  // The extension test is case-insensitive, so "PHOTO.JPG" is written as JPEG.
  const std::string lower = LowerCase(name);
  const bool jpeg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
  const std::string bytes = jpeg ? EncodeJpeg(picture.Image()) : EncodeBmp(picture.Image());
  writeFileIfChanged(folder, name, bytes);
}

void writeFileIfChanged(const std::string& folder, const std::string& name, const std::string& bytes) {
  const std::string path = folder + "/" + name;
  // Returning early leaves an identical file and its time stamp alone.
  if (FileExists(path) && ReadFileBytes(path) == bytes) return;
  // The folder is created only when a write is actually needed.
  ForceDirectories(folder);
  WriteFileBytes(path, bytes);
}
