// Building a game from the large bundled scenario, its ten files read and
// every check and picture load included, as the start of a new game does.
#include <benchmark/benchmark.h>

#include "game_folder.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "shared/xml/scenario_data.h"

namespace {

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

}  // namespace
