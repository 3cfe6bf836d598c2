#include "screens/setup/scenario_elements.h"

#include <memory>

#include "engine/scenario_ranges.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/files.h"
#include "shared/xml/xml_attribute.h"
#include "shared/xml/xml_node.h"

std::string childText(const TXmlNode* node, std::string_view child) {
  const TXmlNode* c = node ? node->getChildByName(child) : nullptr;
  return c ? c->getText() : std::string();
}

int childInt(const TXmlNode* node, std::string_view child) {
  const TXmlNode* c = node ? node->getChildByName(child) : nullptr;
  return c ? c->getInt() : 0;
}

double scenarioNumberOr(const TXmlNode* node, std::string_view child, double fallback, std::string_view role) {
  const TXmlNode* c = node ? node->getChildByName(child) : nullptr;
  if (!c) return fallback;
  const TNumberRange* range = scenarioNumberRange(fileOf(c), c->name, role);
  if (!range || scenarioElementNumberFault(c->getText(), *range)) return fallback;
  return *scenarioElementNumber(c->getText(), *range);
}

const TXmlNode* firstRunningMate(const TXmlNode* party, const TXmlNode* candidate) {
  const TXmlNode* own = candidate ? candidate->getChildByName("viceleaders") : nullptr;
  TXmlNode* mates = party ? party->getChildByName("viceleaders") : nullptr;
  for (int k = 0; own && mates && k < own->getChildCount(); ++k)
    if (const TXmlNode* mate = mates->findNodeByAttribute("viceleader", "id", idAttribute(own->getChild(k))))
      return mate;
  return nullptr;
}

bool partyCanTakePart(const TXmlNode* party) {
  const TXmlNode* leaders = party ? party->getChildByName("leaders") : nullptr;
  for (int c = 0; leaders && c < leaders->getChildCount(); ++c)
    if (firstRunningMate(party, leaders->getChild(c))) return true;
  return false;
}

std::string idAttribute(const TXmlNode* node) {
  const TXmlAttribute* id = node ? node->getAttributeByName("id") : nullptr;
  return id ? id->value : std::string();
}

void setChildText(TXmlNode* node, std::string_view child, const std::string& text) {
  TXmlNode* c = node->getChildByName(child);
  if (!c) {
    auto made = std::make_unique<TXmlNode>();
    made->name = std::string(child);
    c = made.get();
    node->addChild(std::move(made));
  }
  c->setText(text);
}

std::string partyPicturePath(const std::string& scenarioFolder, const std::string& file, bool candidate) {
  if (!IsSafeRelativePath(file)) return "";
  return "scenarios/" + scenarioFolder + "/party_images/" + (candidate ? "candidates/" : "") + file;
}
