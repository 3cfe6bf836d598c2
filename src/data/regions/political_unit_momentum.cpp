// How issue momentum turns into voters.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "shared/chance.h"

namespace {

constexpr char kErrorPrefix[] = "DoMomentumEffects::";

// What one successful try may move at most, in percent of the voters.
constexpr double kTryBudget = 4.0;
// Of a neighbour's voters taken, the share from his leaning (the rest from
// his undecided).
constexpr double kLeaningShare = 20;
constexpr double kUndecidedShare = 80;
// What a successful try firms up among the candidate's own voters.
constexpr double kFirmingPercent = 2.0;
// Leaves whose tries run side by side. A try's takes wait on each other
// through its budget, and a leaf's tries on each other through its blocks;
// another leaf's takes fill those waits.
constexpr int kLanes = 3;

// A successful try still to be made: whose, and his momentum.
struct TTry {
  TLeader* candidate;
  double momentum;
};

// One leaf's successful tries, in order, with what every try there reads.
struct TLeafTries {
  TPeople* people;
  std::size_t first;
  std::size_t end;
  double intraParty;
  double interParty;
};

// The successful tries of one leaf made one step at a time: the start of a
// try, then its takes from p's neighbours, nearest first, within the try's
// budget, one a step, then its end (the firming). Several run side by side.
class TTryRun {
 public:
  // The next leaf's tries; the one before must be done.
  void Begin(const TLeafTries& leaf, const TTry* tries) {
    people = leaf.people;
    intraParty = leaf.intraParty;
    interParty = leaf.interParty;
    next = tries + leaf.first;
    end = tries + leaf.end;
  }
  // Whether a take is due now.
  bool Taking() const { return n < neighbours && budget > 0; }
  // Ends the try whose takes are over and starts tries until one has takes
  // to make; false when the leaf has no try left.
  bool Advance() {
    if (visiting) finish();
    while (next != end)
      if (start(*next++)) return true;
    return false;
  }
  void Take();

 private:
  bool start(const TTry& t);
  void finish();
  void firm();

  TPeople* people = nullptr;
  double intraParty = 1.0;
  double interParty = 1.0;
  const TTry* next = nullptr;
  const TTry* end = nullptr;
  // The try at hand.
  bool visiting = false;
  TLeader* p = nullptr;
  double x = 0;
  TPeople::TCandidateBlocks ownBlocks;
  double own = 0;
  int neighbours = 0;
  int n = 0;
  void* const* leaders = nullptr;
  const double* distances = nullptr;
  double farthest = 0;
  double appeal = 0;
  double budget = 0;
  double moved = 0;
  // p's undecided block, which every take fills: found, or made by the
  // first take, once for the try. Its votes are held here meanwhile: a
  // take from a rival never reads them.
  TPerson* target = nullptr;
  double held = 0;
};

bool TTryRun::start(const TTry& t) {
  p = t.candidate;
  x = t.momentum;
  // Each candidate's blocks are looked up once for the try: the moves
  // below only add blocks, which keeps the handles good.
  ownBlocks = people->BlocksOf(p);
  own = people->GetCandidateVotes(ownBlocks);
  if (own <= 0) return false;
  using namespace VoteCategory;
  // Without appeal every take and both firmings are of 0 percent and move
  // nothing, so the budget never runs out: only the blocks the first take
  // and the firmings would make are left to make.
  if (p->appeal == 0 && std::isfinite(x) && std::isfinite(intraParty) && std::isfinite(interParty)) {
    for (int k = 0; k < p->GetDistanceCount(); ++k)
      if (TLeader* rival = p->GetDistanceLeader(k)) {
        people->RivalTarget(p, ownBlocks, rival);
        break;
      }
    people->MoveTarget(p, ownBlocks, p, p->party, kCommitted);
    people->MoveTarget(p, ownBlocks, p, nullptr, kLeaning);
    return false;
  }
  const int count = p->GetDistanceCount();
  leaders = p->DistanceLeaders();
  if (count <= 0 || !leaders) {
    firm();
    return false;
  }
  neighbours = count;
  distances = p->DistanceValues();
  farthest = distances[neighbours - 1];
  appeal = p->appeal;
  budget = kTryBudget;
  moved = 0;
  n = 0;
  // The first take is always made (the budget is whole): its block is the
  // target.
  target = nullptr;
  for (int k = 0; k < neighbours; ++k)
    if (TLeader* rival = static_cast<TLeader*>(leaders[k])) {
      target = people->RivalTarget(p, ownBlocks, rival);
      held = target->votes;
      break;
    }
  visiting = true;
  return true;
}

inline void TTryRun::Take() {
  TLeader* rival = static_cast<TLeader*>(leaders[n]);
  const double h = distances[n];
  ++n;
  if (!rival) return;
  const TPeople::TCandidateBlocks rivalEntry = people->BlocksOf(rival);
  const TPeople::TRivalBlocks rivalBlocks = people->RivalBlocks(rivalEntry);
  // Of his own blocks, which hold the target, none is read while its votes
  // are held.
  const bool self = rival == p;
  if (self) [[unlikely]] target->votes = held;
  double m = farthest != 0 ? x * (100 - h / farthest) * 0.01 : (100 / neighbours) / 100;
  m = std::min(m * TPeople::CandidateVotes(rivalBlocks.counted) / own, budget);
  const double coefficient = p->party == rival->party ? intraParty : interParty;
  const auto scaled = [this](double percent) { return percent * appeal * 0.01; };
  const double leaning = scaled(m * kLeaningShare * 0.01 * coefficient);
  const double undecided = scaled(m * kUndecidedShare * 0.01 * coefficient);
  std::pair<double, double> taken;
  if (self) [[unlikely]] {
    taken = people->TakeFromRival(target, rivalEntry, leaning, undecided);
    held = target->votes;
  } else {
    taken = people->TakeFromRival(held, rivalBlocks, leaning, undecided);
  }
  moved += taken.first;
  moved += taken.second;
  // `moved` runs over every neighbour of this try.
  budget -= moved;
}

void TTryRun::finish() {
  visiting = false;
  neighbours = 0;
  if (target) target->votes = held;
  firm();
}

void TTryRun::firm() {
  using namespace VoteCategory;
  // As MoveVotes scales by the appeal of the one who gains.
  const double firming = kFirmingPercent * p->appeal * 0.01;
  people->MoveVotes(p, ownBlocks, p, ownBlocks, p->party, firming, kLeaning, kCommitted);
  people->MoveVotes(p, ownBlocks, p, ownBlocks, nullptr, firming, kUndecided, kLeaning);
}

// Every leaf's tries, each leaf's in order, kLanes leaves at a time;
// leaves share no voters, so which leaf's take comes first changes nothing.
void runTries(const std::vector<TLeafTries>& leaves, const std::vector<TTry>& tries) {
  std::array<TTryRun, kLanes> lanes;
  std::size_t nextLeaf = 0;
  // A lane out of takes ends its try and starts the next one with takes,
  // from its leaf or the leaves not yet begun; false when none is left.
  const auto refill = [&](TTryRun& lane) {
    for (;;) {
      if (lane.Advance()) return true;
      if (nextLeaf == leaves.size()) return false;
      const TLeafTries& leaf = leaves[nextLeaf++];
      if (nextLeaf < leaves.size()) leaves[nextLeaf].people->Prefetch();
      lane.Begin(leaf, tries.data());
    }
  };
  // The lanes at work come first.
  int active = kLanes;
  const auto refillAll = [&] {
    for (int l = 0; l < active;) {
      if (lanes[l].Taking() || refill(lanes[l]))
        ++l;
      else
        std::swap(lanes[l], lanes[--active]);
    }
  };
  // One take on each of the first `count` lanes, when all of them have one
  // due.
  const auto takeAll = [&](int count) {
    bool all = true;
    for (int l = 0; l < count; ++l) all &= lanes[l].Taking();
    if (all)
      for (int l = 0; l < count; ++l) lanes[l].Take();
    return all;
  };
  refillAll();
  while (active == kLanes)
    if (!takeAll(kLanes)) refillAll();
  // The last leaves, on fewer lanes.
  while (active > 0)
    if (!takeAll(active)) refillAll();
}

// The leaf's list's successful tries, in order: each is handed to `made`
// as it is drawn, with the draws the tries of the list make.
template <typename F>
void forEachSuccess(const TPoliticalUnit& leaf, const TPoliticalUnit::TMomentumList& momentum, F&& made) {
  for (const auto& [candidate, x] : momentum) {
    // Who has left the race: no try changes it, so it is asked once for
    // his tries.
    const bool takes = leaf.people && candidate && !(leaf.game && leaf.game->isOutOfRace(candidate));
    // Each try succeeds with 10 percent per whole point, 10 points and more
    // always; every tenth point buys one more try.
    const int k = x < 10 ? static_cast<int>(x) : 10;
    for (int j = 0; j < x * 0.1 + 1; ++j)
      if (chance(k * 10) && takes) made(candidate, x);
  }
}

// A leaf's tries read them; no try changes them, so they are asked once for
// the leaf.
TLeafTries leafTries(const TPoliticalUnit& leaf, std::size_t first) {
  TGameServices* game = leaf.game;
  return {leaf.people.get(), first, first, game ? game->getIntraPartyCoefficient() : 1.0,
          game ? game->getInterPartyCoefficient() : 1.0};
}

}  // namespace

void TPoliticalUnit::DoMomentumEffects(double factor) {
  try {
    // Every draw comes first, leaf by leaf as the tries would make them:
    // no try draws, and no draw depends on what a try moves. Then the
    // leaves' successful tries are made side by side.
    std::vector<TTry> tries;
    std::vector<TLeafTries> leaves;
    const auto draw = [&](const auto& self, TPoliticalUnit& region) -> void {
      if (region.kind == kAggregate) {
        for (const auto& child : region.children) self(self, *child);
        return;
      }
      TMomentumList positive;
      TMomentumList negative;
      region.collectMomentum(factor, positive, negative);
      region.ApplyNegativeMomentum(negative);
      TLeafTries leaf = leafTries(region, tries.size());
      forEachSuccess(region, positive, [&](TLeader* candidate, double x) { tries.push_back({candidate, x}); });
      leaf.end = tries.size();
      if (leaf.end > leaf.first) leaves.push_back(leaf);
    };
    draw(draw, *this);
    runTries(leaves, tries);
  } catch (const std::exception& e) {
    const std::string what = e.what();
    // Raised in a sub-region: named once is enough.
    if (what.rfind(kErrorPrefix, 0) == 0) throw;
    throw std::runtime_error(kErrorPrefix + what);
  }
}

void TPoliticalUnit::collectMomentum(double factor, TMomentumList& positive, TMomentumList& negative) const {
  const TElectionEvent* contest = GetElectionEventForParty(nullptr);
  if (!contest || !contest->ballot) return;
  for (int b = 0; b < contest->ballot->GetCount(); ++b) {
    const TPartyOnBallot* entry = contest->ballot->GetPartyOnBallot(b);
    if (!entry->onBallot || !entry->party) continue;
    for (TLeader* candidate : entry->party->leaders) {
      const double w = issues->GetWeightedMomentumByLeader(candidate);
      if (w > 0) positive.emplace_back(candidate, w * factor);
      if (w < 0) negative.emplace_back(candidate, w * factor);
    }
  }
}

void TPoliticalUnit::ApplyNegativeMomentum(const TMomentumList&) {}

void TPoliticalUnit::ApplyPositiveMomentum(const TMomentumList& momentum) {
  const TLeafTries leaf = leafTries(*this, 0);
  forEachSuccess(*this, momentum, [&](TLeader* candidate, double x) {
    applyPositiveTry(candidate, x, leaf.intraParty, leaf.interParty);
  });
}

// One try alone, start to end.
void TPoliticalUnit::applyPositiveTry(TLeader* p, double x, double intraParty, double interParty) {
  const TTry one{p, x};
  TTryRun run;
  run.Begin({people.get(), 0, 1, intraParty, interParty}, &one);
  while (run.Advance())
    while (run.Taking()) run.Take();
}
