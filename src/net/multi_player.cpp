#include "net/multi_player.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/strings.h"
#include "shared/xml/xml_dom.h"

namespace {

std::atomic<TMultiPlayer*> g_instance{nullptr};

// Control characters never reach a chat line on screen.
std::string displayText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

}  // namespace

TMultiPlayer::TMultiPlayer(std::unique_ptr<TSessionTransport> transport)
    : transport_(transport ? std::move(transport) : std::make_unique<TDirectPlayTransport>()) {
  watchdog_ = std::thread([this] { watchdogLoop(); });
  g_instance = this;
}

TMultiPlayer::~TMultiPlayer() {
  gameListTimer_.reset();
  gameListTimerId_ = -1;
  gameList_.reset();
  // The session goes first: no report arrives after this. transport_ keeps
  // pointing at it while its thread ends, for the reports still arriving.
  delete transport_.get();
  (void)transport_.release();
  {
    std::lock_guard lock(watchdogMutex_);
    stopWatchdog_ = true;
  }
  watchdogWake_.notify_all();
  watchdog_.join();
  {
    std::lock_guard lock(inboxMutex_);
    inbox_.clear();
    serving_.clear();
    reports_.clear();
    notifyWindow_ = nullptr;
  }
  TMultiPlayer* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

TMultiPlayer* TMultiPlayer::instance() { return g_instance; }

bool TMultiPlayer::initialize() {
  internet_.open(5000);
  transport_->playerCreatedCallback = [this](DPNID id, const std::string& name, std::uint32_t flags) {
    return onTransportPlayerCreated(id, name, flags);
  };
  transport_->playerDestroyedCallback = [this](DPNID id) { onTransportPlayerDestroyed(id); };
  transport_->sessionTerminatedCallback = [this] { onTransportSessionTerminated(); };
  transport_->hostMigratedCallback = [this](DPNID id) { onTransportHostMigrated(id); };
  transport_->frameReceivedCallback = [this](const net::Frame& frame) { onTransportFrameReceived(frame); };
  networkOn = true;
  return true;
}

void TMultiPlayer::setNotifyWindow(TForm* window) {
  {
    std::lock_guard lock(inboxMutex_);
    notifyWindow_ = window;
    if (inboxTotal_.frames > 0) postNotify();
  }
  // Slots 12, 13, 14 and 23 stay: the players screen and the offers outlive
  // the switch from lobby to main screen.
  setGameListCallback(nullptr);
  playerCreatedCallback = nullptr;
  playerDeletedCallback = nullptr;
  requestCandidatesCallback = nullptr;
  candidatesChangedCallback = nullptr;
  selectCandidateCallback = nullptr;
  playerInfoCallback = nullptr;
  chatCallback = nullptr;
  prepareStartCallback = nullptr;
  startTurnCallback = nullptr;
  endTurnCallback = nullptr;
  startGameCallback = nullptr;
  errorMessageCallback = nullptr;
  graphicCallback = nullptr;
  fileCallback = nullptr;
  statusMessageCallback = nullptr;
  scenarioGraphicsLocationCallback = nullptr;
  scenarioGraphicsCompleteCallback = nullptr;
  requestScenarioGraphicsCallback = nullptr;
  sessionTerminatedCallback = nullptr;
  migrateHostCallback = nullptr;
}

// ---- transport reports (the transport's thread) ----

bool TMultiPlayer::onTransportPlayerCreated(DPNID id, const std::string& name, std::uint32_t flags) {
  DP_PLAYERINFO_TYPE record;
  record.dpnid = id;
  record.host = (flags & DPNPLAYER_HOST) != 0;
  record.playerName = name;
  net::Frame frame;
  frame.type = DP_USERMSG_PLAYERCREATED;
  frame.payload = record.encode();
  frame.storedLength = static_cast<std::uint32_t>(frame.payload.size());
  // Before any frame of his can arrive.
  if (!(flags & DPNPLAYER_LOCAL)) inheritDepartedAllowances(id);
  pushInbox(std::move(frame), true);
  return id != 0;
}

void TMultiPlayer::onTransportPlayerDestroyed(DPNID id) {
  keepDepartedAllowances(id);
  net::Frame frame;
  frame.type = DP_USERMSG_PLAYERDELETED;
  frame.payload = payloadOfId(id);
  frame.storedLength = 4;
  pushInbox(std::move(frame), true);
}

void TMultiPlayer::onTransportSessionTerminated() {
  net::Frame frame;
  frame.type = DP_USERMSG_TERMINATESESSION;
  pushInbox(std::move(frame), true);
}

void TMultiPlayer::onTransportHostMigrated(DPNID id) {
  net::Frame frame;
  frame.type = DP_USERMSG_MIGRATEHOST;
  frame.payload = payloadOfId(id);
  frame.storedLength = 4;
  pushInbox(std::move(frame), true);
}

void TMultiPlayer::onTransportFrameReceived(const net::Frame& frame) {
  // Discarded at once: a frame no screen will take must not wait, nor use
  // up its sender's share.
  std::string why = refusalOnArrival(frame);
  // Counted as the lines come, not as the screen gets to them.
  if (why.empty() && frame.type == DP_USERMSG_CHAT && !spendChatLine(frame.sender))
    why = "more chat lines than " + std::to_string(kChatAllowance) + " at once and one each " +
          std::to_string(kChatLineEvery.count()) + " seconds";
  if (why.empty() && frame.type == DP_USERMSG_SELECTCANDIDATE && !spendSelection(frame.sender))
    why = "more candidate requests than " + std::to_string(kSelectionAllowance) + " at once and one each " +
          std::to_string(kSelectionEvery.count()) + " seconds";
  if (!why.empty()) {
    drop(frame, why);
    return;
  }
  pushInbox(frame, false);
}

// ---- inbox ----

void TMultiPlayer::pushInbox(net::Frame frame, bool local) {
  transport_->logText("Pushing Message");
  transport_->logFrame(frame);
  {
    std::lock_guard lock(inboxMutex_);
    if (!local && !fitsInbox(frame)) {
      ++dropped_;
      transport_->logText("Inbox full: " + messageTypeName(frame.type) + " from Id: " + unsignedToText(frame.sender) +
                          " dropped");
      return;
    }
    account(frame, true);
    const DPNID sender = frame.sender;
    const bool fromHost = !local && sender != 0 && sender == transport_->hostId();
    InboxFrame entry{std::move(frame), local, false, nextSeq_++, fromHost};
    if (local) {
      reports_.push_back(std::move(entry));
    } else {
      auto& queue = inbox_[sender];
      if (queue.empty()) serving_.push_back(sender);
      queue.push_back(std::move(entry));
    }
    postNotify();
  }
  transport_->logText("Done");
}

bool TMultiPlayer::fitsInbox(const net::Frame& frame) const {
  const auto it = inboxShares_.find(frame.sender);
  const Share share = it == inboxShares_.end() ? Share{} : it->second;
  const std::size_t bytes = frame.payload.size();
  auto within = [&](const Share& held, std::size_t frames, std::size_t byteCap) {
    return held.frames < frames && held.bytes + bytes <= byteCap;
  };
  if (!within(share, maxInboxFrames, maxInboxBytes)) return false;
  if (frame.sender == transport_->hostId()) return true;
  if (within(inboxTotal_, maxInboxTotalFrames, maxInboxTotalBytes)) return true;
  return within(inboxTotal_, 2 * maxInboxTotalFrames, 2 * maxInboxTotalBytes) &&
         within(share, maxInboxTotalFrames / kFairShares, maxInboxTotalBytes / kFairShares);
}

std::optional<TMultiPlayer::InboxFrame> TMultiPlayer::popInbox() {
  std::lock_guard lock(inboxMutex_);
  auto take = [this](std::deque<InboxFrame>& queue) {
    InboxFrame entry = std::move(queue.front());
    queue.pop_front();
    account(entry.frame, false);
    return entry;
  };
  // Frames tried before (kept for a screen to come) are at the front of
  // their queues and wait for nothing. A report no screen took yet goes
  // first; a new one waits for every frame that came before it.
  if (!reports_.empty() && reports_.front().checked) return take(reports_);
  const std::uint64_t barrier = reports_.empty() ? UINT64_MAX : reports_.front().seq;
  for (auto s = serving_.begin(); s != serving_.end(); ++s) {
    auto q = inbox_.find(*s);
    const InboxFrame& first = q->second.front();
    if (!first.checked && first.seq > barrier) continue;
    const DPNID sender = *s;
    InboxFrame entry = take(q->second);
    serving_.erase(s);
    if (q->second.empty())
      inbox_.erase(q);
    else
      serving_.push_back(sender);
    return entry;
  }
  if (reports_.empty()) return std::nullopt;
  return take(reports_);
}

void TMultiPlayer::putBack(std::vector<InboxFrame>& kept) {
  // Back where they were by arrival, ahead of anything newer of theirs; their
  // senders are served first next time.
  auto insert = [](std::deque<InboxFrame>& queue, InboxFrame entry) {
    auto at = std::upper_bound(queue.begin(), queue.end(), entry.seq,
                               [](std::uint64_t seq, const InboxFrame& e) { return seq < e.seq; });
    queue.insert(at, std::move(entry));
  };
  std::lock_guard lock(inboxMutex_);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    account(it->frame, true);
    if (it->local) {
      insert(reports_, std::move(*it));
      continue;
    }
    const DPNID sender = it->frame.sender;
    auto& queue = inbox_[sender];
    if (queue.empty() || std::find(serving_.begin(), serving_.end(), sender) == serving_.end())
      serving_.push_front(sender);
    insert(queue, std::move(*it));
  }
  kept.clear();
}

void TMultiPlayer::account(const net::Frame& frame, bool in) {
  Share& share = inboxShares_[frame.sender];
  const std::size_t bytes = frame.payload.size();
  if (in) {
    ++share.frames;
    share.bytes += bytes;
    ++inboxTotal_.frames;
    inboxTotal_.bytes += bytes;
  } else {
    --share.frames;
    share.bytes -= bytes;
    --inboxTotal_.frames;
    inboxTotal_.bytes -= bytes;
    if (share.frames == 0) inboxShares_.erase(frame.sender);
  }
}

std::size_t TMultiPlayer::inboxSize() const {
  std::lock_guard lock(inboxMutex_);
  return inboxTotal_.frames;
}

void TMultiPlayer::postNotify() {
  if (notifyWindow_) notifyWindow_->PostMessage(WM_NETWORK_NOTIFY);
}

void TMultiPlayer::watchdogLoop() {
  std::unique_lock lock(watchdogMutex_);
  while (!stopWatchdog_) {
    watchdogWake_.wait_for(lock, std::chrono::milliseconds(1000), [this] { return stopWatchdog_; });
    if (stopWatchdog_) break;
    std::lock_guard inboxLock(inboxMutex_);
    if (inboxTotal_.frames > 0) postNotify();
  }
}

void TMultiPlayer::processMessages() {
  // Under a box a frame opened: the frames wait for the box to close.
  if (boxCallbacks_ > 0) {
    passDeferred_ = true;
    return;
  }
  ++passDepth_;
  processPass();
  if (--passDepth_ > 0) return;
  departed_.clear();
  resumeDeferredPass();
}

void TMultiPlayer::resumeDeferredPass() {
  if (!passDeferred_ || boxCallbacks_ > 0 || passDepth_ > 0) return;
  passDeferred_ = false;
  std::lock_guard lock(inboxMutex_);
  if (inboxTotal_.frames > 0) postNotify();
}

void TMultiPlayer::processPass() {
  // A pass started from the application messages of another pass (a
  // notification, or a wait begun by a timer or key handled there) takes
  // the frames itself but lets no further application messages through, so
  // the nesting ends here and the wait is not starved; the outer pass goes
  // on with what is left.
  const bool nested = pumpingApplication_;
  std::size_t budget = inboxSize();
  // Frames no screen takes yet go back ahead of anything newer of their
  // sender's; a pass ends after the frames it began with.
  std::vector<InboxFrame> kept;
  while (budget-- > 0) {
    // Before the pop, not after: a nested pass started here must take the
    // frames in order, the next one first.
    if (!nested) {
      pumpingApplication_ = true;
      Application->ProcessMessages();
      pumpingApplication_ = false;
    }
    auto entry = popInbox();
    if (!entry) break;
    transport_->logText("Processing Message");
    transport_->logFrame(entry->frame);
    switch (dispatch(*entry)) {
      case Outcome::Handled:
        transport_->logText("Done Processing");
        break;
      case Outcome::Kept:
        transport_->logText("Not Processed");
        kept.push_back(std::move(*entry));
        break;
      case Outcome::Dropped:
        break;
    }
  }
  // A player who left takes with him what was kept for a screen.
  std::erase_if(kept, [this](const InboxFrame& e) { return !e.local && departed_.count(e.frame.sender); });
  if (kept.empty()) {
    if (inboxSize() == 0) transport_->logText("No more messages");
    return;
  }
  putBack(kept);
}

void TMultiPlayer::drop(const net::Frame& frame, const std::string& why) {
  ++dropped_;
  transport_->logText("Dropped " + messageTypeName(frame.type) + " from Id: " + unsignedToText(frame.sender) + ": " +
                      why);
}

// ---- dispatch (user-interface thread) ----

namespace {

// Counts a callback while it runs.
struct Running {
  explicit Running(int& count) : count_(count) { ++count_; }
  ~Running() { --count_; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  int& count_;
};

}  // namespace

void TMultiPlayer::whileBoxOpen(const std::function<void()>& show) {
  {
    Running running(boxCallbacks_);
    show();
  }
  resumeDeferredPass();
}

TMultiPlayer::Outcome TMultiPlayer::dispatch(InboxFrame& entry) {
  // Asked again each time: a frame kept for its screen may outlast its
  // phase, and one of the host's that came early waits for it (its checks
  // are made once it is taken).
  if (!entry.local && !messageRule(entry.frame.type).takenIn(phase_)) {
    if (messageRule(entry.frame.type).waitsIn(phase_)) return Outcome::Kept;
    drop(entry.frame, std::string("not taken in the ") + phaseName(phase_));
    return Outcome::Dropped;
  }
  if (!entry.checked) {
    std::string why = refusal(entry);
    if (!why.empty()) {
      drop(entry.frame, why);
      return Outcome::Dropped;
    }
    entry.checked = true;
  }
  const net::Frame& f = entry.frame;
  if (entry.local) return dispatchLocal(f) ? Outcome::Handled : Outcome::Kept;

  auto call = [](const auto& slot, auto&&... args) {
    if (!slot) return Outcome::Kept;
    // A copy: the callee may clear its own slot.
    auto fn = slot;
    fn(args...);
    return Outcome::Handled;
  };
  // A callback that may show a box, as the offers' do: no box opens inside
  // it.
  auto callBoxed = [this](const auto& slot, auto&&... args) {
    if (!slot) return Outcome::Kept;
    auto fn = slot;
    Running running(boxCallbacks_);
    fn(args...);
    return Outcome::Handled;
  };
  // The game's own messages are taken by the main screen from before any
  // machine can send them until the game ends: one that finds no screen
  // (in the lobby, say) is discarded, not kept for a screen to come.
  auto notTaken = [&] {
    drop(f, "no screen takes it here");
    return Outcome::Dropped;
  };
  const std::string text = textOfPayload(f.payload);
  // Game and turn texts run to hundreds of thousands of lines.
  TLineBuffer lines;
  switch (f.type) {
    case DP_USERMSG_CHAT:
      return call(chatCallback, f.sender, displayText(text));
    case DP_USERMSG_STARTGAME: {
      if (!startGameCallback) return Outcome::Kept;
      linesOfPayload(f.payload, lines);
      gameReceived_ = true;
      // A text that cannot be read is shown in a box.
      return callBoxed(startGameCallback, lines);
    }
    case DP_USERMSG_REQUESTCANDIDATES:
      return call(requestCandidatesCallback, f.sender);
    case DP_USERMSG_CANDIDATESCHANGED:
      // Split only for a screen that takes it: a kept frame is not split
      // again on every pass.
      if (!candidatesChangedCallback) return Outcome::Kept;
      linesOfPayload(f.payload, lines);
      return call(candidatesChangedCallback, lines);
    case DP_USERMSG_SELECTCANDIDATE:
      return call(selectCandidateCallback, f.sender, text);
    case DP_USERMSG_PLAYERINFOCHANGED:
      return applyPlayerInfo(f);
    case DP_USERMSG_STARTTURN:
      if (!startTurnCallback) return notTaken();
      linesOfPayload(f.payload, lines);
      return callBoxed(startTurnCallback, lines);
    case DP_USERMSG_ENDTURN:
      if (!endTurnCallback) return notTaken();
      linesOfPayload(f.payload, lines);
      return call(endTurnCallback, f.sender, lines);
    case DP_USERMSG_PLAYERSINFOREQUEST:
      answerPlayersInfo(f.sender);
      return Outcome::Handled;
    case DP_USERMSG_ERRORMSG:
      return callBoxed(errorMessageCallback, text);
    case DP_USERMSG_PREPARESTART:
      if (!prepareStartCallback) return Outcome::Kept;
      enterPhase(TSessionPhase::GameStart);
      return call(prepareStartCallback);
    case DP_USERMSG_GRAPHIC: {
      if (!graphicCallback) return Outcome::Kept;
      auto header = checkPicture(f.payload);
      TBitmap bitmap;
      bitmap.Transparent = true;
      decodePicture(f.payload, *header, bitmap);
      return call(graphicCallback, static_cast<int>(header->id), bitmap);
    }
    case DP_USERMSG_FILE: {
      auto file = decodeFile(f.payload);
      return call(fileCallback, static_cast<int>(file->id), file->name, file->bytes);
    }
    case DP_USERMSG_STATUSMSG:
      return call(statusMessageCallback, text);
    case DP_USERMSG_SCENARIOGRAPHICSLOCATION:
      return call(scenarioGraphicsLocationCallback, text);
    case DP_USERMSG_REQUESTSCENARIOGRAPHICS:
      return call(requestScenarioGraphicsCallback, f.sender);
    case DP_USERMSG_SCENARIOGRAPHICSCOMPLETE: {
      Outcome o = call(scenarioGraphicsCompleteCallback);
      if (o == Outcome::Handled) awaitingScenarioFiles_ = false;
      return o;
    }
    case DP_USERMSG_MAKEOFFER:
      return dispatchOffer(entry);
    case DP_USERMSG_ACCEPTOFFER:
    case DP_USERMSG_REJECTOFFER:
      return dispatchAnswer(f);
    case DP_USERMSG_SELECTVICELEADER:
      if (!selectViceLeaderCallback) return notTaken();
      return call(selectViceLeaderCallback, unsignedToText(f.sender), text);
    default:
      // The checks let no other type through.
      drop(f, "unexpected type");
      return Outcome::Dropped;
  }
}

TMultiPlayer::Outcome TMultiPlayer::dispatchOffer(InboxFrame& entry) {
  const net::Frame& f = entry.frame;
  if (!makeOfferCallback) {
    drop(f, "no screen takes it here");
    return Outcome::Dropped;
  }
  // Between two players one offer at a time, at a person's pace: one that
  // came before this machine answered his last, or past the rate, is
  // refused to him unasked (his wait ends on it).
  std::string why;
  if (auto it = offerAnsweredAt_.find(f.sender); it != offerAnsweredAt_.end() && entry.seq < it->second)
    why = "an offer sent while his last one was unanswered";
  else if (!spend(offerAllowance_, f.sender, kOfferAllowance, kOfferEvery))
    why = "more offers than " + std::to_string(kOfferAllowance) + " at once and one each " +
          std::to_string(kOfferEvery.count()) + " seconds";
  if (!why.empty()) {
    drop(f, why);
    sendRejectOffer(f.sender);
    return Outcome::Dropped;
  }
  TLineBuffer lines;
  linesOfPayload(f.payload, lines);
  auto fn = makeOfferCallback;
  Running running(boxCallbacks_);
  fn(lines);
  return Outcome::Handled;
}

TMultiPlayer::Outcome TMultiPlayer::dispatchAnswer(const net::Frame& f) {
  // Each offer of ours takes one answer, from the player it went to, while
  // a screen waits for it; any other answer is nobody's and goes.
  auto pending = pendingOffers_.find(f.sender);
  if (pending == pendingOffers_.end()) {
    drop(f, "no offer of ours awaits this player's answer");
    return Outcome::Dropped;
  }
  pendingOffers_.erase(pending);
  auto fn = f.type == DP_USERMSG_ACCEPTOFFER ? acceptOfferCallback : rejectOfferCallback;
  if (!fn) {
    drop(f, "no screen waits for an answer");
    return Outcome::Dropped;
  }
  Running running(boxCallbacks_);
  fn(f.sender);
  return Outcome::Handled;
}

void TMultiPlayer::noteOfferAnswered(DPNID id) {
  std::lock_guard lock(inboxMutex_);
  offerAnsweredAt_[id] = nextSeq_;
}

void TMultiPlayer::forgetFramesOf(DPNID sender) {
  departed_.insert(sender);
  pendingOffers_.erase(sender);
  offerAllowance_.erase(sender);
  offerAnsweredAt_.erase(sender);
  std::erase_if(lastRequest_, [sender](const auto& r) { return r.first.first == sender; });
  std::size_t gone = 0;
  {
    std::lock_guard lock(inboxMutex_);
    auto q = inbox_.find(sender);
    if (q == inbox_.end()) return;
    for (const InboxFrame& e : q->second) account(e.frame, false);
    gone = q->second.size();
    inbox_.erase(q);
    serving_.erase(std::remove(serving_.begin(), serving_.end(), sender), serving_.end());
  }
  dropped_ += gone;
  transport_->logText("Dropped " + std::to_string(gone) + " waiting frames of departed Id: " + unsignedToText(sender));
}

bool TMultiPlayer::dispatchLocal(const net::Frame& f) {
  switch (f.type) {
    case DP_USERMSG_PLAYERCREATED: {
      auto record = std::make_unique<DP_PLAYERINFO_TYPE>(*DP_PLAYERINFO_TYPE::decode(f.payload));
      // One record per player: a second report of the same player (a
      // rejoin after a host change) keeps the record it has.
      if (findPlayer(record->dpnid)) return true;
      departed_.erase(record->dpnid);
      transport_->logText("Creating Player: " + unsignedToText(record->dpnid));
      players_.push_back(std::move(record));
      transport_->logText("Player Created");
      if (auto fn = playerCreatedCallback) fn(*players_.back());
      return true;
    }
    case DP_USERMSG_PLAYERDELETED: {
      const DPNID id = *idOfPayload(f.payload);
      auto it = std::find_if(players_.begin(), players_.end(), [id](const auto& p) { return p->dpnid == id; });
      if (it == players_.end()) return true;
      // Out of the list first, so a nested pass no longer finds it; the
      // callback still sees it.
      std::unique_ptr<DP_PLAYERINFO_TYPE> gone = std::move(*it);
      players_.erase(it);
      forgetFramesOf(id);
      statusEntered_.erase(id);
      if (auto fn = playerDeletedCallback) {
        Running running(boxCallbacks_);
        fn(*gone);
      }
      return true;
    }
    case DP_USERMSG_TERMINATESESSION:
      // Waits until a screen takes it: a session end nobody hears of would
      // leave every wait running.
      if (!sessionTerminatedCallback) return false;
      if (auto fn = sessionTerminatedCallback) {
        Running running(boxCallbacks_);
        fn();
      }
      return true;
    case DP_USERMSG_MIGRATEHOST: {
      const DPNID id = *idOfPayload(f.payload);
      if (auto* record = findPlayer(id)) record->host = true;
      isHost = transport_->isHost();
      if (auto fn = migrateHostCallback) {
        Running running(boxCallbacks_);
        fn(transport_->hostId());
      }
      return true;
    }
  }
  return true;
}

TMultiPlayer::Outcome TMultiPlayer::applyPlayerInfo(const net::Frame& f) {
  const auto incoming = *DP_PLAYERINFO_TYPE::decode(f.payload);
  DP_PLAYERINFO_TYPE* record = findPlayer(incoming.dpnid);
  // Its player's created report is still to come.
  if (!record) return Outcome::Kept;
  // The host assigns names and candidates; a player changes only its own
  // status and version. The host flag is what this machine knows.
  if (f.sender == transport_->hostId()) {
    record->playerName = incoming.playerName;
    record->candidateName = incoming.candidateName;
  }
  record->version = incoming.version;
  // In the game this machine alone sets its own status: a copy of its
  // record coming back (its own loopback) is never newer than the record.
  if (record->dpnid != transport_->ownId() || phase_ == TSessionPhase::Lobby) {
    noteStatus(record->dpnid, record->status, incoming.status);
    record->status = incoming.status;
  }
  if (auto fn = playerInfoCallback) fn(*record);
  return Outcome::Handled;
}

void TMultiPlayer::answerPlayersInfo(DPNID requester) {
  for (const auto& p : players_) send(requester, DP_USERMSG_PLAYERINFOCHANGED, p->encode());
}

// ---- queries ----

DP_PLAYERINFO_TYPE* TMultiPlayer::getPlayer(int index) {
  if (index < 0 || index >= getPlayerCount()) return nullptr;
  return players_[static_cast<std::size_t>(index)].get();
}

DP_PLAYERINFO_TYPE* TMultiPlayer::findPlayer(DPNID id) {
  for (auto& p : players_)
    if (p->dpnid == id) return p.get();
  return nullptr;
}

DPNID TMultiPlayer::getLocalPlayerId() const { return transport_->ownId(); }

std::string TMultiPlayer::getSessionName() const { return transport_->gameName(); }

bool TMultiPlayer::allPlayersHaveStatus(std::int32_t status) const {
  return std::all_of(players_.begin(), players_.end(), [status](const auto& p) { return p->status == status; });
}

bool TMultiPlayer::allPlayersReached(std::int32_t status, std::uint64_t since) const {
  const DPNID self = transport_->ownId();
  return std::all_of(players_.begin(), players_.end(), [&](const auto& p) {
    if (p->dpnid != self && p->candidateName.empty()) return true;
    if (p->status == status) return true;
    const auto it = statusEntered_.find(p->dpnid);
    return status >= 0 && status < kStatuses && it != statusEntered_.end() &&
           it->second[static_cast<std::size_t>(status)] > since;
  });
}

bool TMultiPlayer::enteredSince(DPNID id, std::int32_t status, std::uint64_t since) const {
  const auto it = statusEntered_.find(id);
  return status >= 0 && status < kStatuses && it != statusEntered_.end() &&
         it->second[static_cast<std::size_t>(status)] > since;
}

void TMultiPlayer::noteStatus(DPNID id, std::int32_t from, std::int32_t to) {
  if (from == to || to < 0 || to >= kStatuses) return;
  statusEntered_[id][static_cast<std::size_t>(to)] = ++statusSteps_;
}

// ---- sends ----

void TMultiPlayer::send(DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload, bool loopback) {
  // A refused send is in the transport's log; nothing more to do here.
  if (!transport_->sendMessage(target, type, payload, loopback))
    transport_->logText("Send failed: " + messageTypeName(type) + " to Id: " + unsignedToText(target));
}

void TMultiPlayer::sendToHost(std::uint32_t type, std::span<const std::uint8_t> payload) {
  send(transport_->hostId(), type, payload);
}

void TMultiPlayer::setPlayerStatus(DPNID id, std::int32_t status) {
  DP_PLAYERINFO_TYPE* record = findPlayer(id);
  if (!record) return;
  noteStatus(id, record->status, status);
  record->status = status;
  send(0, DP_USERMSG_PLAYERINFOCHANGED, record->encode(), true);
}

void TMultiPlayer::sendPlayerInfo(DPNID id) {
  if (DP_PLAYERINFO_TYPE* record = findPlayer(id)) send(0, DP_USERMSG_PLAYERINFOCHANGED, record->encode());
}

void TMultiPlayer::sendChat(const std::string& text) {
  if (!text.empty()) send(0, DP_USERMSG_CHAT, payloadOfText(text), true);
}

void TMultiPlayer::sendChatTo(DPNID id, const std::string& text) {
  if (!text.empty()) send(id, DP_USERMSG_CHAT, payloadOfText(text), true);
}

void TMultiPlayer::sendStartGame(const TStrings& lines) {
  transport_->setSessionStarted(true);
  send(0, DP_USERMSG_STARTGAME, payloadOfLines(lines));
}

void TMultiPlayer::requestCandidates() { sendToHost(DP_USERMSG_REQUESTCANDIDATES); }

void TMultiPlayer::requestPlayersInfo() { sendToHost(DP_USERMSG_PLAYERSINFOREQUEST); }

void TMultiPlayer::sendCandidates(DPNID id, const TStrings& lines) {
  send(id, DP_USERMSG_CANDIDATESCHANGED, payloadOfLines(lines));
}

void TMultiPlayer::selectCandidate(const std::string& leaderId) {
  sendToHost(DP_USERMSG_SELECTCANDIDATE, payloadOfText(leaderId));
}

void TMultiPlayer::sendErrorMessage(DPNID id, const std::string& text) {
  send(id, DP_USERMSG_ERRORMSG, payloadOfText(text));
}

void TMultiPlayer::enterPhase(TSessionPhase phase) {
  if (phase > phase_) phase_ = phase;
}

void TMultiPlayer::sendPrepareStart() {
  enterPhase(TSessionPhase::GameStart);
  // Closed to newcomers from here: one who came now would hold no candidate
  // and never reach the start.
  transport_->setSessionStarted(true);
  send(0, DP_USERMSG_PREPARESTART, {});
  delistGame(gameName);
}

void TMultiPlayer::sendStartTurn(const TStrings& lines, DPNID to) {
  // A new turn: every player may send his orders again.
  if (to == 0) endTurnAllowance_.clear();
  send(to, DP_USERMSG_STARTTURN, payloadOfLines(lines));
}

void TMultiPlayer::sendEndTurn(const TStrings& lines) { sendToHost(DP_USERMSG_ENDTURN, payloadOfLines(lines)); }

void TMultiPlayer::sendMakeOffer(DPNID id, const TStrings& lines) {
  // Only the player an offer went to may answer it.
  pendingOffers_.insert(id);
  send(id, DP_USERMSG_MAKEOFFER, payloadOfLines(lines));
}

void TMultiPlayer::sendAcceptOffer(DPNID id) {
  noteOfferAnswered(id);
  send(id, DP_USERMSG_ACCEPTOFFER, {});
}

void TMultiPlayer::sendRejectOffer(DPNID id) {
  noteOfferAnswered(id);
  send(id, DP_USERMSG_REJECTOFFER, {});
}

void TMultiPlayer::sendGraphic(int pictureId, const TBitmap& bitmap) {
  send(0, DP_USERMSG_GRAPHIC, encodePicture(pictureId, bitmap));
}

void TMultiPlayer::sendFile(DPNID id, int fileId, const std::string& name, const std::string& folder) {
  std::string bytes;
  try {
    bytes = ReadContainedFile(folder + name, folder, net::kMaxPayload - TFilePayload::kOverhead);
  } catch (const std::exception& e) {
    transport_->logText(std::string("File not sent: ") + e.what());
    return;
  }
  auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  send(id, DP_USERMSG_FILE, encodeFile(fileId, name, data));
}

void TMultiPlayer::sendStatusMessage(const std::string& text, DPNID id) {
  send(id, DP_USERMSG_STATUSMSG, payloadOfText(text));
}

void TMultiPlayer::sendScenarioGraphicsLocation(const std::string& folder) {
  send(0, DP_USERMSG_SCENARIOGRAPHICSLOCATION, payloadOfText(folder));
}

void TMultiPlayer::requestScenarioGraphics() {
  // Files are taken only between this request and the host's "complete".
  awaitingScenarioFiles_ = true;
  sendToHost(DP_USERMSG_REQUESTSCENARIOGRAPHICS);
}

void TMultiPlayer::sendScenarioGraphicsComplete(DPNID id) { send(id, DP_USERMSG_SCENARIOGRAPHICSCOMPLETE, {}); }

void TMultiPlayer::sendViceLeaderChoice(const std::string& viceLeaderId) {
  sendToHost(DP_USERMSG_SELECTVICELEADER, payloadOfText(viceLeaderId));
}

bool TMultiPlayer::removePlayer(DPNID id) { return transport_->destroyPeer(id); }

bool TMultiPlayer::getConnectionStats(DPNID id, TStrings* lines) {
  if (!lines) return false;
  const net::ConnectionInfo info = transport_->getConnectionInfo(id);
  if (std::all_of(info.counters.begin(), info.counters.end(), [](std::uint32_t c) { return c == 0; })) return false;
  for (std::uint32_t c : info.counters) lines->Add(std::to_string(c));
  return true;
}

void TMultiPlayer::leaveSession() {
  transport_->closeSession();
  {
    std::lock_guard lock(inboxMutex_);
    inbox_.clear();
    serving_.clear();
    reports_.clear();
    inboxShares_.clear();
    inboxTotal_ = {};
  }
  players_.clear();
  isHost = false;
  phase_ = TSessionPhase::Lobby;
  gameReceived_ = false;
  picturesAsked_.clear();
  endTurnAllowance_.clear();
  pendingOffers_.clear();
  offerAllowance_.clear();
  offerAnsweredAt_.clear();
  lastRequest_.clear();
  statusEntered_.clear();
  std::lock_guard lock(chatMutex_);
  chatAllowance_.clear();
  selectionAllowance_.clear();
  departedChat_.clear();
  departedSelection_.clear();
}
