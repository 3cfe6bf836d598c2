// Who may send what, how large, and with which ids: the checks every frame
// passes before it is dispatched. The sender is the one the session
// stamped; ids in a payload are only compared with it.
#include <algorithm>

#include "net/multi_player.h"
#include "net/net_messages.h"
#include "net/received_names.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text_pieces.h"

namespace {

constexpr std::size_t KiB = 1024, MiB = 1024 * 1024;

std::string tooLarge(std::size_t size, std::size_t cap) {
  return "payload of " + std::to_string(size) + " bytes, at most " + std::to_string(cap) + " allowed";
}

}  // namespace

std::size_t TMultiPlayer::leftAt(const Allowance& a, std::chrono::steady_clock::time_point now, std::size_t whole,
                                 std::chrono::seconds every) {
  const auto regained = (now - a.since) / every;
  if (regained <= 0) return a.left;
  return static_cast<std::size_t>(
      std::min<long long>(static_cast<long long>(whole), static_cast<long long>(a.left) + regained));
}

bool TMultiPlayer::spend(Allowances& allowances, DPNID sender, std::size_t whole, std::chrono::seconds every) {
  const auto now = clock();
  Allowance& a = allowances.try_emplace(sender, Allowance{whole, now}).first->second;
  const auto regained = (now - a.since) / every;
  if (regained > 0) {
    a.left = leftAt(a, now, whole, every);
    a.since += regained * every;
  }
  if (a.left == 0) return false;
  --a.left;
  return true;
}

bool TMultiPlayer::spendSelection(DPNID sender) {
  std::lock_guard lock(chatMutex_);
  return spend(selectionAllowance_, sender, kSelectionAllowance, kSelectionEvery);
}

void TMultiPlayer::keepDeparted(Allowances& live, std::vector<Allowance>& kept, DPNID id, std::size_t whole,
                               std::chrono::seconds every) {
  auto it = live.find(id);
  if (it == live.end()) return;
  const Allowance gone = it->second;
  live.erase(it);
  const auto now = clock();
  auto left = [&](const Allowance& a) { return leftAt(a, now, whole, every); };
  // One whole again is what any newcomer gets anyway.
  std::erase_if(kept, [&](const Allowance& a) { return left(a) >= whole; });
  if (left(gone) >= whole) return;
  kept.push_back(gone);
  if (kept.size() > kKeptDepartures)
    kept.erase(std::max_element(kept.begin(), kept.end(),
                                [&](const Allowance& a, const Allowance& b) { return left(a) < left(b); }));
}

void TMultiPlayer::inheritDeparted(Allowances& live, std::vector<Allowance>& kept, DPNID id, std::size_t whole,
                                  std::chrono::seconds every) {
  if (kept.empty() || live.count(id)) return;
  const auto now = clock();
  auto emptiest = std::min_element(kept.begin(), kept.end(), [&](const Allowance& a, const Allowance& b) {
    return leftAt(a, now, whole, every) < leftAt(b, now, whole, every);
  });
  live.emplace(id, *emptiest);
  kept.erase(emptiest);
}

void TMultiPlayer::keepDepartedAllowances(DPNID id) {
  std::lock_guard lock(chatMutex_);
  keepDeparted(chatAllowance_, departedChat_, id, kChatAllowance, kChatLineEvery);
  keepDeparted(selectionAllowance_, departedSelection_, id, kSelectionAllowance, kSelectionEvery);
}

void TMultiPlayer::inheritDepartedAllowances(DPNID id) {
  std::lock_guard lock(chatMutex_);
  inheritDeparted(chatAllowance_, departedChat_, id, kChatAllowance, kChatLineEvery);
  inheritDeparted(selectionAllowance_, departedSelection_, id, kSelectionAllowance, kSelectionEvery);
}

std::string TMultiPlayer::senderRefusal(const net::Frame& f, bool withRecords, bool fromHost) const {
  const DPNID host = transport_->hostId();
  const DPNID self = transport_->ownId();
  switch (messageRule(f.type).sender) {
    case TMessageSender::Nobody:
      return "not accepted from peers";
    case TMessageSender::Host:
      if (fromHost) return "";
      // A client holding the turn the old host sent hands it to the new
      // host, who plays on from it; the game half decides whether it lacks it.
      if (f.type == DP_USERMSG_STARTTURN && self != 0 && self == host && f.target == self && f.sender != 0) {
        if (!withRecords) return "";
        const bool known = std::any_of(players_.begin(), players_.end(),
                                       [&](const auto& p) { return p->dpnid == f.sender; });
        return known ? "" : "sender is not a player";
      }
      return "only the host sends it";
    case TMessageSender::ToHost:
      if (transport_->ownId() == 0 || transport_->ownId() != host) return "only the host takes it";
      [[fallthrough]];
    case TMessageSender::AnyPlayer: {
      // The records live on the user-interface thread: a player is known
      // only as the frame is dispatched.
      if (!withRecords) return "";
      const bool known = f.sender != 0 && std::any_of(players_.begin(), players_.end(),
                                                      [&](const auto& p) { return p->dpnid == f.sender; });
      return known ? "" : "sender is not a player";
    }
  }
  return "not accepted from peers";
}

std::string TMultiPlayer::refusalOnArrival(const net::Frame& f) const {
  const TMessageRule rule = messageRule(f.type);
  const bool fromHost = f.sender != 0 && f.sender == transport_->hostId();
  if (rule.sender == TMessageSender::Nobody) return senderRefusal(f, false, fromHost);
  const TSessionPhase now = phase_;
  if (!rule.takenIn(now) && !rule.waitsIn(now)) return std::string("not taken in the ") + phaseName(now);
  return senderRefusal(f, false, fromHost);
}

bool TMultiPlayer::spendChatLine(DPNID sender) {
  std::lock_guard lock(chatMutex_);
  return spend(chatAllowance_, sender, kChatAllowance, kChatLineEvery);
}

std::string TMultiPlayer::refusal(const InboxFrame& entry) {
  const net::Frame& f = entry.frame;
  const std::size_t size = f.payload.size();
  if (entry.local) {
    // Ours, made from the transport's reports.
    switch (f.type) {
      case DP_USERMSG_PLAYERCREATED:
        return size == DP_PLAYERINFO_TYPE::kSize ? "" : "bad record";
      case DP_USERMSG_PLAYERDELETED:
      case DP_USERMSG_MIGRATEHOST:
        return size == 4 ? "" : "bad id";
      case DP_USERMSG_TERMINATESESSION:
        return "";
      default:
        return "not a local report";
    }
  }

  // Who may send it is the table's to say; below, what it may carry.
  if (std::string why = senderRefusal(f, true, entry.fromHost); !why.empty()) return why;
  const DPNID self = transport_->ownId();
  const DPNID host = transport_->hostId();
  const bool fromHost = entry.fromHost;
  const bool selfIsHost = self != 0 && self == host;
  auto atMost = [&](std::size_t cap) { return size <= cap ? std::string() : tooLarge(size, cap); };
  auto empty = [&] { return size == 0 ? std::string() : tooLarge(size, 0); };
  // A line costs far more in memory than its byte: a text of line breaks
  // alone is bounded by its lines too.
  auto linesAtMost = [&](std::size_t cap, std::size_t lineCap) {
    if (size > cap) return tooLarge(size, cap);
    const std::size_t lines = lineCountOfPayload(f.payload);
    return lines <= lineCap ? std::string()
                            : std::to_string(lines) + " lines, at most " + std::to_string(lineCap) + " allowed";
  };
  switch (f.type) {
    case DP_USERMSG_CHAT:
      return atMost(maxPayloadOf(f.type));

    case DP_USERMSG_STARTGAME:
      if (selfIsHost) return "the host builds its own game";
      if (gameReceived_) return "the game was received already";
      return linesAtMost(maxPayloadOf(f.type), 8 * MiB);

    case DP_USERMSG_REQUESTCANDIDATES:
    case DP_USERMSG_PLAYERSINFOREQUEST:
    case DP_USERMSG_REQUESTSCENARIOGRAPHICS: {
      if (size != 0) return tooLarge(size, 0);
      // The folder goes to a player once a game: he asks for it only when
      // he lacks it, at the start.
      if (f.type == DP_USERMSG_REQUESTSCENARIOGRAPHICS && !picturesAsked_.insert(f.sender).second)
        return "the scenario pictures were sent to this player already";
      // One request of a kind a second per player: each makes the host send.
      const auto now = clock();
      auto key = std::make_pair(f.sender, f.type);
      auto it = lastRequest_.find(key);
      if (it != lastRequest_.end() && now - it->second < std::chrono::seconds(1)) return "more than one a second";
      lastRequest_[key] = now;
      return "";
    }

    case DP_USERMSG_CANDIDATESCHANGED:
      return atMost(maxPayloadOf(f.type));

    case DP_USERMSG_SELECTCANDIDATE:
    case DP_USERMSG_SELECTVICELEADER:
      return atMost(maxPayloadOf(f.type));

    case DP_USERMSG_PLAYERINFOCHANGED: {
      auto record = DP_PLAYERINFO_TYPE::decode(f.payload);
      if (!record) return "a record is " + std::to_string(DP_PLAYERINFO_TYPE::kSize) + " bytes, not " +
                          std::to_string(size);
      if (record->dpnid != f.sender && !fromHost) return "record of another player";
      if (!transport_->isSessionPlayer(record->dpnid)) return "record of unknown player " + unsignedToText(record->dpnid);
      return "";
    }

    case DP_USERMSG_STARTTURN:
      return linesAtMost(maxPayloadOf(f.type), 8 * MiB);

    case DP_USERMSG_ENDTURN: {
      // The host's own orders never travel.
      if (f.sender == self) return "the host sends no orders to itself";
      std::string why = linesAtMost(maxPayloadOf(f.type), 256 * KiB);
      if (!why.empty()) return why;
      // Counted once it passes the rest, so refused frames do not use up a
      // player's allowance.
      if (!spend(endTurnAllowance_, f.sender, kEndTurnAllowance, std::chrono::seconds(1)))
        return "more end-of-turn frames than this turn and the last seconds allow";
      return "";
    }

    case DP_USERMSG_ERRORMSG:
    case DP_USERMSG_STATUSMSG:
      return atMost(maxPayloadOf(f.type));

    case DP_USERMSG_PREPARESTART:
    case DP_USERMSG_SCENARIOGRAPHICSCOMPLETE:
      return empty();

    case DP_USERMSG_GRAPHIC: {
      std::string why;
      auto header = checkPicture(f.payload, &why);
      if (!header) return why;
      if (header->id < 0 || header->id > 4) return "unknown picture id " + std::to_string(header->id);
      return "";
    }

    case DP_USERMSG_FILE: {
      if (!awaitingScenarioFiles_) return "no files were asked for";
      std::string why;
      auto file = decodeFile(f.payload, &why);
      if (!file) return why;
      if (file->id != 0) return "unknown file id " + std::to_string(file->id);
      if (!isPlainPictureName(file->name)) return "refused file name " + QuotedPiece(file->name);
      return "";
    }

    case DP_USERMSG_SCENARIOGRAPHICSLOCATION:
      return atMost(maxPayloadOf(f.type));

    case DP_USERMSG_MAKEOFFER: {
      if (!findPlayer(self)) return "this machine has no player yet";
      if (size > maxPayloadOf(f.type)) return tooLarge(size, maxPayloadOf(f.type));
      // The offer's first two lines name the offering and the asked
      // candidate; a person's candidate carries the player's id.
      TStringList lines;
      linesOfPayload(f.payload, lines);
      if (lines.Count() < 2 || lines[0] != unsignedToText(f.sender)) return "offer not from the sender's candidate";
      if (lines[1] != unsignedToText(self)) return "offer not to this player's candidate";
      return "";
    }

    case DP_USERMSG_ACCEPTOFFER:
    case DP_USERMSG_REJECTOFFER:
      // Whether an offer awaits it is asked as it is dispatched.
      return empty();

    case DP_USERMSG_PLAYERCREATED:
    case DP_USERMSG_PLAYERDELETED:
    case DP_USERMSG_TERMINATESESSION:
    case DP_USERMSG_MIGRATEHOST:
      return "made only from this machine's session reports";

    default:
      // The group chat, the reserved types and anything unknown.
      return "not accepted from peers";
  }
}
