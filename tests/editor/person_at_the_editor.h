// The editor's window as a person has it: a real program folder, system
// boxes and dialogs shown (not scripted), and every action an input event at
// the point where its control is drawn. Modal windows are answered by a
// helper that waits for a window of the expected title and acts on it with
// keys and clicks, as a person at the keyboard does.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/main_form.h"
#include "editor/splash_screen_form.h"
#include "editor/utils.h"
#include "scenario_pictures.h"
#include "staged_scenario.h"
#include "platform/forms/application.h"
#include "platform/forms/menus.h"
#include "platform/forms/screen.h"
#include "platform/forms/timer.h"
#include "platform/forms/tree_view.h"
#include "support/input_events.h"
#include "support/test_support.h"

// A program folder holding a copy of the bundled Vantmark with the pictures
// the game looks for, and the scenario list; returns its scenarios folder.
inline std::string StageVantmark(const std::string& programFolder) {
  namespace fs = std::filesystem;
  const std::string scenarios = programFolder + "/scenarios";
  fs::create_directories(scenarios);
  fs::copy(BundledScenario("vantmark"), scenarios + "/vantmark", fs::copy_options::recursive);
  fs::copy_file(BundledScenario("vantmark") + "/../scenarios.txt", scenarios + "/scenarios.txt");
  DrawScenarioPictures(scenarios + "/vantmark", programFolder + "/graphics/map_icons");
  return scenarios;
}

// Picks a line of the scenario chooser and presses Enter.
inline std::function<void(QWidget*)> pickScenario(const std::string& folder) {
  return [folder](QWidget* chooser) {
    for (QListWidget* list : chooser->findChildren<QListWidget*>())
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toStdString() == folder)
          kzt_test::ClickAt(chooser, list->viewport()->mapTo(chooser, list->visualItemRect(list->item(i)).center()));
    kzt_test::PressKey(chooser, Qt::Key_Return);
  };
}

// The text of a message box and the list it shows below it; empty for
// another window.
inline std::string boxText(QWidget* box) {
  auto* message = qobject_cast<QMessageBox*>(box);
  if (!message) return "";
  const std::string list = message->detailedText().toStdString();
  return message->text().toStdString() + (list.empty() ? "" : "\n\n" + list);
}

// Presses the underlined letter of a box's button ("Y" for Yes).
inline std::function<void(QWidget*)> press(Qt::Key key) {
  return [key](QWidget* box) { kzt_test::PressKey(box, key); };
}

class PersonAtTheEditor {
 public:
  std::unique_ptr<TForm1> form;

  explicit PersonAtTheEditor(const std::string& programFolder) {
    Application->ShowBoxesHeadless = true;
    setElementIdClock([] { return 46000.5; });
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(10);
    form = std::make_unique<TForm1>(nullptr, programFolder);
    // The splash closes by itself after its ticks.
    form->Show();
  }
  ~PersonAtTheEditor() {
    timer_.stop();
    form.reset();
    setElementIdClock({});
    Application->ShowBoxesHeadless = false;
  }

  QWidget* window() const { return form->Handle(); }

  // Answers the next modal window titled `title` with `act` (which must not
  // block); answers to windows of one title queue in order.
  void whenShown(const std::string& title, std::function<void(QWidget*)> act) {
    answers_.push_back({title, std::move(act)});
  }
  bool allAnswered() const { return answers_.empty(); }
  // Forgets the answers to windows that did not come.
  void dropAnswers() { answers_.clear(); }

  // File > Open on a bundled scenario, edited as it is (No to the working
  // copy the editor offers).
  void openBundled(const std::string& folder) {
    whenShown("Choose Scenario To Load", pickScenario(folder));
    whenShown("Warning", press(Qt::Key_N));
    chooseMenu(form->FileMenu, form->OpenMenuItem);
  }

  // Clicks a menu title on the bar, then an item of its drop-down.
  void chooseMenu(TMenuItem* top, TMenuItem* item) {
    QMenuBar* bar = form->MainMenu->Bar(window());
    kzt_test::ClickAt(window(), bar->mapTo(window(), bar->actionGeometry(top->Action()).center()));
    QMenu* menu = top->Action()->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible()) << top->getCaption();
    kzt_test::ClickAt(menu, menu->actionGeometry(item->Action()).center());
  }

  // The tree's node with this caption under a node; null if none.
  TTreeNode* child(TTreeNode* parent, const std::string& caption) const {
    for (int i = 0; parent && i < parent->Count(); ++i)
      if (parent->Item(i)->getText() == caption) return parent->Item(i);
    return nullptr;
  }
  TTreeNode* root() const { return form->PartyTreeView->Items->GetFirstNode(); }
  QPoint nodePoint(TTreeNode* node) const {
    QTreeWidget* tree = form->PartyTreeView->Tree();
    tree->scrollToItem(node->WidgetItem());
    return tree->viewport()->mapTo(window(), tree->visualItemRect(node->WidgetItem()).center());
  }
  // Clicks a node (selecting it).
  void clickNode(TTreeNode* node) const { kzt_test::ClickAt(window(), nodePoint(node)); }
  // Clicks a node and opens it with the Right key.
  void openNode(TTreeNode* node) const {
    clickNode(node);
    kzt_test::PressKey(window(), Qt::Key_Right);
  }
  // Follows captions from the root, opening each node on the way.
  TTreeNode* path(std::initializer_list<std::string> captions) const {
    TTreeNode* n = root();
    for (const std::string& c : captions) {
      if (!n) return nullptr;
      if (!n->Expanded) openNode(n);
      n = child(n, c);
    }
    return n;
  }
  // The captions below a node, opening it first.
  std::vector<std::string> captions(TTreeNode* n) const {
    if (n && !n->Expanded) openNode(n);
    std::vector<std::string> out;
    for (int i = 0; n && i < n->Count(); ++i) out.push_back(n->Item(i)->getText());
    return out;
  }
  // Drags one node onto another with the mouse.
  void drag(TTreeNode* from, TTreeNode* to) const {
    QWidget* view = form->PartyTreeView->Tree()->viewport();
    const QPoint a = view->mapFrom(window(), nodePoint(from)), b = view->mapFrom(window(), nodePoint(to));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(view, b);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, b);
  }

  // Clicks a widget's centre, selects its text and types over it.
  void typeInto(QWidget* field, const std::string& text) const {
    kzt_test::ClickAt(window(), kzt_test::CentreIn(window(), field));
    kzt_test::PressKey(window(), Qt::Key_A, Qt::ControlModifier);
    kzt_test::TypeText(window(), text);
  }

 private:
  struct Answer {
    std::string title;
    std::function<void(QWidget*)> act;
  };

  void tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
      stuck_.invalidate();
      return;
    }
    // The splash closes itself after eleven ticks of 400 ms: its clock runs
    // fast here, its ticks and closing unchanged.
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* splash = dynamic_cast<TSplashScreenForm*>(Screen->Forms(i)); splash && splash->Handle() == modal) {
        splash->Timer1->Interval = 1;
        return;
      }
    // The first answer queued for this title (windows that may not come,
    // such as a box of warnings, are queued beside those that do).
    const auto found = std::find_if(answers_.begin(), answers_.end(),
                                    [&](const Answer& a) { return modal->windowTitle().toStdString() == a.title; });
    if (found != answers_.end()) {
      stuck_.invalidate();
      const Answer answer = std::move(*found);
      answers_.erase(found);
      answer.act(modal);
      return;
    }
    // A window nobody answers would hang the test: fail and close it.
    if (!stuck_.isValid()) stuck_.start();
    if (stuck_.elapsed() > 30000) {
      ADD_FAILURE() << "unanswered window \"" << modal->windowTitle().toStdString() << "\"";
      stuck_.invalidate();
      modal->close();
    }
  }

  QTimer timer_;
  QElapsedTimer stuck_;
  std::deque<Answer> answers_;
};

// A test with a person at the editor and a copy of the bundled Vantmark in
// its program folder, opened as it is.
struct PersonAtVantmark : ::testing::Test {
  kzt_test::TempDir dir;
  std::string scenarios = StageVantmark(dir.Path());
  std::string folder = scenarios + "/vantmark";
  std::unique_ptr<PersonAtTheEditor> person;
  TForm1* form = nullptr;
  QWidget* window = nullptr;

  void SetUp() override { open(); }
  // A new editor window, Vantmark open in it.
  void open() {
    person.reset();
    person = std::make_unique<PersonAtTheEditor>(dir.Path());
    form = person->form.get();
    window = person->window();
    person->openBundled("vantmark");
    ASSERT_TRUE(person->allAnswered());
    ASSERT_NE(form->scenarioData(), nullptr);
  }
};
