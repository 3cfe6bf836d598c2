// An entry of a party's running mates under one of its candidates' ids:
// with no field his stand-in, with any a running mate once a set-up puts
// him off. The validator checks it as one where a set-up can do that:
// refused where every set-up of the mode that plays the party reads an
// unfinished one, told where only a choice reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scenario_running_mates.h"
#include "engine/scenario_validator.h"
#include "engine/scenario_xml.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "support/xml_leaf.h"
#include "staged_scenario.h"

namespace {

using kzt_test::AddElement;

// An entry under the id: its names, and the rest of a running mate unless
// only the names are wanted.
TXmlNode* entryUnder(TXmlNode* party, const std::string& id, bool whole) {
  TXmlNode* entry = AddElement(party->getChildByName("viceleaders"), "viceleader");
  entry->setAttribute("id", id);
  AddElement(entry, "firstname", "Ticket");
  AddElement(entry, "lastname", id);
  if (!whole) return entry;
  AddElement(entry, "sex", "male");
  AddElement(entry, "how_well_known", "LOW");
  AddElement(entry, "political_points_cost", "1");
  TXmlNode* attributes = AddElement(entry, "attributes");
  for (const char* a :
       {"leadership", "integrity", "experience", "issue_familiarity", "charisma", "stamina", "debating"})
    AddElement(attributes, a, "2");
  return entry;
}

void emptyList(TXmlNode* leader) {
  TXmlNode* own = leader->getChildByName("viceleaders");
  while (own->getChildCount() > 0) own->removeChild(own->getChild(0));
}

enum class TVerdict { clean, warned, refused };

struct TRuleCase {
  const char* name;
  // Changes Blue (candidates BLU1 and BLU2, running mates BLUV1, BLUV2).
  std::function<void(TXmlNode* blue)> change;
  TVerdict without, with;
};

const TRuleCase kRuleCases[] = {
    // Read whenever Ada is chosen: a choice.
    {"NamesUnderTheSecond", [](TXmlNode* b) { entryUnder(b, "BLU2", false); }, TVerdict::warned, TVerdict::warned},
    // Each choice puts the other off: no set-up plays Blue without them.
    {"NamesUnderBoth",
     [](TXmlNode* b) {
       entryUnder(b, "BLU1", false);
       entryUnder(b, "BLU2", false);
     },
     TVerdict::refused, TVerdict::warned},
    // Bram has nobody to take: never chosen, so always off.
    {"NamesUnderOneNeverChosen",
     [](TXmlNode* b) {
       entryUnder(b, "BLU2", false);
       emptyList(b->getChildByName("leaders")->getChild(1));
     },
     TVerdict::refused, TVerdict::warned},
    // Ada is the only choice: her entry is never read without them.
    {"NamesUnderTheOnlyChoice",
     [](TXmlNode* b) {
       entryUnder(b, "BLU1", false);
       emptyList(b->getChildByName("leaders")->getChild(1));
     },
     TVerdict::clean, TVerdict::warned},
    // A party of one candidate plays only with him.
    {"NamesUnderTheOnlyCandidate",
     [](TXmlNode* b) {
       TXmlNode* leaders = b->getChildByName("leaders");
       leaders->removeChild(leaders->getChild(1));
       entryUnder(b, "BLU1", false);
     },
     TVerdict::clean, TVerdict::clean},
    {"StandIns",
     [](TXmlNode* b) {
       for (const char* id : {"BLU1", "BLU2"})
         AddElement(b->getChildByName("viceleaders"), "viceleader")->setAttribute("id", id);
     },
     TVerdict::clean, TVerdict::clean},
    {"Whole", [](TXmlNode* b) { entryUnder(b, "BLU2", true); }, TVerdict::clean, TVerdict::clean},
    // Whole but for a cost past its range, or a bonus in no region.
    {"CostPastItsRange",
     [](TXmlNode* b) { entryUnder(b, "BLU2", true)->getChildByName("political_points_cost")->setText("99999999"); },
     TVerdict::warned, TVerdict::warned},
    {"BonusInNoRegion",
     [](TXmlNode* b) {
       TXmlNode* bonus = AddElement(AddElement(entryUnder(b, "BLU2", true), "percentage_bonuses"), "political_unit");
       bonus->setAttribute("id", "NOWHERE");
       AddElement(bonus, "bonus", "1");
     },
     TVerdict::warned, TVerdict::warned},
};

void PrintTo(const TRuleCase& c, std::ostream* out) { *out << c.name; }

struct CandidateEntryRule : ::testing::TestWithParam<TRuleCase> {};

TEST_P(CandidateEntryRule, RefusedWhereEverySetUpReadsItToldWhereAChoiceDoes) {
  TStagedScenario staged(MiniScenario());
  auto data = staged.Load();
  TXmlNode* blue = data->getParties()->getChild(0);
  GetParam().change(blue);
  for (const bool primaries : {false, true}) {
    SCOPED_TRACE(primaries ? "with the primaries" : "without the primaries");
    // The mode alone: the trial builds would add the other mode's faults.
    const TScenarioValidator validator(data.get(), primaries, false);
    std::vector<std::string> told;
    for (const TScenarioFinding& w : validator.warnings)
      if (w.text.find("\" is off") != std::string::npos) told.push_back(w.text);
    const TVerdict verdict = !validator.errors.empty() ? TVerdict::refused
                             : !told.empty()           ? TVerdict::warned
                                                       : TVerdict::clean;
    EXPECT_EQ(verdict, primaries ? GetParam().with : GetParam().without) << validator.message();
  }
  // Nobody is offered an unfinished entry; a whole one is a rival's running
  // mate once he is off.
  TXmlNode* ada = blue->getChildByName("leaders")->getChild(0);
  AddElement(ada->getChildByName("viceleaders"), "viceleader")->setAttribute("id", "BLU2");
  const std::vector<std::string> offered = runningMatesOfTheChosen(*blue, *ada, data->getPoliticalUnits());
  const bool whole = std::string(GetParam().name) == "Whole";
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "BLU2"), whole ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, CandidateEntryRule, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<TRuleCase>& info) { return info.param.name; });

// The words, worked out for Blue's two candidates.
TEST(CandidateEntryRule, SaysWhenTheEntryIsRead) {
  TStagedScenario staged(MiniScenario());
  auto data = staged.Load();
  TXmlNode* blue = data->getParties()->getChild(0);
  entryUnder(blue, "BLU2", false);
  {
    const TScenarioValidator validator(data.get(), false);
    ASSERT_TRUE(validator.errors.empty()) << validator.message();
    ASSERT_FALSE(validator.warnings.empty());
    EXPECT_EQ(validator.warnings.front().text,
              "parties.xml: party \"BLU\", running mate \"BLU2\": missing element <how_well_known> (read as a "
              "running mate once leader \"BLU2\" is off; a set-up that puts him off is refused)");
  }
  entryUnder(blue, "BLU1", false);
  const TScenarioValidator validator(data.get(), false);
  // Ten faults each: how well known, sex, the cost and seven attributes.
  ASSERT_EQ(validator.errors.size(), 20u);
  EXPECT_EQ(validator.errors.front().text,
            "parties.xml: party \"BLU\", running mate \"BLU2\": missing element <how_well_known> (read as a "
            "running mate once leader \"BLU2\" is off, as every choice of the party's candidate puts one such "
            "candidate off)");
  // Bram off as a set-up puts him: his entry is read, refused as it stands.
  blue->getChildByName("leaders")->getChild(1)->getChildByName("status")->setText("off");
  const TScenarioValidator setUp(data.get(), false, false);
  ASSERT_FALSE(setUp.errors.empty());
  EXPECT_EQ(setUp.errors.front().text,
            "parties.xml: party \"BLU\", running mate \"BLU2\": missing element <how_well_known>");
}

}  // namespace
