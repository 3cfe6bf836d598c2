// A small game built by code for the candidate-in-play tests: a nation of
// three regions, parties blue and red, and candidates in play added in player
// order, each owning his candidate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/fake_game.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"

namespace player_test {

// Each member is public so tests can set game values and reach the players directly.
class PlayerWorld {
 public:
  static constexpr int kRegions = 3;

  // The three regions are numbered 0..2 in the order they are added. The nation takes number
  // kRegions, the slot right after them, and the population list holds one entry per region.
  PlayerWorld() {
    game.parties = &parties;
    game.moneyCoefficient = 40;
    game.populations = {1000, 2000, 3000};
    nation = std::make_unique<TPoliticalUnit>(&game, "land", nullptr);
    nation->kind = TPoliticalUnit::kAggregate;
    nation->description->name = "Land";
    game.nation = nation.get();
    for (const char* id : {"north", "south", "west"}) {
      auto region = std::make_unique<TPoliticalUnit>(&game, id, nation.get());
      region->description->name = id;
      region->regionNumber = nation->GetChildCount();
      nation->AddChild(std::move(region));
    }
    nation->regionNumber = kRegions;
    blue = addParty("blue", "light-blue");
    red = addParty("red", "red");
  }

  TParty* addParty(const std::string& id, const std::string& colour) {
    auto party = std::make_unique<TParty>(&game);
    party->id = id;
    party->name = id;
    party->colour = colour;
    TParty* raw = party.get();
    // The party's index is whatever AddParty returns, so parties are numbered in the order they
    // are added.
    raw->index = parties.AddParty(std::move(party));
    return raw;
  }

  // The next player number; his candidate belongs to the party's list.
  TPlayer* addPlayer(TParty* party, const std::string& id, int control = 0) {
    // The player number is the count of players so far, so players are numbered in the order they
    // are added. The candidate joins his party's list and game.players, and the new player then
    // takes ownership of him.
    const int number = static_cast<int>(players.size());
    auto leader = std::make_unique<TLeader>(kRegions, number);
    leader->id = id;
    leader->party = party;
    leader->lastName = "Mr " + id;
    leader->colourWord = party->colour;
    party->AddLeader(leader.get());
    game.players.push_back(leader.get());
    auto player = std::make_unique<TPlayer>(&game, 0, nullptr, 2);
    player->SetLeader(std::move(leader));
    player->colourWord = party->colour;
    player->control = control;
    player->playerIndex = number;
    players.push_back(std::move(player));
    return players.back().get();
  }

  TFakeGame game;
  // Declared after game, so game is built before the parties are constructed with its address.
  TParties parties{&game, 101, 101};
  std::unique_ptr<TPoliticalUnit> nation;
  TParty* blue = nullptr;
  TParty* red = nullptr;
  std::vector<std::unique_ptr<TPlayer>> players;
};

}  // namespace player_test
