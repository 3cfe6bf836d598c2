/*
 * Creates and maintains leader and running-mate elements across a scenario's XML files. New people
 * come from fixed templates, and their primaries entries are added, copied or moved across every
 * region of the percentages file. Deleting a person strips references to the id from primaries,
 * relations, endorser stances and the party's lists. A second group keeps chosen running mates
 * (selected_veep) consistent: being in play decides whose choice counts, a choice must come from
 * the candidate's own list, and only one candidate in play may hold it. A displaced candidate
 * takes the first free mate of his list or loses his choice. The rest builds display names and
 * status messages.
 */
#include "editor/person_elements.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "editor/utils.h"
#include "engine/scenario_running_mates.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

// Fixed order of the seven attribute names; kPersonAttributeCaptions holds their captions at the
// same indexes.
const char* const kPersonAttributes[7] = {"leadership", "integrity", "experience", "issue_familiarity",
                                         "charisma",   "stamina",   "debating"};
const char* const kPersonAttributeCaptions[7] = {"Leadership", "Integrity", "Experience", "Issue Familiarity",
                                                "Charisma",   "Stamina",   "Debating"};

namespace {


// The parent takes ownership of the child, and the returned raw pointer stays usable while the
// parent keeps it, so callers can nest further leaves under it.
TXmlNode* addLeaf(TXmlNode& to, const char* name, std::string_view text = {}) {
  auto node = std::make_unique<TXmlNode>(&to);
  node->name = name;
  node->setText(text);
  TXmlNode* added = node.get();
  to.addChild(std::move(node));
  return added;
}

void addAttributes(TXmlNode& person) {
  TXmlNode* attributes = addLeaf(person, "attributes");
  // Every attribute starts at 3.
  for (const char* name : kPersonAttributes) addLeaf(*attributes, name, "3");
}

// The regions of percentages.xml.
TXmlNode* percentageRegions(const TScenarioData& data) {
  TXmlNode* root = data.getPercentages();
  return root ? root->getChildByName("political_units") : nullptr;
}

// The party's primaries "leaders" list in a region; null when the region
// lacks any step of the path.
TXmlNode* primariesList(TXmlNode& region, const std::string& partyId) {
  TXmlNode* parties = region.getChildByName("parties");
  TXmlNode* party = parties ? parties->findNodeByAttribute("party", "id", partyId) : nullptr;
  TXmlNode* primaries = party ? party->getChildByName("primaries") : nullptr;
  return primaries ? primaries->getChildByName("leaders") : nullptr;
}

// Visits the regions in file order; does nothing when there is no percentages file or it has no
// political_units.
void forEachRegion(const TScenarioData& data, const std::function<void(TXmlNode&)>& f) {
  TXmlNode* regions = percentageRegions(data);
  if (!regions) return;
  for (int i = 0; i < regions->getChildCount(); ++i) f(*regions->getChild(i));
}

// A null root counts as not holding the id.
bool anyElementHasId(TXmlNode* root, const std::string& id) {
  return root && root->findNodeByAttribute("", "id", id) != nullptr;
}

}  // namespace

// Empty when the element is null or has no id attribute, so an empty result must not be matched as
// a real id (see forgetCandidate).
std::string idOf(const TXmlNode* element) {
  const TXmlAttribute* id = element ? element->getAttributeByName("id") : nullptr;
  return id ? id->value : std::string();
}

std::string personCaption(const TXmlNode& person) {
  const TXmlNode* first = person.getChildByName("firstname");
  const TXmlNode* last = person.getChildByName("lastname");
  // The separating space is always there, so a person with neither name gives a single space;
  // callers trim before testing for empty.
  return (first ? first->getText() : "") + " " + (last ? last->getText() : "");
}

std::string unnamed(const std::string& id) { return id.empty() ? "(no name)" : "(no name, id " + id + ")"; }

std::string shownCaption(const TXmlNode& person) {
  const std::string caption = personCaption(person);
  // A blank or whitespace-only caption falls back to the unnamed text, e.g. "(no name, id x1)".
  return Trim(caption).empty() ? unnamed(idOf(&person)) : caption;
}

std::string shownPartyName(const TXmlNode& party) {
  const TXmlNode* name = party.getChildByName("name");
  const std::string text = name ? name->getText() : "";
  return Trim(text).empty() ? unnamed(idOf(&party)) : text;
}

// Tries four sources in order. First comes "alabama" if the political units hold it, then the
// first region in percentages that has an id, then the first unit found depth-first or its first
// subunit, and finally an empty id.
std::string defaultHomeRegion(const TScenarioData& data) {
  TXmlNode* units = data.getPoliticalUnits();
  if (units && units->findNodeByAttribute("political_unit", "id", "alabama")) return "alabama";
  if (TXmlNode* regions = percentageRegions(data))
    for (int i = 0; i < regions->getChildCount(); ++i)
      if (const std::string id = idOf(regions->getChild(i)); !id.empty()) return id;
  if (units) {
    // The first region below the nation, or the nation when it has none.
    TXmlNode* first = nullptr;
    std::function<void(TXmlNode&)> find = [&](TXmlNode& n) {
      // The search stops at the first political_unit with an id; any other element is descended
      // into.
      for (int i = 0; i < n.getChildCount() && !first; ++i) {
        TXmlNode& child = *n.getChild(i);
        if (child.name == "political_unit" && !idOf(&child).empty()) {
          TXmlNode* below = child.getChildByName("political_units");
          // For example, a nation unit whose political_units list starts with a state gives that
          // state, and a nation with no subunits gives the nation.
          first = below && below->getChildCount() > 0 ? below->getChild(0) : &child;
        } else {
          find(child);
        }
      }
    };
    find(*units);
    if (first) return idOf(first);
  }
  return "";
}

std::string newPersonId(const TScenarioData& data) {
  // newElementId is given a test that counts an id as taken when any element of the parties file
  // or the percentages file carries it.
  return newElementId([&](const std::string& id) {
    return anyElementHasId(data.getParties(), id) || anyElementHasId(data.getPercentages(), id);
  });
}

// Builds a leader element not yet attached to any party. It gets default fields, seven attributes
// at 3, and empty viceleaders and crusaders lists.
std::unique_ptr<TXmlNode> makeLeader(const TScenarioData& data, const std::string& id) {
  auto leader = std::make_unique<TXmlNode>();
  leader->name = "leader";
  leader->setAttribute("id", id);
  addLeaf(*leader, "default_on", "0");
  addLeaf(*leader, "title");
  addLeaf(*leader, "firstname", "New");
  addLeaf(*leader, "lastname", "Leader");
  addLeaf(*leader, "primaries_description", "Enter Primaries Description");
  addLeaf(*leader, "generalelection_description", "Enter General Election Description");
  addLeaf(*leader, "leader_color", "red");
  TXmlNode* goals = addLeaf(*leader, "goals");
  addLeaf(*goals, "percentage", "-1");
  addLeaf(*goals, "seats", "0");
  addLeaf(*leader, "image_large", "default_large.bmp");
  addLeaf(*leader, "image_small", "default_small.bmp");
  addLeaf(*leader, "sex", "male");
  addLeaf(*leader, "home_political_unit")->setAttribute("id", defaultHomeRegion(data));
  addLeaf(*leader, "age", "50");
  addLeaf(*leader, "starting_funds", "100000");
  addLeaf(*leader, "language_bonus", "-1");
  addLeaf(*leader, "how_well_known", "medium");
  addLeaf(*leader, "established_primaries", "3");
  addLeaf(*leader, "political_influence_points", "10");
  addAttributes(*leader);
  TXmlNode* platform = addLeaf(*leader, "platform");
  if (TXmlNode* issues = data.getIssues()) {
    for (int i = 0; i < issues->getChildCount(); ++i) {
      const TXmlNode* issue = issues->getChild(i);
      const TXmlNode* type = issue->getChildByName("type");
      const TXmlAttribute* issueId = issue->getAttributeByName("id");
      // Only issues with both a type and an id, whose type reads positionissue in any letter case,
      // get a platform entry, each starting at center.
      if (!type || !issueId || LowerCase(type->getText()) != "positionissue") continue;
      addLeaf(*platform, "issue", "center")->setAttribute("id", issueId->value);
    }
  }
  addLeaf(*leader, "viceleaders");
  addLeaf(*leader, "crusaders");
  return leader;
}

std::unique_ptr<TXmlNode> makeViceLeader(const TScenarioData& data, const std::string& id) {
  // The home region is computed once, so the home unit and the single bonus entry name the same
  // region.
  const std::string home = defaultHomeRegion(data);
  auto mate = std::make_unique<TXmlNode>();
  mate->name = "viceleader";
  mate->setAttribute("id", id);
  addLeaf(*mate, "firstname", "New");
  addLeaf(*mate, "lastname", "ViceLeader");
  addLeaf(*mate, "sex", "male");
  addLeaf(*mate, "home_political_unit")->setAttribute("id", home);
  addLeaf(*mate, "age", "50");
  addLeaf(*mate, "language_bonus", "-1");
  addLeaf(*mate, "how_well_known", "medium");
  addLeaf(*mate, "political_points_cost", "1");
  addAttributes(*mate);
  TXmlNode* bonuses = addLeaf(*mate, "percentage_bonuses");
  TXmlNode* unit = addLeaf(*bonuses, "political_unit");
  unit->setAttribute("id", home);
  addLeaf(*unit, "bonus", "0");
  return mate;
}

void addPrimariesEntries(const TScenarioData& data, const std::string& partyId, const std::string& leaderId) {
  // Regions where the party has no primaries leaders list are skipped, so the leader appears only
  // where the party already runs primaries; all five numbers start at 0.
  forEachRegion(data, [&](TXmlNode& region) {
    TXmlNode* list = primariesList(region, partyId);
    if (!list) return;
    TXmlNode* entry = addLeaf(*list, "leader");
    entry->setAttribute("id", leaderId);
    for (const char* name : {"starting_percentage", "committed", "leaning", "undecided", "alienated"})
      addLeaf(*entry, name, "0");
  });
}

void copyPrimariesEntries(const TScenarioData& data, const std::string& fromId, const std::string& toId) {
  forEachRegion(data, [&](TXmlNode& region) {
    // Takes the first leader entry found in each region under the old id and appends a copy beside
    // it under the new id; the original stays.
    TXmlNode* entry = region.findNodeByAttribute("leader", "id", fromId);
    if (!entry || !entry->parent) return;
    auto copy = std::make_unique<TXmlNode>(entry->parent);
    copy->copyFrom(*entry);
    copy->setAttribute("id", toId);
    entry->parent->addChild(std::move(copy));
  });
}

void movePrimariesEntries(const TScenarioData& data, const std::string& leaderId, const std::string& oldPartyId,
                          const std::string& newPartyId) {
  forEachRegion(data, [&](TXmlNode& region) {
    TXmlNode* from = primariesList(region, oldPartyId);
    TXmlNode* to = primariesList(region, newPartyId);
    TXmlNode* entry = from ? from->findChildByAttribute("leader", "id", leaderId) : nullptr;
    // Nothing moves when the region has no entry under the old party or both parties resolve to
    // the same list.
    if (!entry || from == to) return;
    // A region where the new party holds no primaries keeps no share of the
    // candidate under the party he left.
    if (!to)
      from->removeChild(entry);
    else
      to->addChild(from->removeChild(entry));
  });
}

namespace {

// Frees every child of `list` that `names` picks; how many.
int removeChildren(TXmlNode* list, const std::function<bool(const TXmlNode&)>& names) {
  int removed = 0;
  // Walks from the last child down, so removing one never shifts a child not yet visited; a null
  // list yields 0.
  for (int i = list ? list->getChildCount() - 1 : -1; i >= 0; --i)
    if (names(*list->getChild(i))) {
      list->removeChild(list->getChild(i));
      ++removed;
    }
  return removed;
}

std::string attributeOf(const TXmlNode& element, const char* name) {
  const TXmlAttribute* a = element.getAttributeByName(name);
  return a ? a->value : std::string();
}

}  // namespace

void forgetCandidate(const TScenarioData& data, const std::string& leaderId, TForgotten& forgotten) {
  // An empty id returns at once: idOf gives every element without an id an empty id, and all of
  // them would match. The counts are added to forgotten, never reset.
  if (leaderId.empty()) return;
  forEachRegion(data, [&](TXmlNode& region) {
    TXmlNode* parties = region.getChildByName("parties");
    for (int p = 0; parties && p < parties->getChildCount(); ++p) {
      TXmlNode* primaries = parties->getChild(p)->getChildByName("primaries");
      forgotten.primariesEntries +=
          removeChildren(primaries ? primaries->getChildByName("leaders") : nullptr,
                         [&](const TXmlNode& e) { return e.name == "leader" && idOf(&e) == leaderId; });
    }
  });
  if (TXmlNode* relations = data.getRelations())
    forgotten.relations += removeChildren(relations->getChildByName("leaders"), [&](const TXmlNode& e) {
      // A relation goes when the leader is at either end.
      return attributeOf(e, "from") == leaderId || attributeOf(e, "to") == leaderId;
    });
  if (TXmlNode* endorsers = data.getEndorsers())
    for (int i = 0; i < endorsers->getChildCount(); ++i)
      forgotten.stances += removeChildren(endorsers->getChild(i)->getChildByName("leader_stance"),
                                          [&](const TXmlNode& e) { return idOf(&e) == leaderId; });
}

namespace {

// The running mates other candidates of the party in play have chosen.
std::set<std::string> chosenByOthers(const TXmlNode& party, const TXmlNode& leader) {
  std::set<std::string> taken;
  const TXmlNode* leaders = party.getChildByName("leaders");
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
    const TXmlNode* other = leaders->getChild(k);
    // Only other candidates in play count; their choices are kept as text, so duplicate ids
    // collapse.
    if (other == &leader || !candidateInPlay(*other)) continue;
    if (const TXmlNode* selected = other->getChildByName("selected_veep")) taken.insert(selected->getText());
  }
  return taken;
}

// The candidate takes the first running mate of his list that no other
// candidate in play has chosen; none when every one is taken.
void takeFreeMate(TXmlNode& leader, TXmlNode& selected, const TXmlNode& party) {
  const std::vector<std::string> own = runningMatesOfTheChosen(party, leader);
  const std::set<std::string> taken = chosenByOthers(party, leader);
  // For example, own [m1, m2, m3] with m1 taken gives m2; if all are taken, the selected_veep
  // element is removed.
  const auto free = std::find_if(own.begin(), own.end(), [&](const std::string& id) { return !taken.count(id); });
  if (free == own.end())
    leader.removeChild(&selected);
  else
    selected.setText(*free);
}

// The candidate's chosen running mate (kept in the file beside the list the
// player chooses from) stays one of that list that no other candidate in
// play has chosen; it goes when none is left.
void settleSelectedMate(TXmlNode& leader, const TXmlNode& party) {
  TXmlNode* selected = leader.getChildByName("selected_veep");
  if (!selected) return;
  const std::vector<std::string> own = runningMatesOfTheChosen(party, leader);
  // The choice stays when it is on his list and no other candidate in play holds it; otherwise
  // takeFreeMate replaces or removes it.
  if (std::find(own.begin(), own.end(), selected->getText()) != own.end() &&
      !chosenByOthers(party, leader).count(selected->getText()))
    return;
  takeFreeMate(leader, *selected, party);
}

}  // namespace

bool forgetStandIn(TXmlNode& party, const std::string& leaderId) {
  // A bare entry only stands for the candidate; once he is gone the game
  // would read it as a running mate of its own, which it cannot.
  return removeChildren(party.getChildByName("viceleaders"),
                        [&](const TXmlNode& e) { return idOf(&e) == leaderId && e.getChildCount() == 0; }) > 0;
}

// Only records, changing no choice: leaders whose own list lost the id go to forgotten.lists, and
// those who chose the id go to forgotten.choosers for chooseFreeMates. It does nothing for a
// person without an id or a party without leaders.
void forgetOnLists(TXmlNode& party, const TXmlNode& person, TForgotten& forgotten) {
  const std::string id = idOf(&person);
  TXmlNode* leaders = party.getChildByName("leaders");
  const TXmlNode* mates = party.getChildByName("viceleaders");
  if (id.empty() || !leaders) return;
  // The id stays where it still names someone of the party: a candidate,
  // whom his rivals are offered once he has lost the convention, or a
  // running mate's entry of its own.
  const auto other = [&](const TXmlNode* list, bool withFields) {
    for (int i = 0; list && i < list->getChildCount(); ++i) {
      const TXmlNode* e = list->getChild(i);
      if (e != &person && idOf(e) == id && (!withFields || e->getChildCount() > 0)) return true;
    }
    return false;
  };
  const bool stillNamed = other(leaders, false) || other(mates, true);
  for (int i = 0; i < leaders->getChildCount(); ++i) {
    TXmlNode* leader = leaders->getChild(i);
    if (leader == &person) continue;
    if (!stillNamed &&
        removeChildren(leader->getChildByName("viceleaders"), [&](const TXmlNode& e) { return idOf(&e) == id; }) > 0)
      forgotten.lists.push_back(leader);
    const TXmlNode* chosen = leader->getChildByName("selected_veep");
    // A mate of his own under a candidate's id is the one chosen, whoever
    // else the id names; a deleted candidate was never a chosen mate.
    if (chosen && chosen->getText() == id && (person.name == "viceleader" || !other(mates, true)))
      forgotten.choosers.push_back(leader);
  }
}

void chooseFreeMates(const TXmlNode& party, const std::vector<TXmlNode*>& choosers) {
  // Choosers whose selected_veep has already gone are skipped.
  for (TXmlNode* leader : choosers)
    if (TXmlNode* selected = leader->getChildByName("selected_veep")) takeFreeMate(*leader, *selected, party);
}

// Trims the moved leader's own running-mate list to ids the new party knows, as mate entries or as
// leaders, never his own id.
void adoptCandidate(TXmlNode& party, TXmlNode& leader) {
  TXmlNode* own = leader.getChildByName("viceleaders");
  if (!own) {
    own = addLeaf(leader, "viceleaders");
  }
  // Only what the new party can give stays: its running mates' entries
  // and its candidates, his rivals now, not the old party's.
  const TXmlNode* entries = party.getChildByName("viceleaders");
  const TXmlNode* rivals = party.getChildByName("leaders");
  const auto ofTheParty = [&](const std::string& id) {
    return id != idOf(&leader) && ((entries && entries->findChildByAttribute("", "id", id)) ||
                                   (rivals && rivals->findChildByAttribute("", "id", id)));
  };
  removeChildren(own, [&](const TXmlNode& e) { return !ofTheParty(idOf(&e)); });
  // With none left he takes every running-mate entry of the party,
  // so that he can still run in the general election.
  if (own->getChildCount() == 0)
    for (int k = 0; entries && k < entries->getChildCount(); ++k)
      if (const std::string id = idOf(entries->getChild(k)); ofTheParty(id))
        addLeaf(*own, "viceleader")->setAttribute("id", id);
  // Runs last, so the kept choice is checked against the trimmed list.
  settleSelectedMate(leader, party);
}

// A leader counts when both his default_on and his party's are non-zero. Otherwise the first party
// in file order with a non-empty leaders list decides, and only its first leader counts. For
// example, with every flag off, only the first leader of the first such party is in play.
bool candidateInPlay(const TXmlNode& leader) {
  const auto on = [](const TXmlNode* e) {
    const TXmlNode* flag = e ? e->getChildByName("default_on") : nullptr;
    return flag && flag->getInt() != 0;
  };
  const TXmlNode* party = leader.parent ? leader.parent->parent : nullptr;
  if (on(&leader) && on(party)) return true;
  const TXmlNode* parties = party ? party->parent : nullptr;
  for (int p = 0; parties && p < parties->getChildCount(); ++p)
    if (const TXmlNode* leaders = parties->getChild(p)->getChildByName("leaders");
        leaders && leaders->getChildCount() > 0)
      return leaders->getChild(0) == &leader;
  return false;
}

std::vector<std::string> partyRunningMates(const TXmlNode& party) {
  return partyRunningMateIds(party, candidateInPlay);
}

// Returns how many candidates in play were left with no free mate.
int giveRunningMates(TXmlNode& party) {
  TXmlNode* leaders = party.getChildByName("leaders");
  std::set<std::string> taken;
  std::vector<TXmlNode*> without;
  // Those who hold a mate keep him, in file order as the game takes them:
  // one of the party's once he is its one candidate in play.
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
    TXmlNode* leader = leaders->getChild(k);
    if (!candidateInPlay(*leader)) continue;
    const TXmlNode* selected = leader->getChildByName("selected_veep");
    const std::vector<std::string> mates =
        partyRunningMateIds(party, [leader](const TXmlNode& candidate) { return &candidate == leader; });
    const auto isMate = [&](const std::string& id) { return std::find(mates.begin(), mates.end(), id) != mates.end(); };
    // A choice is kept only if it is a party mate for this leader alone and no earlier candidate
    // kept it. For example, when A and B are both in play and both chose m1, A keeps m1 and B goes
    // to the second pass.
    if (!(selected && isMate(selected->getText()) && taken.insert(selected->getText()).second))
      without.push_back(leader);
  }
  // The others take a free one of their own lists; no list changes.
  int left = 0;
  for (TXmlNode* leader : without) {
    const std::vector<std::string> own = runningMatesOfTheChosen(party, *leader);
    const auto free = std::find_if(own.begin(), own.end(), [&](const std::string& id) { return !taken.count(id); });
    TXmlNode* selected = leader->getChildByName("selected_veep");
    if (free == own.end()) {
      ++left;
      if (selected) leader->removeChild(selected);
      continue;
    }
    taken.insert(*free);
    (selected ? selected : addLeaf(*leader, "selected_veep"))->setText(*free);
  }
  return left;
}

std::vector<TXmlNode*> candidatesInPlay(const TXmlNode& party) {
  std::vector<TXmlNode*> inPlay;
  const TXmlNode* leaders = party.getChildByName("leaders");
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k)
    if (candidateInPlay(*leaders->getChild(k))) inPlay.push_back(leaders->getChild(k));
  return inPlay;
}

std::vector<TGivenUpMate> settleComersMates(TXmlNode& party, const std::vector<TXmlNode*>& comers) {
  std::vector<TGivenUpMate> given;
  const TXmlNode* leaders = party.getChildByName("leaders");
  // The comers not yet settled hold nothing against the others.
  std::set<const TXmlNode*> waiting(comers.begin(), comers.end());
  for (TXmlNode* comer : comers) {
    waiting.erase(comer);
    TXmlNode* selected = comer->getChildByName("selected_veep");
    // Comers without a choice, or no longer in play, are passed over.
    if (!selected || !candidateInPlay(*comer)) continue;
    const TXmlNode* holder = nullptr;
    for (int k = 0; leaders && k < leaders->getChildCount() && !holder; ++k) {
      const TXmlNode* other = leaders->getChild(k);
      const TXmlNode* chosen = other->getChildByName("selected_veep");
      if (other != comer && !waiting.count(other) && chosen && chosen->getText() == selected->getText() &&
          candidateInPlay(*other))
        holder = other;
    }
    if (!holder) continue;
    // Recorded before takeFreeMate, so mateId keeps the mate given up while the element then shows
    // the new choice, if any.
    given.push_back({comer, holder, selected->getText()});
    takeFreeMate(*comer, *selected, party);
  }
  return given;
}

std::string givenUpMateStatus(const std::string& who, const TGivenUpMate& given) {
  // The party is two levels up (leader inside leaders inside party); the message names the new
  // mate or says there is none.
  const TXmlNode& party = *given.leader->parent->parent;
  const TXmlNode* taken = given.leader->getChildByName("selected_veep");
  const std::string held = runningMateName(party, given.mateId) + " is " + personName(*given.holder) + "'s";
  if (taken)
    return who + " was given " + runningMateName(party, taken->getText()) + " as chosen running mate: " + held + ".";
  return who + " has no chosen running mate (<selected_veep>): " + held + ", and " + pronounsOf(given.leader).his +
         " Vice Leaders page lists no other free running mate of the party.";
}

std::string newMateStatus(const TXmlNode& leader, const char* him) {
  const TXmlNode* taken = leader.getChildByName("selected_veep");
  // him is the text naming whom the leader had chosen; it is placed into the message as given.
  const std::string who = personName(leader) + ", who had chosen " + him + ",";
  if (taken)
    return who + " was given " + runningMateName(*leader.parent->parent, taken->getText()) + " as chosen running mate";
  return who + " has no chosen running mate (<selected_veep>) now: " + pronounsOf(&leader).his +
         " Vice Leaders page lists no other free running mate of the party";
}

// Counts leaders whose status exists and is not "off"; a leader without a status is not counted. A
// party without leaders_selected is left alone and gives {0, 0}; otherwise the pair holds the old
// value and the count.
std::pair<int, int> recountCandidatesInPlay(TXmlNode& party) {
  TXmlNode* selected = party.getChildByName("leaders_selected");
  if (!selected) return {0, 0};
  const TXmlNode* leaders = party.getChildByName("leaders");
  int inPlay = 0;
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
    const TXmlNode* status = leaders->getChild(k)->getChildByName("status");
    inPlay += status && status->getText() != "off" ? 1 : 0;
  }
  const int before = selected->getInt();
  // A count written otherwise but meaning the same stays as it is.
  if (before != inPlay) selected->setText(IntToStr(inPlay));
  return {before, inPlay};
}

std::string quotedId(const std::string& id) {
  // Appended piece by piece: GCC 12 misreads a literal put in front of a
  // temporary text as an overflow.
  std::string text = "\"";
  text += id;
  text += '"';
  return text;
}

std::string partyName(const TXmlNode* party) {
  const TXmlNode* name = party ? party->getChildByName("name") : nullptr;
  // Falls back to the party with its quoted id when the trimmed name is empty, e.g. the party
  // "x1".
  const std::string text = Trim(name ? name->getText() : "");
  return text.empty() ? "the party " + quotedId(idOf(party)) : text;
}

std::string personName(const TXmlNode& person) {
  // Falls back to the quoted id when the trimmed caption is empty.
  const std::string name = Trim(personCaption(person));
  return name.empty() ? quotedId(idOf(&person)) : name;
}

std::string runningMateName(const TXmlNode& party, const std::string& mateId) {
  const TXmlNode* parties = party.parent;
  for (int p = 0; parties && p < parties->getChildCount(); ++p) {
    const TXmlNode* mates = parties->getChild(p)->getChildByName("viceleaders");
    const TXmlNode* mate = mates ? mates->findChildByAttribute("", "id", mateId) : nullptr;
    if (mate && mate->getChildCount() > 0) return personName(*mate);
  }
  return quotedId(mateId);
}
