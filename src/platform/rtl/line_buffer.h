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
// middle (Put, Insert before the end, Delete) lay the whole text out again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
    const TPlace& p = place(index);
    return std::string_view(reinterpret_cast<const char*>(blocks_[p.block].text.get()) + p.start, p.length);
  }
  // Appends one line (a line break in it stays inside the line).
  void Append(std::string_view text);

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

  void check(int index) const;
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
};
