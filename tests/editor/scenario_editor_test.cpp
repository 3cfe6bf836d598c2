/*
 * Exercises TScenarioEditor against a fresh copy of a fixture scenarios folder for each test,
 * checking the tree nodes, the XML elements of the open TScenarioData and the bytes written to
 * disk. ScriptedPrompts answers the editor's questions from queues and records every question,
 * folder list and error, so a test can assert on the dialogue as well as the result. EditorFixture
 * wires a temporary folder, the prompts and the editor together, and pins the element-id clock so
 * new ids are predictable. A test opens a scenario, with openMine or editor.open, before it
 * touches root() or scenario(). It also queues one answer for each question the action should ask,
 * because an unscripted question fails the test.
 */
#include "editor/scenario_editor.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>

#include "editor/utils.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Source of the "base" scenario and its siblings; the fixture copies it into each test's own
// folder and never writes here.
const std::string kFixture = kzt_test::FixturePath("editor/scenarios");

// Answers given in order; every question asked is recorded as
// "caption: text".
class ScriptedPrompts : public TEditorPrompts {
 public:
  // Consumed front first by askYesNoCancel; when it runs dry the answer is Cancel.
  std::deque<TAnswer> yesNoCancel;
  // Consumed by askYesNo, for the default-scenario warning, the overwrite question and the save
  // confirmation; when it runs dry the answer is false.
  std::deque<bool> yesNo;
  // Consumed by inputBox; when it runs dry the answer is the box's default text.
  std::deque<std::string> names;
  // Returned when no offered folder equals chooserPick; the default -1 is what the tests use for a
  // chooser that opens nothing.
  int chooserAnswer = -1;
  std::string chooserPick;
  // The folder list from the latest chooser call, kept to check which scenarios are offered and in
  // what order.
  std::vector<std::string> offered;
  // Each question in the order asked, as "caption: text"; an input box adds its default in
  // brackets.
  std::vector<std::string> asked;
  // Messages passed to showError, in order; tests count them to see how many answers were refused.
  std::vector<std::string> errors;

  // Records the question before taking the answer, so it shows in `asked` even when no answer was
  // queued.
  TAnswer askYesNoCancel(const std::string& text, const std::string& caption) override {
    asked.push_back(caption + ": " + text);
    return take(yesNoCancel, Cancel);
  }
  bool askYesNo(const std::string& text, const std::string& caption) override {
    asked.push_back(caption + ": " + text);
    return take(yesNo, false);
  }
  // Records the prompt with its default, e.g. "Scenario Name: Enter the new name of your scenario.
  // [base]". An empty queue returns that default, which is the chosen folder's own name.
  std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& def) override {
    asked.push_back(caption + ": " + prompt + " [" + def + "]");
    return take(names, def);
  }
  // Picks the first folder whose name equals chooserPick exactly; with {"base", "mine"} and pick
  // "mine" it returns 1. An empty pick matches nothing and falls through to chooserAnswer.
  int chooseScenario(const std::vector<std::string>& folders) override {
    offered = folders;
    for (size_t i = 0; i < folders.size(); ++i)
      if (folders[i] == chooserPick) return static_cast<int>(i);
    return chooserAnswer;
  }
  void showError(const std::string& message) override { errors.push_back(message); }

 private:
  // Pops the next scripted answer. On an empty queue it records a non-fatal failure and returns
  // the fallback, so the editor runs on and the test reports the extra question.
  template <typename T>
  static T take(std::deque<T>& q, T fallback) {
    if (q.empty()) {
      ADD_FAILURE() << "unexpected question";
      return fallback;
    }
    T v = q.front();
    q.pop_front();
    return v;
  }
};

// A scenarios folder holding the fixture's "base" (a default scenario) and
// a copy of it named "mine".
struct EditorFixture : ::testing::Test {
  // A temporary folder per test; the scenarios folder and any written files live under it.
  kzt_test::TempDir dir;
  // Declared before `editor`, so it is initialised before the editor that takes it, since members
  // are built in declaration order.
  std::string scenarios = dir.Path() + "/scenarios";
  // Also declared before `editor`: it is built first and destroyed after the editor that holds it.
  ScriptedPrompts prompts;
  TScenarioEditor editor{scenarios, prompts};

  // Copies the whole fixture and then "base" as "mine", so every test starts from identical files
  // and may change them freely.
  EditorFixture() {
    fs::copy(kFixture, scenarios, fs::copy_options::recursive);
    fs::copy(scenarios + "/base", scenarios + "/mine", fs::copy_options::recursive);
    // A fixed clock makes the first new id "46000_5"; the tests also expect a second id taken at
    // the same instant to differ from it.
    setElementIdClock([] { return 46000.5; });
    // The small folders here are about writing, not a scenario the game
    // plays.
    editor.checkBeforeSaving = false;
  }
  // Puts back an empty clock so the fixed time does not leak into later tests.
  ~EditorFixture() override { setElementIdClock({}); }

  // Opens the copy "mine". If nothing opens, the failure message carries the first error the
  // editor reported, or is empty when it reported none.
  void openMine() {
    prompts.chooserPick = "mine";
    editor.open();
    ASSERT_NE(editor.scenario(), nullptr) << (prompts.errors.empty() ? "" : prompts.errors[0]);
  }
  // Tree children follow the order of parties.xml; in the fixture, 0 is Reds, 1 Blues and 2
  // Greens.
  TScenarioNode* party(int i) { return editor.root()->child(i); }
  // The party's folder node ("Leaders" 0, "Vice-Leaders" 1), expanded.
  TScenarioNode* folder(int partyIndex, int folderIndex) {
    // Folders exist only after their party is first expanded; expanding again adds no second set.
    editor.expand(party(partyIndex));
    TScenarioNode* f = party(partyIndex)->child(folderIndex);
    editor.expand(f);
    return f;
  }
  std::string fileOf(const std::string& folderName, const std::string& file) {
    // Raw bytes, so expectations can include the "\r\n" line ends the editor writes.
    return ReadFileBytes(scenarios + "/" + folderName + "/" + file);
  }
  // Walks percentages to the region's political_unit, then the party, its primaries, leaders and
  // the leader with the given id. It returns null when the party has no primaries element or the
  // leader is absent; the region and party must exist.
  TXmlNode* primariesEntry(const char* region, const char* party, const std::string& leader) {
    TXmlNode* r = editor.scenario()->getPercentages()->findNodeByAttribute("political_unit", "id", region);
    TXmlNode* p = r->findNodeByAttribute("party", "id", party);
    TXmlNode* primaries = p->getChildByName("primaries");
    return primaries ? primaries->getChildByName("leaders")->findChildByAttribute("leader", "id", leader) : nullptr;
  }
};

// Element names in document order, to check the order of children in a new person.
std::vector<std::string> childNames(const TXmlNode& n) {
  std::vector<std::string> names;
  for (int i = 0; i < n.getChildCount(); ++i) names.push_back(n.getChild(i)->name);
  return names;
}

// Captions of a node's direct tree children, in tree order.
std::vector<std::string> texts(const TScenarioNode& n) {
  std::vector<std::string> t;
  for (const auto& c : n.children) t.push_back(c->text);
  return t;
}

TEST_F(EditorFixture, OpensAPlainScenarioAndBuildsTheTopOfTheTree) {
  // Save stays disabled until a scenario is open.
  EXPECT_FALSE(editor.menu().save);
  openMine();
  // A plain scenario asks nothing, unlike a default one.
  EXPECT_EQ(prompts.offered, (std::vector<std::string>{"base", "mine"}));
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(editor.menu().save);
  EXPECT_EQ(editor.root()->text, "Base & Co");
  EXPECT_EQ(texts(*editor.root()), (std::vector<std::string>{"Reds", "Blues", "Greens"}));
  // Each party shows an expand mark but has no child nodes until it is first expanded.
  for (const auto& p : editor.root()->children) {
    EXPECT_TRUE(p->hasChildren);
    EXPECT_TRUE(p->children.empty());
  }
  // The scenario's path ends with a slash.
  EXPECT_EQ(editor.scenario()->path, scenarios + "/mine/");
}

TEST_F(EditorFixture, ADefaultScenarioWarnsAndOpensItselfOnNo) {
  // Answering No to the warning opens the default scenario in place, with no copy made.
  prompts.chooserPick = "base";  // listed as "BASE"
  prompts.yesNo = {false};
  editor.open();
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].rfind("Warning: You are about to edit a default Tarrow scenario.  Changes", 0), 0u);
  ASSERT_NE(editor.scenario(), nullptr);
  EXPECT_EQ(editor.scenario()->path, scenarios + "/base/");
}

// The name box repeats until a name is usable. "", "..", "a/b" and "/tmp" each give an error, four
// in all, then "mine" exists and No to Overwrite asks again, and "fresh" is copied from "base".
TEST_F(EditorFixture, TheWorkingCopyNameIsAskedUntilUsable) {
  prompts.chooserPick = "base";
  // Yes to the warning; unusable names; "mine" exists: No, ask again; then
  // a new name.
  prompts.yesNo = {true, false};
  prompts.names = {"", "..", "a/b", "/tmp", "mine", "fresh"};
  editor.open();
  ASSERT_NE(editor.scenario(), nullptr) << prompts.errors.size();
  EXPECT_EQ(prompts.errors.size(), 4u);
  EXPECT_EQ(prompts.asked.back(), "Scenario Name: Enter the new name of your scenario. [base]");
  EXPECT_NE(std::find(prompts.asked.begin(), prompts.asked.end(),
                      "Overwrite: This scenario already exists. Overwrite?"),
            prompts.asked.end());
  EXPECT_EQ(editor.scenario()->path, scenarios + "/fresh/");
  EXPECT_EQ(fileOf("fresh", "parties.xml"), fileOf("base", "parties.xml"));
  // The name "a/b" created nothing outside the scenarios folder.
  EXPECT_FALSE(fs::exists(dir.Path() + "/a"));
}

// Overwriting "mine" replaces the files the copy brings, so its emptied parties.xml gives way to
// base's three parties, while a file only "mine" has stays.
TEST_F(EditorFixture, OverwritingAnExistingCopyReplacesItsFilesAndKeepsOthers) {
  dir.Write("scenarios/mine/parties.xml", "<parties></parties>");
  dir.Write("scenarios/mine/notes.txt", "keep");
  prompts.chooserPick = "base";
  prompts.yesNo = {true, true};
  prompts.names = {"mine"};
  editor.open();
  ASSERT_NE(editor.scenario(), nullptr);
  EXPECT_EQ(editor.root()->childCount(), 3);
  EXPECT_EQ(fileOf("mine", "notes.txt"), "keep");
}

// A name equal to the chosen folder, also what a cancelled box returns, opens nothing and leaves
// no tree.
TEST_F(EditorFixture, EndsWithNoScenarioWhenNothingIsOpened) {
  // The chosen name itself (also what a cancelled box gives): nothing.
  prompts.chooserPick = "base";
  prompts.yesNo = {true};
  prompts.names = {"base"};
  editor.open();
  EXPECT_EQ(editor.scenario(), nullptr);
  EXPECT_EQ(editor.root(), nullptr);

  // The chooser cancelled.
  prompts.chooserPick = "";
  // The scenario from the step above was not opened, so no save question comes before the chooser.
  editor.open();
  EXPECT_EQ(editor.scenario(), nullptr);

  // A broken file: the reason, then the hint.
  dir.Write("scenarios/mine/issues.xml", "<issues><issue>");
  prompts.chooserPick = "mine";
  editor.open();
  EXPECT_EQ(editor.scenario(), nullptr);
  ASSERT_EQ(prompts.errors.size(), 1u);
  EXPECT_NE(prompts.errors[0].find("mine/issues.xml"), std::string::npos) << prompts.errors[0];
  EXPECT_NE(prompts.errors[0].find(".  Please ensure you are selecting a valid Scenario"), std::string::npos);
  EXPECT_TRUE(editor.menu().save == false);
}

// Cancel to the save question leaves the same TScenarioData open and ends the open call.
TEST_F(EditorFixture, OpeningAgainAsksToSaveAndCancelKeepsTheScenario) {
  openMine();
  TScenarioData* open = editor.scenario();
  prompts.yesNoCancel = {TEditorPrompts::Cancel};
  editor.open();
  EXPECT_EQ(editor.scenario(), open);
  EXPECT_EQ(prompts.asked.back(), "Save Changes: Would you like to save changes?");

  // Yes saves without the second question; the changed name reaches disk.
  editor.scenario()->getScenario()->getChildByName("name")->setText("Renamed");
  // With yesNo empty, a confirmation question would fail the test; the check is that Yes here
  // saves without one.
  prompts.yesNoCancel = {TEditorPrompts::Yes};
  prompts.chooserPick = "";
  editor.open();
  EXPECT_EQ(editor.scenario(), nullptr);
  // Lines on disk end with "\r\n".
  EXPECT_NE(fileOf("mine", "scenario.xml").find("<name>Renamed</name>\r\n"), std::string::npos);
}

TEST_F(EditorFixture, AFailedSaveIsShownAndTheFilesStayAsTheyWere) {
  openMine();
  const std::string before = fileOf("mine", "parties.xml");
  // With nothing selected, addLeader changes nothing, so the later comparison covers only the
  // candidate added to the folder below.
  editor.addLeader();  // nothing selected: nothing added
  editor.select(folder(0, 0));
  editor.addLeader();
  // A directory named scenario.xml.saving makes the save fail. The check is that parties.xml,
  // written by the same save, keeps its old bytes.
  fs::create_directory(scenarios + "/mine/scenario.xml.saving");
  prompts.yesNo = {true};
  EXPECT_FALSE(editor.save());
  ASSERT_EQ(prompts.errors.size(), 1u);
  EXPECT_NE(prompts.errors[0].find("scenario.xml"), std::string::npos);
  EXPECT_EQ(fileOf("mine", "parties.xml"), before);
  // Closing then stops at the failed save.
  prompts.yesNoCancel = {TEditorPrompts::Yes};
  // askSaveChanges returns false when the save it starts fails, so a close or reopen goes no
  // further.
  EXPECT_FALSE(editor.askSaveChanges());

  fs::remove(scenarios + "/mine/scenario.xml.saving");
  prompts.yesNo = {false};
  // Answering No to the confirmation makes save return false without writing any file.
  EXPECT_FALSE(editor.save());  // not confirmed
  EXPECT_EQ(fileOf("mine", "parties.xml"), before);
  prompts.yesNo = {true};
  EXPECT_TRUE(editor.save());
  EXPECT_NE(fileOf("mine", "parties.xml"), before);
}

TEST_F(EditorFixture, FoldersAndPersonsAppearOnFirstExpansion) {
  openMine();
  TScenarioNode* reds = party(0);
  // expand returns true for a node that has, or gains, children.
  EXPECT_TRUE(editor.expand(reds));
  EXPECT_EQ(texts(*reds), (std::vector<std::string>{"Leaders", "Vice-Leaders"}));
  EXPECT_TRUE(reds->child(0)->hasChildren);
  EXPECT_TRUE(editor.expand(reds));  // again: no second set
  EXPECT_EQ(reds->childCount(), 2);

  editor.expand(party(1));
  EXPECT_TRUE(party(1)->child(0)->hasChildren);
  EXPECT_FALSE(party(1)->child(1)->hasChildren);  // an empty viceleaders element
  editor.expand(party(2));
  // Greens has neither folder, so expanding it adds nothing.
  EXPECT_EQ(party(2)->childCount(), 0);

  TScenarioNode* leaders = reds->child(0);
  EXPECT_TRUE(editor.expand(leaders));
  ASSERT_EQ(texts(*leaders), (std::vector<std::string>{"Ann Lee"}));
  TScenarioNode* ann = leaders->child(0);
  // Levels count from the root: party 1, folder 2, person 3.
  EXPECT_EQ(ann->level, 3);
  EXPECT_FALSE(ann->hasChildren);
  EXPECT_FALSE(editor.expand(ann));
  // nodeOf maps an element back to its tree node.
  EXPECT_EQ(editor.nodeOf(ann->element), ann);
}

TEST_F(EditorFixture, TheSelectionSetsTheEditItemsAndThePanel) {
  openMine();
  // Each case gives the enabled menu items and the panel after selecting the node. Selecting a
  // folder or the root keeps whichever panel was shown before, so the cases' order matters.
  const struct {
    TScenarioNode* node;
    bool addLeader, addVice, copyDelete;
    TEditorPanel panel;
  } cases[] = {
      {party(0), false, false, false, TEditorPanel::Party},
      {folder(0, 0), true, false, false, TEditorPanel::Party},  // the panel stays
      {folder(0, 0)->child(0), true, false, true, TEditorPanel::Leader},
      {folder(0, 1), false, true, false, TEditorPanel::Leader},
      {folder(0, 1)->child(0), false, true, true, TEditorPanel::ViceLeader},
      {editor.root(), false, false, false, TEditorPanel::ViceLeader},
  };
  for (const auto& c : cases) {
    editor.select(c.node);
    SCOPED_TRACE(c.node->text);
    EXPECT_EQ(editor.menu().addLeader, c.addLeader);
    EXPECT_EQ(editor.menu().addViceLeader, c.addVice);
    EXPECT_EQ(editor.menu().copy, c.copyDelete);
    EXPECT_EQ(editor.menu().remove, c.copyDelete);
    EXPECT_EQ(editor.panel(), c.panel);
  }
  // The panel binds to the selected person's own element.
  editor.select(folder(0, 1)->child(0));
  EXPECT_EQ(editor.panelElement(), folder(0, 1)->child(0)->element);
  editor.closeScenario();
  EXPECT_EQ(editor.panel(), TEditorPanel::None);
  EXPECT_FALSE(editor.menu().copy);
  // After closeScenario, Save stays enabled while copy is disabled and the panel is None.
  EXPECT_TRUE(editor.menu().save);
}

TEST_F(EditorFixture, AddLeaderBuildsTheDefaultCandidateAndItsPrimariesEntries) {
  openMine();
  TScenarioNode* leaders = folder(0, 0);
  // Selecting a candidate and then adding moves the selection to the candidate's folder.
  editor.select(leaders->child(0));  // from a candidate: its folder takes the selection
  TXmlNode* ann = leaders->child(0)->element;
  editor.addLeader();
  // The folder stays selected and Ann's panel shown; a second Add goes to
  // the same folder.
  ASSERT_EQ(leaders->childCount(), 2);
  EXPECT_EQ(editor.selected(), leaders);
  EXPECT_EQ(editor.panel(), TEditorPanel::Leader);
  EXPECT_EQ(editor.panelElement(), ann);
  editor.addLeader();
  EXPECT_EQ(editor.selected(), leaders);
  ASSERT_EQ(texts(*leaders), (std::vector<std::string>{"Ann Lee", "New Leader", "New Leader"}));
  TXmlNode* added = leaders->child(1)->element;
  const std::string id = added->getAttributeByName("id")->value;
  // 46000.5 from the fixed clock becomes "46000_5".
  EXPECT_EQ(id, "46000_5");
  EXPECT_NE(leaders->child(2)->element->getAttributeByName("id")->value, id);  // the same millisecond
  EXPECT_EQ(childNames(*added),
            (std::vector<std::string>{"default_on", "title", "firstname", "lastname", "primaries_description",
                                      "generalelection_description", "leader_color", "goals", "image_large",
                                      "image_small", "sex", "home_political_unit", "age", "starting_funds",
                                      "language_bonus", "how_well_known", "established_primaries",
                                      "political_influence_points", "attributes", "platform", "viceleaders",
                                      "crusaders"}));
  // No "alabama" here: the scenario's first region.
  EXPECT_EQ(added->getChildByName("home_political_unit")->getAttributeByName("id")->value, "east");
  // writeLines indents three spaces per depth, so platform sits at twelve spaces and its issues at
  // fifteen.
  TStringList lines;
  added->getChildByName("platform")->writeLines(lines);
  EXPECT_EQ(kzt_test::LinesOf(lines), (std::vector<std::string>{
                                          "            <platform>",
                                          "               <issue id=\"taxes\">center</issue>",
                                          "               <issue id=\"roads\">center</issue>",
                                          "            </platform>",
                                      }));
  // The new candidate gets a primaries entry in each region under his party, every value "0".
  for (const char* region : {"east", "west"}) {
    TXmlNode* entry = primariesEntry(region, "p1", id);
    ASSERT_NE(entry, nullptr) << region;
    EXPECT_EQ(childNames(*entry), (std::vector<std::string>{"starting_percentage", "committed", "leaning",
                                                            "undecided", "alienated"}));
    for (int i = 0; i < entry->getChildCount(); ++i) EXPECT_EQ(entry->getChild(i)->getText(), "0");
  }
  // Up from the leader entry go leaders, then primaries, then the party element, whose id shows
  // which party the entry lives under.
  EXPECT_EQ(editor.scenario()->getPercentages()->findNodeByAttribute("leader", "id", id)->parent->parent->parent
                ->getAttributeByName("id")->value,
            "p1");

  // A folder not opened yet opens to list him with the others.
  editor.expand(party(1));
  TScenarioNode* blues = party(1)->child(0);
  editor.select(blues);
  editor.addLeader();
  // Adding to a folder not yet expanded expands it, so the new node is listed after the existing
  // one.
  EXPECT_TRUE(blues->expanded);
  EXPECT_EQ(texts(*blues), (std::vector<std::string>{"Cy Dunn", "New Leader"}));
  EXPECT_EQ(editor.selected(), blues);
}

TEST_F(EditorFixture, AddViceLeaderWritesTheDefaultRunningMate) {
  openMine();
  editor.expand(party(1));
  // An empty viceleaders element gives a folder with no expand mark; adding one sets it.
  TScenarioNode* mates = party(1)->child(1);  // empty, no expand mark
  editor.select(mates);
  editor.addViceLeader();
  EXPECT_TRUE(mates->hasChildren);
  editor.expand(mates);
  ASSERT_EQ(texts(*mates), (std::vector<std::string>{"New ViceLeader"}));
  // A running mate gets no percentages entry, so his id appears nowhere under percentages.
  EXPECT_EQ(editor.scenario()->getPercentages()->findNodeByAttribute("leader", "id", "46000_5"), nullptr);
  prompts.yesNo = {true};
  ASSERT_TRUE(editor.save());
  const std::string parties = fileOf("mine", "parties.xml");
  // The expected bytes of the new running mate as saved: three-space indent per level and "\r\n"
  // line ends, ending with his party's closing tag.
  const std::string golden =
      "      <viceleaders>\r\n"
      "         <viceleader id=\"46000_5\">\r\n"
      "            <firstname>New</firstname>\r\n"
      "            <lastname>ViceLeader</lastname>\r\n"
      "            <sex>male</sex>\r\n"
      "            <home_political_unit id=\"east\"></home_political_unit>\r\n"
      "            <age>50</age>\r\n"
      "            <language_bonus>-1</language_bonus>\r\n"
      "            <how_well_known>medium</how_well_known>\r\n"
      "            <political_points_cost>1</political_points_cost>\r\n"
      "            <attributes>\r\n"
      "               <leadership>3</leadership>\r\n"
      "               <integrity>3</integrity>\r\n"
      "               <experience>3</experience>\r\n"
      "               <issue_familiarity>3</issue_familiarity>\r\n"
      "               <charisma>3</charisma>\r\n"
      "               <stamina>3</stamina>\r\n"
      "               <debating>3</debating>\r\n"
      "            </attributes>\r\n"
      "            <percentage_bonuses>\r\n"
      "               <political_unit id=\"east\">\r\n"
      "                  <bonus>0</bonus>\r\n"
      "               </political_unit>\r\n"
      "            </percentage_bonuses>\r\n"
      "         </viceleader>\r\n"
      "      </viceleaders>\r\n"
      "   </party>\r\n";
  EXPECT_NE(parties.find(golden), std::string::npos) << parties;
}

TEST_F(EditorFixture, CopyRepeatsThePersonAndItsPrimariesUnderANewId) {
  openMine();
  TScenarioNode* leaders = folder(0, 0);
  TScenarioNode* ann = leaders->child(0);
  editor.select(ann);
  // Copy leaves the selection on the original and adds the copy after it.
  editor.copySelected();
  EXPECT_EQ(editor.selected(), ann);
  ASSERT_EQ(texts(*leaders), (std::vector<std::string>{"Ann Lee", "Ann Lee"}));
  TXmlNode* copy = leaders->child(1)->element;
  EXPECT_EQ(copy->getAttributeByName("id")->value, "46000_5");
  EXPECT_EQ(copy->getChildByName("home_political_unit")->getAttributeByName("id")->value, "east");
  // The copy's primaries entries repeat the original's starting percentages, east 60 and west 30,
  // while the original's entries stay.
  for (const auto& [region, start] : std::map<std::string, std::string>{{"east", "60"}, {"west", "30"}}) {
    TXmlNode* entry = primariesEntry(region.c_str(), "p1", "46000_5");
    ASSERT_NE(entry, nullptr) << region;
    EXPECT_EQ(entry->getChildByName("starting_percentage")->getText(), start);
    EXPECT_NE(primariesEntry(region.c_str(), "p1", "l1"), nullptr);
  }

  TScenarioNode* bo = folder(0, 1)->child(0);
  editor.select(bo);
  editor.copySelected();
  EXPECT_EQ(texts(*folder(0, 1)), (std::vector<std::string>{"Bo Ray", "Bo Ray"}));
}

TEST_F(EditorFixture, DeleteAsksThenFreesThePersonAndUnbindsItsPanel) {
  // Relations and endorsers that name the candidate, and one that does not.
  WriteFileBytes(scenarios + "/mine/relations.xml",
                 "<relations>\n   <leaders>\n      <relation from=\"l1\" to=\"l2\">GOOD</relation>\n"
                 "      <relation from=\"l2\" to=\"l1\">BAD</relation>\n"
                 "      <relation from=\"l2\" to=\"l3\">NORMAL</relation>\n   </leaders>\n</relations>\n");
  WriteFileBytes(scenarios + "/mine/endorsers.xml",
                 "<endorsers>\n   <endorser id=\"e1\"><leader_stance><leader id=\"l1\"/><leader id=\"l2\"/>"
                 "</leader_stance></endorser>\n</endorsers>\n");
  openMine();
  TScenarioNode* leaders = folder(0, 0);
  editor.select(leaders->child(0));
  ASSERT_EQ(editor.panel(), TEditorPanel::Leader);
  prompts.yesNo = {false};
  // The question warns that Ann is her party's only candidate; No leaves the tree as it was.
  editor.deleteSelected();
  EXPECT_EQ(prompts.asked.back(),
            "Warning: Ann Lee is the only candidate of Reds: without one the party cannot take part in the game.\n\n"
            "This operation cannot be undone! Are you sure you wish to delete Ann Lee?");
  EXPECT_EQ(leaders->childCount(), 1);

  prompts.yesNo = {true};
  editor.deleteSelected();
  EXPECT_EQ(leaders->childCount(), 0);
  EXPECT_EQ(leaders->element->getChildCount(), 0);
  EXPECT_EQ(editor.panel(), TEditorPanel::None);
  EXPECT_EQ(editor.panelElement(), nullptr);
  // After the delete the selection moves to the folder, and the panel is unbound.
  EXPECT_EQ(editor.selected(), leaders);
  // What named the candidate goes with it (the game refuses a scenario
  // that names a candidate it lacks); what did not stays.
  EXPECT_EQ(primariesEntry("east", "p1", "l1"), nullptr);
  EXPECT_EQ(primariesEntry("west", "p1", "l1"), nullptr);
  TXmlNode* relations = editor.scenario()->getRelations()->getChildByName("leaders");
  // Only the relation l2 to l3 survives, because both others name l1.
  ASSERT_EQ(relations->getChildCount(), 1);
  EXPECT_EQ(relations->getChild(0)->getAttributeByName("to")->value, "l3");
  TXmlNode* stances = editor.scenario()->getEndorsers()->getChild(0)->getChildByName("leader_stance");
  ASSERT_EQ(stances->getChildCount(), 1);
  EXPECT_EQ(stances->getChild(0)->getAttributeByName("id")->value, "l2");
}

TEST_F(EditorFixture, DragOverAcceptsAPersonOnlyOnAPartyOrItsOwnKindOfFolder) {
  openMine();
  TScenarioNode* ann = folder(0, 0)->child(0);
  TScenarioNode* bo = folder(0, 1)->child(0);
  editor.expand(party(1));
  // A candidate is accepted on any party (Greens included) or on a Leaders folder, and a running
  // mate on any party or a Vice-Leaders folder. The root, another person, a wrong folder and a
  // dragged party are refused.
  const struct {
    TScenarioNode* dragged;
    TScenarioNode* target;
    bool accepted;
  } cases[] = {
      {ann, party(1), true},          {ann, party(1)->child(0), true}, {ann, party(1)->child(1), false},
      {ann, editor.root(), false},    {ann, bo, false},                {bo, party(1)->child(1), true},
      {bo, party(1)->child(0), false}, {bo, party(2), true},           {party(0), party(1), false},
  };
  for (const auto& c : cases) {
    editor.select(c.dragged);
    EXPECT_EQ(editor.canDrop(c.target), c.accepted) << c.dragged->text << " onto " << c.target->text;
  }
  // Near the edges the tree scrolls a line, whether or not the drop is taken.
  const std::pair<int, int> scrolls[] = {{0, -1}, {4, -1}, {5, 0}, {527, 0}, {528, 1}, {536, 1}};
  for (const auto& [y, step] : scrolls) EXPECT_EQ(TScenarioEditor::dragScrollStep(y, 537), step) << y;
}

TEST_F(EditorFixture, DroppingACandidateMovesItAndItsPrimariesEntries) {
  openMine();
  TScenarioNode* ann = folder(0, 0)->child(0);
  TXmlNode* reds = party(0)->element;

  // Onto its own party or folder: nothing changes.
  editor.select(ann);
  // Dropping on its own party or own folder changes neither the element nor the selection.
  editor.drop(party(0));
  editor.drop(folder(0, 0));
  EXPECT_EQ(editor.selected(), ann);
  EXPECT_EQ(reds->getChildByName("leaders")->getChildCount(), 1);

  // Onto another party whose folders are not open yet.
  editor.drop(party(1));
  EXPECT_EQ(reds->getChildByName("leaders")->getChildCount(), 0);
  EXPECT_EQ(folder(0, 0)->childCount(), 0);
  TXmlNode* blues = party(1)->element->getChildByName("leaders");
  ASSERT_EQ(blues->getChildCount(), 2);
  EXPECT_EQ(blues->getChild(1)->getAttributeByName("id")->value, "l1");
  // The folders open to show him, selected, his panel on the moved element.
  ASSERT_NE(editor.selected(), nullptr);
  EXPECT_EQ(editor.selected()->text, "Ann Lee");
  EXPECT_EQ(editor.selected()->parent->element, blues);
  EXPECT_EQ(editor.panel(), TEditorPanel::Leader);
  EXPECT_EQ(editor.panelElement(), blues->getChild(1));
  // His primaries entries move from p1 to p2 in every region and keep their values, such as the
  // fixture's committed 7 in the west.
  for (const char* region : {"east", "west"}) {
    EXPECT_EQ(primariesEntry(region, "p1", "l1"), nullptr) << region;
    EXPECT_NE(primariesEntry(region, "p2", "l1"), nullptr) << region;
  }
  EXPECT_EQ(primariesEntry("west", "p2", "l1")->getChildByName("committed")->getText(), "7");

  // Back onto the open "Leaders" folder of the first party: a node is added
  // and selected, and its panel shows the moved element.
  TScenarioNode* bluesFolder = folder(1, 0);
  TScenarioNode* redsFolder = folder(0, 0);
  editor.select(redsFolder);
  // A new Leader gives the Reds folder a listed node, so the drop below adds to the open list
  // instead of relying on a later expand.
  editor.addLeader();
  editor.expand(redsFolder);  // the folder now lists a node, so the drop adds one
  editor.select(bluesFolder->child(1));
  // Moving back to Reds also moves his primaries entries back to p1.
  editor.drop(redsFolder);
  ASSERT_EQ(texts(*redsFolder), (std::vector<std::string>{"New Leader", "Ann Lee"}));
  EXPECT_EQ(editor.selected(), redsFolder->child(1));
  EXPECT_EQ(editor.panel(), TEditorPanel::Leader);
  EXPECT_EQ(editor.panelElement(), redsFolder->child(1)->element);
  EXPECT_EQ(texts(*bluesFolder), (std::vector<std::string>{"Cy Dunn"}));
  EXPECT_NE(primariesEntry("east", "p1", "l1"), nullptr);

  // A party without a "leaders" element takes nothing.
  editor.select(redsFolder->child(1));
  // Greens has no leaders element, so the drop leaves the candidate in Reds.
  editor.drop(party(2));
  EXPECT_EQ(redsFolder->childCount(), 2);
}

TEST_F(EditorFixture, DroppingARunningMateMovesOnlyTheElement) {
  openMine();
  TScenarioNode* bo = folder(0, 1)->child(0);
  TStringList before;
  // The whole percentages text before the move, compared after it to show a running mate's move
  // writes nothing there.
  editor.scenario()->getPercentages()->writeLines(before);
  editor.select(bo);
  editor.drop(party(1));
  TXmlNode* mates = party(1)->element->getChildByName("viceleaders");
  ASSERT_EQ(mates->getChildCount(), 1);
  EXPECT_EQ(mates->getChild(0)->getAttributeByName("id")->value, "v1");
  EXPECT_EQ(folder(0, 1)->childCount(), 0);
  editor.expand(party(1));
  TScenarioNode* blueMates = party(1)->child(1);
  EXPECT_TRUE(blueMates->hasChildren);
  editor.expand(blueMates);
  EXPECT_EQ(texts(*blueMates), (std::vector<std::string>{"Bo Ray"}));
  TStringList after;
  editor.scenario()->getPercentages()->writeLines(after);
  EXPECT_EQ(kzt_test::LinesOf(after), kzt_test::LinesOf(before));
}

// Moved, a running mate leaves his old party's lists as they were (the
// status says so); deleted, he goes from them, and the status says that.
TEST_F(EditorFixture, ARunningMateKeepsHisOldPartysListsWhenMovedAndLeavesThemWhenDeleted) {
  // Ann lists both v1 and v2 on her own Vice Leaders page; Blues has empty lists.
  WriteFileBytes(scenarios + "/mine/parties.xml",
                 "<parties>\n   <party id=\"p1\">\n      <name>Reds</name>\n      <leaders>\n"
                 "         <leader id=\"l1\"><firstname>Ann</firstname><lastname>Lee</lastname>"
                 "<viceleaders><viceleader id=\"v1\"/><viceleader id=\"v2\"/></viceleaders></leader>\n"
                 "      </leaders>\n      <viceleaders>\n"
                 "         <viceleader id=\"v1\"><firstname>Bo</firstname><lastname>Ray</lastname></viceleader>\n"
                 "         <viceleader id=\"v2\"><firstname>Di</firstname><lastname>Fox</lastname></viceleader>\n"
                 "      </viceleaders>\n   </party>\n   <party id=\"p2\">\n      <name>Blues</name>\n"
                 "      <leaders></leaders>\n      <viceleaders></viceleaders>\n   </party>\n</parties>\n");
  openMine();
  // The ids on Ann's Vice Leaders page, read afresh on each call.
  const auto choices = [&] {
    std::vector<std::string> ids;
    TXmlNode* list = folder(0, 0)->child(0)->element->getChildByName("viceleaders");
    for (int i = 0; i < list->getChildCount(); ++i) ids.push_back(list->getChild(i)->getAttributeByName("id")->value);
    return ids;
  };
  ASSERT_EQ(choices(), (std::vector<std::string>{"v1", "v2"}));
  editor.select(folder(0, 1)->child(0));
  // After moving v1 to Blues, Ann still lists him; only the status reports it.
  editor.drop(party(1));
  EXPECT_EQ(choices(), (std::vector<std::string>{"v1", "v2"}));
  EXPECT_EQ(editor.status(),
            "Bo Ray moved to Blues, where no candidate's Vice Leaders page lists him yet.  Ann Lee of Reds still lists "
            "him (as not of the party), unused while he is in another party.");
  // With Bo gone, the first running mate left in Reds is Di Fox, v2.
  editor.select(folder(0, 1)->child(0));
  prompts.yesNo = {true};
  editor.deleteSelected();
  // Deleting v2 removes him from Ann's list as well.
  EXPECT_EQ(choices(), (std::vector<std::string>{"v1"}));
  EXPECT_EQ(editor.status(),
            "Deleted Di Fox (id v2) and what named him: his place on the Vice Leaders page of Ann Lee.");
}

TEST_F(EditorFixture, NewPersonsHoldTheDefaultTexts) {
  openMine();
  editor.select(folder(0, 0));
  editor.addLeader();
  editor.select(folder(0, 1));
  editor.addViceLeader();
  TXmlNode* leader = folder(0, 0)->child(1)->element;
  TXmlNode* mate = folder(0, 1)->child(1)->element;
  // Follows a slash-separated path through first children by name. A missing step yields
  // "(missing)", so an absent element never passes for an empty text such as title's "".
  const auto text = [](TXmlNode* e, const std::string& path) {
    for (std::string_view rest = path; e && !rest.empty();) {
      const size_t slash = rest.find('/');
      e = e->getChildByName(rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return e ? e->getText() : std::string("(missing)");
  };
  const std::pair<const char*, const char*> leaderTexts[] = {
      {"default_on", "0"},
      {"title", ""},
      {"firstname", "New"},
      {"lastname", "Leader"},
      {"primaries_description", "Enter Primaries Description"},
      {"generalelection_description", "Enter General Election Description"},
      {"leader_color", "red"},
      {"goals/percentage", "-1"},
      {"goals/seats", "0"},
      {"image_large", "default_large.bmp"},
      {"image_small", "default_small.bmp"},
      {"sex", "male"},
      {"age", "50"},
      {"starting_funds", "100000"},
      {"language_bonus", "-1"},
      {"how_well_known", "medium"},
      {"established_primaries", "3"},
      {"political_influence_points", "10"},
  };
  for (const auto& [path, expected] : leaderTexts) EXPECT_EQ(text(leader, path), expected) << path;
  const std::pair<const char*, const char*> mateTexts[] = {
      {"firstname", "New"},   {"lastname", "ViceLeader"},   {"sex", "male"},
      {"age", "50"},          {"language_bonus", "-1"},     {"how_well_known", "medium"},
      {"political_points_cost", "1"}, {"percentage_bonuses/political_unit/bonus", "0"},
  };
  for (const auto& [path, expected] : mateTexts) EXPECT_EQ(text(mate, path), expected) << path;
  // Both new persons carry the same seven attributes, each "3".
  for (const char* a : {"leadership", "integrity", "experience", "issue_familiarity", "charisma", "stamina", "debating"}) {
    EXPECT_EQ(text(leader, std::string("attributes/") + a), "3") << a;
    EXPECT_EQ(text(mate, std::string("attributes/") + a), "3") << a;
  }
}

}  // namespace
