// Scenario events at play: the simple issue events that raise an issue's
// profile at random, and the scripted events with their dated windows,
// conditions and weighted outcomes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/activities/policy_speeches_box.h"
#include "data/activities/theme.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/event_outcome.h"
#include "data/world/event_outcome_effect.h"
#include "data/world/issue.h"
#include "data/world/scenario_events.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

namespace {

// The slot a story or a momentum change of the outcome is about; -1 when
// the outcome names no issue of the nation.
int outcomeSlot(const TEventOutcome* outcome) { return outcome && outcome->issue ? outcome->issue->slotIndex : -1; }

}  // namespace

void TGameXml::replenishPolicySpeeches(int slot) {
  for (const auto& player : players)
    if (player->policySpeeches) player->policySpeeches->SetAvailable(slot, 1);
}

void TGameXml::aiSwapThemeIssue(int slot) {
  const auto importanceOf = [this](int focus) {
    const TIssue* issue = nation ? nation->issues->GetIssue(focus) : nullptr;
    // An empty theme slot gives way to any issue.
    return issue ? issue->importance : 0.0;
  };
  for (const auto& player : players) {
    if (player->control != 1 || !player->theme || player->theme->IsThemeIssue(slot)) continue;
    if (!chance(60)) continue;
    for (int i = 0; i < Theme::kSlots; ++i)
      if (importanceOf(slot) > importanceOf(player->theme->GetSlotIssue(i))) {
        player->theme->SetSlotIssue(slot, i);
        break;
      }
  }
}

void TGameXml::applyEventEffects() {
  if (!events || events->GetSimpleEventCount() == 0 || !nation) return;
  if (!chance(50)) return;
  const int n = getNumPlayers();
  std::vector<double> before(n);
  for (int i = 0; i < n; ++i) before[i] = nation->issues->GetWeightedMomentum(i);

  TSSimpleEvent* event = events->GetSimpleEvent(Random(events->GetSimpleEventCount()));
  // An event with no headline left (a saved game may hold one) or no issue
  // has nothing to publish: it leaves the list instead of firing.
  if (!event->issue || event->GetTextCount() == 0) {
    events->RemoveSimpleEvent(event);
    return;
  }
  TIssue* issue = event->issue;
  const int slot = issue->slotIndex;
  if (issue->importance < 4.0) issue->importance += 1.0;

  std::vector<double> change(n, 0.0);
  for (int i = 0; i < n; ++i)
    if (!players[i]->outOfRace) change[i] = nation->issues->GetWeightedMomentum(i) - before[i];

  addPlayerMessage(-1, "", false);
  addPlayerMessage(-1,
                   "Event increases " + issue->name + " profile to " +
                       importanceName(static_cast<int>(std::trunc(issue->importance))) + ", speeches replenished.",
                   false);
  for (int i = 0; i < n; ++i) {
    const double shown = roundTo(change[i], 1);
    if (shown != 0)
      addPlayerMessage(i,
                       "Event caused a momentum change of " + signedRealText(shown, false) +
                           " for our campaign due to change of issue profile.",
                       true);
  }
  addPlayerMessage(-1, "", false);

  const int h = Random(event->GetTextCount());
  const std::string headline = event->GetText(h);
  event->DeleteText(h);
  if (event->GetTextCount() == 0) events->RemoveSimpleEvent(event);

  todaysNews->AddStory(TNewsStory::kNobody, slot, 3, 0, headline, TNewsStory::kOneDay);
  replenishPolicySpeeches(slot);
  aiSwapThemeIssue(slot);
}

// --- scripted events ---

void TGameXml::checkScenarioEvents() {
  if (!events) return;
  const int day = WholeDay(today);
  for (int i = 0; i < events->GetScenarioEventCount(); ++i) {
    TScenarioEvent* event = events->GetScenarioEvent(i);
    if (day < WholeDay(event->startDate) || day > WholeDay(event->endDate)) continue;
    // The roll is made only when the end-date rule does not already apply.
    const bool due = (day == WholeDay(event->endDate) && event->willOccur && event->timesCanOccur != 0) ||
                     (event->timesCanOccur != 0 && chance(event->chanceOccurs));
    if (due && checkEventConditions(event)) fireScenarioEvent(event);
  }
}

bool TGameXml::checkEventConditions(const TScenarioEvent* event) {
  for (int i = 0; i < event->GetConditionCount(); ++i) {
    const TEventCondition* condition = event->GetCondition(i);
    switch (condition->kind) {
      case TEventCondition::kWho: {
        TLeader* leader = parties ? parties->GetLeaderByName(condition->subjectId) : nullptr;
        if (!leader || isOutOfRace(leader)) return false;
        break;
      }
      case TEventCondition::kEventOccurred:
        if (!events->HasOccurred(condition->subjectId)) return false;
        break;
      case TEventCondition::kEventNotOccurred:
        if (events->HasOccurred(condition->subjectId)) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

void TGameXml::fireScenarioEvent(TScenarioEvent* event) {
  const TEventOutcome* outcome = event->PickOutcome();
  // Without outcomes there is nothing to publish or apply; the occurrence
  // still counts, so that conditions on it hold.
  if (outcome) {
    todaysNews->AddStory(TNewsStory::kNobody, outcomeSlot(outcome), 3, 0, outcome->headline, TNewsStory::kOneDay);
    addPlayerMessage(-1, "", false);
    addPlayerMessage(-1, "Event \"" + outcome->headline + "\" has occurred.", false);

    const int n = std::min(getNumPlayers(), kMaxPlayers);
    std::vector<double> before(n);
    for (int i = 0; i < n; ++i) before[i] = nation->issues->GetWeightedMomentum(i);
    applyOutcomeProfileChange(outcome);
    moveIssueCenters(outcome);
    applyOutcomeEffects(outcome);
    for (int i = 0; i < n; ++i) {
      const double change = roundTo(nation->issues->GetWeightedMomentum(i) - before[i], 1);
      if (change != 0) addPlayerMessage(i, "Event caused a momentum change of " + signedRealText(change, false), true);
    }
    addPlayerMessage(-1, "", false);
  }
  event->timesCanOccur -= 1;
  events->MarkOccurred(event->id);
}

int TGameXml::applyOutcomeProfileChange(const TEventOutcome* outcome) {
  TIssue* issue = outcome->issue;
  if (!issue) return 0;
  double p = issue->importance;
  int d = outcome->profileChange;
  if ((p >= 4 && d > 0) || (p <= 1 && d < 0)) d = 0;
  p = std::clamp(p + d, 1.0, 4.0);
  issue->importance = p;
  const std::string level = importanceName(static_cast<int>(std::trunc(p)));
  if (d < 0) {
    addPlayerMessage(-1, "", false);
    addPlayerMessage(-1, "Event decreases " + issue->name + " profile to " + level + ".", false);
    addPlayerMessage(-1, "", false);
  } else if (d > 0) {
    replenishPolicySpeeches(issue->slotIndex);
    addPlayerMessage(-1, "Event increases " + issue->name + " profile to " + level + ", speeches replenished.", false);
  }
  return 0;
}

int TGameXml::moveIssueCenters(const TEventOutcome* outcome) {
  if (!chance(outcome->centreMoveChance)) return 0;
  const int t = outcome->targetCentre;
  const int n = outcome->centreMoveDistance;
  // A target word the scenario misspelt has no place on the scale: moving
  // "towards" it would push every centre past 7.
  if (!outcome->issue || t < 1 || t > 7) return 0;
  for (TPoliticalUnit* region : regions) {
    TIssue* issue = region->issues ? region->issues->GetIssueByName(outcome->issue->id) : nullptr;
    if (!issue) continue;
    int c = static_cast<int>(std::trunc(issue->centre));
    if (c != t) {
      if (std::abs(c - t) < n)
        c = t;
      else
        c += c < t ? n : -n;
    }
    issue->centre = c;
  }
  addPlayerMessage(-1,
                   "Event moves all regional issue centers for " + outcome->issue->name + " " + std::to_string(n) +
                       (n <= 1 ? " position" : " positions") + " towards " + ideologyName(t) + ".",
                   false);
  return 0;
}

int TGameXml::applyOutcomeEffects(const TEventOutcome* outcome) {
  for (int i = 0; i < outcome->GetEffectCount(); ++i) {
    const TEventOutcomeEffect* effect = outcome->GetEffect(i);
    switch (effect->target) {
      case TEventOutcomeEffect::kParty:
        applyPartyEffect(outcome, effect);
        break;
      case TEventOutcomeEffect::kLeader:
        applyLeaderEffect(outcome, effect);
        break;
      case TEventOutcomeEffect::kViceLeader:
        applyViceLeaderEffect(outcome, effect);
        break;
      case TEventOutcomeEffect::kIssuePosition:
        applyIssuePositionEffect(outcome, effect);
        break;
      default:
        break;
    }
  }
  return 0;
}

void TGameXml::changeMomentumEverywhere(int playerNumber, int slot, double amount, int percent) {
  if (!isValidPlayerIndex(playerNumber)) return;
  for (TPoliticalUnit* region : regions) {
    if (!chance(percent)) continue;
    TIssue* issue = region->issues ? region->issues->GetIssue(slot) : nullptr;
    if (!issue || playerNumber >= issue->GetMomentumCount()) continue;
    issue->SetMomentum(playerNumber, clampSum(issue->GetMomentum(playerNumber), amount, -2, 2));
  }
}

namespace {

// A party's or a candidate's share of an outcome: momentum on the outcome's
// issue, or money.
void applyToLeader(TGameXml& game, TLeader* leader, const TEventOutcome* outcome, const TEventOutcomeEffect* effect) {
  if (effect->kind == TEventOutcomeEffect::kFinancial) {
    leader->AddFunds(effect->amount);
    return;
  }
  const int slot = outcomeSlot(outcome);
  if (slot >= 0) game.changeMomentumEverywhere(game.getPlayerNumber(leader), slot, effect->amount, outcome->momentumChange);
}

}  // namespace

void TGameXml::applyPartyEffect(const TEventOutcome* outcome, const TEventOutcomeEffect* effect) {
  TParty* party = parties ? parties->GetPartyByName(effect->targetId) : nullptr;
  if (!party) return;
  for (int i = 0; i < party->GetLeaderCount(); ++i) applyToLeader(*this, party->GetLeader(i), outcome, effect);
}

void TGameXml::applyLeaderEffect(const TEventOutcome* outcome, const TEventOutcomeEffect* effect) {
  if (TLeader* leader = parties ? parties->GetLeaderByName(effect->targetId) : nullptr)
    applyToLeader(*this, leader, outcome, effect);
}

void TGameXml::applyViceLeaderEffect(const TEventOutcome* outcome, const TEventOutcomeEffect* effect) {
  // A running mate has no money of his own: only momentum, for his candidate.
  // A chosen mate belongs to his candidate's player, no longer to the
  // party's list; one still in that list has no candidate to move.
  const int slot = outcomeSlot(outcome);
  if (effect->kind != TEventOutcomeEffect::kMomentum || slot < 0) return;
  for (int i = 0; i < getNumPlayers(); ++i)
    if (players[i]->viceLeader && players[i]->viceLeader->id == effect->targetId) {
      changeMomentumEverywhere(i, slot, effect->amount, outcome->momentumChange);
      return;
    }
}

void TGameXml::applyIssuePositionEffect(const TEventOutcome* outcome, const TEventOutcomeEffect* effect) {
  const int slot = outcomeSlot(outcome);
  if (slot < 0) return;
  for (int i = 0; i < getNumPlayers(); ++i) {
    const TLeader* leader = players[i]->leader.get();
    const TIssue* record = leader ? leader->FindIssuePosition(outcome->issue->id) : nullptr;
    const TIssuePosition* position = record ? record->GetPositionById(effect->targetId) : nullptr;
    if (!position) continue;
    const int held = slot < TPoliticalUnitIssues::kFirstIssueSlot ? leader->getAttribute(slot) : record->position;
    if (held != static_cast<int>(position->position)) continue;
    // A chance in percent, which acts alike past 100 and below 0: the product
    // of an established level and a momentum change at their ends is formed
    // wide and held just past them.
    const double product = std::trunc(static_cast<double>(leader->establishedLevel) * outcome->momentumChange * 0.2);
    const int percent = static_cast<int>(std::clamp(product, -101.0, 101.0));
    changeMomentumEverywhere(i, slot, effect->amount, percent);
  }
}
