// The three edit panels, shown through the window on a working copy of a
// bundled scenario (with its pictures drawn), and a game built from what
// they saved.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <filesystem>
#include <functional>
#include <tuple>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "editor/leader_edit_form.h"
#include "editor/party_edit_form.h"
#include "editor/veep_edit_form.h"
#include "editor_window.h"
#include "engine/game_xml.h"
#include "platform/forms/check_box.h"
#include "platform/forms/date_time_picker.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/forms/track_bar.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "staged_scenario.h"
#include "support/input_events.h"

namespace {

namespace fs = std::filesystem;

// The user's choice in a drop-down list.
void pick(TComboBox* list, int index) {
  // Emitting activated by hand matters because in Qt setCurrentIndex alone never raises activated,
  // the signal for a user's choice; together they stand for a pick from the list.
  list->Combo()->setCurrentIndex(index);
  Q_EMIT list->Combo()->activated(index);
}

// Keys typed into an edit, one character each.
void type(TEdit* edit, const std::string& text) {
  // Each character goes as a key press carrying only its text (key code 0) straight to the
  // underlying line edit, so whatever filters typed input runs per character, which a setText
  // would skip; e.g. "x,.5" after "800000" arrives as four separate presses.
  for (char c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(edit->LineEdit(), &press);
  }
}

// A click on a list entry, with Ctrl held when `ctrl`.
void clickEntry(TListBox* list, int index, bool ctrl = false) {
  // Press then release at the centre of the item's rectangle, sent to the viewport because that is
  // the widget a list view takes its mouse events on; the press holds the left button and the
  // release holds none.
  QListWidget* w = list->List();
  const QPoint at = w->visualItemRect(w->item(index)).center();
  const auto mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
  for (auto kind : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The global position is the same point mapped from the viewport, so both local and screen
    // coordinates of the event agree.
    QMouseEvent e(kind, QPointF(at), w->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  kind == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
    QCoreApplication::sendEvent(w->viewport(), &e);
  }
}

// The captions of a list box in their shown order, for comparison with a whole expected vector.
std::vector<std::string> entries(TListBox* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->Items->Count(); ++i) out.push_back(list->Items->Get(i));
  return out;
}

// The element's subtree as the text it would write; comparing two of these shows whether anything
// under it was written.
std::string linesOf(const TXmlNode* element) {
  TStringList lines;
  element->writeLines(lines);
  return lines.Text();
}

// Each test runs on a fresh staged copy of the bundled "vantmark" scenario in a folder named
// "work", opened in a real editor window.
struct EditPanels : ::testing::Test {
  TStagedScenario staged{BundledScenario("vantmark"), "work"};
  // The staged folder sits two levels below the program folder, as <program>/scenarios/work, so
  // two parent_path steps give the folder the window is built on.
  std::string program = fs::path(staged.Folder()).parent_path().parent_path().string();
  std::unique_ptr<EditorWindow> window;
  TForm1* form = nullptr;

  EditPanels() {
    // The scenario list is written into the program folder before the window is built on it and
    // the working copy is opened.
    WriteFileBytes(program + "/scenarios/scenarios.txt", "vantmark\r\n");
    window = std::make_unique<EditorWindow>(program);
    form = window->form.get();
    window->open("work");
  }
  // Valid only after the constructor has opened the scenario; every helper below reads the tree
  // through it.
  TScenarioData& data() { return *form->scenarioData(); }
  // A party's candidate or running mate by id (not a candidate's list of
  // running mates, which holds the same ids).
  TXmlNode* element(const char* name, const char* id) {
    // "party" is searched among the root's children; any other name is searched in each party's
    // "<name>s" folder in party order, the first match winning, and nullptr when no party has it.
    TXmlNode* parties = data().getParties();
    if (std::string_view(name) == "party") return parties->findChildByAttribute(name, "id", id);
    for (int i = 0; i < parties->getChildCount(); ++i) {
      // A party without that folder is skipped rather than searched, so a missing "leaders" or
      // "viceleaders" just moves on to the next party.
      TXmlNode* folder = parties->getChild(i)->getChildByName(std::string(name) + "s");
      if (TXmlNode* found = folder ? folder->findChildByAttribute(name, "id", id) : nullptr) return found;
    }
    return nullptr;
  }
  // Walks a slash-separated path of child names from the element: "convention/end_date" takes
  // "convention", then "end_date"; any missing step yields nullptr, and an empty path returns the
  // element itself.
  TXmlNode* child(const char* name, const char* id, const char* path) {
    TXmlNode* e = element(name, id);
    for (std::string_view rest = path; e && !rest.empty();) {
      // With no slash left, substr(0, npos) takes the whole remainder and the loop ends after this
      // step.
      const size_t slash = rest.find('/');
      e = e->getChildByName(rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return e;
  }
  // Party p (0 Blue, 1 Red, 2 Green); its candidate or running mate i.
  void showParty(int p) { window->select(window->node({p})); }
  // The second index picks the party's folder in the window's tree: 0 for its candidates, 1 for
  // its running mates.
  void showLeader(int p, int i) { window->select(window->node({p, 0, i})); }
  void showMate(int p, int i) { window->select(window->node({p, 1, i})); }
  // The party logos and, in its "candidates" subfolder, the candidate pictures of the staged copy.
  std::string pictures() const { return staged.Folder() + "/party_images"; }
  // A running mate's first bonus entry, on a region, with bonus 0.
  TXmlNode* addHomeBonus(const char* mateId, const char* region) {
    // Builds percentage_bonuses, then political_unit with the region's id, then bonus "0",
    // attaching bottom-up; each node is created with its parent pointer and then moved into that
    // parent.
    TXmlNode* mate = element("viceleader", mateId);
    auto bonuses = std::make_unique<TXmlNode>(mate);
    bonuses->name = "percentage_bonuses";
    auto unit = std::make_unique<TXmlNode>(bonuses.get());
    unit->name = "political_unit";
    unit->setAttribute("id", region);
    auto bonus = std::make_unique<TXmlNode>(unit.get());
    bonus->name = "bonus";
    bonus->setText("0");
    unit->addChild(std::move(bonus));
    bonuses->addChild(std::move(unit));
    // addChild's result is used as the index of the new child, and the returned pointer is the
    // political_unit entry, not its bonus.
    return mate->getChild(mate->addChild(std::move(bonuses)))->getChild(0);
  }
};

TEST_F(EditPanels, APartyFillsEveryControlAndViewingWritesNothing) {
  // The whole parties tree as text before any panel is shown, so the last check can prove filling
  // wrote nothing.
  const std::string before = linesOf(data().getParties());
  TPartyEditForm& panel = *form->partyPanel;
  showParty(1);  // another party first: the fill must not depend on it
  showParty(0);
  EXPECT_EQ(panel.PartyNameEdit->getText(), "Blue Alliance");
  EXPECT_EQ(panel.PartyFundsEdit->getText(), "800000");
  EXPECT_EQ(panel.BlockGrantEdit->getText(), "300000");
  EXPECT_EQ(panel.AbbreviationEdit->getText(), "BLU");
  EXPECT_EQ(panel.EstablishedEdit->getText(), "4");
  EXPECT_EQ(panel.StartDatePicker->getDate(), EncodeDate(2031, 6, 2));
  EXPECT_EQ(panel.NominationDatePicker->getDate(), EncodeDate(2031, 6, 5));
  EXPECT_TRUE(panel.DefaultOnCheckBox->getChecked());
  EXPECT_TRUE(panel.IncumbentCheckBox->getChecked());
  EXPECT_FALSE(panel.PACAdOnCheckBox->getChecked());  // no <pac>: unticked, unbound
  EXPECT_EQ(panel.boundTo(panel.PACAdOnCheckBox), nullptr);
  // The logo drawn for the scenario, and the blue swatch.
  EXPECT_EQ(panel.PartyImage->Picture->Bitmap->getWidth(), 101);
  // A centre pixel other than white shows the logo file was drawn, not a blank picture.
  EXPECT_NE(panel.PartyImage->Picture->Bitmap->Canvas->Pixels[50][50], clWhite);
  // Shade 1 is the plain colour; the leader test below shows shade 0 is the lightened one.
  EXPECT_EQ(panel.PartyColorImage->Picture->Bitmap->Canvas->Pixels[20][41], colourFromName("blue", 1));
  // Eighteen rows: "RIGHT" at 6, "CENTER" at 4.
  for (int r = 0; r < TPlatformRows::kRows; ++r) EXPECT_TRUE(panel.platformRows->issueBars[r]->getVisible());
  EXPECT_EQ(panel.platformRows->issueLabels[0]->Caption, "Taxes");
  EXPECT_EQ(panel.platformRows->issueBars[0]->getPosition(), 6);
  EXPECT_EQ(panel.platformRows->issueBars[2]->getPosition(), 4);
  // Selected ad types appear in the order the party stores them.
  EXPECT_EQ(entries(panel.SelectedAdTypeList), (std::vector<std::string>{"Television", "Radio"}));
  // With no ad type clicked the credits field is empty and bound to nothing.
  EXPECT_EQ(panel.AdCreditsEdit->getText(), "");
  EXPECT_EQ(linesOf(data().getParties()), before);
  // A screenshot of the window with the panel filled.
  window->savePicture("editor_party_panel.png");
}

TEST_F(EditPanels, PlatformRowsShowWhatIsStoredAndWriteOnlyWhenMoved) {
  // Three entries: a word no position has, a lower-case one, an issue
  // that does not exist.
  TXmlNode* platform = child("party", "GRN", "platform");
  while (platform->getChildCount() > 3) platform->removeChild(platform->getChild(3));
  // One stored word matches no position, one is lower-case, and one entry names an issue id that
  // does not exist.
  platform->getChild(0)->setText("somewhere");
  platform->getChild(1)->setText("center");
  platform->getChild(2)->setAttribute("id", "gone");
  TPartyEditForm& panel = *form->partyPanel;
  showParty(2);
  TPlatformRows& rows = *panel.platformRows;
  // Rows past the last entry are hidden and uncaptioned, not left holding the previously shown
  // party's issues.
  for (int r = 3; r < TPlatformRows::kRows; ++r) {
    EXPECT_FALSE(rows.issueBars[r]->getVisible());
    EXPECT_EQ(rows.issueLabels[r]->Caption, "");
  }
  // The unknown word is shown at position 4, the same place "Center" takes, while the element
  // keeps its text.
  EXPECT_EQ(rows.issueBars[0]->getPosition(), 4);
  EXPECT_EQ(platform->getChild(0)->getText(), "somewhere");  // shown, not rewritten
  EXPECT_EQ(rows.issueDescriptions[0]->Caption, "Unknown position \"somewhere\"");
  EXPECT_EQ(rows.issueLabels[2]->Caption, "gone");
  // Moving a bar writes the position's own spelling: 5 gives "Center-Right" and 4 gives "Center",
  // replacing the stored lower-case "center".
  rows.issueBars[1]->setPosition(5);
  EXPECT_EQ(platform->getChild(1)->getText(), "Center-Right");
  rows.issueBars[1]->setPosition(4);
  EXPECT_EQ(platform->getChild(1)->getText(), "Center");
  // An entry whose issue does not exist is still written when moved; position 1 is "Far-Left", and
  // the description follows the new word.
  rows.issueBars[2]->setPosition(1);
  EXPECT_EQ(platform->getChild(2)->getText(), "Far-Left");
  EXPECT_EQ(rows.issueDescriptions[2]->Caption, "Far-Left");
  // A party with eighteen entries shows all bars again.
  showParty(0);
  // Showing a party with a full platform brings every hidden bar back.
  for (int r = 0; r < TPlatformRows::kRows; ++r) EXPECT_TRUE(rows.issueBars[r]->getVisible());
}

TEST_F(EditPanels, PartyEditsWriteTheirOwnElements) {
  TPartyEditForm& panel = *form->partyPanel;
  showParty(0);
  // Funds are read as a real: the point is taken, the comma and letter
  // are not typed.
  type(panel.PartyFundsEdit, "x,.5");
  // "x" and "," are refused and "." is taken, so "800000" becomes "800000.5".
  EXPECT_EQ(child("party", "BLU", "funds")->getText(), "800000.5");
  panel.PartyFundsEdit->setText("");
  type(panel.PartyFundsEdit, "-1,000");
  // From an empty field "-1,000" keeps the sign and drops the comma, giving "-1000".
  EXPECT_EQ(child("party", "BLU", "funds")->getText(), "-1000");
  panel.AbbreviationEdit->setText("B&L");
  EXPECT_EQ(child("party", "BLU", "abbreviation")->getText(), "B&L");
  // Blue shows 4 established, so the first step writes 5 and the second stays at the top of the
  // 1..5 range.
  panel.EstablishedUpDown->Click(btNext);
  panel.EstablishedUpDown->Click(btNext);
  EXPECT_EQ(child("party", "BLU", "established")->getText(), "5");
  panel.IncumbentCheckBox->setChecked(false);
  EXPECT_EQ(child("party", "BLU", "incumbent")->getText(), "0");
  // Dates are written month first: 1 July 2031 becomes "07/01/2031", and the start date keeps its
  // "06/02/2031".
  panel.EndDatePicker->DateEdit()->setDate(QDate(2031, 7, 1));
  EXPECT_EQ(child("party", "BLU", "convention/end_date")->getText(), "07/01/2031");
  EXPECT_EQ(child("party", "BLU", "convention/start_date")->getText(), "06/02/2031");

  // The colour chooser opens on the stored word; OK writes the choice.
  Application->ScriptModal([](TForm& f) {
    auto& chooser = dynamic_cast<TChangeColourForm&>(f);
    EXPECT_EQ(chooser.colourName, "blue");
    // Chooses the twelfth entry; the expectations below give its word.
    chooser.ListBox1->ItemIndex = 11;
    chooser.ListBox1Click(nullptr);
    chooser.OkButton->Click();
  });
  panel.PartyColorImageClick(nullptr);
  EXPECT_EQ(child("party", "BLU", "color")->getText(), "brown");
  EXPECT_EQ(panel.PartyColorImage->Picture->Bitmap->Canvas->Pixels[20][41], colourFromName("brown", 1));
}

TEST_F(EditPanels, AdTypesMoveBetweenTheListsAndCreditsFollowTheSelection) {
  TPartyEditForm& panel = *form->partyPanel;
  showParty(2);
  // The ad_credits element as it was, to show the whole add, remove and unbound step sequence
  // leaves it unchanged.
  TXmlNode* credits = child("party", "GRN", "advertising/ad_credits");
  const std::string before = linesOf(credits);
  ASSERT_GT(panel.AvailableAdTypeList->Items->Count(), 0);
  const std::string name = panel.AvailableAdTypeList->Items->Get(0);
  panel.AvailableAdTypeList->setItemIndex(0);
  // Adding appends the type to the selected list and an <ad> with an empty <credits> under
  // ad_credits.
  panel.AddAdTypeClick(nullptr);
  EXPECT_EQ(entries(panel.SelectedAdTypeList).back(), name);
  TXmlNode* added = credits->getChild(credits->getChildCount() - 1);
  EXPECT_EQ(added->name, "ad");
  ASSERT_NE(added->getChildByName("credits"), nullptr);
  EXPECT_EQ(added->getChildByName("credits")->getText(), "");
  panel.SelectedAdTypeList->setItemIndex(panel.SelectedAdTypeList->Items->Count() - 1);
  // Clicking the new entry binds the credits field to that <ad>'s <credits> element.
  panel.SelectedAdTypeListClick(nullptr);
  EXPECT_EQ(panel.boundTo(panel.AdCreditsEdit), added->getChildByName("credits"));
  // An empty credits text steps up to "1".
  panel.AdCreditsUpDown->Click(btNext);
  EXPECT_EQ(added->getChildByName("credits")->getText(), "1");
  // Removing the selected type deletes its <ad>, unbinds and clears the field, and returns the
  // type to the end of the available list.
  panel.RemoveAdTypeClick(nullptr);
  EXPECT_EQ(panel.boundTo(panel.AdCreditsEdit), nullptr);
  EXPECT_EQ(panel.AdCreditsEdit->getText(), "");
  panel.AdCreditsUpDown->Click(btNext);  // unbound: writes nothing
  EXPECT_EQ(linesOf(credits), before);
  EXPECT_EQ(entries(panel.AvailableAdTypeList).back(), name);
}

TEST_F(EditPanels, APartyPictureFromElsewhereIsStoredInsideUnderAFreeName) {
  TPartyEditForm& panel = *form->partyPanel;
  showParty(0);
  kzt_test::TempDir outside;
  // A 30 x 20 solid red picture outside the scenario, to show the stored copy is resized and not
  // just copied.
  TBitmap flag(30, 20);
  flag.Canvas->Brush->Color = clRed;
  flag.Canvas->FillRect(TRect{0, 0, 30, 20});
  flag.SaveToFile(outside.Path() + "/flag.bmp");
  // Another party's logo has the name already: it stays as it was.
  flag.SaveToFile(outside.Path() + "/red.bmp");
  const std::string redLogo = ReadFileBytes(pictures() + "/red.bmp");
  // Each open dialog takes the next typed name: the first click gets flag.bmp, the second red.bmp.
  window->typed = {outside.Path() + "/flag.bmp", outside.Path() + "/red.bmp"};
  panel.PartyImageClick(nullptr);
  EXPECT_EQ(child("party", "BLU", "picture")->getText(), "flag.bmp");
  TBitmap stored;
  stored.LoadFromFile(pictures() + "/flag.bmp");
  // The stored logo is redrawn at 101 x 101, and its centre keeps the source colour.
  EXPECT_EQ(stored.getWidth(), 101);
  EXPECT_EQ(stored.getHeight(), 101);
  EXPECT_EQ(stored.Canvas->Pixels[50][50], clRed);
  // Inside the folder, not at its parent with it chosen as a file.
  EXPECT_EQ(window->dialogs.back().initial, pictures() + "/");
  panel.PartyImageClick(nullptr);
  // "red.bmp" is already another party's logo, so the copy is stored as "red_2.bmp" and the
  // existing file is left byte for byte.
  EXPECT_EQ(child("party", "BLU", "picture")->getText(), "red_2.bmp");
  EXPECT_EQ(ReadFileBytes(pictures() + "/red.bmp"), redLogo);

  // A file that is no picture is refused and changes nothing.
  WriteFileBytes(outside.Path() + "/notes.bmp", "not a picture");
  window->typed = {outside.Path() + "/notes.bmp"};
  // The error box is answered with OK; the refused file is not copied in and the stored name stays
  // "red_2.bmp".
  window->answers = {IDOK};
  panel.PartyImageClick(nullptr);
  EXPECT_EQ(window->boxes.back(), "Error: Bitmap image is not valid");
  EXPECT_EQ(child("party", "BLU", "picture")->getText(), "red_2.bmp");
  EXPECT_FALSE(FileExists(pictures() + "/notes.bmp"));
}

TEST_F(EditPanels, ACandidateFillsEveryControlAndViewingWritesNothing) {
  TLeaderEditForm& panel = *form->leaderPanel;
  const std::string before = linesOf(data().getParties());
  // The percentages tree too, since the candidate page also shows per-region shares.
  const std::string shares = linesOf(data().getPercentages());
  showLeader(0, 0);
  EXPECT_EQ(panel.TitleEdit->getText(), "Senator");
  EXPECT_EQ(panel.FirstNameEdit->getText(), "Ada");
  EXPECT_EQ(panel.AgeEdit->getText(), "52");
  EXPECT_EQ(panel.GenderList->getText(), "F");
  EXPECT_EQ(panel.HowWellKnownList->getText(), "Very Low");
  EXPECT_EQ(panel.RegionList->getItemIndex(), 0);
  EXPECT_EQ(panel.RegionList->getText(), "Alderby");
  EXPECT_EQ(panel.LanguageBonusEdit->getText(), "2");
  EXPECT_EQ(panel.IssueFamiliarityEdit->getText(), "4");
  EXPECT_EQ(panel.PercentageGoalEdit->getText(), "-1");
  EXPECT_EQ(panel.PrimariesDescriptionMemo->getText(), "Ada Dunmere seeks the nomination.");
  EXPECT_EQ(entries(panel.SelectedVeepList), (std::vector<std::string>{"Dell Zennor", "Edda Gillan", "Fenn Nettlefield"}));
  // Candidates of the same party appear on the available side marked as rivals.
  EXPECT_EQ(entries(panel.AvailableVeepList),
            (std::vector<std::string>{"Bram Kettering (rival)", "Cora Rookwood (rival)"}));
  EXPECT_EQ(entries(panel.CrusadersList), (std::vector<std::string>{"Greta Gillan", "Lorn Larkhill"}));
  EXPECT_EQ(panel.PercentageRegionsList->Items->Count(), 8);
  EXPECT_EQ(panel.UniversalAlienatedEdit->getText(), "35");
  EXPECT_EQ(panel.LargeImage->Picture->Bitmap->getHeight(), 87);
  // Unknown and odd words show no choice rather than the last candidate's.
  child("leader", "BLU2", "how_well_known")->setText("famous");
  child("leader", "BLU2", "sex")->setText("unknown");
  showLeader(0, 1);
  EXPECT_EQ(panel.HowWellKnownList->getItemIndex(), -1);
  EXPECT_EQ(panel.GenderList->getItemIndex(), -1);
  // The stored words are put back so the whole-tree comparison checks only what viewing wrote.
  child("leader", "BLU2", "how_well_known")->setText("LOW");
  child("leader", "BLU2", "sex")->setText("male");
  EXPECT_EQ(linesOf(data().getParties()), before);
  EXPECT_EQ(linesOf(data().getPercentages()), shares);
  window->savePicture("editor_leader_panel.png");
}

TEST_F(EditPanels, CandidateEditsWriteTheirElementsAndRecaptionTheNode) {
  TLeaderEditForm& panel = *form->leaderPanel;
  showLeader(0, 0);
  panel.FirstNameEdit->setText("Adah");
  EXPECT_EQ(child("leader", "BLU1", "firstname")->getText(), "Adah");
  // A name edit also recaptions the candidate's node in the window's tree.
  EXPECT_EQ(window->node({0, 0, 0})->getText(), "Adah Dunmere");
  pick(panel.GenderList, 0);
  EXPECT_EQ(child("leader", "BLU1", "sex")->getText(), "male");
  pick(panel.HowWellKnownList, 3);
  EXPECT_EQ(child("leader", "BLU1", "how_well_known")->getText(), "High");
  TXmlNode* home = child("leader", "BLU1", "home_political_unit");
  // Index 1 is Brackmoor; the home element keeps just its id attribute and no text.
  pick(panel.RegionList, 1);
  EXPECT_EQ(home->getAttributeByName("id")->value, "BRK");
  EXPECT_EQ(home->getAttributeCount(), 1);
  EXPECT_EQ(home->getText(), "");
  // A step clamps; a stored value out of range shows as it is.
  child("leader", "BLU1", "attributes/stamina")->setText("7");
  showLeader(0, 1);
  showLeader(0, 0);
  EXPECT_EQ(panel.StaminaEdit->getText(), "7");
  EXPECT_EQ(child("leader", "BLU1", "attributes/stamina")->getText(), "7");
  // A line break typed into a description keeps the words apart.
  panel.GeneralElectionMemo->setText("First line\r\nsecond line");
  // The CR LF pair becomes a single space.
  EXPECT_EQ(child("leader", "BLU1", "generalelection_description")->getText(), "First line second line");
  // A decimal point in a whole number is shown and refused, never dropped
  // (which would make "21.5" into 215): the goal keeps what it held, within
  // its range -1 .. 1,000,000.
  child("leader", "BLU1", "goals/seats")->setText("2");
  showLeader(0, 1);
  showLeader(0, 0);
  type(panel.SeatsGoalEdit, "1.5");
  EXPECT_EQ(panel.SeatsGoalEdit->getText(), "21.5");
  EXPECT_EQ(child("leader", "BLU1", "goals/seats")->getText(), "2");
  EXPECT_NE(panel.noteOf(panel.SeatsGoalEdit).find("Whole numbers only"), std::string::npos);
}

TEST_F(EditPanels, CandidatePicturesAreNamedBySizeAndMissingOnesMadeBlank) {
  TLeaderEditForm& panel = *form->leaderPanel;
  const std::string folder = pictures() + "/candidates";
  // A missing small picture gets a blank file; a name leaving the folder
  // gets none.
  child("leader", "BLU2", "image_small")->setText("gone_small.bmp");
  child("leader", "BLU2", "image_large")->setText("../../escape.bmp");
  showLeader(0, 1);
  ASSERT_TRUE(FileExists(folder + "/gone_small.bmp"));
  TBitmap blank;
  blank.LoadFromFile(folder + "/gone_small.bmp");
  EXPECT_EQ(blank.getWidth(), 32);
  EXPECT_EQ(blank.Canvas->Pixels[5][5], clWhite);
  EXPECT_FALSE(FileExists(staged.Folder() + "/../escape.bmp"));
  EXPECT_EQ(child("leader", "BLU2", "image_large")->getText(), "../../escape.bmp");

  kzt_test::TempDir outside;
  TBitmap photo(40, 40);
  photo.SaveToFile(outside.Path() + "/photo.bmp");
  photo.SaveToFile(outside.Path() + "/x.bmp");
  // A file already inside the candidates folder whose name ends in "_LARGE".
  fs::copy_file(folder + "/blu1_large.bmp", folder + "/mine_LARGE.bmp");
  const std::string mine = ReadFileBytes(folder + "/mine_LARGE.bmp");
  // Three dialogs in turn: a large picture from outside, the one already inside, and a small
  // picture from outside.
  window->typed = {outside.Path() + "/photo.bmp", folder + "/mine_LARGE.bmp", outside.Path() + "/x.bmp"};
  panel.LargeImageClick(nullptr);
  EXPECT_EQ(window->dialogs.back().filter, "Bitmaps (*.bmp)|*.bmp");
  // An outside large picture is copied in as "<name>_large.bmp" and redrawn at 75 x 87.
  EXPECT_EQ(child("leader", "BLU2", "image_large")->getText(), "photo_large.bmp");
  TBitmap stored;
  stored.LoadFromFile(folder + "/photo_large.bmp");
  EXPECT_EQ(stored.getWidth(), 75);
  EXPECT_EQ(stored.getHeight(), 87);
  panel.LargeImageClick(nullptr);
  // A file already in the folder is taken by its own name and its bytes are left as they were.
  EXPECT_EQ(child("leader", "BLU2", "image_large")->getText(), "mine_LARGE.bmp");
  EXPECT_EQ(ReadFileBytes(folder + "/mine_LARGE.bmp"), mine);
  panel.SmallImageClick(nullptr);
  // The small picture gets the "_small" suffix in the same way.
  EXPECT_EQ(child("leader", "BLU2", "image_small")->getText(), "x_small.bmp");
  EXPECT_TRUE(FileExists(folder + "/x_small.bmp"));
}

// The page shows what the candidate's list holds, in its order: the
// party's mates, his rivals marked, and ids of neither, which "<" takes off
// the file.
TEST_F(EditPanels, RunningMatesMoveBetweenTheCandidatesLists) {
  TLeaderEditForm& panel = *form->leaderPanel;
  showLeader(0, 0);
  // The candidate's own running-mate list, holding ids only.
  TXmlNode* chosen = child("leader", "BLU1", "viceleaders");
  const auto ids = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < chosen->getChildCount(); ++i) out.push_back(chosen->getChild(i)->getAttributeByName("id")->value);
    return out;
  };
  const std::string before = linesOf(chosen);
  panel.SelectedVeepList->SetSelected(2, true);
  // Removing the third entry takes BLUV3 off, and Fenn Nettlefield is appended to the available
  // list.
  panel.RemoveButtonClick(nullptr);
  EXPECT_EQ(ids(), (std::vector<std::string>{"BLUV1", "BLUV2"}));
  EXPECT_EQ(entries(panel.AvailableVeepList),
            (std::vector<std::string>{"Bram Kettering (rival)", "Cora Rookwood (rival)", "Fenn Nettlefield"}));
  panel.AvailableVeepList->SetSelected(2, true);
  panel.AddButtonClick(nullptr);
  // Adding him back appends his id last, which restores the original text exactly.
  EXPECT_EQ(linesOf(chosen), before);
  // A rival goes on the list by his id, and off it again.
  panel.AvailableVeepList->SetSelected(1, true);
  // The rival at index 1 is Cora Rookwood, and she is added under her candidate id BLU3.
  panel.AddButtonClick(nullptr);
  EXPECT_EQ(ids(), (std::vector<std::string>{"BLUV1", "BLUV2", "BLUV3", "BLU3"}));
  EXPECT_EQ(entries(panel.SelectedVeepList).back(), "Cora Rookwood (rival)");
  panel.SelectedVeepList->SetSelected(3, true);
  panel.RemoveButtonClick(nullptr);
  EXPECT_EQ(linesOf(chosen), before);
  EXPECT_EQ(entries(panel.AvailableVeepList).back(), "Cora Rookwood (rival)");
  panel.RemoveAllButtonClick(nullptr);
  EXPECT_EQ(chosen->getChildCount(), 0);
  // Two rivals and three mates: five available once the list is emptied.
  EXPECT_EQ(panel.AvailableVeepList->Items->Count(), 5);
  panel.AddAllButtonClick(nullptr);
  // Add all takes the available list in its shown order, rivals first.
  EXPECT_EQ(ids(), (std::vector<std::string>{"BLU2", "BLU3", "BLUV1", "BLUV2", "BLUV3"}));
  const std::string all = linesOf(chosen);
  panel.AddAllButtonClick(nullptr);  // empty left list: nothing
  EXPECT_EQ(linesOf(chosen), all);
  // Written by hand: an id of no one of the party, his own, one twice, and
  // a party entry standing for a rival; each shown once, all taken off.
  for (const char* id : {"GRNV1", "BLU1", "BLUV1"}) {
    auto entry = std::make_unique<TXmlNode>(chosen);
    entry->name = "viceleader";
    entry->setAttribute("id", id);
    chosen->addChild(std::move(entry));
  }
  // The party's BLUV3 running mate is renamed to Bram Kettering's id, so that id now stands for
  // both a mate and a rival.
  element("viceleader", "BLUV3")->setAttribute("id", "BLU2");
  showLeader(0, 1);
  showLeader(0, 0);
  // The duplicate BLUV1 shows once; BLUV3 no longer names a mate and GRNV1 is of another party, so
  // both are marked; BLU1 is the candidate's own id.
  EXPECT_EQ(entries(panel.SelectedVeepList),
            (std::vector<std::string>{"Bram Kettering (rival)", "Cora Rookwood (rival)", "Dell Zennor", "Edda Gillan",
                                      "BLUV3 (not of the party)", "GRNV1 (not of the party)", "Ada Dunmere (own id)"}));
  EXPECT_TRUE(entries(panel.AvailableVeepList).empty());
  panel.RemoveAllButtonClick(nullptr);
  EXPECT_EQ(chosen->getChildCount(), 0);
  // After remove all, only ids that resolve return to the available side: the unknown ones and the
  // own id are gone.
  EXPECT_EQ(entries(panel.AvailableVeepList),
            (std::vector<std::string>{"Bram Kettering (rival)", "Cora Rookwood (rival)", "Dell Zennor", "Edda Gillan"}));
  // A running mate with the candidate's own id is in neither list.
  element("viceleader", "BLUV1")->setAttribute("id", "BLU1");
  showLeader(0, 1);
  showLeader(0, 0);
  EXPECT_EQ(entries(panel.AvailableVeepList),
            (std::vector<std::string>{"Edda Gillan", "Bram Kettering (rival)", "Cora Rookwood (rival)"}));
  EXPECT_TRUE(entries(panel.SelectedVeepList).empty());
}

TEST_F(EditPanels, CrusadersAreAddedEditedAndDeleted) {
  TLeaderEditForm& panel = *form->leaderPanel;
  showLeader(0, 0);
  TXmlNode* crusaders = child("leader", "BLU1", "crusaders");
  // Two adds on a list of two: the new ids are made unique by suffix, "new_crusader" then
  // "new_crusader_2".
  panel.AddCrusaderButtonClick(nullptr);
  panel.AddCrusaderButtonClick(nullptr);
  ASSERT_EQ(crusaders->getChildCount(), 4);
  EXPECT_EQ(crusaders->getChild(2)->getAttributeByName("id")->value, "new_crusader");
  EXPECT_EQ(crusaders->getChild(3)->getAttributeByName("id")->value, "new_crusader_2");
  EXPECT_EQ(linesOf(crusaders->getChild(3)),
            "               <crusader id=\"new_crusader_2\">\r\n"
            "                  <first_name>New</first_name>\r\n"
            "                  <last_name>Crusader</last_name>\r\n"
            "                  <political_points_cost>0</political_points_cost>\r\n"
            "                  <base_power>1</base_power>\r\n"
            "                  <last_for_days>-1</last_for_days>\r\n"
            "               </crusader>\r\n");
  // The newest crusader is selected and its fields shown.
  EXPECT_EQ(panel.CrusadersList->getItemIndex(), 3);
  EXPECT_EQ(panel.CrusaderFirstEdit->getText(), "New");
  panel.CrusaderLastEdit->setText("Hale");
  // A name edit rewrites both the element and the list caption.
  EXPECT_EQ(entries(panel.CrusadersList)[3], "New Hale");
  EXPECT_EQ(crusaders->getChild(3)->getChildByName("last_name")->getText(), "Hale");
  // Removing clears the fields and unbinds them, so the following edits change no crusader.
  panel.RemoveCrusaderButtonClick(nullptr);
  EXPECT_EQ(crusaders->getChildCount(), 3);
  EXPECT_EQ(panel.CrusaderFirstEdit->getText(), "");
  const std::string left = linesOf(crusaders);
  panel.CrusaderFirstEdit->setText("Nobody");
  panel.BasePowerEdit->setText("9");
  EXPECT_EQ(linesOf(crusaders), left);
  // With nothing selected, remove deletes nothing.
  panel.RemoveCrusaderButtonClick(nullptr);  // nothing selected
  EXPECT_EQ(crusaders->getChildCount(), 3);
}

TEST_F(EditPanels, SelectingRegionsCopiesNothingAndEditsReachEverySelectedRegion) {
  TLeaderEditForm& panel = *form->leaderPanel;
  showLeader(0, 0);
  const std::string shares = linesOf(data().getPercentages());
  TListBox* regions = panel.PercentageRegionsList;
  // A plain click on the first region shows its starting share of 16.
  clickEntry(regions, 0);
  EXPECT_EQ(panel.StartingPercentageEdit->getText(), "16");
  // Ctrl+click adds the second region to the selection without copying the first region's values
  // into it.
  clickEntry(regions, 1, true);
  EXPECT_TRUE(regions->Selected(0));
  EXPECT_TRUE(regions->Selected(1));
  EXPECT_EQ(linesOf(data().getPercentages()), shares);  // showing B wrote nothing into A
  // An edit writes the BLU1 entry of each selected region (Alderby and Brackmoor here) and no
  // other.
  panel.PercentageEdits[0]->setText("12");
  TXmlNode* root = data().getPercentages();
  auto entry = [&](const char* region) {
    // Each region's political_unit holds one leader entry per candidate; BLU1's is the one
    // checked.
    return root->findNodeByAttribute("political_unit", "id", region)->findNodeByAttribute("leader", "id", "BLU1");
  };
  EXPECT_EQ(entry("ALD")->getChildByName("starting_percentage")->getText(), "12");
  EXPECT_EQ(entry("BRK")->getChildByName("starting_percentage")->getText(), "12");
  EXPECT_NE(entry("CAL")->getChildByName("starting_percentage")->getText(), "12");
  panel.SelectAllButtonClick(nullptr);
  // Select all marks every one of the eight regions, so the next edit reaches all of them.
  EXPECT_EQ(regions->getSelCount(), 8);
  panel.PercentageEdits[1]->setText("5");
  for (const char* r : {"ALD", "BRK", "CAL", "DUN", "ESK", "FRN", "GLN", "HRW"})
    EXPECT_EQ(entry(r)->getChildByName("committed")->getText(), "5") << r;
  panel.UniversalAlienatedEdit->setText("");
  // A comma is refused in a share, the point is taken: "32.5," stores "32.5".
  type(panel.UniversalAlienatedEdit, "32.5,");
  EXPECT_EQ(root->getChildByName("universal_alienated")->getText(), "32.5");  // shares are reals
}

TEST_F(EditPanels, ARunningMateFillsAndItsHomeBonusTakesTheHomeRegionWhenChanged) {
  TVeepEditForm& panel = *form->veepPanel;
  showMate(0, 0);
  EXPECT_EQ(panel.FirstNameEdit->getText(), "Dell");
  EXPECT_EQ(panel.GenderList->getText(), "M");
  EXPECT_EQ(panel.HowWellKnownList->getText(), "Medium");
  EXPECT_EQ(panel.RegionList->getText(), "Brackmoor");
  // No bonus entries: an empty field; a step makes the entry for the home
  // region, so that what is shown is saved.
  EXPECT_EQ(panel.HomeRegionBonusEdit->getText(), "");
  EXPECT_EQ(child("viceleader", "BLUV1", "percentage_bonuses"), nullptr);
  // An empty bonus steps to "1", creating percentage_bonuses with an entry for the home region
  // BRK.
  panel.HomeRegionBonusUpDown->Click(btNext);
  TXmlNode* made = child("viceleader", "BLUV1", "percentage_bonuses/political_unit");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getAttributeByName("id")->value, "BRK");
  EXPECT_EQ(made->getChildByName("bonus")->getText(), "1");

  // The bonus entry moves with a new home: the bonus shown beside the
  // region is that region's.
  TXmlNode* entry = made;
  showMate(0, 1);
  showMate(0, 0);
  // Refilling the panel leaves the entry's region as it was.
  EXPECT_EQ(entry->getAttributeByName("id")->value, "BRK");  // filling wrote nothing
  // Choosing a new home region (index 0, ALD) rewrites both the home element and the bonus entry's
  // id, keeping its value 1.
  pick(panel.RegionList, 0);
  EXPECT_EQ(child("viceleader", "BLUV1", "home_political_unit")->getAttributeByName("id")->value, "ALD");
  EXPECT_EQ(entry->getAttributeByName("id")->value, "ALD");
  EXPECT_EQ(entry->getChildByName("bonus")->getText(), "1");
  panel.HomeRegionBonusUpDown->Click(btNext);
  EXPECT_EQ(entry->getAttributeByName("id")->value, "ALD");
  EXPECT_EQ(entry->getChildByName("bonus")->getText(), "2");
  // A typed age is the user's; only a step keeps to 0..100.
  panel.AgeEdit->setText("120");
  EXPECT_EQ(child("viceleader", "BLUV1", "age")->getText(), "120");
  // A step from 120 goes to the top of the 0..100 range, not to 121.
  panel.AgeUpDown->Click(btNext);
  EXPECT_EQ(child("viceleader", "BLUV1", "age")->getText(), "100");
  // Index 1 writes "female".
  pick(panel.GenderList, 1);
  EXPECT_EQ(child("viceleader", "BLUV1", "sex")->getText(), "female");
  panel.LastNameEdit->setText("Penrose");
  EXPECT_EQ(window->node({0, 1, 0})->getText(), "Dell Penrose");
  window->savePicture("editor_veep_panel.png");
}

TEST_F(EditPanels, WhatThePanelsSaveIsTheGameThatLoads) {
  showParty(0);
  form->partyPanel->PartyNameEdit->setText("Azure Léague");
  form->partyPanel->PartyFundsEdit->setText("900000");
  showLeader(0, 0);
  form->leaderPanel->FirstNameEdit->setText("Adelina");
  // List index 4 is stored so that the game reads level 5.
  pick(form->leaderPanel->HowWellKnownList, 4);
  showMate(0, 1);
  form->veepPanel->LastNameEdit->setText("Gillan-Moor");
  form->veepPanel->PIPsCostEdit->setText("4");
  // The confirmation box is answered Yes before Save is clicked, and its text is checked
  // afterwards.
  window->answers = {IDYES};
  form->SaveMenuItem->Click();
  ASSERT_EQ(window->boxes.back(), "Save: Are you sure you wish to save?");

  auto saved = staged.Load();
  // The game is built from the saved files reloaded from disk, not from the editor's tree in
  // memory.
  TGameXml game(saved.get(), false);
  kzt_test::TakeReports();
  TParty* blue = game.getParties()->GetPartyByName("BLU");
  ASSERT_NE(blue, nullptr);
  // The accented name is read back unchanged.
  EXPECT_EQ(blue->name, "Azure Léague");  // accents survive the file
  TLeader* ada = blue->GetLeaderByName("BLU1");
  ASSERT_NE(ada, nullptr);
  EXPECT_EQ(ada->firstName, "Adelina");
  EXPECT_EQ(ada->wellKnownLevel, 5);
  TViceLeader* edda = blue->GetViceLeaderByName("BLUV2");
  ASSERT_NE(edda, nullptr);
  EXPECT_EQ(edda->lastName, "Gillan-Moor");
  EXPECT_EQ(edda->pipCost, 4);
}

// The up-down beside an edit, found as a person finds it: the control drawn
// at the edit's right edge.
TUpDown* stepperOf(TForm& panel, TEdit* edit) {
  // Scans the panel's components for an up-down whose Associate is the given edit; nullptr if none
  // has it.
  for (int i = 0; i < panel.ComponentCount(); ++i)
    if (auto* u = dynamic_cast<TUpDown*>(panel.Components(i)); u && u->Associate == edit) return u;
  return nullptr;
}

// One click on the up (or down) arrow where it is drawn.
void step(TUpDown* stepper, bool up) {
  QWidget* w = stepper->Handle();
  QWidget* window = w->window();
  // Clicks at the horizontal centre, a quarter of the height down for up and three quarters for
  // down: on a 22-pixel-high control that is y 5 or y 16, mapped into window coordinates.
  const QPoint at = w->mapTo(window, QPoint(w->width() / 2, up ? w->height() / 4 : w->height() * 3 / 4));
  kzt_test::ClickAt(window, at);
}

// A stepped field: its element and its range, by hand.
struct StepCase {
  // The edit the stepper serves, the element it writes, and the inclusive range expected of it.
  TEdit* edit;
  TXmlNode* stored;
  int min, max;
};

// From each end of its range a step outward stays there and one inward
// writes the next number; `refill` shows the element afresh.
void expectRanges(TForm& panel, const std::vector<StepCase>& cases, const std::function<void()>& refill) {
  // Each end in turn: the element is set to the end, refilled, stepped outward (must stay) and
  // inward (must move by one); for -4..4 that gives 4, 4, 3 and then -4, -4, -3.
  for (const StepCase& c : cases) {
    ASSERT_NE(c.stored, nullptr);
    const std::string what = c.stored->name;
    for (const bool up : {true, false}) {
      const int end = up ? c.max : c.min;
      c.stored->setText(std::to_string(end));
      refill();
      // The stepper is looked up afresh after each refill, not held across refills.
      TUpDown* stepper = stepperOf(panel, c.edit);
      ASSERT_NE(stepper, nullptr) << what;
      step(stepper, up);
      EXPECT_EQ(c.stored->getText(), std::to_string(end)) << what << (up ? " up" : " down");
      step(stepper, !up);
      EXPECT_EQ(c.stored->getText(), std::to_string(up ? end - 1 : end + 1)) << what << (up ? " up" : " down");
    }
  }
}

// The seven attribute fields, each 1..5, in the order the panels hold them.
std::vector<StepCase> attributeCases(TEdit* const (&edits)[7], TXmlNode* attributes) {
  // The names must stay in the same order as the panel's seven attribute edits, since they are
  // paired by index.
  const char* const names[7] = {"leadership", "integrity", "experience", "issue_familiarity",
                                "charisma",   "stamina",   "debating"};
  std::vector<StepCase> cases;
  for (int i = 0; i < 7; ++i) cases.push_back({edits[i], attributes->getChildByName(names[i]), 1, 5});
  return cases;
}

TEST_F(EditPanels, CandidateStepsKeepToTheirRanges) {
  TLeaderEditForm& panel = *form->leaderPanel;
  // Age and influence 0..100, language bonus -4..4, the rest 1..5.
  expectRanges(panel, attributeCases(panel.AttributeEdits, child("leader", "BLU1", "attributes")), [this] {
    showParty(0);
    showLeader(0, 0);
  });
  expectRanges(panel,
               {
                   {panel.AgeEdit, child("leader", "BLU1", "age"), 0, 100},
                   {panel.PIPsEdit, child("leader", "BLU1", "political_influence_points"), 0, 100},
                   {panel.LanguageBonusEdit, child("leader", "BLU1", "language_bonus"), -4, 4},
                   {panel.EstablishedEdit, child("leader", "BLU1", "established_primaries"), 1, 5},
               },
               [this] {
                 showParty(0);
                 showLeader(0, 0);
               });
}

TEST_F(EditPanels, CandidateTextsKeepToTheirLengths) {
  TLeaderEditForm& panel = *form->leaderPanel;
  // Typed texts stop at their lengths: title 15, names 20, descriptions 450.
  showLeader(0, 0);
  // 500 characters is more than any limit checked here, so every field must cut the text.
  const std::string longText(500, 'x');
  const struct {
    TEdit* edit;
    const char* path;
    size_t length;
  } edits[] = {{panel.TitleEdit, "title", 15}, {panel.FirstNameEdit, "firstname", 20}, {panel.LastNameEdit, "lastname", 20}};
  for (const auto& e : edits) {
    // Clearing first means the stored text comes only from typing, cut at the field's limit.
    e.edit->LineEdit()->clear();
    type(e.edit, longText);
    EXPECT_EQ(child("leader", "BLU1", e.path)->getText(), std::string(e.length, 'x')) << e.path;
  }
  for (TMemo* memo : {panel.PrimariesDescriptionMemo, panel.GeneralElectionMemo}) {
    memo->Text = "";
    // The memo gets focus and real key clicks, so its 450 limit applies as it would to typing.
    memo->SetFocus();
    QTest::keyClicks(memo->TextEdit(), QString::fromStdString(longText));
    EXPECT_EQ(std::string(memo->Text).size(), 450u);
  }
  EXPECT_EQ(child("leader", "BLU1", "primaries_description")->getText(), std::string(450, 'x'));
  EXPECT_EQ(child("leader", "BLU1", "generalelection_description")->getText(), std::string(450, 'x'));
}

TEST_F(EditPanels, PartyAndRunningMateStepsKeepToTheirRangesAndTextsToTheirLengths) {
  TPartyEditForm& party = *form->partyPanel;
  // Established 1..5; credits of a chosen ad type 0..100.
  TXmlNode* credits = child("party", "BLU", "advertising/ad_credits")->getChild(0)->getChildByName("credits");
  expectRanges(party,
               {{party.EstablishedEdit, child("party", "BLU", "established"), 1, 5},
                {party.AdCreditsEdit, credits, 0, 100}},
               [this, &party] {
                 showParty(1);
                 showParty(0);
                 // The advertising page is made active and the first selected type clicked so the
                 // credits stepper is visible and bound.
                 party.PageControl->ActivePage = party.AdvertisingSheet;
                 clickEntry(party.SelectedAdTypeList, 0);
               });
  // Typed texts stop at their lengths: name 20, abbreviation 3.
  showParty(0);
  for (const auto& [edit, path, length] : {std::tuple{party.PartyNameEdit, "name", size_t{20}},
                                           std::tuple{party.AbbreviationEdit, "abbreviation", size_t{3}}}) {
    edit->LineEdit()->clear();
    type(edit, std::string(30, 'x'));
    EXPECT_EQ(child("party", "BLU", path)->getText(), std::string(length, 'x')) << path;
  }

  // The running mate: age 0..100, cost 0..5, home bonus 0..100, the rest 1..5.
  TVeepEditForm& mate = *form->veepPanel;
  // A bonus entry for BRK, Dell Zennor's home region, so the home bonus field is bound to it.
  TXmlNode* bonus = addHomeBonus("BLUV1", "BRK")->getChildByName("bonus");
  expectRanges(mate,
               {
                   {mate.AgeEdit, child("viceleader", "BLUV1", "age"), 0, 100},
                   {mate.PIPsCostEdit, child("viceleader", "BLUV1", "political_points_cost"), 0, 5},
                   {mate.HomeRegionBonusEdit, bonus, 0, 100},
               },
               [this] {
                 showMate(0, 1);
                 showMate(0, 0);
               });
  expectRanges(mate, attributeCases(mate.AttributeEdits, child("viceleader", "BLUV1", "attributes")), [this] {
    showMate(0, 1);
    showMate(0, 0);
  });
}

TEST_F(EditPanels, TheLeaderColourOpensOnTheStoredWordAndWritesTheChoice) {
  TLeaderEditForm& panel = *form->leaderPanel;
  showLeader(0, 0);
  TXmlNode* colour = child("leader", "BLU1", "leader_color");
  const std::string stored = colour->getText();
  // Brown must differ from the stored word or the OK check would prove nothing.
  ASSERT_NE(stored, "brown");
  QWidget* window = form->Handle();
  TControl* swatch = panel.LeaderColorImage;
  // The swatch centre is taken in its parent's coordinates and mapped to the window, where the
  // click is sent.
  const QPoint at = swatch->Parent()->ContainerWidget()->mapTo(
      window, QPoint(swatch->Left + swatch->Width / 2, swatch->Top + swatch->Height / 2));
  // Cancel keeps the word; OK writes the chosen one and repaints.
  for (const bool ok : {false, true}) {
    std::string opened;
    Application->ScriptModal([&](TForm& f) {
      auto& chooser = dynamic_cast<TChangeColourForm&>(f);
      opened = chooser.colourName;
      chooser.ListBox1->ItemIndex = 11;
      chooser.ListBox1Click(nullptr);
      (ok ? chooser.OkButton : chooser.CancelButton)->Click();
    });
    kzt_test::ClickAt(window, at);
    EXPECT_EQ(opened, stored) << ok;
    EXPECT_EQ(colour->getText(), ok ? "brown" : stored);
  }
  // The swatch: the lightened colour above, the plain one below.
  TCanvas& drawn = *panel.LeaderColorImage->Picture->Bitmap->Canvas;
  // The top row is the lightened shade (0) and the lower row the plain one (1).
  EXPECT_EQ(drawn.Pixels[20][1], colourFromName("brown", 0));
  EXPECT_EQ(drawn.Pixels[20][40], colourFromName("brown", 1));
  EXPECT_NE(colourFromName("brown", 0), colourFromName("brown", 1));
}

TEST_F(EditPanels, APasteIntoANumberFieldIsTakenWholeOrNotAtAll) {
  TLeaderEditForm& panel = *form->leaderPanel;
  showLeader(0, 0);
  QWidget* window = form->Handle();
  TXmlNode* funds = child("leader", "BLU1", "starting_funds");
  const std::string stored = funds->getText();
  // Ctrl+V, as typed: a text that is no number is shown as pasted, told,
  // and not written.
  QApplication::clipboard()->setText("1,250 000 $");
  // A click gives the field focus; Ctrl+A then Ctrl+V replace its whole text, as a user would.
  kzt_test::ClickAt(window, kzt_test::CentreIn(window, panel.StartingFundsEdit->LineEdit()));
  kzt_test::PressKey(window, Qt::Key_A, Qt::ControlModifier);
  kzt_test::PressKey(window, Qt::Key_V, Qt::ControlModifier);
  // The pasted text is kept in the field and noted, but the element keeps what it held.
  EXPECT_EQ(panel.StartingFundsEdit->getText(), "1,250 000 $");
  EXPECT_EQ(funds->getText(), stored);
  EXPECT_EQ(panel.noteOf(panel.StartingFundsEdit), "Not a whole number");
  // The edit menu's paste of a whole number is written.
  QApplication::clipboard()->setText("125000");
  panel.StartingFundsEdit->LineEdit()->selectAll();
  // The line edit's own paste, as the edit menu does it; a valid number is written and the note is
  // cleared.
  panel.StartingFundsEdit->LineEdit()->paste();
  EXPECT_EQ(funds->getText(), "125000");
  EXPECT_EQ(panel.noteOf(panel.StartingFundsEdit), "");
  // A text field takes a paste as it is.
  QApplication::clipboard()->setText("Dr.");
  // A text field takes the pasted text as it is, within its length.
  panel.TitleEdit->LineEdit()->selectAll();
  panel.TitleEdit->LineEdit()->paste();
  EXPECT_EQ(child("leader", "BLU1", "title")->getText(), "Dr.");
}

}  // namespace
