// Help: every help request of the program (F1 on a screen, the help button,
// the options screen's help) opens our help viewer at the page of the help
// context asked for, and the game keeps at most one viewer of its own: a
// new request ends the one it started before. Viewers started by anything
// else are left alone.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/help/process.h"

class THelpLauncher {
 public:
  // The viewer program, and the folder it runs in (the program folder;
  // empty: ours).
  std::string viewer = "./kzt_help";
  std::string programFolder;

  // Ends the viewer started before, then starts viewer [-mapid n] path, the
  // path as one argument whatever it holds. False when it cannot start.
  bool launchHelpViewer(const std::string& path, int context);
  // The application's help handler: the help file at the context's page.
  bool formHelp(int context);
  // The viewer this launcher started, while it runs; 0 otherwise.
  pid_t viewerPid();
  // Ends the viewer this launcher started, if it still runs.
  void endViewer();

 private:
  TProcess process_;
};

// The program's one launcher.
extern THelpLauncher helpLauncher;
// Routes the application's help requests (F1) to the launcher.
void installHelpHandler();
// The help button and the options screen's help: the topic of the screen
// in front, which is the main screen's when it is asked from there.
bool showHelpContents(int foregroundContext);
