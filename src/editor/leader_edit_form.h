// The panel that edits one candidate: identity, descriptions, pictures, the
// Attributes and Platform pages, and the list pages (running mates the
// candidate may pick, crusaders, starting shares by region).
#pragma once

#include <memory>

#include "editor/edit_panel.h"

class TButton;
class TCheckBox;
class TComboBox;
class TListBox;
class TPageControl;
class TTabSheet;

class TLeaderEditForm : public TEditPanel {
 public:
  explicit TLeaderEditForm(TComponent* owner);
  ~TLeaderEditForm() override;

  TCheckBox* DefaultOnCheckBox;
  TEdit* TitleEdit;
  TEdit* FirstNameEdit;
  TEdit* LastNameEdit;
  TEdit* AgeEdit;
  TComboBox* GenderList;
  TComboBox* RegionList;
  TEdit* PIPsEdit;
  TEdit* StartingFundsEdit;
  TMemo* PrimariesDescriptionMemo;
  TMemo* GeneralElectionMemo;
  TImage* LargeImage;
  TImage* SmallImage;
  TPageControl* PageControl;
  // Attributes page.
  TComboBox* HowWellKnownList;
  TEdit* EstablishedEdit;
  TEdit* LanguageBonusEdit;
  TEdit* LeaderShipEdit;
  TEdit* IntegrityEdit;
  TEdit* ExperienceEdit;
  TEdit* IssueFamiliarityEdit;
  TEdit* CharismaEdit;
  TEdit* StaminaEdit;
  TEdit* DebatingEdit;
  // The seven above in the order of kPersonAttributes.
  TEdit* AttributeEdits[7];
  TEdit* PercentageGoalEdit;
  TEdit* SeatsGoalEdit;
  TImage* LeaderColorImage;
  std::unique_ptr<TPlatformRows> platformRows;
  // Vice Leaders page.
  TListBox* AvailableVeepList;
  TListBox* SelectedVeepList;
  TButton* AddButton;
  TButton* AddAllButton;
  TButton* RemoveButton;
  TButton* RemoveAllButton;
  // Crusaders page.
  TListBox* CrusadersList;
  TEdit* CrusaderFirstEdit;
  TEdit* CrusaderLastEdit;
  TEdit* PIPCostEdit;
  TUpDown* PIPCostUpDown;
  TEdit* BasePowerEdit;
  TUpDown* BasePowerUpDown;
  TEdit* LastForDaysEdit;
  TButton* AddCrusaderButton;
  TButton* RemoveCrusaderButton;
  // Percentages page.
  TListBox* PercentageRegionsList;
  TEdit* StartingPercentageEdit;
  TEdit* CommittedPercentageEdit;
  TEdit* LeaningPercentageEdit;
  TEdit* UndecidedPercentageEdit;
  TEdit* AlienatedPercentageEdit;
  // The five above in this order.
  TEdit* PercentageEdits[5];
  TEdit* UniversalAlienatedEdit;
  TButton* SelectAllButton;
  TMemo* PercentagesHelpMemo;

  void setLeaderNode(TXmlNode* leader) { setNode(leader); }
  void setNode(TXmlNode* leader) override;
  TXmlNode* element() const override { return leaderNode; }
  TXmlNode* leaderNode = nullptr;
  TXmlNode* partyNode = nullptr;

  void FormShow(TObject* sender);
  void load();
  // The Platform page's rows from the bound element's platform.
  void loadPlatform();
  // Any of the eighteen bars moved.
  void IssuePositionBarChange(TObject* sender);
  // The pages in order: Attributes, Platform, then the three list pages.
  void loadPages();
  // Each field writes its value into its element; the names also
  // recaption the tree's selected node.
  void TitleEditChange(TObject* sender) { editChange(sender); }
  void AgeEditChange(TObject* sender) { editChange(sender); }
  void PIPsEditChange(TObject* sender) { editChange(sender); }
  void StartingFundsEditChange(TObject* sender) { editChange(sender); }
  void EstablishedEditChange(TObject* sender) { editChange(sender); }
  void LanguageBonusEditChange(TObject* sender) { editChange(sender); }
  void LeaderShipEditChange(TObject* sender) { editChange(sender); }
  void IntegrityEditChange(TObject* sender) { editChange(sender); }
  void ExperienceEditChange(TObject* sender) { editChange(sender); }
  void IssueFamiliarityEditChange(TObject* sender) { editChange(sender); }
  void CharismaEditChange(TObject* sender) { editChange(sender); }
  void StaminaEditChange(TObject* sender) { editChange(sender); }
  void DebatingEditChange(TObject* sender) { editChange(sender); }
  void PercentageGoalEditChange(TObject* sender) { editChange(sender); }
  void SeatsGoalEditChange(TObject* sender) { editChange(sender); }
  void FirstNameEditChange(TObject* sender) { nameEditChange(sender); }
  void LastNameEditChange(TObject* sender) { nameEditChange(sender); }
  void PrimariesDescriptionMemoChange(TObject* sender) { memoChange(sender); }
  void GeneralElectionMemoChange(TObject* sender) { memoChange(sender); }
  // A candidate turned on needs a running mate of his own.
  void DefaultOnCheckBoxClick(TObject* sender);
  void GenderListChange(TObject*) { genderChange(GenderList); }
  void RegionListChange(TObject* sender);
  void HowWellKnownListChange(TObject*) { wordListChange(HowWellKnownList); }
  void LargeImageClick(TObject* sender);
  void SmallImageClick(TObject* sender);
  void LeaderColorImageClick(TObject* sender);
  void AddButtonClick(TObject* sender);
  void AddAllButtonClick(TObject* sender);
  void RemoveButtonClick(TObject* sender);
  void RemoveAllButtonClick(TObject* sender);
  void CrusadersListClick(TObject* sender);
  void AddCrusaderButtonClick(TObject* sender);
  void RemoveCrusaderButtonClick(TObject* sender);
  void PercentageRegionsListClick(TObject* sender);
  void SelectAllButtonClick(TObject* sender);

 protected:
  void clearElement() override;

 private:
  void buildListPages(TTabSheet* veeps, TTabSheet* crusaders, TTabSheet* percentages);
  void loadPictures();
  void loadAttributes();
  void loadViceLeaders();
  void loadCrusaders();
  void loadPercentages();
  void pickPicture(TImage* image, const char* suffix);
  void moveVeeps(bool toSelected, bool all);
  void bindCrusader(TXmlNode* crusader);
  void recaptionCrusader();
  void percentageChanged(int field);
  // The share fields take input only while a region is selected.
  void enablePercentageFields();
};

// The choices of the two word lists the person panels share.
extern const char* const kHowWellKnownWords[5];
// Fills the region list with the regions below the top one and chooses
// the one the home element names; the list keeps each region element.
void fillRegionList(TComboBox* list, const TScenarioData* data, const TXmlNode* home);
// Chooses "M" or "F" by the sex word's first letter, nothing otherwise.
void showGender(TComboBox* list, const TXmlNode* sex);
// Chooses the word equal to the element's text (case ignored); with no
// match nothing is chosen, so no earlier person's choice stays on show.
void showHowWellKnown(TComboBox* list, const TXmlNode* known);
