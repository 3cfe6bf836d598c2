// The panel that edits one running mate: names, sex, age, home region and
// its bonus there, how well known, cost and the seven attributes.
#pragma once

#include <string>

#include "editor/edit_panel.h"

class TComboBox;

class TVeepEditForm : public TEditPanel {
 public:
  explicit TVeepEditForm(TComponent* owner);

  TEdit* FirstNameEdit;
  TEdit* LastNameEdit;
  TComboBox* GenderList;
  TEdit* AgeEdit;
  TUpDown* AgeUpDown;
  TComboBox* RegionList;
  TComboBox* HowWellKnownList;
  TEdit* PIPsCostEdit;
  TEdit* HomeRegionBonusEdit;
  TUpDown* HomeRegionBonusUpDown;
  TEdit* LeadershipEdit;
  TEdit* IntegrityEdit;
  TEdit* ExperienceEdit;
  TEdit* IssueFamiliarityEdit;
  TEdit* CharismaEdit;
  TEdit* StaminaEdit;
  TEdit* DebatingEdit;
  // The seven above in the order of kPersonAttributes.
  TEdit* AttributeEdits[7];

  void setViceLeaderNode(TXmlNode* mate) { setNode(mate); }
  void setNode(TXmlNode* mate) override;
  TXmlNode* element() const override { return viceLeaderNode; }
  TXmlNode* viceLeaderNode = nullptr;
  TXmlNode* partyNode = nullptr;

  void FormShow(TObject* sender);
  void load();
  // Each field writes its value into its element; the names also
  // recaption the tree's selected node.
  void FirstNameEditChange(TObject* sender) { nameEditChange(sender); }
  void LastNameEditChange(TObject* sender) { nameEditChange(sender); }
  void AgeEditChange(TObject* sender) { editChange(sender); }
  void PIPsCostEditChange(TObject* sender) { editChange(sender); }
  void LeadershipEditChange(TObject* sender) { editChange(sender); }
  void IntegrityEditChange(TObject* sender) { editChange(sender); }
  void ExperienceEditChange(TObject* sender) { editChange(sender); }
  void IssueFamiliarityEditChange(TObject* sender) { editChange(sender); }
  void CharismaEditChange(TObject* sender) { editChange(sender); }
  void StaminaEditChange(TObject* sender) { editChange(sender); }
  void DebatingEditChange(TObject* sender) { editChange(sender); }
  void GenderListChange(TObject*) { genderChange(GenderList); }
  void HowWellKnownListChange(TObject*) { wordListChange(HowWellKnownList); }
  void RegionListChange(TObject* sender);
  void HomeRegionBonusEditChange(TObject* sender);

 protected:
  void clearElement() override;

 private:
  // The bonus entry the panel shows: the one for the home region, else the
  // first (which takes the home region at the next change of the bonus).
  TXmlNode* homeBonusEntry(const std::string& region) const;
  // An entry naming the region other than `except`; null when none does.
  TXmlNode* bonusEntryFor(const std::string& region, const TXmlNode* except) const;
  // The entry shown from now on is the one that moves with the home region,
  // and where it and the home region stand now is where they stay when the
  // author returns to this home.
  void settleBonus();
  // The entry that moves with the home region, with its region and the
  // home region as they were when it last settled: where the home region
  // goes depends only on the region chosen, not on those passed on the way.
  TXmlNode* followingEntry_ = nullptr;
  std::string followingFrom_, homeFrom_;
};
