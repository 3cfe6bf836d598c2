/*
 * Tests THelpLauncher with a shell script as the viewer. The script writes its arguments to a file
 * named after its own process id and then sleeps, so each launch can be checked through viewerPid.
 * Tests cover the arguments per help context, that a new request ends only the viewer this
 * launcher started, the F1 route from a form through the application to the shared helpLauncher,
 * and that every topic page exists and is linked from the index.
 */
#include "screens/setup/help_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/rtl/files.h"
#include "shared/help_topics.h"
#include "support/test_support.h"

namespace {

using kzt_test::TempDir;

// A viewer that writes its arguments, one a line, and stays up. The file
// appears whole (written aside, then renamed), so a reader never sees a part.
struct FakeViewer : ::testing::Test {
  FakeViewer() {
    const std::string script = dir.Write(
        "viewer", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.$$.part\"\nmv \"$0.$$.part\" \"$0.$$\"\nexec sleep 30\n");
    chmod(script.c_str(), 0755);
    launcher.viewer = script;
    // The space in the folder name checks that the page path reaches the viewer as a single
    // argument.
    launcher.programFolder = dir.Path() + "/my game";
    ForceDirectories(launcher.programFolder);
  }
  // Kills any viewer still sleeping so it does not outlive the test.
  ~FakeViewer() override { stop(); }
  void stop() {
    if (pid_t pid = launcher.viewerPid()) kill(pid, SIGKILL);
  }
  // What the viewer with that id was given.
  std::string argumentsOf(pid_t pid) {
    const std::string path = dir.Path() + "/viewer." + std::to_string(pid);
    // Polls every 10 ms, up to 6000 times, for the file the script renames into place, and returns
    // "(nothing)" if it never appears.
    for (int i = 0; i < 6000 && !FileExists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FileExists(path) ? ReadFileBytes(path) : std::string("(nothing)");
  }
  TempDir dir;
  THelpLauncher launcher;
};

TEST_F(FakeViewer, EachContextOpensItsPageWithThePathAsOneArgument) {
  for (const THelpTopic& topic : helpTopics()) {
    ASSERT_TRUE(launcher.formHelp(topic.context));
    EXPECT_EQ(argumentsOf(launcher.viewerPid()),
              "-mapid\n" + std::to_string(topic.context) + "\n" + launcher.programFolder + "/help/index.html\n");
  }
  // A path given directly is passed alone, without -mapid or the program folder.
  ASSERT_TRUE(launcher.launchHelpViewer("help/kzt file.html", 0));
  EXPECT_EQ(argumentsOf(launcher.viewerPid()), "help/kzt file.html\n");
}

TEST_F(FakeViewer, ASecondRequestEndsTheFirstViewerOnlyAndF1ReachesIt) {
  TProcess other;
  // A viewer started outside the launcher, used to show that later requests leave it running.
  ASSERT_TRUE(other.Start(launcher.viewer, {"not ours"}));
  ASSERT_TRUE(launcher.formHelp(400));
  const pid_t first = launcher.viewerPid();
  ASSERT_GT(first, 0);
  installHelpHandler();
  // The program's launcher is shared by every test: put it back after.
  struct Restore {
    std::string viewer = helpLauncher.viewer, folder = helpLauncher.programFolder;
    ~Restore() {
      helpLauncher.viewer = viewer;
      helpLauncher.programFolder = folder;
    }
  } restore;
  helpLauncher.viewer = launcher.viewer;
  helpLauncher.programFolder = launcher.programFolder;
  // F1 on a screen asks the application, which asks the program's launcher.
  TForm screen(nullptr);
  screen.HelpContext = 1600;
  // 0x70 is the F1 key code; the handler installed above answers it, and the handler is cleared by
  // resetting Application->OnHelp at the end.
  screen.KeyDown(0x70, 0, 0);
  const pid_t viaF1 = helpLauncher.viewerPid();
  ASSERT_GT(viaF1, 0);
  EXPECT_EQ(argumentsOf(viaF1).substr(0, 12), "-mapid\n1600\n");
  // A second request through the shared launcher ends the viewer F1 started.
  EXPECT_TRUE(showHelpContents(400));
  EXPECT_NE(helpLauncher.viewerPid(), viaF1);
  EXPECT_EQ(kill(viaF1, 0), -1) << "the first viewer of the program was ended";
  ASSERT_TRUE(launcher.formHelp(1500));
  EXPECT_NE(launcher.viewerPid(), first);
  EXPECT_EQ(kill(first, 0), -1);
  EXPECT_TRUE(other.Running()) << "a viewer started by someone else stays";
  other.Terminate();
  if (pid_t pid = helpLauncher.viewerPid()) kill(pid, SIGKILL);
  Application->OnHelp = nullptr;
}

// Each listed context must have a topic whose page under the game folder carries the topic title
// as its h1. Context 0 has no topic, and the index must link every topic page.
TEST(HelpPages, EveryContextTheScreensNameHasAPageInTheGameFolder) {
  // The kit's and this piece's screens, and the campaign screens to come.
  for (int context : {100, 200, 300, 400, 500, 600, 700, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800,
                      1900, 2000, 2100, 2200, 2400, 2500, 2600, 2700, 2800, 2900}) {
    const THelpTopic* topic = helpTopicFor(context);
    ASSERT_NE(topic, nullptr) << context;
    const std::string page = ReadFileBytes(std::string(KZT_GAME_DIR) + "/help/" + topic->page);
    EXPECT_NE(page.find(std::string("<h1>") + topic->title + "</h1>"), std::string::npos) << context;
  }
  EXPECT_EQ(helpTopicFor(0), nullptr);
  const std::string contents = ReadFileBytes(std::string(KZT_GAME_DIR) + "/help/index.html");
  for (const THelpTopic& topic : helpTopics())
    EXPECT_NE(contents.find(std::string("href=\"") + topic.page + "\""), std::string::npos);
}

}  // namespace
