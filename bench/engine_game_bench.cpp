// A whole game of the large bundled scenario, every candidate on the
// computer, from the first day of the primaries to election night; and
// saving plus reading back that game in the middle of its primaries.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/engine/scenario_pictures.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "platform/rtl/strings.h"
#include "shared/xml/scenario_data.h"

namespace {

struct LargeGame {
  explicit LargeGame(TScenarioData& data) {
    RandSeed(7);
    game = std::make_unique<TGameXml>(&data, false);
    for (const auto& player : game->players) {
      player->control = 1;
      player->leader->control = 1;
    }
    game->beginGame();
  }
  std::unique_ptr<TGameXml> game;
};

void BM_WholeGameLargeScenario(benchmark::State& state) {
  TScenarioGameFolder folder(KZT_SCENARIOS "/ostria", "ostria");
  SetErrorSink([](const std::string&, const std::string&) {});
  TScenarioData data("ostria");
  int days = 0;
  for (auto _ : state) {
    LargeGame large(data);
    TGameXml& game = *large.game;
    days = 0;
    game.afterDay = [&days](int) { ++days; };
    while (!game.isGameOver()) game.processTurn();
  }
  state.counters["days"] = days;
  SetErrorSink({});
}
BENCHMARK(BM_WholeGameLargeScenario)->Unit(benchmark::kMillisecond);

// Saved after twenty turns, when every candidate's campaign is in full swing.
struct MidGame {
  MidGame() : folder(KZT_SCENARIOS "/ostria", "ostria"), data("ostria"), large(data) {
    for (int turn = 0; turn < 20; ++turn) large.game->processTurn();
  }
  TScenarioGameFolder folder;
  TScenarioData data;
  LargeGame large;
};

void BM_SaveAndLoadMidGame(benchmark::State& state) {
  SetErrorSink([](const std::string&, const std::string&) {});
  MidGame mid;
  int lines = 0;
  for (auto _ : state) {
    TLineBuffer text;
    mid.large.game->saveState(text);
    TGameXml read;
    read.scenarioData = &mid.data;
    read.loadState(text, 0);
    lines = text.Count();
    benchmark::DoNotOptimize(read.getNumPlayers());
  }
  state.counters["lines"] = lines;
  SetErrorSink({});
}
BENCHMARK(BM_SaveAndLoadMidGame)->Unit(benchmark::kMillisecond);

// The two halves apart: writing the text, and reading it into a new game.
// The text is a line buffer, as the save file and the network start use.
void BM_SaveMidGame(benchmark::State& state) {
  SetErrorSink([](const std::string&, const std::string&) {});
  MidGame mid;
  for (auto _ : state) {
    TLineBuffer text;
    mid.large.game->saveState(text);
    benchmark::DoNotOptimize(text.Count());
  }
  SetErrorSink({});
}
BENCHMARK(BM_SaveMidGame)->Unit(benchmark::kMillisecond);

void BM_LoadMidGame(benchmark::State& state) {
  SetErrorSink([](const std::string&, const std::string&) {});
  MidGame mid;
  TLineBuffer text;
  mid.large.game->saveState(text);
  if (getenv("DUMP")) text.SaveToFile(getenv("DUMP"));
  for (auto _ : state) {
    TGameXml read;
    read.scenarioData = &mid.data;
    read.loadState(text, 0);
    benchmark::DoNotOptimize(read.getNumPlayers());
  }
  SetErrorSink({});
}
BENCHMARK(BM_LoadMidGame)->Unit(benchmark::kMillisecond);

}  // namespace
