// The player's five options in "options/options.kzt": the comment "// sound"
// then sound, hover help, five-colour map, "+-" on the map and autosave, one
// 0 or 1 a line. Blank and "//" lines may stand anywhere; a file of four
// values (from before the autosave option) is valid.
#pragma once

#include <string>

class TStrings;

// A value is a small whole number, -kMaxOptionValue .. kMaxOptionValue; a
// larger one makes the file broken. Saves carry the same switches.
constexpr int kMaxOptionValue = 9;
// The lines read for the values: the file as written has six, and comments
// between them are a few more. The values must come within them; lines
// after the fifth value are never looked at.
constexpr int kMaxOptionLines = 1000;

struct TGameOptions {
  // Kept as read: any value other than 0 counts as on (2 stays 2 until the
  // options screen writes the file again).
  int soundOn = 1;
  int hoverHelpOn = 1;
  int fiveColourMap = 0;
  int showPercentageChanges = 0;
  bool autosave = false;
};

constexpr const char* kOptionsFile = "options/options.kzt";

struct TOptionsReading {
  TGameOptions options;
  // Empty when the file was read; otherwise what was wrong, naming the file
  // and the line. The defaults are then used and written back.
  std::string problem;
};

// A missing file quietly gives the defaults (and writes them); a broken one
// gives them with the problem.
TOptionsReading readOptionsFile(const std::string& path = kOptionsFile);
// Values other than 0 are written as 1.
void optionsToLines(const TGameOptions& options, TStrings& lines);
// False when the file cannot be written.
bool writeOptionsFile(const TGameOptions& options, const std::string& path = kOptionsFile);
