#include "engine/scenario_xml.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "data/elections/election_event.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

// Each step takes the first child of that name, so "a/b" is the first <a>, then its first <b>. An
// empty path returns the node itself, and a null node or missing step stops the walk with null.
TXmlNode* childAt(const TXmlNode* node, std::string_view path) {
  TXmlNode* at = const_cast<TXmlNode*>(node);
  while (at && !path.empty()) {
    const auto slash = path.find('/');
    at = at->getChildByName(path.substr(0, slash));
    // With no slash left the rest of the path becomes empty and the loop ends after this step;
    // "a/" also ends after <a>, since the text after the slash is empty.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

TXmlNode* need(const TXmlNode* node, std::string_view path) {
  TXmlNode* found = childAt(node, path);
  // Named as the validator names a fault: the file, then where in it.
  if (!found)
    throw EScenarioError(fileOf(node) + ", " + placeOf(node) + ": missing element <" + std::string(path) + ">",
                         fileOf(node));
  return found;
}

// A null node and an absent attribute both give "", so idOf is "" for an element without an id and
// tagOf then leaves the id out.
std::string attributeOf(const TXmlNode* node, std::string_view attribute) {
  const TXmlAttribute* a = node ? node->getAttributeByName(attribute) : nullptr;
  return a ? a->value : std::string();
}

const std::string& textAt(const TXmlNode* node, std::string_view path) { return need(node, path)->getText(); }

namespace {

std::string tagOf(const TXmlNode* node) {
  const std::string id = idOf(node);
  return "<" + node->name + (id.empty() ? "" : " id=\"" + id + "\"") + ">";
}

}  // namespace

// A null node reads "?", a root its tag alone. For example a <point> in <points> under <region
// id="7"> reads "<point> in <points> of <region id="7">".
std::string placeOf(const TXmlNode* node) {
  if (!node) return "?";
  if (!node->parent) return tagOf(node);
  const std::string place = tagOf(node) + " in " + tagOf(node->parent);
  // Neither says whose it is (a map's points, an outcome's effects): the
  // nearest element around them with an id does.
  if (idOf(node).empty() && idOf(node->parent).empty())
    for (const TXmlNode* owner = node->parent->parent; owner; owner = owner->parent)
      if (!idOf(owner).empty()) return place + " of " + tagOf(owner);
  return place;
}

// The root element's name plus ".xml": any node under a root named parties gives "parties.xml"; a
// null node gives "".
std::string fileOf(const TXmlNode* node) {
  while (node && node->parent) node = node->parent;
  return node ? node->name + ".xml" : std::string();
}

// An element the range table lacks is the calling reader's mistake, not the scenario's, so it
// raises std::logic_error rather than EScenarioError.
const TNumberRange& numberRangeOf(const TXmlNode* at, std::string_view role) {
  const TNumberRange* range = scenarioNumberRange(fileOf(at), at->name, role);
  if (!range) throw std::logic_error("no range for <" + at->name + "> of " + fileOf(at));
  return *range;
}

std::optional<std::string> numberFault(const TXmlNode* at, std::string_view role) {
  std::optional<std::string> fault = scenarioElementNumberFault(at->getText(), numberRangeOf(at, role));
  if (fault) return fileOf(at) + ", " + placeOf(at) + ": " + *fault;
  return std::nullopt;
}

// The fault is checked first, so the realOf call below never raises here.
std::optional<double> numberOf(const TXmlNode* at, std::string_view role) {
  if (!at || numberFault(at, role)) return std::nullopt;
  return realOf(at, role);
}

// Told only when the text reads as empty and that reading is no fault, which means 0 lies within
// the range.
std::optional<std::string> emptyNumberWarning(const TXmlNode* at, std::string_view role) {
  const TNumberRange& range = numberRangeOf(at, role);
  if (!scenarioElementReadsEmpty(at->getText(), range) || scenarioElementNumberFault(at->getText(), range))
    return std::nullopt;
  return fileOf(at) + ", " + placeOf(at) + ": '" + at->getText() + "' reads as 0";
}

// The empty warning comes first; a text with a fault gets no warning, since its fault is told
// instead; only then is a possible thousands separator noted.
std::optional<std::string> numberWarning(const TXmlNode* at, std::string_view role) {
  if (std::optional<std::string> empty = emptyNumberWarning(at, role)) return empty;
  if (numberFault(at, role)) return std::nullopt;
  if (std::optional<std::string> note = scenarioSeparatorNote(at->getText(), numberRangeOf(at, role)))
    return fileOf(at) + ", " + placeOf(at) + ": " + *note;
  return std::nullopt;
}

// True only for a whole-number range whose element reading fails while the general reading
// (scenarioNumber with false) takes the text, as with "2.5".
bool fractionReadsAsZero(const TXmlNode* at, std::string_view role) {
  const TNumberRange& range = numberRangeOf(at, role);
  return range.whole && !scenarioElementNumber(at->getText(), range) && scenarioNumber(at->getText(), false);
}

double realOf(const TXmlNode* at, std::string_view role) {
  if (std::optional<std::string> fault = numberFault(at, role)) throw EScenarioError(*fault, fileOf(at));
  // Read as the fault check read it: the two cannot differ.
  return *scenarioElementNumber(at->getText(), numberRangeOf(at, role));
}

// Asking for an int from a field the table does not mark whole is a reader's mistake, raised as
// std::logic_error.
int intOf(const TXmlNode* at, std::string_view role) {
  if (!numberRangeOf(at, role).whole) throw std::logic_error("<" + at->name + "> is no whole number field");
  return static_cast<int>(realOf(at, role));
}

// For example a population of 3000000000 with voters of 2000000000 names only the population, past
// 2147483647. The last branch names the voters whenever the population is not past, so a caller
// calls this only once one sum is.
std::string regionSumFault(const TXmlNode* list, long long population, long long voters) {
  // Only the sum that is past is named.
  constexpr long long kMax = std::numeric_limits<int>::max();
  const std::string people = std::to_string(population), electorate = std::to_string(voters);
  std::string sums;
  if (population > kMax && voters > kMax)
    sums = "population adds up to " + people + " and their eligible voters to " + electorate + ", both";
  else if (population > kMax)
    sums = "population adds up to " + people + ",";
  else
    sums = "eligible voters add up to " + electorate + ",";
  return fileOf(list) + ", " + placeOf(list) + ": the regions' " + sums + " past " + std::to_string(kMax);
}

namespace {

// The range is found by the attribute's name with the element's name as the role, and must be
// whole, since attributes are read as ints.
const TNumberRange& attributeRangeOf(const TXmlNode* node, std::string_view attribute) {
  const TNumberRange* range = scenarioNumberRange(fileOf(node), attribute, node->name);
  if (!range || !range->whole) throw std::logic_error("no whole range for " + std::string(attribute) + " of <" + node->name + ">");
  return *range;
}

}  // namespace

// A number attribute reads as a whole-number element's text does: blanks
// around it passed over, an empty text (or blanks alone) 0. One that is not
// there at all is none.
std::optional<std::string> attributeNumberFault(const TXmlNode* node, std::string_view attribute) {
  const std::string where = fileOf(node) + ", " + placeOf(node) + ", attribute " + std::string(attribute) + ": ";
  // An absent attribute is a fault, unlike an empty one, which reads as 0 and is only warned of.
  if (!node->getAttributeByName(attribute)) return where + "missing";
  std::optional<std::string> fault =
      scenarioElementNumberFault(attributeOf(node, attribute), attributeRangeOf(node, attribute));
  if (fault) return where + *fault;
  return std::nullopt;
}

std::optional<std::string> emptyAttributeWarning(const TXmlNode* node, std::string_view attribute) {
  const TXmlAttribute* a = node->getAttributeByName(attribute);
  const TNumberRange& range = attributeRangeOf(node, attribute);
  if (!a || !scenarioElementReadsEmpty(a->value, range) || scenarioElementNumberFault(a->value, range))
    return std::nullopt;
  return fileOf(node) + ", " + placeOf(node) + ", attribute " + std::string(attribute) + ": '" + a->value +
         "' reads as 0";
}

int intOfAttribute(const TXmlNode* node, std::string_view attribute) {
  if (std::optional<std::string> fault = attributeNumberFault(node, attribute)) throw EScenarioError(*fault, fileOf(node));
  return static_cast<int>(*scenarioElementNumber(attributeOf(node, attribute), attributeRangeOf(node, attribute)));
}

// Only the first element of the name passes this test (getChildByName returns the first), so each
// repeated name is told once; its text is quoted only when none of them hold child elements.
std::optional<std::string> repeatedElementWarning(const TXmlNode* at) {
  if (!at || !at->parent || at->parent->getChildByName(at->name) != at) return std::nullopt;
  int times = 0;
  bool holdsElements = false;
  for (int i = 0; i < at->parent->getChildCount(); ++i) {
    const TXmlNode* sibling = at->parent->getChild(i);
    if (sibling->name != at->name) continue;
    ++times;
    holdsElements = holdsElements || sibling->hasChildren();
  }
  if (times < 2) return std::nullopt;
  return fileOf(at) + ", " + placeOf(at) + ": written " + std::to_string(times) + " times; the first" +
         (holdsElements ? "" : ", '" + at->getText() + "',") + " is read";
}

int intAt(const TXmlNode* node, std::string_view path, std::string_view role) { return intOf(need(node, path), role); }

double realAt(const TXmlNode* node, std::string_view path, std::string_view role) {
  return realOf(need(node, path), role);
}

double dateAt(const TXmlNode* node, std::string_view path) { return need(node, path)->getDate(); }

// Trimmed, so " -1 " also counts as no date.
bool isNoDate(const TXmlNode* at) { return at && Trim(at->getText()) == "-1"; }

namespace {

// It recurses into every child, a found party too, so a party nested below another is found as
// well, in document order.
void collectBallotParties(const TXmlNode* node, std::vector<const TXmlNode*>& found) {
  for (int i = 0; i < node->getChildCount(); ++i) {
    const TXmlNode* child = node->getChild(i);
    if (child->name == "party") found.push_back(child);
    collectBallotParties(child, found);
  }
}

}  // namespace

std::vector<const TXmlNode*> ballotParties(const TXmlNode* ballot) {
  std::vector<const TXmlNode*> found;
  if (ballot) collectBallotParties(ballot, found);
  return found;
}

bool ballotHoldsParty(const TXmlNode* ballot, std::string_view partyId) {
  for (const TXmlNode* party : ballotParties(ballot))
    if (idOf(party) == partyId) return true;
  return false;
}

TXmlNode* partyElement(const TXmlNode* partiesRoot, std::string_view partyId) {
  return partiesRoot ? const_cast<TXmlNode*>(partiesRoot)->findNodeByAttribute("party", "id", partyId) : nullptr;
}

// A contest without <type> is never read; a general election always is; any other kind needs the
// primaries on and a <party> child whose id partyInGame accepts.
bool contestIsRead(const TXmlNode* contest, bool primaries,
                   const std::function<bool(const std::string& partyId)>& partyInGame) {
  const TXmlNode* type = childAt(contest, "type");
  if (!type) return false;
  if (parseElectionKind(type->getText()) == TElectionEvent::kGeneral) return true;
  const TXmlNode* party = childAt(contest, "party");
  return primaries && party && partyInGame(idOf(party));
}

// With no end date the endorser is kept. Start 10 and end 5 is dropped. End 0 passes the first
// test but must still reach the game's first day: with gameStartDay 0 it is kept, with 3 it is
// dropped.
bool endorserIsKept(int startDay, std::optional<int> endDay, int gameStartDay) {
  if (!endDay) return true;
  const bool endsBeforeStart = *endDay != 0 && *endDay < startDay;
  return !endsBeforeStart && *endDay >= gameStartDay;
}

// entryOf is overwritten on every reach, so the last entry wins, while reached records each region
// once, in first-reach order. allRegions follows the last entry that matched: "-1" sets it, a
// known id clears it, and an unknown id leaves it as it was.
TEndorserRegions endorserRegions(const TXmlNode* affected, const std::vector<TRegionKey>& regions) {
  TEndorserRegions read;
  read.entryOf.assign(regions.size(), nullptr);
  std::vector<bool> reached(regions.size(), false);
  const auto reach = [&](size_t r, const TXmlNode* entry) {
    read.entryOf[r] = entry;
    if (reached[r]) return;
    reached[r] = true;
    read.reached.push_back(static_cast<int>(r));
  };
  for (int a = 0; affected && a < affected->getChildCount(); ++a) {
    const TXmlNode* entry = affected->getChild(a);
    const std::string id = idOf(entry);
    if (id == "-1") {
      for (size_t r = 0; r < regions.size(); ++r) reach(r, entry);
      read.allRegions = true;
      continue;
    }
    const auto named = std::find_if(regions.begin(), regions.end(), [&](const TRegionKey& k) { return k.id == id; });
    if (named == regions.end()) continue;
    // Its values go to the first region of its name.
    const auto first =
        std::find_if(regions.begin(), regions.end(), [&](const TRegionKey& k) { return k.name == named->name; });
    reach(static_cast<size_t>(first - regions.begin()), entry);
    read.allRegions = false;
  }
  return read;
}
