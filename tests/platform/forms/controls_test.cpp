// Standard controls hosted in a form, driven through Qt's events as a user
// would and through their properties as code does.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTreeWidget>
#include <functional>

#include "platform/forms/application.h"
#include "platform/forms/check_box.h"
#include "platform/forms/date_time_picker.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menus.h"
#include "platform/forms/page_control.h"
#include "platform/forms/panels.h"
#include "platform/forms/track_bar.h"
#include "platform/forms/tree_view.h"
#include "support/test_support.h"

namespace {

// Sends a press and then a release straight to the widget with sendEvent, so every handler has run
// before this returns. The text is what character handlers receive; the empty default stands for a
// key that types nothing.
void key(QWidget* w, int qtKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
  QCoreApplication::sendEvent(w, &release);
}

// Lowercase letters are raised to uppercase because Qt's letter key codes are the uppercase ASCII
// values; digits and punctuation pass through unchanged. For example, 'b' becomes key 'B' with
// text "b", and ',' stays ','.
void type(QWidget* w, const std::string& text) {
  for (char c : text) key(w, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, QString(QChar(c)));
}

// A press or a double click reports the left button as both cause and held. A move reports no
// cause but the left button still held, so successive moves act as a drag. A release reports no
// button held.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                held, mods);
  QCoreApplication::sendEvent(w, &e);
}

// Press and release at one point, with no move between them.
void click(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  mouse(w, QEvent::MouseButtonPress, at, mods);
  mouse(w, QEvent::MouseButtonRelease, at, mods);
}

// A shown form to host controls.
struct Host {
  // The form is sized and shown so that hosted controls get real geometry and visibility, which
  // the pixel, focus and hit tests depend on.
  Host() {
    form.SetBounds(0, 0, 400, 300);
    form.Show();
  }
  ~Host() { form.Hide(); }
  // Creates the control through the form, which owns it, parents it to the form and places it.
  // Width and height keep the control's defaults.
  template <class T>
  T* add(int left, int top) {
    T* c = form.make<T>();
    c->Parent = &form;
    c->Left = left;
    c->Top = top;
    return c;
  }
  TForm form{nullptr};
};

// Which programmatic changes raise the change event: each control is set
// to a value, set to the same value again, then to another; the table gives
// the events expected after each step.
TEST(ChangeEvents, ProgrammaticChangesRaiseEventsAsTheEditorExpects) {
  // Each row builds its control in a fresh host and returns a setter for a value together with a
  // pointer to the event counter.
  struct Row {
    const char* control;
    std::function<std::pair<std::function<void(int)>, int*>(Host&)> make;
    std::vector<int> expected;  // events after: set A, set A again, set B
  };
  // The counter is static so the captureless handlers can reach it; it is reset for each row after
  // the control is built.
  static int count = 0;
  // {1, 1, 2} means setting a value raises the event but repeating it does not. {0, 0, 0} means
  // changes made from code raise nothing at all.
  const std::vector<Row> rows = {
      {"edit", [](Host& h) {
         auto* e = h.add<TEdit>(0, 0);
         e->OnChange = [](TObject*) { ++count; };
         return std::pair{std::function<void(int)>([e](int v) { e->Text = std::to_string(v); }), &count};
       }, {1, 1, 2}},
      {"memo", [](Host& h) {
         auto* m = h.add<TMemo>(0, 0);
         m->OnChange = [](TObject*) { ++count; };
         // The memo's text spans two lines joined by CR LF, so each step changes the second line
         // only.
         return std::pair{std::function<void(int)>([m](int v) { m->Text = "line\r\n" + std::to_string(v); }), &count};
       }, {1, 1, 2}},
      {"up-down stepping a read-only edit", [](Host& h) {
         auto* e = h.add<TEdit>(0, 0);
         e->ReadOnly = true;
         auto* u = h.add<TUpDown>(0, 0);
         u->Min = 1;
         u->Max = 5;
         // Setting Position writes the number into the read-only edit, so the edit's change event
         // is the one counted.
         u->Associate = e;
         e->OnChange = [](TObject*) { ++count; };
         return std::pair{std::function<void(int)>([u](int v) { u->Position = v; }), &count};
       }, {1, 1, 2}},
      {"track bar", [](Host& h) {
         auto* t = h.add<TTrackBar>(0, 0);
         t->Min = 1;
         t->Max = 7;
         t->OnChange = [](TObject*) { ++count; };
         return std::pair{std::function<void(int)>([t](int v) { t->Position = v; }), &count};
       }, {1, 1, 2}},
      {"check box", [](Host& h) {
         auto* c = h.add<TCheckBox>(0, 0);
         c->OnClick = [](TObject*) { ++count; };
         // Odd values check the box and even values clear it: 3 checks it, 3 again leaves it
         // checked, and 2 clears it. That gives 1, 1, 2 clicks.
         return std::pair{std::function<void(int)>([c](int v) { c->Checked = v % 2 == 1; }), &count};
       }, {1, 1, 2}},
      {"drop-down list", [](Host& h) {
         auto* c = h.add<TComboBox>(0, 0);
         c->Style = csDropDownList;
         for (const char* s : {"a", "b", "c", "d"}) c->Items->Add(s);
         c->OnChange = [](TObject*) { ++count; };
         // With four items, index 3 is "d" and index 2 is "c". Neither change raises OnChange
         // because it comes from code.
         return std::pair{std::function<void(int)>([c](int v) { c->ItemIndex = v; }), &count};
       }, {0, 0, 0}},
      {"list box", [](Host& h) {
         auto* l = h.add<TListBox>(0, 0);
         for (const char* s : {"a", "b", "c", "d"}) l->Items->Add(s);
         l->OnClick = [](TObject*) { ++count; };
         return std::pair{std::function<void(int)>([l](int v) { l->ItemIndex = v; }), &count};
       }, {0, 0, 0}},
      {"date picker", [](Host& h) {
         auto* d = h.add<TDateTimePicker>(0, 0);
         d->OnChange = [](TObject*) { ++count; };
         // The dates are the 3rd and then the 2nd of January 2008.
         return std::pair{std::function<void(int)>([d](int v) { d->Date = EncodeDate(2008, 1, v); }), &count};
       }, {0, 0, 0}},
      {"tree", [](Host& h) {
         auto* t = h.add<TTreeView>(0, 0);
         for (const char* s : {"a", "b", "c", "d"}) t->Items->Add(nullptr, s);
         t->OnChange = [](TObject*, TTreeNode*) { ++count; };
         // Selecting by index goes through the top-level items: index 3 is "d" and index 2 is "c".
         return std::pair{std::function<void(int)>([t](int v) { t->Selected = t->Items->Item(v); }), &count};
       }, {1, 1, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    // A new host for each row, so no control or handler from an earlier row stays alive.
    Host host;
    auto [set, events] = row.make(host);
    // Reset after make, so any event raised while the control is being built is not counted.
    count = 0;
    std::vector<int> seen;
    set(3);
    seen.push_back(*events);
    set(3);
    seen.push_back(*events);
    set(2);
    seen.push_back(*events);
    EXPECT_EQ(seen, row.expected);
  }
}

// The same kinds of change, made through keys, each raise exactly one event, unlike the dropdown
// and date rows of the table above.
TEST(ChangeEvents, UserChoicesRaiseTheEventsCodeDoesNot) {
  Host host;
  auto* combo = host.add<TComboBox>(0, 0);
  combo->Style = csDropDownList;
  combo->Items->Add("M");
  combo->Items->Add("F");
  // The first choice is made before the handler is attached, so only the key's change can be
  // counted.
  combo->ItemIndex = 0;
  int comboChanges = 0;
  combo->OnChange = [&](TObject*) { ++comboChanges; };
  // Down moves from "M" to "F", index 1.
  key(combo->Handle(), Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex, 1);
  EXPECT_EQ(comboChanges, 1);

  auto* date = host.add<TDateTimePicker>(0, 40);
  date->Date = EncodeDate(2008, 8, 25);
  int dateChanges = 0;
  date->OnChange = [&](TObject*) { ++dateChanges; };
  // Up steps one date field. Only the fact that the date moved is checked, not which field
  // changed.
  key(date->Handle(), Qt::Key_Up);
  EXPECT_EQ(dateChanges, 1);
  EXPECT_NE(date->Date, EncodeDate(2008, 8, 25));

  auto* bar = host.add<TTrackBar>(0, 80);
  bar->Min = 1;
  bar->Max = 7;
  bar->Position = 4;
  int barChanges = 0;
  bar->OnChange = [&](TObject*) { ++barChanges; };
  key(bar->Handle(), Qt::Key_Right);
  EXPECT_EQ(bar->Position, 5);
  EXPECT_EQ(barChanges, 1);

  auto* box = host.add<TCheckBox>(0, 130);
  int boxClicks = 0;
  box->OnClick = [&](TObject*) { ++boxClicks; };
  // Space, with its " " text, toggles the box as a user would, and the toggle raises one OnClick.
  key(box->Handle(), Qt::Key_Space, " ");
  EXPECT_TRUE(box->Checked);
  EXPECT_EQ(boxClicks, 1);
}

TEST(Edit, KeyFilterPreviewMaxLengthAndTheTextCodeGives) {
  Host host;
  // With KeyPreview on, the form's OnKeyPress sees each key before the edit does, and can change
  // or cancel it.
  host.form.KeyPreview = true;
  auto* edit = host.add<TEdit>(10, 10);
  std::string preview;
  // Every key is recorded, even the ones that are later swallowed. Zeroing the key stops it before
  // it reaches the edit.
  host.form.OnKeyPress = [&](TObject*, char& k) {
    preview += k;
    if (k == '!') k = 0;  // the form swallows it
  };
  // The integer filter: digits, backspace, "-" and "." pass.
  edit->OnKeyPress = [](TObject*, char& k) {
    // 8 is backspace. Any other character is zeroed, so it is never inserted.
    if (!((k >= '0' && k <= '9') || k == 8 || k == '-' || k == '.')) k = 0;
  };
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  // Of "1,0!0-", the edit's filter drops ',' and the form drops '!'. The four characters that
  // remain give "100-", with one change event for each.
  type(edit->LineEdit(), "1,0!0-");
  EXPECT_EQ(std::string(edit->Text), "100-");
  EXPECT_EQ(preview, "1,0!0-");
  EXPECT_EQ(changes, 4);

  // MaxLength stops typing but never cuts a text set by code.
  edit->OnKeyPress = nullptr;
  // MaxLength 3 applies only to typing; the eight-character text set by code on the next line
  // stays whole.
  edit->MaxLength = 3;
  edit->Text = "Abcdefgh";
  EXPECT_EQ(std::string(edit->Text), "Abcdefgh");
  edit->Text = "ab";
  // Moves the cursor to the end without selecting, so the typing appends. With "ab" in place, only
  // "c" fits.
  edit->LineEdit()->end(false);
  type(edit->LineEdit(), "cde");
  EXPECT_EQ(std::string(edit->Text), "abc");

  auto* memo = host.add<TMemo>(10, 50);
  memo->MaxLength = 5;
  // The memo splits the text at CR LF into two lines. Lines->Add joins the new line back with CR
  // LF.
  memo->Text = "first\r\nsecond";
  EXPECT_EQ(memo->Lines->Count(), 2);
  EXPECT_EQ(memo->Lines->Get(1), "second");
  memo->Lines->Add("third");
  EXPECT_EQ(std::string(memo->Text), "first\r\nsecond\r\nthird");
  // With "abcd" and a limit of 5, only the first of "xyz" is accepted.
  memo->Text = "abcd";
  memo->TextEdit()->moveCursor(QTextCursor::End);
  type(memo->TextEdit(), "xyz");
  EXPECT_EQ(std::string(memo->Text), "abcdx");
}

TEST(UpDown, ShowsAnyTextAndOnlyAStepClamps) {
  Host host;
  auto* edit = host.add<TEdit>(10, 10);
  edit->ReadOnly = true;
  auto* updown = host.add<TUpDown>(0, 0);
  updown->Min = 1;
  updown->Max = 5;
  updown->Associate = edit;
  // Associating the up-down moves it against the right edge of the edit.
  EXPECT_EQ(updown->Left, edit->Left + edit->Width);
  std::vector<std::string> written;
  // Every text write, whether from code or from a step, is recorded through the edit's change
  // event.
  edit->OnChange = [&](TObject*) { written.push_back(edit->Text); };
  edit->Text = "7";  // out of range, shown as it is
  EXPECT_EQ(std::string(edit->Text), "7");
  updown->Click(btPrev);  // 6, clamped
  updown->Click(btNext);  // already at 5: no change
  edit->Text = "2";
  updown->Click(btNext);
  edit->Text = "x";  // not a number: steps from Position (3)
  updown->Click(btPrev);
  // Trace: "7" is written; prev gives 6, which clamps to 5; next from 5 clamps to 5, so there is
  // no write. Then "2" is written and next gives "3". "x" is written, and prev steps from Position
  // 3 to "2".
  EXPECT_EQ(written, (std::vector<std::string>{"7", "5", "2", "3", "x", "2"}));
}

TEST(ListBox, ItemsObjectsSelectionClicksAndItemHeight) {
  Host host;
  auto* list = host.add<TListBox>(10, 10);
  list->Width = 150;
  list->Height = 120;
  int a = 1, b = 2, c = 3;
  list->Items->AddObject("alpha", &a);
  list->Items->AddObject("beta", &b);
  list->Items->AddObject("gamma", &c);
  // The first item is deleted and then put back at index 0 with its object, so "gamma" keeps &c at
  // index 2.
  list->Items->Delete(0);
  list->Items->Insert(0, "ALPHA", &a);
  ASSERT_EQ(list->List()->count(), 3);
  EXPECT_EQ(list->List()->item(0)->text().toStdString(), "ALPHA");
  EXPECT_EQ(list->Items->Objects(2), &c);

  list->ItemHeight = 20;
  EXPECT_EQ(list->List()->visualItemRect(list->List()->item(1)).height(), 20);

  int clicks = 0, doubles = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  list->OnDblClick = [&](TObject*) { ++doubles; };
  // Mouse events go to the viewport, which is the widget the item view takes its input on.
  QWidget* view = list->List()->viewport();
  const QPoint second = list->List()->visualItemRect(list->List()->item(1)).center();
  click(view, second);
  EXPECT_EQ(list->ItemIndex, 1);
  // Clicking the item that is already selected still raises OnClick.
  click(view, second);  // the selected item again: still a click
  EXPECT_EQ(clicks, 2);
  // A double click arrives as a double-click event followed by a release, the order Qt delivers
  // them in.
  mouse(view, QEvent::MouseButtonDblClick, second);
  mouse(view, QEvent::MouseButtonRelease, second);
  EXPECT_EQ(doubles, 1);

  // A click toggles in a plain multi-select list.
  list->MultiSelect = true;
  // Plain multi-select: each click toggles the item it lands on. Second and third are selected,
  // then a click on second clears it.
  list->ExtendedSelect = false;
  list->ClearSelection();
  const QPoint third = list->List()->visualItemRect(list->List()->item(2)).center();
  click(view, second);
  click(view, third);
  EXPECT_EQ(list->SelCount, 2);
  click(view, second);
  EXPECT_FALSE(list->Selected(1));
  EXPECT_TRUE(list->Selected(2));

  // Extended: Ctrl adds, Shift extends, the focused item stays apart.
  list->ExtendedSelect = true;
  list->ClearSelection();
  const QPoint first = list->List()->visualItemRect(list->List()->item(0)).center();
  click(view, first);
  click(view, third, Qt::ShiftModifier);
  EXPECT_EQ(list->SelCount, 3);
  click(view, second, Qt::ControlModifier);
  EXPECT_EQ(list->SelCount, 2);
  EXPECT_EQ(list->ItemIndex, 1);
  EXPECT_FALSE(list->Selected(1));
}

TEST(TreeView, LazyChildrenSelectionAndDeletion) {
  Host host;
  auto* tree = host.add<TTreeView>(0, 0);
  tree->Width = 200;
  tree->Height = 200;
  // The node's Data pointer is the object given here, which is checked below.
  TTreeNode* party = tree->Items->AddObject(nullptr, "Party", &host);
  // HasChildren shows an expander on a node that has no children yet.
  party->HasChildren = true;
  EXPECT_EQ(party->Count(), 0);
  int expanding = 0;
  // Refuses to expand any node below the top level. A top-level node gets its "Leader" child only
  // while it is empty, so expanding it again adds no duplicate.
  tree->OnExpanding = [&](TObject*, TTreeNode* node, bool& allow) {
    ++expanding;
    if (node->Level() >= 1) {
      allow = false;
      return;
    }
    if (node->Count() == 0) {
      TTreeNode* leader = tree->Items->AddChild(node, "Leader");
      leader->HasChildren = true;
    }
  };
  // The argument is false, so only this node expands, not its descendants.
  party->Expand(false);
  ASSERT_EQ(party->Count(), 1);
  EXPECT_TRUE(party->Expanded);
  TTreeNode* leader = party->Item(0);
  EXPECT_EQ(leader->getParent(), party);
  leader->Expand(false);  // refused
  EXPECT_FALSE(leader->Expanded);
  // OnExpanding ran for both nodes, including the one it refused.
  EXPECT_EQ(expanding, 2);
  EXPECT_EQ(party->Data, &host);

  std::vector<std::string> changes;
  // Records the text of the newly selected node, or "none" when the selection is cleared.
  tree->OnChange = [&](TObject*, TTreeNode* node) { changes.push_back(node ? std::string(node->Text) : "none"); };
  TTreeNode* other = tree->Items->Add(nullptr, "Other");
  // Selecting gives the first change, "Leader". The rename that follows raises no change; the
  // deletion moves the selection and gives the second.
  tree->Selected = leader;
  leader->Text = "Renamed";
  leader->Delete();
  EXPECT_EQ(changes.front(), "Leader");
  EXPECT_EQ(changes.size(), 2u);  // the selection moved off the deleted node
  // What remains is "Party" and "Other".
  EXPECT_EQ(tree->Items->Count(), 2);
  EXPECT_EQ(other->getPrevSibling(), party);
}

TEST(TreeView, InternalDragAndDropAsksEveryMoveAndDropsOnTheNodeUnderThePointer) {
  Host host;
  auto* tree = host.add<TTreeView>(0, 0);
  tree->Width = 200;
  tree->Height = 200;
  // With automatic drag mode, a press followed by a move starts a drag, and no BeginDrag call is
  // needed.
  tree->DragMode = dmAutomatic;
  TTreeNode* a = tree->Items->Add(nullptr, "a");
  TTreeNode* b = tree->Items->Add(nullptr, "b");
  TTreeNode* c = tree->Items->Add(nullptr, "c");
  std::vector<std::string> overs;
  // Records the node under the pointer on each move. The drop is accepted only from this tree and
  // only over a node other than "a".
  tree->OnDragOver = [&](TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
    TTreeNode* under = tree->GetNodeAt(x, y);
    overs.push_back(under ? std::string(under->Text) : "-");
    accept = source == tree && under != a;
  };
  TTreeNode* dropped = nullptr;
  tree->OnDragDrop = [&](TObject*, TObject*, int x, int y) { dropped = tree->GetNodeAt(x, y); };
  QWidget* view = tree->Tree()->viewport();
  auto at = [&](TTreeNode* n) { return tree->Tree()->visualItemRect(n->WidgetItem()).center(); };
  mouse(view, QEvent::MouseButtonPress, at(a));
  EXPECT_EQ(tree->Selected, a);
  // The press itself raises no drag-over; the first move starts the drag and reports "b".
  mouse(view, QEvent::MouseMove, at(b));
  EXPECT_TRUE(tree->Dragging());
  mouse(view, QEvent::MouseMove, at(c));
  mouse(view, QEvent::MouseButtonRelease, at(c));
  // One drag-over per move. The release adds no entry of its own.
  EXPECT_EQ(overs, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(dropped, c);
  EXPECT_FALSE(tree->Dragging());

  // Released over a refusing place: no drop.
  dropped = nullptr;
  // The second drag runs from "b" to "a", where drag-over refuses. Its "a" entry goes into overs
  // but is not checked.
  mouse(view, QEvent::MouseButtonPress, at(b));
  mouse(view, QEvent::MouseMove, at(a));
  mouse(view, QEvent::MouseButtonRelease, at(a));
  EXPECT_EQ(dropped, nullptr);
}

TEST(MainMenu, ShortcutsClicksAndTheEditKeys) {
  Host host;
  TMainMenu* menu = host.form.make<TMainMenu>();
  std::vector<std::string> clicked;
  // Each item is created through the form, which owns it, and records its own caption when
  // clicked. The caption is captured by value because the helper's argument does not outlive the
  // call.
  auto item = [&](TMenuItem* parent, const char* caption, int shortCut) {
    TMenuItem* m = host.form.make<TMenuItem>();
    m->Caption = caption;
    m->ShortCut = shortCut;
    m->OnClick = [&clicked, caption](TObject*) { clicked.push_back(caption); };
    parent->Add(m);
    return m;
  };
  TMenuItem* file = item(menu->Items, "&File", 0);
  item(file, "Open", ShortCut('O', ssCtrl));
  TMenuItem* save = item(file, "Save", ShortCut('S', ssCtrl));
  save->Enabled = false;
  item(file, "-", 0);
  item(file, "Exit", ShortCut('X', ssCtrl));
  TMenuItem* about = item(menu->Items, "About", 0);
  host.form.ClientHeight = 200;
  // Attaching the menu keeps the client height and grows the outer height by the height of the
  // bar.
  host.form.Menu = menu;
  EXPECT_EQ(host.form.ClientHeight, 200);
  EXPECT_GT(host.form.Height, 200);

  auto* edit = host.add<TEdit>(10, 10);
  // The edit was placed at top 10, but it lands below the menu bar.
  EXPECT_GT(edit->Handle()->y(), 10);  // below the bar
  edit->Text = "cut me";
  edit->SelectAll();
  // Ctrl+O reaches the "Open" shortcut even though the key is sent to the focused edit.
  key(edit->LineEdit(), Qt::Key_O, "\x0f", Qt::ControlModifier);
  key(edit->LineEdit(), Qt::Key_S, "\x13", Qt::ControlModifier);  // disabled: nothing
  key(edit->LineEdit(), Qt::Key_X, "\x18", Qt::ControlModifier);  // the edit cuts
  EXPECT_EQ(std::string(edit->Text), "");
  // Ctrl+X sent to the form, not to an edit, runs "Exit".
  host.form.KeyDown('X', ssCtrl, 0);  // elsewhere: Exit
  about->Action()->trigger();
  EXPECT_EQ(clicked, (std::vector<std::string>{"Open", "Exit", "About"}));
  // The bar holds the two top-level items, "&File" and "About".
  EXPECT_EQ(menu->Bar(host.form.Handle())->actions().size(), 2);
}

TEST(Dialogs, FileDialogsAndInputBoxesAnswerByScript) {
  std::vector<TDialogRequest> asked;
  std::vector<std::pair<bool, std::string>> answers = {
      {true, "/pics/flag"}, {false, ""}, {true, "/pics/a.jpg"}, {false, ""}, {true, "New Name"}};
  // The hook consumes scripted answers from the front. It fills the answer only when the answer is
  // OK. The old hook is restored afterwards.
  auto old = Application->SetDialogHook([&](const TDialogRequest& r, std::string& answer) {
    asked.push_back(r);
    auto [ok, text] = answers.front();
    answers.erase(answers.begin());
    if (ok) answer = text;
    return ok;
  });
  TOpenDialog open(nullptr);
  open.InitialDir = "/scenario/party_images";
  open.Filter = "Bitmaps (*.bmp)|*.bmp";
  open.DefaultExt = "*.bmp";
  // "/pics/flag" has no extension, so DefaultExt "*.bmp" adds ".bmp" to it.
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/pics/flag.bmp");
  EXPECT_FALSE(open.Execute());
  // A cancelled Execute leaves FileName as it was.
  EXPECT_EQ(open.FileName, "/pics/flag.bmp");
  TSaveDialog save(nullptr);
  save.DefaultExt = "bmp";
  EXPECT_TRUE(save.Execute());
  // An answer that already has an extension keeps it, even though it differs from DefaultExt.
  EXPECT_EQ(save.FileName, "/pics/a.jpg");
  // Cancel gives the default back; OK the typed text.
  EXPECT_EQ(InputBox("Scenario Name", "Enter the new name of your scenario.", "usa2008"), "usa2008");
  EXPECT_EQ(InputBox("Scenario Name", "Enter the new name of your scenario.", "usa2008"), "New Name");
  Application->SetDialogHook(old);
  // Five requests in all: open, open, save, input and input.
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[0].kind, "open");
  EXPECT_EQ(asked[0].initial, "/scenario/party_images");
  EXPECT_EQ(asked[0].filter, "Bitmaps (*.bmp)|*.bmp");
  EXPECT_EQ(asked[2].kind, "save");
  EXPECT_EQ(asked[3].kind, "input");
  EXPECT_EQ(asked[3].prompt, "Enter the new name of your scenario.");
  EXPECT_EQ(asked[3].initial, "usa2008");
}

TEST(Focus, EnterExitTabOrderAndKeyPreviewRouting) {
  Host host;
  host.form.SetFocus();
  auto* first = host.add<TEdit>(10, 10);
  auto* second = host.add<TEdit>(10, 40);
  auto* third = host.add<TEdit>(10, 70);
  // TabOrder rebuilds the focus chain as third, first, second, whatever the creation order was.
  third->TabOrder = 0;
  first->TabOrder = 1;
  second->TabOrder = 2;
  EXPECT_EQ(third->Handle()->nextInFocusChain(), first->Handle());
  EXPECT_EQ(first->Handle()->nextInFocusChain(), second->Handle());
  std::vector<std::string> seen;
  first->OnEnter = [&](TObject*) { seen.push_back("enter first"); };
  first->OnExit = [&](TObject*) { seen.push_back("exit first"); };
  second->OnEnter = [&](TObject*) { seen.push_back("enter second"); };
  first->SetFocus();
  // Focus events are delivered only once queued events run, so each SetFocus is followed by
  // ProcessMessages.
  Application->ProcessMessages();
  second->SetFocus();
  Application->ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"enter first", "exit first", "enter second"}));
  EXPECT_TRUE(second->Focused());

  // The form's key handlers run first only with KeyPreview.
  std::string order;
  host.form.OnKeyDown = [&](TObject*, unsigned short&, TShiftState) { order += "form "; };
  second->OnKeyDown = [&](TObject*, unsigned short&, TShiftState) { order += "edit "; };
  // The first key reaches only the edit. With KeyPreview on, the form runs before the edit, which
  // gives "edit form edit ".
  key(second->LineEdit(), Qt::Key_A, "a");
  host.form.KeyPreview = true;
  key(second->LineEdit(), Qt::Key_A, "a");
  EXPECT_EQ(order, "edit form edit ");
}

TEST(Panels, ContainersHostControlsPaintTheirFaceAndRouteClicks) {
  Host host;
  auto* group = host.add<TGroupBox>(10, 10);
  group->Caption = "Party Convention";
  // SetBounds replaces the place given to add.
  group->SetBounds(10, 10, 200, 120);
  // Created through the form, which owns it, but parented to the group box, so its coordinates are
  // relative to the group.
  auto* panel = host.form.make<TPanel>();
  panel->Parent = group;
  panel->SetBounds(10, 30, 100, 60);
  panel->Color = clYellow;
  auto* image = host.form.make<TImage>();
  image->Parent = panel;
  image->SetBounds(5, 5, 20, 20);
  image->Picture->Bitmap->SetSize(20, 20);
  image->Picture->Bitmap->Canvas->Brush->Color = clRed;
  image->Picture->Bitmap->Canvas->FillRect(Rect(0, 0, 20, 20));
  int clicks = 0;
  image->OnClick = [&](TObject*) { ++clicks; };
  auto* edit = host.form.make<TEdit>();
  edit->Parent = panel;
  edit->SetBounds(40, 5, 50, 20);
  EXPECT_EQ(edit->Handle()->parentWidget(), panel->Handle());
  EXPECT_EQ(panel->Handle()->parentWidget(), group->Handle());

  auto* bevel = host.form.make<TBevel>();
  bevel->Parent = group;
  bevel->SetBounds(120, 30, 40, 30);
  bevel->Shape = bsBox;
  bevel->Style = bsRaised;

  const QImage face = host.form.Handle()->grab().toImage();
  // The grabbed picture is saved so the face can be inspected by eye.
  face.save(QString::fromStdString(kzt_test::PicturesFolder() + "/platform_panels.png"));
  // Masking drops the alpha byte so that only the RGB value is compared.
  auto at = [&](int x, int y) { return face.pixel(x, y) & 0xFFFFFF; };
  // Offsets add up: group 10, panel 10, image 5, plus 2 inside the image, gives (27, 47).
  EXPECT_EQ(at(10 + 10 + 5 + 2, 10 + 30 + 5 + 2), 0xFF0000u);   // the image in the panel
  // (50, 90) lies in the panel, which spans 20..120 by 40..100, but below the edit and the image.
  EXPECT_EQ(at(10 + 10 + 30, 10 + 30 + 50), 0xFFFF00u);         // the panel's colour
  EXPECT_EQ(at(10 + 120, 10 + 30), 0xFFFFFFu);                  // the bevel's light edge
  // The bevel's bottom-right pixel is 10 + 120 + 39 by 10 + 30 + 29.
  EXPECT_EQ(at(10 + 159, 10 + 59), 0x808080u);                  // and its dark edge
  // The panel routes clicks to the image under the pointer. (10, 10) falls inside the image at
  // 5..25; (30, 50) falls outside it, so the count is 1.
  click(panel->Handle(), QPoint(10, 10));
  click(panel->Handle(), QPoint(30, 50));
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {
TEST(PageControl, SheetsShowOneAtATimeAndOnlyTheUsersTabChangeFires) {
  Host host;
  auto* pages = host.add<TPageControl>(10, 10);
  pages->Width = 300;
  pages->Height = 200;
  std::vector<TTabSheet*> sheets;
  for (const char* caption : {"Attributes", "Platform", "Vice Leaders"}) {
    TTabSheet* sheet = host.form.make<TTabSheet>();
    // Assigning PageControl adds the sheet as the next tab.
    sheet->PageControl = pages;
    sheet->Caption = caption;
    sheets.push_back(sheet);
  }
  auto* bar = host.form.make<TTrackBar>();
  bar->Parent = sheets[1];
  bar->SetBounds(5, 5, 100, 30);
  EXPECT_EQ(pages->TabBar()->tabText(2).toStdString(), "Vice Leaders");
  // The first sheet becomes active by default, so the track bar on the second sheet starts hidden.
  EXPECT_EQ(pages->ActivePage, sheets[0]);
  EXPECT_TRUE(sheets[0]->Handle()->isVisible());
  EXPECT_FALSE(bar->Handle()->isVisible());
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  pages->ActivePageIndex = 1;
  // Changing the page from code raises no OnChange.
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(bar->Handle()->isVisible());
  EXPECT_FALSE(sheets[0]->Handle()->isVisible());
  // The sheet fills the full width of the page control.
  EXPECT_EQ(sheets[1]->Handle()->width(), 300);
  pages->TabBar()->setCurrentIndex(2);  // as a click on the tab does
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pages->ActivePage, sheets[2]);
  EXPECT_EQ(sheets[2]->PageIndex(), 2);
}
}  // namespace
