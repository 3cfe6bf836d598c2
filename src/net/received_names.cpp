/*
 * Checks names that arrive from peers before they become local paths, and stores received
 * pictures. isPlainPictureName is the gate for saveReceivedFile. safeFolderComponent reduces a
 * session name to a single folder component. localScenarioFolderFor maps the host's folder text to
 * an existing folder under the local scenarios folder, using only that text's last component.
 */
#include "net/received_names.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/rtl/text_pieces.h"
#include "shared/scenario_graphics.h"

namespace {

// Uses explicit ASCII ranges, so the result does not depend on the locale.
bool plainChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

bool endsWithBmp(std::string_view name) {
  if (name.size() < 4) return false;
  // Only the last four characters are lowered, so "Map.BMP" passes as well as "map.bmp".
  std::string tail(name.substr(name.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".bmp";
}

}  // namespace

bool isPlainPictureName(std::string_view name) {
  // The name must be longer than the extension alone, so ".bmp" by itself is refused.
  if (name.size() <= 4 || name.size() > 259) return false;
  if (name.front() == '.' || name.find("..") != std::string_view::npos) return false;
  if (!std::all_of(name.begin(), name.end(), plainChar)) return false;
  return endsWithBmp(name);
}

std::string safeFolderComponent(std::string_view name) {
  std::string out;
  // Only the first 64 characters are kept, and dots become "_" as well. For example, "a/../b"
  // becomes "a____b".
  for (char c : name.substr(0, 64)) out += plainChar(c) && c != '.' ? c : '_';
  // An empty session name still yields a folder name.
  if (out.empty()) out.assign(1, '_');
  return out;
}

std::optional<std::string> localScenarioFolderFor(std::string_view hostFolder, const std::string& scenariosFolder) {
  // The host writes either separator and usually a trailing one.
  while (!hostFolder.empty() && (hostFolder.back() == '\\' || hostFolder.back() == '/')) hostFolder.remove_suffix(1);
  // The cut also happens at ":", so "C:Maps" yields "Maps" and "C:\Games\Crusade\" yields
  // "Crusade".
  const auto cut = hostFolder.find_last_of("\\/:");
  std::string_view last = cut == std::string_view::npos ? hostFolder : hostFolder.substr(cut + 1);
  if (!isPlainFolderName(last)) return std::nullopt;
  std::string folder = scenariosFolder;
  // A slash is added only when scenariosFolder lacks one, so the parts are never run together.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += std::string(last) + "/";
  std::error_code ec;
  // An error from the check counts as absent.
  if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

bool saveReceivedFile(const std::string& folder, std::string_view name, std::span<const std::uint8_t> bytes,
                      std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!isPlainPictureName(name)) return fail("refused file name " + QuotedPiece(name));
  namespace fs = std::filesystem;
  const fs::path dir(folder);
  const fs::path target = dir / std::string(name);
  // The temporary file sits in the target's folder so the rename stays within one directory. The
  // process id keeps two processes that write the same name apart.
  const fs::path temp = dir / (".part-" + std::to_string(::getpid()) + "-" + std::string(name));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot write " + temp.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check catches errors from the final flush as well.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return fail("cannot write " + temp.string());
    }
  }
  std::error_code ec;
  // The rename replaces an existing target. On failure the temporary file is removed, so no
  // partial file is left behind.
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return fail("cannot replace " + target.string());
  }
  return true;
}
