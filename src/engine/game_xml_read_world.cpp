// Scenario readers of the settings, the region tree with its issues and
// contests, and the starting vote shares.
#include <cmath>
#include <limits>

#include "data/elections/ballot.h"
#include "data/world/economy.h"
#include "data/elections/election_event.h"
#include "data/world/issue.h"
#include "data/world/issue_position.h"
#include "data/world/keywords.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/elections/seats.h"
#include "data/world/money_scale.h"
#include "engine/game_xml.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

// Matching is on the KeywordUpper form, so "wed" and "WED" both give 3. Sunday is 0, and any other
// text, empty included, also gives 0.
int readPollResultsDay(std::string_view text) {
  static const char* const kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  const std::string upper = KeywordUpper(text);
  for (int day = 0; day < 7; ++day)
    if (upper == kDays[day]) return day;
  return 0;
}

std::unique_ptr<TIssuePosition> readIssuePosition(const TXmlNode* element) {
  // The position's value is parsed as an ideology from its name attribute.
  auto position = std::make_unique<TIssuePosition>(parseIdeology(textAt(element, "name")));
  position->id = idOf(element);
  position->description = textAt(element, "description");
  position->fundraising = intAt(element, "fundraising");
  return position;
}

}  // namespace

// Copies of issues.xml's positions of one issue definition.
void addDefinitionPositions(TIssue& issue, const TXmlNode* definition) {
  const TXmlNode* positions = childAt(definition, "positions");
  // Attribute-type definitions and definitions without a positions list add nothing.
  if (!positions || !issue.isIssue) return;
  for (int i = 0; i < positions->getChildCount(); ++i) issue.AddPosition(readIssuePosition(positions->getChild(i)));
}

void TGameXml::readScenarioSettings() {
  const TXmlNode* s = scenarioData->getScenario();
  name = textAt(s, "name");
  // The selection screen adds the folder; a headless game takes the folder
  // the scenario was read from.
  const TXmlNode* path = childAt(s, "scenariopath");
  scenariopath = path && !path->getText().empty() ? path->getText() : scenarioData->path;
  regionalism_on = intAt(s, "regionalism_on") != 0;
  economy_on = intAt(s, "economy_on") != 0;
  spies_on = intAt(s, "spies_on") != 0;
  fogofwar_on = intAt(s, "fogofwar_on") != 0;
  // A set trialPrimaries overrides the scenario's own primaries_on flag.
  primaries_on = trialPrimaries ? *trialPrimaries : intAt(s, "primaries_on") != 0;
  dynamism_on = intAt(s, "dynamism_on") != 0;
  computer_difficulty = intAt(s, "computer_difficulty");
  position = textAt(s, "leader/position");
  institution = textAt(s, "leader/institution");
  appointed_by = textAt(s, "leader/appointed_by");
  spareText1.clear();
  currency_symbol = textAt(s, "currency_symbol");
  base_cp = intAt(s, "base_cp");
  max_per_player = intAt(s, "advertising/max_per_player");
  pac = intAt(s, "advertising/pac");
  ban_days_before_election = intAt(s, "advertising/ban_days_before_election");
  setMoneyCoefficient(intAt(s, "money_coefficient"));
  fundraising_coefficient = intAt(s, "fundraising_coefficient");
  // Without primaries, both coefficients are fixed at 2.0 and the file's values are not read.
  if (primaries_on) {
    intra_party_coefficient = realAt(s, "intra_party_coefficient");
    inter_party_coefficient = realAt(s, "inter_party_coefficient");
  } else {
    intra_party_coefficient = 2.0;
    inter_party_coefficient = 2.0;
  }
  economy->value = intAt(s, "economy/initial");
  // Economy targets are required. Each trend's weight comes from the chance attribute, and its
  // speed from a parsed word.
  const TXmlNode* targets = need(s, "economy/targets");
  for (int i = 0; i < targets->getChildCount(); ++i) {
    const TXmlNode* t = targets->getChild(i);
    auto trend = std::make_unique<EconomyTrend>();
    trend->targetValue = intAt(t, "economy_target");
    trend->weight = intAt(t, "chance");
    trend->speed = parseEconomySpeed(textAt(t, "speed"));
    economy->AddTrend(std::move(trend));
  }
  setDaysPerTurn();
  generalElectionStart = dateAt(s, "general_election/start_date");
  // With primaries, the game opens on the primaries start date; otherwise it opens on the general
  // election start. The election day is the general election's end date either way.
  startDate = primaries_on ? dateAt(s, "primaries/start_date") : generalElectionStart;
  electionDay = dateAt(s, "general_election/end_date");
  today = startDate;
  pollresults_day = readPollResultsDay(textAt(s, "pollresults_day"));
  spareFlag = false;
}

void TGameXml::readPoliticalUnits() {
  // The first child of the political units is the nation. It is never passed to addRegion, so it
  // does not enter regions, and its regionNumber is set last, to its number of children.
  const TXmlNode* element = scenarioData->getPoliticalUnits()->getChild(0);
  nation = std::make_unique<TPoliticalUnit>(this, idOf(element), nullptr);
  nation->kind = TPoliticalUnit::kAggregate;
  readPoliticalUnit(nation.get(), const_cast<TXmlNode*>(element));
  // Children are read before the nation's issue centres and election events, because for an
  // aggregate both of those are built from its children.
  readPoliticalUnits(need(element, "political_units"), nation.get());
  readIssueCenters(nation.get(), const_cast<TXmlNode*>(element));
  readElectionEvents(const_cast<TXmlNode*>(element), nation.get());
  nation->regionNumber = nation->GetChildCount();
}

void TGameXml::readPoliticalUnits(TXmlNode* list, TPoliticalUnit* parent) {
  // Each region's figures fit an int, and so must their sum.
  long long population = 0;
  long long voters = 0;
  for (int i = 0; i < list->getChildCount(); ++i) {
    TXmlNode* element = list->getChild(i);
    auto unit = std::make_unique<TPoliticalUnit>(this, idOf(element), parent);
    const TXmlNode* below = childAt(element, "political_units");
    // A unit is an aggregate only if it has a non-empty political_units list. An empty list makes
    // it a leaf.
    unit->kind = below && below->getChildCount() > 0 ? TPoliticalUnit::kAggregate : TPoliticalUnit::kLeaf;
    readPoliticalUnit(unit.get(), element);
    // The recursion runs before addRegion, so a unit's descendants are numbered before the unit
    // itself. Leaves therefore get lower region numbers than the units that contain them.
    if (unit->kind == TPoliticalUnit::kAggregate) readPoliticalUnits(const_cast<TXmlNode*>(below), unit.get());
    readIssueCenters(unit.get(), element);
    TPoliticalUnit* added = unit.get();
    parent->AddChild(std::move(unit));
    added->regionNumber = getNumRegions();
    addRegion(added);
    readElectionEvents(element, added);
    population += added->description->population;
    voters += added->description->eligible_voters;
  }
  if (population > std::numeric_limits<int>::max() || voters > std::numeric_limits<int>::max())
    throw EScenarioError(regionSumFault(list, population, voters), fileOf(list));
  // An aggregate's population and voter count come from these sums, since readPoliticalUnit reads
  // those figures for leaves alone.
  parent->description->population = static_cast<int>(population);
  parent->description->eligible_voters = static_cast<int>(voters);
}

void TGameXml::readPoliticalUnit(TPoliticalUnit* unit, TXmlNode* element) {
  TPoliticalUnitDescription& d = *unit->description;
  d.name = textAt(element, "name");
  d.layer = textAt(element, "layer");
  d.abbreviation = textAt(element, "abbreviation");
  // Aggregates skip these two fields; their parent call fills them with the sums of their
  // children.
  if (unit->kind == TPoliticalUnit::kLeaf) {
    d.population = intAt(element, "population");
    d.eligible_voters = intAt(element, "eligible_voters");
  }
  d.capital = textAt(element, "capital");
  d.flag = textAt(element, "flag");
  d.motto = textAt(element, "motto");
  d.logo = textAt(element, "logo");
  d.party_with_existing_majority = idOf(need(element, "party_with_existing_majority"));
  d.party_with_governor = idOf(need(element, "party_with_governor"));
  const TXmlNode* cities = need(element, "cities");
  for (int i = 0; i < cities->getChildCount(); ++i) d.AddCity(cities->getChild(i)->getText());
  d.year_of_entry = intAt(element, "year_of_entry");
  d.nickname = textAt(element, "nickname");
  d.blurb = textAt(element, "blurb");
  d.poll_open_time = intAt(element, "poll_open_time");
  const TXmlNode* map = need(element, "map");
  // Fill positions and the label position are optional, though the map element itself is required.
  if (const TXmlNode* fills = childAt(map, "fill_positions"))
    for (int i = 0; i < fills->getChildCount(); ++i) {
      const TXmlNode* p = fills->getChild(i);
      d.AddFillPosition(Point(intAt(p, "x"), intAt(p, "y")));
    }
  if (const TXmlNode* label = childAt(map, "abbreviation_position"))
    d.abbreviation_position = Point(intAt(label, "x"), intAt(label, "y"));
}

void TGameXml::readIssueCenters(TPoliticalUnit* unit, TXmlNode* element) {
  TPoliticalUnitIssues& unitSlots = *unit->issues;
  if (unit->kind == TPoliticalUnit::kAggregate) {
    // An aggregate's slots are the union of its children's issues by id, in the order they are
    // first met.
    for (const auto& child : unit->children)
      for (const auto& issue : child->issues->issueSlots) {
        if (unitSlots.GetIssueByName(issue->id)) continue;
        auto copy = std::make_unique<TIssue>();
        copy->Assign(*issue);
        copy->isIssue = issue->isIssue;
        copy->slotIndex = unitSlots.GetIssueCount();
        unitSlots.AddIssue(std::move(copy));
      }
    for (const auto& slot : unitSlots.issueSlots) {
      double centre = 0;
      double importance = 0;
      int count = 0;
      // Centre and importance are plain means over the children that have the issue, not weighted
      // by population. Child centres of 2 and 4 give 3.
      for (const auto& child : unit->children)
        if (const TIssue* own = child->issues->GetIssueByName(slot->id)) {
          centre += own->centre;
          importance += own->importance;
          ++count;
        }
      if (count > 0) {
        slot->centre = centre / count;
        slot->importance = importance / count;
      }
    }
    return;
  }
  const TXmlNode* nationElement = scenarioData->getPoliticalUnits()->getChild(0);
  const TXmlNode* nationCentres = need(nationElement, "issue_centers");
  TXmlNode* ownCentres = need(element, "issue_centers");
  const TXmlNode* definitions = scenarioData->getIssues();
  // A leaf's importance comes from the nation's profile for the mode in play, while its centre
  // comes from the leaf's own centre entry.
  const char* profile = primaries_on ? "initial_primaries_profile" : "initial_generalelection_profile";
  for (int i = 0; i < definitions->getChildCount(); ++i) {
    const TXmlNode* definition = definitions->getChild(i);
    const std::string id = idOf(definition);
    const TXmlNode* national = nationCentres->findChildByAttribute("issue", "id", id);
    const TXmlNode* own = ownCentres->findNodeByAttribute("issue", "id", id);
    // An issue needs both a nation entry and the leaf's own entry, or the leaf gets no slot for
    // it.
    if (!national || !own) continue;
    auto issue = std::make_unique<TIssue>();
    issue->id = id;
    issue->name = textAt(definition, "name");
    issue->isIssue = isIssueNotAttribute(textAt(definition, "type")) ? 1 : 0;
    issue->importance = parseImportance(UpperCase(textAt(national, profile)));
    if (issue->isIssue) {
      issue->centre = parseIdeology(UpperCase(textAt(own, "center")));
      addDefinitionPositions(*issue, definition);
    }
    issue->slotIndex = unitSlots.GetIssueCount();
    unitSlots.AddIssue(std::move(issue));
  }
}

void TGameXml::readElectionEvents(TXmlNode* element, TPoliticalUnit* unit) {
  if (unit->kind == TPoliticalUnit::kAggregate) {
    unit->CreateAggregateElectionEvents();
    // Each child with no contest for that contest's party gets a placeholder. The placeholder
    // copies the date, the seat rule, the party and the ballot's parties, with each party added
    // using false, and it is marked held.
    for (const auto& contest : unit->electionEvents)
      for (const auto& child : unit->children) {
        if (child->GetElectionEventForParty(contest->party)) continue;
        auto placeholder = std::make_unique<TElectionEvent>(child.get(), contest->electionType);
        placeholder->date = contest->date;
        placeholder->seats->allocationRule = contest->seats->allocationRule;
        placeholder->party = contest->party;
        for (int b = 0; b < contest->ballot->GetCount(); ++b)
          placeholder->ballot->AddParty(contest->ballot->GetPartyOnBallot(b)->party, false);
        placeholder->held = true;
        child->AddElectionEvent(std::move(placeholder));
      }
    return;
  }
  const TXmlNode* list = need(element, "election_events");
  for (int i = 0; i < list->getChildCount(); ++i) {
    TXmlNode* e = list->getChild(i);
    const int kind = parseElectionKind(textAt(e, "type"));
    // The lambda lets contestIsRead test whether a party id belongs to a party that was created.
    if (!contestIsRead(e, primaries_on, [&](const std::string& id) { return parties->GetPartyByName(id) != nullptr; }))
      continue;
    std::unique_ptr<TElectionEvent> contest;
    // A party contest puts only its own party on the ballot. The general election takes every
    // party, with the flag from ballotHoldsParty, and its date is electionDay whatever the file
    // says.
    if (kind != TElectionEvent::kGeneral) {
      TParty* party = parties->GetPartyByName(idOf(need(e, "party")));
      contest = std::make_unique<TElectionEvent>(unit, kind);
      contest->date = dateAt(e, "date");
      contest->party = party;
      contest->closed = parseOpenClosed(textAt(e, "open_closed"));
      contest->ballot->AddParty(party, true);
      if (const TXmlNode* bonus = childAt(e, "profile_bonus")) contest->profileBonus = intOf(bonus);
    } else {
      contest = std::make_unique<TElectionEvent>(unit, kind);
      contest->date = electionDay;
      contest->closed = false;
      const TXmlNode* ballot = childAt(e, "ballot");
      for (const auto& party : parties->parties)
        contest->ballot->AddParty(party.get(), ballotHoldsParty(ballot, party->id));
    }
    contest->seats->allocationRule = parseSeatAllocation(textAt(e, "seat/type"));
    contest->seats->totalSeats = intAt(e, "seat/number");
    // The seat cut-off is optional; without it, cutOff keeps its default.
    if (const TXmlNode* cut = childAt(e, "seat/cut_off")) contest->seats->cutOff = realOf(cut);
    unit->AddElectionEvent(std::move(contest));
  }
}

// --- starting vote shares ---

namespace {

struct Shares {
  // The four shares, in percent, for the committed, undecided, leaning and alienated blocks.
  double c, u, l, a;
};

Shares readShares(const TXmlNode* e, double universalAlienated) {
  Shares s{realAt(e, "committed"), realAt(e, "undecided"), realAt(e, "leaning"), realAt(e, "alienated")};
  // An alienated share of -1 stands for the scenario's universal value.
  if (s.a == -1) s.a = universalAlienated;
  return s;
}

void addBlock(TPeople& people, double votes, TLeader* candidate, TParty* party, int category) {
  TPerson block;
  block.votes = votes;
  block.candidate = candidate;
  block.party = party;
  block.category = category;
  people.AddPerson(block);
}

// Four blocks in the order undecided, leaning, committed, alienated.
void addBlocks(TPeople& people, TLeader* candidate, TParty* party, double u, double l, double c, double a) {
  addBlock(people, u, candidate, party, VoteCategory::kUndecided);
  addBlock(people, l, candidate, party, VoteCategory::kLeaning);
  addBlock(people, c, candidate, party, VoteCategory::kCommitted);
  addBlock(people, a, candidate, party, VoteCategory::kAlienated);
}

}  // namespace

void TGameXml::readPercentages() {
  const TXmlNode* root = scenarioData->getPercentages();
  // The universal value is read first because readShares falls back on it. Aggregates, the nation
  // among them, return at once, so only leaves get a TPeople.
  universal_alienated = realAt(root, "universal_alienated");
  for (TPoliticalUnit* region : regions) readStartingPercentages(region);
  readStartingPercentages(nation.get());
}

void TGameXml::readStartingPercentages(TPoliticalUnit* unit) {
  if (unit->kind == TPoliticalUnit::kAggregate) return;
  unit->people = std::make_unique<TPeople>(unit);
  TPeople& people = *unit->people;
  TXmlNode* units = need(scenarioData->getPercentages(), "political_units");
  const TXmlNode* element = units->findNodeByAttribute("political_unit", "id", unit->id);
  const double E = unit->description->eligible_voters;
  // An entry that names a party not created is skipped.
  if (element) {
    const TXmlNode* list = need(element, "parties");
    for (int i = 0; i < list->getChildCount(); ++i) {
      const TXmlNode* partyElement = list->getChild(i);
      TParty* party = parties->GetPartyByName(idOf(partyElement));
      if (!party) continue;
      if (!primaries_on) {
        const TXmlNode* g = need(partyElement, "general_election");
        const double p = realAt(g, "starting_percentage");
        const Shares s = readShares(g, universal_alienated);
        // For example, with E 1000, a 10, p 40, u 20, l 30 and c 50, N is 900, giving undecided
        // 72, leaning 108, committed 180 and alienated 0.4*100 = 40. That totals 400, which is 40%
        // of E, and it all goes to the party's first leader.
        const double N = E * (100 - s.a) * 0.01;
        TLeader* candidate = party->GetLeader(0);
        addBlocks(people, candidate, party, p / 100 * s.u / 100 * N, p / 100 * s.l / 100 * N, p / 100 * s.c / 100 * N,
                  p / 100 * (E - N));
        continue;
      }
      const TXmlNode* primaries = need(partyElement, "primaries");
      const double P = realAt(primaries, "starting_percentage");
      const TXmlNode* leaders = need(primaries, "leaders");
      // S adds the starting shares of listed candidates in play, so with 30 and 20 it is 50, and
      // the shares become 60 and 40.
      double S = 0;
      for (int k = 0; k < leaders->getChildCount(); ++k)
        if (party->GetLeaderByName(idOf(leaders->getChild(k))))
          S += realAt(leaders->getChild(k), "starting_percentage");
      for (int k = 0; k < leaders->getChildCount(); ++k) {
        const TXmlNode* e = leaders->getChild(k);
        TLeader* candidate = party->GetLeaderByName(idOf(e));
        if (!candidate) continue;
        const Shares s = readShares(e, universal_alienated);
        const double T = s.c + s.u + s.l;
        // A zero share total, or no listed candidate in play, would divide by zero, so that
        // candidate adds no blocks.
        if (T <= 0 || S == 0) continue;
        const double share = realAt(e, "starting_percentage") * 100 / S;
        // Committed, undecided and leaning are rescaled to sum to 100, while alienated keeps its
        // raw value. With E 1000, P 50, a share of 60, c 50, u 30, l 20 and a 10, the blocks are
        // 81 undecided, 54 leaning, 135 committed and 30 alienated. That totals 300, which is 60%
        // of 50% of E.
        const double c = s.c * 100 / T, u = s.u * 100 / T, l = s.l * 100 / T;
        const double N = E * (100 - s.a) * 0.01;
        addBlocks(people, candidate, party, share / 100 * u / 100 * N * P / 100, share / 100 * l / 100 * N * P / 100,
                  share / 100 * c / 100 * N * P / 100, share / 100 * s.a / 100 * E * P / 100);
      }
    }
    // A region the file leaves out keeps an empty electorate without figures.
    people.population = unit->description->population;
    people.eligibleVoters = unit->description->eligible_voters;
  }
  // The total is updated whether or not the file had an entry for the region.
  people.UpdateVoterTotal();
}
