/*
 * Checks that a folder name from outside is exactly one plain folder directly under the graphics
 * root, and builds picture paths only inside such a folder. Backslashes become forward slashes
 * before any comparison, so both separators are judged alike.
 */
#include "shared/scenario_graphics.h"

#include <algorithm>

#include "platform/rtl/files.h"

namespace {

bool plainChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ' ';
}

std::string forwardSlashes(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

}  // namespace

bool isPlainFolderName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && name.front() != '.' && std::all_of(name.begin(), name.end(), plainChar);
}

bool isScenarioGraphicsFolder(std::string_view folder, std::string_view root) {
  std::string f = forwardSlashes(folder);
  std::string r = forwardSlashes(root);
  // The folder must start with the root and be longer than it; with root "a/b", the folder
  // "a/bc/d" is refused because the character after the root is no separator.
  if (r.empty() || f.size() <= r.size() || f.compare(0, r.size(), r) != 0) return false;
  if (r.back() != '/') {
    if (f[r.size()] != '/') return false;
    r += '/';
  }
  std::string_view name = std::string_view(f).substr(r.size());
  if (!name.empty() && name.back() == '/') name.remove_suffix(1);
  return isPlainFolderName(name);
}

std::string scenarioPicturePath(std::string_view folder, std::string_view file, std::string_view root) {
  if (!isScenarioGraphicsFolder(folder, root) || !IsSafeName(file)) return {};
  std::string path = forwardSlashes(folder);
  if (path.back() != '/') path += '/';
  path += file;
  return FileExists(path) ? path : std::string();
}
