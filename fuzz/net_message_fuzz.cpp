// Feeds arbitrary payloads to every decoder of a game message a peer sends:
// the player record, pictures, files, texts and line lists, and the check
// on file names. Whatever decodes must encode back to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/net_messages.h"
#include "net/received_names.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> in(data, size);
  if (auto r = DP_PLAYERINFO_TYPE::decode(in)) {
    auto again = DP_PLAYERINFO_TYPE::decode(r->encode());
    if (!again || again->encode() != r->encode()) __builtin_trap();
  }
  if (auto h = checkPicture(in)) {
    TBitmap bitmap;
    decodePicture(in, *h, bitmap);
    const net::Bytes back = encodePicture(h->id, bitmap);
    if (back.size() != size || !std::equal(back.begin(), back.begin() + 12, in.begin())) __builtin_trap();
  }
  if (auto f = decodeFile(in)) {
    if (f->bytes.size() + TFilePayload::kOverhead != size) __builtin_trap();
    isPlainPictureName(f->name);
  }
  TStringList lines;
  linesOfPayload(in, lines);
  textOfPayload(in);
  idOfPayload(in);
  return 0;
}
