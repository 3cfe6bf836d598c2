// Feeds arbitrary bytes to every reader of what a peer sends: the frame
// decoder, the link decoder in arbitrary chunks and the handshake parsers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dplay/frame.h"
#include "platform/dplay/link_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> in(data, size);
  if (auto f = net::decodeFrame(in, 1u << 20)) {
    // Whatever decodes must encode and decode back to the same payload.
    auto again = net::decodeFrame(net::encodeFrame(*f), 1u << 20);
    if (!again || again->payload != f->payload) __builtin_trap();
  }
  net::LinkDecoder decoder(1u << 20);
  std::vector<net::LinkMessage> messages;
  std::size_t chunk = size ? data[0] % 17 + 1 : 1;
  for (std::size_t pos = 0; pos < size; pos += chunk)
    if (!decoder.feed(in.subspan(pos, std::min(chunk, size - pos)), messages)) break;
  for (auto& m : messages) {
    net::parseChallenge(m.body);
    net::parseHello(m.body);
    net::parseWelcome(m.body);
    net::parseEntry(m.body);
    net::parseRejoin(m.body);
    if (auto h = net::parseDataHeader(m.body)) net::decodeFrame(std::span(m.body).subspan(8), 1u << 20);
  }
  return 0;
}
