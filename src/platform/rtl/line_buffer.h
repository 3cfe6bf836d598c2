// A list of lines kept as text: every line followed by CR LF, written one
// after the other into blocks of text, with where each line starts. Saved
// games run to hundreds of thousands of lines; appending one costs a copy
// into the current block, never an allocation of its own. A text that is
// freed hands its blocks to the next one: writing into memory the program
// already holds is far cheaper than having fresh pages mapped for each save.
//
// View() hands out a line in place. Get() must return a string, so it makes
// a copy of the line on first use and keeps it until the list changes other
// than by appending; readers of long texts go through View(). Changes in the
// middle (Put, Insert before the end, Delete but of the last line) lay the
// whole text out again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/rtl/strings.h"

class TLineBuffer final : public TStrings {
 public:
  TLineBuffer() = default;
  TLineBuffer(TLineBuffer&& other) noexcept;
  TLineBuffer& operator=(TLineBuffer&&) noexcept;
  ~TLineBuffer() override;

  int Count() const override { return count_; }
  const std::string& Get(int index) const override;
  void Put(int index, std::string_view text) override;
  void* GetObject(int index) const override;
  void PutObject(int index, void* object) override;
  void Insert(int index, std::string_view text, void* object = nullptr) override;
  void Delete(int index) override;
  void Clear() override;

  // The line in place; valid until the list changes other than by appending.
  std::string_view View(int index) const {
    check(index);
    return ViewInRange(index);
  }
  // As View, for a caller that has checked 0 <= index < Count().
  std::string_view ViewInRange(int index) const {
    const TPlace& p = place(index);
    return std::string_view(reinterpret_cast<const char*>(blocks_[p.block].text.get()) + p.start, p.length);
  }
  // Appends one line (a line break in it stays inside the line). Saved
  // texts append every line through here: the usual case, room in the
  // current block and page, is kept inline.
  void Append(std::string_view text) {
    const auto room = static_cast<size_t>(freeEnd_ - free_);
    if (room >= 2 && text.size() <= room - 2 && nextPlace_ != placesEnd_) {
      std::memcpy(free_, text.data(), text.size());
      endLine(free_ + text.size());
      return;
    }
    appendMore(text);
  }

  // Appends the lines of a text split at CR LF, LF or CR; a final break
  // adds no empty line (as TStrings::SetText splits).
  void AppendText(std::string_view text);

  // Bytes a line written in place may use, its break included.
  static constexpr size_t kLineRoom = 64;
  // Where to write the next line in place (numbers are formatted straight
  // into the text: formatted on the stack and copied, the copy's wide read
  // waited on the narrow writes just made), with kLineRoom bytes of room; or
  // null when the current block or page lacks it, and the line goes through
  // Append. EndLine completes the line; nothing may come between the two.
  char* LineRoom() {
    return static_cast<size_t>(freeEnd_ - free_) >= kLineRoom && nextPlace_ != placesEnd_ ? free_ : nullptr;
  }
  // The line begun at LineRoom() ends at `end`, at most kLineRoom - 2 bytes on.
  void EndLine(char* end) { endLine(end); }

  // The lines joined with CR LF, each followed by one (TStrings::Text()
  // and SaveToFile() come here for a line buffer).
  std::string Text() const;

 private:
  struct TBlock {
    std::unique_ptr<std::byte[]> text;
    size_t size = 0;
    size_t capacity = 0;
  };
  struct TPlace {
    uint32_t block;
    uint32_t start;
    uint32_t length;
  };
  // Places are kept in pages of a fixed count, each the size of a block of
  // text, so that both come from the same reused blocks.
  static constexpr int kPageShift = 12;
  static constexpr int kPageSize = 1 << kPageShift;
  static constexpr int kMaxCount = 0x7fffffff;

  void check(int index) const;
  // Append with a new block or page, an object list, or at the limits.
  void appendMore(std::string_view text);
  // The line from free_ to end (its break not yet written) becomes the last.
  void endLine(char* end) {
    end[0] = '\r';
    end[1] = '\n';
    *nextPlace_++ = {lastBlock_, static_cast<uint32_t>(free_ - lastText_), static_cast<uint32_t>(end - free_)};
    free_ = end + 2;
    *lastSize_ = static_cast<size_t>(free_ - lastText_);
    ++count_;
  }
  // Sets the cursors below after any change but the inline appends.
  void refresh();
  const TPlace& place(int index) const {
    return reinterpret_cast<const TPlace*>(
        pages_[static_cast<size_t>(index >> kPageShift)].get())[static_cast<size_t>(index & (kPageSize - 1))];
  }
  TPlace* lastPage() { return reinterpret_cast<TPlace*>(pages_.back().get()); }
  // Lays the text out again with the lines given.
  void rebuild(std::vector<std::string> lines);
  std::vector<std::string> copyLines() const;

  std::vector<TBlock> blocks_;
  std::vector<std::unique_ptr<std::byte[]>> pages_;
  int count_ = 0;
  // Empty until a line carries an object; saved texts never do.
  std::vector<void*> objects_;
  // Copies handed out by Get(); node-based, so earlier copies stay put.
  mutable std::unordered_map<int, std::string> copies_;
  // Where the inline appends write: the free text of the last block and the
  // free places of the last page (empty ranges when a line must take the
  // general way: no block, a page to start, objects kept, the count's
  // limit), the last block's text, number and size.
  char* free_ = nullptr;
  char* freeEnd_ = nullptr;
  TPlace* nextPlace_ = nullptr;
  TPlace* placesEnd_ = nullptr;
  char* lastText_ = nullptr;
  uint32_t lastBlock_ = 0;
  size_t* lastSize_ = nullptr;
};

// The list as a line buffer, or null for any other list: for readers and
// writers that go through a whole text line by line.
inline const TLineBuffer* AsLineBuffer(const TStrings& lines) {
  return typeid(lines) == typeid(TLineBuffer) ? static_cast<const TLineBuffer*>(&lines) : nullptr;
}
inline TLineBuffer* AsLineBuffer(TStrings& lines) {
  return typeid(lines) == typeid(TLineBuffer) ? static_cast<TLineBuffer*>(&lines) : nullptr;
}
