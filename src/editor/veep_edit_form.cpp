/*
 * Edits one running-mate element of the scenario XML. The constructor lays out the controls and
 * wires each one to a handler. setNode stores the element and its party, and showing the panel
 * runs load, which fills every control under a Filling guard so the change handlers skip the
 * values it writes. After that, each handler writes its control's value back into the element. The
 * region and bonus handlers also keep one bonus entry that moves with the home region, and
 * settleBonus records that entry.
 */
#include "editor/veep_edit_form.h"

#include "editor/leader_edit_form.h"
#include "editor/person_elements.h"
#include "platform/forms/edit.h"
#include "platform/forms/list_box.h"
#include "platform/forms/panels.h"
#include "platform/forms/track_bar.h"
#include "shared/xml/xml_node.h"

TVeepEditForm::TVeepEditForm(TComponent* owner) : TEditPanel(owner, "Edit Selected Vice President", 481, 535) {
  auto* information = make<TGroupBox>();
  information->Parent = this;
  information->Caption = "Information";
  information->SetBounds(8, 8, 465, 200);
  FirstNameEdit = makeEdit(information, "First Name", 8, 16, 140);
  onChange(FirstNameEdit, &TVeepEditForm::FirstNameEditChange);
  LastNameEdit = makeEdit(information, "Last Name", 160, 16, 140);
  onChange(LastNameEdit, &TVeepEditForm::LastNameEditChange);
  makeLabel(information, "Gender", 310, 16);
  GenderList = makeDropDown(information, 310, 30, 45);
  GenderList->Items->Add("M");
  GenderList->Items->Add("F");
  GenderList->OnChange = [this](TObject* s) { GenderListChange(s); };
  AgeEdit = makeNumberEdit(information, "Age", 8, 58, 41, "parties.xml", "age");
  onChange(AgeEdit, &TVeepEditForm::AgeEditChange);
  AgeUpDown = make<TUpDown>();
  AgeUpDown->Parent = information;
  AgeUpDown->Min = 0;
  AgeUpDown->Max = 100;
  AgeUpDown->Associate = AgeEdit;
  makeLabel(information, "Home Region", 80, 58);
  RegionList = makeDropDown(information, 80, 72, 160);
  RegionList->OnChange = [this](TObject* s) { RegionListChange(s); };
  makeLabel(information, "How Well Known", 250, 58);
  HowWellKnownList = makeDropDown(information, 250, 72, 100);
  for (const char* word : kHowWellKnownWords) HowWellKnownList->Items->Add(word);
  HowWellKnownList->OnChange = [this](TObject* s) { HowWellKnownListChange(s); };
  PIPsCostEdit = makeStepEdit(information, "Political Points Cost", 8, 100, 0, 5);
  onChange(PIPsCostEdit, &TVeepEditForm::PIPsCostEditChange);
  HomeRegionBonusEdit = makeStepEdit(information, "Home Bonus", 160, 100, 0, 100, &HomeRegionBonusUpDown);
  HomeRegionBonusEdit->OnChange = [this](TObject* s) { HomeRegionBonusEditChange(s); };

  auto* attributes = make<TGroupBox>();
  attributes->Parent = this;
  attributes->Caption = "Attributes";
  attributes->SetBounds(8, 216, 465, 120);
  for (int i = 0; i < 7; ++i)
    AttributeEdits[i] = makeStepEdit(attributes, kPersonAttributeCaptions[i], 8 + (i % 4) * 115, 16 + (i / 4) * 44, 1, 5);
  LeadershipEdit = AttributeEdits[0];
  IntegrityEdit = AttributeEdits[1];
  ExperienceEdit = AttributeEdits[2];
  IssueFamiliarityEdit = AttributeEdits[3];
  CharismaEdit = AttributeEdits[4];
  StaminaEdit = AttributeEdits[5];
  DebatingEdit = AttributeEdits[6];
  // The handlers are in the same order as AttributeEdits, so entry i of each array belongs to the
  // same attribute.
  void (TVeepEditForm::*attributeHandlers[7])(TObject*) = {
      &TVeepEditForm::LeadershipEditChange, &TVeepEditForm::IntegrityEditChange,
      &TVeepEditForm::ExperienceEditChange, &TVeepEditForm::IssueFamiliarityEditChange,
      &TVeepEditForm::CharismaEditChange,   &TVeepEditForm::StaminaEditChange,
      &TVeepEditForm::DebatingEditChange};
  for (int i = 0; i < 7; ++i) onChange(AttributeEdits[i], attributeHandlers[i]);

  OnShow = [this](TObject* s) { FormShow(s); };
}

void TVeepEditForm::setNode(TXmlNode* mate) {
  unbind();
  viceLeaderNode = mate;
  // The party is the mate's grandparent in the tree, or null when the mate or its parent is
  // missing.
  partyNode = mate && mate->parent ? mate->parent->parent : nullptr;
}

// The remembered bonus state is reset as well, so a later element never moves an entry that
// belongs to this one.
void TVeepEditForm::clearElement() {
  viceLeaderNode = nullptr;
  partyNode = nullptr;
  followingEntry_ = nullptr;
  followingFrom_.clear();
  homeFrom_.clear();
}

void TVeepEditForm::FormShow(TObject*) { load(); }

void TVeepEditForm::load() {
  Filling quiet(this);
  fill(FirstNameEdit, viceLeaderNode, "firstname");
  fill(LastNameEdit, viceLeaderNode, "lastname");
  fill(AgeEdit, viceLeaderNode, "age");
  fill(PIPsCostEdit, viceLeaderNode, "political_points_cost");
  // The region is bound and shown before the bonus, because the bonus entry is chosen by the home
  // region's id.
  bindChild(RegionList, viceLeaderNode, "home_political_unit");
  fillRegionList(RegionList, scenarioData, boundTo(RegionList));
  bindChild(HowWellKnownList, viceLeaderNode, "how_well_known");
  showHowWellKnown(HowWellKnownList, boundTo(HowWellKnownList));
  bindChild(GenderList, viceLeaderNode, "sex");
  showGender(GenderList, boundTo(GenderList));
  fill(HomeRegionBonusEdit, childOf(homeBonusEntry(idOf(boundTo(RegionList))), "bonus"));
  // Without an entry the bonus needs a home region to be written for.
  HomeRegionBonusEdit->Enabled = boundTo(HomeRegionBonusEdit) || !idOf(boundTo(RegionList)).empty();
  HomeRegionBonusUpDown->Enabled = HomeRegionBonusEdit->Enabled;
  // This is recorded after the bonus edit is bound, so the entry the edit shows is the one that
  // follows the home region.
  settleBonus();
  TXmlNode* attributes = childOf(viceLeaderNode, "attributes");
  for (int i = 0; i < 7; ++i) fill(AttributeEdits[i], attributes, kPersonAttributes[i]);
}

TXmlNode* TVeepEditForm::homeBonusEntry(const std::string& region) const {
  TXmlNode* bonuses = childOf(viceLeaderNode, "percentage_bonuses");
  if (TXmlNode* own = bonusEntryFor(region, nullptr)) return own;
  return bonuses && bonuses->getChildCount() > 0 ? bonuses->getChild(0) : nullptr;
}

TXmlNode* TVeepEditForm::bonusEntryFor(const std::string& region, const TXmlNode* except) const {
  TXmlNode* bonuses = childOf(viceLeaderNode, "percentage_bonuses");
  for (int i = 0; bonuses && !region.empty() && i < bonuses->getChildCount(); ++i)
    if (bonuses->getChild(i) != except && idOf(bonuses->getChild(i)) == region) return bonuses->getChild(i);
  return nullptr;
}

void TVeepEditForm::settleBonus() {
  TXmlNode* bonus = boundTo(HomeRegionBonusEdit);
  followingEntry_ = bonus ? bonus->parent : nullptr;
  followingFrom_ = idOf(followingEntry_);
  homeFrom_ = idOf(boundTo(RegionList));
}

void TVeepEditForm::RegionListChange(TObject*) {
  const int index = RegionList->ItemIndex;
  // Nothing is written while load is filling the list, when there is no element, or when no item
  // is selected.
  if (!viceLeaderNode || index < 0 || filling()) return;
  TXmlNode* home = boundTo(RegionList);
  // A mate without a home region element gets one, bound to the list so later changes reuse it.
  if (!home) bind(RegionList, home = childMade(viceLeaderNode, "home_political_unit"));
  const std::string region = idOf(static_cast<TXmlNode*>(RegionList->Items->Objects(index)));
  home->setAttribute("id", region);
  // The bonus shown beside the home region is that region's: an entry the
  // region has already is shown; else the entry that follows the home
  // region moves with it, so that the file gives the bonus where the panel
  // shows it, and never twice. Back at the home it had, and where another
  // entry is shown, the following entry is where it was: regions passed on
  // the way (stepping the list with the keys) keep nothing.
  TXmlNode* own = bonusEntryFor(region, followingEntry_);
  if (followingEntry_)
    followingEntry_->setAttribute("id", own || region == homeFrom_ ? followingFrom_ : region);
  {
    // The guard keeps the shown bonus from running HomeRegionBonusEditChange and writing that
    // value back.
    Filling quiet(this);
    fill(HomeRegionBonusEdit, childOf(own ? own : followingEntry_, "bonus"));
  }
  HomeRegionBonusEdit->Enabled = true;
  HomeRegionBonusUpDown->Enabled = true;
}

void TVeepEditForm::HomeRegionBonusEditChange(TObject*) {
  if (filling() || !viceLeaderNode) return;
  TXmlNode* home = boundTo(RegionList);
  TXmlNode* bonus = boundTo(HomeRegionBonusEdit);
  if (!bonus) {
    // A mate without a bonus entry gets one for his home region.
    if (idOf(home).empty()) return;
    TXmlNode* bonuses = childMade(viceLeaderNode, "percentage_bonuses");
    auto entry = std::make_unique<TXmlNode>(bonuses);
    entry->name = "political_unit";
    TXmlNode* added = bonuses->getChild(bonuses->addChild(std::move(entry)));
    bind(HomeRegionBonusEdit, bonus = childMade(added, "bonus"));
  }
  // Writing a bonus pins its entry to the current home region. This is how the first entry, shown
  // for a region that has no entry of its own, comes to name that region.
  if (home && bonus->parent) bonus->parent->setAttribute("id", idOf(home));
  bonus->setText(HomeRegionBonusEdit->getText());
  // Settling after each write makes this entry and home region the state that later region changes
  // return to.
  settleBonus();
}
