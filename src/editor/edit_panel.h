// What the editor's three edit panels share: each control is bound to the
// element it edits, filling puts the element's values into the controls,
// and a change of a bound control writes its value back into the open
// document at once.
//
// Filling writes nothing: a value the controls cannot show as stored (an
// unknown position word, a number out of a bar's range, the percentages of
// one region among several selected) would otherwise be rewritten merely
// by viewing it.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/forms/form.h"

class QLabel;
class QObject;
class QWidget;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TMemo;
class TScenarioData;
class TTrackBar;
class TUpDown;
class TWidgetControl;
class TXmlNode;

class TEditPanel : public TForm {
 public:
  TEditPanel(TComponent* owner, const char* caption, int width, int height);
  ~TEditPanel() override;

  // The open scenario; set before the panel is bound and shown.
  TScenarioData* scenarioData = nullptr;
  // Run after a name edit so the tree shows the element's new caption.
  std::function<void(TXmlNode* element)> onRecaption;
  // Run when a field writes into the document or a note shows.
  std::function<void()> onEdited;
  // Run when an edit changed more than its own field: what the status line
  // says of it.
  std::function<void(const std::string& text)> onStatus;

  // Binds the panel to an element; it fills when shown.
  virtual void setNode(TXmlNode* element) = 0;
  // The element the panel edits; null while unbound.
  virtual TXmlNode* element() const = 0;
  // Forgets the element and every binding (the element is about to go).
  void unbind();

  // The element a control writes into; null when unbound.
  TXmlNode* boundTo(const TObject* control) const;
  // What the line under a field says; empty while it is hidden.
  std::string noteOf(const TEdit* edit) const;
  // The number fields that show a text the game would not read, each as
  // its caption, the text and why; what they store is the value they held
  // before it was typed, which they show again once the focus leaves them.
  std::vector<std::string> refusedFields() const;
  // What the fields did not take and still say or show, each as its
  // caption and the note: told by the window when the panel goes.
  std::vector<std::string> untakenNotes() const;

 protected:
  // Sets the control's element (null unbinds it).
  void bind(const TObject* control, TXmlNode* element);
  // Binds an edit to the element and shows its text; an absent element
  // leaves the edit empty and unbound.
  void fill(TEdit* edit, TXmlNode* element);
  void fill(TMemo* memo, TXmlNode* element);
  // As fill and bind, on the named child of `parent`: when the parent has
  // no such child, the control shows nothing and the child is made at the
  // first change the control writes, so that what it shows is saved.
  void fill(TEdit* edit, TXmlNode* parent, const char* name);
  void fill(TMemo* memo, TXmlNode* parent, const char* name);
  void bindChild(const TObject* control, TXmlNode* parent, const char* name);
  // Writes the text into the control's element, unless filling or unbound.
  void write(const TObject* control, const std::string& text);
  // A number field's element about to be written: its text is kept, so
  // that a refused text can put it back.
  void remember(const TEdit* edit, TXmlNode* element, bool made = false);
  // What the field shows now is what it stores: a text typed later and
  // refused goes back to this one.
  void settle(TEdit* edit);
  // A refused text: the elements written since the field settled get back
  // what they held.
  void restore(TEdit* edit);
  bool filling() const { return filling_ > 0; }
  // Held while the controls are being filled.
  struct Filling {
    explicit Filling(TEditPanel* p) : p_(p) { ++p_->filling_; }
    ~Filling() { --p_->filling_; }
    TEditPanel* p_;
  };
  virtual void clearElement() = 0;

  // Controls laid out on a parent: a caption label, then the control.
  TLabel* makeLabel(TWinControl* parent, const std::string& caption, int left, int top);
  // An edit writing its text into its element on every change.
  TEdit* makeEdit(TWinControl* parent, const std::string& caption, int left, int top, int width, int maxLength = 0);
  // As makeEdit, for the number the game reads from `element` of `file`
  // (`role`: the element around it, where the name means several things).
  // Its key presses go through IntegerEditEditKeyPress (a decimal point
  // too where the game reads a real); a text that is not a number the game
  // reads within its range is not written, and the field says so.
  TEdit* makeNumberEdit(TWinControl* parent, const std::string& caption, int left, int top, int width,
                        const char* file, const char* element, const char* role = "");
  // A read-only edit stepped by an up-down within min..max.
  TEdit* makeStepEdit(TWinControl* parent, const std::string& caption, int left, int top, int min, int max,
                      TUpDown** upDown = nullptr);
  // A drop-down list of fixed items (no typing).
  TComboBox* makeDropDown(TWinControl* parent, int left, int top, int width);
  TMemo* makeMemo(TWinControl* parent, const std::string& caption, int left, int top, int width, int height,
                  int maxLength);

  // The change handlers every bound control shares: the control's value
  // goes into its element. A number field's text is written only when the
  // game reads it within its range.
  void editChange(TObject* sender);
  // Whether a number field's text may be written; a refused text is said
  // at the field (a field that is no number field is always taken).
  bool numberTaken(TEdit* edit);
  // The line under a field saying why what was typed is not taken; empty
  // hides it.
  void note(TEdit* edit, const std::string& text);
  void memoChange(TObject* sender);
  // A name field: written, then the tree's node of the element recaptioned.
  void nameEditChange(TObject* sender);
  // "M" writes "male", "F" "female".
  void genderChange(TComboBox* list);
  // The chosen word itself.
  void wordListChange(TComboBox* list);
  void checkBoxClick(TObject* sender);
  // Routes a control's change event to a named handler of the panel.
  template <class Panel, class Control>
  void onChange(Control* control, void (Panel::*handler)(TObject*));

  // The colour swatch of a colour word, and the chooser that changes it.
  void paintSwatch(TImage* image, TXmlNode* element);
  void chooseColour(TImage* image);

  // Digits, backspace, "-" and "." only; every other printable character
  // is dropped (a "." in a whole number is kept, so that the field can say
  // why "12.5" is not taken rather than make it 125). Control keys (Ctrl+A, Ctrl+V, ...)
  // pass and keep their editing meaning; what a paste brings is checked
  // whole by editChange.
  static void integerFilter(char& key);
  // The integer key filter of the number fields.
  void IntegerEditEditKeyPress(TObject* sender, char& key);

 private:
  friend class TPlatformRows;
  friend class TLengthWatch;
  std::unordered_map<const TObject*, TXmlNode*> bound_;
  // Controls whose element is missing: the parent and name it is made with.
  std::unordered_map<const TObject*, std::pair<TXmlNode*, std::string>> missing_;
  struct TNumberField {
    std::string file, element, role, caption;
    // The text the field showed when it last stored what it shows.
    std::string settled;
    // The elements written since then, with their texts before; `made`
    // for one the first write created.
    struct TKept {
      TXmlNode* element;
      std::string text;
      bool made;
    };
    std::vector<TKept> kept;
  };
  std::unordered_map<const TObject*, TNumberField> numberEdits_;
  // The up-down of a stepped field: an empty field steps from its own
  // default, not from where the up-down was left by the last element.
  std::unordered_map<const TObject*, TUpDown*> steppers_;
  // The notes shown, the last one on top, below the panel; their texts.
  std::unordered_map<const TEdit*, QLabel*> notes_;
  std::unordered_map<const TEdit*, std::string> noteTexts_;
  std::unordered_map<const TEdit*, std::string> captions_;
  // Fields whose note tells a text refused as the focus left them.
  std::set<const TEdit*> leftRefused_;
  // Tells at a field with a length limit when typing or a paste stops at it.
  std::unique_ptr<QObject> lengthWatch_;
  void watchLength(TEdit* edit);
  // The fields whose notes show, in the order they were told.
  std::vector<const TEdit*> noteOrder_;
  // Puts the shown notes in the line below the panel that the main window
  // keeps for notes (each under its field for a panel shown on its own).
  void placeNotes();
  // The focus leaves a number field: a refused text gives way to the value
  // stored, and the note says what was not taken.
  void numberExit(TEdit* edit);
  std::string refusal(const TEdit* edit) const;
  int filling_ = 0;
};

template <class Panel, class Control>
void TEditPanel::onChange(Control* control, void (Panel::*handler)(TObject*)) {
  auto* panel = static_cast<Panel*>(this);
  control->OnChange = [panel, handler](TObject* sender) { (panel->*handler)(sender); };
}

// A note's label: dark red on pale yellow in a thin frame.
QLabel* makeNoteLabel(QWidget* parent);
// Shows a note in the line the window keeps for notes (from `top` down), as
// wide as the window; a longer one wraps and rises to be read whole.
void showInNoteLine(QLabel* label, QWidget* window, int top);
// Several notes there, one above another in this order, each read whole.
void showInNoteLine(const std::vector<QLabel*>& labels, QWidget* window, int top);
// Sizes notes as that line shows them, as wide as the window: the height
// they take one above another.
int noteLineHeight(const std::vector<QLabel*>& labels, QWidget* window);
// A typed text as a note quotes it: a long one by its two ends.
std::string noteQuote(const std::string& typed);

// The child of an element by name; null for a null element.
TXmlNode* childOf(const TXmlNode* element, const char* name);
// The child of an element by name, appended empty when it has none; what a
// panel shows is written even where the element was missing.
TXmlNode* childMade(TXmlNode* element, const char* name);
// The first child of political_units.xml's top region: the regions one
// level below it.
std::vector<TXmlNode*> homeRegions(const TScenarioData& data);

// The eighteen rows of a platform page: the issue's name, a bar from 1 to
// 7 for the position the entry holds, and the position's name and
// description.
class TPlatformRows {
 public:
  static constexpr int kRows = 18;
  // Each bar's change goes to `onBarChange` (the panel's handler).
  TPlatformRows(TEditPanel& panel, TWinControl* page, std::function<void(TObject*)> onBarChange);

  // Shows the entries of a platform element (null: none).
  void load(TXmlNode* platform, TXmlNode* issuesRoot);
  void clear() { load(nullptr, nullptr); }

  std::vector<TLabel*> issueLabels;
  std::vector<TTrackBar*> issueBars;
  std::vector<TLabel*> issueDescriptions;

  // A moved bar: writes its position word into the row's entry (a bar not
  // of these rows, or of a blank row, writes nothing).
  void barChanged(TObject* bar);

  // The entry of row r; null for a blank row.
  TXmlNode* entry(int row) const { return entries_[static_cast<size_t>(row)]; }

 private:
  void barChanged(int row);
  void describe(int row, int position);

  TEditPanel& panel_;
  std::vector<TXmlNode*> entries_;
  std::vector<TXmlNode*> issues_;
  bool loading_ = false;
};
