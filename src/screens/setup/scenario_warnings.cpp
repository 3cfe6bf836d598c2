#include "screens/setup/scenario_warnings.h"

#include "platform/forms/application.h"
#include "platform/forms/error_boxes.h"

std::string scenarioWarningsText(const std::string& folder, std::size_t count) {
  return "The scenario \"" + folder + "\" was read with " + std::to_string(count) +
         (count == 1 ? " warning:" : " warnings:");
}

void showScenarioWarnings(const std::string& folder, const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  // Every warning, whole: the list scrolls, and a warning cut or left out
  // would be told nowhere else.
  Application->MessageBox(scenarioWarningsText(folder, warnings.size()), "warning", MB_OK | MB_ICONWARNING,
                          BoxList(warnings, static_cast<int>(warnings.size()), 0));
}
