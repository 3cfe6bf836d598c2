/*
 * Encodes and decodes the game's wire frames, deflating large payloads with zlib. encodeFrame
 * deflates only payloads above kCompressThreshold that actually shrink. It then writes the header
 * fields, the stored bytes and a zero trailer. decodeFrame runs checkFrameHeader first, then the
 * optional per-type cap, and only then inflates, so announced lengths are checked before any
 * buffer is sized by them.
 */
#include "platform/dplay/frame.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace net {

// Choice 0 maps to the strongest level and 2 to the fastest. Every other value, 1 included, maps
// to zlib's default.
int zlibLevelFor(int levelChoice) {
  switch (levelChoice) {
    case 0:
      return 9;
    case 2:
      return 1;
    default:
      return Z_DEFAULT_COMPRESSION;
  }
}

std::optional<Bytes> deflatePayload(std::span<const std::uint8_t> payload, int zlibLevel) {
  // Keeps the size within uLong, which compressBound then enlarges by a small margin.
  if (payload.size() > std::numeric_limits<uLong>::max() / 2) return std::nullopt;
  // room starts as zlib's worst case, and compress2 sets it to the bytes actually written.
  uLongf room = compressBound(static_cast<uLong>(payload.size()));
  Bytes out(room);
  if (compress2(out.data(), &room, payload.data(), static_cast<uLong>(payload.size()), zlibLevel) != Z_OK)
    return std::nullopt;
  // A result no smaller than the input is dropped, so a flag-1 frame always has stored <
  // uncompressed, as checkFrameHeader requires.
  if (room >= payload.size()) return std::nullopt;
  out.resize(room);
  return out;
}

std::optional<Bytes> inflatePayload(std::span<const std::uint8_t> stored, std::size_t expectedLength) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return std::nullopt;
  // The output grows with what the stream really produces, so a small frame
  // that announces a huge length costs no more than it holds.
  Bytes out(std::min(expectedLength, std::max<std::size_t>(64 * 1024, stored.size() * 8)));
  zs.next_in = const_cast<Bytef*>(stored.data());
  zs.avail_in = static_cast<uInt>(stored.size());
  int rc = Z_OK;
  for (;;) {
    // Each pass resumes after the bytes already produced; total_out counts them across all passes.
    zs.next_out = out.data() + zs.total_out;
    zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
    rc = inflate(&zs, Z_FINISH);
    // The loop stops on stream end, or when inflate left room unused because its input ran out. It
    // also stops once the buffer holds the announced length and may not grow further.
    if (rc == Z_STREAM_END || zs.avail_out != 0 || out.size() == expectedLength) break;
    // Any other return code is a data or memory error, which more room would not cure.
    if (rc != Z_OK && rc != Z_BUF_ERROR) break;
    out.resize(std::min(expectedLength, out.size() * 2));
  }
  // Only a finished stream of exactly the announced length with no bytes
  // left over counts; a truncated or over-long stream is a fault.
  bool good = rc == Z_STREAM_END && zs.total_out == expectedLength && zs.avail_in == 0;
  inflateEnd(&zs);
  if (!good) return std::nullopt;
  return out;
}

Bytes encodeFrame(const Frame& frame, int levelChoice) {
  std::optional<Bytes> deflated;
  // Payloads at or below the threshold always go as they are.
  if (frame.payload.size() > kCompressThreshold) deflated = deflatePayload(frame.payload, zlibLevelFor(levelChoice));
  const Bytes& stored = deflated ? *deflated : frame.payload;
  Bytes out;
  out.reserve(stored.size() + kFrameOverhead);
  ByteWriter w(out);
  w.u32(frame.type);
  w.u32(frame.target);
  w.u32(frame.sender);
  // The flag byte and three zero bytes bring the next field to offset 16.
  w.u8(deflated ? 1 : 0);
  w.zeros(3);
  // This is the payload's real size whether or not the stored bytes are deflated.
  w.u32(static_cast<std::uint32_t>(frame.payload.size()));
  w.u32(static_cast<std::uint32_t>(stored.size()));
  w.bytes(stored);
  w.zeros(4);
  return out;
}

std::optional<FrameHeader> checkFrameHeader(std::span<const std::uint8_t> bytes, std::size_t maxPayload,
                                            std::string* error) {
  auto fail = [&](const char* why) -> std::optional<FrameHeader> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With at least 28 bytes, every header read below stays in bounds.
  if (bytes.size() < kFrameOverhead) return fail("frame shorter than its header");
  ByteReader r(bytes);
  FrameHeader h;
  h.type = r.u32();
  h.target = r.u32();
  h.sender = r.u32();
  std::uint8_t flag = r.u8();
  r.bytes(3);
  h.uncompressedLength = r.u32();
  h.storedLength = r.u32();
  // The header fields are read before any check, and each refusal names the first rule broken.
  if (flag > 1) return fail("compressed flag is neither 0 nor 1");
  h.compressed = flag == 1;
  // Adding as size_t keeps a stored length near 4 GiB from wrapping. For example, stored length
  // 100 needs exactly 128 bytes.
  if (std::size_t{h.storedLength} + kFrameOverhead != bytes.size()) return fail("stored length does not match the frame size");
  if (h.uncompressedLength > maxPayload) return fail("payload length above the limit");
  if (!h.compressed && h.uncompressedLength != h.storedLength) return fail("lengths differ in an uncompressed frame");
  // This mirrors encodeFrame, which never sends a deflated payload that is not smaller.
  if (h.compressed && h.storedLength >= h.uncompressedLength) return fail("compressed payload not smaller than its length");
  return h;
}

std::optional<Frame> decodeFrame(std::span<const std::uint8_t> bytes, std::size_t maxPayload, std::string* error,
                                 const PayloadCap& capOf) {
  auto h = checkFrameHeader(bytes, maxPayload, error);
  if (!h) return std::nullopt;
  // A few kilobytes on the wire may announce megabytes: a message larger
  // than its type allows is refused before it costs the inflating.
  if (capOf && h->uncompressedLength > capOf(h->type)) {
    if (error) *error = "payload length above the limit of its message type";
    return std::nullopt;
  }
  Frame f;
  f.type = h->type;
  f.target = h->target;
  f.sender = h->sender;
  f.storedLength = h->storedLength;
  // The stored bytes sit between the 24-byte header and the 4-byte trailer; the trailer is not
  // read.
  auto stored = bytes.subspan(kFrameHeaderSize, h->storedLength);
  if (h->compressed) {
    // The announced length, already held to both limits, bounds how far the output may grow.
    auto inflated = inflatePayload(stored, h->uncompressedLength);
    if (!inflated) {
      if (error) *error = "payload does not inflate to its announced length";
      return std::nullopt;
    }
    f.payload = std::move(*inflated);
  } else {
    f.payload.assign(stored.begin(), stored.end());
  }
  return f;
}

}  // namespace net
