// The editor's Save check on entries under a candidate's id, and its trial
// of the candidate selection, which starts where the game's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/scenario_check.h"
#include "engine/scenario_xml.h"
#include "person_at_the_editor.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "support/xml_leaf.h"

namespace {

using kzt_test::AddElement;

size_t countHolding(const std::vector<std::string>& findings, const std::string& part) {
  return std::count_if(findings.begin(), findings.end(),
                       [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

using CandidateEntriesAtSave = PersonAtVantmark;

// Names only under Bram Kettering's id: a running mate the game refuses
// once he is off. Told when the scenario also plays with the primaries
// (there a set-up reaches it only by a choice); refused when it plays
// only without them, where the default choice puts him off.
TEST_F(CandidateEntriesAtSave, AnUnfinishedEntryUnderACandidatesIdIsCheckedAsARunningMate) {
  TXmlNode* blue = form->scenarioData()->getParties()->getChild(0);
  ASSERT_EQ(idOf(blue), "BLU");
  TXmlNode* entry = AddElement(blue->getChildByName("viceleaders"), "viceleader");
  entry->setAttribute("id", "BLU2");
  AddElement(entry, "firstname", "Bram");
  AddElement(entry, "lastname", "Kettering");
  const std::string missing = "party \"BLU\", running mate \"BLU2\": missing element <how_well_known>";
  TScenarioCheck both = checkScenario(*form->scenarioData(), dir.Path());
  EXPECT_TRUE(both.errors.empty());
  EXPECT_GE(countHolding(both.warnings, missing), 2u);

  TXmlNode* settings = form->scenarioData()->getScenario();
  settings->removeChild(settings->getChildByName("primaries"));
  TScenarioCheck without = checkScenario(*form->scenarioData(), dir.Path());
  EXPECT_EQ(countHolding(without.errors, missing), 1u);
}

// Ada Dunmere's list emptied: the game's selection starts on her and OK
// refuses her; the trial starts there too, says so, and goes on as the
// player must, with Bram Kettering.
TEST_F(CandidateEntriesAtSave, TheTrialSelectionStartsOnTheFirstCandidateAsTheGamesDoes) {
  const std::string told =
      "parties.xml: party \"BLU\", leader \"BLU1\": the candidate selection starts on this "
      "candidate, who has no running mate to choose: the player is asked to choose another "
      "candidate";
  EXPECT_EQ(countHolding(checkScenario(*form->scenarioData(), dir.Path()).warnings, told), 0u);
  TXmlNode* leaders = form->scenarioData()->getParties()->getChild(0)->getChildByName("leaders");
  TXmlNode* own = leaders->getChild(0)->getChildByName("viceleaders");
  while (own->getChildCount() > 0) own->removeChild(own->getChild(0));
  const TScenarioCheck check = checkScenario(*form->scenarioData(), dir.Path());
  EXPECT_TRUE(check.errors.empty());
  EXPECT_EQ(countHolding(check.warnings, told), 1u);

  TScenarioData& data = *form->scenarioData();
  std::vector<std::string> trial;
  setUpAsTheGame(data, false, &trial);
  ASSERT_EQ(trial.size(), 1u);
  EXPECT_EQ(trial[0], told);
  EXPECT_EQ(leaders->getChild(0)->getChildByName("status")->getText(), "off");
  EXPECT_EQ(leaders->getChild(1)->getChildByName("status")->getText(), "human");
  EXPECT_EQ(leaders->getChild(1)->getChildByName("selected_veep")->getText(), "BLUV1");
}

}  // namespace
