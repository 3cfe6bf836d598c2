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

// An error in the step reaches the caller named once.
[[noreturn]] void rethrowNamed(const std::exception& e) {
  const std::string what = e.what();
  if (what.rfind(kErrorPrefix, 0) == 0) throw;
  throw std::runtime_error(kErrorPrefix + what);
}

// Leaves whose tries run side by side. A try's takes wait on each other
// through its budget, and a leaf's tries on each other through its blocks;
// another leaf's takes fill those waits.
constexpr int kLanes = 2;

// One successful try, made a take at a time: Start, Take while Due, then
// Finish. Tries of different leaves may run side by side.
class TTryRun {
 public:
  // False when the try has no takes to make; it is then done.
  bool Start(TPeople& people, TLeader* p, double x, double intraParty, double interParty);
  bool Due() const { return n < neighbours && budget > 0; }
  // The take from the next neighbour, nearest first, within the budget.
  void Take();
  void Finish();

 private:
  void takeAsStored(TLeader* rival, double m, TPeople::TLookup found);
  void firmUp();

  TPeople* people = nullptr;
  TLeader* p = nullptr;
  double x = 0;
  double intraParty = 1.0;
  double interParty = 1.0;
  TPeople::TCandidateBlocks ownBlocks;
  // p's votes that count, as the try began.
  double own = 0;
  int neighbours = 0;
  int n = 0;
  void* const* leaders = nullptr;
  const double* distances = nullptr;
  double farthest = 0;
  double appeal = 0;
  // No take changes them.
  double voterTotal = 0;
  double nothingMoved = 0;
  double budget = 0;
  // Runs over every take of the try.
  double moved = 0;
  // p's undecided block, which every take fills: found, or made by the
  // first take, once for the try. Its votes are held here meanwhile: a
  // take from a rival never reads them.
  TPerson* target = nullptr;
  double held = 0;
  // Only the first take may make a block: found after it.
  TPeople::TFinder find;
};

bool TTryRun::Start(TPeople& inPeople, TLeader* inP, double inX, double intra, double inter) {
  people = &inPeople;
  p = inP;
  x = inX;
  intraParty = intra;
  interParty = inter;
  neighbours = 0;
  n = 0;
  const TPeople::TLookup found = people->Lookup(p);
  ownBlocks = found.blocks;
  target = nullptr;
  if (found.singles) {
    own = 0;
    for (const TPerson* block : found.singles->counted) own += block->votes;
    target = found.singles->undecided;
  } else {
    own = people->GetCandidateVotes(ownBlocks);
  }
  if (own <= 0) return false;
  using namespace VoteCategory;
  // Without appeal every take and both firmings are of 0 percent and move
  // nothing, so the budget never runs out: only the blocks the first take
  // and the firmings would make are left to make.
  if (p->appeal == 0 && std::isfinite(x) && std::isfinite(intraParty) && std::isfinite(interParty)) {
    // His single blocks are those targets, but for a committed one of
    // another party.
    if (found.singles && found.singles->committed->party == p->party) return false;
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
    firmUp();
    return false;
  }
  neighbours = count;
  distances = p->DistanceValues();
  farthest = distances[neighbours - 1];
  appeal = p->appeal;
  voterTotal = people->voterTotal;
  nothingMoved = people->NothingMoved();
  budget = kTryBudget;
  moved = 0;
  // The first take is always made (the budget is whole): its block is the
  // target.
  if (!target)
    for (int k = 0; k < neighbours; ++k)
      if (TLeader* rival = static_cast<TLeader*>(leaders[k])) {
        target = people->RivalTarget(p, ownBlocks, rival);
        break;
      }
  held = target ? target->votes : 0;
  find = people->Finder();
  return true;
}

inline void TTryRun::Take() {
  TLeader* rival = static_cast<TLeader*>(leaders[n]);
  double m = farthest != 0 ? x * (100 - distances[n] / farthest) * 0.01 : (100 / neighbours) / 100;
  ++n;
  if (!rival) return;
  const TPeople::TLookup found = find(rival);
  // Of p's own blocks, which hold the target, none is read while its
  // votes are held.
  if (!found.singles || rival == p) [[unlikely]] {
    takeAsStored(rival, m, found);
    return;
  }
  // The rival's single blocks where they lie, read as takeAsStored reads
  // his blocks.
  const TPeople::TSingles& blocks = *found.singles;
  double votes = 0;
  votes += blocks.counted[0]->votes;
  votes += blocks.counted[1]->votes;
  votes += blocks.counted[2]->votes;
  m = std::min(m * votes / own, budget);
  const double coefficient = p->party == rival->party ? intraParty : interParty;
  const double leaning = m * kLeaningShare * 0.01 * coefficient * appeal * 0.01;
  const double undecided = m * kUndecidedShare * 0.01 * coefficient * appeal * 0.01;
  moved += TPeople::DrainSingle(held, *blocks.leaning, leaning, voterTotal, nothingMoved);
  moved += TPeople::DrainSingle(held, *blocks.undecided, undecided, voterTotal, nothingMoved);
  budget -= moved;
}

// Out of line: rare, and it keeps the take's own frame small.
[[gnu::noinline]] void TTryRun::takeAsStored(TLeader* rival, double m, TPeople::TLookup found) {
  const TPeople::TRivalBlocks rivalBlocks = people->RivalBlocks(found.blocks);
  const bool self = rival == p;
  if (self) target->votes = held;
  m = std::min(m * TPeople::CandidateVotes(rivalBlocks.counted) / own, budget);
  const double coefficient = p->party == rival->party ? intraParty : interParty;
  // As MoveVotes scales by the appeal of the one who gains.
  const double leaning = m * kLeaningShare * 0.01 * coefficient * appeal * 0.01;
  const double undecided = m * kUndecidedShare * 0.01 * coefficient * appeal * 0.01;
  std::pair<double, double> taken;
  if (self) {
    taken = people->TakeFromRival(target, found.blocks, leaning, undecided);
    held = target->votes;
  } else {
    taken = people->TakeFromRival(held, rivalBlocks, leaning, undecided);
  }
  moved += taken.first;
  moved += taken.second;
  budget -= moved;
}

void TTryRun::Finish() {
  if (target) target->votes = held;
  firmUp();
}

// p's leaning of his party to his committed, then his undecided to his
// leaning, as the two moves would.
void TTryRun::firmUp() {
  using namespace VoteCategory;
  // As MoveVotes scales by the appeal of the one who gains.
  const double percent = kFirmingPercent * p->appeal * 0.01;
  const TPeople::TLookup found = people->Lookup(p);
  if (found.singles && found.singles->committed->party == p->party && found.singles->leaning->party == p->party)
      [[likely]] {
    // Each move's target is his one block of its category, its source his
    // other; what they return is not asked.
    const TPeople::TSingles& blocks = *found.singles;
    const double none = people->NothingMoved();
    TPeople::DrainSingle(blocks.committed->votes, *blocks.leaning, percent, people->voterTotal, none);
    TPeople::DrainSingle(blocks.leaning->votes, *blocks.undecided, percent, people->voterTotal, none);
    return;
  }
  people->MoveVotes(p, ownBlocks, p, ownBlocks, p->party, percent, kLeaning, kCommitted);
  people->MoveVotes(p, ownBlocks, p, ownBlocks, nullptr, percent, kUndecided, kLeaning);
}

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

// A leaf's tries read them; no try changes them, so they are asked once for
// the leaf.
TLeafTries leafTries(const TPoliticalUnit& leaf, std::size_t first) {
  TGameServices* game = leaf.game;
  return {leaf.people.get(), first, first, game ? game->getIntraPartyCoefficient() : 1.0,
          game ? game->getInterPartyCoefficient() : 1.0};
}

// The list's successful tries in the leaf, in order: each is handed to
// `made` as it is drawn, with the draws the tries of the list make.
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

// A lane works through leaves' tries in order, one take a step.
class TLane {
 public:
  // The lane's next try with takes: from its leaf, or from the leaves not
  // yet begun (`next`, up to `end`). False when there is none.
  bool Advance(const TLeafTries*& next, const TLeafTries* end, const std::vector<TTry>& tries);
  bool Due() const { return run.Due(); }
  void Take() { run.Take(); }

 private:
  TTryRun run;
  bool running = false;
  const TLeafTries* leaf = nullptr;
  std::size_t at = 0;
};

bool TLane::Advance(const TLeafTries*& next, const TLeafTries* end, const std::vector<TTry>& tries) {
  if (running) run.Finish();
  running = false;
  for (;;) {
    while (leaf && at < leaf->end) {
      const TTry& t = tries[at++];
      if (run.Start(*leaf->people, t.candidate, t.momentum, leaf->intraParty, leaf->interParty)) {
        running = true;
        if (run.Due()) return true;
        run.Finish();
        running = false;
      }
    }
    if (next == end) return false;
    leaf = next++;
    at = leaf->first;
    if (next != end) next->people->Prefetch();
  }
}

// Every leaf's tries, each leaf's in order, kLanes leaves at a time;
// leaves share no voters, so which leaf's take comes first changes nothing.
void runSideBySide(const std::vector<TLeafTries>& leaves, const std::vector<TTry>& tries) {
  const TLeafTries* next = leaves.data();
  const TLeafTries* const end = leaves.data() + leaves.size();
  std::array<TLane, kLanes> lanes;
  int active = 0;
  for (int l = 0; l < kLanes; ++l)
    if (lanes[active].Advance(next, end, tries)) ++active;
  while (active == kLanes) {
    bool all = true;
    for (TLane& lane : lanes) all &= lane.Due();
    if (all) {
      for (TLane& lane : lanes) lane.Take();
      continue;
    }
    for (int l = 0; l < active;) {
      if (lanes[l].Due() || lanes[l].Advance(next, end, tries))
        ++l;
      else
        std::swap(lanes[l], lanes[--active]);
    }
  }
  // The last leaves, a lane each.
  for (int l = 0; l < active; ++l)
    do
      while (lanes[l].Due()) lanes[l].Take();
    while (lanes[l].Advance(next, end, tries));
}

}  // namespace

void TPoliticalUnit::DoMomentumEffects(double factor) {
  if (kind != kAggregate) {
    try {
      TMomentumList positive;
      TMomentumList negative;
      collectMomentum(factor, positive, negative);
      ApplyNegativeMomentum(negative);
      ApplyPositiveMomentum(positive);
    } catch (const std::exception& e) {
      rethrowNamed(e);
    }
    return;
  }
  // Every draw comes first, leaf by leaf as the tries would make them: no
  // try draws, and no draw depends on what a try moves. Then the leaves'
  // successful tries are made side by side.
  std::vector<TTry> tries;
  std::vector<TLeafTries> leaves;
  TMomentumList positive;
  TMomentumList negative;
  const auto draw = [&](const auto& self, TPoliticalUnit& region) -> void {
    if (region.kind == kAggregate) {
      for (const auto& child : region.children) self(self, *child);
      return;
    }
    positive.clear();
    negative.clear();
    region.collectMomentum(factor, positive, negative);
    region.ApplyNegativeMomentum(negative);
    // Listed before its draws: an error among them leaves the tries drawn
    // before it to be made.
    leaves.push_back(leafTries(region, tries.size()));
    forEachSuccess(region, positive, [&](TLeader* candidate, double x) {
      tries.push_back({candidate, x});
      leaves.back().end = tries.size();
    });
    if (leaves.back().end == leaves.back().first) leaves.pop_back();
  };
  try {
    try {
      draw(draw, *this);
    } catch (...) {
      // The tries drawn before the error are made, as they would have
      // been before it.
      runSideBySide(leaves, tries);
      throw;
    }
    runSideBySide(leaves, tries);
  } catch (const std::exception& e) {
    rethrowNamed(e);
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

void TPoliticalUnit::applyPositiveTry(TLeader* p, double x, double intraParty, double interParty) {
  TTryRun run;
  if (!run.Start(*people, p, x, intraParty, interParty)) return;
  while (run.Due()) run.Take();
  run.Finish();
}
