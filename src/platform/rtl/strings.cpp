/*
 * Builds the list operations shared by every TStrings on its virtual per-line accessors, and
 * TStringList, which keeps a vector of lines plus an object vector made only once a non-null
 * object is stored. Text and SetText hand a TLineBuffer to its own joining and splitting. The file
 * loaders read whole files and pass bytes that are not valid UTF-8 through Cp1252ToUtf8 first.
 */
#include "platform/rtl/strings.h"

#include <typeinfo>

#include "platform/rtl/files.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/sysutils.h"

// Goes through Insert at Count(), so a subclass's rules for inserting, such as keeping its object
// list in step, hold for appends too.
int TStrings::AddObject(std::string_view text, void* object) {
  const int index = Count();
  Insert(index, text, object);
  return index;
}

int TStrings::IndexOf(std::string_view text) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(Get(i), text)) return i;
  return -1;
}

int TStrings::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

void TStrings::Assign(const TStrings& other) {
  // Without this, clearing first would empty the source before it is copied.
  if (&other == this) return;
  Clear();
  AddStrings(other);
}

void TStrings::AddStrings(const TStrings& other) {
  // The count is read once, so only the lines present at the start are copied, each with its
  // object.
  const int n = other.Count();
  for (int i = 0; i < n; ++i) AddObject(other.Get(i), other.GetObject(i));
}

std::string TStrings::Text() const {
  // A line buffer holds the joined text already (a save file, a network
  // payload); going line by line would copy every line out first.
  if (typeid(*this) == typeid(TLineBuffer)) return static_cast<const TLineBuffer&>(*this).Text();
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(std::string_view text) {
  Clear();
  // A saved game's hundreds of thousands of lines: appended in place.
  if (typeid(*this) == typeid(TLineBuffer)) {
    static_cast<TLineBuffer&>(*this).AppendText(text);
    return;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    // No break left: the rest is the last line.
    if (end == std::string_view::npos) {
      Add(text.substr(start));
      break;
    }
    Add(text.substr(start, end - start));
    // A CR directly followed by LF is one break. For "a\r\nb\n" this gives "a" and "b"; the final
    // LF adds no empty line because the loop stops at the end.
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

void TStrings::LoadFromFile(const std::string& path) {
  Clear();
  // Read where they are when they are UTF-8 already (a save runs to megabytes).
  const std::string bytes = ReadFileBytes(path);
  if (IsValidUtf8(bytes))
    SetText(bytes);
  else
    SetText(Cp1252ToUtf8(bytes));
}

size_t CountLines(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair counts once: the CR is skipped and the LF counted. "a\r\nb" gives one break
    // plus the trailing line, 2.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') ++count;
  }
  // Text after the last break is a line of its own.
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') ++count;
  return count;
}

// The byte offset just after the first maxLines breaks, or the text's size when there are fewer; 0
// when maxLines is 0 or less. For "a\nb\r\nc" and 2, this is 5.
size_t LeadingLinesEnd(std::string_view text, int maxLines) {
  size_t end = 0;
  for (int line = 0; line < maxLines && end < text.size(); ++line) {
    const size_t brk = text.find_first_of("\r\n", end);
    if (brk == std::string_view::npos) return text.size();
    end = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
  }
  return end;
}

bool TStrings::LoadLeadingLines(const std::string& path, int maxLines) {
  Clear();
  const std::string bytes = ReadFileBytes(path);
  const size_t end = LeadingLinesEnd(bytes, maxLines);
  const std::string_view leading(bytes.data(), end);
  if (IsValidUtf8(leading))
    SetText(leading);
  else
    SetText(Cp1252ToUtf8(leading));
  // True when the limit took in the whole file, so no bytes were left unread.
  return end == bytes.size();
}

void TStrings::SaveToFile(const std::string& path) const { WriteFileBytes(path, Text()); }

TStringList::TStringList(std::initializer_list<std::string> lines) {
  for (const auto& l : lines) Add(l);
}

void TStringList::check(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStringList::Get(int index) const {
  check(index);
  return lines_[static_cast<size_t>(index)];
}

void TStringList::Put(int index, std::string_view text) {
  check(index);
  lines_[static_cast<size_t>(index)] = std::string(text);
}

void* TStringList::GetObject(int index) const {
  check(index);
  return objects_.empty() ? nullptr : objects_[static_cast<size_t>(index)];
}

void TStringList::PutObject(int index, void* object) {
  check(index);
  if (objects_.empty()) {
    if (!object) return;
    // The object list is made only when a non-null object first arrives, sized to the lines and
    // all null.
    objects_.assign(lines_.size(), nullptr);
  }
  objects_[static_cast<size_t>(index)] = object;
}

void TStringList::Insert(int index, std::string_view text, void* object) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  // Once objects exist, every insert keeps both vectors the same length; before then, a null
  // object needs no list.
  if (object || !objects_.empty()) {
    if (objects_.empty()) objects_.assign(lines_.size(), nullptr);
    objects_.insert(objects_.begin() + index, object);
  }
  lines_.emplace(lines_.begin() + index, text);
}

void TStringList::Delete(int index) {
  check(index);
  lines_.erase(lines_.begin() + index);
  if (!objects_.empty()) objects_.erase(objects_.begin() + index);
}

void TStringList::Clear() {
  lines_.clear();
  objects_.clear();
}
