#include "screens/setup/intro_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/form_kit.h"
#include "support/test_support.h"

namespace {

// The intro with a fake clock: the waits are recorded, not slept.
struct IntroForm : ::testing::Test {
  void SetUp() override {
    cwd = GetCurrentDir();
    ASSERT_EQ(chdir(KZT_GAME_DIR), 0);
    saved = formKit.sleep;
    formKit.sleep = [this](int ms) { waits.push_back(ms); };
  }
  void TearDown() override {
    formKit.sleep = saved;
    formKit.soundOn = false;
    ClearQuitRequest();
    Application->Terminated = false;
    EXPECT_EQ(chdir(cwd.c_str()), 0);
  }
  std::string cwd;
  std::function<void(int)> saved;
  std::vector<int> waits;
};

TEST_F(IntroForm, WithSoundOffPausesTwoSecondsThenHidesAndClosesAfterOne) {
  formKit.soundOn = false;
  TintroForm intro(nullptr);
  EXPECT_EQ(intro.ClientWidth, 150);
  EXPECT_EQ(intro.ClientHeight, 225);
  EXPECT_FALSE(intro.Timer1->Enabled);
  EXPECT_EQ(intro.Timer1->Interval, 10);
  EXPECT_EQ(intro.ShowModal(), 1);
  EXPECT_EQ(waits, (std::vector<int>{2000, 1000}));
  EXPECT_EQ(intro.ticks(), 2);
  EXPECT_FALSE(intro.Visible);
  EXPECT_FALSE(intro.Timer1->Enabled);
}

TEST_F(IntroForm, TicksRunInOrderAndAKeyOrClickOnlyShortensTheInterval) {
  formKit.soundOn = true;
  TintroForm intro(nullptr);
  char key = 'x';
  intro.FormKeyPress(&intro, key);
  EXPECT_EQ(intro.Timer1->Interval, 5);
  intro.Timer1->Interval = 10;
  intro.backgroundImageClick(intro.backgroundImage);
  EXPECT_EQ(intro.Timer1->Interval, 5);
  EXPECT_TRUE(waits.empty());

  // With sound on the first tick is the drum roll (here missing, so
  // silent), never the pause.
  kzt_test::TempDir elsewhere;
  ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
  intro.Timer1Timer(intro.Timer1);
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(intro.ModalResult, 0);
  intro.Timer1Timer(intro.Timer1);
  EXPECT_EQ(waits, (std::vector<int>{1000}));
  EXPECT_EQ(intro.ModalResult, 1);
  EXPECT_FALSE(intro.Timer1->Enabled);
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

// Work given to the pause runs once the window is out of sight, and its time
// comes off the second's wait: the start screen still comes when it did.
TEST_F(IntroForm, WorkDuringThePauseRunsHiddenAndShortensTheWait) {
  formKit.soundOn = false;
  for (int work : {60, 1300}) {
    waits.clear();
    TintroForm intro(nullptr);
    bool ranHidden = false;
    intro.duringPause = [&] {
      ranHidden = !intro.Visible;
      usleep(static_cast<useconds_t>(work) * 1000);
    };
    EXPECT_EQ(intro.ShowModal(), 1);
    EXPECT_TRUE(ranHidden);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0], 2000);
    if (work < 1000) {
      EXPECT_LE(waits[1], 1000 - work);
      EXPECT_GT(waits[1], 500);
    } else {
      EXPECT_EQ(waits[1], 0);
    }
  }
}

// A window is up only once the window system has put it up, and the first
// tick may come before that (here straight after the show, before the loop
// has run once). The tick then blocks for seconds: the splash is on the
// screen before it does.
TEST_F(IntroForm, TheSplashIsOnTheScreenBeforeTheFirstTickBlocks) {
  formKit.soundOn = false;
  TintroForm intro(nullptr);
  int paintsAtFirstWait = -1;
  formKit.sleep = [&](int ms) {
    if (waits.empty()) paintsAtFirstWait = intro.PaintCount();
    waits.push_back(ms);
  };
  Application->ScriptModal([](TForm& f) { static_cast<TintroForm&>(f).Timer1Timer(nullptr); });
  EXPECT_EQ(intro.ShowModal(), 1);
  EXPECT_EQ(waits, (std::vector<int>{2000, 1000}));
  EXPECT_GE(paintsAtFirstWait, 1);
  EXPECT_EQ(intro.ticks(), 2);
}

// A request to quit (SIGTERM, Ctrl+C) during the drum roll ends the intro
// there: no hidden second, the program's loops end. The kit's own wait gives
// way to it as well.
TEST_F(IntroForm, AQuitRequestEndsTheIntroAndTheWait) {
  formKit.soundOn = false;
  {
    TintroForm intro(nullptr);
    formKit.sleep = [&](int ms) {
      waits.push_back(ms);
      NoteQuitRequest();
    };
    EXPECT_EQ(intro.ShowModal(), 2);
    EXPECT_EQ(waits, std::vector<int>{2000});
    EXPECT_TRUE(Application->Terminated);
  }
  Application->Terminated = false;
  NoteQuitRequest();
  saved(3000);
  EXPECT_TRUE(Application->Terminated) << "the wait ran out instead";
}

TEST_F(IntroForm, ShowsTheSplash) {
  formKit.soundOn = false;
  TintroForm intro(nullptr);
  intro.Show();
  intro.Repaint();
  TBitmap face;
  face.AssignImage(intro.Face());
  EXPECT_EQ(face.Width, 150);
  TBitmap splash;
  splash.LoadFromFile(kIntroPicture);
  EXPECT_EQ(face.Canvas->GetPixel(75, 150), splash.Canvas->GetPixel(75, 150));
  SavePicture(face, "intro.png");
  intro.Hide();
}

}  // namespace
