#include "engine/scenario_xml.h"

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
int intAt(const TXmlNode* node, std::string_view path) { return need(node, path)->getInt(); }
double realAt(const TXmlNode* node, std::string_view path) { return need(node, path)->getReal(); }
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
