/*
 * Lays out the lobby dialog in code and connects it to a TLobby created on each showing. FormShow
 * makes the lobby and wires it up: changed goes to showState, messageBox to the application's
 * message box and closeWith to ModalResult. It then calls the lobby's show. Network notifications
 * reach the form as WM_NETWORK_NOTIFY and are pumped into multiPlayer, whose callbacks update the
 * lobby, which calls changed to redraw. Buttons forward to the lobby, and every wrapper does
 * nothing while there is no lobby.
 */
#include "net/lobby_form.h"

#include <algorithm>
#include <string>
#include <utility>

#include "net/lobby.h"
#include "net/multi_player.h"
#include "net/network_dialogs.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"

namespace {

template <typename T>
T* place(TForm* form, int left, int top, int width, int height) {
  // Each control is made through the form, parented to it and positioned in client coordinates.
  T* c = form->make<T>();
  c->Parent = form;
  c->SetBounds(left, top, width, height);
  return c;
}

// Buttons are 25 high, and 75 wide unless a width is given.
TButton* button(TForm* form, std::string caption, int left, int top, int width = 75) {
  TButton* b = place<TButton>(form, left, top, width, 25);
  b->Caption = std::move(caption);
  return b;
}

// Replaces every item, so the callers restore selections themselves afterwards.
void fill(TStrings* items, const std::vector<std::string>& lines) {
  items->Clear();
  for (const auto& l : lines) items->Add(l);
}

}  // namespace

TLobbyForm::TLobbyForm(TComponent* owner) : TForm(owner) {
  BorderStyle = bsDialog;
  Caption = "Game Lobby";
  ClientWidth = 520;
  ClientHeight = 400;
  SelectCandidateLabel = place<TLabel>(this, 8, 8, 120, 13);
  SelectCandidateLabel->Caption = "Select Candidate";
  CandidatesComboBox = place<TComboBox>(this, 8, 24, 300, 21);
  CandidatesComboBox->Style = csDropDownList;
  CandidateInfoButton = button(this, "i", 312, 22, 25);
  RequestCandidateButton = button(this, "Request Candidate", 344, 22, 120);
  PlayersListBox = place<TListBox>(this, 8, 56, 504, 110);
  MessagesMemo = place<TMemo>(this, 8, 176, 504, 120);
  MessagesMemo->ReadOnly = true;
  // The memo's cap equals the lobby's chat cap, so both drop the oldest lines the same way.
  MessagesMemo->SetMaxLines(kMaxChatLines);
  NewMessageMemo = place<TMemo>(this, 8, 304, 424, 50);
  SendButton = button(this, "Send", 437, 304);
  StartGameButton = button(this, "Start Game", 8, 366, 90);
  RemovePlayerButton = button(this, "Remove Player", 106, 366, 100);
  ConnInfoButton = button(this, "Conn Info", 214, 366);
  CancelButton = button(this, "Cancel", 437, 366);

  OnShow = [this](TObject* s) { FormShow(s); };
  OnMessage = [this](TObject*, unsigned msg, intptr_t, intptr_t) {
    // Only the network notify message is handled. The lobby names this form as the notify window
    // in show().
    if (msg == WM_NETWORK_NOTIFY) onNetworkMessage();
  };
  RequestCandidateButton->OnClick = [this](TObject* s) { RequestCandidateButtonClick(s); };
  SendButton->OnClick = [this](TObject* s) { SendButtonClick(s); };
  RemovePlayerButton->OnClick = [this](TObject* s) { RemovePlayerButtonClick(s); };
  StartGameButton->OnClick = [this](TObject* s) { StartGameButtonClick(s); };
  NewMessageMemo->OnKeyPress = [this](TObject* s, char& key) { NewMessageMemoKeyPress(s, key); };
  CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };
  ConnInfoButton->OnClick = [this](TObject* s) { ConnInfoButtonClick(s); };
}

// Closing the lobby first stops notifications to a window being destroyed.
TLobbyForm::~TLobbyForm() { FormDestroy(this); }

void TLobbyForm::FormShow(TObject*) {
  // With no multiPlayer no lobby is made. Cancel then sets ModalResult directly.
  if (!multiPlayer) return;
  lobby_ = std::make_unique<TLobby>(*multiPlayer, scenarioData);
  // A new lobby's count starts at zero. Keeping an old shown count would make the unsigned
  // subtraction in showState wrap.
  chatLinesShown_ = 0;
  MessagesMemo->Clear();
  lobby_->changed = [this] { showState(); };
  lobby_->messageBox = [](const std::string& text, const std::string& caption) {
    Application->MessageBox(text, caption, MB_OK);
  };
  lobby_->closeWith = [this](int result) { ModalResult = result; };
  lobby_->show(this);
  // Draws once more after show, which may return early after a pump.
  showState();
}

void TLobbyForm::FormDestroy(TObject*) {
  if (lobby_) lobby_->close();
  lobby_.reset();
}

void TLobbyForm::showState() {
  if (!lobby_) return;
  const TLobby& l = *lobby_;
  CandidatesComboBox->Visible = l.candidateChoiceVisible;
  CandidateInfoButton->Visible = l.candidateChoiceVisible;
  RequestCandidateButton->Visible = l.candidateChoiceVisible;
  StartGameButton->Visible = l.startVisible;
  StartGameButton->Enabled = l.startEnabled;
  RemovePlayerButton->Visible = l.removeVisible;
  ConnInfoButton->Visible = l.connInfoVisible;

  // The selection follows its player, not its line: "Remove Player" must
  // never reach whoever moved up into the line of one who left.
  const int selectedLine = PlayersListBox->ItemIndex;
  // A selected id of 0 means nothing is selected. For example, with lines A, B, C and B selected,
  // if B leaves the selection is cleared rather than moving to C.
  const DPNID selected = selectedLine >= 0 && selectedLine < static_cast<int>(shownPlayers_.size())
                             ? shownPlayers_[static_cast<std::size_t>(selectedLine)]
                             : 0;
  fill(PlayersListBox->Items, l.playerLines);
  shownPlayers_ = l.playerIds;
  PlayersListBox->ItemIndex = -1;
  for (std::size_t i = 0; selected != 0 && i < shownPlayers_.size(); ++i)
    if (shownPlayers_[i] == selected) PlayersListBox->ItemIndex = static_cast<int>(i);

  // The combo keeps the chosen candidate by its id across a new list.
  const int chosen = CandidatesComboBox->ItemIndex;
  const auto& ids = l.candidateIds();
  std::string chosenId;
  if (chosen >= 0 && chosen < CandidatesComboBox->Items->Count() &&
      CandidatesComboBox->Items->Count() == static_cast<int>(ids.size()))
    chosenId = ids[static_cast<std::size_t>(chosen)];
  fill(CandidatesComboBox->Items, l.candidateItems);
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (!chosenId.empty() && ids[i] == chosenId) CandidatesComboBox->ItemIndex = static_cast<int>(i);

  // Only the lines that came since the last showing are added; the memo
  // drops its oldest past the cap itself.
  const std::size_t fresh = std::min(l.chatLinesReceived - chatLinesShown_, l.chatLines.size());
  // For example, if 12 lines have come, 10 were shown and the deque holds 5, then fresh is 2 and
  // the last two are appended. If 30 came but only 20 are held, all 20 are appended.
  for (std::size_t i = l.chatLines.size() - fresh; i < l.chatLines.size(); ++i)
    MessagesMemo->AppendLine(l.chatLines[i]);
  // Recording the total rather than the deque size keeps later counts right after old lines drop
  // off.
  chatLinesShown_ = l.chatLinesReceived;
}

void TLobbyForm::onNetworkMessage() {
  // The lobby's callbacks, and so any redraw, run inside this call.
  if (multiPlayer) multiPlayer->processMessages();
}

void TLobbyForm::buildCandidates() {
  // Like the wrappers that follow, this forwards only once FormShow has made a lobby.
  if (lobby_) lobby_->buildCandidates();
}

void TLobbyForm::refreshPlayers() {
  if (lobby_) lobby_->refreshPlayers();
}

void TLobbyForm::refreshCandidates() {
  if (lobby_) lobby_->refreshCandidates();
}

void TLobbyForm::replaceLeaderId(const std::string& oldId, const std::string& newId) {
  if (lobby_) lobby_->replaceLeaderId(oldId, newId);
}

void TLobbyForm::releaseCandidate(DPNID player) {
  if (lobby_) lobby_->releaseCandidate(player);
}

void TLobbyForm::onSelectCandidate(DPNID sender, const std::string& leaderId) {
  if (lobby_) lobby_->onSelectCandidate(sender, leaderId);
}

void TLobbyForm::RequestCandidateButtonClick(TObject*) {
  if (lobby_) lobby_->requestCandidate(CandidatesComboBox->ItemIndex);
}

void TLobbyForm::SendButtonClick(TObject*) {
  if (lobby_) lobby_->sendChat(NewMessageMemo->Text);
  // The memo is cleared even when there is no lobby to send the text.
  NewMessageMemo->Clear();
}

void TLobbyForm::NewMessageMemoKeyPress(TObject* sender, char& key) {
  if (key != '\r' && key != '\n') return;
  // Zeroing the key stops the memo inserting the line break, so Enter sends instead.
  key = 0;
  SendButtonClick(sender);
}

void TLobbyForm::RemovePlayerButtonClick(TObject*) {
  if (lobby_) lobby_->removePlayer(PlayersListBox->ItemIndex);
}

void TLobbyForm::StartGameButtonClick(TObject*) {
  if (lobby_) lobby_->startGame();
}

void TLobbyForm::CancelButtonClick(TObject*) {
  // Without a lobby, Cancel still closes the dialog.
  if (lobby_)
    lobby_->cancel();
  else
    ModalResult = mrCancel;
}

void TLobbyForm::ConnInfoButtonClick(TObject*) {
  if (!multiPlayer) return;
  // Shows the connection details for the same multiplayer object in a modal dialog.
  TConnectionInfoForm info(this);
  info.multiPlayer = multiPlayer;
  info.ShowModal();
}
