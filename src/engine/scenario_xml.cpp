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
