/*
 * File and folder helpers for game data. Every path first goes through ResolvePath, which turns
 * backslashes into slashes and matches each missing component ignoring case. Name and
 * relative-path checks keep supplied names inside their folder, and SafeJoin builds paths from
 * them. ReadContainedFile reads a file only when its real location lies inside a given folder.
 * WriteFileBytes replaces a file through a temporary one.
 */
#include "platform/rtl/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"

namespace fs = std::filesystem;

std::string GetCurrentDir() {
  std::error_code ec;
  return fs::current_path(ec).string();
}

std::string ResolvePath(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  std::error_code ec;
  // An existing path is returned as it is; the case-insensitive walk runs only when the path is
  // missing.
  if (p.empty() || fs::exists(p, ec)) return p;

  // Walk the components, matching each one ignoring case where the exact
  // spelling is missing.
  std::string resolved = p.front() == '/' ? "/" : "";
  std::stringstream parts(p);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty()) continue;
    std::string candidate = resolved.empty() || resolved.back() == '/' ? resolved + part : resolved + "/" + part;
    // If "Data/MAPS/a.txt" exists on disk as "data/maps/a.txt", each component misses and is
    // replaced by the first entry in its folder that matches ignoring case. A component with no
    // match keeps its given spelling, and "." and ".." are never looked up.
    if (!fs::exists(candidate, ec) && part != "." && part != "..") {
      const std::string dir = resolved.empty() ? "." : resolved;
      // A folder that cannot be listed sets ec and yields no entries.
      for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (SameText(name, part)) {
          candidate = resolved.empty() || resolved.back() == '/' ? resolved + name : resolved + "/" + name;
          break;
        }
      }
    }
    resolved = candidate;
  }
  // A trailing slash in the input is kept.
  if (!p.empty() && p.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
  return resolved;
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return fs::is_regular_file(ResolvePath(path), ec);
}

bool DirectoryExists(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(ResolvePath(path), ec);
}

bool ForceDirectories(std::string_view path) {
  std::error_code ec;
  const std::string p = ResolvePath(path);
  fs::create_directories(p, ec);
  // Also true when the folder already existed, since the result is checked rather than the
  // creation.
  return fs::is_directory(p, ec);
}

bool DeleteFile(std::string_view path) {
  std::error_code ec;
  return fs::remove(ResolvePath(path), ec);
}

bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

void CheckSafeName(std::string_view name) {
  if (!IsSafeName(name)) throw EUnsafePath(QuotedPiece(name) + " is not a plain file or folder name");
}

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  size_t start = 0;
  // The <= lets a trailing separator yield a final empty component, which is allowed: "a/b/"
  // passes, while "a/../b" fails at "..".
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // Empty components ("a//b") are harmless; "." and ".." are not allowed.
    if (!part.empty() && !IsSafeName(part)) return false;
    start = end + 1;
  }
  return true;
}

std::string SafeJoin(std::string_view folder, std::string_view relativePath) {
  if (!IsSafeRelativePath(relativePath))
    throw EUnsafePath(QuotedPiece(relativePath) + " would leave the folder " + QuotedPiece(folder));
  std::string f(folder);
  std::replace(f.begin(), f.end(), '\\', '/');
  if (!f.empty() && f.back() != '/') f += '/';
  std::string r(relativePath);
  std::replace(r.begin(), r.end(), '\\', '/');
  // The joined path is resolved like any other, so case differences on disk are matched.
  return ResolvePath(f + r);
}

std::vector<std::string> ListFolder(std::string_view folder, TListKind kind) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ResolvePath(folder), ec)) {
    const bool isDir = entry.is_directory(ec);
    // is_directory follows links, so a link to a folder counts as a folder. Names are sorted
    // bytewise.
    if ((kind == TListKind::Files && isDir) || (kind == TListKind::Folders && !isDir)) continue;
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFileBytes(std::string_view path, size_t maxBytes) {
  // The folder as named, before links: a file linked out of it is refused.
  const fs::path folder = fs::path(ResolvePath(path)).parent_path();
  // An empty parent, as for a bare file name, means the current folder.
  return ReadContainedFile(path, folder.empty() ? "." : folder.string(), maxBytes);
}

void WriteFileBytes(std::string_view path, std::string_view bytes) {
  const std::string p = ResolvePath(path);
  // Write beside the file, then rename: a failed save never destroys the old one.
  const std::string tmp = p + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + std::string(path) + "\"");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Checked after the flush, so a failure that shows only on flushing is also caught and the
    // partial temporary removed.
    if (!out) {
      std::error_code ec;
      fs::remove(tmp, ec);
      throw EFCreateError("Cannot write file \"" + std::string(path) + "\"");
    }
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  if (ec) {
    fs::remove(tmp, ec);
    throw EFCreateError("Cannot write file \"" + std::string(path) + "\"");
  }
}

namespace {

// Whether `inner` is `outer` or lies below it; both canonical.
bool isInside(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

struct TFileDescriptor {
  int fd;
  // Closes the descriptor on every way out of ReadContainedFile, including each refusal, which
  // throws.
  ~TFileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool LiesInside(std::string_view path, std::string_view folder) {
  std::error_code ec;
  const fs::path real = fs::canonical(ResolvePath(path), ec);
  if (ec) return false;
  const fs::path home = fs::canonical(ResolvePath(folder), ec);
  // False when either path does not exist.
  return !ec && isInside(real, home);
}

std::string ReadContainedFile(std::string_view path, std::string_view folder, size_t maxBytes) {
  const std::string shown(path);
  // refuse always throws. It returns std::string only so that each check can be written "return
  // refuse(...)".
  auto refuse = [&](const std::string& why) -> std::string { throw EFOpenError("Cannot open file \"" + shown + "\": " + why); };
  std::error_code ec;
  // canonical resolves every link and "..", so the containment check sees where the file really
  // is.
  const fs::path real = fs::canonical(ResolvePath(path), ec);
  if (ec) return refuse("it does not exist");
  const fs::path home = fs::canonical(ResolvePath(folder), ec);
  if (ec || !isInside(real, home)) return refuse("it lies outside its folder");
  // Non-blocking, so that a named pipe cannot hold the game; not following a
  // link, so the checked path is the one opened.
  const TFileDescriptor file{::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
  if (file.fd < 0) return refuse("it cannot be read");
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return refuse("it is not a regular file");
  // The size is checked before reading, so an oversized file is refused without reading it.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return refuse("it is too large");
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got == 0) break;
    // An interrupted read is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refuse("it cannot be read");
    // The size may grow while we read.
    if (bytes.size() + static_cast<size_t>(got) > maxBytes) return refuse("it is too large");
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}
