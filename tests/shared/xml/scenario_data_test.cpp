#include "shared/xml/scenario_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/rtl/datetime.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kScenarios = kzt_test::FixturePath("xml/scenarios");

const char* const kFiles[] = {"scenario.xml",        "activities.xml", "ads.xml",     "endorsers.xml",
                              "events.xml",          "issues.xml",     "parties.xml", "percentages.xml",
                              "political_units.xml", "relations.xml"};

// A copy of the fixture scenario as scenarios/<name> below a temporary folder.
std::string copyOfTiny(const kzt_test::TempDir& dir, const std::string& name) {
  const std::string root = dir.Path() + "/scenarios";
  fs::create_directories(root);
  fs::copy(kScenarios + "/tiny", root + "/" + name, fs::copy_options::recursive);
  return root;
}

TEST(ScenarioDataTest, OpensTheTenFilesOfAFolder) {
  TScenarioData data("tiny", kScenarios);
  EXPECT_TRUE(data.loaded);
  EXPECT_EQ(data.path, kScenarios + "/tiny/");

  const std::pair<TXmlNode*, const char*> roots[] = {
      {data.getScenario(), "scenario"},
      {data.getActivities(), "activities"},
      {data.getAds(), "ads"},
      {data.getEndorsers(), "endorsers"},
      {data.getEvents(), "events"},
      {data.getIssues(), "issues"},
      {data.getParties(), "parties"},
      {data.getPercentages(), "percentages"},
      {data.getPoliticalUnits(), "political_units"},
      {data.getRelations(), "relations"},
  };
  for (const auto& [root, name] : roots) {
    ASSERT_NE(root, nullptr) << name;
    EXPECT_EQ(root->name, name);
  }

  const TXmlNode* settings = data.getScenario();
  EXPECT_EQ(settings->getChildByName("name")->getText(), "Hartmoor & Vell");
  EXPECT_EQ(settings->getChildByName("base_cp")->getInt(), 5);
  EXPECT_DOUBLE_EQ(settings->getChildByName("inter_party_coefficient")->getReal(), 1.5);
  EXPECT_EQ(settings->getChildByName("general_election")->getChildByName("end_date")->getDate(),
            EncodeDate(2010, 11, 2));

  // Four attributes first, then eighteen issues; every region lists all 22.
  EXPECT_EQ(data.getIssues()->getChildCount(), 22);
  EXPECT_EQ(data.getIssues()->getChild(3)->getAttributeByName("id")->value, "issue_familiarity");
  TXmlNode* nation = data.getPoliticalUnits()->getChild(0);
  TXmlNode* regions = nation->getChildByName("political_units");
  ASSERT_EQ(regions->getChildCount(), 3);
  for (int i = 0; i < regions->getChildCount(); ++i)
    EXPECT_EQ(regions->getChild(i)->getChildByName("issue_centers")->getChildCount(), 22);
  TXmlNode* valdera = nation->findNodeByAttribute("political_unit", "id", "valdera");
  ASSERT_NE(valdera, nullptr);
  EXPECT_EQ(valdera->getChildByName("name")->getText(), "Valdéra");
  EXPECT_EQ(regions->getChild(0)->getChildByName("motto")->getText(), "We'll stand");

  TXmlNode* leader = data.getParties()->findNodeByAttribute("leader", "id", "c_tollan");
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->parent->parent->getAttributeByName("id")->value, "commons");
  EXPECT_EQ(leader->getChildByName("status")->getText(), "computer");
}

TEST(ScenarioDataTest, AnEmptyNameReadsNothing) {
  TScenarioData data("", kScenarios);
  EXPECT_FALSE(data.loaded);
  EXPECT_TRUE(data.path.empty());
  EXPECT_EQ(data.getScenario(), nullptr);
  EXPECT_EQ(data.getRelations(), nullptr);
}

TEST(ScenarioDataTest, FindsFolderAndFilesWhateverTheirLetterCase) {
  TScenarioData upper("TINY", kScenarios);
  EXPECT_TRUE(upper.loaded);

  kzt_test::TempDir dir;
  const std::string root = copyOfTiny(dir, "Mixed");
  fs::rename(root + "/Mixed/political_units.xml", root + "/Mixed/Political_Units.XML");
  TScenarioData mixed("mixed", root);
  ASSERT_NE(mixed.getPoliticalUnits(), nullptr);
  EXPECT_EQ(mixed.getPoliticalUnits()->name, "political_units");
}

TEST(ScenarioDataTest, RefusesANameThatIsNotOnePlainFolderName) {
  for (const char* name : {"..", ".", "tiny/../tiny", "../scenarios/tiny", "/tmp", "a\\b", "tiny/"}) {
    try {
      TScenarioData data(name, kScenarios);
      ADD_FAILURE() << name << " was opened";
    } catch (const EScenarioError& e) {
      EXPECT_EQ(e.fileName, name);
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST(ScenarioDataTest, RefusesAFolderWithAMissingFileAndKeepsWhatWasOpen) {
  for (const char* missing : kFiles) {
    SCOPED_TRACE(missing);
    kzt_test::TempDir dir;
    const std::string root = copyOfTiny(dir, "gap");
    fs::remove(root + "/gap/" + missing);
    try {
      TScenarioData data("gap", root);
      ADD_FAILURE() << "opened";
    } catch (const EScenarioError& e) {
      EXPECT_EQ(e.fileName, root + "/gap/" + missing);
      EXPECT_NE(std::string(e.what()).find(std::string("gap/") + missing), std::string::npos) << e.what();
    }
  }

  // A refused folder leaves an open scenario as it was.
  kzt_test::TempDir dir;
  const std::string root = copyOfTiny(dir, "gap");
  fs::remove(root + "/gap/events.xml");
  TScenarioData data;
  data.load("tiny", kScenarios);
  TXmlNode* events = data.getEvents();
  EXPECT_THROW(data.load("gap", root), EScenarioError);
  EXPECT_TRUE(data.loaded);
  EXPECT_EQ(data.getEvents(), events);
  EXPECT_EQ(data.path, kScenarios + "/tiny/");
}

TEST(ScenarioDataTest, RefusesAFolderWithAMalformedFile) {
  kzt_test::TempDir dir;
  const std::string root = copyOfTiny(dir, "cut");
  // Cut parties.xml off in the middle of its second line.
  dir.Write("scenarios/cut/parties.xml", "<parties>\n   <party id=\"union\"><name>Union");
  TScenarioData data;
  try {
    data.load("cut", root);
    ADD_FAILURE() << "opened";
  } catch (const EScenarioError& e) {
    EXPECT_EQ(e.fileName, root + "/cut/parties.xml");
    EXPECT_NE(std::string(e.what()).find("cut/parties.xml, line 2: no element found"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(data.loaded);
  EXPECT_EQ(data.getScenario(), nullptr);
  EXPECT_EQ(data.getParties(), nullptr);
}

}  // namespace
