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
  const auto scaled = [p](double percent) { return percent * p->appeal * 0.01; };
  const int neighbours = p->GetDistanceCount();
  const double farthest = neighbours > 0 ? p->GetDistanceAt(neighbours - 1) : 0.0;
  double budget = kTryBudget;
  double moved = 0;
  // p's undecided block, which every take fills: found, or made by the
  // first take, once for the try.
  TPerson* target = nullptr;
  for (int n = 0; n < neighbours && budget > 0; ++n) {
    TLeader* rival = p->GetDistanceLeader(n);
    if (!rival) continue;
    if (!target) target = people.RivalTarget(p, ownBlocks, rival);
    const TPeople::TCandidateBlocks rivalBlocks = people.BlocksOf(rival);
    double m = farthest != 0 ? x * (100 - p->GetDistanceAt(n) / farthest) * 0.01 : (100 / neighbours) / 100;
    m = std::min(m * people.GetCandidateVotes(rivalBlocks) / own, budget);
    const double coefficient = p->party == rival->party ? intraParty : interParty;
    const auto [fromLeaning, fromUndecided] =
        people.TakeFromRival(target, rivalBlocks, scaled(m * kLeaningShare * 0.01 * coefficient),
                              scaled(m * kUndecidedShare * 0.01 * coefficient));
    moved += fromLeaning;
    moved += fromUndecided;
    // `moved` runs over every neighbour of this try.
    budget -= moved;
  }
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
  for (const auto& [candidate, x] : momentum) {
    // Each try succeeds with 10 percent per whole point, 10 points and more
    // always; every tenth point buys one more try.
    const int k = x < 10 ? static_cast<int>(x) : 10;
    for (int j = 0; j < x * 0.1 + 1; ++j)
      if (chance(k * 10)) applyPositiveTry(candidate, x);
  }
}

void TPoliticalUnit::applyPositiveTry(TLeader* p, double x) {
  if (!people || !p || (game && game->isOutOfRace(p))) return;
  // Each candidate's blocks are looked up once for the try: the moves
  // below only add blocks, which keeps the handles good.
  const TPeople::TCandidateBlocks ownBlocks = people->BlocksOf(p);
  const double own = people->GetCandidateVotes(ownBlocks);
  if (own <= 0) return;
  // As MoveVotes scales by the appeal of the one who gains.
  const auto scaled = [p](double percent) { return percent * p->appeal * 0.01; };
  // Plain settings: asked once for the try.
  const double intraParty = game ? game->getIntraPartyCoefficient() : 1.0;
  const double interParty = game ? game->getInterPartyCoefficient() : 1.0;
  // Without appeal every take is of 0 percent and moves nothing, so the
  // budget never runs out: only the first take's making of the target is
  // left to do.
  if (p->appeal == 0 && std::isfinite(x) && std::isfinite(intraParty) && std::isfinite(interParty)) {
    for (int n = 0; n < p->GetDistanceCount(); ++n)
      if (TLeader* rival = p->GetDistanceLeader(n)) {
        people->RivalTarget(p, ownBlocks, rival);
        break;
      }
  } else {
    takeFromNeighbours(*people, p, x, ownBlocks, own, intraParty, interParty);
  }
  people->MoveVotes(p, ownBlocks, p, ownBlocks, p->party, scaled(kFirmingPercent), VoteCategory::kLeaning,
                    VoteCategory::kCommitted);
  people->MoveVotes(p, ownBlocks, p, ownBlocks, nullptr, scaled(kFirmingPercent), VoteCategory::kUndecided,
                    VoteCategory::kLeaning);
}
