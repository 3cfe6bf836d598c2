/*
 * Runs the lobby for both host and client through callbacks that show() installs on the
 * multiplayer object. On the host, buildCandidates turns the scenario's leaders into a candidates
 * document. onSelectCandidate and releaseCandidate swap a leader's id between its scenario id,
 * kept meanwhile in "old_id", and a player's network id as text. replaceLeaderId carries each swap
 * into the other scenario documents. Clients get the document as lines and rebuild their combo
 * items from it. refreshPlayers, refreshCandidates and onChat end by calling changed so the window
 * redraws.
 */
#include "net/lobby.h"

#include <algorithm>
#include <cctype>

#include "net/game_list.h"
#include "net/multi_player.h"
#include "platform/forms/events.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/directplay/dplayclass.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_dom.h"

namespace {

std::string lowerCase(std::string s) {
  // Each char goes through unsigned char first, because std::tolower on a negative char is
  // undefined. This lets "Human" or "COMPUTER" match.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// An absent attribute reads as an empty string, the same as an empty one.
std::string idAttribute(const TXmlNode& node, const char* name = "id") {
  const TXmlAttribute* a = node.getAttributeByName(name);
  return a ? a->value : std::string();
}

std::string childText(const TXmlNode& node, const char* name) {
  const TXmlNode* c = node.getChildByName(name);
  return c ? c->getText() : std::string();
}

// A missing child is created and appended last, so setting text never fails for want of the
// element.
void setChildText(TXmlNode& node, const char* name, const std::string& text) {
  TXmlNode* c = node.getChildByName(name);
  if (!c) {
    auto made = std::make_unique<TXmlNode>();
    made->name = name;
    c = made.get();
    node.addChild(std::move(made));
  }
  c->setText(text);
}

void replaceAttribute(TXmlNode& node, const char* attribute, const std::string& oldId, const std::string& newId) {
  // The presence check matters when oldId is empty. An absent attribute reads as empty and would
  // otherwise gain newId.
  if (node.getAttributeByName(attribute) && idAttribute(node, attribute) == oldId) node.setAttribute(attribute, newId);
}

// Every element of that name in the subtree, the node itself first. Any
// reference left with the old id would name a candidate the game no longer
// has, so all of them change, not only the first.
void replaceInSubtree(TXmlNode& top, const char* elementName, const std::string& oldId, const std::string& newId) {
  // An explicit stack avoids recursion, so deep documents don't grow the call stack. Children are
  // pushed last-first, so they are visited in document order.
  std::vector<TXmlNode*> stack{&top};
  while (!stack.empty()) {
    TXmlNode* n = stack.back();
    stack.pop_back();
    if (n->name == elementName) replaceAttribute(*n, "id", oldId, newId);
    for (int i = n->getChildCount() - 1; i >= 0; --i) stack.push_back(n->getChild(i));
  }
}

// A null node does nothing. This lets callers pass getChildByName results straight in without
// checking them.
template <typename F>
void forEachChild(TXmlNode* node, F&& f) {
  if (!node) return;
  for (int i = 0; i < node->getChildCount(); ++i) f(*node->getChild(i));
}

}  // namespace

TLobby::TLobby(TMultiPlayer& multiPlayer, TScenarioData* scenario)
    : mp_(multiPlayer), scenario_(scenario), candidates_(std::make_unique<TXmlDom>()) {}

// Closing here means the multiplayer object no longer posts notifications to the window after the
// lobby is gone.
TLobby::~TLobby() { close(); }

void TLobby::show(TForm* window) {
  // Reset so that a lobby closed earlier can be shown again.
  closed_ = false;
  mp_.setNotifyWindow(window);
  mp_.playerCreatedCallback = [this](const DP_PLAYERINFO_TYPE& r) { onPlayerCreated(r); };
  mp_.playerDeletedCallback = [this](const DP_PLAYERINFO_TYPE& r) { onPlayerDeleted(r); };
  mp_.requestCandidatesCallback = [this](DPNID id) { onCandidatesRequested(id); };
  mp_.candidatesChangedCallback = [this](const TStrings& lines) { onCandidatesChanged(lines); };
  mp_.selectCandidateCallback = [this](DPNID id, const std::string& leader) { onSelectCandidate(id, leader); };
  mp_.playerInfoCallback = [this](const DP_PLAYERINFO_TYPE& r) { onPlayerInfoChanged(r); };
  mp_.chatCallback = [this](DPNID id, const std::string& text) { onChat(id, text); };
  mp_.prepareStartCallback = [this] { onPrepareStart(); };
  mp_.errorMessageCallback = [this](const std::string& text) { onErrorMessage(text); };
  mp_.sessionTerminatedCallback = [this] { onSessionTerminated(); };
  mp_.migrateHostCallback = [this](DPNID id) { onHostMigrated(id); };
  // Messages pumped here can run the callbacks just installed. If one of them led to close(), the
  // start below is skipped.
  mp_.processMessages();
  if (closed_) return;

  host = mp_.isHost;
  candidateChoiceVisible = !host;
  startVisible = removeVisible = connInfoVisible = host;
  startEnabled = false;
  if (host) {
    // The host builds the list from its own scenario, which also marks the host's record ready.
    // refreshPlayers then works out whether Start is enabled.
    buildCandidates();
    refreshPlayers();
    // Without a human candidate the host never holds one, and Start would
    // stay disabled with nothing saying why.
    if (!hasHumanLeader_) message(kNoHumanText, "Error");
  } else {
    // A client holds no scenario, so it draws its empty state first and then asks the host for the
    // list and the player records.
    notifyChanged();
    mp_.requestCandidates();
    mp_.requestPlayersInfo();
  }
}

void TLobby::close() {
  // A second close does nothing.
  if (closed_) return;
  closed_ = true;
  mp_.setNotifyWindow(nullptr);
}

void TLobby::notifyChanged() {
  if (changed) changed();
}

void TLobby::message(const std::string& text, const std::string& caption) {
  if (messageBox) messageBox(text, caption);
}

void TLobby::finish(int result) {
  if (closeWith) closeWith(result);
}

// ---- candidates ----

std::string TLobby::leaderName(const TXmlNode& leader) {
  return childText(leader, "firstname") + " " + childText(leader, "lastname");
}

TXmlNode* TLobby::findLeader(const std::string& id) const {
  TXmlNode* parties = scenario_ ? scenario_->getParties() : nullptr;
  // Looks for a leader whose "id" attribute equals id under the parties document. With no scenario
  // or no parties, it returns null.
  return parties ? parties->findNodeByAttribute("leader", "id", id) : nullptr;
}

// Builds a new document and swaps it in only at the end. Human leaders take the host's network id
// and mark the host ready. Computer leaders become candidate entries. Remote leaders, those a
// client took, are left out, so a taken candidate drops off the list. hasHumanLeader_ is
// recomputed on every build.
void TLobby::buildCandidates() {
  auto doc = std::make_unique<TXmlDom>();
  doc->root = std::make_unique<TXmlNode>();
  doc->root->name = "candidates";
  TXmlNode* settings = scenario_ ? scenario_->getScenario() : nullptr;
  const TXmlNode* primaries = settings ? settings->getChildByName("primaries_on") : nullptr;
  doc->root->setAttribute("primaries_on", primaries && primaries->getInt() != 0 ? "1" : "0");
  hasHumanLeader_ = false;
  const DPNID self = mp_.getLocalPlayerId();
  const std::string selfText = unsignedToText(self);

  forEachChild(scenario_ ? scenario_->getParties() : nullptr, [&](TXmlNode& party) {
    forEachChild(party.getChildByName("leaders"), [&](TXmlNode& leader) {
      const TXmlNode* statusNode = leader.getChildByName("status");
      if (!statusNode) return;
      const std::string status = lowerCase(statusNode->getText());
      if (status == "human") {
        hasHumanLeader_ = true;
        const std::string oldId = idAttribute(leader);
        leader.setAttribute("id", selfText);
        if (DP_PLAYERINFO_TYPE* record = mp_.findPlayer(self)) {
          record->candidateName = leaderName(leader);
          record->status = kStatusReady;
          mp_.sendPlayerInfo(self);
        }
        // For example, a human leader "12" with host id text "5" becomes "5", and every reference
        // to "12" is renamed. This method runs again after each grant and release. By then the id
        // already equals selfText, so the rename is skipped.
        if (oldId != selfText) replaceLeaderId(oldId, selfText);
      } else if (status == "computer") {
        auto candidate = std::make_unique<TXmlNode>();
        candidate->name = "candidate";
        setChildText(*candidate, "id", idAttribute(leader));
        setChildText(*candidate, "party", childText(party, "name"));
        setChildText(*candidate, "name", leaderName(leader));
        doc->root->addChild(std::move(candidate));
      }
    });
  });
  candidates_ = std::move(doc);
}

void TLobby::refreshCandidates() {
  // candidateItems and candidateIds_ are rebuilt together and stay index-aligned. requestCandidate
  // and the form's combo rely on this.
  candidateItems.clear();
  candidateIds_.clear();
  const TXmlNode* root = candidates_->root.get();
  if (root) {
    const TXmlAttribute* a = root->getAttributeByName("primaries_on");
    const bool primaries = a && StrToIntDef(a->value, 0) != 0;
    forEachChild(const_cast<TXmlNode*>(root), [&](TXmlNode& c) {
      if (c.name != "candidate") return;
      const std::string party = childText(c, "party");
      // For party "Blue" and name "Ann Lee", the item is "Blue: Ann Lee" when primaries are on and
      // "Blue" otherwise.
      candidateItems.push_back(primaries ? party + ": " + childText(c, "name") : party);
      candidateIds_.push_back(childText(c, "id"));
    });
  }
  notifyChanged();
}

void TLobby::replaceLeaderId(const std::string& oldId, const std::string& newId) {
  // In the endorsers document, only direct leader_stance children are checked. In events,
  // condition subtrees are searched for "leader" elements, but only effects that are themselves
  // "leader" elements change. Every "leader" in a political unit's subtree changes, and so do both
  // ends of each relation.
  if (!scenario_ || oldId == newId) return;
  forEachChild(scenario_->getEndorsers(), [&](TXmlNode& endorser) {
    forEachChild(endorser.getChildByName("leader_stance"),
                 [&](TXmlNode& stance) { replaceAttribute(stance, "id", oldId, newId); });
  });
  TXmlNode* events = scenario_->getEvents();
  forEachChild(events ? events->getChildByName("scripted_events") : nullptr, [&](TXmlNode& event) {
    forEachChild(event.getChildByName("conditions"),
                 [&](TXmlNode& condition) { replaceInSubtree(condition, "leader", oldId, newId); });
    forEachChild(event.getChildByName("outcomes"), [&](TXmlNode& outcome) {
      forEachChild(outcome.getChildByName("effects"), [&](TXmlNode& effect) {
        if (effect.name == "leader") replaceAttribute(effect, "id", oldId, newId);
      });
    });
  });
  TXmlNode* percentages = scenario_->getPercentages();
  forEachChild(percentages ? percentages->getChildByName("political_units") : nullptr,
               [&](TXmlNode& unit) { replaceInSubtree(unit, "leader", oldId, newId); });
  TXmlNode* relations = scenario_->getRelations();
  forEachChild(relations ? relations->getChildByName("leaders") : nullptr, [&](TXmlNode& r) {
    replaceAttribute(r, "from", oldId, newId);
    replaceAttribute(r, "to", oldId, newId);
  });
}

void TLobby::releaseCandidate(DPNID player) {
  // Only the host owns the scenario documents, so a client returns here doing nothing.
  if (!mp_.isHost || !scenario_) return;
  const std::string idText = unsignedToText(player);
  TXmlNode* leader = findLeader(idText);
  // Only a leader a person took carries an old id; a scenario id that
  // happens to read like a network id is not a player's.
  if (!leader || !leader->getAttributeByName("old_id")) return;
  setChildText(*leader, "status", "computer");
  // old_id is read before its attribute is removed, because afterwards it would read as empty.
  const std::string oldId = idAttribute(*leader, "old_id");
  leader->removeAttributeObject(leader->getAttributeByName("old_id"));
  leader->setAttribute("id", oldId);
  // References now carrying the player's network id go back to the scenario id.
  replaceLeaderId(idText, oldId);
  buildCandidates();
  // The leader is computer-run again, so the rebuilt list includes it. The list is then sent with
  // target 0.
  onCandidatesRequested(0);
}

void TLobby::sendCandidates(DPNID target) {
  TStringList lines;
  candidates_->writeLines(lines);
  mp_.sendCandidates(target, lines);
}

// ---- players ----

void TLobby::refreshPlayers() {
  // Rebuilt from the records each time, in record order. playerLines and playerIds stay
  // index-aligned, and removePlayer indexes the records by the same line.
  playerLines.clear();
  playerIds.clear();
  bool allReady = true;
  for (int i = 0; i < mp_.getPlayerCount(); ++i) {
    const DP_PLAYERINFO_TYPE* r = mp_.getPlayer(i);
    playerIds.push_back(r->dpnid);
    if (r->status == kStatusReady)
      playerLines.push_back(r->playerName + ": " + r->candidateName + (r->host ? " (Host)" : ""));
    else
      playerLines.push_back(r->playerName + ": " + kWaitingText);
    allReady = allReady && r->status == kStatusReady;
  }
  // Once the local record is ready, the candidate choice is hidden. This method never shows it
  // again.
  if (const DP_PLAYERINFO_TYPE* self = mp_.findPlayer(mp_.getLocalPlayerId());
      self && self->status == kStatusReady)
    candidateChoiceVisible = false;
  // Only while every player holds a candidate: a newcomer disables it
  // again until he takes one.
  startEnabled = allReady && mp_.isHost && mp_.getPlayerCount() > 1;
  notifyChanged();
}

// ---- callbacks ----

void TLobby::onPlayerCreated(const DP_PLAYERINFO_TYPE& record) {
  // Only the local player's own record gets the version stamped and sent out.
  if (record.dpnid == mp_.getLocalPlayerId()) {
    if (DP_PLAYERINFO_TYPE* own = mp_.findPlayer(record.dpnid)) {
      own->version = kVersion;
      mp_.sendPlayerInfo(own->dpnid);
    }
  }
  refreshPlayers();
}

void TLobby::onPlayerDeleted(const DP_PLAYERINFO_TYPE& record) {
  // A leaving host's record is ignored here. Session termination and host migration have their own
  // callbacks.
  if (record.host) return;
  // On the host, the leaver's candidate goes back to the computer and reappears on the list.
  if (mp_.isHost) releaseCandidate(record.dpnid);
  refreshPlayers();
}

void TLobby::onCandidatesRequested(DPNID requester) {
  if (mp_.isHost) sendCandidates(requester);
}

// The parsed document replaces the current one only if it parses and its root is "candidates".
void TLobby::onCandidatesChanged(const TStrings& lines) {
  auto doc = std::make_unique<TXmlDom>();
  // A list that cannot be read keeps the one shown.
  if (!parseUntrustedXml(*doc, lines.Text()) || !doc->root || doc->root->name != "candidates") return;
  candidates_ = std::move(doc);
  refreshCandidates();
}

void TLobby::onSelectCandidate(DPNID sender, const std::string& leaderId) {
  // Only the host grants candidates. A client ignores any selection it receives.
  if (!mp_.isHost) return;
  DP_PLAYERINFO_TYPE* record = mp_.findPlayer(sender);
  if (!record) {
    // Nobody would be shown holding it.
    mp_.sendErrorMessage(sender, kUnavailableText);
    return;
  }
  // The sender's current candidate is released first, so a player holds at most one and the
  // previous leader becomes computer-run again.
  releaseCandidate(sender);
  TXmlNode* leader = leaderId.empty() ? nullptr : findLeader(leaderId);
  // Only a leader whose status reads exactly "computer" can be granted. Any other status means
  // someone holds it.
  if (leader && childText(*leader, "status") == "computer") {
    const std::string idText = unsignedToText(sender);
    // The scenario id is kept in old_id so releaseCandidate can put it back.
    leader->setAttribute("old_id", leaderId);
    setChildText(*leader, "status", "remote");
    leader->setAttribute("id", idText);
    record->candidateName = leaderName(*leader);
    record->status = kStatusReady;
    mp_.sendPlayerInfo(sender);
    // With status "remote", the rebuild leaves this leader off the list that is sent with target
    // 0.
    buildCandidates();
    onCandidatesRequested(0);
    replaceLeaderId(leaderId, idText);
  } else if (leader) {
    mp_.sendErrorMessage(sender, kTakenText);
  } else {
    mp_.sendErrorMessage(sender, kUnavailableText);
  }
  // The players are refreshed in every branch, so Start's state follows the outcome.
  refreshPlayers();
}

void TLobby::onPlayerInfoChanged(const DP_PLAYERINFO_TYPE&) { refreshPlayers(); }

void TLobby::onChat(DPNID sender, const std::string& text) {
  const DP_PLAYERINFO_TYPE* r = mp_.findPlayer(sender);
  // A sender with no record still gets a line, with an empty name before the colon.
  chatLines.push_back((r ? r->playerName : std::string()) + ": " + text);
  // The count keeps rising after old lines are dropped. The form compares it against what it has
  // shown to find the new lines.
  ++chatLinesReceived;
  while (chatLines.size() > static_cast<std::size_t>(kMaxChatLines)) chatLines.pop_front();
  notifyChanged();
}

// On a client, the host's prepare-start closes the lobby with OK.
void TLobby::onPrepareStart() { finish(mrOk); }

void TLobby::onErrorMessage(const std::string& text) { message(text, ""); }

void TLobby::onSessionTerminated() {
  message(kTerminatedText, "Error");
  finish(mrCancel);
}

// A new host would not hold the host's scenario work, so this lobby cancels.
void TLobby::onHostMigrated(DPNID) { finish(mrCancel); }

// ---- buttons ----

void TLobby::requestCandidate(int item) {
  // An out-of-range item is ignored. This includes -1 when nothing is chosen in the combo.
  if (item < 0 || item >= static_cast<int>(candidateIds_.size())) return;
  mp_.selectCandidate(candidateIds_[static_cast<std::size_t>(item)]);
}

void TLobby::sendChat(const std::string& text) { mp_.sendChat(text); }

void TLobby::removePlayer(int line) {
  if (!mp_.isHost) return;
  const DP_PLAYERINFO_TYPE* r = mp_.getPlayer(line);
  // The host cannot remove itself from its own session.
  if (!r || r->dpnid == mp_.getLocalPlayerId()) return;
  mp_.removePlayer(r->dpnid);
}

void TLobby::startGame() {
  // Readiness is checked again at click time, because a record can change after Start was enabled.
  if (!mp_.isHost || !mp_.allPlayersHaveStatus(kStatusReady)) return;
  mp_.sendPrepareStart();
  finish(mrOk);
}

void TLobby::cancel() {
  // Only the host takes its game off the service's list when cancelling.
  if (mp_.isHost) mp_.delistGame(mp_.getSessionName());
  finish(mrCancel);
}
