// Writes every target's seed corpus: seeds <folder> makes <folder>/<target>/.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/readers.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = std::filesystem::absolute(argv[1]);
  for (const std::string& name : kzt_fuzz::TargetNames()) {
    const std::filesystem::path folder = root / name;
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const std::string& seed : kzt_fuzz::Seeds(name))
      std::ofstream(folder / ("seed" + std::to_string(n++)), std::ios::binary) << seed;
  }
  return 0;
}
