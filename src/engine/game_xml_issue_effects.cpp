// How well a candidate's positions go down in a region, and the handing on
// of a withdrawing candidate's delegates.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/elections/election_event.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/elections/seats.h"
#include "data/activities/theme.h"
#include "data/candidates/vice_leader.h"
#include "engine/game_xml.h"

namespace {

// Distance 0 helps, 1 is neutral, 2 hurts, 3 or more hurts more.
int matchOfDistance(int distance) {
  // Distances reach here through std::abs, so they are never negative; 3 and over all score −2.
  switch (distance) {
    case 0:
      return 1;
    case 1:
      return 0;
    case 2:
      return -1;
    default:
      return -2;
  }
}

// A leader without a position on the slot counts as position 0.
int positionOn(const TLeader* leader, int slot) {
  const TIssue* issue = leader->GetIssuePosition(slot);
  return issue ? issue->position : 0;
}

}  // namespace

// c is the party's centre on the nation's issue in this slot, matched by id, or 0 if none matches.
// Outside the nation a regional centre below 4 pulls it down by one, above 4 up by one, held
// within 1..7. A missing regional issue counts as 4 and shifts nothing. Example: c 5 and regional
// centre 3 give 4.
double TGameXml::getPartyPositionInRegion(const TPoliticalUnit* region, const TParty* party, int slot) const {
  const TIssue* national = nation->issues->GetIssue(slot);
  double c = 0;
  if (national)
    for (const auto& issue : party->issues)
      if (issue->id == national->id) c = issue->centre;
  if (region == nation.get()) return c;
  const TIssue* local = region->issues->GetIssue(slot);
  const double b = local ? local->centre : 4;
  if (b < 4 && c > 1) return c - 1;
  if (b > 4 && c < 7) return c + 1;
  return c;
}

int TGameXml::getIssueMatchInRegion(const TPoliticalUnit* region, int actor, int slot, int target) const {
  const TPlayer* a = getPlayer(actor);
  const bool self = target < 0 || target == actor;
  const TPlayer* t = self ? a : getPlayer(target);
  if (!region || !t) return 0;
  const TIssue* local = region->issues->GetIssue(slot);
  // The centre is truncated before the subtraction: position 6 against centre 4.7 gives |6 − 4| =
  // 2, a score of −1.
  const int distance = std::abs(positionOn(t->leader.get(), slot) - static_cast<int>(std::trunc(local ? local->centre : 0)));
  // Against a rival the sign flips, so the rival's good fit counts against the actor.
  return self ? matchOfDistance(distance) : -matchOfDistance(distance);
}

int TGameXml::getIssueMatchWithParty(const TPoliticalUnit* region, int actor, int slot, int target) const {
  const TPlayer* a = getPlayer(actor);
  const bool self = target < 0 || target == actor;
  const TPlayer* t = self ? a : getPlayer(target);
  // The target is measured against the actor's party, so the actor must have one.
  if (!region || !a || !t || !a->leader->party) return 0;
  const double partyPosition = getPartyPositionInRegion(region, a->leader->party, slot);
  // Here truncation comes after the subtraction: 6 − 4.5 = 1.5 becomes 1, a neutral 0.
  const int distance = std::abs(static_cast<int>(std::trunc(positionOn(t->leader.get(), slot) - partyPosition)));
  return self ? matchOfDistance(distance) : -matchOfDistance(distance);
}

int TGameXml::getIssueEffect(int actor, int target, int regionNumber, int focus, bool runningMate) {
  const TPlayer* a = getPlayer(actor);
  const TPoliticalUnit* region = getRegion(regionNumber);
  if (!a || !region) return 0;
  const bool self = target < 0 || target == actor;
  const TPlayer* t = self ? a : getPlayer(target);
  if (!t) return 0;
  const TLeader& al = *a->leader;
  const TLeader& tl = *t->leader;
  int effect = 0;
  // Focus values from kFirstIssueSlot up are issues; lower ones are attributes.
  if (focus >= TPoliticalUnitIssues::kFirstIssueSlot) {
    // Rivals for one party's nomination are measured against the party's
    // stand in the region, not the voters'.
    const bool withParty = al.party && al.party == tl.party && !al.party->conventionHeld && primaries_on;
    effect = withParty ? getIssueMatchWithParty(region, actor, focus, target)
                       : getIssueMatchInRegion(region, actor, focus, target);
  } else if (!self) {
    effect = -tl.GetAttributeModifier(focus);
  } else {
    // The running mate's attribute is used only when he is asked for and present.
    effect = runningMate && a->viceLeader ? a->viceLeader->GetAttributeModifier(focus) : al.GetAttributeModifier(focus);
  }
  effect += self ? al.GetFocusModifier(focus) : -tl.GetFocusModifier(focus);
  // The actor's theme power is added in each case.
  return effect + a->theme->GetIssuePower(focus, false);
}

int TGameXml::getAdPower(int slot, int actor, int target, int regionNumber, int basePower, int attackBonus) {
  int power = basePower + getIssueEffect(actor, target, regionNumber, slot, false);
  if (target >= 0 && target != actor) power += attackBonus;
  // Example: base 3, issue effect −5 and no attack bonus give −2, held at 0.
  return std::max(power, 0);
}

int TGameXml::addIssueEffect(int slot, int actor, int target, int regionNumber, int basePower, bool runningMate) {
  return std::max(basePower + getIssueEffect(actor, target, regionNumber, slot, runningMate), 0);
}

// Walks down to the leaf regions, then recalculates each parent's seats from its children. A leaf
// hands seats on only in a held contest for the withdrawing leader's party.
int TGameXml::redistributeDelegates(TPoliticalUnit* region, TLeader* withdrawing, TLeader* receiving) {
  if (!region || !withdrawing) return 0;
  if (!region->children.empty()) {
    int handed = 0;
    for (const auto& child : region->children) handed += redistributeDelegates(child.get(), withdrawing, receiving);
    region->RecalculateSeats();
    return handed;
  }
  TElectionEvent* contest = region->GetElectionEventForParty(withdrawing->party);
  return contest && contest->held ? contest->seats->HandOnSeats(withdrawing, receiving) : 0;
}
