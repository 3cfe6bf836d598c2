// A whole game of the large bundled scenario, every candidate on the
// computer, from the first day of the primaries to election night; and
// saving plus reading back that game in the middle of its primaries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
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

// Every allocation of the program is counted, so that the reading
// benchmark can report how many a load makes (the count, unlike the time,
// does not move with the machine's load).
namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  // The text read back and saved again, to compare with the first.
  if (getenv("DUMP_AGAIN")) {
    TGameXml read;
    read.scenarioData = &mid.data;
    read.loadState(text, 0);
    TLineBuffer again;
    read.saveState(again);
    again.SaveToFile(getenv("DUMP_AGAIN"));
  }
  long long made = 0;
  for (auto _ : state) {
    TGameXml read;
    read.scenarioData = &mid.data;
    const long long before = allocations.load(std::memory_order_relaxed);
    read.loadState(text, 0);
    made = allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(read.getNumPlayers());
  }
  state.counters["allocations"] = static_cast<double>(made);
  SetErrorSink({});
}
BENCHMARK(BM_LoadMidGame)->Unit(benchmark::kMillisecond);

// As a saved game is read: the file's bytes checked and split into lines,
// then the text read into a new game.
void BM_LoadMidGameFromFile(benchmark::State& state) {
  SetErrorSink([](const std::string&, const std::string&) {});
  MidGame mid;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kzt_bench_midgame_" + std::to_string(getpid()) + ".sav")).string();
  {
    TLineBuffer text;
    mid.large.game->saveState(text);
    text.SaveToFile(path);
  }
  int lines = 0;
  for (auto _ : state) {
    TLineBuffer text;
    text.LoadFromFile(path);
    TGameXml read;
    read.scenarioData = &mid.data;
    read.loadState(text, 0);
    lines = text.Count();
    benchmark::DoNotOptimize(read.getNumPlayers());
  }
  std::filesystem::remove(path);
  state.counters["lines"] = lines;
  SetErrorSink({});
}
BENCHMARK(BM_LoadMidGameFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
