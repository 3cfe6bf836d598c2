// The editor's window driven through its menus, tree and boxes, over the
// small editor fixture ("base" is a default scenario, "mine" a copy).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>

#include "editor/leader_edit_form.h"
#include "editor/party_edit_form.h"
#include "editor/splash_screen_form.h"
#include "editor/veep_edit_form.h"
#include "editor_window.h"
#include "platform/forms/edit.h"
#include "platform/forms/shape.h"
#include "platform/forms/track_bar.h"
#include "platform/rtl/files.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

void mouse(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

struct MainForm : ::testing::Test {
  kzt_test::TempDir dir;
  std::string scenarios = dir.Path() + "/scenarios";
  std::unique_ptr<EditorWindow> window;

  MainForm() {
    fs::copy(kzt_test::FixturePath("editor/scenarios"), scenarios, fs::copy_options::recursive);
    fs::copy(scenarios + "/base", scenarios + "/mine", fs::copy_options::recursive);
    window = std::make_unique<EditorWindow>(dir.Path());
    // The small folders here are about the window, not a scenario the game
    // plays.
    window->form->editor().checkBeforeSaving = false;
  }
  TForm1& form() { return *window->form; }
  std::string file(const std::string& folder, const std::string& name) {
    return ReadFileBytes(scenarios + "/" + folder + "/" + name);
  }
  // Drags a node with the mouse and drops it on another.
  void drag(TTreeNode* from, TTreeNode* to) {
    QWidget* view = window->tree()->Tree()->viewport();
    auto at = [&](TTreeNode* n) { return window->tree()->Tree()->visualItemRect(n->WidgetItem()).center(); };
    mouse(view, QEvent::MouseButtonPress, at(from));
    mouse(view, QEvent::MouseMove, at(to));
    mouse(view, QEvent::MouseButtonRelease, at(to));
  }
};

TEST_F(MainForm, StartsEmptyThenShowsTheScenarioTreeLevelByLevel) {
  EXPECT_EQ(form().Caption, "Stumpwick Candidate Editor - Version 1.0.2.6");
  EXPECT_EQ(form().getClientWidth(), 761);
  // With a line below the panels for the fields' notes.
  EXPECT_EQ(form().getClientHeight(), 568);
  EXPECT_EQ(Application->PendingModalSteps(), 0);  // the splash was shown
  EXPECT_FALSE(form().SaveMenuItem->Enabled);
  EXPECT_EQ(window->editItems(), "");
  EXPECT_EQ(form().partyPanel->getLeft(), form().EditFormShape->getLeft());
  EXPECT_EQ(form().partyPanel->getTop(), form().EditFormShape->getTop());

  window->open("mine");
  EXPECT_TRUE(window->boxes.empty());
  EXPECT_TRUE(form().SaveMenuItem->Enabled);
  TTreeNode* root = window->root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getText(), "Base & Co");
  EXPECT_EQ(window->captions(root), (std::vector<std::string>{"Reds", "Blues", "Greens"}));
  // Parties carry the mark before they hold anything.
  TTreeNode* reds = root->Item(0);
  EXPECT_TRUE(reds->HasChildren);
  EXPECT_EQ(reds->Count(), 0);
  reds->Expand(false);
  EXPECT_EQ(window->captions(reds), (std::vector<std::string>{"Leaders", "Vice-Leaders"}));
  TTreeNode* leaders = reds->Item(0);
  EXPECT_EQ(leaders->Count(), 0);
  leaders->Expand(false);
  EXPECT_EQ(window->captions(leaders), (std::vector<std::string>{"Ann Lee"}));
  // A person never opens; a party without folders opens empty.
  leaders->Item(0)->Expand(false);
  EXPECT_FALSE(leaders->Item(0)->Expanded);
  root->Item(2)->Expand(false);
  EXPECT_EQ(root->Item(2)->Count(), 0);
  // An empty folder has no mark.
  root->Item(1)->Expand(false);
  EXPECT_FALSE(root->Item(1)->Item(1)->HasChildren);
  window->savePicture("editor_window_tree.png");
}

TEST_F(MainForm, ADefaultScenarioOpensAsAWorkingCopyUnderAPlainName) {
  // Warning Yes, then names: unusable, existing (not overwritten), new.
  window->answers = {IDYES, IDOK, IDNO};
  window->typed = {"../escape", "mine", "copy"};
  window->open("base");
  EXPECT_EQ(window->boxes,
            (std::vector<std::string>{
                "Warning: You are about to edit a default Tarrow scenario.  Changes made to default scenarios may be "
                "overwritten by updates.  Would you like to create a working copy of this scenario and save it to a "
                "different folder?",
                "vexil: \"../escape\" cannot name a scenario folder.  Please enter a plain folder name.",
                "Overwrite: This scenario already exists. Overwrite?"}));
  ASSERT_EQ(window->dialogs.size(), 3u);
  EXPECT_EQ(window->dialogs[0].caption, "Scenario Name");
  EXPECT_EQ(window->dialogs[0].prompt, "Enter the new name of your scenario.");
  EXPECT_EQ(window->dialogs[0].initial, "base");
  EXPECT_FALSE(fs::exists(dir.Path() + "/escape"));
  ASSERT_NE(form().scenarioData(), nullptr);
  EXPECT_EQ(form().scenarioData()->path, scenarios + "/copy/");
  EXPECT_EQ(file("copy", "parties.xml"), file("base", "parties.xml"));

  // Opening again asks to save first; cancelling the name box then opens
  // nothing at all.
  window->boxes.clear();
  window->answers = {IDNO, IDYES};
  window->typed = {""};
  window->open("base");
  EXPECT_EQ(window->boxes.front(), "Save Changes: Would you like to save changes?");
  EXPECT_EQ(form().scenarioData(), nullptr);
  EXPECT_EQ(window->root(), nullptr);
  EXPECT_TRUE(form().SaveMenuItem->Enabled);  // keeps its state
}

TEST_F(MainForm, AnUnreadableScenarioIsRefusedWithItsFileNamed) {
  WriteFileBytes(scenarios + "/mine/parties.xml", "<parties><party>");
  window->answers = {IDOK};
  window->open("mine");
  ASSERT_EQ(window->boxes.size(), 1u);
  EXPECT_NE(window->boxes[0].find("parties.xml"), std::string::npos) << window->boxes[0];
  EXPECT_NE(window->boxes[0].find(".  Please ensure you are selecting a valid Scenario"), std::string::npos);
  EXPECT_EQ(form().scenarioData(), nullptr);
  EXPECT_EQ(window->root(), nullptr);
}

TEST_F(MainForm, TheSelectionEnablesTheEditItemsAndShowsOnePanel) {
  window->open("mine");
  struct Case {
    std::initializer_list<int> path;
    const char* items;
    TEditPanel* panel;
  };
  const Case cases[] = {{{0}, "", form().partyPanel},      {{0, 0}, "L", form().partyPanel},
                        {{0, 0, 0}, "LCD", form().leaderPanel}, {{0, 1}, "V", form().leaderPanel},
                        {{0, 1, 0}, "VCD", form().veepPanel}, {{}, "", form().veepPanel}};
  for (const Case& c : cases) {
    TTreeNode* n = window->node(c.path);
    ASSERT_NE(n, nullptr);
    window->select(n);
    SCOPED_TRACE(std::string(n->Text));
    EXPECT_EQ(window->editItems(), c.items);
    // A folder or the root leaves the panel as it was.
    EXPECT_EQ(form().shownPanel(), c.panel);
    int visible = 0;
    for (TEditPanel* p : {static_cast<TEditPanel*>(form().partyPanel), static_cast<TEditPanel*>(form().leaderPanel),
                          static_cast<TEditPanel*>(form().veepPanel)})
    {
      visible += p->Visible ? 1 : 0;
      EXPECT_EQ(p->Handle()->isVisible(), p == c.panel);  // what the window shows, too
    }
    EXPECT_EQ(visible, 1);
  }
  window->select(window->node({0, 0, 0}));
  EXPECT_EQ(form().leaderPanel->FirstNameEdit->getText(), "Ann");
  EXPECT_EQ(form().leaderPanel->element(), form().scenarioData()->getParties()->findNodeByAttribute("leader", "id", "l1"));
  window->savePicture("editor_window_leader.png");
  // Ann has no title, age or platform: those fields show empty, and what
  // is typed into them makes the element, so that it is saved.
  TLeaderEditForm& panel = *form().leaderPanel;
  EXPECT_EQ(panel.TitleEdit->getText(), "");
  EXPECT_EQ(panel.boundTo(panel.TitleEdit), nullptr);
  EXPECT_EQ(panel.element()->getChildCount(), 3);
  panel.TitleEdit->setText("Dr");
  panel.LanguageBonusEdit->setText("3");
  EXPECT_EQ(panel.element()->getChildCount(), 5);
  EXPECT_EQ(panel.element()->getChildByName("title")->getText(), "Dr");
  EXPECT_EQ(panel.element()->getChildByName("language_bonus")->getText(), "3");
  EXPECT_FALSE(panel.platformRows->issueBars[0]->getVisible());

  // Open cancelled at the save question keeps the scenario and its panel.
  window->answers = {IDCANCEL};
  form().OpenMenuItem->Click();
  EXPECT_EQ(window->boxes.back(), "Save Changes: Would you like to save changes?");
  EXPECT_EQ(form().shownPanel(), form().leaderPanel);
  EXPECT_EQ(form().leaderPanel->FirstNameEdit->getText(), "Ann");
  EXPECT_NE(form().leaderPanel->element(), nullptr);
}

TEST_F(MainForm, AddCopyAndDeleteChangeTheTreeAndWhatSaveWrites) {
  window->open("mine");
  TTreeNode* ann = window->node({0, 0, 0});
  window->select(ann);
  // From a person, Add Leader adds to its folder, which is selected; the
  // person's panel stays.
  TXmlNode* annElement = static_cast<TScenarioNode*>(ann->Data)->element;
  form().AddLeaderMenuItem->Click();
  TTreeNode* leaders = window->node({0, 0});
  EXPECT_EQ(window->tree()->getSelected(), leaders);
  EXPECT_EQ(window->captions(leaders), (std::vector<std::string>{"Ann Lee", "New Leader"}));
  EXPECT_EQ(form().shownPanel(), form().leaderPanel);
  EXPECT_EQ(form().leaderPanel->element(), annElement);
  window->select(leaders->Item(0));
  form().CopyMenuItem->Click();
  // Commands rebuild the tree: nodes are looked up again.
  leaders = window->node({0, 0});
  EXPECT_EQ(window->captions(leaders), (std::vector<std::string>{"Ann Lee", "New Leader", "Ann Lee"}));
  // The selection stays on the person copied, not the copy.
  EXPECT_EQ(window->tree()->getSelected(), leaders->Item(0));

  // Deleting the shown person asks first and leaves no panel bound to it.
  window->select(leaders->Item(1));
  EXPECT_NE(form().leaderPanel->element(), nullptr);
  window->answers = {IDNO};
  form().DeleteMenuItem->Click();
  EXPECT_EQ(window->node({0, 0})->Count(), 3);
  window->answers = {IDYES};
  form().DeleteMenuItem->Click();
  EXPECT_EQ(window->boxes.back(), "Warning: This operation cannot be undone! Are you sure you wish to delete New Leader?");
  leaders = window->node({0, 0});
  EXPECT_EQ(window->captions(leaders), (std::vector<std::string>{"Ann Lee", "Ann Lee"}));
  EXPECT_EQ(form().leaderPanel->element(), nullptr);
  EXPECT_EQ(form().shownPanel(), nullptr);

  // A running mate added to an unopened folder opens it; the folder stays
  // selected.
  window->select(window->node({1, 1}));
  form().AddViceLeaderMenuItem->Click();
  TTreeNode* mates = window->node({1, 1});
  EXPECT_TRUE(mates->Expanded);
  EXPECT_EQ(window->captions(mates), (std::vector<std::string>{"New ViceLeader"}));
  EXPECT_EQ(window->tree()->getSelected(), mates);
  EXPECT_EQ(form().shownPanel(), nullptr);

  window->answers = {IDYES};
  form().SaveMenuItem->Click();
  EXPECT_EQ(window->boxes.back(), "Save: Are you sure you wish to save?");
  const std::string parties = file("mine", "parties.xml");
  EXPECT_EQ(parties.find("New Leader"), std::string::npos);
  EXPECT_NE(parties.find("<lastname>ViceLeader</lastname>"), std::string::npos);
  EXPECT_NE(parties.find("<leader id=\"46000_5"), std::string::npos);  // the copy
}

TEST_F(MainForm, DraggingAPersonOntoAnotherPartyMovesIt) {
  window->open("mine");
  TTreeNode* ann = window->node({0, 0, 0});
  window->node({1, 0, 0});  // Blues' leaders open, so the moved node shows there
  window->select(ann);
  // Refused on the root and on the running mates' folder: nothing moves.
  drag(ann, window->root());
  drag(window->node({0, 0, 0}), window->node({0, 1}));
  EXPECT_EQ(window->captions(window->node({0, 0})), (std::vector<std::string>{"Ann Lee"}));
  window->select(window->node({0, 0, 0}));
  drag(window->node({0, 0, 0}), window->root()->Item(1));
  EXPECT_EQ(window->node({0, 0})->Count(), 0);
  EXPECT_EQ(window->captions(window->node({1, 0})), (std::vector<std::string>{"Cy Dunn", "Ann Lee"}));
  EXPECT_EQ(window->tree()->getSelected()->getText(), "Ann Lee");
  TXmlNode* blues = form().scenarioData()->getParties()->getChild(1);
  EXPECT_EQ(form().leaderPanel->partyNode, blues);
  // Its primaries entries moved to the new party.
  TXmlNode* east = form().scenarioData()->getPercentages()->findNodeByAttribute("political_unit", "id", "east");
  EXPECT_NE(east->findNodeByAttribute("party", "id", "p2")->findNodeByAttribute("leader", "id", "l1"), nullptr);
  EXPECT_EQ(east->findNodeByAttribute("party", "id", "p1")->findNodeByAttribute("leader", "id", "l1"), nullptr);
}

TEST_F(MainForm, DraggingNearAnEdgeScrollsALine) {
  window->open("mine");
  window->node({0, 1, 0});
  window->node({1, 0, 0});
  window->tree()->setHeight(60);
  QWidget* view = window->tree()->Tree()->viewport();
  TTreeNode* top = window->tree()->getTopItem();
  ASSERT_EQ(top, window->root());
  mouse(view, QEvent::MouseButtonPress, window->tree()->Tree()->visualItemRect(top->WidgetItem()).center());
  mouse(view, QEvent::MouseMove, QPoint(20, view->height() - 3));
  EXPECT_EQ(window->tree()->getTopItem(), window->root()->Item(0));
  mouse(view, QEvent::MouseMove, QPoint(20, view->height() - 3));
  EXPECT_EQ(window->tree()->getTopItem(), window->node({0, 0}));
  mouse(view, QEvent::MouseMove, QPoint(20, 2));
  EXPECT_EQ(window->tree()->getTopItem(), window->root()->Item(0));
  mouse(view, QEvent::MouseButtonRelease, QPoint(20, 2));
  EXPECT_EQ(window->captions(window->root()), (std::vector<std::string>{"Reds", "Blues", "Greens"}));
}

TEST_F(MainForm, AFailedSaveLeavesTheFilesAndKeepsTheWindowOpen) {
  window->open("mine");
  window->select(window->node({0, 0}));
  form().AddLeaderMenuItem->Click();
  const std::string before = file("mine", "parties.xml");
  fs::create_directory(scenarios + "/mine/scenario.xml.saving");
  // Closing asks to save; the save fails, so the window stays.
  window->answers = {IDYES, IDOK};
  bool closable = true;
  form().FormCloseQuery(&form(), closable);
  EXPECT_FALSE(closable);
  EXPECT_NE(window->boxes.back().find("scenario.xml"), std::string::npos);
  EXPECT_EQ(file("mine", "parties.xml"), before);
  // Cancel keeps it open too; No lets it close.
  window->answers = {IDCANCEL};
  form().FormCloseQuery(&form(), closable);
  EXPECT_FALSE(closable);
  window->answers = {IDNO};
  form().FormCloseQuery(&form(), closable);
  EXPECT_TRUE(closable);
}

TEST_F(MainForm, RenamingInAPanelRecaptionsTheNodeAtEveryKeystroke) {
  window->open("mine");
  window->select(window->node({0}));
  form().partyPanel->PartyNameEdit->Text = "Crimson";
  EXPECT_EQ(window->node({0})->getText(), "Crimson");
  window->select(window->node({0, 1, 0}));
  form().veepPanel->LastNameEdit->Text = "Rayburn";
  EXPECT_EQ(window->node({0, 1, 0})->getText(), "Bo Rayburn");
  // The names stick through a rebuilt tree.
  window->select(window->node({0, 0}));
  form().AddLeaderMenuItem->Click();
  EXPECT_EQ(window->root()->Item(0)->getText(), "Crimson");
  EXPECT_EQ(window->node({0, 1, 0})->getText(), "Bo Rayburn");
}

TEST_F(MainForm, AboutShowsItsBox) {
  window->answers = {IDOK};
  form().N3->Click();
  ASSERT_EQ(window->boxes.size(), 1u);
  EXPECT_EQ(window->boxes[0].rfind("About the Stumpwick Candidate Editor: ", 0), 0u);
}

// Counts the showings and hidings of a window.
class ShowsAndHides : public QObject {
 public:
  explicit ShowsAndHides(QWidget* window) : window_(window) { window->installEventFilter(this); }
  ~ShowsAndHides() override { window_->removeEventFilter(this); }
  int shows = 0, hides = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      shows += event->type() == QEvent::Show;
      hides += event->type() == QEvent::Hide;
    }
    return false;
  }

 private:
  QWidget* window_;
};

// Started as the program starts it, the window shows after the splash and
// only once, with the flags it keeps: a shown window whose flags change is
// hidden and shown again, and a window manager still taking the first
// showing may drop the second, leaving the editor invisible.
TEST(EditorStart, TheWindowShowsOnceAfterTheSplashWithoutAMaximiseButton) {
  kzt_test::TempDir dir;
  TForm1 form(nullptr, dir.Path());
  QWidget* window = form.Handle();
  ShowsAndHides seen(window);
  bool splashFirst = false;
  Application->ScriptModal([&](TForm& shown) {
    splashFirst = dynamic_cast<TSplashScreenForm*>(&shown) && !window->isVisible();
    shown.ModalResult = mrOk;
  });
  form.Show();
  EXPECT_TRUE(splashFirst);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(seen.shows, 1);
  EXPECT_EQ(seen.hides, 0);
  EXPECT_TRUE(window->windowFlags() & Qt::CustomizeWindowHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

}  // namespace
