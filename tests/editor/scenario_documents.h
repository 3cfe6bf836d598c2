// Every document of an open scenario as the editor writes it, to compare
// before and after an action, and what an action may change in them.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

// Removes, at any depth, every element whose "id" is `id`.
inline void removeWithId(TXmlNode& node, const std::string& id) {
  for (int i = node.getChildCount() - 1; i >= 0; --i) {
    TXmlNode* child = node.getChild(i);
    const TXmlAttribute* own = child->getAttributeByName("id");
    if (own && own->value == id)
      node.removeChild(child);
    else
      removeWithId(*child, id);
  }
}

// An element's lines as the editor writes them, without their indent.
inline std::string linesOf(const TXmlNode& node) {
  TStringList lines;
  node.writeLines(lines);
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += Trim(lines[i]) + "\n";
  return text;
}

// The ten documents of a scenario by file name; absent ones left out.
inline std::map<std::string, TXmlNode*> scenarioRoots(const TScenarioData& data) {
  const std::pair<const char*, TXmlNode*> roots[] = {
      {"activities", data.getActivities()},   {"ads", data.getAds()},
      {"endorsers", data.getEndorsers()},     {"events", data.getEvents()},
      {"issues", data.getIssues()},           {"parties", data.getParties()},
      {"percentages", data.getPercentages()}, {"political_units", data.getPoliticalUnits()},
      {"relations", data.getRelations()},     {"scenario", data.getScenario()}};
  std::map<std::string, TXmlNode*> found;
  for (const auto& [name, root] : roots)
    if (root) found[name] = root;
  return found;
}

// Every document of the scenario as written, by file, without the elements
// that carry `id` (none for an empty one).
inline std::map<std::string, std::string> documentsWithout(const TScenarioData& data, const std::string& id) {
  std::map<std::string, std::string> texts;
  for (const auto& [name, root] : scenarioRoots(data)) {
    TXmlNode copy;
    copy.copyFrom(*root);
    if (!id.empty()) removeWithId(copy, id);
    texts[name] = linesOf(copy);
  }
  return texts;
}

// Where two texts first differ, line by line; empty when they are equal.
inline std::string firstDifference(const std::string& before, const std::string& after) {
  std::istringstream a(before), b(after);
  std::string lineA, lineB;
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA)), moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "";
    if (moreA != moreB || lineA != lineB)
      return "line " + std::to_string(n) + ": \"" + (moreA ? lineA : "(end)") + "\" became \"" +
             (moreB ? lineB : "(end)") + "\"";
  }
}
