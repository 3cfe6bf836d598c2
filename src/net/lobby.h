// The game lobby's logic, apart from its window: the players gather, each
// client asks the host for one of the scenario's computer-run candidates,
// the host grants or refuses and keeps the scenario's documents in step
// with the players' network ids, and starts the game when everyone holds a
// candidate. TLobbyForm shows this state and forwards its buttons here.
//
// A taken candidate's id becomes its player's network id as text in the
// parties document and in every other document that names it, so the game
// built from the scenario finds each person's candidate by that id.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/net_messages.h"

class TForm;
class TMultiPlayer;
class TScenarioData;
class TStrings;
class TXmlDom;
class TXmlNode;

class TLobby {
 public:
  static constexpr const char* kVersion = "1.7.3";
  static constexpr const char* kTakenText = "Candidate selected by another player. Please request another.";
  static constexpr const char* kUnavailableText = "Candidate unavailable. Please request another.";
  static constexpr const char* kTerminatedText = "Game has been terminated by host.";
  static constexpr const char* kWaitingText = "Waiting for player to select candidate.";
  static constexpr const char* kNoHumanText =
      "The scenario has no candidate set to human for the host, so the game cannot start. Choose another scenario.";

  // The scenario is the host's (a client never reads one).
  TLobby(TMultiPlayer& multiPlayer, TScenarioData* scenario);
  ~TLobby();
  TLobby(const TLobby&) = delete;
  TLobby& operator=(const TLobby&) = delete;

  // The window's showing: the notify window, the eleven callbacks, a pump,
  // then the host's or the client's start.
  void show(TForm* window);
  // The window's end: no window, no callbacks.
  void close();

  // --- what the window shows ---
  bool host = false;
  bool candidateChoiceVisible = false;  // combo, "i" and Request
  bool startVisible = false, startEnabled = false, removeVisible = false, connInfoVisible = false;
  std::vector<std::string> playerLines;    // one per record, in record order
  std::vector<DPNID> playerIds;            // the record of each line
  std::vector<std::string> candidateItems;  // the combo's texts
  // The last kMaxChatLines chat lines, and how many ever came.
  std::deque<std::string> chatLines;
  std::size_t chatLinesReceived = 0;

  // --- what the window reports ---
  std::function<void()> changed;
  std::function<void(const std::string& text, const std::string& caption)> messageBox;
  std::function<void(int result)> closeWith;

  // --- buttons ---
  // Asks the host for the candidate of that combo item; none: nothing.
  void requestCandidate(int item);
  // Sends the chat text to everyone; an empty text sends nothing.
  void sendChat(const std::string& text);
  // The host removes the player of that line; its own line: nothing.
  void removePlayer(int line);
  // Only when every record holds a candidate: prepare start and OK.
  void startGame();
  void cancel();

  // --- callbacks (public so a scripted peer can drive them) ---
  void onPlayerCreated(const DP_PLAYERINFO_TYPE& record);
  void onPlayerDeleted(const DP_PLAYERINFO_TYPE& record);
  void onCandidatesRequested(DPNID requester);
  void onCandidatesChanged(const TStrings& lines);
  void onSelectCandidate(DPNID sender, const std::string& leaderId);
  void onPlayerInfoChanged(const DP_PLAYERINFO_TYPE& record);
  void onChat(DPNID sender, const std::string& text);
  void onPrepareStart();
  void onErrorMessage(const std::string& text);
  void onSessionTerminated();
  void onHostMigrated(DPNID newHost);

  // --- the host's scenario work ---
  void buildCandidates();
  void refreshPlayers();
  void refreshCandidates();
  // Every reference to the old id in the endorsers, events, percentages
  // and relations documents becomes the new id.
  void replaceLeaderId(const std::string& oldId, const std::string& newId);
  void releaseCandidate(DPNID player);

  const TXmlDom& candidates() const { return *candidates_; }
  // The candidate ids behind candidateItems.
  const std::vector<std::string>& candidateIds() const { return candidateIds_; }

 private:
  void notifyChanged();
  void message(const std::string& text, const std::string& caption);
  void finish(int result);
  void sendCandidates(DPNID target);
  TXmlNode* findLeader(const std::string& id) const;
  static std::string leaderName(const TXmlNode& leader);

  TMultiPlayer& mp_;
  TScenarioData* scenario_;
  std::unique_ptr<TXmlDom> candidates_;
  std::vector<std::string> candidateIds_;
  bool hasHumanLeader_ = false;
  bool closed_ = false;
};
