// One walk over every window of the editor as it shows a bundled scenario:
// the main window with each panel and each page, the scenario chooser, the
// colour chooser and the splash. Every control that its form shows is
// drawn, lies inside its parent, and its caption or text fits its width in
// its own font. Each window's picture goes to the build's pictures folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <filesystem>

#include "editor/leader_edit_form.h"
#include "editor/party_edit_form.h"
#include "editor/small_dialogs.h"
#include "editor/splash_screen_form.h"
#include "editor/veep_edit_form.h"
#include "person_at_the_editor.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/date_time_picker.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/page_control.h"
#include "platform/forms/panels.h"
#include "platform/forms/screen.h"
#include "platform/gfx/bitmap.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string plain(std::string caption) {
  // "&Ok" draws as "Ok"; "&&" as "&".
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// Measured as the control draws it: a label on its parent's canvas, a
// native control by Qt.
int textWidth(const TControl* c, const std::string& text) {
  if (dynamic_cast<const TLabel*>(c)) {
    TBitmap scratch;
    scratch.Canvas->Font->Assign(*c->Font);
    return scratch.Canvas->TextWidth(text);
  }
  return QFontMetrics(c->Font->toQFont()).horizontalAdvance(QString::fromUtf8(text.c_str()));
}

// The room a control's text has: its width less its frame, box or arrows.
struct Fit {
  std::string text;
  int room = 0;
};

Fit fitOf(TControl* c) {
  if (auto* l = dynamic_cast<TLabel*>(c)) return {l->Caption, l->WordWrap ? 1 << 20 : l->Width};
  if (auto* b = dynamic_cast<TButton*>(c)) return {plain(b->Caption), b->Width - 8};
  if (auto* b = dynamic_cast<TCheckBox*>(c)) return {plain(b->Caption), b->Width - 20};
  if (auto* g = dynamic_cast<TGroupBox*>(c)) return {g->Caption, g->Width - 16};
  if (auto* e = dynamic_cast<TEdit*>(c)) return {e->Text, e->Width - 6};
  if (auto* x = dynamic_cast<TComboBox*>(c)) return {x->Text, x->Width - 24};
  if (auto* d = dynamic_cast<TDateTimePicker*>(c)) return {d->DateEdit()->text().toStdString(), d->Width - 24};
  return {};
}

// Checks every control below `parent` that the form shows; the findings
// name the form and the control.
void walk(TWinControl* parent, int parentWidth, int parentHeight, const std::string& where,
          std::vector<std::string>& faults) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!c->Visible) continue;
    const std::string name = where + "/" + (c->Name.empty() ? typeid(*c).name() : c->Name) + " \"" +
                             (dynamic_cast<TLabel*>(c) ? std::string(c->Caption) : "") + "\"";
    if (auto* b = dynamic_cast<TButton*>(c)) {
      if (!b->Native() || !b->Handle()->isVisible()) faults.push_back(name + ": button not drawn");
    } else if (auto* w = dynamic_cast<TWidgetControl*>(c); w && !dynamic_cast<TForm*>(c)) {
      if (!w->Handle()->isVisible()) faults.push_back(name + ": not drawn");
    }
    if (c->Left < 0 || c->Top < 0 || c->Left + c->Width > parentWidth || c->Top + c->Height > parentHeight)
      faults.push_back(name + ": outside its parent (" + std::to_string(c->Left) + "," + std::to_string(c->Top) + " " +
                       std::to_string(c->Width) + "x" + std::to_string(c->Height) + " in " +
                       std::to_string(parentWidth) + "x" + std::to_string(parentHeight) + ")");
    // A label is painted on its parent: a control lying over it hides part
    // of its text.
    if (auto* label = dynamic_cast<TLabel*>(c)) {
      const int textRight = c->Left + std::min<int>(c->Width, textWidth(c, label->Caption));
      for (int k = 0; k < parent->ControlCount(); ++k) {
        TControl* o = parent->Controls(k);
        if (!o->Visible || !dynamic_cast<TWidgetControl*>(o) || label->Caption.empty()) continue;
        const bool across = o->Left < textRight && o->Left + o->Width > c->Left;
        const bool down = o->Top < c->Top + c->Height - 2 && o->Top + o->Height > c->Top + 2;
        if (across && down) faults.push_back(name + ": covered by " + (o->Name.empty() ? typeid(*o).name() : o->Name));
      }
    }
    const Fit fit = fitOf(c);
    if (!fit.text.empty() && textWidth(c, fit.text) > fit.room)
      faults.push_back(name + ": text \"" + fit.text + "\" needs " + std::to_string(textWidth(c, fit.text)) +
                       " pixels, has " + std::to_string(fit.room));
    if (auto* pages = dynamic_cast<TPageControl*>(c)) {
      if (pages->TabBar()->sizeHint().width() > pages->Width) faults.push_back(name + ": tabs wider than the pages");
      TTabSheet* page = pages->ActivePage;
      if (page) walk(page, page->Width, page->Height, where + "/" + std::string(page->Caption), faults);
      continue;
    }
    if (auto* win = dynamic_cast<TWinControl*>(c); win && !dynamic_cast<TTabSheet*>(c)) {
      const auto* form = dynamic_cast<TForm*>(c);
      walk(win, form ? form->ClientWidth : c->Width, form ? form->ClientHeight : c->Height,
           where + "/" + (c->Name.empty() ? std::string(c->Caption) : c->Name), faults);
    }
  }
}

void checkAndPicture(TForm& form, QWidget* window, const std::string& picture) {
  std::vector<std::string> faults;
  walk(&form, form.ClientWidth, form.ClientHeight, picture, faults);
  for (const std::string& f : faults) ADD_FAILURE() << f;
  window->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/" + picture + ".png"), "PNG");
}

TEST(EditorFormsWalk, EveryControlIsDrawnInsideItsFormWithItsTextWhole) {
  kzt_test::TempDir dir;
  const std::string scenarios = StageVantmark(dir.Path());
  PersonAtTheEditor person(dir.Path());
  TForm1& form = *person.form;
  QWidget* window = person.window();

  // The main window before anything is open, and its menu bar across it.
  checkAndPicture(form, window, "editor_walk_main_empty");
  EXPECT_EQ(form.MainMenu->Bar(window)->width(), form.ClientWidth);

  // The chooser, walked while it is up, then the scenario opened as is.
  person.whenShown("Choose Scenario To Load", [](QWidget* chooser) {
    TSelectScenarioForm* shown = nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* s = dynamic_cast<TSelectScenarioForm*>(Screen->Forms(i)); s && s->Visible) shown = s;
    ASSERT_NE(shown, nullptr);
    checkAndPicture(*shown, chooser, "editor_walk_choose_scenario");
    kzt_test::PressKey(chooser, Qt::Key_Return);
  });
  person.whenShown("Warning", [](QWidget* box) { kzt_test::PressKey(box, Qt::Key_N); });
  person.chooseMenu(form.FileMenu, form.OpenMenuItem);
  ASSERT_TRUE(person.allAnswered());
  ASSERT_NE(form.scenarioData(), nullptr);

  // Each panel on each of its pages.
  person.clickNode(person.path({"Blue Alliance"}));
  ASSERT_TRUE(form.partyPanel->Visible);
  for (int p = 0; p < form.partyPanel->PageControl->PageCount(); ++p) {
    form.partyPanel->PageControl->ActivePageIndex = p;
    checkAndPicture(form, window, "editor_walk_party_" + std::to_string(p));
  }
  person.clickNode(person.path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  ASSERT_TRUE(form.leaderPanel->Visible);
  for (int p = 0; p < form.leaderPanel->PageControl->PageCount(); ++p) {
    form.leaderPanel->PageControl->ActivePageIndex = p;
    checkAndPicture(form, window, "editor_walk_leader_" + std::to_string(p));
  }
  person.clickNode(person.path({"Blue Alliance", "Vice-Leaders", "Dell Zennor"}));
  ASSERT_TRUE(form.veepPanel->Visible);
  checkAndPicture(form, window, "editor_walk_veep");

  // The colour chooser, opened on the candidate's swatch.
  person.clickNode(person.path({"Blue Alliance", "Leaders", "Ada Dunmere"}));
  form.leaderPanel->PageControl->ActivePageIndex = 0;
  person.whenShown("Select Color", [](QWidget* chooser) {
    TChangeColourForm* shown = nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* s = dynamic_cast<TChangeColourForm*>(Screen->Forms(i)); s && s->Visible) shown = s;
    ASSERT_NE(shown, nullptr);
    checkAndPicture(*shown, chooser, "editor_walk_select_color");
    kzt_test::PressKey(chooser, Qt::Key_Escape);
  });
  TControl* swatch = form.leaderPanel->LeaderColorImage;
  const QPoint inParent(swatch->Left + swatch->Width / 2, swatch->Top + swatch->Height / 2);
  kzt_test::ClickAt(window, swatch->Parent()->ContainerWidget()->mapTo(window, inParent));
  EXPECT_TRUE(person.allAnswered());

  // The splash, on its own.
  TSplashScreenForm splash(nullptr);
  Application->ScriptModal([](TForm& shown) {
    checkAndPicture(shown, shown.Handle(), "editor_walk_splash");
    shown.ModalResult = mrOk;
  });
  splash.ShowModal();
}

}  // namespace
