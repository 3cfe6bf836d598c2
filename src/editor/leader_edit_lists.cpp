// The candidate panel's list pages: running mates, crusaders, percentages.
#include "editor/leader_edit_form.h"

#include <QListWidget>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "editor/person_elements.h"
#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/forms/track_bar.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

// Element names of the five shares inside a candidate's entry in a region. Index i matches
// kShareCaptions[i] and PercentageEdits[i], and percentageChanged(i) writes into the child named
// kShareNames[i].
const char* const kShareNames[5] = {"starting_percentage", "committed", "leaning", "undecided", "alienated"};
const char* const kShareCaptions[5] = {"Starting Percentage", "Committed Percentage", "Leaning Percentage",
                                       "Undecided Percentage", "Alienated Percentage"};
// Child element names read into the crusader fields, in the order of bindCrusader's field array:
// first name, last name, cost, power, days.
const char* const kCrusaderFields[5] = {"first_name", "last_name", "political_points_cost", "base_power",
                                        "last_for_days"};

// Creates the button through the panel's make, parents it and places it. Height is fixed at 25;
// the default width of 41 is what the four arrow buttons use.
TButton* makeButton(TEditPanel* panel, TWinControl* parent, const char* caption, int left, int top, int width = 41) {
  auto* button = panel->make<TButton>();
  button->Parent = parent;
  button->Caption = caption;
  button->SetBounds(left, top, width, 25);
  return button;
}

TListBox* makeListBox(TEditPanel* panel, TWinControl* parent, int left, int top, int width, int height) {
  auto* list = panel->make<TListBox>();
  list->Parent = parent;
  list->SetBounds(left, top, width, height);
  return list;
}

// Gives the named child's text, or an empty string when childOf finds no such child.
std::string textOf(const TXmlNode* element, const char* name) {
  const TXmlNode* child = childOf(element, name);
  return child ? child->getText() : std::string();
}

// A crusader's row: first and last name, never an empty row.
std::string crusaderCaption(const TXmlNode& crusader) {
  // Example: first "Ann" and no last name gives "Ann ". With both missing the caption is " ",
  // which trims to empty, so unnamed("") is shown instead.
  const std::string caption = textOf(&crusader, "first_name") + " " + textOf(&crusader, "last_name");
  return Trim(caption).empty() ? unnamed("") : caption;
}

// The unique_ptr is moved into the parent, so the returned pointer is read back through the index
// addChild gives, not from leaf.
TXmlNode* addLeaf(TXmlNode& to, const char* name, const char* text) {
  auto leaf = std::make_unique<TXmlNode>(&to);
  leaf->name = name;
  leaf->setText(text);
  return to.getChild(to.addChild(std::move(leaf)));
}

}  // namespace

// Creates and wires the controls of the three list pages. The load and click methods below use the
// lists and fields it creates.
void TLeaderEditForm::buildListPages(TTabSheet* veeps, TTabSheet* crusaders, TTabSheet* percentages) {
  makeLabel(veeps, "Other Vice Leaders", 8, 8);
  AvailableVeepList = makeListBox(this, veeps, 8, 24, 180, 250);
  makeLabel(veeps, "Selected Vice Leaders", 250, 8);
  SelectedVeepList = makeListBox(this, veeps, 250, 24, 180, 250);
  for (TListBox* list : {AvailableVeepList, SelectedVeepList}) {
    // A click toggles one entry.
    list->MultiSelect = true;
    list->ExtendedSelect = false;
    // A long name gives way in its middle, so that the mark at the end of a
    // rival's entry stays in view.
    list->List()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->List()->setTextElideMode(Qt::ElideMiddle);
  }
  // The four move buttons stand in one column between the two lists, 35 apart.
  AddButton = makeButton(this, veeps, ">", 198, 60);
  AddButton->OnClick = [this](TObject* s) { AddButtonClick(s); };
  AddAllButton = makeButton(this, veeps, ">>", 198, 95);
  AddAllButton->OnClick = [this](TObject* s) { AddAllButtonClick(s); };
  RemoveButton = makeButton(this, veeps, "<", 198, 130);
  RemoveButton->OnClick = [this](TObject* s) { RemoveButtonClick(s); };
  RemoveAllButton = makeButton(this, veeps, "<<", 198, 165);
  RemoveAllButton->OnClick = [this](TObject* s) { RemoveAllButtonClick(s); };

  makeLabel(crusaders, "Crusaders", 8, 8);
  CrusadersList = makeListBox(this, crusaders, 8, 24, 180, 220);
  CrusadersList->OnClick = [this](TObject* s) { CrusadersListClick(s); };
  CrusaderFirstEdit = makeEdit(crusaders, "First Name", 200, 8, 120, 20);
  CrusaderLastEdit = makeEdit(crusaders, "Last Name", 330, 8, 120, 20);
  for (TEdit* edit : {CrusaderFirstEdit, CrusaderLastEdit})
    edit->OnChange = [this, edit](TObject*) {
      write(edit, edit->Text);
      recaptionCrusader();
    };
  // Cost and power take 0 to 100 through an up-down control, stored in PIPCostUpDown and
  // BasePowerUpDown for bindCrusader to enable.
  PIPCostEdit = makeStepEdit(crusaders, "Political Points Cost", 200, 48, 0, 100, &PIPCostUpDown);
  BasePowerEdit = makeStepEdit(crusaders, "Base Power", 330, 48, 0, 100, &BasePowerUpDown);
  LastForDaysEdit = makeNumberEdit(crusaders, "Days (-1 Unlimited)", 200, 88, 80, "parties.xml", "last_for_days", "crusader");
  AddCrusaderButton = makeButton(this, crusaders, "Add New", 8, 252, 80);
  AddCrusaderButton->OnClick = [this](TObject* s) { AddCrusaderButtonClick(s); };
  RemoveCrusaderButton = makeButton(this, crusaders, "Delete", 100, 252, 80);
  RemoveCrusaderButton->OnClick = [this](TObject* s) { RemoveCrusaderButtonClick(s); };

  // Unlike the running-mate lists, ExtendedSelect is on here, so Ctrl-click adds regions to the
  // selection as the help text says.
  PercentageRegionsList = makeListBox(this, percentages, 8, 8, 160, 270);
  PercentageRegionsList->MultiSelect = true;
  PercentageRegionsList->ExtendedSelect = true;
  PercentageRegionsList->OnClick = [this](TObject* s) { PercentageRegionsListClick(s); };
  for (int i = 0; i < 5; ++i) {
    PercentageEdits[i] = makeNumberEdit(percentages, kShareCaptions[i], 180, 8 + i * 40, 100, "percentages.xml", kShareNames[i]);
    // i is captured by value, so each edit reports its own share index.
    PercentageEdits[i]->OnChange = [this, i](TObject*) { percentageChanged(i); };
  }
  // The named fields alias the array entries, so either name reaches the same edit.
  StartingPercentageEdit = PercentageEdits[0];
  CommittedPercentageEdit = PercentageEdits[1];
  LeaningPercentageEdit = PercentageEdits[2];
  UndecidedPercentageEdit = PercentageEdits[3];
  AlienatedPercentageEdit = PercentageEdits[4];
  // Filled from the percentages root in loadPercentages; no change handler is set on it here.
  UniversalAlienatedEdit = makeNumberEdit(percentages, "Universal Alienated Percentage", 180, 210, 100, "percentages.xml",
                                          "universal_alienated");
  SelectAllButton = makeButton(this, percentages, "Select All", 8, 282, 80);
  SelectAllButton->OnClick = [this](TObject* s) { SelectAllButtonClick(s); };
  PercentagesHelpMemo = make<TMemo>();
  PercentagesHelpMemo->Parent = percentages;
  PercentagesHelpMemo->SetBounds(312, 8, 164, 190);
  PercentagesHelpMemo->ReadOnly = true;
  for (const char* line :
       {"You can modify percentages for multiple ", "regions at a time by:", "   - Hold Ctrl Key down",
        "   - Click on each region you want to modify.", "   - Release Ctrl Key.",
        "Any percentage modifications will affect all ", "selected regions."})
    PercentagesHelpMemo->Lines->Add(line);
}

void TLeaderEditForm::loadViceLeaders() {
  // Both lists are cleared first so a reload does not append to the last candidate's rows.
  AvailableVeepList->Items->Clear();
  SelectedVeepList->Items->Clear();
  TXmlNode* chosen = childOf(leaderNode, "viceleaders");
  // The right-hand list is bound to the candidate's viceleaders element. moveVeeps reads it back
  // with boundTo and does nothing when the candidate has none.
  bind(SelectedVeepList, chosen);
  const std::string ownId = idOf(leaderNode);
  TXmlNode* rivals = childOf(partyNode, "leaders");
  // Whom the candidate may have on his list, each id once, in the party's
  // order: its running mates, then his rivals (an entry of the party under a
  // rival's id stands for him). Once beaten at the convention a rival joins
  // the party's running mates, and the nominee is offered those his list
  // names.
  std::vector<std::pair<TXmlNode*, std::string>> offerable;
  // The first entry for an id wins. Example: a party running mate whose id "b" is also a rival
  // goes in through the first loop with the rival's caption, and the second loop's rival "b" is
  // skipped.
  const auto add = [&](TXmlNode* person, std::string caption) {
    const std::string id = idOf(person);
    for (const auto& [other, shown] : offerable)
      if (idOf(other) == id) return;
    offerable.emplace_back(person, std::move(caption));
  };
  const auto rivalCaption = [](const TXmlNode& rival) { return shownCaption(rival) + " (rival)"; };
  TXmlNode* mates = childOf(partyNode, "viceleaders");
  for (int i = 0; mates && i < mates->getChildCount(); ++i) {
    TXmlNode* mate = mates->getChild(i);
    const std::string id = idOf(mate);
    // The candidate is never offered as his own running mate.
    if (id == ownId) continue;
    if (TXmlNode* rival = rivals ? rivals->findChildByAttribute("leader", "id", id) : nullptr)
      add(rival, rivalCaption(*rival));
    else
      add(mate, shownCaption(*mate));
  }
  // Rivals who are not among the party's running mates follow, in the leaders' order.
  for (int i = 0; rivals && i < rivals->getChildCount(); ++i)
    if (TXmlNode* rival = rivals->getChild(i); idOf(rival) != ownId) add(rival, rivalCaption(*rival));
  // The right-hand list is the candidate's list as the file holds it, in
  // its order, which is the order the game offers it in; what it holds that
  // is never offered is shown too, so that the author can take it off.
  std::set<std::string> listed;
  for (int i = 0; chosen && i < chosen->getChildCount(); ++i) {
    TXmlNode* entry = chosen->getChild(i);
    const std::string id = idOf(entry);
    // Entries with no id, and repeats of an id, are skipped, so a duplicated id shows once.
    if (id.empty() || !listed.insert(id).second) continue;
    const auto known = std::find_if(offerable.begin(), offerable.end(),
                                    [&](const auto& person) { return idOf(person.first) == id; });
    // An offered person's row carries that person's element. Any other row carries the list entry
    // itself, and moveVeeps's parent test relies on this difference.
    if (known != offerable.end())
      SelectedVeepList->Items->AddObject(known->second, known->first);
    else
      SelectedVeepList->Items->AddObject(
          id == ownId ? shownCaption(*leaderNode) + " (own id)" : id + " (not of the party)", entry);
  }
  // What is left on the left is everyone offerable who is not already listed.
  for (const auto& [person, caption] : offerable)
    if (!listed.count(idOf(person))) AvailableVeepList->Items->AddObject(caption, person);
}

void TLeaderEditForm::moveVeeps(bool toSelected, bool all) {
  TXmlNode* chosen = boundTo(SelectedVeepList);
  if (!chosen) return;
  // The owner is told through onEdited, when one is set, before the element changes.
  if (onEdited) onEdited();
  TListBox* from = toSelected ? AvailableVeepList : SelectedVeepList;
  TListBox* to = toSelected ? SelectedVeepList : AvailableVeepList;
  // i advances only when a row is skipped, because deleting row i moves the next row into place i.
  for (int i = 0; i < from->Items->Count();) {
    if (!all && !from->Selected(i)) {
      ++i;
      continue;
    }
    auto* person = static_cast<TXmlNode*>(from->Items->Objects(i));
    const std::string id = idOf(person);
    // An id the list alone holds goes with its entry.
    const bool onlyListed = person->parent == chosen;
    // Adding appends a new viceleader element with the person's id, so the file's order is the
    // order of the moves.
    if (toSelected) {
      auto entry = std::make_unique<TXmlNode>(chosen);
      entry->name = "viceleader";
      entry->setAttribute("id", id);
      chosen->addChild(std::move(entry));
    } else {
      // Every entry of the id: the page shows it once.
      while (TXmlNode* entry = chosen->findChildByAttribute("", "id", id)) chosen->removeChild(entry);
    }
    // A row that stood only for a list entry is dropped rather than offered on the left.
    if (!onlyListed) to->Items->AddObject(from->Items->Get(i), person);
    from->Items->Delete(i);
  }
}

void TLeaderEditForm::AddButtonClick(TObject*) { moveVeeps(true, false); }
void TLeaderEditForm::AddAllButtonClick(TObject*) { moveVeeps(true, true); }
void TLeaderEditForm::RemoveButtonClick(TObject*) { moveVeeps(false, false); }
void TLeaderEditForm::RemoveAllButtonClick(TObject*) { moveVeeps(false, true); }

void TLeaderEditForm::loadCrusaders() {
  CrusadersList->Items->Clear();
  // The list is bound to the candidate's crusaders element. The add and remove buttons do nothing
  // when the candidate has none.
  TXmlNode* crusaders = childOf(leaderNode, "crusaders");
  bind(CrusadersList, crusaders);
  for (int i = 0; crusaders && i < crusaders->getChildCount(); ++i) {
    TXmlNode* crusader = crusaders->getChild(i);
    CrusadersList->Items->AddObject(crusaderCaption(*crusader), crusader);
  }
  // After a reload no crusader is chosen, so the fields start disabled.
  bindCrusader(nullptr);
}

void TLeaderEditForm::bindCrusader(TXmlNode* crusader) {
  // While quiet lives, filling() reports true, which recaptionCrusader checks before renaming the
  // row.
  Filling quiet(this);
  TEdit* fields[5] = {CrusaderFirstEdit, CrusaderLastEdit, PIPCostEdit, BasePowerEdit, LastForDaysEdit};
  for (int i = 0; i < 5; ++i) {
    fill(fields[i], crusader, kCrusaderFields[i]);
    // With no crusader chosen there is nothing to edit.
    fields[i]->Enabled = crusader != nullptr;
  }
  // The up-down controls follow their edits, so a value cannot be stepped with no crusader bound.
  PIPCostUpDown->Enabled = BasePowerUpDown->Enabled = crusader != nullptr;
  RemoveCrusaderButton->Enabled = crusader != nullptr;
}

void TLeaderEditForm::CrusadersListClick(TObject*) {
  const int index = CrusadersList->ItemIndex;
  // An ItemIndex of -1 means no row is chosen, which unbinds the fields.
  bindCrusader(index >= 0 ? static_cast<TXmlNode*>(CrusadersList->Items->Objects(index)) : nullptr);
}

void TLeaderEditForm::recaptionCrusader() {
  const int index = CrusadersList->ItemIndex;
  // Nothing happens during a fill or when no row is chosen.
  if (filling() || index < 0) return;
  auto* crusader = static_cast<TXmlNode*>(CrusadersList->Items->Objects(index));
  CrusadersList->Items->Put(index, crusaderCaption(*crusader));
  // After Put the row is given its node and its selection again.
  CrusadersList->Items->PutObject(index, crusader);
  CrusadersList->ItemIndex = index;
}

void TLeaderEditForm::AddCrusaderButtonClick(TObject*) {
  TXmlNode* crusaders = boundTo(CrusadersList);
  if (!crusaders) return;
  // Ids stay apart within the candidate, so a crusader can be told from
  // the others by its id.
  std::string id = "new_crusader";
  // The first unused id among the crusader children is taken: "new_crusader", then
  // "new_crusader_2", "new_crusader_3" and so on.
  for (int n = 2; crusaders->findChildByAttribute("crusader", "id", id); ++n) id = "new_crusader_" + std::to_string(n);
  auto crusader = std::make_unique<TXmlNode>(crusaders);
  crusader->name = "crusader";
  crusader->setAttribute("id", id);
  // The defaults read as "New Crusader", cost 0, power 1 and days -1, which the days caption calls
  // unlimited.
  addLeaf(*crusader, "first_name", "New");
  addLeaf(*crusader, "last_name", "Crusader");
  addLeaf(*crusader, "political_points_cost", "0");
  addLeaf(*crusader, "base_power", "1");
  addLeaf(*crusader, "last_for_days", "-1");
  TXmlNode* added = crusaders->getChild(crusaders->addChild(std::move(crusader)));
  // AddObject returns the new row's index, which becomes the selection. The literal caption equals
  // what crusaderCaption gives for these defaults.
  CrusadersList->ItemIndex = CrusadersList->Items->AddObject("New Crusader", added);
  bindCrusader(added);
}

void TLeaderEditForm::RemoveCrusaderButtonClick(TObject*) {
  TXmlNode* crusaders = boundTo(CrusadersList);
  const int index = CrusadersList->ItemIndex;
  if (!crusaders || index < 0) return;
  auto* crusader = static_cast<TXmlNode*>(CrusadersList->Items->Objects(index));
  // The fields are unbound before the element is removed, so no edit stays bound to it.
  bindCrusader(nullptr);
  crusaders->removeChild(crusader);
  CrusadersList->Items->Delete(index);
  CrusadersList->ItemIndex = -1;
}

void TLeaderEditForm::loadPercentages() {
  // With no scenario data, root stays null and no region rows are added.
  TXmlNode* root = scenarioData ? scenarioData->getPercentages() : nullptr;
  fill(UniversalAlienatedEdit, root, "universal_alienated");
  PercentageRegionsList->Items->Clear();
  TXmlNode* regions = childOf(root, "political_units");
  TXmlNode* units = scenarioData ? scenarioData->getPoliticalUnits() : nullptr;
  const std::string partyId = idOf(partyNode), leaderId = idOf(leaderNode);
  for (int i = 0; regions && i < regions->getChildCount(); ++i) {
    TXmlNode* region = regions->getChild(i);
    const std::string regionId = idOf(region);
    // A region's row is captioned by its political unit's name, or by the region id when no unit
    // has that id.
    TXmlNode* unit = units ? units->findNodeByAttribute("political_unit", "id", regionId) : nullptr;
    TXmlNode* party = childOf(region, "parties");
    party = party ? party->findNodeByAttribute("party", "id", partyId) : nullptr;
    // The row's object is the candidate's entry in that region, or null when the region has no
    // entry for the party or the candidate.
    TXmlNode* entry = party ? party->findNodeByAttribute("leader", "id", leaderId) : nullptr;
    PercentageRegionsList->Items->AddObject(unit ? textOf(unit, "name") : regionId, entry);
  }
  Filling quiet(this);
  // The fields are blanked under filling, so percentageChanged only notes them and writes nothing.
  for (TEdit* edit : PercentageEdits) {
    edit->Text = "";
    settle(edit);
  }
  // A reload leaves no region selected, so the share fields are disabled.
  enablePercentageFields();
}

void TLeaderEditForm::enablePercentageFields() {
  for (TEdit* edit : PercentageEdits) edit->Enabled = PercentageRegionsList->SelCount > 0;
}

void TLeaderEditForm::PercentageRegionsListClick(TObject*) {
  // The focused row supplies the shown values even when several regions are selected.
  const int focused = PercentageRegionsList->ItemIndex;
  enablePercentageFields();
  // With nothing selected, the old text stays in the now-disabled fields.
  if (PercentageRegionsList->SelCount == 0 || focused < 0) return;
  auto* entry = static_cast<TXmlNode*>(PercentageRegionsList->Items->Objects(focused));
  // Showing a region's values writes nothing into the other selected ones.
  Filling quiet(this);
  for (int i = 0; i < 5; ++i) {
    PercentageEdits[i]->Text = textOf(entry, kShareNames[i]);
    settle(PercentageEdits[i]);
  }
}

void TLeaderEditForm::percentageChanged(int field) {
  // Under filling, the field is only noted; nothing is written into any region.
  if (filling()) {
    // Shown from a region: told only when typed.
    note(PercentageEdits[field], "");
    return;
  }
  if (!numberTaken(PercentageEdits[field])) {
    // Every selected region keeps what it held before the refused text.
    restore(PercentageEdits[field]);
    return;
  }
  const std::string text = PercentageEdits[field]->Text;
  // Example: with regions A and C selected and "40" typed into Committed, the committed elements
  // of both A and C get "40", while B is untouched.
  for (int i = 0; i < PercentageRegionsList->Items->Count(); ++i) {
    if (!PercentageRegionsList->Selected(i)) continue;
    // A region without the candidate's entry has nothing to write into.
    if (TXmlNode* value =
            childOf(static_cast<TXmlNode*>(PercentageRegionsList->Items->Objects(i)), kShareNames[field])) {
      // Each element is passed to remember before its text changes; restore uses this when a later
      // text is refused.
      remember(PercentageEdits[field], value);
      value->setText(text);
    }
  }
}

void TLeaderEditForm::SelectAllButtonClick(TObject*) {
  const int count = PercentageRegionsList->Items->Count();
  if (count == 0) return;
  // The first region becomes the focused row; every row is then selected and the share fields are
  // enabled.
  PercentageRegionsList->ItemIndex = 0;
  for (int i = count - 1; i >= 0; --i) PercentageRegionsList->SetSelected(i, true);
  enablePercentageFields();
}
