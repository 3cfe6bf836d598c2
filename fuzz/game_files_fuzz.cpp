// The files the game reads back from its own folder, which a player may have
// edited or a download may have broken: the options file, the high-score
// table and a save's header (KZT_FUZZ_FILE picks which). Each must refuse
// or fall back, never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "screens/high_score_table.h"
#include "screens/save_game.h"
#include "shared/options_file.h"

namespace {

// A private folder, the current one, so that every relative path stays in it.
const std::string& workFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/kzt-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made || chdir(made) != 0) std::abort();
    setenv("XDG_DATA_HOME", made, 1);
    return std::string(made);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string file = workFolder() + "/input";
  const std::string kind = KZT_FUZZ_FILE;
  if (kind == "save") {
    TStringList lines;
    lines.SetText(ToUtf8(bytes));
    try {
      readSaveLines(lines, "input.sav");
    } catch (const ESaveFileError&) {
    }
  } else if (kind == "options") {
    WriteFileBytes(file, bytes);
    readOptionsFile(file);
  } else {
    WriteFileBytes(file, bytes);
    THighScoreTable table(file);
    TStringList before, after;
    table.toLines(before);
    if (table.read()) {
      // A refused file leaves the table as it was, and the file too.
      table.toLines(after);
      if (before.Text() != after.Text()) __builtin_trap();
      table.insertScore(50, "Fuzz", 538, false, 50, 300, "x.bmp");
      if (ReadFileBytes(file) != bytes) __builtin_trap();
    } else {
      table.insertScore(50, "Fuzz", 538, false, 50, 300, "x.bmp");
    }
  }
  return 0;
}
