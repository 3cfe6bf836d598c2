// A new element with its text under a parent, for tests that shape a
// scenario's documents in memory.
#pragma once

#include <memory>
#include <string>

#include "shared/xml/xml_node.h"

namespace kzt_test {

inline TXmlNode* AddElement(TXmlNode* parent, const std::string& name, const std::string& text = {}) {
  TXmlNode* child = parent->getChild(parent->addChild(std::make_unique<TXmlNode>(parent)));
  child->name = name;
  child->setText(text);
  return child;
}

}  // namespace kzt_test
