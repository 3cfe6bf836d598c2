// Leak reports from system libraries we do not own; our own code stays
// checked. Included by exactly one unit of each test program.
#pragma once

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6Core\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Widgets\n"
         "leak:libqoffscreen\n"
         "leak:libglib\n"
         "leak:libSDL2\n"
         "leak:libdbus\n";
}
