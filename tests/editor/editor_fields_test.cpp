// A person types into the editor's fields with the keys and the clipboard,
// and what a saved file holds is what the fields show: a number the game
// would not read is never stored, not even in part, and the field shows the
// stored value again once it is left (Save refuses while it still shows the
// refused text). Keys, repaints and the small habits of a desktop program
// are checked the same way, by input events where the controls are drawn.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "editor/leader_edit_form.h"
#include "editor/party_edit_form.h"
#include "editor/person_elements.h"
#include "editor/scenario_check.h"
#include "editor/veep_edit_form.h"
#include "engine/scenario_ranges.h"
#include "person_at_the_editor.h"
#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/forms/track_bar.h"
#include "platform/rtl/files.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kzt_test::CentreIn;
using kzt_test::ClickAt;
using kzt_test::PressKey;

// The child indexes from the document's root down to an element.
std::vector<int> pathOf(const TXmlNode* element) {
  std::vector<int> path;
  for (const TXmlNode* at = element; at && at->parent; at = at->parent) {
    const TXmlNode* parent = at->parent;
    for (int i = 0; i < parent->getChildCount(); ++i)
      if (parent->getChild(i) == at) path.insert(path.begin(), i);
  }
  return path;
}

const TXmlNode* rootOf(const TXmlNode* element) {
  while (element && element->parent) element = element->parent;
  return element;
}

// Paint requests a widget receives, as one region.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~PaintWatch() override {
    if (widget_) widget_->removeEventFilter(this);
  }
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};

// Where a graphic control (label, image) is drawn on its parent's window.
QRect drawnAt(const TControl* control) { return QRect(control->Left, control->Top, control->Width, control->Height); }

struct AtVantmarkFields : PersonAtVantmark {
  std::string errorTitle = Application->Title.empty() ? std::string("vexil") : Application->Title;

  // Answers the boxes of a save started by `start`: Yes to the question and
  // to warnings; the refusal, if any, is returned.
  std::string saving(const std::function<void()>& start) {
    std::string refused;
    person->whenShown("Save", press(Qt::Key_Y));
    person->whenShown("Warnings", press(Qt::Key_Y));
    person->whenShown(errorTitle, [&](QWidget* box) {
      refused = boxText(box);
      PressKey(box, Qt::Key_Return);
    });
    start();
    person->dropAnswers();
    return refused;
  }
  std::string save() {
    return saving([&] { person->chooseMenu(form->FileMenu, form->SaveMenuItem); });
  }
  std::string savedFile(const char* name) const { return ReadFileBytes(folder + "/" + name); }

  // The saved text of the element at the same place as `element` in the
  // open documents, read back from the folder by the game's reader.
  std::string savedText(const TXmlNode* element) {
    auto reread = std::make_unique<TScenarioData>();
    reread->load("vantmark", scenarios);
    const TXmlNode* root = rootOf(element);
    TScenarioData& open = *form->scenarioData();
    TXmlNode* saved = root == open.getParties()       ? reread->getParties()
                      : root == open.getPercentages() ? reread->getPercentages()
                                                      : nullptr;
    for (int i : pathOf(element)) saved = saved && i < saved->getChildCount() ? saved->getChild(i) : nullptr;
    return saved ? saved->getText() : "(missing)";
  }

  void clickTab(TPageControl* pages, int index) {
    QTabBar* tabs = pages->TabBar();
    ClickAt(window, tabs->mapTo(window, tabs->tabRect(index).center()));
  }
  // Clicks a graphic control (a label or an image) where it is drawn.
  void clickDrawn(TControl* control) {
    ClickAt(window, control->Parent()->ContainerWidget()->mapTo(window, drawnAt(control).center()));
  }
  void leaveField() { PressKey(window, Qt::Key_Tab); }
  // Ctrl+A, then the text as the clipboard brings it with Ctrl+V.
  void pasteInto(QWidget* field, const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
    ClickAt(window, CentreIn(window, field));
    PressKey(window, Qt::Key_A, Qt::ControlModifier);
    PressKey(window, Qt::Key_V, Qt::ControlModifier);
  }
};

TEST_F(AtVantmarkFields, ANumberTypedPastItsEdgeIsNeverStoredInPartAndTheFileHoldsWhatTheFieldShows) {
  person->clickNode(person->path({"Blue Alliance"}));
  TPartyEditForm& party = *form->partyPanel;
  TXmlNode* funds = form->scenarioData()->getParties()->getChild(0)->getChildByName("funds");
  const std::string before = savedFile("parties.xml");
  ASSERT_EQ(funds->getText(), "800000");

  // One digit too many: every prefix up to 100000000 was a number the game
  // reads, the whole is not; the funds keep what they held.
  person->typeInto(party.PartyFundsEdit->LineEdit(), "1000000001");
  EXPECT_EQ(party.PartyFundsEdit->getText(), "1000000001");
  EXPECT_EQ(funds->getText(), "800000");
  EXPECT_EQ(party.noteOf(party.PartyFundsEdit), "From -1000000000 to 1000000000");

  // Ctrl+S while the field shows it: refused, naming the field.
  const std::string refused = saving([&] { PressKey(window, Qt::Key_S, Qt::ControlModifier); });
  EXPECT_NE(refused.find("\"Funds\" shows \"1000000001\": From -1000000000 to 1000000000"), std::string::npos)
      << refused;
  EXPECT_TRUE(savedFile("parties.xml") == before);

  // Left, the field shows what it holds and says what was not taken.
  leaveField();
  EXPECT_EQ(party.PartyFundsEdit->getText(), "800000");
  EXPECT_EQ(party.noteOf(party.PartyFundsEdit), "\"1000000001\" not taken: From -1000000000 to 1000000000");
  EXPECT_EQ(save(), "");
  EXPECT_EQ(savedText(funds), party.PartyFundsEdit->getText());

  // A real cut short: "100.5" then "-0.1" in the candidate's goal (a share
  // from 0 to 100): neither "100." nor "-0." reaches the element.
  TTreeNode* ada = person->path({"Blue Alliance", "Leaders", "Ada Dunmere"});
  person->clickNode(ada);
  TLeaderEditForm& leader = *form->leaderPanel;
  clickTab(leader.PageControl, 0);
  TXmlNode* goal = leader.boundTo(leader.PercentageGoalEdit);
  ASSERT_NE(goal, nullptr);
  const std::string goalBefore = goal->getText();
  for (const char* typed : {"100.5", "-0.1"}) {
    person->typeInto(leader.PercentageGoalEdit->LineEdit(), typed);
    EXPECT_EQ(goal->getText(), goalBefore) << typed;
    leaveField();
    EXPECT_EQ(leader.PercentageGoalEdit->getText(), goalBefore) << typed;
  }

  // "12.5" in a whole-number field: not 125, not 12; said with the range.
  TXmlNode* startingFunds = leader.boundTo(leader.StartingFundsEdit);
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "12.5");
  EXPECT_EQ(leader.StartingFundsEdit->getText(), "12.5");
  EXPECT_EQ(startingFunds->getText(), "50000");
  EXPECT_EQ(leader.noteOf(leader.StartingFundsEdit), "Whole numbers only from -1000000000 to 1000000000");
  leaveField();
  EXPECT_EQ(leader.StartingFundsEdit->getText(), "50000");
  // Mended by typing on, it is taken as typed.
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "125");
  leaveField();
  EXPECT_EQ(save(), "");
  EXPECT_EQ(savedText(startingFunds), "125");
  EXPECT_EQ(savedText(goal), goalBefore);
}

TEST_F(AtVantmarkFields, ARefusedShareGoesBackInEverySelectedRegion) {
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  clickTab(leader.PageControl, 4);
  QListWidget* regions = leader.PercentageRegionsList->List();
  ASSERT_GE(regions->count(), 2);
  ClickAt(window, regions->viewport()->mapTo(window, regions->visualItemRect(regions->item(0)).center()));
  ClickAt(window, regions->viewport()->mapTo(window, regions->visualItemRect(regions->item(1)).center()),
          Qt::ControlModifier);
  std::vector<TXmlNode*> committed;
  std::vector<std::string> held;
  for (int i = 0; i < 2; ++i) {
    committed.push_back(
        static_cast<TXmlNode*>(leader.PercentageRegionsList->Items->Objects(i))->getChildByName("committed"));
    held.push_back(committed.back()->getText());
  }
  // "10" is written into both, "101" is not a share: both get back what
  // they held before the typing, and the field shows the focused region's.
  person->typeInto(leader.CommittedPercentageEdit->LineEdit(), "101");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(committed[static_cast<size_t>(i)]->getText(), held[static_cast<size_t>(i)]);
  leaveField();
  EXPECT_EQ(leader.CommittedPercentageEdit->getText(), held[1]);
  EXPECT_EQ(save(), "");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(savedText(committed[static_cast<size_t>(i)]), held[static_cast<size_t>(i)]);
}

// Every number field, typed and pasted, at each edge of the range the game
// reads and one past it; left each time, then saved: what the game's reader
// reads back is what each field showed, within its range, and the folder
// passes the game's validator.
TEST_F(AtVantmarkFields, EveryNumberFieldAtAndPastItsEdgesSavesWhatItShows) {
  struct Field {
    TEditPanel* panel;
    TEdit* edit;
    const TNumberRange* range;
    // The element its saved text is looked up by.
    TXmlNode* element;
  };
  TPartyEditForm& party = *form->partyPanel;
  TLeaderEditForm& leader = *form->leaderPanel;
  TVeepEditForm& mate = *form->veepPanel;
  const auto range = [](const char* file, const char* element, const char* role = "") {
    return scenarioNumberRange(file, element, role);
  };
  // Shows the field's panel and page; the field and the element it writes.
  const auto reach = [&](int which) -> Field {
    switch (which) {
      case 0:
      case 1:
        person->clickNode(person->path({"Blue Alliance"}));
        return which == 0
                   ? Field{&party, party.PartyFundsEdit, range("parties.xml", "funds"), nullptr}
                   : Field{&party, party.BlockGrantEdit, range("parties.xml", "generalelection_block_grant"), nullptr};
      case 2:
        person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
        return {&leader, leader.StartingFundsEdit, range("parties.xml", "starting_funds"), nullptr};
      case 3:
      case 4:
        person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
        clickTab(leader.PageControl, 0);
        return which == 3
                   ? Field{&leader, leader.PercentageGoalEdit, range("parties.xml", "percentage", "goals"), nullptr}
                   : Field{&leader, leader.SeatsGoalEdit, range("parties.xml", "seats", "goals"), nullptr};
      case 5: {
        person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
        clickTab(leader.PageControl, 3);
        QListWidget* crusaders = leader.CrusadersList->List();
        if (crusaders->count() == 0) return {};
        ClickAt(window, crusaders->viewport()->mapTo(window, crusaders->visualItemRect(crusaders->item(0)).center()));
        return {&leader, leader.LastForDaysEdit, range("parties.xml", "last_for_days", "crusader"), nullptr};
      }
      case 6:
      case 7:
      case 8:
      case 9:
      case 10:
      case 11: {
        person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
        clickTab(leader.PageControl, 4);
        if (which == 11)
          return {&leader, leader.UniversalAlienatedEdit, range("percentages.xml", "universal_alienated"), nullptr};
        QListWidget* regions = leader.PercentageRegionsList->List();
        ClickAt(window, regions->viewport()->mapTo(window, regions->visualItemRect(regions->item(0)).center()));
        const char* names[] = {"starting_percentage", "committed", "leaning", "undecided", "alienated"};
        TEdit* edit = leader.PercentageEdits[which - 6];
        TXmlNode* entry = static_cast<TXmlNode*>(leader.PercentageRegionsList->Items->Objects(0));
        return {&leader, edit, range("percentages.xml", names[which - 6]), entry->getChildByName(names[which - 6])};
      }
      default:
        person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
        return {&mate, mate.AgeEdit, range("parties.xml", "age"), nullptr};
    }
  };
  constexpr int kFields = 13;
  const auto text = [](const TNumberRange* r, bool high, bool past) {
    // A field the game reads no range for takes any whole number: a
    // fraction is what it refuses.
    if (!r) return std::string(past ? "0.5" : high ? "100" : "-1");
    const double edge = high ? r->high : r->low;
    const double value = past ? edge + (high ? 1 : -1) : edge;
    char out[64];
    std::snprintf(out, sizeof out, r->whole ? "%.0f" : "%.15g", value);
    return std::string(out);
  };
  for (const bool pasted : {false, true})
    for (const bool high : {false, true})
      for (const bool past : {false, true}) {
        SCOPED_TRACE(std::string(pasted ? "pasted" : "typed") + (high ? " high" : " low") + (past ? " past" : ""));
        std::vector<std::pair<TXmlNode*, std::string>> shown;
        for (int which = 0; which < kFields; ++which) {
          const Field f = reach(which);
          ASSERT_NE(f.edit, nullptr) << which;
          const std::string held = f.edit->getText();
          const std::string typed = text(f.range, high, past);
          if (pasted)
            pasteInto(f.edit->LineEdit(), typed);
          else
            person->typeInto(f.edit->LineEdit(), typed);
          EXPECT_EQ(f.edit->getText(), typed) << which;
          leaveField();
          const std::string after = f.edit->getText();
          EXPECT_EQ(after, past ? held : typed) << which;
          EXPECT_EQ(f.panel->noteOf(f.edit).find("not taken") != std::string::npos, past) << which;
          TXmlNode* element = f.element ? f.element : f.panel->boundTo(f.edit);
          ASSERT_NE(element, nullptr) << which;
          EXPECT_EQ(element->getText(), after) << which;
          if (f.range) {
            EXPECT_FALSE(scenarioNumberFault(after, *f.range)) << which << " " << after;
          }
          shown.emplace_back(element, after);
        }
        ASSERT_EQ(save(), "");
        for (const auto& [element, after] : shown) EXPECT_EQ(savedText(element), after);
        // The folder as written is one the game's validator takes.
        TScenarioData reread;
        reread.load("vantmark", scenarios);
        const std::vector<std::string> errors = checkScenario(reread, dir.Path()).errors;
        EXPECT_TRUE(errors.empty()) << errors.front();
      }
}

TEST_F(AtVantmarkFields, TheMenusShortcutsWorkAfterATabClickAndAfterAnErrorBox) {
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  person->typeInto(leader.TitleEdit->LineEdit(), "Chancellor");
  clickTab(leader.PageControl, 1);
  ASSERT_EQ(leader.PageControl->ActivePageIndex, 1);
  EXPECT_EQ(saving([&] { PressKey(window, Qt::Key_S, Qt::ControlModifier); }), "");
  EXPECT_TRUE(person->allAnswered());
  EXPECT_TRUE(savedFile("parties.xml").find("<title>Chancellor</title>") != std::string::npos);

  // A picture that is no bitmap: the box, then Ctrl+O opens the chooser.
  const std::string notAPicture = dir.Path() + "/photo.bmp";
  WriteFileBytes(notAPicture, "not a picture");
  Application->SetDialogHook([&](const TDialogRequest&, std::string& answer) {
    answer = notAPicture;
    return true;
  });
  bool told = false;
  person->whenShown("Error", [&](QWidget* box) {
    told = boxText(box) == "Bitmap image is not valid";
    PressKey(box, Qt::Key_Return);
  });
  clickDrawn(leader.LargeImage);
  Application->SetDialogHook({});
  EXPECT_TRUE(told);
  bool chooserShown = false;
  person->whenShown("Save Changes", press(Qt::Key_N));
  person->whenShown("Choose Scenario To Load", [&](QWidget* chooser) {
    chooserShown = true;
    PressKey(chooser, Qt::Key_Escape);
  });
  PressKey(window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(chooserShown);
  person->dropAnswers();
}

TEST_F(AtVantmarkFields, APagesDescriptionAndSwatchAreRepaintedWhenTheyChange) {
  TPartyEditForm& party = *form->partyPanel;
  TLeaderEditForm& leader = *form->leaderPanel;
  // The description beside a platform bar, on the party's page and on the
  // candidate's.
  const auto moveFirstBar = [&](TPlatformRows& rows) {
    QSlider* bar = rows.issueBars[0]->Slider();
    TLabel* description = rows.issueDescriptions[0];
    QWidget* page = description->Parent()->ContainerWidget();
    ClickAt(window, CentreIn(window, bar));
    QApplication::processEvents();
    const std::string before = description->Caption;
    // Only what the key's change asks to paint.
    PaintWatch watch(page);
    PressKey(window, bar->value() < 7 ? Qt::Key_Right : Qt::Key_Left);
    QApplication::processEvents();
    ASSERT_NE(std::string(description->Caption), before);
    EXPECT_TRUE(watch.painted.contains(drawnAt(description))) << description->Caption;
  };
  person->clickNode(person->path({"Blue Alliance"}));
  clickTab(party.PageControl, 0);
  moveFirstBar(*party.platformRows);
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  clickTab(leader.PageControl, 1);
  moveFirstBar(*leader.platformRows);

  // The colour swatch on the Attributes page, after the colour dialog.
  clickTab(leader.PageControl, 0);
  PaintWatch watch(leader.LeaderColorImage->Parent()->ContainerWidget());
  person->whenShown("Select Color", [&](QWidget* chooser) {
    for (QListWidget* list : chooser->findChildren<QListWidget*>()) {
      list->setFocus();
      QTest::keyClick(list, Qt::Key_End);
    }
    PressKey(chooser, Qt::Key_Return);
  });
  clickDrawn(leader.LeaderColorImage);
  ASSERT_TRUE(person->allAnswered());
  watch.painted = QRegion();
  QApplication::processEvents();
  EXPECT_EQ(leader.boundTo(leader.LeaderColorImage)->getText(), "green-alternate");
  EXPECT_TRUE(watch.painted.contains(drawnAt(leader.LeaderColorImage)));
}

TEST_F(AtVantmarkFields, SteppingAnEmptyFieldStartsFromItsOwnDefault) {
  TVeepEditForm& mate = *form->veepPanel;
  const auto stepUp = [&](TUpDown* upDown) {
    QWidget* w = upDown->Handle();
    ClickAt(window, w->mapTo(window, QPoint(w->width() / 2, w->height() / 4)));
  };
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  for (int i = 0; i < 4; ++i) stepUp(mate.HomeRegionBonusUpDown);
  ASSERT_EQ(mate.HomeRegionBonusEdit->getText(), "4");
  // Edda has no bonus yet: hers starts at 0, not at Dell's 4.
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Edda Gillan"}));
  EXPECT_EQ(mate.HomeRegionBonusEdit->getText(), "");
  stepUp(mate.HomeRegionBonusUpDown);
  EXPECT_EQ(mate.HomeRegionBonusEdit->getText(), "1");

  // Ad credits: Television stepped to 5, then Radio taken out and put back
  // (its credits empty) steps to 1.
  person->clickNode(person->path({"Blue Alliance"}));
  TPartyEditForm& party = *form->partyPanel;
  clickTab(party.PageControl, 1);
  QListWidget* chosen = party.SelectedAdTypeList->List();
  QListWidget* other = party.AvailableAdTypeList->List();
  const auto clickLine = [&](QListWidget* list, const char* caption) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == caption)
        ClickAt(window, list->viewport()->mapTo(window, list->visualItemRect(list->item(i)).center()));
  };
  clickLine(chosen, "Television");
  for (int i = 0; i < 4; ++i) stepUp(party.AdCreditsUpDown);
  ASSERT_EQ(party.AdCreditsEdit->getText(), "5");
  clickLine(chosen, "Radio");
  ClickAt(window, CentreIn(window, party.RemoveAdTypeButton->Handle()));
  clickLine(other, "Radio");
  ClickAt(window, CentreIn(window, party.AddAdTypeButton->Handle()));
  clickLine(chosen, "Radio");
  ASSERT_EQ(party.AdCreditsEdit->getText(), "");
  stepUp(party.AdCreditsUpDown);
  EXPECT_EQ(party.AdCreditsEdit->getText(), "1");
}

TEST_F(AtVantmarkFields, OverwritingAnotherWorkingCopyIsNotWhatEnterDoes) {
  // A working copy "mine" of Vantmark exists with a change of its own.
  fs::copy(folder, scenarios + "/mine", fs::copy_options::recursive);
  WriteFileBytes(scenarios + "/mine/own.txt", "mine");
  const std::string minesParties = ReadFileBytes(scenarios + "/mine/parties.xml") + "<!-- own -->";
  WriteFileBytes(scenarios + "/mine/parties.xml", minesParties);

  bool namedAgain = false;
  person->whenShown("Save Changes", press(Qt::Key_N));
  person->whenShown("Choose Scenario To Load", pickScenario("vantmark"));
  person->whenShown("Warning", press(Qt::Key_Y));
  person->whenShown("Scenario Name", [](QWidget* input) {
    for (QLineEdit* line : input->findChildren<QLineEdit*>()) line->setText("mine");
    PressKey(input, Qt::Key_Return);
  });
  person->whenShown("Overwrite", press(Qt::Key_Return));
  person->whenShown("Scenario Name", [&](QWidget* input) {
    namedAgain = true;
    PressKey(input, Qt::Key_Escape);
  });
  person->chooseMenu(form->FileMenu, form->OpenMenuItem);
  EXPECT_TRUE(namedAgain);
  person->dropAnswers();
  EXPECT_TRUE(ReadFileBytes(scenarios + "/mine/parties.xml") == minesParties);
}

TEST_F(AtVantmarkFields, SmallHabitsOfADesktopProgram) {
  // The title names the folder being edited: the title the window system
  // shows, set as the window shows.
  const std::string shownTitle = window->windowTitle().toStdString();
  EXPECT_NE(shownTitle.find(" - vantmark"), std::string::npos) << shownTitle;

  // "Chancellor" shows whole in the Title field.
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  QLineEdit* title = leader.TitleEdit->LineEdit();
  person->typeInto(title, "Chancellor");
  leaveField();
  QStyleOptionFrame frame;
  frame.initFrom(title);
  const QRect room = title->style()->subElementRect(QStyle::SE_LineEditContents, &frame, title);
  EXPECT_LE(title->fontMetrics().horizontalAdvance("Chancellor") + 4, room.width());

  // The two captions over the pictures keep apart, inside the panel.
  std::vector<TLabel*> captions;
  for (int i = 0; i < leader.ComponentCount(); ++i)
    if (auto* label = dynamic_cast<TLabel*>(leader.Components(i)); label && label->Caption == "Click To Change")
      captions.push_back(label);
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_LT(captions[0]->Left + captions[0]->Width + 4, captions[1]->Left);
  EXPECT_LE(captions[1]->Left + captions[1]->Width, leader.ClientWidth);

  // A note under a field goes with its panel, and does not cover the
  // caption of the field below it.
  // The caption a field's note covers, as the window shows them; empty
  // for none. "(none shown)" when no note shows whole in the window.
  const auto coveredCaption = [this](TEditPanel& panel, TEdit* edit) -> std::string {
    const QString text = QString::fromStdString(panel.noteOf(edit));
    for (QLabel* note : window->findChildren<QLabel*>()) {
      if (!note->isVisible() || !note->text().endsWith(text)) continue;
      const QRect shown(note->mapTo(window, QPoint(0, 0)), note->size());
      if (!window->rect().contains(shown)) continue;
      for (int i = 0; i < panel.ComponentCount(); ++i) {
        auto* caption = dynamic_cast<TLabel*>(panel.Components(i));
        if (!caption || !caption->Visible || std::string(caption->Caption).empty()) continue;
        QWidget* on = caption->Parent()->ContainerWidget();
        if (!on->isVisible()) continue;
        if (shown.intersects(
                QRect(on->mapTo(window, QPoint(caption->Left, caption->Top)), QSize(caption->Width, caption->Height))))
          return caption->Caption;
      }
      return "";
    }
    return "(none shown)";
  };
  person->typeInto(leader.FirstNameEdit->LineEdit(), std::string(21, 'x'));
  ASSERT_NE(leader.noteOf(leader.FirstNameEdit), "");
  EXPECT_EQ(coveredCaption(leader, leader.FirstNameEdit), "");
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "12.5");
  ASSERT_NE(leader.noteOf(leader.StartingFundsEdit), "");
  EXPECT_EQ(coveredCaption(leader, leader.StartingFundsEdit), "");
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_notes_beside_fields.png"), "PNG");
  leaveField();
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Bram Kettering"}));
  EXPECT_EQ(leader.noteOf(leader.FirstNameEdit), "");

  // Copy and Delete have their letters; the Delete key deletes in the tree.
  EXPECT_EQ(form->CopyMenuItem->getCaption(), "&Copy");
  EXPECT_EQ(form->DeleteMenuItem->getCaption(), "&Delete");
  TTreeNode* bram = person->path({"Blue Alliance", "Leaders", "Bram Kettering"});
  person->clickNode(bram);
  std::string asked;
  person->whenShown("Warning", [&](QWidget* box) {
    asked = boxText(box);
    PressKey(box, Qt::Key_Y);
  });
  PressKey(window, Qt::Key_Delete);
  EXPECT_NE(asked.find("delete Bram Kettering"), std::string::npos) << asked;
  EXPECT_EQ(person->child(person->path({"Blue Alliance", "Leaders"}), "Bram Kettering"), nullptr);

  // Tab in the scenario chooser goes round its list and its two buttons,
  // with no stop where nothing shows the focus.
  std::vector<std::string> stops;
  person->whenShown("Save Changes", press(Qt::Key_N));
  person->whenShown("Choose Scenario To Load", [&](QWidget* chooser) {
    kzt_test::Activate(chooser);
    for (int i = 0; i < 6; ++i) {
      QWidget* focus = QApplication::focusWidget();
      std::string name = !focus ? "none" : !focus->isVisible() ? "hidden" : focus->metaObject()->className();
      if (auto* button = qobject_cast<QPushButton*>(focus)) name = button->text().toStdString();
      stops.push_back(name);
      PressKey(chooser, Qt::Key_Tab);
    }
    PressKey(chooser, Qt::Key_Escape);
  });
  person->chooseMenu(form->FileMenu, form->OpenMenuItem);
  ASSERT_EQ(stops.size(), 6u);
  std::string visited;
  for (const std::string& stop : stops) visited += stop + " ";
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(stops[i], stops[i + 3]) << visited;
  for (const char* stop : {"Ok", "Cancel", "QListWidget"})
    EXPECT_NE(std::find(stops.begin(), stops.end(), stop), stops.end()) << stop << " in " << visited;
}

}  // namespace
