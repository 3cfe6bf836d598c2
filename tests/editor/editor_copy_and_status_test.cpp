// A person at the editor copies candidates after a running mate or a
// candidate left the party, reads the status line below the tree and the
// panels, opens one scenario after another, and clicks a candidate's
// picture: what changes, where the line stands and how long, and where the
// picture dialog opens.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "editor/leader_edit_form.h"
#include "editor/party_edit_form.h"
#include "editor/person_elements.h"
#include "editor/veep_edit_form.h"
#include "person_at_the_editor.h"
#include "platform/forms/image.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "scenario_documents.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kzt_test::ClickAt;
using kzt_test::PressKey;

void savePicture(QWidget* window, const std::string& name) {
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/" + name + ".png"), "PNG");
}

// The rectangle of a widget in the window's coordinates.
QRect inWindow(QWidget* window, QWidget* widget) {
  return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

QLabel* shownLabel(QWidget* window, const std::string& text) {
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->isVisible() && label->text().toStdString() == text) return label;
  return nullptr;
}

struct AtVantmarkCopyAndStatus : PersonAtVantmark {
  TXmlNode* blueLeaders() { return form->scenarioData()->getParties()->getChild(0)->getChildByName("leaders"); }

  // The status line stands below the tree's last row and the shown panel's
  // foot, whole in the window.
  void expectStatusClear(const std::string& picture) {
    const std::string text = form->statusNote();
    ASSERT_NE(text, "");
    QLabel* line = shownLabel(window, text);
    ASSERT_NE(line, nullptr) << text;
    const QRect at = line->geometry();
    QTreeWidget* tree = form->PartyTreeView->Tree();
    EXPECT_FALSE(at.intersects(inWindow(window, tree))) << at.top() << " over the tree";
    for (TEditPanel* panel : {static_cast<TEditPanel*>(form->partyPanel), static_cast<TEditPanel*>(form->leaderPanel),
                              static_cast<TEditPanel*>(form->veepPanel)})
      if (panel->Visible) {
        EXPECT_FALSE(at.intersects(inWindow(window, panel->Handle()))) << at.top() << " over the panel";
      }
    EXPECT_TRUE(window->rect().contains(at)) << at.bottom() << " below " << window->height();
    // Every word of it in the label's room.
    EXPECT_GE(line->height(), line->heightForWidth(line->width()));
    savePicture(window, picture);
  }
};

// Copy changes the copy alone: every other element of every file is as it
// was, the copy is the copied candidate under a new id (its primaries
// shares with it), and where another candidate holds its running mate it
// takes a free one of its own list or none, which the status line says.
TEST_F(AtVantmarkCopyAndStatus, CopyAfterAPersonLeftThePartyChangesOnlyTheCopy) {
  struct Case {
    const char* name;
    std::vector<std::string> dragged, onto;
    std::vector<std::string> copied;
    // The copy's chosen running mate; empty for none.
    std::string given;
    std::string status;
  };
  const Case cases[] = {
      // Ada's running mate went: she still names him, and keeps naming him.
      {"MateLeftCopyAnother", {"Blue Alliance", "Vice-Leaders", "Dell Zennor"}, {"Green League"},
       {"Blue Alliance", "Leaders", "Bram Kettering"}, "",
       "The copy of Bram Kettering (id %) has no chosen running mate (<selected_veep>): Edda Gillan is Bram "
       "Kettering's, and his Vice Leaders page lists no other free running mate of the party."},
      {"MateLeftCopyHer", {"Blue Alliance", "Vice-Leaders", "Dell Zennor"}, {"Green League"},
       {"Blue Alliance", "Leaders", "Ada Dunmere"}, "",
       "The copy of Ada Dunmere (id %) has no chosen running mate (<selected_veep>): Dell Zennor is Ada Dunmere's, "
       "and her Vice Leaders page lists no other free running mate of the party."},
      {"MateLeftCopyAMate", {"Blue Alliance", "Vice-Leaders", "Dell Zennor"}, {"Green League"},
       {"Blue Alliance", "Vice-Leaders", "Edda Gillan"}, "", ""},
      // Cora went with her running mate's place free: the copy takes him.
      {"CandidateLeftCopyAnother", {"Blue Alliance", "Leaders", "Cora Rookwood"}, {"Green League"},
       {"Blue Alliance", "Leaders", "Bram Kettering"}, "BLUV3",
       "The copy of Bram Kettering (id %) was given Fenn Nettlefield as chosen running mate: Edda Gillan is Bram "
       "Kettering's."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    TTreeNode* dragged = person->path({c.dragged[0], c.dragged[1], c.dragged[2]});
    ASSERT_NE(dragged, nullptr);
    person->clickNode(dragged);
    person->drag(dragged, person->path({c.onto[0]}));
    ASSERT_EQ(form->PartyTreeView->getSelected()->getText(), c.dragged[2]);

    TTreeNode* copiedNode = person->path({c.copied[0], c.copied[1], c.copied[2]});
    ASSERT_NE(copiedNode, nullptr);
    person->clickNode(copiedNode);
    TXmlNode* original = static_cast<TScenarioNode*>(copiedNode->Data)->element;
    ASSERT_NE(original, nullptr);
    TXmlNode* folderElement = original->parent;
    const int countBefore = folderElement->getChildCount();
    TXmlNode expected;
    expected.copyFrom(*original);
    const auto before = documentsWithout(*form->scenarioData(), "");

    person->chooseMenu(form->EditMenu, form->CopyMenuItem);
    ASSERT_EQ(folderElement->getChildCount(), countBefore + 1);
    TXmlNode* copy = folderElement->getChild(countBefore);
    const std::string id = copy->getAttributeByName("id")->value;
    ASSERT_FALSE(id.empty());
    ASSERT_NE(id, expected.getAttributeByName("id")->value);

    // Nothing else changed, in any file.
    const auto after = documentsWithout(*form->scenarioData(), id);
    for (const auto& [file, text] : before) EXPECT_EQ(firstDifference(text, after.at(file)), "") << file << ".xml";

    // The copy: the copied element with its new id and the mate it could keep.
    expected.setAttribute("id", id);
    if (TXmlNode* veep = expected.getChildByName("selected_veep")) {
      if (c.given.empty())
        expected.removeChild(veep);
      else
        veep->setText(c.given);
    }
    EXPECT_EQ(firstDifference(linesOf(expected), linesOf(*copy)), "") << "the copy";
    if (copy->name == "leader") {
      const std::string originalId = idOf(original);
      int shares = 0, copiedShares = 0;
      std::function<void(const TXmlNode&)> count = [&](const TXmlNode& n) {
        for (int i = 0; i < n.getChildCount(); ++i) {
          const std::string own = idOf(n.getChild(i));
          shares += n.getChild(i)->name == "leader" && own == originalId;
          copiedShares += n.getChild(i)->name == "leader" && own == id;
          count(*n.getChild(i));
        }
      };
      count(*form->scenarioData()->getPercentages());
      EXPECT_GT(shares, 0);
      EXPECT_EQ(copiedShares, shares);
    }

    std::string status = c.status;
    if (const size_t at = status.find('%'); at != std::string::npos) status.replace(at, 1, id);
    EXPECT_EQ(form->statusNote(), status);
    if (!status.empty()) expectStatusClear(std::string("editor_copy_") + c.name);
    // The copied person stays selected.
    TTreeNode* selected = form->PartyTreeView->getSelected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(static_cast<TScenarioNode*>(selected->Data)->element, original);
  }
}

// The status line stands below the tree and the panel, the window grown to
// hold it whole; the next action clears it and the window is as before.
TEST_F(AtVantmarkCopyAndStatus, TheStatusLineStandsClearOfTheTreeAndThePanelUntilTheNextAction) {
  const int plainHeight = window->height();
  // One line: a new running mate moved before anyone listed him.
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  person->chooseMenu(form->EditMenu, form->AddViceLeaderMenuItem);
  TTreeNode* added = person->path({"Blue Alliance", "Vice-Leaders", "New ViceLeader"});
  ASSERT_NE(added, nullptr);
  person->clickNode(added);
  person->drag(added, person->path({"Green League"}));
  EXPECT_EQ(form->statusNote(),
            "New ViceLeader moved to Green League, where no candidate's Vice Leaders page lists him yet.");
  expectStatusClear("editor_status_one_line");

  TTreeNode* fenn = person->path({"Blue Alliance", "Vice-Leaders", "Fenn Nettlefield"});
  ASSERT_NE(fenn, nullptr);
  person->clickNode(fenn);
  person->drag(fenn, person->path({"Green League"}));
  ASSERT_TRUE(form->veepPanel->Visible);
  // Long enough to take more than one line.
  const std::string told = form->statusNote();
  ASSERT_NE(told.find("still names him"), std::string::npos) << told;
  expectStatusClear("editor_status_below_the_panels");
  EXPECT_GT(window->height(), plainHeight);
  // The tree's lowest row is whole above it.
  QTreeWidget* tree = form->PartyTreeView->Tree();
  QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
  while (last && last->isExpanded() && last->childCount() > 0) last = last->child(last->childCount() - 1);
  ASSERT_NE(last, nullptr);
  tree->scrollToItem(last);
  const QRect row(tree->viewport()->mapTo(window, tree->visualItemRect(last).topLeft()),
                  tree->visualItemRect(last).size());
  EXPECT_LT(row.bottom(), shownLabel(window, told)->geometry().top());

  // Choosing another person is the next action: the line goes and the
  // window is its plain height again.
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  EXPECT_EQ(form->statusNote(), "");
  EXPECT_EQ(shownLabel(window, told), nullptr);
  EXPECT_EQ(window->height(), plainHeight);
  savePicture(window, "editor_status_cleared");
}

// A warned scenario's line goes when another scenario opens, and when the
// same scenario opens again it is told again.
TEST_F(AtVantmarkCopyAndStatus, TheReadWarningGoesWhenAnotherScenarioOpens) {
  fs::copy(folder, scenarios + "/vantmark-b", fs::copy_options::recursive);
  const std::string events = folder + "/events.xml";
  WriteFileBytes(events, "<?xml version=\"1.0\"?>\r\n<!DOCTYPE events SYSTEM \"events.dtd\">\r\n" +
                             ReadFileBytes(events));
  open();
  const std::string warned = form->statusNote();
  ASSERT_EQ(warned.rfind("Read with a warning: events.xml", 0), 0u) << warned;
  expectStatusClear("editor_status_read_warning");

  person->whenShown("Save Changes", press(Qt::Key_N));
  person->whenShown("Choose Scenario To Load", pickScenario("vantmark-b"));
  person->chooseMenu(form->FileMenu, form->OpenMenuItem);
  ASSERT_TRUE(person->allAnswered());
  ASSERT_NE(form->scenarioData(), nullptr);
  EXPECT_NE(form->scenarioData()->path.find("vantmark-b"), std::string::npos);
  EXPECT_EQ(form->statusNote(), "");
  EXPECT_EQ(shownLabel(window, warned), nullptr);
  savePicture(window, "editor_status_after_another_open");

  person->whenShown("Save Changes", press(Qt::Key_N));
  person->whenShown("Choose Scenario To Load", pickScenario("vantmark"));
  person->whenShown("Warning", press(Qt::Key_N));
  person->chooseMenu(form->FileMenu, form->OpenMenuItem);
  EXPECT_EQ(form->statusNote(), warned);
}

// Clicking a candidate's picture opens the dialog in the folder that holds
// the candidates' pictures, as the folder is spelt on disk; without one it
// opens in the folder the panel made, spelt as the bundled scenarios spell
// it.
TEST_F(AtVantmarkCopyAndStatus, TheCandidatePictureDialogOpensInThePicturesFolder) {
  const std::string pictures = folder + "/party_images";
  struct Case {
    const char* spelling;  // the folder on disk, empty for none
    const char* opened;
  };
  for (const Case& c : {Case{"Candidates", "Candidates"}, Case{"candidates", "candidates"},
                        Case{"CANDIDATES", "CANDIDATES"}, Case{"", "Candidates"}}) {
    SCOPED_TRACE(c.spelling);
    person.reset();
    fs::remove_all(pictures + "/tmp");
    fs::rename(fs::path(ResolvePath(pictures + "/candidates")), pictures + "/tmp");
    if (*c.spelling)
      fs::rename(pictures + "/tmp", pictures + "/" + c.spelling);
    else
      fs::remove_all(pictures + "/tmp");
    open();
    person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
    TLeaderEditForm& leader = *form->leaderPanel;
    ASSERT_TRUE(leader.Visible);
    const std::string large = leader.leaderNode->getChildByName("image_large")->getText();

    std::string shownIn;
    bool listsThePicture = false;
    person->whenShown("Open", [&](QWidget* box) {
      auto* dialog = qobject_cast<QFileDialog*>(box);
      if (dialog) {
        shownIn = dialog->directory().absolutePath().toStdString();
        listsThePicture = dialog->directory().exists(QString::fromStdString(large));
      }
      savePicture(box, std::string("editor_picture_dialog_") + (*c.spelling ? c.spelling : "none"));
      PressKey(box, Qt::Key_Escape);
    });
    QWidget* page = leader.LargeImage->Parent()->ContainerWidget();
    ClickAt(window, page->mapTo(window, QRect(leader.LargeImage->Left, leader.LargeImage->Top,
                                              leader.LargeImage->Width, leader.LargeImage->Height)
                                            .center()));
    ASSERT_TRUE(person->allAnswered());
    EXPECT_EQ(shownIn, fs::path(pictures + "/" + c.opened).lexically_normal().string());
    // The game reads the picture from there.
    EXPECT_TRUE(listsThePicture) << large;
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(pictures)) folders += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(folders, 1) << "one folder of candidates' pictures";
  }
}

}  // namespace
