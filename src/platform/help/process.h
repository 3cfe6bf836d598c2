// Starting other programs without a shell: the program and each argument
// are separate, so nothing in an argument can change what runs. Children get
// none of our open files, and every child is reaped.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A program we start and may check on or end (the help viewer, the editor).
class TProcess {
 public:
  TProcess() = default;
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;
  // Leaves a running child alone; it is reaped once it ends.
  ~TProcess() = default;

  // Starts the program (a path, or a name looked up in PATH) with its
  // arguments in the folder given (empty: ours). False when it cannot start.
  bool Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder = "");
  bool Running();
  // Ends the child and waits for it. A child that ends by itself is reaped
  // at once, whether or not anyone asks: it never lingers as a defunct
  // process while we run.
  void Terminate();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
  // Set by the child's waiter once it has reaped it.
  std::shared_ptr<std::atomic<bool>> ended_;
};

// Opens a web page with the desktop's opener. Only http, https and mailto
// addresses are passed on; the address reaches the opener as one argument.
// False when the address is refused or the opener cannot start.
bool OpenUrl(const std::string& url);
// The program that opens web pages ("xdg-open" unless changed); returns the
// one it replaces.
std::string SetUrlOpener(const std::string& program);
