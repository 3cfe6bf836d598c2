// The frame codec, the link decoder and the join proof: what comes from a
// peer is checked before use, and what we send decodes to the same bytes.
#include "platform/dplay/frame.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "platform/dplay/join_proof.h"
#include "platform/dplay/link_codec.h"
#include "platform/dplay/net_result.h"

namespace net {
namespace {

Bytes randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// Numbered lines repeat every 97, so the text deflates well; resize cuts it to exactly n bytes,
// even in the middle of a line.
Bytes textBytes(std::size_t n) {
  std::string s;
  for (int i = 0; s.size() < n; ++i) s += "line " + std::to_string(i % 97) + " of the turn\r\n";
  s.resize(n);
  return Bytes(s.begin(), s.end());
}

// compressed is the value the wire's flag byte at offset 12 must hold.
struct CodecCase {
  const char* name;
  Bytes payload;
  bool compressed;
};

TEST(FrameCodec, EncodesAndDecodesPayloadsAroundTheThreshold) {
  // 10000 bytes of text stay raw and 10001 are deflated, so the threshold lies between them; 50000
  // random bytes are still expected raw although they are above it.
  std::vector<CodecCase> cases = {
      {"empty", {}, false},
      {"10000 text", textBytes(10000), false},
      {"10001 text", textBytes(10001), true},
      {"12000 lines", textBytes(12000), true},
      {"50 KB random", randomBytes(50000, 7), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f{1041, 0x12345678, 0x9ABCDEF0, c.payload};
    Bytes wire = encodeFrame(f, 1);
    ASSERT_GE(wire.size(), kFrameOverhead);
    EXPECT_EQ(wire[12], c.compressed ? 1 : 0);
    // The length at 16 is always the decoded payload size; the length at 20 counts only the bytes
    // stored after the 24-byte header.
    EXPECT_EQ(readU32(&wire[16]), c.payload.size());
    std::uint32_t stored = readU32(&wire[20]);
    EXPECT_EQ(wire.size(), stored + kFrameOverhead);
    if (!c.compressed) {
      EXPECT_EQ(stored, c.payload.size());
    }
    // Every frame ends in four zero bytes, and the three bytes after the flag are zero padding.
    for (std::size_t i = wire.size() - 4; i < wire.size(); ++i) EXPECT_EQ(wire[i], 0);
    EXPECT_EQ(wire[13] | wire[14] | wire[15], 0);
    auto back = decodeFrame(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, 1041u);
    EXPECT_EQ(back->target, 0x12345678u);
    EXPECT_EQ(back->sender, 0x9ABCDEF0u);
    EXPECT_EQ(back->payload, c.payload);
  }
}

TEST(FrameCodec, HeaderFieldsAreLittleEndianAtTheirOffsets) {
  Bytes wire = encodeFrame(Frame{1035, 2, 0x01020304, {'h', 'i'}});
  // 1035 is 0x040B, written low byte first; then target 2, sender 0x01020304, flag and padding,
  // length 2 twice, "hi" and the zero trailer: 30 bytes, so kFrameOverhead is 30 - 2 = 28.
  Bytes expected = {0x0B, 0x04, 0, 0, 2, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 'h', 'i', 0, 0, 0, 0};
  EXPECT_EQ(wire, expected);
}

TEST(FrameCodec, LevelChoicesMapToZlibLevels) {
  // Choice 0 gives the smallest output (9), 1 the zlib default and 2 the fastest (1).
  EXPECT_EQ(zlibLevelFor(0), 9);
  EXPECT_EQ(zlibLevelFor(1), Z_DEFAULT_COMPRESSION);
  EXPECT_EQ(zlibLevelFor(2), 1);
  // Level 9 packs a repetitive text at least as small as level 1.
  Bytes payload = textBytes(40000);
  auto best = encodeFrame(Frame{1037, 0, 1, payload}, 0);
  auto fast = encodeFrame(Frame{1037, 0, 1, payload}, 2);
  EXPECT_LE(best.size(), fast.size());
  EXPECT_EQ(decodeFrame(best)->payload, payload);
  EXPECT_EQ(decodeFrame(fast)->payload, payload);
}

// A frame with its length fields patched, to test what a hostile peer sends.
Bytes patched(Bytes wire, std::size_t offset, std::uint32_t value) {
  // Writes value little-endian, the byte order of the frame header.
  for (int i = 0; i < 4; ++i) wire[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return wire;
}

TEST(FrameCodec, RefusesFramesWhoseHeaderLies) {
  Bytes small = encodeFrame(Frame{1035, 0, 1, textBytes(100)});
  Bytes big = encodeFrame(Frame{1037, 0, 1, textBytes(30000)});
  ASSERT_EQ(big[12], 1);
  Bytes truncatedStream = big;
  // Drops the last 10 deflate bytes before the trailer and lowers the stored length by 10, so the
  // outer lengths agree and only the deflate stream is short.
  truncatedStream.erase(truncatedStream.end() - 14, truncatedStream.end() - 4);
  truncatedStream = patched(truncatedStream, 20, readU32(&big[20]) - 10);
  Bytes flag2 = small;
  // A flag byte that is neither 0 nor 1.
  flag2[12] = 2;
  // "shorter than a header" is 27 bytes, one short of the 28-byte overhead; 101 and 99 miss the
  // 100 bytes actually stored; a raw frame's two lengths must be equal; 30001 and 29999 show that
  // the inflated size must match the announced one exactly.
  struct Case {
    const char* name;
    Bytes wire;
    std::size_t maxPayload;
  } cases[] = {
      {"shorter than a header", Bytes(27, 0), kMaxPayload},
      {"stored length beyond the bytes", patched(small, 20, 101), kMaxPayload},
      {"stored length short of the bytes", patched(small, 20, 99), kMaxPayload},
      {"stored 4 GiB", patched(small, 20, 0xFFFFFFFF), kMaxPayload},
      {"uncompressed differs from stored", patched(small, 16, 150), kMaxPayload},
      {"compressed flag 2", flag2, kMaxPayload},
      {"uncompressed above the cap", patched(big, 16, kMaxPayload + 1), kMaxPayload},
      {"payload above a smaller cap", big, 20000},
      {"announces more than the stream holds", patched(big, 16, 30001), kMaxPayload},
      {"announces less than the stream holds", patched(big, 16, 29999), kMaxPayload},
      {"truncated deflate stream", truncatedStream, kMaxPayload},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Each refusal returns an empty optional and also fills error.
    EXPECT_FALSE(decodeFrame(c.wire, c.maxPayload, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(FrameCodec, GarbageThatClaimsToBeDeflatedIsRefused) {
  Bytes garbage = randomBytes(500, 3);
  Frame f{1047, 0, 1, garbage};
  Bytes wire = encodeFrame(f);
  wire[12] = 1;
  // 500 random bytes flagged as deflated, with 5000000 announced, must not decode.
  wire = patched(wire, 16, 5000000);
  EXPECT_FALSE(decodeFrame(wire));
}

// A chat of zeros deflates a thousandfold: its announced length is held to
// the chat's own cap at the header, before any inflating; the refusal says
// so, where a stream inflated and then found wrong says another thing.
TEST(FrameCodec, ALengthAboveItsTypesCapIsRefusedBeforeInflating) {
  constexpr std::uint32_t kChat = 1035, kGameText = 1037;
  // Chats (1035) are capped at 4096 bytes and every other type at kMaxPayload.
  const PayloadCap capOf = [](std::uint32_t type) -> std::size_t { return type == kChat ? 4096 : kMaxPayload; };
  const Bytes zeros(16u << 20, 0);
  const Bytes chat = encodeFrame(Frame{kChat, 0, 1, zeros});
  // 16 MiB of zeros deflates to under 64 KiB, so the wire size alone cannot reveal the announced
  // length.
  ASSERT_LT(chat.size(), 64u * 1024);
  std::string error;
  EXPECT_FALSE(decodeFrame(chat, kMaxPayload, &error, capOf));
  EXPECT_EQ(error, "payload length above the limit of its message type");
  // The same bytes as a type that may be that large, and a chat at its cap.
  const Bytes gameText = encodeFrame(Frame{kGameText, 0, 1, zeros});
  // The same 16 MiB must decode as type 1037, so the test needs kMaxPayload to be at least 16 MiB.
  auto big = decodeFrame(gameText, kMaxPayload, &error, capOf);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->payload.size(), zeros.size());
  // Exactly 4096 bytes is accepted: the cap is inclusive.
  const Bytes atCap(4096, 'a');
  auto small = decodeFrame(encodeFrame(Frame{kChat, 0, 1, atCap}), kMaxPayload, &error, capOf);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->payload, atCap);
}

TEST(LinkDecoder, SplitsMessagesWhateverTheChunking) {
  Bytes stream;
  for (int i = 0; i < 50; ++i) {
    // Bodies are i * 37 bytes, so the first message, a Ping, has an empty body.
    Bytes body = randomBytes(static_cast<std::size_t>(i * 37), static_cast<unsigned>(i));
    Bytes m = encodeLink(i % 2 ? LinkKind::Data : LinkKind::Ping, body);
    stream.insert(stream.end(), m.begin(), m.end());
  }
  // Chunks of 1 and 3 bytes split length prefixes and messages at every position; 4096 carries
  // several messages in one feed.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
    SCOPED_TRACE(chunk);
    LinkDecoder d;
    std::vector<LinkMessage> out;
    for (std::size_t pos = 0; pos < stream.size(); pos += chunk)
      ASSERT_TRUE(d.feed(std::span(stream).subspan(pos, std::min(chunk, stream.size() - pos)), out));
    ASSERT_EQ(out.size(), 50u);
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(out[i].kind, i % 2 ? LinkKind::Data : LinkKind::Ping);
      EXPECT_EQ(out[i].body, randomBytes(static_cast<std::size_t>(i * 37), static_cast<unsigned>(i)));
    }
    // Nothing stays buffered after the last complete message.
    EXPECT_EQ(d.pending(), 0u);
  }
}

TEST(LinkDecoder, FailsOnBadLengthOrKindWithoutAllocatingTheAnnouncedSize) {
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"length 0", {0, 0, 0, 0}},
      {"length above the cap", {0x01, 0x00, 0x00, 0x06, 0x07}},
      {"unknown kind", {5, 0, 0, 0, 0x7F}},
      {"kind 0", {1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LinkDecoder d(1000);
    std::vector<LinkMessage> out;
    std::string error;
    EXPECT_FALSE(d.feed(c.bytes, out, &error));
    EXPECT_TRUE(d.failed());
    EXPECT_FALSE(error.empty());
    Bytes fine = encodeLink(LinkKind::Ping, Bytes(8, 0));
    // Once a feed has failed, even a valid Ping is refused and nothing is added to out.
    EXPECT_FALSE(d.feed(fine, out));  // a failed link stays failed
    EXPECT_TRUE(out.empty());
  }
  // A large announced length is only buffered as its bytes arrive.
  LinkDecoder d;
  std::vector<LinkMessage> out;
  // The prefix reads 0x05000000 but only seven bytes have come; pending() counts those seven, not
  // the announced size.
  EXPECT_TRUE(d.feed(Bytes{0x00, 0x00, 0x00, 0x05, 0x07, 1, 2}, out));
  EXPECT_EQ(d.pending(), 7u);
}

TEST(LinkCodec, HandshakeBodiesRoundTripAndRefuseTrailingOrShortBytes) {
  Hello h;
  h.connectData.assign(kConnectData.begin(), kConnectData.end());
  h.name = std::string(40, 'x');
  h.proof = Bytes(32, 9);
  h.standbyPort = 4321;
  h.sessionName = "Friday game";
  auto hb = encodeHello(h);
  auto h2 = parseHello(hb);
  ASSERT_TRUE(h2);
  // A 40-character name comes back cut to 32 characters, as cleanPlayerName cuts it.
  EXPECT_EQ(h2->name, std::string(32, 'x'));
  EXPECT_EQ(h2->proof, h.proof);
  EXPECT_EQ(h2->standbyPort, 4321);
  EXPECT_EQ(h2->connectData, h.connectData);
  EXPECT_TRUE(h2->magicOk);
  // A single extra byte after a valid hello makes it unparseable.
  hb.push_back(0);
  EXPECT_FALSE(parseHello(hb));

  Welcome w{7, 3, {}, true, 4, {{3, 0, kHostFlag, "Host", "", 1000}, {7, 1, 0, "Me", "127.0.0.1", 2000}}};
  auto wb = encodeWelcome(w);
  auto w2 = parseWelcome(wb);
  ASSERT_TRUE(w2);
  ASSERT_EQ(w2->roster.size(), 2u);
  EXPECT_EQ(w2->roster[1].address, "127.0.0.1");
  EXPECT_TRUE(w2->sessionStarted);
  // Prefixes of 0, 5, 10... bytes of the welcome are each refused.
  for (std::size_t cut = 0; cut < wb.size(); cut += 5)
    EXPECT_FALSE(parseWelcome(std::span(wb).first(cut))) << cut;
  // A roster count far beyond the bytes is refused, not trusted.
  Bytes huge = wb;
  // Sets the two bytes at offset 27 to 0xFF, so the roster count reads 65535 with only two
  // entries' bytes behind it.
  huge[4 + 4 + 16 + 1 + 2] = 0xFF;
  huge[4 + 4 + 16 + 1 + 3] = 0xFF;
  EXPECT_FALSE(parseWelcome(huge));
}

TEST(PlayerNames, ControlCharactersGoAndLongNamesAreCutOnACharacterBoundary) {
  EXPECT_EQ(cleanPlayerName("Al\x01ice\n"), "Alice");
  EXPECT_EQ(cleanPlayerName(std::string(40, 'a')), std::string(32, 'a'));
  // 31 ASCII bytes and a two-byte character: the character does not fit.
  EXPECT_EQ(cleanPlayerName(std::string(31, 'a') + "\xC3\xA9" + "b"), std::string(31, 'a'));
}

TEST(JoinProof, DependsOnPasswordAndNonceAndUsesTheFirst29Characters) {
  Nonce n1{}, n2{};
  n2[0] = 1;
  auto p = joinProof("secret", n1);
  EXPECT_EQ(p.size(), 32u);
  EXPECT_TRUE(proofMatches("secret", n1, p));
  EXPECT_FALSE(proofMatches("Secret", n1, p));
  EXPECT_FALSE(proofMatches("secret", n2, p));
  // A proof one byte short of 32 never matches.
  EXPECT_FALSE(proofMatches("secret", n1, std::span(p).first(31)));
  std::string long35(35, 'p');
  EXPECT_EQ(cutPassword(long35), std::string(29, 'p'));
  // Only the first 29 characters count, so any two passwords sharing them give the same proof.
  EXPECT_TRUE(proofMatches(std::string(29, 'p') + "zzzzzz", n1, joinProof(long35, n1)));
  // The proof does not contain the password.
  auto q = joinProof("abcdefgh", n1);
  // The +4 leaves the literal's terminating NUL out of the search.
  EXPECT_EQ(std::search(q.begin(), q.end(), std::begin("abcd"), std::begin("abcd") + 4), q.end());
}

TEST(NetResultText, QuotedSentencesUnknownAndSuccess) {
  EXPECT_EQ(kNetResultCount, 62u);  // the table's 60 codes, Ok and Pending
  EXPECT_EQ(netErrorText(NetResult::Ok), "No Error.");
  EXPECT_EQ(netErrorText(NetResult::Pending), "No Error.");
  EXPECT_EQ(netErrorText(9999u), "Unknown Error.");
  EXPECT_EQ(netErrorText(NetResult::HostRejectedConnection),
            "The connection request was rejected. This is commonly due to different product version than host.");
  EXPECT_EQ(netErrorText(NetResult::InvalidPassword),
            "An invalid password was supplied when attempting to join a session that requires a password.");
  EXPECT_EQ(netErrorText(NetResult::InvalidVersion), "There was an attempt to connect to with an invalid version.");
  EXPECT_EQ(netErrorText(NetResult::NoConnection), "No communication link was established.");
  // Every code from 2 to 61 must have a text of its own, neither the success text nor the unknown
  // one; 9999 lies outside the table.
  for (std::uint32_t c = 2; c < kNetResultCount; ++c) {
    EXPECT_NE(netErrorText(c), "No Error.") << c;
    EXPECT_NE(netErrorText(c), "Unknown Error.") << c;
  }
}

}  // namespace
}  // namespace net
