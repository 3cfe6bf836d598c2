#include "platform/forms/application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTextEdit>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <utility>

#include "platform/forms/error_boxes.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/sysutils.h"

namespace {
TApplication theApplication;
}
TApplication* const Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
}

void TApplication::Run() {
  Terminated = false;
  QEventLoop loop;
  EnterLoop(&loop);
  while (!Terminated) loop.exec();
  LeaveLoop(&loop);
}

void TApplication::Terminate() {
  Terminated = true;
  for (QEventLoop* loop : loops_) loop->quit();
}

namespace {
// The handler only writes a byte; the loop reads it and terminates.
int signalPipe[2] = {-1, -1};

void onQuitSignal(int) {
  const int saved = errno;
  NoteQuitRequest();
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = saved;
  // A program stuck outside its loop still ends on the next signal.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

// The window a system box or dialog stands over, so that a window manager
// keeps it above the screen that asked.
QWidget* frontWindow() {
  TForm* front = Screen->ActiveForm();
  while (front && front->Parent()) front = GetParentForm(front);
  return front && front->Handle()->isVisible() ? front->Handle() : nullptr;
}
}  // namespace

void TApplication::TerminateOnSignals() {
  if (signalPipe[0] >= 0 || !qApp) return;
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, [this] {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    Terminate();
  });
  struct sigaction action = {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void TApplication::EnterLoop(QEventLoop* loop) { loops_.push_back(loop); }

void TApplication::LeaveLoop(QEventLoop* loop) { std::erase(loops_, loop); }

TMessageBoxHook TApplication::SetMessageBoxHook(TMessageBoxHook hook) {
  return std::exchange(messageBoxHook_, std::move(hook));
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  return MessageBox(text, caption, flags, {});
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags,
                             const std::string& details) {
  if (messageBoxHook_ && !details.empty()) return MessageBox(text + "\n\n" + details, caption, flags);
  if (messageBoxHook_) {
    // A scripted box is up for at least one round of the loop, as a real
    // one is: timers that are due fire before it answers.
    const TMessageBoxHook hook = messageBoxHook_;
    for (;;) {
      ProcessMessages();
      if (const int answer = hook(text, caption, flags)) return answer;
      Delay(10);
    }
  }
  const int buttons = flags & 0xF;
  const int firstAnswer = buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
  const QString platform = QGuiApplication::platformName();
  if (!qApp || (!ShowBoxesHeadless && (platform == "offscreen" || platform == "minimal"))) {
    // Nobody could answer a headless box: report it and take the first button.
    std::fprintf(stderr, "%s: %s\n%s\n", caption.c_str(), text.c_str(), details.c_str());
    return firstAnswer;
  }
  QWidget* opener = frontWindow();
  QMessageBox box(opener);
  if (opener && opener->windowFlags() & Qt::WindowStaysOnTopHint) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setWindowTitle(QString::fromUtf8(caption.c_str()));
  box.setText(QString::fromUtf8(text.c_str()));
  if (!details.empty()) {
    box.setDetailedText(QString::fromUtf8(details.c_str()));
    // Room for a line of a list as long as the lines go and, for a long
    // list, for a good many of its lines, the box still well inside an 800 x
    // 600 screen; the rest scrolls.
    const bool longList = std::count(details.begin(), details.end(), '\n') >= 6;
    for (QTextEdit* list : box.findChildren<QTextEdit*>()) {
      list->setMinimumWidth(560);
      if (longList) list->setFixedHeight(280);
    }
    // The list is what the box is about: shown at once, not behind a button.
    for (QAbstractButton* button : box.buttons())
      if (box.buttonRole(button) == QMessageBox::ActionRole) button->click();
  }
  box.setIcon((flags & 0xF0) == MB_ICONERROR ? QMessageBox::Critical : QMessageBox::NoIcon);
  std::vector<std::pair<QAbstractButton*, int>> answers;
  auto add = [&](QMessageBox::StandardButton b, int answer) { answers.emplace_back(box.addButton(b), answer); };
  switch (buttons) {
    case MB_OKCANCEL:
      add(QMessageBox::Ok, IDOK);
      add(QMessageBox::Cancel, IDCANCEL);
      break;
    case MB_YESNO:
      add(QMessageBox::Yes, IDYES);
      add(QMessageBox::No, IDNO);
      break;
    case MB_YESNOCANCEL:
      add(QMessageBox::Yes, IDYES);
      add(QMessageBox::No, IDNO);
      add(QMessageBox::Cancel, IDCANCEL);
      break;
    default:
      add(QMessageBox::Ok, IDOK);
      break;
  }
  if ((flags & MB_DEFBUTTON2) && answers.size() > 1)
    box.setDefaultButton(qobject_cast<QPushButton*>(answers[1].first));
  box.exec();
  for (const auto& [button, answer] : answers)
    if (box.clickedButton() == button) return answer;
  return buttons == MB_OK ? IDOK : IDCANCEL;
}

TErrorSink TApplication::InstallErrorSink() {
  auto boxes = std::make_shared<TErrorBoxes>();
  return SetErrorSink([boxes](const std::string& text, const std::string& caption) { boxes->report(text, caption); });
}

void TApplication::ScriptModal(TModalStep step) { modalSteps_.push_back(std::move(step)); }

bool TApplication::RunModalStep(TForm& form) {
  if (modalSteps_.empty()) return false;
  TModalStep step = std::move(modalSteps_.front());
  modalSteps_.pop_front();
  step(form);
  return true;
}

TDialogHook TApplication::SetDialogHook(TDialogHook hook) { return std::exchange(dialogHook_, std::move(hook)); }

namespace {
// "desc|pattern;pattern|..." as Qt's "desc (pattern pattern);;...".
QString qtFilter(const std::string& filter) {
  QStringList parts = QString::fromUtf8(filter.c_str()).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    out << parts[i] + " (" + patterns + ")";
  }
  return out.join(";;");
}
}  // namespace

bool TApplication::RunDialog(const TDialogRequest& request, std::string& answer) {
  ProcessMessages();
  if (dialogHook_) {
    const TDialogHook hook = dialogHook_;
    return hook(request, answer);
  }
  const QString platform = QGuiApplication::platformName();
  if (!qApp || (!ShowBoxesHeadless && (platform == "offscreen" || platform == "minimal"))) {
    // Nobody could answer a headless dialog: report it and cancel.
    std::fprintf(stderr, "%s: no answer without a display\n", request.caption.c_str());
    return false;
  }
  const QString caption = QString::fromUtf8(request.caption.c_str());
  const QString initial = QString::fromUtf8(request.initial.c_str());
  // The proposed file, in the starting folder unless it names its own.
  QString start = initial;
  if (!request.fileName.empty()) {
    const QString name = QString::fromUtf8(request.fileName.c_str());
    start = initial.isEmpty() || QDir::isAbsolutePath(name) ? name : QDir(initial).filePath(name);
  } else if (!start.isEmpty() && !start.endsWith('/') && QFileInfo(start).isDir()) {
    // A folder given without its separator would open its parent, with the
    // folder chosen as a file name.
    start += '/';
  }
  QString chosen;
  bool ok = false;
  if (request.kind == "input" || request.kind == "password") {
    chosen = QInputDialog::getText(frontWindow(), caption, QString::fromUtf8(request.prompt.c_str()),
                                   request.kind == "password" ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
  } else if (request.kind == "save") {
    chosen = QFileDialog::getSaveFileName(frontWindow(), caption, start, qtFilter(request.filter));
    ok = !chosen.isEmpty();
  } else {
    chosen = QFileDialog::getOpenFileName(frontWindow(), caption, start, qtFilter(request.filter));
    ok = !chosen.isEmpty();
  }
  if (ok) answer = chosen.toStdString();
  return ok;
}

bool TApplication::HelpContext(int context) {
  if (context == 0 || !OnHelp) return false;
  const THelpEvent handler = OnHelp;
  return handler(context);
}

void TApplication::Delay(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(std::max(milliseconds, 0), &loop, &QEventLoop::quit);
  EnterLoop(&loop);
  if (!Terminated) loop.exec();
  LeaveLoop(&loop);
}

std::string TApplication::getExeName() const {
  return qApp ? QCoreApplication::applicationFilePath().toStdString() : std::string();
}
