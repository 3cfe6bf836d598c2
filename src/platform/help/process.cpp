/*
 * Starts child programs with posix_spawn, never through a shell, and reaps each one. A TProcess
 * child gets a detached waiter thread that blocks in waitpid and sets a shared flag when the child
 * ends; Running and Terminate read that flag. URL openers are spawned without a handle and kept in
 * a mutex-guarded orphan list, which Start and OpenUrl sweep first.
 */
#include "platform/help/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace {

std::string urlOpener = "xdg-open";

// Children whose handle was dropped while they ran; reaped when we next look.
std::mutex orphansLock;
std::vector<pid_t> orphans;

void reapOrphans() {
  std::lock_guard<std::mutex> guard(orphansLock);
  // With WNOHANG, waitpid returns 0 while the child still runs. Only children that have ended, or
  // can no longer be waited for, leave the list.
  std::erase_if(orphans, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string findProgram(const std::string& program) {
  // A name containing a slash is used as given if it is executable; otherwise PATH is searched. An
  // empty result means not found.
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
  return QStandardPaths::findExecutable(QString::fromStdString(program)).toStdString();
}

pid_t spawn(const std::string& path, const std::vector<std::string>& arguments, const std::string& folder) {
  // argv[0] is the resolved path, then each argument as its own entry, ended by a null pointer.
  std::vector<std::string> args{path};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Every descriptor from 3 up is closed in the child, so it keeps only standard input, output and
  // error.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

bool allowedUrl(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool scheme =
      lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
  // A control character anywhere in the address refuses it.
  const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
  return scheme && clean && url.size() <= 4096;
}

}  // namespace

bool TProcess::Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
  reapOrphans();
  if (Running()) return false;
  const std::string path = findProgram(program);
  if (path.empty()) return false;
  pid_ = spawn(path, arguments, folder);
  if (pid_ <= 0) return false;
  // One thread per child waits for it and reaps it the moment it ends; the
  // pid stays ours until then, so a signal never reaches another process.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  ended_ = ended;
  // The flag is shared, so the waiter can still set it after this TProcess is destroyed.
  std::thread([pid = pid_, ended] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    ended->store(true);
  }).detach();
  return true;
}

bool TProcess::Running() {
  if (pid_ <= 0) return false;
  // Once the waiter has reaped the child, its pid is cleared, so Start may run a new child.
  if (ended_ && !ended_->load()) return true;
  pid_ = 0;
  return false;
}

void TProcess::Terminate() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // SIGTERM gets up to 100 waits of 10 ms, about one second, before SIGKILL is sent.
  for (int i = 0; i < 100 && !ended_->load(); ++i) usleep(10000);
  if (!ended_->load()) kill(pid_, SIGKILL);
  while (!ended_->load()) usleep(1000);
  pid_ = 0;
}

std::string SetUrlOpener(const std::string& program) { return std::exchange(urlOpener, program); }

bool OpenUrl(const std::string& url) {
  if (!allowedUrl(url)) return false;
  reapOrphans();
  const std::string path = findProgram(urlOpener);
  if (path.empty()) return false;
  // The opener may run as long as the browser; it is reaped as an orphan.
  const pid_t pid = spawn(path, {url}, "");
  if (pid <= 0) return false;
  std::lock_guard<std::mutex> guard(orphansLock);
  orphans.push_back(pid);
  return true;
}
