// The daily work of a campaign's organisation: crusaders move, barnstorm and
// rest, foot soldiers campaign or fundraise and retire, research advances,
// recruits arrive, and headquarters count their command points.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

namespace {

// At most this lead in a region, a campaigning foot soldier campaigns; above
// it he raises money instead.
constexpr int kFootSoldierLeadLimit = 9;

}  // namespace

void TGameXml::moveCrusaders() {
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    CrusadersBox& crusaders = *player.hq->crusaders;
    for (int c = 0; c < crusaders.GetCount(); ++c) {
      if (crusaders.GetMode(c) != Crusader::kStrategyMode) {
        SystemMessageBox("Error in TGameXML::moveCrusaders", "error");
        continue;
      }
      const int region = pickTargetRegion(i, 1, c);
      if (!crusaders.IsResting(c)) crusaders.SetRegion(c, region);
    }
  }
}

void TGameXml::doCrusaderActivities() {
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    TLeader& leader = *player.leader;
    // Nobody crusades for a campaign in debt; once they start, a day's pay
    // may take the funds below zero.
    if (leader.funds <= 0) continue;
    CrusadersBox& crusaders = *player.hq->crusaders;
    for (int c = 0; c < crusaders.GetCount();) {
      if (crusaders.IsResting(c)) {
        ++c;
        continue;
      }
      if (crusaders.GetDaysLeft(c) == 0) {
        const std::string crusaderName = crusaders.GetName(c);
        addPlayerMessage(i, crusaderName + " has stopped crusading for us!", true);
        const int before = crusaders.GetCount();
        dismissCrusader(i, crusaderName);
        // One that dismissal cannot find by name goes by his place, so that
        // the day moves on whatever a text held.
        if (crusaders.GetCount() == before) crusaders.crusaderList.erase(crusaders.crusaderList.begin() + c);
        // The next crusader has moved into this place.
        continue;
      }
      leader.AddFunds(-50 * money_coefficient);
      const int region = crusaders.GetRegion(c);
      barnStorm(i, 2, region, c, nullptr);
      crusaders.AddRegionVisit(c, region);
      crusaders.LoseEnergy(c, Random(3));
      // A crusader of unlimited days (any below zero: only 0 ends him) still
      // counts down; held at the saved numbers' low end, -100,000,000, so
      // that one saved there still reads back the next turn.
      crusaders.SetDaysLeft(c, std::max(crusaders.GetDaysLeft(c) - 1, -kSavedNumber));
      if (chance(20)) {
        const RegionInfo* info = player.GetRegionInfo(region);
        if (FootSoldiersBox* box = info ? info->GetFootSoldiersBox() : nullptr) {
          box->RaiseMorale();
          const int n = box->GetCount();
          if (n > 0)
            addPlayerMessage(i,
                             crusaders.GetName(c) + " raised Foot Soldier morale in " + regionName(region) + " (" +
                                 std::to_string(n) + " Foot Soldier" + (n >= 2 ? "s" : "") + " boosted).",
                             true);
        }
      }
      ++c;
    }
  }
}

void TGameXml::runFootSoldiers() {
  std::vector<FootSoldiersBox*> boxes;
  for (int k = 0; k < getNumPlayers(); ++k) {
    TPlayer& player = *players[k];
    if (player.outOfRace) continue;
    TLeader& leader = *player.leader;
    player.CollectFootSoldierBoxes(getNumRegions(), boxes);
    // No step of the foot soldiers weighs momentum anew or takes a poll:
    // the national momentum, the poll share and a region's lead stay as
    // they are while they work.
    std::optional<double> momentum;
    const auto nationalMomentum = [&] {
      if (!momentum) momentum = getNationalMomentum(k);
      return *momentum;
    };
    std::optional<double> share;
    for (int r = 0; r < static_cast<int>(boxes.size()); ++r) {
      FootSoldiersBox* box = boxes[r];
      // An empty box at medium morale has nothing to do and draws nothing.
      if (!box || (box->GetCount() == 0 && box->GetMoraleLevel(0) == 0)) continue;
      const TPoliticalUnit* region = regions[r];
      const int lead =
          box->GetCount() > 0 && player.generalPoll ? player.generalPoll->GetLeadMargin(&leader, region) : 0;
      for (int s = 0; s < box->GetCount(); ++s) {
        if (!box->IsFundraising(s) && lead <= kFootSoldierLeadLimit) {
          // Unpaid, a campaigner stays at home and does not age.
          if (leader.funds <= 0) continue;
          leader.AddFunds(-box->GetDailyCost(s));
          SupportChange change;
          change.region = r;
          change.issue = player.theme->GetRandomThemeIssue();
          change.target = player.theme->getWhoForIssue(change.issue);
          if (change.target >= getNumPlayers()) change.target = k;
          change.power = player.GetFootSoldierPower(r, static_cast<int>(std::trunc(0.2 * nationalMomentum())));
          change.actor = k;
          changeSupport(change);
          box->DecrementDaysLeft(s);
        } else {
          if (!share) share = publicPollShare(&leader);
          footSoldierFundraising(player, r, true, nationalMomentum(), *share);
          box->DecrementDaysLeft(s);
        }
      }
      for (int s = 0; s < box->GetCount();) {
        if (box->GetDaysLeft(s) > 0) {
          ++s;
          continue;
        }
        box->RemoveFootSoldier(s);
        player.turnSummary.Add("Footsoldier expired in " + regionName(r) + ".");
      }
      if (box->GetMoraleLevel(0) > 0) {
        if (chance(10)) box->LowerMorale();
      } else if (box->GetMoraleLevel(0) < 0) {
        if (chance(10)) box->RaiseMorale();
      }
    }
  }
}

void TGameXml::advanceResearch() {
  for (const auto& entry : players) {
    TPlayer& player = *entry;
    if (player.outOfRace) continue;
    Research& research = *player.research;
    int value = -1;
    if (research.IsResearching() && research.GetCurrentSubject() < 4) {
      const TPlayer* target = getPlayer(research.GetCurrentTarget());
      if (!target) continue;
      value = target->leader->integrity;
    }
    if (!research.DoDailyResearch(player.turnSummary, value)) continue;
    // The points set aside for the rest of the turn are no longer needed.
    const int refund = research.GetRate() * (daysPerTurn - dayOfTurn - 1);
    player.hq->RefundCP(refund);
    player.turnSummary.Add("Returned " + std::to_string(refund) + " cps for early research completion");
  }
}

void TGameXml::refreshPolicySpeeches() {
  for (const auto& player : players)
    if (!player->outOfRace) player->policySpeeches->IncrementCounters();
}

void TGameXml::createFootSoldiers() {
  std::vector<FootSoldiersBox*> boxes;
  for (int k = 0; k < getNumPlayers(); ++k) {
    TPlayer& player = *players[k];
    if (player.outOfRace) continue;
    player.CollectFootSoldierBoxes(getNumRegions(), boxes);
    for (int r = 0; r < static_cast<int>(boxes.size()); ++r) {
      if (!boxes[r]) continue;
      const int power = static_cast<int>(std::trunc(regions[r]->issues->GetWeightedMomentum(k)));
      if (boxes[r]->AdvanceRecruiting(power)) player.turnSummary.Add("New footsoldier in " + regionName(r) + ".");
    }
  }
}

void TGameXml::createCrusaders() {
  for (const auto& player : players)
    if (!player->outOfRace && player->hq->AdvanceCrusaderHiring()) player->turnSummary.Add("New Crusader created.");
}

void TGameXml::restCrusaders() {
  for (const auto& player : players) {
    if (player->outOfRace) continue;
    CrusadersBox& crusaders = *player->hq->crusaders;
    for (int c = 0; c < crusaders.GetCount(); ++c)
      if (crusaders.IsResting(c)) crusaders.GainEnergy(c, Random(3));
  }
}

void TGameXml::changeCrusadersRandomly() {
  restCrusaders();
  for (const auto& player : players) {
    if (player->outOfRace) continue;
    CrusadersBox& crusaders = *player->hq->crusaders;
    for (int c = 0; c < crusaders.GetCount(); ++c) {
      // A rester gets two tries to resume: three in four go back to work.
      const bool change = crusaders.IsResting(c) ? chance(50) || chance(50) : chance(50);
      if (change) crusaders.ToggleStatus(c);
    }
  }
}

void TGameXml::reportHqProduction() {
  std::vector<FootSoldiersBox*> boxes;
  for (int k = 0; k < getNumPlayers(); ++k) {
    TPlayer& player = *players[k];
    addPlayerMessage(k, "", true);
    TLineBuffer& summary = player.turnSummary;
    player.CollectFootSoldierBoxes(getNumRegions(), boxes);
    for (int r = 0; r < static_cast<int>(boxes.size()); ++r) {
      const FootSoldiersBox* box = boxes[r];
      if (box && box->IsRecruiting())
        summary.Add("Creating Foot Soldier in " + regionName(r) + ", " + std::to_string(box->GetRecruitProgress()) +
                    "/" + std::to_string(box->GetRecruitProgressNeeded()));
    }
    const CrusadersBox& crusaders = *player.hq->crusaders;
    if (crusaders.IsHiring())
      summary.Add("Creating Crusader " + std::to_string(crusaders.GetHiringProgress()) + "/" +
                  std::to_string(crusaders.GetHiringProgressNeeded()) + ".");
    if (player.adBox->IsMakingAd())
      summary.Add("Creating Ad (" + std::to_string(player.adBox->GetDaysToMake(player.adBox->getNumAdMaking())) +
                  " days left)");
    if (player.research->IsResearching())
      summary.Add("Chance of research breakthrough next turn: " +
                  std::to_string(player.research->GetCurrentProgress()) + "%");
  }
}

void TGameXml::computeHqCapacity() {
  for (const auto& player : players)
    if (!player->outOfRace) player->hq->cpTotal = std::max(1, player->hq->CalcTurnCP(daysPerTurn));
}

void TGameXml::chargeHqOverload() {
  for (const auto& player : players) {
    if (player->outOfRace) continue;
    const HQ& hq = *player->hq;
    if (hq.cpTotal < hq.cpSpent) player->leader->AddEnergy((hq.cpTotal - hq.cpSpent) * 10);
  }
}
