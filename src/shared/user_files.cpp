#include "shared/user_files.h"

#include <cstdlib>
#include <filesystem>

#include "platform/rtl/files.h"

std::string userDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kzt";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kzt";
  return {};
}

namespace {
// None for an absolute path: only files of the game folder have a copy.
std::string userCopy(std::string_view relativePath) {
  const std::string folder = userDataFolder();
  if (!relativePath.empty() && (relativePath[0] == '/' || relativePath[0] == '\\')) return {};
  return folder.empty() ? std::string() : folder + "/" + ResolvePath(relativePath);
}
}  // namespace

std::string gameFileToRead(std::string_view relativePath) {
  const std::string user = userCopy(relativePath);
  if (!user.empty() && FileExists(user)) return user;
  return ResolvePath(relativePath);
}

std::string writeGameFile(std::string_view relativePath, std::string_view bytes) {
  const std::string own = ResolvePath(relativePath);
  try {
    WriteFileBytes(own, bytes);
    // A user copy left from a time the folder was read-only would shadow it.
    const std::string user = userCopy(relativePath);
    if (!user.empty() && FileExists(user)) DeleteFile(user);
    return own;
  } catch (const EFCreateError&) {
    const std::string user = userCopy(relativePath);
    if (user.empty()) throw;
    ForceDirectories(std::filesystem::path(user).parent_path().string());
    WriteFileBytes(user, bytes);
    return user;
  }
}
