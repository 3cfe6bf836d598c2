// The game: the main screen, the outline window that follows a dragged
// screen, and the message loop.
#include <QApplication>
#include <exception>

#include "net/main_network.h"
#include "platform/forms/application.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/message_form.h"
#include "screens/main/main_form.h"
#include "screens/setup/help_launcher.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Application->Title = "Stumpwick";
  // Internal errors and file errors reach the player in system boxes.
  Application->InstallErrorSink();
  // Ctrl+C and a session's logout end the game as its Exit does.
  Application->TerminateOnSignals();
  try {
    // F1 on any screen opens our help viewer at that screen's page.
    installHelpHandler();
    registerMessageForm();
    // Network play is whole behind the start screen's Networking button,
    // which stays hidden.
    TmainForm::networkFactory = mainNetworkFactory();
    // The intro shows first; what only the main screen needs comes while it
    // waits.
    TmainForm::picturesDuringIntro = true;
    TmainForm form(nullptr);
    TinvisibleBorderForm outline(nullptr);
    Application->MainForm = &form;
    // The start flow runs inside the first showing; leaving from the start
    // screen ends the program before its loop starts.
    if (!Application->Terminated) form.Show();
    if (!Application->Terminated) Application->Run();
  } catch (const std::exception& e) {
    Application->MessageBox(e.what(), Application->Title, MB_OK | MB_ICONERROR);
  }
  return 0;
}
