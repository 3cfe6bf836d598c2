// What the editor's main window does, without its widgets: the open
// scenario, its tree of parties, folders and persons with lazy expansion,
// the Edit items the selection allows, the panel shown, and the File and
// Edit commands. The window shows this state and passes its events here;
// tests drive it through the same calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TScenarioData;
class TXmlNode;
struct TForgotten;
struct TPronouns;

// Lines joined one a line, every one of them.
std::string joinLines(const std::vector<std::string>& lines);

// The questions and boxes the commands show; the window answers them with
// its dialogs, tests with scripted answers.
class TEditorPrompts {
 public:
  enum TAnswer { Yes, No, Cancel };
  virtual ~TEditorPrompts() = default;
  virtual TAnswer askYesNoCancel(const std::string& text, const std::string& caption) = 0;
  virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
  // As askYesNo, with No the answer Enter gives: for a question whose Yes
  // loses something.
  virtual bool askYesNoWarily(const std::string& text, const std::string& caption) { return askYesNo(text, caption); }
  // Cancel gives back the default text.
  virtual std::string inputBox(const std::string& caption, const std::string& prompt,
                               const std::string& defaultText) = 0;
  // The scenario chooser: the index of the chosen folder, -1 for Cancel.
  virtual int chooseScenario(const std::vector<std::string>& folders) = 0;
  virtual void showError(const std::string& message) = 0;
  // As showError and askYesNo, with a list of any length below the message
  // (the window shows it scrollable); by default the list joins the text.
  virtual void showErrorList(const std::string& message, const std::vector<std::string>& lines);
  virtual bool askYesNoList(const std::string& message, const std::vector<std::string>& lines,
                            const std::string& question, const std::string& caption);
};

// One node of the scenario tree: the scenario (level 0), a party, a
// "Leaders" or "Vice-Leaders" folder, a person (level 3).
struct TScenarioNode {
  std::string text;
  // The element shown; null for the scenario node. Not owned.
  TXmlNode* element = nullptr;
  // The expand mark: children may come on expanding.
  bool hasChildren = false;
  bool expanded = false;
  int level = 0;
  TScenarioNode* parent = nullptr;
  std::vector<std::unique_ptr<TScenarioNode>> children;

  int childCount() const { return static_cast<int>(children.size()); }
  TScenarioNode* child(int i) const { return children[static_cast<size_t>(i)].get(); }
};

enum class TEditorPanel { None, Party, Leader, ViceLeader };

class TScenarioEditor {
 public:
  // scenariosFolder holds the scenario folders and scenarios.txt.
  TScenarioEditor(std::string scenariosFolder, TEditorPrompts& prompts);
  ~TScenarioEditor();

  // Whether save first checks the scenario as the game reads it (and
  // refuses to write what the game would refuse). Off only for documents
  // that are no scenario of the game: the editor's own small test folders.
  bool checkBeforeSaving = true;
  // Asked before anything is saved: why not, empty to save (the window's
  // fields that show a value the game would not read).
  std::function<std::string()> unsavable;

  // File menu. False when the author kept the open scenario (Cancel to the
  // question about its changes); otherwise it was closed, whatever opened.
  bool open();
  // Asks "Are you sure you wish to save?" first when `confirm`. A failed
  // save is shown and gives false.
  bool save(bool confirm = true);
  // The question before Open and before the window closes; false for
  // Cancel, or when the save that Yes starts fails.
  bool askSaveChanges();
  void closeScenario();

  // Tree events.
  // Fills a party or folder node the first time; false for a person.
  bool expand(TScenarioNode* node);
  // The selection change: Edit items and panel follow the element.
  void select(TScenarioNode* node);

  // Edit menu.
  void addLeader();
  void addViceLeader();
  void copySelected();
  void deleteSelected();
  // Dragging the selected node over a node, and dropping it there.
  bool canDrop(const TScenarioNode* target) const;
  void drop(TScenarioNode* target);
  // The lines a drag-over at pointer height y scrolls a tree of that
  // height: -1 near the top edge, 1 near the bottom, else 0.
  static int dragScrollStep(int y, int treeHeight);

  TScenarioData* scenario() const { return data_.get(); }
  TScenarioNode* root() const { return root_.get(); }
  TScenarioNode* selected() const { return selected_; }
  // Sets the caption of the element's node from the element: a party's
  // name, a person's first and last name.
  void recaption(const TXmlNode* element);
  // The node showing an element, null when there is none.
  TScenarioNode* nodeOf(const TXmlNode* element) const;

  // What the last command tells the author beyond what the tree shows (a
  // running mate moved away from lists that still name him, a file read
  // with warnings); empty for nothing.
  const std::string& status() const { return status_; }
  void clearStatus() { status_.clear(); }
  // What a panel's edit changed beyond its own field.
  void tell(std::string text) { status_ = std::move(text); }

  struct TMenuState {
    bool save = false;
    bool addLeader = false;
    bool addViceLeader = false;
    bool copy = false;
    bool remove = false;
  };
  const TMenuState& menu() const { return menu_; }
  TEditorPanel panel() const { return panel_; }
  // The element the shown panel edits; null when no panel is shown.
  TXmlNode* panelElement() const { return panelElement_; }

 private:
  void buildTree();
  void showPanel(TEditorPanel panel, TXmlNode* element);
  // Where a new person goes: the selected folder, or the folder of the
  // selected person (which becomes the selection).
  TScenarioNode* selectFolder(const char* folderName, const char* personName);
  TScenarioNode* addPersonNode(TScenarioNode* folder, TXmlNode* person);
  void removeNode(TScenarioNode* node);
  // Forgets a person's element about to be freed: its node, and the panel
  // when it shows it.
  void dropPerson(TXmlNode* person);
  // The node of a person, listed and opened to in the tree; null when his
  // party has no node.
  TScenarioNode* revealPerson(TXmlNode* person);
  // What deleting the person leaves his party without, told in the
  // question before it.
  std::string deleteWarning(const TXmlNode& person) const;
  // The findings with each person an id names followed by his name.
  std::vector<std::string> named(const std::vector<std::string>& findings) const;
  bool openChosen(const std::string& chosen);
  // The status after a running mate moved away from `oldParty`.
  std::string movedMateStatus(const TXmlNode& mate, const TXmlNode* oldParty) const;
  // The status after a person was deleted: what went with him.
  static std::string deletedStatus(const std::string& who, const TPronouns& words, const TXmlNode* party,
                                   const TForgotten& forgotten, int countBefore, int countAfter);

  std::string scenariosFolder_;
  TEditorPrompts& prompts_;
  std::unique_ptr<TScenarioData> data_;
  std::unique_ptr<TScenarioNode> root_;
  TScenarioNode* selected_ = nullptr;
  TMenuState menu_;
  TEditorPanel panel_ = TEditorPanel::None;
  TXmlNode* panelElement_ = nullptr;
  std::string status_;
};
