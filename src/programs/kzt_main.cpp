// The game: the main screen, the outline window that follows a dragged
// screen, and the message loop.
#include <QApplication>
#include <exception>

#include "platform/forms/application.h"
#include "screens/form_kit.h"
#include "screens/main_form.h"
#include "screens/message_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Application->Title = "Stumpwick";
  Application->HelpFile = "help/kzt.chm";
  try {
    registerMessageForm();
    TmainForm form(nullptr);
    TinvisibleBorderForm outline(nullptr);
    Application->MainForm = &form;
    if (!Application->Terminated) {
      form.Show();
      Application->Run();
    }
  } catch (const std::exception& e) {
    Application->MessageBox(e.what(), Application->Title, MB_OK | MB_ICONERROR);
  }
  return 0;
}
