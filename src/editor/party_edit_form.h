// The panel that edits one party: its fields, convention dates, flags,
// picture, colour, platform and the ad types it may run.
#pragma once

#include <memory>

#include "editor/edit_panel.h"

class TButton;
class TCheckBox;
class TDateTimePicker;
class TListBox;
class TPageControl;
class TTabSheet;
class TTreeView;

class TPartyEditForm : public TEditPanel {
 public:
  explicit TPartyEditForm(TComponent* owner);
  ~TPartyEditForm() override;

  // The window's tree; its selected node is the party's.
  TTreeView* treeView = nullptr;

  TEdit* PartyNameEdit;
  TEdit* PartyFundsEdit;
  TEdit* BlockGrantEdit;
  TEdit* AbbreviationEdit;
  TEdit* EstablishedEdit;
  TUpDown* EstablishedUpDown;
  TDateTimePicker* StartDatePicker;
  TDateTimePicker* EndDatePicker;
  TDateTimePicker* NominationDatePicker;
  TCheckBox* DefaultOnCheckBox;
  TCheckBox* IncumbentCheckBox;
  TImage* PartyImage;
  TLabel* PartyImageLabel;
  TImage* PartyColorImage;
  TLabel* PartyColorLabel;
  TPageControl* PageControl;
  TTabSheet* PlatformSheet;
  TTabSheet* AdvertisingSheet;
  std::unique_ptr<TPlatformRows> platformRows;
  TListBox* AvailableAdTypeList;
  TListBox* SelectedAdTypeList;
  TButton* AddAdTypeButton;
  TButton* RemoveAdTypeButton;
  TEdit* AdCreditsEdit;
  TUpDown* AdCreditsUpDown;
  TCheckBox* PACAdOnCheckBox;

  void setPartyNode(TXmlNode* party) { setNode(party); }
  void setNode(TXmlNode* party) override;
  TXmlNode* element() const override { return partyNode; }
  TXmlNode* partyNode = nullptr;

  void FormShow(TObject* sender);
  // Fills every control from the bound party.
  void load();
  // The Platform page's rows from the bound element's platform.
  void loadPlatform();
  // Any of the eighteen bars moved.
  void IssuePositionBarChange(TObject* sender);
  // Each field writes its value into its element; the name also
  // recaptions the tree's selected node.
  void PartyNameEditChange(TObject* sender) { nameEditChange(sender); }
  void PartyFundsEditChange(TObject* sender) { editChange(sender); }
  void BlockGrantEditChange(TObject* sender) { editChange(sender); }
  void AbbreviationEditChange(TObject* sender) { editChange(sender); }
  void EstablishedEditChange(TObject* sender) { editChange(sender); }
  void AdCreditsEditChange(TObject* sender) { editChange(sender); }
  void StartDatePickerChange(TObject* sender) { DatePickerChange(sender); }
  void EndDatePickerChange(TObject* sender) { DatePickerChange(sender); }
  void NominationDatePickerChange(TObject* sender) { DatePickerChange(sender); }
  // The picked date as mm/dd/yyyy.
  void DatePickerChange(TObject* sender);
  // A party turned on puts its candidates in play: each needs a running mate.
  void DefaultOnCheckBoxClick(TObject* sender);
  void IncumbentCheckBoxClick(TObject* sender) { checkBoxClick(sender); }
  void PACAdOnCheckBoxClick(TObject* sender) { checkBoxClick(sender); }
  void AddAdTypeClick(TObject* sender);
  void RemoveAdTypeClick(TObject* sender);
  void SelectedAdTypeListClick(TObject* sender);
  void PartyImageClick(TObject* sender);
  void PartyColorImageClick(TObject* sender);

 protected:
  void clearElement() override;

 private:
  void loadAdvertising();
  void showPicture();
  void bindCredits(TXmlNode* credits);
  void moveEntry(TListBox* from, int index, TListBox* to);
};
