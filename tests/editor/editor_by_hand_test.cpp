// A person edits a bundled scenario from opening to playing it, only through
// the mouse and the keyboard at the points where the controls are drawn:
// File > Open with a working copy, a renamed candidate, a changed regional
// share, a new, a copied and a deleted candidate, a running mate dragged to
// another party, Save, Open again; then the game is built from the folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTabBar>
#include <filesystem>

#include "editor/leader_edit_form.h"
#include "engine/game_xml.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "person_at_the_editor.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kzt_test::CentreIn;
using kzt_test::ClickAt;
using kzt_test::PressKey;

// What the game's set-up does before it builds a game: every candidate on
// by default plays, the first one by the person.
void setUpAsTheGameDoes(TScenarioData& data) {
  bool first = true;
  TXmlNode* parties = data.getParties();
  for (int p = 0; p < parties->getChildCount(); ++p) {
    TXmlNode* party = parties->getChild(p);
    const bool partyOn = party->getChildByName("default_on")->getInt() != 0;
    TXmlNode* leaders = party->getChildByName("leaders");
    int selected = 0;
    for (int c = 0; c < leaders->getChildCount(); ++c) {
      TXmlNode* leader = leaders->getChild(c);
      const bool on = partyOn && leader->getChildByName("default_on")->getInt() != 0;
      TXmlNode* status = leader->getChildByName("status");
      if (!status) {
        auto made = std::make_unique<TXmlNode>(leader);
        made->name = "status";
        status = leader->getChild(leader->addChild(std::move(made)));
      }
      status->setText(on ? (first ? "human" : "computer") : "off");
      first = first && !on;
      selected += on ? 1 : 0;
    }
    party->getChildByName("leaders_selected")->setText(IntToStr(selected));
  }
}

TEST(EditorByHand, APersonEditsAScenarioSavesItReopensItAndTheGamePlaysIt) {
  kzt_test::TempDir dir;
  const std::string scenarios = StageVantmark(dir.Path());
  PersonAtTheEditor person(dir.Path());
  TForm1& form = *person.form;
  QWidget* window = person.window();

  // File > Open, the line "vantmark", Enter; a default scenario: Yes to a
  // working copy named "mine".
  person.whenShown("Choose Scenario To Load", pickScenario("vantmark"));
  person.whenShown("Warning", press(Qt::Key_Y));
  person.whenShown("Scenario Name", [](QWidget* box) {
    PressKey(box, Qt::Key_A, Qt::ControlModifier);
    kzt_test::TypeText(box, "mine");
    PressKey(box, Qt::Key_Return);
  });
  person.chooseMenu(form.FileMenu, form.OpenMenuItem);
  ASSERT_TRUE(person.allAnswered());
  ASSERT_NE(form.scenarioData(), nullptr);
  EXPECT_EQ(form.scenarioData()->path, scenarios + "/mine/");
  ASSERT_NE(person.root(), nullptr);
  EXPECT_EQ(person.root()->getText(), "Vantmark");

  // Rename a candidate in the panel the node shows.
  TTreeNode* ada = person.path({"Blue Alliance", "Leaders", "Ada Dunmere"});
  ASSERT_NE(ada, nullptr);
  person.clickNode(ada);
  TLeaderEditForm& leader = *form.leaderPanel;
  ASSERT_TRUE(leader.Visible);
  person.typeInto(leader.FirstNameEdit->LineEdit(), "Adela");
  EXPECT_EQ(ada->getText(), "Adela Dunmere");

  // The Percentages page: the second region, its starting share typed.
  QTabBar* tabs = leader.PageControl->TabBar();
  ClickAt(window, tabs->mapTo(window, tabs->tabRect(4).center()));
  ASSERT_EQ(leader.PageControl->ActivePageIndex, 4);
  QListWidget* regions = leader.PercentageRegionsList->List();
  const std::string region = regions->item(1)->text().toStdString();
  ClickAt(window, regions->viewport()->mapTo(window, regions->visualItemRect(regions->item(1)).center()));
  person.typeInto(leader.StartingPercentageEdit->LineEdit(), "42");

  // Add a candidate and put it on by default; copy another.
  person.chooseMenu(form.EditMenu, form.AddLeaderMenuItem);
  // Commands rebuild the tree: nodes are looked up again after each.
  TTreeNode* added = person.child(person.path({"Blue Alliance", "Leaders"}), "New Leader");
  ASSERT_NE(added, nullptr);
  person.clickNode(added);
  ASSERT_TRUE(leader.Visible);
  const std::string addedId = leader.leaderNode->getAttributeByName("id")->value;
  ClickAt(window, CentreIn(window, leader.DefaultOnCheckBox->Box()));
  EXPECT_TRUE(leader.DefaultOnCheckBox->Checked);
  person.clickNode(person.path({"Blue Alliance", "Leaders", "Bram Kettering"}));
  person.chooseMenu(form.EditMenu, form.CopyMenuItem);
  EXPECT_EQ(person.captions(person.path({"Blue Alliance", "Leaders"})), (std::vector<std::string>{"Adela Dunmere", "Bram Kettering",
                                                                    "Cora Rookwood", "New Leader", "Bram Kettering"}));

  // Delete a candidate whom relations, endorsers and an event name,
  // answering the box with the keyboard.
  TTreeNode* greta = person.path({"Red Workers", "Leaders", "Greta Umber"});
  ASSERT_NE(greta, nullptr);
  person.clickNode(greta);
  person.whenShown("Warning", press(Qt::Key_Y));
  person.chooseMenu(form.EditMenu, form.DeleteMenuItem);
  ASSERT_TRUE(person.allAnswered());
  EXPECT_EQ(person.captions(person.path({"Red Workers", "Leaders"})),
            (std::vector<std::string>{"Hale Coldwater", "Ines Jessop"}));

  // Drag a running mate onto another party.
  TTreeNode* fenn = person.path({"Blue Alliance", "Vice-Leaders", "Fenn Nettlefield"});
  ASSERT_NE(fenn, nullptr);
  person.clickNode(fenn);
  person.drag(person.path({"Blue Alliance", "Vice-Leaders", "Fenn Nettlefield"}), person.path({"Green League"}));

  // Three running mates added to the Blues.
  for (int i = 0; i < 3; ++i) {
    person.clickNode(person.path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
    person.chooseMenu(form.EditMenu, form.AddViceLeaderMenuItem);
  }

  // Save, then open the copy again (not saving twice).
  person.whenShown("Save", press(Qt::Key_Y));
  // The copy shares its name with Bram Kettering, and no candidate lists
  // the new mates or Fenn Nettlefield: told, saved anyway.
  person.whenShown("Warnings", press(Qt::Key_Y));
  person.chooseMenu(form.FileMenu, form.SaveMenuItem);
  ASSERT_TRUE(person.allAnswered());
  person.whenShown("Save Changes", press(Qt::Key_N));
  person.whenShown("Choose Scenario To Load", pickScenario("mine"));
  person.chooseMenu(form.FileMenu, form.OpenMenuItem);
  ASSERT_TRUE(person.allAnswered());
  ASSERT_NE(form.scenarioData(), nullptr);
  EXPECT_EQ(form.scenarioData()->path, scenarios + "/mine/");

  // Every change is there.
  EXPECT_EQ(person.captions(person.path({"Blue Alliance", "Leaders"})),
            (std::vector<std::string>{"Adela Dunmere", "Bram Kettering", "Cora Rookwood", "New Leader",
                                      "Bram Kettering"}));
  EXPECT_EQ(person.captions(person.path({"Red Workers", "Leaders"})),
            (std::vector<std::string>{"Hale Coldwater", "Ines Jessop"}));
  EXPECT_EQ(person.captions(person.path({"Blue Alliance", "Vice-Leaders"})),
            (std::vector<std::string>{"Dell Zennor", "Edda Gillan", "New ViceLeader", "New ViceLeader",
                                      "New ViceLeader"}));
  EXPECT_EQ(person.captions(person.path({"Green League", "Vice-Leaders"})),
            (std::vector<std::string>{"Nils Thistle", "Fenn Nettlefield"}));
  person.clickNode(person.path({"Blue Alliance", "Leaders", "Adela Dunmere"}));
  ClickAt(window, tabs->mapTo(window, tabs->tabRect(4).center()));
  ASSERT_EQ(regions->item(1)->text().toStdString(), region);
  ClickAt(window, regions->viewport()->mapTo(window, regions->visualItemRect(regions->item(1)).center()));
  EXPECT_EQ(std::string(leader.StartingPercentageEdit->Text), "42");
  person.clickNode(person.path({"Blue Alliance", "Leaders", "New Leader"}));
  EXPECT_TRUE(leader.DefaultOnCheckBox->Checked);
  // The picture of the panel as the person left it.
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_by_hand.png"), "PNG");

  // The game builds from the folder and has both candidates; the event
  // that named the deleted one is told, not refused.
  TStagedScenario staged(scenarios + "/mine");
  auto data = staged.Load();
  setUpAsTheGameDoes(*data);
  kzt_test::TakeReports();
  TGameXml game(data.get(), false);
  ASSERT_TRUE(game.constructed);
  TParty* blue = game.getParties()->GetPartyByName("BLU");
  ASSERT_NE(blue, nullptr);
  ASSERT_NE(blue->GetLeaderByName("BLU1"), nullptr);
  EXPECT_EQ(blue->GetLeaderByName("BLU1")->firstName, "Adela");
  ASSERT_NE(blue->GetLeaderByName(addedId), nullptr);
  EXPECT_EQ(blue->GetLeaderByName(addedId)->lastName, "Leader");
  EXPECT_EQ(game.getParties()->GetLeaderByName("RED1"), nullptr);
  bool eventTold = false;
  for (const std::string& w : game.scenarioWarnings)
    eventTold = eventTold || (w.find("events.xml") != std::string::npos && w.find("RED1") != std::string::npos);
  EXPECT_TRUE(eventTold);
}

}  // namespace
