#include "engine/scenario_running_mates.h"

#include <algorithm>
#include <optional>

#include "data/candidates/leader.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/xml_node.h"

namespace {

bool holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The ids of the party's candidates in play.
std::vector<std::string> candidatesInPlay(const TXmlNode& party, const TCandidateInPlay& inPlay) {
  // A party with no <leaders> yields an empty list; ids come in file order, and duplicates are
  // kept.
  std::vector<std::string> ids;
  const TXmlNode* leaders = childAt(&party, "leaders");
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k)
    if (inPlay(*leaders->getChild(k))) ids.push_back(idOf(leaders->getChild(k)));
  return ids;
}

}  // namespace

bool isStandIn(const TXmlNode& party, const TXmlNode& entry) {
  if (entry.getChildCount() > 0) return false;
  const TXmlNode* leaders = childAt(&party, "leaders");
  // Matches every candidate, in play or not, so a fieldless entry under an off candidate's id is
  // still no running mate.
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k)
    if (idOf(leaders->getChild(k)) == idOf(&entry)) return true;
  return false;
}

bool statusInPlay(const TXmlNode& leader) {
  // A candidate with no <status> element is out of play, since the test needs the element present.
  const TXmlNode* status = childAt(&leader, "status");
  // Letter case counts ("Off" plays); the blanks of an indented file do not.
  return status && Trim(status->getText()) != "off";
}

std::vector<const TXmlNode*> partyRunningMateElements(const TXmlNode& party, const TCandidateInPlay& inPlay) {
  std::vector<const TXmlNode*> mates;
  const std::vector<std::string> candidates = candidatesInPlay(party, inPlay);
  const TXmlNode* list = childAt(&party, "viceleaders");
  for (int k = 0; list && k < list->getChildCount(); ++k)
    if (!holds(candidates, idOf(list->getChild(k))) && !isStandIn(party, *list->getChild(k)))
      mates.push_back(list->getChild(k));
  return mates;
}

std::vector<std::string> partyRunningMateIds(const TXmlNode& party, const TCandidateInPlay& inPlay) {
  std::vector<std::string> ids;
  for (const TXmlNode* mate : partyRunningMateElements(party, inPlay)) ids.push_back(idOf(mate));
  return ids;
}

std::vector<std::string> runningMateList(const TXmlNode& leader) {
  std::vector<std::string> ids;
  const TXmlNode* own = childAt(&leader, "viceleaders");
  for (int k = 0; own && k < own->getChildCount(); ++k)
    if (const std::string id = idOf(own->getChild(k)); !id.empty() && !holds(ids, id)) ids.push_back(id);
  return ids;
}

std::vector<std::string> reachableRunningMates(const TXmlNode& party, const TXmlNode& leader,
                                               const TCandidateInPlay& inPlay) {
  // The pool joins the party's mates with every other in-play candidate, each of whom may join at
  // the convention if beaten; the leader's own id is left out, so he is never his own mate.
  std::vector<std::string> pool = partyRunningMateIds(party, inPlay);
  for (const std::string& rival : candidatesInPlay(party, inPlay))
    if (rival != idOf(&leader)) pool.push_back(rival);
  std::vector<std::string> reachable;
  // Walking the leader's list rather than the pool keeps his order.
  for (const std::string& id : runningMateList(leader))
    if (holds(pool, id)) reachable.push_back(id);
  return reachable;
}

// The first path passes the "running mate" role because that name has another range elsewhere in
// parties.xml; the attribute paths pass no role.
const TRunningMateNumber kRunningMateNumbers[8] = {{"political_points_cost", "running mate"},
                                                   {"attributes/charisma", ""},
                                                   {"attributes/stamina", ""},
                                                   {"attributes/leadership", ""},
                                                   {"attributes/integrity", ""},
                                                   {"attributes/experience", ""},
                                                   {"attributes/issue_familiarity", ""},
                                                   {"attributes/debating", ""}};

std::vector<std::string> runningMateFaults(const TXmlNode& entry, const TXmlNode* politicalUnits,
                                           const std::string& where) {
  std::vector<std::string> faults;
  // With an empty where, the prefix is just "parties.xml: ".
  const std::string at = "parties.xml: " + (where.empty() ? "" : where + ": ");
  // Records a missing element and returns true, so the number check below runs only on elements
  // that exist.
  const auto missing = [&](std::string_view path) {
    if (childAt(&entry, path)) return false;
    faults.push_back(at + "missing element <" + std::string(path) + ">");
    return true;
  };
  for (const char* path : {"firstname", "lastname", "how_well_known", "sex"}) missing(path);
  for (const TRunningMateNumber& number : kRunningMateNumbers)
    if (!missing(number.path))
      if (std::optional<std::string> wrong = numberFault(childAt(&entry, number.path), number.role))
        faults.push_back(*wrong);
  // The nation is the first child of the political_units document; with no document, or an empty
  // one, bonus regions are not checked.
  const TXmlNode* nation =
      politicalUnits && politicalUnits->getChildCount() > 0 ? politicalUnits->getChild(0) : nullptr;
  const TXmlNode* regions = childAt(nation, "political_units");
  const TXmlNode* bonuses = childAt(&entry, "percentage_bonuses");
  for (int b = 0; bonuses && b < bonuses->getChildCount(); ++b) {
    const TXmlNode* bonus = bonuses->getChild(b);
    const std::string region = idOf(bonus);
    // With a nation but no political_units list under it, every bonus region is reported unknown.
    if (nation && !(regions && regions->findChildByAttribute("", "id", region)))
      faults.push_back(at + "unknown region id \"" + region + "\"");
    if (!childAt(bonus, "bonus"))
      faults.push_back(at + "missing element <bonus>");
    else if (std::optional<std::string> wrong = numberFault(childAt(bonus, "bonus")))
      faults.push_back(*wrong);
  }
  return faults;
}

std::vector<std::string> runningMatesOfTheChosen(const TXmlNode& party, const TXmlNode& leader,
                                                 const TXmlNode* politicalUnits) {
  // The in-play test holds only for this leader, so every other candidate counts as off, and
  // entries under their ids that carry fields become mates.
  const std::vector<const TXmlNode*> pool =
      partyRunningMateElements(party, [&leader](const TXmlNode& candidate) { return &candidate == &leader; });
  // An unfinished one is never offered: the game would refuse the start.
  std::vector<std::string> whole;
  for (const TXmlNode* mate : pool)
    if (runningMateFaults(*mate, politicalUnits).empty()) whole.push_back(idOf(mate));
  std::vector<std::string> mates;
  for (const std::string& id : runningMateList(leader))
    if (holds(whole, id)) mates.push_back(id);
  return mates;
}

TPronouns pronounsOf(const TXmlNode* person) {
  const TXmlNode* sex = childAt(person, "sex");
  // A missing <sex> reads as "male"; parseSexWord returning 0 gives the masculine words, and any
  // other value gives the feminine ones.
  if (parseSexWord(sex ? sex->getText() : "male") == 0) return {"he", "his", "him", "himself"};
  return {"she", "her", "her", "herself"};
}
