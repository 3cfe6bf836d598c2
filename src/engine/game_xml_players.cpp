// The candidates in play: a withdrawal and its renumbering, and the pool of
// crusader names they hire from.
#include <algorithm>
#include <utility>
#include <vector>

#include "data/campaign/crusaders_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/leader_set.h"
#include "data/news_polls/news_box.h"
#include "data/world/offer.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/news_polls/poll_data.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"

void TGameXml::withdrawPlayer(TPlayer* player) { withdrawPlayers({player}); }

// Each candidate leaves in turn as withdrawPlayer has it, but for the lists
// that only lose entries and that no later step reads: the polls, the
// contests and the issue slots lose them all at the end, in one walk.
// Removing first entries one candidate after another leaves what removing
// them together leaves, so the game ends up the same.
void TGameXml::withdrawPlayers(const std::vector<TPlayer*>& leavingPlayers) {
  std::vector<TPlayer*> inPlay;
  for (TPlayer* player : leavingPlayers)
    if (std::any_of(players.begin(), players.end(), [player](const auto& p) { return p.get() == player; }) &&
        std::find(inPlay.begin(), inPlay.end(), player) == inPlay.end())
      inPlay.push_back(player);
  if (inPlay.empty()) return;
  removeFromColourStrip(inPlay);

  // Everyone who left, and each party's own: a party's polls and platform
  // lose only its candidates.
  TLeaderSet gone;
  std::vector<std::pair<TParty*, TLeaderSet>> goneByParty;
  std::vector<std::unique_ptr<TPlayer>> left;
  const auto removeGone = [&] {
    for (auto& [party, own] : goneByParty) party->RemoveLeaders(own);
    nation->RemoveLeaders(gone);
    for (const auto& poll : pollHistory) poll->RemoveLeaders(gone);
    for (const auto& p : players) {
      p->generalPoll->RemoveLeaders(gone);
      p->primaryPoll->RemoveLeaders(gone);
    }
    gone = TLeaderSet();
    goneByParty.clear();
  };

  for (TPlayer* player : inPlay) {
    if (gone.Count() == TLeaderSet::kMaxLeaders) removeGone();
    const auto it = std::find_if(players.begin(), players.end(), [player](const auto& p) { return p.get() == player; });
    // The leaving candidate keeps his old number through every step below.
    const int g = player->playerIndex;
    std::unique_ptr<TPlayer> leaving = std::move(*it);
    players.erase(it);
    for (int i = 0; i < getNumPlayers(); ++i) players[i]->playerIndex = i;
    TLeader* leader = leaving->leader.get();
    gone.Add(leader);

    TParty* party = leader->party;
    if (party) {
      party->RemoveLeaderOnly(leader);
      auto own =
          std::find_if(goneByParty.begin(), goneByParty.end(), [party](const auto& e) { return e.first == party; });
      if (own == goneByParty.end()) own = goneByParty.insert(goneByParty.end(), {party, TLeaderSet()});
      own->second.Add(leader);
    }
    nation->RemoveVoters(leader);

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
    endorsers->RemoveLeader(leader);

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
        if ((*offer)->toLeader != leader) {
          ++offer;
          continue;
        }
        if ((*offer)->givenPips) relations.AddPIPs(p->leader.get(), (*offer)->GetGivenPipsTotal());
        offer = relations.offers.erase(offer);
      }
    }
    for (const auto& p : players) p->RemovePlayerButPolls(leaving.get());

    if (currentPlayer == leaving.get()) {
      currentPlayer = nullptr;
      for (const auto& p : players)
        if (p->control == 0 && !p->outOfRace) currentPlayer = p.get();
    }
    // Freed once the lists have lost him: until then his candidate is what
    // they are searched for.
    left.push_back(std::move(leaving));
    playerWithdrew = true;
  }
  removeGone();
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
