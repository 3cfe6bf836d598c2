// Ads at play: the daily production step, the run once a turn (charges,
// effects, backfires, run limits, free credits) and the political action
// committees' ads.
#include <cmath>

#include "data/activities/research.h"
#include "data/ads/ad_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

// True only when the ad has no run in any cell; the region argument is ignored, so this means
// never run anywhere.
bool TGameXml::hasAdNeverRun(const AdBox& box, int ad, int /*region*/) {
  for (int cell = 0; cell < box.GetCellCount(); ++cell)
    if (box.GetRunsInRegion(ad, cell) != 0) return false;
  return true;
}

// Works only on the first day of a turn; each finished, unhalted ad the budget covers airs in
// every region it is set to run in.
void TGameXml::runAdCampaigns() {
  if (!isFirstDayOfTurn()) return;
  const double nationPopulation = nation->description ? nation->description->population : 0;
  for (int pi = 0; pi < getNumPlayers(); ++pi) {
    TPlayer& player = *players[pi];
    if (player.outOfRace) continue;
    TLeader& leader = *player.leader;
    AdBox& box = *player.adBox;
    // An ad removed on its run limit gives its index to the next one.
    for (int ad = 0; ad < box.GetCount(); ++ad) {
      // Ads still in production or halted are skipped here and in the credits pass below.
      if (box.GetDaysToMake(ad) >= 1 || box.IsHalted(ad)) continue;
      // Checked against the full running cost before airing; funds exactly equal to it are enough.
      if (static_cast<double>(leader.funds) - box.GetRunningCost(ad) < 0) {
        addPlayerMessage(pi, "Could not run ad this turn because not enough funds for ad budget!", true);
        continue;
      }
      const int power = box.GetPower(ad);
      const int focus = box.GetFocus(ad);
      int target = box.GetTargetPlayer(ad);
      // No part of the game makes an ad about nobody; run it as a positive
      // one, as an ad about a candidate who has left is.
      if (target < 0 || target >= getNumPlayers()) target = pi;
      const TLeader& aimedAt = *players[target]->leader;
      double reached = 0;
      for (int r = 0; r < getNumRegions(); ++r) {
        if (!box.IsRunningInRegion(ad, r)) continue;
        // Before the ad's first run; during a ban it gets none, so the roll
        // comes again in every region, every turn (kept: the odds are tuned to it).
        if (target != pi && hasAdNeverRun(box, ad, r)) {
          // A backfire halts the ad from later turns; the region loop goes on, so the ad still
          // airs in regions after this one.
          if (chance(box.GetBackfireChance(ad))) {
            todaysNews->AddStory(pi, focus, 3, -1, leader.lastName + " Attack Ad Backfires!", 0);
            box.SetHalted(ad, 1);
            box.SetSuccessful(ad, 0);
            box.SetAttackPowerBonus(ad, 0);
            box.SetBackfired(ad, 1);
            addPlayerMessage(-1, leader.lastName + "'s attack ad has backfired.", false);
          } else if (chance(2 * box.GetBackfireChance(ad))) {
            todaysNews->AddStory(target, focus, 3, 0,
                                 leader.lastName + " Releases Controversial Attack Ad On " + aimedAt.lastName, 0);
          }
        }
        // During a ban the ad is switched off in each region it reaches, with no run counted and
        // no support change.
        if (!areAdsAllowed()) {
          setAdInRegion(pi, ad, r, 0, true);
          continue;
        }
        box.AddRunInRegion(ad, r);
        const int p = getAdPower(focus, pi, target, r, power, box.GetAttackPowerBonus(ad));
        changeSupport(SupportChange{r, p, focus, pi, target, 0});
        const double population = regions[r]->description->population;
        reached += population;
        // Records the region's share of the nation: 10 million of 300 million logs about 0.033.
        if (box.UsesFreeCreditsInRegion(ad, r))
          box.RecordFreeCreditsUsed(box.GetName(ad), nationPopulation > 0 ? population / nationPopulation : 0);
        // A region the HQ targets positively in slot 0 gets an extra change of power 1.
        if (player.hq->IsRegionTargeted(r, 0) && player.hq->IsRegionTargetedPositive(r, 0))
          changeSupport(SupportChange{r, 1, focus, pi, target, 0});
      }
      bool limitHit = false;
      const int limit = box.GetMaxTurnsCanRun(ad);
      // Limit -1 means unlimited; every region at or past the limit is switched off.
      if (limit != -1)
        for (int k = 0; k < getNumRegions(); ++k)
          if (box.IsRunningInRegion(ad, k) && box.GetRunsInRegion(ad, k) >= limit) {
            setAdInRegion(pi, ad, k, 0, true);
            limitHit = true;
          }
      // Charged for the regions still on air after the switches above.
      leader.AddFunds(-box.GetRunningCost(ad));
      // For players whose control is 1 an ad that hit its limit is removed outright; the decrement
      // keeps the loop on the ad that moves into its index.
      if (limitHit && player.control == 1) {
        box.RemoveAd(ad);
        --ad;
        continue;
      }
      // Without a population the reach means nothing: no roll.
      if (reached != 0 && target != pi && nationPopulation > 0 && chance(reached / nationPopulation * 100))
        changeRelation(-1, target, pi);
    }

    bool told = false;
    // Ads that overspent free credits, shown by a negative balance, lose regions until the balance
    // is back at zero or above; each player is told once.
    for (int ad = 0; ad < box.GetCount(); ++ad) {
      if (box.GetDaysToMake(ad) >= 1 || box.IsHalted(ad)) continue;
      const std::string adName = box.GetName(ad);
      if (box.GetFreeCreditsLeft(adName) >= 0) continue;
      // The last regions lose their credits first.
      for (int r = getNumRegions() - 1; r >= 0; --r) {
        if (box.IsRunningInRegion(ad, r) && box.UsesFreeCreditsInRegion(ad, r)) {
          setAdInRegion(pi, ad, r, 0, true);
          if (!told) {
            addPlayerMessage(
                pi, "Some ad campaigns running in some regions have been turned off due to lack of free credits.",
                true);
            told = true;
          }
        }
        if (box.GetFreeCreditsLeft(adName) >= 0) break;
      }
    }
  }
}

// An invalid ad index returns the ad count, or 0 for a null player. Otherwise it optionally pays,
// uses up any insight, marks production paid and finished, and returns UpdatePowers.
int TGameXml::startAdProduction(TPlayer* player, int ad, bool pay) {
  if (!player || ad < 0 || ad >= player->adBox->GetCount()) return player ? player->adBox->GetCount() : 0;
  AdBox& box = *player->adBox;
  if (pay) player->leader->AddFunds(-box.GetProductionBudget(ad));
  if (box.GetUsesInsight(ad)) player->research->DeleteInsight(box.GetFocus(ad), box.GetTargetPlayer(ad));
  box.SetProductionPaid(ad);
  box.FinishProduction(ad);
  return box.UpdatePowers();
}

// Daily step: the production budget is paid the first day an ad is being made, then ads age and
// production advances.
void TGameXml::produceAds() {
  for (int pi = 0; pi < getNumPlayers(); ++pi) {
    TPlayer& player = *players[pi];
    if (player.outOfRace) continue;
    AdBox& box = *player.adBox;
    box.AdvanceRegionSchedules(&player.turnSummary);
    const bool wasMaking = box.IsMakingAd();
    int m = -1;
    if (wasMaking) {
      m = box.getNumAdMaking();
      if (m >= 0 && !box.IsProductionPaid(m)) {
        box.SetProductionPaid(m);
        const int budget = box.GetProductionBudget(m);
        player.leader->AddFunds(-budget);
        addPlayerMessage(pi, "Started ad production, cost " + currency_symbol + " " + thousandsText(budget) + ".",
                         true);
      }
    }
    box.AgeAds();
    box.AdvanceProduction(&player.turnSummary);
    // Only a switch from making to not making means an ad was just completed; anything else only
    // refreshes powers.
    if (box.IsMakingAd() == wasMaking || m < 0) {
      box.UpdatePowers();
      continue;
    }
    // Passes false because the budget was charged when production started.
    startAdProduction(&player, m, false);
    const int target = box.GetTargetPlayer(m);
    // An ad about a player index past the end is dropped without a message.
    if (target >= getNumPlayers()) {
      box.RemoveAd(m);
      continue;
    }
    const std::string focusName = getIssueNameOrRandom(box.GetFocus(m));
    if (target < 0) {
      addPlayerMessage(pi, "Ad completed on " + focusName + ".", true);
    } else {
      const std::string about = players[target]->leader->lastName + "/" + focusName + ".";
      addPlayerMessage(pi, "Ad completed on " + about, true);
      for (int other = 0; other < getNumPlayers(); ++other)
        if (other != pi) addPlayerMessage(other, player.leader->lastName + " completed an ad on " + about, true);
    }
    box.UpdatePowers();
  }
}

void TGameXml::runPacAds(bool generalElection) {
  if (pac <= 0) return;
  const double nationPopulation = nation->description ? nation->description->population : 0;
  // Without people there is nobody for a committee to reach.
  if (nationPopulation <= 0 || daysPerTurn <= 0) return;
  for (int pi = 0; pi < getNumPlayers(); ++pi) {
    TPlayer& player = *players[pi];
    if (player.outOfRace) continue;
    TLeader& leader = *player.leader;
    // Daily odds scale with population and profile: 300 million people, level 4 and 5 days a turn
    // give 30/5 = 6%; level 2 or lower gives none.
    const double c = nationPopulation * (1 / 300000000.0) * (15.0 * leader.establishedLevel - 30) / daysPerTurn;
    if (!chance(c)) continue;
    const int d = pickTargetRegion(pi, 4, -1);
    TPoliticalUnit* region = getRegion(d);
    if (!region) continue;
    // A primary uses the candidate's party's contest; the general election passes nullptr.
    const TElectionEvent* contest = region->GetElectionEventForParty(generalElection ? nullptr : leader.party);
    const TPercentages* shares = contest ? contest->seats->GetPercentages() : nullptr;
    const int issue = Random(TPoliticalUnitIssues::kSlots);
    int subject = pi;
    std::string text = " for " + leader.lastName;
    // One run in five is highly successful and applies power 10 twice.
    const bool highly = chance(20);
    const int runs = highly ? 2 : 1;
    // Half the time, or when the candidate's share there is below the run count, the ad goes
    // against the leading opponent; with no such player the text is blank and the subject stays
    // the candidate.
    if (Random(2) != 0 || (shares && shares->GetPercentage(&leader, 2, -1) < runs)) {
      TLeader* opponent = shares ? shares->GetLeadingOpponent(&leader) : nullptr;
      const int number = opponent ? getPlayerNumber(opponent) : -1;
      if (number >= 0) {
        subject = number;
        text = " against " + opponent->lastName;
      } else {
        text = "";
      }
    }
    double total = 0;
    for (int k = 0; k < runs; ++k) total += changeSupport(SupportChange{d, 10, issue, pi, subject, 0});
    // The sign is flipped when the ads were about another player.
    if (subject != pi) total = -total;
    addPlayerMessage(-1,
                     std::string("A PAC ran ") + (highly ? "highly successful" : "successful") + " ads" + text +
                         " on the " + getIssueNameOrRandom(issue) + " issue in " + region->description->name + "." +
                         " (" + signedRealText(roundTo(total, 2), false) + "% for " +
                         players[subject]->leader->lastName + ")",
                     false);
  }
}
