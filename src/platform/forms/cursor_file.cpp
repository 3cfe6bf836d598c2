// Cursor files: a .cur is an icon directory whose entries carry a hot spot;
// an .ani is a RIFF "ACON" file whose "fram" list holds such files, shown
// in turn.
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/forms/screen.h"
#include "platform/rtl/files.h"

namespace {

// Little-endian readers; a read past the end gives 0 rather than failing, so a short file fails
// the later checks.
uint32_t u16(std::string_view b, size_t at) {
  return at + 2 <= b.size() ? static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 : 0;
}
uint32_t u32(std::string_view b, size_t at) { return at + 4 <= b.size() ? u16(b, at) | u16(b, at + 2) << 16 : 0; }

// One device-independent bitmap of an icon: colour rows, then the 1-bit
// AND mask that marks see-through pixels, both bottom-up.
QImage decodeDib(std::string_view d) {
  // An icon entry may hold a whole PNG file instead of a bitmap; its signature has PNG in bytes 1
  // to 3.
  if (d.size() >= 8 && d.substr(1, 3) == "PNG")
    return QImage::fromData(reinterpret_cast<const uchar*>(d.data()), static_cast<int>(d.size()), "PNG");
  // The header size at offset 0 must be at least 40, and the palette or pixels start right after
  // the header.
  if (d.size() < 40 || u32(d, 0) < 40) return {};
  const int w = static_cast<int>(u32(d, 4));
  // The stored height covers colour rows and mask together, so it is halved: a 32 by 32 cursor
  // stores 64.
  const int h = static_cast<int>(u32(d, 8)) / 2;
  const int bpp = static_cast<int>(u16(d, 14));
  // Offset 16 holds the compression; only uncompressed bitmaps up to 256 pixels a side are read.
  if (w <= 0 || h <= 0 || w > 256 || h > 256 || u32(d, 16) != 0) return {};
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return {};
  size_t at = u32(d, 0);
  std::vector<QRgb> palette;
  if (bpp <= 8) {
    // Offset 32 gives the palette colours used; 0 means all 2^bpp of them, 16 for 4 bits.
    const uint32_t used = u32(d, 32) ? u32(d, 32) : (1u << bpp);
    if (used > 256 || at + used * 4 > d.size()) return {};
    // Palette entries are blue, green, red and a spare byte.
    for (uint32_t i = 0; i < used; ++i, at += 4)
      palette.push_back(
          qRgb(static_cast<uint8_t>(d[at + 2]), static_cast<uint8_t>(d[at + 1]), static_cast<uint8_t>(d[at])));
  }
  // Rows are padded to whole 32-bit words: width 20 at 4 bits is 80 bits, rounded up to 96, so 12
  // bytes.
  const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  const size_t maskAt = at + stride * h;
  // A 32-bit bitmap may lack the mask, since its alpha can stand alone; the other depths need the
  // full mask.
  if (maskAt + maskStride * h > d.size() && bpp != 32) return {};
  if (at + stride * h > d.size()) return {};
  QImage img(w, h, QImage::Format_ARGB32);
  bool anyAlpha = false;
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up, so image row y reads stored row h-1-y.
    const size_t row = at + stride * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      QRgb c = 0;
      if (bpp == 32) {
        const size_t p = row + x * 4;
        c = qRgba(static_cast<uint8_t>(d[p + 2]), static_cast<uint8_t>(d[p + 1]), static_cast<uint8_t>(d[p]),
                  static_cast<uint8_t>(d[p + 3]));
        anyAlpha |= qAlpha(c) != 0;
      } else if (bpp == 24) {
        const size_t p = row + x * 3;
        c = qRgb(static_cast<uint8_t>(d[p + 2]), static_cast<uint8_t>(d[p + 1]), static_cast<uint8_t>(d[p]));
      } else {
        const int perByte = 8 / bpp;
        const uint8_t byte = static_cast<uint8_t>(d[row + x / perByte]);
        // Pixels are packed from the high bits: at 4 bits, an even x takes the top nibble (shift
        // 4), an odd x the low one (shift 0).
        const int shift = 8 - bpp * (x % perByte + 1);
        const size_t index = (byte >> shift) & ((1 << bpp) - 1);
        // An index past the palette shows black.
        c = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
      }
      img.setPixel(x, y, c);
    }
  }
  // Nonzero alpha anywhere means the 32-bit colours keep their own alpha and the mask is ignored;
  // an all-zero alpha falls back to the mask.
  if (bpp == 32 && anyAlpha) return img;
  for (int y = 0; y < h; ++y) {
    const size_t row = maskAt + maskStride * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      // A mask byte past the data counts as opaque.
      const bool clear = row + x / 8 < d.size() && ((static_cast<uint8_t>(d[row + x / 8]) >> (7 - x % 8)) & 1);
      const QRgb c = img.pixel(x, y);
      // A see-through pixel with colour inverts the screen: shown black.
      const bool inverts = clear && (c & 0xFFFFFF) != 0;
      // Opaque pixels get full alpha, which makes a 32-bit bitmap whose alpha is all zero visible.
      img.setPixel(x, y, inverts ? qRgba(0, 0, 0, 255) : clear ? qRgba(0, 0, 0, 0) : qRgba(qRed(c), qGreen(c), qBlue(c), 255));
    }
  }
  return img;
}

TCursorHandle decodeCur(std::string_view b) {
  // Reserved word 0, type 1 for an icon or 2 for a cursor, and a nonzero image count; only the
  // first directory entry is used.
  if (u16(b, 0) != 0 || (u16(b, 2) != 1 && u16(b, 2) != 2) || u16(b, 4) == 0) return nullptr;
  const bool cursor = u16(b, 2) == 2;
  // The first 16-byte entry starts at 6, and its bytes 8 and 12 hold the image size and offset.
  const size_t size = u32(b, 6 + 8), offset = u32(b, 6 + 12);
  // Comparing the size with the bytes left, not offset plus size, keeps a huge size from wrapping
  // around.
  if (offset >= b.size() || size > b.size() - offset) return nullptr;
  const QImage img = decodeDib(b.substr(offset, size));
  if (img.isNull()) return nullptr;
  // In a cursor entry, bytes 4 and 6 hold the hot spot; an icon gets 0, 0.
  const int hotX = cursor ? static_cast<int>(u16(b, 6 + 4)) : 0;
  const int hotY = cursor ? static_cast<int>(u16(b, 6 + 6)) : 0;
  return std::make_shared<TCursor>(QPixmap::fromImage(img), hotX, hotY);
}

// An animated cursor: the "anih" header (frames, steps, default rate in
// sixtieths of a second), the "fram" list of icon files, and optional
// "rate" (per step) and "seq " (frame of each step) chunks.
TCursorHandle decodeAni(std::string_view b) {
  // Chunks follow the 12-byte header, each an id, a 4-byte size, then data padded to an even
  // length.
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "ACON") return nullptr;
  std::vector<std::string_view> icons;
  std::vector<uint32_t> rates, sequence;
  // Without an anih chunk, each step lasts 10 sixtieths of a second.
  uint32_t steps = 0, defaultRate = 10;
  size_t at = 12;
  auto readList = [&](size_t from, size_t size, std::vector<uint32_t>& out) {
    // At most 4096 entries are kept, and a trailing partial entry is dropped.
    for (size_t i = 0; i + 4 <= size && i / 4 < 4096; i += 4) out.push_back(u32(b, from + i));
  };
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const size_t size = u32(b, at + 4);
    // A chunk claiming more bytes than remain rejects the whole file.
    if (size > b.size() - at - 8) return nullptr;
    if (id == "anih" && size >= 36) {
      // Within the 36-byte anih data, the step count sits at 8 and the default rate at 28.
      steps = u32(b, at + 8 + 8);
      defaultRate = u32(b, at + 8 + 28);
    } else if (id == "rate") {
      readList(at + 8, size, rates);
    } else if (id == "seq ") {
      readList(at + 8, size, sequence);
    } else if (id == "LIST" && size >= 4 && b.substr(at + 8, 4) == "fram") {
      size_t in = at + 12;
      // Walks the subchunks after the list's 4-byte type, keeping only icon ones.
      while (in + 8 <= at + 8 + size) {
        const size_t sub = u32(b, in + 4);
        if (sub > b.size() - in - 8) return nullptr;
        if (b.substr(in, 4) == "icon") icons.push_back(b.substr(in + 8, sub));
        in += 8 + sub + (sub & 1);
      }
    }
    // An odd size carries one pad byte, so a chunk of size 7 advances 16 bytes.
    at += 8 + size + (size & 1);
  }
  if (icons.empty()) return nullptr;
  std::vector<TCursorHandle> frames;
  for (std::string_view icon : icons) {
    // Each frame is a complete cursor file of its own, and one bad frame fails the whole cursor.
    frames.push_back(decodeCur(icon));
    if (!frames.back()) return nullptr;
  }
  // A missing or oversized step count falls back to the seq length, or else to one step per frame.
  if (steps == 0 || steps > 4096) steps = static_cast<uint32_t>(sequence.empty() ? icons.size() : sequence.size());
  TCursorHandle first;
  std::vector<QCursor> shown;
  std::vector<int> delays;
  for (uint32_t step = 0; step < steps; ++step) {
    // Without a seq entry, steps cycle through the frames in order.
    const uint32_t index = step < sequence.size() ? sequence[step] : step % icons.size();
    if (index >= frames.size()) return nullptr;
    shown.push_back(*frames[index]);
    const uint32_t rate = step < rates.size() ? rates[step] : defaultRate;
    // Rates are capped at 6000 sixtieths and converted to milliseconds: a rate of 10 gives 166.
    delays.push_back(static_cast<int>(std::min<uint32_t>(rate, 6000) * 1000 / 60));
    // The first frame shown also gives the still pixmap and hot spot that the result copies.
    if (!first) first = frames[index];
  }
  auto cursor = std::make_shared<TCursor>(*first);
  cursor->Frames = std::move(shown);
  cursor->Delays = std::move(delays);
  return cursor;
}

}  // namespace

TCursorHandle LoadCursorFromFile(const std::string& path) {
  std::string bytes;
  try {
    // A missing or unreadable file gives null rather than an exception.
    bytes = ReadFileBytes(ResolvePath(path));
  } catch (const std::exception&) {
    return nullptr;
  }
  const std::string_view b(bytes);
  // A file starting with RIFF is read as animated; any other as a single cursor or icon.
  TCursorHandle cursor = b.substr(0, 4) == "RIFF" ? decodeAni(b) : decodeCur(b);
  // Cursors hold pixmaps, which must go before the application does.
  static const bool cleanup = (qAddPostRoutine([] { Screen->Cursors.clear(); }), true);
  (void)cleanup;
  return cursor;
}
