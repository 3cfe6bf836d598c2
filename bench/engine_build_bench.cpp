// Building a game from the large bundled scenario, its ten files read and
// every check and picture load included, as the start of a new game does;
// and saving and reading that game back, as a save and a load do.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/engine/scenario_pictures.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "platform/rtl/strings.h"
#include "shared/xml/scenario_data.h"

namespace fs = std::filesystem;

namespace {

// A game folder in a temporary place: the scenario's XML, its pictures drawn
// plain, and the folder made the working folder as the game has it.
class GameFolder {
 public:
  GameFolder() {
    std::string pattern = (fs::temp_directory_path() / "kzt-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    const fs::path source = fs::path(KZT_SCENARIOS) / "ostria";
    fs::create_directories(root / "scenarios/ostria");
    for (const auto& entry : fs::directory_iterator(source))
      fs::copy_file(entry.path(), root / "scenarios/ostria" / entry.path().filename());
    DrawScenarioPictures((root / "scenarios/ostria").string(), (root / "graphics/map_icons").string());
    previous = fs::current_path();
    fs::current_path(root);
  }
  ~GameFolder() {
    fs::current_path(previous);
    fs::remove_all(root);
  }

 private:
  fs::path root, previous;
};

void BM_BuildLargeScenario(benchmark::State& state) {
  GameFolder folder;
  SetErrorSink([](const std::string&, const std::string&) {});
  RandSeed(1);
  for (auto _ : state) {
    TScenarioData data("ostria");
    TGameXml game(&data, false);
    benchmark::DoNotOptimize(game.getNumPlayers());
  }
  SetErrorSink({});
}
BENCHMARK(BM_BuildLargeScenario)->Unit(benchmark::kMillisecond);

// The whole text written and read into a new game, pictures included.
void BM_SaveAndLoadLargeScenario(benchmark::State& state) {
  GameFolder folder;
  SetErrorSink([](const std::string&, const std::string&) {});
  RandSeed(1);
  TScenarioData data("ostria");
  TGameXml game(&data, false);
  game.takePoll(nullptr);
  int lines = 0;
  for (auto _ : state) {
    TStringList text;
    game.saveState(text);
    TGameXml read;
    read.scenarioData = &data;
    read.loadState(text, 0);
    lines = text.Count();
    benchmark::DoNotOptimize(read.getNumPlayers());
  }
  state.counters["lines"] = lines;
  SetErrorSink({});
}
BENCHMARK(BM_SaveAndLoadLargeScenario)->Unit(benchmark::kMillisecond);

}  // namespace
