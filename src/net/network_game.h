// The main screen's half of a network game: binds the main screen to the
// network object, starts the game on the host and the clients, runs the
// end of each turn over the network, takes in pictures and scenario files,
// and shows chat, offers, status texts, errors, departures and host changes.
//
// The exchanges that wait for other machines (the start, the end of a
// turn) are small state machines: begin...() starts one and poll() moves it
// on as far as the players' statuses allow, so no handler ever waits inside
// another. startNetworkGame() and networkTurn() are the blocking forms the
// main screen calls; they pump the application's messages between polls.
// While an exchange runs, exchangeRunning() is true: the main screen takes
// no key, timer tick or click meanwhile, and a close sets quitting.
//
// Everything from a peer is checked before it is used: the game and turn
// texts are read whole into a staged copy first, orders only for the
// sender's own candidate, a running mate only from the sender's party, file
// names and folders only inside this machine's own folders.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/net_messages.h"
#include "platform/rtl/strings.h"

class TBitmap;
class TGameXml;
class TImageList;
class TMultiPlayer;
class TNetworkGameHost;
class TPlayer;
class TPublicChatForm;

class TNetworkGame {
 public:
  static constexpr const char* kStatusCreating = "Creating game. Please wait...";
  static constexpr const char* kStatusGameData = "Synchronizing game data. Please wait...";
  static constexpr const char* kStatusPlayerGraphics = "Synchronizing player graphics. Please wait...";
  static constexpr const char* kStatusIssueImages = "Synchronizing issue images. Please wait...";
  static constexpr const char* kStatusRegionImages = "Synchronizing region images. Please wait...";
  static constexpr const char* kStatusMap = "Synchronizing map data. Please wait...";
  static constexpr const char* kStatusScenarioImages = "Synchronizing scenario images. Please wait...";
  static constexpr const char* kStatusProcessing = "Processing turn data. Please wait...";
  static constexpr const char* kStatusTurnData = "Synchronizing turn data. Please wait...";
  static constexpr const char* kWaitingForPlayers = "Waiting for players...";
  static constexpr const char* kNewHost = "You are the new host.";
  static constexpr const char* kCreationCancelled = "Game creation cancelled. Quitting game...";
  static constexpr const char* kTerminated = "Game has been terminated by host.";
  // The scenario pictures a client keeps from the host in one game. The
  // game shows a handful of them, each a screen background of at most
  // 800 x 600 (under 2 MB as a bitmap file): far more than that is no
  // scenario's folder.
  static constexpr int kMaxReceivedFiles = 64;
  static constexpr std::size_t kMaxReceivedFileBytes = 128u << 20;

  TNetworkGame(TMultiPlayer& multiPlayer, TNetworkGameHost& host);
  ~TNetworkGame();
  TNetworkGame(const TNetworkGame&) = delete;
  TNetworkGame& operator=(const TNetworkGame&) = delete;

  // --- state the main screen reads ---
  bool quitting = false;     // ends every wait; the game at this machine is over
  bool stopWaiting = false;  // the host changed during a wait
  bool busy = false;         // a turn exchange runs
  bool gameStarted = false;
  // [0] colour strip, [1] issue images, [2] region images, [3] map,
  // [4] scenario pictures.
  std::array<bool, 5> graphicsReceived{};
  // Where a client looks for the host's picture folder, and where it keeps
  // pictures it had to ask for (one folder per session below).
  std::string localGraphicsFolder = "graphics/scenario-specific";
  std::string onlineFolder = "scenarios/online";
  // Runs between polls of a blocking exchange: by default the
  // application's messages (which reach the network pump) for a moment.
  std::function<void()> pump;

  // --- the exchanges ---
  // Blocking: true when the game runs at this machine.
  bool startNetworkGame();
  void networkTurn();
  // Non-blocking: begin one, then poll until poll() answers true.
  void beginStart();
  void beginTurn();
  bool poll();
  bool exchangeRunning() const { return phase_ != Phase::idle; }

  // Window message 1034.
  void onNetworkNotify();
  void ConnInfoButtonClick();
  void broadcastStatus(const std::string& text);
  TPublicChatForm* chatForm() const { return chatForm_.get(); }
  // The chat window, made on first use, shown or brought to the front.
  void openChat();

  // --- callbacks (the network object calls them; tests too) ---
  void onStartGame(const TStrings& lines);
  // The start-turn callback on a client; the host's sending with none.
  void exchangeTurnData(const TStrings* lines);
  void onEndTurn(DPNID sender, const TStrings& lines);
  void onGraphic(int id, const TBitmap& picture);
  void onFile(int id, const std::string& name, std::span<const std::uint8_t> bytes);
  void onStatusMessage(const std::string& text);
  void onScenarioGraphicsLocation(const std::string& folder);
  void onScenarioGraphicsComplete();
  void onRequestScenarioGraphics(DPNID requester);
  void onErrorMessage(const std::string& text);
  void onChat(DPNID sender, const std::string& text);
  void onMakeOffer(const TStrings& lines);
  void onMigrateHost(DPNID newHost);
  void onPlayerDeleted(const DP_PLAYERINFO_TYPE& record);
  void onSelectViceLeader(const std::string& playerId, const std::string& viceLeaderId);
  void onSessionTerminated();

  // --- pictures ---
  // The list's pictures side by side, each its own cell width apart.
  static void imageListToStrip(const TImageList& list, TBitmap& strip);
  // Cuts a strip into `count` equal pieces; false, the list unchanged, when
  // the strip does not hold that many.
  static bool stripToImageList(const TBitmap& strip, int count, bool masked, TImageList& list);

  // What was refused from peers, for the log and the tests: the latest
  // ones, as many as the transport's log keeps lines (each is in that log
  // too), each cut to kMostRefusalBytes, so a peer's junk holds at most
  // about 1 MB here however long its lines.
  static constexpr std::size_t kKeptRefusals = 1000;
  // How long the host waits for the orders of a player who has ended his
  // turn, and a client for the turn of a host who has sent it, before the
  // wait ends with a word: far beyond any line's delivery of a turn text.
  static constexpr std::chrono::seconds kLongestWait{300};
  static constexpr std::size_t kMostRefusalBytes = 1024;
  std::vector<std::string> refusals;
  // Orders that passed the reading and were tried on a copy of the game.
  int ordersTrials = 0;

 private:
  enum class Phase { idle, startAllWaiting, startGameArriving, startAllReady, turnAllDone, turnAllReady };

  void bindCallbacks();
  std::string selfText() const;
  TPlayer* ownCandidate() const;
  void hostBuildAndSend();
  void enterReadyWait();
  void sendTurn();
  void endTurnExchange();
  // The host holds, for the turn to play, the orders of every client who
  // plays a candidate in it (or refused them, and the turn goes on).
  bool holdsEveryClientsOrders();
  // This machine holds the turn the running exchange ends: it has played
  // it as host or read its text.
  bool holdsExchangeTurn() const;
  void keepTurnText(const TStrings& lines);
  // Orders this host will not apply: the turn goes on without them, and
  // the sender's person is told why.
  void refuseOrders(DPNID sender, int turn, const std::string& why);
  // A wait the others' statuses say is over but whose orders or turn never
  // came: true once it has been so for kLongestWait (then counted afresh).
  bool stalledTooLong(bool stalled);
  void endStalledOrdersWait();
  void askForStalledTurn();
  void applyGraphic(int id, const TBitmap& picture);
  void refuse(const std::string& why);
  void wait();
  TPublicChatForm& chat();
  void raiseChat();

  TMultiPlayer& mp_;
  TNetworkGameHost& host_;
  Phase phase_ = Phase::idle;
  bool hostRole_ = false;
  // The network object's status mark as the running exchange began.
  std::uint64_t statusMark_ = 0;
  int pollMode_ = 0;
  // Pictures that came before the game text, by id.
  std::map<int, std::unique_ptr<TBitmap>> heldPictures_;
  // The scenario pictures taken this game.
  // The turn of the last orders taken (or refused) from each client.
  std::map<DPNID, int> ordersFor_;
  // The turn the running exchange ends, set as it begins (a restart after
  // a host change ends the same turn), and whether the host changed in it.
  int exchangeTurn_ = 0;
  bool hostMoved_ = false;
  // The last turn text this machine sent or read, and the turn it brings
  // the game to: a new host sends it on to a client still behind it, and a
  // client hands it to a new host who lacks it.
  TStringList lastTurnText_;
  int lastTurnTextTurn_ = -1;
  // Since when a wait has been held up by missing orders or a missing turn
  // (the network object's clock); unset while nothing is missing.
  std::optional<std::chrono::steady_clock::time_point> stalledSince_;
  int filesReceived_ = 0;
  std::size_t fileBytesReceived_ = 0;
  std::unique_ptr<TPublicChatForm> chatForm_;
};
