// What a contest is worth and who has won it: the seats (delegates, electoral
// votes) at stake, the seats won per candidate and, in a projection, the seats
// too close to call. Owns the contest's vote shares and turns them into seats
// first past the post or proportionally above a threshold.
#pragma once

#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "data/regions/percentages.h"
#include "platform/rtl/strings.h"
#include "shared/number_list.h"

class TElectionEvent;
class TGameServices;
class TLeader;
class TLeaderSet;
class TParties;
class TPlayer;
class TPoliticalUnit;

// "FPP" 0, "PR" 1 (any case); anything else 0.
int parseSeatAllocation(std::string_view word);

class TSeats {
 public:
  static constexpr int kFirstPastThePost = 0;
  static constexpr int kProportional = 1;
  // The most entries a saved seat list may hold.
  static constexpr int kMaxLoadedEntries = 10000;
  // Seats a saved entry may hold: far above any parliament, and small enough
  // that the sums over every region stay within an int.
  static constexpr int kMaxLoadedSeats = 1000000;

  // Bound to its contest for good (null for a free-standing copy).
  explicit TSeats(TElectionEvent* owner);
  ~TSeats();
  TSeats(const TSeats&) = delete;
  TSeats& operator=(const TSeats&) = delete;

  // 0 for a candidate without an entry, or an index out of range.
  int GetSeats(const TLeader* candidate) const;
  int GetSeatsAt(int index) const;
  // Adds an entry at the end when the candidate has none.
  void SetSeats(int value, TLeader* candidate);
  int GetTooCloseSeats(const TLeader* candidate) const;
  void SetTooCloseSeats(int value, TLeader* candidate);
  int GetCandidateCount() const;
  TLeader* GetCandidateAt(int index) const;
  // floor(total / 2) + 1.
  int GetMajority() const;
  // 1-based, by seats descending; null beyond the last.
  TLeader* GetRankedCandidate(int n) const;
  // 1-based; 0 without an entry.
  int GetRank(const TLeader* candidate) const;
  // The entries by seats, most first: GetRankedCandidate(n) is entry n - 1.
  TNumberList<int> GetRanking() const;

  void Reset();
  // Everything but the contest binding.
  void Assign(const TSeats& other);
  // Whether both would be saved alike, their contests aside: the same
  // candidates, numbers to the bit, totals and rule.
  bool SameFigures(const TSeats& other) const;
  // Room in `from` for the lists Assign(other) copies, shares included, and
  // the bytes that takes for seats whose lists have no block yet: seats
  // made together lay their lists in one block.
  void ReserveCopyIn(std::pmr::memory_resource& from, const TSeats& other);
  static std::size_t CopyBytes(const TSeats& other);
  // A held contest keeps its seats; decimals go to the vote shares (-1 is
  // unrounded).
  void Allocate(bool final, int decimals);
  void AllocateFPP(bool final);
  void AllocatePR(int decimals);

  // Decides the party convention on these delegates (the party's national
  // contest, once held). majority is true only when the winner had an
  // absolute majority from the start. Null when nobody holds a delegate.
  TLeader* RunConvention(bool& majority);

  // Hands a withdrawing candidate's seats on in this (held) contest: all to
  // the receiver, or without one shared among the party's other candidates
  // still in the race by issue distance. Returns the seats handed on.
  int HandOnSeats(TLeader* withdrawing, TLeader* receiving);

  void RemovePlayer(const TPlayer* player);
  void RemoveLeader(const TLeader* candidate);
  // As RemoveLeader for each candidate of the set.
  void RemoveLeaders(const TLeaderSet& leaving);

  void Save(TStrings& list) const;
  // The lists' blocks come from `lists` when one is given. `like`: seats
  // read just before with the same parties (the poll's entry before), whose
  // candidates are tried first.
  int Load(const TStrings& list, int index, TParties* parties, std::pmr::memory_resource* lists = nullptr,
           const TSeats* like = nullptr);
  // Binds seats loaded apart from their contest (polls) to the contest of
  // the saved region and party.
  void ResolveOwner(TPoliticalUnit* nation, TParties* parties);
  // The contest ResolveOwner binds the seats to: the present one when it
  // leaves them as they are.
  TElectionEvent* ResolvedOwner(TPoliticalUnit* nation, TParties* parties) const;

  TPercentages* GetPercentages() const { return percentages; }
  TElectionEvent* GetElectionEvent() const { return electionEvent; }

  int allocationRule = kFirstPastThePost;
  TElectionEvent* electionEvent = nullptr;
  // The seats' own shares, held in place (polls make and free thousands of
  // seats); reached through this pointer as everywhere else.
  TPercentages* const percentages;
  // Value the seats, data the candidate (TLeader*).
  TNumberList<int> seats;
  TNumberList<int> tooCloseSeats;
  int totalSeats = 0;
  int allocatedSeats = 0;
  int seatsLeft = 0;
  // Threshold percentage of the proportional rule; 0 means none.
  double cutOff = 0;
  std::string savedRegionId;
  std::string savedPartyName;
  // Set by Load: the saved ids are the texts read, written back as they are
  // while the seats are unbound (an empty id must not come back as "NULL",
  // which means the general election).
  bool idsRead = false;
  // The line Load started at, so that a check made once the seats are bound
  // can name it; -1 for seats made in play.
  int loadedLine = -1;

 private:
  TPercentages shares_;

  TGameServices* game() const;
  bool inRace(const TLeader* candidate) const;
  bool held() const;
  void award(int value, TLeader* candidate);
  // `racing`: whether each entry of the total list is in the race.
  TLeader* firstInRace(const std::vector<char>& racing) const;
  void shareAmong(int value, TLeader* withdrawing);
};
