#include "engine/scenario_xml.h"

#include <cstdlib>

#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

TXmlNode* childAt(const TXmlNode* node, std::string_view path) {
  TXmlNode* at = const_cast<TXmlNode*>(node);
  while (at && !path.empty()) {
    const auto slash = path.find('/');
    at = at->getChildByName(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

TXmlNode* need(const TXmlNode* node, std::string_view path) {
  TXmlNode* found = childAt(node, path);
  if (!found)
    throw EScenarioError("missing element <" + std::string(path) + "> in <" + (node ? node->name : "?") + ">", "");
  return found;
}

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

[[noreturn]] void refuseNumber(const TXmlNode* at, double low, double high) {
  throw EScenarioError(fileOf(at) + ", " + placeOf(at) + ": '" + at->getText() + "' is outside " + FloatToStr(low) +
                           " .. " + FloatToStr(high),
                       fileOf(at));
}

}  // namespace

std::string placeOf(const TXmlNode* node) {
  if (!node) return "?";
  return node->parent ? tagOf(node) + " in " + tagOf(node->parent) : tagOf(node);
}

std::string fileOf(const TXmlNode* node) {
  while (node && node->parent) node = node->parent;
  return node ? node->name + ".xml" : std::string();
}

int intAt(const TXmlNode* node, std::string_view path, int low, int high) {
  const TXmlNode* at = need(node, path);
  // Any number the text spells, however large ("1e400" too), not only the
  // plain integers that read as themselves.
  const char* text = at->getText().c_str();
  char* end = nullptr;
  const double number = std::strtod(text, &end);
  const bool spelt = end != text && std::string_view(end).find_first_not_of(' ') == std::string_view::npos;
  if (spelt && !(number >= low && number <= high)) refuseNumber(at, low, high);
  const int value = at->getInt();
  if (value < low || value > high) refuseNumber(at, low, high);
  return value;
}

double realAt(const TXmlNode* node, std::string_view path, double low, double high) {
  const TXmlNode* at = need(node, path);
  const double value = at->getReal();
  if (!(value >= low && value <= high)) refuseNumber(at, low, high);
  return value;
}

double dateAt(const TXmlNode* node, std::string_view path) { return need(node, path)->getDate(); }

namespace {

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
