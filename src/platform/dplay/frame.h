// The game frame that travels between machines: a 24-byte little-endian
// header, the payload (zlib-deflated when large) and 4 zero bytes.
//
//   0 u32 type | 4 u32 target (0 = all) | 8 u32 sender | 12 u8 compressed
//   13 3 zero  | 16 u32 uncompressed length | 20 u32 stored length n
//   24 n payload | 24+n 4 zero
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/dplay/bytes.h"

namespace net {

using PlayerId = std::uint32_t;  // 0 = everyone

inline constexpr std::size_t kFrameHeaderSize = 24;
inline constexpr std::size_t kFrameOverhead = 28;  // header and trailer
// Payloads above this many bytes are deflated before sending.
inline constexpr std::size_t kCompressThreshold = 10000;
// The largest payload a peer may announce (the whole game state fits).
inline constexpr std::size_t kMaxPayload = 64u << 20;

inline constexpr std::uint32_t kFirstMessageType = 1035;
inline constexpr std::uint32_t kLastMessageType = 1062;

// The largest payload a message type may carry, set by the game; the
// announced length is held to it before anything is inflated.
using PayloadCap = std::function<std::size_t(std::uint32_t type)>;

// The decoded form: the payload is always the uncompressed bytes.
struct Frame {
  std::uint32_t type = 0;
  PlayerId target = 0;
  PlayerId sender = 0;
  Bytes payload;
  // Bytes the payload took on the wire (less than its size when deflated);
  // set by decodeFrame, for the log.
  std::uint32_t storedLength = 0;
};

// zlib level for a level choice: 0 -> 9, 1 -> the default, 2 -> 1.
int zlibLevelFor(int levelChoice);

// The wire bytes of a frame. Payloads above the threshold are deflated when
// that makes them smaller; otherwise they go as they are with flag 0.
Bytes encodeFrame(const Frame& frame, int levelChoice = 1);

// What a header announces, checked against the bytes that came with it.
struct FrameHeader {
  std::uint32_t type = 0;
  PlayerId target = 0;
  PlayerId sender = 0;
  bool compressed = false;
  std::uint32_t uncompressedLength = 0;
  std::uint32_t storedLength = 0;
};

// Checks a received frame's header against its size: stored length + 28 ==
// size, flag 0 or 1, equal lengths when not compressed, and when compressed
// stored < uncompressed <= maxPayload. Fills `error` on refusal.
std::optional<FrameHeader> checkFrameHeader(std::span<const std::uint8_t> bytes, std::size_t maxPayload,
                                            std::string* error = nullptr);

// The header checks, then inflation that must end the stream at exactly the
// announced length. Nothing is allocated before the header is checked; with
// a cap, a length above the cap of the frame's type is refused there too.
std::optional<Frame> decodeFrame(std::span<const std::uint8_t> bytes, std::size_t maxPayload = kMaxPayload,
                                 std::string* error = nullptr, const PayloadCap& capOf = {});

// zlib format (not raw, not gzip). deflatePayload gives nothing when the
// result would not be smaller than the input.
std::optional<Bytes> deflatePayload(std::span<const std::uint8_t> payload, int zlibLevel);
std::optional<Bytes> inflatePayload(std::span<const std::uint8_t> stored, std::size_t expectedLength);

}  // namespace net
