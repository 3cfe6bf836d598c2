// A network game of the large bundled scenario with its primaries, every
// candidate on the computer, from the first turn to the first turn of the
// general election: the host's turn (the simulation and writing the turn
// text) and a client reading that text
// into its copy of the game, each turn. Counters: the mean host turn, the
// mean writing of the text, the mean client read, and the turn text at its
// largest (lines, kilobytes, the turn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "../tests/engine/scenario_pictures.h"
#include "data/player/player.h"
#include "data/candidates/leader.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "shared/xml/scenario_data.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_NetworkTurnsThroughThePrimaries(benchmark::State& state) {
  TScenarioGameFolder folder(KZT_SCENARIOS "/ostria", "ostria");
  SetErrorSink([](const std::string&, const std::string&) {});
  TScenarioData data("ostria");
  double hostMs = 0, writeMs = 0, readMs = 0;
  long long largestLines = 0, largestBytes = 0;
  int largestTurn = 0, turns = 0;
  for (auto _ : state) {
    RandSeed(7);
    auto host = std::make_unique<TGameXml>(&data, false);
    for (const auto& player : host->players) {
      player->control = 1;
      player->leader->control = 1;
    }
    host->beginGame();
    TLineBuffer whole;
    host->saveState(whole);
    auto client = std::make_unique<TGameXml>();
    client->networked = true;
    client->withGraphics = false;
    client->loadState(whole, 0);
    hostMs = writeMs = readMs = 0;
    turns = 0;
    bool general = false;
    while (!host->isGameOver() && !general) {
      general = !host->primaries_on;
      const auto turnStart = Clock::now();
      host->processTurn();
      const auto writeStart = Clock::now();
      TLineBuffer text;
      host->saveTurnData(text);
      writeMs += msSince(writeStart);
      hostMs += msSince(turnStart);
      long long bytes = 0;
      for (int i = 0; i < text.Count(); ++i) bytes += static_cast<long long>(text.View(i).size()) + 1;
      if (bytes > largestBytes) {
        largestBytes = bytes;
        largestLines = text.Count();
        largestTurn = host->turnNumber;
      }
      const auto readStart = Clock::now();
      client->removeWithdrawnPlayers();
      client->loadTurnData(text);
      readMs += msSince(readStart);
      ++turns;
    }
  }
  state.counters["turns"] = turns;
  state.counters["host_turn_ms"] = hostMs / std::max(turns, 1);
  state.counters["write_text_ms"] = writeMs / std::max(turns, 1);
  state.counters["client_read_ms"] = readMs / std::max(turns, 1);
  state.counters["largest_text_lines"] = static_cast<double>(largestLines);
  state.counters["largest_text_kb"] = static_cast<double>(largestBytes) / 1024.0;
  state.counters["largest_text_turn"] = largestTurn;
  SetErrorSink({});
}
BENCHMARK(BM_NetworkTurnsThroughThePrimaries)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
