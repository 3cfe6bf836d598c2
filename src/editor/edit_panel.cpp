/*
 * Binds the panel's controls to XML elements of a scenario and writes each edit straight into its
 * element, creating a missing child element on the first write. Number fields are checked against
 * the range the game reads for them: while a text is refused, the elements' earlier texts, kept
 * per field since the last settled text, are put back, and elements that the refused text created
 * are removed and recorded as missing again. Refusals and length limits appear as notes: red
 * labels under the field on a panel standing alone, or stacked in the window's note line when the
 * panel is docked. TPlatformRows shows one issue per row with a 1..7 bar and writes the position
 * word of a moved bar into its platform entry.
 */
#include "editor/edit_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <sstream>

#include "data/world/issue.h"
#include "editor/small_dialogs.h"
#include "engine/scenario_ranges.h"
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

namespace {

// Prints up to 15 significant digits, so a range end such as 1000000 prints in full rather than as
// 1e+06.
std::string bound(double value) {
  std::ostringstream out;
  out.precision(15);
  out << value;
  return out.str();
}

// Why a number field's text is not written; empty when the game reads it.
// A field the game reads no range for still takes whole numbers only.
std::string numberRefusal(const std::string& text, const TNumberRange* range) {
  // Without a range, the field takes whole numbers only and the message carries no span.
  const bool whole = !range || range->whole;
  const std::string span = range ? " from " + bound(range->low) + " to " + bound(range->high) : "";
  const std::optional<double> value = scenarioNumber(text, whole);
  if (!value) {
    // "12.5" in a whole-number field: said with the range, never made 125.
    if (whole && scenarioNumber(text, false)) return "Whole numbers only" + span;
    return whole ? "Not a whole number" : "Not a number";
  }
  // span is " from 1 to 7" for a range 1..7, and substr(5) drops " from" to leave " 1 to 7",
  // giving "From 1 to 7". This line runs only with a range, so span is never empty here.
  if (range && (*value < range->low || *value > range->high)) return "From" + span.substr(5);
  return "";
}

}  // namespace

// Watches the key presses of the fields with a length limit: typing at the
// limit, or a paste that would pass it, is refused by the field; the panel
// says so under it.
class TLengthWatch : public QObject {
 public:
  explicit TLengthWatch(TEditPanel& panel) : panel_(panel) {}
  std::unordered_map<const QObject*, TEdit*> edits;

 protected:
  // Always returns false, so the key still reaches the field: QLineEdit's own MaxLength does the
  // refusing, and the filter only chooses which note to show.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto found = edits.find(watched);
    if (found == edits.end()) return false;
    TEdit* edit = found->second;
    auto* key = static_cast<QKeyEvent*>(event);
    const QLineEdit* line = edit->LineEdit();
    if (line->isReadOnly()) return false;
    QString added;
    if (key->matches(QKeySequence::Paste))
      added = QGuiApplication::clipboard()->text();
    else if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !key->text().isEmpty() &&
             key->text().at(0).isPrint())
      added = key->text();
    else
      return false;
    // The length the field would have after the selection is replaced: 10 characters with 3
    // selected and a 5-character paste give 12, which is over a limit of 10.
    const qsizetype length = line->text().size() - line->selectedText().size() + added.size();
    const int limit = edit->MaxLength;
    if (length > limit)
      panel_.note(edit, "At most " + std::to_string(limit) + " characters" +
                            (added.size() > 1 ? ": the pasted text does not fit" : ""));
    else
      panel_.note(edit, "");
    return false;
  }

 private:
  TEditPanel& panel_;
};

TEditPanel::~TEditPanel() = default;

// One filter object serves every watched field, made on first use and keyed by the field's
// QLineEdit, which is the object the key events arrive for.
void TEditPanel::watchLength(TEdit* edit) {
  if (!lengthWatch_) lengthWatch_ = std::make_unique<TLengthWatch>(*this);
  static_cast<TLengthWatch&>(*lengthWatch_).edits[edit->LineEdit()] = edit;
  edit->LineEdit()->installEventFilter(lengthWatch_.get());
}

TEditPanel::TEditPanel(TComponent* owner, const char* caption, int width, int height) : TForm(owner) {
  BorderStyle = bsNone;
  Caption = caption;
  ClientWidth = width;
  ClientHeight = height;
  // Hidden until the caller shows it.
  Visible = false;
}

// The element bindings, missing children and kept texts all refer to the element shown, so every
// one of them is dropped before another element is filled in.
void TEditPanel::unbind() {
  bound_.clear();
  missing_.clear();
  for (auto& [edit, field] : numberEdits_) field.kept.clear();
  // A note speaks of the element the panel showed: it goes with it.
  for (auto& [edit, label] : notes_)
    if (label) label->hide();
  noteOrder_.clear();
  clearElement();
}

TXmlNode* TEditPanel::boundTo(const TObject* control) const {
  auto found = bound_.find(control);
  return found == bound_.end() ? nullptr : found->second;
}

// A null element unbinds the control. Any pending missing child for it is forgotten either way, so
// bindChild must record that entry after this call.
void TEditPanel::bind(const TObject* control, TXmlNode* element) {
  missing_.erase(control);
  if (element)
    bound_[control] = element;
  else
    bound_.erase(control);
}

void TEditPanel::fill(TEdit* edit, TXmlNode* element) {
  bind(edit, element);
  edit->Text = element ? element->getText() : std::string();
  // A stored number the game would not read is told, not rewritten.
  if (element)
    numberTaken(edit);
  else
    note(edit, "");
  // The loaded text becomes the settled text that numberExit and the note lists compare against.
  settle(edit);
  if (const auto stepper = steppers_.find(edit); stepper != steppers_.end()) {
    // The up-down steps an empty field from the field's own default (0, or
    // the end of its range nearest to it).
    const std::string shown = edit->Text;
    if (shown.empty()) {
      Filling quiet(this);
      TUpDown* steps = stepper->second;
      // Picks 0 clamped into the range: Min 5 and Max 10 give 5, Min -3 and Max 3 give 0. Setting
      // Position rewrites the associated field, so the empty text is put back under Filling, and
      // nothing is written.
      steps->Position = std::clamp(0, std::min<int>(steps->Min, steps->Max), std::max<int>(steps->Min, steps->Max));
      edit->Text = shown;
    }
  }
}

void TEditPanel::fill(TMemo* memo, TXmlNode* element) {
  bind(memo, element);
  memo->Text = element ? element->getText() : std::string();
}

void TEditPanel::write(const TObject* control, const std::string& text) {
  // Texts set by the code while filling are not edits and must not reach the elements.
  if (filling()) return;
  if (onEdited) onEdited();
  TXmlNode* element = boundTo(control);
  bool made = false;
  // A child found missing at fill time is created only now, so showing a field never adds an
  // element to the file.
  if (!element)
    if (const auto found = missing_.find(control); found != missing_.end()) {
      element = childMade(found->second.first, found->second.second.c_str());
      made = true;
      bind(control, element);
    }
  if (!element) return;
  // Runs before setText so that the element's old text, or the fact that it was just made, is
  // recorded first.
  if (numberEdits_.count(control)) remember(static_cast<const TEdit*>(control), element, made);
  element->setText(text);
}

// Only the first text seen for each element is kept. Restoring therefore returns to the text
// stored before the edit began, not to some prefix typed along the way.
void TEditPanel::remember(const TEdit* edit, TXmlNode* element, bool made) {
  const auto found = numberEdits_.find(edit);
  if (found == numberEdits_.end() || !element) return;
  auto& kept = found->second.kept;
  if (std::none_of(kept.begin(), kept.end(), [element](const auto& k) { return k.element == element; }))
    kept.push_back({element, element->getText(), made});
}

void TEditPanel::restore(TEdit* edit) {
  const auto found = numberEdits_.find(edit);
  if (found == numberEdits_.end()) return;
  for (const TNumberField::TKept& k : found->second.kept) {
    // An element that existed before only gets its old text back.
    if (!k.made) {
      k.element->setText(k.text);
      continue;
    }
    // Made by a text now refused: gone again, made anew by the next text
    // that is taken.
    TXmlNode* parent = k.element->parent;
    const std::string name = k.element->name;
    if (boundTo(edit) == k.element) bind(edit, nullptr);
    if (parent) {
      parent->removeChild(k.element);
      if (!boundTo(edit)) missing_[edit] = {parent, name};
    }
  }
  found->second.kept.clear();
}

// Accepts the shown text: the kept texts are let go, and later refusals restore back to this
// point.
void TEditPanel::settle(TEdit* edit) {
  const auto found = numberEdits_.find(edit);
  if (found == numberEdits_.end()) return;
  found->second.kept.clear();
  found->second.settled = edit->Text;
}

std::string TEditPanel::refusal(const TEdit* edit) const {
  const auto found = numberEdits_.find(edit);
  if (found == numberEdits_.end()) return "";
  const TNumberField& field = found->second;
  return numberRefusal(edit->Text, scenarioNumberRange(field.file, field.element, field.role));
}

void TEditPanel::numberExit(TEdit* edit) {
  const auto found = numberEdits_.find(edit);
  // A panel going away (hidden, or the window closing) is filled afresh
  // when shown; its elements already hold what was stored before.
  if (found == numberEdits_.end() || !Handle()->isVisible()) return;
  const std::string typed = edit->Text;
  const std::string why = refusal(edit);
  // A refused text that equals the settled text is the stored value itself; fill has already noted
  // it, so it is left as it is.
  if (why.empty() || typed == found->second.settled) {
    settle(edit);
    return;
  }
  // What the field shows is what the file will hold.
  restore(edit);
  {
    Filling quiet(this);
    // The field's change handler still runs here, but under Filling it neither restores nor
    // writes; its note is replaced by the one below.
    edit->Text = found->second.settled;
  }
  settle(edit);
  note(edit, "\"" + noteQuote(typed) + "\" not taken: " + why);
  // note() removes the field from leftRefused_, so this mark has to come after it.
  leftRefused_.insert(edit);
}

// Lists each field that shows an unsettled refused text, or that still shows the note from a
// refused exit. The list is sorted, so it comes out in caption order.
std::vector<std::string> TEditPanel::untakenNotes() const {
  std::vector<std::string> notes;
  for (const auto& [control, field] : numberEdits_) {
    const auto* edit = static_cast<const TEdit*>(control);
    const std::string shown = edit->Text;
    if (const std::string why = refusal(edit); edit->Enabled && shown != field.settled && !why.empty())
      notes.push_back(field.caption + ": \"" + noteQuote(shown) + "\" not taken: " + why);
    else if (leftRefused_.count(edit) && !noteOf(edit).empty())
      notes.push_back(field.caption + ": " + noteOf(edit));
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

// Only enabled fields whose shown text differs from the settled text and is refused at present.
std::vector<std::string> TEditPanel::refusedFields() const {
  std::vector<std::string> refused;
  for (const auto& [control, field] : numberEdits_) {
    const auto* edit = static_cast<const TEdit*>(control);
    const std::string shown = edit->Text;
    if (!edit->Enabled || shown == field.settled) continue;
    if (const std::string why = refusal(edit); !why.empty())
      refused.push_back("\"" + field.caption + "\" shows \"" + shown + "\": " + why);
  }
  std::sort(refused.begin(), refused.end());
  return refused;
}

void TEditPanel::bindChild(const TObject* control, TXmlNode* parent, const char* name) {
  TXmlNode* child = childOf(parent, name);
  bind(control, child);
  // With no parent, the control stays unbound and nothing can be created for it later.
  if (!child && parent) missing_[control] = {parent, name};
}

void TEditPanel::fill(TEdit* edit, TXmlNode* parent, const char* name) {
  fill(edit, childOf(parent, name));
  // fill binds whatever child exists; bindChild then records a missing one, because bind erases
  // that record.
  bindChild(edit, parent, name);
}

void TEditPanel::fill(TMemo* memo, TXmlNode* parent, const char* name) {
  fill(memo, childOf(parent, name));
  bindChild(memo, parent, name);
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
  captions_[edit] = caption;
  // The field sits 14 pixels below its caption label.
  edit->SetBounds(left, top + 14, width, 21);
  edit->MaxLength = maxLength;
  edit->OnChange = [this](TObject* sender) { editChange(sender); };
  if (maxLength > 0) watchLength(edit);
  return edit;
}

TEdit* TEditPanel::makeNumberEdit(TWinControl* parent, const std::string& caption, int left, int top, int width,
                                  const char* file, const char* element, const char* role) {
  TEdit* edit = makeEdit(parent, caption, left, top, width);
  // The settled text starts empty and no texts are kept; fill sets the real settled text.
  numberEdits_[edit] = {file, element, role, caption, "", {}};
  edit->OnKeyPress = [this](TObject* sender, char& key) { IntegerEditEditKeyPress(sender, key); };
  edit->OnExit = [this, edit](TObject*) { numberExit(edit); };
  return edit;
}

TEdit* TEditPanel::makeStepEdit(TWinControl* parent, const std::string& caption, int left, int top, int min, int max,
                                TUpDown** upDown) {
  // Read-only, so only its up-down changes the value.
  TEdit* edit = makeEdit(parent, caption, left, top, 41);
  edit->ReadOnly = true;
  auto* steps = make<TUpDown>();
  steps->Parent = parent;
  steps->Min = min;
  steps->Max = max;
  steps->Associate = edit;
  steppers_[edit] = steps;
  if (upDown) *upDown = steps;
  return edit;
}

TComboBox* TEditPanel::makeDropDown(TWinControl* parent, int left, int top, int width) {
  auto* list = make<TComboBox>();
  list->Parent = parent;
  // Only the listed items can be chosen; nothing can be typed.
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

// Runs on every change of the text, so each keystroke that gives an acceptable number is written
// at once.
void TEditPanel::editChange(TObject* sender) {
  auto* edit = dynamic_cast<TEdit*>(sender);
  if (!edit) return;
  // Also shows or clears the field's refusal note.
  if (!numberTaken(edit)) {
    // Never a prefix of a refused text: what was stored before it stays.
    if (!filling()) restore(edit);
    return;
  }
  write(edit, edit->Text);
}

bool TEditPanel::numberTaken(TEdit* edit) {
  if (!numberEdits_.count(edit)) return true;
  const std::string refused = refusal(edit);
  note(edit, refused);
  return refused.empty();
}

// Each call takes the field out of the order and out of leftRefused_. A note with text is appended
// again, so the latest note is last and stands lowest.
void TEditPanel::note(TEdit* edit, const std::string& text) {
  QLabel*& label = notes_[edit];
  noteTexts_[edit] = text;
  leftRefused_.erase(edit);
  noteOrder_.erase(std::remove(noteOrder_.begin(), noteOrder_.end(), edit), noteOrder_.end());
  // The label is made on the first note that has text; clearing a field that never had a note
  // makes nothing.
  if (!label) {
    if (text.empty()) return;
    label = makeNoteLabel(Handle());
  }
  if (text.empty()) {
    label->hide();
    placeNotes();
    return;
  }
  if (onEdited) onEdited();
  noteOrder_.push_back(edit);
  // Named by its field's caption: it is read below the panel, in the line
  // the window keeps free for notes, where it covers no caption.
  const auto caption = captions_.find(edit);
  const std::string named =
      caption == captions_.end() || caption->second.empty() ? text : caption->second + ": " + text;
  label->setText(QString::fromStdString(named));
  label->show();
  placeNotes();
}

// The panel is docked when its top-level window is some other widget.
void TEditPanel::placeNotes() {
  QWidget* panel = Handle();
  QWidget* window = panel->window();
  std::vector<QLabel*> shown;
  for (const TEdit* edit : noteOrder_)
    if (QLabel* label = notes_[edit]; label && !label->isHidden()) {
      if (window != panel) {
        shown.push_back(label);
        continue;
      }
      // A panel on its own: under the field.
      const QWidget* field = edit->LineEdit();
      if (label->parentWidget() != field->parentWidget()) label->setParent(field->parentWidget());
      label->adjustSize();
      label->move(field->x(), field->y() + field->height());
      label->raise();
    }
  // Docked, the notes stand one above another in the window's note line,
  // the latest lowest, each read whole.
  if (!shown.empty()) showInNoteLine(shown, window, panel->mapTo(window, QPoint(0, panel->height())).y() + 1);
}

// Pale yellow background, dark red text and a thin box, so the note stands apart from the form.
QLabel* makeNoteLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAutoFillBackground(true);
  QPalette colours = label->palette();
  colours.setColor(QPalette::Window, QColor(255, 255, 225));
  colours.setColor(QPalette::WindowText, QColor(192, 0, 0));
  label->setPalette(colours);
  label->setFrameShape(QFrame::Box);
  label->setMargin(1);
  return label;
}

void showInNoteLine(QLabel* label, QWidget* window, int top) { showInNoteLine(std::vector<QLabel*>{label}, window, top); }

namespace {
constexpr int kNoteSide = 8, kNoteGap = 1;
}  // namespace

// Lays the labels out at the window's width less 8 pixels on each side, wrapping only those wider
// than that, and returns their heights summed with 1-pixel gaps between them.
int noteLineHeight(const std::vector<QLabel*>& labels, QWidget* window) {
  // The whole width of the window, so that a note is read to its end; one
  // too long for it wraps.
  const int width = std::max(1, window->width() - 2 * kNoteSide);
  int height = 0;
  for (QLabel* label : labels) {
    if (label->parentWidget() != window) label->setParent(window);
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label->setWordWrap(false);
    label->adjustSize();
    if (label->width() > width) {
      label->setWordWrap(true);
      label->setFixedSize(width, label->heightForWidth(width));
    }
    height += (height > 0 ? kNoteGap : 0) + label->height();
  }
  return height;
}

void showInNoteLine(const std::vector<QLabel*>& labels, QWidget* window, int top) {
  // Notes that need more than the line rise over the panel's foot to be
  // read whole.
  const int height = noteLineHeight(labels, window);
  // Keeps the block inside the window: with a window 400 high, notes 60 high and top 380, y
  // becomes min(380, 339) = 339.
  int y = std::max(0, std::min(top, window->height() - height - 1));
  for (QLabel* label : labels) {
    label->move(kNoteSide, y);
    label->show();
    label->raise();
    y += label->height() + kNoteGap;
  }
}

std::string noteQuote(const std::string& typed) {
  // A long paste is told by its ends: the note stays readable in its line.
  constexpr size_t kLongest = 40;
  if (typed.size() <= kLongest) return typed;
  // The first 18 characters, "..." and the last 19: always 40 characters in all.
  return typed.substr(0, kLongest / 2 - 2) + "..." + typed.substr(typed.size() - (kLongest / 2 - 1));
}

// The text of a visible note only; a hidden label gives an empty string.
std::string TEditPanel::noteOf(const TEdit* edit) const {
  const auto found = notes_.find(edit);
  if (found == notes_.end() || !found->second || found->second->isHidden()) return "";
  const auto text = noteTexts_.find(edit);
  return text == noteTexts_.end() ? std::string() : text->second;
}

void TEditPanel::memoChange(TObject* sender) {
  auto* memo = dynamic_cast<TMemo*>(sender);
  if (!memo) return;
  // Element texts hold no line breaks: a typed break is kept as a blank so
  // the words on either side stay apart.
  const std::string typed = memo->Text;
  // "\r\n" is replaced first, so that a Windows line break becomes one blank rather than two.
  std::string text = StringReplaceAll(typed, "\r\n", " ");
  std::replace(text.begin(), text.end(), '\n', ' ');
  write(memo, text);
}

void TEditPanel::nameEditChange(TObject* sender) {
  editChange(sender);
  // The caption is renamed only for a user edit of a field that is bound to an element.
  if (!filling() && boundTo(sender) && onRecaption) onRecaption(element());
}

void TEditPanel::genderChange(TComboBox* list) {
  // Item 0 writes "male" and any other item "female"; no selection writes nothing.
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
  // Without an element, an empty colour name is painted.
  paintColourSwatch(*image->Picture->Bitmap, image->Width, image->Height, element ? element->getText() : "");
  image->Invalidate();
}

void TEditPanel::chooseColour(TImage* image) {
  TXmlNode* element = boundTo(image);
  if (!element) return;
  TChangeColourForm chooser(this);
  chooser.colourName = element->getText();
  // A cancel or an empty name leaves the element untouched.
  if (chooser.ShowModal() != mrOk || chooser.colourName.empty()) return;
  element->setText(chooser.colourName);
  paintSwatch(image, element);
}

void TEditPanel::integerFilter(char& key) {
  // A "," makes a text the game reads as 0.
  if ((key >= '0' && key <= '9') || key == '\b' || key == '-' || key == '.') return;
  // Control keys (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+Z) type nothing: they keep
  // their editing meaning.
  if (static_cast<unsigned char>(key) < 0x20) return;
  // A zero key makes the field type nothing.
  key = 0;
}

void TEditPanel::IntegerEditEditKeyPress(TObject*, char& key) { integerFilter(key); }

TXmlNode* childOf(const TXmlNode* element, const char* name) {
  return element ? element->getChildByName(name) : nullptr;
}

// Returns the existing child of that name, or adds a new empty one to the element; null only for a
// null element.
TXmlNode* childMade(TXmlNode* element, const char* name) {
  if (!element) return nullptr;
  if (TXmlNode* child = element->getChildByName(name)) return child;
  auto made = std::make_unique<TXmlNode>(element);
  made->name = name;
  return element->getChild(element->addChild(std::move(made)));
}

// The units are the children of the "political_units" child of the political-units root's first
// child; empty when any of these is absent.
std::vector<TXmlNode*> homeRegions(const TScenarioData& data) {
  std::vector<TXmlNode*> regions;
  TXmlNode* root = data.getPoliticalUnits();
  TXmlNode* top = root && root->getChildCount() > 0 ? root->getChild(0) : nullptr;
  if (TXmlNode* units = childOf(top, "political_units"))
    for (int i = 0; i < units->getChildCount(); ++i) regions.push_back(units->getChild(i));
  return regions;
}

// kRows rows, 17 pixels apart, whose controls are named from 1 upward. Each bar runs 1..7 and
// starts at 4, the middle.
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
  // Setting bar positions fires OnChange; under Filling, barChanged writes nothing.
  TEditPanel::Filling quiet(&panel_);
  for (int r = 0; r < kRows; ++r) {
    const auto row = static_cast<size_t>(r);
    TXmlNode* entry = platform && platform->getChildCount() > r ? platform->getChild(r) : nullptr;
    entries_[row] = entry;
    issues_[row] = nullptr;
    // Rows beyond the platform's entries are blanked and their bars hidden.
    if (!entry) {
      issueLabels[row]->Caption = "";
      issueDescriptions[row]->Caption = "";
      issueDescriptions[row]->Hint = "";
      issueBars[row]->Visible = false;
      continue;
    }
    const std::string id = entry->getAttributeByName("id") ? entry->getAttributeByName("id")->value : "";
    // The issue is the element of the issues root whose "id" attribute matches the entry's id.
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
      issueDescriptions[row]->Invalidate();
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
  // A fill, or a row with no entry, writes nothing.
  if (panel_.filling() || !entries_[r]) return;
  const int position = issueBars[r]->Position;
  entries_[r]->setText(positionWord(position));
  describe(row, position);
}

void TPlatformRows::describe(int row, int position) {
  const auto r = static_cast<size_t>(row);
  TXmlNode* positions = childOf(issues_[r], "positions");
  TXmlNode* chosen = nullptr;
  // With all seven positions present, position n is child n-1, so position 3 shows child 2.
  if (positions && positions->getChildCount() == 7) {
    chosen = positions->getChild(position - 1);
  } else {
    // Fewer positions than the seven of the scale: the game numbers each by
    // its name, so the text is that of the position the bar stands on, and
    // none where the issue has no position there.
    for (int i = 0; positions && i < positions->getChildCount() && !chosen; ++i)
      if (parseIdeology(childOf(positions->getChild(i), "name") ? childOf(positions->getChild(i), "name")->getText()
                                                               : std::string()) == position)
        chosen = positions->getChild(i);
  }
  std::string text;
  if (chosen) {
    const TXmlNode* name = childOf(chosen, "name");
    const TXmlNode* description = childOf(chosen, "description");
    text = (name ? name->getText() : "") + " - " + (description ? description->getText() : "");
  } else {
    // Without a matching position element, the row shows the bare position word.
    text = positionWord(position);
  }
  issueDescriptions[r]->Caption = text;
  issueDescriptions[r]->Hint = text;
  issueDescriptions[r]->Invalidate();
}
