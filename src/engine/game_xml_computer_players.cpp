// The computer players: every simulated day each candidate the engine plays
// takes the decisions a campaign manager would, through the same model
// operations as the player's screens. They keep no state of their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/activities/activity.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/ads/ad_types.h"
#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "data/world/money_scale.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"
#include "shared/number_list.h"

namespace {

// Issue slots run from 4 to 21, eighteen in all, which is why Random(18) + kFirstIssueSlot draws
// an issue; slots below 4 are drawn with Random(kFirstIssueSlot) when research targets an
// opponent.
constexpr int kFirstIssueSlot = 4;
constexpr int kLastIssueSlot = 21;
constexpr int kScandalStory = 2;
constexpr int kBarnstormingKind = 0;
constexpr int kPolicySpeechKind = 3;
// Ads are always produced at quality 2, which picks the budget, making time and success chance
// from the ad type.
constexpr int kHighQuality = 2;
// With more than 4 ads held no new one is produced, and idle ads are deleted only while the box
// holds more than 4.
constexpr int kMostAdsKept = 4;

// For each region, the regions shown under its display name, itself among
// them, in region order: what regionsByDisplayName gives for each, from one
// pass over the names instead of one a region.
std::vector<std::vector<int>> regionsSharingDisplayNames(const std::vector<TPoliticalUnit*>& regions) {
  // Region indices are grouped by display name in one pass, then each region gets a copy of its
  // group: for display names A, B, A the result is {0,2}, {1}, {0,2}. Each group holds its own
  // region and is ascending, which aiPlaceAds relies on when it reads back().
  std::unordered_map<std::string_view, std::vector<int>> byName;
  for (int r = 0; r < static_cast<int>(regions.size()); ++r)
    byName[regions[r]->description->GetDisplayName()].push_back(r);
  std::vector<std::vector<int>> shared;
  shared.reserve(regions.size());
  for (const TPoliticalUnit* region : regions) shared.push_back(byName[region->description->GetDisplayName()]);
  return shared;
}

// A template that was not found counts as unaffordable, so callers pass a lookup straight in
// without checking it for null.
bool isAffordable(const TActivity* activity, const TPlayer& player) {
  return activity && activity->commandPoints <= player.hq->GetAvailableCP();
}

// Difficulty 1 gives 2 rounds of endorser offers, 2 gives 3, and every other value 1.
int endorserRounds(int difficulty) {
  switch (difficulty) {
    case 1: return 2;
    case 2: return 3;
    default: return 1;
  }
}

}  // namespace

// While a step keeps its facts, each (running mate, name) lookup is stored the first time,
// including one that found nothing, and answered from the store afterward; outside a step every
// call searches again. The store is a list scanned in order.
TActivity* TGameXml::aiFindActivity(bool runningMate, std::string_view name) const {
  const auto find = [&] { return runningMate ? findViceLeaderActivity(name) : findLeaderActivity(name); };
  if (!keptFacts) return find();
  for (const TKeptFacts::TTemplate& kept : keptFacts->templates)
    if (kept.runningMate == runningMate && kept.name == name) return kept.found;
  return keptFacts->templates.emplace_back(TKeptFacts::TTemplate{runningMate, name, find()}).found;
}

// Control 1 marks a player the engine plays; the leader and headquarters checks matter because the
// ai steps dereference them without checking again.
bool TGameXml::isActiveComputerPlayer(int n) const {
  const TPlayer* player = getPlayer(n);
  return player && player->control == 1 && !player->outOfRace && player->leader && player->hq;
}

// The guard's destructor clears the kept facts even if a step throws, so cached templates and
// region groups never carry into the next step. Spin is settled for every computer player before
// any of them picks activities; then each runs the steps in a fixed order, in which activities
// take command points before crusaders, research and endorser offers see what is left, and ads are
// made, placed and only then checked for idleness.
void TGameXml::aiDailyDecisions() {
  // The kept facts last for this step only, however it ends.
  struct TKeptForStep {
    explicit TKeptForStep(TGameXml& game) : game(game) { game.keptFacts.emplace(); }
    ~TKeptForStep() { game.keptFacts.reset(); }
    TGameXml& game;
  } kept(*this);
  for (int n = 0; n < getNumPlayers(); ++n)
    if (isActiveComputerPlayer(n)) aiSpinNews(n);
  for (int n = 0; n < getNumPlayers(); ++n) {
    if (!isActiveComputerPlayer(n)) continue;
    aiChooseLeaderActivity(n);
    aiChooseViceLeaderActivity(n);
    aiEmptyStep();
    aiUpdateElectoralStrategies(n);
    aiCreateFootSoldiers(n);
    aiManageCrusaders(n);
    aiProduceAds(n);
    aiPlaceAds(n);
    aiDeleteIdleAds(n);
    aiSetThemeTargets(n);
    aiStartResearch(n);
    aiMakeEndorserOffers(n);
    aiReviewResearch(n);
  }
}

// Spin: on the first day of a turn the campaign pushes the story that
// matters most to it, as far as its daily points and the odds make worth it.
void TGameXml::aiSpinNews(int n) {
  TPlayer& P = *getPlayer(n);
  TLeader& L = *P.leader;
  if (!firstDayOfTurn || !todaysNews || todaysNews->GetCount() == 0 || P.hq->GetAvailableCP() == 0) return;

  // Each spinnable story is scored: one about a liked player (relation 75 or more) or about no one
  // (-1) scores 0. The main rival scores 1, another player 1 with chance 50 minus the relation,
  // himself 1; a scoring story gains 1 more at profile 4 or up or with 25 percent per profile
  // point, and his own scandal 1 more, so his own profile-4 scandal scores 3.
  TNumberList<int> scores;
  for (int i = 0; i < todaysNews->GetCount(); ++i) {
    if (!todaysNews->IsSpinnable(i)) continue;
    int score = 0;
    const int who = todaysNews->getWhoAbout(i);
    const bool liked = who >= 0 && who != n && L.relations->GetRelationLevel(who) >= 75;
    if (who != -1 && !liked) {
      if (who != n) {
        // The main rival's stories always matter; others as much as he dislikes them.
        const TLeader* rival = P.generalPoll ? P.generalPoll->GetTopRival(nation.get(), &L) : nullptr;
        if (rival) {
          if (who == getPlayerNumber(rival))
            ++score;
          else if (chance(50 - L.relations->GetRelationLevel(who)))
            ++score;
        }
      }
      if (who == n) ++score;
      if (score > 0) {
        const int profile = todaysNews->getProfile(i);
        if (profile >= 4 || chance(25.0 * profile)) ++score;
      }
      if (todaysNews->GetKind(i) == kScandalStory && who == n) ++score;
    }
    // The story's index rides in the list's pointer slot and is cast back once the list is sorted.
    scores.Add(score, reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
  }
  if (scores.Count() == 0) return;
  // Index 0 of the sorted list is taken as the best story, and its score is how many points the
  // campaign will put in, capped at its daily command points.
  scores.SetSorted(1);
  const int story = static_cast<int>(reinterpret_cast<std::intptr_t>(scores.GetData(0)));
  int points = scores.GetValue(0);
  if (points > P.hq->CalcDailyCP()) points = P.hq->CalcDailyCP();
  TNewsStory* spun = todaysNews->GetStory(story);
  // Points go in one at a time, each re-reading the odds: the loop stops when spending fails, when
  // points run out, or once success is certain at 100. A score of 0 puts nothing in.
  for (int k = 0; k < points; ++k) {
    if (!P.hq->SpendCP(1)) break;
    P.AddSpinPoints(spun, 1);
    const int odds = getSpinSuccessChance(n, story);
    if (P.hq->GetAvailableCP() <= 0) {
      // Out of points with no hope of success: the spin is not worth them.
      if (odds == 0)
        while (P.GetSpinPoints(spun) > 0) {
          // The story's whole spin count is emptied, each point returning one command point.
          P.AddSpinPoints(spun, -1);
          P.hq->RefundCP(1);
        }
      break;
    }
    if (odds == 100) break;
  }
}

// Command points are spent before the template is copied. The copy's ownership passes to the
// candidate or running mate, and the raw pointer taken beforehand is used to finish setting it up.
void TGameXml::aiScheduleActivity(int n, TActivity* chosen, bool runningMate, int focus) {
  TPlayer& P = *getPlayer(n);
  P.hq->SpendCP(chosen->commandPoints);
  std::unique_ptr<TActivity> copy =
      runningMate ? copyViceLeaderActivity(chosen->name) : copyLeaderActivity(chosen->name);
  if (!copy) return;
  TActivity* activity = copy.get();
  if (runningMate)
    P.viceLeader->AddActivity(std::move(copy));
  else
    P.leader->AddActivity(std::move(copy));
  const int location = runningMate ? P.viceLeader->location : P.leader->location;
  // Barnstorming goes to a region chosen by pickTargetRegion with 3 as its argument; every other
  // activity happens where the campaigner stands.
  activity->region = activity->kind == kBarnstormingKind ? pickTargetRegion(n, 3) : location;
  activity->targetPlayer = n;
  if (runningMate)
    P.PrepareViceLeaderActivity(activity, n);
  else
    P.PrepareLeaderActivity(activity, n);
  // A running mate's issue activity takes the passed focus; a policy speech with a focus aims at
  // that issue's theme target when it is a theme issue, at himself otherwise, and marks the speech
  // unavailable so it is not picked again.
  if (runningMate && activity->hasIssueFocus) activity->focus = focus;
  if (activity->kind == kPolicySpeechKind && focus >= 0) {
    activity->focus = focus;
    activity->targetPlayer = P.theme->IsThemeIssue(focus) ? P.theme->getWhoForIssue(focus) : n;
    P.policySpeeches->SetAvailable(focus, 0);
  }
}

// A tired candidate mostly rests, a fresh one now and then.
static bool decidesToRest(int energy) { return (energy < 50 || chance(25)) && chance(80); }

// The first of develop campaign, fundraiser, debate prep, Practise Issue Knowledge and policy
// speech whose test passes is chosen, and affordable barnstorming is the fallback. A candidate
// with an activity already, or without command points, does nothing.
void TGameXml::aiChooseLeaderActivity(int n) {
  TPlayer& P = *getPlayer(n);
  TLeader& L = *P.leader;
  if (P.hq->GetAvailableCP() <= 0 || L.GetActivityCount() > 0) return;
  // Below energy 50 the chance to rest is 80 percent; at 50 or more it is 25 × 80 = 20 percent.
  if (decidesToRest(L.energy)) return;
  const int E = L.establishedLevel;
  TActivity* chosen = nullptr;
  int focus = -1;
  if (TActivity* t = aiFindActivity(false, "develop campaign"); isAffordable(t, P) && E < 5 && Random(2) == 1) {
    // Example: established level 2, 60 days left and progress 40 give c = 100 − 40 + 12 − 30 = 42
    // percent; past progress 80 it is 100, but funds must still exceed twice the cost.
    int c = 100 - 20 * E + getDaysToElection() / 5 - (100 - L.establishedProgress) / 2;
    if (L.establishedProgress > 80) c = 100;
    if (L.GetFunds() > 2 * t->cost && chance(c)) chosen = t;
  }
  if (TActivity* t = aiFindActivity(false, "fundraiser"); !chosen && isAffordable(t, P)) {
    // Only a candidate raising his own funds, on a coin flip, holds a fundraiser, and only while
    // funds are under level × money coefficient × 1000: level 3 with coefficient 1 means under
    // 3000.
    if (L.raisesOwnFunds && Random(2) == 1 && L.GetFunds() < E * money_coefficient * 1000.0) chosen = t;
  }
  if (TActivity* t = aiFindActivity(false, "debate prep"); !chosen && isAffordable(t, P)) {
    if (Random(2) == 1 && (L.debatingProgress < 25 || chance(5))) chosen = t;
  }
  if (TActivity* t = aiFindActivity(false, "Practise Issue Knowledge"); !chosen && isAffordable(t, P)) {
    if (Random(2) == 1 && (L.issueFamiliarityProgress < 25 || chance(5))) chosen = t;
  }
  if (TActivity* t = aiFindActivity(false, "policy speech"); !chosen && isAffordable(t, P)) {
    if (P.policySpeeches->AnyIssueAvailable() && chance(5 * E)) {
      // From a weighted issue on, the next slot still open, wrapping 21 to 4.
      int slot = nation->issues->GetRandomWeightedIssueNotAttribute() + kFirstIssueSlot;
      // The slot advances before each check, so from start s the slots after s are tried first and
      // s itself comes eighteenth; the nineteenth try repeats s+1. Starting at 21, slot 4 is
      // checked first.
      for (int tries = 0; tries < 19; ++tries) {
        slot = slot >= kLastIssueSlot ? kFirstIssueSlot : slot + 1;
        if (P.policySpeeches->IsAvailable(slot)) {
          chosen = t;
          focus = slot;
          break;
        }
      }
    }
  }
  if (TActivity* t = aiFindActivity(false, "barnstorming"); !chosen && isAffordable(t, P)) chosen = t;
  if (chosen) aiScheduleActivity(n, chosen, false, focus);
}

void TGameXml::aiChooseViceLeaderActivity(int n) {
  TPlayer& P = *getPlayer(n);
  if (!P.viceLeader || P.hq->GetAvailableCP() <= 0) return;
  TLeader& L = *P.leader;
  TViceLeader& V = *P.viceLeader;
  // The theme issue is drawn before the early returns, so the random sequence moves on in every
  // call with a running mate and command points.
  const int themeFocus = P.theme->GetRandomThemeIssue();
  if (V.GetActivityCount() > 0) return;
  if (decidesToRest(V.energy)) return;
  const int E = L.establishedLevel;
  TActivity* chosen = nullptr;
  // The candidate's own "develop campaign" template decides, and the running
  // mate then raises funds for it.
  if (isAffordable(aiFindActivity(false, "develop campaign"), P) && E < 5) {
    // Example: level 1 and 60 days left give ((100 − 20) / 4 + 60 / 10) / 2 = 13 percent; funds
    // must also exceed five times the running mate's develop cost.
    const int c = ((100 - 20 * E) / 4 + getDaysToElection() / 10) / 2;
    const TActivity* develop = aiFindActivity(true, "develop campaign");
    TActivity* fundraiser = aiFindActivity(true, "fundraiser");
    if (develop && fundraiser && L.GetFunds() > 5 * develop->cost && chance(c)) chosen = fundraiser;
  }
  if (TActivity* t = aiFindActivity(true, "fundraiser"); !chosen && t) {
    if (L.raisesOwnFunds && Random(2) == 1 && isAffordable(t, P) && L.GetFunds() < E * money_coefficient * 1000.0)
      chosen = t;
  }
  if (TActivity* t = aiFindActivity(true, "debate prep"); !chosen && t) {
    if (Random(2) == 1 && isAffordable(t, P) && (V.debatingProgress < 15 || chance(5))) chosen = t;
  }
  if (TActivity* t = aiFindActivity(true, "barnstorming"); !chosen && isAffordable(t, P)) chosen = t;
  if (chosen) aiScheduleActivity(n, chosen, true, themeFocus);
}

void TGameXml::aiUpdateElectoralStrategies(int n) {
  updateElectoralStrategy(n, true);
  if (primaries_on) updateElectoralStrategy(n, false);
}

void TGameXml::aiCreateFootSoldiers(int n) {
  TPlayer& P = *getPlayer(n);
  const int k = pickTargetRegion(n, 0);
  RegionInfo* info = P.GetRegionInfo(k);
  FootSoldiersBox* box = info ? info->GetFootSoldiersBox() : nullptr;
  if (!box || box->IsRecruiting()) return;
  const int E = P.leader->establishedLevel;
  // The cap is 3 in a general election and the established level otherwise; a new recruitment
  // drive also needs a 25 percent roll, then 20 percent per level, and fewer than 5 counted with
  // recruits, and its argument is a 30 percent roll of its own.
  if (P.GetFootSoldierCount() >= (isGeneralElection() ? 3 : E)) return;
  if (chance(25) && box->GetCountWithRecruit() < 5 && chance(20 * E)) box->ToggleRecruiting(chance(30));
}

void TGameXml::aiManageCrusaders(int n) {
  TPlayer& P = *getPlayer(n);
  TLeader& L = *P.leader;
  CrusadersBox& box = *P.hq->crusaders;
  if (box.IsHiring() || P.hq->GetAvailableCP() <= 0) return;
  TStringList names;
  getAvailableCrusaders(n, names);
  if (names.Count() == 0 || !box.CanHire()) return;
  // Hiring takes days: too late when the next contest comes before they pay off.
  const int turns = getTurnsUntilContest(primaries_on ? L.party : nullptr);
  // In primaries hiring days become whole turns by integer division; in the general election the
  // days are compared with turns as they are. Hiring time must fit twice into the turns left.
  const int hiringTime = primaries_on ? box.GetHiringDays() / daysPerTurn : box.GetHiringDays();
  if (turns <= 2 * hiringTime) return;
  if (static_cast<int>(today) - static_cast<int>(startDate) < 10) return;
  // The ballot count is halved by integer division: level 3 with 10 regions gives 3 × 0.2 × 5 = 3
  // percent, which one crusader already hired halves to 1.5 percent.
  double x = L.establishedLevel * 0.2 * (countRegionsOnBallot(&L, primaries_on) / 2);
  if (box.GetCount() > 0) x = x / (2.0 * box.GetCount());
  if (!chance(x)) return;
  // One day's hiring cost in command points is spent only when the hire succeeds.
  if (hireCrusader(n, names[Random(names.Count())])) P.hq->SpendCP(box.GetHiringCPPerDay());
}

void TGameXml::aiProduceAds(int n) {
  // Ads are made only on the first day of a turn and only when the spending pace is not -1.
  if (!isFirstDayOfTurn() || checkSpendingPace(n, 0) == -1) return;
  TPlayer& P = *getPlayer(n);
  AdBox& box = *P.adBox;
  // A scenario without ad types gives nothing to make.
  if (box.IsMakingAd() || box.GetCount() > kMostAdsKept || !adTypes || adTypes->GetCount() == 0) return;
  const int a = Random(adTypes->GetCount());
  const int slot = P.theme->GetRandomThemeIssue();
  const int target = P.theme->getWhoForIssue(slot);
  if (target >= getNumPlayers()) return;
  const int charisma = P.leader->charisma;
  // A self-promoting ad gets one extra point of power from a candidate with charisma above 3, at 5
  // percent per charisma point: charisma 4 gives 20 percent.
  const int powerBonus = charisma > 3 && target == n && chance(5 * charisma) ? 1 : 0;
  int turns = adTypes->GetMaxTurnsCanRun(a);
  // A run longer than 10 turns, or -1, is cut to 10.
  if (turns > 10 || turns == -1) turns = 10;
  box.CreateAd(n, powerBonus, adTypes->GetId(a), adTypes->GetBudget(a, kHighQuality),
               adTypes->GetTurnsToMake(a, kHighQuality), adTypes->GetChanceOfSuccess(a, kHighQuality, false),
               kHighQuality, a, adTypes->GetCostCoefficient(a), adTypes->GetBasePower(a), 0, 0, turns,
               adTypes->IsUniversal(a), adTypes->GetBackfireChance(a), adTypes->GetAttackPowerBonus(a));
  // CreateAd appends, so the new ad is the last index.
  const int ad = box.GetCount() - 1;
  box.SetFocus(ad, slot);
  box.SetTargetPlayer(ad, target);
  // Only issue slots carry an insight; one is attached and marked in use when the research holds
  // at least one.
  if (slot >= kFirstIssueSlot && P.research->CountInsights(slot, -1) > 0) {
    box.SetUsesInsight(ad, 1);
    P.research->MarkInsightInUse(slot);
  }
}

// The ad in production is skipped but kept. A halted ad, one aimed at no valid player, or one
// aimed at a player he has a pact with is removed, and i is stepped back so the caller's ++i lands
// on the ad that shifted into its place.
bool TGameXml::aiKeepOrDropAd(AdBox& box, int& i, TPlayer& player) {
  if (box.IsMakingAd() && box.getNumAdMaking() == i) return false;
  const int target = box.GetTargetPlayer(i);
  const TPlayer* targetPlayer = target >= 0 && target < getNumPlayers() ? getPlayer(target) : nullptr;
  const bool pactWithTarget =
      targetPlayer && targetPlayer != &player && player.leader->relations->HasPact(targetPlayer->leader.get());
  if (box.IsHalted(i) || !targetPlayer || pactWithTarget) {
    box.RemoveAd(i);
    --i;
    return false;
  }
  return true;
}

void TGameXml::aiPlaceAds(int n) {
  if (!isFirstDayOfTurn()) return;
  TPlayer& P = *getPlayer(n);
  AdBox& box = *P.adBox;
  // Both coefficients divide; a scenario may hold 0, which places nothing.
  if (money_coefficient <= 0 || fundraising_coefficient <= 0) return;
  const int funds = P.leader->GetFunds();
  // Richer candidates accept less valuable regions: with money coefficient 100, fundraising
  // coefficient 2200 and funds of 1,000,000 the threshold is 50 − 1 × 1 × 1 = 49, and it falls as
  // funds grow.
  const int threshold =
      static_cast<int>(50 - (100.0 / money_coefficient) * funds * 0.000001 * (2200 / fundraising_coefficient));
  int committed = 0;
  // The regions shown under each region's display name, found once for
  // every ad (and, while the facts are kept, every candidate) rather than
  // once a region and ad.
  std::vector<std::vector<int>> own;
  // With kept facts the region groups are built once a step for all candidates, otherwise once a
  // call, and in either case only once an ad survives aiKeepOrDropAd.
  std::vector<std::vector<int>>& shared = keptFacts ? keptFacts->sharedDisplayNames : own;
  for (int i = 0; i < box.GetCount(); ++i) {
    if (!aiKeepOrDropAd(box, i, P)) continue;
    if (shared.empty()) shared = regionsSharingDisplayNames(regions);
    // The ad's running cost sums over every region; it changes only when a
    // region of the ad goes on or off the air or onto free credits.
    int running = box.GetRunningCost(i);
    // The spending pace weighs every ad's running cost; the others' stays as
    // it is while this one is placed.
    std::optional<int> others;
    // The other ads' running costs are summed at most once an ad, and only if the pace counts ads;
    // each call then checks the pace with this ad's current running cost added.
    const auto paceAllows = [&] {
      if (!others && spendingPaceCountsAds(P)) {
        others = 0;
        for (int j = 0; j < box.GetCount(); ++j)
          if (j != i) *others = heldMoney(static_cast<double>(*others) + box.GetRunningCost(j));
      }
      return spendingPace(P, 0, heldMoney(static_cast<double>(others.value_or(0)) + running)) != -1;
    };
    for (int r = 0; r < getNumRegions(); ++r) {
      const int value = getRegionVisitValue(regions[r], &P, 0);
      // The ad's power here matters only where the region is worth the money.
      const auto powerful = [&] {
        const int power =
            getAdPower(box.GetFocus(i), n, box.GetTargetPlayer(i), r, box.GetPower(i), box.GetAttackPowerBonus(i));
        return power > 0;
      };
      // The cost of placing here is the ad's running cost plus this region's cost when the ad is
      // not yet running in it.
      int cost = running;
      if (!box.IsRunningInRegion(i, r)) cost = heldMoney(static_cast<double>(cost) + box.GetRegionRunningCost(i, r));
      // Each region's two flags; read only where the ad has cells for them.
      const bool tracked = shared[r].size() <= 32 && shared[r].back() < box.GetAd(i)->GetCellCount();
      const auto airing = [&] {
        // Each region adds two bits, running then free credits: a group whose first region runs
        // without free credits and whose second is off on free credits encodes as 2 × 4 + 1 = 9.
        std::uint64_t state = 0;
        for (int region : shared[r])
          state = state * 4 + box.IsRunningInRegion(i, region) * 2 + box.UsesFreeCreditsInRegion(i, region);
        return state;
      };
      const std::uint64_t before = tracked ? airing() : 0;
      // Taking an ad off where it is off, starts nothing and uses no free
      // credit changes nothing; most regions are such.
      const auto alreadyOff = [&] {
        const AdCampaign& ad = *box.GetAd(i);
        for (int region : shared[r])
          if (region >= ad.startCountdown.getNumCells() || region >= ad.freeCredits.getNumCells() ||
              box.IsRunningInRegion(i, region) || box.GetStartCountdown(i, region) != 0 ||
              box.UsesFreeCreditsInRegion(i, region))
            return false;
        return true;
      };
      // The ad goes on the air across the group only where the region is valuable enough, the ad
      // has power there, the pace allows and everything placed so far plus this cost stays under
      // 30 percent of funds; free credits are asked for whenever the count under the ad's name is
      // not 0, and setAdInRegions withdraws them when it is negative.
      if (value >= threshold && powerful() && paceAllows() && static_cast<double>(committed) + cost < 0.3 * funds)
        setAdInRegions(n, i, shared[r], 1, box.GetFreeCreditsLeft(box.GetName(i)) != 0);
      else if (!tracked || !alreadyOff())
        setAdInRegions(n, i, shared[r], 0, false);
      // The running cost is re-read only when the flags changed, or when they could not be
      // compared.
      if (!tracked || airing() != before) running = box.GetRunningCost(i);
    }
    // Each ad's final running cost joins the committed sum that later ads must fit under the 30
    // percent limit.
    committed = heldMoney(static_cast<double>(committed) + running);
  }
}

// The size check is made for each ad, so deletion stops once the box is down to 4: with 6 ads of
// which the first two are idle, both go and the rest stay whatever their state.
void TGameXml::aiDeleteIdleAds(int n) {
  AdBox& box = *getPlayer(n)->adBox;
  for (int i = 0; i < box.GetCount(); ++i) {
    if (box.IsMakingAd() && box.getNumAdMaking() == i) continue;
    // Whether it runs matters only to a box holding more than it keeps.
    if (box.GetCount() <= kMostAdsKept) continue;
    bool running = false;
    // An ad counts as idle when it runs in no region.
    for (int r = 0; r < getNumRegions() && !running; ++r) running = box.IsRunningInRegion(i, r);
    if (!running) {
      box.RemoveAd(i);
      --i;
    }
  }
}

// Each slot is retargeted at 9 percent to the main rival in the poll matching his strategy,
// falling back to himself when that rival is missing, himself, out of the race or bound by a pact;
// failing that roll, at 10 percent the slot is pointed at himself.
void TGameXml::aiSetThemeTargets(int n) {
  TPlayer& P = *getPlayer(n);
  const bool primary = P.primaryStrategyKind != 0;
  TPollData* poll = primary ? P.primaryPoll.get() : P.generalPoll.get();
  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    if (chance(9)) {
      TLeader* rival = !poll ? nullptr
                       : primary ? findMainPrimaryRival(poll, &P)
                                 : poll->GetTopRival(nation.get(), P.leader.get());
      if (!rival) continue;
      const int who = getPlayerNumber(rival);
      const TPlayer* other = getPlayer(who);
      const bool spare = !other || other == &P || other->outOfRace || P.leader->relations->HasPact(rival);
      P.theme->SetSlotWho(spare ? n : who, slot);
    } else if (chance(10)) {
      P.theme->SetSlotWho(n, slot);
    }
  }
}

void TGameXml::aiStartResearch(int n) {
  TPlayer& P = *getPlayer(n);
  Research& research = *P.research;
  if (research.IsResearching() || P.hq->GetAvailableCP() <= 0) return;
  const int E = P.leader->establishedLevel;
  // Level 4 skips on a 45 percent roll, and level 3 skips on a 90 percent roll and then on
  // another; levels 2 and under return after the draws are made, and level 5 rolls at 0.
  if (chance(45 * (5 - E))) return;
  if (E == 3 && chance(90)) return;
  if (E <= 2) return;
  chance(100);
  const bool primary = P.primaryStrategyKind != 0;
  TPollData* poll = primary ? P.primaryPoll.get() : P.generalPoll.get();
  TLeader* rival = poll ? poll->GetTopRival(nation.get(), P.leader.get()) : nullptr;
  const int rivalNumber = rival ? getPlayerNumber(rival) : -1;
  // A top rival still in the race is researched on a subject below slot 4; with none, he
  // researches one of his own issues, slots 4 to 21.
  const bool opposition = rivalNumber >= 0 && getPlayer(rivalNumber) && !getPlayer(rivalNumber)->outOfRace;
  const int target = opposition ? rivalNumber : n;
  int subject = P.theme->GetRandomThemeIssue();
  if (opposition && subject >= kFirstIssueSlot) subject = Random(kFirstIssueSlot);
  if (!opposition && subject < kFirstIssueSlot) subject = Random(18) + kFirstIssueSlot;
  P.hq->SpendCP(1);
  research.StartResearch(subject, target);
  // Primaries project over 20 days, the general election over the days left; research projected
  // below 50 is deleted and its command point refunded.
  const int days = primary ? 20 : getDaysToElection();
  const int projected =
      opposition ? cumulativeProgress(research.GetCurrentProgress(),
                                      Research::GetAttributeProgressChance(getPlayer(target)->leader->integrity),
                                      Research::GetAttributeProgressStep(), days)
                 : cumulativeProgress(research.GetCurrentProgress(), Research::GetMaxProgress(),
                                      Research::GetIssueProgressStep(), days);
  // Not worth it when it cannot come close before it is needed.
  if (projected < 50) {
    research.DeleteBreakthrough(research.findNumBreakthroughBeingResearched());
    P.hq->RefundCP(1);
  }
}

// Offers are weighed only on days that fall on a turn boundary, and then only with 30 percent per
// established level.
void TGameXml::aiMakeEndorserOffers(int n) {
  if (daysPerTurn <= 0 || static_cast<int>(today) % daysPerTurn != 0) return;
  TPlayer& P = *getPlayer(n);
  if (!chance(30 * P.leader->establishedLevel)) return;
  EndorserOfferBox& offers = *P.endorserOffers;
  if (offers.GetOffersLeft() <= 0 && P.hq->GetAvailableCP() <= 0) return;
  if (!endorsers) return;
  // Endorsers where he is closest behind (or level with) the front-runner first.
  TNumberList<int> gaps;
  // Only endorsers still open to everyone count: not yet endorsed, started before today and
  // affecting every region.
  for (int e = 0; e < endorsers->GetCount(); ++e) {
    TEndorser* endorser = endorsers->GetEndorser(e);
    if (endorser->EndorsementMade() || endorser->GetStatus() == "endorsed" || endorser->startDate >= today ||
        !endorser->AffectsAllRegions())
      continue;
    TNumberList<int> scores;
    for (int p = 0; p < getNumPlayers(); ++p)
      if (!getPlayer(p)->outOfRace)
        scores.Add(getPlayer(p)->endorserOffers->GetScore(e), reinterpret_cast<void*>(static_cast<std::intptr_t>(p)));
    scores.SetSorted(1);
    const int top = static_cast<int>(reinterpret_cast<std::intptr_t>(scores.GetData(0)));
    // The best rival score is the top one, or the second when he leads; the gap is how far he
    // trails it, and a negative gap, meaning he is ahead, drops the endorser.
    const int best = top != n ? scores.GetValue(0) : scores.GetValue(1);
    const int gap = best - offers.GetScore(e);
    if (gap >= 0) gaps.Add(gap, endorser);
  }
  if (gaps.Count() == 0) return;
  // Sorted with the smallest gap first, so the endorser where he trails least is taken.
  gaps.SetSorted(0);
  const int x = endorsers->IndexOf(static_cast<TEndorser*>(gaps.GetData(0)));
  // Each round adds one offer while offers remain and one command point while points remain:
  // difficulty 2 runs three rounds.
  for (int round = 0; round < endorserRounds(computer_difficulty); ++round) {
    if (x < 0) continue;
    if (offers.GetOffersLeft() > 0) offers.MakeOffer(x, 1, endorsers->GetPPEffect(x));
    if (P.hq->GetAvailableCP() > 0) {
      P.hq->SpendCP(1);
      offers.ChangeCPOffered(x, 1);
    }
  }
}

// Only scandals neither being researched nor paused, with a target of 0 or more, are leaked; a
// pact with the target holds one back in every case.
void TGameXml::aiReviewResearch(int n) {
  TPlayer& P = *getPlayer(n);
  Research& research = *P.research;
  for (int i = 0; i < research.GetCount(); ++i) {
    if (!research.IsScandal(i) || research.IsBeingResearched(i) || research.IsPaused(i)) continue;
    bool release = true;
    // A lone scandal is held back for the last days before the vote.
    if (research.CountScandals() == 1 && chance(95) && P.primaryStrategyKind == 0)
      release = static_cast<int>(electionDay) - static_cast<int>(today) <= 3;
    const int target = research.GetTarget(i);
    if (target < 0) continue;
    const TPlayer* victim = getPlayer(target);
    if (victim && victim != &P && P.leader->relations->HasPact(victim->leader.get())) release = false;
    if (release) research.ToggleLeak(i, 0);
  }
}
