// A region's own copy of the issues: 22 focus slots (the four candidate
// attributes, then the 18 issues), each with the region's importance and
// every candidate's momentum, and per candidate his momentum weighted by the
// importances and summed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/strings.h"
#include "shared/number_list.h"

class TIssue;
class TLeader;
class TLeaderSet;
class TLineReader;
class TParties;
class TPlayer;
class TPoliticalUnit;

class TPoliticalUnitIssues {
 public:
  static constexpr int kSlots = 22;
  static constexpr int kFirstIssueSlot = 4;
  // Saved momentum lists hold one entry per player; anything larger is broken.
  static constexpr int kMaxLoadedEntries = 10000;

  explicit TPoliticalUnitIssues(TPoliticalUnit* region);
  ~TPoliticalUnitIssues();
  TPoliticalUnitIssues(const TPoliticalUnitIssues&) = delete;
  TPoliticalUnitIssues& operator=(const TPoliticalUnitIssues&) = delete;

  void AddIssue(std::unique_ptr<TIssue> issue);
  int GetIssueCount() const { return static_cast<int>(issueSlots.size()); }
  // Null outside 0 .. count - 1.
  TIssue* GetIssue(int slot) const;
  TIssue* GetIssueByName(std::string_view issueId) const;
  // 0 without slots.
  double GetAverageImportance() const;
  // A slot drawn by the integer parts of the importances.
  int GetRandomWeightedIssue() const;
  // An issue number (slot - 4) drawn over slots 4..21 only.
  int GetRandomWeightedIssueNotAttribute() const;

  // Appends an entry when the candidate has none; returns its index.
  int SetWeightedMomentum(TLeader* candidate, double value);
  // By player number; 0 outside the list.
  double GetWeightedMomentum(int playerNumber) const;
  double GetWeightedMomentumByLeader(const TLeader* candidate) const;
  // Counts the changes to any region's totals, weighing included (and the
  // making and freeing of a region's record): what is worked out from the
  // totals holds while this stands still.
  static std::uint64_t TotalsVersion();
  double GetMomentumSum(int playerNumber) const;
  // GetMomentumSum of players 0 .. count - 1, in one pass over the slots.
  void GetMomentumSums(int count, std::vector<double>& sums) const;
  // Aggregates first take the population-weighted mean of their
  // sub-regions'; then every region weighs momentum by importance.
  void RecalculateMomentum(int numPlayers);
  void DecayMomentum();
  // A withdrawing player's candidate leaves every slot and the weighted
  // list; later players' entries move down one place.
  void RemoveLeader(const TLeader* candidate);
  void RemovePlayer(const TPlayer* player);
  // As RemoveLeader for each candidate of the set.
  void RemoveLeaders(const TLeaderSet& leaving);

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);
  void Load(TLineReader& reader, TParties* parties);
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int index, TParties* parties);
  void LoadTurnData(TLineReader& reader, TParties* parties);

  // The totals, read only: they change through the operations above.
  const TNumberList<double>& WeightedTotals() const { return weightedMomentum; }

  std::vector<std::unique_ptr<TIssue>> issueSlots;
  // Player number owning the region's issues; -1 none. The engine sets it.
  int issueLeader = 0;
  int spareNumber = 0;
  TPoliticalUnit* region = nullptr;

 private:
  // Candidate (TLeader*) as data; entry i belongs to player number i.
  TNumberList<double> weightedMomentum;

  // The slots' momentum lists and the weighted totals laid side by side in
  // momentumBlock, slot by slot, once any of them lies elsewhere (a list that
  // grows leaves for a block of its own, a load makes new ones): the day's
  // passes walk them all, and spread over the heap they wait on memory.
  void packMomentum();
  // -1, reported, when the weights add up to nothing.
  int randomWeightedSlot(int firstSlot) const;
  // The players' candidates by number; `distinct` when no candidate stands
  // for two players, so a list holding player i's candidate at entry i has
  // it nowhere earlier.
  struct TPlayerTable {
    std::vector<const TLeader*> candidates;
    bool distinct = true;
    // How many candidates from the first are there (not null).
    int present = 0;
    // Names these candidates in this order: a list's finding that it holds
    // them at their numbers is kept under it (TNumberList::LayoutVerdict).
    std::uint64_t key = 0;
  };
  class TChildMeans;
  // An aggregate with sub-regions and a game takes their means.
  bool takesMeans() const;
  // Bottom up: which slots of which regions to weigh again; true when any
  // in this part of the tree.
  bool findChanges(const TPlayerTable& players);
  void recalculateMomentum(const TPlayerTable& players);
  // Marks in `redo` the slots whose momentum or weights may differ from what
  // the last weighing here left; false when none does.
  bool findChangedSlots(const TPlayerTable& players);
  void noteWeighing(const TPlayerTable& players);
  void weighMomentum(const TPlayerTable& players);
  // The slot count, each slot's full or per-turn lines, the weighted list.
  void saveSlots(TStrings& list, bool turnData) const;
  void saveWeighted(TStrings& list) const;
  void loadWeighted(TLineReader& reader, TParties* parties);

  // The players of the last recalculation begun here and their key, so
  // that the next day's same players find the lists' findings still good.
  std::vector<const TLeader*> keyedPlayers;
  std::uint64_t playersKey = 0;
  // What the last weighing here read besides the slots' lists: a day weighs
  // five times, mostly over momentum no step has changed since, and the
  // results of the same values are the same. A slot is weighed again when
  // its lists changed after `at` (their count of changes) or when anything
  // noted here differs; with the players, the slots, the totals or the
  // sub-regions changed, every slot is.
  struct TChildSeen {
    const TPoliticalUnitIssues* issues = nullptr;
    int population = 0;
    int slots = 0;
    bool operator==(const TChildSeen&) const = default;
  };
  struct TWeighed {
    std::uint64_t at = 0;
    // Every list held every player at his number. Otherwise a total reads
    // a slot's weighted values by position while they are being weighed by
    // candidate, partly as the weighing before left them: weighing such a
    // region again changes it, so it is weighed every time.
    bool inPlace = false;
    std::uint64_t playersKey = 0;
    bool aggregate = false;
    bool means = false;
    int population = 0;
    std::vector<const TIssue*> slots;
    // Bit for bit: a weight of -0 weighs otherwise than one of +0.
    std::vector<std::uint64_t> importances;
    std::vector<TChildSeen> children;
  };
  TWeighed weighed;
  std::vector<unsigned char> redo;
  bool changedHere = false;
  bool changedBelow = false;
  // The last change to the totals by anything but the weighing.
  std::uint64_t totalsChanged = 0;
  // The issue leaders' sums likewise, kept from the last call with the
  // same count and slots while no slot has changed.
  struct TSummed {
    std::uint64_t at = 0;
    int count = -1;
    std::vector<const TIssue*> slots;
    std::vector<double> sums;
  };
  mutable TSummed summed;
  // Outlives the lists placed in it: the destructor empties them first.
  std::unique_ptr<std::byte[]> momentumBlock;
  std::size_t momentumBytes = 0;
  // The slots of the last pack and the count of changes it was done at: a
  // pack finds every list in place while no slot was relaid since
  // (TIssue::LastRelay) and the totals stood.
  std::vector<const TIssue*> packedSlots;
  std::uint64_t packedAt = 0;
  // Each slot's lists as the last weighing found them holding every player
  // at his number, for the same players: good until a pack finds anything
  // relaid, which may also move them.
  struct TDenseLists {
    bool valid = false;
    std::uint64_t playersKey = 0;
    std::vector<const double*> momentum;
    std::vector<double*> weighted;
  };
  TDenseLists denseLists;
  // Where the last look-up by candidate found him: the day's callers ask
  // for the candidates mostly in player order.
  mutable int lookupAt = 0;
};
