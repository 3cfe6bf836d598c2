/*
 * Checks longDateText in English and German, message boxes and yes/no questions through a
 * replaceable game dialog or else the application's system box hook, and playSound's on switch.
 * Each test swaps its hook in and restores the old one before it ends.
 */
#include "shared/messages.h"

#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/rtl/datetime.h"
#include "platform/sound/sound.h"
#include "platform/sound/wave_fixture.h"
#include "shared/message_dialog.h"
#include "support/test_support.h"

namespace {

// DayOfWeek gives 3 for this Tuesday. Indices outside the weekday range, such as -1, 0 and 8, drop
// the weekday. English days 11 to 13 take "th" although they end in 1 to 3.
TEST(LongDateText, EnglishAndGermanWithAndWithoutWeekday) {
  const TDateTime election = EncodeDate(2008, 11, 4);
  EXPECT_EQ(longDateText(DayOfWeek(election), election, true, false), "Tuesday, November 4th, 2008");
  EXPECT_EQ(longDateText(-1, election, true, false), "November 4th, 2008");
  EXPECT_EQ(longDateText(3, election, false, true), "Dienstag, 4. November 2008");
  EXPECT_EQ(longDateText(0, EncodeDate(2009, 3, 1), false, true), "1. März 2009");
  EXPECT_EQ(longDateText(8, EncodeDate(2009, 3, 1), true, false), "March 1st, 2009");
  const std::vector<std::pair<int, std::string>> suffixes = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},
                                                             {11, "th"}, {12, "th"}, {13, "th"}, {21, "st"},
                                                             {22, "nd"}, {23, "rd"}, {31, "st"}};
  for (const auto& [day, suffix] : suffixes)
    EXPECT_EQ(longDateText(-1, EncodeDate(2008, 1, day), true, false),
              "January " + std::to_string(day) + suffix + ", 2008");
}

// A message box that records what it was given and answers by script.
class FakeDialog : public TMessageDialog {
 public:
  FakeDialog(std::vector<std::string>& log, int answer) : log_(log), answer_(answer) {}
  // okOnly marks which kind of box was asked for, so the log tells a message from a question.
  void setMessage(const std::string& text, bool okOnly) override {
    log_.push_back(text + (okOnly ? " [OK]" : " [Yes/No]"));
  }
  int ShowModal() override { return answer_; }

 private:
  std::vector<std::string>& log_;
  int answer_;
};

// The maker captures answer by reference, so each new dialog returns the value current at that
// moment. Only 6 reads as yes; 7, 1 and 2 are all no.
TEST(Messages, BoxesUseTheGameDialogAndOnlySixIsYes) {
  std::vector<std::string> log;
  int answer = 0;
  auto old = SetMessageDialogMaker(
      [&](TComponent*) -> std::unique_ptr<TMessageDialog> { return std::make_unique<FakeDialog>(log, answer); });
  showMessageBox("Saved.", nullptr);
  const std::vector<std::pair<int, bool>> answers = {{6, true}, {7, false}, {1, false}, {2, false}};
  for (const auto& [result, yes] : answers) {
    answer = result;
    EXPECT_EQ(askYesNo("Quit?", nullptr), yes) << result;
  }
  SetMessageDialogMaker(old);
  EXPECT_EQ(log.front(), "Saved. [OK]");
  EXPECT_EQ(log.back(), "Quit? [Yes/No]");
}

// With no game dialog maker, the hook sees MB_YESNO for the question and then MB_OK for the
// message, and IDYES makes askYesNo true.
TEST(Messages, WithoutTheGameDialogTheSystemBoxAsks) {
  std::vector<int> flags;
  auto old = Application->SetMessageBoxHook([&](const std::string&, const std::string&, int f) {
    flags.push_back(f);
    return f == MB_YESNO ? IDYES : IDOK;
  });
  EXPECT_TRUE(askYesNo("Quit?", nullptr));
  showMessageBox("Saved.", nullptr);
  Application->SetMessageBoxHook(old);
  EXPECT_EQ(flags, (std::vector<int>{MB_YESNO, MB_OK}));
}

// Switched off, an existing wave plays nothing; switched on, it plays until StopSound. A missing
// file plays nothing and raises nothing.
TEST(Messages, SoundPlaysOnlyWhenSwitchedOn) {
  kzt_test::TempDir dir;
  const std::string wave = dir.Write("sounds/form_close.wav", kzt_test::SilentWave(300));
  playSound(wave, 1, false);
  EXPECT_FALSE(SoundPlaying());
  playSound(wave, 1, true);
  EXPECT_TRUE(SoundPlaying());
  StopSound();
  playSound(dir.Path() + "/sounds/none.wav", 0, true);  // missing: silently nothing
  EXPECT_FALSE(SoundPlaying());
}

}  // namespace
