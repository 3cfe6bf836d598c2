#include "shared/xml/scenario_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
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

// Loading a folder that must be refused: the refusal's text and the file it
// names.
struct Refusal {
  std::string text, file;
};
Refusal refusalOf(const std::string& name, const std::string& root) {
  TScenarioData data;
  try {
    data.load(name, root);
  } catch (const EScenarioError& e) {
    EXPECT_FALSE(data.loaded);
    return {e.what(), e.fileName};
  }
  ADD_FAILURE() << name << " opened";
  return {};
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

// Elements are counted, not only bytes: the scenario's files share one
// budget, and the file that passes it is refused with its line, having built
// no more than the budget's nodes.
TEST(ScenarioDataTest, RefusesFilesWithMoreElementsThanTheSetCanUse) {
  kzt_test::TempDir dir;
  const std::string root = copyOfTiny(dir, "many");
  const int used = TXmlDom::kMaxItems;
  auto emptyElements = [](int n) {
    std::string text = "<events>\n";
    for (int i = 0; i < n; ++i) text += "<a/>";
    return text + "\n</events>\n";
  };
  // Events as many as the budget: the other files' elements go over it.
  dir.Write("scenarios/many/events.xml", emptyElements(used - 1));
  const Refusal refused = refusalOf("many", root);
  EXPECT_EQ(refused.file, root + "/many/events.xml");
  EXPECT_NE(refused.text.find("many/events.xml, line 2: more than "), std::string::npos) << refused.text;
  EXPECT_NE(refused.text.find("at most " + std::to_string(used) + " in all"), std::string::npos) << refused.text;
  // One document alone: the parse stops at the first element past its budget.
  TXmlDom dom;
  EXPECT_FALSE(dom.parseText(emptyElements(used)));
  EXPECT_EQ(dom.itemCount(), used + 1);
  EXPECT_EQ(dom.root, nullptr);
  EXPECT_NE(dom.errorText.find("more than " + std::to_string(used) + " elements and attributes"), std::string::npos)
      << dom.errorText;
  EXPECT_TRUE(dom.parseText(emptyElements(used - 1)));
  EXPECT_EQ(dom.itemCount(), used);
}

// Attributes spend the same budget: one element of millions of them, well
// under the file size cap, is refused with the file's name; so is a set
// whose attributes, spread over files, pass it together.
TEST(ScenarioDataTest, RefusesFilesWithMoreAttributesThanTheSetCanUse) {
  kzt_test::TempDir dir;
  const std::string root = copyOfTiny(dir, "wide");
  std::string wide = "<events><event";
  for (int i = 0; i <= TXmlDom::kMaxItems; ++i) wide += " a" + std::to_string(i) + "=\"\"";
  dir.Write("scenarios/wide/events.xml", wide + "/></events>\n");
  Refusal refused = refusalOf("wide", root);
  EXPECT_EQ(refused.file, root + "/wide/events.xml");
  EXPECT_NE(refused.text.find("wide/events.xml, line 1: more than "), std::string::npos) << refused.text;
  EXPECT_NE(refused.text.find(" elements and attributes (the scenario's files hold at most " +
                              std::to_string(TXmlDom::kMaxItems) + " in all)"),
            std::string::npos)
      << refused.text;
  // Half the budget in one file's attributes, half in the next one's.
  std::string half = "<events><event";
  for (int i = 0; i < TXmlDom::kMaxItems / 2; ++i) half += " a" + std::to_string(i) + "=\"\"";
  half += "/></events>\n";
  dir.Write("scenarios/wide/events.xml", half);
  dir.Write("scenarios/wide/issues.xml", "<issues>" + half.substr(8, half.size() - 8 - 10) + "</issues>\n");
  refused = refusalOf("wide", root);
  EXPECT_EQ(refused.file, root + "/wide/issues.xml");
  EXPECT_NE(refused.text.find("elements and attributes"), std::string::npos) << refused.text;
}

// A file from outside is read only when it is a plain file of its folder:
// a link to an endless device, a named pipe (which would block), a link
// leaving the folder and a file beyond the size cap are all refused with
// the file's name, promptly.
TEST(ScenarioDataTest, RefusesFilesThatAreNotPlainFilesOfTheFolder) {
  struct Case {
    const char* what;
    const char* file;
    void (*make)(const std::string& path, const std::string& outside);
    const char* reason;
  };
  const Case cases[] = {
      {"link to an endless device", "events.xml",
       [](const std::string& path, const std::string&) { fs::create_symlink("/dev/zero", path); },
       "it lies outside its folder"},
      {"named pipe", "ads.xml", [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "it is not a regular file"},
      {"link out of the folder", "issues.xml",
       [](const std::string& path, const std::string& outside) { fs::create_symlink(outside, path); },
       "it lies outside its folder"},
      {"folder in place of a file", "relations.xml",
       [](const std::string& path, const std::string&) { fs::create_directory(path); }, "it is not a regular file"},
      {"beyond the size cap", "parties.xml",
       [](const std::string& path, const std::string&) {
         std::ofstream(path) << "<parties/>";
         fs::resize_file(path, (64u << 20) + 1);
       },
       "it is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kzt_test::TempDir dir;
    const std::string root = copyOfTiny(dir, "odd");
    // A well-formed file, but not the scenario's.
    const std::string outside = dir.Write("outside.xml", "<issues></issues>");
    const std::string path = root + "/odd/" + c.file;
    fs::remove(path);
    c.make(path, outside);
    TScenarioData data;
    try {
      data.load("odd", root);
      ADD_FAILURE() << "opened";
    } catch (const EScenarioError& e) {
      EXPECT_EQ(e.fileName, path);
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_FALSE(data.loaded);
  }
}

// Links that stay inside the folder are still plain files of it.
// A picture folder is the scenario's only when, links followed, it lies in
// the scenario: linked out, the game would read pictures from anywhere.
TEST(ScenarioDataTest, RefusesAPictureFolderLinkedOutOfTheScenario) {
  for (const char* folder : {"party_images", "party_images/candidates", "activity_images"}) {
    SCOPED_TRACE(folder);
    kzt_test::TempDir dir;
    const std::string root = copyOfTiny(dir, "linked");
    fs::create_directories(dir.Path() + "/elsewhere");
    dir.Write("elsewhere/blu.bmp", "BM");
    const std::string named = root + "/linked/" + folder;
    fs::create_directories(fs::path(named).parent_path());
    fs::remove_all(named);
    fs::create_directory_symlink(dir.Path() + "/elsewhere", named);
    const Refusal refused = refusalOf("linked", root);
    EXPECT_EQ(refused.file, named);
    EXPECT_NE(refused.text.find("the folder " + named + " lies outside the scenario"), std::string::npos)
        << refused.text;
    // Linked to a folder of the scenario itself, it is the scenario's.
    fs::remove(named);
    fs::create_directories(root + "/linked/pictures");
    fs::create_directory_symlink(root + "/linked/pictures", named);
    TScenarioData data;
    data.load("linked", root);
    EXPECT_TRUE(data.loaded);
  }
}

TEST(ScenarioDataTest, OpensALinkToAFileOfTheSameFolder) {
  kzt_test::TempDir dir;
  const std::string root = copyOfTiny(dir, "linked");
  fs::rename(root + "/linked/ads.xml", root + "/linked/ads-original.xml");
  fs::create_symlink("ads-original.xml", root + "/linked/ads.xml");
  TScenarioData data("linked", root);
  EXPECT_TRUE(data.loaded);
  EXPECT_EQ(data.getAds()->name, "ads");
}

// Every file of the folder: name and bytes.
std::map<std::string, std::string> folderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  return files;
}

void expectSameTree(const TXmlNode& a, const TXmlNode& b) {
  EXPECT_EQ(a.name, b.name);
  ASSERT_EQ(a.getAttributeCount(), b.getAttributeCount()) << a.name;
  for (int i = 0; i < a.getAttributeCount(); ++i) {
    EXPECT_EQ(a.getAttribute(i)->name, b.getAttribute(i)->name);
    EXPECT_EQ(a.getAttribute(i)->value, b.getAttribute(i)->value);
  }
  ASSERT_EQ(a.getChildCount(), b.getChildCount()) << a.name;
  if (!a.hasChildren()) {
    EXPECT_EQ(Trim(a.getText()), Trim(b.getText())) << a.name;
  }
  for (int i = 0; i < a.getChildCount(); ++i) expectSameTree(*a.getChild(i), *b.getChild(i));
}

TEST(ScenarioDataTest, SaveWritesTheTenFilesBackAsTheSameTrees) {
  kzt_test::TempDir dir;
  const std::string root = copyOfTiny(dir, "copy");
  TScenarioData data;
  data.save();  // not loaded: nothing to write, nothing raised
  data.load("copy", root);
  data.getParties()->getChild(0)->setAttribute("note", "A&B \"q\" <x>");
  data.save();

  const auto saved = folderBytes(root + "/copy");
  ASSERT_EQ(saved.size(), std::size(kFiles));
  for (const auto& [name, bytes] : saved) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bytes.substr(0, 1), "<");  // no declaration, no byte-order mark
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
  }
  TScenarioData again("copy", root);
  TScenarioData original("tiny", kScenarios);
  expectSameTree(*again.getScenario(), *original.getScenario());
  expectSameTree(*again.getPercentages(), *original.getPercentages());
  expectSameTree(*again.getPoliticalUnits(), *original.getPoliticalUnits());
  expectSameTree(*again.getRelations(), *original.getRelations());
  expectSameTree(*again.getParties(), *data.getParties());
  EXPECT_EQ(again.getParties()->getChild(0)->getAttributeByName("note")->value, "A&B \"q\" <x>");

  // Saving again changes no byte.
  again.save();
  EXPECT_EQ(folderBytes(root + "/copy"), saved);
}

TEST(ScenarioDataTest, AFailedSaveLeavesEveryOldFileAsItWas) {
  kzt_test::TempDir dir;
  const std::string root = copyOfTiny(dir, "copy");
  const auto before = folderBytes(root + "/copy");
  TScenarioData data("copy", root);
  data.getScenario()->setAttribute("changed", "1");
  data.getActivities()->setAttribute("changed", "1");
  // relations.xml, the ninth file written, cannot be staged.
  fs::create_directory(root + "/copy/relations.xml.saving");
  try {
    data.save();
    ADD_FAILURE() << "saved";
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("relations.xml"), std::string::npos) << e.what();
  }
  fs::remove(root + "/copy/relations.xml.saving");
  EXPECT_EQ(folderBytes(root + "/copy"), before);
}

}  // namespace
