// Writes every target's seed corpus: seeds <folder> makes <folder>/<target>/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fuzz/game_files.h"
#include "fuzz/net_seeds.h"
#include "fuzz/readers.h"

// Writes each target's seed corpus into <folder>/<target>/, one file per seed. The reader targets'
// seeds are written as they come, while each file and network target's seeds first go through that
// target's own reader. A refused seed or an empty seed list is reported on stderr and makes the
// exit status 1, but the seeds are written all the same.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  // Made absolute before any seeds are built, since building a target's fixture moves the working
  // folder for a while.
  const std::filesystem::path root = std::filesystem::absolute(argv[1]);
  const auto write = [&root](const std::string& name, const std::vector<std::string>& seeds) {
    const std::filesystem::path folder = root / name;
    std::filesystem::create_directories(folder);
    // Files are named seed0, seed1, … in list order, and nothing already in the folder is removed.
    int n = 0;
    for (const std::string& seed : seeds)
      std::ofstream(folder / ("seed" + std::to_string(n++)), std::ios::binary) << seed;
  };
  for (const std::string& name : kzt_fuzz::TargetNames()) write(name, kzt_fuzz::Seeds(name));
  int refused = 0;
  // A seed its own reader refuses would keep the fuzzer at the door.
  const auto writeChecked = [&](const std::string& name, const std::vector<std::string>& seeds,
                                const std::function<bool(const std::string&)>& reads) {
    for (size_t i = 0; i < seeds.size(); ++i)
      if (!reads(seeds[i])) {
        std::fprintf(stderr, "%s: seed%zu is refused by its own reader\n", name.c_str(), i);
        ++refused;
      }
    // A target with no seeds counts as one refusal.
    if (seeds.empty()) {
      std::fprintf(stderr, "%s: no seeds written\n", name.c_str());
      ++refused;
    }
    // Written even when refused, so the refused seed can be looked at.
    write(name, seeds);
  };
  for (const std::string& name : kzt_fuzz::FileTargetNames())
    writeChecked(name, kzt_fuzz::FileSeeds(name),
                 [&name](const std::string& seed) { return kzt_fuzz::RunFileTarget(name, seed); });
  for (const std::string& name : kzt_fuzz::NetTargetNames())
    writeChecked(name, kzt_fuzz::NetSeeds(name),
                 [&name](const std::string& seed) { return kzt_fuzz::NetSeedReads(name, seed); });
  return refused == 0 ? 0 : 1;
}
