// The plain dialogs of network play: "Online Games" (pick a listed game or
// go on to create one), "Create New Game", the chat window and "Advanced
// Connection Information". The opener sets multiPlayer before showing each.
//
// Lists show texts only; what an entry stands for (a listed game, a player)
// is found again by its position in the list or by its network id when it
// is used, never through a pointer kept from an older list: a game list is
// replaced on every refresh, and a player record goes when its player
// leaves.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/net_messages.h"
#include "platform/forms/form.h"
#include "platform/rtl/strings.h"

class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TListBox;
class TMemo;
class TMultiPlayer;
class TScenarioData;
class TUpDown;
class TselectScenarioForm;

// "n Games Listed".
std::string gamesListedText(int count);
// A whole number of at most 9 digits in [low, high]; none otherwise.
std::optional<int> wholeNumberIn(const std::string& text, int low, int high);

class TJoinGameForm : public TForm {
 public:
  explicit TJoinGameForm(TComponent* owner);
  ~TJoinGameForm() override;

  TMultiPlayer* multiPlayer = nullptr;

  TListBox* GamesListBox;
  TEdit *CreatedByEdit, *IPEdit, *PortEdit, *MaxPlayersEdit, *TimePerTurnEdit;
  TCheckBox* PrivateCheckBox;
  TEdit* PlayerNameEdit;
  TButton *JoinGameButton, *CreateGameButton, *Cancel;
  TLabel* NumGamesLabel;

  // The scenario of a game created from here, with its folders; kept past
  // the create dialog, since the game is built from it after the lobby.
  std::unique_ptr<TScenarioData> createdScenario;
  std::string createdScenarioFolder, createdGraphicsFolder;

  void FormShow(TObject* sender);
  void FormDestroy(TObject* sender);
  void onGameList();
  void GamesListBoxClick(TObject* sender);
  void JoinGameButtonClick(TObject* sender);
  void CreateGameButtonClick(TObject* sender);
  void CancelClick(TObject* sender);
};

class TCreateGameForm : public TForm {
 public:
  static constexpr const char* kTimeHint = "Maximum number of seconds per turn. 0 seconds allows unlimited time";

  explicit TCreateGameForm(TComponent* owner);
  ~TCreateGameForm() override;

  TMultiPlayer* multiPlayer = nullptr;
  // The scenario chooser; the shared one (or a new one) when not set.
  TselectScenarioForm* scenarioChooser = nullptr;

  TButton* SelectScenarioButton;
  TEdit *PlayerNameEdit, *GameNameEdit, *PortEdit, *TimePerTurnEdit;
  TUpDown* TimePerTurnUpDown;
  TCheckBox *LocalCheckBox, *PrivateCheckBox;
  TEdit* PasswordEdit;
  TButton *CreateButton, *CancelButton;

  // The chosen scenario and its player counts. The documents are taken
  // from the chooser (which would free them with itself) into
  // chosenScenario; scenarioData points at them.
  TScenarioData* scenarioData = nullptr;
  std::unique_ptr<TScenarioData> chosenScenario;
  std::string scenarioFolder, scenarioGraphicsFolder;
  int humanCount = 0, computerCount = 0;

  void FormShow(TObject* sender);
  void SelectScenarioButtonClick(TObject* sender);
  void PrivateCheckBoxClick(TObject* sender);
  bool validate() const;
  void CreateButtonClick(TObject* sender);
  void CancelButtonClick(TObject* sender);
  // What the chooser handed back.
  void scenarioChosen(TScenarioData* data, int humans, int computers);

 private:
  std::unique_ptr<TselectScenarioForm> ownChooser_;
};

class TPublicChatForm : public TForm {
 public:
  static constexpr const char* kNoPopupCaption = "Don't popup when message received";

  explicit TPublicChatForm(TComponent* owner);

  TMultiPlayer* multiPlayer = nullptr;

  TMemo* MessageHistoryMemo;
  TMemo* MessageMemo;
  TButton* SendButton;
  TListBox* PlayersListBox;
  TCheckBox* PopupCheckBox;

  void addMessage(const std::string& line);
  void FormShow(TObject* sender);
  void SendButtonClick(TObject* sender);
  void MessageMemoKeyPress(TObject* sender, char& key);
  void PlayersListBoxClick(TObject* sender);
  // "name : Playing Turn" (2), "Waiting" (1) or "Done Turn" (3); a record
  // just created (0) is "Joining".
  static std::string recipientText(const DP_PLAYERINFO_TYPE& record);
  // The network id behind each recipient line; 0 is "All".
  const std::vector<DPNID>& recipients() const { return recipients_; }

 private:
  // The last kMaxChatLines lines.
  std::deque<std::string> history_;
  std::vector<DPNID> recipients_;
};

class TConnectionInfoForm : public TForm {
 public:
  static constexpr int kStatistics = 22;
  static const char* const kLabels[kStatistics];

  explicit TConnectionInfoForm(TComponent* owner);
  ~TConnectionInfoForm() override;

  TMultiPlayer* multiPlayer = nullptr;

  TListBox* PlayersListBox;
  std::vector<TEdit*> edits;  // Edit1 .. Edit22
  TEdit* VersionEdit;
  TButton* DoneButton;

  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void PlayersListBoxClick(TObject* sender);
  void FormDestroy(TObject* sender);

 private:
  std::vector<DPNID> players_;  // the network id behind each line
  std::unique_ptr<TStringList> statistics_;
};
