// Scenario readers run once the candidates exist: relations, events, debates,
// interviewers, ad types, activity templates and endorsers.
#include <cmath>
#include <vector>

#include "data/activities/activity.h"
#include "data/ads/ad_types.h"
#include "data/news_polls/debate.h"
#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/world/event_condition.h"
#include "data/world/event_outcome.h"
#include "data/world/event_outcome_effect.h"
#include "data/news_polls/interviewer.h"
#include "data/world/issue.h"
#include "data/world/keywords.h"
#include "data/candidates/leader.h"
#include "data/world/money_scale.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/relations.h"
#include "data/world/scenario_event.h"
#include "data/world/scenario_events.h"
#include "data/world/simple_event.h"
#include "engine/game_xml.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

// Each of the four offer flags is on when its value reads nonzero. Each child of "leaders" names
// two leaders by "from" and "to", and its text gives the level that is set in both directions. An
// entry whose name matches no leader is skipped whole.
void TGameXml::readRelations() {
  const TXmlNode* root = scenarioData->getRelations();
  coalition_offers = intAt(root, "coalition_offers") != 0;
  endorsement_offers = intAt(root, "endorsement_offers") != 0;
  non_aggression_offers = intAt(root, "non_aggression_offers") != 0;
  viceleader_offers = intAt(root, "viceleader_offers") != 0;
  const TXmlNode* list = need(root, "leaders");
  for (int i = 0; i < list->getChildCount(); ++i) {
    const TXmlNode* item = list->getChild(i);
    TLeader* from = parties->GetLeaderByName(attributeOf(item, "from"));
    TLeader* to = parties->GetLeaderByName(attributeOf(item, "to"));
    if (from && to) setRelationBothWays(from, to, parseRelationLevel(item->getText()));
  }
}

// The events container is made only when none exists yet, so a second read adds to the same
// container instead of replacing it.
void TGameXml::readEvents() {
  if (!events) events = std::make_unique<TScenarioEvents>(this);
  const TXmlNode* root = scenarioData->getEvents();
  const TXmlNode* random = childAt(root, "random_events");
  // Random events are off when the "random_events" element is absent, and also when its "on"
  // attribute reads 0.
  random_events = random && intOfAttribute(random, "on") != 0;
  // Simple issue events are read only when random events are on. Their elements are otherwise left
  // unread.
  if (random_events)
    if (const TXmlNode* simple = childAt(random, "simple_issue_events"))
      for (int i = 0; i < simple->getChildCount(); ++i) {
        const TXmlNode* item = simple->getChild(i);
        TIssue* issue = nationIssue(idOf(item));
        const TXmlNode* headlines = childAt(item, "headlines");
        // An entry whose id matches no national issue, or one that has no headlines, adds no
        // event.
        if (!issue || !headlines) continue;
        auto event = std::make_unique<TSSimpleEvent>();
        event->issue = issue;
        // Each headline child's text becomes one text of the event, kept in file order.
        for (int k = 0; k < headlines->getChildCount(); ++k) event->AddText(headlines->getChild(k)->getText());
        events->AddSimpleEvent(std::move(event));
      }
  // Scripted events are read whether random events are on or not.
  if (TXmlNode* scripted = childAt(root, "scripted_events")) readScriptedEvents(scripted);
}

// Each child becomes one scenario event. Its counts, chance and dates are read first, then its
// conditions and outcomes are attached, and then it goes to events. This relies on events already
// existing, which readEvents makes sure of before it calls this.
void TGameXml::readScriptedEvents(TXmlNode* list) {
  for (int i = 0; i < list->getChildCount(); ++i) {
    TXmlNode* e = list->getChild(i);
    auto event = std::make_unique<TScenarioEvent>();
    event->id = idOf(e);
    event->timesCanOccur = intAt(e, "times_can_occur");
    event->willOccur = intAt(e, "will_occur") != 0;
    event->chanceOccurs = intAt(e, "chance_occurs");
    event->startDate = dateAt(e, "start_date");
    event->endDate = dateAt(e, "end_date");
    readEventConditions(event.get(), e);
    readEventOutcomes(event.get(), e);
    events->AddScenarioEvent(std::move(event));
  }
}

// A missing "conditions" element leaves the event with no conditions.
void TGameXml::readEventConditions(TScenarioEvent* event, TXmlNode* element) {
  const TXmlNode* list = childAt(element, "conditions");
  if (!list) return;
  for (int i = 0; i < list->getChildCount(); ++i) {
    const TXmlNode* item = list->getChild(i);
    auto condition = std::make_unique<TEventCondition>(parseConditionKind(attributeOf(item, "type")));
    // Only the first child gives the subject id. Any further children are ignored.
    condition->subjectId = idOf(item->getChild(0));
    event->AddCondition(std::move(condition));
  }
}

// A missing "outcomes" element leaves the event with no outcomes. Each outcome holds its own
// chance, profile and centre-move values, its headline and the national issue it affects.
void TGameXml::readEventOutcomes(TScenarioEvent* event, TXmlNode* element) {
  const TXmlNode* list = childAt(element, "outcomes");
  if (!list) return;
  for (int i = 0; i < list->getChildCount(); ++i) {
    const TXmlNode* o = list->getChild(i);
    auto outcome = std::make_unique<TEventOutcome>();
    outcome->chance = intAt(o, "chance");
    outcome->profileChange = intAt(o, "profile_change");
    outcome->centreMoveChance = intAt(o, "chance_issue_center_moves");
    outcome->centreMoveDistance = intAt(o, "distance_issue_center_moves");
    outcome->targetCentre = parseIdeology(textAt(o, "target_issue_center"));
    outcome->momentumChange = intAt(o, "momentum_change");
    outcome->headline = textAt(o, "headline");
    // If the id matches no national issue, issue is whatever nationIssue returns for that id.
    outcome->issue = nationIssue(idOf(need(o, "issue_affected")));
    if (const TXmlNode* effects = childAt(o, "effects"))
      for (int k = 0; k < effects->getChildCount(); ++k) {
        // The element's own name gives the effect's target and its id gives the target id. Its
        // first child's name gives the effect kind, and that child's "effect" value gives the
        // amount.
        const TXmlNode* item = effects->getChild(k);
        const TXmlNode* amount = item->getChild(0);
        // An effect element with no child carries no kind or amount, so it is skipped.
        if (!amount) continue;
        auto effect =
            std::make_unique<TEventOutcomeEffect>(parseEffectTarget(item->name), parseEffectKind(amount->name));
        effect->targetId = idOf(item);
        effect->amount = intOf(amount, "effect");
        outcome->AddEffect(std::move(effect));
      }
    event->AddOutcome(std::move(outcome));
  }
}

namespace {

std::unique_ptr<TDebate> readDebate(const TXmlNode* e) {
  auto debate = std::make_unique<TDebate>();
  debate->date = dateAt(e, "date");
  // The debate is marked French only when the language word passes isFrenchDebateWord. Any other
  // word, or an empty one, gives 0.
  debate->french = isFrenchDebateWord(textAt(e, "language")) ? 1 : 0;
  debate->percentToQualify = intAt(e, "percent_to_qualify");
  return debate;
}

}  // namespace

// The flag is reset first so that it reflects only the debates read this time. It turns true as
// soon as any primary or general debate is French.
void TGameXml::readDebates() {
  hasFrenchDebate = false;
  const TXmlNode* debates = childAt(scenarioData->getScenario(), "debates");
  if (!debates) return;
  // Primary debates are read only while primaries_on is set. Each child names a party, and that
  // child's own children are the party's debates.
  if (const TXmlNode* primaries = childAt(debates, "primaries"); primaries && primaries_on)
    for (int i = 0; i < primaries->getChildCount(); ++i) {
      const TXmlNode* item = primaries->getChild(i);
      TParty* party = parties->GetPartyByName(idOf(item));
      // Debates under an unknown party name are dropped together with it.
      if (!party) continue;
      for (int k = 0; k < item->getChildCount(); ++k) {
        auto debate = readDebate(item->getChild(k));
        hasFrenchDebate = hasFrenchDebate || debate->french;
        party->AddDebate(std::move(debate));
      }
    }
  if (const TXmlNode* general = childAt(debates, "general_election"))
    for (int i = 0; i < general->getChildCount(); ++i) {
      const TXmlNode* item = general->getChild(i);
      auto debate = readDebate(item);
      hasFrenchDebate = hasFrenchDebate || debate->french;
      // A debate with no "type" element, or with a type word other than the vice-leader one, goes
      // to the leader debates.
      const TXmlNode* type = childAt(item, "type");
      (type && isViceLeaderDebateWord(type->getText()) ? viceLeaderDebates : leaderDebates)
          .push_back(std::move(debate));
    }
}

void TGameXml::readInterviewers() {
  const TXmlNode* list = childAt(scenarioData->getScenario(), "interviewers");
  // Without an "interviewers" element the interviewer list is left as it was.
  if (!list) return;
  for (int i = 0; i < list->getChildCount(); ++i) {
    const TXmlNode* e = list->getChild(i);
    auto interviewer = std::make_unique<TInterviewer>();
    interviewer->name = textAt(e, "name");
    interviewer->stance = parseIdeology(textAt(e, "stance"));
    interviewer->visibility = parseVisibilityWord(textAt(e, "visibility"));
    interviewer->contentiousness = parseContentiousnessWord(textAt(e, "contentiousness"));
    interviewers.push_back(std::move(interviewer));
  }
}

void TGameXml::readAdTypes() {
  // The container is made only if absent, so ad types read later are appended to earlier ones.
  if (!adTypes) adTypes = std::make_unique<TAdTypes>();
  const TXmlNode* root = scenarioData->getAds();
  for (int i = 0; i < root->getChildCount(); ++i) {
    const TXmlNode* e = root->getChild(i);
    auto type = std::make_unique<TAdType>();
    type->id = idOf(e);
    type->name = textAt(e, "name");
    type->description = textAt(e, "description");
    type->universal = intAt(e, "universal_distribution") != 0;
    type->costCoefficient = realAt(e, "cost_coefficient");
    type->basePower = intAt(e, "base_power");
    type->backfireChance = intAt(e, "attack_backfire_chance");
    type->attackPowerBonus = intAt(e, "attack_power_bonus");
    type->turnsToStart = intAt(e, "turns_to_start");
    type->turnsToCancel = intAt(e, "turns_to_cancel");
    type->maxTurnsCanRun = intAt(e, "max_turns_can_run");
    type->immediatelyAvailable = intAt(e, "immediately_available");
    const TXmlNode* qualities = need(e, "ad_qualities");
    for (int k = 0; k < qualities->getChildCount(); ++k) {
      const TXmlNode* q = qualities->getChild(k);
      // The budget is truncated toward zero, so a budget of 1500.9 becomes 1500 and one of -2.7
      // becomes -2.
      type->AddQuality(textAt(q, "name"), static_cast<int>(std::trunc(realAt(q, "budget"))), intAt(q, "turns_to_make"),
                       intAt(q, "chance_of_success"));
    }
    adTypes->Add(std::move(type));
  }
}

namespace {

// A running mate's cost is read as a whole number: a fractional text ("2.5")
// reads 0, as the validator warns.
double mateCost(const TXmlNode* cost) { return fractionReadsAsZero(cost, "viceleaders") ? 0 : intOf(cost, "viceleaders"); }

}  // namespace

void TGameXml::readActivities() {
  const TXmlNode* root = scenarioData->getActivities();
  // There are two passes: leaders first, then running mates. Each list goes to its own activity
  // vector, kept in file order.
  for (const bool runningMates : {false, true}) {
    const TXmlNode* list = need(root, runningMates ? "viceleaders" : "leaders");
    for (int i = 0; i < list->getChildCount(); ++i) {
      const TXmlNode* e = list->getChild(i);
      auto activity = std::make_unique<TActivity>();
      activity->SetKind(parseActivityKind(idOf(e)));
      activity->name = textAt(e, "name");
      const std::string path = scenarioPicture("activity_images", textAt(e, "picture"));
      activity->picture = std::make_unique<TBitmap>();
      // The picture is loaded for both kinds, but only leader activities keep the path.
      activity->picture->LoadFromFile(path);
      activity->energyPoints = intAt(e, "energy_points");
      activity->commandPoints = intAt(e, "command_points");
      if (runningMates) {
        // A running mate's cost is read as a whole number and then scaled. A cost of 3 with
        // money_coefficient 2 gives 6, and a cost of "2.5" gives 0.
        activity->cost = mateCost(need(e, "cost")) * money_coefficient;
      } else {
        activity->picturePath = path;
        // A leader's cost keeps its fraction: 2.5 with money_coefficient 2 gives 5.
        activity->cost = realAt(e, "cost", "leaders") * money_coefficient;
      }
      activity->basePower = intAt(e, "base_power");
      activity->nationalNewsChance = intAt(e, "chance_national_news");
      activity->backfireChance = intAt(e, "chance_backfire");
      activity->hasIssueFocus = intAt(e, "has_issue_focus") != 0;
      activity->requiresLocation = intAt(e, "requires_location") != 0;
      (runningMates ? viceLeaderActivities : leaderActivities).push_back(std::move(activity));
    }
  }
}

std::vector<std::unique_ptr<TEndorser>> TGameXml::readEndorsers() {
  std::vector<std::unique_ptr<TEndorser>> list;
  // The scenario's own endorsers are used when it lists any. Otherwise four generated ones take
  // their place.
  if (scenarioData->getEndorsers()->getChildCount() > 0)
    readEndorserList(list);
  else
    makeDefaultEndorsers(list);
  // endorserCount is the number actually kept, which can be fewer than the scenario lists, since
  // readEndorserList drops some.
  endorserCount = static_cast<int>(list.size());
  return list;
}

namespace {

int stanceScore(std::string_view word) {
  const std::string upper = KeywordUpper(word);
  // The word is compared after KeywordUpper. "leaning" scores 25, "decided" scores 50, and every
  // other word scores 0.
  return upper == "LEANING" ? 25 : upper == "DECIDED" ? 50 : 0;
}

// The chance attribute of a foot-soldier entry: absent 100; an empty one
// reads 0 as every number does (the validator tells it).
int soldierChanceOf(const TXmlNode* footsoldiers) {
  if (!footsoldiers->getAttributeByName("chance")) return 100;
  return intOfAttribute(footsoldiers, "chance");
}

}  // namespace

// Every player's offer scores are sized to the number of entries before any is read. k counts only
// the endorsers kept, so a score at k belongs to the k-th endorser in the returned list, not to
// the k-th entry.
void TGameXml::readEndorserList(std::vector<std::unique_ptr<TEndorser>>& list) {
  const TXmlNode* root = scenarioData->getEndorsers();
  const int count = root->getChildCount();
  const int regionCount = getNumRegions();
  for (const auto& player : players) player->endorserOffers->Resize(count);
  std::vector<TRegionKey> regionKeys;
  // Ids and names are gathered once and shared by every entry's region lookup.
  for (int r = 0; r < regionCount; ++r) regionKeys.push_back({regions[r]->id, regions[r]->description->name});
  int k = 0;
  for (int i = 0; i < count; ++i) {
    const TXmlNode* e = root->getChild(i);
    const bool hasEndDate = !isNoDate(need(e, "end_date"));
    // Without an end date the date is 0, and hasEndDate tells that apart from a real date.
    const TDateTime endDate = hasEndDate ? dateAt(e, "end_date") : 0;

    // Regions the entry does not reach keep these arrays' initial values.
    QUIBintArray momentum(regionCount), soldiers(regionCount), soldierChance(regionCount);
    // Each region's name once, however often the list names it ("-1" and
    // its own id, or "-1" twice): a save holds one name a region.
    TStringList names;
    const TEndorserRegions affected = endorserRegions(need(e, "political_units_affected"), regionKeys);
    // reached holds region indexes into regions. entryOf gives, for each index, the list element
    // its values come from.
    for (const int r : affected.reached) {
      const TXmlNode* item = affected.entryOf[static_cast<size_t>(r)];
      // Added to the endorsed candidate's momentum on a slot of the region
      // when he is endorsed; the validator keeps a region's endorsers within
      // what a save holds of it.
      momentum.setValue(r, intAt(item, "momentum"));
      const TXmlNode* fs = need(item, "footsoldiers");
      soldiers.setValue(r, intOf(fs));
      soldierChance.setValue(r, soldierChanceOf(fs));
      names.Add(regionKeys[static_cast<size_t>(r)].name);
    }
    const bool allRegions = affected.allRegions;

    // The issue is the nation's slot of that id: the attribute slots keep
    // the focus-slot order (experience 2, familiarity 3).
    const TXmlNode* issueElement = need(e, "issues")->getChild(0);
    const TIssue* issue = nationIssue(idOf(issueElement));
    const int issueSlot = issue ? issue->slotIndex : -1;
    const int favored = parseIdeology(textAt(issueElement, "favored_position"));

    // Party stances are applied before leader stances. A leader named on his own therefore
    // overrides the score his party gave him, because SetScore on the same slot k runs later.
    for (const char* stances : {"party_stance", "leader_stance"}) {
      const bool byParty = stances[0] == 'p';
      const TXmlNode* stanceList = need(e, stances);
      for (int s = 0; s < stanceList->getChildCount(); ++s) {
        const TXmlNode* item = stanceList->getChild(s);
        std::vector<TLeader*> concerned;
        if (byParty) {
          // A party stance reaches every leader of the party.
          if (const TParty* party = parties->GetPartyByName(idOf(item))) concerned = party->leaders;
        } else if (TLeader* leader = parties->GetLeaderByName(idOf(item))) {
          concerned.push_back(leader);
        }
        // A stance of nobody in play is skipped whole: its word is not read.
        if (concerned.empty()) continue;
        const int score = stanceScore(textAt(item, "initial_stance"));
        // A leader with no player has no offers, so he gets no score.
        for (TLeader* leader : concerned)
          if (leader->player) leader->player->endorserOffers->SetScore(k, score);
      }
    }

    auto endorser =
        std::make_unique<TEndorser>(regionCount, issueSlot, favored, intAt(e, "monetary_bonus"), textAt(e, "name"),
                                    momentum, soldiers, soldierChance, hasEndDate, endDate, intAt(e, "pp_effect"),
                                    textAt(e, "description"), allRegions, std::string(), &names);
    // Without a start date it is 0.
    endorser->startDate = isNoDate(need(e, "start_date")) ? 0 : dateAt(e, "start_date");
    // Whether an endorser is kept is decided on whole days: its start, its end only when it has
    // one, and the scenario's start date. A dropped entry leaves k where it is.
    if (!endorserIsKept(WholeDay(endorser->startDate), hasEndDate ? std::optional<int>(WholeDay(endDate)) : std::nullopt,
                        WholeDay(startDate))) {
      // The next endorser takes this place: it must not inherit the stances.
      for (const auto& player : players) player->endorserOffers->SetScore(k, 0);
      continue;
    }
    list.push_back(std::move(endorser));
    // k moves on only for a kept endorser, which keeps the scores in line with the list.
    ++k;
  }
}

void TGameXml::makeDefaultEndorsers(std::vector<std::unique_ptr<TEndorser>>& list) {
  const int regionCount = getNumRegions();
  // Four endorsers are made. Each one reaches all regions, has no end date, a name of "" and a
  // description of "none", and a 50 foot-soldier chance with zero soldiers in every region.
  for (int n = 0; n < 4; ++n) {
    // When Random(2) comes out nonzero, the endorser brings money and no momentum. Otherwise it
    // brings momentum and no money.
    const int money = Random(2) != 0 ? fundraising_coefficient * GetMoneyScale() * 2 : 0;
    QUIBintArray momentum(regionCount);
    if (money == 0) {
      // Momentum of 1 goes to at most six regions, each region taken when Random(spread) gives 0.
      // With 20 regions, spread is 4, and the walk stops after the sixth region is set.
      const int spread = regionCount / 5;
      int set = 0;
      for (int r = 0; r < regionCount && set < 6; ++r)
        if (Random(spread) == 0) {
          momentum.setValue(r, 1);
          ++set;
        }
    }
    QUIBintArray soldiers(regionCount), soldierChance(regionCount);
    soldierChance.setAllValues(50);
    // The issue slot and the favoured position are drawn at random: Random(18) for the slot and 1
    // + Random(7) for the position.
    const int issue = Random(18);
    const int favored = 1 + Random(7);
    list.push_back(std::make_unique<TEndorser>(regionCount, issue, favored, money, std::string(), momentum, soldiers,
                                               soldierChance, false, 0, 5, "none", true, std::string(), nullptr));
  }
}
