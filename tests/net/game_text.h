// A game's text as every machine of a network game must hold it alike:
// the saved state less what each machine keeps for itself (whose turn it
// shows, since each shows its own candidate, and the funds-raised figures,
// which the turn text does not carry). Right after the start each machine
// has written the welcome into its own candidate's turn summary, so the
// start is compared without the summaries; every turn clears them. The test
// peer program uses it too, so it needs nothing of the test framework.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/rtl/strings.h"

namespace net_test {

enum class TurnSummaries { compared, leftOut };

inline std::vector<std::string> comparableGameText(TGameXml& g, TurnSummaries summaries = TurnSummaries::compared) {
  const int shown = g.hotSeatIndex;
  std::vector<std::pair<int, int>> raised;
  std::vector<TStringList> kept(g.players.size());
  g.hotSeatIndex = 0;
  for (std::size_t i = 0; i < g.players.size(); ++i) {
    TPlayer& p = *g.players[i];
    raised.emplace_back(p.fundsRaisedTotal, p.fundsRaisedTurn);
    p.fundsRaisedTotal = p.fundsRaisedTurn = 0;
    if (summaries == TurnSummaries::leftOut) {
      kept[i].Assign(p.turnSummary);
      p.turnSummary.Clear();
    }
  }
  TStringList lines;
  g.saveState(lines);
  g.hotSeatIndex = shown;
  for (std::size_t i = 0; i < raised.size(); ++i) {
    std::tie(g.players[i]->fundsRaisedTotal, g.players[i]->fundsRaisedTurn) = raised[i];
    if (summaries == TurnSummaries::leftOut) g.players[i]->turnSummary.Assign(kept[i]);
  }
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
  return out;
}

// FNV-1a over the lines, each ended by a newline, as 16 hex digits.
inline std::string gameTextChecksum(TGameXml& g, TurnSummaries summaries = TurnSummaries::compared) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::string& line : comparableGameText(g, summaries)) {
    for (unsigned char c : line) h = (h ^ c) * 1099511628211ull;
    h = (h ^ static_cast<unsigned char>('\n')) * 1099511628211ull;
  }
  static const char* digits = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) text[static_cast<std::size_t>(i)] = digits[h & 15];
  return text;
}

}  // namespace net_test
