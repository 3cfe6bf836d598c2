// The game program itself, started as a player starts it: a signal to end
// it (a terminal's Ctrl+C, a session's logout) ends it as its Exit does,
// also once the sound device is open.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "set_up_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Whether one of the process's threads carries the name's start (the sound
// library names its mixing thread).
bool hasThread(qint64 pid, const std::string& start) {
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind(start, 0) == 0) return true;
  }
  return false;
}

class GameProcessTest : public ::testing::TestWithParam<int> {};

TEST_P(GameProcessTest, SignalEndsTheGameAtItsStartScreen) {
  TSetUpFolder folder{{"vantmark"}};
  folder.CopyBuiltPictures();
  folder.Write("options/.keep", "");
  QProcess game;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SDL_AUDIODRIVER", "dummy");
  // What the program leaves to the end is not this test's concern.
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  game.setProcessEnvironment(env);
  // The game finds its folder beside its program, as a player has it.
  const fs::path program = fs::path(folder.Root()) / "kzt";
  fs::copy_file(KZT_GAME_PROGRAM, program);
  game.setWorkingDirectory(QString::fromStdString(folder.Root()));
  game.start(QString::fromStdString(program.string()), {});
  ASSERT_TRUE(game.waitForStarted(120000));
  // The start screen's drum roll opens the sound device, whose library once
  // took the signals for itself.
  const auto limit = std::chrono::steady_clock::now() + 120s;
  while (!hasThread(game.processId(), "SDLAudio") && game.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(game.state(), QProcess::Running) << game.readAllStandardError().toStdString();
  ASSERT_TRUE(hasThread(game.processId(), "SDLAudio")) << "the start screen never played its sound";

  ::kill(static_cast<pid_t>(game.processId()), GetParam());
  const bool ended = game.waitForFinished(120000);
  if (!ended) game.kill();
  ASSERT_TRUE(ended) << "the game went on after the signal";
  // Ended by its own hand, as its Exit ends it, not killed by the signal.
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game.exitCode(), 0) << game.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, GameProcessTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Int"; });

}  // namespace
