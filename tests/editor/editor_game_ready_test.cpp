// A person edits the bundled Vantmark with the mouse and the keys, and what
// the editor lets him save is a scenario the game loads and plays: moves
// that carry their references, number fields that take only what the game
// reads, values written where their elements were missing, warnings before
// saving, and windows that behave as a desktop program's.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QScrollBar>
#include <QListWidget>
#include <QToolButton>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

#include "editor/leader_edit_form.h"
#include "editor/party_edit_form.h"
#include "editor/person_elements.h"
#include "editor/scenario_check.h"
#include "editor/veep_edit_form.h"
#include "engine/game_xml.h"
#include "data/player/player.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/convention.h"
#include "data/candidates/vice_leader.h"
#include "person_at_the_editor.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/forms/track_bar.h"
#include "platform/rtl/files.h"
#include "played_game.h"
#include "platform/rtl/random.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "engine/scenario_ranges.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kzt_test::CentreIn;
using kzt_test::ClickAt;
using kzt_test::PressKey;

// The game built from a saved folder as its start screens set it up, its
// candidates on the computer, and two turns played; the refusal, if any.
std::string playSaved(const std::string& folder, bool primaries) {
  TStagedScenario staged(folder);
  auto data = staged.Load();
  setUpAsTheGame(*data, primaries);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(7));
  try {
    TGameXml game(data.get(), false);
    EXPECT_FALSE(game.players.empty());
    for (const auto& player : game.players) {
      player->control = 1;
      player->leader->control = 1;
    }
    game.beginGame();
    for (int turn = 0; turn < 2 && !game.isGameOver(); ++turn) game.processTurn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The up arrow of an up-down, clicked where it is drawn.
void stepUp(QWidget* window, TUpDown* upDown) {
  QWidget* w = upDown->Handle();
  ClickAt(window, w->mapTo(window, QPoint(w->width() / 2, w->height() / 4)));
}

// A running mate's bonus entries, replaced by these (region, bonus) in
// this order, as a file written by hand holds them.
void setBonuses(TXmlNode* mate, const std::vector<std::pair<std::string, std::string>>& entries) {
  TXmlNode* bonuses = childMade(mate, "percentage_bonuses");
  while (bonuses->getChildCount() > 0) bonuses->removeChild(bonuses->getChild(0));
  for (const auto& [region, bonus] : entries) {
    auto entry = std::make_unique<TXmlNode>(bonuses);
    entry->name = "political_unit";
    entry->setAttribute("id", region);
    childMade(entry.get(), "bonus")->setText(bonus);
    bonuses->addChild(std::move(entry));
  }
}

// The (region, bonus) entries of a running mate.
std::vector<std::pair<std::string, std::string>> bonusesOf(const TXmlNode* mate) {
  std::vector<std::pair<std::string, std::string>> entries;
  const TXmlNode* kept = mate->getChildByName("percentage_bonuses");
  for (int i = 0; kept && i < kept->getChildCount(); ++i)
    entries.emplace_back(idOf(kept->getChild(i)), kept->getChild(i)->getChildByName("bonus")->getText());
  return entries;
}

// A person at the editor with the bundled Vantmark open (the default
// scenario itself, not a copy).
struct AtVantmark : PersonAtVantmark {
  // File > Save and Yes; the warnings box, when one comes, is answered
  // `saveAnyway` and its text returned. A refusal fails the test unless
  // `refusalExpected`; its text is kept in `refused`.
  std::string refused;
  std::string save(bool saveAnyway = true, bool refusalExpected = false) {
    std::string told;
    refused.clear();
    const std::string errorTitle = Application->Title;
    person->whenShown("Save", press(Qt::Key_Y));
    person->whenShown("Warnings", [&](QWidget* box) {
      told = boxText(box);
      PressKey(box, saveAnyway ? Qt::Key_Y : Qt::Key_N);
    });
    person->whenShown(errorTitle.empty() ? "vexil" : errorTitle, [&](QWidget* box) {
      refused = boxText(box);
      PressKey(box, Qt::Key_Return);
    });
    person->chooseMenu(form->FileMenu, form->SaveMenuItem);
    person->dropAnswers();
    if (!refusalExpected) {
      EXPECT_EQ(refused, "");
    }
    return told;
  }
  std::string savedParties() const { return ReadFileBytes(folder + "/parties.xml"); }
  // A party's candidate or running mate as saved (not an entry of a
  // candidate's list of running mates, which holds the same ids).
  TXmlNode* saved(const char* name, const char* id) {
    reread = std::make_unique<TScenarioData>();
    reread->load("vantmark", scenarios);
    TXmlNode* parties = reread->getParties();
    for (int i = 0; i < parties->getChildCount(); ++i)
      if (TXmlNode* folder = parties->getChild(i)->getChildByName(std::string(name) + "s"))
        if (TXmlNode* found = folder->findChildByAttribute(name, "id", id)) return found;
    return nullptr;
  }
  std::unique_ptr<TScenarioData> reread;
};

// The ids on each candidate's Vice Leaders list, by the candidate's id.
std::map<std::string, std::vector<std::string>> runningMateLists(const TXmlNode* parties) {
  std::map<std::string, std::vector<std::string>> lists;
  for (int p = 0; p < parties->getChildCount(); ++p) {
    const TXmlNode* leaders = parties->getChild(p)->getChildByName("leaders");
    for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
      auto& list = lists[idOf(leaders->getChild(k))];
      const TXmlNode* own = leaders->getChild(k)->getChildByName("viceleaders");
      for (int m = 0; own && m < own->getChildCount(); ++m) list.push_back(idOf(own->getChild(m)));
    }
  }
  return lists;
}

// events.xml as XML tools write it, naming a document type kept in another
// file: the editor opens it, tells of it before saving, and saves the file
// without the line (its declarations were never read); the game plays what
// it saved.
TEST_F(AtVantmark, AFileNamingAnOutsideDocumentTypeOpensAndIsToldBeforeSaving) {
  const std::string events = folder + "/events.xml";
  const std::string before = ReadFileBytes(events);
  WriteFileBytes(events, "<?xml version=\"1.0\"?>\r\n<!DOCTYPE events SYSTEM \"events.dtd\">\r\n" + before);
  open();
  // Told as the file opens, and in the Save list, by the file's name as
  // every other finding.
  const std::string warned =
      "events.xml: line 2: the document type's declarations in \"events.dtd\" lie outside the file: read without them";
  EXPECT_EQ(form->statusNote(), "Read with a warning: " + warned + "  (Save lists it again.)");
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_opened_with_a_warning.png"), "PNG");
  const std::string told = save();
  EXPECT_NE(told.find("\n" + warned), std::string::npos) << told;
  EXPECT_EQ(told.find("vantmark/events.xml"), std::string::npos) << told;
  EXPECT_EQ(ReadFileBytes(events).find("DOCTYPE"), std::string::npos);
  EXPECT_EQ(save().find("events.dtd"), std::string::npos);
  EXPECT_EQ(playSaved(folder, false), "");
  kzt_test::TakeReports();
}

// Two Blues dropped onto the Greens, who have one running mate: the game
// plays it (with the primaries only the nominee takes a mate; without them
// one candidate a party plays), so Save writes it, and what it lists it
// lists a line each.
TEST_F(AtVantmark, TwoCandidatesDroppedOntoAPartyWithFewerMatesAreSavedAndPlay) {
  for (const char* name : {"Ada Dunmere", "Bram Kettering"}) {
    TTreeNode* node = person->path({"Blue Alliance", "Leaders", name});
    ASSERT_NE(node, nullptr) << name;
    person->clickNode(node);
    person->drag(node, person->path({"Green League"}));
  }
  EXPECT_EQ(person->captions(person->path({"Green League", "Leaders"})),
            (std::vector<std::string>{"Mira Marrow", "Ada Dunmere", "Bram Kettering"}));
  const std::string told = save();
  EXPECT_EQ(refused, "");
  EXPECT_EQ(told.find("more faults"), std::string::npos) << told;
  EXPECT_NE(savedParties().find("<leader id=\"BLU2\">"), std::string::npos);
  const TXmlNode* ada = saved("leader", "BLU1");
  ASSERT_NE(ada, nullptr);
  EXPECT_EQ(idOf(ada->parent->parent), "GRN");
  EXPECT_EQ(runningMateLists(reread->getParties())["BLU1"], (std::vector<std::string>{"GRNV1"}));
  for (const bool primaries : {true, false}) EXPECT_EQ(playSaved(folder, primaries), "") << primaries;
}

// A running mate dragged to another party moves alone: no candidate's list
// or chosen mate changes in either party, and the status line says what
// still names him. Save warns that nobody can choose him; listed on a
// candidate's page, the warning goes.
TEST_F(AtVantmark, ARunningMateDraggedToAnotherPartyMovesAloneAndTheStatusSaysWhatStillNamesHim) {
  TXmlNode* parties = form->scenarioData()->getParties();
  const auto before = runningMateLists(parties);
  const auto chosen = [&] {
    std::map<std::string, std::string> veeps;
    for (int p = 0; p < parties->getChildCount(); ++p)
      for (int k = 0; k < parties->getChild(p)->getChildByName("leaders")->getChildCount(); ++k) {
        const TXmlNode* leader = parties->getChild(p)->getChildByName("leaders")->getChild(k);
        const TXmlNode* veep = leader->getChildByName("selected_veep");
        veeps[idOf(leader)] = veep ? veep->getText() : "none";
      }
    return veeps;
  };
  const auto chosenBefore = chosen();
  ASSERT_EQ(chosenBefore.at("BLU3"), "BLUV3");
  TTreeNode* fenn = person->path({"Blue Alliance", "Vice-Leaders", "Fenn Nettlefield"});
  ASSERT_NE(fenn, nullptr);
  person->clickNode(fenn);
  person->drag(fenn, person->path({"Green League"}));
  EXPECT_EQ(person->captions(person->path({"Green League", "Vice-Leaders"})),
            (std::vector<std::string>{"Nils Thistle", "Fenn Nettlefield"}));
  EXPECT_EQ(person->captions(person->path({"Blue Alliance", "Vice-Leaders"})),
            (std::vector<std::string>{"Dell Zennor", "Edda Gillan"}));
  TTreeNode* selected = form->PartyTreeView->getSelected();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->getText(), "Fenn Nettlefield");
  ASSERT_TRUE(form->veepPanel->Visible);
  EXPECT_EQ(idOf(form->veepPanel->partyNode), "GRN");
  EXPECT_EQ(runningMateLists(parties), before);
  EXPECT_EQ(chosen(), chosenBefore);
  EXPECT_EQ(form->statusNote(),
            "Fenn Nettlefield moved to Green League, where no candidate's Vice Leaders page lists him yet.  Ada "
            "Dunmere, Bram Kettering and Cora Rookwood of Blue Alliance still list him (as not of the party), unused "
            "while he is in another party.  Cora Rookwood still names him as chosen running mate (<selected_veep>).");
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_running_mate_moved.png"), "PNG");

  // Ada's page shows the id her list still holds.
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& ada = *form->leaderPanel;
  QTabBar* tabs = ada.PageControl->TabBar();
  ClickAt(window, tabs->mapTo(window, tabs->tabRect(2).center()));
  QListWidget* chosenList = ada.SelectedVeepList->List();
  std::vector<std::string> shown;
  for (int i = 0; i < chosenList->count(); ++i) shown.push_back(chosenList->item(i)->text().toStdString());
  EXPECT_EQ(shown, (std::vector<std::string>{"Dell Zennor", "Edda Gillan", "BLUV3 (not of the party)"}));

  const std::string warned =
      "party \"GRN\", running mate \"BLUV3\" (Fenn Nettlefield): no candidate's Vice Leaders page lists him, so "
      "no player can choose him; add him on the Vice Leaders page of a candidate of the party";
  const std::string told = save(false);
  EXPECT_NE(told.find(warned), std::string::npos) << told;
  EXPECT_EQ(savedParties(), ReadFileBytes(BundledScenario("vantmark") + "/parties.xml"));

  // Listed on Mira Marrow's page, he is hers to choose.
  person->clickNode(person->path({"Green League", "Leaders", "Mira Marrow"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  ClickAt(window, tabs->mapTo(window, tabs->tabRect(2).center()));
  QListWidget* available = leader.AvailableVeepList->List();
  ASSERT_EQ(available->count(), 1);
  EXPECT_EQ(available->item(0)->text().toStdString(), "Fenn Nettlefield");
  ClickAt(window, available->viewport()->mapTo(window, available->visualItemRect(available->item(0)).center()));
  ClickAt(window, CentreIn(window, leader.AddButton->Handle()));
  // The edit starts anew: the status has been read.
  EXPECT_EQ(form->statusNote(), "");
  const std::string toldAgain = save();
  EXPECT_EQ(toldAgain.find("running mate \"BLUV3\""), std::string::npos) << toldAgain;
  const TXmlNode* mira = saved("leader", "GRN1");
  ASSERT_NE(mira, nullptr);
  EXPECT_EQ(runningMateLists(reread->getParties())["GRN1"], (std::vector<std::string>{"GRNV1", "BLUV3"}));
  EXPECT_EQ(runningMateLists(reread->getParties())["BLU3"], before.at("BLU3"));
  for (const bool primaries : {true, false}) EXPECT_EQ(playSaved(folder, primaries), "") << primaries;

  // Dragged back, he is on the Blue lists that kept him.
  TTreeNode* back = person->path({"Green League", "Vice-Leaders", "Fenn Nettlefield"});
  person->clickNode(back);
  person->drag(back, person->path({"Blue Alliance", "Vice-Leaders"}));
  EXPECT_EQ(form->statusNote(),
            "Fenn Nettlefield moved to Blue Alliance, where Ada Dunmere, Bram Kettering and Cora Rookwood list him.  "
            "Mira Marrow of Green League still lists him (as not of the party), unused while he is in another "
            "party.");
}

// Add Vice Leader adds the element alone; Save warns that no candidate
// lists the new mate.
TEST_F(AtVantmark, AddViceLeaderChangesNoListAndSaveNamesTheNewMate) {
  const auto before = runningMateLists(form->scenarioData()->getParties());
  person->clickNode(person->path({"Green League", "Vice-Leaders", "Nils Thistle"}));
  person->chooseMenu(form->EditMenu, form->AddViceLeaderMenuItem);
  const TXmlNode* greens = form->scenarioData()->getParties()->getChild(2)->getChildByName("viceleaders");
  ASSERT_EQ(greens->getChildCount(), 2);
  const std::string newMate = idOf(greens->getChild(1));
  ASSERT_FALSE(newMate.empty());
  EXPECT_EQ(runningMateLists(form->scenarioData()->getParties()), before);
  const std::string told = save();
  EXPECT_NE(told.find("party \"GRN\", running mate \"" + newMate +
                      "\" (New ViceLeader): no candidate's Vice Leaders page lists him"),
            std::string::npos)
      << told;
  ASSERT_NE(saved("leader", "GRN1"), nullptr);
  EXPECT_EQ(runningMateLists(reread->getParties()), before);
}

// Add Leader and Add Vice Leader from a person keep his folder selected,
// Copy keeps the copied person selected; the new person is listed at once.
// The panel shown stays the one it was.
TEST_F(AtVantmark, AddAndCopyKeepTheSelectionWhereTheCommandLeavesIt) {
  const auto selectedElement = [&]() -> const TXmlNode* {
    TTreeNode* node = form->PartyTreeView->getSelected();
    return node ? static_cast<TScenarioNode*>(node->Data)->element : nullptr;
  };
  TXmlNode* blue = form->scenarioData()->getParties()->getChild(0);
  TXmlNode* leaders = blue->getChildByName("leaders");
  TXmlNode* mates = blue->getChildByName("viceleaders");
  const struct {
    std::vector<std::string> path;
    TMenuItem* TForm1::*item;
    TXmlNode* selectedAfter;  // the element of the node selected after
    TXmlNode* folder;
    const char* added;
  } cases[] = {
      {{"Blue Alliance", "Leaders", "Ada Dunmere"}, &TForm1::AddLeaderMenuItem, leaders, leaders, "New Leader"},
      {{"Blue Alliance", "Vice-Leaders", "Dell Zennor"}, &TForm1::AddViceLeaderMenuItem, mates, mates,
       "New ViceLeader"},
      {{"Blue Alliance", "Leaders", "Bram Kettering"}, &TForm1::CopyMenuItem, leaders->getChild(1), leaders,
       "Bram Kettering"},
      {{"Blue Alliance", "Vice-Leaders", "Edda Gillan"}, &TForm1::CopyMenuItem, mates->getChild(1), mates,
       "Edda Gillan"},
  };
  for (const auto& c : cases) {
    TTreeNode* node = person->root();
    for (const std::string& caption : c.path) {
      if (!node->Expanded) person->openNode(node);
      node = person->child(node, caption);
      ASSERT_NE(node, nullptr) << caption;
    }
    person->clickNode(node);
    TEditPanel* panel = form->shownPanel();
    const TXmlNode* shown = panel ? panel->element() : nullptr;
    ASSERT_NE(shown, nullptr);
    const int count = c.folder->getChildCount();
    person->chooseMenu(form->EditMenu, form->*c.item);
    ASSERT_EQ(c.folder->getChildCount(), count + 1) << c.path.back();
    EXPECT_EQ(selectedElement(), c.selectedAfter) << c.path.back();
    // The panel that showed still shows the same person.
    EXPECT_EQ(form->shownPanel(), panel) << c.path.back();
    EXPECT_EQ(panel->element(), shown) << c.path.back();
    // Listed at once, last in his folder.
    TTreeNode* folderNode = form->treeNodeOf(c.folder);
    ASSERT_NE(folderNode, nullptr);
    ASSERT_EQ(folderNode->Count(), count + 1);
    EXPECT_EQ(folderNode->Item(count)->getText(), c.added);
    EXPECT_EQ(static_cast<TScenarioNode*>(folderNode->Item(count)->Data)->element, c.folder->getChild(count));
  }
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_added_and_copied.png"), "PNG");
}

// File > Open closes the scenario first: while the chooser is up the tree
// is empty, and a chooser cancelled leaves no scenario.
TEST_F(AtVantmark, OpenEmptiesTheTreeBeforeTheChooserComes) {
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  ASSERT_GT(form->PartyTreeView->Items->Count(), 1);
  int nodesWhileChoosing = -1;
  bool panelWhileChoosing = true;
  person->whenShown("Save Changes", press(Qt::Key_N));
  person->whenShown("Choose Scenario To Load", [&](QWidget* chooser) {
    nodesWhileChoosing = form->PartyTreeView->Items->Count();
    panelWhileChoosing = form->shownPanel() != nullptr;
    window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_open_chooser_up.png"), "PNG");
    PressKey(chooser, Qt::Key_Escape);
  });
  person->chooseMenu(form->FileMenu, form->OpenMenuItem);
  ASSERT_TRUE(person->allAnswered());
  EXPECT_EQ(nodesWhileChoosing, 0);
  EXPECT_FALSE(panelWhileChoosing);
  EXPECT_EQ(form->scenarioData(), nullptr);
  EXPECT_EQ(form->PartyTreeView->Items->Count(), 0);
}

// A person or party whose names are all emptied is shown by a placeholder
// naming the id, in the tree and on the Vice Leaders page, never as an
// empty row; Save says the person has neither name.
TEST_F(AtVantmark, APersonWithoutAnyNameIsShownByIdAndToldAtSave) {
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Fenn Nettlefield"}));
  TVeepEditForm& mate = *form->veepPanel;
  person->typeInto(mate.FirstNameEdit->LineEdit(), " ");
  person->typeInto(mate.LastNameEdit->LineEdit(), "");
  PressKey(window, Qt::Key_Delete);
  ASSERT_EQ(mate.LastNameEdit->Text, "");
  EXPECT_EQ(person->captions(person->path({"Blue Alliance", "Vice-Leaders"})),
            (std::vector<std::string>{"Dell Zennor", "Edda Gillan", "(no name, id BLUV3)"}));
  person->clickNode(person->path({"Red Workers"}));
  person->typeInto(form->partyPanel->PartyNameEdit->LineEdit(), "");
  PressKey(window, Qt::Key_Delete);
  EXPECT_EQ(form->PartyTreeView->getSelected()->getText(), "(no name, id RED)");

  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& ada = *form->leaderPanel;
  QTabBar* tabs = ada.PageControl->TabBar();
  ClickAt(window, tabs->mapTo(window, tabs->tabRect(2).center()));
  QListWidget* chosen = ada.SelectedVeepList->List();
  ASSERT_EQ(chosen->count(), 3);
  EXPECT_EQ(chosen->item(2)->text().toStdString(), "(no name, id BLUV3)");
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_person_without_name.png"), "PNG");

  const std::string told = save(false);
  EXPECT_NE(told.find("party \"BLU\", running mate \"BLUV3\": the running mate has no first name and no last name"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("party \"RED\": the party has no name"), std::string::npos) << told;
}

TEST_F(AtVantmark, NumberFieldsTakeOnlyWhatTheGameReadsAndSaySoAtTheField) {
  person->clickNode(person->path({"Blue Alliance"}));
  TPartyEditForm& party = *form->partyPanel;
  ASSERT_TRUE(party.Visible);
  TXmlNode* funds = form->scenarioData()->getParties()->getChild(0)->getChildByName("funds");
  // Typed: every keystroke that leaves a number is written, the rest are
  // told at the field, which keeps what was typed; the funds then hold what
  // they held before the typing, never a part of it.
  const std::string fundsBefore = funds->getText();
  person->typeInto(party.PartyFundsEdit->LineEdit(), "1.2.3-");
  EXPECT_EQ(party.PartyFundsEdit->getText(), "1.2.3-");
  EXPECT_EQ(funds->getText(), fundsBefore);
  EXPECT_EQ(party.noteOf(party.PartyFundsEdit), "Not a number");

  // Out of the range the game reads.
  TTreeNode* ada = person->path({"Blue Alliance", "Leaders", "Ada Dunmere"});
  person->clickNode(ada);
  TLeaderEditForm& leader = *form->leaderPanel;
  TXmlNode* startingFunds = leader.leaderNode->getChildByName("starting_funds");
  const std::string startingBefore = startingFunds->getText();
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "99999999999");
  EXPECT_EQ(startingFunds->getText(), startingBefore);
  EXPECT_EQ(leader.noteOf(leader.StartingFundsEdit), "From -1000000000 to 1000000000");
  // Back in range, the note goes.
  PressKey(window, Qt::Key_Backspace);
  PressKey(window, Qt::Key_Backspace);
  EXPECT_EQ(startingFunds->getText(), "999999999");
  EXPECT_EQ(leader.noteOf(leader.StartingFundsEdit), "");

  // A paste is taken whole or not at all: never rewritten into digits.
  PressKey(window, Qt::Key_Tab);
  QApplication::clipboard()->setText("9e9 dollars");
  const std::string before = startingFunds->getText();
  ClickAt(window, CentreIn(window, leader.StartingFundsEdit->LineEdit()));
  PressKey(window, Qt::Key_A, Qt::ControlModifier);
  PressKey(window, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(leader.StartingFundsEdit->getText(), "9e9 dollars");
  EXPECT_EQ(startingFunds->getText(), before);
  EXPECT_NE(leader.noteOf(leader.StartingFundsEdit), "");
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_number_refused.png"), "PNG");
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "250000");
  EXPECT_EQ(startingFunds->getText(), "250000");

  save();
  for (const bool primaries : {true, false}) EXPECT_EQ(playSaved(folder, primaries), "") << primaries;
}

// A number refused in a field, then a click on another node of the tree:
// the panel goes, and the window still tells whose field did not take
// what, whole, until the author edits again.
TEST_F(AtVantmark, ARefusedNumberLeftByATreeClickIsStillTold) {
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  TXmlNode* startingFunds = leader.leaderNode->getChildByName("starting_funds");
  const std::string before = startingFunds->getText();
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "99999999999");
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Bram Kettering"}));
  ASSERT_EQ(idOf(leader.leaderNode), "BLU2");
  EXPECT_EQ(startingFunds->getText(), before);
  const std::string told = form->keptNote();
  EXPECT_NE(told.find("Ada Dunmere: Starting Funds: \"99999999999\" not taken: From -1000000000 to 1000000000"),
            std::string::npos)
      << told;
  // Read whole: inside the window, as wide as its text needs or wrapped.
  QLabel* note = nullptr;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->isVisible() && label->text().toStdString() == told) note = label;
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(window->rect().contains(note->geometry())) << note->geometry().x() << "," << note->geometry().width();
  const int textWidth = note->fontMetrics().horizontalAdvance(note->text());
  EXPECT_TRUE(note->wordWrap() || note->contentsRect().width() >= textWidth)
      << note->contentsRect().width() << " < " << textWidth;
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_refusal_kept.png"), "PNG");

  // A long refusal on the running mate's panel, told whole as well.
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  EXPECT_EQ(form->keptNote(), told);
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "-99999999999999999999999999999999999999999999999");
  person->clickNode(person->path({"Blue Alliance"}));
  const std::string longer = form->keptNote();
  EXPECT_NE(longer.find("not taken: From -1000000000 to 1000000000"), std::string::npos) << longer;
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_refusal_kept_long.png"), "PNG");

  // The next edit takes the line.
  person->typeInto(form->partyPanel->PartyFundsEdit->LineEdit(), "5000");
  EXPECT_EQ(form->keptNote(), "");
}

// The notes shown in the window's note line, each as its label.
std::vector<QLabel*> shownNotes(QWidget* window, const std::vector<std::string>& starts) {
  std::vector<QLabel*> notes;
  for (const std::string& start : starts)
    for (QLabel* label : window->findChildren<QLabel*>())
      if (label->isVisible() && label->text().toStdString().rfind(start, 0) == 0) notes.push_back(label);
  return notes;
}

// Two fields refused at once: the one left and the one being typed in.
// Both notes are read whole, neither over the other.
TEST_F(AtVantmark, TheNotesOfTwoRefusedFieldsAreBothReadable) {
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "99999999999");
  person->typeInto(leader.SeatsGoalEdit->LineEdit(), "12.5");
  EXPECT_NE(leader.noteOf(leader.StartingFundsEdit), "");
  EXPECT_NE(leader.noteOf(leader.SeatsGoalEdit), "");
  const std::vector<QLabel*> notes = shownNotes(window, {"Starting Funds: ", "Seats Goal: "});
  ASSERT_EQ(notes.size(), 2u);
  for (QLabel* note : notes) {
    EXPECT_TRUE(window->rect().contains(note->geometry())) << note->text().toStdString();
    const int textWidth = note->fontMetrics().horizontalAdvance(note->text());
    EXPECT_TRUE(note->wordWrap() || note->contentsRect().width() >= textWidth) << note->text().toStdString();
  }
  EXPECT_FALSE(notes[0]->geometry().intersects(notes[1]->geometry()))
      << notes[0]->geometry().y() << " and " << notes[1]->geometry().y();
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_two_refusals.png"), "PNG");

  // The one left refused goes when its field takes a number; the other
  // goes back into the line below the panel, covering none of it.
  person->typeInto(leader.StartingFundsEdit->LineEdit(), "5000");
  const std::vector<QLabel*> left = shownNotes(window, {"Starting Funds: ", "Seats Goal: "});
  ASSERT_EQ(left.size(), 1u);
  const QWidget* panel = leader.Handle();
  EXPECT_GE(left[0]->geometry().top(), panel->mapTo(window, QPoint(0, panel->height())).y());
}

// A refusal kept after its panel went speaks of the scenario that was
// open: it stays while that scenario does (Cancel to Open), and goes when
// another one opens.
TEST_F(AtVantmark, AKeptNoteGoesWhenAnotherScenarioOpens) {
  fs::copy(folder, scenarios + "/vantmark-b", fs::copy_options::recursive);
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  person->typeInto(form->leaderPanel->StartingFundsEdit->LineEdit(), "99999999999");
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Bram Kettering"}));
  const std::string told = form->keptNote();
  ASSERT_NE(told, "");

  person->whenShown("Save Changes", press(Qt::Key_Escape));
  person->chooseMenu(form->FileMenu, form->OpenMenuItem);
  ASSERT_TRUE(person->allAnswered());
  EXPECT_EQ(form->keptNote(), told);

  person->whenShown("Save Changes", press(Qt::Key_N));
  person->whenShown("Choose Scenario To Load", pickScenario("vantmark-b"));
  person->chooseMenu(form->FileMenu, form->OpenMenuItem);
  ASSERT_TRUE(person->allAnswered());
  ASSERT_NE(form->scenarioData(), nullptr);
  EXPECT_NE(form->scenarioData()->path.find("vantmark-b"), std::string::npos) << form->scenarioData()->path;
  EXPECT_EQ(form->keptNote(), "");
  EXPECT_TRUE(shownNotes(window, {"Ada Dunmere: "}).empty());
  // Nor does it come back with the next panel.
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  person->clickNode(person->path({"Blue Alliance"}));
  EXPECT_EQ(form->keptNote(), "");
}

TEST_F(AtVantmark, AScenarioTheGameWouldRefuseIsNotWritten) {
  const std::string before = savedParties();
  // An element the game cannot do without, gone (as from a file written
  // elsewhere).
  TXmlNode* blue = form->scenarioData()->getParties()->getChild(0);
  blue->removeChild(blue->getChildByName("abbreviation"));
  std::string error;
  const std::string title = Application->Title;
  person->whenShown("Save", press(Qt::Key_Y));
  person->whenShown(title.empty() ? "vexil" : title, [&](QWidget* box) {
    error = boxText(box);
    PressKey(box, Qt::Key_Return);
  });
  person->chooseMenu(form->FileMenu, form->SaveMenuItem);
  ASSERT_TRUE(person->allAnswered());
  EXPECT_NE(error.find("The game would refuse this scenario, so it was not saved"), std::string::npos) << error;
  EXPECT_NE(error.find("parties.xml: party \"BLU\": missing element <abbreviation>"), std::string::npos) << error;
  EXPECT_EQ(savedParties(), before);
}

TEST_F(AtVantmark, ARunningMatesHomeBonusAndHomeRegionAreWrittenWhereTheirElementsWereMissing) {
  // Dell Zennor has no bonus entry: stepping the bonus makes one for his
  // home region.
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  TVeepEditForm& mate = *form->veepPanel;
  ASSERT_TRUE(mate.Visible);
  ASSERT_TRUE(mate.HomeRegionBonusEdit->Enabled);
  stepUp(window, mate.HomeRegionBonusUpDown);
  EXPECT_EQ(mate.HomeRegionBonusEdit->getText(), "1");

  // Another home region: the bonus entry keeps its region until the bonus
  // is changed again.
  QComboBox* regions = mate.RegionList->Combo();
  ClickAt(window, CentreIn(window, regions));
  QTest::keyClick(regions->view(), Qt::Key_Home);
  QTest::keyClick(regions->view(), Qt::Key_Return);
  const std::string newHome = idOf(static_cast<TXmlNode*>(mate.RegionList->Items->Objects(0)));
  ASSERT_NE(newHome, "BRK");
  ASSERT_NE(mate.viceLeaderNode->getChildByName("percentage_bonuses"), nullptr);
  TXmlNode* entry = mate.viceLeaderNode->getChildByName("percentage_bonuses")->getChild(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(idOf(mate.viceLeaderNode->getChildByName("home_political_unit")), newHome);
  EXPECT_EQ(idOf(entry), newHome);
  stepUp(window, mate.HomeRegionBonusUpDown);
  EXPECT_EQ(idOf(entry), newHome);

  // A mate without a home region element gets one when a region is chosen.
  TXmlNode* edda =
      form->scenarioData()->getParties()->getChild(0)->getChildByName("viceleaders")->findChildByAttribute(
          "viceleader", "id", "BLUV2");
  edda->removeChild(edda->getChildByName("home_political_unit"));
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Edda Gillan"}));
  EXPECT_EQ(mate.RegionList->ItemIndex, -1);
  EXPECT_FALSE(mate.HomeRegionBonusEdit->Enabled);
  ClickAt(window, CentreIn(window, regions));
  QTest::keyClick(regions->view(), Qt::Key_Home);
  QTest::keyClick(regions->view(), Qt::Key_Return);
  EXPECT_TRUE(mate.HomeRegionBonusEdit->Enabled);

  save();
  const TXmlNode* bonuses = saved("viceleader", "BLUV1")->getChildByName("percentage_bonuses");
  ASSERT_NE(bonuses, nullptr);
  EXPECT_EQ(bonuses->getChild(0)->getChildByName("bonus")->getText(), "2");
  EXPECT_EQ(idOf(saved("viceleader", "BLUV2")->getChildByName("home_political_unit")), newHome);
  for (const bool primaries : {true, false}) EXPECT_EQ(playSaved(folder, primaries), "") << primaries;
}

// The bonus shown beside the home region is written for that region,
// whichever of the two the author changes first.
TEST_F(AtVantmark, TheHomeBonusIsWrittenForTheHomeRegionShownBesideIt) {
  for (const bool regionFirst : {true, false}) {
    // Each order from the bundled file.
    fs::copy_file(BundledScenario("vantmark") + "/parties.xml", folder + "/parties.xml",
                  fs::copy_options::overwrite_existing);
    open();
    person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
    TVeepEditForm& mate = *form->veepPanel;
    ASSERT_TRUE(mate.Visible);
    QComboBox* regions = mate.RegionList->Combo();
    const auto chooseFirstRegion = [&] {
      ClickAt(window, CentreIn(window, regions));
      QTest::keyClick(regions->view(), Qt::Key_Home);
      QTest::keyClick(regions->view(), Qt::Key_Return);
    };
    if (regionFirst) chooseFirstRegion();
    stepUp(window, mate.HomeRegionBonusUpDown);
    stepUp(window, mate.HomeRegionBonusUpDown);
    if (!regionFirst) chooseFirstRegion();
    const std::string shownRegion = idOf(static_cast<TXmlNode*>(mate.RegionList->Items->Objects(0)));
    ASSERT_EQ(mate.RegionList->ItemIndex, 0);
    ASSERT_NE(shownRegion, "BRK");
    EXPECT_EQ(mate.HomeRegionBonusEdit->getText(), "2");

    save();
    const TXmlNode* dell = saved("viceleader", "BLUV1");
    ASSERT_NE(dell, nullptr);
    EXPECT_EQ(idOf(dell->getChildByName("home_political_unit")), shownRegion) << regionFirst;
    const TXmlNode* bonuses = dell->getChildByName("percentage_bonuses");
    ASSERT_NE(bonuses, nullptr);
    ASSERT_EQ(bonuses->getChildCount(), 1);
    EXPECT_EQ(idOf(bonuses->getChild(0)), shownRegion) << regionFirst;
    EXPECT_EQ(bonuses->getChild(0)->getChildByName("bonus")->getText(), "2");
  }
}

// A running mate with a bonus for his home and one for another region:
// choosing that other region as home shows its bonus, and the file never
// holds two bonuses for one region.
TEST_F(AtVantmark, ANewHomeRegionWithABonusAlreadyKeepsOneBonusForIt) {
  TXmlNode* dell = form->scenarioData()->getParties()->getChild(0)->getChildByName("viceleaders")->getChild(0);
  const std::string other = idOf(homeRegions(*form->scenarioData()).front());
  ASSERT_NE(other, "BRK");
  setBonuses(dell, {{"BRK", "4"}, {other, "7"}});
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  TVeepEditForm& mate = *form->veepPanel;
  EXPECT_EQ(mate.HomeRegionBonusEdit->getText(), "4");
  QComboBox* regions = mate.RegionList->Combo();
  ClickAt(window, CentreIn(window, regions));
  QTest::keyClick(regions->view(), Qt::Key_Home);
  QTest::keyClick(regions->view(), Qt::Key_Return);
  EXPECT_EQ(mate.HomeRegionBonusEdit->getText(), "7");
  stepUp(window, mate.HomeRegionBonusUpDown);

  save();
  const TXmlNode* saved = this->saved("viceleader", "BLUV1");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(idOf(saved->getChildByName("home_political_unit")), other);
  EXPECT_EQ(bonusesOf(saved), (std::vector<std::pair<std::string, std::string>>{{"BRK", "4"}, {other, "8"}}));
}

// The Home Region list stepped with the keys, through a region that has a
// bonus of its own, and the same region chosen with one click write the
// same file: the bonus shown moves to the region chosen, regions passed
// keep nothing, and the entry written by hand for another region stays.
TEST_F(AtVantmark, TheHomeRegionSteppedByKeysOrClickedWritesTheSameFile) {
  // Regions in the list: ALD, BRK, CAL, DUN, ESK, FRN, ...
  const struct {
    const char* how;
    std::vector<Qt::Key> keys;  // none: a click on CAL in the open list
  } ways[] = {
      {"a click", {}},
      {"Up three times", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}},
      {"Up four times and Down", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}},
  };
  std::string first;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    fs::copy_file(BundledScenario("vantmark") + "/parties.xml", folder + "/parties.xml",
                  fs::copy_options::overwrite_existing);
    open();
    // Dell Zennor at home in FRN with a bonus of 4 there, and 7 written by
    // hand for DUN.
    TXmlNode* dell = form->scenarioData()->getParties()->getChild(0)->getChildByName("viceleaders")->getChild(0);
    ASSERT_EQ(idOf(dell), "BLUV1");
    dell->getChildByName("home_political_unit")->setAttribute("id", "FRN");
    setBonuses(dell, {{"FRN", "4"}, {"DUN", "7"}});
    person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
    TVeepEditForm& mate = *form->veepPanel;
    ASSERT_TRUE(mate.Visible);
    ASSERT_EQ(mate.RegionList->getText(), "Fernlow");
    EXPECT_EQ(mate.HomeRegionBonusEdit->getText(), "4");
    QComboBox* regions = mate.RegionList->Combo();
    ClickAt(window, CentreIn(window, regions));
    QAbstractItemView* list = regions->view();
    ASSERT_TRUE(list->isVisible());
    if (way.keys.empty()) {
      const QModelIndex cal = list->model()->index(2, 0);
      list->scrollTo(cal);
      // The pointer comes onto the line, then clicks it.
      QTest::mouseMove(list->viewport(), list->visualRect(cal).center());
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(cal).center());
    } else {
      // The list closed, the keys step the field itself.
      QTest::keyClick(list, Qt::Key_Escape);
      ASSERT_FALSE(list->isVisible());
      for (const Qt::Key key : way.keys) PressKey(window, key);
    }
    ASSERT_EQ(mate.RegionList->getText(), "Calloway");
    ASSERT_EQ(idOf(mate.viceLeaderNode->getChildByName("home_political_unit")), "CAL");
    EXPECT_EQ(mate.HomeRegionBonusEdit->getText(), "4");

    save();
    const TXmlNode* saved = this->saved("viceleader", "BLUV1");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(idOf(saved->getChildByName("home_political_unit")), "CAL");
    EXPECT_EQ(bonusesOf(saved), (std::vector<std::pair<std::string, std::string>>{{"CAL", "4"}, {"DUN", "7"}}));
    if (first.empty())
      first = savedParties();
    else
      EXPECT_TRUE(savedParties() == first) << "another file than the first way wrote";
  }
}

// A party whose running mates include entries under candidates' ids, as a
// file written elsewhere has it: a candidate dropped into it whose id such
// an entry holds moves, and every list that names him keeps his id: he is
// now a rival, whom the game offers once he has lost the convention. His
// own list keeps what the party can give him.
TEST_F(AtVantmark, ACandidateDroppedIntoAPartyWhoseMatesHoldHisIdKeepsTheListsNamingHim) {
  TXmlNode* blue = form->scenarioData()->getParties()->getChild(0);
  TXmlNode* blueMates = blue->getChildByName("viceleaders");
  // Bram Kettering is also a running mate of his party; a Blue mate has Mira
  // Marrow's id, and Ada Dunmere may choose him.
  for (const auto& [id, first, last] : {std::tuple{"BLU2", "Bram", "Kettering"}, std::tuple{"GRN1", "Moss", "Marrow"}}) {
    auto copy = std::make_unique<TXmlNode>(blueMates);
    copy->copyFrom(*blueMates->getChild(0));
    copy->setAttribute("id", id);
    copy->getChildByName("firstname")->setText(first);
    copy->getChildByName("lastname")->setText(last);
    blueMates->addChild(std::move(copy));
  }
  auto entry = std::make_unique<TXmlNode>();
  entry->name = "viceleader";
  entry->setAttribute("id", "GRN1");
  blue->getChildByName("leaders")->getChild(0)->getChildByName("viceleaders")->addChild(std::move(entry));
  // A fourth mate, so that Mira has one of her own among the Blues.
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  person->chooseMenu(form->EditMenu, form->AddViceLeaderMenuItem);
  const std::string newMate = idOf(blueMates->getChild(blueMates->getChildCount() - 1));
  ASSERT_FALSE(newMate.empty());
  save();

  TTreeNode* mira = person->path({"Green League", "Leaders", "Mira Marrow"});
  person->clickNode(mira);
  person->drag(mira, person->path({"Blue Alliance"}));
  EXPECT_TRUE(person->allAnswered());
  EXPECT_EQ(person->captions(person->path({"Blue Alliance", "Leaders"})).back(), "Mira Marrow");
  ASSERT_TRUE(form->leaderPanel->Visible);
  EXPECT_EQ(idOf(form->leaderPanel->partyNode), "BLU");

  // Moss Marrow's entry now stands for Mira, whom Ada may take once Mira
  // has lost to her; Mira's own list keeps the Blues' entries, Bram's too.
  save(true);
  const TXmlNode* moved = saved("leader", "GRN1");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(idOf(moved->parent->parent), "BLU");
  const auto lists = runningMateLists(reread->getParties());
  EXPECT_EQ(lists.at("BLU1"), (std::vector<std::string>{"BLUV1", "BLUV2", "BLUV3", "GRN1"}));
  EXPECT_EQ(lists.at("GRN1"), (std::vector<std::string>{"BLUV1", "BLUV2", "BLUV3", "BLU2", newMate}));
  for (const bool primaries : {true, false}) EXPECT_EQ(playSaved(folder, primaries), "") << primaries;
}

// Vantmark with rivals for running mates (each candidate's list names his
// rivals; Blue holds bare entries under its candidates' ids, Red full ones)
// is opened, edited and saved, and the game plays what was saved with the
// primaries, to its winner. Without them the candidate selection puts
// Blue's other candidates off; their bare entries stay their stand-ins, no
// running mates, and that mode plays too.
TEST_F(AtVantmark, RivalsForRunningMatesAreKeptAndWhatIsSavedPlays) {
  GiveVantmarkRivalRunningMates(folder + "/parties.xml");
  open();
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  QTabBar* tabs = leader.PageControl->TabBar();
  ClickAt(window, tabs->mapTo(window, tabs->tabRect(2).center()));
  // Every entry of the party but her own, on her list as the file has it.
  QListWidget* chosen = leader.SelectedVeepList->List();
  EXPECT_EQ(chosen->count(), 5);
  EXPECT_EQ(leader.AvailableVeepList->List()->count(), 0);
  ClickAt(window, CentreIn(window, leader.RemoveAllButton->Handle()));
  EXPECT_EQ(chosen->count(), 0);
  ClickAt(window, CentreIn(window, leader.AddAllButton->Handle()));
  EXPECT_EQ(chosen->count(), 5);
  // Bram Kettering goes to the Reds: the bare entry that stood for him
  // goes with him; Ada's list keeps his id.
  TTreeNode* bram = person->path({"Blue Alliance", "Leaders", "Bram Kettering"});
  person->clickNode(bram);
  person->drag(bram, person->path({"Red Workers"}));
  EXPECT_TRUE(person->allAnswered());

  const std::string told = save(true);
  EXPECT_NE(told.find("leader \"BLU1\" (Ada Dunmere): <viceleaders> names \"BLU2\" (Bram Kettering), neither a "
                      "running mate of the party nor a rival in play"),
            std::string::npos)
      << told;
  EXPECT_EQ(told.find("missing element"), std::string::npos) << told;
  ASSERT_NE(saved("leader", "BLU1"), nullptr);
  EXPECT_EQ(runningMateLists(reread->getParties()).at("BLU1"),
            (std::vector<std::string>{"BLUV1", "BLUV2", "BLUV3", "BLU2", "BLU3"}));
  const TXmlNode* blueMates = reread->getParties()->getChild(0)->getChildByName("viceleaders");
  EXPECT_EQ(blueMates->findChildByAttribute("viceleader", "id", "BLU2"), nullptr);
  EXPECT_NE(blueMates->findChildByAttribute("viceleader", "id", "BLU3"), nullptr);

  EXPECT_EQ(playSaved(folder, false), "");
  TStagedScenario staged(folder);
  auto data = staged.Load();
  setUpAsTheGame(*data, true);
  auto game = kzt_test::ComputerGame(data.get(), true, 41);
  kzt_test::PlayToTheEnd(*game, 41);
  if (HasFatalFailure()) return;
  kzt_test::ExpectAWinner(*game);
}

// The names of a candidate's Vice Leaders page, right-hand list, in order.
std::vector<std::string> chosenOnThePage(TLeaderEditForm& leader) {
  std::vector<std::string> names;
  for (int i = 0; i < leader.SelectedVeepList->Items->Count(); ++i)
    names.push_back(leader.SelectedVeepList->Items->Get(i));
  return names;
}

// What the game, built with the primaries from a saved folder, offers a
// candidate played by a person once he has won his party's convention with
// every delegate, his rivals beaten: the running mates of his list that are
// in his party's pool, in his list's order, as the players screen lists
// them; a rival by his name.
std::vector<std::string> offeredToTheNominee(const std::string& folder, const std::string& nomineeId) {
  TStagedScenario staged(folder);
  auto data = staged.Load();
  setUpAsTheGame(*data, true);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  TGameXml game(data.get(), false);
  TLeader* nominee = game.parties->GetLeaderByName(nomineeId);
  if (!nominee || nominee->control != 0) {
    ADD_FAILURE() << nomineeId << " is not played by a person";
    return {};
  }
  TParty* party = nominee->party;
  game.beginGame();
  bool placed = false;
  for (int r = 0; r < game.getNumRegions(); ++r) {
    TElectionEvent* contest = game.getRegion(r)->GetElectionEventForParty(party);
    if (!contest) continue;
    contest->held = true;
    contest->seats->Reset();
    if (!placed) contest->seats->SetSeats(40, nominee);
    placed = true;
  }
  game.today = party->convention->endDate;
  game.holdConvention(party);
  EXPECT_TRUE(nominee->nominee);
  EXPECT_EQ(nominee->player->viceLeader, nullptr);
  std::vector<std::string> offered;
  for (int i = 0; i < nominee->GetViceLeaderIdCount(); ++i)
    if (const TViceLeader* mate = party->GetViceLeaderByName(nominee->GetViceLeaderId(i)))
      offered.push_back(mate->firstName + " " + mate->lastName);
  return offered;
}

// The page's names as the game gives them: without the rival's mark.
std::vector<std::string> unmarked(std::vector<std::string> names) {
  for (std::string& name : names)
    if (name.ends_with(" (rival)")) name.resize(name.size() - 8);
  return names;
}

// A rival put on a candidate's list on the Vice Leaders page is saved,
// shown again when the scenario is opened again, and offered by the game
// to that candidate once nominated; taken off, he is gone from the file
// and from the offer. A chosen mate taken off the list is told at Save.
TEST_F(AtVantmark, ARivalPutOnTheVicePageIsSavedShownAgainAndOfferedAsThePageShowed) {
  const auto showAda = [&]() -> TLeaderEditForm& {
    person->clickNode(person->path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
    TLeaderEditForm& leader = *form->leaderPanel;
    QTabBar* tabs = leader.PageControl->TabBar();
    ClickAt(window, tabs->mapTo(window, tabs->tabRect(2).center()));
    return leader;
  };
  // A click on the part of the entry in view.
  const auto clickEntry = [&](TListBox* list, const std::string& caption) {
    QListWidget* w = list->List();
    for (int i = 0; i < w->count(); ++i)
      if (w->item(i)->text().toStdString() == caption) {
        const QRect shown = w->visualItemRect(w->item(i)).intersected(w->viewport()->rect());
        ClickAt(window, w->viewport()->mapTo(window, shown.center()));
        return;
      }
    ADD_FAILURE() << "no entry " << caption;
  };
  // Bram Kettering renamed with the widest names a person has (20
  // characters each), so that the picture shows the widest entry.
  std::string parties = savedParties();
  const std::string named = "<firstname>Bram</firstname><lastname>Kettering</lastname>";
  const std::string wide(20, 'W');
  ASSERT_NE(parties.find(named), std::string::npos);
  parties.replace(parties.find(named), named.size(),
                  "<firstname>" + wide + "</firstname><lastname>" + wide + "</lastname>");
  WriteFileBytes(folder + "/parties.xml", parties);
  open();
  const std::string bram = wide + " " + wide + " (rival)";
  TLeaderEditForm* leader = &showAda();
  clickEntry(leader->AvailableVeepList, bram);
  ClickAt(window, CentreIn(window, leader->AddButton->Handle()));
  const std::vector<std::string> shown = chosenOnThePage(*leader);
  EXPECT_EQ(shown, (std::vector<std::string>{"Dell Zennor", "Edda Gillan", "Fenn Nettlefield", bram}));
  EXPECT_EQ(save(), "");
  ASSERT_NE(saved("leader", "BLU1"), nullptr);
  EXPECT_EQ(runningMateLists(reread->getParties()).at("BLU1"),
            (std::vector<std::string>{"BLUV1", "BLUV2", "BLUV3", "BLU2"}));

  open();
  leader = &showAda();
  EXPECT_EQ(chosenOnThePage(*leader), shown);
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_vice_leaders_rival.png"), "PNG");
  EXPECT_EQ(offeredToTheNominee(folder, "BLU1"), unmarked(shown));

  // The rival off again, and Dell Zennor, whom Ada had chosen.
  for (const std::string& name : {bram, std::string("Dell Zennor")}) {
    clickEntry(leader->SelectedVeepList, name);
    ClickAt(window, CentreIn(window, leader->RemoveButton->Handle()));
  }
  const std::vector<std::string> left = chosenOnThePage(*leader);
  EXPECT_EQ(left, (std::vector<std::string>{"Edda Gillan", "Fenn Nettlefield"}));
  const std::string told = save();
  EXPECT_NE(told.find("leader \"BLU1\" (Ada Dunmere): <selected_veep> names \"BLUV1\" (Dell Zennor), a running "
                      "mate her Vice Leaders page does not list"),
            std::string::npos)
      << told;
  ASSERT_NE(saved("leader", "BLU1"), nullptr);
  EXPECT_EQ(runningMateLists(reread->getParties()).at("BLU1"), (std::vector<std::string>{"BLUV2", "BLUV3"}));
  EXPECT_EQ(offeredToTheNominee(folder, "BLU1"), left);
}

// Deleting a party's running-mate entry under a rival's id takes the entry
// only: the candidates' lists keep the rival, whom the game offers once
// beaten.
TEST_F(AtVantmark, DeletingAPartyEntryUnderARivalsIdKeepsHimOnTheLists) {
  GiveVantmarkRivalRunningMates(folder + "/parties.xml");
  open();
  const auto before = runningMateLists(form->scenarioData()->getParties());
  ASSERT_EQ(before.at("RED1"), (std::vector<std::string>{"REDV1", "REDV2", "REDV3", "RED2", "RED3"}));
  TTreeNode* entry = person->path({"Red Workers", "Vice-Leaders", "Entry Of RED2"});
  ASSERT_NE(entry, nullptr);
  person->clickNode(entry);
  person->whenShown("Warning", press(Qt::Key_Y));
  person->chooseMenu(form->EditMenu, form->DeleteMenuItem);
  ASSERT_TRUE(person->allAnswered());
  EXPECT_EQ(person->path({"Red Workers", "Vice-Leaders", "Entry Of RED2"}), nullptr);
  EXPECT_EQ(runningMateLists(form->scenarioData()->getParties()), before);
  person->clickNode(person->path({"Red Workers", "Leaders", "Greta Umber"}));
  EXPECT_EQ(chosenOnThePage(*form->leaderPanel),
            (std::vector<std::string>{"Jory Quarry", "Kesta Yarrow", "Lorn Farrow", "Hale Coldwater (rival)",
                                      "Ines Jessop (rival)"}));
}

// A colour word the game has no flag for, written by hand into the file, is
// named by Save with its element and word: a candidate's refuses the save
// (the game reads it with the primaries), the party's is told (the game
// reads it without them); a word of the game's whose flag this folder
// lacks is the game's own picture. The boxes are kept as pictures.
TEST_F(AtVantmark, SaveNamesAColourWordTheGameHasNoFlagFor) {
  const struct {
    const char* from;  // Ada Dunmere's or her party's colour in the file
    const char* to;
    const char* refusedWith;  // empty: saved
    const char* toldWith;     // a warning, empty for none
    const char* picture;
  } cases[] = {
      {"<leader_color>red</leader_color>", "<leader_color>crimson</leader_color>",
       "\nparties.xml: party \"BLU\", leader \"BLU1\" (Ada Dunmere): <leader_color> \"crimson\" has no flag: missing "
       "picture file graphics/map_icons/flag_president_crimson.bmp (with the primaries)",
       "", "editor_save_wrong_colour_candidate.png"},
      {"<leader_color>red</leader_color>", "<leader_color>Crimson</leader_color>",
       "(Ada Dunmere): <leader_color> \"Crimson\" has no flag: missing picture file "
       "graphics/map_icons/flag_president_Crimson.bmp (with the primaries)",
       "", nullptr},
      {"<color>blue</color>", "<color>crimson</color>", "",
       "\nparties.xml: party \"BLU\": <color> \"crimson\" has no flag: missing picture file "
       "graphics/map_icons/flag_president_crimson.bmp (the game refuses it without the primaries)",
       "editor_save_wrong_colour_party.png"},
      {"<leader_color>red</leader_color>", "<leader_color>purple</leader_color>", "", "", nullptr},
      {"<leader_color>red</leader_color>", "<leader_color>PURPLE</leader_color>", "", "", nullptr},
  };
  const std::string shipped = savedParties();
  for (const auto& c : cases) {
    const size_t at = shipped.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    WriteFileBytes(folder + "/parties.xml", std::string(shipped).replace(at, std::string(c.from).size(), c.to));
    const std::string before = savedParties();
    open();
    // File > Save and Yes, as a person does; the box that comes is read and
    // kept as a picture.
    std::string told, refusedText;
    const std::string errorTitle = Application->Title.empty() ? "vexil" : Application->Title;
    const auto keep = [&](std::string& text, Qt::Key key) {
      return [&text, key, picture = c.picture](QWidget* box) {
        text = boxText(box);
        if (picture) box->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/" + picture), "PNG");
        PressKey(box, key);
      };
    };
    person->whenShown("Save", press(Qt::Key_Y));
    person->whenShown("Warnings", keep(told, Qt::Key_N));
    person->whenShown(errorTitle, keep(refusedText, Qt::Key_Return));
    person->chooseMenu(form->FileMenu, form->SaveMenuItem);
    person->dropAnswers();
    if (*c.refusedWith) {
      EXPECT_NE(refusedText.find(c.refusedWith), std::string::npos) << c.to << "\n" << refusedText;
    } else {
      EXPECT_EQ(refusedText, "") << c.to;
    }
    if (*c.toldWith)
      EXPECT_NE(told.find(c.toldWith), std::string::npos) << c.to << "\n" << told;
    else
      EXPECT_EQ(told.find("graphics/"), std::string::npos) << c.to << "\n" << told;
    // Neither is told of the candidate's own word for the other.
    EXPECT_EQ((told + refusedText).find("\"red\""), std::string::npos) << c.to;
    // Refused, or told and not saved past the warning: the file stays.
    if (*c.refusedWith || *c.toldWith) {
      EXPECT_EQ(savedParties(), before) << c.to;
    }
  }
}

// Deleting what leaves a party without a candidate or without a running
// mate to choose says so in the question at Delete.
TEST_F(AtVantmark, DeletingAPartysOnlyCandidateOrLastRunningMateSaysSoAtDelete) {
  const struct {
    const char* party;
    const char* folder;
    const char* person;
    const char* said;  // empty: the plain question
  } cases[] = {
      {"Green League", "Leaders", "Mira Marrow",
       "Mira Marrow is the only candidate of Green League: without one the party cannot take part in the game."},
      {"Green League", "Vice-Leaders", "Nils Thistle",
       "Nils Thistle is the last running mate of Green League: its candidates will have none to choose"},
      {"Blue Alliance", "Leaders", "Ada Dunmere", ""},
      {"Blue Alliance", "Vice-Leaders", "Dell Zennor", ""},
  };
  for (const auto& c : cases) {
    std::string asked;
    person->clickNode(person->path({c.party, c.folder, c.person}));
    person->whenShown("Warning", [&](QWidget* box) {
      asked = boxText(box);
      PressKey(box, Qt::Key_N);
    });
    person->chooseMenu(form->EditMenu, form->DeleteMenuItem);
    ASSERT_TRUE(person->allAnswered());
    EXPECT_NE(asked.find(std::string("Are you sure you wish to delete ") + c.person + "?"), std::string::npos)
        << asked;
    if (*c.said) {
      EXPECT_NE(asked.find(c.said), std::string::npos) << asked;
    } else {
      EXPECT_EQ(asked.find("only candidate"), std::string::npos) << asked;
      EXPECT_EQ(asked.find("last running mate"), std::string::npos) << asked;
    }
  }
  // Answered No, nothing went.
  EXPECT_EQ(person->captions(person->path({"Green League", "Leaders"})), (std::vector<std::string>{"Mira Marrow"}));
}

// Save's refusal names each person beside his id, a new one too, and
// lists every fault in a list that scrolls.
TEST_F(AtVantmark, SavesRefusalNamesThePeopleAndListsEveryFault) {
  person->clickNode(person->path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  person->chooseMenu(form->EditMenu, form->AddViceLeaderMenuItem);
  const std::string newMate =
      idOf(form->scenarioData()->getParties()->getChild(0)->getChildByName("viceleaders")->getChild(3));
  ASSERT_NE(person->child(person->path({"Blue Alliance", "Vice-Leaders"}), "New ViceLeader"), nullptr);
  // Every running mate loses two elements the game needs (the party's
  // panel shown, so that no field is bound to them).
  person->clickNode(person->path({"Blue Alliance"}));
  TXmlNode* parties = form->scenarioData()->getParties();
  int faults = 0;
  for (int p = 0; p < parties->getChildCount(); ++p) {
    TXmlNode* mates = parties->getChild(p)->getChildByName("viceleaders");
    for (int k = 0; k < mates->getChildCount(); ++k)
      for (const char* name : {"sex", "how_well_known"}) {
        mates->getChild(k)->removeChild(mates->getChild(k)->getChildByName(name));
        ++faults;
      }
  }
  ASSERT_GT(faults, 12);
  QMessageBox* shown = nullptr;
  std::string text;
  const std::string errorTitle = Application->Title.empty() ? "vexil" : Application->Title;
  person->whenShown("Save", press(Qt::Key_Y));
  person->whenShown(errorTitle, [&](QWidget* box) {
    shown = qobject_cast<QMessageBox*>(box);
    text = boxText(box);
    box->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_save_refused.png"), "PNG");
    // The list is on show and scrolls.
    bool scrolls = false;
    for (QTextEdit* list : box->findChildren<QTextEdit*>())
      scrolls = scrolls || (list->isVisible() && list->verticalScrollBar()->maximum() > 0);
    EXPECT_TRUE(scrolls);
    PressKey(box, Qt::Key_Return);
  });
  person->chooseMenu(form->FileMenu, form->SaveMenuItem);
  ASSERT_TRUE(person->allAnswered());
  ASSERT_NE(shown, nullptr);
  // Without the primaries no candidate has a whole running mate to be
  // offered, so fewer than two parties can take part: one fault more.
  EXPECT_NE(text.find(IntToStr(faults + 1) + " faults to mend"), std::string::npos) << text;
  EXPECT_NE(text.find("fewer than two parties can take part (0)"), std::string::npos) << text;
  EXPECT_EQ(text.find("more"), std::string::npos) << text;
  for (const auto& [id, name] : {std::pair{std::string("BLUV1"), "Dell Zennor"}, {"GRNV1", "Nils Thistle"},
                                 {newMate, "New ViceLeader"}})
    for (const char* what : {"<sex>", "<how_well_known>"})
      EXPECT_NE(text.find("running mate \"" + id + "\" (" + name + "): missing element " + what), std::string::npos)
          << id << what << "\n" << text;
}

TEST_F(AtVantmark, CtrlXExitsEvenFromATextField) {
  person->clickNode(person->path({"Blue Alliance"}));
  QLineEdit* name = form->partyPanel->PartyNameEdit->LineEdit();
  ClickAt(window, CentreIn(window, name));
  PressKey(window, Qt::Key_A, Qt::ControlModifier);
  person->whenShown("Save Changes", press(Qt::Key_N));
  PressKey(window, Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(person->allAnswered());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(name->text().toStdString(), "Blue Alliance");
}

// Deleting what a party needs to play is told before saving: a warning
// where the game still plays in every mode (No keeps the files as they
// were), a refusal where it would not.
TEST_F(AtVantmark, APartyLeftWithoutCandidateOrRunningMateIsToldBeforeSaving) {
  const struct {
    const char* folder;
    const char* person;
    bool partyOff;  // the Greens turned off by default first
    bool refused;
    const char* told;
  } cases[] = {
      {"Leaders", "Mira Marrow", false, false, "party \"GRN\": the party has no candidate"},
      // Mira stays in play with the primaries: the game plays her, and a
      // person playing her has no running mate to choose once nominated.
      {"Vice-Leaders", "Nils Thistle", false, false,
       "party \"GRN\", leader \"GRN1\" (Mira Marrow): <viceleaders> names no running mate of the party: played by "
       "a person, she has none to choose once nominated (with the primaries)"},
      {"Vice-Leaders", "Nils Thistle", true, false,
       "party \"GRN\": no candidate of the party has a running mate to choose"},
  };
  const std::string before = savedParties();
  for (const auto& c : cases) {
    // Each case from the bundled file.
    fs::copy_file(BundledScenario("vantmark") + "/parties.xml", folder + "/parties.xml",
                  fs::copy_options::overwrite_existing);
    open();
    if (c.partyOff) {
      person->clickNode(person->path({"Green League"}));
      TCheckBox* on = form->partyPanel->DefaultOnCheckBox;
      ASSERT_TRUE(on->Checked);
      ClickAt(window, CentreIn(window, on->Handle()));
      ASSERT_FALSE(on->Checked);
    }
    TTreeNode* node = person->path({"Green League", c.folder, c.person});
    ASSERT_NE(node, nullptr) << c.person;
    person->clickNode(node);
    person->whenShown("Warning", press(Qt::Key_Y));
    person->chooseMenu(form->EditMenu, form->DeleteMenuItem);
    ASSERT_TRUE(person->allAnswered());
    const std::string told = save(false, c.refused);
    EXPECT_NE((c.refused ? refused : told).find(c.told), std::string::npos) << told << refused;
    // With the primaries the nominee takes his beaten rivals as running
    // mates and the party plays: the warning says where it does not.
    if (std::string(c.folder) == "Vice-Leaders") {
      EXPECT_NE(told.find("party \"GRN\": no candidate of the party has a running mate to choose; without the "
                          "primaries the party cannot take part in the general election"),
                std::string::npos)
          << told;
    }
    EXPECT_EQ(told.find("; the party cannot take part in the general election"), std::string::npos) << told;
    if (c.refused) {
      EXPECT_NE(refused.find("leader \"GRN1\""), std::string::npos) << refused;
    }
    EXPECT_EQ(savedParties(), before);
    if (c.refused) continue;
    // Saved past the warning, the game plays in both modes.
    save(true);
    for (const bool primaries : {true, false}) EXPECT_EQ(playSaved(folder, primaries), "") << primaries;
  }
}

// The game is checked with the primaries and without: a fault of both
// says so once, labelled with both.
TEST_F(AtVantmark, AFaultFoundWithAndWithoutThePrimariesIsLabelledWithBoth) {
  const std::string before = savedParties();
  // Ada Dunmere's bonus given to a region the scenario lacks.
  TXmlNode* ada = form->scenarioData()->getParties()->getChild(0)->getChildByName("leaders")->getChild(0);
  TXmlNode* entry = childMade(ada, "percentage_bonuses")->getChild(0);
  ASSERT_NE(entry, nullptr);
  entry->setAttribute("id", "NOWHERE");
  save(true, true);
  std::vector<std::string> naming;
  std::istringstream lines(refused);
  for (std::string line; std::getline(lines, line);)
    if (line.find("NOWHERE") != std::string::npos) naming.push_back(line);
  ASSERT_EQ(naming.size(), 1u) << refused;
  EXPECT_TRUE(naming[0].ends_with("(with and without the primaries)")) << naming[0];
  EXPECT_EQ(savedParties(), before);
}

// A party no candidate of which has a running mate cannot take part in
// the general election without the primaries; a scenario played only so
// says it plainly, one played with them too says when.
TEST_F(AtVantmark, TheGeneralElectionWarningSaysWhenItHolds) {
  TXmlNode* green = form->scenarioData()->getParties()->getChild(2);
  ASSERT_EQ(idOf(green), "GRN");
  TXmlNode* mates = green->getChildByName("viceleaders");
  while (mates->getChildCount() > 0) mates->removeChild(mates->getChild(0));
  const std::string where = "parties.xml: party \"GRN\": no candidate of the party has a running mate to choose; ";
  const auto warned = [&](const std::string& text) {
    const std::vector<std::string> warnings = checkScenario(*form->scenarioData(), dir.Path()).warnings;
    return std::find(warnings.begin(), warnings.end(), where + text) != warnings.end();
  };
  EXPECT_TRUE(warned("without the primaries the party cannot take part in the general election"));
  // Without primaries in the scenario.
  TXmlNode* settings = form->scenarioData()->getScenario();
  settings->removeChild(settings->getChildByName("primaries"));
  EXPECT_TRUE(warned("the party cannot take part in the general election"));
}

TEST_F(AtVantmark, EmptyAndDuplicateNamesAreToldAndLongNamesSaySoAtTheField) {
  person->clickNode(person->path({"Red Workers"}));
  TPartyEditForm& party = *form->partyPanel;
  person->typeInto(party.PartyNameEdit->LineEdit(), "Blue Alliance");
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Bram Kettering"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  ClickAt(window, CentreIn(window, leader.FirstNameEdit->LineEdit()));
  PressKey(window, Qt::Key_A, Qt::ControlModifier);
  PressKey(window, Qt::Key_Delete);
  // Typing stops at 20 characters and a longer paste is refused: both said.
  person->typeInto(leader.LastNameEdit->LineEdit(), std::string(21, 'k'));
  EXPECT_EQ(leader.LastNameEdit->getText(), std::string(20, 'k'));
  EXPECT_EQ(leader.noteOf(leader.LastNameEdit), "At most 20 characters");
  QApplication::clipboard()->setText(QString(30, 'p'));
  PressKey(window, Qt::Key_A, Qt::ControlModifier);
  PressKey(window, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(leader.noteOf(leader.LastNameEdit), "At most 20 characters: the pasted text does not fit");
  EXPECT_EQ(leader.LastNameEdit->getText(), std::string(20, 'k'));

  const std::string told = save(false);
  EXPECT_NE(told.find("party \"RED\": another party is also named \"Blue Alliance\""), std::string::npos) << told;
  EXPECT_NE(told.find("leader \"BLU2\" (kkkkkkkkkkkkkkkkkkkk): the leader has no first name"), std::string::npos) << told;
}

TEST_F(AtVantmark, CrusaderFieldsAreDisabledWithNoCrusaderChosen) {
  person->clickNode(person->path({"Blue Alliance", "Leaders", "Bram Kettering"}));
  TLeaderEditForm& leader = *form->leaderPanel;
  QTabBar* tabs = leader.PageControl->TabBar();
  ClickAt(window, tabs->mapTo(window, tabs->tabRect(3).center()));
  QListWidget* list = leader.CrusadersList->List();
  while (list->count() > 0) {
    ClickAt(window, list->viewport()->mapTo(window, list->visualItemRect(list->item(0)).center()));
    EXPECT_TRUE(leader.CrusaderFirstEdit->Enabled);
    ClickAt(window, CentreIn(window, leader.RemoveCrusaderButton->Handle()));
  }
  for (TEdit* field : {leader.CrusaderFirstEdit, leader.CrusaderLastEdit, leader.PIPCostEdit, leader.BasePowerEdit,
                       leader.LastForDaysEdit})
    EXPECT_FALSE(field->LineEdit()->isEnabled());
  EXPECT_FALSE(leader.RemoveCrusaderButton->Enabled);
  form->Handle()->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_no_crusader.png"), "PNG");
}

TEST_F(AtVantmark, TheIssueTextFollowsItsBarOnAnIssueOfThreePositions) {
  person->clickNode(person->path({"Blue Alliance"}));
  TPartyEditForm& party = *form->partyPanel;
  QSlider* bar = party.platformRows->issueBars[0]->Slider();
  TLabel* text = party.platformRows->issueDescriptions[0];
  // Taxes has LEFT, CENTER and RIGHT: the positions 2, 4 and 6 of the scale.
  const struct {
    int position;
    const char* shown;
  } cases[] = {{2, "LEFT - Taxes: left view"}, {3, "Center-Left"}, {4, "CENTER - Taxes: center view"},
               {6, "RIGHT - Taxes: right view"}, {7, "Far-Right"}};
  for (const auto& c : cases) {
    bar->setFocus();
    PressKey(window, Qt::Key_Home);
    for (int i = 1; i < c.position; ++i) PressKey(window, Qt::Key_Right);
    ASSERT_EQ(bar->value(), c.position);
    EXPECT_EQ(std::string(text->Caption), c.shown) << c.position;
  }
}

TEST_F(AtVantmark, TheWindowIsWholeOnTheScreenWithoutMaximiseAndDialogsComeOverIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect placed = window->geometry();
  const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  EXPECT_GE(placed.top() - screen.top(), title);
  EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                      << placed.height();
  EXPECT_TRUE(window->windowFlags() & Qt::CustomizeWindowHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

  // A box comes centred over the window.
  QPoint boxCentre;
  person->whenShown("Save", [&](QWidget* box) {
    boxCentre = box->frameGeometry().center();
    PressKey(box, Qt::Key_N);
  });
  person->chooseMenu(form->FileMenu, form->SaveMenuItem);
  EXPECT_LE((boxCentre - window->frameGeometry().center()).manhattanLength(), 2);

  // Enter takes the colour chosen in the colour dialog.
  person->clickNode(person->path({"Blue Alliance"}));
  TPartyEditForm& party = *form->partyPanel;
  TXmlNode* colour = form->scenarioData()->getParties()->getChild(0)->getChildByName("color");
  QPoint dialogCentre;
  person->whenShown("Select Color", [&](QWidget* chooser) {
    dialogCentre = chooser->frameGeometry().center();
    for (QListWidget* list : chooser->findChildren<QListWidget*>()) {
      list->setFocus();
      QTest::keyClick(list, Qt::Key_End);
    }
    PressKey(chooser, Qt::Key_Return);
  });
  TControl* swatch = party.PartyColorImage;
  ClickAt(window, swatch->Parent()->ContainerWidget()->mapTo(
                      window, QPoint(swatch->Left + swatch->Width / 2, swatch->Top + swatch->Height / 2)));
  EXPECT_TRUE(person->allAnswered());
  EXPECT_EQ(colour->getText(), "green-alternate");
  EXPECT_LE((dialogCentre - window->frameGeometry().center()).manhattanLength(), 2);
  form->Handle()->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/editor_window_placed.png"), "PNG");
}

TEST_F(AtVantmark, CtrlOWorksAfterAnErrorBox) {
  // A folder the chooser lists that cannot be opened.
  fs::create_directories(scenarios + "/broken");
  person->clickNode(person->path({"Blue Alliance"}));
  ClickAt(window, CentreIn(window, form->partyPanel->PartyNameEdit->LineEdit()));
  person->whenShown("Save Changes", press(Qt::Key_N));
  person->whenShown("Choose Scenario To Load", pickScenario("broken"));
  std::string error;
  const std::string title = Application->Title;
  person->whenShown(title.empty() ? "vexil" : title, [&](QWidget* box) {
    error = boxText(box);
    PressKey(box, Qt::Key_Return);
  });
  PressKey(window, Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(person->allAnswered());
  EXPECT_NE(error.find("Please ensure you are selecting a valid Scenario"), std::string::npos) << error;

  // The keys reach the window at once: Ctrl+O opens the chooser again.
  bool chooserShown = false;
  person->whenShown("Choose Scenario To Load", [&](QWidget* chooser) {
    chooserShown = true;
    PressKey(chooser, Qt::Key_Escape);
  });
  PressKey(window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(chooserShown);
}

}  // namespace

namespace {

// Every number field of the panels at one edge of the range the game reads,
// typed as a person types it.
void typeEdges(AtVantmark& at, bool high) {
  const auto edge = [high](TEdit* field, const char* file, const char* element, const char* role = "") {
    const TNumberRange* range = scenarioNumberRange(file, element, role);
    // A field the game reads no range for: a plain number.
    const double value = range ? (high ? range->high : range->low) : (high ? 50 : 0);
    char text[64];
    std::snprintf(text, sizeof text, range && range->whole ? "%.0f" : "%.15g", value);
    return std::pair<TEdit*, std::string>{field, text};
  };
  PersonAtTheEditor& person = *at.person;
  person.clickNode(person.path({"Blue Alliance"}));
  TPartyEditForm& party = *at.form->partyPanel;
  for (const auto& [field, text] : {edge(party.PartyFundsEdit, "parties.xml", "funds"),
                                    edge(party.BlockGrantEdit, "parties.xml", "generalelection_block_grant")}) {
    person.typeInto(field->LineEdit(), text);
    EXPECT_EQ(party.noteOf(field), "") << text;
  }
  person.clickNode(person.path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  TLeaderEditForm& leader = *at.form->leaderPanel;
  QTabBar* tabs = leader.PageControl->TabBar();
  const auto typeAll = [&](std::initializer_list<std::pair<TEdit*, std::string>> fields) {
    for (const auto& [field, text] : fields) {
      person.typeInto(field->LineEdit(), text);
      EXPECT_EQ(leader.noteOf(field), "") << text;
      EXPECT_EQ(field->getText(), text);
    }
  };
  typeAll({edge(leader.StartingFundsEdit, "parties.xml", "starting_funds")});
  ClickAt(at.window, tabs->mapTo(at.window, tabs->tabRect(0).center()));
  typeAll({edge(leader.PercentageGoalEdit, "parties.xml", "percentage", "goals"),
           edge(leader.SeatsGoalEdit, "parties.xml", "seats", "goals")});
  ClickAt(at.window, tabs->mapTo(at.window, tabs->tabRect(3).center()));
  QListWidget* crusaders = leader.CrusadersList->List();
  ClickAt(at.window, crusaders->viewport()->mapTo(at.window, crusaders->visualItemRect(crusaders->item(0)).center()));
  typeAll({edge(leader.LastForDaysEdit, "parties.xml", "last_for_days", "crusader")});
  ClickAt(at.window, tabs->mapTo(at.window, tabs->tabRect(4).center()));
  ClickAt(at.window, CentreIn(at.window, leader.SelectAllButton->Handle()));
  typeAll({edge(leader.StartingPercentageEdit, "percentages.xml", "starting_percentage"),
           edge(leader.CommittedPercentageEdit, "percentages.xml", "committed"),
           edge(leader.LeaningPercentageEdit, "percentages.xml", "leaning"),
           edge(leader.UndecidedPercentageEdit, "percentages.xml", "undecided"),
           edge(leader.AlienatedPercentageEdit, "percentages.xml", "alienated"),
           edge(leader.UniversalAlienatedEdit, "percentages.xml", "universal_alienated")});
  person.clickNode(person.path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  TVeepEditForm& mate = *at.form->veepPanel;
  const auto age = edge(mate.AgeEdit, "parties.xml", "age");
  person.typeInto(mate.AgeEdit->LineEdit(), age.second);
  EXPECT_EQ(mate.noteOf(mate.AgeEdit), "");
}

struct EditingAction {
  const char* name;
  std::function<void(AtVantmark&)> act;
};
void PrintTo(const EditingAction& action, std::ostream* out) { *out << action.name; }

// The Edit menu on a node, answering the delete question.
std::function<void(AtVantmark&)> menuOn(std::initializer_list<std::string> path, TMenuItem* TForm1::*item) {
  const std::vector<std::string> at(path);
  return [at, item](AtVantmark& v) {
    TTreeNode* node = v.person->path({at[0], at[1], at[2]});
    ASSERT_NE(node, nullptr) << at[2];
    v.person->clickNode(node);
    v.person->whenShown("Warning", press(Qt::Key_Y));
    v.person->chooseMenu(v.form->EditMenu, v.form->*item);
    v.person->dropAnswers();
  };
}

std::function<void(AtVantmark&)> dragTo(std::initializer_list<std::string> path, std::string party) {
  const std::vector<std::string> at(path);
  return [at, party](AtVantmark& v) {
    TTreeNode* node = v.person->path({at[0], at[1], at[2]});
    ASSERT_NE(node, nullptr) << at[2];
    v.person->clickNode(node);
    v.person->drag(node, v.person->path({party}));
  };
}

// A running mate added to the party first, so that the action leaves every
// candidate in play one of his own.
std::function<void(AtVantmark&)> withAMateMoreIn(std::string party, std::string mate,
                                                 std::function<void(AtVantmark&)> action) {
  return [party, mate, action](AtVantmark& v) {
    menuOn({party, "Vice-Leaders", mate}, &TForm1::AddViceLeaderMenuItem)(v);
    action(v);
  };
}

const EditingAction kActions[] = {
    {"AddLeader", menuOn({"Blue Alliance", "Leaders", "Ada Dunmere"}, &TForm1::AddLeaderMenuItem)},
    {"AddViceLeader", menuOn({"Green League", "Vice-Leaders", "Nils Thistle"}, &TForm1::AddViceLeaderMenuItem)},
    {"CopyLeader", withAMateMoreIn("Blue Alliance", "Dell Zennor",
                                   menuOn({"Blue Alliance", "Leaders", "Bram Kettering"}, &TForm1::CopyMenuItem))},
    {"CopyViceLeader", menuOn({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}, &TForm1::CopyMenuItem)},
    {"DeleteLeader", menuOn({"Red Workers", "Leaders", "Greta Umber"}, &TForm1::DeleteMenuItem)},
    {"DeleteViceLeader",
     withAMateMoreIn("Blue Alliance", "Edda Gillan",
                     menuOn({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}, &TForm1::DeleteMenuItem))},
    {"DragLeader", withAMateMoreIn("Green League", "Nils Thistle",
                                   dragTo({"Red Workers", "Leaders", "Hale Coldwater"}, "Green League"))},
    {"DragViceLeader", withAMateMoreIn("Blue Alliance", "Dell Zennor",
                                       dragTo({"Blue Alliance", "Vice-Leaders", "Fenn Nettlefield"}, "Green League"))},
    {"FieldsAtTheirLowEdge", [](AtVantmark& v) { typeEdges(v, false); }},
    {"FieldsAtTheirHighEdge", [](AtVantmark& v) { typeEdges(v, true); }},
};

}  // namespace

// What every editing action leaves, saved, builds a game with the primaries
// and without, and the game plays.
class EditingActionsPlay : public AtVantmark, public ::testing::WithParamInterface<EditingAction> {};

TEST_P(EditingActionsPlay, SavedTheGameBuildsAndPlaysWithAndWithoutPrimaries) {
  GetParam().act(*this);
  if (HasFatalFailure()) return;
  save();
  // What was saved is what the editor holds.
  TStringList lines;
  form->scenarioData()->getParties()->writeLines(lines);
  std::string held;
  for (int i = 0; i < lines.Count(); ++i) held += lines[i] + "\r\n";
  EXPECT_EQ(savedParties(), held);
  for (const bool primaries : {true, false}) EXPECT_EQ(playSaved(folder, primaries), "") << primaries;
}

INSTANTIATE_TEST_SUITE_P(EditorByHand, EditingActionsPlay, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });
