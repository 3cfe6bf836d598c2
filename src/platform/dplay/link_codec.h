// The link protocol between two machines of a session: each message is a
// u32 length (the bytes after it, 1..max), a u8 kind and its body. The host
// relays game frames between clients inside DATA messages and stamps the
// sender, so a client never speaks for another player.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dplay/bytes.h"
#include "platform/dplay/frame.h"

namespace net {

enum class LinkKind : std::uint8_t {
  Challenge = 0x01,
  Hello = 0x02,
  Welcome = 0x03,
  Refuse = 0x04,
  PlayerJoined = 0x05,
  PlayerLeft = 0x06,
  Data = 0x07,
  Ping = 0x08,
  Pong = 0x09,
  Removed = 0x0A,
  SessionState = 0x0B,
  Rejoin = 0x0C,
  RejoinOk = 0x0D,
  Goodbye = 0x0E,
};

// Room for the largest frame plus the link's own fields.
inline constexpr std::size_t kMaxLinkMessage = 80u << 20;
inline constexpr std::size_t kMaxNameBytes = 32;
inline constexpr std::size_t kMaxRoster = 1024;
using Nonce = std::array<std::uint8_t, 16>;
using Token = std::array<std::uint8_t, 16>;
using AppId = std::array<std::uint8_t, 16>;
inline constexpr char kLinkMagic[4] = {'K', 'Z', 'T', 'N'};
// 2: the turn text carries held contests' results and the ends of the poll lists.
// 3: ... polls written against the one before, the contests' counted figures
// and the candidates' own polls.
// 4: the start carries the party coefficients after the game text.
// 5: the turn text names the candidates the host holds; orders name their turn.
inline constexpr std::uint16_t kLinkVersion = 5;
// The connect data a joiner must present: the version text and its NUL.
inline constexpr std::array<std::uint8_t, 6> kConnectData = {'1', '.', '7', '.', '3', 0};

enum class LeftReason : std::uint8_t { Left = 0, Lost = 1, Removed = 2 };

struct LinkMessage {
  LinkKind kind;
  Bytes body;
};

// One message in wire form.
Bytes encodeLink(LinkKind kind, std::span<const std::uint8_t> body);

// Splits a byte stream into messages. Buffers only what has arrived, so an
// announced length costs nothing until its bytes come.
class LinkDecoder {
 public:
  explicit LinkDecoder(std::size_t maxMessage = kMaxLinkMessage) : max_(maxMessage) {}
  // Appends bytes; complete messages are moved to `out`. False (and the
  // decoder stays failed) on a length of 0, above the limit, or an unknown
  // kind; `error` then says which.
  bool feed(std::span<const std::uint8_t> bytes, std::vector<LinkMessage>& out, std::string* error = nullptr);
  bool failed() const { return failed_; }
  // Bytes of a message begun but not finished.
  std::size_t pending() const { return buffer_.size(); }

 private:
  std::size_t max_;
  Bytes buffer_;
  bool failed_ = false;
};

struct RosterEntry {
  PlayerId id = 0;
  std::uint32_t joinSeq = 0;
  std::uint8_t flags = 0;  // kHostFlag for the host
  std::string name;
  std::string address;
  std::uint16_t standbyPort = 0;
};
inline constexpr std::uint8_t kHostFlag = 4;

struct Challenge {
  Nonce nonce{};
  bool passwordRequired = false;
};

struct Hello {
  AppId appId{};
  std::uint16_t linkVersion = kLinkVersion;
  bool magicOk = true;
  Bytes connectData;
  std::string name;
  Bytes proof;
  std::uint16_t standbyPort = 0;
  std::string sessionName;
};

// WELCOME and REJOIN_OK.
struct Welcome {
  PlayerId yourId = 0;
  PlayerId hostId = 0;
  Token token{};
  bool sessionStarted = false;
  std::uint16_t maxPlayers = 0;
  std::vector<RosterEntry> roster;
};

struct Rejoin {
  PlayerId id = 0;
  PlayerId newHostId = 0;
  Token token{};
};

struct DataHeader {
  PlayerId target = 0;
  PlayerId origin = 0;
};

Bytes encodeChallenge(const Challenge&);
Bytes encodeHello(const Hello&);
Bytes encodeWelcome(const Welcome&);
Bytes encodeEntry(const RosterEntry&);
Bytes encodeRejoin(const Rejoin&);
Bytes encodeData(PlayerId target, PlayerId origin, std::span<const std::uint8_t> frame);

// Parsers refuse a body that is short, has bytes left over, or holds counts
// and lengths beyond the limits above.
std::optional<Challenge> parseChallenge(std::span<const std::uint8_t>);
std::optional<Hello> parseHello(std::span<const std::uint8_t>);
std::optional<Welcome> parseWelcome(std::span<const std::uint8_t>);
std::optional<RosterEntry> parseEntry(std::span<const std::uint8_t>);
std::optional<Rejoin> parseRejoin(std::span<const std::uint8_t>);
// The frame bytes follow the 8-byte DATA header.
std::optional<DataHeader> parseDataHeader(std::span<const std::uint8_t>);

// A player name as it travels: control characters dropped, at most 32 bytes,
// cut on a UTF-8 character boundary.
std::string cleanPlayerName(std::string_view name);

}  // namespace net
