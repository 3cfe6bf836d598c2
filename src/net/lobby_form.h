// "Game Lobby": a plain window over TLobby. It shows the players, the
// candidates a client may ask for and the chat, and hands its buttons to
// the lobby. Modal result 1 starts the game, 2 ends network play.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/net_messages.h"
#include "platform/forms/form.h"

class TButton;
class TComboBox;
class TLabel;
class TListBox;
class TMemo;
class TMultiPlayer;
class TScenarioData;
class TLobby;

class TLobbyForm : public TForm {
 public:
  explicit TLobbyForm(TComponent* owner);
  ~TLobbyForm() override;

  // Set by the opener before ShowModal; the scenario on the host only.
  TMultiPlayer* multiPlayer = nullptr;
  TScenarioData* scenarioData = nullptr;

  TLabel* SelectCandidateLabel;
  TComboBox* CandidatesComboBox;
  TButton* CandidateInfoButton;
  TButton* RequestCandidateButton;
  TListBox* PlayersListBox;
  TMemo* MessagesMemo;
  TMemo* NewMessageMemo;
  TButton* SendButton;
  TButton* StartGameButton;
  TButton* RemovePlayerButton;
  TButton* CancelButton;
  TButton* ConnInfoButton;

  void FormShow(TObject* sender);
  void FormDestroy(TObject* sender);
  void RequestCandidateButtonClick(TObject* sender);
  void SendButtonClick(TObject* sender);
  void RemovePlayerButtonClick(TObject* sender);
  void StartGameButtonClick(TObject* sender);
  void NewMessageMemoKeyPress(TObject* sender, char& key);
  void CancelButtonClick(TObject* sender);
  void ConnInfoButtonClick(TObject* sender);
  // Window message 1034: the network pump.
  void onNetworkMessage();
  // The host's candidate work, done by the lobby.
  void buildCandidates();
  void refreshPlayers();
  void refreshCandidates();
  void replaceLeaderId(const std::string& oldId, const std::string& newId);
  void releaseCandidate(DPNID player);
  void onSelectCandidate(DPNID sender, const std::string& leaderId);

  TLobby* lobby() const { return lobby_.get(); }

 private:
  // The lobby's state into the controls.
  void showState();

  std::unique_ptr<TLobby> lobby_;
  // The player of each line shown.
  std::vector<DPNID> shownPlayers_;
  // The lobby's chat lines the memo has had.
  std::size_t chatLinesShown_ = 0;
};
