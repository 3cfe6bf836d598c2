// Barnstorming: a candidate, his running mate or a crusader presses the
// campaign theme in one region; slots may succeed, the day may make the news,
// and a candidate's appearance may go wrong in several ways.
#include <string>
#include <vector>

#include "data/activities/activity.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/economy.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"

namespace {

// From this many days in one region on, a campaigner's power is spent.
constexpr int kTiringVisits = 5;

}  // namespace

// Power is built in steps: a base from the candidate's or running mate's "Barnstorming" template
// (0 when the template is not found) or the crusader's own base, plus the theme's power on the
// slot, plus the economy term, then passed through addIssueEffect; fatigue is applied last, so it
// cuts the finished figure.
int TGameXml::getBarnstormPower(int playerNumber, int slot, int target, int kind, int regionNumber, int crusader) {
  TPlayer* player = getPlayer(playerNumber);
  if (!player) return 0;
  const CrusadersBox& crusaders = *player->hq->crusaders;
  int power = 0;
  if (kind == 0) {
    if (const TActivity* barnstorming = findLeaderActivity("Barnstorming")) power = barnstorming->GetTotalPower();
  } else if (kind == 1) {
    if (const TActivity* barnstorming = findViceLeaderActivity("Barnstorming")) power = barnstorming->GetTotalPower();
  } else {
    power = crusaders.GetBasePower(crusader);
  }
  power += player->theme->GetIssuePower(slot, false);
  // The economy counts only for an incumbent party's candidate or running mate, never a crusader,
  // and only with an economy object: a value of 3 adds nothing, 5 adds 2, 1 takes 2 away.
  if (economy_on && player->incumbentParty && kind != 2 && economy) power += economy->value - 3;
  // A negative target means the slot names no one, so the player himself is passed; the last
  // argument is true only for the running mate.
  power = addIssueEffect(slot, playerNumber, target < 0 ? playerNumber : target, regionNumber, power, kind == 1);

  // The candidate's and running mate's visit is counted before they
  // barnstorm, a crusader's after: both tire on the same day.
  bool tired = false;
  if (kind == 0)
    tired = player->leader->GetRegionVisits(regionNumber) >= kTiringVisits;
  else if (kind == 1)
    tired = player->viceLeader && player->viceLeader->GetRegionVisits(regionNumber) >= kTiringVisits;
  else
    tired = crusaders.GetRegionVisits(crusader, regionNumber) > kTiringVisits;
  // A tired campaigner keeps 1 point when the halved power is positive and 0 otherwise: power 7
  // becomes 1, power 1 becomes 0, and a negative power also becomes 0.
  if (tired) power = power / 2 > 0 ? 1 : 0;
  return power;
}

// Each call works on one region and returns the text appended to the success message, wrapped in "
// (" and ")", so an invalid player or region, or a call where nothing moved, yields " ()".
std::string TGameXml::applyBarnstormEffects(int playerNumber, int target, int slot, int regionNumber) {
  TPlayer* player = getPlayer(playerNumber);
  TPoliticalUnit* region = getRegion(regionNumber);
  if (!player || !region) return " ()";
  TLeader* candidate = player->leader.get();
  std::string text;

  // Pressing one's own side adds momentum to that slot's issue, pressing against an opponent takes
  // it from the opponent, and the new value goes through clampSum with -2 and 2 as its bounds.
  const double step = target == playerNumber ? 1.0 : -1.0;
  if (TIssue* issue = region->issues->GetIssue(slot)) {
    const double old = issue->GetMomentum(target);
    const double now = clampSum(old, step, -2.0, 2.0);
    issue->SetMomentum(target, now);
    // Text is added only when the stored momentum actually changed, so a succeeding slot can still
    // report nothing here.
    if (now != old) {
      if (step > 0) {
        text = "+1 to momentum";
      } else {
        const TPlayer* opponent = getPlayer(target);
        text = "-1 to " + (opponent ? opponent->leader->lastName : std::string()) + "'s momentum";
      }
    }
  }

  // Votes move at twice the inter-party coefficient; during primaries, before the candidate's
  // party has held its convention, twice the intra-party coefficient is used instead and the party
  // is passed to MoveVotes.
  double percent = 2.0 * inter_party_coefficient;
  TParty* party = nullptr;
  if (primaries_on && candidate->party && !candidate->party->conventionHeld) {
    percent = 2.0 * intra_party_coefficient;
    party = candidate->party;
  }
  const double moved = region->MoveVotes(candidate, candidate, 1, 2, percent, party, true);
  if (moved > 0) {
    // Parts are joined with a comma, giving for example " (+1 to momentum, +0.35% from
    // undecideds)"; the share is rounded to two places.
    if (!text.empty()) text += ", ";
    ((text += '+') += FloatToStr(roundTo(moved, 2))) += "% from undecideds";
  }
  return " (" + text + ")";
}

// The kind is checked before the player: 0 is the candidate, 1 the running mate, 2 a crusader, and
// anything else raises an error box and does nothing; kind 1 without a running mate returns
// quietly.
void TGameXml::barnStorm(int playerNumber, int kind, int regionNumber, int crusader, TActivity* activity) {
  TPlayer* player = getPlayer(playerNumber);
  const TPoliticalUnit* region = getRegion(regionNumber);
  if (kind < 0 || kind > 2) {
    SystemMessageBox("Error in GameXml::barnStorm()", "Error");
    return;
  }
  if (!player || !region) return;
  TLeader* leader = player->leader.get();
  TViceLeader* mate = player->viceLeader.get();
  if (kind == 1 && !mate) return;
  const CrusadersBox& crusaders = *player->hq->crusaders;
  const Theme& theme = *player->theme;
  const std::string displayName = region->description->GetDisplayName();
  std::string campaigner = leader->lastName;
  if (kind == 1) campaigner = mate->lastName;
  if (kind == 2) campaigner = "Crusader " + crusaders.GetName(crusader);

  bool succeeded = false;
  // Every used theme slot is rolled on its own at ten times its power as a percent, so power 3
  // succeeds 30 percent of the time and several slots may succeed on one day.
  for (int k = 0; k < Theme::kSlots; ++k) {
    // A slot without an issue has nothing to press.
    if (!theme.IsSlotUsed(k)) continue;
    const int issue = theme.GetSlotIssue(k);
    const int target = theme.GetSlotWho(k);
    const int power = getBarnstormPower(playerNumber, issue, target, kind, regionNumber, crusader);
    if (!chance(10.0 * power)) continue;
    std::string effects;
    // Regions shown under one name are campaigned in together.
    for (const int shared : regionsByDisplayName(region->description->name))
      effects = applyBarnstormEffects(playerNumber, target, issue, shared);
    // One blank message goes out before the first success of the call, and each success message
    // shows the effects text of the last region handled in the loop.
    if (!succeeded) addPlayerMessage(playerNumber, "", true);
    succeeded = true;
    addPlayerMessage(playerNumber,
                     "Successful barnstorming for " + campaigner + " on " + getIssueNameOrRandom(issue) + " in " +
                         displayName + "!" + effects,
                     true);
  }
  // Only candidates and running mates are told of a day with no success; a crusader's failure is
  // silent.
  if (!succeeded && kind != 2)
    addPlayerMessage(playerNumber, "Barnstorming wasn't successful for " + campaigner + " in " + displayName + ".",
                     true);

  // The news roll does not depend on success: a random theme issue and its target set the story's
  // subject, with a positive spin when the target is the player himself. A crusader's chance is
  // the candidate's established level read as a percent; otherwise it is the activity's news
  // chance, or 0 without an activity.
  const int newsIssue = theme.GetRandomThemeIssue();
  const int subject = theme.getWhoForIssue(newsIssue);
  const int newsChance = kind == 2 ? leader->establishedLevel : (activity ? activity->GetNewsChance() : 0);
  if (chance(newsChance)) {
    // Profile is 2 from established level 4 up, else 1.
    const int profile = player->GetEstablishedLevel() >= 4 ? 2 : 1;
    const int spin = subject == playerNumber ? 1 : -1;
    int place = leader->location;
    if (kind == 1) place = mate->location;
    if (kind == 2) place = crusaders.GetRegion(crusader);
    const TPoliticalUnit* placeRegion = getRegion(place);
    // The candidate uses his own current city; running mates and crusaders get a random city of
    // the place they stand in, and a missing region leaves the city text empty.
    const int city = kind == 0 ? leader->cityIndex : randomCity(place);
    const std::string r = regionName(place);
    const std::string c = placeRegion ? placeRegion->description->GetCity(city) : std::string();
    const std::string& l = leader->lastName;
    const TPlayer* subjectPlayer = getPlayer(subject);
    const std::string t = subjectPlayer ? subjectPlayer->leader->lastName : std::string();
    std::string headline;
    if (kind == 0) {
      const std::vector<std::string> headlines =
          spin > 0 ? std::vector<std::string>{l + " Campaigns In " + r, l + " Meets Voters In " + r,
                                              l + "'s Campaign Swings Through " + c, l + " Rollin' On In " + r,
                                              l + " Mixes With Crowds In " + c}
                   : std::vector<std::string>{l + " Blasts " + t + " At Rally In " + r,
                                              l + " Hits " + t + " On Campaign Trail", l + ": " + t + " An Extremist",
                                              l + "'s Message: " + t + " Bad For Country",
                                              l + " Mixes With Crowds In " + r + ", Slams " + t};
      // A candidate's headline is one of the five of the chosen spin, each equally likely.
      headline = headlines[Random(static_cast<int>(headlines.size()))];
    } else {
      const std::string x = kind == 1 ? mate->lastName : crusaders.GetName(crusader);
      if (spin > 0) {
        // A list of one: the draw is made all the same.
        Random(1);
        headline = x + " Campaigns For " + l + " In " + r;
      } else {
        headline = Random(2) != 0 ? x + " Campaigns Against " + t + " In " + r : x + " Slams " + t + " In " + r;
      }
    }
    addStory(subject, newsIssue, profile, spin, headline);
  }

  // A candidate whose barnstorming fell flat may blunder, the likelier the
  // more tired and the less experienced he is.
  if (kind == 0 && !succeeded && (leader->energy < 50 || chance(10))) {
    // The blunder chance: energy 30 and experience 2 give 2 × 20 + 10 × 3 = 70 percent; fresher or
    // more experienced candidates lower it.
    const int likelihood = 2 * (50 - leader->energy) + 10 * (5 - leader->experience);
    if (chance(likelihood)) {
      const int slot = Random(TLeader::kFocusSlots);
      const int established = player->GetEstablishedLevel();
      // A blunder becomes a story at profile 3 above established level 3, else 2; below level 3 it
      // is only reported with 20 percent per level, so level 1 makes the news one time in five.
      const int profile = established > 3 ? 3 : 2;
      if (established >= 3 || chance(20.0 * established)) {
        addStory(playerNumber, slot, profile, -1,
                 leader->lastName + " Makes Gaffe On " + getIssueNameOrRandom(slot) + " Issue!");
        addPlayerMessage(playerNumber,
                         std::string("You made a gaffe while barnstorming") +
                             (leader->energy < 50 ? " - you are probably too tired." : "."),
                         true);
      }
    }
  }
  // Every campaigner draws these; only the candidate suffers or gains.
  if (chance(1) && kind == 0) addStory(playerNumber, -1, 1, 0, leader->lastName + " Hit With Pie!");
  // Random(18) + 4 gives slots 4 to 21, the same range the computer players treat as issue slots.
  if (chance(5) && kind == 0)
    addStory(playerNumber, Random(18) + 4, 1, -1, "Noisy Protesters at " + leader->lastName + " Event");
  if (chance(5) && kind == 0) {
    const int slot = Random(18) + 4;
    // An insight found this way is recorded in research with -1 as its second argument and
    // announced by the issue's name.
    player->research->AddFoundBreakthrough(slot, -1);
    addPlayerMessage(playerNumber,
                     "You gained an Insight into the " + getIssueNameOrRandom(slot) + " issue while barnstorming!",
                     true);
  }
}
