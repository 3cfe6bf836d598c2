/*
 * Turns the network game's payloads into bytes and back, and holds the per-type tables that the
 * frame checks use. Writers build payloads through net::ByteWriter. DP_PLAYERINFO_TYPE::decode and
 * decodeFile check the payload's length before they read fields, and checkPicture checks a
 * picture's header against its length before decodePicture touches any pixel. The fixed-width text
 * helpers give the player record and the file payload the same NUL-terminated, zero-filled fields
 * on both sides. maxPayloadOf and messageRule are plain lookups by type: the first bounds a
 * payload's size, and the second says who may send a type and in which phases it is taken or
 * waits.
 */
#include "net/net_messages.h"

#include <QImage>
#include <algorithm>

#include "platform/dplay/frame.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/rtl/strings.h"

namespace {

// Writes exactly `field` bytes: the text is cut to field − 1 bytes and at any embedded NUL, then
// zeros follow, so at least one terminator is always written. Example: field 15 with "1.2.3" gives
// 5 text bytes and 10 zeros, and a 20-character text keeps 14 bytes and one zero.
void fixedText(net::ByteWriter& w, const std::string& text, std::size_t field) {
  std::string_view t(text);
  t = t.substr(0, std::min(t.size(), field - 1));
  t = t.substr(0, t.find('\0'));
  w.text(t);
  w.zeros(field - t.size());
}

// The field's bytes up to the first NUL; the last byte always counts as
// the terminator, whatever the peer put there.
std::string fixedTextOf(net::ByteReader& r, std::size_t field) {
  auto bytes = r.bytes(field);
  if (bytes.empty()) return {};
  std::string_view all(reinterpret_cast<const char*>(bytes.data()), field - 1);
  return std::string(all.substr(0, all.find('\0')));
}

}  // namespace

// The fields go out in wire order: 4 + 1 + 256 + 512 + 15 + 4 = 792 bytes, which is kSize, because
// fixedText always fills its whole field.
net::Bytes DP_PLAYERINFO_TYPE::encode() const {
  net::Bytes out;
  out.reserve(kSize);
  net::ByteWriter w(out);
  w.u32(dpnid);
  w.u8(host ? 1 : 0);
  fixedText(w, playerName, kNameSize);
  fixedText(w, candidateName, kCandidateSize);
  fixedText(w, version, kVersionSize);
  w.u32(static_cast<std::uint32_t>(status));
  return out;
}

// The exact-size check comes first, so every fixed read below has its bytes, and any other length
// gives nothing. Casting the status back to signed restores a negative value written by encode.
std::optional<DP_PLAYERINFO_TYPE> DP_PLAYERINFO_TYPE::decode(std::span<const std::uint8_t> payload) {
  if (payload.size() != kSize) return std::nullopt;
  net::ByteReader r(payload);
  DP_PLAYERINFO_TYPE p;
  p.dpnid = r.u32();
  p.host = r.u8() != 0;
  p.playerName = fixedTextOf(r, kNameSize);
  p.candidateName = fixedTextOf(r, kCandidateSize);
  p.version = fixedTextOf(r, kVersionSize);
  p.status = static_cast<std::int32_t>(r.u32());
  if (!r.atEnd()) return std::nullopt;
  return p;
}

// When there is no NUL, find gives npos and the whole payload becomes the text; "ab\0cd" yields
// "ab".
std::string textOfPayload(std::span<const std::uint8_t> payload) {
  std::string_view all(reinterpret_cast<const char*>(payload.data()), payload.size());
  return std::string(all.substr(0, all.find('\0')));
}

// No terminator is appended, because textOfPayload ends the text at the payload's end anyway.
net::Bytes payloadOfText(std::string_view text) { return net::Bytes(text.begin(), text.end()); }

net::Bytes payloadOfLines(const TStrings& lines) { return payloadOfText(lines.Text()); }

void linesOfPayload(std::span<const std::uint8_t> payload, TStrings& lines) { lines.SetText(textOfPayload(payload)); }

// refusal uses this to bound a lines payload by its line count before any TStringList is built
// from it.
std::size_t lineCountOfPayload(std::span<const std::uint8_t> payload) {
  // The text ends at the first NUL, as linesOfPayload reads it.
  const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
  return CountLines(text.substr(0, text.find('\0')));
}

// The size is 12 header bytes, 4 per pixel and 4 trailing zeros, which is 16 + 4 × w × h, the
// exact length checkPicture demands; 2 × 3 gives 40. The reserve multiplies in size_t, not int.
net::Bytes encodePicture(int id, const TBitmap& bitmap) {
  const int w = bitmap.Width, h = bitmap.Height;
  net::Bytes out;
  out.reserve(16 + 4 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  net::ByteWriter wr(out);
  wr.u32(static_cast<std::uint32_t>(id));
  wr.u32(static_cast<std::uint32_t>(w));
  wr.u32(static_cast<std::uint32_t>(h));
  const QImage& image = bitmap.Image();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) wr.u32(static_cast<std::uint32_t>(FromQRgb(row[x])));
  }
  wr.zeros(4);
  return out;
}

// Reads the 12-byte header, then checks the sides in 64 bits so that width × height cannot
// overflow. Ids 0 to 2 may be as wide as kMaxStripWidth, while any other id, negatives included,
// is held to kMaxSide; the pixel limit is 16 << 20. Example: a strip 3000 wide passes if its
// height fits, and at height 100 it needs 16 + 1,200,000 bytes.
std::optional<TPictureHeader> checkPicture(std::span<const std::uint8_t> payload, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<TPictureHeader> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  net::ByteReader r(payload);
  TPictureHeader h;
  h.id = static_cast<std::int32_t>(r.u32());
  h.width = static_cast<std::int32_t>(r.u32());
  h.height = static_cast<std::int32_t>(r.u32());
  if (!r.ok()) return fail("picture shorter than its header");
  const std::int64_t w = h.width, ht = h.height;
  const std::int64_t widest = TPictureHeader::IsStrip(h.id) ? TPictureHeader::kMaxStripWidth : TPictureHeader::kMaxSide;
  if (w < 1 || ht < 1 || w > widest || ht > TPictureHeader::kMaxSide)
    return fail("picture size " + std::to_string(w) + " x " + std::to_string(ht) + " out of range");
  if (w * ht > TPictureHeader::kMaxPixels) return fail("picture of more than 16 M pixels");
  const std::int64_t expected = 16 + 4 * w * ht;
  if (static_cast<std::int64_t>(payload.size()) != expected)
    return fail("picture payload of " + std::to_string(payload.size()) + " bytes, expected " +
                std::to_string(expected));
  return h;
}

// p starts past the 12-byte header and advances 4 bytes per pixel, so it stops before the 4-byte
// trailer. The mask drops the high byte of each colour.
void decodePicture(std::span<const std::uint8_t> payload, const TPictureHeader& header, TBitmap& bitmap) {
  bitmap.SetSize(header.width, header.height);
  QImage& image = bitmap.Image();
  const std::uint8_t* p = payload.data() + 12;
  for (int y = 0; y < header.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < header.width; ++x, p += 4) row[x] = ToQRgb(static_cast<TColor>(net::readU32(p) & 0x00FFFFFF));
  }
}

// The 4-byte id, 260-byte name, 4-byte size and 5 trailing zeros make up kOverhead's 273 bytes.
net::Bytes encodeFile(int id, std::string_view name, std::span<const std::uint8_t> bytes) {
  net::Bytes out;
  out.reserve(bytes.size() + TFilePayload::kOverhead);
  net::ByteWriter w(out);
  w.u32(static_cast<std::uint32_t>(id));
  fixedText(w, std::string(name), TFilePayload::kNameSize);
  w.u32(static_cast<std::uint32_t>(bytes.size()));
  w.bytes(bytes);
  w.zeros(5);
  return out;
}

// Unlike fixedTextOf, a name field with no NUL is refused rather than cut. Example: a 1,000-byte
// file arrives as a 1,273-byte payload whose size field says 1,000. The length check above keeps
// the subtraction from wrapping. f.bytes points into the payload and must not outlive it.
std::optional<TFilePayload> decodeFile(std::span<const std::uint8_t> payload, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<TFilePayload> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (payload.size() < TFilePayload::kOverhead) return fail("file payload shorter than 273 bytes");
  net::ByteReader r(payload);
  TFilePayload f;
  f.id = static_cast<std::int32_t>(r.u32());
  auto name = r.bytes(TFilePayload::kNameSize);
  std::string_view nameField(reinterpret_cast<const char*>(name.data()), name.size());
  const auto end = nameField.find('\0');
  if (end == std::string_view::npos) return fail("file name without its terminator");
  f.name = std::string(nameField.substr(0, end));
  const std::uint32_t size = r.u32();
  if (size != payload.size() - TFilePayload::kOverhead)
    return fail("file size field " + std::to_string(size) + " does not match a payload of " +
                std::to_string(payload.size()) + " bytes");
  f.bytes = r.bytes(size);
  return f;
}

net::Bytes payloadOfId(DPNID id) {
  net::Bytes out;
  net::ByteWriter(out).u32(id);
  return out;
}

// Any length other than 4 gives nothing, which matches refusal's size check on local
// player-deleted and host-migrated reports.
std::optional<DPNID> idOfPayload(std::span<const std::uint8_t> payload) {
  if (payload.size() != 4) return std::nullopt;
  return net::readU32(payload.data());
}

// The player record's bound is its exact size, and pictures and files share net::kMaxPayload.
std::size_t maxPayloadOf(std::uint32_t type) {
  constexpr std::size_t KiB = 1024, MiB = 1024 * 1024;
  switch (type) {
    case DP_USERMSG_CHAT:
    case DP_USERMSG_ERRORMSG:
    case DP_USERMSG_STATUSMSG:
      return 4 * KiB;
    case DP_USERMSG_STARTGAME:
    case DP_USERMSG_STARTTURN:
      return 64 * MiB;
    case DP_USERMSG_CANDIDATESCHANGED:
      return 256 * KiB;
    case DP_USERMSG_SELECTCANDIDATE:
    case DP_USERMSG_SELECTVICELEADER:
      return 64;
    case DP_USERMSG_PLAYERINFOCHANGED:
      return DP_PLAYERINFO_TYPE::kSize;
    case DP_USERMSG_ENDTURN:
      // A candidate's orders are a few thousand lines at the largest map.
      return 16 * MiB;
    case DP_USERMSG_GRAPHIC:
    case DP_USERMSG_FILE:
      return net::kMaxPayload;
    case DP_USERMSG_SCENARIOGRAPHICSLOCATION:
      return 260;
    case DP_USERMSG_MAKEOFFER:
      return 64 * KiB;
    default:
      // Requests, answers, the empty signals, the session's own reports and
      // anything unknown carry nothing.
      return 0;
  }
}

// Names the phase in refusal texts such as "not taken in the lobby"; "?" is reached only by a
// value outside the three enumerators.
const char* phaseName(TSessionPhase phase) {
  switch (phase) {
    case TSessionPhase::Lobby:
      return "lobby";
    case TSessionPhase::GameStart:
      return "game's start";
    case TSessionPhase::Turns:
      return "turns";
  }
  return "?";
}

bool TMessageRule::takenIn(TSessionPhase phase) const {
  switch (phase) {
    case TSessionPhase::Lobby:
      return lobby;
    case TSessionPhase::GameStart:
      return gameStart;
    case TSessionPhase::Turns:
      return turns;
  }
  return false;
}

// Only host-sent types wait, and only for a later phase that takes them. STARTGAME waits in the
// lobby, and STARTTURN waits in the lobby and at the game's start. Nothing waits in the turns.
// ENDTURN in the lobby does not wait, so refusalOnArrival refuses it.
bool TMessageRule::waitsIn(TSessionPhase phase) const {
  if (sender != TMessageSender::Host || takenIn(phase)) return false;
  return (phase == TSessionPhase::Lobby && (gameStart || turns)) || (phase == TSessionPhase::GameStart && turns);
}

// A type missing from the table gets the default rule, sender Nobody and taken in no phase, which
// senderRefusal turns into "not accepted from peers".
TMessageRule messageRule(std::uint32_t type) {
  using S = TMessageSender;
  constexpr bool Y = true, N = false;
  struct Row {
    std::uint32_t type;
    TMessageRule rule;  // sender; taken in the lobby, the game's start, the turns
  };
  // Orders, offers and a running mate are taken from the game's start on:
  // a client through with its start may end its first turn, or make an
  // offer, before the host's own start wait is over.
  static constexpr Row kRules[] = {
      {DP_USERMSG_CHAT, {S::AnyPlayer, Y, Y, Y}},
      {DP_USERMSG_PLAYERINFOCHANGED, {S::AnyPlayer, Y, Y, Y}},
      {DP_USERMSG_REQUESTCANDIDATES, {S::ToHost, Y, N, N}},
      {DP_USERMSG_PLAYERSINFOREQUEST, {S::ToHost, Y, N, N}},
      {DP_USERMSG_SELECTCANDIDATE, {S::ToHost, Y, N, N}},
      {DP_USERMSG_CANDIDATESCHANGED, {S::Host, Y, N, N}},
      {DP_USERMSG_ERRORMSG, {S::Host, Y, Y, Y}},
      {DP_USERMSG_PREPARESTART, {S::Host, Y, N, N}},
      {DP_USERMSG_STARTGAME, {S::Host, N, Y, N}},
      {DP_USERMSG_GRAPHIC, {S::Host, N, Y, N}},
      {DP_USERMSG_FILE, {S::Host, N, Y, N}},
      {DP_USERMSG_SCENARIOGRAPHICSLOCATION, {S::Host, N, Y, N}},
      {DP_USERMSG_SCENARIOGRAPHICSCOMPLETE, {S::Host, N, Y, N}},
      {DP_USERMSG_REQUESTSCENARIOGRAPHICS, {S::ToHost, N, Y, N}},
      {DP_USERMSG_STATUSMSG, {S::Host, N, Y, Y}},
      {DP_USERMSG_ENDTURN, {S::ToHost, N, Y, Y}},
      {DP_USERMSG_SELECTVICELEADER, {S::ToHost, N, Y, Y}},
      {DP_USERMSG_MAKEOFFER, {S::AnyPlayer, N, Y, Y}},
      {DP_USERMSG_ACCEPTOFFER, {S::AnyPlayer, N, Y, Y}},
      {DP_USERMSG_REJECTOFFER, {S::AnyPlayer, N, Y, Y}},
      {DP_USERMSG_STARTTURN, {S::Host, N, N, Y}},
  };
  // A linear scan over the 21 rows; the first row with the type decides the rule.
  for (const Row& row : kRules)
    if (row.type == type) return row.rule;
  // The group chat, the reserved types, the session's own reports and
  // anything unknown.
  return {};
}
