/*
 * Decides where the game's files are read from and written to. On reading, a copy in the user's
 * data folder takes precedence whenever it exists. On writing, an existing user copy is
 * overwritten; otherwise the game folder is tried, and the user folder is used only when creating
 * the file there fails.
 */
#include "shared/game_files.h"

#include <cstdlib>

#include "platform/rtl/files.h"

namespace {

std::string forwardSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// Only files of the game folder have a user copy: an absolute path has none.
std::string userCopyOf(std::string_view relative) {
  // A leading slash or backslash marks an absolute path, which never has a user copy.
  if (!relative.empty() && (relative[0] == '/' || relative[0] == '\\')) return {};
  const std::string folder = userDataFolder();
  return folder.empty() ? std::string() : folder + "/" + forwardSlashes(relative);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string userDataFolder() {
  // XDG_DATA_HOME wins over HOME. An empty value counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kzt";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kzt";
  return {};
}

std::string gameFileToRead(std::string_view relative) {
  if (const std::string user = userCopyOf(relative); !user.empty() && FileExists(user)) return user;
  return ResolvePath(relative);
}

std::string writeGameFile(std::string_view relative, std::string_view bytes) {
  const std::string user = userCopyOf(relative);
  // With no user copy yet, the game folder is tried first. Its create error is rethrown only when
  // there is no user folder to fall back on.
  if (user.empty() || !FileExists(user)) {
    const std::string local = ResolvePath(relative);
    try {
      WriteFileBytes(local, bytes);
      return local;
    } catch (const EFCreateError&) {
      if (user.empty()) throw;
    }
  }
  const std::string folder = folderOf(user);
  // The parent folders are made first, since the user copy may be the first file written there.
  if (!folder.empty()) ForceDirectories(folder);
  WriteFileBytes(user, bytes);
  return user;
}
