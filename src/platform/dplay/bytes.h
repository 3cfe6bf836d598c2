// Little-endian field writers and a bounds-checked reader for the wire
// formats. Fields are written one by one, never as a memcpy of a struct, so
// the layout does not depend on the compiler's packing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v) {
    for (int i = 0; i < 2; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Byte by byte: GCC 12 takes a range insert into a vector that may be
  // empty for an overflow (a false warning at -O3).
  void bytes(std::span<const std::uint8_t> b) {
    for (std::uint8_t v : b) out_.push_back(v);
  }
  void text(std::string_view s) {
    for (char c : s) out_.push_back(static_cast<std::uint8_t>(c));
  }
  void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
  // A text of at most 255 bytes behind its u8 length (callers cut before).
  void shortText(std::string_view s) {
    u8(static_cast<std::uint8_t>(s.size()));
    text(s.substr(0, 255));
  }

 private:
  Bytes& out_;
};

// Reads fields in order; any read past the end sets the failed flag and
// yields zeros, so a parser checks ok() once at the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}
  std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
  std::uint64_t u64() { return take(8); }
  std::span<const std::uint8_t> bytes(std::size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      return {};
    }
    auto s = in_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  std::string text(std::size_t n) {
    auto s = bytes(n);
    return std::string(s.begin(), s.end());
  }
  std::string shortText() { return text(u8()); }
  std::size_t remaining() const { return in_.size() - pos_; }
  bool ok() const { return !failed_; }
  bool atEnd() const { return !failed_ && pos_ == in_.size(); }

 private:
  std::uint64_t take(std::size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{in_[pos_ + i]} << (8 * i);
    pos_ += n;
    return v;
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

inline std::uint32_t readU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace net
