// The application object: the message loop, the waits that let pending
// messages through, the system message box and the hooks by which tests
// answer boxes and modal screens.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/component.h"

class QEventLoop;
class TForm;

// Button sets and answers of the system message box.
constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_ICONERROR = 0x10,
              MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

using TMessageBoxHook = std::function<int(const std::string& text, const std::string& caption, int flags)>;
using TModalStep = std::function<void(TForm& form)>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  std::string Title;
  std::string HelpFile;
  TForm* MainForm = nullptr;
  bool Terminated = false;

  // One pass over pending input, paint, timer and posted messages.
  void ProcessMessages();
  // Runs the loop until Terminate (or the main form closes).
  void Run();
  // Deferred: the loops end when they next run; modal screens answer 2.
  void Terminate();

  // A modal system box; the answer is IDOK, IDCANCEL, IDYES or IDNO.
  int MessageBox(const std::string& text, const std::string& caption, int flags);
  // Answers system boxes instead of showing them (tests); empty restores.
  TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);
  // Routes the run-time error reports to the system message box.
  void InstallErrorSink();

  // Queues a step for the next ShowModal: it runs once the form is shown and
  // may set ModalResult (or drive the form) to answer it.
  void ScriptModal(TModalStep step);
  int PendingModalSteps() const { return static_cast<int>(modalSteps_.size()); }

  // Used by TForm::ShowModal.
  bool RunModalStep(TForm& form);
  void EnterLoop(QEventLoop* loop);
  void LeaveLoop(QEventLoop* loop);

 private:
  TMessageBoxHook messageBoxHook_;
  std::deque<TModalStep> modalSteps_;
  std::vector<QEventLoop*> loops_;
};

extern TApplication* const Application;
