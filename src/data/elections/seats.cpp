/*
 * Keeps one contest's seats per candidate in lists keyed by candidate pointer, beside its vote
 * shares and the counts totalSeats, allocatedSeats and seatsLeft. Allocate resets the lists and
 * refills them by first-past-the-post or proportional rule, but does nothing once the contest is
 * held; after that, HandOnSeats and the Remove methods move or drop seats while keeping the counts
 * in step with the entries. Save and Load write one fixed line order headed by region and party
 * ids, which ResolveOwner later turns back into the owning contest. SameFigures compares
 * everything bit for bit.
 */
#include "data/elections/seats.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "data/elections/election_event.h"
#include "data/world/keywords.h"
#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/leader_set.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/region_ids.h"
#include "data/regions/vote_categories.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// A candidate without an entry reads as 0 seats.
int entryValue(const TNumberList<int>& list, const TLeader* candidate) {
  const int index = list.IndexOfData(candidate);
  return index < 0 ? 0 : list.GetValue(index);
}

// A null candidate is ignored; an existing entry is overwritten, otherwise one is appended.
void setEntry(TNumberList<int>& list, int value, TLeader* candidate) {
  if (!candidate) return;
  const int index = list.IndexOfData(candidate);
  if (index < 0)
    list.Add(value, candidate);
  else
    list.SetValue(index, value);
}

// Sorting a copy leaves the stored order, which follows the shares' order, untouched.
TNumberList<int> rankedCopy(const TNumberList<int>& list) {
  TNumberList<int> ranked;
  ranked.Assign(list);
  ranked.SortDescending();
  return ranked;
}

// Writes the count, then for each entry its value and its candidate's id.
void saveEntries(TLineWriter& writer, const TNumberList<int>& list) {
  writer.Int(list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    writer.Int(list.GetValue(i));
    writer.Text(static_cast<const TLeader*>(list.GetData(i))->id);
  }
}

// The seats name the candidates of their shares, mostly in the same order:
// the shares' candidate at the same place is tried first. The shares found
// him by his id in the same parties.
void loadEntries(TLineReader& reader, TNumberList<int>& list, const TParties& parties,
                 std::pmr::memory_resource* lists, const TNumberList<double>& shares) {
  // The count is bounded by kMaxLoadedEntries.
  const int count = reader.Count(TSeats::kMaxLoadedEntries);
  if (lists)
    list.ReserveIn(*lists, count);
  else
    list.Reserve(count);
  for (int i = 0; i < count; ++i) {
    const int value = reader.Int(-TSeats::kMaxLoadedSeats, TSeats::kMaxLoadedSeats);
    // A repeated id overwrites the earlier value instead of adding a second entry, and a value
    // whose candidate is not found is dropped.
    setEntry(list, value, parties.ReadLeader(reader, static_cast<TLeader*>(shares.GetData(i))));
  }
}

}  // namespace

int parseSeatAllocation(std::string_view word) {
  // Any word other than "PR" (in any case) means first-past-the-post.
  return KeywordUpper(word) == "PR" ? TSeats::kProportional : TSeats::kFirstPastThePost;
}

// percentages points at the member shares_, so assignments through it never replace the object
// this contest owns.
TSeats::TSeats(TElectionEvent* owner) : electionEvent(owner), percentages(&shares_), shares_(this) {}

TSeats::~TSeats() = default;

int TSeats::GetSeats(const TLeader* candidate) const { return entryValue(seats, candidate); }

// An index out of range reads as 0.
int TSeats::GetSeatsAt(int index) const { return index >= 0 && index < seats.Count() ? seats.GetValue(index) : 0; }

void TSeats::SetSeats(int value, TLeader* candidate) { setEntry(seats, value, candidate); }

int TSeats::GetTooCloseSeats(const TLeader* candidate) const { return entryValue(tooCloseSeats, candidate); }

void TSeats::SetTooCloseSeats(int value, TLeader* candidate) { setEntry(tooCloseSeats, value, candidate); }

int TSeats::GetCandidateCount() const { return seats.Count(); }

TLeader* TSeats::GetCandidateAt(int index) const { return static_cast<TLeader*>(seats.GetData(index)); }

// 7 seats need 4; 8 need 5.
int TSeats::GetMajority() const { return totalSeats / 2 + 1; }

TLeader* TSeats::GetRankedCandidate(int n) const {
  // n is 1-based; each call sorts a fresh copy.
  if (n < 1 || n > seats.Count()) return nullptr;
  return static_cast<TLeader*>(rankedCopy(seats).GetData(n - 1));
}

TNumberList<int> TSeats::GetRanking() const { return rankedCopy(seats); }

int TSeats::GetRank(const TLeader* candidate) const {
  if (!candidate) return 0;
  // A candidate without an entry gets IndexOfData's negative index plus 1, so 0, the same as a
  // null candidate.
  return rankedCopy(seats).IndexOfData(candidate) + 1;
}

// The lists keep their room: projections reset and refill them daily.
void TSeats::Reset() {
  seats.RemoveAll();
  tooCloseSeats.RemoveAll();
  // After a reset allocatedSeats + seatsLeft equals totalSeats, and award keeps that sum.
  seatsLeft = totalSeats;
  allocatedSeats = 0;
}

void TSeats::Assign(const TSeats& other) {
  if (&other == this) return;
  allocationRule = other.allocationRule;
  percentages->Assign(*other.percentages);
  seats.Assign(other.seats);
  tooCloseSeats.Assign(other.tooCloseSeats);
  totalSeats = other.totalSeats;
  allocatedSeats = other.allocatedSeats;
  seatsLeft = other.seatsLeft;
  cutOff = other.cutOff;
}

void TSeats::ReserveCopyIn(std::pmr::memory_resource& from, const TSeats& other) {
  percentages->ReserveCopyIn(from, *other.percentages);
  seats.ReserveCopyIn(from, other.seats);
  tooCloseSeats.ReserveCopyIn(from, other.tooCloseSeats);
}

// Sums the three parts that ReserveCopyIn also handles: the shares and the two seat lists.
std::size_t TSeats::CopyBytes(const TSeats& other) {
  return TPercentages::CopyBytes(*other.percentages) + TNumberList<int>::CopyBytes(other.seats) +
         TNumberList<int>::CopyBytes(other.tooCloseSeats);
}

// Null when there is no contest or region.
TGameServices* TSeats::game() const {
  return electionEvent && electionEvent->region ? electionEvent->region->game : nullptr;
}

bool TSeats::inRace(const TLeader* candidate) const {
  if (!candidate) return false;
  TGameServices* services = game();
  // Without game services every non-null candidate counts as in the race.
  return !services || !services->isOutOfRace(candidate);
}

bool TSeats::held() const { return electionEvent && electionEvent->held; }

void TSeats::award(int value, TLeader* candidate) {
  SetSeats(value, candidate);
  allocatedSeats += value;
  seatsLeft -= value;
}

void TSeats::Allocate(bool final, int decimals) {
  // Election day's result is final and never re-projected.
  if (held()) return;
  Reset();
  if (allocationRule == kProportional)
    AllocatePR(decimals);
  else
    AllocateFPP(final);
}

// A projection with a close race marks each close candidate as too close with all the seats and
// awards nothing; a final count breaks the tie at random; otherwise the top-ranked candidate still
// in the race takes every seat.
void TSeats::AllocateFPP(bool final) {
  // Made once: every region's projection asks for the close candidates.
  thread_local std::vector<TLeader*> close;
  percentages->GetCloseCandidates(close, final, -1);
  if (!close.empty() && !final) {
    // Seats just reset hold no entry, and distinct shares name every close
    // candidate once: each joins at the end.
    const bool fresh = tooCloseSeats.Count() == 0 && percentages->Distinct();
    if (fresh) tooCloseSeats.Reserve(static_cast<int>(close.size()));
    for (TLeader* candidate : close)
      if (fresh)
        tooCloseSeats.Add(totalSeats, candidate);
      else
        SetTooCloseSeats(totalSeats, candidate);
    return;
  }
  if (!close.empty()) {
    // The random winner also gets one committed vote, so the shares show him ahead of the others
    // he was tied with.
    TLeader* winner = close[Random(static_cast<int>(close.size()))];
    percentages->AddVotes(winner, VoteCategory::kCommitted, 1.0);
    award(totalSeats, winner);
    return;
  }
  // If no candidate is in the race, nothing is awarded and seatsLeft stays at totalSeats.
  for (int rank = 1;; ++rank) {
    TLeader* candidate = percentages->GetRankedCandidate(rank);
    if (!candidate) return;
    if (inRace(candidate)) {
      award(totalSeats, candidate);
      return;
    }
  }
}

// The first candidate in the race by total, as the ranking lists them: found
// without sorting when one candidate in the race stands alone at the top,
// else by walking the ranking.
TLeader* TSeats::firstInRace(const std::vector<char>& racing) const {
  // For totals 30, 30, 50 a later higher value clears the tie and index 2 is returned; for 40, 40
  // the tie stands and the ranking is walked.
  const TNumberList<double>& totals = percentages->totalVotes;
  int best = -1;
  bool tied = false;
  for (int i = 0; i < totals.Count(); ++i) {
    const double value = totals.GetValue(i);
    // A NaN has no place in a sort, and an entry without a candidate ends
    // the walk wherever it ranks: both leave it to the ranking.
    if (value != value || !totals.GetData(i)) {
      tied = true;
      break;
    }
    if (!racing[i]) continue;
    const double top = best < 0 ? 0.0 : totals.GetValue(best);
    if (best < 0 || value > top) {
      best = i;
      tied = false;
    } else if (value == top) {
      tied = true;
    }
  }
  if (best >= 0 && !tied) return static_cast<TLeader*>(totals.GetData(best));
  for (int rank = 1;; ++rank) {
    TLeader* candidate = percentages->GetRankedCandidate(rank);
    if (!candidate) return nullptr;
    if (inRace(candidate)) return candidate;
  }
}

// Example: 10 seats, normalised shares 57, 28 and 15 give bases 50, 20, 10 and seats 5, 2, 1; the
// 2 left go by remainder (8, 7, 5) to the 28 and the 57, ending 6, 3, 1.
void TSeats::AllocatePR(int decimals) {
  const TNumberList<double>& totals = percentages->totalVotes;
  const int candidates = totals.Count();
  // Where no list names a candidate twice, his share is the value at his
  // place and he has no seat entry yet (the seats were just reset).
  const bool distinct = percentages->Distinct();
  const auto shareAt = [&](int i, TLeader* candidate) {
    return distinct ? percentages->ToPercentage(decimals, totals.GetValue(i))
                    : percentages->GetPercentage(candidate, VoteCategory::kTotal, decimals);
  };
  thread_local std::vector<char> racing;
  racing.assign(static_cast<std::size_t>(candidates), 0);
  // Kept from one allocation to the next, with their room.
  thread_local TNumberList<double> listed;
  thread_local TNumberList<double> remainders;
  listed.RemoveAll();
  remainders.RemoveAll();
  for (int i = 0; i < candidates; ++i) {
    TLeader* candidate = static_cast<TLeader*>(totals.GetData(i));
    if (!inRace(candidate)) continue;
    racing[i] = 1;
    const double share = shareAt(i, candidate);
    // A cut-off of 0 or less lists every candidate in the race; otherwise the share must lie
    // strictly above it.
    if (cutOff <= 0 || share > cutOff) listed.Add(share, candidate);
  }
  // When no share passes the cut-off, the first candidate in the race is listed alone whatever his
  // share, so he takes every seat.
  if (listed.Count() == 0) {
    if (TLeader* first = firstInRace(racing))
      listed.Add(percentages->GetPercentage(first, VoteCategory::kTotal, decimals), first);
  }
  listed.SortDescending();

  const int count = listed.Count();
  thread_local std::vector<int> won;
  won.assign(static_cast<std::size_t>(count), 0);
  // With 0 or 1 seat the top listed share takes them all and no normalising is done.
  if (totalSeats < 2) {
    if (count > 0) won[0] = totalSeats;
  } else if (count > 0) {
    const double sum = listed.Sum();
    // A zero sum leaves the shares as they are.
    if (sum > 0)
      for (int i = 0; i < count; ++i) listed.SetValue(i, listed.GetValue(i) * 100 / sum);
    int handedOut = 0;
    for (int i = 0; i < count; ++i) {
      const double share = listed.GetValue(i);
      // The share rounded down to a multiple of 10, so 57 gives 50.
      const double base = 10 * std::trunc(share / 10);
      won[i] = static_cast<int>(std::trunc(totalSeats * base * 0.01));
      handedOut += won[i];
      remainders.Add(share - base, listed.GetData(i));
    }
    // Each pass gives one seat to each listed candidate in descending order of remainder; further
    // passes follow while seats remain.
    remainders.SortDescending();
    // Round the remainders until every seat is out; the list is never empty
    // here, so this ends.
    for (int left = totalSeats - handedOut; left > 0;)
      for (int i = 0; i < count && left > 0; ++i, --left) ++won[listed.IndexOfData(remainders.GetData(i))];
  }

  const bool fresh = distinct && seats.Count() == 0;
  if (fresh) seats.Reserve(candidates);
  for (int i = 0; i < candidates; ++i) {
    TLeader* candidate = static_cast<TLeader*>(totals.GetData(i));
    const int index = listed.IndexOfData(candidate);
    // Candidates who were not listed get 0.
    const int value = index >= 0 && won[index] > 0 ? won[index] : 0;
    if (value > 0) {
      allocatedSeats += value;
      seatsLeft -= value;
    }
    if (!candidate) continue;
    if (fresh)
      seats.Add(value, candidate);
    else
      SetSeats(value, candidate);
  }
}

// Only a held contest passes seats on. The given receiver takes them when he is of the same party;
// otherwise they are split among the other candidates of the party who are still in the race,
// weighted by distance. Returns the seats moved, or 0 when none move.
int TSeats::HandOnSeats(TLeader* withdrawing, TLeader* receiving) {
  if (!withdrawing || !held()) return 0;
  const int value = GetSeats(withdrawing);
  if (receiving && receiving->party != withdrawing->party) receiving = nullptr;
  if (receiving) {
    SetSeats(GetSeats(receiving) + value, receiving);
    SetSeats(0, withdrawing);
    return value;
  }
  // Without a receiver or a party the withdrawing candidate keeps his seats.
  if (!withdrawing->party) return 0;

  std::vector<TLeader*> others;
  double distanceSum = 0;
  for (TLeader* candidate : withdrawing->party->leaders)
    if (candidate != withdrawing && inRace(candidate)) {
      others.push_back(candidate);
      distanceSum += withdrawing->GetDistanceTo(candidate);
    }
  if (others.empty()) return 0;
  if (others.size() == 1) {
    SetSeats(GetSeats(others[0]) + value, others[0]);
    SetSeats(0, withdrawing);
    return value;
  }

  // Nearer candidates weigh more; when every one stands at distance 0 they
  // all weigh the same.
  TNumberList<double> weights;
  double weightSum = 0;
  for (TLeader* candidate : others) {
    // Example: 10 seats, distances 2 and 6 (sum 8) weigh 75 and 25, so 0.75 and 0.25 give 7 and 2;
    // the 1 left by truncation goes to the first, who ends with 8.
    const double weight = distanceSum > 0 ? 100 - withdrawing->GetDistanceTo(candidate) * 100 / distanceSum : 100;
    weights.Add(weight, candidate);
    weightSum += weight;
  }
  for (int i = 0; i < weights.Count(); ++i) weights.SetValue(i, weights.GetValue(i) / weightSum);
  weights.SortDescending();
  int handedOn = 0;
  for (int i = 0; i < weights.Count(); ++i) {
    TLeader* candidate = static_cast<TLeader*>(weights.GetData(i));
    int share = static_cast<int>(std::trunc(weights.GetValue(i) * value));
    // The cap keeps the shares handed out from passing the seats being moved.
    if (share > value - handedOn) share = value - handedOn;
    SetSeats(GetSeats(candidate) + share, candidate);
    handedOn += share;
  }
  TLeader* first = static_cast<TLeader*>(weights.GetData(0));
  // Seats lost to truncation go to the heaviest weight.
  SetSeats(GetSeats(first) + value - handedOn, first);
  SetSeats(0, withdrawing);
  return value;
}

// A null player is ignored.
void TSeats::RemovePlayer(const TPlayer* player) {
  if (player) RemoveLeader(player->leader.get());
}

void TSeats::RemoveLeader(const TLeader* candidate) {
  percentages->RemoveLeader(candidate);
  // His seats leave with him (a convention's losers keep their delegates to
  // the end): the counts must still add up to the entries.
  const int won = GetSeats(candidate);
  allocatedSeats -= won;
  seatsLeft += won;
  seats.Delete(seats.IndexOfData(candidate));
  tooCloseSeats.Delete(tooCloseSeats.IndexOfData(candidate));
}

void TSeats::RemoveLeaders(const TLeaderSet& leaving) {
  percentages->RemoveLeaders(leaving);
  int won = 0;
  // won sums the values RemoveFirstOfSet passes to the callback; they move from allocatedSeats
  // back to seatsLeft.
  RemoveFirstOfSet(seats, leaving, [&won](int value) { won += value; });
  allocatedSeats -= won;
  seatsLeft += won;
  RemoveFirstOfSet(tooCloseSeats, leaving, [](int) {});
}

// Load reads these lines in the same order: region id, party id, rule, shares, seats, too-close
// seats, total, allocated, left and cut-off.
void TSeats::Save(TStrings& list) const {
  TLineWriter writer(list);
  // Seats not yet bound to their contest (read, not relinked) write back the
  // ids they were read with; a free-standing copy names no region and no party.
  const TPoliticalUnit* region = electionEvent ? electionEvent->region : nullptr;
  const TParty* party = electionEvent ? electionEvent->party : nullptr;
  // Only ownerless seats that were read, or that carry ids, write the saved ids back.
  const bool unbound = !electionEvent && (idsRead || !savedRegionId.empty() || !savedPartyName.empty());
  if (region)
    writer.Text(region->id);
  else if (unbound)
    writer.Text(savedRegionId);
  else
    writer.Null();
  if (party)
    writer.Text(party->id);
  else if (unbound)
    writer.Text(savedPartyName);
  else
    writer.Null();
  writer.Int(allocationRule);
  percentages->Save(list);
  saveEntries(writer, seats);
  saveEntries(writer, tooCloseSeats);
  writer.Int(totalSeats);
  writer.Int(allocatedSeats);
  writer.Int(seatsLeft);
  writer.Real(cutOff);
}

int TSeats::Load(const TStrings& list, int index, TParties* parties, std::pmr::memory_resource* lists,
                 const TSeats* like) {
  TLineReader reader(list, index);
  if (!parties) reader.Fail("no parties to find the seats' candidates in");
  savedRegionId = reader.Text();
  savedPartyName = reader.Text();
  // Set even when both ids are empty, so Save still writes them back.
  idsRead = true;
  loadedLine = index;
  allocationRule = reader.Int(kFirstPastThePost, kProportional);
  percentages->Load(reader, parties, lists, like ? like->percentages : nullptr);
  // Emptied first, because loadEntries overwrites by candidate instead of appending blindly.
  seats.Clear();
  tooCloseSeats.Clear();
  loadEntries(reader, seats, *parties, lists, percentages->totalVotes);
  loadEntries(reader, tooCloseSeats, *parties, lists, percentages->totalVotes);
  // Bounded so that summing every region's seats stays within an int.
  totalSeats = reader.Int(-kMaxLoadedSeats, kMaxLoadedSeats);
  allocatedSeats = reader.Int(-kMaxLoadedSeats, kMaxLoadedSeats);
  seatsLeft = reader.Int(-kMaxLoadedSeats, kMaxLoadedSeats);
  cutOff = reader.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  return reader.Position();
}

namespace {

// True only for the same candidates in the same order with bit-identical values; two NaNs with the
// same bits compare equal.
template <typename T>
bool sameEntries(const TNumberList<T>& a, const TNumberList<T>& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i) {
    if (a.GetData(i) != b.GetData(i)) return false;
    // To the bit: -0 and 0 are written apart.
    const T x = a.GetValue(i), y = b.GetValue(i);
    if (std::memcmp(&x, &y, sizeof(T)) != 0) return false;
  }
  return true;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// The bit comparison keeps -0 and 0 apart and treats identical NaNs as the same.
bool TSeats::SameFigures(const TSeats& other) const {
  const TPercentages& mine = *percentages;
  const TPercentages& theirs = *other.percentages;
  return allocationRule == other.allocationRule && totalSeats == other.totalSeats &&
         allocatedSeats == other.allocatedSeats && seatsLeft == other.seatsLeft && sameBits(cutOff, other.cutOff) &&
         sameEntries(seats, other.seats) && sameEntries(tooCloseSeats, other.tooCloseSeats) &&
         sameBits(mine.grandTotal, theirs.grandTotal) && sameEntries(mine.totalVotes, theirs.totalVotes) &&
         sameEntries(mine.undecidedVotes, theirs.undecidedVotes) &&
         sameEntries(mine.leaningVotes, theirs.leaningVotes) &&
         sameEntries(mine.committedVotes, theirs.committedVotes);
}

void TSeats::ResolveOwner(TPoliticalUnit* nation, TParties* parties) {
  electionEvent = ResolvedOwner(nation, parties);
}

// A null nation keeps the current owner. An unknown region id falls back to the nation itself, and
// a saved party name of "NULL" asks for the contest with no party.
TElectionEvent* TSeats::ResolvedOwner(TPoliticalUnit* nation, TParties* parties) const {
  if (!nation) return electionEvent;
  TPoliticalUnit* region = TRegionIds::Find(nation, savedRegionId);
  if (!region) region = nation;
  TParty* party = nullptr;
  if (savedPartyName != "NULL") {
    party = parties ? parties->GetPartyByName(savedPartyName) : nullptr;
    // An unknown party must not fall back on the general election.
    if (!party) return electionEvent;
  }
  return region->GetElectionEventForParty(party);
}
