#include "editor/main_form.h"

#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <unordered_map>

#include "editor/leader_edit_form.h"
#include "editor/party_edit_form.h"
#include "editor/small_dialogs.h"
#include "editor/splash_screen_form.h"
#include "editor/veep_edit_form.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menus.h"
#include "platform/forms/shape.h"
#include "platform/forms/tree_view.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

const char* const kCaption = "Stumpwick Candidate Editor - Version 1.0.2.6";
// The tree and the panels end above this line of the client area; below it
// the window keeps a line for notes, grown to hold longer ones.
constexpr int kPanelsFoot = 546;
constexpr int kNoteLine = 22;
const char* const kAboutCaption = "About the Stumpwick Candidate Editor";
const char* const kAboutText =
    "Stumpwick Candidate Editor\n\nEdits the parties, candidates and running mates of a scenario.\n"
    "Open a scenario, pick a party or a person in the tree and change it on the right; drag a person onto "
    "another party to move it.  Nothing is written until you save.";

TMenuItem* addItem(TComponent* owner, TMenuItem* parent, const char* name, const char* caption, int shortCut,
                   std::function<void(TObject*)> onClick) {
  auto* item = owner->make<TMenuItem>();
  item->Name = name;
  item->Caption = caption;
  item->ShortCut = shortCut;
  item->OnClick = std::move(onClick);
  parent->Add(item);
  return item;
}

std::string executableFolder() {
  const std::filesystem::path exe(Application->ExeName());
  return exe.parent_path().string() + "/";
}

}  // namespace

// What the window does for the whole application while it is up: Ctrl+X
// is Exit even where a text field would take it as Cut; a dialog or box
// opens centred over the window, and when it closes the window has the
// keys again.
class TWindowWatch : public QObject {
 public:
  explicit TWindowWatch(TForm1& form) : form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* window = form_.Handle();
    if (!widget || !window->isVisible()) return false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        // Wherever the focus is in the window (a page's tabs, a list, no
        // control at all after a box), the menu's shortcuts are the
        // window's; Ctrl+X is Exit even in a text field.
        auto* key = static_cast<QKeyEvent*>(event);
        if (widget->window() != window || QApplication::activeModalWidget() ||
            !(key->modifiers() & Qt::ControlModifier))
          return false;
        const int shortCut = ShortCut(VirtualKeyOf(*key), ShiftOf(key->modifiers(), {}));
        TMenuItem* item = form_.MainMenu->Items->FindShortCut(shortCut);
        if (!item) return false;
        item->Click();
        return true;
      }
      case QEvent::Show:
        // Once the dialog has taken the place its own code gives it.
        if (isDialog(widget))
          QTimer::singleShot(0, widget, [widget, window] {
            QRect frame = widget->frameGeometry();
            frame.moveCenter(window->frameGeometry().center());
            widget->move(frame.topLeft());
          });
        return false;
      case QEvent::Hide:
        if (isDialog(widget)) QTimer::singleShot(0, widget->parent() ? widget->parent() : window, [this] {
            form_.regainFocus();
          });
        return false;
      default:
        return false;
    }
  }

 private:
  // A framed window of its own over the editor: a box, a chooser, an input
  // box; not a menu, a hint or the splash.
  bool isDialog(const QWidget* widget) const {
    return widget->isWindow() && widget != form_.Handle() && widget->windowType() == Qt::Dialog &&
           !(widget->windowFlags() & Qt::FramelessWindowHint);
  }

  TForm1& form_;
};

TForm1::TForm1(TComponent* owner, std::string folder) : TForm(owner) {
  BorderStyle = bsSingle;
  Caption = kCaption;
  programFolder = folder.empty() ? executableFolder() : folder;
  if (programFolder.back() != '/') programFolder += '/';
  editor_ = std::make_unique<TScenarioEditor>(programFolder + "scenarios", static_cast<TEditorPrompts&>(*this));
  // A field showing a number the game would not read holds the value it
  // had before: saving then would write what it does not show.
  editor_->unsavable = [this]() -> std::string {
    const TEditPanel* panel = shownPanel();
    const std::vector<std::string> fields = panel ? panel->refusedFields() : std::vector<std::string>{};
    if (fields.empty()) return "";
    std::string text = "Not saved: these fields showed a value the game would not read.\n\n";
    for (const std::string& field : fields) text += field + "\n";
    return text + "\nEach now shows the value it holds; type the value again within its range, then save.";
  };

  MainMenu = make<TMainMenu>();
  FileMenu = addItem(this, MainMenu->Items, "FileMenu", "&File", 0, {});
  OpenMenuItem = addItem(this, FileMenu, "OpenMenuItem", "&Open", ShortCut('O', ssCtrl),
                         [this](TObject* s) { OpenMenuItemClick(s); });
  SaveMenuItem = addItem(this, FileMenu, "SaveMenuItem", "&Save", ShortCut('S', ssCtrl),
                         [this](TObject* s) { SaveMenuItemClick(s); });
  SaveMenuItem->Enabled = false;
  addItem(this, FileMenu, "N1", "-", 0, {});
  ExitMenuItem = addItem(this, FileMenu, "ExitMenuItem", "E&xit", ShortCut('X', ssCtrl),
                         [this](TObject* s) { ExitMenuItemClick(s); });
  EditMenu = addItem(this, MainMenu->Items, "EditMenu", "&Edit", 0, {});
  AddLeaderMenuItem = addItem(this, EditMenu, "AddLeaderMenuItem", "Add &Leader", 0,
                              [this](TObject* s) { AddLeaderMenuItemClick(s); });
  AddViceLeaderMenuItem = addItem(this, EditMenu, "AddViceLeaderMenuItem", "Add &Vice Leader", 0,
                                  [this](TObject* s) { AddViceLeaderMenuItemClick(s); });
  CopyMenuItem = addItem(this, EditMenu, "CopyMenuItem", "&Copy", 0, [this](TObject* s) { CopyMenuItemClick(s); });
  DeleteMenuItem =
      addItem(this, EditMenu, "DeleteMenuItem", "&Delete", 0, [this](TObject* s) { DeleteMenuItemClick(s); });
  N3 = addItem(this, MainMenu->Items, "N3", "About", 0, [this](TObject* s) { N3Click(s); });
  Menu = MainMenu;
  ClientWidth = 761;
  // Below the panels, a line for the notes the fields give: they cover no
  // caption there.
  ClientHeight = kPanelsFoot + kNoteLine;
  updateMenu();

  PartyTreeView = make<TTreeView>();
  PartyTreeView->Parent = this;
  PartyTreeView->SetBounds(8, 0, 249, 537);
  PartyTreeView->Indent = 19;
  PartyTreeView->DragMode = dmAutomatic;
  PartyTreeView->OnChange = [this](TObject* s, TTreeNode* n) { PartyTreeViewChange(s, n); };
  PartyTreeView->OnExpanding = [this](TObject* s, TTreeNode* n, bool& allow) { PartyTreeViewExpanding(s, n, allow); };
  PartyTreeView->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState, bool& accept) {
    PartyTreeViewDragOver(s, src, x, y, accept);
  };
  PartyTreeView->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { PartyTreeViewDragDrop(s, src, x, y); };
  // The Delete key in the tree is Edit > Delete on the selected person.
  PartyTreeView->OnKeyDown = [this](TObject*, unsigned short& key, TShiftState shift) {
    if (key != VK_DELETE || shift != 0) return;
    key = 0;
    if (DeleteMenuItem->Enabled) DeleteMenuItem->Click();
  };

  EditFormShape = make<TShape>();
  EditFormShape->Parent = this;
  EditFormShape->SetBounds(264, 8, 489, 529);
  EditFormShape->Visible = false;

  partyPanel = make<TPartyEditForm>();
  leaderPanel = make<TLeaderEditForm>();
  veepPanel = make<TVeepEditForm>();
  for (TEditPanel* panel : {static_cast<TEditPanel*>(partyPanel), static_cast<TEditPanel*>(leaderPanel),
                            static_cast<TEditPanel*>(veepPanel)})
  {
    panel->onRecaption = [this](TXmlNode* element) { recaption(element); };
    panel->onEdited = [this] {
      if (keptNote_) keptNote_->hide();
      // An edit starts anew: what the last command told has been read.
      editor_->clearStatus();
      showStatus();
    };
    panel->onStatus = [this](const std::string& text) {
      editor_->tell(text);
      showStatus();
    };
  }
  partyPanel->treeView = PartyTreeView;

  OnShow = [this](TObject* s) { FormShow(s); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
  placeOnScreen();
  windowWatch_ = std::make_unique<TWindowWatch>(*this);
  qApp->installEventFilter(windowWatch_.get());
}

void TForm1::placeOnScreen() {
  // The window system puts its title bar and frame around the client area
  // given: room is left for them, so that the title bar is on the screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QStyle* style = QApplication::style();
  const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int title = style->pixelMetric(QStyle::PM_TitleBarHeight) + frame;
  const int spareWidth = screen.width() - (Width + 2 * frame);
  const int spareHeight = screen.height() - (Height + title + frame);
  Left = screen.left() + frame + std::max(0, spareWidth / 2);
  Top = screen.top() + title + std::max(0, spareHeight / 2);
}

void TForm1::regainFocus() {
  QWidget* window = Handle();
  if (!window->isVisible() || QApplication::activeModalWidget()) return;
  window->activateWindow();
  // A control hidden or disabled meanwhile (a panel closed with the
  // scenario) takes no keys: the tree does.
  QWidget* focus = window->focusWidget();
  if (!focus || !focus->isVisible() || !focus->isEnabled()) PartyTreeView->Tree()->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() {
  qApp->removeEventFilter(windowWatch_.get());
  // The panels point into the scenario's documents: they go first.
  for (TEditPanel* panel : {static_cast<TEditPanel*>(partyPanel), static_cast<TEditPanel*>(leaderPanel),
                            static_cast<TEditPanel*>(veepPanel)})
    panel->unbind();
  DestroyComponents();
}

TEditPanel* TForm1::shownPanel() const { return shown_ && shown_->Visible ? shown_ : nullptr; }

void TForm1::FormShow(TObject*) {
  if (panelsDocked_) return;
  panelsDocked_ = true;
  for (TEditPanel* panel : {static_cast<TEditPanel*>(partyPanel), static_cast<TEditPanel*>(leaderPanel),
                            static_cast<TEditPanel*>(veepPanel)}) {
    panel->Parent = this;
    panel->Visible = false;
    panel->Left = EditFormShape->Left;
    panel->Top = EditFormShape->Top;
  }
  TSplashScreenForm splash(this);
  splash.ShowModal();
}

void TForm1::FormCloseQuery(TObject*, bool& canClose) { canClose = editor_->askSaveChanges(); }

void TForm1::OpenMenuItemClick(TObject*) {
  // Open may free the documents the panel edits; it shows again afterwards
  // when the scenario stays.
  hidePanels();
  // What a panel did not take speaks of the scenario that was open: it goes
  // with it.
  if (editor_->open() && keptNote_) keptNote_->hide();
  refresh(true);
}

void TForm1::SaveMenuItemClick(TObject*) {
  // What the last command told has been read by the next one.
  editor_->clearStatus();
  showStatus();
  editor_->save(true);
}

void TForm1::ExitMenuItemClick(TObject*) { Close(); }

void TForm1::N3Click(TObject*) { Application->MessageBox(kAboutText, kAboutCaption, MB_OK | MB_ICONINFORMATION); }

void TForm1::AddLeaderMenuItemClick(TObject*) {
  editor_->addLeader();
  refresh(true);
}

void TForm1::AddViceLeaderMenuItemClick(TObject*) {
  editor_->addViceLeader();
  refresh(true);
}

void TForm1::CopyMenuItemClick(TObject*) {
  editor_->copySelected();
  refresh(true);
}

void TForm1::DeleteMenuItemClick(TObject*) {
  editor_->deleteSelected();
  refresh(true);
}

void TForm1::PartyTreeViewExpanding(TObject*, TTreeNode* node, bool& allowExpansion) {
  if (syncing_) return;
  auto* shown = static_cast<TScenarioNode*>(node->Data);
  allowExpansion = editor_->expand(shown);
  if (!allowExpansion) return;
  if (node->Count() == 0) {
    syncing_ = true;
    for (auto& child : shown->children) addTreeNodes(node, child.get());
    syncing_ = false;
  }
}

void TForm1::PartyTreeViewChange(TObject*, TTreeNode* node) {
  if (syncing_) return;
  // Another person or party chosen: what the last command told has been
  // read.
  editor_->clearStatus();
  editor_->select(node ? static_cast<TScenarioNode*>(node->Data) : nullptr);
  updateMenu();
  showPanel(true);
  showStatus();
}

void TForm1::PartyTreeViewDragOver(TObject* sender, TObject* source, int x, int y, bool& accept) {
  accept = false;
  if (sender != PartyTreeView || source != PartyTreeView) return;
  const int step = TScenarioEditor::dragScrollStep(y, PartyTreeView->Height);
  if (TTreeNode* top = PartyTreeView->TopItem; top && step != 0) {
    // One line up or down: the node shown above or below the top one.
    QTreeWidget* tree = PartyTreeView->Tree();
    QTreeWidgetItem* line = step < 0 ? tree->itemAbove(top->WidgetItem()) : tree->itemBelow(top->WidgetItem());
    if (TTreeNode* next = line ? PartyTreeView->Items->NodeOf(line) : nullptr) PartyTreeView->TopItem = next;
  }
  TTreeNode* target = PartyTreeView->GetNodeAt(x, y);
  accept = target && editor_->canDrop(static_cast<TScenarioNode*>(target->Data));
}

void TForm1::PartyTreeViewDragDrop(TObject* sender, TObject* source, int x, int y) {
  if (sender != PartyTreeView || source != PartyTreeView) return;
  TTreeNode* target = PartyTreeView->GetNodeAt(x, y);
  if (!target) return;
  editor_->drop(static_cast<TScenarioNode*>(target->Data));
  refresh(true);
}

TTreeNode* TForm1::treeNodeOf(const TXmlNode* element) const {
  const TScenarioNode* shown = editor_->nodeOf(element);
  for (int i = 0; shown && i < PartyTreeView->Items->Count(); ++i)
    if (PartyTreeView->Items->Item(i)->Data == shown) return PartyTreeView->Items->Item(i);
  return nullptr;
}

TEditorPrompts::TAnswer TForm1::askYesNoCancel(const std::string& text, const std::string& caption) {
  switch (Application->MessageBox(text, caption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return Yes;
    case IDNO:
      return No;
    default:
      return Cancel;
  }
}

bool TForm1::askYesNo(const std::string& text, const std::string& caption) {
  return Application->MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool TForm1::askYesNoWarily(const std::string& text, const std::string& caption) {
  return Application->MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

std::string TForm1::inputBox(const std::string& caption, const std::string& prompt, const std::string& def) {
  return InputBox(caption, prompt, def);
}

int TForm1::chooseScenario(const std::vector<std::string>& folders) {
  // The scenario that was open is closed by now: its tree goes before the
  // chooser comes.
  refresh(true);
  TSelectScenarioForm chooser(this);
  for (const std::string& folder : folders) chooser.lstScenarios->Items->Add(folder);
  if (chooser.ShowModal() != mrOk) return -1;
  return chooser.lstScenarios->ItemIndex;
}

void TForm1::showError(const std::string& message) {
  Application->MessageBox(message, Application->Title.empty() ? "vexil" : Application->Title, MB_OK | MB_ICONERROR);
}

void TForm1::showErrorList(const std::string& message, const std::vector<std::string>& lines) {
  Application->MessageBox(message, Application->Title.empty() ? "vexil" : Application->Title, MB_OK | MB_ICONERROR,
                          joinLines(lines));
}

bool TForm1::askYesNoList(const std::string& message, const std::vector<std::string>& lines,
                          const std::string& question, const std::string& caption) {
  return Application->MessageBox(message + "\n\n" + question, caption, MB_YESNO | MB_ICONQUESTION,
                                 joinLines(lines)) == IDYES;
}

void TForm1::refresh(bool rebuildTree) {
  // The title names the scenario folder being edited (a working copy).
  const TScenarioData* data = editor_->scenario();
  const std::string folder =
      data ? std::filesystem::path(data->path).lexically_normal().parent_path().filename().string() : std::string();
  Caption = folder.empty() ? std::string(kCaption) : std::string(kCaption) + " - " + folder;
  if (rebuildTree) {
    syncing_ = true;
    PartyTreeView->Items->Clear();
    if (TScenarioNode* root = editor_->root()) addTreeNodes(nullptr, root);
    PartyTreeView->Selected = treeNodeOf(editor_->selected() ? editor_->selected()->element : nullptr);
    syncing_ = false;
  }
  updateMenu();
  showPanel(false);
  showStatus();
}

void TForm1::showStatus() {
  const std::string& text = editor_->status();
  if (!text.empty() && !statusNote_) {
    statusNote_ = makeNoteLabel(Handle());
    // Told, not refused: dark text.
    QPalette colours = statusNote_->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 0));
    statusNote_->setPalette(colours);
  }
  if (statusNote_) {
    statusNote_->setText(QString::fromStdString(text));
    if (text.empty()) statusNote_->hide();
  }
  std::vector<QLabel*> shown;
  if (keptNote_ && !keptNote_->isHidden()) shown.push_back(keptNote_);
  if (!text.empty()) shown.push_back(statusNote_);
  // The line below the tree and the panels grows to hold every note whole,
  // so that none covers the tree's last row or the panel's foot.
  fitNoteLine(shown.empty() ? kNoteLine : std::max(kNoteLine, noteLineHeight(shown, Handle()) + 2));
  if (!shown.empty()) showInNoteLine(shown, Handle(), ClientOffsetY() + kPanelsFoot);
}

void TForm1::fitNoteLine(int height) {
  if (ClientHeight == kPanelsFoot + height) return;
  ClientHeight = kPanelsFoot + height;
  // Grown, the window rises as far as its foot needs to stay on the screen,
  // never above its top.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QStyle* style = QApplication::style();
  const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int title = style->pixelMetric(QStyle::PM_TitleBarHeight) + frame;
  const int below = Top + Height + frame - (screen.bottom() + 1);
  if (below > 0) Top = std::max(screen.top() + title, Top - below);
}

std::string TForm1::statusNote() const {
  return statusNote_ && !statusNote_->isHidden() ? statusNote_->text().toStdString() : std::string();
}

void TForm1::addTreeNodes(TTreeNode* parent, TScenarioNode* node) {
  TTreeNode* added = PartyTreeView->Items->AddChildObject(parent, node->text, node);
  added->HasChildren = node->hasChildren || !node->children.empty();
  for (auto& child : node->children) addTreeNodes(added, child.get());
  if (node->expanded && !node->children.empty()) added->Expanded = true;
}

void TForm1::updateMenu() {
  const TScenarioEditor::TMenuState& m = editor_->menu();
  SaveMenuItem->Enabled = m.save;
  AddLeaderMenuItem->Enabled = m.addLeader;
  AddViceLeaderMenuItem->Enabled = m.addViceLeader;
  CopyMenuItem->Enabled = m.copy;
  DeleteMenuItem->Enabled = m.remove;
}

void TForm1::showPanel(bool again) {
  TEditPanel* wanted = nullptr;
  switch (editor_->panel()) {
    case TEditorPanel::Party:
      wanted = partyPanel;
      break;
    case TEditorPanel::Leader:
      wanted = leaderPanel;
      break;
    case TEditorPanel::ViceLeader:
      wanted = veepPanel;
      break;
    case TEditorPanel::None:
      break;
  }
  TXmlNode* element = editor_->panelElement();
  if (!again && wanted == shown_ && element == shownElement_) return;
  hidePanels();
  shown_ = wanted;
  shownElement_ = element;
  if (!wanted) return;
  wanted->scenarioData = editor_->scenario();
  wanted->setNode(element);
  wanted->Visible = true;
}

void TForm1::keepUntakenNotes() {
  const TEditPanel* panel = shownPanel();
  const std::vector<std::string> notes = panel ? panel->untakenNotes() : std::vector<std::string>{};
  // A person or party deleted meanwhile has nothing left to tell of.
  const TScenarioNode* node = editor_->nodeOf(shownElement_);
  if (notes.empty() || !node) return;
  std::string text = node->text;
  for (size_t i = 0; i < notes.size(); ++i) text += (i == 0 ? ": " : "; ") + notes[i];
  if (!keptNote_) keptNote_ = makeNoteLabel(Handle());
  keptNote_->setText(QString::fromStdString(text + "  (the value before stays)"));
  keptNote_->show();
  showStatus();
}

std::string TForm1::keptNote() const {
  return keptNote_ && !keptNote_->isHidden() ? keptNote_->text().toStdString() : std::string();
}

void TForm1::hidePanels() {
  keepUntakenNotes();
  for (TEditPanel* panel : {static_cast<TEditPanel*>(partyPanel), static_cast<TEditPanel*>(leaderPanel),
                            static_cast<TEditPanel*>(veepPanel)}) {
    panel->Visible = false;
    // A hidden panel keeps no link into the documents: its element may go.
    panel->unbind();
  }
  shown_ = nullptr;
  shownElement_ = nullptr;
}

void TForm1::recaption(TXmlNode* element) {
  editor_->recaption(element);
  if (TTreeNode* node = treeNodeOf(element))
    node->Text = static_cast<TScenarioNode*>(node->Data)->text;
}
