#include "platform/forms/application.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <utility>

#include "platform/forms/form.h"
#include "platform/rtl/errors.h"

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

void TApplication::EnterLoop(QEventLoop* loop) { loops_.push_back(loop); }

void TApplication::LeaveLoop(QEventLoop* loop) { std::erase(loops_, loop); }

TMessageBoxHook TApplication::SetMessageBoxHook(TMessageBoxHook hook) {
  return std::exchange(messageBoxHook_, std::move(hook));
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  if (messageBoxHook_) return messageBoxHook_(text, caption, flags);
  const int buttons = flags & 0xF;
  const int firstAnswer = buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
  const QString platform = QGuiApplication::platformName();
  if (!qApp || platform == "offscreen" || platform == "minimal") {
    // Nobody could answer a headless box: report it and take the first button.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return firstAnswer;
  }
  QMessageBox box;
  box.setWindowTitle(QString::fromUtf8(caption.c_str()));
  box.setText(QString::fromUtf8(text.c_str()));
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
  box.exec();
  for (const auto& [button, answer] : answers)
    if (box.clickedButton() == button) return answer;
  return buttons == MB_OK ? IDOK : IDCANCEL;
}

void TApplication::InstallErrorSink() {
  SetErrorSink([this](const std::string& text, const std::string& caption) { MessageBox(text, caption, MB_OK); });
}

void TApplication::ScriptModal(TModalStep step) { modalSteps_.push_back(std::move(step)); }

bool TApplication::RunModalStep(TForm& form) {
  if (modalSteps_.empty()) return false;
  TModalStep step = std::move(modalSteps_.front());
  modalSteps_.pop_front();
  step(form);
  return true;
}
