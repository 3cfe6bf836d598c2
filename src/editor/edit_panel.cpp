#include "editor/edit_panel.h"

#include <algorithm>

#include "editor/small_dialogs.h"
#include "editor/utils.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/track_bar.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

TEditPanel::TEditPanel(TComponent* owner, const char* caption, int width, int height) : TForm(owner) {
  BorderStyle = bsNone;
  Caption = caption;
  ClientWidth = width;
  ClientHeight = height;
  Visible = false;
}

void TEditPanel::unbind() {
  bound_.clear();
  clearElement();
}

TXmlNode* TEditPanel::boundTo(const TObject* control) const {
  auto found = bound_.find(control);
  return found == bound_.end() ? nullptr : found->second;
}

void TEditPanel::bind(const TObject* control, TXmlNode* element) {
  if (element)
    bound_[control] = element;
  else
    bound_.erase(control);
}

void TEditPanel::fill(TEdit* edit, TXmlNode* element) {
  bind(edit, element);
  edit->Text = element ? element->getText() : std::string();
}

void TEditPanel::fill(TMemo* memo, TXmlNode* element) {
  bind(memo, element);
  memo->Text = element ? element->getText() : std::string();
}

void TEditPanel::write(const TObject* control, const std::string& text) {
  if (filling()) return;
  if (TXmlNode* element = boundTo(control)) element->setText(text);
}

TLabel* TEditPanel::makeLabel(TWinControl* parent, const std::string& caption, int left, int top) {
  auto* label = make<TLabel>();
  label->Parent = parent;
  label->Caption = caption;
  label->Left = left;
  label->Top = top;
  return label;
}

TEdit* TEditPanel::makeEdit(TWinControl* parent, const std::string& caption, int left, int top, int width,
                            int maxLength) {
  if (!caption.empty()) makeLabel(parent, caption, left, top);
  auto* edit = make<TEdit>();
  edit->Parent = parent;
  edit->SetBounds(left, top + 14, width, 21);
  edit->MaxLength = maxLength;
  edit->OnChange = [this](TObject* sender) { editChange(sender); };
  return edit;
}

TEdit* TEditPanel::makeNumberEdit(TWinControl* parent, const std::string& caption, int left, int top, int width,
                                  bool decimals) {
  TEdit* edit = makeEdit(parent, caption, left, top, width);
  if (decimals) decimalEdits_.push_back(edit);
  numberEdits_.push_back(edit);
  edit->OnKeyPress = [this](TObject* sender, char& key) { IntegerEditEditKeyPress(sender, key); };
  return edit;
}

TEdit* TEditPanel::makeStepEdit(TWinControl* parent, const std::string& caption, int left, int top, int min, int max,
                                TUpDown** upDown) {
  TEdit* edit = makeEdit(parent, caption, left, top, 41);
  edit->ReadOnly = true;
  auto* steps = make<TUpDown>();
  steps->Parent = parent;
  steps->Min = min;
  steps->Max = max;
  steps->Associate = edit;
  if (upDown) *upDown = steps;
  return edit;
}

TComboBox* TEditPanel::makeDropDown(TWinControl* parent, int left, int top, int width) {
  auto* list = make<TComboBox>();
  list->Parent = parent;
  list->Style = csDropDownList;
  list->SetBounds(left, top, width, 21);
  return list;
}

TMemo* TEditPanel::makeMemo(TWinControl* parent, const std::string& caption, int left, int top, int width, int height,
                            int maxLength) {
  makeLabel(parent, caption, left, top);
  auto* memo = make<TMemo>();
  memo->Parent = parent;
  memo->SetBounds(left, top + 14, width, height);
  memo->MaxLength = maxLength;
  memo->WordWrap = true;
  memo->OnChange = [this](TObject* sender) { memoChange(sender); };
  return memo;
}

void TEditPanel::editChange(TObject* sender) {
  auto* edit = dynamic_cast<TEdit*>(sender);
  if (!edit || keepNumber(edit)) return;
  write(edit, edit->Text);
}

bool TEditPanel::keepNumber(TEdit* edit) {
  if (filling() || std::find(numberEdits_.begin(), numberEdits_.end(), edit) == numberEdits_.end()) return false;
  const std::string text = edit->Text;
  const std::string kept =
      integerCharacters(text, std::find(decimalEdits_.begin(), decimalEdits_.end(), edit) != decimalEdits_.end());
  if (kept == text) return false;
  // The kept text's own change event writes it.
  edit->Text = kept;
  return true;
}

void TEditPanel::memoChange(TObject* sender) {
  auto* memo = dynamic_cast<TMemo*>(sender);
  if (!memo) return;
  // Element texts hold no line breaks: a typed break is kept as a blank so
  // the words on either side stay apart.
  const std::string typed = memo->Text;
  std::string text = StringReplaceAll(typed, "\r\n", " ");
  std::replace(text.begin(), text.end(), '\n', ' ');
  write(memo, text);
}

void TEditPanel::nameEditChange(TObject* sender) {
  editChange(sender);
  if (!filling() && boundTo(sender) && onRecaption) onRecaption(element());
}

void TEditPanel::genderChange(TComboBox* list) {
  if (list->ItemIndex >= 0) write(list, list->ItemIndex == 0 ? "male" : "female");
}

void TEditPanel::wordListChange(TComboBox* list) {
  if (list->ItemIndex >= 0) write(list, list->Text);
}

void TEditPanel::checkBoxClick(TObject* sender) {
  if (auto* box = dynamic_cast<TCheckBox*>(sender)) write(box, box->Checked ? "1" : "0");
}

void TEditPanel::paintSwatch(TImage* image, TXmlNode* element) {
  bind(image, element);
  paintColourSwatch(*image->Picture->Bitmap, image->Width, image->Height, element ? element->getText() : "");
  image->Invalidate();
}

void TEditPanel::chooseColour(TImage* image) {
  TXmlNode* element = boundTo(image);
  if (!element) return;
  TChangeColourForm chooser(this);
  chooser.colourName = element->getText();
  if (chooser.ShowModal() != mrOk || chooser.colourName.empty()) return;
  element->setText(chooser.colourName);
  paintSwatch(image, element);
}

void TEditPanel::integerFilter(char& key, bool decimals) {
  // A "." in a whole number, or a ",", makes a text the game reads as 0.
  if ((key >= '0' && key <= '9') || key == '\b' || key == '-' || (decimals && key == '.')) return;
  // Control keys (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+Z) type nothing: they keep
  // their editing meaning.
  if (static_cast<unsigned char>(key) < 0x20) return;
  key = 0;
}

std::string TEditPanel::integerCharacters(const std::string& text, bool decimals) {
  std::string kept;
  for (char c : text) {
    char key = c;
    integerFilter(key, decimals);
    // Only what types a character: a pasted control character is dropped.
    if (key != 0 && static_cast<unsigned char>(key) >= 0x20) kept += key;
  }
  return kept;
}

void TEditPanel::IntegerEditEditKeyPress(TObject* sender, char& key) {
  integerFilter(key, std::find(decimalEdits_.begin(), decimalEdits_.end(), sender) != decimalEdits_.end());
}

TXmlNode* childOf(const TXmlNode* element, const char* name) {
  return element ? element->getChildByName(name) : nullptr;
}

std::vector<TXmlNode*> homeRegions(const TScenarioData& data) {
  std::vector<TXmlNode*> regions;
  TXmlNode* root = data.getPoliticalUnits();
  TXmlNode* top = root && root->getChildCount() > 0 ? root->getChild(0) : nullptr;
  if (TXmlNode* units = childOf(top, "political_units"))
    for (int i = 0; i < units->getChildCount(); ++i) regions.push_back(units->getChild(i));
  return regions;
}

TPlatformRows::TPlatformRows(TEditPanel& panel, TWinControl* page, std::function<void(TObject*)> onBarChange)
    : panel_(panel), entries_(kRows, nullptr), issues_(kRows, nullptr) {
  for (int r = 0; r < kRows; ++r) {
    const int top = 2 + r * 17;
    TLabel* name = panel.makeLabel(page, "", 4, top + 2);
    name->Name = "IssueNameLabel" + std::to_string(r + 1);
    auto* bar = panel.make<TTrackBar>();
    bar->Name = "IssuePositionBar" + std::to_string(r + 1);
    bar->Parent = page;
    bar->SetBounds(130, top, 120, 17);
    bar->Min = 1;
    bar->Max = 7;
    bar->Position = 4;
    bar->OnChange = onBarChange;
    TLabel* description = panel.makeLabel(page, "", 256, top + 2);
    description->Name = "IssueDescriptionLabel" + std::to_string(r + 1);
    description->ShowHint = true;
    issueLabels.push_back(name);
    issueBars.push_back(bar);
    issueDescriptions.push_back(description);
  }
}

void TPlatformRows::load(TXmlNode* platform, TXmlNode* issuesRoot) {
  TEditPanel::Filling quiet(&panel_);
  for (int r = 0; r < kRows; ++r) {
    const auto row = static_cast<size_t>(r);
    TXmlNode* entry = platform && platform->getChildCount() > r ? platform->getChild(r) : nullptr;
    entries_[row] = entry;
    issues_[row] = nullptr;
    if (!entry) {
      issueLabels[row]->Caption = "";
      issueDescriptions[row]->Caption = "";
      issueDescriptions[row]->Hint = "";
      issueBars[row]->Visible = false;
      continue;
    }
    const std::string id = entry->getAttributeByName("id") ? entry->getAttributeByName("id")->value : "";
    TXmlNode* issue = issuesRoot ? issuesRoot->findNodeByAttribute("issue", "id", id) : nullptr;
    issues_[row] = issue;
    // An entry naming no issue still shows, by its id.
    issueLabels[row]->Caption = issue ? (childOf(issue, "name") ? childOf(issue, "name")->getText() : id) : id;
    const int position = positionNumber(entry->getText());
    issueBars[row]->Visible = true;
    // A word that names no position shows in the middle; nothing is written
    // until the bar is moved.
    issueBars[row]->Position = position >= 1 && position <= 7 ? position : 4;
    if (position >= 1 && position <= 7)
      describe(r, position);
    else {
      issueDescriptions[row]->Caption = "Unknown position \"" + entry->getText() + "\"";
      issueDescriptions[row]->Hint = issueDescriptions[row]->Caption;
    }
  }
}

void TPlatformRows::barChanged(TObject* bar) {
  const auto found =
      std::find_if(issueBars.begin(), issueBars.end(), [bar](const TTrackBar* b) { return b == bar; });
  if (found != issueBars.end()) barChanged(static_cast<int>(found - issueBars.begin()));
}

void TPlatformRows::barChanged(int row) {
  const auto r = static_cast<size_t>(row);
  if (panel_.filling() || !entries_[r]) return;
  const int position = issueBars[r]->Position;
  entries_[r]->setText(positionWord(position));
  describe(row, position);
}

void TPlatformRows::describe(int row, int position) {
  const auto r = static_cast<size_t>(row);
  TXmlNode* positions = childOf(issues_[r], "positions");
  TXmlNode* chosen = positions && positions->getChildCount() >= position ? positions->getChild(position - 1) : nullptr;
  std::string text;
  if (chosen) {
    const TXmlNode* name = childOf(chosen, "name");
    const TXmlNode* description = childOf(chosen, "description");
    text = (name ? name->getText() : "") + " - " + (description ? description->getText() : "");
  } else {
    text = positionWord(position);
  }
  issueDescriptions[r]->Caption = text;
  issueDescriptions[r]->Hint = text;
}
