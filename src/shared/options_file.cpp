/*
 * Reads the player's options from a text file and writes defaults back when the file is missing or
 * cannot be used. readOptionsFile loads at most kMaxOptionLines leading lines, valueLines keeps
 * those that cleanTextLines leaves non-empty along with their line numbers, and parse fills a
 * scratch TGameOptions. That scratch copy reaches the result only when no problem was found.
 * Writing goes through optionsToLines, so any value other than 0 comes back as 1.
 */
#include "shared/options_file.h"

#include <vector>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/text_lists.h"
#include "shared/game_files.h"

namespace {

// The values of the file with their line numbers, after the clean-up every
// text data file gets.
struct ValueLine {
  std::string text;
  int lineNumber;
};

std::vector<ValueLine> valueLines(const TStrings& lines) {
  std::vector<ValueLine> values;
  for (int i = 0; i < lines.Count(); ++i) {
    TStringList one{lines[i]};
    cleanTextLines(one);
    // Line numbers are 1-based for the messages, and only the first line that cleaning leaves is
    // kept.
    if (one.Count() > 0) values.push_back({one[0], i + 1});
  }
  return values;
}

std::string parse(const std::vector<ValueLine>& values, const std::string& path, TGameOptions& options) {
  if (values.size() < 4)
    return path + ": " + std::to_string(values.size()) + " option values where at least 4 are needed.";
  int* targets[] = {&options.soundOn, &options.hoverHelpOn, &options.fiveColourMap, &options.showPercentageChanges};
  int autosave = 0;
  // The fifth value is optional, so a four-value file leaves autosave at 0. Any values after the
  // fifth are ignored.
  for (size_t i = 0; i < values.size() && i < 5; ++i) {
    // With i == 4 there is no target in the array, so the value goes to autosave.
    int& target = i < 4 ? *targets[i] : autosave;
    const std::string at = path + ", line " + std::to_string(values[i].lineNumber) + ": ";
    if (!TryStrToInt(values[i].text, target)) return at + "\"" + values[i].text + "\" is not a whole number.";
    // With kMaxOptionValue 9, "-9" is accepted and "12" is rejected.
    if (target < -kMaxOptionValue || target > kMaxOptionValue)
      return at + values[i].text + " is outside " + std::to_string(-kMaxOptionValue) + " .. " +
             std::to_string(kMaxOptionValue) + ".";
  }
  options.autosave = autosave != 0;
  return {};
}

}  // namespace

TOptionsReading readOptionsFile(const std::string& path) {
  TOptionsReading reading;
  TStringList lines;
  bool whole = true;
  try {
    whole = lines.LoadLeadingLines(gameFileToRead(path), kMaxOptionLines);
  } catch (const EFOpenError&) {
    // A missing file is not a problem: the defaults are written back and the problem text stays
    // empty. A failed write is ignored.
    writeOptionsFile(reading.options, path);
    return reading;
  }
  TGameOptions options;
  const std::vector<ValueLine> values = valueLines(lines);
  // The cut-off message applies only when LoadLeadingLines reports the read as not whole and too
  // few values were found. Otherwise parse gives the reason.
  if (!whole && values.size() < 4)
    reading.problem = path + ": fewer than 4 option values in its first " + std::to_string(kMaxOptionLines) + " lines.";
  else
    reading.problem = parse(values, path, options);
  if (reading.problem.empty()) {
    reading.options = options;
  } else {
    reading.problem += " The default options are used.";
    // reading.options still holds the defaults here, because the scratch copy is dropped.
    writeOptionsFile(reading.options, path);
  }
  return reading;
}

void optionsToLines(const TGameOptions& options, TStrings& lines) {
  lines.Add("// sound");
  // The output is six lines: the comment, then five values.
  for (int value : {options.soundOn, options.hoverHelpOn, options.fiveColourMap, options.showPercentageChanges,
                    static_cast<int>(options.autosave)})
    lines.Add(value != 0 ? "1" : "0");
}

bool writeOptionsFile(const TGameOptions& options, const std::string& path) {
  TStringList lines;
  optionsToLines(options, lines);
  try {
    writeGameFile(path, lines.Text());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
