// The votes of every candidate in one contest of one region, by category,
// and what the game asks of a race: percentages, rankings of candidates and
// parties, leads and margins, the race's status sentence, the candidates
// close to the leader, and poll noise.
#pragma once

#include <memory_resource>
#include <string>
#include <vector>

#include "platform/rtl/strings.h"
#include "shared/number_list.h"

class TGameServices;
class TLeader;
class TLeaderSet;
class TLineReader;
class TParties;
class TParty;
class TPlayer;
class TSeats;
struct TVoterReach;

// A race's status: 4 country, 3 solid, 2 ahead, 1 edge, 0 tie.
struct TMarginStatus {
  int code = 0;
  std::string text;
};

// The status of a lead m of candidate (or party) a over b; strict (a held
// contest) calls only a lead of 0 or less a tie.
TMarginStatus marginStatusText(double m, const std::string& a, const std::string& b, bool strict);

class TPercentages {
 public:
  // Saved lists hold one entry per candidate; anything larger is broken.
  static constexpr int kMaxLoadedEntries = 10000;
  // Far above any electorate: larger or non-finite vote values are a
  // broken text, not a poll.
  static constexpr double kMaxLoadedVotes = 1e12;
  // A lead within this many points is too close to call.
  static constexpr double kCloseLead = 4.0;

  TPercentages() = default;
  explicit TPercentages(TSeats* owner) : owner(owner) {}
  // The owner, the lists, the status and the grand total; caches start empty.
  TPercentages(const TPercentages& other);
  TPercentages& operator=(const TPercentages&) = delete;

  // Everything but the owner.
  void Assign(const TPercentages& other);
  // Room in `from` for the lists Assign(other) copies, and the bytes that
  // takes for shares whose lists have no block yet.
  void ReserveCopyIn(std::pmr::memory_resource& from, const TPercentages& other);
  static std::size_t CopyBytes(const TPercentages& other);

  // Categories 0 and 1 also add to the candidate's total, 2 only to his
  // undecided entry. Returns the entry's index in the category's list, -1
  // for another category.
  int AddVotes(TLeader* candidate, int category, double votes);
  // Many AddVotes in a row: each entry as AddVotes makes it; the grand total
  // is computed once, at the end, as the last AddVotes would have left it.
  class TAdding {
   public:
    explicit TAdding(TPercentages& shares);
    ~TAdding();
    TAdding(const TAdding&) = delete;
    TAdding& operator=(const TAdding&) = delete;
    void AddVotes(TLeader* candidate, int category, double votes);

   private:
    // Where each candidate stands in the four lists, so that an addition
    // finds his entries, or learns he has none, without a walk along the
    // lists. Beyond kMaxIndexed candidates the lists are searched as
    // AddVotes does.
    static constexpr int kMaxIndexed = 64;
    static constexpr int kSlots = 2 * kMaxIndexed;
    struct TSlot {
      const void* candidate = nullptr;
      // Committed, leaning, undecided, total; -1 without an entry.
      int entry[4] = {-1, -1, -1, -1};
    };
    TSlot* slotOf(const void* candidate);
    void add(TNumberList<double>& list, int which, TLeader* candidate, double votes);

    TPercentages& shares;
    bool added = false;
    bool indexed = true;
    int candidates = 0;
    TSlot slots[kSlots];
  };
  void Clear();
  // What Clear and then a TAdding's AddVotes of each candidate's committed,
  // leaning and undecided votes in turn leave (the three lists hold one
  // value per candidate).
  void SetVotes(const std::vector<TLeader*>& candidates, const std::vector<double>& committed,
                const std::vector<double>& leaning, const std::vector<double>& undecided);
  // What a TAdding's AddVotes of 0 in committed, leaning and undecided for
  // each candidate in turn leaves: entries made where they are missing.
  void EnsureEntries(const std::vector<TLeader*>& candidates);
  // Election day: each candidate in turn has his undecided votes taken
  // away and added to his leaning (AddVotes of -u and of +u).
  void DecideUndecided(const std::vector<TLeader*>& candidates);
  // Adds the other's votes per candidate and category; candidates then stand
  // in the order of their leaning entries.
  void Add(const TPercentages& other);
  // Poll noise of about `amount` percent on every value, grand total kept.
  void ApplyPollError(int amount);
  // A withdrawing player's candidate leaves every list.
  void RemoveLeader(const TLeader* candidate);
  void RemovePlayer(const TPlayer* player);
  // As RemoveLeader for each candidate of the set.
  void RemoveLeaders(const TLeaderSet& leaving);

  // Categories 0, 1, 2 and 4; 0 without an entry or for another category.
  double GetVotes(const TLeader* candidate, int category) const;
  // Percent of the grand total; decimals -1 leaves it unrounded.
  double GetPercentage(const TLeader* candidate, int category, int decimals) const;
  double ToPercentage(int decimals, double votes) const;
  double GetPartyVotes(const TParty* party, int category) const;
  // GetPercentage of each candidate in turn, into `out` (resized to match):
  // one walk along the list where it holds them in that order, as a party's
  // shares hold its candidates.
  void GetPercentages(const std::vector<TLeader*>& candidates, int category, int decimals,
                      std::vector<double>& out) const;
  // GetVotes of each candidate in turn, into `out`, walking the list as
  // GetPercentages does.
  void GetVotes(const std::vector<TLeader*>& candidates, int category, std::vector<double>& out) const;
  double GetPartyPercentage(const TParty* party, int category, int decimals) const;
  int GetCount(int category) const;
  // -1.0 outside the list, 0 for another category.
  double GetVotesAt(int index, int category) const;
  TLeader* GetCandidateAt(int index, int category) const;

  // 1-based, by total descending; null beyond the last.
  TLeader* GetRankedCandidate(int n) const;
  TParty* GetRankedParty(int n) const;
  // Total percentage of the n-th minus the (n+1)-th (a missing one counts 0).
  double GetLeadOverNext(int n, int decimals) const;
  // The leader's lead, or another's (negative) distance to the leader; cut
  // toward zero.
  int GetMargin(const TLeader* candidate, int decimals) const;
  int GetPartyMargin(const TParty* party, int decimals) const;
  // The best-ranked candidate still in the race other than a leading
  // `candidate`; null when none.
  TLeader* GetLeadingOpponent(const TLeader* candidate) const;
  // The leader and the candidates in the race within 4 points of him (or,
  // with exactTie, exactly level); empty when there are none. The leader is
  // the best-ranked candidate still in the race.
  bool GetCloseCandidates(std::vector<TLeader*>& out, bool exactTie, int decimals) const;

  // The status UpdateStatus would store.
  TMarginStatus CurrentStatus(int decimals) const;
  void UpdateStatus(int decimals);
  int GetStatusCode();
  std::string GetStatusText();

  void Save(TStrings& list) const;
  // The lists' blocks come from `lists` when one is given (a poll's entries
  // are read into one block). `like`: shares read just before with the same
  // parties (the poll's entry before), whose candidates are tried first.
  int Load(const TStrings& list, int index, TParties* parties, std::pmr::memory_resource* lists = nullptr);
  void Load(TLineReader& reader, TParties* parties, std::pmr::memory_resource* lists = nullptr,
            const TPercentages* like = nullptr);
  // Why these shares are no count of a region's contest that reaches the
  // given voters: a value below nothing, or more counted than they give.
  // Empty when they may be.
  std::string CountFault(const TVoterReach& reach) const;

  // No list holds a candidate twice, so that a candidate's entry in the
  // total list is the one at his place there.
  bool Distinct() const { return distinct; }

  // The seats that own these shares; null for a free-standing copy.
  TSeats* owner = nullptr;
  // Candidate (TLeader*) as data in every list.
  TNumberList<double> totalVotes;
  TNumberList<double> undecidedVotes;
  TNumberList<double> leaningVotes;
  TNumberList<double> committedVotes;
  int statusCode = 0;
  std::string statusText;
  double grandTotal = 0;
  // Built on first use after a change.
  mutable TNumberList<double> rankedCandidates;
  mutable TNumberList<double> rankedParties;

 private:
  // No list holds a candidate twice: true for lists built by AddVotes,
  // not known of loaded ones.
  bool distinct = true;

  const TNumberList<double>* listOf(int category) const;
  bool holdsInOrder(const std::vector<TLeader*>& candidates) const;
  // The candidate's entry as IndexOfData finds it, tried first at `hint`.
  int entryAt(const TNumberList<double>& list, const void* candidate, int hint) const;
  int addEntry(TLeader* candidate, int category, double votes);
  void addInPlace(const TPercentages& other);
  bool addAligned(const TPercentages& other);
  void updateGrandTotal();
  TNumberList<double>* listOf(int category);
  void changed();
  const TNumberList<double>& candidateRanking() const;
  const TNumberList<double>& partyRanking() const;
  double rankedPartyPercentage(int n, int decimals) const;
  bool inRace(const TLeader* candidate) const;
  bool held() const;
};
