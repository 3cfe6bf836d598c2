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
// once he is off. Told, in both modes, as the choices that put him off:
// the game's screens start on choices that play (him, without the
// primaries) and refuse the others where they are made.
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
  EXPECT_EQ(countHolding(both.warnings, missing + " (read as a running mate once leader \"BLU2\" is off; a set-up "
                                                  "that puts him off is refused) (with and without the primaries)"),
            1u);

  TXmlNode* settings = form->scenarioData()->getScenario();
  settings->removeChild(settings->getChildByName("primaries"));
  TScenarioCheck without = checkScenario(*form->scenarioData(), dir.Path());
  EXPECT_TRUE(without.errors.empty());
  EXPECT_EQ(countHolding(without.warnings, missing), 1u);
  // Under Ada Dunmere's and Cole Harrow's ids too: every choice of Blue's
  // candidate puts one of them off, and no set-up of Blue plays.
  for (const char* other : {"BLU1", "BLU3"}) {
    TXmlNode* more = AddElement(blue->getChildByName("viceleaders"), "viceleader");
    more->setAttribute("id", other);
    AddElement(more, "firstname", "Stand");
  }
  without = checkScenario(*form->scenarioData(), dir.Path());
  EXPECT_EQ(countHolding(without.errors, missing), 1u);
}

// Ada Dunmere's list emptied: she has no running mate to take, so the
// set-up starts on Bram Kettering, the first choice that plays, as the
// game's selection does.
TEST_F(CandidateEntriesAtSave, TheTrialSelectionStartsOnTheFirstChoiceThatPlaysAsTheGamesDoes) {
  TXmlNode* leaders = form->scenarioData()->getParties()->getChild(0)->getChildByName("leaders");
  TXmlNode* own = leaders->getChild(0)->getChildByName("viceleaders");
  while (own->getChildCount() > 0) own->removeChild(own->getChild(0));
  const TScenarioCheck check = checkScenario(*form->scenarioData(), dir.Path());
  EXPECT_TRUE(check.errors.empty());

  TScenarioData& data = *form->scenarioData();
  setUpAsTheGame(data, false);
  EXPECT_EQ(leaders->getChild(0)->getChildByName("status")->getText(), "off");
  EXPECT_EQ(leaders->getChild(1)->getChildByName("status")->getText(), "human");
  EXPECT_EQ(leaders->getChild(1)->getChildByName("selected_veep")->getText(), "BLUV1");
}

}  // namespace
