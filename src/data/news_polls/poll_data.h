// One poll of every region, the latest and the one before: per region (and
// the nation last) a copy of the contest's seats and vote shares, so that
// screens and computer players read standings, leads, seats and their change
// since the last poll.
//
// A copy shares the other's entries until one of the two changes: every
// candidate of a party holds the party's weekly poll. Entries are read
// through the const getters; a change goes through an Own getter (or
// SetNewPoll), which first gives this poll entries of its own.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/rtl/strings.h"

class TGameServices;
class TLeader;
class TLeaderSet;
class TParties;
class TParty;
class TPercentages;
class TPlayer;
class TPoliticalUnit;
class TSeats;

class TPollData {
 public:
  // One entry per region (150 at most) and the nation.
  static constexpr int kMaxLoadedEntries = 151;
  // The days since the poll, counted a day at a time while the game plays:
  // no more than the days between the first and the last date a saved text
  // reads (day -693593, 1 January 1, to day 2958465, 31 December 9999). A
  // real campaign's polls are a few hundred days old at most.
  static constexpr int kMaxAge = 2958465 + 693593;
  // A read poll's entries, their shares and lists are made in one block
  // that the poll frees whole; any other entry is made on its own.
  struct TEntryRelease {
    TEntryRelease() = default;
    TEntryRelease(std::default_delete<TSeats>) {}
    explicit TEntryRelease(bool inBlock) : inBlock(inBlock) {}
    void operator()(TSeats* entry) const;
    bool inBlock = false;
  };
  using TEntry = std::unique_ptr<TSeats, TEntryRelease>;
  using TPoll = std::vector<TEntry>;
  // The entries of one poll, current or previous, which several polls may
  // hold: a new poll's previous one is the poll before's current one.
  struct THalf;

  // A null owner for a party's or a public poll.
  TPollData(TPlayer* owner, TGameServices* game);
  ~TPollData();
  TPollData(const TPollData&) = delete;
  TPollData& operator=(const TPollData&) = delete;

  // Copies the given entries (the caller keeps them) into the current poll;
  // the current one becomes the previous. The first poll fills both.
  void SetNewPoll(const std::vector<TSeats*>& poll);
  // The other's polls and age; shares its entries where that gives the same
  // entries a copy would.
  TPollData* CopyFrom(const TPollData& other);

  // A region's entry: the one whose contest's region has the region's id; a
  // null region asks for the nation (the last entry). Null when none.
  const TSeats* GetRegionSeats(const TPoliticalUnit* region) const;
  const TSeats* GetPreviousRegionSeats(const TPoliticalUnit* region) const;
  const TPercentages* GetRegionPercentages(const TPoliticalUnit* region) const;
  const TPercentages* GetPreviousRegionPercentages(const TPoliticalUnit* region) const;
  // The same entries, to be changed: this poll's own from then on.
  TSeats* OwnRegionSeats(const TPoliticalUnit* region);
  TPercentages* OwnRegionPercentages(const TPoliticalUnit* region);
  TPercentages* OwnPreviousRegionPercentages(const TPoliticalUnit* region);

  // Without an entry the numbers below are 0 and the candidates or parties
  // null. Categories 0, 1, 2 and 4; decimals -1 leaves a percentage unrounded.
  double GetPercent(const TLeader* leader, const TPoliticalUnit* region, int category, int decimals) const;
  double GetPreviousPercent(const TLeader* leader, const TPoliticalUnit* region, int category, int decimals) const;
  double GetPartyPercent(const TParty* party, const TPoliticalUnit* region, int category, int decimals) const;
  double GetPreviousPartyPercent(const TParty* party, const TPoliticalUnit* region, int category, int decimals) const;
  // Whole points ahead of the second, or (negative) behind the first.
  int GetLeadMargin(const TLeader* leader, const TPoliticalUnit* region) const;
  int GetPartyLeadMargin(const TParty* party, const TPoliticalUnit* region) const;
  TLeader* GetFrontRunner(const TPoliticalUnit* region) const;
  // 1 is the leading party.
  TParty* GetRankedParty(int n, const TPoliticalUnit* region) const;
  // The best-placed candidate still in the race other than the leader; a
  // null leader stands for the owner's candidate.
  TLeader* GetTopRival(const TPoliticalUnit* region, const TLeader* leader) const;
  double GetUndecidedTotal(const TPoliticalUnit* region) const;
  double GetUndecidedPercent(const TPoliticalUnit* region, int decimals) const;
  double GetPreviousUndecidedPercent(const TPoliticalUnit* region, int decimals) const;
  // A null leader gives the region's total seats.
  int GetSeats(const TLeader* leader, const TPoliticalUnit* region) const;
  int GetPreviousSeats(const TLeader* leader, const TPoliticalUnit* region) const;
  // Seats of contests already held: in the region, or without one over the
  // leaf entries (the nation and other aggregates never count).
  int GetTotalSeats(const TLeader* leader, const TPoliticalUnit* region) const;
  // Seats of the region (a leaf) or of its direct sub-regions (an aggregate)
  // where the party leads beyond a toss-up.
  int GetPartySeatsInLead(const TParty* party, const TPoliticalUnit* region) const;
  int GetPreviousPartySeatsInLead(const TParty* party, const TPoliticalUnit* region) const;
  // 0 toss-up .. 4 stronghold: mode 1 the candidates' race, any other mode
  // the parties'. The sentence goes to `text` when one is given. Mode 1
  // keeps the entry's status up to date, as the entry's own status does.
  int GetRegionStatus(const TPoliticalUnit* region, int mode, std::string* text = nullptr) const;
  int GetPreviousRegionStatus(const TPoliticalUnit* region, int mode, std::string* text = nullptr) const;
  // The owner's standing 0 (very poor) .. 4 (excellent); without an owner or
  // an entry the race counts as even (2).
  int GetStanding(const TPoliticalUnit* region) const;
  std::string GetStandingText(const TPoliticalUnit* region) const;

  // A withdrawing player leaves every poll of the game together: entries
  // shared by several polls lose him once, for all of them.
  void RemovePlayer(TPlayer* player);
  // As RemovePlayer for the candidate of each player of the set, in one
  // pass over the entries; entries shared by several polls lose them once.
  void RemoveLeaders(const TLeaderSet& leaving);

  // The current poll ("NULL" before the first), the previous one, the age.
  // `before`: the poll written just before into the same lines, whose
  // current poll this one's previous may repeat.
  void Save(TStrings& list, const TPollData* before = nullptr) const;
  // Entries know their contest only by name until RelinkRegions; a
  // malformed text changes nothing. `before`: the poll read just before
  // from the same lines with the same parties; entries read alike are
  // shared with it, bound as its own are, so relink this poll as that one.
  int Load(const TStrings& list, int index, TParties* parties, const TPollData* before = nullptr);
  void RelinkRegions(TPoliticalUnit* root, TParties* parties);
  // The turn text's form, written against polls the receiver holds already:
  // each half is "NULL", written whole, or a negative line naming a half it
  // holds (-1 this poll's current half, -2 - 2k the current half of
  // held[k], -3 - 2k its previous half); then the age.
  void SaveAgainst(TStrings& list, std::span<const TPollData* const> held) const;
  // Reads that form. Halves read whole are bound under the nation; named
  // halves are shared with the receiver's polls as they stand. A malformed
  // text changes nothing.
  int LoadAgainst(const TStrings& list, int index, TParties* parties, TPoliticalUnit* nation,
                  std::span<const TPollData* const> held);
  // The other's entries and age, shared until either changes.
  void ShareFrom(const TPollData& other);
  // Refuses, naming its line, the first entry read from `list` and bound
  // since that the game could not have polled: a region the game has (the
  // nation under its own id), a contest of the party there, the contest's
  // figures (its cut-off, no more votes than the region's voters give) and
  // no seat figure past the seats it holds. Other entries are left alone.
  void CheckReadFigures(const TStrings& list, TPoliticalUnit* nation) const;

  const std::optional<TPoll>& CurrentPoll() const;
  const std::optional<TPoll>& PreviousPoll() const;
  // Whether the two polls hold the very same entries (tests).
  bool SharesEntriesWith(const TPollData& other) const { return body_ == other.body_; }

  // Set to 1 by a new poll and advanced daily by the game.
  int pollAge = 0;
  TPlayer* owner = nullptr;
  TGameServices* game = nullptr;

 private:
  struct TBody;
  // The halves this poll holds, as its own: others holding the same halves
  // keep them. Const for the status a read of mode 1 keeps.
  TBody& ownBody() const;
  // One half with entries of its own, copied from the shared ones when
  // shared; null when the poll has none.
  THalf* ownHalf(std::shared_ptr<THalf> TBody::*which) const;
  static void saveHalf(TStrings& list, THalf* half, const THalf* repeated);
  static std::shared_ptr<THalf> loadHalf(const TStrings& list, int& position, TParties* parties);
  TLeader* ownerLeader() const;
  int candidateStatus(bool previous, const TPoliticalUnit* region, std::string* text) const;
  int seatsInLead(const std::optional<TPoll>& poll, const TParty* party, const TPoliticalUnit* region) const;

  mutable std::shared_ptr<TBody> body_;
};

// The region's entry of a poll that may not exist yet: null for a null poll.
const TSeats* GetRegionSeats(const TPollData* poll, const TPoliticalUnit* region);
