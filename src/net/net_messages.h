// The game's message types and the payload codecs of the network game: the
// 792-byte player record, text and line lists, pictures and files. Decoders
// take peer bytes: each checks sizes before it allocates and gives nothing
// for a payload that is not of its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dplay/bytes.h"
#include "platform/gfx/jpeg_file.h"

class TBitmap;
class TStrings;

using DPNID = std::uint32_t;

enum : std::uint32_t {
  DP_USERMSG_CHAT = 1035,
  DP_USERMSG_CHAT_GROUP,
  DP_USERMSG_STARTGAME,
  DP_USERMSG_REQUESTCANDIDATES,
  DP_USERMSG_CANDIDATESCHANGED,
  DP_USERMSG_SELECTCANDIDATE,
  DP_USERMSG_PLAYERINFOCHANGED,
  DP_USERMSG_STARTTURN,
  DP_USERMSG_ENDTURN,
  DP_USERMSG_PLAYERSINFOREQUEST,
  DP_USERMSG_ERRORMSG,
  DP_USERMSG_PREPARESTART,
  DP_USERMSG_GRAPHIC,
  DP_USERMSG_FILE,
  DP_USERMSG_STATUSMSG,
  DP_USERMSG_SCENARIOGRAPHICSLOCATION,
  DP_USERMSG_REQUESTSCENARIOGRAPHICS,
  DP_USERMSG_SCENARIOGRAPHICSCOMPLETE,
  DP_USERMSG_RESENDPACKETS,
  DP_USERMSG_MAKEOFFER,
  DP_USERMSG_ACCEPTOFFER,
  DP_USERMSG_REJECTOFFER,
  DP_USERMSG_PLAYERCREATED,
  DP_USERMSG_PLAYERDELETED,
  DP_USERMSG_TERMINATESESSION,
  DP_USERMSG_MIGRATEHOST,
  DP_USERMSG_VERSIONNUMBER,
  DP_USERMSG_SELECTVICELEADER,
};

// The largest payload a peer may send in a message of the type (the checks
// of every frame use it, and the session holds a frame's announced length
// to it before inflating); 0 for the types no peer sends.
std::size_t maxPayloadOf(std::uint32_t type);

// Where a network game stands, as the protocol's flows divide it: the
// lobby; the game's start (statuses 1 and 2, the game text, its pictures and
// the scenario's files); the turns. A machine only moves forward through
// them.
enum class TSessionPhase : std::uint8_t { Lobby, GameStart, Turns };
const char* phaseName(TSessionPhase phase);

// Who may send a message to this machine: the host, a player to the host
// alone, any player, or no peer at all (the session's own reports, the
// reserved and unknown types). A player is one this machine holds a record
// of.
enum class TMessageSender : std::uint8_t { Nobody, Host, ToHost, AnyPlayer };

// The one table of who may send what and when it is taken; the lobby's and
// the game's dispatch both go by it.
struct TMessageRule {
  TMessageSender sender = TMessageSender::Nobody;
  bool lobby = false, gameStart = false, turns = false;
  bool takenIn(TSessionPhase phase) const;
  // Not taken yet, but taken in a later phase, and sent by the host, who
  // may be a phase ahead of this machine: such a frame waits in the inbox
  // until this machine's phase takes it. A player's frame that comes early
  // is refused as it arrives: an honest player is never ahead of us.
  bool waitsIn(TSessionPhase phase) const;
};
TMessageRule messageRule(std::uint32_t type);

// Player statuses carried in the record.
// Chat lines a window keeps (the oldest go first): each sender can add lines
// without end, the window's memory and drawing must not grow with them.
inline constexpr int kMaxChatLines = 500;

enum TPlayerStatus : std::int32_t { kStatusCreated = 0, kStatusWaiting = 1, kStatusReady = 2, kStatusTurnDone = 3 };

// One player as every machine keeps it. On the wire: u32 DPNID, u8 host
// flag, char[256] player name, char[512] candidate name, char[15] version,
// i32 status; 792 bytes, texts NUL-terminated and zero-filled.
struct DP_PLAYERINFO_TYPE {
  static constexpr std::size_t kSize = 792;
  static constexpr std::size_t kNameSize = 256, kCandidateSize = 512, kVersionSize = 15;

  DPNID dpnid = 0;
  bool host = false;
  std::string playerName;
  std::string candidateName;  // "First Last"; empty until assigned
  std::string version;
  std::int32_t status = kStatusCreated;

  // Texts longer than their field are cut to leave the terminator.
  net::Bytes encode() const;
  // Exactly 792 bytes; each text ends at its first NUL or at the last byte
  // of its field, whichever comes first.
  static std::optional<DP_PLAYERINFO_TYPE> decode(std::span<const std::uint8_t> payload);
};

// A text payload: the bytes up to the first NUL (the receiver's buffer is
// terminated after the payload, so an embedded NUL ends the text).
std::string textOfPayload(std::span<const std::uint8_t> payload);
net::Bytes payloadOfText(std::string_view text);
// A lines payload: every line followed by CR LF; read back split at CR LF,
// CR or LF with no empty line after the last break.
net::Bytes payloadOfLines(const TStrings& lines);
void linesOfPayload(std::span<const std::uint8_t> payload, TStrings& lines);
// The number of lines linesOfPayload would make, counted without making them.
std::size_t lineCountOfPayload(std::span<const std::uint8_t> payload);

// Picture: i32 id, i32 width, i32 height, width x height i32 colours
// (0x00BBGGRR, rows from the top), 4 zero bytes.
struct TPictureHeader {
  // A strip of pictures side by side (the candidates' graphics, one picture
  // per issue or region) may be this wide; everything sent is one picture
  // tall, and a picture alone (the map) is as narrow as one read from a file.
  static constexpr std::int64_t kMaxStripWidth = 65535;
  static constexpr std::int64_t kMaxSide = kMaxPictureSide;
  static constexpr std::int64_t kMaxPixels = 16 << 20;
  // Ids 0 to 2 are strips.
  static bool IsStrip(std::int32_t id) { return id >= 0 && id <= 2; }
  std::int32_t id = 0, width = 0, height = 0;
};
net::Bytes encodePicture(int id, const TBitmap& bitmap);
// Heights 1 to kMaxSide, widths 1 to kMaxSide (a strip: kMaxStripWidth), at
// most 16 M pixels, and a payload of exactly
// 16 + 4 x width x height bytes (computed in 64 bits); `error` says why not.
std::optional<TPictureHeader> checkPicture(std::span<const std::uint8_t> payload, std::string* error = nullptr);
// The picture's pixels into the bitmap (resized); the payload must have
// passed checkPicture.
void decodePicture(std::span<const std::uint8_t> payload, const TPictureHeader& header, TBitmap& bitmap);

// File: i32 id, char[260] name (NUL-terminated, zero-filled), i32 size, the
// bytes, 5 zero bytes.
struct TFilePayload {
  static constexpr std::size_t kNameSize = 260;
  static constexpr std::size_t kOverhead = 273;
  std::int32_t id = 0;
  std::string name;
  std::span<const std::uint8_t> bytes;  // into the payload
};
net::Bytes encodeFile(int id, std::string_view name, std::span<const std::uint8_t> bytes);
// The size field must equal payload - 273 and the name must end within its
// field; the name is not judged here.
std::optional<TFilePayload> decodeFile(std::span<const std::uint8_t> payload, std::string* error = nullptr);

// A u32 payload (player deleted, host migrated): exactly 4 bytes.
net::Bytes payloadOfId(DPNID id);
std::optional<DPNID> idOfPayload(std::span<const std::uint8_t> payload);
