// Files and paths. Paths written with "\" are resolved with "/", and a path
// that does not exist as written is looked up ignoring letter case, one
// component at a time, so scenario files are found whatever their capitals.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file that cannot be opened or created.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A name from outside (scenario, save, peer) that would leave its folder.
class EUnsafePath : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string GetCurrentDir();
// "\" becomes "/"; then the on-disk spelling when one exists ignoring case.
std::string ResolvePath(std::string_view path);
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
bool ForceDirectories(std::string_view path);
bool DeleteFile(std::string_view path);

// True for one plain path component: not empty, no "/" or "\", not "." or
// "..", no control characters.
bool IsSafeName(std::string_view name);
// Raises EUnsafePath unless IsSafeName.
void CheckSafeName(std::string_view name);
// A relative path of safe components (any "/" or "\" separated); no
// absolute path, no "..".
bool IsSafeRelativePath(std::string_view path);
// folder + "/" + name, refusing a name that would leave the folder.
std::string SafeJoin(std::string_view folder, std::string_view relativePath);

enum class TListKind { Files, Folders, All };
// The names in a folder (no "." or ".."), sorted by name; empty when the
// folder does not exist.
std::vector<std::string> ListFolder(std::string_view folder, TListKind kind);

// The most any file the game reads may hold: a save of a whole game at the
// largest scenario is a few megabytes.
constexpr size_t kMaxReadBytes = 64u << 20;

// Whole-file reads and writes; raise EFOpenError / EFCreateError. Every file
// is read as ReadContainedFile reads it, inside the folder that holds it.
std::string ReadFileBytes(std::string_view path, size_t maxBytes = kMaxReadBytes);
void WriteFileBytes(std::string_view path, std::string_view bytes);
// Whether the path, links followed, is the folder or lies below it (the
// folder's links followed too); false when either does not exist.
bool LiesInside(std::string_view path, std::string_view folder);
// For files named from outside: reads the path only when it is a regular
// file (no device, pipe or folder) that, links followed, lies inside
// `folder`, and holds at most maxBytes; raises EFOpenError naming the path
// and the reason otherwise. Never blocks on a pipe.
std::string ReadContainedFile(std::string_view path, std::string_view folder, size_t maxBytes);
