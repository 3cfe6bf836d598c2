// A small game for the election tests: two parties, candidates added on
// demand, a nation with leaf regions and their contests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/elections/ballot.h"
#include "data/contest_builder.h"
#include "data/elections/election_event.h"
#include "data/fake_game.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/elections/seats.h"
#include "data/regions/vote_categories.h"

// Owns a fake game, two parties (ids blue and red), the candidates and a nation. The nation is an
// aggregate that owns its child regions. Tests add regions, voter blocks and contests, and get
// back raw pointers that stay valid as long as the fixture.
class ElectionFixture {
 public:
  ElectionFixture() {
    game.parties = &parties;
    blue = addParty("blue", "Blue");
    red = addParty("red", "Red");
    // The nation is registered as the game's nation, so lookups through the game reach this tree.
    nation = std::make_unique<TPoliticalUnit>(&game, "land", nullptr);
    nation->kind = TPoliticalUnit::kAggregate;
    game.nation = nation.get();
  }

  TParty* addParty(const std::string& id, const std::string& name) {
    auto party = std::make_unique<TParty>(&game);
    party->id = id;
    party->name = name;
    TParty* raw = party.get();
    parties.AddParty(std::move(party));
    return raw;
  }

  // A candidate in play: his player number is the order of creation.
  TLeader* addLeader(TParty* party, const std::string& id, const std::string& lastName) {
    auto leader = std::make_unique<TLeader>(4, static_cast<int>(leaders.size()));
    leader->id = id;
    leader->firstName = "First" + id;
    leader->lastName = lastName;
    leader->party = party;
    // Full appeal is the default here; a test that lowers it scales mobilisation down, so 50
    // halves it.
    leader->appeal = 100;
    party->AddLeader(leader.get());
    // The game's player list follows creation order, matching the player number given above.
    game.players.push_back(leader.get());
    leaders.push_back(std::move(leader));
    return leaders.back().get();
  }

  TPoliticalUnit* addRegion(TPoliticalUnit* parent, const std::string& id, int kind = TPoliticalUnit::kLeaf) {
    auto region = std::make_unique<TPoliticalUnit>(&game, id, parent);
    region->kind = kind;
    // Numbers are shared by every region of the fixture, nested or not, starting from 0.
    region->regionNumber = regionCount++;
    TPoliticalUnit* raw = region.get();
    parent->AddChild(std::move(region));
    return raw;
  }

  // A leaf with an (empty) electorate.
  TPoliticalUnit* addLeaf(TPoliticalUnit* parent, const std::string& id) {
    TPoliticalUnit* region = addRegion(parent, id);
    region->people = std::make_unique<TPeople>(region);
    return region;
  }

  // A voter block; the voter total follows.
  static void block(TPoliticalUnit* region, TLeader* candidate, TParty* party, int category, double votes) {
    TPerson person;
    person.candidate = candidate;
    person.party = party;
    person.category = category;
    person.votes = votes;
    region->people->AddPerson(person);
    region->people->UpdateVoterTotal();
  }

  TElectionEvent* addContest(TPoliticalUnit* region, TParty* party, int totalSeats,
                             int rule = TSeats::kFirstPastThePost) {
    // Puts a party's contest (primary) or, for nullptr, the general election with every party on
    // the ballot. The default rule is first past the post.
    return addContestTo(region, parties, party, totalSeats, rule);
  }

  TFakeGame game;
  TParties parties{&game, 101, 101};
  TParty* blue = nullptr;
  TParty* red = nullptr;
  std::vector<std::unique_ptr<TLeader>> leaders;
  std::unique_ptr<TPoliticalUnit> nation;
  int regionCount = 0;
};
