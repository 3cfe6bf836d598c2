// A small world for the region tests: parties blue (ann, bob) and red (cy),
// players 0, 1, 2 in that order, with issue distances
//   ann: bob 1, cy 3    bob: ann 1, cy 2    cy: bob 2, ann 3
// and a nation that tests fill with leaves and aggregates.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/elections/ballot.h"
#include "data/contest_builder.h"
#include "data/elections/election_event.h"
#include "data/fake_game.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/elections/seats.h"
#include "data/regions/vote_categories.h"
#include "platform/rtl/strings.h"
#include "support/test_support.h"

namespace regions_test {

using namespace VoteCategory;

class RegionsFixture : public ::testing::Test {
 protected:
  // Builds the parties and leaders every test shares, and an empty aggregate nation set as the
  // game's nation. Tests add regions with buildTree or addRegion.
  RegionsFixture() {
    // The game points at the fixture's parties before any are added, so both see the same list.
    game.parties = &parties;
    blue = addParty("blue");
    red = addParty("red");
    ann = addLeader(blue, "ann");
    bob = addLeader(blue, "bob");
    cy = addLeader(red, "cy");
    // Distances are set from each side. They decide nearest rivals, e.g. bob's is ann (1 against
    // cy's 2).
    ann->SetDistanceTo(bob, 1);
    ann->SetDistanceTo(cy, 3);
    bob->SetDistanceTo(ann, 1);
    bob->SetDistanceTo(cy, 2);
    cy->SetDistanceTo(bob, 2);
    cy->SetDistanceTo(ann, 3);
    nation = std::make_unique<TPoliticalUnit>(&game, "land", nullptr);
    nation->kind = TPoliticalUnit::kAggregate;
    nation->description->name = "Land";
    game.nation = nation.get();
    // Discards reports raised during setup, so a test's TakeReports sees only its own.
    kzt_test::TakeReports();
  }

  TParty* addParty(const std::string& id) {
    auto party = std::make_unique<TParty>(&game);
    party->id = id;
    party->name = id;
    TParty* raw = party.get();
    // parties owns the party. The raw pointer stays valid for the fixture's lifetime.
    parties.AddParty(std::move(party));
    return raw;
  }

  TLeader* addLeader(TParty* party, const std::string& id) {
    // The second argument is the leader's index in leaders, which matches its order in
    // game.players: ann 0, bob 1, cy 2.
    auto leader = std::make_unique<TLeader>(4, static_cast<int>(leaders.size()));
    leader->id = id;
    leader->lastName = "Mr" + id;
    leader->party = party;
    // An appeal of 100 is the baseline that tests lower to scale vote moves.
    leader->appeal = 100;
    party->AddLeader(leader.get());
    game.players.push_back(leader.get());
    leaders.push_back(std::move(leader));
    return leaders.back().get();
  }

  // A leaf gets an (empty) electorate of its population.
  TPoliticalUnit* addRegion(TPoliticalUnit* parent, const std::string& id, int kind, int population = 0) {
    auto region = std::make_unique<TPoliticalUnit>(&game, id, parent);
    region->kind = kind;
    region->description->name = id;
    region->description->population = population;
    // Only leaves get an electorate. Aggregates keep people null, which saving and loading
    // preserve.
    if (kind == TPoliticalUnit::kLeaf) {
      region->people = std::make_unique<TPeople>(region.get());
      region->people->population = population;
    }
    TPoliticalUnit* raw = region.get();
    parent->AddChild(std::move(region));
    return raw;
  }

  // A block of the candidate's own party unless another is given; the voter
  // total follows.
  TPerson* addBlock(TPoliticalUnit* leaf, TLeader* candidate, int category, double votes, TParty* party = nullptr) {
    TPerson block;
    block.candidate = candidate;
    block.party = party ? party : candidate->party;
    block.category = category;
    block.votes = votes;
    TPerson* added = leaf->people->AddPerson(block);
    // The voter total is refreshed after every block, so the total never lags the blocks.
    leaf->people->UpdateVoterTotal();
    return added;
  }

  // Rule 0 is first past the post unless a test asks for proportional.
  TElectionEvent* addContest(TPoliticalUnit* region, TParty* party, int totalSeats, int rule = 0) {
    return addContestTo(region, parties, party, totalSeats, rule);
  }

  TIssue* addSlot(TPoliticalUnit* region, const std::string& id, double importance) {
    auto slot = std::make_unique<TIssue>();
    slot->id = id;
    slot->importance = importance;
    TIssue* raw = slot.get();
    region->issues->AddIssue(std::move(slot));
    return raw;
  }

  // The tree of the tests: north (leaf) and south (east, west).
  void buildTree() {
    north = addRegion(nation.get(), "north", TPoliticalUnit::kLeaf, 1000);
    south = addRegion(nation.get(), "south", TPoliticalUnit::kAggregate, 3000);
    east = addRegion(south, "east", TPoliticalUnit::kLeaf, 1000);
    west = addRegion(south, "west", TPoliticalUnit::kLeaf, 2000);
    // Description populations are not summed from sub-regions here. The nation's 4000 (1000 +
    // 3000) is set by hand.
    nation->description->population = 4000;
  }

  double votesOf(const TPoliticalUnit* leaf, const TLeader* candidate, int category) const {
    return leaf->people->GetVotes(candidate, category, nullptr);
  }

  double voters(const TPoliticalUnit* leaf) const {
    double sum = 0;
    // Sums the raw block votes directly rather than reading the electorate's stored voter total.
    for (const auto& block : leaf->people->Persons()) sum += block->votes;
    return sum;
  }

  TFakeGame game;
  TParties parties{&game, 101, 101};
  TParty* blue = nullptr;
  TParty* red = nullptr;
  TLeader* ann = nullptr;
  TLeader* bob = nullptr;
  TLeader* cy = nullptr;
  std::vector<std::unique_ptr<TLeader>> leaders;
  // The fixture owns the root. The region pointers below point into the tree it owns and are valid
  // only after buildTree.
  std::unique_ptr<TPoliticalUnit> nation;
  TPoliticalUnit* north = nullptr;
  TPoliticalUnit* south = nullptr;
  TPoliticalUnit* east = nullptr;
  TPoliticalUnit* west = nullptr;
};

}  // namespace regions_test
