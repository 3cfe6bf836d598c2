/*
 * Steps the player through the scenario's parties one at a time, choosing a leader and a running
 * mate for each party in play, and writes the choices back into the scenario XML. start resets the
 * walk. goToCurrentParty skips parties that are not in play, ends with state ok once past the last
 * one, and preselects the first candidate the rules accept. chooseCandidate, nextRunningMate,
 * confirm and back move through the walk, and details builds the texts of whoever is shown. In
 * viewMode the walk is replaced by the single viewedCandidate, and confirm writes nothing.
 */
#include "screens/setup/candidate_selection.h"

#include <algorithm>

#include "data/candidates/colour_words.h"
#include "engine/scenario_running_mates.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/goal_texts.h"
#include "screens/setup/scenario_elements.h"
#include "shared/chance.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_attribute.h"
#include "shared/xml/xml_node.h"

namespace {

// Any status other than "human" or "computer", an empty one included, is shown as "Off".
std::string controlText(const std::string& status) {
  if (status == "human") return "Human";
  if (status == "computer") return "Computer";
  return "Off";
}

}  // namespace

TXmlNode* TCandidateSelection::party() const {
  const TXmlNode* parties = scenarioData ? scenarioData->getParties() : nullptr;
  // Returns null instead of indexing when there is no data, no parties element, or currentParty is
  // out of range.
  return parties && currentParty >= 0 && currentParty < parties->getChildCount() ? parties->getChild(currentParty)
                                                                                 : nullptr;
}

TXmlNode* TCandidateSelection::candidate() const {
  // Null unless party() exists, has a "leaders" child, and currentCandidate indexes one of that
  // child's children.
  const TXmlNode* leaders = party() ? party()->getChildByName("leaders") : nullptr;
  return leaders && currentCandidate >= 0 && currentCandidate < leaders->getChildCount()
             ? leaders->getChild(currentCandidate)
             : nullptr;
}

int TCandidateSelection::candidateCount() const {
  const TXmlNode* leaders = party() ? party()->getChildByName("leaders") : nullptr;
  return leaders ? leaders->getChildCount() : 0;
}

std::string TCandidateSelection::candidateName() const {
  return childText(candidate(), "firstname") + " " + childText(candidate(), "lastname");
}

bool TCandidateSelection::inPlay(int partyIndex) const {
  // Nothing is checked here: scenarioData and its parties must exist, and partyIndex must name one
  // of the parties.
  return statusInPlay(*scenarioData->getParties()->getChild(partyIndex));
}

const TSetUpChoices& TCandidateSelection::judged() const {
  if (choices) return *choices;
  // Built once from scenarioData and kept until start() resets it; a choices pointer set by the
  // caller takes precedence over it.
  if (!ownChoices_) ownChoices_ = std::make_unique<TSetUpChoices>(*scenarioData, false);
  return *ownChoices_;
}

std::vector<int> TCandidateSelection::playingCandidates() const {
  std::vector<int> playing;
  const TXmlNode* leaders = party() ? party()->getChildByName("leaders") : nullptr;
  for (int i = 0; leaders && i < leaders->getChildCount(); ++i)
    if (!judged().choiceRefusal(*party(), *leaders->getChild(i))) playing.push_back(i);
  return playing;
}

bool TCandidateSelection::chooseCandidate(int index, std::string& refusal) {
  const TXmlNode* leaders = party() ? party()->getChildByName("leaders") : nullptr;
  if (!leaders || index < 0 || index >= leaders->getChildCount()) return false;
  const TXmlNode* chosen = leaders->getChild(index);
  const TChoiceRefusal why = judged().choiceRefusal(*party(), *chosen);
  // A choice with no refusal is selected at once and leaves refusal untouched.
  if (!why) {
    selectCandidate(index);
    return true;
  }
  const auto nameOf = [](const TXmlNode* person) {
    return childText(person, "firstname") + " " + childText(person, "lastname");
  };
  // The message depends on the refusal: no running mate is available, the chosen leader is refused
  // himself, or the refusal concerns the different leader named in why.leader.
  if (why.noRunningMate)
    refusal = "No Vice-Presidential candidate is available for " + nameOf(chosen) + ": " + why.text + ".";
  else if (why.leader == chosen)
    refusal = nameOf(chosen) + " cannot be the party's candidate: " + why.text + ".";
  else
    refusal = nameOf(chosen) + " cannot be the party's candidate: " + nameOf(why.leader) +
              " is then off, and the party's entry under " + pronounsOf(why.leader).his +
              " id is read as a running mate: " + why.text + ".";
  std::string names;
  const std::vector<int> playing = playingCandidates();
  for (size_t k = 0; k < playing.size(); ++k)
    names += (k == 0 ? "" : k + 1 == playing.size() ? " or " : ", ") + nameOf(leaders->getChild(playing[k]));
  refusal += names.empty() ? " No candidate of this party can be chosen." : " Please choose " + names + ".";
  return false;
}

void TCandidateSelection::start() {
  state = TState::open;
  // Drops the cached choices so that a new walk judges the data as it now stands.
  ownChoices_.reset();
  currentParty = 0;
  currentCandidate = 0;
  runningMate = -1;
  runningMateElement = nullptr;
  runningMateView = false;
  // Without data or parties the walk ends at once as cancelled.
  if (!scenarioData || !scenarioData->getParties()) {
    state = TState::cancelled;
    return;
  }
  goToCurrentParty();
}

void TCandidateSelection::goToCurrentParty() {
  if (viewMode) {
    // The candidate's parent is the leaders element and that element's parent is the party, so the
    // party index is the grandparent's index.
    if (!viewedCandidate || !viewedCandidate->parent || !viewedCandidate->parent->parent) {
      state = TState::cancelled;
      return;
    }
    currentParty = viewedCandidate->parent->parent->index;
    currentCandidate = viewedCandidate->index;
    selectCandidate(currentCandidate);
    return;
  }
  if (currentParty < 0) {
    state = TState::cancelled;
    return;
  }
  const int count = scenarioData->getParties()->getChildCount();
  while (currentParty < count && !inPlay(currentParty)) ++currentParty;
  if (currentParty >= count) {
    state = TState::ok;
    return;
  }
  // The first candidate the game plays, so that OK takes a choice that
  // plays.
  const std::vector<int> playing = playingCandidates();
  // If no candidate is accepted, index 0 is shown anyway.
  selectCandidate(playing.empty() ? 0 : playing.front());
}

void TCandidateSelection::selectCandidate(int index) {
  // A new candidate always starts with no running mate, so nextRunningMate picks the first entry
  // that fits.
  currentCandidate = index;
  runningMate = -1;
  runningMateElement = nullptr;
  runningMateView = false;
  nextRunningMate();
}

bool TCandidateSelection::nextRunningMate() {
  const int before = runningMate;
  const TXmlNode* own = candidate() ? candidate()->getChildByName("viceleaders") : nullptr;
  TXmlNode* partyMates = party() ? party()->getChildByName("viceleaders") : nullptr;
  // With no entries on either side there is no running mate; the result tells whether that changed
  // anything.
  if (!own || !partyMates || own->getChildCount() == 0 || partyMates->getChildCount() == 0) {
    runningMate = -1;
    runningMateElement = nullptr;
    return before != runningMate;
  }
  // Once chosen he is his party's one candidate in play: an entry with a
  // rival's id is then a running mate of the party, one with his own is not.
  const std::vector<std::string> offered =
      runningMatesOfTheChosen(*party(), *candidate(), scenarioData->getPoliticalUnits());
  const int n = own->getChildCount();
  // The search starts one past the current entry and wraps around: with 3 entries and runningMate
  // 1 it tries 2, 0, 1, and from -1 or from the last entry it starts at 0.
  const int first = runningMate < 0 || runningMate >= n - 1 ? 0 : runningMate + 1;
  for (int k = 0; k < n; ++k) {
    const int entry = (first + k) % n;
    const std::string id = idAttribute(own->getChild(entry));
    // An entry counts only if its id is among those that runningMatesOfTheChosen offers and the
    // party's viceleaders hold an element with that id.
    if (std::find(offered.begin(), offered.end(), id) == offered.end()) continue;
    if (TXmlNode* found = partyMates->findChildByAttribute("", "id", id)) {
      runningMate = entry;
      runningMateElement = found;
      // If the only fitting entry is the current one, the loop comes back to it and false is
      // returned.
      return before != runningMate;
    }
  }
  // No entry fits, so none is chosen; the result is true only if one had been chosen before.
  runningMate = -1;
  runningMateElement = nullptr;
  return before != runningMate;
}

std::vector<std::string> TCandidateSelection::candidateNames() const {
  std::vector<std::string> names;
  const TXmlNode* leaders = party() ? party()->getChildByName("leaders") : nullptr;
  for (int i = 0; leaders && i < leaders->getChildCount(); ++i)
    names.push_back(childText(leaders->getChild(i), "firstname") + " " + childText(leaders->getChild(i), "lastname"));
  return names;
}

bool TCandidateSelection::confirm(std::string& refusal) {
  if (viewMode) {
    state = TState::ok;
    return true;
  }
  TXmlNode* chosen = candidate();
  // Both a candidate and a running mate are required before anything is written.
  if (!chosen || runningMate < 0 || !runningMateElement) {
    refusal = "No Vice-Presidential candidate is available for " + candidateName() +
              ". Please choose another candidate for this party.";
    return false;
  }
  const std::string partyStatus = childText(party(), "status");
  TXmlNode* leaders = party()->getChildByName("leaders");
  // Every other leader of the party is set to "off" and the chosen one takes the party's status,
  // so only he stays in play.
  for (int i = 0; i < leaders->getChildCount(); ++i)
    setChildText(leaders->getChild(i), "status", leaders->getChild(i) == chosen ? partyStatus : "off");
  // The running mate is recorded by id on the chosen leader.
  setChildText(chosen, "selected_veep", idAttribute(runningMateElement));
  ++currentParty;
  goToCurrentParty();
  return true;
}

void TCandidateSelection::back() {
  if (viewMode) return;
  // Steps back over parties not in play; going below the first party leaves currentParty negative,
  // which goToCurrentParty turns into cancelled.
  do {
    --currentParty;
  } while (currentParty >= 0 && !inPlay(currentParty));
  goToCurrentParty();
}

bool TCandidateSelection::backShown() const {
  if (viewMode) return false;
  // Back is offered only when some earlier party is in play.
  for (int p = 0; p < currentParty; ++p)
    if (inPlay(p)) return true;
  return false;
}

TCandidateDetails TCandidateSelection::details() const {
  TCandidateDetails d;
  const TXmlNode* p = party();
  const TXmlNode* c = candidate();
  // Without a party or a candidate every field keeps its default.
  if (!p || !c) return d;
  const TXmlNode* scenario = scenarioData->getScenario();
  d.partyName = childText(p, "name");
  d.logoFile = partyPicturePath(scenarioFolder, childText(p, "picture"), false);
  // The running mate is shown only when the view asks for it and one was found.
  const bool mate = runningMateView && runningMateElement;
  const TXmlNode* person = mate ? runningMateElement : c;

  const std::string title = childText(c, "title");
  d.name = mate ? "Vice-Presidential candidate " + childText(person, "firstname") + " " + childText(person, "lastname")
                : (title == "none" ? "" : title) + " " + childText(c, "firstname") + " " + childText(c, "lastname");
  if (!mate) d.portraitFile = partyPicturePath(scenarioFolder, childText(c, "image_large"), true);
  // The description always comes from the leader, in the running-mate view too.
  d.description = childText(c, viewMode ? "primaries_description" : "generalelection_description");
  d.age = "Age: " + childText(person, "age");
  std::string region;
  // The home region's name is found by the id on home_political_unit among all political units;
  // any missing step leaves it empty.
  if (const TXmlNode* home = person->getChildByName("home_political_unit"))
    if (TXmlNode* units = scenarioData->getPoliticalUnits())
      if (const std::string id = idAttribute(home); !id.empty())
        if (const TXmlNode* found = units->findNodeByAttribute("", "id", id)) region = childText(found, "name");
  d.homeRegion = "Home Region: " + region;

  const TXmlNode* attributes = person->getChildByName("attributes");
  const std::pair<const char*, const char*> lines[] = {
      {"Leadership: ", "leadership"}, {"Integrity: ", "integrity"},
      {"Experience: ", "experience"}, {"Issue Familiarity: ", "issue_familiarity"},
      {"Charisma: ", "charisma"},     {"Stamina: ", "stamina"}};
  for (const auto& [label, child] : lines) d.attributes.push_back(label + childText(attributes, child));

  // The French bonus counts where a French-language debate is held.
  bool french = false;
  const TXmlNode* debates = scenario ? scenario->getChildByName("debates") : nullptr;
  const TXmlNode* held = nullptr;
  if (debates) {
    // In viewMode the leader's bonus depends on his party's primary debates, matched by party id;
    // otherwise the general-election debates count.
    if (viewMode && !mate) {
      if (const TXmlNode* primaries = debates->getChildByName("primaries"))
        held = primaries->findChildByAttribute("party", "id", idAttribute(p));
    } else {
      held = debates->getChildByName("general_election");
    }
  }
  for (int i = 0; held && i < held->getChildCount(); ++i) {
    const TXmlNode* debate = held->getChild(i);
    const TXmlNode* type = debate->getChildByName("type");
    const std::string kind = type ? UpperCase(type->getText()) : "";
    // A running mate counts only debates typed VICELEADER; a leader counts debates typed LEADER or
    // having no type, with case ignored.
    const bool fits = mate ? type && kind == "VICELEADER" : !type || kind == "LEADER";
    if (fits && UpperCase(childText(debate, "language")) == "FRENCH") french = true;
  }
  std::string debating = "Debating: " + childText(attributes, "debating");
  if (french) debating += "   (French bonus: " + childText(person, "language_bonus") + ")";
  d.attributes.push_back(debating);

  const std::string currency = childText(scenario, "currency_symbol");
  // euro is set when the scenario's currency symbol equals either of the two byte sequences
  // tested.
  d.euro = currency == "\xE2\x82\xAC" || currency == "\x80";
  const std::string partyStatus = childText(p, "status");
  // The running mate's view has no funds, goal or established line, and its control follows the
  // party: "human" gives Human and anything else gives Computer.
  if (mate) {
    d.fundsShown = false;
    d.control = partyStatus == "human" ? "Human" : "Computer";
    return d;
  }
  if (const TXmlNode* goals = c->getChildByName("goals"))
    if (const std::string goal = goalTextFromXml(goals); !goal.empty())
      d.goal = "Party goal for this election: " + goal;
  // Each within half an int (the money range), so the sum stays in one.
  int amount = static_cast<int>(childNumber(c, "starting_funds"));
  // Outside viewMode the party's funds are added and the total is raised to the block grant: 500
  // and 1000 make 1500, which becomes 2000 if the grant is 2000.
  if (!viewMode) {
    amount += static_cast<int>(childNumber(p, "funds"));
    const int grant = static_cast<int>(childNumber(p, "generalelection_block_grant"));
    if (amount < grant) amount = grant;
  }
  d.funds = "Funds: " + currency + " " + thousandsText(amount);
  // In viewMode the candidate's own status decides the control; otherwise the party's status does.
  d.control = controlText(viewMode ? childText(c, "status") : partyStatus);
  d.established = "How Established Party: " + childText(p, "established");
  // The running mate's name is filled in only outside viewMode and only when one was found.
  if (!viewMode && runningMateElement)
    d.runningMateName = childText(runningMateElement, "firstname") + " " + childText(runningMateElement, "lastname");
  return d;
}
