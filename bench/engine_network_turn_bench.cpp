// A network game of the large bundled scenario with its primaries, every
// candidate on the computer, from the first turn to the first turn of the
// general election: the host's turn (the simulation and writing the turn
// text) and a client reading that text into its copy of the game, each
// turn. The host notes each text shared once sent, as the game's host does,
// so each is the text the game sends. Counters: the mean host turn, the mean
// writing of the text, the mean client read, the turn text at its largest
// (lines, kilobytes, the turn), and the same turn's text in its plain
// layout (kilobytes, and how far the game's text is over it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "../tests/engine/scenario_pictures.h"
#include "data/ads/endorsers.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/saved_blocks.h"
#include "data/world/economy.h"
#include "data/world/scenario_events.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "shared/xml/scenario_data.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long long bytesOf(const TLineBuffer& text) {
  long long bytes = 0;
  for (int i = 0; i < text.Count(); ++i) bytes += static_cast<long long>(text.View(i).size()) + 1;
  return bytes;
}

// The turn text in its plain layout, for the size alone: the same
// objects' turn lines, but each party's latest poll and the turn's public
// poll whole (or "NULL") where the game writes the ends of the poll lists,
// and neither the candidates held nor the counted figures.
void writePlainLayout(const TGameXml& game, TLineBuffer& text) {
  TLineWriter w(text);
  w.Date(game.today);
  for (const auto& party : game.parties->parties) {
    for (const TLeader* leader : party->leaders) leader->SaveTurnData(text);
    w.Int(party->GetViceLeaderCount());
    for (const auto& mate : party->viceLeaders) mate->Save(text);
    w.Int(party->funds);
    w.Int(party->established);
    if (game.pollTakenThisTurn && party->GetLatestPoll())
      party->GetLatestPoll()->Save(text);
    else
      w.Null();
    w.Flag(party->conventionHeld);
    w.Flag(party->conventionAnnounced);
  }
  game.nation->SaveTurnData(text);
  for (const auto& player : game.players) player->SaveTurnData(text);
  game.events->SaveTurnData(text);
  w.Int(game.daysPerTurn);
  WriteTextsBlock(w, game.crusaderNames);
  w.Int(game.getNumNewsBoxes() - 1);
  game.carriedNews->Save(text);
  w.Int(game.getNumNewsBoxes());
  for (const auto& box : game.newsHistory) box->Save(text);
  game.endorsers->SaveTurnData(text);
  game.economy->Save(text);
  if (game.pollTakenThisTurn && !game.pollHistory.empty())
    game.pollHistory.back()->Save(text);
  else
    w.Null();
  game.playerTable.save(w);
  w.Flag(game.firstDayOfTurn);
  w.Flag(game.playerWithdrew);
  w.Flag(game.newEndorsersAvailable);
  w.Real(game.universal_alienated);
}

void BM_NetworkTurnsThroughThePrimaries(benchmark::State& state) {
  TScenarioGameFolder folder(KZT_SCENARIOS "/ostria", "ostria");
  SetErrorSink([](const std::string&, const std::string&) {});
  TScenarioData data("ostria");
  double hostMs = 0, writeMs = 0, readMs = 0;
  long long largestLines = 0, largestBytes = 0, plainBytes = 0;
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
    largestLines = largestBytes = plainBytes = 0;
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
      const long long bytes = bytesOf(text);
      if (bytes > largestBytes) {
        largestBytes = bytes;
        largestLines = text.Count();
        largestTurn = host->turnNumber;
        TLineBuffer plain;
        writePlainLayout(*host, plain);
        plainBytes = bytesOf(plain);
      }
      // Sent: the next text is written against what this one left.
      host->noteTurnTextShared();
      const auto readStart = Clock::now();
      client->loadTurnData(text);
      ++client->turnNumber;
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
  state.counters["plain_layout_kb"] = static_cast<double>(plainBytes) / 1024.0;
  state.counters["over_plain_pct"] =
      plainBytes > 0 ? 100.0 * static_cast<double>(largestBytes - plainBytes) / static_cast<double>(plainBytes) : 0;
  SetErrorSink({});
}
BENCHMARK(BM_NetworkTurnsThroughThePrimaries)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
