/*
 * Builds the network-play dialogs in code: each control is placed by small helpers, and each event
 * is bound to a member handler through a lambda that captures the form. The join dialog refills
 * its game list from the session's game-list document whenever the session calls back. It finds
 * the chosen game again by its line position on every click or join. The create dialog takes a
 * scenario from a chooser, then checks names, password, port and seconds before asking the session
 * to create the game. The chat and connection windows keep a network id for each list line, and
 * every text from the network goes through shown() before display.
 */
#include "net/network_dialogs.h"

#include <algorithm>

#include "net/multi_player.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/track_bar.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/turn/turn_timer.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_dom.h"

namespace {

// Every control in this file is made this way: owned by the form through make, parented to it so
// it is drawn there, then given its bounds.
template <typename T>
T* place(TForm* form, int left, int top, int width, int height) {
  T* c = form->make<T>();
  c->Parent = form;
  c->SetBounds(left, top, width, height);
  return c;
}

// Buttons are always 25 pixels high; the width defaults to 75.
TButton* button(TForm* form, const char* caption, int left, int top, int width = 75) {
  TButton* b = place<TButton>(form, left, top, width, 25);
  b->Caption = caption;
  return b;
}

// The label takes the top 13 pixels and the edit starts 15 below it. Only the edit is returned;
// the label stays owned by the form with no handle kept.
TEdit* labelledEdit(TForm* form, const char* caption, int left, int top, int width, bool readOnly) {
  TLabel* l = place<TLabel>(form, left, top, width, 13);
  l->Caption = caption;
  TEdit* e = place<TEdit>(form, left, top + 15, width, 21);
  e->ReadOnly = readOnly;
  return e;
}

// Texts from the game list or a peer, as a list line: no control characters.
std::string shown(const std::string& text) {
  std::string out;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

std::string childText(const TXmlNode& node, const char* name) {
  const TXmlNode* c = node.getChildByName(name);
  // A missing child gives an empty string, so a game without a name still takes a line, as
  // gameOfLine counts on.
  return c ? c->getText() : std::string();
}

// Clears a password's bytes before the text is let go.
void wipe(std::string& secret) {
  // clear() alone only sets the length to zero, so the characters are overwritten first.
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

}  // namespace

std::string gamesListedText(int count) { return std::to_string(count) + " Games Listed"; }

std::optional<int> wholeNumberIn(const std::string& text, int low, int high) {
  // At most 9 characters keeps stoi in range: 999999999 is the largest value reachable. Examples:
  // "" gives none, "65536" with high 65535 gives none, "+5" gives none because '+' is not a digit,
  // and "007" gives 7.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::size_t i = text[0] == '-' ? 1 : 0;
  // A lone "-" has no digits and is refused here.
  if (i == text.size()) return std::nullopt;
  for (std::size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  // stoi cannot throw at this point: the text is only digits, with an optional leading minus, and
  // is at most 9 characters long.
  const int value = std::stoi(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// ---- Online Games ----

TJoinGameForm::TJoinGameForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsDialog;
  Caption = "Online Games";
  ClientWidth = 480;
  ClientHeight = 330;
  GamesListBox = place<TListBox>(this, 8, 8, 220, 280);
  NumGamesLabel = place<TLabel>(this, 8, 294, 220, 13);
  NumGamesLabel->Caption = gamesListedText(0);
  CreatedByEdit = labelledEdit(this, "Created By:", 240, 8, 230, true);
  IPEdit = labelledEdit(this, "IP/Machine Name", 240, 46, 230, true);
  PortEdit = labelledEdit(this, "Port", 240, 84, 110, true);
  MaxPlayersEdit = labelledEdit(this, "Max Players:", 360, 84, 110, true);
  TimePerTurnEdit = labelledEdit(this, "Time/Turn", 240, 122, 110, true);
  PrivateCheckBox = place<TCheckBox>(this, 360, 137, 110, 17);
  PrivateCheckBox->Caption = "Private Game";
  PrivateCheckBox->Enabled = false;
  PlayerNameEdit = labelledEdit(this, "Player Name:", 240, 170, 230, false);
  JoinGameButton = button(this, "Join Game", 240, 220, 110);
  JoinGameButton->Enabled = false;
  CreateGameButton = button(this, "Create New Game", 360, 220, 110);
  Cancel = button(this, "Cancel", 395, 296);
  Cancel->ModalResult = mrCancel;

  OnShow = [this](TObject* s) { FormShow(s); };
  GamesListBox->OnClick = [this](TObject* s) { GamesListBoxClick(s); };
  JoinGameButton->OnClick = [this](TObject* s) { JoinGameButtonClick(s); };
  CreateGameButton->OnClick = [this](TObject* s) { CreateGameButtonClick(s); };
  Cancel->OnClick = [this](TObject* s) { CancelClick(s); };
}

// Detaching the game-list callback here keeps the session from calling onGameList on a destroyed
// form.
TJoinGameForm::~TJoinGameForm() { FormDestroy(this); }

void TJoinGameForm::FormShow(TObject*) {
  // The callback is registered again on every show; FormDestroy and CreateGameButtonClick take it
  // away.
  if (multiPlayer) multiPlayer->setGameListCallback([this] { onGameList(); });
}

void TJoinGameForm::FormDestroy(TObject*) {
  if (multiPlayer) multiPlayer->setGameListCallback(nullptr);
  // With multiPlayer cleared, later handlers skip their network calls.
  multiPlayer = nullptr;
}

void TJoinGameForm::onGameList() {
  // The selection is kept by the shown name: the entries of the old list
  // are gone with the old document.
  const int selected = GamesListBox->ItemIndex;
  // Example: with "Alpha" selected, a refreshed list reselects the first line reading "Alpha". A
  // game by the same shown name listed earlier would take the selection.
  const std::string remembered = selected >= 0 ? GamesListBox->Items->Strings(selected) : std::string();
  GamesListBox->Items->Clear();
  const TXmlDom* list = multiPlayer ? multiPlayer->gameList() : nullptr;
  const TXmlNode* root = list ? list->root.get() : nullptr;
  int count = 0;
  // There is one line for each child of the root, named or not, matching the line-to-game mapping
  // in gameOfLine.
  for (int i = 0; root && i < root->getChildCount(); ++i) {
    GamesListBox->Items->Add(shown(childText(*root->getChild(i), "name")));
    ++count;
  }
  GamesListBox->ItemIndex = selected >= 0 ? GamesListBox->Items->IndexOf(remembered) : -1;
  NumGamesLabel->Caption = gamesListedText(count);
  // Join stays enabled only when the earlier selection was found again in the new list.
  JoinGameButton->Enabled = GamesListBox->ItemIndex >= 0;
}

namespace {

// The list document's game of that list line (one line per game, a game
// without a name as an empty line); none when the list changed under it.
const TXmlNode* gameOfLine(TMultiPlayer* mp, int line, int* rootIndex) {
  const TXmlDom* list = mp ? mp->gameList() : nullptr;
  const TXmlNode* root = list ? list->root.get() : nullptr;
  // shownLine counts every child, so line k is child k. A negative line (no selection) or a line
  // past the end gives null.
  for (int i = 0, shownLine = 0; root && i < root->getChildCount(); ++i) {
    if (shownLine++ == line) {
      if (rootIndex) *rootIndex = i;
      return root->getChild(i);
    }
  }
  return nullptr;
}

}  // namespace

void TJoinGameForm::GamesListBoxClick(TObject*) {
  // No selection (ItemIndex -1) gives no game, and Join is disabled.
  const TXmlNode* game = gameOfLine(multiPlayer, GamesListBox->ItemIndex, nullptr);
  if (!game) {
    JoinGameButton->Enabled = false;
    return;
  }
  CreatedByEdit->Text = shown(childText(*game, "createdby"));
  IPEdit->Text = shown(childText(*game, "ip"));
  PortEdit->Text = shown(childText(*game, "port"));
  MaxPlayersEdit->Text = shown(childText(*game, "maxplayers"));
  TimePerTurnEdit->Text = shown(childText(*game, "timeperturn"));
  const TXmlNode* name = game->getChildByName("name");
  const TXmlAttribute* isPrivate = name ? name->getAttributeByName("private") : nullptr;
  // Any non-zero whole number checks the box. Text that is not such a number, such as "yes",
  // leaves the game shown as public.
  PrivateCheckBox->Checked = isPrivate && wholeNumberIn(isPrivate->value, -999999999, 999999999).value_or(0) != 0;
  JoinGameButton->Enabled = true;
}

void TJoinGameForm::JoinGameButtonClick(TObject*) {
  if (!multiPlayer) return;
  const std::string player = PlayerNameEdit->Text;
  // Only an empty name is refused; a name of spaces passes.
  if (player.empty()) {
    Application->MessageBox("Please enter your player name.", "Error", MB_OK);
    return;
  }
  const int line = GamesListBox->ItemIndex;
  int rootIndex = -1;
  // The game is looked up in the current list, not the one shown when the line was clicked. If
  // that line no longer exists, the join ends silently.
  const TXmlNode* game = gameOfLine(multiPlayer, line, &rootIndex);
  if (!game) return;
  const std::string gameName = childText(*game, "name");
  std::string password;
  if (PrivateCheckBox->Checked) {
    // Cancelling the prompt or giving an empty password abandons the join without a message.
    if (!InputPassword("Game Password", "Please provide a password to join this game", password) || password.empty())
      return;
  }
  const bool joined = multiPlayer->joinGame(player, gameName, password, rootIndex);
  // The password is wiped whether or not the join succeeded.
  wipe(password);
  if (!joined) {
    Application->MessageBox(multiPlayer->lastErrorText, "Error", MB_OK);
    return;
  }
  // A listed value of 0 or a non-number leaves timedGame as it was. A positive value is capped at
  // kMaxSecondsPerTurn, so "120" gives a timed game of 120 seconds unless the cap is lower.
  if (auto seconds = wholeNumberIn(TimePerTurnEdit->Text, 1, 999999999)) {
    multiPlayer->timedGame = true;
    multiPlayer->secondsPerTurn = std::min(*seconds, kMaxSecondsPerTurn);
  }
  ModalResult = mrOk;
}

void TJoinGameForm::CreateGameButtonClick(TObject*) {
  if (!multiPlayer) return;
  // While the create dialog is modal, list refreshes must not touch this form. The callback is
  // restored at the end if creation is cancelled.
  multiPlayer->setGameListCallback(nullptr);
  // The dialog lives on the stack, so its scenario is moved out before it is destroyed at the end
  // of this method.
  TCreateGameForm create(this);
  create.multiPlayer = multiPlayer;
  if (create.ShowModal() == mrOk) {
    createdScenario = std::move(create.chosenScenario);
    createdScenarioFolder = create.scenarioFolder;
    createdGraphicsFolder = create.scenarioGraphicsFolder;
    ModalResult = mrOk;
    return;
  }
  multiPlayer->setGameListCallback([this] { onGameList(); });
}

void TJoinGameForm::CancelClick(TObject*) { ModalResult = mrCancel; }

// ---- Create New Game ----

TCreateGameForm::TCreateGameForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsDialog;
  Caption = "Create New Game";
  ClientWidth = 300;
  ClientHeight = 330;
  SelectScenarioButton = button(this, "Select Scenario", 8, 8, 120);
  PlayerNameEdit = labelledEdit(this, "Player Name:", 8, 40, 284, false);
  GameNameEdit = labelledEdit(this, "Game Name:", 8, 78, 284, false);
  GameNameEdit->MaxLength = 30;
  PortEdit = labelledEdit(this, "Port (0 - Default):", 8, 116, 100, false);
  TimePerTurnEdit = labelledEdit(this, "Time/Turn (secs):", 150, 116, 80, false);
  TimePerTurnEdit->Text = "90";
  TimePerTurnEdit->Hint = kTimeHint;
  TimePerTurnUpDown = place<TUpDown>(this, 230, 131, 17, 21);
  TimePerTurnUpDown->Min = 0;
  TimePerTurnUpDown->Max = 600;
  TimePerTurnUpDown->Increment = 30;
  TimePerTurnUpDown->Associate = TimePerTurnEdit;
  // Both the edit and the up-down start at 90, so they agree until a scenario sets them.
  TimePerTurnUpDown->Position = 90;
  LocalCheckBox = place<TCheckBox>(this, 8, 160, 200, 17);
  LocalCheckBox->Caption = "Game on local network";
  PrivateCheckBox = place<TCheckBox>(this, 8, 184, 200, 17);
  PrivateCheckBox->Caption = "Private Game";
  PasswordEdit = labelledEdit(this, "Password:", 8, 208, 200, false);
  PasswordEdit->SetMasked(true);
  CreateButton = button(this, "Create Now", 8, 290, 100);
  CancelButton = button(this, "Cancel", 217, 290);
  CancelButton->ModalResult = mrCancel;
  // These controls wait for a scenario; scenarioChosen enables all but PasswordEdit, which only
  // PrivateCheckBoxClick turns on.
  for (TControl* c : std::initializer_list<TControl*>{PlayerNameEdit, GameNameEdit, LocalCheckBox, PrivateCheckBox,
                                                      PasswordEdit, CreateButton})
    c->Enabled = false;

  OnShow = [this](TObject* s) { FormShow(s); };
  SelectScenarioButton->OnClick = [this](TObject* s) { SelectScenarioButtonClick(s); };
  PrivateCheckBox->OnClick = [this](TObject* s) { PrivateCheckBoxClick(s); };
  CreateButton->OnClick = [this](TObject* s) { CreateButtonClick(s); };
  CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };
}

TCreateGameForm::~TCreateGameForm() = default;

void TCreateGameForm::FormShow(TObject*) {
  if (multiPlayer) PortEdit->Text = std::to_string(multiPlayer->port);
}

void TCreateGameForm::SelectScenarioButtonClick(TObject*) {
  // An explicit scenarioChooser comes first, then the shared selectScenarioForm. Failing both, a
  // new chooser owned by this form is made on each click, replacing the previous one.
  TselectScenarioForm* chooser = scenarioChooser ? scenarioChooser : selectScenarioForm;
  if (!chooser) {
    ownChooser_ = std::make_unique<TselectScenarioForm>(this);
    chooser = ownChooser_.get();
  }
  chooser->setup.networkGame = true;
  // A cancelled or empty choice leaves any earlier choice in place.
  if (chooser->ShowModal() != mrOk || !chooser->setup.scenarioData) return;
  scenarioFolder = chooser->setup.scenarioFolder;
  scenarioGraphicsFolder = chooser->scenarioGraphicsFolder;
  // Ownership of the scenario moves here; afterwards the chooser's own scenarioData is empty.
  chosenScenario = std::move(chooser->setup.scenarioData);
  scenarioChosen(chosenScenario.get(), chooser->setup.humanCount, chooser->setup.computerCount);
}

void TCreateGameForm::scenarioChosen(TScenarioData* data, int humans, int computers) {
  scenarioData = data;
  humanCount = humans;
  computerCount = computers;
  const TXmlNode* settings = data ? data->getScenario() : nullptr;
  const TXmlNode* timed = settings ? settings->getChildByName("timed_game") : nullptr;
  // A missing timed_game gives 0, which the hint calls unlimited time. Larger values are cut to
  // kMaxSecondsPerTurn and negative ones to 0.
  const int seconds = std::clamp(timed ? timed->getInt() : 0, 0, kMaxSecondsPerTurn);
  TimePerTurnUpDown->Position = seconds;
  TimePerTurnEdit->Text = std::to_string(seconds);
  for (TControl* c :
       std::initializer_list<TControl*>{PlayerNameEdit, GameNameEdit, PrivateCheckBox, LocalCheckBox, CreateButton})
    c->Enabled = true;
}

void TCreateGameForm::PrivateCheckBoxClick(TObject*) {
  if (PrivateCheckBox->Checked) {
    PasswordEdit->Enabled = true;
  } else {
    // Unchecking clears the password, so a hidden stale password never reaches validate or
    // createGame.
    PasswordEdit->Text = "";
    PasswordEdit->Enabled = false;
  }
}

bool TCreateGameForm::validate() const {
  // A failed check is silent: CreateButtonClick just returns without telling the user.
  if (std::string(GameNameEdit->Text).empty() || std::string(PlayerNameEdit->Text).empty() || !scenarioData)
    return false;
  return !(PrivateCheckBox->Checked && std::string(PasswordEdit->Text).empty());
}

void TCreateGameForm::CreateButtonClick(TObject*) {
  if (!validate() || !multiPlayer) return;
  // A number typed wrong is said so, not thrown.
  auto port = wholeNumberIn(PortEdit->Text, 0, 65535);
  if (!port) {
    Application->MessageBox("The port must be a whole number from 0 to 65535.", "Error", MB_OK);
    return;
  }
  // The up-down stops at 600, but typed text up to kMaxSecondsPerTurn is accepted here.
  auto seconds = wholeNumberIn(TimePerTurnEdit->Text, 0, kMaxSecondsPerTurn);
  if (!seconds) {
    Application->MessageBox("The time per turn must be a whole number of seconds from 0 to 86400.", "Error", MB_OK);
    return;
  }
  // The port is stored before createGame, so it stays set even if creation fails.
  multiPlayer->port = static_cast<std::uint16_t>(*port);
  std::string password = PrivateCheckBox->Checked ? std::string(PasswordEdit->Text) : std::string();
  const bool created = multiPlayer->createGame(PlayerNameEdit->Text, GameNameEdit->Text, LocalCheckBox->Checked,
                                               *seconds, humanCount + computerCount, password);
  wipe(password);
  if (!created) {
    Application->MessageBox(multiPlayer->lastErrorText, "Error", MB_OK);
    return;
  }
  ModalResult = mrOk;
}

void TCreateGameForm::CancelButtonClick(TObject*) { ModalResult = mrCancel; }

// ---- chat ----

TPublicChatForm::TPublicChatForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsSizeToolWin;
  Caption = "Chat";
  ClientWidth = 420;
  ClientHeight = 300;
  MessageHistoryMemo = place<TMemo>(this, 8, 8, 270, 220);
  MessageHistoryMemo->ReadOnly = true;
  MessageHistoryMemo->SetMaxLines(kMaxChatLines);
  PlayersListBox = place<TListBox>(this, 286, 8, 126, 220);
  MessageMemo = place<TMemo>(this, 8, 236, 270, 40);
  SendButton = button(this, "Send", 286, 236);
  PopupCheckBox = place<TCheckBox>(this, 8, 280, 270, 17);
  PopupCheckBox->Caption = kNoPopupCaption;

  OnShow = [this](TObject* s) { FormShow(s); };
  SendButton->OnClick = [this](TObject* s) { SendButtonClick(s); };
  MessageMemo->OnKeyPress = [this](TObject* s, char& key) { MessageMemoKeyPress(s, key); };
  PlayersListBox->OnClick = [this](TObject* s) { PlayersListBoxClick(s); };
}

void TPublicChatForm::addMessage(const std::string& line) {
  history_.push_back(line);
  // Each add beyond kMaxChatLines drops the oldest line, so the deque never holds more than the
  // limit. FormShow rebuilds the memo from it.
  if (history_.size() > static_cast<std::size_t>(kMaxChatLines)) history_.pop_front();
  MessageHistoryMemo->AppendLine(line);
}

std::string TPublicChatForm::recipientText(const DP_PLAYERINFO_TYPE& record) {
  // Any status other than the three named here, unknown values included, reads "Done Turn".
  const char* state = record.status == kStatusReady     ? "Playing Turn"
                      : record.status == kStatusWaiting ? "Waiting"
                      : record.status == kStatusCreated ? "Joining"
                                                        : "Done Turn";
  return shown(record.playerName) + " : " + state;
}

void TPublicChatForm::FormShow(TObject*) {
  MessageHistoryMemo->Clear();
  for (const std::string& line : history_) MessageHistoryMemo->AppendLine(line);
  MessageMemo->Clear();
  PlayersListBox->Items->Clear();
  recipients_.clear();
  PlayersListBox->Items->Add("All");
  recipients_.push_back(0);
  if (multiPlayer) {
    const DPNID self = multiPlayer->getLocalPlayerId();
    for (int i = 0; i < multiPlayer->getPlayerCount(); ++i) {
      const DP_PLAYERINFO_TYPE* r = multiPlayer->getPlayer(i);
      if (r->dpnid == self) continue;
      PlayersListBox->Items->Add(recipientText(*r));
      recipients_.push_back(r->dpnid);
    }
  }
  PlayersListBox->ItemIndex = 0;
  if (Visible) MessageMemo->SetFocus();
}

void TPublicChatForm::SendButtonClick(TObject*) {
  const std::string text = MessageMemo->Text;
  const int line = PlayersListBox->ItemIndex;
  // No selection, "All", or a line past recipients_ sends to everyone. Example: line -1 gives
  // target 0.
  const DPNID target =
      line > 0 && line < static_cast<int>(recipients_.size()) ? recipients_[static_cast<std::size_t>(line)] : 0;
  if (multiPlayer) {
    // A recipient who left since the list was filled gets nothing.
    if (target == 0)
      multiPlayer->sendChat(text);
    else if (multiPlayer->findPlayer(target))
      multiPlayer->sendChatTo(target, text);
  }
  // The draft is cleared even when nothing was sent because the recipient left or multiPlayer is
  // null.
  MessageMemo->Clear();
  if (Visible) MessageMemo->SetFocus();
}

void TPublicChatForm::MessageMemoKeyPress(TObject* sender, char& key) {
  if (key != '\r' && key != '\n') return;
  // Setting key to 0 swallows the Enter, so the memo does not take a line break before it is sent
  // and cleared.
  key = 0;
  SendButtonClick(sender);
}

void TPublicChatForm::PlayersListBoxClick(TObject*) {
  if (Visible) MessageMemo->SetFocus();
}

// ---- connection information ----

const char* const TConnectionInfoForm::kLabels[kStatistics] = {
    "Round Trip Time (RTT)", "Throughput BPS",        "Peak Throughput BPS",   "Bytes Sent TCP",
    "Packets Sent TCP",      "Bytes Sent UDP",        "Packets Sent UDP",      "Bytes Retried",
    "Packets Retried",       "Bytes Dropped",         "Packets Dropped",       "Messages Sent HP",
    "Messages Timed Out HP", "Messages Sent NP",      "Messages Timed Out NP", "Messages Sent LP",
    "Messages Timed Out LP", "Bytes Received TCP",    "Packets Received TCP",  "Bytes Received UDP",
    "Packets Received UDP",  "Messages Received"};

TConnectionInfoForm::TConnectionInfoForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsDialog;
  Caption = "Advanced Connection Information";
  ClientWidth = 560;
  ClientHeight = 420;
  TLabel* players = place<TLabel>(this, 8, 8, 120, 13);
  players->Caption = "Players";
  PlayersListBox = place<TListBox>(this, 8, 24, 130, 340);
  for (int k = 0; k < kStatistics; ++k) {
    // Eleven statistics fill each column. Example: k = 13 gives column 1, row 2, so the edit sits
    // at left 350, top 80.
    const int column = k / 11, row = k % 11;
    TEdit* e = labelledEdit(this, kLabels[k], 150 + column * 200, 8 + row * 36, 190, true);
    // The names Edit1 to Edit22 are what FormCreate looks for when it collects the edits.
    e->Name = "Edit" + std::to_string(k + 1);
  }
  VersionEdit = labelledEdit(this, "Version Number:", 8, 370, 130, true);
  DoneButton = button(this, "Done", 477, 388);
  DoneButton->Default = true;
  DoneButton->ModalResult = mrOk;
  OnShow = [this](TObject* s) { FormShow(s); };
  PlayersListBox->OnClick = [this](TObject* s) { PlayersListBoxClick(s); };
  // FormCreate runs only after the statistics edits exist, since it collects them by name.
  FormCreate(this);
}

TConnectionInfoForm::~TConnectionInfoForm() { FormDestroy(this); }

void TConnectionInfoForm::FormCreate(TObject*) {
  edits.clear();
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* e = dynamic_cast<TEdit*>(Components(i)); e && e->Name.rfind("Edit", 0) == 0) edits.push_back(e);
  statistics_ = std::make_unique<TStringList>();
}

void TConnectionInfoForm::FormShow(TObject*) {
  PlayersListBox->Items->Clear();
  players_.clear();
  if (!multiPlayer) return;
  for (int i = 0; i < multiPlayer->getPlayerCount(); ++i) {
    const DP_PLAYERINFO_TYPE* r = multiPlayer->getPlayer(i);
    PlayersListBox->Items->Add(shown(r->playerName));
    players_.push_back(r->dpnid);
  }
}

void TConnectionInfoForm::PlayersListBoxClick(TObject*) {
  const int line = PlayersListBox->ItemIndex;
  // A click on no line, or on a line past the ids kept at show time, does nothing.
  if (line < 0 || line >= static_cast<int>(players_.size()) || !multiPlayer) return;
  // The record is looked up again: its player may have left meanwhile.
  const DP_PLAYERINFO_TYPE* record = multiPlayer->findPlayer(players_[static_cast<std::size_t>(line)]);
  if (!record) return;
  statistics_->Clear();
  // If the statistics cannot be fetched, the edits keep the previous player's values, while the
  // version below is still updated. No more lines are shown than kStatistics or the count
  // returned, whichever is smaller.
  if (multiPlayer->getConnectionStats(record->dpnid, statistics_.get()))
    for (int k = 0; k < kStatistics && k < statistics_->Count(); ++k)
      edits[static_cast<std::size_t>(k)]->Text = statistics_->Strings(k);
  VersionEdit->Text = shown(record->version);
}

void TConnectionInfoForm::FormDestroy(TObject*) {
  // Runs from the destructor; the edits themselves stay owned by the form.
  edits.clear();
  statistics_.reset();
}
