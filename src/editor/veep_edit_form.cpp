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
  AgeEdit = makeNumberEdit(information, "Age", 8, 58, 41);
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
  partyNode = mate && mate->parent ? mate->parent->parent : nullptr;
}

void TVeepEditForm::clearElement() {
  viceLeaderNode = nullptr;
  partyNode = nullptr;
}

void TVeepEditForm::FormShow(TObject*) { load(); }

void TVeepEditForm::load() {
  Filling quiet(this);
  fill(FirstNameEdit, childOf(viceLeaderNode, "firstname"));
  fill(LastNameEdit, childOf(viceLeaderNode, "lastname"));
  fill(AgeEdit, childOf(viceLeaderNode, "age"));
  fill(PIPsCostEdit, childOf(viceLeaderNode, "political_points_cost"));
  bind(RegionList, childOf(viceLeaderNode, "home_political_unit"));
  fillRegionList(RegionList, scenarioData, boundTo(RegionList));
  bind(HowWellKnownList, childOf(viceLeaderNode, "how_well_known"));
  showHowWellKnown(HowWellKnownList, boundTo(HowWellKnownList));
  bind(GenderList, childOf(viceLeaderNode, "sex"));
  showGender(GenderList, boundTo(GenderList));
  TXmlNode* bonuses = childOf(viceLeaderNode, "percentage_bonuses");
  TXmlNode* first = bonuses && bonuses->getChildCount() > 0 ? bonuses->getChild(0) : nullptr;
  fill(HomeRegionBonusEdit, childOf(first, "bonus"));
  TXmlNode* attributes = childOf(viceLeaderNode, "attributes");
  for (int i = 0; i < 7; ++i) fill(AttributeEdits[i], childOf(attributes, kPersonAttributes[i]));
}

void TVeepEditForm::RegionListChange(TObject*) {
  TXmlNode* home = boundTo(RegionList);
  const int index = RegionList->ItemIndex;
  if (!home || index < 0 || filling()) return;
  const std::string id = idOf(static_cast<TXmlNode*>(RegionList->Items->Objects(index)));
  // The home bonus belongs to the home region: it moves with it.
  const std::string old = idOf(home);
  home->setAttribute("id", id);
  if (TXmlNode* bonus = boundTo(HomeRegionBonusEdit); bonus && bonus->parent && idOf(bonus->parent) == old)
    bonus->parent->setAttribute("id", id);
}

void TVeepEditForm::HomeRegionBonusEditChange(TObject*) {
  TXmlNode* bonus = boundTo(HomeRegionBonusEdit);
  if (filling() || !bonus) return;
  if (TXmlNode* home = boundTo(RegionList); home && bonus->parent) bonus->parent->setAttribute("id", idOf(home));
  bonus->setText(HomeRegionBonusEdit->getText());
}
