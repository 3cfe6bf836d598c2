// The network debug log: "dplay_" + the own player's name + ".log". Lines are
// appended (not the whole log rewritten per line), the file is capped and
// rotated once, and the name is reduced to safe characters so a typed name
// can never point the file elsewhere. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

class TDplayLog {
 public:
  // A line's most bytes once escaped (a control character takes four):
  // what a peer's text can make of one line. The lines kept in memory then
  // hold at most keptLines x this, about 1 MB at the default 1,000, and no
  // line passes the file's cap.
  static constexpr std::size_t kMostLineBytes = 1024;

  // An empty folder keeps the log in memory only.
  explicit TDplayLog(std::string folder, std::size_t maxFileBytes = 8u << 20, std::size_t keptLines = 1000);

  // Switches the file to this player's name; lines kept in memory so far are
  // written to the new file first.
  void setOwnName(const std::string& name);
  // Control characters in the text are escaped; a line past kMostLineBytes
  // is cut there.
  void add(const std::string& text);
  // The latest lines (at most keptLines).
  std::vector<std::string> lines() const;
  std::string filePath() const;

  // "dplay_" + name with every character outside [A-Za-z0-9_-] as "_" + ".log".
  static std::string fileNameFor(const std::string& ownName);
  // $XDG_DATA_HOME/kzt, or ~/.local/share/kzt; empty when neither is known.
  static std::string defaultFolder();

 private:
  void openFile();
  void writeLine(const std::string& line);

  mutable std::mutex mutex_;
  std::string folder_;
  std::string ownName_;
  std::size_t maxFileBytes_;
  std::size_t keptLines_;
  std::deque<std::string> lines_;
  std::ofstream file_;
  std::size_t fileBytes_ = 0;
};
