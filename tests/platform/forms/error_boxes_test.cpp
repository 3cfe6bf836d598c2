// The programs' error sink: reports as system boxes, never a flood of them.
#include "platform/forms/error_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <string>
#include <thread>
#include <vector>

#include "platform/forms/application.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/sysutils.h"

namespace {

// The game's sink installed, its boxes answered by script and recorded as
// "caption: text".
class ErrorBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink = Application->InstallErrorSink();
    previousHook = Application->SetMessageBoxHook([this](const std::string& text, const std::string& caption, int) {
      ++depth;
      deepest = std::max(deepest, depth);
      onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
      boxes.push_back(caption + ": " + text);
      if (whileUp) std::exchange(whileUp, nullptr)();
      --depth;
      return IDOK;
    });
  }
  void TearDown() override {
    Application->SetMessageBoxHook(previousHook);
    SetErrorSink(previousSink);
  }
  // Back in the message loop, as the program is between events.
  static void backInTheLoop() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
  }

  TErrorSink previousSink;
  TMessageBoxHook previousHook;
  std::vector<std::string> boxes;
  std::function<void()> whileUp;
  int depth = 0, deepest = 0;
  bool onMainThread = true;
};

TEST_F(ErrorBoxes, AReportALoopRepeatsIsShownOnce) {
  for (int day = 0; day < 1000; ++day) SystemMessageBox("Error in TGameXML::moveCrusaders", "error");
  backInTheLoop();
  SystemMessageBox("Error in TGameXML::moveCrusaders", "error");
  backInTheLoop();
  EXPECT_EQ(boxes, std::vector<std::string>{"error: Error in TGameXML::moveCrusaders"});
  // Another text, or the same under another caption, is another report.
  SystemMessageBox("Error in aiSpinNews()", "error");
  SystemMessageBox("Error in TGameXML::moveCrusaders", "Error");
  backInTheLoop();
  EXPECT_EQ(boxes, (std::vector<std::string>{"error: Error in TGameXML::moveCrusaders", "error: Error in aiSpinNews()",
                                             "Error: Error in TGameXML::moveCrusaders"}));
}

// The first report shows at once, while its caller waits; those the same
// loop goes on to make come together in one box once the program is back
// in its loop, listed after the second, the list cut short.
TEST_F(ErrorBoxes, DistinctReportsOfOneLoopComeInOneBoxAfterTheFirst) {
  auto text = [](int i) { return "Cannot load the picture \"p" + std::to_string(i) + ".bmp\""; };
  for (int i = 0; i < 30; ++i) {
    SystemMessageBox(text(i), "File Error");
    if (i == 0) {
      EXPECT_EQ(boxes, std::vector<std::string>{"File Error: " + text(0)});
    }
  }
  EXPECT_EQ(boxes.size(), 1u) << "nothing more before the loop runs";
  backInTheLoop();
  std::string list;
  for (int i = 2; i < 22; ++i) list += "\nFile Error: " + text(i);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "File Error: " + text(1) + "\n\n" + list.substr(1) + "\n... and 8 more");
  // The burst over, the next report shows at once again.
  SystemMessageBox("Error in aiSpinNews()", "error");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2], "error: Error in aiSpinNews()");
}

// A report made while a box is up (a timer that fires under it) opens no
// second box over it; it comes once the first is closed.
TEST_F(ErrorBoxes, AReportWhileABoxIsUpWaitsForItToClose) {
  whileUp = [] { SystemMessageBox("Error in TPercentages::GetHowMuchAhead ()", "error"); };
  SystemMessageBox("Error in aiSpinNews()", "error");
  EXPECT_EQ(boxes, std::vector<std::string>{"error: Error in aiSpinNews()"});
  backInTheLoop();
  EXPECT_EQ(boxes, (std::vector<std::string>{"error: Error in aiSpinNews()",
                                             "error: Error in TPercentages::GetHowMuchAhead ()"}));
  EXPECT_EQ(deepest, 1);
}

TEST_F(ErrorBoxes, AReportFromAnotherThreadShowsOnTheMainThread) {
  std::thread worker([] { SystemMessageBox("The game was created without a scenario.", "Error"); });
  worker.join();
  EXPECT_TRUE(boxes.empty());
  backInTheLoop();
  EXPECT_EQ(boxes, std::vector<std::string>{"Error: The game was created without a scenario."});
  EXPECT_TRUE(onMainThread);
}

TEST(BoxList, ListsTheFirstLinesEachCutShortAndCountsTheRest) {
  EXPECT_EQ(BoxList({"a", "b", "c"}), "a\nb\nc");
  EXPECT_EQ(BoxList({}), "");
  std::vector<std::string> many;
  for (int i = 1; i <= 25; ++i) many.push_back(std::to_string(i));
  EXPECT_EQ(BoxList(many, 20), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n... and 5 more");
  EXPECT_EQ(BoxList(many, 24), BoxList(many, 24, 240));
  EXPECT_EQ(BoxList(many, 25).find("more"), std::string::npos);
  EXPECT_EQ(BoxList(many, 0), "... and 25 more");
  // A line of 2-byte characters longer than the cut ends in "..." and is
  // cut between characters.
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
  const std::string cut = BoxList({accents, "x"}, 20, 240);
  const std::string first = cut.substr(0, cut.find('\n'));
  EXPECT_EQ(first.substr(first.size() - 3), "...");
  EXPECT_LE(first.size(), 240u);
  EXPECT_GE(first.size(), 238u);
  EXPECT_TRUE(IsValidUtf8(first));
  EXPECT_EQ(cut.substr(cut.find('\n')), "\nx");
  // A line just at the limit stays whole.
  EXPECT_EQ(BoxList({std::string(240, 'w')}), std::string(240, 'w'));
}

}  // namespace
