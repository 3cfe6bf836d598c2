/*
 * Builds a throwaway game folder for the set-up screen tests and makes it the working directory
 * for as long as the object lives. The constructor stages each named bundled scenario, links the
 * later ones into the first one's folder tree, merges their map icons, links the shared graphics
 * and sounds from KZT_GAME_DIR, and then writes the catalogue. Write and CopyBuiltPictures add
 * files under the root afterwards. The destructor restores the earlier working directory.
 */
#include "set_up_folder.h"

#include <fstream>

namespace fs = std::filesystem;

TSetUpFolder::TSetUpFolder(const std::vector<std::string>& scenarios) {
  // Saved before any staging, since staging changes the working directory.
  previous_ = fs::current_path();
  std::string catalogue;
  // Each staged scenario makes its own folder the working one; the others
  // are linked into the first.
  for (const std::string& name : scenarios) {
    staged_.push_back(std::make_unique<TStagedScenario>(BundledScenario(name)));
    catalogue += name + "\r\n";
  }
  // The root is two levels above the first scenario's folder: a folder at R/scenarios/vantmark
  // gives R.
  root_ = fs::path(staged_[0]->Folder()).parent_path().parent_path().string();
  for (size_t i = 1; i < staged_.size(); ++i) {
    // Starts at 1 because the first scenario already sits under the root.
    fs::create_directory_symlink(staged_[i]->Folder(), root_ + "/scenarios/" + scenarios[i]);
    // The map flags of every staged scenario's colours, as the game's own
    // folder holds them all.
    const fs::path flags = fs::path(staged_[i]->Folder()).parent_path().parent_path() / "graphics/map_icons";
    fs::create_directories(root_ + "/graphics/map_icons");
    for (const auto& entry : fs::directory_iterator(flags))
      fs::copy_file(entry.path(), root_ + "/graphics/map_icons/" + entry.path().filename().string(),
                    fs::copy_options::skip_existing);
  }
  fs::current_path(root_);
  for (const char* shared : {"graphics/general", "graphics/cursors", "sounds"}) {
    // A symlink needs its parent to exist: for "graphics/general" this creates R/graphics.
    fs::create_directories(fs::path(root_ + "/" + shared).parent_path());
    fs::create_directory_symlink(std::string(KZT_GAME_DIR) + "/" + shared, root_ + "/" + shared);
  }
  fs::create_directory_symlink(std::string(KZT_GAME_DIR) + "/graphics/scenario-specific",
                               root_ + "/graphics/scenario-specific");
  // The catalogue uses CRLF line endings and lists the scenarios in the given order.
  Write("scenarios/scenarios.txt", catalogue);
}

void TSetUpFolder::Write(const std::string& relative, const std::string& bytes) const {
  fs::create_directories(fs::path(root_ + "/" + relative).parent_path());
  // Opened as binary and truncated, so the bytes replace any earlier content exactly.
  std::ofstream(root_ + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
}

void TSetUpFolder::CopyBuiltPictures() const {
  for (const auto& staged : staged_) {
    const std::string scenario = fs::path(staged->Folder()).filename().string();
    const fs::path from = fs::path(KZT_GAME_DIR) / "scenarios" / scenario;
    for (const auto& entry : fs::recursive_directory_iterator(from))
      if (entry.is_regular_file() && entry.path().extension() != ".xml") {
        const fs::path to = fs::path(root_) / "scenarios" / scenario / fs::relative(entry.path(), from);
        fs::create_directories(to.parent_path());
        fs::copy_file(entry.path(), to, fs::copy_options::skip_existing);
      }
  }
}

TSetUpFolder::~TSetUpFolder() {
  std::error_code ec;
  // The error_code overloads keep the destructor from throwing. The directory is restored again
  // after the staged scenarios are released, so it ends as it was.
  fs::current_path(previous_, ec);
  while (!staged_.empty()) staged_.pop_back();
  fs::current_path(previous_, ec);
}
