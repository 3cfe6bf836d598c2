// Names that arrive from peers and end up in paths on this machine: a
// scenario picture's file name, the host's folder text and the session
// name. None of them may leave the folder it is meant for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A plain picture name: [A-Za-z0-9_.-]+ ending in ".bmp" (any case), no
// leading "." and no "..". Anything else (separators, drive colons, control
// characters) is refused.
bool isPlainPictureName(std::string_view name);

// The session name as one folder name: characters outside [A-Za-z0-9_-]
// become "_", at most 64 of them, never empty or dots only.
std::string safeFolderComponent(std::string_view name);

// The host's scenario graphics folder names its scenario by its last
// component; the host's path itself is never used. The local folder
// scenariosFolder/<that name>/ when the name is plain and that folder
// exists; none otherwise (the pictures are then asked for).
std::optional<std::string> localScenarioFolderFor(std::string_view hostFolder, const std::string& scenariosFolder);

// Writes a received picture into the folder through a temporary file in the
// same folder renamed over the target; refuses names that are not plain.
// False (and `error`) when refused or when the write fails; nothing is left
// half-written.
bool saveReceivedFile(const std::string& folder, std::string_view name, std::span<const std::uint8_t> bytes,
                      std::string* error = nullptr);
