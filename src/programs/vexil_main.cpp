// The scenario editor: one window over the scenarios folder beside the
// program.
#include <QApplication>
#include <exception>

#include "editor/main_form.h"
#include "platform/forms/application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Application->Title = "Stumpwick Candidate Editor";
  // Internal errors and file errors reach the author in system boxes.
  Application->InstallErrorSink();
  try {
    TForm1 form(nullptr);
    Application->MainForm = &form;
    form.Show();
    Application->Run();
  } catch (const std::exception& e) {
    Application->MessageBox(e.what(), Application->Title, MB_OK | MB_ICONERROR);
  }
  return 0;
}
