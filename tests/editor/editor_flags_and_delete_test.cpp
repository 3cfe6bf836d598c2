// A person at the editor ticks the "On By Default" boxes of candidates and
// parties and deletes people, after a running mate moved away or a
// candidate was copied: every document is compared before and after with
// what the action names, worked out by hand, and the status line read.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/leader_edit_form.h"
#include "editor/party_edit_form.h"
#include "editor/person_elements.h"
#include "engine/scenario_running_mates.h"
#include "engine/scenario_set_up_choices.h"
#include "person_at_the_editor.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/rtl/files.h"
#include "scenario_documents.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

using kzt_test::CentreIn;
using kzt_test::ClickAt;

// Deep copies of every document, to edit by hand into what an action
// should leave.
struct TDocuments {
  std::map<std::string, std::unique_ptr<TXmlNode>> roots;
  explicit TDocuments(const TScenarioData& data) {
    for (const auto& [file, root] : scenarioRoots(data)) {
      roots[file] = std::make_unique<TXmlNode>();
      roots[file]->copyFrom(*root);
    }
  }
  TXmlNode& element(const char* file, const char* name, const std::string& id) {
    TXmlNode* found = roots.at(file)->findNodeByAttribute(name, "id", id);
    EXPECT_NE(found, nullptr) << name << " " << id;
    return *found;
  }
  TXmlNode& child(const char* file, const char* name, const std::string& id, const char* childName) {
    TXmlNode* found = element(file, name, id).getChildByName(childName);
    EXPECT_NE(found, nullptr) << name << " " << id << " " << childName;
    return *found;
  }
  void set(const char* file, const char* name, const std::string& id, const char* childName, const char* text) {
    child(file, name, id, childName).setText(text);
  }
  // Removes every element of the file with that id, at any depth.
  void remove(const char* file, const std::string& id) { removeWithId(*roots.at(file), id); }
  // Removes, at any depth, each child that `names` picks; how many.
  int removeWhere(const char* file, const std::function<bool(const TXmlNode&)>& names) {
    std::function<int(TXmlNode&)> walk = [&](TXmlNode& node) {
      int removed = 0;
      for (int i = node.getChildCount() - 1; i >= 0; --i) {
        if (names(*node.getChild(i))) {
          node.removeChild(node.getChild(i));
          ++removed;
        } else {
          removed += walk(*node.getChild(i));
        }
      }
      return removed;
    };
    return walk(*roots.at(file));
  }
};

std::string attribute(const TXmlNode& e, const char* name) {
  const TXmlAttribute* a = e.getAttributeByName(name);
  return a ? a->value : "";
}

struct AtVantmarkFlagsAndDelete : PersonAtVantmark {
  TXmlNode* elementOf(TTreeNode* node) { return node ? static_cast<TScenarioNode*>(node->Data)->element : nullptr; }
  TTreeNode* select(std::initializer_list<std::string> path) {
    TTreeNode* node = person->path(path);
    EXPECT_NE(node, nullptr) << *(path.end() - 1);
    if (node) person->clickNode(node);
    return node;
  }
  void clickBox(TCheckBox* box) { ClickAt(window, CentreIn(window, box->Box())); }
  // The shown candidate's or party's box.
  void clickCandidatesBox() {
    ASSERT_TRUE(form->leaderPanel->Visible);
    clickBox(form->leaderPanel->DefaultOnCheckBox);
  }
  void clickPartysBox() {
    ASSERT_TRUE(form->partyPanel->Visible);
    clickBox(form->partyPanel->DefaultOnCheckBox);
  }
  void dragDellToTheReds() {
    TTreeNode* dell = select({"Blue Alliance", "Vice-Leaders", "Dell Zennor"});
    person->drag(dell, person->path({"Red Workers"}));
    ASSERT_NE(form->statusNote().find("Ada Dunmere still names him as chosen running mate"), std::string::npos)
        << form->statusNote();
  }
  // Copies the selected candidate and names the copy (the last of his
  // folder) `firstName`; returns the copy's id.
  std::string copyAndRename(const std::string& firstName) {
    person->chooseMenu(form->EditMenu, form->CopyMenuItem);
    TTreeNode* folder = person->path({"Blue Alliance", "Leaders"});
    TTreeNode* copy = folder ? folder->Item(folder->Count() - 1) : nullptr;
    EXPECT_NE(copy, nullptr);
    if (!copy) return "";
    person->clickNode(copy);
    EXPECT_TRUE(form->leaderPanel->Visible);
    person->typeInto(form->leaderPanel->FirstNameEdit->LineEdit(), firstName);
    return idOf(form->leaderPanel->leaderNode);
  }
  void deleteSelected() {
    person->whenShown("Warning", press(Qt::Key_Y));
    person->chooseMenu(form->EditMenu, form->DeleteMenuItem);
    ASSERT_TRUE(person->allAnswered());
  }
  // Every document as `expected` holds it.
  void expectDocuments(TDocuments& expected) {
    for (const auto& [file, root] : scenarioRoots(*form->scenarioData()))
      EXPECT_EQ(firstDifference(linesOf(*expected.roots.at(file)), linesOf(*root)), "") << file << ".xml";
  }
  std::string chosenMate(const char* leaderId) {
    const TXmlNode* leader = form->scenarioData()->getParties()->findNodeByAttribute("leader", "id", leaderId);
    const TXmlNode* chosen = leader ? leader->getChildByName("selected_veep") : nullptr;
    return chosen ? chosen->getText() : "(none)";
  }
  void savePicture(const std::string& name) {
    window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/" + name + ".png"), "PNG");
  }
};

// Dell Zennor, whom Ada had chosen, moved to the Reds: Bram's box off and on
// again changes his flag and nothing else; Ada still names Dell and Bram
// keeps Edda.
TEST_F(AtVantmarkFlagsAndDelete, ACandidatesBoxChangesOnlyHisOwnFlag) {
  dragDellToTheReds();
  select({"Blue Alliance", "Leaders", "Bram Kettering"});
  ASSERT_TRUE(form->leaderPanel->DefaultOnCheckBox->Checked);
  TDocuments expected(*form->scenarioData());

  clickCandidatesBox();
  EXPECT_FALSE(form->leaderPanel->DefaultOnCheckBox->Checked);
  expected.set("parties", "leader", "BLU2", "default_on", "0");
  expectDocuments(expected);
  EXPECT_EQ(form->statusNote(), "");

  clickCandidatesBox();
  expected.set("parties", "leader", "BLU2", "default_on", "1");
  expectDocuments(expected);
  EXPECT_EQ(chosenMate("BLU1"), "BLUV1");
  EXPECT_EQ(chosenMate("BLU2"), "BLUV2");
  EXPECT_EQ(form->statusNote(), "");
}

// A party's box off and on changes the party's flag alone, whether the
// party holds the candidate the person plays (the Blues, whose first
// candidate stays in play) or not.
TEST_F(AtVantmarkFlagsAndDelete, APartysBoxChangesOnlyItsOwnFlag) {
  for (const char* party : {"Blue Alliance", "Red Workers"}) {
    SCOPED_TRACE(party);
    open();
    dragDellToTheReds();
    const std::string id = idOf(elementOf(select({party})));
    TDocuments expected(*form->scenarioData());
    clickPartysBox();
    expected.set("parties", "party", id, "default_on", "0");
    expectDocuments(expected);
    EXPECT_EQ(form->statusNote(), "");
    clickPartysBox();
    expected.set("parties", "party", id, "default_on", "1");
    expectDocuments(expected);
    EXPECT_EQ(form->statusNote(), "");
    EXPECT_EQ(chosenMate("BLU1"), "BLUV1");
  }
}

// A box that puts in play a candidate whose chosen running mate another
// candidate in play holds: he alone takes a free one of his list, and the
// status line says so.
TEST_F(AtVantmarkFlagsAndDelete, ACandidatePutInPlayGivesUpAMateAnotherHolds) {
  // Bram off, copied (the copy, off too, keeps Edda) and the copy renamed
  // Brom; Cora deleted, so that Fenn is free.
  select({"Blue Alliance", "Leaders", "Bram Kettering"});
  clickCandidatesBox();
  const std::string copyId = copyAndRename("Brom");
  select({"Blue Alliance", "Leaders", "Cora Rookwood"});
  deleteSelected();

  // Brom comes into play: Bram is off, so Edda is his.
  select({"Blue Alliance", "Leaders", "Brom Kettering"});
  TDocuments expected(*form->scenarioData());
  clickCandidatesBox();
  expected.set("parties", "leader", copyId, "default_on", "1");
  expectDocuments(expected);
  EXPECT_EQ(form->statusNote(), "");

  // Bram comes back: Brom holds Edda, so Bram alone takes Fenn.
  select({"Blue Alliance", "Leaders", "Bram Kettering"});
  clickCandidatesBox();
  expected.set("parties", "leader", "BLU2", "default_on", "1");
  expected.set("parties", "leader", "BLU2", "selected_veep", "BLUV3");
  expectDocuments(expected);
  EXPECT_EQ(form->statusNote(),
            "Bram Kettering, now in play, was given Fenn Nettlefield as chosen running mate: Edda Gillan is Brom "
            "Kettering's.");
  savePicture("editor_flag_gives_a_free_mate");
}

// The party's box puts several in play at once: the first in the file keeps
// the mate two of them chose, the later one gives him up and, with no mate
// of his list free, has none.
TEST_F(AtVantmarkFlagsAndDelete, APartyPutInPlayLeavesTheMateToTheFirstInTheFile) {
  select({"Blue Alliance"});
  clickPartysBox();
  // Bram is out of play with his party: his copy keeps Edda.
  select({"Blue Alliance", "Leaders", "Bram Kettering"});
  const std::string copyId = copyAndRename("Brom");
  EXPECT_EQ(chosenMate(copyId.c_str()), "BLUV2");

  select({"Blue Alliance"});
  TDocuments expected(*form->scenarioData());
  clickPartysBox();
  expected.set("parties", "party", "BLU", "default_on", "1");
  expected.element("parties", "leader", copyId)
      .removeChild(&expected.child("parties", "leader", copyId, "selected_veep"));
  expectDocuments(expected);
  EXPECT_EQ(chosenMate("BLU2"), "BLUV2");
  EXPECT_EQ(form->statusNote(),
            "Brom Kettering, now in play, has no chosen running mate (<selected_veep>): Edda Gillan is Bram "
            "Kettering's, and his Vice Leaders page lists no other free running mate of the party.");
  savePicture("editor_party_flag_leaves_none");
}

// Delete removes the person and what names him, nothing else (a candidate
// a copy left without a running mate stays without one; Ada keeps naming
// Dell, who moved away), and the status line says what went.
TEST_F(AtVantmarkFlagsAndDelete, DeleteChangesOnlyWhatNamesTheDeletedPerson) {
  // What names a candidate outside parties.xml.
  const auto forgetShares = [](TDocuments& d, const std::string& id) {
    d.removeWhere("percentages", [&](const TXmlNode& e) { return e.name == "leader" && idOf(&e) == id; });
    d.removeWhere("relations", [&](const TXmlNode& e) {
      return e.name == "relation" && (attribute(e, "from") == id || attribute(e, "to") == id);
    });
    d.removeWhere("endorsers",
                  [&](const TXmlNode& e) { return e.parent && e.parent->name == "leader_stance" && idOf(&e) == id; });
  };
  // Everything of the files that names a candidate.
  const auto forgetCandidate = [&](TDocuments& d, const std::string& id) {
    d.remove("parties", id);
    forgetShares(d, id);
  };
  struct Case {
    const char* name;
    std::function<void()> before;
    // The person deleted; empty for the last candidate of the Blues.
    std::vector<std::string> path;
    std::function<void(TDocuments&, const std::string& id)> changes;
    // "%" stands for the deleted person's id.
    std::string status;
    // Changes to parties.xml before the scenario opens: {from, to}.
    std::vector<std::pair<std::string, std::string>> written = {};
  };
  // Ada lists her rival Cora, and with `mate` the party has a running mate's
  // entry of its own under Cora's id.
  const std::string adasList = "<viceleader id=\"BLUV3\"/></viceleaders>";
  const std::string adaListsCora = "<viceleader id=\"BLUV3\"/><viceleader id=\"BLU3\"/></viceleaders>";
  const std::string fennsEntry = "<viceleader id=\"BLUV3\">\n            <firstname>Fenn</firstname>";
  const std::string coraAsAMate =
      "<viceleader id=\"BLU3\"><firstname>Cora</firstname><lastname>Rookwood</lastname><sex>female</sex>"
      "<home_political_unit id=\"FRN\"/><age>50</age><language_bonus>0</language_bonus><how_well_known>HIGH"
      "</how_well_known><political_points_cost>1</political_points_cost><attributes><leadership>3</leadership>"
      "<integrity>3</integrity><experience>3</experience><issue_familiarity>3</issue_familiarity><charisma>3"
      "</charisma><stamina>3</stamina><debating>3</debating></attributes></viceleader>\n         " +
      fennsEntry;
  const auto copyBram = [&] {
    select({"Blue Alliance", "Leaders", "Bram Kettering"});
    person->chooseMenu(form->EditMenu, form->CopyMenuItem);
    ASSERT_NE(form->statusNote().find("has no chosen running mate"), std::string::npos) << form->statusNote();
  };
  const Case cases[] = {
      {"ACandidateAfterACopy",
       copyBram,
       {"Blue Alliance", "Leaders", "Cora Rookwood"},
       forgetCandidate,
       "Deleted Cora Rookwood (id BLU3) and what named her: her 8 primaries entries (percentages.xml) and her 3 "
       "relations (relations.xml)."},
      {"TheCopy",
       copyBram,
       {},
       forgetCandidate,
       "Deleted Bram Kettering (id %) and what named him: his 8 primaries entries (percentages.xml)."},
      // Greta (a man, as the file has it) plays with the Reds, endorsers
      // have stances on him and events name him (they stay: the game tells
      // them as it reads them).
      {"ACandidateEndorsersKnow",
       [] {},
       {"Red Workers", "Leaders", "Greta Umber"},
       [&](TDocuments& d, const std::string& id) {
         forgetCandidate(d, id);
         d.set("parties", "party", "RED", "leaders_selected", "2");
       },
       "Deleted Greta Umber (id RED1) and what named him: his 8 primaries entries (percentages.xml), his 2 "
       "relations (relations.xml) and 2 endorsers' stances on him (endorsers.xml).  <leaders_selected> of Red "
       "Workers, its count of candidates in play, went from 3 to 2."},
      // Cora had chosen Fenn and no mate of her list is free: she has none.
      {"AMateAfterAnotherMovedAway",
       [&] { dragDellToTheReds(); },
       {"Blue Alliance", "Vice-Leaders", "Fenn Nettlefield"},
       [](TDocuments& d, const std::string& id) {
         d.remove("parties", id);
         d.element("parties", "leader", "BLU3").removeChild(&d.child("parties", "leader", "BLU3", "selected_veep"));
       },
       "Deleted Fenn Nettlefield (id BLUV3) and what named him: his place on the Vice Leaders pages of Ada Dunmere, "
       "Bram Kettering and Cora Rookwood.  Cora Rookwood, who had chosen him, has no chosen running mate "
       "(<selected_veep>) now: her Vice Leaders page lists no other free running mate of the party."},
      // Cora gone, Fenn is free: Bram, who had chosen Edda, takes him.
      {"AMateWhenAnotherIsFree",
       [&] {
         select({"Blue Alliance", "Leaders", "Cora Rookwood"});
         deleteSelected();
       },
       {"Blue Alliance", "Vice-Leaders", "Edda Gillan"},
       [](TDocuments& d, const std::string& id) {
         d.remove("parties", id);
         d.set("parties", "leader", "BLU2", "selected_veep", "BLUV3");
       },
       "Deleted Edda Gillan (id BLUV2) and what named her: her place on the Vice Leaders pages of Ada Dunmere and "
       "Bram Kettering.  Bram Kettering, who had chosen her, was given Fenn Nettlefield as chosen running mate."},
      // A rival's id on a list names only him: it goes with him.
      {"ACandidateOnARivalsList",
       [] {},
       {"Blue Alliance", "Leaders", "Cora Rookwood"},
       [&](TDocuments& d, const std::string& id) {
         forgetCandidate(d, id);
         d.set("parties", "party", "BLU", "leaders_selected", "2");
       },
       "Deleted Cora Rookwood (id BLU3) and what named her: her 8 primaries entries (percentages.xml), her 3 "
       "relations (relations.xml) and her place on the Vice Leaders page of Ada Dunmere.  <leaders_selected> of "
       "Blue Alliance, its count of candidates in play, went from 3 to 2.",
       {{adasList, adaListsCora}}},
      // The party has a running mate of its own under her id: the list names
      // him, and stays.
      {"ACandidateWhoseIdARunningMateShares",
       [] {},
       {"Blue Alliance", "Leaders", "Cora Rookwood"},
       [&](TDocuments& d, const std::string& id) {
         TXmlNode& cora = d.element("parties", "leader", id);
         cora.parent->removeChild(&cora);
         forgetShares(d, id);
         d.set("parties", "party", "BLU", "leaders_selected", "2");
       },
       "Deleted Cora Rookwood (id BLU3) and what named her: her 8 primaries entries (percentages.xml) and her 3 "
       "relations (relations.xml).  <leaders_selected> of Blue Alliance, its count of candidates in play, went "
       "from 3 to 2.",
       {{adasList, adaListsCora}, {fennsEntry, coraAsAMate}}},
  };
  const std::string bundledParties = ReadFileBytes(folder + "/parties.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    person.reset();
    std::string parties = bundledParties;
    for (const auto& [from, to] : c.written) {
      ASSERT_NE(parties.find(from), std::string::npos) << from;
      parties.replace(parties.find(from), from.size(), to);
    }
    WriteFileBytes(folder + "/parties.xml", parties);
    open();
    c.before();
    TTreeNode* node = nullptr;
    if (c.path.empty()) {
      TTreeNode* folder = person->path({"Blue Alliance", "Leaders"});
      node = folder->Item(folder->Count() - 1);
    } else {
      node = person->path({c.path[0], c.path[1], c.path[2]});
    }
    ASSERT_NE(node, nullptr);
    person->clickNode(node);
    const std::string id = idOf(elementOf(node));
    TDocuments expected(*form->scenarioData());
    c.changes(expected, id);
    deleteSelected();
    expectDocuments(expected);
    EXPECT_EQ(chosenMate("BLU1"), "BLUV1");
    std::string status = c.status;
    if (const size_t at = status.find('%'); at != std::string::npos) status.replace(at, 1, id);
    EXPECT_EQ(form->statusNote(), status);
    savePicture(std::string("editor_delete_") + c.name);
  }
}

// Whom the editor counts in play is whom the game's default set-up with the
// primaries puts in play: each candidate on by default with his party, and
// the first candidate of the first party, whom the person plays, even while
// he or his party is off.
TEST(CandidatesInPlay, AreThoseTheGamesDefaultSetUpPlays) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> off;  // element, id
    std::vector<std::string> inPlay;
  };
  const Case cases[] = {
      {"AsBundled", {}, {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3", "GRN1"}},
      {"BramOff", {{"leader", "BLU2"}}, {"BLU1", "BLU3", "RED1", "RED2", "RED3", "GRN1"}},
      {"TheBluesOff", {{"party", "BLU"}}, {"BLU1", "RED1", "RED2", "RED3", "GRN1"}},
      {"TheBluesAndAdaOff", {{"party", "BLU"}, {"leader", "BLU1"}}, {"BLU1", "RED1", "RED2", "RED3", "GRN1"}},
      {"TheRedsOff", {{"party", "RED"}}, {"BLU1", "BLU2", "BLU3", "GRN1"}},
      {"GretaOff", {{"leader", "RED1"}}, {"BLU1", "BLU2", "BLU3", "RED2", "RED3", "GRN1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStagedScenario staged(BundledScenario("vantmark"));
    auto data = staged.Load();
    TXmlNode* parties = data->getParties();
    for (const auto& [name, id] : c.off)
      parties->findNodeByAttribute(name, "id", id)->getChildByName("default_on")->setText("0");
    std::vector<std::string> counted;
    for (int p = 0; p < parties->getChildCount(); ++p)
      for (const TXmlNode* leader : candidatesInPlay(*parties->getChild(p))) counted.push_back(idOf(leader));
    EXPECT_EQ(counted, c.inPlay);

    setUpByDefault(*data, true, TSetUpChoices(*data, true));
    std::vector<std::string> played;
    for (int p = 0; p < parties->getChildCount(); ++p) {
      const TXmlNode* leaders = parties->getChild(p)->getChildByName("leaders");
      for (int k = 0; k < leaders->getChildCount(); ++k)
        if (statusInPlay(*leaders->getChild(k))) played.push_back(idOf(leaders->getChild(k)));
    }
    EXPECT_EQ(played, c.inPlay);
  }
}

}  // namespace
