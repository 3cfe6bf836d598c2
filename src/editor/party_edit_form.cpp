/*
 * Builds and drives the panel that edits one party element of a scenario's XML, with each control
 * tied to one child element of the party node. setNode only drops the old bindings and records the
 * node. The controls are filled by load, which FormShow runs after selecting the Platform page,
 * and load binds each control before setting its value. On the Advertising page the scenario's ad
 * types sit in two lists: moving an entry also adds or removes the matching ad element under the
 * party's ad_credits, and the credits field follows the last selected entry clicked. Turning the
 * party on by default may put candidates in play, whose clashing running mates are settled and
 * reported through onStatus.
 */
#include "editor/party_edit_form.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/panel_pictures.h"
#include "editor/person_elements.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/date_time_picker.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/forms/panels.h"
#include "platform/forms/track_bar.h"
#include "platform/forms/tree_view.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

// The kinds the picture reader knows; the game reads the same.
const char* const kPictureFilter =
    "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp";
// Edge of the square party picture in pixels. It sets the image control's width and height and the
// size stored pictures are drawn at, and it places the hint text row (101 / 2 - 4 = 46).
constexpr int kPictureSize = 101;

// The owner and the parent differ when the box sits on a tab sheet: the form stays the owner while
// the sheet shows it. The size is fixed at 140 by 17.
TCheckBox* makeCheckBox(TComponent* owner, TWinControl* parent, const char* caption, int left, int top) {
  auto* box = owner->make<TCheckBox>();
  box->Parent = parent;
  box->Caption = caption;
  box->SetBounds(left, top, 140, 17);
  return box;
}

// Uses the same owner and parent split for the small 41 by 25 arrow buttons that move ad types
// between the two lists.
TButton* makeButton(TComponent* owner, TWinControl* parent, const char* caption, int left, int top) {
  auto* button = owner->make<TButton>();
  button->Parent = parent;
  button->Caption = caption;
  button->SetBounds(left, top, 41, 25);
  return button;
}

}  // namespace

// Lays out every control and wires each event to its handler; no element is read here.
TPartyEditForm::TPartyEditForm(TComponent* owner) : TEditPanel(owner, "Edit Selected Party", 489, 537) {
  PartyNameEdit = makeEdit(this, "Name", 8, 8, 150, 20);
  onChange(PartyNameEdit, &TPartyEditForm::PartyNameEditChange);
  PartyFundsEdit = makeNumberEdit(this, "Funds", 8, 48, 150, "parties.xml", "funds");
  onChange(PartyFundsEdit, &TPartyEditForm::PartyFundsEditChange);
  BlockGrantEdit = makeNumberEdit(this, "General Election Block Grant", 8, 88, 150, "parties.xml",
                                  "generalelection_block_grant");
  onChange(BlockGrantEdit, &TPartyEditForm::BlockGrantEditChange);
  AbbreviationEdit = makeEdit(this, "Abbreviation", 8, 128, 60, 3);
  onChange(AbbreviationEdit, &TPartyEditForm::AbbreviationEditChange);
  EstablishedEdit = makeStepEdit(this, "Established", 90, 128, 1, 5, &EstablishedUpDown);
  onChange(EstablishedEdit, &TPartyEditForm::EstablishedEditChange);

  auto* convention = make<TGroupBox>();
  convention->Parent = this;
  convention->Caption = "Party Convention";
  convention->SetBounds(170, 4, 170, 150);
  // The three arrays run in parallel, with index i giving the field to fill, its caption and its
  // handler. Rows are 44 pixels apart, e.g. the third label sits at 16 + 2 * 44 = 104 and its
  // picker at 118.
  TDateTimePicker** pickers[] = {&StartDatePicker, &EndDatePicker, &NominationDatePicker};
  const char* captions[] = {"Start Date", "End Date", "Nomination Date"};
  void (TPartyEditForm::*handlers[])(TObject*) = {&TPartyEditForm::StartDatePickerChange,
                                                  &TPartyEditForm::EndDatePickerChange,
                                                  &TPartyEditForm::NominationDatePickerChange};
  for (int i = 0; i < 3; ++i) {
    makeLabel(convention, captions[i], 8, 16 + i * 44);
    auto* picker = make<TDateTimePicker>();
    picker->Parent = convention;
    picker->SetBounds(8, 30 + i * 44, 150, 21);
    // The lambda captures the member-function pointer, so each picker calls its own handler on
    // this form; all three handlers end in DatePickerChange.
    picker->OnChange = [this, handler = handlers[i]](TObject* sender) { (this->*handler)(sender); };
    *pickers[i] = picker;
  }

  PartyImageLabel = makeLabel(this, "Click Images To Change", 344, 4);
  // The hint label forwards clicks to the image's handler, so clicking the text also opens the
  // picture dialog.
  PartyImageLabel->OnClick = [this](TObject* s) { PartyImageClick(s); };
  PartyImage = make<TImage>();
  PartyImage->Parent = this;
  PartyImage->SetBounds(360, 20, kPictureSize, kPictureSize);
  // Stretch scales a loaded picture of any size into the 101-pixel square.
  PartyImage->Stretch = true;
  PartyImage->OnClick = [this](TObject* s) { PartyImageClick(s); };
  // On two lines beside the convention's group, which would cover the
  // start of one long line.
  PartyColorLabel = makeLabel(this, "Click Party Color", 360, 122);
  // Both lines of the two-line caption open the colour chooser, as the swatch itself does.
  PartyColorLabel->OnClick = [this](TObject* s) { PartyColorImageClick(s); };
  TLabel* secondLine = makeLabel(this, "To Change", 360, 136);
  secondLine->OnClick = [this](TObject* s) { PartyColorImageClick(s); };
  PartyColorImage = make<TImage>();
  PartyColorImage->Parent = this;
  PartyColorImage->SetBounds(390, 152, 42, 42);
  PartyColorImage->OnClick = [this](TObject* s) { PartyColorImageClick(s); };

  DefaultOnCheckBox = makeCheckBox(this, this, "On By Default", 8, 172);
  IncumbentCheckBox = makeCheckBox(this, this, "Incumbent Party", 170, 172);
  DefaultOnCheckBox->OnClick = [this](TObject* s) { DefaultOnCheckBoxClick(s); };
  IncumbentCheckBox->OnClick = [this](TObject* s) { IncumbentCheckBoxClick(s); };

  PageControl = make<TPageControl>();
  PageControl->Parent = this;
  PageControl->SetBounds(0, 196, 489, 341);
  PlatformSheet = make<TTabSheet>();
  PlatformSheet->Caption = "Platform";
  PlatformSheet->PageControl = PageControl;
  AdvertisingSheet = make<TTabSheet>();
  AdvertisingSheet->Caption = "Advertising";
  AdvertisingSheet->PageControl = PageControl;
  // Every bar the platform rows create reports through IssuePositionBarChange, which hands the
  // event straight back to them.
  platformRows = std::make_unique<TPlatformRows>(*this, PlatformSheet, [this](TObject* s) { IssuePositionBarChange(s); });

  makeLabel(AdvertisingSheet, "Available Ad Types", 8, 8);
  AvailableAdTypeList = make<TListBox>();
  AvailableAdTypeList->Parent = AdvertisingSheet;
  AvailableAdTypeList->SetBounds(8, 24, 170, 200);
  SelectedAdTypeList = make<TListBox>();
  SelectedAdTypeList->Parent = AdvertisingSheet;
  SelectedAdTypeList->SetBounds(240, 24, 170, 200);
  makeLabel(AdvertisingSheet, "Selected Ad Types", 240, 8);
  // Clicking a selected ad type rebinds the credits field to that ad's credits element.
  SelectedAdTypeList->OnClick = [this](TObject* s) { SelectedAdTypeListClick(s); };
  AddAdTypeButton = makeButton(this, AdvertisingSheet, ">", 188, 80);
  AddAdTypeButton->OnClick = [this](TObject* s) { AddAdTypeClick(s); };
  RemoveAdTypeButton = makeButton(this, AdvertisingSheet, "<", 188, 120);
  RemoveAdTypeButton->OnClick = [this](TObject* s) { RemoveAdTypeClick(s); };
  // The credits field stays unbound until an entry of the selected list is clicked (see
  // bindCredits).
  AdCreditsEdit = makeStepEdit(AdvertisingSheet, "Ad Credits", 240, 232, 0, 100, &AdCreditsUpDown);
  onChange(AdCreditsEdit, &TPartyEditForm::AdCreditsEditChange);
  PACAdOnCheckBox = makeCheckBox(this, AdvertisingSheet, "PAC Advertising", 8, 240);
  PACAdOnCheckBox->OnClick = [this](TObject* s) { PACAdOnCheckBoxClick(s); };

  // Every show reloads from partyNode, so the controls reflect whichever node was set last.
  OnShow = [this](TObject* s) { FormShow(s); };
}

TPartyEditForm::~TPartyEditForm() = default;

void TPartyEditForm::setNode(TXmlNode* party) {
  // Runs before the node changes, so no control stays tied to an element of the previous party.
  unbind();
  partyNode = party;
}

// Only the pointer is cleared here; no binding is touched.
void TPartyEditForm::clearElement() { partyNode = nullptr; }

// Serves all three pickers. Senders that are not pickers are ignored, and the date is written
// zero-padded as two-digit month, two-digit day and four-digit year.
void TPartyEditForm::DatePickerChange(TObject* sender) {
  if (auto* picker = dynamic_cast<TDateTimePicker*>(sender))
    write(picker, FormatDateTime("mm/dd/yyyy", picker->Date));
}

void TPartyEditForm::FormShow(TObject*) {
  PageControl->ActivePage = PlatformSheet;
  load();
}

void TPartyEditForm::load() {
  // The guard spans the whole of load, including loadPlatform and loadAdvertising.
  // DefaultOnCheckBoxClick checks filling() to skip its candidate bookkeeping for changes made
  // under it.
  Filling quiet(this);
  fill(PartyNameEdit, partyNode, "name");
  fill(PartyFundsEdit, partyNode, "funds");
  fill(BlockGrantEdit, partyNode, "generalelection_block_grant");
  fill(AbbreviationEdit, partyNode, "abbreviation");
  fill(EstablishedEdit, partyNode, "established");

  TXmlNode* convention = childOf(partyNode, "convention");
  const std::pair<TDateTimePicker*, const char*> dates[] = {
      {StartDatePicker, "start_date"}, {EndDatePicker, "end_date"}, {NominationDatePicker, "nomination_date"}};
  for (const auto& [picker, name] : dates) {
    TXmlNode* date = childOf(convention, name);
    // With the picker bound to nothing, a change raised while its Date is set cannot write into
    // any element.
    bind(picker, nullptr);
    try {
      // A missing element leaves the picker showing its previous date, bound to null.
      if (date) picker->Date = date->getDate();
      // A date that cannot be read is not rewritten by a picker showing
      // another one.
      bind(picker, date);
    } catch (const std::exception&) {
    }
  }
  const std::pair<TCheckBox*, TXmlNode*> flags[] = {{DefaultOnCheckBox, childOf(partyNode, "default_on")},
                                                    {IncumbentCheckBox, childOf(partyNode, "incumbent")}};
  for (const auto& [box, element] : flags) {
    bind(box, element);
    // A missing element reads as unchecked; any non-zero number counts as checked.
    box->Checked = element && element->getInt() != 0;
  }
  // This ties the image to the party's picture child; showPicture and PartyImageClick read that
  // binding back through boundTo.
  bindChild(PartyImage, partyNode, "picture");
  showPicture();
  paintSwatch(PartyColorImage, childOf(partyNode, "color"));
  loadPlatform();
  loadAdvertising();
}

void TPartyEditForm::showPicture() {
  TXmlNode* picture = boundTo(PartyImage);
  TBitmap& shown = *PartyImage->Picture->Bitmap;
  const std::string folder = scenarioData ? partyPicturesFolder(scenarioData->path) : std::string();
  // The hint is drawn when the party has no picture element or the stored file cannot be shown, at
  // x 2 and y 46.
  if (!picture || !showStoredPicture(shown, folder, picture->getText(), kPictureSize, kPictureSize)) {
    shown.Canvas->Font->Color = clBlack;
    shown.Canvas->TextOut(2, kPictureSize / 2 - 4, "Click To Load");
  }
  PartyImage->Invalidate();
}

void TPartyEditForm::loadAdvertising() {
  // Both lists are rebuilt from scratch, so the moves shown always match what the file holds.
  AvailableAdTypeList->Items->Clear();
  SelectedAdTypeList->Items->Clear();
  TXmlNode* credits = childOf(childOf(partyNode, "advertising"), "ad_credits");
  // The selected list carries the ad_credits element so the add and remove buttons can find it
  // with boundTo. A party without one gets a null binding, and both buttons then return at once.
  bind(SelectedAdTypeList, credits);
  if (TXmlNode* ads = scenarioData ? scenarioData->getAds() : nullptr)
    for (int i = 0; i < ads->getChildCount(); ++i) {
      TXmlNode* type = ads->getChild(i);
      const TXmlNode* name = childOf(type, "name");
      // A type counts as chosen when credits holds an ad child whose id attribute equals the
      // type's id. Each entry keeps the type node as its object and is captioned by the type's
      // name, or by its id when it has none.
      const bool chosen = credits && credits->findChildByAttribute("ad", "id", idOf(type));
      (chosen ? SelectedAdTypeList : AvailableAdTypeList)->Items->AddObject(name ? name->getText() : idOf(type), type);
    }
  TXmlNode* pac = childOf(childOf(partyNode, "advertising"), "pac");
  bind(PACAdOnCheckBox, pac);
  PACAdOnCheckBox->Checked = pac && pac->getInt() != 0;
  // The credits field starts unbound until a selected entry is clicked.
  bindCredits(nullptr);
}

void TPartyEditForm::bindCredits(TXmlNode* credits) {
  Filling quiet(this);
  fill(AdCreditsEdit, credits);
}

void TPartyEditForm::moveEntry(TListBox* from, int index, TListBox* to) {
  // The caption and object are read before Delete shifts the entries; the entry lands at the end
  // of the target list, not at its old place.
  to->Items->AddObject(from->Items->Get(index), from->Items->Objects(index));
  from->Items->Delete(index);
}

void TPartyEditForm::AddAdTypeClick(TObject*) {
  TXmlNode* credits = boundTo(SelectedAdTypeList);
  const int index = AvailableAdTypeList->ItemIndex;
  if (!credits || index < 0) return;
  auto* type = static_cast<TXmlNode*>(AvailableAdTypeList->Items->Objects(index));
  // Builds an ad element with the type's id and an empty credits child, so a later click on the
  // entry has a credits element to bind.
  auto ad = std::make_unique<TXmlNode>(credits);
  ad->name = "ad";
  ad->setAttribute("id", idOf(type));
  auto count = std::make_unique<TXmlNode>(ad.get());
  count->name = "credits";
  ad->addChild(std::move(count));
  credits->addChild(std::move(ad));
  moveEntry(AvailableAdTypeList, index, SelectedAdTypeList);
}

void TPartyEditForm::RemoveAdTypeClick(TObject*) {
  TXmlNode* credits = boundTo(SelectedAdTypeList);
  const int index = SelectedAdTypeList->ItemIndex;
  if (!credits || index < 0) return;
  auto* type = static_cast<TXmlNode*>(SelectedAdTypeList->Items->Objects(index));
  // The credits field may be bound into the ad about to go.
  bindCredits(nullptr);
  // When no ad element matches, only the list entry moves.
  if (TXmlNode* ad = credits->findChildByAttribute("ad", "id", idOf(type))) credits->removeChild(ad);
  moveEntry(SelectedAdTypeList, index, AvailableAdTypeList);
}

void TPartyEditForm::SelectedAdTypeListClick(TObject*) {
  TXmlNode* credits = boundTo(SelectedAdTypeList);
  const int index = SelectedAdTypeList->ItemIndex;
  // With no selection or no credits element the field is left unbound.
  if (!credits || index < 0) {
    bindCredits(nullptr);
    return;
  }
  auto* type = static_cast<TXmlNode*>(SelectedAdTypeList->Items->Objects(index));
  TXmlNode* ad = credits->findChildByAttribute("ad", "id", idOf(type));
  bindCredits(childOf(ad, "credits"));
}

void TPartyEditForm::PartyImageClick(TObject*) {
  TXmlNode* picture = boundTo(PartyImage);
  // Nothing happens unless the party has a picture element and scenario data gives a folder to
  // store into.
  if (!picture || !scenarioData) return;
  const std::string folder = partyPicturesFolder(scenarioData->path);
  TOpenDialog dialog(this);
  // Ends with a separator: a folder to open in, not a file to pick.
  dialog.InitialDir = folder + "/";
  dialog.Filter = kPictureFilter;
  if (!dialog.Execute()) return;
  const std::filesystem::path chosen(dialog.FileName);
  std::error_code error;
  // equivalent compares the real folders, so another spelling of the picture folder still counts
  // as inside it. On a filesystem error it sets error and yields false, so the file is treated as
  // coming from elsewhere.
  const bool inFolder = std::filesystem::equivalent(chosen.parent_path(), ResolvePath(folder), error);
  // A picture from elsewhere is stored as a bitmap, whatever it was.
  std::string wanted = chosen.filename().string();
  // For example, pics/flag.JPG from another folder becomes flag.bmp, while flag.jpg already in the
  // folder keeps its name, and so does any .BMP file.
  if (!inFolder && LowerCase(chosen.extension().string()) != ".bmp") wanted = chosen.stem().string() + ".bmp";
  TBitmap shown;
  try {
    // The name actually used comes back and replaces wanted. On a throw the error is reported and
    // neither the image nor the element changes.
    wanted = storeChosenPicture(shown, dialog.FileName, folder, wanted, kPictureSize, kPictureSize);
  } catch (const std::exception& e) {
    reportPictureError(e);
    return;
  }
  PartyImage->Picture->Assign(&shown);
  PartyImage->Invalidate();
  // The element is renamed only after the picture has been stored and shown.
  picture->setText(wanted);
}

void TPartyEditForm::PartyColorImageClick(TObject*) { chooseColour(PartyColorImage); }

void TPartyEditForm::loadPlatform() {
  // The issues come from the scenario, or null when none is loaded.
  platformRows->load(childOf(partyNode, "platform"), scenarioData ? scenarioData->getIssues() : nullptr);
}

void TPartyEditForm::IssuePositionBarChange(TObject* sender) { platformRows->barChanged(sender); }

void TPartyEditForm::DefaultOnCheckBoxClick(TObject* sender) {
  // The candidates in play are taken before the flag is written, so the comers are exactly those
  // the change brings in. While filling, or with no party, the list stays empty and the handler
  // returns after writing.
  const std::vector<TXmlNode*> before =
      !filling() && partyNode ? candidatesInPlay(*partyNode) : std::vector<TXmlNode*>{};
  checkBoxClick(sender);
  if (filling() || !partyNode) return;
  // The party's own flag alone changes; those it puts in play give up, each
  // alone, a running mate another candidate in play holds.
  std::vector<TXmlNode*> comers;
  // For example, with A already in play, turning on a flag that also puts B in play makes comers
  // hold only B.
  for (TXmlNode* leader : candidatesInPlay(*partyNode))
    if (std::find(before.begin(), before.end(), leader) == before.end()) comers.push_back(leader);
  std::string told;
  for (const TGivenUpMate& given : settleComersMates(*partyNode, comers))
    told += (told.empty() ? "" : "  ") + givenUpMateStatus(personName(*given.leader) + ", now in play,", given);
  if (!told.empty() && onStatus) onStatus(told);
}
