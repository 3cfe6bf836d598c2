/*
 * Tests the URL opener and the child-process handle. A fake opener script writes its argument
 * count and then each argument to a file, and only afterwards touches a marker file. SetUp
 * installs the script with SetUrlOpener and TearDown puts the previous opener back. The tests then
 * wait for the marker before reading what the script received. The process tests start real
 * children, check that a handle refuses a second start while its child runs, and check that a
 * child that exits is reaped without any call on the handle.
 */
#include "platform/help/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/rtl/files.h"
#include "support/test_support.h"

namespace {

// Waits for a file the child writes.
std::string waitForFile(const std::string& path) {
  // Polls up to 6000 times at 10 ms, about a minute, for the ".done" marker. The script touches it
  // only after writing, so the file is complete when read; if the marker never comes, whatever is
  // there is returned.
  for (int i = 0; i < 6000 && !std::filesystem::exists(path + ".done"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    // The script prints "$#" and then each argument on its own line, so a single argument shows as
    // "1\n<url>\n". Any splitting on the way would raise that count.
    script_ = dir_.Write("opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + dir_.Path() + "/args\"\ntouch \"" +
                                       dir_.Path() + "/args.done\"\n");
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
    // The previous opener is kept so TearDown can restore this global setting for later tests.
    previous_ = SetUrlOpener(script_);
  }
  void TearDown() override { SetUrlOpener(previous_); }

  kzt_test::TempDir dir_;
  std::string script_;
  std::string previous_;
};

TEST_F(FakeOpener, TheUrlReachesTheOpenerAsOneArgument) {
  // Spaces, quotes, a semicolon, $HOME and & would split or run commands if a shell read them. The
  // expected "1\n" shows the URL arrived as one unchanged argument.
  const std::string url = "https://example.org/a page?q=\"x\";rm -rf $HOME&y='z'";
  ASSERT_TRUE(OpenUrl(url));
  EXPECT_EQ(waitForFile(dir_.Path() + "/args"), "1\n" + url + "\n");
}

TEST_F(FakeOpener, OnlyWebAndMailAddressesAreOpened) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "", "http://x\n-y"})
    EXPECT_FALSE(OpenUrl(url)) << url;
  // The upper-case scheme is accepted. The refused URLs above never reach the script, so the args
  // file holds only this call.
  EXPECT_TRUE(OpenUrl("MAILTO:someone@example.org"));
  EXPECT_EQ(waitForFile(dir_.Path() + "/args"), "1\nMAILTO:someone@example.org\n");
}

TEST(Process, StartCheckAndTerminate) {
  kzt_test::TempDir dir;
  TProcess viewer;
  ASSERT_TRUE(viewer.Start("sleep", {"30"}, dir.Path()));
  EXPECT_TRUE(viewer.Running());
  // A second Start on a handle whose child still runs returns false.
  EXPECT_FALSE(viewer.Start("sleep", {"30"}));  // one at a time
  viewer.Terminate();
  EXPECT_FALSE(viewer.Running());
  TProcess missing;
  EXPECT_FALSE(missing.Start(dir.Path() + "/no-such-program", {}));
  EXPECT_FALSE(missing.Running());
}

TEST(Process, AChildThatEndsIsReapedWithoutBeingAsked) {
  TProcess editor;
  ASSERT_TRUE(editor.Start("true", {}));
  const pid_t pid = editor.Pid();
  // A defunct child still answers kill(pid, 0); a reaped one is gone. No
  // call on the handle here: nobody asks while the game plays on.
  bool gone = false;
  for (int i = 0; i < 6000 && !gone; ++i) {
    // Signal 0 only tests whether the pid exists; ESRCH means the child has been reaped, not
    // merely exited.
    gone = kill(pid, 0) != 0 && errno == ESRCH;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The stat line is read only for the failure message, to show the child's state if it was never
  // reaped.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string state;
  std::getline(stat, state);
  EXPECT_TRUE(gone) << state;
  EXPECT_FALSE(editor.Running());
  // Another may start once it has ended.
  ASSERT_TRUE(editor.Start("sleep", {"30"}));
  EXPECT_TRUE(editor.Running());
  editor.Terminate();
  EXPECT_FALSE(editor.Running());
}

}  // namespace
