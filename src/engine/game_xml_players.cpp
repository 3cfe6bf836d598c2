// The candidates in play: a withdrawal and its renumbering, and the pool of
// crusader names they hire from.
#include <algorithm>

#include "data/crusaders_box.h"
#include "data/endorsers.h"
#include "data/hq.h"
#include "data/leader.h"
#include "data/news_box.h"
#include "data/offer.h"
#include "data/party.h"
#include "data/player.h"
#include "data/political_unit.h"
#include "data/poll_data.h"
#include "data/relations.h"
#include "engine/game_xml.h"

void TGameXml::withdrawPlayer(TPlayer* player) {
  const auto it = std::find_if(players.begin(), players.end(), [player](const auto& p) { return p.get() == player; });
  if (it == players.end()) return;
  // The leaving candidate keeps his old number through every step below.
  const int g = player->playerIndex;
  removeFromColourStrip(player);
  std::unique_ptr<TPlayer> leaving = std::move(*it);
  players.erase(it);
  for (int i = 0; i < getNumPlayers(); ++i) players[i]->playerIndex = i;

  TParty* party = leaving->leader->party;
  if (party) party->RemovePlayer(leaving.get());
  nation->RemovePlayer(leaving.get());

  for (int e = 0; e < endorsers->GetCount(); ++e) {
    TEndorser* endorser = endorsers->GetEndorser(e);
    const int concerned = endorser->GetStatusCandidate();
    if (concerned == g) {
      // With nobody left in the party the endorser keeps its status.
      const TLeader* heir = party && !party->leaders.empty() ? party->leaders.front() : nullptr;
      if (heir && heir->player) endorser->SetStatus("endorsed", heir->player->playerIndex);
    } else if (concerned > g) {
      endorser->SetStatus(endorser->GetStatus(), concerned - 1);
    }
  }
  // Offers to endorsers name the candidate; none may outlive him.
  endorsers->RemoveLeader(leaving->leader.get());

  todaysNews->RemovePlayer(g);
  carriedNews->RemovePlayer(g);
  for (const auto& box : newsHistory)
    if (box.get() != todaysNews) box->RemovePlayer(g);

  QUIBintArray table(getNumPlayers());
  for (int i = 0; i < getNumPlayers(); ++i) table.setValue(i, playerTable.getValue(i < g ? i : i + 1));
  playerTable = table;

  for (const auto& p : players) {
    TRelations& relations = *p->leader->relations;
    for (auto offer = relations.offers.begin(); offer != relations.offers.end();) {
      if ((*offer)->toLeader != leaving->leader.get()) {
        ++offer;
        continue;
      }
      if ((*offer)->givenPips) relations.AddPIPs(p->leader.get(), (*offer)->GetGivenPipsTotal());
      offer = relations.offers.erase(offer);
    }
  }
  for (const auto& poll : pollHistory) poll->RemovePlayer(leaving.get());
  for (const auto& p : players) p->RemovePlayer(leaving.get());

  if (currentPlayer == leaving.get()) {
    currentPlayer = nullptr;
    for (const auto& p : players)
      if (p->control == 0 && !p->outOfRace) currentPlayer = p.get();
  }
  leaving.reset();
  playerWithdrew = true;
}

// --- crusader pool ---

void TGameXml::setRegionCountInHqs() {
  for (const auto& player : players) player->hq->regionCount = getNumRegions();
}

void TGameXml::returnCrusaderName(const std::string& crusaderName) {
  if (crusaderNames.IndexOf(crusaderName) < 0) crusaderNames.Add(crusaderName);
}

void TGameXml::takeCrusaderName(const std::string& crusaderName) {
  const int i = crusaderNames.IndexOf(crusaderName);
  if (i >= 0) crusaderNames.Delete(i);
}

void TGameXml::getAvailableCrusaders(int playerNumber, TStrings& list) const {
  const TPlayer* player = getPlayer(playerNumber);
  if (!player) return;
  for (int i = 0; i < player->leader->GetCrusaderTemplateCount(); ++i) {
    const std::string templateName = player->leader->GetCrusaderTemplate(i).name;
    if (crusaderNames.IndexOf(templateName) >= 0) list.Add(templateName);
  }
}

bool TGameXml::hireCrusader(int playerNumber, const std::string& crusaderName) {
  TPlayer* player = getPlayer(playerNumber);
  if (!player || crusaderNames.IndexOf(crusaderName) < 0) return false;
  TLeader& leader = *player->leader;
  const CrusaderStruct hired = leader.FindCrusaderTemplate(crusaderName);
  if (leader.relations->GetPIPs(&leader) - hired.cost < 0) return false;
  // Charged only when the box takes the hire: a refused hire must not cost
  // the points nor lose the name.
  if (!player->hq->crusaders->StartHiring(crusaderName, hired.basePower, hired.days)) return false;
  leader.relations->AddPIPs(&leader, -hired.cost);
  takeCrusaderName(crusaderName);
  return true;
}

void TGameXml::dismissCrusader(int playerNumber, const std::string& crusaderName) {
  TPlayer* player = getPlayer(playerNumber);
  if (!player) return;
  CrusadersBox& box = *player->hq->crusaders;
  TLeader& leader = *player->leader;
  if (crusaderName.empty() || (box.IsHiring() && crusaderName == box.pendingName)) {
    if (!box.IsHiring()) return;
    const std::string pending = box.pendingName;
    box.RemoveCrusader(pending);
    leader.relations->AddPIPs(&leader, leader.FindCrusaderTemplate(pending).cost);
    returnCrusaderName(pending);
    return;
  }
  while (box.RemoveCrusader(crusaderName)) {
  }
  returnCrusaderName(crusaderName);
}
