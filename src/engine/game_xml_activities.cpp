// Campaign activities: the daily work of every candidate and running mate,
// their movement between regions, and what each kind of activity does.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/activities/activity.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/region_info.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

namespace {

// Returns the activity at index i, or nullptr when i is negative or past the end, so callers can
// probe any index without their own bounds check.
TActivity* activityAt(const std::vector<std::unique_ptr<TActivity>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

// Builds a fresh activity filled through CopyFrom, so the caller owns an object apart from the
// list entry; a null source gives nullptr rather than an empty activity.
std::unique_ptr<TActivity> copyOf(const TActivity* source) {
  if (!source) return nullptr;
  auto copy = std::make_unique<TActivity>();
  copy->CopyFrom(*source);
  return copy;
}

}  // namespace

TActivity* TGameXml::getLeaderActivity(int i) const { return activityAt(leaderActivities, i); }

TActivity* TGameXml::getViceLeaderActivity(int i) const { return activityAt(viceLeaderActivities, i); }

// Looks the name up through the string_view overload of getLeaderActivity; if that returns null,
// copyLeaderActivity passes the null on through copyOf.
TActivity* TGameXml::findLeaderActivity(std::string_view activityName) const {
  return getLeaderActivity(activityName);
}

TActivity* TGameXml::findViceLeaderActivity(std::string_view activityName) const {
  return getViceLeaderActivity(activityName);
}

// Returns a caller-owned copy, so edits to it leave the listed template unchanged; a null lookup
// gives nullptr.
std::unique_ptr<TActivity> TGameXml::copyLeaderActivity(std::string_view activityName) const {
  return copyOf(findLeaderActivity(activityName));
}

std::unique_ptr<TActivity> TGameXml::copyViceLeaderActivity(std::string_view activityName) const {
  return copyOf(findViceLeaderActivity(activityName));
}

// --- helpers ---

int TGameXml::randomCity(int regionNumber) const {
  // Draws a city index below the region's city count; a missing region or description makes the
  // bound 0.
  const TPoliticalUnit* region = getRegion(regionNumber);
  return Random(region && region->description ? region->description->GetCityCount() : 0);
}

// Gives an empty string when the region or its description is missing, so message building never
// dereferences null.
std::string TGameXml::regionName(int regionNumber) const {
  const TPoliticalUnit* region = getRegion(regionNumber);
  return region && region->description ? region->description->name : std::string();
}

// Drops the story without notice when there is no news box for today.
void TGameXml::addStory(int subject, int issue, int profile, int spin, const std::string& headline) {
  if (todaysNews) todaysNews->AddStory(subject, issue, profile, spin, headline, 0);
}

// --- the daily drivers ---

void TGameXml::performActivity(TPlayer* player, int playerNumber, TActivity* activity, bool rm) {
  switch (activity->kind) {
    case akBarnStorming:
      doBarnstormingActivity(player, activity, rm);
      break;
    case akFundraiser:
      doFundraiser(player, activity, playerNumber, rm);
      break;
    case akIssueKnowledge:
      doIssueKnowledge(player, activity);
      break;
    case akPolicySpeech:
      doPolicySpeech(player, activity, rm, playerNumber);
      break;
    case akDebatePrep:
      doDebatePrep(player, activity, rm);
      break;
    case akDevelopCampaign:
      doDevelopCampaign(player, activity, rm);
      break;
    case akConvention:
      doConventionActivity(player, activity, rm);
      break;
    case akRest:
      doRest(player, activity, rm);
      break;
    default:
      finishActivity(player, activity, false, rm);
      break;
  }
}

// Each call runs and then deletes the first queued activity of every candidate still in the race,
// so one call uses one day of each schedule; an empty schedule becomes a rest day.
void TGameXml::doLeaderActivities() {
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer* player = players[i].get();
    if (player->outOfRace) continue;
    TLeader* leader = player->leader.get();
    TActivity* activity = leader->GetActivity(0);
    if (!activity) {
      doRest(player, nullptr, false);
      continue;
    }
    // Region -1 means the activity has no place; otherwise travel happens before the checks, so
    // the candidate moves even when the activity is then blocked.
    if (activity->region != -1 && activity->region != leader->location) {
      leader->destination = activity->region;
      moveLeader(leader);
    }
    bool failed = false;
    // Fundraisers are exempt so a broke candidate can still raise money; here a balance of exactly
    // zero already blocks any activity with a cost.
    if (leader->funds <= 0 && activity->cost > 0.0 && activity->kind != akFundraiser) {
      addPlayerMessage(i, "Could not do " + leader->lastName + "'s activity because not enough funds!", true);
      failed = true;
    }
    // Energy of exactly zero still lets the activity run; only a negative value blocks, and
    // activities needing no energy are never blocked.
    if (leader->energy < 0 && activity->energyPoints > 0) {
      addPlayerMessage(i, "Could not do " + leader->lastName + "'s activity because not enough Energy Points!", true);
      failed = true;
    }
    if (!failed) {
      performActivity(player, i, activity, false);
      // Checked after the activity is paid for, so the collapse is reported on the day that took
      // energy to zero or below.
      if (leader->energy <= 0) {
        addStory(i, 0, leader->establishedLevel, -1,
                 leader->lastName + " Collapses From Exhaustion On Campaign Trail!");
        addPlayerMessage(i, leader->lastName + " collapsed from exhaustion on campaign trail - need to rest more!",
                         true);
      }
    } else {
      // A blocked activity turns into a rest day in its place.
      doRest(player, activity, false);
    }
    // Reached by both the performed and the blocked path, so a blocked activity is dropped rather
    // than retried.
    leader->DeleteActivity(0);
  }
}

// Same daily loop as doLeaderActivities for running mates, skipped entirely when running mates are
// off and for players without one.
void TGameXml::doViceLeaderActivities() {
  if (!viceLeadersActive) return;
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer* player = players[i].get();
    TViceLeader* mate = player->viceLeader.get();
    if (player->outOfRace || !mate) continue;
    TLeader* leader = player->leader.get();
    TActivity* activity = mate->GetActivity(0);
    if (!activity) {
      doRest(player, nullptr, true);
      continue;
    }
    if (activity->region != -1 && activity->region != mate->location) {
      mate->destination = activity->region;
      moveViceLeader(mate);
    }
    bool failed = false;
    // The running mate spends the candidate's money, so only a debt stops him.
    if (leader->funds < 0 && activity->kind != akFundraiser) {
      addPlayerMessage(i, "Could not do " + mate->lastName + "'s activity because not enough funds!", true);
      failed = true;
    }
    if (mate->energy < 0 && activity->energyPoints > 0) {
      addPlayerMessage(i, "Could not do " + mate->lastName + "'s activity because not enough Energy Points!", true);
      failed = true;
    }
    if (!failed) {
      performActivity(player, i, activity, true);
      if (mate->energy <= 0) {
        // The mate's collapse story gets half the candidate's profile, at least 1: level 5 gives
        // 2, level 1 gives 1.
        addStory(i, 0, std::max(1, leader->establishedLevel / 2), -1,
                 mate->lastName + " Collapses From Exhaustion On Campaign Trail!");
        addPlayerMessage(i, mate->lastName + " collapsed from exhaustion on campaign trail - need to rest more!", true);
      }
    } else {
      doRest(player, activity, true);
    }
    mate->DeleteActivity(0);
  }
}

// Moves only to a valid region other than the current one and then picks a new random city;
// otherwise reports staying put. Always returns true.
bool TGameXml::moveLeader(TLeader* leader) {
  std::string text;
  if (leader->destination != leader->location && leader->destination >= 0 &&
      leader->destination < getNumRegions()) {
    leader->location = leader->destination;
    leader->cityIndex = randomCity(leader->location);
    text = leader->lastName + " moved to " + regionName(leader->location) + ".";
  } else {
    text = leader->lastName + " stayed in " + regionName(leader->location) + ".";
  }
  setTextForAllPlayers(getPlayerNumber(leader), text);
  return true;
}

// Returns false only when running mates are off or the mate is null; an invalid or unchanged
// destination leaves the mate in place without a message.
bool TGameXml::moveViceLeader(TViceLeader* mate) {
  if (!viceLeadersActive || !mate) return false;
  if (mate->destination != mate->location && mate->destination >= 0 && mate->destination < getNumRegions()) {
    mate->location = mate->destination;
    mate->cityIndex = randomCity(mate->location);
    const TPoliticalUnit* region = getRegion(mate->location);
    addPlayerMessage(-1,
                     mate->lastName + " moved to " + region->description->GetCity(mate->cityIndex) + ", " +
                         region->description->name + ".",
                     false);
  }
  // A roaming mate with a player gets his next destination picked after every call, moved or not.
  if (mate->roams && mate->player) mate->destination = pickViceLeaderRegion(mate->player->playerIndex);
  return true;
}

// --- the kinds of activity ---

void TGameXml::finishActivity(TPlayer* player, TActivity* activity, bool applyPower, bool rm) {
  TLeader* leader = player->leader.get();
  TViceLeader* mate = rm ? player->viceLeader.get() : nullptr;
  if (mate)
    mate->AddEnergy(-activity->energyPoints);
  else
    leader->AddEnergy(-activity->energyPoints);
  // The candidate pays for his running mate's activities too.
  leader->AddFunds(-static_cast<int>(std::trunc(activity->cost)));
  // Support moves only when the caller asks and the activity has a base power; -1 marks an
  // activity with no support effect.
  if (applyPower && activity->basePower != -1) {
    SupportChange change;
    // The change lands where the actor now stands, not in activity->region; the move before the
    // activity normally makes these the same.
    change.region = mate ? mate->location : leader->location;
    change.power = activity->GetTotalPower();
    change.issue = activity->focus;
    change.actor = getPlayerNumber(leader);
    change.target = activity->targetPlayer;
    changeSupport(change);
  }
}

void TGameXml::doBarnstormingActivity(TPlayer* player, TActivity* activity, bool rm) {
  TLeader* leader = player->leader.get();
  TViceLeader* mate = rm ? player->viceLeader.get() : nullptr;
  // A running-mate call for a player without one does nothing, not even charge the cost.
  if (rm && !mate) return;
  const int index = getPlayerNumber(leader);
  // The city is drawn from the activity's region, while the visit is counted at the actor's
  // current location.
  const int city = randomCity(activity->region);
  if (mate) {
    mate->cityIndex = city;
    mate->AddRegionVisits(mate->location, 1);
  } else {
    leader->cityIndex = city;
    leader->AddRegionVisits(leader->location, 1);
  }
  // Only the candidate rolls the 5% intuition bonus, and theme slots 0 to 3 give nothing even on a
  // successful roll.
  if (!mate && chance(5)) {
    const int slot = player->theme->GetRandomThemeIssue();
    if (slot > 3) {
      leader->focusModifiers.incrementValue(slot, 1);
      addPlayerMessage(index, "You received an intuition bonus for " + getIssueNameOrRandom(slot) + " from barnstorming!",
                       true);
      addPlayerMessage(index, "(+1 to issue.)", true);
    }
  }
  // The second argument is 1 when the running mate barnstorms and 0 for the candidate.
  barnStorm(index, mate ? 1 : 0, activity->region, -1, activity);
  // The morale raise goes to the candidate's own region even when his running
  // mate barnstorms elsewhere; kept as the game has always done it.
  const int leadership = mate ? mate->leadership : leader->leadership;
  // Random(n) gives 0 to n-1, so the raise happens with odds (L-1)/L: leadership 4 gives 3 in 4,
  // leadership 1 never.
  if (Random(leadership) != 0) {
    const RegionInfo* info = player->GetRegionInfo(leader->location);
    FootSoldiersBox* box = info ? info->GetFootSoldiersBox() : nullptr;
    if (box && box->GetCount() > 0) {
      box->RaiseMorale();
      // Count is read after RaiseMorale for the message, with the plural from 2 upward.
      const int n = box->GetCount();
      addPlayerMessage(index,
                       leader->lastName + " raised Foot Soldier morale in " + regionName(leader->location) + " (" +
                           std::to_string(n) + " Foot Soldier" + (n >= 2 ? "s" : "") + " boosted).",
                       true);
    }
  }
  finishActivity(player, activity, false, rm);
}

void TGameXml::doIssueKnowledge(TPlayer* player, TActivity* activity) {
  // Always the candidate's practice, from his running mate's schedule too.
  const std::string text = player->leader->PracticeIssueFamiliarity();
  // Energy is taken from the candidate too, as rm is passed as false; the message comes after
  // paying.
  finishActivity(player, activity, false, false);
  addPlayerMessage(player->playerIndex, text, true);
}

void TGameXml::doDebatePrep(TPlayer* player, TActivity* activity, bool rm) {
  TViceLeader* mate = rm ? player->viceLeader.get() : nullptr;
  if (rm && !mate) return;
  // Practice text comes from whoever acted; the mate path leaves the candidate's debating
  // untouched.
  const std::string text = mate ? mate->PracticeDebating() : player->leader->PracticeDebating();
  finishActivity(player, activity, false, rm);
  addPlayerMessage(player->playerIndex, text, true);
}

void TGameXml::doDevelopCampaign(TPlayer* player, TActivity* activity, bool rm) {
  // Always adds 5 established points to the candidate, even from the mate's schedule, and is the
  // only handler here that lets the activity's base power reach changeSupport.
  addPlayerMessage(player->playerIndex, player->leader->AddEstablishedPoints(5), true);
  finishActivity(player, activity, true, rm);
}

void TGameXml::doConventionActivity(TPlayer* player, TActivity* activity, bool rm) {
  // A convention day only pays its energy and cost.
  finishActivity(player, activity, false, rm);
}

// Rest never calls finishActivity, so it costs nothing. The gain is 0 to 5 plus turn stamina,
// capped at 100 total: energy 97, stamina 5, roll 3 gives 8, cut to 3. No message when the gain is
// zero or less.
void TGameXml::doRest(TPlayer* player, TActivity*, bool rm) {
  TViceLeader* mate = rm ? player->viceLeader.get() : nullptr;
  if (rm && !mate) return;
  const int energy = mate ? mate->energy : player->leader->energy;
  int gain = Random(6) + (mate ? mate->turnStamina : player->leader->turnStamina);
  if (energy + gain > 100) gain = 100 - energy;
  if (gain <= 0) return;
  if (mate) {
    mate->AddEnergy(gain);
    addPlayerMessage(player->playerIndex, "Vice President gained " + std::to_string(gain) + " Energy Points.", true);
  } else {
    player->leader->AddEnergy(gain);
    addPlayerMessage(player->playerIndex, "You gained " + std::to_string(gain) + " Energy Points.", true);
  }
}

void TGameXml::doPolicySpeech(TPlayer* player, TActivity* activity, bool rm, int playerNumber) {
  TLeader* leader = player->leader.get();
  TViceLeader* mate = rm ? player->viceLeader.get() : nullptr;
  if (rm && !mate) return;
  // Focus is clamped into the candidate's slot range; a negative target means a speech about the
  // speaker's own side.
  const int focus = std::clamp(activity->focus, 0, TLeader::kFocusSlots - 1);
  const int target = activity->targetPlayer < 0 ? playerNumber : activity->targetPlayer;
  const std::string speaker = mate ? mate->lastName : leader->lastName;
  const int city = randomCity(activity->region);
  (mate ? mate->cityIndex : leader->cityIndex) = city;

  PolicySpeechesBox& speeches = *player->policySpeeches;
  // A pending insight is used up: for focus below 4 it is deleted for the target, otherwise with
  // -1.
  if (speeches.IsInsightInUse()) {
    player->research->DeleteInsight(focus, focus < 4 ? target : -1);
    speeches.SetInsightInUse(false);
  }
  // The speech's slot is marked unavailable once given.
  speeches.SetAvailable(focus, 0);

  if (chance(activity->GetNewsChance())) {
    // Story profile is one below the candidate's established level, floored at 0.
    const int profile = std::max(0, leader->establishedLevel - 1);
    const bool attack = target != playerNumber;
    // An attack backfires 10% of the time and costs the candidate a point on that issue, even when
    // the mate gave the speech.
    if (attack && chance(10)) {
      leader->focusModifiers.incrementValue(focus, -1);
      addStory(playerNumber, focus, profile, -1, speaker + " speech backfires!");
    } else {
      // Spin odds are ten times the total power in percent: power 5 gives a 50% chance of a
      // non-neutral story.
      const bool neutral = !chance(10.0 * activity->GetTotalPower());
      const std::string slotName = getIssueNameOrRandom(focus);
      // Only the candidate can win the permanent 10% issue bonus.
      if (!mate && chance(10)) {
        leader->focusModifiers.incrementValue(focus, 1);
        addPlayerMessage(-1,
                         leader->lastName + " receives permanent issue bonus from policy speech on the " + slotName +
                             " issue.",
                         false);
      }
      const std::string nationName = nation && nation->description ? nation->description->name : std::string();
      std::vector<std::string> headlines;
      if (!attack) {
        const int sex = mate ? mate->sex : leader->sex;
        headlines = {speaker + " Gives Stirring Speech!", speaker + " Talks To Packed Audience About " + slotName,
                     speaker + " Puts Forward Vision For " + slotName,
                     speaker + " Says " + (sex != 0 ? "Her " : "His ") + slotName + " Position Best For " + nationName};
      } else {
        const TPlayer* opponent = getPlayer(target);
        const std::string other = opponent ? opponent->leader->lastName : std::string();
        headlines = {speaker + " Blasts " + other + " In Campaign Speech!",
                     speaker + " Rips " + other + "'s Position on " + slotName + "!",
                     speaker + " Says " + other + "'s " + slotName + " Position Dangerous for " + nationName};
      }
      const std::string& headline = headlines[Random(static_cast<int>(headlines.size()))];
      // The story is filed under the target, spin 0 when neutral, -1 for an attack and +1 for
      // one's own side.
      addStory(target, focus, profile, neutral ? 0 : (attack ? -1 : 1), headline);
    }
  }
  // Barnstorming follows and charges the speech's cost and energy once through finishActivity.
  doBarnstormingActivity(player, activity, rm);
  // Only an attack worsens the relation between the two players.
  if (target != playerNumber) changeRelation(-1, playerNumber, target);
}
