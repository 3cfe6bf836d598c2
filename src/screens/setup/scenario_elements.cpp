/*
 * Small helpers over TXmlNode that treat a missing node, child or attribute as empty. A path
 * builder also refuses scenario file names that are not safe relative paths.
 */
#include "screens/setup/scenario_elements.h"

#include <memory>

#include "engine/scenario_validator.h"
#include "platform/rtl/files.h"
#include "shared/xml/xml_attribute.h"
#include "shared/xml/xml_node.h"

std::string childText(const TXmlNode* node, std::string_view child) {
  const TXmlNode* c = node ? node->getChildByName(child) : nullptr;
  return c ? c->getText() : std::string();
}

double childNumber(const TXmlNode* node, std::string_view child) {
  return TScenarioValidator::setUpNumber(node, child);
}

std::string idAttribute(const TXmlNode* node) {
  const TXmlAttribute* id = node ? node->getAttributeByName("id") : nullptr;
  return id ? id->value : std::string();
}

void setChildText(TXmlNode* node, std::string_view child, const std::string& text) {
  // Unlike the readers, this needs a non-null node.
  TXmlNode* c = node->getChildByName(child);
  if (!c) {
    // A missing child is made with only its name and appended after the node's existing children.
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
