// How issue momentum turns into voters.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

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

// A successful try's takes from p's neighbours, nearest first, within the
// try's budget. `target` is p's single undecided block when he has one.
void takeFromNeighbours(TPeople& people, TLeader* p, double x, TPeople::TCandidateBlocks ownBlocks, TPerson* target,
                        double own, double intraParty, double interParty) {
  const int neighbours = p->GetDistanceCount();
  void* const* const leaders = p->DistanceLeaders();
  if (neighbours <= 0 || !leaders) return;
  const double* const distances = p->DistanceValues();
  const double farthest = distances[neighbours - 1];
  const double appeal = p->appeal;
  const auto scaled = [appeal](double percent) { return percent * appeal * 0.01; };
  // No take changes them.
  const double voterTotal = people.voterTotal;
  const double none = people.NothingMoved();
  double budget = kTryBudget;
  double moved = 0;
  // p's undecided block, which every take fills: found, or made by the
  // first take, once for the try. Its votes are held here meanwhile: a
  // take from a rival never reads them.
  double held = target ? target->votes : 0;
  // Only the first take may make a block; the lookups are good after it.
  TPeople::TFinder find = people.Finder();
  const bool spread = farthest != 0;
  for (int n = 0; n < neighbours && budget > 0; ++n) {
    TLeader* rival = static_cast<TLeader*>(leaders[n]);
    if (!rival) continue;
    if (!target) [[unlikely]] {
      target = people.RivalTarget(p, ownBlocks, rival);
      held = target->votes;
      find = people.Finder();
    }
    const TPeople::TLookup found = find(rival);
    // Of his own blocks, which hold the target, none is read while its
    // votes are held.
    const bool self = rival == p;
    double m = spread ? x * (100 - distances[n] / farthest) * 0.01 : (100 / neighbours) / 100;
    double taken;
    if (found.singles && !self) [[likely]] {
      // His blocks where they lie: as the general case below reads them.
      const TPeople::TSingles& blocks = *found.singles;
      double votes = 0;
      votes += blocks.counted[0]->votes;
      votes += blocks.counted[1]->votes;
      votes += blocks.counted[2]->votes;
      m = std::min(m * votes / own, budget);
      const double coefficient = p->party == rival->party ? intraParty : interParty;
      const double leaning = scaled(m * kLeaningShare * 0.01 * coefficient);
      const double undecided = scaled(m * kUndecidedShare * 0.01 * coefficient);
      taken = TPeople::DrainSingle(held, *blocks.leaning, leaning, voterTotal, none);
      moved += taken;
      taken = TPeople::DrainSingle(held, *blocks.undecided, undecided, voterTotal, none);
    } else {
      const TPeople::TRivalBlocks rivalBlocks = people.RivalBlocks(found.blocks);
      if (self) [[unlikely]] target->votes = held;
      m = std::min(m * TPeople::CandidateVotes(rivalBlocks.counted) / own, budget);
      const double coefficient = p->party == rival->party ? intraParty : interParty;
      const double leaning = scaled(m * kLeaningShare * 0.01 * coefficient);
      const double undecided = scaled(m * kUndecidedShare * 0.01 * coefficient);
      std::pair<double, double> both;
      if (self) [[unlikely]] {
        both = people.TakeFromRival(target, found.blocks, leaning, undecided);
        held = target->votes;
      } else {
        both = people.TakeFromRival(held, rivalBlocks, leaning, undecided);
      }
      moved += both.first;
      taken = both.second;
    }
    moved += taken;
    // `moved` runs over every neighbour of this try.
    budget -= moved;
  }
  if (target) target->votes = held;
}

// A successful try firms up p's own voters: his leaning of his party to
// his committed, then his undecided to his leaning, as the two moves would.
void firmUp(TPeople& people, TLeader* p, TPeople::TCandidateBlocks ownBlocks, double percent) {
  using namespace VoteCategory;
  const TPeople::TLookup found = people.Lookup(p);
  if (found.singles && found.singles->committed->party == p->party && found.singles->leaning->party == p->party)
      [[likely]] {
    // Each move's target is his one block of its category, its source his
    // other; what they return is not asked.
    const TPeople::TSingles& blocks = *found.singles;
    const double none = people.NothingMoved();
    TPeople::DrainSingle(blocks.committed->votes, *blocks.leaning, percent, people.voterTotal, none);
    TPeople::DrainSingle(blocks.leaning->votes, *blocks.undecided, percent, people.voterTotal, none);
    return;
  }
  people.MoveVotes(p, ownBlocks, p, ownBlocks, p->party, percent, kLeaning, kCommitted);
  people.MoveVotes(p, ownBlocks, p, ownBlocks, nullptr, percent, kUndecided, kLeaning);
}

}  // namespace

void TPoliticalUnit::DoMomentumEffects(double factor) {
  try {
    if (kind == kAggregate) {
      forEachChildAhead([factor](TPoliticalUnit& child) { child.DoMomentumEffects(factor); });
      return;
    }
    TMomentumList positive;
    TMomentumList negative;
    collectMomentum(factor, positive, negative);
    ApplyNegativeMomentum(negative);
    ApplyPositiveMomentum(positive);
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
  // Plain settings, and who has left the race: no try changes them, so
  // they are asked once for the list.
  const double intraParty = game ? game->getIntraPartyCoefficient() : 1.0;
  const double interParty = game ? game->getInterPartyCoefficient() : 1.0;
  for (const auto& [candidate, x] : momentum) {
    const bool takes = people && candidate && !(game && game->isOutOfRace(candidate));
    // Each try succeeds with 10 percent per whole point, 10 points and more
    // always; every tenth point buys one more try.
    const int k = x < 10 ? static_cast<int>(x) : 10;
    for (int j = 0; j < x * 0.1 + 1; ++j)
      if (chance(k * 10) && takes) applyPositiveTry(candidate, x, intraParty, interParty);
  }
}

void TPoliticalUnit::applyPositiveTry(TLeader* p, double x, double intraParty, double interParty) {
  // Each candidate's blocks are looked up once for the try: the moves
  // below only add blocks, which keeps the handles good.
  const TPeople::TLookup found = people->Lookup(p);
  const TPeople::TCandidateBlocks ownBlocks = found.blocks;
  double own;
  TPerson* undecided = nullptr;
  if (found.singles) {
    own = 0;
    for (const TPerson* block : found.singles->counted) own += block->votes;
    undecided = found.singles->undecided;
  } else {
    own = people->GetCandidateVotes(ownBlocks);
  }
  if (own <= 0) return;
  using namespace VoteCategory;
  // Without appeal every take and both firmings are of 0 percent and move
  // nothing, so the budget never runs out: only the blocks the first take
  // and the firmings would make are left to make.
  if (p->appeal == 0 && std::isfinite(x) && std::isfinite(intraParty) && std::isfinite(interParty)) {
    // His single blocks are those targets, but for a committed one of
    // another party.
    if (found.singles && found.singles->committed->party == p->party) return;
    for (int n = 0; n < p->GetDistanceCount(); ++n)
      if (TLeader* rival = p->GetDistanceLeader(n)) {
        people->RivalTarget(p, ownBlocks, rival);
        break;
      }
    people->MoveTarget(p, ownBlocks, p, p->party, kCommitted);
    people->MoveTarget(p, ownBlocks, p, nullptr, kLeaning);
    return;
  }
  takeFromNeighbours(*people, p, x, ownBlocks, undecided, own, intraParty, interParty);
  // As MoveVotes scales by the appeal of the one who gains.
  firmUp(*people, p, ownBlocks, kFirmingPercent * p->appeal * 0.01);
}
