// Whole games played headless on the computer, for the tests that play a
// scenario to its end: the game's invariants checked after every day, each
// turn on a seed of its own so that a game read back draws what the
// original drew.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/candidates/leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "engine/game_xml.h"
#include "game_invariants.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "shared/xml/scenario_data.h"
#include "staged_scenario.h"

namespace kzt_test {

inline TLineBuffer GameText(const TGameXml& game) {
  TLineBuffer lines;
  game.saveState(lines);
  return lines;
}

inline void ExpectSameText(const TLineBuffer& a, const TLineBuffer& b, const std::string& what) {
  for (int line = 0; line < std::min(a.Count(), b.Count()); ++line)
    ASSERT_EQ(a.View(line), b.View(line)) << what << ", line " << line + 1;
  ASSERT_EQ(a.Count(), b.Count()) << what;
}

// A new game of the data with the primaries as given, every candidate on
// the computer, begun.
inline std::unique_ptr<TGameXml> ComputerGame(TScenarioData* data, bool primaries, std::uint64_t seed) {
  TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
  TScopedRandom seeded(std::make_unique<TSeededRandom>(seed));
  auto game = std::make_unique<TGameXml>(data, false);
  for (const auto& player : game->players) {
    player->control = 1;
    player->leader->control = 1;
  }
  game->beginGame();
  return game;
}

// Turn after turn to election night; afterTurn after each turn.
inline void PlayToTheEnd(TGameXml& game, std::uint64_t base, const std::function<void(TGameXml&)>& afterTurn = {}) {
  TInvariants invariants(game);
  game.afterDay = [&](int) { invariants.Check(); };
  for (int turns = 0; !game.isGameOver(); ++turns) {
    ASSERT_LT(turns, 1000) << "the game does not come to an end";
    TScopedRandom seeded(std::make_unique<TSeededRandom>(base * 1000003 + game.turnNumber));
    game.processTurn();
    if (::testing::Test::HasFatalFailure()) break;
    if (afterTurn) afterTurn(game);
  }
  game.afterDay = nullptr;
}

// The nation's general count hands out every seat at stake, and the one
// with the most of them is still in the race.
inline void ExpectAWinner(TGameXml& game) {
  ASSERT_TRUE(game.isGameOver());
  const TElectionEvent* general = game.nation->GetElectionEventForParty(nullptr);
  ASSERT_NE(general, nullptr);
  const TSeats& seats = *general->seats;
  EXPECT_GT(seats.totalSeats, 0);
  EXPECT_EQ(seats.allocatedSeats, seats.totalSeats);
  int most = -1;
  const TLeader* winner = nullptr;
  for (int k = 0; k < seats.seats.Count(); ++k)
    if (seats.seats.GetValue(k) > most) {
      most = seats.seats.GetValue(k);
      winner = seats.GetCandidateAt(k);
    }
  ASSERT_NE(winner, nullptr);
  EXPECT_GT(most, 0);
  EXPECT_FALSE(game.isOutOfRace(winner)) << winner->id;
}

// Building a game of the data is refused with the message, as the game
// tells it.
inline void ExpectTheGameRefuses(TScenarioData* data, const std::string& message) {
  try {
    TGameXml game(data, false);
    ADD_FAILURE() << "built";
  } catch (const EScenarioError& refused) {
    EXPECT_EQ(std::string(refused.what()), message);
  }
}

// The game text read into a fresh game: as a save is read (the scenario at
// hand), or as a network client reads the host's full state.
inline std::unique_ptr<TGameXml> ReadBack(const TLineBuffer& text, TScenarioData* data, bool asClient) {
  auto read = std::make_unique<TGameXml>();
  if (asClient) {
    read->networked = true;
    read->withGraphics = false;
  } else {
    read->scenarioData = data;
  }
  read->loadState(text, 0);
  return read;
}

// A new game of the data in the mode, played to its winner and saved after
// turns 1, 2, 4, 8 ...: every save reads back as what was saved, as a save
// and as a network client's full state, and the latest plays on to the same
// end as the game that went on. Without seats at stake the count names no
// winner.
inline void ExpectPlaysSavesAndResumes(TScenarioData* data, bool primaries, std::uint64_t seed,
                                       bool seatsAtStake = true) {
  SCOPED_TRACE(primaries ? "primaries" : "general election");
  auto game = ComputerGame(data, primaries, seed);
  std::map<int, TLineBuffer> saved;
  PlayToTheEnd(*game, seed, [&](TGameXml& g) {
    const int turn = g.turnNumber;
    if (!g.isGameOver() && (turn & (turn - 1)) == 0) saved[turn] = GameText(g);
  });
  if (::testing::Test::HasFatalFailure()) return;
  if (seatsAtStake) ExpectAWinner(*game);
  const TLineBuffer end = GameText(*game);
  ASSERT_FALSE(saved.empty());
  for (const auto& [turn, text] : saved) {
    const std::string what = "the save after turn " + std::to_string(turn);
    for (const bool asClient : {false, true}) {
      std::unique_ptr<TGameXml> read;
      try {
        read = ReadBack(text, data, asClient);
      } catch (const std::exception& e) {
        FAIL() << what << (asClient ? " as a network client's full state" : "") << ": " << e.what();
      }
      ExpectSameText(GameText(*read), text, what + (asClient ? " read by a network client" : " read back"));
      if (::testing::Test::HasFatalFailure()) return;
      if (asClient || turn != saved.rbegin()->first) continue;
      PlayToTheEnd(*read, seed);
      if (::testing::Test::HasFatalFailure()) return;
      ExpectSameText(GameText(*read), end, "the game resumed after turn " + std::to_string(turn));
    }
  }
}

}  // namespace kzt_test
