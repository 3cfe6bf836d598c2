// A scenario pushed to the widest a game can hold, for walks that measure
// what a person sees: every name a player may type at its length limit in
// the widest letters, the regions' people scaled up until the nation's count
// nears the largest the scenario reader takes (so votes run into the
// hundreds of millions), and every candidate with as many crusaders as he
// may hire.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/campaign/crusaders_box.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace screen_test {

// The length limits of the names the editor lets a player type: a party's
// name and abbreviation, a candidate's title and names, a crusader's names.
// A running mate's names have no limit; they stand where a candidate's do,
// so they are held to a candidate's.
constexpr int kPartyNameLength = 20, kAbbreviationLength = 3, kTitleLength = 15, kPersonNameLength = 20;
// A region's name has no limit; the region list keeps 31 characters for it.
constexpr int kRegionNameLength = 31;

// A name of that length in the widest capitals, told apart from the other
// names by the pattern of its last letters ("W" or the hardly narrower "M").
inline std::string WidestName(int length, int index) {
  std::string name(static_cast<size_t>(length), 'W');
  for (int bit = 0; bit < length && (index >> bit) > 0; ++bit)
    if ((index >> bit) & 1) name[static_cast<size_t>(length - 1 - bit)] = 'M';
  return name;
}

inline void setWidest(TXmlNode* element, const char* child, int length, int index) {
  if (TXmlNode* node = element->getChildByName(child)) node->setText(WidestName(length, index));
}

// Every party's, candidate's, running mate's and crusader's name at its
// limit; crusaders keep one pool of names in a game, so each is told apart.
inline void WidenNames(TXmlNode* parties) {
  int person = 0, crusader = 0;
  for (int i = 0; i < parties->getChildCount(); ++i) {
    TXmlNode* party = parties->getChild(i);
    setWidest(party, "name", kPartyNameLength, i);
    setWidest(party, "abbreviation", kAbbreviationLength, i);
    for (const char* list : {"leaders", "viceleaders"}) {
      TXmlNode* people = party->getChildByName(list);
      for (int j = 0; people && j < people->getChildCount(); ++j) {
        TXmlNode* one = people->getChild(j);
        setWidest(one, "title", kTitleLength, person);
        setWidest(one, "firstname", kPersonNameLength, person);
        setWidest(one, "lastname", kPersonNameLength, person++);
        TXmlNode* crusaders = one->getChildByName("crusaders");
        for (int k = 0; crusaders && k < crusaders->getChildCount(); ++k) {
          setWidest(crusaders->getChild(k), "first_name", kPersonNameLength, crusader);
          setWidest(crusaders->getChild(k), "last_name", kPersonNameLength, crusader++);
        }
      }
    }
  }
}

// Every candidate's goals all set, at the ends of their ranges: the
// longest goal text a scenario can give ("Win a Majority Government" ...
// ", with at least 100% Nationally and 1000000 Electoral Votes").
inline void WidenGoals(TXmlNode* parties) {
  const std::pair<const char*, const char*> widest[] = {{"majority_government", "1"},
                                                        {"minority_government", "1"},
                                                        {"official_opposition", "1"},
                                                        {"percentage", "100"},
                                                        {"seats", "1000000"}};
  for (int i = 0; i < parties->getChildCount(); ++i) {
    TXmlNode* leaders = parties->getChild(i)->getChildByName("leaders");
    for (int j = 0; leaders && j < leaders->getChildCount(); ++j) {
      TXmlNode* goals = leaders->getChild(j)->getChildByName("goals");
      if (!goals) continue;
      for (const auto& [key, value] : widest) {
        TXmlNode* goal = goals->getChildByName(key);
        if (!goal) {
          auto made = std::make_unique<TXmlNode>();
          made->name = key;
          goal = made.get();
          goals->addChild(std::move(made));
        }
        goal->setText(value);
      }
    }
  }
}

// Every region's name below the nation at the width its list keeps for it.
inline void widenRegionNames(TXmlNode* unit, int& index) {
  TXmlNode* below = unit->getChildByName("political_units");
  for (int i = 0; below && i < below->getChildCount(); ++i) {
    setWidest(below->getChild(i), "name", kRegionNameLength, index++);
    widenRegionNames(below->getChild(i), index);
  }
}
inline void WidenRegionNames(TScenarioData& data) {
  int index = 0;
  widenRegionNames(data.getPoliticalUnits()->getChild(0), index);
}

// As many crusaders as a candidate may hire, the added ones named as the
// first but for the last name's closing letters (the game keeps one pool of
// names).
inline void widenCrusaders(TXmlNode* parties) {
  int added = 1 << 10;
  for (int i = 0; i < parties->getChildCount(); ++i) {
    TXmlNode* leaders = parties->getChild(i)->getChildByName("leaders");
    for (int j = 0; leaders && j < leaders->getChildCount(); ++j) {
      TXmlNode* crusaders = leaders->getChild(j)->getChildByName("crusaders");
      if (!crusaders || crusaders->getChildCount() == 0) continue;
      while (crusaders->getChildCount() < CrusadersBox::kMaxCrusaders) {
        auto copy = std::make_unique<TXmlNode>();
        copy->copyFrom(*crusaders->getChild(0));
        copy->getChildByName("last_name")->setText(WidestName(kPersonNameLength, added++));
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

// The names and the figures at their widest and the lists full.
inline void Widen(TScenarioData& data) {
  WidenNames(data.getParties());
  WidenGoals(data.getParties());
  WidenRegionNames(data);
  widenPeople(data.getPoliticalUnits()->getChild(0));
  widenCrusaders(data.getParties());
}

}  // namespace screen_test
