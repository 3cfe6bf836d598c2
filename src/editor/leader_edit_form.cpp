/*
 * Edits one leader element and, through it, its party. The constructor lays out the controls and
 * routes each change event to a handler; setNode only records the leader and the element two
 * levels above it as the party, and the controls are filled when the panel shows. load fills every
 * control under one Filling guard, so the handlers that the filling sets off write nothing. After
 * that, each change writes straight into the document, either through the shared handlers of
 * TEditPanel or through the region, picture and default-on handlers here.
 */
#include "editor/leader_edit_form.h"

#include <filesystem>

#include "editor/panel_pictures.h"
#include "editor/person_elements.h"
#include "platform/forms/check_box.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

// The words of how_well_known, in the order the drop-down lists them, so a list index is an index
// into this table.
const char* const kHowWellKnownWords[5] = {"Very Low", "Low", "Medium", "High", "Very High"};

// Lists the home regions by their name, or by their id for a region without a name, each item
// carrying its region element; the first region whose id matches the home element's id is chosen.
// With no data the list is empty; with no home or no match nothing is chosen (-1).
void fillRegionList(TComboBox* list, const TScenarioData* data, const TXmlNode* home) {
  list->Items->Clear();
  const std::string id = idOf(home);
  int chosen = -1;
  if (data)
    for (TXmlNode* region : homeRegions(*data)) {
      const TXmlNode* name = childOf(region, "name");
      const int at = list->Items->AddObject(name ? name->getText() : idOf(region), region);
      // The chosen < 0 test keeps the first of several regions sharing an id.
      if (home && idOf(region) == id && chosen < 0) chosen = at;
    }
  list->ItemIndex = chosen;
}

// Only the first letter that is not blank counts: " female" gives "F" and index 1, "male" gives
// index 0. Any other text, or no element, leaves the list unchosen. Filling runs under the guard,
// so an unknown word is not rewritten.
void showGender(TComboBox* list, const TXmlNode* sex) {
  // The blanks of an indented file are passed over, as the game reads it.
  const std::string text = sex ? UpperCase(Trim(sex->getText()).substr(0, 1)) : "";
  list->ItemIndex = text == "M" ? 0 : text == "F" ? 1 : -1;
}

// Matching is case-blind after trimming: " high " matches index 3. The words are distinct, so at
// most one matches even though the loop does not stop at a match.
void showHowWellKnown(TComboBox* list, const TXmlNode* known) {
  int chosen = -1;
  for (int i = 0; known && i < 5; ++i)
    if (SameText(Trim(known->getText()), kHowWellKnownWords[i])) chosen = i;
  list->ItemIndex = chosen;
}

TLeaderEditForm::TLeaderEditForm(TComponent* owner) : TEditPanel(owner, "Edit Selected Leader", 489, 537) {
  // Room for a title such as "Chancellor" whole.
  TitleEdit = makeEdit(this, "Title", 8, 4, 78, 15);
  onChange(TitleEdit, &TLeaderEditForm::TitleEditChange);
  FirstNameEdit = makeEdit(this, "First", 92, 4, 92, 20);
  onChange(FirstNameEdit, &TLeaderEditForm::FirstNameEditChange);
  LastNameEdit = makeEdit(this, "Last", 190, 4, 92, 20);
  onChange(LastNameEdit, &TLeaderEditForm::LastNameEditChange);
  AgeEdit = makeStepEdit(this, "Age", 8, 40, 0, 100);
  onChange(AgeEdit, &TLeaderEditForm::AgeEditChange);
  makeLabel(this, "Gender", 70, 40);
  GenderList = makeDropDown(this, 70, 54, 45);
  GenderList->Items->Add("M");
  GenderList->Items->Add("F");
  GenderList->OnChange = [this](TObject* s) { GenderListChange(s); };
  makeLabel(this, "Home Region", 122, 40);
  RegionList = makeDropDown(this, 122, 54, 158);
  RegionList->OnChange = [this](TObject* s) { RegionListChange(s); };
  PIPsEdit = makeStepEdit(this, "Political Influence Points", 8, 76, 0, 100);
  onChange(PIPsEdit, &TLeaderEditForm::PIPsEditChange);
  // A number field checked against what the game reads for starting_funds in parties.xml; a text
  // out of range is not written.
  StartingFundsEdit = makeNumberEdit(this, "Starting Funds", 150, 76, 130, "parties.xml", "starting_funds");
  onChange(StartingFundsEdit, &TLeaderEditForm::StartingFundsEditChange);
  PrimariesDescriptionMemo = makeMemo(this, "Primaries Description", 8, 112, 136, 70, 450);
  onChange(PrimariesDescriptionMemo, &TLeaderEditForm::PrimariesDescriptionMemoChange);
  GeneralElectionMemo = makeMemo(this, "General Election Description", 150, 112, 136, 70, 450);
  onChange(GeneralElectionMemo, &TLeaderEditForm::GeneralElectionMemoChange);

  // The two captions apart, each over its own picture.
  makeLabel(this, "Click To Change", 294, 4)->OnClick = [this](TObject* s) { LargeImageClick(s); };
  LargeImage = make<TImage>();
  LargeImage->Parent = this;
  LargeImage->SetBounds(294, 20, 75, 87);
  LargeImage->Stretch = true;
  LargeImage->OnClick = [this](TObject* s) { LargeImageClick(s); };
  makeLabel(this, "Click To Change", 396, 4)->OnClick = [this](TObject* s) { SmallImageClick(s); };
  SmallImage = make<TImage>();
  SmallImage->Parent = this;
  SmallImage->SetBounds(396, 20, 32, 32);
  SmallImage->Stretch = true;
  SmallImage->OnClick = [this](TObject* s) { SmallImageClick(s); };
  DefaultOnCheckBox = make<TCheckBox>();
  DefaultOnCheckBox->Parent = this;
  DefaultOnCheckBox->Caption = "On By Default";
  DefaultOnCheckBox->SetBounds(312, 120, 120, 17);
  DefaultOnCheckBox->OnClick = [this](TObject* s) { DefaultOnCheckBoxClick(s); };

  PageControl = make<TPageControl>();
  PageControl->Parent = this;
  PageControl->SetBounds(0, 200, 489, 337);
  TTabSheet* sheets[5];
  const char* titles[5] = {"Attributes", "Platform", "Vice Leaders", "Crusaders", "Percentages"};
  for (int i = 0; i < 5; ++i) {
    sheets[i] = make<TTabSheet>();
    sheets[i]->Caption = titles[i];
    sheets[i]->PageControl = PageControl;
  }
  TTabSheet* attributes = sheets[0];
  makeLabel(attributes, "How Well Known", 8, 8);
  HowWellKnownList = makeDropDown(attributes, 8, 22, 100);
  for (const char* word : kHowWellKnownWords) HowWellKnownList->Items->Add(word);
  HowWellKnownList->OnChange = [this](TObject* s) { HowWellKnownListChange(s); };
  EstablishedEdit = makeStepEdit(attributes, "How Well Established", 120, 8, 1, 5);
  onChange(EstablishedEdit, &TLeaderEditForm::EstablishedEditChange);
  LanguageBonusEdit = makeStepEdit(attributes, "Language Bonus", 250, 8, -4, 4);
  onChange(LanguageBonusEdit, &TLeaderEditForm::LanguageBonusEditChange);
  // Seven stepped fields, four to a row: i = 5 sits at left 8 + 1*115 = 123 and top 50 + 40 = 90.
  for (int i = 0; i < 7; ++i)
    AttributeEdits[i] = makeStepEdit(attributes, kPersonAttributeCaptions[i], 8 + (i % 4) * 115, 50 + (i / 4) * 40, 1, 5);
  // These names are the same controls as the array entries, in the order of kPersonAttributes,
  // which loadAttributes fills from.
  LeaderShipEdit = AttributeEdits[0];
  IntegrityEdit = AttributeEdits[1];
  ExperienceEdit = AttributeEdits[2];
  IssueFamiliarityEdit = AttributeEdits[3];
  CharismaEdit = AttributeEdits[4];
  StaminaEdit = AttributeEdits[5];
  DebatingEdit = AttributeEdits[6];
  // Handlers in the same order as AttributeEdits, so field i gets handler i.
  void (TLeaderEditForm::*attributeHandlers[7])(TObject*) = {
      &TLeaderEditForm::LeaderShipEditChange,       &TLeaderEditForm::IntegrityEditChange,
      &TLeaderEditForm::ExperienceEditChange,       &TLeaderEditForm::IssueFamiliarityEditChange,
      &TLeaderEditForm::CharismaEditChange,         &TLeaderEditForm::StaminaEditChange,
      &TLeaderEditForm::DebatingEditChange};
  for (int i = 0; i < 7; ++i) onChange(AttributeEdits[i], attributeHandlers[i]);
  // The role "goals" tells this percentage apart from other elements of that name in parties.xml.
  PercentageGoalEdit = makeNumberEdit(attributes, "Percentage Goal", 8, 140, 80, "parties.xml", "percentage", "goals");
  onChange(PercentageGoalEdit, &TLeaderEditForm::PercentageGoalEditChange);
  SeatsGoalEdit = makeNumberEdit(attributes, "Seats Goal", 120, 140, 80, "parties.xml", "seats", "goals");
  onChange(SeatsGoalEdit, &TLeaderEditForm::SeatsGoalEditChange);
  makeLabel(attributes, "Click Leader Color To Change", 250, 140)->OnClick = [this](TObject* s) {
    LeaderColorImageClick(s);
  };
  LeaderColorImage = make<TImage>();
  LeaderColorImage->Parent = attributes;
  LeaderColorImage->SetBounds(250, 156, 42, 42);
  LeaderColorImage->OnClick = [this](TObject* s) { LeaderColorImageClick(s); };
  // Bar moves come back through IssuePositionBarChange, which hands them to the rows, where each
  // row knows its entry.
  platformRows = std::make_unique<TPlatformRows>(*this, sheets[1], [this](TObject* s) { IssuePositionBarChange(s); });
  buildListPages(sheets[2], sheets[3], sheets[4]);

  OnShow = [this](TObject* s) { FormShow(s); };
}

TLeaderEditForm::~TLeaderEditForm() = default;

// Unbinding first keeps controls from writing into the previous leader. The party is the leader's
// grandparent; a leader without a parent leaves partyNode null, and DefaultOnCheckBoxClick then
// does nothing beyond writing the flag.
void TLeaderEditForm::setNode(TXmlNode* leader) {
  unbind();
  leaderNode = leader;
  partyNode = leader && leader->parent ? leader->parent->parent : nullptr;
}

void TLeaderEditForm::clearElement() {
  leaderNode = nullptr;
  partyNode = nullptr;
}

// Each show returns to the first page and refills from the document, so the controls match the
// element as it stands now.
void TLeaderEditForm::FormShow(TObject*) {
  PageControl->ActivePageIndex = 0;
  load();
}

void TLeaderEditForm::load() {
  // Held for the whole load, page fills included, so nothing set here writes back.
  Filling quiet(this);
  // Bound as it is, with no child to make: a leader without default_on shows unchecked.
  TXmlNode* flag = childOf(leaderNode, "default_on");
  bind(DefaultOnCheckBox, flag);
  DefaultOnCheckBox->Checked = flag && flag->getInt() != 0;
  fill(TitleEdit, leaderNode, "title");
  fill(AgeEdit, leaderNode, "age");
  fill(PrimariesDescriptionMemo, leaderNode, "primaries_description");
  fill(GeneralElectionMemo, leaderNode, "generalelection_description");
  fill(StartingFundsEdit, leaderNode, "starting_funds");
  fill(PIPsEdit, leaderNode, "political_influence_points");
  fill(FirstNameEdit, leaderNode, "firstname");
  fill(LastNameEdit, leaderNode, "lastname");
  // boundTo is null when the leader has no sex child, so the list then shows no choice.
  bindChild(GenderList, leaderNode, "sex");
  showGender(GenderList, boundTo(GenderList));
  bindChild(RegionList, leaderNode, "home_political_unit");
  fillRegionList(RegionList, scenarioData, boundTo(RegionList));
  loadPictures();
  loadPages();
}

void TLeaderEditForm::loadPages() {
  loadAttributes();
  loadPlatform();
  loadViceLeaders();
  loadCrusaders();
  loadPercentages();
}

void TLeaderEditForm::loadPictures() {
  // With no scenario the folder is empty, and no blank picture is made.
  const std::string folder = scenarioData ? candidatePicturesFolder(scenarioData->path) : std::string();
  const std::pair<TImage*, const char*> pictures[] = {{LargeImage, "image_large"}, {SmallImage, "image_small"}};
  for (const auto& [image, name] : pictures) {
    TXmlNode* element = childOf(leaderNode, name);
    bind(image, element);
    TBitmap& shown = *image->Picture->Bitmap;
    const std::string file = element ? element->getText() : std::string();
    // A missing picture gets a blank one under its name, so the game finds
    // a file; one the editor cannot read is left alone.
    if (!showStoredPicture(shown, folder, file, image->Width, image->Height) && !folder.empty() &&
        !FileExists(ResolvePath(folder + "/" + file)))
      makeBlankPicture(shown, folder, file, image->Width, image->Height);
    image->Invalidate();
  }
}

void TLeaderEditForm::loadAttributes() {
  fill(EstablishedEdit, leaderNode, "established_primaries");
  fill(LanguageBonusEdit, leaderNode, "language_bonus");
  TXmlNode* attributes = childOf(leaderNode, "attributes");
  for (int i = 0; i < 7; ++i) fill(AttributeEdits[i], attributes, kPersonAttributes[i]);
  TXmlNode* goals = childOf(leaderNode, "goals");
  fill(PercentageGoalEdit, goals, "percentage");
  fill(SeatsGoalEdit, goals, "seats");
  bindChild(HowWellKnownList, leaderNode, "how_well_known");
  showHowWellKnown(HowWellKnownList, boundTo(HowWellKnownList));
  paintSwatch(LeaderColorImage, childOf(leaderNode, "leader_color"));
}


// Writes the chosen region's id into the id attribute of home_political_unit. A leader without
// that child gets one made and bound here, so later changes reuse it; nothing is written while
// filling or with nothing chosen.
void TLeaderEditForm::RegionListChange(TObject*) {
  const int index = RegionList->ItemIndex;
  if (!leaderNode || index < 0 || filling()) return;
  TXmlNode* home = boundTo(RegionList);
  if (!home) bind(RegionList, home = childMade(leaderNode, "home_political_unit"));
  home->setAttribute("id", idOf(static_cast<TXmlNode*>(RegionList->Items->Objects(index))));
}


void TLeaderEditForm::LargeImageClick(TObject*) { pickPicture(LargeImage, "_large"); }
void TLeaderEditForm::SmallImageClick(TObject*) { pickPicture(SmallImage, "_small"); }
void TLeaderEditForm::LeaderColorImageClick(TObject*) { chooseColour(LeaderColorImage); }

// Needs a bound picture element: a leader without image_large or image_small ignores the click.
// The chosen bitmap is stored in the pictures folder under a suffixed name. If storing throws, the
// error is reported and the image and element keep what they had. Only after it succeeds does the
// image show it and the element take the stored name.
void TLeaderEditForm::pickPicture(TImage* image, const char* suffix) {
  TXmlNode* element = boundTo(image);
  if (!element || !scenarioData) return;
  const std::string folder = candidatePicturesFolder(scenarioData->path);
  TOpenDialog dialog(this);
  // Ends with a separator: a folder to open in, not a file to pick.
  dialog.InitialDir = folder + "/";
  dialog.Filter = "Bitmaps (*.bmp)|*.bmp";
  dialog.DefaultExt = "*.bmp";
  if (!dialog.Execute()) return;
  // Only the file's own name, without its folder, is suffixed.
  const std::string fileName = std::filesystem::path(dialog.FileName).filename().string();
  TBitmap shown;
  std::string stored;
  try {
    stored = storeChosenPicture(shown, dialog.FileName, folder, suffixedPictureName(fileName, suffix), image->Width,
                                image->Height);
  } catch (const std::exception& e) {
    reportPictureError(e);
    return;
  }
  image->Picture->Assign(&shown);
  image->Invalidate();
  element->setText(stored);
}

void TLeaderEditForm::loadPlatform() {
  platformRows->load(childOf(leaderNode, "platform"), scenarioData ? scenarioData->getIssues() : nullptr);
}

void TLeaderEditForm::IssuePositionBarChange(TObject* sender) { platformRows->barChanged(sender); }

// wasInPlay must be read before checkBoxClick changes the flag. Only a leader who was not in play
// before the click, with a party known, goes on to settle running mates.
void TLeaderEditForm::DefaultOnCheckBoxClick(TObject* sender) {
  const bool wasInPlay = !filling() && leaderNode && partyNode && candidateInPlay(*leaderNode);
  checkBoxClick(sender);
  if (filling() || !leaderNode || !partyNode || wasInPlay) return;
  // His own flag alone changes; come into play, he alone gives up a running
  // mate another candidate in play holds.
  const std::vector<TGivenUpMate> given = settleComersMates(*partyNode, {leaderNode});
  // The vice leaders page is reloaded because the mates changed; the status line tells only the
  // first mate given up.
  if (given.empty()) return;
  loadViceLeaders();
  if (onStatus) onStatus(givenUpMateStatus(personName(*leaderNode) + ", now in play,", given.front()));
}
