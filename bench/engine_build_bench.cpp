// Building a game from the large bundled scenario, its ten files read and
// every check and picture load included, as the start of a new game does;
// and saving and reading that game back, as a save and a load do.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/engine/scenario_pictures.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "platform/rtl/strings.h"
#include "shared/xml/scenario_data.h"

namespace {

void BM_BuildLargeScenario(benchmark::State& state) {
  TScenarioGameFolder folder(KZT_SCENARIOS "/ostria", "ostria");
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

// The whole text written and read into a new game: with the pictures, as a
// save is loaded (1), and without, as a network client reads its start (0).
void BM_SaveAndLoadLargeScenario(benchmark::State& state) {
  TScenarioGameFolder folder(KZT_SCENARIOS "/ostria", "ostria");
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
    read.networked = state.range(0) == 0;
    read.withGraphics = !read.networked;
    read.loadState(text, 0);
    lines = text.Count();
    benchmark::DoNotOptimize(read.getNumPlayers());
  }
  state.counters["lines"] = lines;
  SetErrorSink({});
}
BENCHMARK(BM_SaveAndLoadLargeScenario)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SaveLargeScenario(benchmark::State& state) {
  TScenarioGameFolder folder(KZT_SCENARIOS "/ostria", "ostria");
  SetErrorSink([](const std::string&, const std::string&) {});
  RandSeed(1);
  TScenarioData data("ostria");
  TGameXml game(&data, false);
  game.takePoll(nullptr);
  for (auto _ : state) {
    TStringList text;
    game.saveState(text);
    benchmark::DoNotOptimize(text.Count());
  }
  SetErrorSink({});
}
BENCHMARK(BM_SaveLargeScenario)->Unit(benchmark::kMillisecond);

}  // namespace
