#include "platform/forms/form.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/forms/application.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/shape.h"
#include "platform/forms/timer.h"
#include "platform/rtl/errors.h"
#include "support/test_support.h"

namespace {

TEST(Form, ModalResultsComeBackAsPlainIntegers) {
  for (int result : {1, 6, 7, 777, -1}) {
    TForm form(nullptr);
    Application->ScriptModal([result](TForm& f) { f.ModalResult = result; });
    EXPECT_EQ(form.ShowModal(), result);
    EXPECT_FALSE(form.Visible);
  }
  TForm form(nullptr);
  Application->ScriptModal([](TForm& f) { f.Close(); });
  EXPECT_EQ(form.ShowModal(), 2);
}

// The window's title is the caption, set before the window shows or while
// it shows (a window naming what it holds).
TEST(Form, TheWindowTitleFollowsTheCaptionWhileShown) {
  TForm form(nullptr);
  form.BorderStyle = bsSingle;
  form.Caption = "Before";
  form.Show();
  EXPECT_EQ(form.Handle()->windowTitle().toStdString(), "Before");
  form.Caption = "After - vantmark";
  EXPECT_EQ(form.Handle()->windowTitle().toStdString(), "After - vantmark");
  EXPECT_EQ(std::string(form.Caption), "After - vantmark");
  // Set through a plain control pointer, as code that handles any control
  // does: the same caption, the same title.
  TControl* control = &form;
  control->Caption = "Through a control";
  EXPECT_EQ(form.Handle()->windowTitle().toStdString(), "Through a control");
  EXPECT_EQ(std::string(form.Caption), "Through a control");
  control->Caption += " - 2";
  EXPECT_EQ(form.Handle()->windowTitle().toStdString(), "Through a control - 2");
  form.Hide();
  form.Caption = "Hidden";
  form.Show();
  EXPECT_EQ(form.Handle()->windowTitle().toStdString(), "Hidden");
  control->Caption.clear();
  EXPECT_EQ(form.Handle()->windowTitle().toStdString(), "");
}

// As in the class library: a result set in OnShow is cleared when the loop
// starts, and OnCloseQuery refusing or OnClose answering caNone keeps the
// form up with ModalResult 0.
TEST(Form, ModalResultIsClearedAfterOnShowAndCloseHandlersCanRefuse) {
  TForm form(nullptr);
  int asked = 0, closed = 0;
  form.OnShow = [&](TObject*) { form.ModalResult = 9; };
  form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
  form.OnClose = [&](TObject*, TCloseAction& action) {
    if (++closed == 1) action = caNone;
  };
  TTimer* timer = form.make<TTimer>();
  timer->Interval = 5;
  std::vector<int> seen;
  timer->OnTimer = [&](TObject*) {
    seen.push_back(form.ModalResult);
    form.ModalResult = 4 + static_cast<int>(seen.size());
  };
  EXPECT_EQ(form.ShowModal(), 7);
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(form.Visible);
}

// What a window manager reads: a window opened over another names it as
// its transient parent, as a dialog, and takes its opener's staying on top.
struct Stacking {
  const TForm* opener;
  const QWindow* transientParent;
  bool dialog;
  bool onTop;
};
Stacking StackingOf(const TForm& form) {
  const QWidget* w = form.Handle();
  return {form.OpenedFrom(), w->windowHandle() ? w->windowHandle()->transientParent() : nullptr,
          (w->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog,
          (w->windowFlags() & Qt::WindowStaysOnTopHint) != 0};
}

TEST(Form, AWindowOpenedFromAnotherStandsOverIt) {
  TForm main(nullptr), night(&main);
  Application->MainForm = &main;
  main.Show();
  night.FormStyle = fsStayOnTop;
  Stacking nightShown{}, boxShown{}, strayShown{}, mainShown{};
  TForm stray(nullptr);
  const TForm* innermost = nullptr;
  Application->ScriptModal([&](TForm& f) {
    nightShown = StackingOf(f);
    TForm box(&f);
    // A window with no owner stands over the innermost modal one.
    Application->ScriptModal([&](TForm& b) {
      innermost = &b;
      boxShown = StackingOf(b);
      stray.Show();
      strayShown = StackingOf(stray);
      stray.Hide();
      b.ModalResult = 1;
    });
    box.ShowModal();
    mainShown = StackingOf(main);
    f.ModalResult = 1;
  });
  night.ShowModal();
  Application->MainForm = nullptr;

  EXPECT_EQ(nightShown.opener, &main);
  EXPECT_EQ(nightShown.transientParent, main.Handle()->windowHandle());
  EXPECT_TRUE(nightShown.dialog);
  EXPECT_TRUE(nightShown.onTop);
  EXPECT_EQ(boxShown.opener, &night);
  EXPECT_EQ(boxShown.transientParent, night.Handle()->windowHandle());
  EXPECT_TRUE(boxShown.dialog);
  EXPECT_TRUE(boxShown.onTop) << "a box under a window kept on top would be hidden by it";
  EXPECT_EQ(strayShown.opener, innermost);
  EXPECT_TRUE(strayShown.onTop);
  // The main window stands over nothing and stays an ordinary window.
  EXPECT_EQ(mainShown.opener, nullptr);
  EXPECT_FALSE(mainShown.dialog);
  EXPECT_FALSE(mainShown.onTop);
  // Hidden, a window stands over nothing; shown again with its opener
  // hidden, it falls back to the main window.
  EXPECT_EQ(night.OpenedFrom(), nullptr);
  TForm box(&night);
  box.Show();
  EXPECT_EQ(box.OpenedFrom(), &main);
  EXPECT_FALSE(StackingOf(box).onTop);
  box.Hide();
  main.Hide();
  box.Show();
  EXPECT_EQ(box.OpenedFrom(), nullptr);
  EXPECT_FALSE(StackingOf(box).dialog);
}

TEST(Timer, FiresWhileAModalFormIsOpen) {
  TForm form(nullptr);
  TTimer* timer = form.make<TTimer>();
  int ticks = 0;
  timer->Interval = 5;
  timer->OnTimer = [&](TObject*) {
    if (++ticks == 3) form.ModalResult = 777;
  };
  EXPECT_EQ(form.ShowModal(), 777);
  EXPECT_EQ(ticks, 3);

  EXPECT_TRUE(timer->Running());
  timer->Interval = 0;  // paused, still enabled
  EXPECT_TRUE(timer->Enabled);
  EXPECT_FALSE(timer->Running());
  timer->Interval = 5;
  EXPECT_TRUE(timer->Running());
  timer->Enabled = false;
  EXPECT_FALSE(timer->Running());
}

TEST(Form, PaintsColourThenOnPaintThenVisibleControls) {
  TForm form(nullptr);
  form.ClientWidth = 40;
  form.ClientHeight = 30;
  form.Color = clNavy;
  form.OnPaint = [&](TObject*) {
    form.Canvas->Brush->Color = clRed;
    form.Canvas->FillRect(Rect(0, 0, 20, 30));
  };
  TShape* shape = form.make<TShape>();
  shape->Parent = &form;
  shape->SetBounds(10, 10, 5, 5);
  shape->Brush->Color = clLime;
  TShape* hidden = form.make<TShape>();
  hidden->Parent = &form;
  hidden->SetBounds(30, 0, 5, 5);
  hidden->Visible = false;
  form.Repaint();
  EXPECT_EQ(form.Canvas->Pixels[1][1], clRed);
  EXPECT_EQ(form.Canvas->Pixels[12][12], clLime);
  EXPECT_EQ(form.Canvas->Pixels[25][12], clNavy);
  EXPECT_EQ(form.Canvas->Pixels[32][2], clNavy);
}

// A form made at its size is the one made at the default size and sized
// after: the same window and the same face, made once.
TEST(Form, AFormMadeAtItsSizeIsTheFormSizedAfterwards) {
  TForm made(nullptr, 40, 30), sized(nullptr);
  sized.ClientWidth = 40;
  sized.ClientHeight = 30;
  EXPECT_EQ(made.Face().size(), QSize(40, 30));
  EXPECT_EQ(made.Handle()->geometry(), sized.Handle()->geometry());
  EXPECT_TRUE(made.Face() == sized.Face()) << "both filled before any painting";
  const qint64 face = made.Face().cacheKey();
  made.ClientWidth = 40;
  made.ClientHeight = 30;
  EXPECT_EQ(made.Face().cacheKey(), face) << "the size it has keeps its face";
  for (TForm* f : {&made, &sized}) {
    f->Color = clNavy;
    TShape* shape = f->make<TShape>();
    shape->Parent = f;
    shape->SetBounds(10, 10, 5, 5);
    shape->Brush->Color = clLime;
    f->Show();
    f->Repaint();
  }
  EXPECT_EQ(made.Canvas->Pixels[12][12], clLime);
  EXPECT_EQ(made.Canvas->Pixels[2][2], clNavy);
  EXPECT_TRUE(made.Face() == sized.Face());
  EXPECT_EQ(made.Handle()->geometry(), sized.Handle()->geometry());
}

TEST(Form, MouseGoesToTheVisibleControlUnderThePointer) {
  TForm form(nullptr);
  std::vector<std::string> events;
  form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    events.push_back("form " + std::to_string(x) + "," + std::to_string(y));
  };
  TShape* band = form.make<TShape>();
  band->Parent = &form;
  band->SetBounds(0, 1, 100, 25);
  band->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    events.push_back("band " + std::to_string(x) + "," + std::to_string(y));
  };
  form.MouseDown(mbLeft, 0, 50, 10);
  form.MouseUp(mbLeft, 0, 50, 10);
  form.MouseDown(mbLeft, 0, 50, 100);
  EXPECT_EQ(events, (std::vector<std::string>{"band 50,9", "form 50,100"}));
}

TEST(Label, AutoSizeFollowsTheCaptionAndRightAlignmentKeepsTheRightEdge) {
  TForm form(nullptr);
  TLabel* label = form.make<TLabel>();
  label->Caption = "Hi";
  const int narrow = label->Width;
  label->Caption = "A much longer caption";
  EXPECT_GT(label->Width, narrow);
  EXPECT_EQ(label->Width, label->Canvas->TextWidth("A much longer caption"));
  EXPECT_EQ(label->Height, label->Canvas->TextHeight("A"));

  TLabel* right = form.make<TLabel>();
  right->Alignment = taRightJustify;
  right->Caption = "12:00";
  right->Left = 200 - right->Width;
  right->Caption = "12:00:00 PM";
  EXPECT_EQ(right->Left + right->Width, 200);
}

TEST(Application, SystemBoxesAndErrorReportsCanBeAnsweredByScript) {
  std::vector<std::string> asked;
  auto old = Application->SetMessageBoxHook([&](const std::string& text, const std::string& caption, int flags) {
    asked.push_back(caption + ": " + text);
    return (flags & 0xF) == MB_YESNO ? IDNO : IDOK;
  });
  EXPECT_EQ(Application->MessageBox("Quit?", "Question", MB_YESNO), IDNO);
  // A box's list reaches the script below its text.
  EXPECT_EQ(Application->MessageBox("Not saved:", "Refused", MB_OK, "one\ntwo"), IDOK);
  {
    TErrorSink previous = SetErrorSink(nullptr);
    Application->InstallErrorSink();
    SystemMessageBox("Error in test", "error");
    SetErrorSink(previous);
  }
  Application->SetMessageBoxHook(old);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Question: Quit?", "Refused: Not saved:\n\none\ntwo", "error: Error in test"}));
}

// A 2x2 cursor with its hot spot at (1, 0): 24-bit colour and an AND mask.
// Bottom row: a see-through black pixel, then the tint; top row: a
// see-through white pixel (it inverts the screen), then the tint.
std::string tinyCursor(uint32_t tint = 0xFF0000) {
  std::string dib;
  auto put = [&dib](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) dib += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(40, 4), put(2, 4), put(4, 4), put(1, 2), put(24, 2), put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4),
      put(0, 4);
  put(0x000000, 3), put(tint, 3), put(0, 2);  // bottom row (B, G, R bytes), padded to 8
  put(0xFFFFFF, 3), put(tint, 3), put(0, 2);  // top row
  put(0x80, 4), put(0x80, 4);                 // mask rows, bottom-up: the left pixels see-through
  std::string cur;
  auto put2 = [&cur](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) cur += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put2(0, 2), put2(2, 2), put2(1, 2);
  put2(2, 1), put2(2, 1), put2(0, 1), put2(0, 1), put2(1, 2), put2(0, 2), put2(static_cast<uint32_t>(dib.size()), 4),
      put2(22, 4);
  return cur + dib;
}

std::string chunk(const std::string& id, const std::string& body) {
  std::string out = id;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((body.size() >> (8 * i)) & 0xFF);
  return out + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

std::string dwords(std::initializer_list<uint32_t> values) {
  std::string out;
  for (uint32_t v : values)
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

TEST(Cursors, LoadCurAndEveryFrameOfAni) {
  kzt_test::TempDir dir;
  const std::string cur = tinyCursor();
  const TCursorHandle loaded = LoadCursorFromFile(dir.Write("arrow.cur", cur));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->hotSpot(), QPoint(1, 0));
  EXPECT_TRUE(loaded->Frames.empty());
  const QImage face = loaded->pixmap().toImage();
  EXPECT_EQ(qAlpha(face.pixel(0, 1)), 0);
  EXPECT_EQ(face.pixel(0, 0), qRgba(0, 0, 0, 255));  // inverting: shown, not see-through
  EXPECT_EQ(face.pixel(1, 1), qRgba(255, 0, 0, 255));

  // Two pictures shown as three steps (red, blue, red) for 12, 30 and 12
  // sixtieths of a second.
  const std::string ani = chunk("RIFF", "ACON" + chunk("anih", dwords({36, 2, 3, 0, 0, 0, 0, 12, 3})) +
                                            chunk("rate", dwords({12, 30, 12})) + chunk("seq ", dwords({0, 1, 0})) +
                                            chunk("LIST", "fram" + chunk("icon", cur) + chunk("icon", tinyCursor(0x0000FF))));
  const TCursorHandle animated = LoadCursorFromFile(dir.Write("busy.ani", ani));
  ASSERT_TRUE(animated);
  EXPECT_EQ(animated->hotSpot(), QPoint(1, 0));
  ASSERT_EQ(animated->Frames.size(), 3u);
  EXPECT_EQ(animated->Delays, (std::vector<int>{200, 500, 200}));
  EXPECT_EQ(animated->Frames[1].pixmap().toImage().pixel(1, 1), qRgba(0, 0, 255, 255));

  EXPECT_FALSE(LoadCursorFromFile(dir.Path() + "/none.cur"));
  EXPECT_FALSE(LoadCursorFromFile(dir.Write("bad.cur", cur.substr(0, 30))));

  Screen->Cursors[2] = loaded;
  Screen->Cursor = 2;
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(1, 0));
  // An animated screen cursor moves through its frames.
  Screen->Cursors[3] = animated;
  Screen->Cursor = 3;
  EXPECT_EQ(Screen->CursorFrame(), 0);
  Application->Delay(300);
  EXPECT_EQ(Screen->CursorFrame(), 1);
  EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage().pixel(1, 1), qRgba(0, 0, 255, 255));
  Screen->Cursor = crDefault;
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  Screen->Cursors.erase(2);
  Screen->Cursors.erase(3);
}

}  // namespace
