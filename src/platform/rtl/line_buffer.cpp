#include "platform/rtl/line_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#include "platform/rtl/sysutils.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One size for the blocks of text and the pages of places.
constexpr size_t kBlockBytes = 48 * 1024;
// Blocks kept for later texts, about three saves of a large game.
constexpr size_t kPoolLimit = 1024;

std::mutex poolLock;
// A buffer held by a static object can outlive the pool at exit; from then
// on its blocks are simply freed. Plain bool: it is never destroyed.
bool poolGone = false;

struct TPool {
  std::vector<std::unique_ptr<std::byte[]>> blocks;
  ~TPool() { poolGone = true; }
};

std::vector<std::unique_ptr<std::byte[]>>& pool() {
  static TPool kept;
  return kept.blocks;
}

std::unique_ptr<std::byte[]> takeBlock() {
  {
    std::lock_guard lock(poolLock);
    if (!poolGone && !pool().empty()) {
      auto block = std::move(pool().back());
      pool().pop_back();
      return block;
    }
  }
  return std::make_unique_for_overwrite<std::byte[]>(kBlockBytes);
}

void giveBlock(std::unique_ptr<std::byte[]> block) {
  std::lock_guard lock(poolLock);
  if (!poolGone && pool().size() < kPoolLimit) pool().push_back(std::move(block));
}

}  // namespace

TLineBuffer::TLineBuffer(TLineBuffer&& other) noexcept { *this = std::move(other); }

TLineBuffer::~TLineBuffer() { Clear(); }

TLineBuffer& TLineBuffer::operator=(TLineBuffer&& other) noexcept {
  if (this != &other) {
    Clear();
    blocks_ = std::move(other.blocks_);
    pages_ = std::move(other.pages_);
    count_ = std::exchange(other.count_, 0);
    objects_ = std::move(other.objects_);
    copies_ = std::move(other.copies_);
    other.Clear();
    refresh();
  }
  return *this;
}

void TLineBuffer::refresh() {
  free_ = freeEnd_ = lastText_ = nullptr;
  nextPlace_ = placesEnd_ = nullptr;
  lastSize_ = nullptr;
  lastBlock_ = 0;
  if (blocks_.empty() || !objects_.empty()) return;
  TBlock& block = blocks_.back();
  lastText_ = reinterpret_cast<char*>(block.text.get());
  lastBlock_ = static_cast<uint32_t>(blocks_.size() - 1);
  lastSize_ = &block.size;
  free_ = lastText_ + block.size;
  freeEnd_ = lastText_ + block.capacity;
  // A full page (or none yet) is started by appendMore.
  const int used = count_ & (kPageSize - 1);
  if (used == 0 || pages_.empty()) return;
  nextPlace_ = lastPage() + used;
  placesEnd_ = lastPage() + std::min<long long>(kPageSize, used + static_cast<long long>(kMaxCount - count_));
}

void TLineBuffer::check(int index) const {
  if (index < 0 || index >= count_) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TLineBuffer::Get(int index) const {
  const std::string_view line = View(index);
  auto [copy, made] = copies_.try_emplace(index);
  if (made) copy->second.assign(line);
  return copy->second;
}

void TLineBuffer::appendMore(std::string_view text) {
  static_assert(sizeof(TPlace) * kPageSize <= kBlockBytes);
  if (count_ == std::numeric_limits<int>::max() || text.size() > std::numeric_limits<uint32_t>::max() - 2)
    throw EListError("List capacity exceeded");
  const size_t need = text.size() + 2;
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().size < need) {
    // The text may lie in the current block: it stays where it is, as
    // blocks never move.
    TBlock block;
    block.capacity = std::max(kBlockBytes, need);
    block.text = block.capacity == kBlockBytes ? takeBlock() : std::make_unique_for_overwrite<std::byte[]>(need);
    blocks_.push_back(std::move(block));
  }
  TBlock& block = blocks_.back();
  char* out = reinterpret_cast<char*>(block.text.get()) + block.size;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  if ((count_ & (kPageSize - 1)) == 0) pages_.push_back(takeBlock());
  lastPage()[static_cast<size_t>(count_ & (kPageSize - 1))] = {
      static_cast<uint32_t>(blocks_.size() - 1), static_cast<uint32_t>(block.size), static_cast<uint32_t>(text.size())};
  block.size += need;
  ++count_;
  if (!objects_.empty()) objects_.push_back(nullptr);
  refresh();
}

namespace {

// Where the first CR or LF lies from `from` on, or the end: sixteen bytes at
// a time while the text goes on that far, then eight (a zero byte of the
// word xor each), then one.
const char* findBreak(const char* from, const char* end) {
#if defined(__SSE2__)
  const __m128i cr16 = _mm_set1_epi8('\r');
  const __m128i lf16 = _mm_set1_epi8('\n');
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr16), _mm_cmpeq_epi8(bytes, lf16)));
    if (found) return from + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  for (; end - from >= 8; from += 8) {
    uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    const uint64_t cr = word ^ (kOnes * '\r');
    const uint64_t lf = word ^ (kOnes * '\n');
    // The lowest flagged byte is always a true one.
    const uint64_t found = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
    if (found) return from + __builtin_ctzll(found) / 8;
  }
  while (from != end && *from != '\r' && *from != '\n') ++from;
  return from;
}

}  // namespace

void TLineBuffer::AppendText(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  // The line after the one ending at lineEnd.
  const auto next = [end](const char* lineEnd) {
    const char* after = lineEnd + 1;
    if (*lineEnd == '\r' && after != end && *after == '\n') ++after;
    return after;
  };
  while (p != end) {
    if (LineRoom()) {
      // Most lines are a few characters: while the block and the page have
      // room, each is copied as one piece of 32 (where the text goes on that
      // far) through cursors held here rather than in the buffer, which
      // every copy into the text would make the compiler read again.
      char* out = free_;
      TPlace* place = nextPlace_;
      const char* const outEnd = freeEnd_;
      const TPlace* const placesEnd = placesEnd_;
      const uint32_t block = lastBlock_;
      const char* const base = lastText_;
      while (p != end && outEnd - out >= static_cast<ptrdiff_t>(kLineRoom) && place != placesEnd && end - p >= 32) {
        const char* lineEnd = findBreak(p, end);
        const auto size = static_cast<size_t>(lineEnd - p);
        if (size > 32) break;
        std::memcpy(out, p, 32);
        out[size] = '\r';
        out[size + 1] = '\n';
        *place++ = {block, static_cast<uint32_t>(out - base), static_cast<uint32_t>(size)};
        out += size + 2;
        if (lineEnd == end) {
          p = end;
          break;
        }
        p = next(lineEnd);
      }
      count_ += static_cast<int>(place - nextPlace_);
      nextPlace_ = place;
      free_ = out;
      *lastSize_ = static_cast<size_t>(out - lastText_);
      if (p == end) break;
    }
    // Any other line, and the first of a new block or page.
    const char* lineEnd = findBreak(p, end);
    Append(std::string_view(p, static_cast<size_t>(lineEnd - p)));
    if (lineEnd == end) break;
    p = next(lineEnd);
  }
}

std::vector<std::string> TLineBuffer::copyLines() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count_));
  for (int i = 0; i < count_; ++i) lines.emplace_back(View(i));
  return lines;
}

void TLineBuffer::rebuild(std::vector<std::string> lines) {
  std::vector<void*> objects = std::move(objects_);
  Clear();
  for (const std::string& line : lines) Append(line);
  objects_ = std::move(objects);
  refresh();
}

void TLineBuffer::Put(int index, std::string_view text) {
  check(index);
  std::vector<std::string> lines = copyLines();
  lines[static_cast<size_t>(index)] = std::string(text);
  rebuild(std::move(lines));
}

void* TLineBuffer::GetObject(int index) const {
  check(index);
  return objects_.empty() ? nullptr : objects_[static_cast<size_t>(index)];
}

void TLineBuffer::PutObject(int index, void* object) {
  check(index);
  if (objects_.empty()) {
    if (!object) return;
    objects_.assign(static_cast<size_t>(count_), nullptr);
    refresh();
  }
  objects_[static_cast<size_t>(index)] = object;
}

void TLineBuffer::Insert(int index, std::string_view text, void* object) {
  if (index < 0 || index > count_) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  if (index == count_) {
    Append(text);
  } else {
    std::vector<std::string> lines = copyLines();
    lines.insert(lines.begin() + index, std::string(text));
    if (!objects_.empty()) objects_.insert(objects_.begin() + index, nullptr);
    rebuild(std::move(lines));
  }
  if (object) PutObject(index, object);
}

void TLineBuffer::Delete(int index) {
  check(index);
  if (index == count_ - 1) {
    // The last line is taken back where it was written: a summary drops a
    // closing separator before it writes on.
    const TPlace p = place(index);
    if (p.block == blocks_.size() - 1 && p.start + p.length + 2 == blocks_.back().size) blocks_.back().size = p.start;
    --count_;
    if ((count_ & (kPageSize - 1)) == 0) {
      giveBlock(std::move(pages_.back()));
      pages_.pop_back();
    }
    if (!objects_.empty()) objects_.pop_back();
    copies_.erase(index);
    refresh();
    return;
  }
  std::vector<std::string> lines = copyLines();
  lines.erase(lines.begin() + index);
  if (!objects_.empty()) objects_.erase(objects_.begin() + index);
  rebuild(std::move(lines));
}

void TLineBuffer::Clear() {
  for (TBlock& block : blocks_)
    if (block.capacity == kBlockBytes) giveBlock(std::move(block.text));
  for (auto& page : pages_) giveBlock(std::move(page));
  blocks_.clear();
  pages_.clear();
  count_ = 0;
  objects_.clear();
  copies_.clear();
  refresh();
}

std::string TLineBuffer::Text() const {
  size_t size = 0;
  for (const TBlock& block : blocks_) size += block.size;
  std::string text;
  text.reserve(size);
  for (const TBlock& block : blocks_) text.append(reinterpret_cast<const char*>(block.text.get()), block.size);
  return text;
}
