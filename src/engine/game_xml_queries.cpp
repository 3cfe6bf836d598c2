// Read-only questions of the screens and the computer candidates: ads left
// to make, places on the spectrum, ballots, polls, the primaries rival and
// the order in which the humans at this machine take their turns.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/ads/ad_box.h"
#include "data/ads/ad_types.h"
#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/candidates/electoral_strategy.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "shared/chance.h"
#include "shared/number_list.h"

namespace {

bool isLocalHuman(const TPlayer& player) { return player.control == 0 && !player.networkHuman; }

}  // namespace

int TGameXml::getAdsLeftToMake(int playerNumber, const std::string& adTypeId) const {
  const TPlayer* player = getPlayer(playerNumber);
  if (!player || !adTypes) return 0;
  const int available = adTypes->GetImmediatelyAvailable(adTypes->IndexOfId(adTypeId));
  const int a = available - player->CountAdCredits(adTypeId);
  const int b = max_per_player + (player->adBox->IsMakingAd() ? 1 : 0) - player->adBox->GetCount();
  return std::min(a, b);
}

double TGameXml::getSpectrumPosition(int playerNumber) const {
  const TPlayer* player = getPlayer(playerNumber);
  if (!player || !nation) return 0;
  // Single precision on purpose: the screens' boundaries were set on it.
  float weighted = 0;
  float weights = 0;
  for (int slot = TPoliticalUnitIssues::kFirstIssueSlot; slot < TPoliticalUnitIssues::kSlots; ++slot) {
    const TIssue* national = nation->issues->GetIssue(slot);
    const TIssue* own = player->leader->GetIssuePosition(slot);
    if (!national || !own) continue;
    const float w = static_cast<float>(national->importance);
    weighted += w * static_cast<float>(own->position);
    weights += w;
  }
  return weights != 0 ? weighted / weights : 0;
}

bool TGameXml::hasComputerPlayer() const {
  for (const auto& player : players)
    if (player->control == 1) return true;
  return false;
}

int TGameXml::countRegionsOnBallot(const TLeader* candidate, bool partyContest) const {
  if (!candidate || !candidate->party) return 0;
  int count = 0;
  for (const TPoliticalUnit* region : regions) {
    const TElectionEvent* contest = region->GetElectionEventForParty(partyContest ? candidate->party : nullptr);
    const TPartyOnBallot* entry =
        contest && contest->ballot ? contest->ballot->GetPartyOnBallotByName(candidate->party->id) : nullptr;
    if (entry && entry->onBallot) ++count;
  }
  return count;
}

TPollData* TGameXml::getLatestPublicPoll() const {
  if (pollHistory.empty()) {
    SystemMessageBox("No poll data", "TGameXml::getLatestPublicPoll");
    return nullptr;
  }
  return pollHistory.back().get();
}

bool TGameXml::isAnotherLocalHumanAfter(int index) const {
  for (int i = std::max(index + 1, 0); i < getNumPlayersConst(); ++i)
    if (isLocalHuman(*players[i])) return true;
  return false;
}

bool TGameXml::hasSeveralLocalHumans() const {
  int count = 0;
  for (const auto& player : players)
    if (isLocalHuman(*player)) ++count;
  return count >= 2;
}

bool TGameXml::isLastLocalHuman(int index) const { return !isAnotherLocalHumanAfter(index); }

bool TGameXml::isFirstHumanPlayer(int index) const {
  for (int i = 0; i < getNumPlayersConst(); ++i)
    if (players[i]->control == 0) return i == index;
  return false;
}

int TGameXml::getNextHumanPlayer(int index) const {
  const int n = getNumPlayersConst();
  // Without a human the walk would never end.
  if (getNumHumanPlayers() == 0) return -1;
  int i = index;
  do {
    i = i + 1 >= n || i + 1 < 0 ? 0 : i + 1;
  } while (players[i]->control != 0);
  return i;
}

int TGameXml::getNumHumanPlayers() const {
  int count = 0;
  for (const auto& player : players)
    if (player->control == 0) ++count;
  return count;
}

// Momentum and shares as the primaries rival weighs them, in region r's
// block, and who ranks first there. Whose rival is sought changes no score.
void TGameXml::primaryRivalScores(const TPollData& poll, const TParty& party, std::size_t r, TRivalScores& kept) const {
  const std::size_t count = party.leaders.size();
  const TPoliticalUnit& region = *regions[r];
  // The shares as unrounded percentages (GetPercentages with no decimals),
  // worked out here from the votes.
  double whole = 0;
  if (const TPercentages* shares = poll.GetRegionPercentages(&region)) {
    shares->GetVotes(party.leaders, 4, kept.total);
    shares->GetVotes(party.leaders, 2, kept.undecided);
    whole = shares->grandTotal;
  } else {
    kept.total.assign(count, 0.0);
    kept.undecided.assign(count, 0.0);
  }
  const auto percent = [whole](double votes) { return whole == 0 ? 0.0 : votes / whole * 100; };
  double* scores = kept.scores.data() + r * count;
  for (std::size_t k = 0; k < count; ++k) {
    const TLeader* rival = party.leaders[k];
    const int number = rival->player ? rival->player->playerIndex : -1;
    scores[k] = roundTo(5 * region.issues->GetWeightedMomentum(number), 1) + roundTo(percent(kept.total[k]), 1) +
                roundTo(percent(kept.undecided[k]), 1);
  }
  TRivalScores::TFirsts& firsts = kept.firsts[r];
  firsts = {};
  for (int k = 0; k < static_cast<int>(count); ++k) {
    if (firsts.first < 0 || scores[k] > scores[firsts.first]) {
      firsts.first = k;
      firsts.firstTies = 1;
    } else if (scores[k] == scores[firsts.first]) {
      ++firsts.firstTies;
    }
  }
  for (int k = 0; k < static_cast<int>(count); ++k) {
    if (k == firsts.first) continue;
    if (firsts.second < 0 || scores[k] > scores[firsts.second]) {
      firsts.second = k;
      firsts.secondTies = 1;
    } else if (scores[k] == scores[firsts.second]) {
      ++firsts.secondTies;
    }
  }
  kept.filled[r] = 1;
}

TLeader* TGameXml::findMainPrimaryRival(TPollData* poll, TPlayer* player) const {
  if (!poll || !player || !player->leader || !player->leader->party) return nullptr;
  const TLeader* own = player->leader.get();
  const TParty& party = *own->party;
  // Every candidate of the party starts at 0, he too: when nobody gains
  // anything the party's first is the result, perhaps he himself (the caller
  // then keeps his theme on himself), and his place in the list moves tied
  // rivals as the sort moves them.
  TNumberList<int> totals;
  for (TLeader* candidate : party.leaders) totals.Add(0, candidate);
  if (totals.Count() == 0) return nullptr;
  // While the computer players decide, the scores serve every candidate of
  // the party whose poll shares the entries they were read from. Only the
  // regions his strategy values are scored.
  TPartyPollFacts* facts = pollFacts(*poll, &party);
  TRivalScores unkept;
  TRivalScores& kept = facts ? (facts->rivalScores ? *facts->rivalScores : facts->rivalScores.emplace()) : unkept;
  const int count = static_cast<int>(party.leaders.size());
  if (kept.filled.size() != regions.size()) {
    kept.scores.assign(regions.size() * count, 0.0);
    kept.filled.assign(regions.size(), 0);
    kept.firsts.assign(regions.size(), {});
  }
  // Each rival's place in the totals, and his own place in the party.
  std::vector<int> slotOf(count, -1);
  int ownAt = -1;
  int owns = 0;
  for (int k = 0; k < count; ++k) {
    if (party.leaders[k] == own) {
      ownAt = k;
      ++owns;
    } else {
      slotOf[k] = totals.IndexOfData(party.leaders[k]);
    }
  }
  std::vector<int> priorities;
  if (player->primaryStrategy)
    player->primaryStrategy->GetPriorities(regions, priorities);
  else
    priorities.assign(regions.size(), 0);
  // Ties are settled by a list's own sort; one list serves every region.
  TNumberList<double> ranking;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const int v = priorities[r];
    // Nothing to add: whoever leads here changes no total.
    if (v == 0) continue;
    if (!kept.filled[r]) primaryRivalScores(*poll, party, r, kept);
    const double* score = kept.scores.data() + r * count;
    // Only the first place among the others counts. A single best score is
    // first however the list sorts: the party's first, unless that is he,
    // then the first of the rest.
    const TRivalScores::TFirsts& firsts = kept.firsts[r];
    int first = -1;
    if (owns <= 1) {
      if (ownAt != firsts.first) {
        const int ties = firsts.firstTies - (ownAt >= 0 && score[ownAt] == score[firsts.first] ? 1 : 0);
        if (ties == 1) first = firsts.first;
      } else if (firsts.secondTies == 1) {
        first = firsts.second;
      }
    }
    int at = first >= 0 ? slotOf[first] : -1;
    if (first < 0) {
      // A tie for first place is settled as the sorted list of the rivals
      // settles it.
      ranking.RemoveAll();
      for (int k = 0; k < count; ++k)
        if (party.leaders[k] != own) ranking.Add(score[k], party.leaders[k]);
      ranking.SetSorted(1);
      at = totals.IndexOfData(ranking.GetData(0));
    }
    totals.SetValue(at, totals.GetValue(at) + v);
  }
  totals.SetSorted(1);
  return static_cast<TLeader*>(totals.GetData(0));
}

std::string TGameXml::getPollResultsDayText() const {
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
                                      "Sunday"};
  return pollresults_day >= 0 && pollresults_day <= 7 ? kDays[pollresults_day] : "Unknown";
}
