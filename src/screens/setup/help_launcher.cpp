/*
 * Keeps at most one help viewer per launcher: each launch ends the previous process before it
 * starts the new one. The application's F1 handler and the help button both reach it through
 * formHelp on the single global launcher.
 */
#include "screens/setup/help_launcher.h"

#include "platform/forms/application.h"
#include "shared/help_topics.h"

THelpLauncher helpLauncher;

bool THelpLauncher::launchHelpViewer(const std::string& path, int context) {
  process_.Terminate();
  std::vector<std::string> arguments;
  // A context of 0 or below opens the file at its start, with no -mapid pair.
  if (context > 0) arguments = {"-mapid", std::to_string(context)};
  arguments.push_back(path);
  return process_.Start(viewer, arguments, programFolder);
}

bool THelpLauncher::formHelp(int context) {
  const std::string folder = programFolder.empty() ? std::string() : programFolder + "/";
  return launchHelpViewer(folder + kHelpFile, context);
}

pid_t THelpLauncher::viewerPid() { return process_.Running() ? process_.Pid() : 0; }

void THelpLauncher::endViewer() { process_.Terminate(); }

void installHelpHandler() {
  Application->HelpFile = kHelpFile;
  Application->OnHelp = [](int context) { return helpLauncher.formHelp(context); };
}

bool showHelpContents(int foregroundContext) { return helpLauncher.formHelp(foregroundContext); }
