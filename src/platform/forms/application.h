// The application object: the message loop, the waits that let pending
// messages through, the system message box and the hooks by which tests
// answer boxes and modal screens.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/component.h"
#include "platform/gfx/property.h"
#include "platform/rtl/errors.h"

class QEventLoop;
class TForm;

// Button sets and answers of the system message box.
constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_ICONERROR = 0x10,
              MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
              // The second button (No) is the default that Enter presses.
              MB_DEFBUTTON2 = 0x100;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

// A scripted answer to a system box. Answering 0 keeps the box up for
// another round of the event loop (timers fire, as under a real box); the
// hook is asked again about every 10 ms until it answers.
using TMessageBoxHook = std::function<int(const std::string& text, const std::string& caption, int flags)>;
using TModalStep = std::function<void(TForm& form)>;

// What a standard dialog asks (open or save a file, type a text).
struct TDialogRequest {
  std::string kind;     // "open", "save", "input" or "password" (typing masked)
  std::string caption;  // window title
  std::string prompt;   // input box prompt
  std::string initial;  // starting folder (file dialogs) or default text
  std::string filter;   // "desc|pattern|..." (file dialogs)
  std::string fileName;  // the file the dialog proposes (file dialogs)
};
// A scripted answer: true with the chosen path or typed text, false to
// cancel. Pending events run first, as they would while a dialog opens.
using TDialogHook = std::function<bool(const TDialogRequest& request, std::string& answer)>;
using THelpEvent = std::function<bool(int context)>;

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
  // SIGINT and SIGTERM end the program as Terminate does, once the loop
  // next runs; a second signal before then ends it at once.
  void TerminateOnSignals();

  // Shows system boxes and standard dialogs even on a headless platform,
  // where by default nobody could answer them (tests answer them with keys).
  bool ShowBoxesHeadless = false;
  // A modal system box; the answer is IDOK, IDCANCEL, IDYES or IDNO.
  int MessageBox(const std::string& text, const std::string& caption, int flags);
  // As above, with a long list below the text in a scrollable box, shown
  // open; a hook is given the text and the list joined by a blank line.
  int MessageBox(const std::string& text, const std::string& caption, int flags, const std::string& details);
  // Answers system boxes instead of showing them (tests); empty restores.
  TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);
  // Routes the run-time error reports to the system message box (see
  // TErrorBoxes) and returns the sink it replaces.
  TErrorSink InstallErrorSink();

  // Answers standard dialogs and input boxes instead of showing them
  // (tests); empty restores. Used by TOpenDialog, TSaveDialog, InputBox.
  TDialogHook SetDialogHook(TDialogHook hook);
  // Runs a standard dialog (or its script); false when cancelled.
  bool RunDialog(const TDialogRequest& request, std::string& answer);

  // Help by context (F1 on a form, a help button): handled by OnHelp; false
  // when nobody handles it or the context is 0.
  THelpEvent OnHelp;
  bool HelpContext(int context);

  // Waits that long while timers fire and windows paint (a sleep that does
  // not freeze the program).
  void Delay(int milliseconds);

  // The running program's full path.
  std::string getExeName() const;
  TReadOnlyProperty<std::string, TApplication, &TApplication::getExeName> ExeName{this};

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
  TDialogHook dialogHook_;
  std::deque<TModalStep> modalSteps_;
  std::vector<QEventLoop*> loops_;
};

extern TApplication* const Application;
