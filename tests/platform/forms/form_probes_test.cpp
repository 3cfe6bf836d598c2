// What the screens expect of forms where Qt's defaults differ: key codes,
// window regions, double clicks, window styles, scripted boxes and the
// services around forms.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <thread>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/timer.h"

namespace {

// vk is the code OnKeyDown should receive, and typed is the character OnKeyPress should receive.
struct KeyCase {
  int qtKey;
  Qt::KeyboardModifiers mods;
  const char* text;
  unsigned short vk;
  char typed;  // 0: no OnKeyPress
};

TEST(FormKeys, PunctuationHomeAndShiftHaveKeyCodesAndTypedCharactersArrive) {
  // Shift with the pound key reports key code '3', and its character arrives as the single byte
  // 0xA3, not as its two UTF-8 bytes. Keypad digits map to VK_NUMPAD codes.
  const KeyCase cases[] = {
      {Qt::Key_Period, Qt::NoModifier, ".", VK_OEM_PERIOD, '.'},
      {Qt::Key_Minus, Qt::NoModifier, "-", VK_OEM_MINUS, '-'},
      {Qt::Key_sterling, Qt::ShiftModifier, "\xC2\xA3", '3', static_cast<char>(0xA3)},
      {Qt::Key_Comma, Qt::NoModifier, ",", VK_OEM_COMMA, ','},
      {Qt::Key_Home, Qt::NoModifier, "", VK_HOME, 0},
      {Qt::Key_Shift, Qt::ShiftModifier, "", VK_SHIFT, 0},
      {Qt::Key_5, Qt::KeypadModifier, "5", VK_NUMPAD0 + 5, '5'},
      {Qt::Key_A, Qt::NoModifier, "a", 'A', 'a'},
      {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, '\r'},
      {Qt::Key_F1, Qt::NoModifier, "", VK_F1, 0},
  };
  // The form is never shown; each key press is sent straight to its window.
  TForm form(nullptr);
  unsigned short down = 0;
  std::string pressed;
  form.OnKeyDown = [&](TObject*, unsigned short& key, TShiftState) { down = key; };
  form.OnKeyPress = [&](TObject*, char& key) { pressed += key; };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.text);
    down = 0;
    pressed.clear();
    QKeyEvent e(QEvent::KeyPress, k.qtKey, k.mods, QString::fromUtf8(k.text));
    QCoreApplication::sendEvent(form.Handle(), &e);
    EXPECT_EQ(down, k.vk);
    EXPECT_EQ(pressed, k.typed ? std::string(1, k.typed) : std::string());
  }
}

// The region covers 10..90. Input at (2, 2) and (3, 3) is dropped. A press at (50, 50) holds
// input, so the move and release at (95, 95) arrive. After that release, a move at (95, 95) is
// dropped again.
TEST(FormMouse, InputOutsideTheWindowRegionIsDroppedUnlessAPressBeganInside) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 100);
  form.SetWindowRegion(TRegion::Rect(10, 10, 90, 90));
  std::vector<std::string> seen;
  form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    seen.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  form.OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  form.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    seen.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  form.MouseMove(0, 2, 2);
  form.MouseDown(mbLeft, 0, 3, 3);
  form.MouseUp(mbLeft, 0, 3, 3);
  form.MouseDown(mbLeft, 0, 50, 50);
  form.MouseMove(ssLeft, 95, 95);  // dragged out: still ours
  form.MouseUp(mbLeft, 0, 95, 95);
  form.MouseMove(0, 95, 95);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 50,50", "move 95,95", "up 95,95"}));
}

// The label sits at (10, 10), so the form point (15, 12) is (5, 2) in label coordinates.
TEST(FormMouse, DoubleClickRaisesOnDblClickThenADoublePress) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 60, 40);
  TLabel* label = form.make<TLabel>();
  label->Parent = &form;
  label->AutoSize = false;
  label->SetBounds(10, 10, 20, 10);
  std::vector<std::string> seen;
  label->OnDblClick = [&](TObject*) { seen.push_back("dbl"); };
  label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int x, int y) {
    seen.push_back(std::string(s & ssDouble ? "double " : "down ") + std::to_string(x) + "," + std::to_string(y));
  };
  label->OnClick = [&](TObject*) { seen.push_back("click"); };
  auto send = [&](QEvent::Type type) {
    QMouseEvent e(type, QPointF(15, 12), QPointF(15, 12), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Handle(), &e);
  };
  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  send(QEvent::MouseButtonDblClick);
  send(QEvent::MouseButtonRelease);
  // The double-click event raises OnDblClick and then an OnMouseDown flagged ssDouble. Each
  // release raises a click.
  EXPECT_EQ(seen, (std::vector<std::string>{"down 5,2", "click", "dbl", "double 5,2", "click"}));
}

TEST(FormWindow, ZeroWidthShowsNothingAndStyleStateAndCursorAreApplied) {
  TForm empty(nullptr);
  // A form with zero width stays hidden through Show, and widening it shows it.
  empty.Width = 0;
  empty.Show();
  EXPECT_FALSE(empty.Handle()->isVisible());
  empty.Width = 30;
  EXPECT_TRUE(empty.Handle()->isVisible());
  empty.Hide();

  TForm dialog(nullptr);
  dialog.BorderStyle = bsDialog;
  dialog.Cursor = crHandPoint;
  dialog.Show();
  EXPECT_FALSE(dialog.Handle()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.Handle()->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_EQ(dialog.Handle()->cursor().shape(), Qt::PointingHandCursor);
  TLabel* label = dialog.make<TLabel>();
  label->Parent = &dialog;
  label->AutoSize = false;
  label->SetBounds(0, 0, 20, 20);
  label->Cursor = crCross;
  // Over the label the label's cursor applies; outside it the form's cursor applies again.
  dialog.MouseMove(0, 5, 5);
  EXPECT_EQ(dialog.Handle()->cursor().shape(), Qt::CrossCursor);
  dialog.MouseMove(0, 50, 50);
  EXPECT_EQ(dialog.Handle()->cursor().shape(), Qt::PointingHandCursor);
  dialog.Hide();

  // A form with no border style set shows frameless.
  TForm skin(nullptr);
  skin.Show();
  EXPECT_TRUE(skin.Handle()->windowFlags() & Qt::FramelessWindowHint);
  skin.Hide();

  TForm big(nullptr);
  big.BorderStyle = bsSizeable;
  big.WindowState = wsMaximized;
  big.Show();
  EXPECT_TRUE(big.Handle()->windowState() & Qt::WindowMaximized);
  big.Hide();
}

TEST(ScriptedBoxes, TimersFireWhileAScriptedBoxIsUp) {
  TForm form(nullptr);
  TTimer* timer = form.make<TTimer>();
  timer->Interval = 5;
  int ticks = 0;
  timer->OnTimer = [&](TObject*) { ++ticks; };
  int asked = 0;
  auto old = Application->SetMessageBoxHook([&](const std::string&, const std::string&, int) {
    ++asked;
    // Returning 0 keeps the box up, so the hook is asked again while timers run. After three ticks
    // it answers yes.
    return ticks >= 3 ? IDYES : 0;  // 0: the box stays up
  });
  EXPECT_EQ(Application->MessageBox("Go on?", "Question", MB_YESNO), IDYES);
  Application->SetMessageBoxHook(old);
  EXPECT_GE(ticks, 3);
  EXPECT_GT(asked, 1);
}

TEST(FormServices, MessagesPostedFromAnotherThreadArriveInOrder) {
  TForm form(nullptr);
  std::vector<std::pair<unsigned, intptr_t>> got;
  form.OnMessage = [&](TObject*, unsigned msg, intptr_t w, intptr_t) { got.emplace_back(msg, w); };
  // Messages posted from a worker thread are queued and handled only when the GUI thread processes
  // events, in the order they were posted.
  std::thread sender([&] {
    form.PostMessage(WM_USER + 10, 1);
    form.PostMessage(WM_USER + 10, 2);
  });
  sender.join();
  EXPECT_TRUE(got.empty());  // handled on the GUI thread only
  Application->ProcessMessages();
  EXPECT_EQ(got, (std::vector<std::pair<unsigned, intptr_t>>{{WM_USER + 10, 1}, {WM_USER + 10, 2}}));
}

TEST(FormServices, F1AsksForTheFormsHelpContext) {
  std::vector<int> asked;
  Application->OnHelp = [&](int context) {
    asked.push_back(context);
    return true;
  };
  TForm form(nullptr);
  form.HelpContext = 42;
  form.KeyDown(VK_F1, 0, 0);
  // A form with no HelpContext set asks for no help when F1 is pressed.
  TForm noHelp(nullptr);
  noHelp.KeyDown(VK_F1, 0, 0);
  Application->OnHelp = nullptr;
  EXPECT_EQ(asked, (std::vector<int>{42}));
}

TEST(FormServices, OpenFormsProgramPathDelayAndEmbedding) {
  // FormCount counts live forms. Creating host and panel adds two, and the panel, created last, is
  // at index before + 1.
  const int before = Screen->FormCount();
  auto host = std::make_unique<TForm>(nullptr);
  {
    TForm panel(nullptr);
    EXPECT_EQ(Screen->FormCount(), before + 2);
    EXPECT_EQ(Screen->Forms(before + 1), &panel);

    // A form inside another: a child window at its place.
    host->SetBounds(0, 0, 200, 150);
    panel.SetBounds(20, 30, 50, 40);
    panel.Color = clRed;
    // Setting a form as Parent embeds it as a child window at its bounds. The red fill at (25, 35)
    // shows it there.
    panel.Parent = host.get();
    host->Show();
    panel.Show();
    EXPECT_EQ(panel.Handle()->parentWidget(), host->Handle());
    EXPECT_EQ(panel.Handle()->geometry(), QRect(20, 30, 50, 40));
    const QImage shot = host->Handle()->grab().toImage();
    EXPECT_EQ(shot.pixel(25, 35) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Screen->ActiveForm(), host.get());
  }
  // Destroying a form removes it from the count.
  EXPECT_EQ(Screen->FormCount(), before + 1);
  host.reset();
  EXPECT_EQ(Screen->FormCount(), before);

  // ExeName names the running test binary.
  EXPECT_NE(std::string(Application->ExeName).find("test_platform"), std::string::npos);

  TForm form(nullptr);
  TTimer* timer = form.make<TTimer>();
  timer->Interval = 5;
  int ticks = 0;
  timer->OnTimer = [&](TObject*) { ++ticks; };
  // Timers fire while Delay waits; a loaded machine may need more than 60 ms.
  for (int waited = 0; ticks < 3 && waited < 3000; waited += 60) Application->Delay(60);
  EXPECT_GE(ticks, 3);
}

TEST(FormHints, TooltipsOnlyOnAFormThatAsksForThem) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 60, 40);
  TLabel* label = form.make<TLabel>();
  label->Parent = &form;
  label->AutoSize = false;
  label->SetBounds(0, 0, 30, 20);
  // The label's ShowHint alone gives no tooltip; the form's ShowHint must also be set. A point
  // outside the label gives none either.
  label->Hint = "Left - the description";
  label->ShowHint = true;  // on a skinned screen: hidden, no tooltip
  EXPECT_EQ(form.TooltipAt(5, 5), "");
  form.ShowHint = true;  // a plain window (the editor): tooltips on
  EXPECT_EQ(form.TooltipAt(5, 5), "Left - the description");
  EXPECT_EQ(form.TooltipAt(45, 5), "");
  label->ShowHint = false;
  EXPECT_EQ(form.TooltipAt(5, 5), "");
}

}  // namespace
