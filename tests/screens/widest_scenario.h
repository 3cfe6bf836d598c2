// A scenario's figures pushed to the widest a game can hold, for walks that
// measure what a person sees: the regions' people scaled up until the
// nation's count nears the largest the scenario reader takes (so votes run
// into the hundreds of millions), and every candidate with as many
// crusaders as he may hire.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/campaign/crusaders_box.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace screen_test {

// As many crusaders as a candidate may hire, the added ones named after the
// first with a number of their own (the game keeps one pool of names).
inline void widenCrusaders(TXmlNode* parties) {
  for (int i = 0; i < parties->getChildCount(); ++i) {
    TXmlNode* leaders = parties->getChild(i)->getChildByName("leaders");
    for (int j = 0; leaders && j < leaders->getChildCount(); ++j) {
      TXmlNode* crusaders = leaders->getChild(j)->getChildByName("crusaders");
      if (!crusaders || crusaders->getChildCount() == 0) continue;
      while (crusaders->getChildCount() < CrusadersBox::kMaxCrusaders) {
        auto copy = std::make_unique<TXmlNode>();
        copy->copyFrom(*crusaders->getChild(0));
        TXmlNode* last = copy->getChildByName("last_name");
        last->setText(last->getText() + std::to_string(crusaders->getChildCount()));
        crusaders->addChild(std::move(copy));
      }
    }
  }
}

inline void leavesOf(TXmlNode* unit, std::vector<TXmlNode*>& out) {
  const TXmlNode* below = unit->getChildByName("political_units");
  if (!below || below->getChildCount() == 0) {
    out.push_back(unit);
    return;
  }
  for (int i = 0; i < below->getChildCount(); ++i) leavesOf(below->getChild(i), out);
}

// Scales every region's population and eligible voters by one factor, so
// that the nation's population (their sum, which the reader keeps within an
// int) comes to within a region's rounding of INT_MAX.
inline void widenPeople(TXmlNode* nation) {
  std::vector<TXmlNode*> leaves;
  leavesOf(nation, leaves);
  std::int64_t total = 0;
  for (const TXmlNode* leaf : leaves) total += std::stoll(leaf->getChildByName("population")->getText());
  const double factor = static_cast<double>(INT_MAX - static_cast<std::int64_t>(leaves.size())) / total;
  for (TXmlNode* leaf : leaves)
    for (const char* field : {"population", "eligible_voters"}) {
      TXmlNode* node = leaf->getChildByName(field);
      node->setText(std::to_string(static_cast<std::int64_t>(std::stoll(node->getText()) * factor)));
    }
}

// The figures at their widest and the lists full, the scenario's own names.
inline void WidenFigures(TScenarioData& data) {
  widenPeople(data.getPoliticalUnits()->getChild(0));
  widenCrusaders(data.getParties());
}

}  // namespace screen_test
