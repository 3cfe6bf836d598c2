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
// try's budget.
void takeFromNeighbours(TPeople& people, TLeader* p, double x, TPeople::TCandidateBlocks ownBlocks, double own,
                        double intraParty, double interParty) {
  const int neighbours = p->GetDistanceCount();
  void* const* const leaders = p->DistanceLeaders();
  if (neighbours <= 0 || !leaders) return;
  const double* const distances = p->DistanceValues();
  const double farthest = distances[neighbours - 1];
  const double appeal = p->appeal;
  const auto scaled = [appeal](double percent) { return percent * appeal * 0.01; };
  double budget = kTryBudget;
  double moved = 0;
  // p's undecided block, which every take fills: found, or made by the
  // first take, once for the try. Its votes are held here meanwhile: a
  // take from a rival never reads them.
  TPerson* target = nullptr;
  double held = 0;
  for (int n = 0; n < neighbours && budget > 0; ++n) {
    TLeader* rival = static_cast<TLeader*>(leaders[n]);
    if (!rival) continue;
    if (!target) {
      target = people.RivalTarget(p, ownBlocks, rival);
      held = target->votes;
    }
    const TPeople::TCandidateBlocks rivalEntry = people.BlocksOf(rival);
    const TPeople::TRivalBlocks rivalBlocks = people.RivalBlocks(rivalEntry);
    // Of his own blocks, which hold the target, none is read while its
    // votes are held.
    const bool self = rival == p;
    if (self) [[unlikely]] target->votes = held;
    double m = farthest != 0 ? x * (100 - distances[n] / farthest) * 0.01 : (100 / neighbours) / 100;
    m = std::min(m * TPeople::CandidateVotes(rivalBlocks.counted) / own, budget);
    const double coefficient = p->party == rival->party ? intraParty : interParty;
    const double leaning = scaled(m * kLeaningShare * 0.01 * coefficient);
    const double undecided = scaled(m * kUndecidedShare * 0.01 * coefficient);
    std::pair<double, double> taken;
    if (self) [[unlikely]] {
      taken = people.TakeFromRival(target, rivalEntry, leaning, undecided);
      held = target->votes;
    } else {
      taken = people.TakeFromRival(held, rivalBlocks, leaning, undecided);
    }
    moved += taken.first;
    moved += taken.second;
    // `moved` runs over every neighbour of this try.
    budget -= moved;
  }
  if (target) target->votes = held;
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
  const TPeople::TCandidateBlocks ownBlocks = people->BlocksOf(p);
  const double own = people->GetCandidateVotes(ownBlocks);
  if (own <= 0) return;
  using namespace VoteCategory;
  // Without appeal every take and both firmings are of 0 percent and move
  // nothing, so the budget never runs out: only the blocks the first take
  // and the firmings would make are left to make.
  if (p->appeal == 0 && std::isfinite(x) && std::isfinite(intraParty) && std::isfinite(interParty)) {
    for (int n = 0; n < p->GetDistanceCount(); ++n)
      if (TLeader* rival = p->GetDistanceLeader(n)) {
        people->RivalTarget(p, ownBlocks, rival);
        break;
      }
    people->MoveTarget(p, ownBlocks, p, p->party, kCommitted);
    people->MoveTarget(p, ownBlocks, p, nullptr, kLeaning);
    return;
  }
  takeFromNeighbours(*people, p, x, ownBlocks, own, intraParty, interParty);
  // As MoveVotes scales by the appeal of the one who gains.
  const double firming = kFirmingPercent * p->appeal * 0.01;
  people->MoveVotes(p, ownBlocks, p, ownBlocks, p->party, firming, kLeaning, kCommitted);
  people->MoveVotes(p, ownBlocks, p, ownBlocks, nullptr, firming, kUndecided, kLeaning);
}
