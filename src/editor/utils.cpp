/*
 * Colour, position-word, identifier, element-id and folder helpers for the editor's windows. The
 * id clock and the last value an id was made from live in two function-local statics. This lets
 * setElementIdClock and newElementId share them, and setting a clock also resets that last value.
 */
#include "editor/utils.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/colour_names.h"
#include "shared/drawing.h"

namespace fs = std::filesystem;

namespace {

const char* const kPositionWords[] = {"Far-Left", "Left", "Center-Left", "Center", "Center-Right", "Right", "Far-Right"};

std::function<TDateTime()>& idClock() {
  static std::function<TDateTime()> clock;
  return clock;
}

// The last date-time value an id was made from.
TDateTime& lastIdValue() {
  static TDateTime last = 0;
  return last;
}

// One millisecond as a fraction of a day, the unit the date-time values count in.
constexpr TDateTime kOneMillisecond = 1.0 / (24.0 * 60 * 60 * 1000);

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

TColor brightenColour(TColor colour) { return shadeColour(colour, true, 75); }

TColor colourFromName(std::string_view word, int variant) {
  const TColourName* entry = findColourName(word);
  const TColor colour = entry ? entry->colour : clBlack;
  return variant == 0 ? brightenColour(colour) : colour;
}

void paintColourSwatch(TBitmap& bitmap, int width, int height, std::string_view word) {
  // The height is rounded down to an even number so both halves are equal: 15 becomes 14, giving
  // two bands of 7 rows.
  height = height / 2 * 2;
  bitmap.SetSize(width, height);
  bitmap.Canvas->Brush->Color = colourFromName(word, 0);
  bitmap.Canvas->FillRect(TRect{0, 0, width, height / 2});
  bitmap.Canvas->Brush->Color = colourFromName(word, 1);
  bitmap.Canvas->FillRect(TRect{0, height / 2, width, height});
}

std::string positionWord(int number) { return number >= 1 && number <= 7 ? kPositionWords[number - 1] : "Unknown"; }

int positionNumber(std::string_view word) {
  const std::string upper = UpperCase(Trim(word));
  for (int i = 0; i < 7; ++i)
    if (upper == UpperCase(kPositionWords[i])) return i + 1;
  return 255;
}

std::string toIdentifier(std::string_view text) {
  std::string id;
  id.reserve(text.size());
  // ASCII rules only: no locale can turn "I" into a dotless i.
  for (const char c : LowerCase(text)) {
    // The first byte of a multi-byte character becomes "_" and the bytes after it are dropped, so
    // "é" gives one "_", and "A-1" gives "a_1".
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
      id += c;
    else if (!isUtf8Continuation(c))
      id += '_';
  }
  return id;
}

void setElementIdClock(std::function<TDateTime()> clock) {
  idClock() = std::move(clock);
  // The last value is reset along with the clock, so ids from the new clock are compared only with
  // each other.
  lastIdValue() = 0;
}

std::string newElementId(const std::function<bool(const std::string&)>& taken) {
  TDateTime value = idClock() ? idClock()() : Now();
  TDateTime& last = lastIdValue();
  // If the clock has not moved on since the last id, or has stepped back, the value is pushed one
  // millisecond past that id's value.
  if (value <= last) value = last + kOneMillisecond;
  std::string id = toIdentifier(FloatToStr(value));
  // Each taken id moves the value on another millisecond. The value stored in last is the one
  // finally used, so the next call starts beyond it.
  while (taken && taken(id)) {
    value += kOneMillisecond;
    id = toIdentifier(FloatToStr(value));
  }
  last = value;
  return id;
}

void listSubfolders(std::string_view folder, TStrings& list) {
  for (const std::string& name : ListFolder(folder, TListKind::Folders)) {
    bool present = false;
    for (int i = 0; i < list.Count() && !present; ++i) present = SameText(list[i], name);
    if (!present) list.Add(name);
  }
}

void copyFolderFiles(std::string_view source, std::string_view target) {
  const fs::path from = fs::weakly_canonical(ResolvePath(source));
  const fs::path to = fs::weakly_canonical(ResolvePath(target));
  // A target inside the source would be copied into itself without end.
  const auto [fromEnd, toAt] = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
  if (fromEnd == from.end())
    throw EFCreateError("Cannot copy the folder " + from.string() + " into " + to.string());
  if (!fs::is_directory(from)) throw EFOpenError("Cannot open folder " + from.string());

  std::error_code ec;
  if (!fs::is_directory(to) && !fs::create_directory(to, ec))
    throw EFCreateError("Cannot create folder " + to.string());
  for (const std::string& name : ListFolder(from.string(), TListKind::All)) {
    const fs::path entry = from / name;
    if (fs::is_directory(entry)) {
      // Only sub-folders are skipped because of a leading dot; files are copied whatever their
      // names.
      if (name[0] != '.') copyFolderFiles(entry.string(), (to / name).string());
      continue;
    }
    // Because an error code is passed, a failed copy returns false instead of throwing a
    // filesystem error, and is then reported as EFCreateError.
    if (!fs::copy_file(entry, to / name, fs::copy_options::overwrite_existing, ec))
      throw EFCreateError("Cannot create file " + (to / name).string());
  }
}
