// What a region is worth to a candidate's electoral strategy: by his lead
// there, by the place of its contest in his party's calendar, or by the
// seats at stake; and that value lowered by earlier visits.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/political_unit.h"
#include "data/elections/seats.h"
#include "data/candidates/vice_leader.h"
#include "engine/game_xml.h"

namespace {

// Any strategy kind other than these two is valued by the candidate's poll margin; kind 0 in the
// primary slot also means the player is not in primaries mode.
constexpr int kCalendarKind = 2;
constexpr int kSeatsKind = 3;

bool inPrimariesMode(const TPlayer& player) { return player.primaryStrategyKind != 0; }

// A missing candidate, such as an empty rank in the tally, counts as a share of 0.
double shareOf(const TPercentages& tally, const TLeader* candidate) {
  return candidate ? tally.GetPercentage(candidate, 4, -1) : 0;
}

}  // namespace

// Which strategy is in use follows only the player's primary strategy kind, not whether primaries
// are still on.
ElectoralStrategy* TGameXml::getStrategyInUse(TPlayer* player) const {
  return inPrimariesMode(*player) ? player->primaryStrategy.get() : player->generalStrategy.get();
}

// The general contest is the region's event for no party; a missing contest, ballot or party gives
// no entry, and the region is then worth 0.
const TPartyOnBallot* TGameXml::partyOnGeneralBallot(const TPoliticalUnit* region, const TParty* party) const {
  const TElectionEvent* general = region->GetElectionEventForParty(nullptr);
  return general && general->ballot && party ? general->ballot->GetPartyOnBallotByName(party->id) : nullptr;
}

int TGameXml::getRegionStrategyValue(TPoliticalUnit* region, TPlayer* player) {
  if (!region || !player || !player->leader) return 0;
  return regionStrategyValue(region, player, partyOnGeneralBallot(region, player->leader->party));
}

int TGameXml::regionStrategyValue(TPoliticalUnit* region, TPlayer* player, const TPartyOnBallot* entry) {
  TParty* party = player->leader->party;
  const bool primariesMode = inPrimariesMode(*player);
  // In primaries, a region whose own party contest is already held is worth nothing more.
  if (primaries_on && primariesMode) {
    const TElectionEvent* own = region->GetElectionEventForParty(party);
    if (own && own->held) return 0;
  }
  ElectoralStrategy* strategy = getStrategyInUse(player);
  // Every method below runs only for a region that is targeted, on the general ballot and in a
  // strategy that exists.
  if (!entry || !entry->onBallot || !strategy || !strategy->IsTargeted(region)) return 0;
  const int kind = primariesMode ? player->primaryStrategyKind : player->generalStrategyKind;
  int value;
  if (kind == kSeatsKind)
    value = getRegionValueBySeats(region, player, strategy);
  else if (kind == kCalendarKind)
    value = getRegionValueByCalendar(region, player);
  else
    value = getRegionValueByMargin(region, player, strategy);
  // The seats method can go past 100 or below 0, so its value is clamped here.
  return std::clamp(value, 0, 100);
}

int TGameXml::getRegionValueByMargin(TPoliticalUnit* region, TPlayer* player, ElectoralStrategy* strategy) const {
  // The sign of m tells leading from trailing, and only the floor below uses it; a player with no
  // general poll counts as tied, which gives 100.
  const int m = player->generalPoll ? player->generalPoll->GetLeadMargin(player->leader.get(), region) : 0;
  const int lead = std::abs(m);
  int value;
  // Bands of the absolute lead: 0–4 gives 100, 5–9 gives 50, 10–14 gives 25, and 15 or more gives
  // 1. For example, m = -12 gives 25, then the floor raises it to 50; m = +12 stays at 25.
  if (lead <= 4)
    value = 100;
  else if (lead <= 9)
    value = 50;
  else if (lead >= 15)
    value = 1;
  else
    value = 25;
  // A targeted region he does not lead is worth fighting for.
  if (strategy && strategy->IsTargeted(region) && value < 50 && m <= 0) value = 50;
  return value;
}

int TGameXml::getRegionValueByCalendar(TPoliticalUnit* region, TPlayer* player) const {
  const TParty* party = player->leader->party;
  const TElectionEvent* contest = party ? region->GetElectionEventForParty(party) : nullptr;
  if (!contest) return 0;
  const int i = party->GetPrimaryIndex(region);
  // A region outside the party's calendar is worth 0; index 0 is worth 100, and later indexes fall
  // linearly.
  if (i < 0) return 0;
  // How far behind the first he is matters only where the winner takes all.
  if (contest->seats->allocationRule == TSeats::kFirstPastThePost) {
    const TPercentages& tally = *contest->seats->GetPercentages();
    const double a = shareOf(tally, tally.GetRankedCandidate(1));
    const double b = shareOf(tally, player->leader.get());
    // If he is first himself, a and b are equal and the gap is 0.
    if (a - b > 15) return 0;
  }
  // Real division: the third of twelve contests is worth 83, not 84.
  return static_cast<int>(std::trunc(100 - i * 100.0 / party->GetPrimaryCount()));
}

int TGameXml::getRegionValueBySeats(TPoliticalUnit* region, TPlayer* player, ElectoralStrategy*) const {
  const TLeader* candidate = player->leader.get();
  const TParty* party = candidate->party;
  const TElectionEvent* contest = party ? region->GetElectionEventForParty(party) : nullptr;
  if (!contest) return 0;
  const TPercentages& tally = *contest->seats->GetPercentages();
  // When he ranks first, m is his lead over second place; otherwise it is his gap behind the
  // first.
  const TLeader* first = tally.GetRankedCandidate(1);
  const double margin = first == candidate ? shareOf(tally, first) - shareOf(tally, tally.GetRankedCandidate(2))
                                           : shareOf(tally, first) - shareOf(tally, candidate);
  const int m = static_cast<int>(std::trunc(std::abs(margin)));
  // f from 0 to 2 gives 100, 81 or 64; f from 3 to 5 gives 15; any other f gives -15.
  const int f = party->GetFirstPrimaryIndexOfSameDay(region);
  int v;
  if (f < 0 || f > 5)
    v = -15;
  else if (f <= 2)
    v = (10 - f) * (10 - f);
  else
    v = 15;
  // This holds for every f below 10, negative ones included.
  if (f < 10) {
    v += contest->profileBonus * 5;
    const TElectionEvent* national = nation->GetElectionEventForParty(party);
    const int nationSeats = national ? national->seats->totalSeats : 0;
    // A nation without seats makes every region's share nothing.
    const double share = nationSeats > 0 ? static_cast<double>(contest->seats->totalSeats) / nationSeats : 0;
    // Example: 10 of 100 national seats adds 20; truncation rounds toward zero, also for a
    // negative v.
    v = static_cast<int>(std::trunc(share * 200 + v));
    // The contest's own date: a region missing from the calendar would
    // otherwise count from day 0 and overflow.
    const long long d = WholeDay(contest->date) - WholeDay(today);
    // A contest 4 days off adds (4-10)²/2 = 18; past dates add more, up to the cap.
    if (d < 10) v += static_cast<int>(std::min<long long>((d - 10) * (d - 10) / 2, 1000000));
    if (m < 15) v += (15 - m) * 2;
  }
  // A margin of 15 or more always costs 2 per point, even when f skipped the bonus block.
  return m < 15 ? v : v - (m - 15) * 2;
}

int TGameXml::getRegionVisitValue(TPoliticalUnit* region, TPlayer* player, int who) {
  if (!region || !player) return 0;
  ElectoralStrategy* strategy = getStrategyInUse(player);
  int value = strategy ? strategy->GetPriority(region) : 0;
  // who 3 counts the leader's visits and who 2 the vice leader's, 10 each: priority 70 with 3
  // visits gives 40. Any other who leaves the priority whole.
  if (who == 3 && player->leader)
    value -= 10 * player->leader->GetRegionVisits(region->regionNumber);
  else if (who == 2 && player->viceLeader)
    value -= 10 * player->viceLeader->GetRegionVisits(region->regionNumber);
  return std::clamp(value, 0, 100);
}
