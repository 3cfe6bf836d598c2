// Helpers for the tests of the engine's news, event and interview steps:
// scripted draws, turn summaries and poll shares set by hand.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/candidates/leader.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"

namespace news_steps {

// A raw draw that makes any chance above 0 succeed (and random(n) give 0),
// and one that makes any chance below 100 fail.
constexpr int kHit = 0;
constexpr int kMiss = 9999;

// The mini game's candidates by player number.
constexpr int kDunmere = 0;     // Blue, a person
constexpr int kKettering = 1;   // Blue
constexpr int kGillan = 2;      // Red
constexpr int kNettlefield = 3; // Red

inline std::vector<std::string> summary(TGameXml& game, int player) {
  const TStrings& lines = game.getPlayer(player)->turnSummary;
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
  return out;
}

// Runs the step with the draws given; the number of draws it made.
template <typename Step>
int withDraws(std::vector<int> draws, Step step) {
  auto source = std::make_unique<TScriptedRandom>(std::move(draws));
  TScriptedRandom* counted = source.get();
  TScopedRandom scoped(std::move(source));
  step();
  return counted->Drawn();
}

// Appends a public poll whose national shares are the given percentages,
// one a player, the rest undecided.
inline void addPublicPoll(TGameXml& game, const std::vector<double>& shares) {
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
    game.takePoll(nullptr);
  }
  TPercentages& nation = *game.pollHistory.back()->OwnRegionPercentages(game.nation.get());
  nation.Clear();
  double decided = 0;
  for (int p = 0; p < game.getNumPlayers(); ++p) {
    nation.AddVotes(game.getPlayer(p)->leader.get(), VoteCategory::kCommitted, shares[p] * 100);
    decided += shares[p] * 100;
  }
  nation.AddVotes(game.getPlayer(0)->leader.get(), VoteCategory::kUndecided, 10000 - decided);
}

}  // namespace news_steps
