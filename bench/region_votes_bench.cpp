// A day's vote movement at the game's limits: 150 regions under the
// nation, 32 candidates in 4 parties, every leaf holding each candidate's
// four voter blocks and 22 issue slots.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/data/fake_game.h"
#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/elections/seats.h"
#include "data/regions/vote_categories.h"
#include "platform/rtl/random.h"

namespace {

// The benchmark's limits: as many regions as a political unit allows and as many issue slots as an
// issues list holds.
constexpr int kRegions = TPoliticalUnit::kMaxRegions;
constexpr int kParties = 4;
constexpr int kCandidates = 32;
constexpr int kSlots = TPoliticalUnitIssues::kSlots;

// One fake game at the limits, built once; restore rewinds the electorates to their built state so
// that day starts each time from the same voters.
class World {
 public:
  World() {
    // The parties member is constructed before this body runs, because members are built in order,
    // so the pointer is valid here.
    game.parties = &parties;
    game.daysPerTurn = 7;
    // Fixed seed, so every run builds the same voter blocks and issue momentum.
    TSeededRandom rng(11);
    for (int p = 0; p < kParties; ++p) {
      auto party = std::make_unique<TParty>(&game);
      party->id = "party" + std::to_string(p);
      // The raw pointer is taken before ownership moves into parties; the leaders and ballots
      // below use it.
      partyList.push_back(party.get());
      parties.AddParty(std::move(party));
    }
    for (int c = 0; c < kCandidates; ++c) {
      auto leader = std::make_unique<TLeader>(kRegions, c);
      leader->id = "c" + std::to_string(c);
      // Candidates are dealt round-robin, so each of the 4 parties gets 8: candidate 5 goes to
      // party1.
      leader->party = partyList[c % kParties];
      leader->appeal = 40 + c;
      leader->party->AddLeader(leader.get());
      game.players.push_back(leader.get());
      leaders.push_back(std::move(leader));
    }
    // The distance is symmetric in c and o, and both directions are set: c=2, o=5 gives 3*3 + 7%5
    // = 11.
    for (int c = 0; c < kCandidates; ++c)
      for (int o = 0; o < kCandidates; ++o)
        if (o != c) leaders[c]->SetDistanceTo(leaders[o].get(), std::abs(c - o) * 3 + (c + o) % 5);

    nation = std::make_unique<TPoliticalUnit>(&game, "nation", nullptr);
    nation->kind = TPoliticalUnit::kAggregate;
    game.nation = nation.get();
    for (int r = 0; r < kRegions; ++r) {
      auto region = std::make_unique<TPoliticalUnit>(&game, "r" + std::to_string(r), nation.get());
      region->description->population = 10000 + r * 100;
      region->people = std::make_unique<TPeople>(region.get());
      // 32 candidates times 4 categories gives 128 voter blocks in each region, each holding 50 to
      // 549 votes.
      for (int c = 0; c < kCandidates; ++c)
        for (int category :
             {VoteCategory::kUndecided, VoteCategory::kLeaning, VoteCategory::kCommitted, VoteCategory::kAlienated}) {
          TPerson block;
          block.candidate = leaders[c].get();
          block.party = leaders[c]->party;
          block.category = category;
          block.votes = 50 + rng.Next() % 500;
          region->people->AddPerson(block);
        }
      // Totals are taken once every block has been added.
      region->people->UpdateVoterTotal();
      auto contest = std::make_unique<TElectionEvent>(region.get());
      for (TParty* party : partyList) contest->ballot->AddParty(party, true);
      // Seats cycle from 3 to 12 as r goes up.
      contest->seats->totalSeats = 3 + r % 10;
      region->AddElectionEvent(std::move(contest));
      for (int s = 0; s < kSlots; ++s) {
        auto slot = std::make_unique<TIssue>();
        slot->id = "s" + std::to_string(s);
        // Importance cycles 1, 2, 3, 4 across the slots.
        slot->importance = 1 + s % 4;
        for (const auto& leader : leaders) {
          slot->SetMomentumByLeader(leader.get(), (rng.Next() % 5 - 2) * 0.5);
          slot->SetWeightedMomentumByLeader(leader.get(), 0);
        }
        region->issues->AddIssue(std::move(slot));
      }
      for (const auto& leader : leaders) region->issues->SetWeightedMomentum(leader.get(), 0);
      nation->AddChild(std::move(region));
    }
    std::vector<TPoliticalUnit*> regions;
    nation->NumberRegions(regions);
    // The nation's population is the sum of its regions' populations, which are final by this
    // point.
    nation->description->population = 0;
    for (const auto& region : nation->children) nation->description->population += region->description->population;
    // The nation has its own slots, all with zero momentum.
    for (int s = 0; s < kSlots; ++s) {
      auto slot = std::make_unique<TIssue>();
      slot->importance = 1 + s % 4;
      for (const auto& leader : leaders) {
        slot->SetMomentumByLeader(leader.get(), 0);
        slot->SetWeightedMomentumByLeader(leader.get(), 0);
      }
      nation->issues->AddIssue(std::move(slot));
    }
    for (const auto& leader : leaders) nation->issues->SetWeightedMomentum(leader.get(), 0);
    // Momentum and votes are computed before saving, so the saved state already holds the derived
    // totals.
    nation->issues->RecalculateMomentum(kCandidates);
    nation->RecalculateVotes();
    // One saved list for each child, in child order, so saved[r] belongs to children[r] in
    // restore.
    for (const auto& region : nation->children) {
      saved.emplace_back();
      region->people->SaveTurnData(saved.back());
    }
  }

  // Puts every electorate back as built, so each day starts alike.
  void restore() {
    for (int r = 0; r < kRegions; ++r) nation->children[r]->people->LoadTurnData(saved[r], 0, &parties);
  }

  // Each candidate courts the undecided nation-wide and attacks his nearest
  // rival in one region; momentum turns into voters; the vote shares and
  // seats are rebuilt for the day's poll.
  // Kept out of line so a profile can measure it alone.
  [[gnu::noinline]] void day(int dayNumber) {
    using namespace VoteCategory;
    for (int c = 0; c < kCandidates; ++c) {
      TLeader* candidate = leaders[c].get();
      nation->MoveVotes(candidate, nullptr, kLeaning, kUndecided, 1.5, nullptr, true);
      // Candidates' targets sit 7 regions apart, and each day shifts every target by one region.
      TPoliticalUnit* region = nation->GetChild((c * 7 + dayNumber) % kRegions);
      region->MoveVotes(candidate, candidate->GetDistanceLeader(0), kUndecided, kLeaning, 1.0, nullptr, true);
    }
    // The order matters: momentum is summed from the day's moves, then turned into voters, and
    // only then are vote shares and seats rebuilt from the changed electorate.
    nation->issues->RecalculateMomentum(kCandidates);
    nation->DoMomentumEffects(1.0);
    nation->RecalculateVotes();
    nation->RecalculateSeats();
  }

  // Declared first, because parties and every unit take its address.
  TFakeGame game;
  TParties parties{&game, 101, 101};
  std::vector<TParty*> partyList;
  std::vector<std::unique_ptr<TLeader>> leaders;
  std::unique_ptr<TPoliticalUnit> nation;
  std::vector<TStringList> saved;
};

// A function-local static: built on first use outside any timed region, and shared by every
// benchmark in this file.
World& world() {
  static World w;
  return w;
}

void BM_DayOfVoteMovement(benchmark::State& state) {
  World& w = world();
  // Resets the process-wide random generator, so the day's random steps repeat across runs.
  RandSeed(5);
  int dayNumber = 0;
  for (auto _ : state) {
    // Rewinding the voters is left out of the measured time.
    state.PauseTiming();
    w.restore();
    state.ResumeTiming();
    w.day(dayNumber++);
    benchmark::DoNotOptimize(w.nation->GetElectionEvent(0)->seats->totalSeats);
  }
}
BENCHMARK(BM_DayOfVoteMovement)->Unit(benchmark::kMillisecond);

// The parts of the day, one at a time.
void BM_NationWideMove(benchmark::State& state) {
  World& w = world();
  // Restored only once: each iteration moves 0.1 more of the next candidate's leaning voters on
  // top of the last.
  w.restore();
  int c = 0;
  for (auto _ : state) {
    TLeader* candidate = w.leaders[c++ % kCandidates].get();
    benchmark::DoNotOptimize(
        w.nation->MoveVotes(candidate, nullptr, VoteCategory::kLeaning, VoteCategory::kUndecided, 0.1, nullptr, true));
  }
}
BENCHMARK(BM_NationWideMove)->Unit(benchmark::kMicrosecond);

void BM_MomentumEffects(benchmark::State& state) {
  World& w = world();
  RandSeed(5);
  for (auto _ : state) {
    state.PauseTiming();
    w.restore();
    state.ResumeTiming();
    w.nation->issues->RecalculateMomentum(kCandidates);
    w.nation->DoMomentumEffects(1.0);
  }
}
BENCHMARK(BM_MomentumEffects)->Unit(benchmark::kMillisecond);

void BM_RecalculateVotesAndSeats(benchmark::State& state) {
  World& w = world();
  // Recomputes the same restored state every iteration, since nothing here changes the voters.
  w.restore();
  for (auto _ : state) {
    w.nation->RecalculateVotes();
    w.nation->RecalculateSeats();
  }
}
BENCHMARK(BM_RecalculateVotesAndSeats)->Unit(benchmark::kMillisecond);

}  // namespace
