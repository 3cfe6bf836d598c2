/*
 * Keeps the network log twice: as a rolling list of recent lines in memory and as an append-only
 * file named after the own player. add() escapes and cuts each line, then stores it and appends it
 * under the mutex. writeLine() opens the file on demand and, before a line would pass the cap,
 * renames the file to ".1" and starts a fresh one. setOwnName() closes the file so the next write
 * opens the new name, then replays the kept lines into it.
 */
#include "shared/directplay/dplay_log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/game_files.h"

TDplayLog::TDplayLog(std::string folder, std::size_t maxFileBytes, std::size_t keptLines)
    : folder_(std::move(folder)), maxFileBytes_(maxFileBytes), keptLines_(keptLines) {}

std::string TDplayLog::fileNameFor(const std::string& ownName) {
  std::string safe;
  for (char c : ownName) {
    // Works byte by byte: each byte of a multi-byte character becomes its own "_". An empty name
    // gives "dplay_.log".
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    safe += ok ? c : '_';
  }
  return "dplay_" + safe + ".log";
}

std::string TDplayLog::defaultFolder() { return userDataFolder(); }

std::string TDplayLog::filePath() const {
  std::lock_guard lock(mutex_);
  return folder_.empty() ? std::string() : folder_ + "/" + fileNameFor(ownName_);
}

void TDplayLog::openFile() {
  file_.close();
  fileBytes_ = 0;
  // The size already on disk is counted, so a file reopened across runs still rotates at the cap.
  if (folder_.empty()) return;
  ForceDirectories(folder_);
  std::string path = folder_ + "/" + fileNameFor(ownName_);
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  fileBytes_ = ec ? 0 : static_cast<std::size_t>(size);
  file_.open(path, std::ios::app | std::ios::binary);
}

void TDplayLog::writeLine(const std::string& line) {
  // Called only with mutex_ held, from add and setOwnName.
  if (folder_.empty()) return;
  if (!file_.is_open()) openFile();
  // The fileBytes_ > 0 test stops an empty file from being rotated again and again. Here a first
  // line larger than the cap is simply written.
  if (fileBytes_ + line.size() + 1 > maxFileBytes_ && fileBytes_ > 0) {
    // One older generation is kept beside the current file.
    std::string path = folder_ + "/" + fileNameFor(ownName_);
    file_.close();
    std::error_code ec;
    // Any earlier ".1" is replaced; a failed rename is ignored and the current file is reopened
    // and appended to.
    std::filesystem::rename(path, path + ".1", ec);
    openFile();
  }
  if (!file_) return;  // a log that cannot be written is not an error
  file_ << line << '\n';
  file_.flush();
  fileBytes_ += line.size() + 1;
}

void TDplayLog::setOwnName(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (name == ownName_) return;
  ownName_ = name;
  file_.close();
  for (const auto& line : lines_) writeLine(line);
}

void TDplayLog::add(const std::string& text) {
  std::string line;
  for (char c : text) {
    // Stops reading once past the limit, so a huge text is not escaped in full before CutText
    // trims it.
    if (line.size() > kMostLineBytes) break;
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char buf[8];
      // A control byte such as 0x1B becomes the four characters "\x1B". The 8-byte buffer holds
      // that and the terminator.
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      line += buf;
    } else {
      line += c;
    }
  }
  line = CutText(line, kMostLineBytes);
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
  // The oldest line goes once the list passes keptLines, so at most keptLines stay in memory.
  if (lines_.size() > keptLines_) lines_.pop_front();
  writeLine(line);
}

std::vector<std::string> TDplayLog::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}
