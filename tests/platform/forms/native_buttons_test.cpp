// Push buttons on framed forms are native controls that a person clicks,
// tabs to and answers with Enter and Escape; on a frameless skinned screen
// they stay hot spots over the screen's picture. Also the menu bar's width
// and separators, and a list box after its selected item is deleted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <functional>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menus.h"
#include "platform/forms/timer.h"
#include "support/input_events.h"

namespace {

using kzt_test::CentreIn;
using kzt_test::ClickAt;
using kzt_test::PressKey;

// A chooser as the editor builds its dialogs: a list, "&Ok" (Default) and
// "Cancel" (Cancel).
struct Dialog {
  TForm form{nullptr};
  TListBox* list;
  TButton* ok;
  TButton* cancel;
  int okClicks = 0;

  Dialog() {
    form.BorderStyle = bsDialog;
    form.ClientWidth = 300;
    form.ClientHeight = 200;
    list = form.make<TListBox>();
    list->Parent = &form;
    list->SetBounds(8, 8, 200, 150);
    for (const char* line : {"first", "second"}) list->Items->Add(line);
    ok = button("&Ok", 8, mrOk);
    ok->Default = true;
    ok->OnClick = [this](TObject*) { ++okClicks; };
    cancel = button("Cancel", 100, mrCancel);
    cancel->Cancel = true;
  }
  TButton* button(const char* caption, int left, int result) {
    auto* b = form.make<TButton>();
    b->Parent = &form;
    b->Caption = caption;
    b->SetBounds(left, 166, 75, 25);
    b->ModalResult = result;
    return b;
  }
  // Shows the dialog modally; `act` runs once it is up, as a person would.
  int run(std::function<void(QWidget*)> act) {
    Application->ScriptModal([act](TForm& shown) {
      QApplication::processEvents();  // the window becomes the active one
      act(shown.Handle());
    });
    // A dialog the keys failed to close would hang the test.
    TTimer* guard = form.make<TTimer>();
    guard->Interval = 20000;
    guard->OnTimer = [this](TObject*) {
      ADD_FAILURE() << "the dialog stayed up";
      form.ModalResult = -99;
    };
    return form.ShowModal();
  }
};

TEST(NativeButtons, AFramedFormDrawsThemAndEnterEscapeClickAndTabAnswer) {
  {
    Dialog d;
    EXPECT_EQ(d.run([&](QWidget* w) {
      // Drawn where they stand, with their caption and accelerator.
      ASSERT_TRUE(d.ok->Native());
      QPushButton* ok = d.ok->Handle();
      ASSERT_NE(ok, nullptr);
      EXPECT_TRUE(ok->isVisible());
      EXPECT_EQ(ok->geometry(), QRect(8, 166, 75, 25));
      EXPECT_EQ(ok->text().toStdString(), "&Ok");
      EXPECT_TRUE(ok->isDefault());
      // Enter while the list has the focus: the Default button.
      ClickAt(w, CentreIn(w, d.list->List()->viewport()));
      PressKey(w, Qt::Key_Return);
    }), mrOk);
    EXPECT_EQ(d.okClicks, 1);
  }
  {
    Dialog d;
    EXPECT_EQ(d.run([&](QWidget* w) {
      ClickAt(w, CentreIn(w, d.list->List()->viewport()));
      PressKey(w, Qt::Key_Escape);
    }), mrCancel);
    EXPECT_EQ(d.okClicks, 0);
  }
  {
    // Without a Cancel button, Escape closes the dialog as its close box
    // does (result 2), clicking nothing.
    Dialog d;
    d.cancel->Cancel = false;
    int cancelClicks = 0;
    d.cancel->OnClick = [&](TObject*) { ++cancelClicks; };
    EXPECT_EQ(d.run([&](QWidget* w) {
      ClickAt(w, CentreIn(w, d.list->List()->viewport()));
      PressKey(w, Qt::Key_Escape);
    }), 2);
    EXPECT_EQ(cancelClicks, 0);
  }
  {
    // A click at the centre of the drawn button.
    Dialog d;
    EXPECT_EQ(d.run([&](QWidget* w) { ClickAt(w, CentreIn(w, d.cancel->Handle())); }), mrCancel);
  }
  {
    // Tab from the list to Ok, again to Cancel, then Space; and Enter on a
    // focused button clicks that button, not the Default one.
    Dialog d;
    EXPECT_EQ(d.run([&](QWidget* w) {
      ClickAt(w, CentreIn(w, d.list->List()->viewport()));
      PressKey(w, Qt::Key_Tab);
      EXPECT_TRUE(d.ok->Focused());
      PressKey(w, Qt::Key_Tab);
      ASSERT_TRUE(d.cancel->Focused());
      PressKey(w, Qt::Key_Space);
    }), mrCancel);
    Dialog e;
    EXPECT_EQ(e.run([&](QWidget* w) {
      e.cancel->SetFocus();
      PressKey(w, Qt::Key_Return);
    }), mrCancel);
    EXPECT_EQ(e.okClicks, 0);
  }
  {
    // A disabled Default button takes neither Enter nor a click; the form
    // stays up until Escape.
    Dialog d;
    d.ok->Enabled = false;
    int stillUp = 0;
    EXPECT_EQ(d.run([&](QWidget* w) {
      EXPECT_FALSE(d.ok->Handle()->isEnabled());
      ClickAt(w, CentreIn(w, d.list->List()->viewport()));
      PressKey(w, Qt::Key_Return);
      ClickAt(w, CentreIn(w, d.ok->Handle()));
      if (d.form.ModalResult == 0) ++stillUp;
      PressKey(w, Qt::Key_Escape);
    }), mrCancel);
    EXPECT_EQ(stillUp, 1);
    EXPECT_EQ(d.okClicks, 0);
  }
}

TEST(NativeButtons, ASkinnedScreenKeepsThemAsHotSpots) {
  TForm screen(nullptr);
  screen.Width = 200;
  screen.Height = 100;
  auto* b = screen.make<TButton>();
  b->Parent = &screen;
  b->SetBounds(20, 20, 50, 30);
  b->Default = true;
  b->Cancel = true;
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  screen.Show();
  EXPECT_FALSE(b->Native());
  EXPECT_EQ(b->Handle(), nullptr);
  EXPECT_TRUE(screen.Handle()->findChildren<QPushButton*>().isEmpty());
  // Its click comes from the form under the pointer; keys pass it by.
  ClickAt(screen.Handle(), QPoint(30, 30));
  EXPECT_EQ(clicks, 1);
  screen.KeyDown(VK_RETURN, {}, '\r');
  screen.KeyDown(VK_ESCAPE, {}, 27);
  EXPECT_EQ(clicks, 1);
  screen.Hide();
}

TEST(NativeButtons, APanelDockedInAFramedWindowShowsThemOnceShown) {
  TForm window(nullptr);
  window.BorderStyle = bsSingle;
  window.ClientWidth = 400;
  window.ClientHeight = 300;
  TForm* panel = window.make<TForm>();
  auto* b = panel->make<TButton>();
  b->Parent = panel;
  b->Caption = ">";
  b->SetBounds(10, 10, 41, 25);
  EXPECT_FALSE(b->Native());  // not docked yet: a frameless form of its own
  window.Show();
  panel->Parent = &window;
  panel->SetBounds(100, 0, 200, 200);
  panel->Show();
  ASSERT_TRUE(b->Native());
  QWidget* w = window.Handle();
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  const QPoint at = CentreIn(w, b->Handle());
  EXPECT_EQ(at, QPoint(100 + 10 + 20, 10 + 12));
  ClickAt(w, at);
  EXPECT_EQ(clicks, 1);
  // Moved and hidden like any control.
  b->Left = 50;
  EXPECT_EQ(b->Handle()->x(), 50);
  b->Visible = false;
  EXPECT_FALSE(b->Handle()->isVisible());
  window.Hide();
}

TEST(MainMenuBar, SpansTheFormAndShowsSeparatorsWithoutText) {
  TForm form(nullptr);
  form.BorderStyle = bsSingle;
  TMainMenu* menu = form.make<TMainMenu>();
  TMenuItem* file = form.make<TMenuItem>();
  file->Caption = "&File";
  menu->Items->Add(file);
  TMenuItem* line = form.make<TMenuItem>();
  line->Caption = "-";
  file->Add(line);
  form.Menu = menu;
  form.ClientWidth = 761;  // set after the menu, as the editor does
  form.ClientHeight = 546;
  form.Show();
  QMenuBar* bar = menu->Bar(form.Handle());
  EXPECT_EQ(bar->width(), 761);
  form.ClientWidth = 500;
  EXPECT_EQ(bar->width(), 500);
  EXPECT_TRUE(line->Action()->isSeparator());
  EXPECT_TRUE(line->Action()->text().isEmpty());
  form.Hide();
}

TEST(ListBoxDeletion, ADeletedSelectedItemLeavesNothingSelected) {
  TForm form(nullptr);
  form.BorderStyle = bsDialog;
  form.Width = 300;
  form.Height = 300;
  auto* list = form.make<TListBox>();
  list->Parent = &form;
  list->SetBounds(0, 0, 200, 200);
  for (const char* line : {"a", "b", "c", "d"}) list->Items->Add(line);
  form.Show();
  QWidget* w = form.Handle();
  const auto clickRow = [&](int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QRect r = list->List()->visualItemRect(list->List()->item(row));
    ClickAt(w, list->List()->viewport()->mapTo(w, r.center()), mods);
  };
  // Single selection: the view would move the selection to "c".
  clickRow(1);
  ASSERT_EQ(list->ItemIndex, 1);
  list->Items->Delete(1);
  EXPECT_EQ(list->ItemIndex, -1);
  for (int i = 0; i < list->Items->Count(); ++i) EXPECT_FALSE(list->Selected(i)) << i;
  // Deleting another item keeps the selection on its item.
  clickRow(2);  // "d"
  list->Items->Delete(0);
  EXPECT_EQ(list->ItemIndex, 1);
  EXPECT_TRUE(list->Selected(1));
  EXPECT_EQ(list->Items->Get(1), "d");

  // Several selected, the focused one deleted: none focused, the others
  // stay selected, and no neighbour joins them.
  list->Items->Clear();
  for (const char* line : {"a", "b", "c", "d"}) list->Items->Add(line);
  list->MultiSelect = true;
  clickRow(0);
  clickRow(2, Qt::ControlModifier);
  ASSERT_EQ(list->ItemIndex, 2);
  list->Items->Delete(2);
  EXPECT_EQ(list->ItemIndex, -1);
  EXPECT_EQ(list->SelCount, 1);
  EXPECT_TRUE(list->Selected(0));
  EXPECT_FALSE(list->Selected(2));
  form.Hide();
}

}  // namespace
