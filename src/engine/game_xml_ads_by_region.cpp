// Ads switched on and off per region, and the ad ban before election day.
#include "data/ads/ad_box.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"

namespace {

constexpr int kNeverBanned = -1;
constexpr int kBannedFromStart = -2;

}  // namespace

std::vector<int> TGameXml::regionsByDisplayName(const std::string& displayName) const {
  std::vector<int> found;
  for (int i = 0; i < getNumRegions(); ++i)
    if (regions[i]->description->GetDisplayName() == displayName) found.push_back(i);
  return found;
}

int TGameXml::collectRegionsByDisplayName(const std::string& displayName, TStrings* list) const {
  if (!list) return 0;
  for (int i : regionsByDisplayName(displayName)) list->Add(regions[i]->description->name);
  return list->Count();
}

// A map region may stand for several regions sharing its display name. They
// are taken by number from the regions list: looking their names up among
// the nation's children misses regions further down the tree and confuses
// names that differ only in case.
void TGameXml::setAdInRegion(int playerNumber, int ad, int regionNumber, int state, bool freeCredits) {
  if (!getPlayer(playerNumber) || regionNumber < 0 || regionNumber >= getNumRegions()) return;
  setAdInRegions(playerNumber, ad, regionsByDisplayName(regions[regionNumber]->description->GetDisplayName()), state,
                 freeCredits);
}

void TGameXml::setAdInRegions(int playerNumber, int ad, const std::vector<int>& shared, int state, bool freeCredits) {
  TPlayer* player = getPlayer(playerNumber);
  if (!player) return;
  AdBox& box = *player->adBox;
  if (!box.GetAd(ad)) return;
  for (int region : shared) {
    // An ad still waiting to start stays off at once.
    const bool startPending = box.GetStartCountdown(ad, region) > 0;
    box.ScheduleRegion(ad, region, state);
    if (state == 0 && startPending) {
      box.SetStartCountdown(ad, region, 0);
      box.SetStopCountdown(ad, region, 0);
    }
    if (freeCredits || state == 0) box.SetUsesFreeCreditsInRegion(ad, region, state != 0);
  }
  if (state != 0 && box.GetFreeCreditsLeft(box.GetName(ad)) < 0)
    for (int region : shared) box.SetUsesFreeCreditsInRegion(ad, region, false);
}

bool TGameXml::isAdBanStartDay() const {
  if (ban_days_before_election == kBannedFromStart) return WholeDay(today) == WholeDay(startDate);
  if (ban_days_before_election == kNeverBanned) return false;
  return getDaysToElection() == ban_days_before_election;
}

bool TGameXml::areAdsAllowed() const {
  if (ban_days_before_election == kBannedFromStart) return false;
  if (ban_days_before_election == kNeverBanned) return true;
  return getDaysToElection() > ban_days_before_election;
}
