// The candidate panel's list pages: running mates, crusaders, percentages.
#include "editor/leader_edit_form.h"
#include "editor/person_elements.h"
#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/forms/track_bar.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

const char* const kShareNames[5] = {"starting_percentage", "committed", "leaning", "undecided", "alienated"};
const char* const kShareCaptions[5] = {"Starting Percentage", "Committed Percentage", "Leaning Percentage",
                                       "Undecided Percentage", "Alienated Percentage"};
const char* const kCrusaderFields[5] = {"first_name", "last_name", "political_points_cost", "base_power",
                                        "last_for_days"};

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

std::string textOf(const TXmlNode* element, const char* name) {
  const TXmlNode* child = childOf(element, name);
  return child ? child->getText() : std::string();
}

TXmlNode* addLeaf(TXmlNode& to, const char* name, const char* text) {
  auto leaf = std::make_unique<TXmlNode>(&to);
  leaf->name = name;
  leaf->setText(text);
  return to.getChild(to.addChild(std::move(leaf)));
}

}  // namespace

void TLeaderEditForm::buildListPages(TTabSheet* veeps, TTabSheet* crusaders, TTabSheet* percentages) {
  makeLabel(veeps, "Other Vice Leaders", 8, 8);
  AvailableVeepList = makeListBox(this, veeps, 8, 24, 180, 250);
  makeLabel(veeps, "Selected Vice Leaders", 250, 8);
  SelectedVeepList = makeListBox(this, veeps, 250, 24, 180, 250);
  for (TListBox* list : {AvailableVeepList, SelectedVeepList}) {
    // A click toggles one entry.
    list->MultiSelect = true;
    list->ExtendedSelect = false;
  }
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
  PIPCostEdit = makeStepEdit(crusaders, "Political Points Cost", 200, 48, 0, 100, &PIPCostUpDown);
  BasePowerEdit = makeStepEdit(crusaders, "Base Power", 330, 48, 0, 100, &BasePowerUpDown);
  LastForDaysEdit = makeNumberEdit(crusaders, "Days (-1 Unlimited)", 200, 88, 80, "parties.xml", "last_for_days", "crusader");
  AddCrusaderButton = makeButton(this, crusaders, "Add New", 8, 252, 80);
  AddCrusaderButton->OnClick = [this](TObject* s) { AddCrusaderButtonClick(s); };
  RemoveCrusaderButton = makeButton(this, crusaders, "Delete", 100, 252, 80);
  RemoveCrusaderButton->OnClick = [this](TObject* s) { RemoveCrusaderButtonClick(s); };

  PercentageRegionsList = makeListBox(this, percentages, 8, 8, 160, 270);
  PercentageRegionsList->MultiSelect = true;
  PercentageRegionsList->ExtendedSelect = true;
  PercentageRegionsList->OnClick = [this](TObject* s) { PercentageRegionsListClick(s); };
  for (int i = 0; i < 5; ++i) {
    PercentageEdits[i] = makeNumberEdit(percentages, kShareCaptions[i], 180, 8 + i * 40, 100, "percentages.xml", kShareNames[i]);
    PercentageEdits[i]->OnChange = [this, i](TObject*) { percentageChanged(i); };
  }
  StartingPercentageEdit = PercentageEdits[0];
  CommittedPercentageEdit = PercentageEdits[1];
  LeaningPercentageEdit = PercentageEdits[2];
  UndecidedPercentageEdit = PercentageEdits[3];
  AlienatedPercentageEdit = PercentageEdits[4];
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
  AvailableVeepList->Items->Clear();
  SelectedVeepList->Items->Clear();
  TXmlNode* chosen = childOf(leaderNode, "viceleaders");
  bind(SelectedVeepList, chosen);
  TXmlNode* mates = childOf(partyNode, "viceleaders");
  const std::string ownId = idOf(leaderNode);
  for (int i = 0; mates && i < mates->getChildCount(); ++i) {
    TXmlNode* mate = mates->getChild(i);
    const std::string id = idOf(mate);
    if (id == ownId) continue;
    const bool selected = chosen && chosen->findChildByAttribute("viceleader", "id", id);
    (selected ? SelectedVeepList : AvailableVeepList)->Items->AddObject(personCaption(*mate), mate);
  }
}

void TLeaderEditForm::moveVeeps(bool toSelected, bool all) {
  TXmlNode* chosen = boundTo(SelectedVeepList);
  if (!chosen) return;
  TListBox* from = toSelected ? AvailableVeepList : SelectedVeepList;
  TListBox* to = toSelected ? SelectedVeepList : AvailableVeepList;
  for (int i = 0; i < from->Items->Count();) {
    if (!all && !from->Selected(i)) {
      ++i;
      continue;
    }
    auto* mate = static_cast<TXmlNode*>(from->Items->Objects(i));
    const std::string id = idOf(mate);
    if (toSelected) {
      auto entry = std::make_unique<TXmlNode>(chosen);
      entry->name = "viceleader";
      entry->setAttribute("id", id);
      chosen->addChild(std::move(entry));
    } else if (TXmlNode* entry = chosen->findChildByAttribute("viceleader", "id", id)) {
      chosen->removeChild(entry);
    }
    to->Items->AddObject(from->Items->Get(i), mate);
    from->Items->Delete(i);
  }
}

void TLeaderEditForm::AddButtonClick(TObject*) { moveVeeps(true, false); }
void TLeaderEditForm::AddAllButtonClick(TObject*) { moveVeeps(true, true); }
void TLeaderEditForm::RemoveButtonClick(TObject*) { moveVeeps(false, false); }
void TLeaderEditForm::RemoveAllButtonClick(TObject*) { moveVeeps(false, true); }

void TLeaderEditForm::loadCrusaders() {
  CrusadersList->Items->Clear();
  TXmlNode* crusaders = childOf(leaderNode, "crusaders");
  bind(CrusadersList, crusaders);
  for (int i = 0; crusaders && i < crusaders->getChildCount(); ++i) {
    TXmlNode* crusader = crusaders->getChild(i);
    CrusadersList->Items->AddObject(textOf(crusader, "first_name") + " " + textOf(crusader, "last_name"), crusader);
  }
  bindCrusader(nullptr);
}

void TLeaderEditForm::bindCrusader(TXmlNode* crusader) {
  Filling quiet(this);
  TEdit* fields[5] = {CrusaderFirstEdit, CrusaderLastEdit, PIPCostEdit, BasePowerEdit, LastForDaysEdit};
  for (int i = 0; i < 5; ++i) {
    fill(fields[i], crusader, kCrusaderFields[i]);
    // With no crusader chosen there is nothing to edit.
    fields[i]->Enabled = crusader != nullptr;
  }
  PIPCostUpDown->Enabled = BasePowerUpDown->Enabled = crusader != nullptr;
  RemoveCrusaderButton->Enabled = crusader != nullptr;
}

void TLeaderEditForm::CrusadersListClick(TObject*) {
  const int index = CrusadersList->ItemIndex;
  bindCrusader(index >= 0 ? static_cast<TXmlNode*>(CrusadersList->Items->Objects(index)) : nullptr);
}

void TLeaderEditForm::recaptionCrusader() {
  const int index = CrusadersList->ItemIndex;
  if (filling() || index < 0) return;
  auto* crusader = static_cast<TXmlNode*>(CrusadersList->Items->Objects(index));
  CrusadersList->Items->Put(index, textOf(crusader, "first_name") + " " + textOf(crusader, "last_name"));
  CrusadersList->Items->PutObject(index, crusader);
  CrusadersList->ItemIndex = index;
}

void TLeaderEditForm::AddCrusaderButtonClick(TObject*) {
  TXmlNode* crusaders = boundTo(CrusadersList);
  if (!crusaders) return;
  // Ids stay apart within the candidate, so a crusader can be told from
  // the others by its id.
  std::string id = "new_crusader";
  for (int n = 2; crusaders->findChildByAttribute("crusader", "id", id); ++n) id = "new_crusader_" + std::to_string(n);
  auto crusader = std::make_unique<TXmlNode>(crusaders);
  crusader->name = "crusader";
  crusader->setAttribute("id", id);
  addLeaf(*crusader, "first_name", "New");
  addLeaf(*crusader, "last_name", "Crusader");
  addLeaf(*crusader, "political_points_cost", "0");
  addLeaf(*crusader, "base_power", "1");
  addLeaf(*crusader, "last_for_days", "-1");
  TXmlNode* added = crusaders->getChild(crusaders->addChild(std::move(crusader)));
  CrusadersList->ItemIndex = CrusadersList->Items->AddObject("New Crusader", added);
  bindCrusader(added);
}

void TLeaderEditForm::RemoveCrusaderButtonClick(TObject*) {
  TXmlNode* crusaders = boundTo(CrusadersList);
  const int index = CrusadersList->ItemIndex;
  if (!crusaders || index < 0) return;
  auto* crusader = static_cast<TXmlNode*>(CrusadersList->Items->Objects(index));
  bindCrusader(nullptr);
  crusaders->removeChild(crusader);
  CrusadersList->Items->Delete(index);
  CrusadersList->ItemIndex = -1;
}

void TLeaderEditForm::loadPercentages() {
  TXmlNode* root = scenarioData ? scenarioData->getPercentages() : nullptr;
  fill(UniversalAlienatedEdit, root, "universal_alienated");
  PercentageRegionsList->Items->Clear();
  TXmlNode* regions = childOf(root, "political_units");
  TXmlNode* units = scenarioData ? scenarioData->getPoliticalUnits() : nullptr;
  const std::string partyId = idOf(partyNode), leaderId = idOf(leaderNode);
  for (int i = 0; regions && i < regions->getChildCount(); ++i) {
    TXmlNode* region = regions->getChild(i);
    const std::string regionId = idOf(region);
    TXmlNode* unit = units ? units->findNodeByAttribute("political_unit", "id", regionId) : nullptr;
    TXmlNode* party = childOf(region, "parties");
    party = party ? party->findNodeByAttribute("party", "id", partyId) : nullptr;
    TXmlNode* entry = party ? party->findNodeByAttribute("leader", "id", leaderId) : nullptr;
    PercentageRegionsList->Items->AddObject(unit ? textOf(unit, "name") : regionId, entry);
  }
  Filling quiet(this);
  for (TEdit* edit : PercentageEdits) {
    edit->Text = "";
    settle(edit);
  }
  enablePercentageFields();
}

void TLeaderEditForm::enablePercentageFields() {
  for (TEdit* edit : PercentageEdits) edit->Enabled = PercentageRegionsList->SelCount > 0;
}

void TLeaderEditForm::PercentageRegionsListClick(TObject*) {
  const int focused = PercentageRegionsList->ItemIndex;
  enablePercentageFields();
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
  for (int i = 0; i < PercentageRegionsList->Items->Count(); ++i) {
    if (!PercentageRegionsList->Selected(i)) continue;
    // A region without the candidate's entry has nothing to write into.
    if (TXmlNode* value =
            childOf(static_cast<TXmlNode*>(PercentageRegionsList->Items->Objects(i)), kShareNames[field])) {
      remember(PercentageEdits[field], value);
      value->setText(text);
    }
  }
}

void TLeaderEditForm::SelectAllButtonClick(TObject*) {
  const int count = PercentageRegionsList->Items->Count();
  if (count == 0) return;
  PercentageRegionsList->ItemIndex = 0;
  for (int i = count - 1; i >= 0; --i) PercentageRegionsList->SetSelected(i, true);
  enablePercentageFields();
}
