// The editor's window: the scenario tree on the left, the edit panel of the
// selected party, candidate or running mate on the right, and the File and
// Edit menus. What the commands do lives in TScenarioEditor; the window
// shows its state, asks its questions with message boxes, and keeps the
// panels bound to live elements only.
#pragma once

#include <memory>
#include <string>

#include "editor/scenario_editor.h"
#include "platform/forms/form.h"

class QLabel;
class QObject;
class TLeaderEditForm;
class TMainMenu;
class TMenuItem;
class TPartyEditForm;
class TShape;
class TTreeNode;
class TTreeView;
class TVeepEditForm;
class TEditPanel;

class TForm1 : public TForm, private TEditorPrompts {
 public:
  // programFolder holds the "scenarios" folder; empty for the executable's.
  explicit TForm1(TComponent* owner, std::string programFolder = {});
  ~TForm1() override;

  TTreeView* PartyTreeView;
  TShape* EditFormShape;
  TMainMenu* MainMenu;
  TMenuItem* FileMenu;
  TMenuItem* OpenMenuItem;
  TMenuItem* SaveMenuItem;
  TMenuItem* ExitMenuItem;
  TMenuItem* EditMenu;
  TMenuItem* AddLeaderMenuItem;
  TMenuItem* AddViceLeaderMenuItem;
  TMenuItem* CopyMenuItem;
  TMenuItem* DeleteMenuItem;
  TMenuItem* N3;

  // Ends with a separator.
  std::string programFolder;
  TPartyEditForm* partyPanel;
  TLeaderEditForm* leaderPanel;
  TVeepEditForm* veepPanel;

  TScenarioData* scenarioData() const { return editor_->scenario(); }
  TScenarioEditor& editor() { return *editor_; }
  // The panel shown, null for none.
  TEditPanel* shownPanel() const;

  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void OpenMenuItemClick(TObject* sender);
  void SaveMenuItemClick(TObject* sender);
  void ExitMenuItemClick(TObject* sender);
  void N3Click(TObject* sender);
  void AddLeaderMenuItemClick(TObject* sender);
  void AddViceLeaderMenuItemClick(TObject* sender);
  void CopyMenuItemClick(TObject* sender);
  void DeleteMenuItemClick(TObject* sender);
  void PartyTreeViewExpanding(TObject* sender, TTreeNode* node, bool& allowExpansion);
  void PartyTreeViewChange(TObject* sender, TTreeNode* node);
  void PartyTreeViewDragOver(TObject* sender, TObject* source, int x, int y, bool& accept);
  void PartyTreeViewDragDrop(TObject* sender, TObject* source, int x, int y);

  // The tree node showing an element, null for none.
  TTreeNode* treeNodeOf(const TXmlNode* element) const;
  // What a panel that went did not take, told in the note line until the
  // author edits again; empty when nothing is told.
  std::string keptNote() const;
  // The status line: what the last command told beyond the tree; empty when
  // none shows.
  std::string statusNote() const;

 private:
  // TEditorPrompts through the system boxes and the scenario chooser.
  TAnswer askYesNoCancel(const std::string& text, const std::string& caption) override;
  bool askYesNo(const std::string& text, const std::string& caption) override;
  bool askYesNoWarily(const std::string& text, const std::string& caption) override;
  std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& def) override;
  int chooseScenario(const std::vector<std::string>& folders) override;
  void showError(const std::string& message) override;
  void showErrorList(const std::string& message, const std::vector<std::string>& lines) override;
  bool askYesNoList(const std::string& message, const std::vector<std::string>& lines, const std::string& question,
                    const std::string& caption) override;

  // Shows the editor's state: the tree (rebuilt from its nodes, keeping
  // what was open), the menu and the panel.
  void refresh(bool rebuildTree);
  void addTreeNodes(TTreeNode* parent, TScenarioNode* node);
  void updateMenu();
  // Binds and shows the editor's panel; `again` refills a panel that
  // already shows the element.
  void showPanel(bool again);
  void hidePanels();
  void recaption(TXmlNode* element);

  friend class TWindowWatch;
  // Ctrl+X, dialogs over the window, the focus back after them.
  std::unique_ptr<QObject> windowWatch_;
  // The window's place when first shown: whole on the screen.
  void placeOnScreen();
  // After a dialog: the window active again and the focus on a control
  // that takes keys, so that the menu's shortcuts work at once.
  void regainFocus();

  // Tells what the shown panel did not take, as it goes.
  void keepUntakenNotes();
  QLabel* keptNote_ = nullptr;
  QLabel* statusNote_ = nullptr;
  // Shows the editor's status below the tree and the panels, with a kept
  // note above it.
  void showStatus();
  // The note line below the tree and the panels made `height` high.
  void fitNoteLine(int height);

  std::unique_ptr<TScenarioEditor> editor_;
  TEditPanel* shown_ = nullptr;
  TXmlNode* shownElement_ = nullptr;
  bool syncing_ = false;
  bool panelsDocked_ = false;
};
