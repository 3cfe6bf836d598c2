/*
 * Encodes and decodes the link protocol. encodeLink frames one message, LinkDecoder rebuilds
 * messages from a TCP byte stream, and each body type has an encoder and a parser that must write
 * and read the same fields in the same order. Parsers return nullopt when a bound is broken or the
 * reader does not end exactly at the body's end. Player names pass through cleanPlayerName both
 * when written and when read.
 */
#include "platform/dplay/link_codec.h"

#include <algorithm>
#include <cstring>

namespace net {

Bytes encodeLink(LinkKind kind, std::span<const std::uint8_t> body) {
  Bytes out;
  // Four length bytes and one kind byte come before the body. The length counts the kind byte, so
  // an empty body is sent with a length of 1.
  out.reserve(body.size() + 5);
  ByteWriter w(out);
  w.u32(static_cast<std::uint32_t>(body.size() + 1));
  w.u8(static_cast<std::uint8_t>(kind));
  w.bytes(body);
  return out;
}

static bool knownKind(std::uint8_t k) { return k >= 0x01 && k <= 0x0E; }

bool LinkDecoder::feed(std::span<const std::uint8_t> bytes, std::vector<LinkMessage>& out, std::string* error) {
  if (failed_) return false;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  std::size_t pos = 0;
  auto fail = [&](const char* why) {
    failed_ = true;
    buffer_.clear();
    if (error) *error = why;
    return false;
  };
  // The length is judged as soon as its four bytes are here, and the kind as soon as its byte is
  // here, so a bad header fails before its body is waited for.
  while (buffer_.size() - pos >= 4) {
    std::uint32_t len = readU32(buffer_.data() + pos);
    if (len == 0) return fail("empty link message");
    if (len > max_) return fail("link message longer than the limit");
    if (buffer_.size() - pos < 5) break;
    std::uint8_t kind = buffer_[pos + 4];
    if (!knownKind(kind)) return fail("unknown link message kind");
    // len covers the kind byte and the body. For example, len 3 needs 7 bytes from pos and gives a
    // 2-byte body.
    if (buffer_.size() - pos - 4 < len) break;
    LinkMessage m{static_cast<LinkKind>(kind), Bytes(buffer_.begin() + pos + 5, buffer_.begin() + pos + 4 + len)};
    out.push_back(std::move(m));
    pos += 4 + std::size_t{len};
  }
  // Consumed messages are erased once per call and a partial one stays at the front for the next
  // feed. Messages completed before a failure in the same call have already been put in out.
  buffer_.erase(buffer_.begin(), buffer_.begin() + pos);
  return true;
}

std::string cleanPlayerName(std::string_view name) {
  std::string s;
  // Bytes below 0x20 and 0x7F are dropped. Bytes from 0x80 up are kept, so UTF-8 passes through.
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) s += c;
  if (s.size() <= kMaxNameBytes) return s;
  std::size_t cut = kMaxNameBytes;
  // Back off continuation bytes so a character is never split.
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  // Example: 31 ASCII bytes followed by a two-byte character put a continuation byte at index 32,
  // so the cut backs off to 31.
  return s.substr(0, cut);
}

// Keeps at most the first 255 bytes for a shortText field, counted in bytes.
static std::string cutShort(std::string_view s) { return std::string(s.substr(0, 255)); }

Bytes encodeChallenge(const Challenge& c) {
  Bytes b;
  ByteWriter w(b);
  w.bytes(c.nonce);
  // The body is the 16-byte nonce followed by one flag byte.
  w.u8(c.passwordRequired ? 1 : 0);
  return b;
}

std::optional<Challenge> parseChallenge(std::span<const std::uint8_t> body) {
  ByteReader r(body);
  Challenge c;
  auto n = r.bytes(16);
  std::uint8_t p = r.u8();
  // A parse is accepted only when the flag is 0 or 1 and the reader is at the end after exactly
  // these fields.
  if (!r.atEnd() || p > 1) return std::nullopt;
  std::copy(n.begin(), n.end(), c.nonce.begin());
  c.passwordRequired = p == 1;
  return c;
}

Bytes encodeHello(const Hello& h) {
  Bytes b;
  ByteWriter w(b);
  w.text(std::string_view(kLinkMagic, 4));
  w.u16(h.linkVersion);
  w.bytes(h.appId);
  w.u16(static_cast<std::uint16_t>(h.connectData.size()));
  w.bytes(h.connectData);
  w.shortText(cleanPlayerName(h.name));
  w.u8(static_cast<std::uint8_t>(h.proof.size()));
  w.bytes(h.proof);
  w.u16(h.standbyPort);
  w.shortText(cutShort(h.sessionName));
  return b;
}

std::optional<Hello> parseHello(std::span<const std::uint8_t> body) {
  ByteReader r(body);
  Hello h;
  auto magic = r.bytes(4);
  // A wrong magic does not fail the parse: magicOk lets admit refuse with a reason.
  h.magicOk = magic.size() == 4 && std::memcmp(magic.data(), kLinkMagic, 4) == 0;
  h.linkVersion = r.u16();
  auto app = r.bytes(16);
  if (app.size() == 16) std::copy(app.begin(), app.end(), h.appId.begin());
  std::uint16_t cdLen = r.u16();
  // Each bound is checked before its field is read: connect data up to 64 bytes, a name up to
  // kMaxNameBytes, and a proof that is empty or 32 bytes.
  if (cdLen > 64) return std::nullopt;
  auto cd = r.bytes(cdLen);
  h.connectData.assign(cd.begin(), cd.end());
  std::uint8_t nameLen = r.u8();
  if (nameLen > kMaxNameBytes) return std::nullopt;
  // The name is cleaned again on receipt, whatever the sender did to it.
  h.name = cleanPlayerName(r.text(nameLen));
  std::uint8_t proofLen = r.u8();
  if (proofLen != 0 && proofLen != 32) return std::nullopt;
  auto proof = r.bytes(proofLen);
  h.proof.assign(proof.begin(), proof.end());
  h.standbyPort = r.u16();
  h.sessionName = r.shortText();
  if (!r.atEnd()) return std::nullopt;
  return h;
}

// Shared by PlayerJoined bodies and by each roster row of a Welcome. readEntry checks nothing
// itself, so its callers test the id and the end.
static void writeEntry(ByteWriter& w, const RosterEntry& e) {
  w.u32(e.id);
  w.u32(e.joinSeq);
  w.u8(e.flags);
  w.shortText(cleanPlayerName(e.name));
  w.shortText(cutShort(e.address));
  w.u16(e.standbyPort);
}

static RosterEntry readEntry(ByteReader& r) {
  RosterEntry e;
  e.id = r.u32();
  e.joinSeq = r.u32();
  e.flags = r.u8();
  e.name = cleanPlayerName(r.shortText());
  e.address = r.shortText();
  e.standbyPort = r.u16();
  return e;
}

Bytes encodeEntry(const RosterEntry& e) {
  Bytes b;
  ByteWriter w(b);
  writeEntry(w, e);
  return b;
}

std::optional<RosterEntry> parseEntry(std::span<const std::uint8_t> body) {
  ByteReader r(body);
  RosterEntry e = readEntry(r);
  if (!r.atEnd() || e.id == 0) return std::nullopt;
  return e;
}

Bytes encodeWelcome(const Welcome& wl) {
  Bytes b;
  ByteWriter w(b);
  w.u32(wl.yourId);
  w.u32(wl.hostId);
  w.bytes(wl.token);
  w.u8(wl.sessionStarted ? 1 : 0);
  w.u16(wl.maxPlayers);
  w.u16(static_cast<std::uint16_t>(wl.roster.size()));
  for (const auto& e : wl.roster) writeEntry(w, e);
  return b;
}

std::optional<Welcome> parseWelcome(std::span<const std::uint8_t> body) {
  ByteReader r(body);
  Welcome wl;
  wl.yourId = r.u32();
  wl.hostId = r.u32();
  auto t = r.bytes(16);
  if (t.size() == 16) std::copy(t.begin(), t.end(), wl.token.begin());
  wl.sessionStarted = r.u8() != 0;
  wl.maxPlayers = r.u16();
  std::uint16_t count = r.u16();
  // The count is bounded before the loop, and the loop stops once the reader fails, so a large
  // claimed count reads no further than the body.
  if (count > kMaxRoster) return std::nullopt;
  for (std::uint16_t i = 0; i < count && r.ok(); ++i) {
    RosterEntry e = readEntry(r);
    if (e.id == 0) return std::nullopt;
    wl.roster.push_back(std::move(e));
  }
  // Zero is refused for both ids and, inside the loop, for every roster id.
  if (!r.atEnd() || wl.yourId == 0 || wl.hostId == 0) return std::nullopt;
  return wl;
}

Bytes encodeRejoin(const Rejoin& j) {
  Bytes b;
  ByteWriter w(b);
  w.u32(j.id);
  w.u32(j.newHostId);
  w.bytes(j.token);
  return b;
}

std::optional<Rejoin> parseRejoin(std::span<const std::uint8_t> body) {
  ByteReader r(body);
  Rejoin j;
  j.id = r.u32();
  j.newHostId = r.u32();
  auto t = r.bytes(16);
  // A complete body is 24 bytes: two ids and the 16-byte token.
  if (!r.atEnd()) return std::nullopt;
  std::copy(t.begin(), t.end(), j.token.begin());
  return j;
}

Bytes encodeData(PlayerId target, PlayerId origin, std::span<const std::uint8_t> frame) {
  Bytes b;
  b.reserve(frame.size() + 8);
  ByteWriter w(b);
  w.u32(target);
  w.u32(origin);
  w.bytes(frame);
  return b;
}

std::optional<DataHeader> parseDataHeader(std::span<const std::uint8_t> body) {
  // The body needs the 8 header bytes plus at least kFrameOverhead frame bytes. The frame itself
  // is checked by the caller.
  if (body.size() < 8 + kFrameOverhead) return std::nullopt;
  return DataHeader{readU32(body.data()), readU32(body.data() + 4)};
}

}  // namespace net
