// The game's network session object: owns the transport and the game-list
// client, keeps one record per player, sends the game's messages and hands
// each received one to the screen that registered for it, always on the
// user-interface thread.
//
// Transport reports arrive on the transport's thread and only go into the
// inbox (a lock, a post of window message 1034 to the notify window, and a
// watchdog that re-posts every second while frames wait). The records, the
// callbacks and the screens are touched on the user-interface thread only.
//
// Every frame from a peer is checked before it is dispatched: who may send
// it (the sender is the one the session stamped, never an id from the
// payload), whether this phase of the game takes it, its size, and the ids
// and names it carries. A frame that fails is dropped and logged; the game
// goes on. A frame that passes but whose screen has not registered yet
// waits in the inbox, and so does one of the host's that comes before this
// machine has reached its phase.
//
// The inbox serves senders in turn, each sender's frames in arrival order,
// so one sender's flood delays another's frame by at most one frame per
// sender. A session report waits for every frame that came before it, and
// every later frame waits for it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "net/game_list.h"
#include "net/net_messages.h"
#include "net/session_transport.h"
#include "platform/inet/internet_connect.h"

class TBitmap;
class TForm;
class TStrings;
class TTimer;
class TXmlDom;

// Window message posted to the notify window when frames wait.
inline constexpr unsigned WM_NETWORK_NOTIFY = 0x0400 + 10;

class TMultiPlayer {
 public:
  // The transport defaults to the peer session over TCP.
  explicit TMultiPlayer(std::unique_ptr<TSessionTransport> transport = nullptr);
  ~TMultiPlayer();
  TMultiPlayer(const TMultiPlayer&) = delete;
  TMultiPlayer& operator=(const TMultiPlayer&) = delete;

  // The one live instance (the game-list timer reaches it this way).
  static TMultiPlayer* instance();

  // Opens the HTTP client (5000 ms connect time-out) and binds the
  // transport's reports; does not start a session.
  bool initialize();
  // The window that gets WM_NETWORK_NOTIFY; clears every callback except
  // the offer and running-mate ones (the game-list consumer included).
  void setNotifyWindow(TForm* window);
  // Dispatches the frames that wait, in arrival order; user-interface
  // thread only. Re-entrant: a callback that waits may pump again.
  void processMessages();
  // Shows a box this machine opens outside a frame's handler (a wait's own
  // error): frames wait for it to close, as for a box a frame opened.
  void whileBoxOpen(const std::function<void()>& show);

  int getPlayerCount() const { return static_cast<int>(players_.size()); }
  DP_PLAYERINFO_TYPE* getPlayer(int index);
  DP_PLAYERINFO_TYPE* findPlayer(DPNID id);
  DPNID getLocalPlayerId() const;
  std::string getSessionName() const;
  // True for an empty list.
  bool allPlayersHaveStatus(std::int32_t status) const;
  // The game's waits. A player counts in them once the host has given him a
  // candidate (a newcomer without one is never waited for), this machine's
  // own player always. Statuses are steps a player passes through: a wait
  // for one is over for a player who is at it, or who has entered it since
  // `since` (a mark taken as the wait's exchange began) and gone on: at 3
  // he has passed 2, though this machine took both in one pass.
  std::uint64_t statusMark() const { return statusSteps_; }
  bool allPlayersReached(std::int32_t status, std::uint64_t since) const;
  // The player entered that status after the mark (he may be past it now).
  bool enteredSince(DPNID id, std::int32_t status, std::uint64_t since) const;

  // Where the game stands; frames of another phase are discarded. The lobby
  // until the host's "prepare start", the game's start until the game
  // screen has every player ready, then the turns. Never moves back but by
  // leaving the session.
  TSessionPhase phase() const { return phase_; }
  void enterPhase(TSessionPhase phase);

  void setPlayerStatus(DPNID id, std::int32_t status);
  void sendPlayerInfo(DPNID id);
  void sendChat(const std::string& text);
  void sendChatTo(DPNID id, const std::string& text);
  void sendStartGame(const TStrings& lines);
  void requestCandidates();
  void requestPlayersInfo();
  void sendCandidates(DPNID id, const TStrings& lines);
  void selectCandidate(const std::string& leaderId);
  void sendErrorMessage(DPNID id, const std::string& text);
  void sendPrepareStart();
  // To everyone; or to one player: the host to a client behind it, a client
  // to a new host who lacks the turn the old one sent.
  void sendStartTurn(const TStrings& lines, DPNID to = 0);
  DPNID hostId() const { return transport_->hostId(); }
  void sendEndTurn(const TStrings& lines);
  void sendMakeOffer(DPNID id, const TStrings& lines);
  void sendAcceptOffer(DPNID id);
  void sendRejectOffer(DPNID id);
  void sendGraphic(int pictureId, const TBitmap& bitmap);
  // Reads folder + name; a file that cannot be read is skipped silently.
  void sendFile(DPNID id, int fileId, const std::string& name, const std::string& folder);
  void sendStatusMessage(const std::string& text, DPNID id);
  void sendScenarioGraphicsLocation(const std::string& folder);
  void requestScenarioGraphics();
  void sendScenarioGraphicsComplete(DPNID id);
  void sendViceLeaderChoice(const std::string& viceLeaderId);
  bool removePlayer(DPNID id);
  // The 22 counters as unsigned decimal lines; false when all are zero.
  bool getConnectionStats(DPNID id, TStrings* lines);

  // Game list (polled while a consumer is registered).
  void setGameListCallback(std::function<void()> consumer);
  void fetchGameList(int timerId);
  // Hosts a session, then lists it; a failed listing leaves the session.
  bool createGame(const std::string& playerName, const std::string& gameName, bool localNetwork, int secondsPerTurn,
                  int maxPlayers, const std::string& password);
  // Joins the listed game of that name: the entry at `listIndex` among the
  // root's children when given (duplicate names join the one chosen), else
  // the first "name" element with that text.
  bool joinGame(const std::string& playerName, const std::string& gameName, const std::string& password,
                int listIndex = -1);
  void delistGame(const std::string& gameName);
  // The last fetched list; null before the first readable reply.
  const TXmlDom* gameList() const { return gameList_.get(); }
  // Why the last fetch gave no new list (empty when it did).
  const std::string& gameListMessage() const { return gameListMessage_; }
  int gameListTimerId() const { return gameListTimerId_; }

  // Fields the screens read and write.
  std::string gameName, playerName, lastErrorText;
  bool networkOn = false;
  bool isHost = false;
  std::uint16_t port = 0;
  bool timedGame = false;
  int secondsPerTurn = 0;
  static constexpr int kGameListPeriodMs = 10000;
  TGameListSettings gameListSettings = TGameListSettings::fromEnvironment();

  // Callback slots 2 to 25 (slot 1 is the game-list consumer). Arguments
  // live for the call only.
  std::function<void(const DP_PLAYERINFO_TYPE&)> playerCreatedCallback;               // 2
  std::function<void(const DP_PLAYERINFO_TYPE&)> playerDeletedCallback;               // 3
  std::function<void(DPNID)> requestCandidatesCallback;                               // 4
  std::function<void(const TStrings&)> candidatesChangedCallback;                     // 5
  std::function<void(DPNID, const std::string&)> selectCandidateCallback;             // 6
  std::function<void(const DP_PLAYERINFO_TYPE&)> playerInfoCallback;                  // 7
  std::function<void(DPNID, const std::string&)> chatCallback;                        // 8
  std::function<void()> prepareStartCallback;                                         // 9
  std::function<void(const TStrings&)> startTurnCallback;                             // 10
  std::function<void(DPNID, const TStrings&)> endTurnCallback;                        // 11
  std::function<void(const TStrings&)> makeOfferCallback;                             // 12
  std::function<void(DPNID)> acceptOfferCallback;                                     // 13
  std::function<void(DPNID)> rejectOfferCallback;                                     // 14
  std::function<void(const TStrings&)> startGameCallback;                             // 15
  std::function<void(const std::string&)> errorMessageCallback;                       // 16
  std::function<void(int, TBitmap&)> graphicCallback;                                 // 17
  std::function<void(int, const std::string&, std::span<const std::uint8_t>)> fileCallback;  // 18
  std::function<void(const std::string&)> statusMessageCallback;                      // 19
  std::function<void(const std::string&)> scenarioGraphicsLocationCallback;           // 20
  std::function<void()> scenarioGraphicsCompleteCallback;                             // 21
  std::function<void(DPNID)> requestScenarioGraphicsCallback;                         // 22
  std::function<void(const std::string&, const std::string&)> selectViceLeaderCallback;  // 23
  std::function<void()> sessionTerminatedCallback;                                    // 24
  std::function<void(DPNID)> migrateHostCallback;                                     // 25

  // Each sender's share of the inbox (a peer cannot fill memory with frames
  // nobody takes, nor crowd out another's); local reports always get in.
  // The host may fill its share: it sends the whole game at the start (a
  // game text of up to 64 MiB and four pictures of up to 64 MiB each).
  std::size_t maxInboxFrames = 10000;
  std::size_t maxInboxBytes = 512u << 20;
  // All senders together, the host's frames counted: past this a player
  // other than the host is taken only while he holds less than an equal
  // part of it among kFairShares (16 MiB, 625 frames), so a flood of some
  // never locks out the next one's orders; and never past twice this. At
  // most held: the host's share beside twice the total, 1.5 GiB and 50,000
  // frames, whatever the number of players.
  std::size_t maxInboxTotalFrames = 20000;
  std::size_t maxInboxTotalBytes = 512u << 20;
  // A session's players as the game counts its candidates.
  static constexpr std::size_t kFairShares = 32;
  // End-of-turn frames a player may send: each costs the host a reading of
  // the whole text. A person sends one a turn: the allowance is whole again
  // at every turn the host sends, and one comes back each second.
  static constexpr std::size_t kEndTurnAllowance = 2;
  // Chat lines a player may send at once, and how often one comes back: a
  // person types far slower; each line shown costs the screen thread
  // milliseconds. Lines beyond it are dropped on every machine, the
  // sender's own copy included, so he sees what the others see.
  static constexpr std::size_t kChatAllowance = 5;
  static constexpr std::chrono::seconds kChatLineEvery{2};
  // Candidate requests a player may send in the lobby at once, and how often
  // one comes back: each taken one makes the host send the player's record
  // and the whole candidate list to everyone. A person asks a few times.
  static constexpr std::size_t kSelectionAllowance = 5;
  static constexpr std::chrono::seconds kSelectionEvery{2};
  // Offers from one player that this machine's person is asked about at
  // once, and how often one comes back. A person offers a few deals a turn
  // (each costs command points) and waits for each answer; past this an
  // offer is refused to its sender unasked.
  static constexpr std::size_t kOfferAllowance = 3;
  static constexpr std::chrono::seconds kOfferEvery{10};
  // Departed players' allowances of each kind kept for newcomers, each only
  // until it would be whole again (ten seconds at most). Past this the
  // fullest goes, so what is lost is what a newcomer would nearly have
  // anyway; it bounds the scans a join or a departure makes under the lock
  // every chat line takes. An honest session sees a few departures in ten
  // seconds; a join-and-leave flood keeps one and takes one each round.
  static constexpr std::size_t kKeptDepartures = 32;
  // The clock of the per-sender limits (read on the transport's thread
  // too); tests set it before any traffic.
  std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };

  TSessionTransport& transport() { return *transport_; }
  TSInternetConnect& internet() { return internet_; }
  std::size_t inboxSize() const;
  // Frames dropped by the checks so far (each is also logged).
  std::size_t droppedFrames() const { return dropped_; }

  // Transport reports (the transport's thread).
  bool onTransportPlayerCreated(DPNID id, const std::string& name, std::uint32_t flags);
  void onTransportPlayerDestroyed(DPNID id);
  void onTransportSessionTerminated();
  void onTransportHostMigrated(DPNID id);
  void onTransportFrameReceived(const net::Frame& frame);

 private:
  struct InboxFrame {
    net::Frame frame;
    bool local = false;    // made here from a transport report
    bool checked = false;  // passed the checks on an earlier pass
    std::uint64_t seq = 0;  // arrival order
    // Its sender was the session's host as it came: a host who has left
    // since still sent it as host.
    bool fromHost = false;
  };
  enum class Outcome { Handled, Kept, Dropped };

  void pushInbox(net::Frame frame, bool local);
  std::optional<InboxFrame> popInbox();
  void postNotify();
  void watchdogLoop();
  void processPass();
  Outcome dispatch(InboxFrame& entry);
  // Empty when the frame may be dispatched; else why it is dropped.
  std::string refusal(const InboxFrame& entry);
  // The table's checks, made as a frame arrives (the transport's thread):
  // a frame this phase neither takes nor keeps never enters the inbox.
  std::string refusalOnArrival(const net::Frame& frame) const;
  // Who may send it, by the table: as it arrives (what the session knows)
  // and again as it is dispatched (with the records). A frame is the host's
  // when its sender was host as it came (`fromHost`), whoever hosts as it
  // is taken.
  std::string senderRefusal(const net::Frame& frame, bool withRecords, bool fromHost) const;
  // Whether a peer's frame fits the inbox; under the inbox lock.
  bool fitsInbox(const net::Frame& frame) const;
  void putBack(std::vector<InboxFrame>& kept);
  bool dispatchLocal(const net::Frame& frame);
  Outcome applyPlayerInfo(const net::Frame& frame);
  void noteStatus(DPNID id, std::int32_t from, std::int32_t to);
  void answerPlayersInfo(DPNID requester);
  void drop(const net::Frame& frame, const std::string& why);
  void send(DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload, bool loopback = false);
  void sendToHost(std::uint32_t type, std::span<const std::uint8_t> payload = {});
  void leaveSession();
  void stopGameListTimer();
  std::optional<std::string> httpGet(const std::string& url);

  std::unique_ptr<TSessionTransport> transport_;
  TSInternetConnect internet_;
  std::vector<std::unique_ptr<DP_PLAYERINFO_TYPE>> players_;

  mutable std::mutex inboxMutex_;
  // Under the inbox lock: each peer's frames in arrival order, the peers in
  // the order they are served, the session reports, and the counts.
  std::map<DPNID, std::deque<InboxFrame>> inbox_;
  std::deque<DPNID> serving_;
  std::deque<InboxFrame> reports_;
  std::uint64_t nextSeq_ = 0;
  struct Share {
    std::size_t frames = 0, bytes = 0;
  };
  // What each sender has waiting (local reports under sender 0), and all.
  std::map<DPNID, Share> inboxShares_;
  Share inboxTotal_;
  void account(const net::Frame& frame, bool in);
  TForm* notifyWindow_ = nullptr;
  std::atomic<std::size_t> dropped_{0};

  std::mutex watchdogMutex_;
  std::condition_variable watchdogWake_;
  bool stopWatchdog_ = false;
  std::thread watchdog_;

  // Passes under way (nested ones counted), and the frames whose callbacks
  // may open a box and run: a question or box a frame opens takes no
  // further frame while it is up, so frames never stack boxes; the frames
  // wait for the next pass, which is asked for when the box closes.
  int passDepth_ = 0;
  int boxCallbacks_ = 0;
  bool passDeferred_ = false;
  // Once no pass runs and no box is up, asks for the pass a box deferred.
  void resumeDeferredPass();
  // Players whose departure was dispatched during the passes under way:
  // frames of theirs a pass still holds go with them.
  std::set<DPNID> departed_;
  void forgetFramesOf(DPNID sender);
  Outcome dispatchOffer(InboxFrame& entry);
  Outcome dispatchAnswer(const net::Frame& f);
  // When each player last entered each status, counted in the status
  // changes this machine has seen; statusSteps_ is the last of them.
  std::uint64_t statusSteps_ = 0;
  // One entry per TPlayerStatus.
  static constexpr std::int32_t kStatuses = kStatusTurnDone + 1;
  std::map<DPNID, std::array<std::uint64_t, kStatuses>> statusEntered_;

  bool pumpingApplication_ = false;
  bool gameReceived_ = false;
  std::atomic<TSessionPhase> phase_{TSessionPhase::Lobby};
  // Each player's frames of a kind still allowed, and when one was last
  // given back; a player without an entry has the whole allowance.
  struct Allowance {
    std::size_t left = 0;
    std::chrono::steady_clock::time_point since;
  };
  using Allowances = std::map<DPNID, Allowance>;
  // Takes one of the sender's allowance, one coming back each `every` up to
  // `whole`; false when none is left.
  bool spend(Allowances& allowances, DPNID sender, std::size_t whole, std::chrono::seconds every);
  // What an allowance holds at `now`, with what came back since.
  static std::size_t leftAt(const Allowance& a, std::chrono::steady_clock::time_point now, std::size_t whole,
                            std::chrono::seconds every);
  Allowances endTurnAllowance_;
  // Spent on the transport's thread as lines arrive.
  std::mutex chatMutex_;
  Allowances chatAllowance_;
  Allowances selectionAllowance_;
  // What departed players had left of their chat and candidate-request
  // allowances: a newcomer starts from the emptiest of each, so leaving and
  // joining again never refills them.
  std::vector<Allowance> departedChat_;
  std::vector<Allowance> departedSelection_;
  bool spendChatLine(DPNID sender);
  bool spendSelection(DPNID sender);
  void keepDepartedAllowances(DPNID id);
  void inheritDepartedAllowances(DPNID id);
  void keepDeparted(Allowances& live, std::vector<Allowance>& kept, DPNID id, std::size_t whole,
                    std::chrono::seconds every);
  void inheritDeparted(Allowances& live, std::vector<Allowance>& kept, DPNID id, std::size_t whole,
                       std::chrono::seconds every);
  // Offers asked about, per sender; spent on the user-interface thread.
  Allowances offerAllowance_;
  // Per player: the arrival count when this machine last answered an offer
  // of his. An offer that came before it came while that one was unanswered.
  std::map<DPNID, std::uint64_t> offerAnsweredAt_;
  void noteOfferAnswered(DPNID id);
  // The players whose scenario pictures were asked for this game.
  std::set<DPNID> picturesAsked_;
  bool awaitingScenarioFiles_ = false;
  std::multiset<DPNID> pendingOffers_;
  std::map<std::pair<DPNID, std::uint32_t>, std::chrono::steady_clock::time_point> lastRequest_;

  std::function<void()> gameListConsumer_;  // slot 1
  std::unique_ptr<TTimer> gameListTimer_;
  int gameListTimerId_ = -1;
  int nextTimerId_ = 1;
  std::unique_ptr<TXmlDom> gameList_;
  std::string gameListMessage_;
};
